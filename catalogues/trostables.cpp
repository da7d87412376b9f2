#include "catalogues/trostables.h"

#include "common/textutil.h"
#include "engine/cspline.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

VectIRX::VectIRX(quint64 count)
    : I(count, 0.0), R(count, 0.0), X(count, 0.0), n(count)
{
}

VectIRX::VectIRX(const VectIRX &other)
{
    *this = other;
}

VectIRX &VectIRX::operator=(const VectIRX &other)
{
    if (this == &other)
        return *this;
    const bool whole = other.n > 0 && other.I.size() == other.n && other.R.size() == other.n
                       && other.X.size() == other.n;
    if (whole) {
        I = other.I;
        R = other.R;
        X = other.X;
        n = other.n;
    } else {
        I.clear();
        R.clear();
        X.clear();
        n = 0;
    }
    return *this;
}

VectIRX::~VectIRX()
{
    n = 0;
}

namespace TrosTables {

namespace {

// Measured curves of the reference cables, Ohm/km, on the grid G[j] = 20*j A
// from 0 A. The 35 and 50 mm² curves were measured up to 200 A only.
const double kGrid[19] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200,
                          220, 240, 260, 280, 300, 320, 340, 360};

struct Curve
{
    const double *v;
    int count;
};

const double kFeR35[11] = {4.1, 4.75, 5.5, 6.0, 5.9, 5.7, 5.5, 5.3, 5.15, 5.0, 4.85};
const double kFeR50[11] = {3.1, 3.2, 3.35, 3.5, 3.7, 3.9, 4.0, 3.75, 3.6, 3.52, 3.35};
const double kFeR70[19] = {2.17, 2.25, 2.35, 2.45, 2.55, 2.7, 2.85, 3.0, 2.97, 2.95,
                           2.93, 2.88, 2.84, 2.79, 2.75, 2.72, 2.71, 2.7, 2.69};
const double kFeX35[11] = {0.73, 1.05, 1.6, 1.95, 1.88, 1.75, 1.67, 1.6, 1.53, 1.46, 1.4};
const double kFeX50[11] = {0.57, 0.66, 0.77, 0.89, 1.03, 1.21, 1.3, 1.19, 1.12, 1.07, 1.04};
const double kFeX70[19] = {0.43, 0.47, 0.51, 0.57, 0.67, 0.8, 0.91, 0.96, 0.92, 0.85,
                           0.78, 0.71, 0.65, 0.6, 0.56, 0.53, 0.5, 0.47, 0.45};
const double kFeAlR50[11] = {1.45, 1.56, 1.67, 1.77, 1.88, 1.98, 2.08, 2.19, 2.29, 2.39, 2.49};
const double kFeAlR70[19] = {0.98, 1.08, 1.18, 1.28, 1.38, 1.53, 1.68, 1.83, 1.8, 1.78,
                             1.76, 1.71, 1.67, 1.62, 1.58, 1.55, 1.54, 1.53, 1.52};
const double kFeAlX50[11] = {0.74, 0.81, 0.88, 0.95, 1.03, 1.12, 1.16, 1.01, 1.01, 1.06, 1.15};
const double kFeAlX70[19] = {0.62, 0.62, 0.62, 0.63, 0.67, 0.71, 0.77, 0.78, 0.81, 0.84,
                             0.89, 0.9, 0.91, 0.93, 0.96, 0.99, 1.02, 1.05, 1.08};

// The ten-point curves of the spline computation, at 20..200 A. They were
// read from the same measurements at another time and differ a little from
// the grid curves above; each computation keeps its own set.
const double kSplineI[10] = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
const double kSpR35[10] = {4.75, 5.5, 6, 5.9, 5.7, 5.5, 5.3, 5.15, 5, 4.85};
const double kSpR50[10] = {3.2, 3.35, 3.5, 3.7, 3.9, 4, 3.75, 3.6, 3.52, 3.4};
const double kSpR70[10] = {2.25, 2.35, 2.45, 2.55, 2.7, 2.85, 3, 2.95, 2.8, 2.7};
const double kSpX35[10] = {1.05, 1.6, 1.95, 1.88, 1.75, 1.67, 1.6, 1.53, 1.46, 1.4};
const double kSpX50[10] = {0.66, 0.77, 0.89, 1.03, 1.21, 1.3, 1.19, 1.12, 1.07, 1.04};
const double kSpX70[10] = {0.47, 0.51, 0.57, 0.67, 0.8, 0.91, 0.98, 0.92, 0.87, 0.85};

// The curve's value at current x, linear within the grid bracket of x. Past
// the last measured point of a short curve the last value holds: the cable
// is already saturated there and the curves flatten out.
double at(const Curve &c, double x)
{
    const int j = fIs(x);
    if (j > c.count - 1)
        return c.v[c.count - 1];
    return fLin(kGrid[j - 1], c.v[j - 1], x, kGrid[j], c.v[j]);
}

// Resistance of reference section sref scaled to r20 at the cable's 20 A.
double scaledR(const Curve &c, double sref, double S, double current, double r20)
{
    return at(c, sref * current / S) * r20 / at(c, 20 * sref / S);
}

// Reactance of reference section sref scaled to X200 at the cable's 200 A.
double scaledX(const Curve &c, double sref, double S, double current, double X200)
{
    return at(c, sref * current / S) * X200 / at(c, 200 * sref / S);
}

bool finiteTable(const VectIRX &t)
{
    for (quint64 k = 0; k < t.n; ++k)
        if (!std::isfinite(t.R[k]) || !std::isfinite(t.X[k]))
            return false;
    return true;
}

VectIRX checked(const VectIRX &t)
{
    return finiteTable(t) ? t : VectIRX();
}

// Table from one reference section alone (from 70 mm² upwards).
VectIRX single(const Curve &r, const Curve &x, double sref, double S, double r20, double X200, int count)
{
    VectIRX t(count);
    for (int k = 0; k < count; ++k) {
        const double current = 20.0 * (k + 1);
        t.I[k] = current;
        t.R[k] = scaledR(r, sref, S, current, r20);
        t.X[k] = scaledX(x, sref, S, current, X200);
    }
    return t;
}

// Ten points blended linearly in the section between two reference cables.
VectIRX blend(const Curve &r1, const Curve &x1, double s1, const Curve &r2, const Curve &x2,
              double s2, double S, double r20, double X200)
{
    VectIRX t(10);
    for (int k = 0; k < 10; ++k) {
        const double current = 20.0 * (k + 1);
        t.I[k] = current;
        t.R[k] = fLin(s1, scaledR(r1, s1, S, current, r20), S, s2, scaledR(r2, s2, S, current, r20));
        t.X[k] = fLin(s1, scaledX(x1, s1, S, current, X200), S, s2, scaledX(x2, s2, S, current, X200));
    }
    return t;
}

bool inputsAccepted(double S, double r20, double X200)
{
    return sectionAccepted(S) && std::isfinite(r20) && std::isfinite(X200);
}

const Curve feR35{kFeR35, 11}, feR50{kFeR50, 11}, feR70{kFeR70, 19};
const Curve feX35{kFeX35, 11}, feX50{kFeX50, 11}, feX70{kFeX70, 19};
const Curve alR50{kFeAlR50, 11}, alR70{kFeAlR70, 19};
const Curve alX50{kFeAlX50, 11}, alX70{kFeAlX70, 19};

QString failure(const QString &what, QString *message)
{
    const QString text = QStringLiteral("Ошибка расчёта пропорционального значения ") + what;
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    if (message)
        *message = text;
    return text;
}

// The spline's value at x; false when x lies outside its nodes or the spline
// could not be built (an empty spline leaves ok at 0).
bool evaluate(const CSpline &s, double x, double &value)
{
    int ok = 0;
    value = s.f(x, ok);
    return ok == 1;
}

// Nodes from 20 A up to 200*ref/(S*c) A, evenly spaced.
void nodes(double ref, double S, double c, double *d)
{
    for (int k = 0; k < 10; ++k)
        d[k] = 20 + k * (ref / (S * c) * 200 - 20) / 9;
}

struct BlendCase
{
    double c;            // stretch of the nodes
    double refLow, refHigh;
    int sLow, sHigh;     // reference sections, mm²
    const double *xLow, *xHigh, *rLow, *rHigh;
    double r20Low, r20High;
    double factor;       // 1 / (sHigh - sLow)
};

// The blends between two reference sections (35..50 and 50..70): the lower
// curve stretched onto nodes p, the upper one onto q, both read at the
// cable's currents and weighted by the distance in section. Within a point
// the smaller section is read first.
bool blendBySplines(const BlendCase &b, double S, double r20, double X200, double *X, double *R,
                    QString *message)
{
    double p[10], q[10];
    nodes(b.refLow, S, b.c, p);
    nodes(b.refHigh, S, b.c, q);
    const QString low = QString::number(b.sLow), high = QString::number(b.sHigh);

    double xb[10];
    CSpline lowX(p, b.xLow, 10);
    CSpline highX(q, b.xHigh, 10);
    for (int i = 0; i < 10; ++i) {
        double va = 0, vb = 0;
        if (!evaluate(lowX, kSplineI[i], va)) {
            failure(QStringLiteral("X.") + low, message);
            return false;
        }
        if (!evaluate(highX, kSplineI[i], vb)) {
            failure(QStringLiteral("X.") + high, message);
            return false;
        }
        xb[i] = (va * (b.sHigh - S) + vb * (S - b.sLow)) * b.factor;
    }

    CSpline lowR(p, b.rLow, 10);
    CSpline highR(q, b.rHigh, 10);
    for (int i = 0; i < 10; ++i) {
        X[i] = X200 * xb[i] / xb[9];
        double va = 0, vb = 0;
        if (!evaluate(lowR, kSplineI[i], va)) {
            failure(QStringLiteral("R.") + low, message);
            return false;
        }
        if (!evaluate(highR, kSplineI[i], vb)) {
            failure(QStringLiteral("R.") + high, message);
            return false;
        }
        R[i] = ((r20 / b.r20Low) * va * (b.sHigh - S) + (r20 / b.r20High) * vb * (S - b.sLow)) * b.factor;
    }
    return true;
}

// One reference section: either its curve read at the nodes d (thicker
// cables), or its curve stretched onto the nodes d and read at the cable's
// own currents (thinner cables).
bool singleBySplines(double X200, double rScale, double *X, double *R, QString *message,
                     const double *d, bool stretched, const double *xCurve, const double *rCurve)
{
    const double *nodeX = stretched ? d : kSplineI;
    const double *readAt = stretched ? kSplineI : d;

    double x[10];
    CSpline sx(nodeX, xCurve, 10);
    for (int i = 0; i < 10; ++i) {
        if (!evaluate(sx, readAt[i], x[i])) {
            failure(QStringLiteral("X"), message);
            return false;
        }
    }
    CSpline sr(nodeX, rCurve, 10);
    for (int i = 0; i < 10; ++i) {
        X[i] = X200 * x[i] / x[9];
        double r = 0;
        if (!evaluate(sr, readAt[i], r)) {
            failure(QStringLiteral("R"), message);
            return false;
        }
        R[i] = r * rScale;
    }
    return true;
}

bool splineTable(double S, double r20, double X200, double *X, double *R, QString *message)
{
    // The reference sections themselves: their own curves, scaled to the
    // cable's r20 at 20 A and X200 at 200 A.
    struct Exact { double s; const double *x; const double *r; double x200; double r20; };
    static const Exact exact[] = {
        {35, kSpX35, kSpR35, 1.4, 4.75},
        {50, kSpX50, kSpR50, 1.04, 3.2},
        {70, kSpX70, kSpR70, 0.85, 2.25},
    };
    for (const Exact &e : exact) {
        if (S == e.s) {
            for (int i = 0; i < 10; ++i) {
                X[i] = e.x[i] * X200 / e.x200;
                R[i] = e.r[i] * r20 / e.r20;
            }
            return true;
        }
    }
    if (!sectionAccepted(S)) {
        // No stretching of the curves reaches the currents of such a cable.
        failure(QStringLiteral("X"), message);
        return false;
    }
    if (S > 70) {
        double d[10];
        for (int i = 0; i < 10; ++i)
            d[i] = 20 + i * (140 / (S + S) * 200 - 20) / 9;
        return singleBySplines(X200, r20 / 2.25, X, R, message, d, false, kSpX70, kSpR70);
    }
    if (S < 35) {
        double d[10];
        nodes(65, S, 65.0 / 35.0, d);
        return singleBySplines(X200, r20 / 4.75, X, R, message, d, true, kSpX35, kSpR35);
    }
    static const BlendCase below50{2.152941176470588, 65, 118, 35, 50, kSpX35, kSpX50, kSpR35,
                                   kSpR50, 4.75, 3.2, 0.06666666666666667};
    static const BlendCase below70{2.15, 118, 140, 50, 70, kSpX50, kSpX70, kSpR50, kSpR70,
                                   3.2, 2.25, 0.05};
    return blendBySplines(S < 50 ? below50 : below70, S, r20, X200, X, R, message);
}

} // namespace

double fLin(double x1, double y1, double x, double x2, double y2)
{
    return ((x - x1) * y2 + (x2 - x) * y1) / (x2 - x1);
}

int fIs(double x)
{
    for (int j = 1; j <= 17; ++j)
        if (x <= kGrid[j])
            return j;
    return 18;
}

bool sectionAccepted(double S)
{
    return std::isfinite(S) && S > 0;
}

VectIRX CalcTrosFe(double S, double r20, double X200)
{
    if (!inputsAccepted(S, r20, X200))
        return VectIRX();
    if (S >= 70)
        return checked(single(feR70, feX70, 70, S, r20, X200, 18));
    if (S < 50)
        return checked(blend(feR35, feX35, 35, feR50, feX50, 50, S, r20, X200));
    return checked(blend(feR50, feX50, 50, feR70, feX70, 70, S, r20, X200));
}

VectIRX CalcTrosFeAl(double S, double r20, double X200)
{
    if (!inputsAccepted(S, r20, X200))
        return VectIRX();
    if (S >= 70)
        return checked(single(alR70, alX70, 70, S, r20, X200, 18));
    if (S < 50) {
        // Only the 50 mm² curves exist here. The resistance is scaled by the
        // line through the curve's first two points, as the measurements of
        // the thin cables were fitted.
        VectIRX t(18);
        const double base = fLin(kGrid[0], kFeAlR50[0], 1000 / S, kGrid[1], kFeAlR50[1]);
        const double xBase = at(alX50, 10000 / S);
        for (int k = 0; k < 18; ++k) {
            const double current = 20.0 * (k + 1);
            const double a = 50 * current / S;
            t.I[k] = current;
            t.X[k] = at(alX50, a) * X200 / xBase;
            t.R[k] = at(alR50, a) * r20 / base;
        }
        return checked(t);
    }
    return checked(blend(alR50, alX50, 50, alR70, alX70, 70, S, r20, X200));
}

bool trosXR(double S, double r20, double X200, double *I, double *X, double *R, QString *message)
{
    for (int i = 0; i < 10; ++i)
        I[i] = kSplineI[i];
    if (!splineTable(S, r20, X200, X, R, message))
        return false;
    // Inputs that are not numbers must not reach a stored table.
    for (int i = 0; i < 10; ++i) {
        if (!std::isfinite(X[i])) {
            failure(QStringLiteral("X"), message);
            return false;
        }
        if (!std::isfinite(R[i])) {
            failure(QStringLiteral("R"), message);
            return false;
        }
    }
    return true;
}

double Interpol(double x0, double y0, double x1, double y1, double x)
{
    if (x1 == x0)
        return y0;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

double Exterpol(double x0, double x1, double x, double y0, double y1, int mode)
{
    if (mode != 0 && mode != 1)
        return 0;
    if (x1 == x0)
        return y0;
    const double t = mode == 0 ? (x0 - x) / (x0 - x1) : (x - x0) / (x1 - x0);
    return y0 - t * (y0 - y1);
}

QString listText(const double *values, int count)
{
    QStringList parts;
    parts.reserve(count);
    for (int k = 0; k < count; ++k)
        parts << Text::num(values[k]);
    return parts.join(QLatin1Char(';'));
}

TypedNumber::Rule reactanceRule()
{
    TypedNumber::Rule r;
    r.name = QStringLiteral("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км");
    r.sign = TypedNumber::Sign::Positive;
    return r;
}

} // namespace TrosTables
