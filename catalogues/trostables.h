#pragma once

#include "common/typednumber.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The current-dependent impedance table of a ground-wire cable: the current
// points (A) with the active resistance R and the internal reactance X
// (Ohm/km) at each. The three arrays always hold n values.
class VectIRX
{
public:
    VectIRX() = default;
    explicit VectIRX(quint64 count);
    // A copy is independent; a source whose arrays do not all hold n > 0
    // values gives an empty copy.
    VectIRX(const VectIRX &other);
    VectIRX &operator=(const VectIRX &other);
    virtual ~VectIRX();

    std::vector<double> I;
    std::vector<double> R;
    std::vector<double> X;
    quint64 n = 0;
};

// Impedance tables derived from three numbers of a cable (steel section S in
// mm², resistance at 20 °C r20 and internal reactance at 200 A X200, both in
// Ohm/km) by scaling the measured curves of reference cables of 35, 50 and
// 70 mm² to the same current density.
namespace TrosTables {

// The straight line through (x1, y1) and (x2, y2) at x; note the order:
// first point, evaluation point, second point.
double fLin(double x1, double y1, double x, double x2, double y2);

// The bracket [G[j-1], G[j]] of the 20 A reference grid used for current x,
// j in 1..18: the first grid point not below x, the end brackets extended.
int fIs(double x);

// A section must be a positive finite number; the computations below refuse
// any other and answer with an empty table (or false) instead of values
// that are not numbers.
bool sectionAccepted(double S);

// Steel cable: 18 points (20..360 A) from 70 mm², 10 points (20..200 A)
// otherwise. Empty when the inputs give no finite table.
VectIRX CalcTrosFe(double S, double r20, double X200);
// Steel-aluminium cable: 18 points from 70 mm² and below 50 mm², 10 between.
VectIRX CalcTrosFeAl(double S, double r20, double X200);

// Ten-point table (20..200 A) written into the caller's arrays of 10 values,
// with splines through the reference curves. False when the section lies
// where the stretched curves do not reach; the reason is then in *message
// (and on standard output) and X and R hold nothing usable.
bool trosXR(double S, double r20, double X200, double *I, double *X, double *R,
            QString *message = nullptr);

// Linear interpolation in a cable's table, for the parameter page: the
// straight line through (x0, y0) and (x1, y1) at x. Equal abscissas give y0
// (a table with a repeated current has no slope there).
double Interpol(double x0, double y0, double x1, double y1, double x);
// The same line with the abscissas first: modes 0 and 1 compute it from
// either end, any other mode gives 0.
double Exterpol(double x0, double x1, double x, double y0, double y1, int mode);

// The stored form of one list: every value with 6 significant digits and a
// decimal point, joined with ";", nothing after the last.
QString listText(const double *values, int count);
inline QString listText(const std::vector<double> &values)
{
    return listText(values.data(), int(values.size()));
}

// The internal reactance at 200 A as the windows that ask for it read it:
// above 0.
TypedNumber::Rule reactanceRule();

} // namespace TrosTables
