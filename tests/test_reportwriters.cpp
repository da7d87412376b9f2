/*
 * Checks the AC and ground-wire melting reports by writing real workbooks and reading them back. A
 * test makes a temporary directory, fills a ReportRun with known values, changes what the case is
 * about, calls writeAc or writeTr and then opens the file at run.ctx.path as a ReportBook. The
 * compare helpers check the blocks that recur (title, table header, label rows, segment block)
 * from a given start row, and the tests add what is special to their scheme. Many expected numbers
 * shift with the segment index, so a value taken from the wrong segment shows up as a mismatch.
 */
#include "engine/craspg.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportlooks.h"
#include "tests/support/reportrun.h"
#include "tests/support/tempworkdir.h"

#include <QtTest>

namespace {

// The first arg call fills %1 and the second the remaining %2, so ref('C', 15) gives C15. One char
// stands for the column, so this works for A to Z and not for AA onwards.
QString ref(char column, int row)
{
    return QStringLiteral("%1%2").arg(QChar(column)).arg(row);
}

using ReportLooks::borders;

// Expected results of borders(), compared as whole strings, so the order of the four words
// matters. In the two value rows of a segment the columns before the last have format 22; the last
// one has 25 in the AC report and 24 in the ground-wire report.
const QString kFormat22 = QStringLiteral("thin thin thin -");
const QString kFormat24 = QStringLiteral("thin medium thin medium");
const QString kFormat25 = QStringLiteral("thin medium thin thin");
// Looks of the closing row of an AC block: 26 for A to F and 27 for G. They differ in the second
// word, the same place where the last column of the table header differs from its neighbours.
const QString kFormat26 = QStringLiteral("thin thin medium -");
const QString kFormat27 = QStringLiteral("thin medium medium -");

// lastColumn is a bare letter: "G" makes the expected merges A1:G1 and A2:G2. A check that fails
// here returns from this helper alone, so the calling test still runs its remaining lines although
// it is already marked as failed.
void compareHeader(const ReportBook &book, const QString &title, const QString &lastColumn)
{
    QCOMPARE(book.text(QStringLiteral("A1")), title);
    QCOMPARE(book.text(QStringLiteral("A2")), QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"));
    for (const char *cell : {"A1", "A2"}) {
        QVERIFY(book.style(QLatin1String(cell))[QStringLiteral("bold")].toBool());
        QCOMPARE(book.style(QLatin1String(cell))[QStringLiteral("h")].toString(), QStringLiteral("center"));
    }
    QVERIFY(book.merged().contains(QStringLiteral("A1:%1").arg(lastColumn + QLatin1Char('1'))));
    QVERIFY(book.merged().contains(QStringLiteral("A2:%1").arg(lastColumn + QLatin1Char('2'))));
}

// The two header rows of a table: texts, formats 9/13 and 15/21, height 28.
void compareTableHeader(const ReportBook &book, int row, const QStringList &first, const QStringList &second)
{
    QCOMPARE(book.height(row), 28.0);
    QCOMPARE(book.height(row + 1), 28.0);
    // The loop length comes from first, so second must have at least as many entries. Seven
    // captions cover A to G, six cover A to F.
    for (int c = 0; c < first.size(); ++c) {
        const char col = char('A' + c);
        const bool last = c + 1 == first.size();
        QCOMPARE(book.text(ref(col, row)), first[c]);
        QCOMPARE(book.text(ref(col, row + 1)), second[c]);
        // Both rows give the last column "medium" as its second word where the other columns have
        // "thin". The upper row starts with "medium" and the lower one has it in third place, so
        // swapped rows would not pass.
        QCOMPARE(borders(book.style(ref(col, row))), last ? QStringLiteral("medium medium thin -")
                                                            : QStringLiteral("medium thin thin -"));
        QCOMPARE(borders(book.style(ref(col, row + 1))), last ? QStringLiteral("- medium medium -")
                                                                : QStringLiteral("- thin medium -"));
        QVERIFY(book.style(ref(col, row))[QStringLiteral("wrap")].toBool());
    }
}

// Captions in column order from A. The trailing space of the fifth one is part of the expected
// text; trimming it breaks the comparison.
const QStringList kAcHeader1{
    QStringLiteral("Температура воздуха"), QStringLiteral("Скорость ветра, м/с"), QStringLiteral("Угол ветра"),
    QStringLiteral("Длина гол. участка, км"), QStringLiteral("Диаметр г.м., см "),
    QStringLiteral("Толщина ст. гол., см"), QStringLiteral("Уд. Вес гол., г/cм3")};
const QStringList kAcHeader2{QStringLiteral("Тип провода"),         QStringLiteral("Длина линии, км"),
                             QStringLiteral("Ток плавки, А"),       QStringLiteral("Макс.доп. ток, А"),
                             QStringLiteral("Ток преп. гол., А"),   QStringLiteral("Температура провода"),
                             QStringLiteral("Время плавки, мин")};
// The ground-wire table has six columns: compared with the AC lists the sleeve diameter is gone
// from the first row and the ice-preventing current from the second.
const QStringList kTrHeader1{QStringLiteral("Температура воздуха"),    QStringLiteral("Скорость ветра, м/с"),
                             QStringLiteral("Угол ветра"),             QStringLiteral("Длина гол. участка, км"),
                             QStringLiteral("Толщина ст. гол., см"),   QStringLiteral("Уд. Вес гол., г/cм3")};
const QStringList kTrHeader2{QStringLiteral("Тип троса"),        QStringLiteral("Длина линии, км"),
                             QStringLiteral("Ток плавки, А"),    QStringLiteral("Макс.доп. ток, А"),
                             QStringLiteral("Температура троса"), QStringLiteral("Время плавки, мин")};

// The AC block of segment i of ReportRun from row r; powers: the scheme is
// one for which the run works out the powers, else their cells are empty.
void compareAcBlock(const ReportBook &book, int r, int i, bool powers)
{
    // A block takes four rows: segment name, weather and ice, wire with results, supply powers.
    // Blocks follow each other without a gap, so with the first at row 16 the second starts at row
    // 20.
    QVERIFY(book.merged().contains(QStringLiteral("A%1:G%1").arg(r)));
    QCOMPARE(book.text(ref('A', r)), QStringLiteral("Наименование участка: Участок %1-%2").arg(i + 1).arg(i + 2));
    QCOMPARE(borders(book.style(ref('A', r))), kFormat24);
    QCOMPARE(borders(book.style(ref('G', r))), kFormat24);

    // Values of columns A to G in the first value row. The fifth is the sleeve diameter, the ice
    // wall on both sides plus the wire: 2 * 1.2 + 2.16 = 4.56. Ice thickness and density do not
    // depend on i.
    const double weather[] = {-5.0 - i, 2.0 + i, 45.0 + i, 10.5 + i, 2 * 1.2 + 2.16, 1.2, 0.9};
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(book.number(ref(char('A' + c), r + 1)), weather[c]);
        QCOMPARE(borders(book.style(ref(char('A' + c), r + 1))), c == 6 ? kFormat25 : kFormat22);
        QCOMPARE(book.style(ref(char('A' + c), r + 1))[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.00"));
        QCOMPARE(borders(book.style(ref(char('A' + c), r + 2))), c == 6 ? kFormat25 : kFormat22);
    }
    QCOMPARE(book.text(ref('A', r + 2)), QStringLiteral("2x АС-240/32"));
    // Column A of this row holds the wire type, hence the shift by one: column B (c = 1) takes
    // results[0]. The last value is the melting time, 60 for segment 0 and 70 for segment 1,
    // unless the test has replaced it in run.rez.
    const double results[] = {20.0 + i, 800.0 + i, 850.0 + i, 300.0 + i, 40.0 + i, 60.0 + 10 * i};
    for (int c = 1; c < 7; ++c)
        QCOMPARE(book.number(ref(char('A' + c), r + 2)), results[c - 1]);

    QCOMPARE(book.text(ref('A', r + 3)), QStringLiteral("Sпг="));
    QCOMPARE(book.text(ref('C', r + 3)), QStringLiteral("Pпг="));
    QCOMPARE(book.text(ref('E', r + 3)), QStringLiteral("Qпг="));
    // Each value stands one column to the right of its label, so S is in B, P in D and Q in F. For
    // segment 0 that is 3.5, 1.5 and 2.5.
    const char columns[3] = {'B', 'D', 'F'};
    const double values[3] = {3.5 + i, 1.5 + i, 2.5 + i};
    for (int k = 0; k < 3; ++k) {
        if (powers) {
            QCOMPARE(book.number(ref(columns[k], r + 3)), values[k]);
        } else {
            // Without powers the cell must hold no value yet keep its number format, so the row
            // looks the same in both cases and no zero can be mistaken for a result.
            QVERIFY(book.isEmptyCell(ref(columns[k], r + 3)));
            QCOMPARE(book.style(ref(columns[k], r + 3))[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.00"));
        }
    }
    for (int c = 0; c < 6; ++c)
        QCOMPARE(borders(book.style(ref(char('A' + c), r + 3))), kFormat26);
    // An empty text in format 27.
    QVERIFY(book.has(ref('G', r + 3)));
    QVERIFY(book.isEmptyCell(ref('G', r + 3)));
    QCOMPARE(borders(book.style(ref('G', r + 3))), kFormat27);
}

// A label row of the feeding rows: merged from A to lastMerged, label right-aligned.
void compareLabel(const ReportBook &book, int row, const QString &text, char lastMerged)
{
    QCOMPARE(book.text(ref('A', row)), text);
    QCOMPARE(book.style(ref('A', row))[QStringLiteral("h")].toString(), QStringLiteral("right"));
    // The two-string form of arg fills all markers in one pass, so %1 may occur twice: row 4 and
    // 'D' give A4:D4. Both arguments have to be QString for that form to be chosen.
    QVERIFY2(book.merged().contains(QStringLiteral("A%1:%2%1").arg(QString::number(row), QString(QChar(lastMerged)))), qPrintable(text));
}

} // namespace

// Qt Test runs the private slots as tests, apart from those ending in _data, which supply the rows
// for the slot of the same name. The class is declared in a .cpp file, so its moc output has to be
// included at the end of that file.
class TestReportWriters : public QObject
{
    Q_OBJECT

private slots:
    // Full layout with a second substation: its feeding rows 10 to 12 push the table header to row
    // 14, the segment blocks start at 16 and 20, and the error list follows at 27 after three
    // blank rows.
    void acTwoStations()
    {
        // Declared before run and book, so it is destroyed after them and the directory object
        // outlives whatever uses a path in it.
        TempWorkDir dir;
        ReportRun run(CRasPG::cVstr, 2, dir.file(QStringLiteral("vstr.xlsx")));
        run.rez.time[1] = 250; // the second segment over maxTime
        QCOMPARE(run.writeAc(2).result, CReportOutcome::Written);
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), QStringList{QStringLiteral("Отчет")});

        compareHeader(book, QStringLiteral("Расчет параметров плавки гололеда"), QStringLiteral("G"));
        compareLabel(book, 4, QStringLiteral("Схема плавки: "), 'D');
        QVERIFY(book.merged().contains(QStringLiteral("E4:N4")));
        QCOMPARE(book.text(QStringLiteral("E4")), QStringLiteral("Описание схемы плавки"));
        struct Feeding { int row; const char *label; double value; } rows[] = {
            {5, "Напряжение на шинах плавки гололеда 1, кВ: ", 10}, {6, "X сис1,Ом: ", 1.25},
            {7, "R сис1,Ом: ", 0.35}, {10, "Напряжение на шинах плавки гололеда 2, кВ: ", 6},
            {11, "X сис2,Ом: ", 2.25}, {12, "R сис2,Ом: ", 0.45}};
        // The label is merged over A to D and the value stands in F; E between them must not have
        // a cell at all.
        for (const Feeding &f : rows) {
            compareLabel(book, f.row, QString::fromUtf8(f.label), 'D');
            QCOMPARE(book.number(ref('F', f.row)), f.value);
            QCOMPARE(book.style(ref('F', f.row))[QStringLiteral("numfmt")].toString(), QStringLiteral("General"));
            QVERIFY(!book.has(ref('E', f.row)));
        }
        // No earth return: the earthing rows keep their labels, hidden.
        compareLabel(book, 8, QStringLiteral("R заз1,Ом: "), 'D');
        compareLabel(book, 9, QStringLiteral("R заз2,Ом: "), 'D');
        QVERIFY(!book.has(QStringLiteral("F8")));
        QVERIFY(!book.has(QStringLiteral("F9")));
        QCOMPARE(book.height(8), 0.01);
        QCOMPARE(book.height(9), 0.01);

        compareTableHeader(book, 14, kAcHeader1, kAcHeader2);
        const double widths[] = {13, 17, 11, 13, 12, 13, 14};
        // Widths are compared with a tolerance of 1/7, since a stored column width need not be
        // exactly the round number asked for.
        for (int c = 0; c < 7; ++c)
            QVERIFY(qAbs(book.width(QString(QChar('A' + c))) - widths[c]) < 1 / 7.0);
        QCOMPARE(book.width(QStringLiteral("H")), 0.0);

        // cVstr: the run works out no powers.
        compareAcBlock(book, 16, 0, false);
        // Time cell of the second block, row 20 + 2. Its 250 minutes exceed the limit of 240, so a
        // text replaces the number. This is why compareAcBlock is called for segment 0 alone: for
        // segment 1 it would expect 70.
        QCOMPARE(book.text(QStringLiteral("G22")), QStringLiteral("Более 240"));
        QCOMPARE(book.text(QStringLiteral("A20")), QStringLiteral("Наименование участка: Участок 2-3"));
        QVERIFY(!book.has(QStringLiteral("A24")));
        QVERIFY(!book.has(QStringLiteral("A26")));
        // The doubled word is intended here: the message puts "Участок" before the segment's name,
        // and the name itself already starts with it.
        QCOMPARE(book.textsDown(27),
                 (QStringList{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"),
                              QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).")}));
        QVERIFY(book.style(QStringLiteral("A27"))[QStringLiteral("top")].toString().isEmpty());
    }

    // The supply powers are shown where the run worked them out: a scheme
    // with a supply formula whose current was its own. A run at a current
    // the user gave computed none, and a 0 would read as one.
    void acPowersOnlyWhereTheRunWorkedThemOut_data()
    {
        // The column names must match the names in QFETCH letter for letter and the types must
        // agree, or the fetch fails at run time.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("powers");
        QTest::newRow("scheme's current") << int(CRasPG::c3FKz) << false << true;
        QTest::newRow("given current") << int(CRasPG::c3FKz) << true << false;
        QTest::newRow("no supply formula") << int(CRasPG::cVstr) << false << false;
    }
    void acPowersOnlyWhereTheRunWorkedThemOut()
    {
        QFETCH(int, kind);
        QFETCH(bool, given);
        QFETCH(bool, powers);
        TempWorkDir dir;
        ReportRun run(kind, 1, dir.file(QStringLiteral("powers.xlsx")));
        run.ctx.givenCurrent = given;
        QCOMPARE(run.writeAc(1).result, CReportOutcome::Written);
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The first block starts three rows lower for cVstr because of the feeding rows of its
        // second substation: header at 14 and block at 16, against 11 and 13 for c3FKz.
        compareAcBlock(book, kind == CRasPG::cVstr ? 16 : 13, 0, powers);
    }

    // Short layout with one substation and earth return: feeding rows 5 to 9, table header at 11,
    // one block in rows 13 to 16, three blank rows, errors from 20.
    void acEarthReturnOneSegment()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::cF_ZY, 1, dir.file(QStringLiteral("fzy.xlsx")));
        run.rez.current[0] = 900; // above the permissible 850
        QVERIFY(run.writeAc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        QCOMPARE(book.number(QStringLiteral("F8")), 0.5);
        QCOMPARE(book.number(QStringLiteral("F9")), 0.75);
        // A row that is shown reads 0.0 here, while a hidden one reads 0.01. Comparing with 0.0
        // therefore proves that the earthing rows are visible.
        QCOMPARE(book.height(8), 0.0);
        QCOMPARE(book.height(9), 0.0);
        // No rows of a second substation: row 10 stays empty.
        QVERIFY(!book.has(QStringLiteral("A10")) && !book.has(QStringLiteral("F10")));
        compareTableHeader(book, 11, kAcHeader1, kAcHeader2);
        QCOMPARE(book.text(QStringLiteral("A13")), QStringLiteral("Наименование участка: Участок 1-2"));
        // C15 and D15 are the melting current and the permissible current in row 13 + 2. The
        // excess does not alter the number in the table; it is reported in the error list below.
        QCOMPARE(book.number(QStringLiteral("C15")), 900.0);
        QCOMPARE(book.number(QStringLiteral("D15")), 850.0);
        QCOMPARE(book.text(QStringLiteral("A16")), QStringLiteral("Sпг="));
        // cF_ZY: the run works out no powers, their cells stay empty.
        for (const char *cell : {"B16", "D16", "F16"}) {
            QVERIFY2(book.isEmptyCell(QLatin1String(cell)), cell);
            QCOMPARE(borders(book.style(QLatin1String(cell))), kFormat26);
        }
        QVERIFY(!book.has(QStringLiteral("A17")) && !book.has(QStringLiteral("A19")));
        QCOMPARE(book.textsDown(20),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"),
                              QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.")}));
    }

    void noSegments_data()
    {
        QTest::addColumn<bool>("groundWire");
        QTest::addRow("AC") << false;
        QTest::addRow("TR") << true;
    }

    // A run of no segment: the header block, the fixed rows and the table
    // header, nothing below.
    void noSegments()
    {
        QFETCH(bool, groundWire);
        TempWorkDir dir;
        // The kind has to suit the writer: a ground-wire scheme goes to writeTr and a wire scheme
        // to writeAc.
        ReportRun run(groundWire ? CRasPG::cTZW : CRasPG::c3FKz, 0, dir.file(QStringLiteral("z.xlsx")));
        QVERIFY((groundWire ? run.writeTr(0) : run.writeAc(0)).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The second table header row is the last one expected. The ground-wire header takes rows
        // 10 and 11, the AC header of this one-substation scheme rows 11 and 12.
        const int lastHeaderRow = groundWire ? 11 : 12;
        QCOMPARE(book.text(ref('A', lastHeaderRow)), groundWire ? kTrHeader2[0] : kAcHeader2[0]);
        // Collects the digits of each cell name into its row number, so "A12" becomes 1 and then
        // 12. A cell in any column below the header fails the test and is named in the message.
        for (const QString &key : book.cells().keys()) {
            int row = 0;
            for (const QChar ch : key)
                if (ch.isDigit())
                    row = row * 10 + ch.digitValue();
            QVERIFY2(row <= lastHeaderRow, qPrintable(key));
        }
    }

    void groundWireEarthReturnTwoSegments()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::cTZW, 2, dir.file(QStringLiteral("tzw.xlsx")));
        // Segments are counted from 1 here, as the error list below names segment 1-2. The loop
        // over both blocks still expects the full results for the interrupted segment.
        run.interrupt(1);
        QVERIFY(run.writeTr(2).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        compareHeader(book, QStringLiteral("Расчет параметров плавки гололеда на тросах"), QStringLiteral("F"));
        compareLabel(book, 4, QStringLiteral("Схема плавки: "), 'B');
        QVERIFY(book.merged().contains(QStringLiteral("C4:G4")));
        QCOMPARE(book.text(QStringLiteral("C4")), QStringLiteral("Описание схемы плавки"));
        compareLabel(book, 5, QStringLiteral("U лин1, кВ: "), 'B');
        compareLabel(book, 6, QStringLiteral("X сис1,Ом: "), 'B');
        compareLabel(book, 7, QStringLiteral("R сис1,Ом: "), 'B');
        compareLabel(book, 8, QStringLiteral("R заз1,Ом: "), 'B');
        QCOMPARE(book.number(QStringLiteral("C5")), 10.0);
        QCOMPARE(book.style(QStringLiteral("C5"))[QStringLiteral("numfmt")].toString(), QStringLiteral("#0.0"));
        QCOMPARE(book.number(QStringLiteral("C6")), 1.25);
        QCOMPARE(book.number(QStringLiteral("C7")), 0.35);
        QCOMPARE(book.style(QStringLiteral("C6"))[QStringLiteral("numfmt")].toString(), QStringLiteral("General"));
        QCOMPARE(book.style(QStringLiteral("C7"))[QStringLiteral("numfmt")].toString(), QStringLiteral("General"));
        // Both earthing resistances share row 8: the first has its label merged over A and B and
        // its value in C, the second has an unmerged label in E and its value in F.
        QCOMPARE(book.text(QStringLiteral("E8")), QStringLiteral("R заз2,Ом: "));
        QCOMPARE(book.style(QStringLiteral("E8"))[QStringLiteral("h")].toString(), QStringLiteral("right"));
        QVERIFY(!book.merged().contains(QStringLiteral("E8:F8")));
        QCOMPARE(book.number(QStringLiteral("C8")), 0.5);
        QCOMPARE(book.number(QStringLiteral("F8")), 0.75);
        QCOMPARE(book.height(8), 0.0);

        compareTableHeader(book, 10, kTrHeader1, kTrHeader2);
        const double widths[] = {13, 17, 11, 13, 13, 13};
        for (int c = 0; c < 6; ++c)
            QVERIFY(qAbs(book.width(QString(QChar('A' + c))) - widths[c]) < 1 / 7.0);
        QCOMPARE(book.width(QStringLiteral("G")), 0.0);

        for (int i = 0; i < 2; ++i) {
            // A ground-wire block has three rows, with no row of supply powers, so the two
            // segments start at 12 and 15 and end at row 17. Three blank rows separate them from
            // the errors at 21.
            const int r = 12 + 3 * i;
            QVERIFY(book.merged().contains(QStringLiteral("A%1:F%1").arg(r)));
            QCOMPARE(book.text(ref('A', r)), QStringLiteral("Наименование участка: Участок %1-%2").arg(i + 1).arg(i + 2));
            QCOMPARE(borders(book.style(ref('F', r))), kFormat24);
            const double weather[] = {-5.0 - i, 2.0 + i, 45.0 + i, 10.5 + i, 1.2, 0.9};
            const double results[] = {20.0 + i, 800.0 + i, 850.0 + i, 40.0 + i, 60.0 + 10 * i};
            QCOMPARE(book.text(ref('A', r + 2)), QStringLiteral("2x АС-240/32"));
            for (int c = 0; c < 6; ++c) {
                QCOMPARE(book.number(ref(char('A' + c), r + 1)), weather[c]);
                if (c > 0)
                    QCOMPARE(book.number(ref(char('A' + c), r + 2)), results[c - 1]);
                for (int row : {r + 1, r + 2})
                    QCOMPARE(borders(book.style(ref(char('A' + c), row))), c == 5 ? kFormat24 : kFormat22);
            }
            // The table ends at F although the scheme text above is merged as far as G, so the
            // value rows must leave G without a cell.
            QVERIFY(!book.has(ref('G', r + 1)) && !book.has(ref('G', r + 2)));
        }
        QVERIFY(!book.has(QStringLiteral("A18")) && !book.has(QStringLiteral("A20")));
        QCOMPARE(book.textsDown(21),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"),
                              QStringLiteral("- Расчет прерван пользователем")}));
    }

    // Without earth return row 8 is hidden but keeps both labels. The other cells listed below
    // must not exist, so no resistance lingers in the hidden row.
    void groundWireWithoutEarth()
    {
        TempWorkDir dir;
        ReportRun run(CRasPG::cTTW, 1, dir.file(QStringLiteral("ttw.xlsx")));
        run.rez.time[0] = 300;
        QVERIFY(run.writeTr(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.height(8), 0.01);
        QCOMPARE(book.text(QStringLiteral("A8")), QStringLiteral("R заз1,Ом: "));
        QCOMPARE(book.text(QStringLiteral("E8")), QStringLiteral("R заз2,Ом: "));
        for (const char *cell : {"B8", "C8", "D8", "F8", "G8"})
            QVERIFY2(!book.has(QLatin1String(cell)), cell);

        // Above maxTime: "Более 240" in F of row r + 2, format 24.
        QCOMPARE(book.type(QStringLiteral("F14")), QStringLiteral("s"));
        // The cell must be a string (type "s" in the workbook), not a number with a special
        // format. The time of 300 also puts a line into the error list, which starts at 18 after
        // the single block in rows 12 to 14.
        QCOMPARE(book.text(QStringLiteral("F14")), QStringLiteral("Более 240"));
        QCOMPARE(borders(book.style(QStringLiteral("F14"))), kFormat24);
        QCOMPARE(book.textsDown(18),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"),
                              QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).")}));
    }

    // The phase-voltage schemes melt at U1/√3, and the report shows that.
    void groundWireVoltage_data()
    {
        // One row per scheme kind with the voltage expected in C5. From a U1 of 10 the _UF kinds
        // show 10 / 1.73205 = 5.7735, the other two show 10 unchanged.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("shown");
        QTest::addRow("cTZW") << int(CRasPG::cTZW) << 10.0;
        QTest::addRow("cTZW_UF") << int(CRasPG::cTZW_UF) << 5.7735;
        QTest::addRow("c2TZW_UF") << int(CRasPG::c2TZW_UF) << 5.7735;
        QTest::addRow("cTTD") << int(CRasPG::cTTD) << 10.0;
    }

    void groundWireVoltage()
    {
        QFETCH(int, kind);
        QFETCH(double, shown);
        TempWorkDir dir;
        ReportRun run(kind, 1, dir.file(QStringLiteral("u.xlsx")));
        QVERIFY(run.writeTr(1).written());
        QCOMPARE(run.pg[0].U1, 10.0); // the run's records stay as given
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The expected value is given to four decimals, so the tolerance is half a unit of the
        // last one: 5.773503 differs from 5.7735 by about 3e-6.
        QVERIFY(qAbs(book.number(QStringLiteral("C5")) - shown) < 5e-5);
    }
};

// The guiless form creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestReportWriters)
#include "test_reportwriters.moc"
