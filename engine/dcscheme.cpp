#include "engine/dcscheme.h"

#include "engine/craspg.h"

namespace DcScheme {

namespace {

// Installations at substations 1 and 2 and cycles, kinds 9 to 21 in order.
constexpr Supply kSupply[] = {
    {1, 0, 2},  // cF_F10
    {2, 0, 2},  // cF_F20
    {1, 1, 2},  // cF_F11
    {2, 2, 2},  // cF_F22
    {1, 0, 3},  // cF_FZ10
    {1, 1, 3},  // cF_FZ11
    {1, 0, 3},  // cF_2F10
    {2, 0, 3},  // cF_2F20
    {1, 1, 3},  // cF_2F11
    {2, 2, 3},  // cF_2F22
    {1, 0, 3},  // cF_2FZ10
    {1, 1, 3},  // cF_2FZ11
    {1, 0, 1},  // cF_Z10
};

} // namespace

Supply supplyOf(int kind)
{
    if (!CRasPG::isRectifierScheme(kind))
        return Supply();
    return kSupply[kind - CRasPG::cF_F10];
}

bool hasEarthPath(int kind)
{
    switch (kind) {
    case CRasPG::cF_FZ10:
    case CRasPG::cF_FZ11:
    case CRasPG::cF_2FZ10:
    case CRasPG::cF_2FZ11:
    case CRasPG::cF_Z10:
        return true;
    default:
        return false;
    }
}

bool loopOf(int kind, int k, bool combined, double RA, double RB, double RC, double Rz, Loop *out)
{
    // The full-current leg of each cycle of the three-cycle schemes: A, B, C;
    // the two other legs (in cycle order) stand in parallel.
    const double R[3] = {RA, RB, RC};
    Loop loop;
    double *share[3] = {&loop.shareA, &loop.shareB, &loop.shareC};

    switch (kind) {
    case CRasPG::cF_F10:
    case CRasPG::cF_F20:
    case CRasPG::cF_F11:
    case CRasPG::cF_F22:
        // One leg against another, both with the full current: A against B,
        // then A against C, or B against C in a combined melting.
        if (k == 0) {
            loop.R = RA + RB;
            loop.shareA = loop.shareB = 1;
        } else if (combined) {
            loop.R = RB + RC;
            loop.shareB = loop.shareC = 1;
        } else {
            loop.R = RA + RC;
            loop.shareA = loop.shareC = 1;
        }
        break;
    case CRasPG::cF_Z10:
        loop.R = Rz + RA;
        loop.shareA = 1;
        break;
    default: {
        if (!CRasPG::isRectifierScheme(kind) || k < 0 || k > 2)
            return false;
        // Cycle 1: A against B, C; cycle 2: B against A, C; cycle 3: C against A, B.
        const int full = k;
        const int p = k == 0 ? 1 : 0;
        const int q = k == 2 ? 1 : 2;
        const double Rp = R[p];
        const double Rq = R[q];
        *share[full] = 1;
        switch (kind) {
        case CRasPG::cF_FZ10:
        case CRasPG::cF_FZ11:
            // Against one leg (B in cycle 1, else A) in parallel with the
            // earth; the third leg is out of the loop.
            loop.R = R[full] + R[p] * Rz / (R[p] + Rz);
            *share[p] = Rz / (R[p] + Rz);
            break;
        case CRasPG::cF_2F10:
        case CRasPG::cF_2F20:
        case CRasPG::cF_2F11:
        case CRasPG::cF_2F22:
            loop.R = R[full] + Rp * Rq / (Rp + Rq);
            *share[p] = Rq / (Rp + Rq);
            *share[q] = Rp / (Rp + Rq);
            break;
        default: { // cF_2FZ10, cF_2FZ11: the two other legs and the earth in parallel
            const double D = Rp * Rq + Rp * Rz + Rz * Rq;
            loop.R = R[full] + 1 / (1 / Rp + 1 / Rq + 1 / Rz);
            *share[p] = Rz * Rq / D;
            *share[q] = Rp * Rz / D;
            break;
        }
        }
        break;
    }
    }
    *out = loop;
    return true;
}

} // namespace DcScheme
