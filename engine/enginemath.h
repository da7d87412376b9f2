#pragma once

#include "engine/engineconst.h"

#include <cmath>

// Guards and formulas of the melting model that the alternating-current run,
// the direct-current runs, the minimal melting current and the heating study
// share. Each keeps the order of operations its callers had, so every caller
// gets its value to the last bit.
namespace EngineMath {

// x where it is a number, 0 where it is not: no NaN or infinity leaves the
// engine in a result.
inline double finiteOr0(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// √x for a permissible or ice-preventing current; a wire that may not be
// warmer than the air (or a wire or table without resistance) gives 0, never
// NaN.
inline double currentFromPower(double x)
{
    return (x > 0 && std::isfinite(x)) ? std::sqrt(x) : 0.0;
}

// Heat capacity of a kilometre of wire from its aluminium and steel masses
// (kg/km), J/°C.
inline double heatCapacity(double mAl, double mst)
{
    return EngineConst::kHeatAl * mAl + EngineConst::kHeatSteel * mst;
}

// Convection resistance around an ice sleeve, m·°C/W: 1 / (1.1·√(V·d) + c·size),
// the sleeve's size being its radius or its diameter as c is meant for.
inline double sleeveConvection(double wind, double d, double c, double size)
{
    return 1 / (EngineConst::kForcedConv * std::sqrt(wind * d) + c * size);
}

// Thermal resistance of the ice sleeve of outer radius rho (cm) around a wire
// of diameter d (cm) while the wire under it warms up, m·°C/W.
inline double warmingSleeve(double rho, double d, double lambda)
{
    return std::log10(2 * rho / d) / (EngineConst::kIceSleeveDivisor * lambda);
}

// Advance of the melting front (cm) per W/m of net heat in a time step of
// `step` minutes, for ice of specific weight gamma on a wire of diameter d;
// factor is the run's melting-front factor.
inline double meltFrontStep(double factor, double step, double d, double gamma)
{
    return step / (factor * d * 0.5 * (gamma / EngineConst::kIceDensity) * EngineConst::kMeltHeat);
}

} // namespace EngineMath
