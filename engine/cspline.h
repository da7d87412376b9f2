#pragma once

#include <vector>

// Natural cubic spline through a table of points (second derivative 0 at both
// ends), kept as one cubic in the absolute abscissa per interval.
class CSpline
{
public:
    // Builds the spline at once; when the points are refused it stays empty.
    CSpline(const double *x, const double *y, int n);
    ~CSpline();

    CSpline(const CSpline &) = delete;
    CSpline &operator=(const CSpline &) = delete;

    // Replaces the spline by one through the n given points, taken in any
    // order. Returns 0, or -1 (spline left empty) for two equal abscissas,
    // an abscissa that is not finite, or fewer than two points.
    int Create(const double *x, const double *y, int n);

    // The value at x with ok := 1; outside the abscissas ok := 0 and 0. An
    // empty spline answers 0 and leaves ok as it was.
    double f(double x, int &ok) const;

private:
    void free();

    int m_n = 0;
    std::vector<double> m_x;
    // Per interval: y = ((a*x + b)*x + c)*x + d.
    std::vector<double> m_a, m_b, m_c, m_d;
};
