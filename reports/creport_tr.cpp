#include "reports/creport_tr.h"

#include "engine/craspg.h"
#include "engine/engineconst.h"
#include "reports/creportframe.h"

namespace {

// Ground-wire schemes with a return through the earth: they show both
// earthing resistances.
bool earthReturn(int kind)
{
    switch (kind) {
    case CRasPG::cTZW:
    case CRasPG::cTZW_UF:
    case CRasPG::c2TZW:
    case CRasPG::c2TZW_UF:
    case CRasPG::cTZD:
    case CRasPG::c2TZD:
        return true;
    default:
        return false;
    }
}

const QStringList kHeaderRow1{
    "Температура воздуха",    "Скорость ветра, м/с",  "Угол ветра",
    "Длина гол. участка, км", "Толщина ст. гол., см", "Уд. Вес гол., г/cм3",
};
const QStringList kHeaderRow2{
    "Тип троса",        "Длина линии, км",   "Ток плавки, А",
    "Макс.доп. ток, А", "Температура троса", "Время плавки, мин",
};
const QList<double> kWidths{13, 17, 11, 13, 13, 13};
constexpr int kLastColumn = 6; // F

} // namespace

CReportOutcome CReport_TR::CreateOutXls_TR(const CReportContext &context, int n, const TULin *lin, const TPG *pg,
                                           const double *time, const double *temperature, const double *current,
                                           const double *icePrevent, const double *maxCurrent)
{
    Q_UNUSED(icePrevent)
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    CWorkbook &book = frame.book();
    n = CReportFrame::segmentCount(n);
    const TPG scheme = pg ? pg[0] : TPG();

    frame.header(1, kLastColumn, QStringLiteral("Расчет параметров плавки гололеда на тросах"));

    // Feeding rows: labels over A and B, values in C.
    frame.label(4, 1, 2, QStringLiteral("Схема плавки: "));
    book.mergeCells(4, 3, 4, 7);
    book.write(4, 3, context.schemeText);
    frame.label(5, 1, 2, QStringLiteral("U лин1, кВ: "));
    // The run melts at the phase voltage there and leaves the caller's
    // records at the line voltage: the report shows the voltage it used.
    const double u1 = CRasPG::isPhaseVoltageScheme(scheme.kind) ? scheme.U1 / EngineConst::kSqrt3 : scheme.U1;
    book.write(5, 3, u1, format(29));
    frame.label(6, 1, 2, QStringLiteral("X сис1,Ом: "));
    book.write(6, 3, scheme.Xsys1);
    frame.label(7, 1, 2, QStringLiteral("R сис1,Ом: "));
    book.write(7, 3, scheme.Rsys1);
    frame.label(8, 1, 2, QStringLiteral("R заз1,Ом: "));
    book.write(8, 5, QStringLiteral("R заз2,Ом: "), format(6));
    if (earthReturn(scheme.kind)) {
        book.write(8, 3, scheme.Rzaz1);
        book.write(8, 6, scheme.Rzaz2);
    } else {
        book.setRowHeight(8, 0.01);
    }

    // Table header.
    frame.tableHeader(10, 1, kHeaderRow1, kHeaderRow2, kWidths);

    // Segment blocks of three rows.
    CSegmentChecks checks(context);
    const CCellFormat &body = format(22);
    const CCellFormat &bodyEnd = format(24);
    for (int i = 0; i < n; ++i) {
        const TULin &seg = lin[i];
        const int r = 12 + 3 * i;
        frame.segmentTitle(r, 1, kLastColumn, i);

        frame.numbers(r + 1, 1, {seg.T, seg.Vv, seg.Ang, seg.Lgu, seg.bg, seg.gamma}, body, bodyEnd);

        // The checks gather their lines in the order the columns show them:
        // current, then interruption and time.
        book.write(r + 2, 1, CReportFrame::wireText(seg), body);
        frame.numbers(r + 2, 2, {seg.length, current[i], maxCurrent[i], temperature[i]}, body, body);
        checks.current(i, current[i], maxCurrent[i]);
        // A time of 0 is no melting: cut short, or beyond the limit.
        const bool interrupted = context.interrupted(i) && time[i] == 0;
        checks.interruptionAndTime(i, time[i], CReportFrame::nothingToMelt(seg), interrupted);
        frame.timeCell(r + 2, 6, time[i], seg, bodyEnd, interrupted);
    }

    frame.messages(15 + 3 * n, 1, checks.lines());
    return frame.finish(n, lin);
}
