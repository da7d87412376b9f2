#include "engine/cspline.h"

#include <cmath>
#include <utility>

CSpline::CSpline(const double *x, const double *y, int n)
{
    Create(x, y, n);
}

CSpline::~CSpline()
{
    free();
}

void CSpline::free()
{
    m_n = 0;
    m_x.clear();
    m_a.clear();
    m_b.clear();
    m_c.clear();
    m_d.clear();
}

int CSpline::Create(const double *x, const double *y, int n)
{
    free();
    // Fewer than two points span no interval.
    if (n < 2 || !x || !y)
        return -1;
    for (int i = 0; i < n; ++i) {
        // An abscissa that is not a number cannot be placed in the order.
        if (!std::isfinite(x[i]))
            return -1;
        for (int j = i + 1; j < n; ++j)
            if (x[i] == x[j])
                return -1;
    }

    std::vector<double> xs(x, x + n);
    std::vector<double> ys(y, y + n);
    // Exchange sort: the tables are a handful of points, and a stable order
    // of the ordinates with their abscissas is all that matters.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int k = 0; k + 1 < n; ++k) {
            if (xs[k] > xs[k + 1]) {
                std::swap(xs[k], xs[k + 1]);
                std::swap(ys[k], ys[k + 1]);
                swapped = true;
            }
        }
    }

    const int intervals = n - 1;
    std::vector<double> h(intervals);
    for (int k = 0; k < intervals; ++k)
        h[k] = xs[k + 1] - xs[k];

    // Second derivatives; the natural ends keep M[0] = M[n-1] = 0. The inner
    // ones solve a diagonally dominant tridiagonal system, so the elimination
    // needs no pivoting.
    std::vector<double> m(n, 0.0);
    const int rows = n - 2;
    if (rows > 0) {
        std::vector<double> diag(rows), upper(rows), rhs(rows);
        for (int k = 0; k < rows; ++k) {
            diag[k] = 2.0 * (h[k] + h[k + 1]);
            upper[k] = h[k + 1];
            rhs[k] = 6.0 * ((ys[k + 2] - ys[k + 1]) / h[k + 1] - (ys[k + 1] - ys[k]) / h[k]);
        }
        for (int k = 1; k < rows; ++k) {
            const double factor = h[k] / diag[k - 1];
            diag[k] -= factor * upper[k - 1];
            rhs[k] -= factor * rhs[k - 1];
        }
        m[rows] = rhs[rows - 1] / diag[rows - 1];
        for (int k = rows - 2; k >= 0; --k)
            m[k + 1] = (rhs[k] - upper[k] * m[k + 2]) / diag[k];
    }

    m_a.resize(intervals);
    m_b.resize(intervals);
    m_c.resize(intervals);
    m_d.resize(intervals);
    for (int k = 0; k < intervals; ++k) {
        // The interval's cubic about its right end v,
        // y(v) + s*(x - v) + g*(x - v)^2 + a*(x - v)^3, expanded in powers of x.
        const double v = xs[k + 1];
        const double a = (m[k + 1] - m[k]) / (6.0 * h[k]);
        const double g = m[k + 1] / 2.0;
        const double s = h[k] * g - h[k] * h[k] * a + (ys[k + 1] - ys[k]) / h[k];
        const double bigB = s - (g - a * v) * v;
        m_a[k] = a;
        m_b[k] = g - 3.0 * a * v;
        m_c[k] = bigB - v * (g - 2.0 * a * v);
        m_d[k] = ys[k + 1] - bigB * v;
    }
    m_x = std::move(xs);
    m_n = n;
    return 0;
}

double CSpline::f(double x, int &ok) const
{
    if (m_n == 0)
        return 0;
    if (x < m_x.front() || x > m_x.back()) {
        ok = 0;
        return 0;
    }
    ok = 1;
    int k = m_n - 2;
    for (int i = 0; i <= m_n - 3; ++i) {
        if (m_x[i] <= x && x <= m_x[i + 1]) {
            k = i;
            break;
        }
    }
    return ((m_a[k] * x + m_b[k]) * x + m_c[k]) * x + m_d[k];
}
