#pragma once

// The numbers of the direct-current melting and of the supply regime of the
// rectifier installations, kept exactly as the model was calibrated. Some
// differ in the last digit from their look-alikes of the alternating-current
// model (the melting-front factor, √3) on purpose.
namespace DcConst {

// --- Melting runs ------------------------------------------------------------
// Melting-front speed of the direct-current runs: Δt / (factor·r·(γ/0.92)·5580000).
constexpr double kMeltFront = 0.00033928200000000005;
// Alternating phase current on the supply side per ampere of rectified current.
constexpr double kPhasePerRectified = 0.8;
// A time step is a whole minute when its fraction of a minute is below the
// first or above the second; with steps finer than the window a minute is
// taken at the first of its steps only.
constexpr double kWholeMinuteLow = 0.001;
constexpr double kWholeMinuteHigh = 0.999;
// The uncontrolled run ends a cycle once the minute series holds more lists.
constexpr int kMinuteSeriesLimit = 11900;
// Preset of the initial leg-A current of a cycle: below this no initial
// currents have been taken yet.
constexpr double kNoInitialLeg = -1.0;
constexpr double kInitialLegTaken = -0.1;
// A melting time below this is still the preset −1.
constexpr double kNotMelted = -0.01;

// --- Controlled rectifier of the melting run ----------------------------------
constexpr double kSixOverPi = 1.909859317102744;            // 6/π
constexpr double kSixSqrt2OverPi = 2.7009489484713187;      // 6√2/π
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTwoSqrt2 = 2.8284271247461903;

// --- Supply regime of the rectifier installations ------------------------------
constexpr double kSixSqrt2 = 8.485281374238571;             // 6√2
constexpr double kThreeSqrt3 = 5.196152422706632;           // 3√3
constexpr double kSqrtTwoThirds = 0.816496580927726;        // √(2/3)
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kSourceOverNominal = 1.05;                 // source 5 % above the network class
constexpr double kBandBelow = 0.2;                          // ±20 % band of a winding's network class
constexpr double kBandAbove = 0.2;
constexpr int kChainPasses = 15;                            // passes along the feeding chain, no convergence test

} // namespace DcConst
