/*
 * Quotients of complex values and their polar form, for which rf computes the modulus itself and
 * leaves the angle to Ugol.
 */
#include "engine/cmplx.h"

#include "engine/engineconst.h"

#include <cmath>
#include <cstdio>

using namespace EngineConst;

cmplx operator/(const cmplx &z, const double &a)
{
    if (a == 0) {
        std::fputs("\nerror - devide by zero\ncmplx operator/(const cmplx& z,const double& a=0)\n", stderr);
        return cmplx{0, 0};
    }
    return cmplx{z.re / a, z.im / a};
}

cmplx operator/(const cmplx &a, const cmplx &b)
{
    const double d = b.re * b.re + b.im * b.im;
    if (d == 0) {
        std::fputs("\nerror - devide by zero\ncmplx operator/(const cmplx& a,const cmplx& b=0)\n", stderr);
        return cmplx{0, 0};
    }
    // Numerator and denominator are multiplied by the conjugate of b: (1 + 2i) / (3 + 4i) has d =
    // 25 and gives 0.44 + 0.08i.
    return cmplx{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

cmplx rf(const cmplx &z)
{
    return cmplx{std::sqrt(z.re * z.re + z.im * z.im), Ugol(z.re, z.im) * kDegPerRad};
}

double Ugol(double x, double y)
{
    // Exact comparisons with 0 on purpose: a NaN x takes the x != 0 branches.
    if (x != 0) {
        if (y == 0)
            return x < 0 ? kPi : 0.0;
        // atan yields only -π/2 to π/2, so the signs pick the quadrant: (-1, -1) gives π/4 + π,
        // (1, -1) gives -π/4 + 2π.
        double angle = std::atan(y / x);
        if (x < 0)
            angle += kPi;
        else if (y < 0)
            angle += kTwoPi;
        return angle;
    }
    if (y < 0)
        return kThreeHalfPi;
    if (y == 0)
        return 0.0;
    return kHalfPi; // y > 0, or a NaN y
}
