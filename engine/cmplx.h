#pragma once

// A complex value for the alternating-current feeding chain of the rectifier
// installations. The same record also carries a polar form (rf): re the
// modulus, im the angle in degrees; which form a value holds is known only
// from where it comes from.
struct cmplx
{
    double re = 0;
    double im = 0;
};

// Division by an exact zero is not an error for the caller: a fixed line goes
// to the standard error stream and the result is 0 + 0i.
cmplx operator/(const cmplx &z, const double &a);
cmplx operator/(const cmplx &a, const cmplx &b);

// Polar form of z: re = |z|, im = angle in degrees in [0, 360).
cmplx rf(const cmplx &z);

// Angle of the point (x, y) in radians, in [0, 2π).
double Ugol(double x, double y);
