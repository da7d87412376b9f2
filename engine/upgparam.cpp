#include "engine/upgparam.h"

#include "engine/cmplx.h"
#include "engine/dcconst.h"
#include "shell/textutil.h"

#include <cmath>

using namespace DcConst;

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

// Current drawn at the voltage U by the powers S, and the voltage drop it
// makes in the impedance Z, with the powers that reach the far side of Z.
struct Section
{
    cmplx I;
    cmplx drop;
};

Section sectionOf(const cmplx &I, double R, double X)
{
    return Section{I, kSqrt3 * I * cmplx{R, X}};
}

// At the rectifier the voltage is real.
Section section(const cmplx &S, double U, double R, double X)
{
    return sectionOf(conj(S / (kSqrt3 * U)), R, X);
}

Section section(const cmplx &S, const cmplx &U, double R, double X)
{
    return sectionOf(conj(S / (kSqrt3 * U)), R, X);
}

cmplx powerBeyond(const cmplx &S, const Section &s)
{
    return S + kSqrt3 * s.drop * conj(s.I);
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

bool StructUPG::CalcQ(double &Q, const double &voltage, QString *message)
{
    U = voltage;
    // A voltage of 0 leaves no angle at all (0/0): as impossible as one too low.
    const double cosAlpha = (6 * X * Id / kPi + Ud) / (U * kSixSqrt2 / kPi);
    if (!(std::fabs(cosAlpha) < 1)) {
        setMessage(message, QStringLiteral("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                                           "вынужденный угол открытия вентилей ВУ <Alpha> имеет недопустимые "
                                           "значения")
                                .arg(Text::num(U)));
        return false;
    }
    const double alpha = std::acos(cosAlpha);
    const double c1 = std::cos(alpha) - kSqrt2 * Id * X / U;
    if (!(std::fabs(c1) < 1)) {
        setMessage(message, QStringLiteral("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                                           "получающееся значение угла коммутации вентилей ВУ <Gamma> имеет "
                                           "недопустимое значение")
                                .arg(Text::num(U)));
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
    const cmplx S0{P, Q};
    const cmplx V0{U, 0};
    // Rectifier to the melting bus through the reactor.
    const Section reactor = section(S0, U, Rreac, Xreac);
    const cmplx Va = V0 + reactor.drop;
    const cmplx Sa = powerBeyond(S0, reactor);
    // Melting bus to the high-voltage bus through the transformer.
    const Section transformer = section(Sa, Va, Rtr, Xtr);
    const cmplx Vb = Va + transformer.drop;
    const cmplx Sb = powerBeyond(Sa, transformer);
    // High-voltage bus to the source through the system.
    const Section system = section(Sb, Vb, Rsys, Xsys);
    const cmplx Vs = Vb + system.drop;

    const double F = E / modulus(Vs);
    Uhv = modulus(Vb) * F;
    Ubus = modulus(Va) * F;
    return U * F;
}

double StructRashReact::CalcUupgYesReac(const double &U, const double &P, const double &Q)
{
    const cmplx S0{P, Q};
    const cmplx V0{U, 0};
    const Section reactor = section(S0, U, Rreac, Xreac);
    const cmplx Va = V0 + reactor.drop;
    const cmplx Sa = powerBeyond(S0, reactor);
    const Section system = section(Sa, Va, Rsys, Xsys);
    const cmplx Vs = Va + system.drop;

    const double F = E / modulus(Vs);
    Ubus = modulus(Va) * F;
    return U * F;
}

double StructRashReact::CalcUupgNoReac(const double &U, const double &P, const double &Q)
{
    const cmplx V0{U, 0};
    const Section system = section(cmplx{P, Q}, U, Rsys, Xsys);
    const cmplx Vs = V0 + system.drop;
    return U * (E / modulus(Vs));
}
