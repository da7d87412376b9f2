#include "engine/upgparam.h"

#include "common/textutil.h"
#include "engine/cmplx.h"
#include "engine/dcconst.h"
#include "engine/engineconst.h"

#include <cmath>

using namespace DcConst;
using EngineConst::kPi;

namespace {

// The rest of the complex arithmetic of the feeding chain.
cmplx operator+(const cmplx &a, const cmplx &b)
{
    return cmplx{a.re + b.re, a.im + b.im};
}

cmplx operator*(const cmplx &a, const cmplx &b)
{
    return cmplx{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

cmplx operator*(double a, const cmplx &z)
{
    return cmplx{a * z.re, a * z.im};
}

cmplx conj(const cmplx &z)
{
    return cmplx{z.re, -z.im};
}

double modulus(const cmplx &z)
{
    return rf(z).re;
}

void setMessage(QString *message, const QString &text)
{
    if (message)
        *message = text;
}

// Voltage of a winding at a tap position, kV.
double tapped(int tap, double drpn, double winding)
{
    return (tap * drpn / 100 + 1) * winding;
}

// Walks the feeding chain from the rectifier, at the real voltage U and
// drawing P + jQ, back to the source through the impedances Z[0], Z[1], …:
// the current at each bus makes the voltage drop in the next impedance, and
// the power beyond it adds that impedance's losses. V[i] receives the voltage
// beyond Z[i]; the last is the voltage the source must have.
void walk(double U, double P, double Q, const cmplx *Z, int count, cmplx *V)
{
    cmplx S{P, Q};
    cmplx bus{U, 0};
    for (int i = 0; i < count; ++i) {
        // At the rectifier the voltage is real.
        const cmplx I = conj(i == 0 ? S / (kSqrt3 * U) : S / (kSqrt3 * bus));
        const cmplx drop = kSqrt3 * I * Z[i];
        V[i] = bus + drop;
        S = S + kSqrt3 * drop * conj(I);
        bus = V[i];
    }
}

} // namespace

bool inDiapazon(const double &value, const double &nominal, const double &below, const double &above)
{
    return (1 - below) * nominal <= value && value <= (1 + above) * nominal;
}

bool CalcTpgParam(const double &U, const tTYPE_Transformator &tr, int tap, tTYPE_TpgParam &out, QString *message)
{
    if (tap < 0 && -tap > tr.krpn_minus) {
        setMessage(message, QStringLiteral("Позиция ступени переключения коэффициента трансформации (РПН) =%1 "
                                           "больше количеста ступеней переключения коэффициента трансформации "
                                           "(РПН) в сторону уменьшения (%2)\n")
                                .arg(-tap)
                                .arg(tr.krpn_minus));
        return false;
    }
    if (tap >= 0 && tap > tr.krpn_plus) {
        setMessage(message, QStringLiteral("Позиция ступени переключения коэффициента трансформации (РПН) = %1 "
                                           "больше количества ступеней переключения коэффициента трансформации "
                                           "(РПН) в сторону увеличения (%2)\n")
                                .arg(tap)
                                .arg(tr.krpn_plus));
        return false;
    }

    // A type name with the Cyrillic "О" is a group of three single-phase units.
    out.S = tr.name.contains(QChar(0x041E)) ? 3 * tr.snom : tr.snom;
    out.Uhv = tr.uvn;
    // Without a rated power or a high voltage there is no base impedance.
    if (!(out.S > 0) || !(tr.uvn > 0)) {
        setMessage(message, QStringLiteral("Номинальная мощность (%1) и высшее напряжение (%2) ТПГ должны быть "
                                           "больше нуля\n")
                                .arg(Text::num(out.S), Text::num(tr.uvn)));
        return false;
    }
    const double Zb = (tr.uvn * 1000) * (tr.uvn * 1000) / (out.S * 1e6);
    out.R = 1000 * tr.pkz / (out.S * 1e6) * Zb;

    if (tr.usn != 0) {
        if (inDiapazon(U, tr.ussn, kBandBelow, kBandAbove)) {
            out.X = tr.ukz_vn / 100 * Zb;
            out.Ulv = tapped(tap, tr.drpn, tr.usn);
            return true;
        }
        if (inDiapazon(U, tr.usnn, kBandBelow, kBandAbove)) {
            out.X = tr.ukz_sn / 100 * Zb;
            out.Ulv = tapped(tap, tr.drpn, tr.unn);
            return true;
        }
        setMessage(message,
                   QStringLiteral("Напряжение плавки  =%1 не соответствует среднему (%2) и низкому (%3) "
                                  "напряжению ТПГ\n")
                       .arg(Text::num(U), Text::num(tr.ussn), Text::num(tr.usnn)));
        return false;
    }
    if (inDiapazon(U, tr.usnn, kBandBelow, kBandAbove)) {
        out.X = tr.ukz_vn / 100 * Zb;
        out.Ulv = tapped(tap, tr.drpn, tr.unn);
        return true;
    }
    setMessage(message, QStringLiteral("Напряжение плавки =%1 не соответствует диапазону напряжения низкой стороны "
                                       "двухобмоточного трансформатора ТПГ (%2) +-20%\n")
                            .arg(Text::num(U), Text::num(tr.usnn)));
    return false;
}

QString noFiringAngle(double U)
{
    return QStringLiteral("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                          "вынужденный угол открытия вентилей ВУ <Alpha> имеет недопустимые значения")
        .arg(Text::num(U));
}

QString noCommutationAngle(double U)
{
    return QStringLiteral("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                          "получающееся значение угла коммутации вентилей ВУ <Gamma> имеет недопустимое значение")
        .arg(Text::num(U));
}

bool StructUPG::CalcQ(double &Q, const double &voltage, QString *message)
{
    U = voltage;
    // A voltage of 0 leaves no angle at all (0/0): as impossible as one too low.
    const double cosAlpha = (6 * X * Id / kPi + Ud) / (U * kSixSqrt2 / kPi);
    if (!(std::fabs(cosAlpha) < 1)) {
        setMessage(message, noFiringAngle(U));
        return false;
    }
    const double alpha = std::acos(cosAlpha);
    const double c1 = std::cos(alpha) - kSqrt2 * Id * X / U;
    if (!(std::fabs(c1) < 1)) {
        setMessage(message, noCommutationAngle(U));
        return false;
    }
    const double gamma = std::acos(c1) - alpha;
    Q = kTwoSqrt2 * U * Id * std::sin(alpha + gamma / 2) * std::sqrt(1 - gamma / (2 * kPi));
    const double UdMax = (std::cos(gamma) + 1) * Ud0 * 0.5;
    if (!(Ud <= UdMax)) {
        setMessage(message, QStringLiteral("Режим невозможен: Максимальное возможное DC напряжение УПГ = %1 [В] "
                                           "менее требуемого напряжения плавки = %2 [В]")
                                .arg(Text::num(UdMax), Text::num(Ud)));
        return false;
    }
    return true;
}

double StructSysTransReact::CalcUupg(const double &U, const double &P, const double &Q)
{
    // Reactor, transformer, system: V = melting bus, high-voltage bus, source.
    const cmplx Z[3] = {{Rreac, Xreac}, {Rtr, Xtr}, {Rsys, Xsys}};
    cmplx V[3];
    walk(U, P, Q, Z, 3, V);
    const double F = E / modulus(V[2]);
    Uhv = modulus(V[1]) * F;
    Ubus = modulus(V[0]) * F;
    return U * F;
}

double StructRashReact::CalcUupgYesReac(const double &U, const double &P, const double &Q)
{
    const cmplx Z[2] = {{Rreac, Xreac}, {Rsys, Xsys}};
    cmplx V[2];
    walk(U, P, Q, Z, 2, V);
    const double F = E / modulus(V[1]);
    Ubus = modulus(V[0]) * F;
    return U * F;
}

double StructRashReact::CalcUupgNoReac(const double &U, const double &P, const double &Q)
{
    const cmplx Z[1] = {{Rsys, Xsys}};
    cmplx V[1];
    walk(U, P, Q, Z, 1, V);
    return U * (E / modulus(V[0]));
}
