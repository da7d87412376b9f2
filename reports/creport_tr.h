#pragma once

#include "reports/creport_style.h"
#include "reports/creportcontext.h"

// Report of a melting on the ground-wire cables (calculation kind "TR"):
// the pattern of the alternating-current report on six columns, three rows
// per segment, without ice-preventing current and powers.
class CReport_TR : public CReport_Style
{
public:
    // n segments of the run with their records and the first five result
    // arrays of the run (n values each): melting time, cable temperature,
    // melting current, ice-preventing current (not shown), maximal
    // permissible current.
    CReportOutcome CreateOutXls_TR(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                   const double *time, const double *temperature, const double *current,
                                   const double *icePrevent, const double *maxCurrent);
};
