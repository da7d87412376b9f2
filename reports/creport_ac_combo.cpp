/*
 * Writes the passes of a combined alternating-current melting side by side, with the header texts,
 * widths and segmentBlock of the single-scheme report. For each pass CreateOutXls takes the
 * segment records, results and scheme code, then writes the feeding rows, the table and the pass's
 * messages. Voltage and resistances come from one TPG record shared by both passes, while the
 * scheme kind is looked up per pass from its code.
 */
#include "reports/creport_ac_combo.h"

#include "engine/craspg.h"
#include "reports/creport_ac.h"
#include "reports/creportframe.h"

#include <vector>

namespace {

constexpr int kPasses = 2;
// Seven columns per pass and two empty ones between the passes.
constexpr int kPassColumns = 9;

} // namespace

CReportOutcome CReport_AC_Combo::CreateOutXls(const CReportContext &context, int n,
                                              const QList<QList<TULin>> &segmentLists, const TPG *pg,
                                              const QList<TREZ_PG_AC> &passResults, const QStringList &names)
{
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    CWorkbook &book = frame.book();
    n = CReportFrame::segmentCount(n);
    const TPG scheme = pg ? pg[0] : TPG();
    const QString descriptions[kPasses] = {context.scheme1.description, context.scheme2.description};

    // Declared outside the loop because finish needs the records of the last written pass; if no
    // pass was complete it stays empty and finish gets a count of 0.
    std::vector<TULin> lin;
    for (int pass = 0; pass < kPasses; ++pass) {
        // A run that stopped before this pass ended leaves it incomplete.
        if (pass >= passResults.size() || pass >= segmentLists.size() || 2 * pass >= names.size()
            || segmentLists.at(pass).size() < n)
            break;
        const QList<TULin> &records = segmentLists.at(pass);
        // The list may be longer than n, so exactly the first n records are copied.
        lin.assign(records.begin(), records.begin() + n);
        const TREZ_PG_AC &rez = passResults.at(pass);
        // Pass 0 starts in column 1 and pass 1 in column 1 + 9 = 10.
        const int c = 1 + kPassColumns * pass;
        const int kind = CRasPG::schemeByKey(names.at(2 * pass));

        frame.header(c, c + 6, QStringLiteral("Расчет параметров плавки гололеда"));

        // Feeding rows: labels over three columns, values in the fourth.
        auto feedingRow = [&](int row, const char *text, double value) {
            frame.label(row, c, c + 2, QString::fromUtf8(text));
            book.write(row, c + 3, value);
        };
        frame.label(4, c, c + 2, QStringLiteral("Схема плавки: "));
        book.mergeCells(4, c + 3, 4, c + 6);
        book.write(4, c + 3, context.schemeText);
        book.write(5, c + 3, descriptions[pass]);
        feedingRow(6, "Напряжение на шинах плавки гололеда, кВ: ", scheme.U1);
        feedingRow(7, "X сис1,Ом: ", scheme.Xsys1);
        feedingRow(8, "R сис1,Ом: ", scheme.Rsys1);
        // A pass without an earth return leaves this row empty and does not flatten it, since the
        // other pass may show its resistances in the same row.
        book.mergeCells(9, c, 9, c + 2);
        if (CReport_AC::earthReturn(kind)) {
            book.write(9, c, "R заз1,Ом: ", format(6));
            book.write(9, c + 3, scheme.Rzaz1);
            book.write(9, c + 5, "R заз2,Ом: ", format(6));
            book.write(9, c + 6, scheme.Rzaz2);
        }

        frame.tableHeader(11, c, CReport_AC::kHeaderRow1, CReport_AC::kHeaderRow2, CReport_AC::kWidths, true);

        // Each pass lists its own messages; the interrupt flags are the run's,
        // but only a pass that cut a segment short shows it so in its cell.
        CSegmentChecks checks(context);
        const CReport_AC::BlockFormats formats{23, 22, 25, 16, 26, 27};
        // Decided per pass, so one pass can show powers while the other leaves the cells blank.
        const bool powers = CRasPG::givesPowers(kind) && !context.givenCurrent;
        for (int i = 0; i < n; ++i) {
            CReport_AC::segmentBlock(frame, checks, 13 + 4 * i, c, i, lin[i],
                                     {rez.time[i], rez.temp[i], rez.current[i], rez.iceCurrent[i],
                                      rez.maxCurrent[i], rez.P[i], rez.Q[i], rez.S[i], rez.interrupted[i]},
                                     formats, powers);
        }
        // Both passes have n segments, so their messages start level: with n = 3 the blocks fill
        // rows 13 to 24 and the messages start in row 28.
        frame.messages(16 + 4 * n, c, checks.lines());
    }
    return frame.finish(int(lin.size()), lin.data());
}
