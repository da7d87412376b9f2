#pragma once

#include "reports/creport_style.h"
#include "reports/creportcontext.h"

#include <QList>
#include <QStringList>

class CReportFrame;
class CSegmentChecks;

// Report of a single-scheme melting of the phase wires with alternating
// current (calculation kind "AC"): the feeding network of the scheme, a
// block of four rows per segment and the segments that need attention. The
// combined alternating-current report lays out each of its passes with the
// same table.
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

    // The two header rows of the segment table and its seven column widths.
    static const QStringList kHeaderRow1;
    static const QStringList kHeaderRow2;
    static const QList<double> kWidths;
    // Schemes with a return through the earth: they show both earthing
    // resistances.
    static bool earthReturn(int kind);

    // One segment's results, as the eight arrays hold them.
    struct SegmentResult
    {
        double time, temperature, current, icePrevent, maxCurrent, p, q, s;
        // The user cut the segment's melting short in this pass.
        bool interrupted = false;
    };
    // The formats of a segment block: the two value rows at the left end,
    // inside and at the right end, then the same of the bottom row.
    struct BlockFormats
    {
        int left, inner, right;
        int bottomLeft, bottomInner, bottomRight;
    };
    // The four rows of segment i from row on, in seven columns from column;
    // the segment checks run on its values as the columns show them. The
    // power cells stay empty unless powers.
    static void segmentBlock(CReportFrame &frame, CSegmentChecks &checks, int row, int column, int i,
                             const TULin &segment, const SegmentResult &result, const BlockFormats &formats,
                             bool powers);
};
