// Load of an iced wire in a span.

#include "engine/ccalcwightload.h"

#include "engine/engineconst.h"
#include "engine/enginemath.h"

using EngineMath::finiteOr0;

void CCalcWightLoad::WightLoad(TWightLoadIn in, TWightLoadOut *out)
{
    if (!out)
        return;
    TWightLoadOut r;
    // Parabolic wire length; without a span there is no sag term.
    r.Lw = in.L + (in.L != 0 ? 8 * in.f * in.f / (3 * in.L) : 0.0);
    r.mw = in.mass / 1000;
    // Ice ring of wall b around a wire of diameter d (both cm), γ in g/cm³.
    r.mi = in.gamma * 1000 * EngineConst::kPi * (in.b / 100) * (in.d / 100 + in.b / 100);
    r.mt = r.mw + r.mi;
    r.Mspan = r.Lw * r.mi + r.Lw * r.mw;
    // Without a cross-section there is no load per mm².
    r.p = in.S != 0 ? r.mw / in.S * 1000 + r.mi / in.S * 1000 : 0.0;

    out->Lw = finiteOr0(r.Lw);
    out->mw = finiteOr0(r.mw);
    out->mi = finiteOr0(r.mi);
    out->mt = finiteOr0(r.mt);
    out->Mspan = finiteOr0(r.Mspan);
    out->p = finiteOr0(r.p);
}
