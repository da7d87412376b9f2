/*
 * Writes the mechanical sheet as one block per segment, each with a merged title row, then a
 * caption row and a value row for the iced wire, then the same pair for the span load. The wire
 * values come from the segment's own record, the loads from the context's wightLoadOut at the same
 * index, and span length and sag from the context for the whole line. CReportFrame::finish calls
 * Add once the main sheet is filled and before the workbook is saved.
 */
#include "reports/creport_mehparampage.h"

#include "reports/creportframe.h"

const QString CReport_MehParamPage::kSheet = QStringLiteral("Механические параметры");

namespace {

const char *const kTitle = "Расчет параметров плавки гололеда (механические параметры)";

// Captions of the rows r + 1 and r + 3 of a segment's block, columns A to G.
const char *const kWireCaptions[] = {
    "Длина гол. участка, км", "Диаметр г.м., см ", "Толщина ст. гол., см", "Уд. Вес гол., г/cм3",
    "Тип провода", "Длина линии, км", "Расстояние между опорами в пролете, м",
};
// The first caption belongs to the sag; the other six must stay in the order of the loads array in
// Add.
const char *const kLoadCaptions[] = {
    "Стрела провеса, м",
    "Длина участка провода между опорами, м",
    "Масса  метра провода, кг",
    "Масса метра гололёда, кг",
    "Масса метра провода с гололедом, кг",
    "Масса провода с гололедом в пролете, кг",
    "Приведенная нагрузка провода с гололёдом в пролете, г/м*мм2",
};

constexpr double kWidths[] = {12.3, 16.3, 10.3, 12.3, 13, 18.2, 17.3};

} // namespace

void CReport_MehParamPage::Add(CWorkbook *document, int n, const TULin *segments, const CReportContext &context)
{
    CWorkbook &book = *document;
    book.addSheet(kSheet);
    CReportFrame::header(book, *this, context, 1, 7, QString::fromUtf8(kTitle), 8);
    for (int c = 0; c < 7; ++c)
        book.setColumnWidth(c + 1, kWidths[c]);

    const CCellFormat &caption = format(1);
    const CCellFormat &value = format(2);
    n = CReportFrame::segmentCount(n);
    for (int i = 0; i < n; ++i) {
        const TULin &s = segments[i];
        // Blocks start six rows apart but fill five, which leaves an empty row between them:
        // segment 0 takes rows 4 to 8, segment 1 starts at row 10.
        const int r = 4 + 6 * i;
        book.mergeCells(r, 1, r, 7);
        book.write(r, 1, QStringLiteral("Наименование участка: ") + context.segmentName(i));

        book.setRowHeight(r + 1, 50);
        for (int c = 0; c < 7; ++c)
            book.write(r + 1, c + 1, QString::fromUtf8(kWireCaptions[c]), caption);
        book.write(r + 2, 1, s.Lgu, value);
        // The ice wall lies on both sides of the wire, so it counts twice: a wire of 2.4 with a
        // wall of 1 gives 4.4.
        book.write(r + 2, 2, 2 * s.bg + s.dpr, value);
        book.write(r + 2, 3, s.bg, value);
        book.write(r + 2, 4, s.gamma, value);
        book.write(r + 2, 5, CReportFrame::wireText(s), value);
        book.write(r + 2, 6, s.length, value);
        book.write(r + 2, 7, context.spanLength, value);

        book.setRowHeight(r + 3, 70);
        for (int c = 0; c < 7; ++c)
            book.write(r + 3, c + 1, QString::fromUtf8(kLoadCaptions[c]), caption);
        book.write(r + 4, 1, context.sag, value);
        // The load list may be shorter than the run, so the index is checked for every segment.
        if (i < context.wightLoadOut.size()) {
            const TWightLoadOut &w = context.wightLoadOut[i];
            const double loads[] = {w.Lw, w.mw, w.mi, w.mt, w.Mspan, w.p};
            for (int c = 0; c < 6; ++c)
                book.write(r + 4, c + 2, loads[c], value);
        } else {
            // Ticked after a run made without it: no load to show.
            for (int c = 0; c < 6; ++c)
                book.writeBlank(r + 4, c + 2, value);
        }
    }
    // Adding this sheet made it the selected one, and it would stay so without this call.
    book.selectSheet(CReportFrame::kReportSheet);
}
