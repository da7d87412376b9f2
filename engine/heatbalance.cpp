// Wire heat balance and electrical parameters of the engine.

#include "engine/craspg.h"
#include "engine/engineconst.h"
#include "engine/enginemath.h"

#include <algorithm>
#include <cmath>

using namespace EngineConst;

namespace {

// Radiation term shared by both heat-transfer coefficients, W/(m·°C).
double radiation(double temp, double airTemp, double d)
{
    const double tm = (temp + airTemp) * 0.5 + kKelvin;
    return kRadiation * tm / 1000 * tm / 1000 * tm / 1000 * kEmissivity * d;
}

// Natural convection 0.16·d^0.75·|θ − T|^0.3, the powers through logarithms.
double naturalConvection(double temp, double airTemp, double d)
{
    return kNaturalConv * std::exp(kNaturalConvDiamExp * std::log(d))
           * std::exp(kNaturalConvTempExp * std::log(std::fabs(temp - airTemp)));
}

double forcedConvection(double wind, double angle, double d)
{
    return kForcedConv * CRasPG::Kl(angle) * std::sqrt(wind * d);
}

// Bracketing pair of a ground-wire table: the first i from 0 to 8 with
// current ≤ I[i+1]; (8, 9) above the table.
int tableInterval(double current, const Ttros &tros)
{
    for (int i = 0; i < kTrosPoints - 1; ++i)
        if (current <= tros.I[i + 1])
            return i;
    return kTrosPoints - 2;
}

// Cosines and squared sines of the angles of the sleeve's sum, worked out once.
struct SleeveAngles
{
    double cosine[kSleeveAngles];
    double sine2[kSleeveAngles];

    SleeveAngles()
    {
        for (int k = 0; k < kSleeveAngles; ++k) {
            const double phi = -kPiSleeve + kSleeveAngleStep * k;
            const double sine = std::sin(phi);
            cosine[k] = std::cos(phi);
            sine2[k] = sine * sine;
        }
    }
};

} // namespace

double CRasPG::Kl(double angle)
{
    if (angle >= kWindAngleLast)
        return kWindAngleTable[6];
    if (angle <= kWindAngleFirst)
        return kWindAngleTable[0];
    const int k = int(angle / kWindAngleStep);     // 2 to 7
    const double x1 = k * kWindAngleStep;
    const double y1 = kWindAngleTable[k - 2];
    const double y2 = kWindAngleTable[k - 1];
    return Interpol(x1, y1, x1 + kWindAngleStep, y2, angle);
}

double CRasPG::Aa(double temp, double airTemp, double wind, double angle, double d)
{
    double convection;
    if (wind < kForcedWindPhase)
        convection = temp > airTemp ? naturalConvection(temp, airTemp, d) : 0.0;
    else
        convection = forcedConvection(wind, angle, d);
    return convection + radiation(temp, airTemp, d);
}

double CRasPG::AaDC(double temp, double airTemp, double wind, double angle, double d)
{
    if (angle > kAngleFold)
        angle -= kAngleFold;
    if (wind < kForcedWindDC) {
        if (temp < airTemp + kNoHeatGap)
            return 0.0;
        return naturalConvection(temp, airTemp, d) + radiation(temp, airTemp, d);
    }
    return forcedConvection(wind, angle, d) + radiation(temp, airTemp, d);
}

double CRasPG::R(double temp, double r20, double coefficient)
{
    return r20 / 1000 * ((temp - 20) * coefficient + 1);
}

double CRasPG::Rt0e(double front, double d, double outerRadius) const
{
    if (outerRadius <= front)
        return 0.0;
    const double r = d / 2;
    const double a = front;
    static const SleeveAngles angles;
    double sum = 0;
    for (int k = 0; k < kSleeveAngles; ++k) {
        const double c = angles.cosine[k];
        // Distance from the displaced wire centre to the outer surface.
        const double dist = (c - 1) * r - c * a
                            + std::sqrt(outerRadius * outerRadius - (a - r) * (a - r) * angles.sine2[k]) + r;
        sum += kSleeveTerm / std::log(dist / r);
    }
    return 1 / iceLambda / sum;
}

double CRasPG::Rtr(double current, double temp, const TProv &prov, const Ttros &tros)
{
    const int last = kTrosPoints - 1;
    double table;
    if (current >= tros.I[last]) {
        table = tros.R[last];
    } else if (current <= tros.I[0]) {
        table = tros.R[0];
    } else {
        table = tros.R[last];
        for (int i = 0; i < last; ++i) {
            if (tros.I[i] < current && current <= tros.I[i + 1]) {
                table = Interpol(tros.I[i], tros.R[i], tros.I[i + 1], tros.R[i + 1], current);
                break;
            }
        }
    }
    return table * (1 + prov.beta * (temp - 20));
}

double CRasPG::Xtr(double current, int kind, int classU, const TProv &prov, const Ttros &tros)
{
    const int i = tableInterval(current, tros);
    double table = 0;
    if (tros.mode == 2)
        table = Interpol(tros.I[i], tros.X[i], tros.I[i + 1], tros.X[i + 1], current);
    else if (tros.mode == 0 || tros.mode == 1)
        table = Exterpol(tros.I[i], tros.I[i + 1], current, tros.X[i], tros.X[i + 1], tros.mode);

    // Earth return: 1000 m over the wire radius in metres.
    const double earth = table + kEarthLog * std::log10(kEarthDepth / (0.5 * prov.dpr / 100));
    switch (kind) {
    case cTZW:
    case cTZW_UF:
        return earth;
    case c2TZW:
    case c2TZW_UF:
        return earth + kEarthLog * std::log10(classU == U500 ? kCableRatio500 : kCableRatioMid);
    case cTTW:
        if (classU == U500)
            return earth - kEarthLog * std::log10(kCableRatio500);
        if (classU == U330)
            return earth - kEarthLog * std::log10(kCableRatioMid);
        return earth - kEarthLog * std::log10(kCableRatioLow);
    default:
        return 0.0;
    }
}

double CRasPG::Wc(const TULin &lin)
{
    return (kWcLog * std::log10(kWcLogArg) + kWcBase) * kEmissivity * lin.dpr * kWcSurface * kWcShare / 1000;
}

double CRasPG::IceLambda(double gamma)
{
    if (gamma > kDenseIce)
        return kDenseIceLambda;
    return (kLightIceLambda0 + kLightIceLambda1 * gamma + kLightIceLambda3 * gamma * gamma * gamma)
           * kLightIceLambdaScale;
}

double CRasPG::Iminp(int i, const TULin *lin, const TConfig &cfg)
{
    const TULin &s = lin[i];
    if (s.Lgu <= 0.0001)
        return 0.0;
    const double outer = s.dpr + 2 * s.bg;
    iceRadius = 0.5 * outer;
    const double c = s.gamma > kDenseIce ? kSleeveConvDenseMin : kSleeveConvLightMin;
    const double rconv = EngineMath::sleeveConvection(s.Vv, s.dpr, c, outer);
    if (s.T > 0)
        return 0.0;
    // A step that does not advance (or too short a step), or a wire or ice
    // that gives no melting front speed, would loop for ever or divide by zero.
    if (!(cfg.presision >= kMinTimeStep) || !(s.dpr > 0) || !(s.gamma > 0))
        return 0.0;

    const double rMelt = R(kMeltTemp, s.r20);
    // No current heats a wire without resistance, so none is the least that
    // melts the ice (the bisection would start from NaN).
    if (!(rMelt > 0))
        return 0.0;
    // Turns the net heat (W/m) times the step (min) into the advance of the
    // melting front (cm).
    const double frontHeat = kMeltFront * s.dpr * 0.5 * (s.gamma / kIceDensity) * kMeltHeat;
    double lo = std::sqrt(std::fabs(s.T) / (rMelt * rconv));
    double hi = kIminUpper;
    double result = 0;
    while (std::fabs(hi - lo) > kIminTolerance) {
        const double mid = (hi - lo) * 0.5 + lo;
        result = mid;
        double a = 0.5 * s.dpr;
        double t = 0;
        long long steps = 0;
        while (cfg.maxTime >= t && iceRadius > a && steps < kMaxTimeSteps) {
            t += cfg.presision;
            a += (mid * mid * rMelt - (kMeltTemp - s.T) / (Rt0e(a, s.dpr, iceRadius) + rconv)) * cfg.presision
                 / frontHeat;
            ++steps;
        }
        // Ice still there when the most steps are taken is not melted in time.
        const bool capped = cfg.maxTime >= t && iceRadius > a;
        if (t <= cfg.nominTime && !capped)
            hi = mid;
        else
            lo = mid;
    }
    return result;
}

void CRasPG::Ras_Xud(const TPG &tpg, double dAB, double dBC, double dCA, double depth, double d, double *out,
                     int n)
{
    if (!out || !isPhaseScheme(tpg.kind) || n < 1)
        return;
    const double rEq = std::pow(std::pow(kBundleSpacing, n - 1) * d * 0.5, 1.0 / n);
    const double D = 2 * rEq;
    double x;
    switch (tpg.kind) {
    case c3FKz:
    case cVstr:
        x = kXudLog * std::log10(kXudScale * std::exp(std::log(dAB * dBC * dCA) / 3) / D) + kXudInner;
        break;
    case c2FKz:
        x = kXudLog * std::log10(kXudScale * dAB / D) + kXudInner;
        break;
    case cF_ZY:
    case cF_ZD:
        x = kXudLog * std::log10(kXudScale * depth / D) + kXudInner;
        break;
    case c3F_ZY:
    case c3F_ZD:
        x = kXudLog * std::log10(kXudScale * depth * depth * depth / D / dAB / dCA) + kXudInner;
        break;
    default: // cZmY, cZmD: the three phases in series
        x = kXudLog * (2 * std::log10(kXudScale * depth / D) + std::log10(kXudScale * dAB * dBC / D / depth))
            + kXudInnerSnake;
        break;
    }
    // Distances or a diameter of zero give no reactance; the field keeps its value.
    if (std::isfinite(x))
        *out = x;
}

double CRasPG::Interpol(double x1, double y1, double x2, double y2, double x)
{
    return (x - x1) * (y2 - y1) / (x2 - x1) + y1;
}

double CRasPG::Exterpol(double x1, double x2, double x, double y1, double y2, int mode)
{
    if (mode == 0)
        return y1 - ((x1 - x) / (x1 - x2)) * (y1 - y2);
    if (mode == 1)
        return y1 - ((x - x1) / (x2 - x1)) * (y1 - y2);
    return 0.0;
}

double CRasPG::MinValue(const double *values, int count)
{
    double m = values[0];
    for (int i = 1; i < count; ++i)
        m = std::min(m, values[i]);
    return m;
}

double CRasPG::MaxValue(const double *values, int count)
{
    double m = values[0];
    for (int i = 1; i < count; ++i)
        m = std::max(m, values[i]);
    return m;
}

double CRasPG::FewestWires(const TULin *lin, int n)
{
    double w = n > 0 ? lin[0].p_count : 0;
    for (int s = 1; s < std::min(n, kMaxEngineSegments); ++s)
        if (lin[s].p_count > 0 && lin[s].p_count < w)
            w = lin[s].p_count;
    return w;
}

double CRasPG::max3(double a, double b, double c)
{
    return a > b ? std::max(a, c) : std::max(b, c);
}

double CRasPG::Math_Log(double x)
{
    return std::log(x);
}

double CRasPG::Math_Log10(double x)
{
    return std::log(x) / kLn10;
}
