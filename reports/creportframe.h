#pragma once

#include "reports/creport_style.h"
#include "reports/creportcontext.h"
#include "reports/cworkbook.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The part every report writer shares: the workbook with its sheet "Отчет",
// the header block, label rows, the time cell, the message list, and at the
// end the mechanical-load sheet and the save. A writer makes one for its one
// call:
//     CReportFrame frame(context, *this);
//     if (!frame.open())
//         return frame.notSaved();
//     ... its own layout on frame.book() ...
//     return frame.finish(n, lin);
class CReportFrame
{
public:
    static const QString kReportSheet; // "Отчет"

    CReportFrame(const CReportContext &context, const CReport_Style &style);

    // Makes the workbook with "Отчет" added and selected; false for
    // "notsave", after which nothing is made and nothing may be written.
    bool open();
    // The outcome of a report that ended at "notsave".
    CReportOutcome notSaved() const;

    CWorkbook &book() { return workbook; }
    const CReportContext &context() const { return ctx; }
    const CCellFormat &format(int k) const { return style.format(k); }

    // Rows 1 and 2: firstColumn to lastColumn merged plain (row 2 to
    // row2LastColumn when that is greater), the title and the line text in
    // format 0 in the first column.
    void header(int firstColumn, int lastColumn, const QString &title, int row2LastColumn = 0);
    static void header(CWorkbook &book, const CReport_Style &style, const CReportContext &context, int firstColumn,
                       int lastColumn, const QString &title, int row2LastColumn = 0);
    // A label row: firstColumn to lastMergedColumn merged plain, the label in
    // the first column in format 6.
    void label(int row, int firstColumn, int lastMergedColumn, const QString &text);
    // The two header rows of a table from firstColumn on, one text per
    // column: height 28, formats 9 and 15 inside, 13 and 21 at the right
    // end, 11 and 16 at the left end when the table is framed there; each
    // column gets its width.
    void tableHeader(int row, int firstColumn, const QStringList &first, const QStringList &second,
                     const QList<double> &widths, bool framedLeft = false);
    // The first row of segment i's block: firstColumn to lastColumn merged in
    // format 24 with the segment's name.
    void segmentTitle(int row, int firstColumn, int lastColumn, int i);
    // Numbers side by side from firstColumn on, the last one in lastFormat.
    void numbers(int row, int firstColumn, const QList<double> &values, const CCellFormat &cellFormat,
                 const CCellFormat &lastFormat);
    // A segment's melting time: "Плавки нет" when the segment has nothing
    // to melt, else kInterrupted when the user cut its melting short, else
    // "Более " + maxTime when outside what the settings allow, else the
    // number.
    void timeCell(int row, int column, double time, const TULin &segment, const CCellFormat &cellFormat,
                  bool interrupted = false);
    // The time cell of a melting the user cut short: it has no time.
    static const QString kInterrupted; // "Расчет прерван"
    // The gathered lines, one per row from row down, plain.
    void messages(int row, int column, const QStringList &lines);

    // Adds a sheet named as near to `wanted` as the file allows (characters
    // it refuses become "_", cut to 31 characters, " (2)", " (3)" … when a
    // sheet has that name) and selects it; returns the name it got.
    QString addSheet(const QString &wanted);

    // The mechanical-load sheet of the first n segments when the context
    // asks for it, then the save.
    CReportOutcome finish(int n, const TULin *segments);
    // The save alone.
    CReportOutcome save();

    // The wires of a phase as the tables show them: "2x АС-240/32".
    static QString wireText(const TULin &lin);
    // The run's segment count as far as its arrays reach.
    static int segmentCount(int n);
    // No iced length or no ice wall: the segment has no melting time, and
    // none can be outside the limits.
    static bool nothingToMelt(const TULin &segment);

private:
    const CReportContext &ctx;
    const CReport_Style &style;
    CWorkbook workbook;
};

// The messages about segments that need attention, gathered while a table's
// segment blocks are written: per segment one header line before its first
// message. Each table (each pass of a combined report) keeps its own.
class CSegmentChecks
{
public:
    explicit CSegmentChecks(const CReportContext &context) : ctx(context) {}

    // After the current column: a melting current above the permissible.
    void current(int i, double current, double maxCurrent);
    // Just before the time cell: the user interrupted the segment (in this
    // run, or here: cut short in the table's own pass), and a time outside
    // what the settings allow (never for a segment with nothing to melt, nor
    // for one cut short here: it has no time).
    void interruptionAndTime(int i, double time, bool nothingToMelt, bool interruptedHere = false);
    // The checks one by one, for the reports that ask them in another order.
    void interruption(int i, bool here = false);
    // The time line whatever the time: the caller has found it outside.
    void timeOutside(int i);

    const QStringList &lines() const { return out; }

private:
    void add(int i, const QString &line);

    const CReportContext &ctx;
    QSet<int> headed;
    QStringList out;
};
