#pragma once

// The numbers of the melting model, kept exactly as the model was calibrated
// (several are rounded or empirical on purpose: 3.1415 is not pi, 273 is the
// divisor of the ice sleeve's thermal resistance, 375 the steel factor of the
// heat capacity). Change none of them without re-checking the results.
namespace EngineConst {

// --- Heat transfer from a wire to the air, W/(m·°C) ---------------------
// Wind-angle factor: the factor at 20°, 30°, ..., 80°; 20° and below give the
// first, 80° and above the last.
constexpr double kWindAngleTable[7] = {0.55, 0.67, 0.78, 0.88, 0.94, 0.98, 1.0};
constexpr double kWindAngleFirst = 20.0;    // degrees of the first table point
constexpr double kWindAngleLast = 80.0;     // degrees of the last table point
constexpr double kWindAngleStep = 10.0;     // degrees between table points
// Angles above this are folded back before the wind-angle factor (ground wires).
constexpr double kAngleFold = 180.0;

constexpr double kKelvin = 273.0;           // °C to K in the radiation term
constexpr double kRadiation = 7.24;         // radiation coefficient per (K/1000)³ and cm of diameter
constexpr double kEmissivity = 0.6;         // emissivity of the wire surface
constexpr double kNaturalConv = 0.16;       // natural convection coefficient
constexpr double kNaturalConvDiamExp = 0.75;
constexpr double kNaturalConvTempExp = 0.3;
constexpr double kForcedConv = 1.1;         // forced convection coefficient of √(V·d)
constexpr double kForcedWindPhase = 0.59;   // m/s from which phase wires are cooled by forced convection
constexpr double kForcedWindDC = 2.0;       // m/s, same for ground wires and direct-current runs
constexpr double kNoHeatGap = 0.001;        // °C above the air below which a still ground wire exchanges nothing

// --- Ice sleeve ----------------------------------------------------------
constexpr double kPiSleeve = 3.1415;        // start angle of the sleeve's angular sum (-3.1415)
constexpr int kSleeveAngles = 63;           // angles of that sum, 0.1 rad apart
constexpr double kSleeveAngleStep = 0.1;
constexpr double kSleeveTerm = 10.0;        // numerator of each term of the sum
constexpr double kDenseIce = 0.3;           // g/cm³: above this the ice is dense glaze
constexpr double kDenseIceLambda = 0.0227;  // W/(cm·°C), conductivity of dense glaze
// Conductivity of light ice (rime, snow), W/(cm·°C), in the specific weight
// γ (g/cm³): (2.1 + 42·γ + 220·γ³)·0.0001, the relation
// 0.021 + 4.2e-4·ρ + 2.2e-9·ρ³ W/(m·K) with ρ in kg/m³.
constexpr double kLightIceLambda0 = 2.1;
constexpr double kLightIceLambda1 = 42.0;
constexpr double kLightIceLambda3 = 220.0;
constexpr double kLightIceLambdaScale = 0.0001;
constexpr double kIceSleeveDivisor = 273.0; // Rice = lg(D/d) / (λ·273) while the wire under the ice warms up
constexpr double kIceDensity = 0.92;        // g/cm³, density of glaze
constexpr double kMeltFront = 0.000339282;  // melting-front speed: Δt / (0.000339282·r·(γ/0.92)·5580000)
constexpr double kMeltHeat = 5580000.0;
constexpr double kMeltTemp = 2.0;           // °C, under-ice wire temperature while the ice melts
constexpr double kMeltReached = 1.9999;     // °C, below this the wire under the ice still warms up
constexpr double kIcingTemp = 1.0;          // °C, wire temperature that prevents icing

// Convection resistance around the ice sleeve: 1 / (1.1·√(V·d) + c·radius).
constexpr double kSleeveConvDense = 0.18;   // c of the runs for dense ice
constexpr double kSleeveConvLight = 0.08;   // c of the runs for light ice
constexpr double kSleeveConvDenseMin = 0.09;  // c of the minimal melting current (on the diameter)
constexpr double kSleeveConvLightMin = 0.04;

// --- Heat capacity of a wire ---------------------------------------------
constexpr double kHeatAl = 923.0;           // J/(kg·°C), aluminium
constexpr double kHeatSteel = 375.0;        // J/(kg·°C), steel factor of the model

// --- Extra heat input of a wire (direct-current runs), W/m per cm --------
constexpr double kWcLog = 0.116;
constexpr double kWcLogArg = 200.0;
constexpr double kWcBase = 0.752;
constexpr double kWcSurface = 1015.4273569375;
constexpr double kWcShare = 0.8723997723221992;

// --- Minimal melting current ---------------------------------------------
constexpr double kIminUpper = 10000.0;      // A, upper bound of the bisection
constexpr double kIminTolerance = 0.25;     // A, the bisection stops at this width

// --- Specific inductive reactance, Ohm/km --------------------------------
constexpr double kBundleSpacing = 40.0;     // cm between the wires of a bundle
constexpr double kXudLog = 0.144;
constexpr double kXudInner = 0.016;         // internal reactance term of one phase
constexpr double kXudInnerSnake = 0.048;    // same for the three phases in series
constexpr double kXudScale = 200.0;         // m over a diameter in cm, doubled

// --- Ground-wire loop reactance, Ohm/km ----------------------------------
constexpr double kEarthLog = 0.145;
constexpr double kEarthDepth = 1000.0;      // m, depth of the earth return
constexpr double kCableRatio500 = 50.0;      // at 500 kV
constexpr double kCableRatioMid = 90.9090909090909;  // two cables below 500 kV; cable-cable at 330 kV
constexpr double kCableRatioLow = 250.0;     // cable-cable below 330 kV

// --- Scheme current and the runs ------------------------------------------
constexpr double kSqrt3 = 1.73205080756;    // line to phase voltage
constexpr double kRectified = 1.35;         // rectified to alternating voltage of a bridge
constexpr double kPiCommutation = 3.1415;   // commutation term (Xsys + Xreac)·3/3.1415
constexpr double kThreeOverPi = 0.9549578226961642;  // 3/π of the direct-current loop
constexpr double kStopMinutes = 240.0;      // simulated minutes after which a run with stopAt240 ends
constexpr double kGroundWireStart = 100.0;  // A per wire at which a ground-wire run starts its lookups
constexpr double kGroundWireConverged = 0.1;  // A, permissible-current iteration of a ground wire
constexpr int kGroundWireIterations = 1000;   // cap of that iteration

// --- Limits of a run ----------------------------------------------------------
// The settings refuse a shorter time step and a longer maximal melting time,
// and so do the runs; no time loop of the engine takes more steps than the
// two allow, whatever its inputs, so none can run without end.
constexpr double kMinTimeStep = 0.001;        // min
constexpr double kMaxMeltingTime = 10000.0;   // min
constexpr long long kMaxTimeSteps = 10000000; // kMaxMeltingTime / kMinTimeStep
// The heating study keeps every step as a point of its curves: all its curves
// together take at most this many steps (a study of 40 levels of 60 min at
// 0.1 min takes 24 000).
constexpr long long kMaxStudySteps = 1000000;

// --- Complex numbers --------------------------------------------------------
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kLn10 = 2.302585092994046;

} // namespace EngineConst
