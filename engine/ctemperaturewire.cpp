// Heating and sag of a bare wire at currents above its permissible current.

#include "engine/ctemperaturewire.h"

#include "engine/enginemath.h"

#include <cmath>
#include <limits>

using EngineMath::finiteOr0;

namespace {

// A steel cross-section of 0 would leave the composite modulus undefined.
constexpr double kNoSteel = 0.01;           // mm²
constexpr double kThickWire = 2.0;          // cm, from this diameter the drag coefficient is lower
constexpr double kDragThin = 1.2;
constexpr double kDragThick = 1.1;
// Wind load per metre: αw·6.25e-5·Cx·Kpr·d·10·v², with d in cm (kgf/m).
constexpr double kWindPressure = 6.25e-5;
constexpr double kCmToMm = 10.0;

// Bisection of the state equation, kgf/mm².
constexpr double kStressLow = 0.1;          // lower end of the bracket
constexpr double kStressHighFactor = 20.0;  // upper end in multiples of sigmn
constexpr double kResidualTolerance = 0.1;  // a residual this small is a root
constexpr double kBracketTolerance = 0.1;   // a bracket this narrow ends the search
constexpr double kSignTolerance = 0.001;    // a product of residuals below −this/2 changes sign
// The bracket halves each pass, so a finite one narrows long before this.
constexpr int kMaxBisections = 2100;

constexpr double kFirstCurrentMargin = 10.0;  // A above the permissible current

// Legend of a current level, from the percentage of the permissible current.
const QString kLegendPrefix = QStringLiteral("I = ");
const QString kLegendSuffix = QStringLiteral(" %");

// Integer part of a number as text; what does not fit is clamped, what is not
// finite reads 0.
QString intText(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    constexpr double limit = 9.0e18;
    const double t = std::trunc(std::fmax(-limit, std::fmin(limit, x)));
    return QString::number(qint64(t));
}

// Value of a tabulated factor: the first point beyond x decides; before the
// first point its factor, between two points the straight line, beyond the
// last the last factor.
double tableFactor(const QList<tFactorPoint> &table, double x)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].x > x) {
            if (i == 0)
                return table[0].factor;
            return CRasPG::Interpol(table[i - 1].x, table[i - 1].factor, table[i].x, table[i].factor, x);
        }
    }
    return table.isEmpty() ? 0.0 : table.last().factor;
}

// Current in % of the permissible current; 0 when there is no permissible current.
double percentOf(double current, double permissible)
{
    if (!(permissible > 0))
        return 0.0;
    return finiteOr0(current / permissible * 100);
}

QStringList headerRow()
{
    return {QStringLiteral("Темп.воздуха"), QStringLiteral("Ск.ветра"), QStringLiteral("Iмакс.доп."),
            QStringLiteral("I,А(%)"), QStringLiteral("Tмд,мин")};
}

QStringList separatorRow()
{
    const QString blank = QStringLiteral(" ");
    return {blank, blank, blank, blank, blank};
}

struct LevelCurve
{
    QVector<double> *sagTime;
    QVector<double> *sagVal;
    QVector<double> *tempTime;
    QVector<double> *tempVal;
};

struct FamilyCurve
{
    QVector<double> *x;
    QVector<double> *y;
};

} // namespace

CTemperatureWire::CTemperatureWire(const QMap<QString, double> &values, TConfig cfg) : config(cfg)
{
    alfa = {{20, 1.0}, {25, 0.85}, {30, 0.75}, {35, 0.7}};
    kpr = {{50, 1.2}, {100, 1.1}, {120, 1.05}, {200, 1.0}};

    auto in = [&values](const char *key) { return finiteOr0(values.value(QLatin1String(key), 0.0)); };
    dPr = in("dPr");
    sAl = in("sAl");
    sSt = in("sSt");
    mAl = in("mAl");
    mSt = in("mSt");
    Lpr = in("Lpr");
    Tv = in("Tv");
    v = in("v");
    AngV = in("AngV");
    dI = in("dI");
    dP1 = in("dP1");
    dP2 = in("dP2");
    tmax = in("tmax");
    const double levels = in("Mt");
    Mt = levels >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
         : levels <= 0                                    ? 0
                                                          : int(levels);
    r20 = in("r20");
    b = in("b");
    sigmn = in("sigmn");

    m = (mAl + mSt) / 1000;
    Cx = dPr < kThickWire ? kDragThin : kDragThick;
    Kpr = SpanFactor(Lpr);

    if (sSt == 0)
        sSt = kNoSteel;
    const double n = sAl / sSt;
    E = (n * EAl + Est) / (1 + n);
    alpha = (Est * alphaSt + n * alphaAl * EAl) / (n * EAl + Est);

    // Until the first step the wire hangs at the reference state.
    tw = t0;
    gamma = m / (sAl + sSt);
}

double CTemperatureWire::WindFactor(double wind) const
{
    return tableFactor(alfa, wind);
}

double CTemperatureWire::SpanFactor(double span) const
{
    return tableFactor(kpr, span);
}

double CTemperatureWire::Gn(double sigma) const
{
    const double gamma0 = m / (sAl + sSt);
    return (sigmn - sigma) - Lpr * Lpr * E / 24 * (gamma0 * gamma0 / (sigmn * sigmn) - gamma * gamma / (sigma * sigma))
           - E * alpha * (tw - t0);
}

double CTemperatureWire::Sigma()
{
    // Without an initial stress the state equation has no meaning (and would
    // divide by zero): the wire holds no stress.
    if (!(sigmn > 0))
        return 0.0;
    double lo = kStressLow;
    double hi = kStressHighFactor * sigmn;
    double x = sigmn;
    for (int pass = 0; pass < kMaxBisections; ++pass) {
        // A small residual is a root wherever the bracket stands; in
        // particular the unheated wire without wind keeps its initial stress.
        if (std::fabs(Gn(x)) <= kResidualTolerance)
            return x;
        if (std::fabs(hi - lo) < kBracketTolerance)
            return x;
        const double mid = (hi + lo) * 0.5;
        const double p = Gn(lo) * Gn(mid);
        if (std::fabs(p - std::fabs(p)) > kSignTolerance)
            hi = mid;
        else
            lo = mid;
        x = mid;
    }
    return x;
}

double CTemperatureWire::Proves()
{
    const double w = WindFactor(v) * kWindPressure * Cx * Kpr * dPr * kCmToMm * v * v;
    gamma = std::sqrt(m * m + w * w) / (sAl + sSt);
    const double sigma = Sigma();
    if (!(sigma > 0))
        return std::numeric_limits<double>::infinity();
    return gamma * Lpr * Lpr * 0.125 / sigma;
}

void CTemperatureWire::Calculate(int variants, QList<QString> *legend, tGraphData *graph, int mode,
                                 QList<QStringList> *table)
{
    QList<QString> ownLegend;
    tGraphData ownGraph;
    QList<QStringList> ownTable;
    if (!legend)
        legend = &ownLegend;
    if (!graph)
        graph = &ownGraph;
    if (!table)
        table = &ownTable;

    legend->clear();
    *graph = tGraphData();
    table->clear();
    table->append(headerRow());

    const LevelCurve levelCurves[4] = {
        {&graph->sagTime1, &graph->sagVal1, &graph->tempTime1, &graph->tempVal1},
        {&graph->sagTime2, &graph->sagVal2, &graph->tempTime2, &graph->tempVal2},
        {&graph->sagTime3, &graph->sagVal3, &graph->tempTime3, &graph->tempVal3},
        {&graph->sagTime4, &graph->sagVal4, &graph->tempTime4, &graph->tempVal4},
    };
    const FamilyCurve familyCurves[4] = {
        {&graph->famX1, &graph->famY1},
        {&graph->famX2, &graph->famY2},
        {&graph->famX3, &graph->famY3},
        {&graph->famX4, &graph->famY4},
    };

    const double maxTemp = config.maxInTime;
    const double step = config.presision;
    const double heatCapacity = EngineMath::heatCapacity(mAl, mSt);
    // Without a time step the runs accept or without heat capacity the wire
    // cannot be stepped: the levels get their rows but no curve points.
    const bool canStep = step >= EngineConst::kMinTimeStep && std::isfinite(step) && heatCapacity > 0;
    // Each step keeps its points, and tmax has no limit of its own.
    long long stepsLeft = EngineConst::kMaxStudySteps;
    const int quarter = Mt / 4;

    for (int i = 0; i < variants; ++i) {
        double Imax = std::sqrt(ras.AaDC(maxTemp, Tv, v, AngV, dPr) * (maxTemp - Tv) / ras.R(maxTemp, r20, b));
        // At or above the maximal temperature without cooling (or without
        // resistance) there is no permissible current to refer to.
        if (!std::isfinite(Imax) || Imax < 0)
            Imax = 0;
        double I = Imax + kFirstCurrentMargin;

        for (int j = 1; j <= Mt; ++j) {
            tw = Tv;
            double tau = 0;
            double tauMax = 0;
            const double percent = percentOf(I, Imax);

            int curve = -1;
            if (i == 0) {
                if (j == 1)
                    curve = 0;
                else if (j == quarter * 2)
                    curve = 1;
                else if (j == quarter * 3)
                    curve = 2;
                else if (j == Mt)
                    curve = 3;
                if (curve >= 0)
                    legend->append(kLegendPrefix + intText(percent) + kLegendSuffix);
            }

            while (canStep && tau <= tmax && stepsLeft-- > 0) {
                const double next = tau + step;
                if (next == tau)    // a step too small to advance the time
                    break;
                tw += step * 60 / heatCapacity * 1000
                      * (I * I * ras.R(tw, r20, b) - ras.AaDC(tw, Tv, v, AngV, dPr) * (tw - Tv));
                // A step too long for the wire's heat capacity can run away.
                if (!std::isfinite(tw))
                    break;
                const double sag = Proves();
                tau = next;
                if (tauMax == 0 && tw >= maxTemp)
                    tauMax = tau;
                graph->timeAll.append(tau);
                graph->tmaxLine.append(maxTemp);
                if (curve >= 0) {
                    const LevelCurve &c = levelCurves[curve];
                    if (std::isfinite(sag)) {
                        c.sagTime->append(tau);
                        c.sagVal->append(sag);
                    }
                    c.tempTime->append(tau);
                    c.tempVal->append(tw);
                }
            }

            if (tauMax != 0 && i < 4 && Imax > 0) {
                familyCurves[i].x->append(percent);
                familyCurves[i].y->append(tauMax);
            }

            table->append({intText(Tv), intText(v), intText(Imax),
                           QStringLiteral("%1(%2)").arg(intText(I), intText(percent)),
                           QString::number(tauMax, 'f', 1)});
            I += dI;
        }

        if (mode == 1)
            Tv += dP1;
        else
            v += dP2;
        table->append(separatorRow());
    }
}
