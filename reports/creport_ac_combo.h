#pragma once

#include "engine/calcrecords.h"
#include "reports/creport_style.h"
#include "reports/creportcontext.h"

#include <QList>
#include <QStringList>

// Report of a combined alternating-current melting (calculation kind
// "COMBO"): the line computed once with each scheme of the pair, the two
// passes side by side on "Отчет" (columns A to G and J to P), each laid out
// like the alternating-current report with its own messages. Row 5 of a pass
// shows its scheme of the pair (context.scheme1, scheme2).
class CReport_AC_Combo : public CReport_Style
{
public:
    // n segments; per pass its segment records, its results and two names
    // (code, description). Only passes whose lists are complete are written;
    // the mechanical-load sheet takes the records of the last one.
    CReportOutcome CreateOutXls(const CReportContext &context, int n, const QList<QList<TULin>> &segmentLists,
                                const TPG *pg, const QList<TREZ_PG_AC> &passResults, const QStringList &names);
};
