/*
 * Writes the report of a single-scheme direct-current melting. CreateOutXls opens the frame and
 * lets a CDcReportSheet write the heading, the feeding data and the cycle results in turn. The
 * supply regimes are not passed in but read from the global Report, so its lists must still hold
 * this run's entries. After a run with upgRun set, powerSheet adds the supply powers on a second
 * sheet.
 */
#include "reports/creport_dc.h"

#include "reports/cdcreportsheet.h"
#include "reports/creport.h"
#include "reports/creportframe.h"

#include <algorithm>

const QString CReport_DC::kPowerSheet = QStringLiteral("Таблица");

namespace {

// The supply powers over the simulated minutes, in MW, Mvar and MVA. Entry 0
// is the state before the first minute and is not shown.
void powerSheet(CWorkbook &book, const CReport_Style &style, const QList<double> &p, const QList<double> &q,
                const QList<double> &s)
{
    book.addSheet(CReport_DC::kPowerSheet);
    book.write(1, 1, "Время (мин)", style.format(0));
    book.write(1, 2, "Активная (P)", style.format(0));
    book.write(1, 3, "Реактивная (Q)", style.format(0));
    book.write(1, 4, "Полная (S)", style.format(0));
    book.setColumnWidth(1, 4, 15);
    // The shortest series sets the number of rows, so no index runs past the end of another.
    const int count = std::min({p.size(), q.size(), s.size()});
    for (int j = 1; j < count; ++j) {
        book.write(j + 1, 1, j + 0.01);
        // Watts to megawatts: 2500000 becomes 2.5.
        book.write(j + 1, 2, p[j] / 1000000);
        book.write(j + 1, 3, q[j] / 1000000);
        book.write(j + 1, 4, s[j] / 1000000);
    }
    book.selectSheet(CReportFrame::kReportSheet);
}

} // namespace

CReportOutcome CReport_DC::CreateOutXls(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                        const TREZ_PG *rez, const TREZ_PG_POLN *poln,
                                        const QList<double> &activePower, const QList<double> &reactivePower,
                                        const QList<double> &apparentPower, const QStringList &messages)
{
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    // Without records the segment count drops to 0, so no later step reads through the null
    // pointer.
    n = lin ? CReportFrame::segmentCount(n) : 0;
    CDcReportSheet sheet(frame, n, lin);
    sheet.header(43);

    CDcReportSheet::Feeding feeding;
    feeding.pg = pg ? pg[0] : TPG();
    // Entry 1 is the computed regime; value() gives a default one when the list is shorter.
    feeding.regime1 = Report.listRegim1.value(1);
    feeding.regime2 = Report.listRegim2.value(1);
    feeding.kind = feeding.pg.kind;
    feeding.secondVoltage = CDcReportSheet::bothSubstations(feeding.kind);
    feeding.earthed = CDcReportSheet::earthed(feeding.kind);
    feeding.schemeText = context.schemeText;
    feeding.message = CDcReportSheet::message(messages);
    // The results count only as a pair, since cycleResults dereferences both.
    feeding.rez = rez && poln ? rez : nullptr;
    if (!sheet.feeding(4, feeding))
        return frame.save();
    if (!feeding.rez)
        return frame.finish(n, lin);

    // Under the initial currents their share of one wire, as the combined
    // report shows them; the steady ones stand in the cycles' blocks.
    sheet.cycleResults(13, *rez, *poln,
                       {sheet.perWire(poln->legA[0]), sheet.perWire(poln->legB[0]), sheet.perWire(poln->legC[0])},
                       CCellFormat(), false);

    // Reached only with results and a completed feeding part, so a report that ended earlier has
    // no power sheet.
    if (context.upgRun)
        powerSheet(frame.book(), *this, activePower, reactivePower, apparentPower);
    return frame.finish(n, lin);
}
