#pragma once

#include "reports/creport_style.h"
#include "reports/creportcontext.h"

// Report of a single-scheme melting of the phase wires with alternating
// current (calculation kind "AC"): the feeding network of the scheme, a
// block of four rows per segment and the segments that need attention.
class CReport_AC : public CReport_Style
{
public:
    // n segments of the run with their records and the eight result arrays
    // of the run (n values each): melting time, wire temperature, melting
    // current, ice-preventing current, maximal permissible current, P, Q, S.
    CReportOutcome CreateOutXls(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                const double *time, const double *temperature, const double *current,
                                const double *icePrevent, const double *maxCurrent, const double *p,
                                const double *q, const double *s);
};
