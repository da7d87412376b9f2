#pragma once

#include "engine/calcrecords.h"
#include "engine/dcrecords.h"
#include "reports/creport_style.h"
#include "reports/creportcontext.h"

#include <QList>
#include <QStringList>

// Report of a single-scheme direct-current melting (calculation kinds "DC"
// and "UP"): the feeding data and the supply regime of the rectifier
// installations, the currents of every cycle, the segment table with the
// temperatures and times per cycle and the segments that need attention;
// after a run of kind "UP" (context.upgRun) the sheet "Таблица" of supply
// powers. The regimes are the second entries of Report's listRegim1 and
// listRegim2.
class CReport_DC : public CReport_Style
{
public:
    static const QString kPowerSheet; // "Таблица"

    // n segments of the run with their records, the run's results, its power
    // series (W, var, VA, one entry per simulated minute) and a copy of
    // Report.listErrors, whose second entry stops the report at the message.
    CReportOutcome CreateOutXls(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                const TREZ_PG *rez, const TREZ_PG_POLN *poln, const QList<double> &activePower,
                                const QList<double> &reactivePower, const QList<double> &apparentPower,
                                const QStringList &messages);
};
