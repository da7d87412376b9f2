// The alternating-current and ground-wire melting run and the current its
// scheme drives through the line.

#include "common/textutil.h"
#include "engine/craspg.h"
#include "engine/engineconst.h"
#include "engine/enginemath.h"
#include "engine/progresssink.h"

#include <cmath>
#include <vector>

using namespace EngineConst;
using EngineMath::currentFromPower;
using EngineMath::heatCapacity;

namespace {

bool isIced(const TULin &s)
{
    return s.bg > 0 && s.Lgu > 0;
}

// The impedance table of segment j's cable; none given reads as a table of
// zeros (a run on phase wires reads none).
const Ttros &tableOf(const Ttros *tros, int j)
{
    static const Ttros none;
    return tros ? tros[j] : none;
}

} // namespace

QString CRasPG::tooManySegments(int n, int maxSegments)
{
    return QStringLiteral("Число участков линии (%1) больше допустимого (%2)").arg(n).arg(maxSegments);
}

bool CRasPG::CheckInput(const TULin *lin, int n, const TPG *tpg, const TConfig &cfg, int maxSegments,
                        QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (n > maxSegments)
        return fail(tooManySegments(n, maxSegments));
    if (!(cfg.presision > 0) || !std::isfinite(cfg.presision))
        return fail(QStringLiteral("Точность расчета (шаг по времени) должна быть больше нуля"));
    if (cfg.presision < kMinTimeStep)
        return fail(QStringLiteral("Точность расчета (шаг по времени) должна быть не меньше %1 мин")
                        .arg(Text::num(kMinTimeStep)));
    for (int j = 0; j < n; ++j) {
        const TULin &s = lin[j];
        const int kind = tpg[j].kind;
        const QString segment = QStringLiteral("Участок %1: ").arg(j + 1);
        if (s.p_count < 1)
            return fail(segment + QStringLiteral("число проводов в фазе должно быть больше нуля"));
        if (!(s.dpr > 0))
            return fail(segment + QStringLiteral("диаметр провода должен быть больше нуля"));
        if (s.Vv < 0)
            return fail(segment + QStringLiteral("скорость ветра не может быть отрицательной"));
        const bool massOk = isGroundWireScheme(kind)
                                ? s.mst > 0
                                : !(isPhaseScheme(kind) || isRectifierScheme(kind))
                                      || (s.mAl >= 0 && s.mst >= 0 && heatCapacity(s.mAl, s.mst) > 0);
        if (!massOk)
            return fail(segment + QStringLiteral("масса провода должна быть больше нуля"));
        if (isIced(s) && !(s.gamma > 0))
            return fail(segment + QStringLiteral("удельный вес гололеда должен быть больше нуля"));
    }
    return true;
}

bool CRasPG::SchemeCurrent(const TULin *lin, int n, const TPG *tpg, const double *temp, const double *tempIce,
                           const double *current, const Ttros *tros, double &I, double *P, double *Q, double *S)
{
    const TPG &pg = tpg[0];
    const int kind = pg.kind;
    const double U = 1000 * pg.U1;

    // Line resistance and reactance, summed segment by segment with each
    // segment's term as the scheme forms it from its wire (w), reactance (x),
    // earth-return (e) and ground-wire (b, y) terms.
    double lineR = 0, lineX = 0;
    const int yKind = (kind == cTZW_UF) ? cTZW : (kind == c2TZW_UF) ? c2TZW : kind;
    for (int j = 0; j < n; ++j) {
        const TULin &s = lin[j];
        const double bare = s.length - s.Lgu;
        const double f = (temp[j] - 20) * s.beta + 1;
        const double fIce = (tempIce[j] - 20) * s.beta + 1;
        const double w = s.r20 / s.p_count * (f * bare + fIce * s.Lgu);
        const double x = s.length * s.Xyd;
        const double e = tpg[j].Rzem * s.length;
        double b = 0, y = 0;
        if (isGroundWireScheme(kind)) {
            const TProv prov = provOf(s);
            const Ttros &table = tableOf(tros, j);
            b = Rtr(current[j], temp[j], prov, table) * bare + Rtr(current[j], tempIce[j], prov, table) * s.Lgu;
            if (kind <= cTTW)
                y = Xtr(current[j], yKind, tpg[j].classU, prov, table) * s.length;
        }
        switch (kind) {
        case c3FKz:
        case c2FKz: // doubled below
        case cVstr:
            lineR += w;
            lineX += x;
            break;
        case cZmY:
        case cZmD:
            lineR += 3 * w + e;
            lineX += x;
            break;
        case cF_ZY:
        case cF_ZD:
            lineR += w + e;
            lineX += x;
            break;
        case c3F_ZY:
        case c3F_ZD:
            lineR += w / 3 + e;
            lineX += x;
            break;
        case cTZW:
        case cTZW_UF:
        case cTZD:
            lineR += b + e;
            lineX += y;
            break;
        case c2TZW:
        case c2TZW_UF:
        case c2TZD:
            lineR += 0.5 * (b + e);
            lineX += 0.5 * y;
            break;
        case cTTW:
        case cTTD:
            lineR += 2 * b;
            lineX += 2 * y;
            break;
        default:
            break;
        }
    }

    // Impedance of the loop, and of a loop fed with phase voltage (the factor 3).
    auto loop = [](double r, double x) { return std::sqrt(r * r + x * x); };
    auto loop3 = [](double r, double x) { return std::sqrt(3 * (r * r + x * x)); };
    const double commutation = (pg.Xsys1 + pg.Xreac1) * 3 / kPiCommutation;
    double value;
    switch (kind) {
    case c3FKz:
        value = U / loop3(lineR + pg.Rsys1, lineX + pg.Xsys1);
        break;
    case c2FKz:
        lineR = 2 * lineR;
        lineX = 2 * lineX;
        value = U / loop(lineR + pg.Rsys1, lineX + pg.Xsys1);
        break;
    case cZmY:
    case cF_ZY:
    case c3F_ZY:
        value = U / loop3(lineR + pg.Rsys1 + pg.Rzaz1 + pg.Rzaz2, lineX + pg.Xsys1);
        break;
    case cZmD:
    case cF_ZD:
    case c3F_ZD:
        value = U / loop(lineR + pg.Rsys1 + pg.Rzaz1 + pg.Rzaz2, lineX + pg.Xsys1);
        break;
    case cVstr:
        value = U / loop(lineR + pg.Rsys1 + pg.Rsys2, lineX + pg.Xsys1 + pg.Xsys2);
        break;
    case cTZW:
    case cTZW_UF:
        value = U / loop(lineR + pg.Rzaz1 + pg.Rsys1, lineX + pg.Xsys1);
        break;
    case c2TZW:
    case c2TZW_UF:
        value = 0.5 * U / loop(lineR + pg.Rzaz1 + pg.Rsys1, lineX + pg.Xsys1);
        break;
    case cTTW:
        value = U / loop(lineR + pg.Rsys1, lineX + pg.Xsys1);
        break;
    case cTZD:
        value = kRectified * U / (lineR + pg.Rzaz1 + commutation);
        break;
    case c2TZD:
        value = 0.5 * kRectified * U / (lineR + pg.Rzaz1 + commutation);
        break;
    case cTTD:
        value = kRectified * U / (lineR + commutation);
        break;
    default:
        return false; // the rectifier schemes and unknown values have no formula
    }
    // A loop without any impedance drives no finite current: keep the last one.
    if (!std::isfinite(value))
        return false;
    I = value;

    if (givesPowers(kind) && P && Q && S) {
        for (int m = 0; m < n; ++m) {
            const double rm = lineR + tpg[m].Rsys1;
            const double xm = lineX + tpg[m].Xsys1;
            const double z2 = rm * rm + xm * xm;
            if (!(z2 > 0))
                continue;
            const double u2 = tpg[m].U1 * tpg[m].U1;
            P[m] = u2 * rm / z2;
            Q[m] = u2 * xm / z2;
            S[m] = std::sqrt(P[m] * P[m] + Q[m] * Q[m]);
        }
    }
    return true;
}

bool CRasPG::RasCxPG(const TULin *lin, int n, const TPG *tpgIn, double *time, double *temp, double *current,
                     double *iceCurrent, double *maxCurrent, double *P, double *Q, double *S, TConfig cfg,
                     const Ttros *tros, QString *error)
{
    exitFlag = false;
    if (n < 1) {
        stopLine = false;
        Result(CProgressSink::kEnd);
        return true;
    }
    if (!CheckInput(lin, n, tpgIn, cfg, kMaxLineSegments, error))
        return false;

    // The phase-voltage ground-wire schemes melt at U1/√3; the caller's
    // records keep their line voltage, so running them again gives the same.
    std::vector<TPG> tpg(tpgIn, tpgIn + n);
    for (TPG &pg : tpg)
        if (isPhaseVoltageScheme(pg.kind))
            pg.U1 = pg.U1 / kSqrt3;

    std::vector<double> tempIce(n), front(n);
    std::vector<char> melting(n), wasIced(n);

    // Initial pass: permissible and ice-preventing currents.
    for (int j = 0; j < n; ++j) {
        const TULin &s = lin[j];
        const int kind = tpg[j].kind;
        beta = s.beta;
        front[j] = 0.5 * s.dpr;
        temp[j] = s.T;
        tempIce[j] = s.T <= 0 ? s.T : 0.0;
        Result(CProgressSink::kStart, j);
        if (kind < 0 || kind > cTTD)
            continue;
        const double tmax = s.maxTempInLongTime;
        if (kind <= cF_Z10) {
            maxCurrent[j] = currentFromPower(Aa(tmax, s.T, s.Vv, s.Ang, s.dpr) * (tmax - s.T) / R(tmax, s.r20));
        } else {
            const TProv prov = provOf(s);
            maxCurrent[j] = kGroundWireStart;
            current[j] = kGroundWireStart;
            tempIce[j] = 0;
            // Rtr follows the current, so the permissible current is iterated;
            // a table that makes it oscillate stops at the cap.
            for (int it = 0; it < kGroundWireIterations; ++it) {
                const double previous = maxCurrent[j];
                maxCurrent[j] = currentFromPower(AaDC(tmax, s.T, s.Vv, s.Ang, s.dpr) * (tmax - s.T)
                                                 / Rtr(previous, tmax, prov, tableOf(tros, j)) * 1000);
                if (std::fabs(maxCurrent[j] - previous) <= kGroundWireConverged)
                    break;
            }
        }
        if (s.T < 0) {
            const double h = kind <= cF_Z10 ? Aa(kIcingTemp, s.T, s.Vv, s.Ang, s.dpr)
                                            : AaDC(kIcingTemp, s.T, s.Vv, s.Ang, s.dpr);
            iceCurrent[j] = currentFromPower(h * (kIcingTemp - s.T) / R(kIcingTemp, s.r20));
        } else {
            iceCurrent[j] = 0;
        }
    }

    // An interrupt pressed during the START reports is forgotten, an abort is not.
    stopLine = false;
    bool anyIced = false;
    for (int j = 0; j < n; ++j) {
        time[j] = 0;
        melting[j] = wasIced[j] = isIced(lin[j]);
        anyIced = anyIced || wasIced[j];
    }
    double I = 0;
    // The current and powers the scheme drives at the start temperatures,
    // as the first step works them out.
    auto startFigures = [&] {
        if (cfg.givenCurrentMode)
            I = cfg.givenCurrent;
        else
            SchemeCurrent(lin, n, tpg.data(), temp, tempIce.data(), current, tros, I, P, Q, S);
    };
    if (!anyIced) {
        // Nothing to melt, so no step runs; the records still get the
        // scheme's own figures rather than the start of an iteration or 0.
        startFigures();
        for (int j = 0; j < n; ++j)
            current[j] = I / lin[j].p_count;
        Result(CProgressSink::kEnd);
        return true;
    }
    if (exitFlag)
        return true;

    // A time step too long for the wire's heat capacity makes the explicit
    // steps overshoot further and further; the run stops there, keeping the
    // last finite temperatures, rather than hand on an infinity or NaN. It
    // did not end: no END is reported.
    auto diverged = [error] {
        if (error)
            *error = QStringLiteral("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)");
        return false;
    };

    std::vector<TProv> provs(n);
    for (int j = 0; j < n; ++j)
        provs[j] = provOf(lin[j]);

    const double dt = cfg.presision;
    double t = 0;
    // Ice that no current melts would keep the run going until the user
    // stops it: after the most steps a run may take it ends as at 240 min.
    long long steps = 0;
    for (;;) {
        startFigures();

        for (int j = 0; j < n; ++j) {
            const TULin &s = lin[j];
            const int kind = tpg[j].kind;
            const bool phase = isPhaseScheme(kind);
            const bool groundWire = isGroundWireScheme(kind);
            const TProv &prov = provs[j];
            const Ttros &table = tableOf(tros, j);
            beta = s.beta;

            current[j] = I / s.p_count;
            iceRadius = 0.5 * s.dpr + s.bg;
            iceLambda = IceLambda(s.gamma);
            Update(t, current[j], j);

            const double rconv = EngineMath::sleeveConvection(
                s.Vv, s.dpr, s.gamma > kDenseIce ? kSleeveConvDense : kSleeveConvLight, iceRadius);
            const double i = current[j];
            // Temperature rise of a step from a heat balance in W/m.
            auto rise = [&](double watts) {
                if (phase)
                    return watts * dt * 60 / heatCapacity(s.mAl, s.mst) * 1000;
                if (groundWire)
                    return watts * dt * 60 / kHeatSteel / s.mst * 1000;
                return 0.0;
            };
            auto joule = [&](double theta) {
                return phase ? i * i * R(theta, s.r20) : i * i * Rtr(i, theta, prov, table) / 1000;
            };
            auto cooling = [&](double theta) {
                return phase ? Aa(theta, s.T, s.Vv, s.Ang, s.dpr) : AaDC(theta, s.T, s.Vv, s.Ang, s.dpr);
            };

            // Bare wire.
            double bare = temp[j];
            if (phase || groundWire)
                bare += rise(joule(bare) - cooling(bare) * (bare - s.T));
            if (!std::isfinite(bare))
                return diverged();
            temp[j] = bare;

            double under = tempIce[j];
            if (melting[j]) {
                if (under < kMeltReached) {
                    // The wire under the ice warms up to the melting point.
                    const double rice = EngineMath::warmingSleeve(iceRadius, s.dpr, iceLambda);
                    if (phase || groundWire)
                        under += rise(joule(under) - (under - s.T) / (rice + rconv));
                } else {
                    under = kMeltTemp;
                    const double km = EngineMath::meltFrontStep(kMeltFront, dt, s.dpr, s.gamma);
                    const double rho = phase ? R(kMeltTemp, s.r20) : Rtr(i, kMeltTemp, prov, table) / 1000;
                    const double da =
                        (i * i * rho - (kMeltTemp - s.T) / (Rt0e(front[j], s.dpr, iceRadius) + rconv)) * km;
                    // An infinite advance would melt the ice in no time.
                    if (!std::isfinite(da))
                        return diverged();
                    if (da > 0)
                        front[j] += da;
                }
            } else if (wasIced[j]) {
                // The ice has fallen off: the formerly iced part heats like a bare wire.
                if (phase || groundWire)
                    under += rise(joule(under) - cooling(under) * (under - s.T));
            }
            if (!std::isfinite(under))
                return diverged();
            tempIce[j] = under;

            if (melting[j] && front[j] > iceRadius) {
                time[j] = t;
                Result(CProgressSink::kSuccess, j);
                melting[j] = false;
            }
        }

        t += dt;
        if ((cfg.stopAt240 && t > kStopMinutes) || ++steps >= kMaxTimeSteps)
            stopLine = true;

        bool anyMelting = false;
        for (int j = 0; j < n; ++j)
            anyMelting = anyMelting || melting[j];
        if (!anyMelting || stopLine) {
            Result(CProgressSink::kEnd);
            return true;
        }
        if (exitFlag)
            return true;
    }
}
