#include "reports/creport_dc_combo.h"

#include "engine/craspg.h"
#include "reports/cdcreportsheet.h"
#include "reports/creport.h"
#include "reports/creportframe.h"

#include <vector>

CReportOutcome CReport_DC_Combo::CreateOutXls(const CReportContext &context, int n,
                                              const QList<QList<TULin>> &segmentLists, const TPG *pg,
                                              const QList<TREZ_PG_AC> &acResults, const QStringList &names,
                                              const QStringList &messages)
{
    Q_UNUSED(acResults)
    Q_UNUSED(names)
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    const QList<TULin> first = segmentLists.value(0);
    n = qMin(CReportFrame::segmentCount(n), first.size());
    const std::vector<TULin> lin(first.begin(), first.begin() + n);
    CDcReportSheet sheet(frame, n, lin.data());
    sheet.header(42);

    // The run's kind decides installation 2's powers and k; either scheme of
    // the combination brings its earthing and its second voltage.
    const int kind1 = CRasPG::schemeByKey(context.scheme1.code);
    const int kind2 = CRasPG::schemeByKey(context.scheme2.code);
    const bool haveResult = !Report.listRezPG.isEmpty() && !Report.listRezPGPoln.isEmpty();
    // With rectifier installations the run leaves the uncontrolled pass and
    // then the controlled one, whose regime the feeding rows show: the last
    // entry is the melting the report is about.
    const TREZ_PG rez = haveResult ? Report.listRezPG.last() : TREZ_PG();
    const TREZ_PG_POLN poln = haveResult ? Report.listRezPGPoln.last() : TREZ_PG_POLN();
    CDcReportSheet::Feeding feeding;
    feeding.pg = pg ? pg[0] : TPG();
    feeding.regime1 = Report.listRegim1.value(1);
    feeding.regime2 = Report.listRegim2.value(1);
    feeding.kind = feeding.pg.kind;
    feeding.secondVoltage = CDcReportSheet::bothSubstations(kind1) || CDcReportSheet::bothSubstations(kind2);
    feeding.earthed = CDcReportSheet::earthed(kind1) || CDcReportSheet::earthed(kind2);
    feeding.schemeText = QStringLiteral("Комбинированная плавка");
    feeding.message = CDcReportSheet::message(messages);
    feeding.rez = haveResult ? &rez : nullptr;
    if (!sheet.feeding(5, feeding))
        return frame.save();
    if (!haveResult)
        return frame.finish(n, lin.data());

    // One block per scheme: the first cycle, and the last one when more ran.
    const int nc = CDcReportSheet::cycles(rez);
    const int blocks = qMin(nc, 2);
    const int shown[2] = {0, nc - 1};
    const QString descriptions[2] = {context.scheme1.description, context.scheme2.description};
    const int m = 6 * blocks;
    sheet.titles(14);
    for (int j = 0; j < blocks; ++j)
        sheet.steadyBlock(16 + 6 * j, j + 1, shown[j], rez, poln, &descriptions[j], CCellFormat());
    sheet.initialValues(m + 16, poln, {poln.legA[1], poln.legB[1], poln.legC[1]}, 0.01);

    const CDcReportSheet::TableFormats table{10, 18, false};
    sheet.segmentTable(m + 22, rez, poln, table);
    for (int j = 0; j < blocks; ++j)
        sheet.cycleBlock(m + 36 + 6 * j, j + 1, shown[j], rez, poln, table);
    sheet.errors(m + 37 + 6 * blocks, rez, poln);
    return frame.finish(n, lin.data());
}
