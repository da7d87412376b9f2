/*
 * Carries a report from the empty workbook to its outcome. A writer calls open, fills the selected
 * sheet through the helpers here, and ends with finish, which may add the mechanical sheet and
 * then saves. CSegmentChecks runs beside the table and gathers the lines that messages writes
 * below it. Frame and checks hold only references to the context, and the frame also one to the
 * style, so these must outlive them.
 */
#include "reports/creportframe.h"

#include "common/wholefile.h"
#include "common/textutil.h"
#include "reports/creport_mehparampage.h"

#include <QDir>

const QString CReportContext::kNotSave = QStringLiteral("notsave");
const QString CReportOutcome::kFailureTitle = QStringLiteral("Ошибка файла");
const QString CReportFrame::kReportSheet = QStringLiteral("Отчет");
const QString CReportFrame::kInterrupted = QStringLiteral("Расчет прерван");

// ---------------------------------------------------------------- context

QString CReportContext::lineText() const
{
    return QStringLiteral("ВЛ ") + lineVoltage + QStringLiteral(" кВ ") + lineName;
}

QString CReportContext::segmentName(int i) const
{
    // value() gives an empty string for an index past the end, where operator[] would not be
    // allowed.
    return segmentNames.value(i);
}

bool CReportContext::interrupted(int i) const
{
    // Segments count from 0 and flags from 1, so segment 0 reads element 1. Past the end value()
    // gives 0, which means not interrupted.
    return interruptFlags.value(i + 1) == 1;
}

QString CReportContext::maxTimeText() const
{
    // As QString::number(maxTime, 'g', 6), and never "nan" in a workbook.
    return Text::num(maxTime);
}

QString CReportContext::nominTimeText() const
{
    return Text::num(nominTime);
}

QString CReportOutcome::failureText() const
{
    return WholeFile::failure(path, error);
}

// ---------------------------------------------------------------- frame

CReportFrame::CReportFrame(const CReportContext &context, const CReport_Style &style) : ctx(context), style(style)
{
}

bool CReportFrame::open()
{
    // Has to come before anything else: "notsave" is a marker in the path field, and save would
    // take it for a file name.
    if (ctx.notSave())
        return false;
    workbook.addSheet(kReportSheet);
    return true;
}

CReportOutcome CReportFrame::notSaved() const
{
    CReportOutcome out;
    out.result = CReportOutcome::NotSaved;
    out.path = ctx.path;
    return out;
}

void CReportFrame::header(int firstColumn, int lastColumn, const QString &title, int row2LastColumn)
{
    header(workbook, style, ctx, firstColumn, lastColumn, title, row2LastColumn);
}

void CReportFrame::header(CWorkbook &book, const CReport_Style &style, const CReportContext &context,
                          int firstColumn, int lastColumn, const QString &title, int row2LastColumn)
{
    book.mergeCells(1, firstColumn, 1, lastColumn);
    book.write(1, firstColumn, title, style.format(0));
    // The default 0 for row2LastColumn loses against lastColumn, so both rows end alike; the
    // mechanical sheet passes 7 and 8 and gets row 2 merged to column 8.
    book.mergeCells(2, firstColumn, 2, qMax(lastColumn, row2LastColumn));
    book.write(2, firstColumn, context.lineText(), style.format(0));
}

void CReportFrame::label(int row, int firstColumn, int lastMergedColumn, const QString &text)
{
    workbook.mergeCells(row, firstColumn, row, lastMergedColumn);
    workbook.write(row, firstColumn, text, style.format(6));
}

void CReportFrame::tableHeader(int row, int firstColumn, const QStringList &first, const QStringList &second,
                               const QList<double> &widths, bool framedLeft)
{
    workbook.setRowHeight(row, 28);
    workbook.setRowHeight(row + 1, 28);
    // The first list sets the number of columns. The other two are read with value(), so a shorter
    // one yields an empty text or a width of 0 instead of an access past its end.
    const int count = first.size();
    for (int c = 0; c < count; ++c) {
        const int column = firstColumn + c;
        const bool left = framedLeft && c == 0;
        const bool right = c + 1 == count;
        workbook.setColumnWidth(column, widths.value(c));
        // The right end is tested first, so a table of one column takes the right-end formats even
        // when framed at the left. Six columns framed at the left get 11, four times 9, and 13.
        workbook.write(row, column, first[c], style.format(right ? 13 : left ? 11 : 9));
        workbook.write(row + 1, column, second.value(c), style.format(right ? 21 : left ? 16 : 15));
    }
}

void CReportFrame::segmentTitle(int row, int firstColumn, int lastColumn, int i)
{
    // The format goes to the merge as well as to the text, so that the frame covers the whole row
    // and not just its first cell.
    workbook.mergeCells(row, firstColumn, row, lastColumn, style.format(24));
    workbook.write(row, firstColumn, QStringLiteral("Наименование участка: ") + ctx.segmentName(i), style.format(24));
}

void CReportFrame::numbers(int row, int firstColumn, const QList<double> &values, const CCellFormat &cellFormat,
                           const CCellFormat &lastFormat)
{
    for (int c = 0; c < values.size(); ++c)
        workbook.write(row, firstColumn + c, values[c], c + 1 == values.size() ? lastFormat : cellFormat);
}

void CReportFrame::timeCell(int row, int column, double time, const TULin &segment, const CCellFormat &cellFormat,
                            bool interrupted)
{
    // The order of the tests matters: a time of 0 also counts as outside the limits, so an
    // ice-free or interrupted segment tested later would read "Более …". With a stop at 240
    // minutes, a maxTime of 300 gives "Более 240" and a maxTime of 200 gives "Более 200".
    if (nothingToMelt(segment))
        workbook.write(row, column, QStringLiteral("Плавки нет"), cellFormat);
    else if (interrupted)
        workbook.write(row, column, kInterrupted, cellFormat);
    else if (ctx.timeOutside(time))
        workbook.write(row, column,
                       QStringLiteral("Более ") + (ctx.stoppedShort() ? Text::num(ctx.stopTime) : ctx.maxTimeText()),
                       cellFormat);
    else
        workbook.write(row, column, time, cellFormat);
}

void CReportFrame::messages(int row, int column, const QStringList &lines)
{
    for (int k = 0; k < lines.size(); ++k)
        workbook.write(row + k, column, lines[k]);
}

QString CReportFrame::addSheet(const QString &wanted)
{
    // Excel's limit for the length of a sheet name.
    constexpr int kMaxName = 31;
    QString base = wanted;
    for (QChar &c : base)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    // Excel refuses an apostrophe as the first or last character of a sheet name but takes it in
    // between.
    if (base.startsWith(QLatin1Char('\'')))
        base[0] = QLatin1Char('_');
    if (base.endsWith(QLatin1Char('\'')))
        base[base.size() - 1] = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("_");
    QString name = base.left(kMaxName);
    // Relies on addSheet returning false for a name already in use; the numbering starts at 2
    // because the first sheet keeps the plain name.
    for (int k = 2; !workbook.addSheet(name); ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        // The base is cut again to make room for the suffix: " (2)" leaves 27 characters of it, "
        // (10)" leaves 26.
        name = base.left(kMaxName - suffix.size()) + suffix;
    }
    return name;
}

CReportOutcome CReportFrame::finish(int n, const TULin *segments)
{
    // Comes last because the page adds a sheet of its own to the same workbook, and it must be
    // there before the save.
    if (ctx.mechanicalSheet) {
        CReport_MehParamPage page;
        page.Add(&workbook, n, segments, ctx);
    }
    return save();
}

CReportOutcome CReportFrame::save()
{
    CReportOutcome out;
    // Set whether or not the save succeeds, since failureText names the path together with the
    // reason.
    out.path = ctx.path;
    out.result = workbook.saveAs(ctx.path, &out.error) ? CReportOutcome::Written : CReportOutcome::Failed;
    return out;
}

QString CReportFrame::wireText(const TULin &lin)
{
    return QString::number(lin.p_count) + QStringLiteral("x ") + lin.name;
}

int CReportFrame::segmentCount(int n)
{
    // A negative count becomes 0 and the segment loops do not run; a count above kMaxLineSegments
    // is cut to it.
    return qBound(0, n, kMaxLineSegments);
}

bool CReportFrame::nothingToMelt(const TULin &segment)
{
    // Written as negated comparisons so that NaN, for which every comparison is false, counts as
    // nothing to melt too.
    return !(segment.Lgu > 0) || !(segment.bg > 0);
}

// ---------------------------------------------------------------- checks

void CSegmentChecks::add(int i, const QString &line)
{
    // The header line is written once per segment, so all checks of one segment must be made
    // before those of the next; a later line would land under another segment's header.
    if (!headed.contains(i)) {
        headed.insert(i);
        out << QStringLiteral("Участок ") + ctx.segmentName(i) + QStringLiteral(" содержит следующие ошибки:");
    }
    out << line;
}

void CSegmentChecks::current(int i, double current, double maxCurrent)
{
    // A current equal to the permissible one gives no message.
    if (current > maxCurrent)
        add(i, QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода."));
}

void CSegmentChecks::interruptionAndTime(int i, double time, bool nothingToMelt, bool interruptedHere)
{
    interruption(i, interruptedHere);
    // Only interruptedHere holds the time line back, not the context's flag: a flagged segment
    // with a time of 500 against a maxTime of 300 gets both lines.
    if (!nothingToMelt && !interruptedHere && ctx.timeOutside(time))
        timeOutside(i);
}

void CSegmentChecks::interruption(int i, bool here)
{
    if (here || ctx.interrupted(i))
        add(i, QStringLiteral("- Расчет прерван пользователем"));
}

void CSegmentChecks::timeOutside(int i)
{
    // Stopped before the maximal time, the run cannot tell whether the
    // melting would have ended within it.
    if (ctx.stoppedShort()) {
        // arg() replaces both places marked %1 with the same number.
        const QString stop = Text::num(ctx.stopTime);
        add(i, QStringLiteral("- Расчет остановлен через %1 минут: время плавки более %1 минут.").arg(stop));
        return;
    }
    add(i, QStringLiteral("- Время плавки выходит за допустимый диапазон (более ") + ctx.maxTimeText()
               + QStringLiteral(" минут)."));
}
