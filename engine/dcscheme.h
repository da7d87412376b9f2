#pragma once

// How a direct-current scheme (CRasPG::TCxPG 9 to 21) connects its loop: the
// rectifier installations feeding it from each substation, its melting
// cycles, and, per cycle, which phase legs carry the current and whether the
// earth closes the loop. Shared by the melting runs and the supply regime.
namespace DcScheme {

struct Supply
{
    int atSubstation1 = 1;  // installations feeding from substation 1
    int atSubstation2 = 0;  // installations feeding from substation 2
    int cycles = 2;         // melting cycles
};

// The supply of a scheme; a kind outside 9 to 21 gives one installation at
// substation 1 and two cycles.
Supply supplyOf(int kind);

// Whether the loop of the scheme closes through the earth (in every cycle).
bool hasEarthPath(int kind);

struct Loop
{
    double R = 0;       // loop resistance, Ohm
    double shareA = 0;  // share of the loop current in the leg of phase A
    double shareB = 0;
    double shareC = 0;
};

// The loop of cycle k (0, 1, 2) from the phase resistances of the line and
// the earthing resistance Rz of both substations. combined selects the
// phase-phase cycle 2 of a combined melting (B against C). False, leaving
// *loop alone, for a kind outside 9 to 21 or a k outside 0 to 2 of a
// three-cycle scheme.
bool loopOf(int kind, int k, bool combined, double RA, double RB, double RC, double Rz, Loop *loop);

} // namespace DcScheme
