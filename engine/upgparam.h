#pragma once

#include "common/referencetypes.h"
#include "engine/dcrecords.h"

#include <QString>

// Building blocks of the supply regime of one rectifier installation: the
// melting transformer referred to its high-voltage side, the operating point
// of the rectifier, and one pass along the feeding chain from the rectifier
// back to the source. Voltages V, resistances and reactances Ohm, powers W
// and var, currents A, angles radians, unless a field says otherwise.

// Whether value lies within (1 − below)·nominal to (1 + above)·nominal, both
// bounds included.
bool inDiapazon(const double &value, const double &nominal, const double &below, const double &above);

// The transformer tr referred to its high-voltage side for the melting
// voltage U (kV) at the given tap position. False with a message (replacing
// the text) when the tap is out of range, the transformer has no rated power
// or high voltage, or U fits none of the windings feeding the melting.
bool CalcTpgParam(const double &U, const tTYPE_Transformator &tr, int tap, tTYPE_TpgParam &out, QString *message);

// The reasons a rectifier fed at the alternating voltage U (V) cannot give
// its current: no firing angle, or no commutation angle. The controlled
// melting run reports them too.
QString noFiringAngle(double U);
QString noCommutationAngle(double U);

// Operating state of one rectifier installation.
struct StructUPG
{
    double X = 0;    // commutation reactance of the feeding chain, referred to the melting side
    double Id = 0;   // rectified current
    double Ud = 0;   // rectified voltage the installation must give
    double Ud0 = 0;  // reference of the limit on the rectified voltage
    double U = 0;    // alternating voltage of the last CalcQ

    // Reactive power Q drawn at the alternating voltage U. False with a
    // "Режим невозможен: " message (replacing the text) when the firing or
    // commutation angle does not exist (Q untouched) or the installation
    // cannot give Ud (Q already written).
    bool CalcQ(double &Q, const double &U, QString *message);
};

// Feeding chain through the system, the melting transformer and the reactor.
struct StructSysTransReact
{
    double Rsys = 0;
    double Xsys = 0;
    double Rtr = 0;   // transformer, referred to the melting side
    double Xtr = 0;
    double Rreac = 0;
    double Xreac = 0;
    double E = 0;     // source voltage, referred to the melting side
    double Uhv = 0;   // written: high-voltage bus, referred to the melting side
    double Ubus = 0;  // written: melting bus ahead of the reactor

    // The alternating voltage at the rectifier corrected so that the source
    // gives E, for the powers P and Q drawn there at the voltage U.
    double CalcUupg(const double &U, const double &P, const double &Q);
};

// Feeding chain through the system and the reactor, without a transformer.
struct StructRashReact
{
    double Rsys = 0;
    double Xsys = 0;
    double Rreac = 0;
    double Xreac = 0;
    double E = 0;     // source voltage
    double Ubus = 0;  // written by CalcUupgYesReac: bus ahead of the reactor

    double CalcUupgNoReac(const double &U, const double &P, const double &Q);
    double CalcUupgYesReac(const double &U, const double &P, const double &Q);
};
