#pragma once

#include <QString>

// Plain records in which a calculation's input reaches the engine and its
// alternating-current result comes back. Lengths km, voltages kV, resistances
// and reactances Ohm (per-km values Ohm/km), currents A, temperatures °C,
// times minutes unless a field says otherwise. Every field starts at zero so
// that a record built field by field never carries garbage into a run.

// A calculation covers at most this many segments of a line: the parameter
// page holds this many records and TREZ_PG_AC this many values per array.
constexpr int kMaxLineSegments = 10;
// The engine's own per-segment arrays (wireTemp, the direct-current results).
constexpr int kMaxEngineSegments = 20;
// Points of a ground-wire impedance table: the slots held and the ones read.
constexpr int kTrosSlots = 19;
constexpr int kTrosPoints = 10;

// One line segment as the engine sees it.
struct TULin
{
    QString name;                   // wire type name
    double SAl = 0;                 // aluminium cross-section, mm²
    double Sst = 0;                 // steel cross-section, mm²
    double dpr = 0;                 // wire diameter, cm
    double mAl = 0;                 // aluminium mass, kg/km
    double mst = 0;                 // steel mass, kg/km
    double r20 = 0;                 // resistance at 20 °C, Ohm/km
    double beta = 0;                // temperature coefficient of resistance, 1/°C
    int p_count = 0;                // wires per phase
    double maxTempInLongTime = 0;   // maximal permissible wire temperature, °C
    double length = 0;              // segment length, km
    double Lgu = 0;                 // iced length, km
    double T = 0;                   // air temperature during the melting, °C
    double Vv = 0;                  // wind speed, m/s
    double Ang = 0;                 // angle between wind and line, °
    double bg = 0;                  // radial ice wall thickness, cm
    double gamma = 0;               // specific weight of the ice, g/cm³
    double Xyd = 0;                 // specific inductive reactance of the phase, Ohm/km
};

// Names, line and length of a segment as the previous generation's files
// carry them; an imported line groups the segments of one lineNumber.
struct TLine
{
    QString firstName;
    QString secondName;
    int lineNumber = 0;
    double length = 0;              // km
};

// The wire part of a segment (TULin from name to maxTempInLongTime).
struct TProv
{
    QString name;
    double SAl = 0;
    double Sst = 0;
    double dpr = 0;
    double mAl = 0;
    double mst = 0;
    double r20 = 0;
    double beta = 0;
    int p_count = 0;
    double maxTempInLongTime = 0;
};

inline TProv provOf(const TULin &lin)
{
    TProv p;
    p.name = lin.name;
    p.SAl = lin.SAl;
    p.Sst = lin.Sst;
    p.dpr = lin.dpr;
    p.mAl = lin.mAl;
    p.mst = lin.mst;
    p.r20 = lin.r20;
    p.beta = lin.beta;
    p.p_count = lin.p_count;
    p.maxTempInLongTime = lin.maxTempInLongTime;
    return p;
}

// Melting scheme and feeding network of one segment. classU holds a
// CRasPG::TClassU value, kind and kind2 CRasPG::TCxPG values; -1 stands for a
// key outside the enumeration.
struct TPG
{
    int classU = -1;    // voltage class of the line
    int kind = -1;      // melting scheme
    int kind2 = -1;     // second scheme of a combined melting
    double Xsys1 = 0;   // reactance of the feeding system at substation 1, Ohm
    double Xsys2 = 0;   // same at substation 2
    double Rsys1 = 0;   // resistance of the feeding system at substation 1, Ohm
    double Rsys2 = 0;   // same at substation 2
    double Rzaz1 = 0;   // earthing resistance at substation 1, Ohm
    double Rzaz2 = 0;   // same at substation 2
    double Rzem = 0;    // resistance of the earth return, Ohm/km
    double U1 = 0;      // melting voltage at substation 1, kV
    double U2 = 0;      // same at substation 2
    double Xreac1 = 0;  // reactance of the current-limiting reactor at substation 1, Ohm
    double Xreac2 = 0;  // same at substation 2
};

// Calculation settings, handed to every run by value.
struct TConfig
{
    double presision = 0;       // time step of the melting simulation, min
    double maxTime = 0;         // maximal melting time, min
    double nominTime = 0;       // nominal melting time, min
    double maxInTime = 0;       // maximal permissible wire temperature, long-time duty, °C
    double maxInRepit = 0;      // same, repeated short-time duty, °C
    bool fullResult = false;
    bool stopAt240 = false;     // end an alternating-current or ground-wire run after 240 simulated minutes
    bool givenCurrentMode = false;
    double givenCurrent = 0;    // given melting current of the whole scheme, A
};

// Impedance table of a ground-wire cable; only the first kTrosPoints are read.
struct Ttros
{
    double I[kTrosSlots] = {};  // current points, A, ascending
    double R[kTrosSlots] = {};  // resistance at each point at 20 °C, Ohm/km
    double X[kTrosSlots] = {};  // the cable's own reactance at each point, Ohm/km
    int mode = 0;               // interpolation mode of the reactance
};

// Alternating-current result of a line, one value per segment.
struct TREZ_PG_AC
{
    double time[kMaxLineSegments] = {};        // melting time, min; 0 = no melting
    double temp[kMaxLineSegments] = {};        // bare-wire temperature at the end, °C
    double current[kMaxLineSegments] = {};     // melting current per wire, A
    double iceCurrent[kMaxLineSegments] = {};  // current per wire that prevents icing, A
    double maxCurrent[kMaxLineSegments] = {};  // maximal permissible current per wire, A
    double P[kMaxLineSegments] = {};           // MW
    double Q[kMaxLineSegments] = {};           // Mvar
    double S[kMaxLineSegments] = {};           // MVA
    // Still iced when the user interrupted the pass within the time limit:
    // no melting time, and none beyond the limit either. The engine never
    // sets it; the caller that interrupted does.
    bool interrupted[kMaxLineSegments] = {};
};

// Span-load input.
struct TWightLoadIn
{
    double L = 0;       // span length, m
    double S = 0;       // cross-section, mm²
    double mass = 0;    // wire mass, kg/km
    double d = 0;       // wire diameter, cm
    double gamma = 0;   // ice specific weight, g/cm³
    double b = 0;       // ice wall thickness, cm
    double f = 0;       // sag, m
};

// Span-load output.
struct TWightLoadOut
{
    double Lw = 0;      // wire length in the span, m
    double mw = 0;      // wire mass per metre, kg/m
    double mi = 0;      // ice mass per metre, kg/m
    double mt = 0;      // mw + mi, kg/m
    double Mspan = 0;   // mass in the span, kg
    double p = 0;       // load per mm²
};
