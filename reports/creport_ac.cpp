#include "reports/creport_ac.h"

#include "engine/craspg.h"
#include "reports/creportframe.h"

namespace {

// Schemes with a return through the earth: they show both earthing
// resistances.
bool earthReturn(int kind)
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

const QStringList kHeaderRow1{
    "Температура воздуха", "Скорость ветра, м/с", "Угол ветра",         "Длина гол. участка, км",
    "Диаметр г.м., см ",   "Толщина ст. гол., см", "Уд. Вес гол., г/cм3",
};
const QStringList kHeaderRow2{
    "Тип провода",       "Длина линии, км",     "Ток плавки, А",    "Макс.доп. ток, А",
    "Ток преп. гол., А", "Температура провода", "Время плавки, мин",
};
const QList<double> kWidths{13, 17, 11, 13, 12, 13, 14};
constexpr int kLastColumn = 7; // G

} // namespace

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
    const CCellFormat &body = format(22);
    const CCellFormat &bodyEnd = format(25);
    for (int i = 0; i < n; ++i) {
        const TULin &seg = lin[i];
        const int r = 13 + k + 4 * i;
        frame.segmentTitle(r, 1, kLastColumn, i);

        frame.numbers(r + 1, 1, {seg.T, seg.Vv, seg.Ang, seg.Lgu, 2 * seg.bg + seg.dpr, seg.bg, seg.gamma}, body,
                      bodyEnd);

        // The checks gather their lines in the order the columns show them:
        // current, then interruption and time.
        book.write(r + 2, 1, CReportFrame::wireText(seg), body);
        frame.numbers(r + 2, 2, {seg.length, current[i], maxCurrent[i], icePrevent[i], temperature[i]}, body, body);
        checks.current(i, current[i], maxCurrent[i]);
        checks.interruptionAndTime(i, time[i]);
        frame.timeCell(r + 2, 7, time[i], seg.Lgu, bodyEnd);

        const CCellFormat &bottom = format(26);
        book.write(r + 3, 1, QStringLiteral("Sпг="), bottom);
        book.write(r + 3, 2, s[i], bottom);
        book.write(r + 3, 3, QStringLiteral("Pпг="), bottom);
        book.write(r + 3, 4, p[i], bottom);
        book.write(r + 3, 5, QStringLiteral("Qпг="), bottom);
        book.write(r + 3, 6, q[i], bottom);
        book.write(r + 3, 7, QString(), format(27));
    }

    frame.messages(16 + k + 4 * n, 1, checks.lines());
    return frame.finish(n, lin);
}
