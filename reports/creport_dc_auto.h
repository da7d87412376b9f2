#pragma once

#include "engine/calcrecords.h"
#include "engine/dcrecords.h"
#include "reports/creport_style.h"
#include "reports/creportcontext.h"

#include <QList>
#include <QStringList>

// Report of an automatic choice among direct-current schemes (calculation
// kind "AUTO"): on "Отчет" the melting time of each scheme's four variants
// (uncontrolled and controlled rectifiers, normal and worst cooling), the
// variants that fail the requirements and the shortest melting; then a sheet
// per scheme, named by its code, with the four variants side by side as
// blocks of the direct-current report. Variant j of scheme k is entry 4k + j
// of the result lists; it also reads those entries of Report's listRegim1
// and listRegim2.
class CReport_DC_Auto : public CReport_Style
{
public:
    // A segment beyond this melting time fails the requirements, min.
    static constexpr double kRequiredTime = 60.0;

    // n segments; per scheme 2n segment records (normal cooling, then
    // worst), two names (code, description), four results and four messages.
    // Only the schemes whose lists are complete are written.
    CReportOutcome CreateOutXls(const CReportContext &context, int n, const QList<QList<TULin>> &segmentLists,
                                const TPG *feed, const QList<TREZ_PG> &results,
                                const QList<TREZ_PG_POLN> &fullResults, const QStringList &names,
                                const QStringList &messages);
};
