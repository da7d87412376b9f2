#include "reports/creport_dc_auto.h"

#include "engine/craspg.h"
#include "reports/cdcreportsheet.h"
#include "reports/creport.h"
#include "reports/creportframe.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kVariants = 4;
constexpr int kFirstSummaryRow = 5;
constexpr int kSummaryRows = 5;

const char *const kSummaryCaptions[kVariants] = {
    "Время плавки неуправляемой ВУ и нормальными условиями охлаждения провода, мин:",
    "Время плавки управляемой ВУ и нормальными условиями охлаждения провода, мин:",
    "Время плавки неуправляемой ВУ и наихудшими условиями охлаждения провода, мин:",
    "Время плавки управляемой ВУ и наихудшими условиями охлаждения провода, мин:",
};
const char *const kBlockCaptions[kVariants] = {
    "Неуправляемая ВУ, нормальные условия охлаждения провода",
    "Управляемая ВУ, нормальные условия охлаждения провода",
    "Неуправляемая ВУ, наихудшие условия охлаждения провода",
    "Управляемая ВУ, наихудшие условия охлаждения провода",
};

// The melting time of a variant: the longest cycle, each cycle as long as
// its slowest segment; a segment beyond the maximal time (the engine's -1)
// puts the whole variant beyond it, one whose cycle the user cut short
// leaves it without a time. Every segment is judged, those after an
// unmelted one too.
struct MeltingTime
{
    double minutes = 0;
    bool beyondLimit = false;
    bool interrupted = false;
    bool overRequired = false; // a segment melts longer than required

    // A segment that did not melt within the time the engineer allowed
    // fails the requirements as surely as one slower than the required hour,
    // whatever that maximal time is.
    bool failsRequirements() const { return beyondLimit || overRequired; }
};

MeltingTime meltingTime(const TREZ_PG &rez, int n)
{
    MeltingTime out;
    for (int c = 0; c < CDcReportSheet::cycles(rez); ++c) {
        for (int i = 0; i < n; ++i) {
            const double t = rez.time[c][i];
            if (CDcReportSheet::cutShort(rez, c, i))
                out.interrupted = true;
            else if (t == -1)
                out.beyondLimit = true;
            else if (t > CReport_DC_Auto::kRequiredTime)
                out.overRequired = true;
            if (t > out.minutes)
                out.minutes = t;
        }
    }
    return out;
}

// A variant that harms a wire: a segment whose wires carry more than their
// permissible current (its sheet warns of that too), or whose wire ends a
// shown cycle above its maximal temperature.
bool overloaded(const TREZ_PG &rez, const TREZ_PG_POLN &poln, const TULin *lin, int n)
{
    for (int i = 0; i < n; ++i) {
        if (CDcReportSheet::segmentWireCurrent(lin[i], poln) > rez.maxCurrent[i])
            return true;
        for (int c = 0; c < CDcReportSheet::cycles(rez); ++c) {
            const double hottest = std::max({poln.tempA[c][i], poln.tempB[c][i], poln.tempC[c][i]});
            if (hottest > lin[i].maxTempInLongTime)
                return true;
        }
    }
    return false;
}

// The whole minutes of the maximal time, as the summary shows the limit.
// The settings are read from the database unbounded: a time beyond the
// integers is written out rather than converted.
QString wholeMinutes(double maxTime)
{
    return std::isfinite(maxTime) ? QString::number(std::trunc(maxTime), 'f', 0) : QStringLiteral("0");
}

} // namespace

CReportOutcome CReport_DC_Auto::CreateOutXls(const CReportContext &context, int n,
                                             const QList<QList<TULin>> &segmentLists, const TPG *feed,
                                             const QList<TREZ_PG> &results, const QList<TREZ_PG_POLN> &fullResults,
                                             const QStringList &names, const QStringList &messages)
{
    CReportFrame frame(context, *this);
    if (!frame.open())
        return frame.notSaved();
    CWorkbook &book = frame.book();
    n = CReportFrame::segmentCount(n);
    const TPG pg = feed ? feed[0] : TPG();

    frame.header(1, 8, QStringLiteral("Расчет параметров плавки гололеда"));
    book.setColumnWidth(1, 83);
    book.setColumnWidth(2, 10);
    book.setColumnWidth(4, 30);

    // A run that stopped leaves its last scheme incomplete: only whole
    // schemes are written.
    const int schemes = std::min({int(names.size()) / 2, int(segmentLists.size()), int(results.size()) / kVariants,
                                  int(fullResults.size()) / kVariants, int(Report.listRegim1.size()) / kVariants,
                                  int(Report.listRegim2.size()) / kVariants});
    // Blocks of more than four segments are wider than nine columns.
    const int spacing = std::max(9, 2 * n + 1);

    double minimum = 1000000;
    int minimumRow = 0;
    std::vector<TULin> lin;
    for (int k = 0; k < schemes && segmentLists.at(k).size() >= 2 * n; ++k) {
        const QString code = names.at(2 * k);
        const QString description = names.at(2 * k + 1);
        const int kind = CRasPG::schemeByKey(code);
        const int sr = kFirstSummaryRow + kSummaryRows * k;

        book.selectSheet(CReportFrame::kReportSheet);
        book.write(sr - 1, 1, "Схема плавки:", format(0));
        book.write(sr - 1, 2, description);
        book.write(sr - 1, 7, code);
        const QString sheetName = frame.addSheet(code);

        for (int j = 0; j < kVariants; ++j) {
            const int entry = kVariants * k + j;
            const TREZ_PG &rez = results.at(entry);
            const TREZ_PG_POLN &poln = fullResults.at(entry);
            const QString message = messages.value(entry);
            // Normal cooling, then worst; the controlled variant takes the
            // records of the uncontrolled one before it.
            const QList<TULin> &records = segmentLists.at(k);
            const int first = j < 2 ? 0 : n;
            lin.assign(records.begin() + first, records.begin() + first + n);

            // The summary row.
            book.selectSheet(CReportFrame::kReportSheet);
            const int row = sr + j;
            book.write(row, 1, kSummaryCaptions[j], format(6));
            if (!message.isEmpty()) {
                book.write(row, 4, message, format(3));
            } else {
                const MeltingTime time = meltingTime(rez, n);
                // A variant that fails the requirements (too slow, or
                // overloading a wire) is never the one to choose, however
                // fast it melts: the mark would replace the words that say so.
                const bool fails = time.failsRequirements() || overloaded(rez, poln, lin.data(), n);
                if (fails)
                    book.write(row, 4, "Не соответствует требованиям", format(3));
                if (time.beyondLimit) {
                    book.write(row, 2, QStringLiteral("Более %1 минут").arg(wholeMinutes(context.maxTime)));
                } else if (time.interrupted) {
                    // No time of its own, so no candidate for the shortest.
                    book.write(row, 2, CReportFrame::kInterrupted);
                } else {
                    book.write(row, 2, time.minutes);
                    // Equal times keep the earlier variant.
                    if (!fails && time.minutes > 0 && time.minutes < minimum) {
                        minimum = time.minutes;
                        minimumRow = row;
                    }
                }
            }

            // The variant's block on the scheme's sheet: the direct-current
            // report one row lower, its caption in row 3.
            book.selectSheet(sheetName);
            const int b = 1 + spacing * j;
            CDcReportSheet sheet(frame, n, lin.data(), b);
            sheet.header(43);
            book.write(3, b, kBlockCaptions[j], format(0));

            CDcReportSheet::Feeding feeding;
            feeding.pg = pg;
            feeding.regime1 = Report.listRegim1.at(entry);
            feeding.regime2 = Report.listRegim2.at(entry);
            feeding.kind = kind;
            feeding.secondVoltage = CDcReportSheet::bothSubstations(kind);
            feeding.voltage2FromRegime2 = true;
            feeding.systemOfSubstation2 = feeding.secondVoltage;
            // The other variants of the sheet share these rows.
            feeding.hideRegimeRows = false;
            feeding.earthed = CDcReportSheet::earthed(kind);
            feeding.schemeText = description;
            feeding.message = message;
            feeding.rez = &rez;
            if (!sheet.feeding(5, feeding))
                continue;

            sheet.cycleResults(14, rez, poln, {poln.legA[1], poln.legB[1], poln.legC[1]}, format(6), true);
        }
    }

    book.selectSheet(CReportFrame::kReportSheet);
    // No variant qualified: nothing is the shortest.
    if (minimumRow > 0)
        book.write(minimumRow, 4, "Минимальное время плавки", format(4));
    return frame.finish(int(lin.size()), lin.data());
}
