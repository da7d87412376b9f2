/*
 * Checks the workbooks that the report code writes by saving them and reading them back. In most
 * tests a ReportRun supplies a calculation's data, the test changes the parts it cares about, and
 * writeAc() saves the workbook; ReportBook then gives cells, styles, merges and sheet names for
 * comparison. The changes have to come before the write, since the write is what turns them into a
 * file. The formats test goes round ReportRun and writes cells straight through CWorkbook, sharing
 * one saved file between its data rows. Failed and cancelled saves are followed further, into
 * ReportUi::tell(), with a recorder standing by for message boxes.
 */
#include "engine/craspg.h"
#include "reports/creport.h"
#include "reports/creport_style.h"
#include "reports/creportframe.h"
#include "reports/creportui.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordingui.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportrun.h"
#include "tests/support/tempworkdir.h"

#include <QDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Title of the second sheet, as sheets() must return it. It is also the last argument of the
// ReportBook calls that read that sheet; calls without it read the report.
const QString kMech = QStringLiteral("Механические параметры");

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot named x_data() fills a
// table, and x() then runs once for each row of it.
class TestReportFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir formatsDir;
    // Null until formats() has saved its workbook, then kept for the remaining rows. It is
    // declared after formatsDir, so it is destroyed first, while the folder still exists.
    std::unique_ptr<ReportBook> formatsBook;

private slots:
    // Looks at the global Report before the other tests, which holds only while this slot is
    // declared first.
    void holderStartsEmpty()
    {
        QVERIFY(Report.listTULin.isEmpty());
        QVERIFY(Report.listNames.isEmpty());
        QVERIFY(Report.listRezPG.isEmpty());
        QVERIFY(Report.listRezPGPoln.isEmpty());
        QVERIFY(Report.listRezPGAC.isEmpty());
        QVERIFY(Report.listRegim1.isEmpty());
        QVERIFY(Report.listRegim2.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());
    }

    // Each format on a cell of its own, as openpyxl reads it back. "" stands
    // for a property left at its default.
    void formats_data()
    {
        // Format number, which also gives the cell: format k is read from A(k+1), so 0 is in A1
        // and 29 in A30.
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("v");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("borders"); // top, right, bottom, left
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("numfmt");

        const QString c = QStringLiteral("center"), l = QStringLiteral("left"), r = QStringLiteral("right");
        // The last name, no, is a null string. QString treats null and empty as equal, so it
        // matches a property that the reader gives as empty or leaves out.
        const QString t = QStringLiteral("thin"), m = QStringLiteral("medium"), no;
        const QString g = QStringLiteral("General"), two = QStringLiteral("#0.00"), one = QStringLiteral("#0.0");
        auto row = [](int k, bool bold, const QString &h, const QString &v, bool wrap, const QStringList &b,
                      const QString &fill, const QString &nf) {
            // The values go into the columns by position, so this chain must keep the order of the
            // addColumn() calls above.
            QTest::addRow("format %d", k) << k << bold << h << v << wrap << b << fill << nf;
        };
        const QStringList none{no, no, no, no}, thin4{t, t, t, t};
        row(0, true, c, no, false, none, no, g);
        row(1, false, c, c, true, thin4, no, g);
        // The grey fill with two decimals is the pair that mechanicalSheet() expects in the value
        // rows of its sheet.
        row(2, false, c, c, false, thin4, QStringLiteral("D9D9D9"), two);
        row(3, false, no, no, false, none, QStringLiteral("FF0000"), g);
        row(4, false, no, no, false, none, QStringLiteral("00FF00"), g);
        row(5, true, no, no, false, none, no, g);
        row(6, false, r, no, false, none, no, g);
        row(7, false, r, no, false, none, no, one);
        row(8, false, r, c, true, none, no, g);
        // Borders go clockwise from the top: format 9 has a medium top, thin right and bottom, and
        // no left edge.
        row(9, false, c, c, true, {m, t, t, no}, no, g);
        row(10, false, c, no, false, {m, t, t, t}, no, g);
        row(11, false, c, no, true, {m, t, t, m}, no, g);
        row(12, false, c, no, true, {t, t, t, m}, no, g);
        row(13, false, c, c, true, {m, m, t, no}, no, g);
        row(14, false, r, no, false, thin4, no, g);
        row(15, false, c, c, true, {no, t, m, no}, no, g);
        row(16, false, c, c, true, {no, t, m, m}, no, g);
        row(17, false, l, no, false, thin4, no, g);
        row(18, false, c, no, false, thin4, no, two);
        row(19, false, c, no, false, thin4, no, two);
        row(20, false, c, no, false, thin4, no, one);
        row(21, false, c, c, true, {no, m, m, no}, no, g);
        row(22, false, no, no, false, {t, t, t, no}, no, two);
        row(23, false, no, no, false, {t, t, t, m}, no, one);
        row(24, false, no, no, false, {t, m, t, m}, no, two);
        row(25, false, no, no, false, {t, m, t, t}, no, two);
        row(26, false, no, no, false, {t, t, m, no}, no, two);
        row(27, false, no, no, false, {t, m, m, no}, no, two);
        row(28, false, no, no, false, none, no, two);
        row(29, false, no, no, false, none, no, one);
    }

    void formats()
    {
        QFETCH(int, k);
        QFETCH(bool, bold);
        QFETCH(QString, h);
        QFETCH(QString, v);
        QFETCH(bool, wrap);
        QFETCH(QStringList, borders);
        QFETCH(QString, fill);
        QFETCH(QString, numfmt);

        // One workbook with all thirty, read once.
        if (!formatsBook) {
            // Declared before the workbook, so the style object is still alive when the workbook
            // using its formats is destroyed.
            const CReport_Style style;
            CWorkbook wb;
            wb.addSheet(QStringLiteral("Отчет"));
            // The loop runs up to kFormatCount, but formats are compared only where formats_data()
            // has a row, so a new format needs a row there too.
            for (int f = 0; f < CReport_Style::kFormatCount; ++f)
                wb.write(f + 1, 1, 1.5, style.format(f));
            QString err;
            const QString path = formatsDir.filePath(QStringLiteral("formats.xlsx"));
            // A failed save leaves the function here with formatsBook still null, so the next row
            // tries to save again instead of reading a missing file.
            QVERIFY2(wb.saveAs(path, &err), qPrintable(err));
            formatsBook.reset(new ReportBook(path));
        }
        const ReportBook *book = formatsBook.get();
        // Checked for each row, because a book that was saved but did not load stays in
        // formatsBook and has no styles worth comparing.
        QVERIFY2(book->loaded(), qPrintable(book->error()));
        const QJsonObject s = book->style(QStringLiteral("A%1").arg(k + 1));
        QCOMPARE(s[QStringLiteral("bold")].toBool(), bold);
        QCOMPARE(s[QStringLiteral("h")].toString(), h);
        QCOMPARE(s[QStringLiteral("v")].toString(), v);
        QCOMPARE(s[QStringLiteral("wrap")].toBool(), wrap);
        // Collected in the order of the borders column, so the two lists can be compared whole.
        const QStringList got{s[QStringLiteral("top")].toString(), s[QStringLiteral("right")].toString(),
                              s[QStringLiteral("bottom")].toString(), s[QStringLiteral("left")].toString()};
        QCOMPARE(got, borders);
        QCOMPARE(s[QStringLiteral("fill")].toString(), fill);
        QCOMPARE(s[QStringLiteral("numfmt")].toString(), numfmt);
        // No format sets a font: every cell keeps the default size.
        QCOMPARE(s[QStringLiteral("size")].toDouble(), 11.0);
    }

    // A cancelled save dialog: nothing is made, whatever the writer.
    void notSaveWritesNothing()
    {
        TempWorkDir dir;
        // kNotSave takes the place of a file path, so the writer is called in the usual way and
        // has to notice the cancellation itself.
        ReportRun run(CRasPG::c3FKz, 2, CReportContext::kNotSave);
        run.ctx.mechanicalSheet = true;
        CReportOutcome ac = run.writeAc(2);
        QCOMPARE(ac.result, CReportOutcome::NotSaved);
        QVERIFY(!ac.written());
        // The run was built for c3FKz, so its first entry is switched to cTZW before the same data
        // goes through writeTr().
        run.pg[0].kind = CRasPG::cTZW;
        CReportOutcome tr = run.writeTr(2);
        QCOMPARE(tr.result, CReportOutcome::NotSaved);
        // Hidden entries are listed as well, so a leftover temporary file with a dot name would
        // also fail the test.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void saveFailureIsTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason"); // empty: any
        // Nothing here creates the output folder. The plain.txt of the next row is made by
        // saveFailureIsTold() as an ordinary empty file, so it cannot serve as a folder.
        QTest::addRow("missing folder") << QStringLiteral("output/tmp1.xlsx") << QString();
        QTest::addRow("folder is a file") << QStringLiteral("plain.txt/tmp1.xlsx") << QString();
        // Root writes anywhere on disk, but nobody makes files in /proc.
        QTest::addRow("folder refuses files") << QStringLiteral("/proc/tmp1.xlsx") << QString();
        // The system's reason in Russian, never libxlsxwriter's words.
        QTest::addRow("a full disk") << QStringLiteral("tmp1.xlsx") << QStringLiteral("Файл слишком велик");
    }

    void saveFailureIsTold()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        TempWorkDir dir;
        // Made for every row, though only one path goes through it. The relative paths rely on the
        // folder of TempWorkDir being the current one.
        QFile plain(dir.file(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        ReportRun run(CRasPG::c3FKz, 1, path);
        // Declared outside the block because the outcome is examined after the size limit has
        // gone.
        CReportOutcome out;
        {
            // A full disk is imitated by capping the size of files, which is why the expected
            // reason speaks of a file that is too large. Rows with no fixed reason get a null
            // pointer and no cap. The block ends the cap right after the write, before later steps
            // that may write files of their own.
            std::unique_ptr<FileSizeLimit> full(reason.isEmpty() ? nullptr : new FileSizeLimit(1000));
            out = run.writeAc(1);
        }
        QCOMPARE(out.result, CReportOutcome::Failed);
        // The path must survive the failure, since the message box names it.
        QCOMPARE(out.path, path);
        QVERIFY(!out.error.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(out.error, reason);
        // A save that breaks off halfway must not leave a partial workbook under the requested
        // name.
        QVERIFY(!QFile::exists(path));

        CRecordingUi ui;
        // The box is announced before tell() runs, and clean() checks afterwards that what
        // happened agrees with it. The text joins the path and the reason from the outcome, so
        // both have to reach the user.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка файла"),
                     QStringLiteral("Не удалось записать файл %1: %2").arg(path, out.error));
        QVERIFY(!ReportUi::tell(nullptr, out));
        QVERIFY2(ui.clean(), qPrintable(ui.report()));
    }

    // Only a failed save is told; the result window goes on with a written
    // workbook alone.
    void writtenAndCancelledAreNotTold()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 1, dir.file(QStringLiteral("r.xlsx")));
        // No box is announced to this recorder, so one shown for either outcome would fail the
        // checks at the end.
        CRecordingUi ui;
        const CReportOutcome out = run.writeAc(1);
        QCOMPARE(out.result, CReportOutcome::Written);
        // The result of tell() says whether there is a workbook to go on with: true for Written,
        // false for NotSaved and for Failed. A failure differs from a cancellation by its box, not
        // by this value.
        QVERIFY(ReportUi::tell(nullptr, out));
        run.ctx.path = CReportContext::kNotSave;
        QVERIFY(!ReportUi::tell(nullptr, run.writeAc(1)));
        QVERIFY(ui.boxes().isEmpty());
        QVERIFY2(ui.clean(), qPrintable(ui.report()));
    }

    // Covers the whole layout of the second sheet: a title in row 1, the line's name in row 2,
    // then a block of six rows per segment starting at rows 4, 10 and 16.
    void mechanicalSheet()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 3, dir.file(QStringLiteral("m.xlsx")));
        run.ctx.mechanicalSheet = true;
        // Most figures grow by one with the segment, so a block filled from the wrong entry shows
        // up. The values of mw and p are the same in all three and cannot reveal that.
        for (int i = 0; i < 3; ++i) {
            TWightLoadOut w;
            w.Lw = 250.7 + i;
            w.mw = 0.92;
            w.mi = 1.35 + i;
            w.mt = 2.27 + i;
            w.Mspan = 569.1 + i;
            w.p = 0.0123;
            run.ctx.wightLoadOut << w;
        }
        QVERIFY(run.writeAc(3).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{QStringLiteral("Отчет"), kMech}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));

        QCOMPARE(book.text(QStringLiteral("A1"), kMech),
                 QStringLiteral("Расчет параметров плавки гололеда (механические параметры)"));
        QCOMPARE(book.text(QStringLiteral("A2"), kMech), QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"));
        QVERIFY(book.style(QStringLiteral("A2"), kMech)[QStringLiteral("bold")].toBool());
        QCOMPARE(book.style(QStringLiteral("A1"), kMech)[QStringLiteral("h")].toString(), QStringLiteral("center"));
        const QStringList merged = book.merged(kMech);
        for (const char *range : {"A1:G1", "A2:H2", "A4:G4", "A10:G10", "A16:G16"})
            QVERIFY2(merged.contains(QLatin1String(range)), range);
        // Together with the loop above this makes the list exact: five merges, with no further one
        // allowed.
        QCOMPARE(merged.size(), 5);
        // Widths need not come back exactly. The tolerance is a seventh of a character, about one
        // pixel in the default font.
        const double widths[] = {12.3, 16.3, 10.3, 12.3, 13, 18.2, 17.3};
        for (int c = 0; c < 7; ++c)
            QVERIFY(qAbs(book.width(QString(QChar('A' + c)), kMech) - widths[c]) < 1 / 7.0);

        const QStringList wireCaptions{
            QStringLiteral("Длина гол. участка, км"), QStringLiteral("Диаметр г.м., см "),
            QStringLiteral("Толщина ст. гол., см"), QStringLiteral("Уд. Вес гол., г/cм3"),
            QStringLiteral("Тип провода"), QStringLiteral("Длина линии, км"),
            QStringLiteral("Расстояние между опорами в пролете, м")};
        const QStringList loadCaptions{
            QStringLiteral("Стрела провеса, м"), QStringLiteral("Длина участка провода между опорами, м"),
            QStringLiteral("Масса  метра провода, кг"), QStringLiteral("Масса метра гололёда, кг"),
            QStringLiteral("Масса метра провода с гололедом, кг"),
            QStringLiteral("Масса провода с гололедом в пролете, кг"),
            QStringLiteral("Приведенная нагрузка провода с гололёдом в пролете, г/м*мм2")};
        for (int i = 0; i < 3; ++i) {
            // Rows of a block: r the heading, r+1 captions, r+2 wire values, r+3 captions, r+4
            // loads, r+5 empty. For the third segment r is 16, so its loads are in row 20 and row
            // 21 must be empty.
            const int r = 4 + 6 * i;
            auto ref = [](char col, int row) { return QStringLiteral("%1%2").arg(QChar(col)).arg(row); };
            QCOMPARE(book.text(ref('A', r), kMech), QStringLiteral("Наименование участка: Участок %1-%2").arg(i + 1).arg(i + 2));
            QCOMPARE(book.height(r + 1, kMech), 50.0);
            QCOMPARE(book.height(r + 3, kMech), 70.0);
            QCOMPARE(book.height(r, kMech), 0.0);
            for (int c = 0; c < 7; ++c) {
                const char col = char('A' + c);
                QCOMPARE(book.text(ref(col, r + 1), kMech), wireCaptions[c]);
                QCOMPARE(book.text(ref(col, r + 3), kMech), loadCaptions[c]);
                for (int row : {r + 1, r + 3}) {
                    const QJsonObject s = book.style(ref(col, row), kMech);
                    QVERIFY(s[QStringLiteral("wrap")].toBool());
                    QCOMPARE(s[QStringLiteral("top")].toString(), QStringLiteral("thin"));
                }
                // Column E holds text in the first of these rows, yet it must carry the same fill
                // and number format as its neighbours.
                for (int row : {r + 2, r + 4}) {
                    const QJsonObject s = book.style(ref(col, row), kMech);
                    QCOMPARE(s[QStringLiteral("fill")].toString(), QStringLiteral("D9D9D9"));
                    QCOMPARE(s[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.00"));
                }
                QVERIFY(!book.has(ref(col, r + 5), kMech));
            }
            // The diameter in column B is two ice thicknesses plus the wire: 2 * 1.2 + 2.16 =
            // 4.56. The 0 only holds the place of column E, which is compared as text below.
            // QCOMPARE on doubles allows for rounding, so the sum need not match to the last bit.
            const double values[] = {10.5 + i, 2 * 1.2 + 2.16, 1.2, 0.9, 0, 20.0 + i, 250.5};
            for (int c = 0; c < 7; ++c)
                if (c != 4)
                    QCOMPARE(book.number(ref(char('A' + c), r + 2), kMech), values[c]);
            QCOMPARE(book.text(ref('E', r + 2), kMech), QStringLiteral("2x АС-240/32"));
            const TWightLoadOut &w = run.ctx.wightLoadOut[i];
            // The sag, 3.25, is one value for the whole run, while the other six come from the
            // segment's own entry in the order of the captions.
            const double loads[] = {3.25, w.Lw, w.mw, w.mi, w.mt, w.Mspan, w.p};
            for (int c = 0; c < 7; ++c)
                QCOMPARE(book.number(ref(char('A' + c), r + 4), kMech), loads[c]);
        }

        // The box clear at writing time: the report alone.
        run.ctx.mechanicalSheet = false;
        // A new path keeps the first workbook as it was. The loads are still in the context, so
        // the flag alone decides whether the second sheet appears.
        run.ctx.path = dir.file(QStringLiteral("plain.xlsx"));
        QVERIFY(run.writeAc(3).written());
        const ReportBook without(run.ctx.path);
        QCOMPARE(without.sheets(), QStringList{QStringLiteral("Отчет")});
    }

    // Page 1 changed after the run, the box ticked after a run made without
    // it: the lists are shorter than the run and are read no further.
    void shortListsAreNotReadOutside()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 2, dir.file(QStringLiteral("s.xlsx")));
        run.ctx.mechanicalSheet = true;
        run.ctx.segmentNames = QStringList{QStringLiteral("Первый")};
        run.ctx.wightLoadOut = {TWightLoadOut()};
        // Flags are counted from one, so position 0 belongs to no segment and two elements reach
        // only position 1. The second segment's flag would be at position 2, past the end.
        run.ctx.interruptFlags = QVector<int>(2, 0); // covers segment 1 only
        run.rez.time[1] = 0;                          // segment 2 gets a message
        QVERIFY(run.writeAc(2).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        // The report's segment blocks are four rows apart: the first starts at row 13, the second
        // here at 17. A missing name leaves the label with nothing after it.
        QCOMPARE(book.text(QStringLiteral("A17")), QStringLiteral("Наименование участка: "));
        // Messages start at row 16 + 4n for n segments: 20 for one, 24 for the two here, 28 for
        // three. The double space in the heading is where the missing name would stand.
        QCOMPARE(book.textsDown(24),
                 (QStringList{QStringLiteral("Участок  содержит следующие ошибки:"),
                              QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).")}));

        QCOMPARE(book.text(QStringLiteral("A10"), kMech), QStringLiteral("Наименование участка: "));
        QCOMPARE(book.text(QStringLiteral("A13"), kMech), QStringLiteral("Стрела провеса, м"));
        // The sag does not come from the short list, so it is still written for the second
        // segment.
        QCOMPARE(book.number(QStringLiteral("A14"), kMech), 3.25);
        // The six cells that depend on the missing entry are blank but keep their fill, so the
        // table keeps its shape.
        for (const char *ref : {"B14", "C14", "D14", "E14", "F14", "G14"}) {
            QVERIFY2(book.isEmptyCell(QLatin1String(ref), kMech), ref);
            QCOMPARE(book.style(QLatin1String(ref), kMech)[QStringLiteral("fill")].toString(), QStringLiteral("D9D9D9"));
        }
        // A zero from an existing entry is written as a number, unlike the blanks of a missing
        // one.
        QCOMPARE(book.number(QStringLiteral("B8"), kMech), 0.0); // the first segment's (zero) loads
    }

    // The time cell and the messages of one segment (AC, block at 13, the
    // time in G15, messages from row 20).
    void segmentChecks_data()
    {
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<double>("iced");
        // The type held by the variant matters: a string means the cell must contain text, a
        // double means a number.
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QStringList>("messages");

        // Messages come under one heading in a fixed order: current, interruption, time. A segment
        // with nothing to tell gets no heading either.
        const QString head = QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:");
        const QString over = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
        const QString stop = QStringLiteral("- Расчет прерван пользователем");
        const QString late = QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).");
        const QString more = QStringLiteral("Более 240");
        const QString none = QStringLiteral("Плавки нет");
        QTest::addRow("above maxTime") << 240.0 << 250.0 << 800.0 << false << 10.5 << QVariant(more)
                                       << QStringList{head, late};
        // With ice on the wire, a time of 0 is treated like one over the limit, in the cell and in
        // the messages.
        QTest::addRow("time 0") << 240.0 << 0.0 << 800.0 << false << 10.5 << QVariant(more)
                                << QStringList{head, late};
        // The limit itself is still allowed: 240 is written as a number, without a message.
        QTest::addRow("at maxTime") << 240.0 << 240.0 << 800.0 << false << 10.5 << QVariant(240.0) << QStringList();
        // 900 is above the 850 that segmentChecks() sets as the permitted current; the 800 of
        // other rows is below it.
        QTest::addRow("current above") << 240.0 << 100.0 << 900.0 << false << 10.5 << QVariant(100.0)
                                       << QStringList{head, over};
        // An interruption adds its message but leaves the time cell alone, which still shows 100.
        QTest::addRow("interrupted, current above")
            << 240.0 << 100.0 << 900.0 << true << 10.5 << QVariant(100.0) << QStringList{head, over, stop};
        QTest::addRow("all three") << 240.0 << 250.0 << 900.0 << true << 10.5 << QVariant(more)
                                   << QStringList{head, over, stop, late};
        // Nothing to melt: no time is outside the limits.
        QTest::addRow("no ice, time 0") << 240.0 << 0.0 << 800.0 << false << 0.0 << QVariant(none) << QStringList();
        // Having no ice silences the time check only; too high a current is still told.
        QTest::addRow("no ice, current above") << 240.0 << 0.0 << 900.0 << false << 0.0 << QVariant(none)
                                               << QStringList{head, over};
        // Even a valid time of 50 gives way to the text when there is no ice.
        QTest::addRow("no ice, melted") << 240.0 << 50.0 << 800.0 << false << 0.0 << QVariant(none) << QStringList();
        // The limit is printed with its fraction in both the cell and the message, while 240.0
        // appears as plain 240.
        QTest::addRow("fractional maxTime")
            << 90.5 << 100.0 << 800.0 << false << 10.5 << QVariant(QStringLiteral("Более 90.5"))
            << QStringList{head, QStringLiteral("- Время плавки выходит за допустимый диапазон (более 90.5 минут).")};
    }

    void segmentChecks()
    {
        QFETCH(double, maxTime);
        QFETCH(double, time);
        QFETCH(double, current);
        QFETCH(bool, interrupted);
        QFETCH(double, iced);
        QFETCH(QVariant, cell);
        QFETCH(QStringList, messages);

        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 1, dir.file(QStringLiteral("c.xlsx")));
        run.ctx.maxTime = maxTime;
        run.rez.time[0] = time;
        run.rez.current[0] = current;
        run.rez.maxCurrent[0] = 850;
        // Zero here is the case with nothing to melt, whatever the time says.
        run.lin[0].Lgu = iced;
        if (interrupted)
            run.interrupt(1);
        QVERIFY(run.writeAc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        // The cell type is compared before the value, so a number stored as text, or the reverse,
        // fails. The letters are openpyxl's: s for a string, n for a number.
        if (cell.type() == QVariant::String) {
            QCOMPARE(book.type(QStringLiteral("G15")), QStringLiteral("s"));
            QCOMPARE(book.text(QStringLiteral("G15")), cell.toString());
        } else {
            QCOMPARE(book.type(QStringLiteral("G15")), QStringLiteral("n"));
            QCOMPARE(book.number(QStringLiteral("G15")), cell.toDouble());
        }
        // The medium right edge closes the table and must be there whether the cell holds text or
        // a number.
        QCOMPARE(book.style(QStringLiteral("G15"))[QStringLiteral("right")].toString(), QStringLiteral("medium"));
        QCOMPARE(book.number(QStringLiteral("C15")), current);
        QCOMPARE(book.number(QStringLiteral("D15")), 850.0);
        // Row 19 separates the table from the messages and stays empty even when there are some.
        QVERIFY(!book.has(QStringLiteral("A19")));
        QCOMPARE(book.textsDown(20), messages);
    }

    // The flag at position k belongs to the k-th segment: the run sets them
    // for the segments it left unmelted, so only those are told.
    void interruptFlagOfItsSegmentOnly()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 3, dir.file(QStringLiteral("i.xlsx")));
        run.interrupt(2);
        QVERIFY(run.writeAc(3).written());
        const ReportBook book(run.ctx.path);
        // Three segments take 12 rows, so messages start at 28. The full list is compared, so a
        // word about segment 1 or 3 would fail too.
        QCOMPARE(book.textsDown(16 + 12),
                 (QStringList{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"),
                              QStringLiteral("- Расчет прерван пользователем")}));
    }

    // Non-finite results leave their cells empty (with their format) and
    // the workbook still loads.
    void nonFiniteNumbersLeaveCellsEmpty()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::c3FKz, 1, dir.file(QStringLiteral("n.xlsx")));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Time, current and sag are the cells G15, C15 and, on the second sheet, A8. Both NaN and
        // the two infinities are used, since a check for one would not catch the others.
        run.rez.time[0] = nan;
        run.rez.current[0] = inf;
        run.rez.S[0] = -inf;
        run.lin[0].T = nan;
        run.pg[0].U1 = nan;
        run.ctx.mechanicalSheet = true;
        run.ctx.sag = nan;
        QVERIFY(run.writeAc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (const char *ref : {"G15", "C15", "B16", "A14"}) {
            QVERIFY2(book.isEmptyCell(QLatin1String(ref)), ref);
            // A border proves that the blank cell was written with its format and not just
            // skipped.
            QVERIFY2(!book.style(QLatin1String(ref))[QStringLiteral("top")].toString().isEmpty(), ref);
        }
        // This cell differs from those above: it must be absent altogether, not blank with a
        // format.
        QVERIFY(!book.has(QStringLiteral("F5")));
        QVERIFY(book.isEmptyCell(QStringLiteral("A8"), kMech));
        // Infinity is greater than the permitted current, so that message is expected. NaN is
        // neither above the limit nor equal to zero, as comparisons with it are false, so no
        // message about the time follows.
        QCOMPARE(book.textsDown(20),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"),
                              QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.")}));
    }
};

// The moc file has to be included after the class because a Q_OBJECT class defined in a .cpp has
// no header for moc to process. Its name must follow the name of this source file.
QTEST_MAIN(TestReportFrame)
#include "test_reportframe.moc"
