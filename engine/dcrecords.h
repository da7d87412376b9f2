#pragma once

#include "engine/calcrecords.h"

// Results of a direct-current melting and of the supply regime of its
// rectifier installations. A direct-current melting runs in up to three
// cycles; per-cycle arrays hold cycle c at c − 1, per-segment arrays segment s
// at s − 1. The records carry no segment count: the caller passes it to the
// run and to every reader. Currents A, powers MW, temperatures °C, times min.
// Every field starts at zero.

constexpr int kMaxCycles = 3;

// Summary of a direct-current melting of a line.
struct TREZ_PG
{
    int cycles = 0;          // melting cycles of the run (1, 2 or 3)
    double pMax = 0;         // maximal melting power, MW
    double pSteady = 0;      // steady melting power, MW
    double iStart2 = 0;      // loop current at the first step of cycle 2
    double iStart2Wire = 0;  // iStart2 per wire of segment 1
    double iStart2Phase = 0; // iStart2 × 0.8
    double iLoop[kMaxCycles] = {};      // steady loop current: at the last whole minute of the cycle
    double iLoopWire[kMaxCycles] = {};  // iLoop per wire of segment 1
    double iPhase[kMaxCycles] = {};     // iLoop × 0.8, the alternating phase current feeding the rectifier
    double maxCurrent[kMaxEngineSegments] = {};  // maximal permissible current of one wire
    double iceCurrent[kMaxEngineSegments] = {};  // current of one wire that prevents icing
    // Melting time of the cycle's target phase: the time at the start of the
    // step in which its ice was gone; −1 when it was not in that cycle.
    double time[kMaxCycles][kMaxEngineSegments] = {};
    // Highest bare-wire temperature of the three phases at the last step.
    double temp[kMaxCycles][kMaxEngineSegments] = {};
    // The user interrupted the cycle before its ice was gone on every
    // segment: its times of −1 say that it was cut short, not that it ran
    // beyond the maximal time. The run never sets it; the caller that
    // interrupted it does.
    bool interrupted[kMaxCycles] = {};
};

// Full detail of a direct-current melting of a line.
struct TREZ_PG_POLN
{
    double iNominal[3] = {};    // minimal current of one wire melting within nominTime, segments 1 to 3
    double iPhaseStart = 0;     // loop current at the first step of cycle 1 × 0.8
    // Leg currents: [0] the greatest initial value over the cycles, [1] that per
    // wire of segment 1, [2], [3], [4] the steady value of cycles 1, 2, 3.
    double legA[5] = {};
    double legB[5] = {};
    double legC[5] = {};
    // Earth current: [0] of the initial values, [1] to [3] of the steady values
    // of cycles 1 to 3; 0 for a loop without an earth path.
    double earth[4] = {};
    // Bare-wire temperature of each phase at the last step of each cycle.
    double tempA[kMaxCycles][kMaxEngineSegments] = {};
    double tempB[kMaxCycles][kMaxEngineSegments] = {};
    double tempC[kMaxCycles][kMaxEngineSegments] = {};
};

// Supply regime of the rectifier installations of one substation.
struct tTYPE_Regim
{
    double Uhv = 0;   // high-voltage bus of the melting transformer, kV; 0 without one
    double Ubus = 0;  // melting bus ahead of the reactor, kV; 0 without transformer and reactor
    double Uac = 0;   // line-to-line alternating voltage at the rectifier input, V
    double S = 0;     // apparent power of all installations of the substation, MVA
    double Ud = 0;    // rectified voltage, kV
    double Id = 0;    // rectified (melting) current, A
    double P = 0;     // active power of one installation, MW
    double Q = 0;     // reactive power of one installation, Mvar
};

// A melting transformer referred to its high-voltage side.
struct tTYPE_TpgParam
{
    double S = 0;    // rated power of the transformer group, MVA
    double R = 0;    // resistance, Ohm
    double X = 0;    // reactance to the winding feeding the melting, Ohm
    double Uhv = 0;  // rated voltage of the high-voltage winding, kV
    double Ulv = 0;  // voltage of the winding feeding the melting at the tap position, kV
};
