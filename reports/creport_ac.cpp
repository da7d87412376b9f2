/*
 * Writes the workbook of a single-scheme alternating-current melting. CreateOutXls opens the
 * frame, fills the feeding rows and the table header, has segmentBlock write four rows per segment
 * and ends with the messages. A CSegmentChecks object runs along: segmentBlock hands it each
 * segment's values, and its lines are written after the last block. The header texts, widths and
 * segmentBlock take their place on the sheet from the caller, so another report can lay out the
 * same table at a different column.
 */
#include "reports/creport_ac.h"

#include "engine/craspg.h"
#include "reports/creportframe.h"

namespace {

constexpr int kLastColumn = 7; // G

} // namespace

// Entry k heads column k of a block's first value row, and kHeaderRow2 does the same for the
// second, so a change of order here needs the same change in segmentBlock.
const QStringList CReport_AC::kHeaderRow1{
    "Температура воздуха", "Скорость ветра, м/с", "Угол ветра",         "Длина гол. участка, км",
    "Диаметр г.м., см ",   "Толщина ст. гол., см", "Уд. Вес гол., г/cм3",
};
const QStringList CReport_AC::kHeaderRow2{
    "Тип провода",       "Длина линии, км",     "Ток плавки, А",    "Макс.доп. ток, А",
    "Ток преп. гол., А", "Температура провода", "Время плавки, мин",
};
const QList<double> CReport_AC::kWidths{13, 17, 11, 13, 12, 13, 14};

// A kind missing from this list counts as having no earth return, and its resistances are then not
// shown.
bool CReport_AC::earthReturn(int kind)
{
    switch (kind) {
    case CRasPG::cZmY:
    case CRasPG::cZmD:
    case CRasPG::cF_ZY:
    case CRasPG::cF_ZD:
    case CRasPG::c3F_ZY:
    case CRasPG::c3F_ZD:
        return true;
    default:
        return false;
    }
}

void CReport_AC::segmentBlock(CReportFrame &frame, CSegmentChecks &checks, int row, int column, int i,
                              const TULin &seg, const SegmentResult &v, const BlockFormats &f, bool powers)
{
    CWorkbook &book = frame.book();
    const int r = row;
    const int c = column;
    frame.segmentTitle(r, c, c + kLastColumn - 1, i);

    book.write(r + 1, c, seg.T, frame.format(f.left));
    // The fifth column is the wire with ice on both sides: bg 1.5 and dpr 2.4 give 2 * 1.5 + 2.4 =
    // 5.4.
    frame.numbers(r + 1, c + 1, {seg.Vv, seg.Ang, seg.Lgu, 2 * seg.bg + seg.dpr, seg.bg, seg.gamma},
                  frame.format(f.inner), frame.format(f.right));

    // The checks gather their lines in the order the columns show them:
    // current, then interruption and time.
    book.write(r + 2, c, CReportFrame::wireText(seg), frame.format(f.left));
    // The order is that of kHeaderRow2, not of SegmentResult's fields. The last of these cells
    // keeps the inner format because the time cell after it closes the row.
    frame.numbers(r + 2, c + 1, {seg.length, v.current, v.maxCurrent, v.icePrevent, v.temperature},
                  frame.format(f.inner), frame.format(f.inner));
    checks.current(i, v.current, v.maxCurrent);
    // A time of 0 is no melting: cut short, or beyond the limit.
    const bool interrupted = v.interrupted && v.time == 0;
    // Message and cell get the same flag, so they give the same reason for a missing time.
    checks.interruptionAndTime(i, v.time, CReportFrame::nothingToMelt(seg), interrupted);
    frame.timeCell(r + 2, c + 6, v.time, seg, frame.format(f.right), interrupted);

    const CCellFormat &bottom = frame.format(f.bottomInner);
    book.write(r + 3, c, QStringLiteral("Sпг="), frame.format(f.bottomLeft));
    book.write(r + 3, c + 2, QStringLiteral("Pпг="), bottom);
    book.write(r + 3, c + 4, QStringLiteral("Qпг="), bottom);
    // A 0 would read as nothing drawn where nothing was worked out.
    const double values[3] = {v.s, v.p, v.q};
    // The values go between the captions, at c + 1, c + 3 and c + 5.
    for (int k = 0; k < 3; ++k) {
        if (powers)
            book.write(r + 3, c + 1 + 2 * k, values[k], bottom);
        else
            book.writeBlank(r + 3, c + 1 + 2 * k, bottom);
    }
    book.write(r + 3, c + 6, QString(), frame.format(f.bottomRight));
}

CReportOutcome CReport_AC::CreateOutXls(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                        const double *time, const double *temperature, const double *current,
                                        const double *icePrevent, const double *maxCurrent, const double *p,
                                        const double *q, const double *s)
{
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    CWorkbook &book = frame.book();
    n = CReportFrame::segmentCount(n);
    const TPG scheme = pg ? pg[0] : TPG();

    frame.header(1, kLastColumn, QStringLiteral("Расчет параметров плавки гололеда"));

    // Feeding rows: labels over A to D, values in F.
    const bool vstr = scheme.kind == CRasPG::cVstr;
    // A second feeding substation takes rows 10 to 12 and pushes everything below down by three:
    // the table header moves from row 11 to 14, the first block from 13 to 16.
    const int k = vstr ? 3 : 0;
    const int h = 11 + k;
    auto feedingRow = [&](int row, const char *text, double value, bool valued) {
        frame.label(row, 1, 4, QString::fromUtf8(text));
        if (valued)
            book.write(row, 6, value);
    };
    frame.label(4, 1, 4, QStringLiteral("Схема плавки: "));
    book.mergeCells(4, 5, 4, 14);
    book.write(4, 5, context.schemeText);
    feedingRow(5, "Напряжение на шинах плавки гололеда 1, кВ: ", scheme.U1, true);
    feedingRow(6, "X сис1,Ом: ", scheme.Xsys1, true);
    feedingRow(7, "R сис1,Ом: ", scheme.Rsys1, true);
    const bool earth = earthReturn(scheme.kind);
    feedingRow(8, "R заз1,Ом: ", scheme.Rzaz1, earth);
    feedingRow(9, "R заз2,Ом: ", scheme.Rzaz2, earth);
    // The two rows are flattened, not left out, so the row numbers below hold for every scheme.
    if (!earth) {
        book.setRowHeight(8, 0.01);
        book.setRowHeight(9, 0.01);
    }
    if (vstr) {
        feedingRow(10, "Напряжение на шинах плавки гололеда 2, кВ: ", scheme.U2, true);
        feedingRow(11, "X сис2,Ом: ", scheme.Xsys2, true);
        feedingRow(12, "R сис2,Ом: ", scheme.Rsys2, true);
    }

    // Table header.
    frame.tableHeader(h, 1, kHeaderRow1, kHeaderRow2, kWidths);

    // Segment blocks of four rows.
    CSegmentChecks checks(context);
    const BlockFormats formats{22, 22, 25, 26, 26, 27};
    for (int i = 0; i < n; ++i) {
        // The braces fill SegmentResult by position, so their order must stay that of its fields.
        segmentBlock(frame, checks, 13 + k + 4 * i, 1, i, lin[i],
                     {time[i], temperature[i], current[i], icePrevent[i], maxCurrent[i], p[i], q[i], s[i],
                      context.interrupted(i)},
                     formats, CRasPG::givesPowers(scheme.kind) && !context.givenCurrent);
    }

    // Three rows stay free after the last block: with n = 2 and k = 0 the blocks end in row 20 and
    // the messages start in row 24.
    frame.messages(16 + k + 4 * n, 1, checks.lines());
    return frame.finish(n, lin);
}
