#pragma once

#include "engine/calcrecords.h"
#include "engine/dcrecords.h"
#include "reports/creportframe.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sheet "Отчет" of a direct-current melting as the single-scheme and the
// combined report share it: the feeding rows with the supply regime, the
// blocks of steady and initial currents, the segment table with a block per
// cycle, and the error list. Each report places the pieces in rows of its own
// and picks the few formats in which the two differ; every piece takes its
// first row. Made for one report, on its frame and its n segments.
class CDcReportSheet
{
public:
    // What the feeding rows show.
    struct Feeding
    {
        TPG pg;                        // first scheme record of the run
        tTYPE_Regim regime1;           // computed regimes of installations 1 and 2
        tTYPE_Regim regime2;
        int kind = -1;                 // the run's scheme kind: installation 2's powers, k, halves
        bool secondVoltage = false;    // the voltage of installation 2 is shown
        bool voltage2FromRegime2 = false; // it is the regime's when regime 2 (not 1) has a power
        bool systemOfSubstation2 = true;  // Xsys2 is shown beside it
        bool hideRegimeRows = true;    // rows of a regime not computed are hidden
        bool earthed = false;          // the earthing resistances are shown
        QString schemeText;            // the scheme row
        QString message;               // of the supply-regime calculation; empty: none
        const TREZ_PG *rez = nullptr;  // melting powers of a run without regime; none: left empty
    };

    // Where the segment tables of the two reports differ.
    struct TableFormats
    {
        int numberHead;   // merge format of the row of segment numbers
        int measured;     // format of weather, currents, temperatures and the time
        bool tempRow;     // the row of the maximal permissible wire temperature
    };

    // The sheet's columns start at firstColumn: a report with several blocks
    // side by side places each one there (rows stay as given).
    CDcReportSheet(CReportFrame &frame, int n, const TULin *lin, int firstColumn = 1);

    // Scheme kinds fed from both substations, and with a path through the earth.
    static bool bothSubstations(int kind);
    static bool earthed(int kind);
    // The run's cycle count as far as the records reach.
    static int cycles(const TREZ_PG &rez);
    // Segment i had not melted in cycle c when the user interrupted it: no
    // time, and none beyond the limit.
    static bool cutShort(const TREZ_PG &rez, int c, int i);
    // The message of the supply-regime calculation: the second entry of the
    // list, empty when there is none.
    static QString message(const QStringList &messages);

    // Rows 1 to 3 merged A:H, the title and the line text; width of A, B to G 9.5.
    void header(double widthA);
    // Rows top to top + 8. False when a message stops the report: it then
    // stands in row top + 6 and nothing more belongs on the sheet.
    bool feeding(int top, const Feeding &f);
    // "Расчетные параметры плавки гололеда" and "Установившиеся значения".
    void titles(int row);
    // The steady currents of cycle c under the title number, with a row of
    // the scheme's description first when one is given.
    void steadyBlock(int row, int title, int c, const TREZ_PG &rez, const TREZ_PG_POLN &poln,
                     const QString *scheme, const CCellFormat &legLabels);
    // The initial currents, leg and earth labels in their format; the earth
    // row takes earthHeight when there is no earth current.
    void initialValues(int row, const TREZ_PG_POLN &poln, const QList<double> &perWire, double earthHeight,
                       const CCellFormat &labels = CCellFormat());
    // Captions and per-segment rows of the segment table.
    void segmentTable(int row, const TREZ_PG &rez, const TREZ_PG_POLN &poln, const TableFormats &f);
    // Temperatures and times of cycle c under the title number.
    void cycleBlock(int row, int title, int c, const TREZ_PG &rez, const TREZ_PG_POLN &poln,
                    const TableFormats &f);
    // The segments that need attention, from row down. A time beyond the
    // limit is one the run marks -1 in any cycle, and with
    // firstCycleOverLimit also a first-cycle time above maxTime.
    void errors(int row, const TREZ_PG &rez, const TREZ_PG_POLN &poln, bool firstCycleOverLimit = false);
    // The results as the single-scheme report lays them out from row top
    // down, every cycle shown: the titles, a steady block per cycle (labels
    // in format 6), the initial values with the per-wire currents perWire,
    // the segment table with its temperature row, a block per cycle and the
    // errors.
    void cycleResults(int top, const TREZ_PG &rez, const TREZ_PG_POLN &poln, const QList<double> &perWire,
                      const CCellFormat &initialLabels, bool firstCycleOverLimit);

    // A current per wire of the segment with the fewest wires per phase, the
    // highest in the line; none without segments (a non-finite value leaves
    // its cell empty).
    double perWire(double current) const;
    // The greatest initial leg current in one wire of the segment; 0 for a
    // segment without a positive wire count.
    static double segmentWireCurrent(const TULin &segment, const TREZ_PG_POLN &poln);

private:
    // Two merged columns of a segment with its value in the left one.
    void pair(int row, int column, int mergeFormat, double value, const CCellFormat &valueFormat);
    void pair(int row, int column, int mergeFormat, const QString &text);
    void legRow(int row, const QString &caption, const QList<double> &currents, const CCellFormat &labels);
    void earthRow(int row, double current, const CCellFormat &labels);
    void cycleTitle(int row, int title, int lastColumn, const CCellFormat &mergeFormat);

    // Column x of the single report's layout (A = 1) in this sheet.
    int col(int x) const { return origin - 1 + x; }

    CReportFrame &frame;
    CWorkbook &book;
    int n;
    const TULin *lin;
    int origin;
};
