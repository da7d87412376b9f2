// Direct-current melting through rectifier installations: the loop of a
// scheme and the runs with uncontrolled and controlled rectifiers.

#include "engine/craspg.h"
#include "engine/dcconst.h"
#include "engine/dcscheme.h"
#include "engine/engineconst.h"
#include "engine/enginemath.h"
#include "engine/progresssink.h"
#include "engine/upgparam.h"

#include <algorithm>
#include <cmath>

using namespace EngineConst;
using EngineMath::currentFromPower;

namespace {

constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kC = 2;
// Rows of CRasPG::wireTemp: bare wire of phase X at X, under the ice at 3 + X.
constexpr int kUnderIce = 3;

bool isCombined(const CRasPG &engine)
{
    const CProgressSink *sink = engine.progressSink();
    return sink && sink->calculationKind() == QLatin1String(CProgressSink::kKindCombo);
}

// Loop resistance and shares of cycle k at the engine's wire temperatures.
void setLoop(CRasPG &e, int k, const TULin *lin, int n, const TPG *tpg, bool combined)
{
    if (!tpg)
        return;
    n = std::min(n, kMaxEngineSegments);
    // The ice of phase A is gone after cycle 1, that of phase B after cycle 2.
    const double iced[3] = {k == 0 ? 1.0 : 0.0, (k == 0 || k == 1) ? 1.0 : 0.0, 1.0};
    double R[3] = {0, 0, 0};
    for (int s = 0; s < n; ++s) {
        const TULin &seg = lin[s];
        e.beta = seg.beta;
        for (int x = kA; x <= kC; ++x) {
            const double f = iced[x];
            R[x] += (e.R(e.wireTemp[x][s], seg.r20) * (seg.length - f * seg.Lgu)
                     + e.R(e.wireTemp[kUnderIce + x][s], seg.r20) * f * seg.Lgu)
                    / seg.p_count * 1000;
        }
    }
    DcScheme::Loop loop;
    if (DcScheme::loopOf(tpg[0].kind, k, combined, R[kA], R[kB], R[kC], tpg[0].Rzaz1 + tpg[0].Rzaz2, &loop)) {
        e.loopR = loop.R;
        e.shareA = loop.shareA;
        e.shareB = loop.shareB;
        e.shareC = loop.shareC;
    }
}

// One direct-current melting of a line, uncontrolled or controlled: the
// preparation pass, the cycles and the results.
class DcMelting
{
public:
    enum Outcome { Finished, Exited, Failed };

    DcMelting(CRasPG &engine, const TULin *lin, int n, TPG *tpg, const TConfig &cfg, bool controlled)
        : e(engine), lin(lin), n(n), tpg(tpg), cfg(cfg), controlled(controlled), combined(isCombined(engine))
    {
    }

    // Controlled run: the current of the regime and where its powers go.
    void setRegime(double current, QList<double> *p, QList<double> *q, QList<double> *s)
    {
        Iupg = current;
        P = p;
        Q = q;
        S = s;
    }
    // Uncontrolled run: the series of whole-minute loop currents.
    void setMinutes(QList<QList<double> > *series) { minutes = series; }

    Outcome run(QString *error);
    void write(TREZ_PG *rez, TREZ_PG_POLN *poln) const;
    bool regimeImpossible() const { return !regimeError.isEmpty(); }
    const QString &regimeMessage() const { return regimeError; }

private:
    enum StepEnd { NextStep, CycleEnds, RunFails };

    void prepare();
    void startCycle(int k);
    StepEnd step(int k, double t, QString *error);
    void heatSegment(int k, int s, double I, double t);
    double sleeve(int x, int s, double front);
    void regimeStep(double t);
    double power(int k, double I) const;

    CRasPG &e;
    const TULin *lin;
    const int n;
    TPG *tpg;
    const TConfig cfg;
    const bool controlled;
    const bool combined;

    double Iupg = 0;
    QList<double> *P = nullptr;
    QList<double> *Q = nullptr;
    QList<double> *S = nullptr;
    QList<QList<double> > *minutes = nullptr;

    // Per segment, from the preparation pass.
    struct SegmentHeat
    {
        double rho;     // outer radius of the ice sleeve, cm
        double lambda;  // thermal conductivity of the ice
        double rconv;   // convection resistance around the sleeve
        double rice;    // resistance of the sleeve while the wire under it warms up
        double rise;    // temperature rise per W/m of a step
        double km;      // front advance per W/m of a step
        double wc;      // extra heat input, W/m
    };
    SegmentHeat heat[kMaxEngineSegments] = {};
    // The last ice-sleeve resistance worked out for each phase's front: a
    // front that has not moved, or sits where another phase's front does,
    // gives the same resistance.
    double sleeveFront[3][kMaxEngineSegments] = {};
    double sleeveValue[3][kMaxEngineSegments] = {};
    bool sleeveKnown[3][kMaxEngineSegments] = {};
    double maxCurrent[kMaxEngineSegments] = {};
    double iceCurrent[kMaxEngineSegments] = {};
    double minCurrent[kMaxEngineSegments] = {};
    double front[3][kMaxEngineSegments] = {};   // melting fronts of phases A, B, C, cm
    int icedSegments = 0;                       // segments with an iced length

    // Per cycle and segment.
    double time[kMaxCycles][kMaxEngineSegments] = {};
    double hottest[kMaxCycles][kMaxEngineSegments] = {};
    double bare[3][kMaxCycles][kMaxEngineSegments] = {};    // bare-wire temperature of A, B, C

    // Per cycle.
    int cyclesRun = 0;
    int cycleKind[kMaxCycles] = {};
    bool stepped[kMaxCycles] = {};              // the cycle made its first step
    double firstLoop[kMaxCycles] = {};          // loop current at the first step
    double lastMinuteLoop[kMaxCycles] = {};     // loop current at the last whole minute
    double loopU[kMaxCycles] = {};              // the loop's voltage and commutation term:
    double loopX[kMaxCycles] = {};              // a combined melting changes them at cycle 2
    double initialLeg[kMaxCycles][3] = {};      // leg currents at the first step with ice
    double steadyLeg[kMaxCycles][3] = {};       // leg currents at the last step
    int powersInCycle = 0;                      // P values appended in the current cycle
    double minuteTaken = -1;                    // the whole minute last taken in the current cycle

    int melted = 0;
    QString regimeError;
};

void DcMelting::prepare()
{
    for (int k = 0; k < kMaxCycles; ++k)
        initialLeg[k][kA] = DcConst::kNoInitialLeg;
    for (int s = 0; s < n; ++s) {
        const TULin &seg = lin[s];
        e.beta = seg.beta;
        e.PodgSx(tpg[s]);
        // The minimal melting current reads the ice's conductivity.
        if (seg.Lgu > 0)
            e.iceLambda = CRasPG::IceLambda(seg.gamma);
        const double tmax = seg.maxTempInLongTime;
        maxCurrent[s] = currentFromPower(CRasPG::AaDC(tmax, seg.T, seg.Vv, seg.Ang, seg.dpr) * (tmax - seg.T)
                                         / e.R(tmax, seg.r20));
        if (seg.Lgu > 0 && cfg.nominTime > 0.1)
            minCurrent[s] = e.IminpMemo(s, lin, cfg);
        if (seg.T < 0)
            iceCurrent[s] = currentFromPower(CRasPG::AaDC(kIcingTemp, seg.T, seg.Vv, seg.Ang, seg.dpr)
                                             * (kIcingTemp - seg.T) / e.R(kIcingTemp, seg.r20));
        // Every segment's bare wires carry the loop current, iced or not.
        SegmentHeat &h = heat[s];
        h.rise = cfg.presision * 60 / EngineMath::heatCapacity(seg.mAl, seg.mst) * 1000;
        h.wc = CRasPG::Wc(seg);
        if (seg.Lgu > 0) {
            front[kA][s] = front[kB][s] = front[kC][s] = 0.5 * seg.dpr;
            ++icedSegments;
            const double d = seg.dpr;
            h.rho = 0.5 * d + seg.bg;
            h.lambda = CRasPG::IceLambda(seg.gamma);
            // The sleeve's diameter, with the factors meant for it.
            h.rconv = EngineMath::sleeveConvection(
                seg.Vv, d, seg.gamma > kDenseIce ? kSleeveConvDenseMin : kSleeveConvLightMin, 2 * seg.bg + d);
            h.rice = EngineMath::warmingSleeve(h.rho, d, h.lambda);
            h.km = EngineMath::meltFrontStep(DcConst::kMeltFront, cfg.presision, d, seg.gamma);
        }
    }
}

void DcMelting::startCycle(int k)
{
    if (combined && k == 1) {
        for (int s = 0; s < n; ++s) {
            tpg[s].kind = tpg[s].kind2;
            e.PodgSx(tpg[s]);
        }
    }
    cycleKind[k] = n > 0 ? tpg[0].kind : -1;
    loopU[k] = e.loopU;
    loopX[k] = e.loopX;
    for (int s = 0; s < n; ++s) {
        const double T = lin[s].T;
        // A segment with nothing to melt has melted from the start.
        time[k][s] = lin[s].Lgu > 0 ? -1 : 0;
        for (int x = kA; x <= kC; ++x) {
            e.wireTemp[x][s] = T;
            e.wireTemp[kUnderIce + x][s] = T <= 0 ? T : 0.0;
            bare[x][k][s] = T;
        }
        hottest[k][s] = T;
    }
    melted = n - icedSegments;
    powersInCycle = 0;
    minuteTaken = -1;
}

double DcMelting::power(int k, double I) const
{
    // The loop current times the rectified voltage the loop of cycle k gives
    // it: loopX holds the commutation factor 3/π already, as in the current.
    return (kRectified * loopU[k] - I * loopX[k]) * I / 1000000;
}

void DcMelting::regimeStep(double t)
{
    if (regimeImpossible() || n < 1)
        return;
    const double X = tpg[0].Xsys1 + tpg[0].Rsys1;
    const double U = 1000 * tpg[0].U1;
    const double R = e.loopR;
    const double I = Iupg;
    // Firing and commutation angles; a current the voltage cannot drive has
    // none, and from then on the regime has no powers.
    const double cosAlpha = (DcConst::kSixOverPi * X * I + R * I) / (DcConst::kSixSqrt2OverPi * U);
    if (!(std::fabs(cosAlpha) <= 1)) {
        regimeError = noFiringAngle(U);
        return;
    }
    const double alpha = std::acos(cosAlpha);
    const double cosSum = std::cos(alpha) - DcConst::kSqrt2 * I * X / U;
    if (!(std::fabs(cosSum) <= 1)) {
        regimeError = noCommutationAngle(U);
        return;
    }
    const double mu = std::acos(cosSum) - alpha;
    const double p = R * I * I;
    const double q = DcConst::kTwoSqrt2 * U * I * std::sqrt(1 - mu / kTwoPi) * std::sin(alpha + mu / 2);
    const double s = std::sqrt(p * p + q * q);
    if (t > powersInCycle) {
        if (P)
            P->append(p);
        if (Q)
            Q->append(q);
        if (S)
            S->append(s);
        ++powersInCycle;
    }
}

double DcMelting::sleeve(int x, int s, double a)
{
    double value = 0;
    bool known = false;
    for (int y = kA; y <= kC && !known; ++y) {
        if (sleeveKnown[y][s] && sleeveFront[y][s] == a) {
            value = sleeveValue[y][s];
            known = true;
        }
    }
    if (!known)
        value = e.Rt0e(a, lin[s].dpr, heat[s].rho);
    sleeveKnown[x][s] = true;
    sleeveFront[x][s] = a;
    sleeveValue[x][s] = value;
    return value;
}

void DcMelting::heatSegment(int k, int s, double I, double t)
{
    const TULin &seg = lin[s];
    const SegmentHeat &h = heat[s];
    const double d = seg.dpr;
    const double T = seg.T;
    e.beta = seg.beta;

    const double leg[3] = {e.shareA * I, e.shareB * I, e.shareC * I};
    for (int x = kA; x <= kC; ++x)
        steadyLeg[k][x] = leg[x];
    if (initialLeg[k][kA] < DcConst::kInitialLegTaken) {
        for (int x = kA; x <= kC; ++x)
            initialLeg[k][x] = leg[x];
    }

    // Bare wires.
    double hot = 0;
    for (int x = kA; x <= kC; ++x) {
        const double i = leg[x] / seg.p_count;
        double &theta = e.wireTemp[x][s];
        theta += h.rise * (i * i * e.R(theta, seg.r20) + h.wc - CRasPG::AaDC(theta, T, seg.Vv, seg.Ang, d) * (theta - T));
        bare[x][k][s] = theta;
        hot = x == kA ? theta : std::max(hot, theta);
    }
    hottest[k][s] = hot;
    if (!(seg.Lgu > 0))
        return;
    e.iceLambda = h.lambda;

    // Iced wires: the wire under the ice warms up to the melting point, then
    // the melting front moves out through the sleeve (never back).
    for (int x = kA; x <= kC; ++x) {
        const double i = leg[x] / seg.p_count;
        double &under = e.wireTemp[kUnderIce + x][s];
        if (under < kMeltTemp) {
            under += h.rise * (i * i * e.R(under, seg.r20) - (under - T) / (h.rice + h.rconv));
        } else {
            under = kMeltTemp;
            const double da = h.km * (i * i * e.R(kMeltTemp, seg.r20)
                                      - (kMeltTemp - T) / (sleeve(x, s, front[x][s]) + h.rconv));
            front[x][s] += std::max(0.0, da);
        }
    }

    // The target of the cycle: A, then B in a three-cycle scheme (else C), then C.
    const int target = k == 0 ? kA : (k == 1 && e.cycleCount == 3) ? kB : kC;
    if (front[target][s] >= h.rho && time[k][s] < DcConst::kNotMelted) {
        time[k][s] = t;
        ++melted;
    }
}

DcMelting::StepEnd DcMelting::step(int k, double t, QString *error)
{
    setLoop(e, k, lin, n, tpg, combined);
    double I;
    if (controlled) {
        regimeStep(t);
        I = cfg.givenCurrentMode ? cfg.givenCurrent : Iupg;
    } else {
        I = cfg.givenCurrentMode ? cfg.givenCurrent : kRectified * e.loopU / (e.loopX + e.loopR);
    }
    if (!std::isfinite(I)) {
        if (error)
            *error = QStringLiteral("Ток плавки не определен: сопротивление петли плавки равно нулю");
        return RunFails;
    }
    e.Update(t, I, k);
    if (!stepped[k]) {
        stepped[k] = true;
        firstLoop[k] = I;
    }

    // A step finer than the window has two or three steps in it; the
    // minute is that of the first.
    const double f = t - std::floor(t);
    const double minute = std::floor(t + 0.5);
    if ((f < DcConst::kWholeMinuteLow || f > DcConst::kWholeMinuteHigh) && minute != minuteTaken) {
        minuteTaken = minute;
        if (minutes) {
            minutes->append(QList<double>() << I);
            if (minutes->size() > DcConst::kMinuteSeriesLimit)
                return CycleEnds;
        }
        lastMinuteLoop[k] = I;
    }
    if (controlled)
        e.Result(CProgressSink::kStart, k);

    for (int s = 0; s < n; ++s)
        heatSegment(k, s, I, t);
    // An infinite front would melt the ice in no time, as good as a
    // temperature that ran away.
    for (int row = 0; row < 6; ++row) {
        for (int s = 0; s < n; ++s) {
            if (!std::isfinite(e.wireTemp[row][s]) || (row < 3 && !std::isfinite(front[row][s]))) {
                if (error)
                    *error = QStringLiteral("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)");
                return RunFails;
            }
        }
    }
    return NextStep;
}

DcMelting::Outcome DcMelting::run(QString *error)
{
    prepare();
    // The end of cycle k, told with whether its ice is gone; the time limit
    // and the interrupt report SUCCESS too.
    const auto endCycle = [this](int k, bool success) {
        e.CycleEnd(k, melted >= n);
        if (success)
            e.Result(CProgressSink::kSuccess, k);
    };
    for (int k = 0; k < std::min(e.cycleCount, kMaxCycles); ++k) {
        startCycle(k);
        ++cyclesRun;
        e.stopLine = false;
        if (controlled) {
            if (e.exitFlag)
                return Exited;
            if (n < 1)
                continue;
        } else {
            // The uncontrolled run reports each cycle's start; an interrupt
            // pressed then ends the cycle before its first step.
            e.Result(CProgressSink::kStart, k);
            if (e.stopLine) {
                endCycle(k, true);
                continue;
            }
            if (n < 1)
                continue;
            if (e.exitFlag)
                return Exited;
        }

        double t = 0;
        long long steps = 0;
        for (;;) {
            const StepEnd end = step(k, t, error);
            // A run that failed did not end: no END.
            if (end == RunFails)
                return Failed;
            if (end == CycleEnds) {
                endCycle(k, e.stopLine);
                break;
            }
            t += cfg.presision;
            // The time limit counts as an interrupt; an interrupted cycle
            // reports SUCCESS whether or not its ice is gone. So does the
            // most steps a run may take, whatever the maximal time.
            if (t > cfg.maxTime || ++steps >= kMaxTimeSteps)
                e.stopLine = true;
            if (e.stopLine) {
                endCycle(k, true);
                break;
            }
            if (melted >= n) {
                endCycle(k, false);
                break;
            }
            if (e.exitFlag)
                return Exited;
        }
    }
    return Finished;
}

void DcMelting::write(TREZ_PG *rez, TREZ_PG_POLN *poln) const
{
    const int cycles = cyclesRun;
    // The current in one wire that the results give is that of the segment
    // with the fewest wires per phase: the highest anywhere in the line.
    const double wires = CRasPG::FewestWires(lin, n);
    auto perWire = [wires](double I) { return wires > 0 ? I / wires : 0.0; };
    const double phase = DcConst::kPhasePerRectified;

    rez->cycles = cycles;
    for (int s = 0; s < n; ++s) {
        rez->maxCurrent[s] = maxCurrent[s];
        rez->iceCurrent[s] = iceCurrent[s];
    }
    for (int s = 0; s < 3; ++s)
        poln->iNominal[s] = s < n ? minCurrent[s] : 0.0;
    for (int k = 0; k < cycles; ++k) {
        for (int s = 0; s < n; ++s) {
            rez->time[k][s] = time[k][s];
            rez->temp[k][s] = hottest[k][s];
        }
    }
    for (int k = 0; k < kMaxCycles; ++k) {
        for (int s = 0; s < kMaxEngineSegments; ++s) {
            const bool ran = k < cycles && s < n;
            poln->tempA[k][s] = ran ? bare[kA][k][s] : 0.0;
            poln->tempB[k][s] = ran ? bare[kB][k][s] : 0.0;
            poln->tempC[k][s] = ran ? bare[kC][k][s] : 0.0;
        }
    }

    // Loop and leg currents of the cycles that ran; the earth carries
    // current only in the loops it closes.
    bool anyEarth = false;
    for (int k = 0; k < cycles; ++k) {
        rez->iLoop[k] = lastMinuteLoop[k];
        rez->iLoopWire[k] = perWire(lastMinuteLoop[k]);
        rez->iPhase[k] = lastMinuteLoop[k] * phase;
        poln->legA[k + 2] = steadyLeg[k][kA];
        poln->legB[k + 2] = steadyLeg[k][kB];
        poln->legC[k + 2] = steadyLeg[k][kC];
        const bool earth = DcScheme::hasEarthPath(cycleKind[k]);
        anyEarth = anyEarth || earth;
        poln->earth[k + 1] = earth ? steadyLeg[k][kA] - steadyLeg[k][kB] - steadyLeg[k][kC] : 0.0;
    }

    // Initial leg currents: the greatest over the cycles; a cycle without
    // them adds nothing.
    double initial[kMaxCycles][3];
    std::copy(&initialLeg[0][0], &initialLeg[0][0] + kMaxCycles * 3, &initial[0][0]);
    if (!controlled && combined && e.cycleCount > 2)
        initial[1][kA] = initial[1][kB] = initial[1][kC] = 0;
    double first[3];
    for (int x = kA; x <= kC; ++x)
        first[x] = std::max(0.0, std::max({initial[0][x], initial[1][x], initial[2][x]}));
    double *legs[3] = {poln->legA, poln->legB, poln->legC};
    for (int x = kA; x <= kC; ++x) {
        legs[x][0] = first[x];
        legs[x][1] = perWire(first[x]);
    }
    poln->earth[0] = anyEarth ? first[kA] - first[kB] - first[kC] : 0.0;

    poln->iPhaseStart = firstLoop[0] * phase;
    const double start2 = cycles >= 2 ? firstLoop[1] : 0.0;
    rez->iStart2 = start2;
    rez->iStart2Wire = perWire(start2);
    rez->iStart2Phase = start2 * phase;

    // Powers: the uncontrolled run counts every cycle but cycle 2 of a
    // combined melting of three cycles; the controlled one cycle 1 only.
    // Each with the loop of the cycle whose current it is.
    int kMax = 0;
    int kSteady = 0;
    double Imax = 0;
    double Isteady = 0;
    if (controlled) {
        Imax = firstLoop[0];
        Isteady = lastMinuteLoop[0];
    } else {
        for (int k = 0; k < cycles; ++k) {
            if (combined && e.cycleCount > 2 && k == 1)
                continue;
            if (firstLoop[k] > Imax) {
                Imax = firstLoop[k];
                kMax = k;
            }
            if (lastMinuteLoop[k] > Isteady) {
                Isteady = lastMinuteLoop[k];
                kSteady = k;
            }
        }
    }
    rez->pMax = power(kMax, Imax);
    rez->pSteady = power(kSteady, Isteady);
}

// Runs a melting and writes its results, then reports END; a run ended by
// Exit writes and reports nothing. False when the run failed.
bool runAndWrite(CRasPG &e, DcMelting &run, TREZ_PG *rez, TREZ_PG_POLN *poln, QString *error)
{
    const DcMelting::Outcome outcome = run.run(error);
    if (outcome == DcMelting::Failed)
        return false;
    if (outcome == DcMelting::Exited)
        return true;
    run.write(rez, poln);
    e.Result(CProgressSink::kEnd);
    return true;
}

} // namespace

void CRasPG::PodgSx(TPG tpg)
{
    const DcScheme::Supply supply = DcScheme::supplyOf(tpg.kind);
    loopX = ((tpg.Xsys1 + tpg.Xreac1) * supply.atSubstation1 + (tpg.Xsys2 + tpg.Xreac2) * supply.atSubstation2)
            * kThreeOverPi;
    loopU = (supply.atSubstation1 * tpg.U1 + supply.atSubstation2 * tpg.U2) * 1000;
    cycleCount = supply.cycles;
}

void CRasPG::ParSx(int k, const TULin *lin, int n, const TPG *tpg)
{
    setLoop(*this, k, lin, n, tpg, isCombined(*this));
}

bool CRasPG::RasTRp(const TULin *lin, int n, TPG *tpg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig cfg,
                    QList<QList<double> > snaps, QList<QList<double> > minutes, QString *error)
{
    Q_UNUSED(snaps);
    exitFlag = false;
    if (!CheckInput(lin, n, tpg, cfg, kMaxEngineSegments, error))
        return false;
    DcMelting run(*this, lin, n, tpg, cfg, false);
    run.setMinutes(&minutes);
    return runAndWrite(*this, run, rez, poln, error);
}

bool CRasPG::upg(const TULin *lin, int n, TPG *tpg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig cfg, double Iupg,
                 QList<double> *P, QList<double> *Q, QList<double> *S, QString *error)
{
    exitFlag = false;
    if (!CheckInput(lin, n, tpg, cfg, kMaxEngineSegments, error))
        return false;
    *poln = TREZ_PG_POLN();
    DcMelting run(*this, lin, n, tpg, cfg, true);
    run.setRegime(Iupg, P, Q, S);
    if (!runAndWrite(*this, run, rez, poln, error))
        return false;
    if (run.regimeImpossible()) {
        if (error)
            *error = run.regimeMessage();
        return false;
    }
    return true;
}

double CRasPG::IminpMemo(int i, const TULin *lin, const TConfig &cfg)
{
    // The bisection of the minimal current is by far the dearest part of a
    // direct-current run, and an automatic choice runs the same segments 52
    // times. These are all the values Iminp reads.
    const TULin &seg = lin[i];
    const double key[] = {seg.Lgu, seg.dpr, seg.bg, seg.gamma, seg.Vv, seg.T, seg.r20, beta, iceLambda,
                          cfg.presision, cfg.maxTime, cfg.nominTime};
    const int keySize = sizeof key / sizeof key[0];
    const int entrySize = keySize + 1;
    for (std::size_t at = 0; at + entrySize <= iminpMemo.size(); at += entrySize) {
        if (std::equal(key, key + keySize, iminpMemo.begin() + at)) {
            // What Iminp leaves in the engine besides its answer.
            if (seg.Lgu > 0.0001)
                iceRadius = 0.5 * (seg.dpr + 2 * seg.bg);
            return iminpMemo[at + keySize];
        }
    }
    const double current = Iminp(i, lin, cfg);
    // A few lines' worth; the oldest answers go first.
    const std::size_t limit = 4 * kMaxEngineSegments * entrySize;
    if (iminpMemo.size() >= limit)
        iminpMemo.erase(iminpMemo.begin(), iminpMemo.begin() + entrySize);
    iminpMemo.insert(iminpMemo.end(), key, key + keySize);
    iminpMemo.push_back(current);
    return current;
}

double CRasPG::UpgCurrent(const TULin *lin, int n, const TREZ_PG &rez, const TREZ_PG_POLN &poln)
{
    if (n < 1)
        return 0.0;
    double C = poln.legA[2];
    if (rez.cycles >= 1)
        C = std::max({C, poln.legB[2], poln.legC[2]});
    if (rez.cycles >= 2)
        C = std::max({C, poln.legA[3], poln.legB[3], poln.legC[3]});
    // The loop current that takes no segment's wires beyond their limit:
    // w·A of the segment where it is lowest (with the same wires all along
    // the line, the segment of the smallest permissible current).
    double w = lin[0].p_count;
    double limit = rez.maxCurrent[0];
    for (int s = 1; s < std::min(n, kMaxEngineSegments); ++s) {
        // A record without its wire count is taken as wired like the first.
        const double ws = lin[s].p_count > 0 ? lin[s].p_count : lin[0].p_count;
        if (ws * rez.maxCurrent[s] < w * limit) {
            w = ws;
            limit = rez.maxCurrent[s];
        }
    }
    if (C > w * limit)
        return w * (limit - 0.2 * limit);
    return C - 0.2 * C;
}
