#pragma once

#include "engine/calcrecords.h"
#include "reports/creport_style.h"
#include "reports/creportcontext.h"

#include <QList>
#include <QStringList>

// Report of a combined direct-current melting (calculation kind
// "cCombo_DC"): the cycles ran first with one scheme and then with a second
// one (context.scheme1 and scheme2). Besides its arguments it reads the first
// entries of Report's listRezPG and listRezPGPoln and the second entries of
// listRegim1 and listRegim2. The sheet shows the first cycle under the first
// scheme and the last one under the second; a cycle in between enters only
// the error list.
class CReport_DC_Combo : public CReport_Style
{
public:
    // n segments from the first list of segmentLists (a copy of
    // Report.listTULin), the run's scheme records and a copy of
    // Report.listErrors, whose second entry stops the report at the message.
    // acResults and names (Report.listRezPGAC, listNames) are not read.
    CReportOutcome CreateOutXls(const CReportContext &context, int n, const QList<QList<TULin>> &segmentLists,
                                const TPG *pg, const QList<TREZ_PG_AC> &acResults, const QStringList &names,
                                const QStringList &messages);
};
