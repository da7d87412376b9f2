#pragma once

#include "engine/calcrecords.h"

// Mechanical load of an iced wire in one span. Has no state.
class CCalcWightLoad
{
public:
    // Wire length in the span, masses per metre and in the span, and the load
    // per mm² into *out. A span of 0 gives the wire length 0, a cross-section
    // of 0 the load 0; no output is ever NaN or infinite.
    static void WightLoad(TWightLoadIn in, TWightLoadOut *out);
};
