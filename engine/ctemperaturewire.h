#pragma once

#include "engine/calcrecords.h"
#include "engine/craspg.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Curves of a heating and sag study, as (x, y) pairs in declaration order.
// The level curves (sag and temperature) come from the first member of the
// family only; levels are 1, (Mt/4)·2, (Mt/4)·3 and Mt.
struct tGraphData
{
    QVector<double> sagTime1, sagVal1;  // time (min) and sag (m) of level 1
    QVector<double> sagTime2, sagVal2;  // of level (Mt/4)·2
    QVector<double> sagTime3, sagVal3;  // of level (Mt/4)·3
    QVector<double> sagTime4, sagVal4;  // of level Mt
    QVector<double> timeAll;            // time of every step of every level and member
    QVector<double> tmaxLine;           // the maximal permissible temperature at each of those times
    QVector<double> tempTime1, tempVal1;  // time and wire temperature of level 1
    QVector<double> tempTime2, tempVal2;
    QVector<double> tempTime3, tempVal3;
    QVector<double> tempTime4, tempVal4;
    // Per family member: current in % of the permissible current, and the
    // time (min) the wire needs to reach the maximal permissible temperature.
    QVector<double> famX1, famY1;
    QVector<double> famX2, famY2;
    QVector<double> famX3, famY3;
    QVector<double> famX4, famY4;
};

// A factor tabulated against a wind speed (m/s) or a span length (m).
struct tFactorPoint
{
    double x = 0;
    double factor = 0;
};
using tAlfa = tFactorPoint;
using tKpr = tFactorPoint;

// How a bare wire heats up at currents above its permissible current, and how
// its sag in a span changes meanwhile: heating and sag curves, the time to
// reach the maximal permissible temperature per current, a table of results
// and the legend texts, for a family of air temperatures or wind speeds.
class CTemperatureWire
{
public:
    // Inputs by the keys "dPr", "sAl", "sSt", "mAl", "mSt", "Lpr", "Tv", "v",
    // "AngV", "dI", "dP1", "dP2", "tmax", "Mt" (truncated), "r20", "b",
    // "sigmn"; a missing key or a value that is not a finite number reads 0.
    // config.presision is the time step (min), config.maxInTime the maximal
    // permissible wire temperature (°C).
    CTemperatureWire(const QMap<QString, double> &values, TConfig config);

    // Runs the study for a family of `variants` members: mode 1 steps the air
    // temperature by dP1 between members, any other mode the wind speed by
    // dP2. Replaces the legend (one text per curve level of the first
    // member), every series of the graph and the whole table (a header row,
    // one row per current level and a row of blanks after each member).
    // Null outputs are skipped.
    void Calculate(int variants, QList<QString> *legend, tGraphData *graph, int mode,
                   QList<QStringList> *table);

    // Sag of the span (m) at the present wire temperature tw and wind speed v;
    // sets gamma. Infinite when the wire holds no stress (sigmn not above 0).
    double Proves();
    // Mechanical stress (kgf/mm²) at tw from the state equation, by bisection;
    // 0 when there is no initial stress sigmn.
    double Sigma();
    // Residual of the state equation at the stress sigma (> 0).
    double Gn(double sigma) const;

    // Wind-pressure coefficient at the wind speed (m/s) and span-length
    // coefficient at the span (m), from the tables alfa and kpr.
    double WindFactor(double wind) const;
    double SpanFactor(double span) const;

    // --- State -------------------------------------------------------------
    int t0 = 20;                // reference temperature of the state equation, °C
    QList<tAlfa> alfa;          // wind-pressure coefficient by wind speed
    QList<tKpr> kpr;            // span-length coefficient by span length
    double m = 0;               // wire mass, kg/m
    double dPr = 0;             // wire diameter, cm
    double sAl = 0;             // aluminium cross-section, mm²
    double mAl = 0;             // aluminium mass, kg/km
    double mSt = 0;             // steel mass, kg/km
    double sSt = 0;             // steel cross-section, mm² (never 0)
    double Cx = 0;              // drag coefficient
    double Lpr = 0;             // span length, m
    double Tv = 0;              // air temperature, °C
    double v = 0;               // wind speed, m/s
    double AngV = 0;            // angle between wind and line, °
    double dI = 0;              // current step between levels, A
    double dP1 = 0;             // air-temperature step between members, °C
    double dP2 = 0;             // wind-speed step between members, m/s
    double tmax = 0;            // duration of each heating curve, min
    int Mt = 0;                 // number of current levels
    double Kpr = 0;             // span-length coefficient for Lpr
    double r20 = 0;             // resistance at 20 °C, Ohm/km
    double b = 0;               // temperature coefficient of resistance, 1/°C
    double E = 0;               // modulus of elasticity of the composite wire, kgf/mm²
    double alpha = 0;           // thermal expansion coefficient of the composite wire, 1/°C
    double Est = 20000;         // modulus of steel, kgf/mm²
    double EAl = 6300;          // modulus of aluminium, kgf/mm²
    double alphaSt = 1.2e-5;    // expansion coefficient of steel, 1/°C
    double alphaAl = 2.3e-5;    // expansion coefficient of aluminium, 1/°C
    double sigmn = 0;           // initial stress at t0 without wind, kgf/mm²
    double tw = 0;              // present wire temperature, °C
    double gamma = 0;           // present specific load, kg/(m·mm²)
    TConfig config;
    CRasPG ras;                 // for the resistance and the heat transfer
};
