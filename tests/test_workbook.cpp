/*
 * Exercises CWorkbook with Qt Test, partly through the state it holds in memory and partly through
 * the xlsx files it writes. The in-memory tests write cells, merges, names and sizes, then look at
 * the result through currentSheet(), sheet() or sheetNames(). The file tests go one step further:
 * they save into a temporary folder, load the file with XlsxReadBack into a JSON object and pick
 * values out of it with cellOf() and sheetOf(). The last group is about saving itself: failed
 * saves, a file size limit, file modes and what already stands at the path. A workbook needs a
 * sheet before a cell can be written, so the tests that write start with addSheet().
 */
#include "reports/cworkbook.h"
#include "tests/support/filemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/xlsxreadback.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sides differ on purpose: top and left are medium, right and bottom are thin. A writer that
// mixed up opposite sides would then fail the check of the saved file, which four equal borders
// would let through.
CCellFormat bordered()
{
    CCellFormat f;
    f.setFontBold()
        .setHorizontalAlignment(CCellFormat::HCenter)
        .setVerticalAlignment(CCellFormat::VCenter)
        .setTextWrap()
        .setTopBorderStyle(CCellFormat::BorderMedium)
        .setRightBorderStyle(CCellFormat::BorderThin)
        .setBottomBorderStyle(CCellFormat::BorderThin)
        .setLeftBorderStyle(CCellFormat::BorderMedium)
        .setPatternBackgroundColor(0xD9D9D9)
        .setNumberFormat(QStringLiteral("#0.00"));
    return f;
}

// A 2 × 1 PNG, built by hand so the test needs no image library.
QByteArray tinyPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/"
                                  "4iOeWQAAAABJRU5ErkJggg==");
}

// A key that is not there gives an empty object at each step of the chain, so a missing sheet or
// cell comes back as an empty object and not as an error. The check that B7 was not written at all
// rests on this.
QJsonObject cellOf(const QJsonObject &book, const QString &sheet, const QString &ref)
{
    return book[QStringLiteral("data")].toObject()[sheet].toObject()[QStringLiteral("cells")].toObject()[ref].toObject();
}

// The same lookup one level higher, for what belongs to the whole sheet: its merged ranges,
// widths, heights, links and images.
QJsonObject sheetOf(const QJsonObject &book, const QString &sheet)
{
    return book[QStringLiteral("data")].toObject()[sheet].toObject();
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row of that table. Each run builds its own CWorkbook, so no test depends on what another one
// wrote.
class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void laterWriteReplacesAndPlainWriteKeepsFormat()
    {
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        // Kept in a variable because the same format is compared again after the second write.
        const CCellFormat f = bordered();
        QVERIFY(wb.write(3, 2, QStringLiteral("текст"), f));
        QVERIFY(wb.write(3, 2, 12.5)); // plain: the format stays
        CWorkbook::Cell c = wb.currentSheet()->cell(3, 2);
        QCOMPARE(c.kind, CWorkbook::Cell::Number);
        QCOMPARE(c.number, 12.5);
        QVERIFY(c.format == f);

        CCellFormat other;
        other.setHorizontalAlignment(CCellFormat::HRight);
        QVERIFY(wb.write(3, 2, QStringLiteral("Плавки нет"), other)); // a format replaces the format
        c = wb.currentSheet()->cell(3, 2);
        QCOMPARE(c.kind, CWorkbook::Cell::Text);
        QCOMPARE(c.text, QStringLiteral("Плавки нет"));
        QVERIFY(c.format == other);

        // Blanking takes away the content alone. The format set by the write before it must stay,
        // as it does for a plain write.
        QVERIFY(wb.writeBlank(3, 2));
        c = wb.currentSheet()->cell(3, 2);
        QCOMPARE(c.kind, CWorkbook::Cell::Empty);
        QVERIFY(c.format == other);
        // Asking for a cell that was not written is allowed and gives one with a plain format.
        QVERIFY(wb.currentSheet()->cell(9, 9).format.isPlain());
    }

    void nonFiniteNumberLeavesTheCellEmpty_data()
    {
        // A cell in an xlsx file has no number form for these three values, so write() accepts
        // them and stores no number.
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void nonFiniteNumberLeavesTheCellEmpty()
    {
        QFETCH(double, value);
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("S")));
        // Cell (1, 1) gets a number and a format first, so the next write has something to clear
        // and something to keep. Cell (2, 1) has neither.
        QVERIFY(wb.write(1, 1, 7.0, bordered()));
        QVERIFY(wb.write(1, 1, value));
        QVERIFY(wb.write(2, 1, value));
        // The old 7.0 must not survive: a stale number would look like a valid result in the
        // report.
        QCOMPARE(wb.currentSheet()->cell(1, 1).kind, CWorkbook::Cell::Empty);
        QVERIFY(wb.currentSheet()->cell(1, 1).format == bordered());
        // The cells are keyed by row, then column. With no value and no format there is nothing to
        // store, so (2, 1) gets no entry at all, while (1, 1) stays because of its format.
        QVERIFY(!wb.currentSheet()->cells().contains(qMakePair(2, 1)));
    }

    void textStaysText_data()
    {
        // Strings that a spreadsheet writer could take for something else: a formula, a signed
        // number, a number with its zeros dropped, a link. Text handed over as a string has to
        // come back as the same string.
        QTest::addColumn<QString>("text");
        QTest::newRow("formula") << QStringLiteral("=SUM(A1:A3)");
        QTest::newRow("plus") << QStringLiteral("+7 (495) 000");
        QTest::newRow("minus") << QStringLiteral("-1");
        QTest::newRow("leading zeros") << QStringLiteral("0012");
        QTest::newRow("link") << QStringLiteral("https://example.org/a?b=1");
        QTest::newRow("mail") << QStringLiteral("mailto:a@b.c");
        QTest::newRow("apostrophe") << QStringLiteral("ВЛ 'Северная'");
        // The letter after \x01 must not be a hexadecimal digit, or the compiler would read it as
        // part of the escape. That is why a z stands there.
        QTest::newRow("control") << QStringLiteral("a\x01z\tb");
    }
    void textStaysText()
    {
        QFETCH(QString, text);
        TempWorkDir dir;
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Log")));
        QVERIFY(wb.write(1, 1, text));
        // Checked before saving as well, so a failure shows whether the text was converted by
        // write() or on the way through the file.
        QCOMPARE(wb.currentSheet()->cell(1, 1).kind, CWorkbook::Cell::Text);
        QString err;
        QVERIFY2(wb.saveAs(dir.file(QStringLiteral("t.xlsx")), &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(dir.file(QStringLiteral("t.xlsx")), &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        const QJsonObject c = cellOf(book, QStringLiteral("Log"), QStringLiteral("A1"));
        QCOMPARE(c[QStringLiteral("type")].toString(), QStringLiteral("s"));
        // Shows that the https and mailto rows did not become hyperlinks. The cell's value alone
        // would not tell, since a link can show the same text.
        QCOMPARE(sheetOf(book, QStringLiteral("Log"))[QStringLiteral("links")].toInt(), 0);
        // XML 1.0 has no way to hold the character U+0001, so it comes back as the replacement
        // character U+FFFD. The tab in the same string is allowed and must survive.
        if (QTest::currentDataTag() == QByteArray("control"))
            QCOMPARE(c[QStringLiteral("value")].toString(), QStringLiteral("a\uFFFDz\tb"));
        else
            QCOMPARE(c[QStringLiteral("value")].toString(), text);
    }

    void mergesTakeOneFormatAndNeverOverlap()
    {
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        // Written before the merge and with another format, to show that merging replaces the
        // format of a filled cell and keeps its text.
        QVERIFY(wb.write(4, 1, QStringLiteral("до слияния"), CCellFormat().setFontBold()));
        const CCellFormat f = bordered();
        // The two arguments are both 4, so the range is A4:G4: one row, columns 1 to 7, the same
        // cells the loop below visits.
        QVERIFY(wb.mergeCells(QStringLiteral("A%1:G%2").arg(4).arg(4), f));
        for (int col = 1; col <= 7; ++col)
            QVERIFY2(wb.currentSheet()->cell(4, col).format == f, qPrintable(QString::number(col)));
        QCOMPARE(wb.currentSheet()->cell(4, 1).text, QStringLiteral("до слияния"));

        QVERIFY(wb.mergeCells(1, 1, 1, 7)); // plain: no format set
        QVERIFY(wb.currentSheet()->cell(1, 3).format.isPlain());
        QVERIFY(wb.mergeCells(1, 1, 1, 7)); // the same range again is no overlap
        // Three merges were accepted but two ranges are held, A4:G4 and A1:G1, because the
        // repeated one is not added a second time.
        QCOMPARE(wb.currentSheet()->mergedRanges().size(), 2);

        QVERIFY(!wb.mergeCells(1, 7, 2, 8));                // corner shared
        QVERIFY(!wb.mergeCells(QStringLiteral("C3:C5")));   // crosses row 4
        QVERIFY(!wb.mergeCells(2, 2, 2, 2));                // one cell
        QVERIFY(!wb.mergeCells(5, 3, 5, 1));                // reversed
        QVERIFY(!wb.mergeCells(QStringLiteral("A5-G5")));   // not a range
        // Starts in the row right below A4:G4. Ranges that touch without sharing a cell are no
        // overlap, and the five refused calls above left nothing behind that would block this one.
        QVERIFY(wb.mergeCells(QStringLiteral("A5:G6")));
        QCOMPARE(wb.currentSheet()->mergedRanges().size(), 3);
    }

    void sheetNamesAreCheckedAndUnique_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("report") << QStringLiteral("Механические параметры") << true;
        // The letter U+0416 takes two bytes in UTF-8, so this name is 62 bytes long. It is
        // accepted because the limit of 31 counts characters.
        QTest::newRow("31 characters") << QString(31, QChar(0x0416)) << true;
        QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << false;
        QTest::newRow("empty") << QString() << false;
        // The test starts with a sheet that differs from this name only in the case of its first
        // letter. Names are compared without regard to case, for Cyrillic letters too.
        QTest::newRow("same, other case") << QStringLiteral("отчет") << false;
        QTest::newRow("same") << QStringLiteral("Отчет") << false;
        // An apostrophe is refused only at either end of the name, as the next two rows show.
        QTest::newRow("apostrophe inside") << QStringLiteral("ВЛ 'А'1") << true;
        QTest::newRow("apostrophe first") << QStringLiteral("'ВЛ") << false;
        QTest::newRow("apostrophe last") << QStringLiteral("ВЛ'") << false;
        // One row for each of the seven characters that a sheet name may not hold. Each is put
        // between two letters, so its place at an end cannot be the reason for the refusal.
        for (const char c : QByteArray("[]:*?/\\"))
            QTest::newRow(qPrintable(QStringLiteral("char %1").arg(QLatin1Char(c))))
                << QStringLiteral("a%1b").arg(QLatin1Char(c)) << false;
    }
    void sheetNamesAreCheckedAndUnique()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        QCOMPARE(wb.addSheet(name), accepted);
        // A refused name must change nothing: one sheet remains and it is still the current one.
        // An accepted name adds a second sheet, which becomes the current one at once.
        QCOMPARE(wb.sheetNames().size(), accepted ? 2 : 1);
        QCOMPARE(wb.currentSheetName(), accepted ? name : QStringLiteral("Отчет"));
    }

    void sheetsSelectAndRename()
    {
        CWorkbook wb;
        // No sheet exists yet, so there is nowhere to write and the call returns false.
        QVERIFY(!wb.write(1, 1, QStringLiteral("без листа")));
        QVERIFY(wb.addSheet(QStringLiteral("Лист1")));
        QVERIFY(wb.addSheet(QStringLiteral("Данные по ветру")));
        QVERIFY(wb.renameSheet(QStringLiteral("Лист1"), QStringLiteral("Данные по температуре")));
        // The new name differs from the other sheet's name only in case, so the rename is refused
        // by the same rule as in addSheet().
        QVERIFY(!wb.renameSheet(QStringLiteral("Данные по температуре"), QStringLiteral("данные по ветру")));
        // The old name is gone after the rename. The failed call leaves the selection alone, so
        // the sheet added last is still current on the next line.
        QVERIFY(!wb.selectSheet(QStringLiteral("Лист1")));
        QCOMPARE(wb.currentSheetName(), QStringLiteral("Данные по ветру"));
        QVERIFY(wb.selectSheet(QStringLiteral("Данные по температуре")));
        QVERIFY(wb.write(1, 1, 1.0));
        QCOMPARE(wb.sheet(QStringLiteral("Данные по температуре"))->cell(1, 1).number, 1.0);
        // The number went to the selected sheet only.
        QVERIFY(wb.sheet(QStringLiteral("Данные по ветру"))->cells().isEmpty());
        // A renamed sheet keeps its place in the order.
        QCOMPARE(wb.sheetNames(), QStringList({QStringLiteral("Данные по температуре"), QStringLiteral("Данные по ветру")}));
    }

    void cellsAndSizesOutsideTheSheetAreRefused()
    {
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("S")));
        // Rows and columns count from 1, so 0 is already outside.
        QVERIFY(!wb.write(0, 1, 1.0));
        QVERIFY(!wb.write(1, 0, QStringLiteral("x")));
        QVERIFY(!wb.write(CWorkbook::MaxRows + 1, 1, 1.0));
        QVERIFY(!wb.write(1, CWorkbook::MaxColumns + 1, 1.0));
        // The last row and column belong to the sheet. Together with the two refusals above this
        // fixes the limits to the exact cell.
        QVERIFY(wb.write(CWorkbook::MaxRows, CWorkbook::MaxColumns, 1.0));
        QVERIFY(!wb.setColumnWidth(0, 10));
        QVERIFY(!wb.setColumnWidth(1, -1));
        QVERIFY(!wb.setColumnWidth(1, std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!wb.setRowHeight(1, std::numeric_limits<double>::infinity()));
        // Tiny but positive, so it is accepted. The saved file must hold it too, as
        // savedFileReadsBack() checks.
        QVERIFY(wb.setRowHeight(8, 0.01));
        // The content is looked at before it is taken: bytes that are no PNG are refused here and
        // not first when the workbook is saved.
        QVERIFY(!wb.insertImage(1, 1, QByteArray("GIF89a not a png at all, sorry")));
        QVERIFY(!wb.insertImageFile(1, 1, QStringLiteral("/nonexistent/plot.png")));
        QVERIFY(wb.currentSheet()->images().isEmpty());

        // Ten characters over the limit. The write still succeeds and the text is cut to
        // MaxTextLength, so a caller does not learn from the return value that the end is missing.
        const QString longText(CWorkbook::MaxTextLength + 10, QLatin1Char('a'));
        QVERIFY(wb.write(2, 2, longText));
        QCOMPARE(wb.currentSheet()->cell(2, 2).text.size(), CWorkbook::MaxTextLength);
    }

    void cellReferences_data()
    {
        // A row of 0 in this table marks a reference that must be refused. No valid reference has
        // row 0, so it needs no column of its own.
        QTest::addColumn<QString>("ref");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("A1") << "A1" << 1 << 1;
        QTest::newRow("G12") << "G12" << 12 << 7;
        // Letters are digits in base 26 with a = 1: ab is 1 * 26 + 2 = 28. Small letters are
        // accepted.
        QTest::newRow("lower") << "ab3" << 3 << 28;
        // The last cell of a sheet: X = 24, F = 6 and D = 4 give 24 * 676 + 6 * 26 + 4 = 16384.
        // XFE in the next row would be 16385 and is refused.
        QTest::newRow("XFD") << "XFD1048576" << 1048576 << 16384;
        QTest::newRow("past XFD") << "XFE1" << 0 << 0;
        QTest::newRow("row 0") << "A0" << 0 << 0;
        QTest::newRow("no row") << "A" << 0 << 0;
        QTest::newRow("no column") << "12" << 0 << 0;
        QTest::newRow("tail") << "A1B" << 0 << 0;
    }
    void cellReferences()
    {
        QFETCH(QString, ref);
        QFETCH(int, row);
        QFETCH(int, column);
        int r = 0, c = 0;
        // One comparison covers both outcomes: the call must succeed exactly where the table has a
        // row above 0. The position is compared only then.
        QCOMPARE(CWorkbook::parseCell(ref, &r, &c), row > 0);
        if (row > 0) {
            QCOMPARE(r, row);
            QCOMPARE(c, column);
        }
    }

    void savedFileReadsBack()
    {
        TempWorkDir dir;
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        // Merged first and written afterwards, the other order from A4 in
        // mergesTakeOneFormatAndNeverOverlap(). The text and its bold font must still reach A1.
        QVERIFY(wb.mergeCells(1, 1, 1, 7));
        QVERIFY(wb.write(1, 1, QStringLiteral("Расчет параметров плавки гололеда"), CCellFormat().setFontBold()));
        QVERIFY(wb.mergeCells(QStringLiteral("A4:C5"), bordered()));
        QVERIFY(wb.write(4, 1, 2.345)); // plain write into the merged range
        // Not a number, but with a format: the cell is kept for its number format and has no
        // value. The next line writes the same value with no format, which must leave no cell.
        QVERIFY(wb.write(6, 2, std::numeric_limits<double>::quiet_NaN(), CCellFormat().setNumberFormat(QStringLiteral("#0.0"))));
        QVERIFY(wb.write(7, 2, std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(wb.write(8, 3, -0.5, CCellFormat().setFontSize(14).setBottomBorderStyle(CCellFormat::BorderMedium)));
        QVERIFY(wb.setColumnWidth(1, 25));
        // Sets columns 2 to 3, both ends included. The reader names them B and C, and D must have
        // no width.
        QVERIFY(wb.setColumnWidth(2, 3, 9.5));
        QVERIFY(wb.setRowHeight(2, 28));
        QVERIFY(wb.setRowHeight(9, 0.01));
        QVERIFY(wb.addSheet(QStringLiteral("Механические параметры")));
        QVERIFY(wb.insertImage(2, 2, tinyPng()));
        QVERIFY(wb.write(1, 1, QStringLiteral("второй")));
        // Goes back to the first sheet, so the active sheet in the file can be told from the one
        // added last.
        QVERIFY(wb.selectSheet(QStringLiteral("Отчет")));

        // A name with letters outside ASCII, so the way the path is encoded for the file system is
        // tested as well.
        const QString path = dir.file(QStringLiteral("отчет.xlsx"));
        QString err;
        QVERIFY2(wb.saveAs(path, &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));

        QCOMPARE(book[QStringLiteral("sheets")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("Отчет"), QStringLiteral("Механические параметры")}));
        QCOMPARE(book[QStringLiteral("active")].toString(), QStringLiteral("Отчет"));
        const QJsonObject report = sheetOf(book, QStringLiteral("Отчет"));
        QCOMPARE(report[QStringLiteral("merged")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("A1:G1"), QStringLiteral("A4:C5")}));

        QJsonObject a1 = cellOf(book, QStringLiteral("Отчет"), QStringLiteral("A1"));
        QCOMPARE(a1[QStringLiteral("value")].toString(), QStringLiteral("Расчет параметров плавки гололеда"));
        QVERIFY(a1[QStringLiteral("style")].toObject()[QStringLiteral("bold")].toBool());

        const QJsonObject a4 = cellOf(book, QStringLiteral("Отчет"), QStringLiteral("A4"));
        QCOMPARE(a4[QStringLiteral("type")].toString(), QStringLiteral("n"));
        // The plain write replaced the value and left the format of the range, so the number type
        // and every border, fill and font check below apply to one and the same cell.
        QCOMPARE(a4[QStringLiteral("value")].toDouble(), 2.345);
        const QJsonObject s = a4[QStringLiteral("style")].toObject();
        QVERIFY(s[QStringLiteral("bold")].toBool());
        QCOMPARE(s[QStringLiteral("h")].toString(), QStringLiteral("center"));
        QCOMPARE(s[QStringLiteral("v")].toString(), QStringLiteral("center"));
        QVERIFY(s[QStringLiteral("wrap")].toBool());
        QCOMPARE(s[QStringLiteral("top")].toString(), QStringLiteral("medium"));
        QCOMPARE(s[QStringLiteral("right")].toString(), QStringLiteral("thin"));
        QCOMPARE(s[QStringLiteral("bottom")].toString(), QStringLiteral("thin"));
        QCOMPARE(s[QStringLiteral("left")].toString(), QStringLiteral("medium"));
        QCOMPARE(s[QStringLiteral("fill")].toString(), QStringLiteral("D9D9D9"));
        QCOMPARE(s[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.00"));
        // Every cell of the merged range carries the range's format.
        const QJsonObject c5 = cellOf(book, QStringLiteral("Отчет"), QStringLiteral("C5"));
        QCOMPARE(c5[QStringLiteral("style")].toObject()[QStringLiteral("fill")].toString(), QStringLiteral("D9D9D9"));

        const QJsonObject b6 = cellOf(book, QStringLiteral("Отчет"), QStringLiteral("B6"));
        // B6 is in the file as a cell with a style and a null value, while B7 is absent and comes
        // back as an empty object.
        QVERIFY(b6[QStringLiteral("value")].isNull());
        QCOMPARE(b6[QStringLiteral("style")].toObject()[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.0"));
        QVERIFY(cellOf(book, QStringLiteral("Отчет"), QStringLiteral("B7")).isEmpty());

        const QJsonObject c8 = cellOf(book, QStringLiteral("Отчет"), QStringLiteral("C8"));
        QCOMPARE(c8[QStringLiteral("value")].toDouble(), -0.5);
        QCOMPARE(c8[QStringLiteral("style")].toObject()[QStringLiteral("size")].toDouble(), 14.0);
        QCOMPARE(c8[QStringLiteral("style")].toObject()[QStringLiteral("bottom")].toString(), QStringLiteral("medium"));

        // A width is stored with the 5 pixels of cell padding that Excel
        // adds (7-pixel digits of the default font), so the column shows the
        // asked number of characters to the nearest pixel.
        const QJsonObject widths = report[QStringLiteral("widths")].toObject();
        // Turns a stored width back into characters. For 25 the width is (25 * 7 + 5) / 7 =
        // 25.714; times 7 that is 180 pixels, less 5 of padding is 175, and 175 / 7 = 25. For 9.5
        // the text takes 66.5 pixels, which no whole number matches, so B and C may be off by less
        // than one pixel, 1 / 7 of a character.
        auto shown = [&widths](const char *col) {
            return (qRound(widths[QLatin1String(col)].toDouble() * 7) - 5) / 7.0;
        };
        QCOMPARE(shown("A"), 25.0);
        QVERIFY(qAbs(shown("B") - 9.5) < 1 / 7.0);
        QVERIFY(qAbs(shown("C") - 9.5) < 1 / 7.0);
        QVERIFY(!widths.contains(QStringLiteral("D")));
        const QJsonObject heights = report[QStringLiteral("heights")].toObject();
        QCOMPARE(heights[QStringLiteral("2")].toDouble(), 28.0);
        QCOMPARE(heights[QStringLiteral("9")].toDouble(), 0.01);

        const QJsonObject second = sheetOf(book, QStringLiteral("Механические параметры"));
        const QJsonArray images = second[QStringLiteral("images")].toArray();
        QCOMPARE(images.size(), 1);
        // The reader counts rows and columns from 1 like insertImage(), so the numbers are those
        // given above.
        QCOMPARE(images[0].toObject()[QStringLiteral("row")].toInt(), 2);
        QCOMPARE(images[0].toObject()[QStringLiteral("column")].toInt(), 2);
        QCOMPARE(cellOf(book, QStringLiteral("Механические параметры"), QStringLiteral("A1"))[QStringLiteral("value")].toString(),
                 QStringLiteral("второй"));
    }

    void imageFromAFile()
    {
        TempWorkDir dir;
        QFile png(dir.file(QStringLiteral("plot.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(tinyPng());
        // Closed before the workbook is given the path, so the bytes are on disk and not still in
        // the buffer of QFile.
        png.close();
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Температура провода")));
        QVERIFY(wb.insertImageFile(2, 2, png.fileName()));
        QString err;
        QVERIFY2(wb.saveAs(dir.file(QStringLiteral("c.xlsx")), &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(dir.file(QStringLiteral("c.xlsx")), &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        QCOMPARE(sheetOf(book, QStringLiteral("Температура провода"))[QStringLiteral("images")].toArray().size(), 1);
    }

    void saveReportsFailureAndReplacesOnlyOnSuccess()
    {
        TempWorkDir dir;
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Log")));
        QVERIFY(wb.write(1, 1, QStringLiteral("новый")));
        QString err;
        // None of these folders exists. Saving fails with a message and must not create any part
        // of the path, which the check of the first folder shows.
        QVERIFY(!wb.saveAs(dir.file(QStringLiteral("нет/такой/папки/log.xlsx")), &err));
        QVERIFY(!err.isEmpty());
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("нет"))));
        // Emptied so that the message checked below must come from the next call.
        err.clear();
        QVERIFY(!wb.saveAs(dir.path(), &err)); // a folder is no file
        QVERIFY(!err.isEmpty());
        QVERIFY(!wb.saveAs(QString(), &err));

        const QString path = dir.file(QStringLiteral("log.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Not a workbook at all, so reading the new text back proves that the old content was
        // replaced.
        old.write("старый файл");
        old.close();
        QVERIFY2(wb.saveAs(path, &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        QCOMPARE(cellOf(book, QStringLiteral("Log"), QStringLiteral("A1"))[QStringLiteral("value")].toString(),
                 QStringLiteral("новый"));
        // Nothing of the temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.xlsx")});
    }

    // A full disk, where the file itself is written and where the library
    // writes the file's parts first: no workbook is told as written and the
    // previous file stays.
    void fullDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<int>("bytes");
        // Both limits lie well below the size of the packed file, so neither save can finish.
        QTest::newRow("the file") << 4096;
        QTest::newRow("the parts") << 60000;
    }
    void fullDiskKeepsThePreviousFile()
    {
        QFETCH(int, bytes);
        TempWorkDir dir;
        const QString path = dir.file(QStringLiteral("big.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("старый файл");
        old.close();
        // Parts of about a megabyte that pack into some 120 kB.
        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        // 20000 different texts, so that neither the parts nor the packed file can shrink to below
        // the limits.
        for (int r = 1; r <= 2000; ++r)
            for (int c = 1; c <= 10; ++c)
                QVERIFY(wb.write(r, c, QStringLiteral("ячейка %1 %2").arg(r).arg(c)));
        QString err;
        {
            // The limit belongs to this object and ends with the block. What follows, reading the
            // old file and saving again, needs it gone.
            const FileSizeLimit full{rlim_t(bytes)};
            QVERIFY(!wb.saveAs(path, &err));
        }
        QVERIFY(!err.isEmpty());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), QStringLiteral("старый файл"));
        // Hidden files are listed too, since a temporary file whose name begins with a dot would
        // otherwise go unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.xlsx")});

        // With room the whole of it is written.
        QVERIFY2(wb.saveAs(path, &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        // J is column 10, so this is the last cell written. It can only be right if the sheet was
        // stored to its end.
        QCOMPARE(cellOf(book, QStringLiteral("Отчет"), QStringLiteral("J2000"))[QStringLiteral("value")].toString(),
                 QStringLiteral("ячейка 2000 10"));
    }

    // A new file gets the usual rights under the mask the program started
    // with, and is always the user's to read and write (the test
    // test_workbook_umask0277 runs this under a mask that takes those too);
    // the writer reads the mask only then (reading it sets it for a moment),
    // so a mask changed later does not count.
    void newFileTakesTheMaskOfTheStart()
    {
        // The mask can be read only by setting another one, so it is set to 0 for a moment and put
        // back at once.
        const mode_t start = ::umask(0);
        ::umask(start);
        // Under a mask of 022 this is 0644. Under 0277 the first part leaves only 0400, and 0600
        // gives the owner the right to write back.
        const mode_t made = (0666 & ~start) | 0600;
        TempWorkDir dir;
        CWorkbook wb;
        QString err;
        // When stat fails the result is 01000, which lies outside the nine permission bits. A
        // missing file can therefore not match the expected mode by chance.
        auto mode = [](const QString &path) {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? mode_t(st.st_mode & 0777) : mode_t(01000);
        };
        QVERIFY2(wb.saveAs(dir.file(QStringLiteral("a.xlsx")), &err), qPrintable(err));
        QCOMPARE(mode(dir.file(QStringLiteral("a.xlsx"))), made);
        ::umask(start ^ 0070);
        // The result is stored and checked only after the mask is restored, since a failing
        // QVERIFY2 returns from the test and would leave the changed mask for the tests after it.
        // With a start mask of 022 the changed one is 052, which would give 0624 instead of the
        // expected 0644.
        const bool saved = wb.saveAs(dir.file(QStringLiteral("b.xlsx")), &err);
        ::umask(start);
        QVERIFY2(saved, qPrintable(err));
        QCOMPARE(mode(dir.file(QStringLiteral("b.xlsx"))), made);
    }

    // A report saved where something stands: a file of the user's keeps its
    // mode, anything else makes way for a new file with the mode of a new
    // file, never one read through a link. In a shared folder with the
    // sticky bit another account plants a link to a file open to all.
    void replacedPathGivesNoModeThroughALink_data()
    {
        QTest::addColumn<QString>("standing"); // "link" or "file"
        QTest::addColumn<bool>("others");     // of another account
        QTest::addColumn<int>("kept");        // the mode the report gets; -1 a new file's
        QTest::newRow("another account's link to a 0666 file") << "link" << true << -1;
        QTest::newRow("the user's own link to a 0666 file") << "link" << false << -1;
        QTest::newRow("another account's file of mode 0666") << "file" << true << -1;
        QTest::newRow("the user's own file of mode 0640") << "file" << false << 0640;
    }
    void replacedPathGivesNoModeThroughALink()
    {
        QFETCH(QString, standing);
        QFETCH(bool, others);
        QFETCH(int, kept);
        const passwd *nobody = ::getpwnam("nobody");
        // Giving a file to another account takes root, so these two rows are skipped for an
        // ordinary user. The other two run for everyone.
        if (others && (::geteuid() != 0 || !nobody))
            QSKIP("another account's files need root and the account nobody");
        const mode_t start = ::umask(0);
        ::umask(start);
        TempWorkDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        const QString shared = dir.file(QStringLiteral("shared"));
        // Set with chmod because the mode that mkdir gives is cut by the mask. 01777 lets every
        // account create files here but remove only its own.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QString report = shared + QStringLiteral("/report.xlsx");
        const QString target = shared + QStringLiteral("/target");
        // For the link rows this is the file the link will point to. For the file rows it stands
        // at the report's own path.
        QFile victim(standing == QLatin1String("link") ? target : report);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("чужой файл");
        victim.close();
        // Only the user's own file gets 0640, a mode that a new file would not have under the
        // usual mask of 022, so keeping it can be seen. Set with chmod as well, to be independent
        // of the mask.
        const mode_t planted = standing == QLatin1String("file") && !others ? 0640 : 0666;
        QVERIFY(::chmod(QFile::encodeName(victim.fileName()).constData(), planted) == 0);
        if (standing == QLatin1String("link"))
            QVERIFY(QFile::link(target, report));
        if (others) {
            // The file rows have no target, so a path that does not exist is passed over. lchown
            // changes the owner of the link itself, where chown would follow it and change the
            // target a second time.
            for (const QString &path : {target, report})
                if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                    QVERIFY(::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        }

        CWorkbook wb;
        QVERIFY(wb.addSheet(QStringLiteral("Отчет")));
        QVERIFY(wb.write(1, 1, QStringLiteral("новый")));
        QString err;
        QVERIFY2(wb.saveAs(report, &err), qPrintable(err));
        QVERIFY(!QFileInfo(report).isSymLink());
        // A mode kept from the table, or that of a new file: 0644 under a mask of 022. A 0666 here
        // would mean that the mode was read from the planted file.
        QCOMPARE(fileMode(report), kept >= 0 ? kept : int(0666 & ~start));
        QVERIFY2(!XlsxReadBack::load(report, &err).isEmpty(), qPrintable(err));
        // The link is replaced as a directory entry, so what it pointed to must keep both its
        // content and its mode.
        if (standing == QLatin1String("link")) {
            QFile untouched(target);
            QVERIFY(untouched.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(untouched.readAll()), QStringLiteral("чужой файл"));
            QCOMPARE(fileMode(target), 0666);
        }
    }

    void emptyWorkbookStillOpens()
    {
        TempWorkDir dir;
        CWorkbook wb;
        QString err;
        QVERIFY2(wb.saveAs(dir.file(QStringLiteral("e.xlsx")), &err), qPrintable(err));
        const QJsonObject book = XlsxReadBack::load(dir.file(QStringLiteral("e.xlsx")), &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        // An xlsx file must have at least one sheet, so saving a workbook without any still writes
        // one.
        QCOMPARE(book[QStringLiteral("sheets")].toArray().size(), 1);
    }
};

// Only a QCoreApplication is made, so these tests run without a display.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
