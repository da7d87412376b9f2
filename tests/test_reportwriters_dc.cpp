/*
 * Checks the direct-current report and the combined report of two schemes: a DcReportRun is
 * filled, altered, written and loaded back as a ReportBook. Steady blocks, initial values, segment
 * table and cycle blocks stand one below the other, so their rows depend on the number of cycles;
 * the helpers take a start row and the tests work it out. The single report shows all cycles in
 * steady blocks of five rows. The combined one starts a row lower, uses six rows per block and
 * shows at most two cycles. The error list comes last and also covers cycles that are not shown.
 */
#include "engine/craspg.h"
#include "tests/support/dcreportrun.h"
#include "tests/support/enginetest.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportlooks.h"
#include "tests/support/tempworkdir.h"

#include <QDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using namespace ReportLooks;

// The index in this list is the row offset from the top of the segment table, and
// compareSegmentTable relies on it: entry 2 is the hidden row, entry 6 the wind angle, entry 12
// the 60-minute current. Inserting a caption shifts all the offsets after it.
const QStringList kTableCaptions{
    QStringLiteral("№ участка:"),
    QStringLiteral("Имя участка:"),
    QStringLiteral("ДО:"),
    QStringLiteral("Тип провода:"),
    QStringLiteral("Температура воздуха:"),
    QStringLiteral("Скорость ветра:"),
    QStringLiteral("Угол атаки ветра:"),
    QStringLiteral("Диаметр голедной муфты, см:"),
    QStringLiteral("Толщина стенки гололеда, см:"),
    QStringLiteral("Вес 1м голедной муфты, кг:"),
    QStringLiteral("Удельный вес гололеда, г/см3:"),
    QStringLiteral("Макс. допустимый ток одного провода, А:"),
    QStringLiteral("Ток 60-минутной плавки, А:"),
    QStringLiteral("Ток преп.образ.гололеда, А:"),
};
// Heading for the second segment, whose name is "Участок 2-3"; the word is doubled because the
// message adds its own "Участок" before the name.
const QString kHeadOf2 = QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:");
const QString kInterrupted = QStringLiteral("- Расчет прерван пользователем");
const QString kOverCurrent = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
// Holds for the limit of 240 minutes. Tests that set maxTime to 120 spell out their own text.
const QString kLate = QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).");

// Weight of 1 m of the ice sleeve, kg, worked out from the sleeve's cross-section.
double sleeveWeight(double d, double b, double gamma)
{
    // Ring area in cm² times density in g/cm³ gives grams per cm of length, and dividing by 10
    // turns that into kg per metre. For d = 2.16, b = 1.2 and gamma = 0.9: (4.56² − 2.16²) =
    // 16.128, times 0.785375 = 12.6665, times 0.09 = 1.13999. The constant 3.1415 has to stay
    // short, as the weight is also compared to six decimals.
    return gamma / 10 * 3.1415 * 0.25 * (std::pow(d + 2 * b, 2) - d * d);
}

// Header block of both reports.
void compareHeader(const ReportBook &book, double widthA)
{
    // widthA is the one thing that differs between the two reports here: 43 in the single report
    // and 42 in the combined one. Row 3 is merged like the two title rows although it has no text.
    CHECK_TEXT(book, QStringLiteral("A1"), QStringLiteral("Расчет параметров плавки гололеда"), 0);
    CHECK_TEXT(book, QStringLiteral("A2"), QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"), 0);
    for (const char *range : {"A1:H1", "A2:H2", "A3:H3"})
        QVERIFY2(book.merged().contains(QLatin1String(range)), range);
    QVERIFY(qAbs(book.width(QStringLiteral("A")) - widthA) < 1 / 7.0);
    for (const char *column : {"B", "C", "D", "E", "F", "G"})
        QVERIFY2(qAbs(book.width(QLatin1String(column)) - 9.5) < 1 / 7.0, column);
}

// A steady block of DcReportRun's cycle c from row r: legs, per wire (2
// wires), earth, phase current; labels in labelFormat.
void compareSteadyBlock(const ReportBook &book, int r, int title, int c, int labelFormat)
{
    // title is the number printed in the heading, c the zero-based cycle the values come from.
    // They differ in the combined report, where block 2 shows the last cycle: with three cycles
    // that is title 2 and c = 2.
    CHECK_TEXT(book, ref(1, r), QStringLiteral("%1 цикл плавки").arg(title), 0);
    QVERIFY(book.merged().contains(QStringLiteral("A%1:H%1").arg(r)));
    // In the combined report a scheme row stands between the heading and the values, so the values
    // start two rows below the heading instead of one: row 18 for a block at 16, against row 16
    // for a block at 15. The text of the next row decides, so one helper serves both reports.
    const int q = r + (book.text(ref(1, r + 1)) == QStringLiteral("Схема плавки:") ? 2 : 1);
    CHECK_TEXT(book, ref(1, q), QStringLiteral("Полный установ. выпрямленный ток, А"), 6);
    CHECK_TEXT(book, ref(1, q + 1), QStringLiteral("Выпрямленный ток в одном проводе, А"), 6);
    CHECK_TEXT(book, ref(1, q + 2), QStringLiteral("Ток в земле, А"), 6);
    CHECK_TEXT(book, ref(1, q + 3), QStringLiteral("Установившийся фазный ток ~I, А"), 6);
    const char *const labels[] = {"Ia=", "Ib=", "Ic="};
    // Each leg takes a pair of columns, label and value: B and C, D and E, F and G.
    for (int leg = 0; leg < 3; ++leg) {
        // Leg and cycle both change the number, so a mix-up of either is caught. Leg 1 of cycle 2
        // gives 1400 − 100 + 20 = 1320, and half of it, 660, in one of the two wires.
        const double current = 1400 - 100 * leg + 10 * c;
        for (int row : {q, q + 1})
            CHECK_TEXT(book, ref(2 + 2 * leg, row), QLatin1String(labels[leg]), labelFormat);
        CHECK_NUMBER(book, ref(3 + 2 * leg, q), current, 29);
        CHECK_NUMBER(book, ref(3 + 2 * leg, q + 1), current / 2, 29);
    }
    CHECK_TEXT(book, ref(2, q + 2), QStringLiteral("Iз="), labelFormat);
    CHECK_NUMBER(book, ref(3, q + 2), 40.0 + c, 29);
    // The earth row is visible because the expected earth current, 40 + c, is not zero.
    QCOMPARE(book.height(q + 2), 0.0);
    CHECK_NUMBER(book, ref(2, q + 3), 1000.0 + 100 * c, 29);
}

// Initial values from row r with the three per-wire currents.
void compareInitialValues(const ReportBook &book, int r, const QList<double> &perWire)
{
    // Five rows: the heading, then leg currents, current per wire, earth current and phase
    // current. perWire must hold three values, one for each leg in the order a, b, c.
    CHECK_TEXT(book, ref(1, r), QStringLiteral("Мгновенные значения"), 0);
    QVERIFY(book.merged().contains(QStringLiteral("A%1:H%1").arg(r)));
    CHECK_TEXT(book, ref(1, r + 1), QStringLiteral("Полный нач. выпрямленный ток, А"), 6);
    CHECK_TEXT(book, ref(1, r + 2), QStringLiteral("Выпрямленный ток в одном проводе, А"), 6);
    CHECK_TEXT(book, ref(1, r + 3), QStringLiteral("Ток в земле, А"), 6);
    CHECK_TEXT(book, ref(1, r + 4), QStringLiteral("Начальный фазный ток ~I, А"), 6);
    const char *const labels[] = {"Ia=", "Ib=", "Ic="};
    for (int leg = 0; leg < 3; ++leg) {
        CHECK_TEXT(book, ref(2 + 2 * leg, r + 1), QLatin1String(labels[leg]), -1);
        CHECK_TEXT(book, ref(2 + 2 * leg, r + 2), QLatin1String(labels[leg]), -1);
        // The leg currents are 1500, 1600 and 1700, which over two wires gives the 750, 800 and
        // 850 that the callers pass for the row below.
        CHECK_NUMBER(book, ref(3 + 2 * leg, r + 1), 1500.0 + 100 * leg, 29);
        CHECK_NUMBER(book, ref(3 + 2 * leg, r + 2), perWire[leg], 29);
    }
    CHECK_TEXT(book, ref(2, r + 3), QStringLiteral("Iз="), -1);
    CHECK_NUMBER(book, ref(3, r + 3), 50.0, 29);
    QCOMPARE(book.height(r + 3), 0.0);
    CHECK_NUMBER(book, ref(2, r + 4), 1200.0, 29);
}

// The segment table of n segments of DcReportRun from row R: captions,
// the segments' rows in their merge formats (head: the number row's,
// measured: weather and currents'), and with tempRow the row of the
// maximal wire temperature.
void compareSegmentTable(const ReportBook &book, int R, int n, int head, int measured, bool tempRow)
{
    // A copy is extended, so the shared caption list stays at 14 entries for the combined report.
    // With tempRow the table has 15 rows, which moves everything below it down by one.
    QStringList captions = kTableCaptions;
    if (tempRow)
        captions << QStringLiteral("Макс. допустимая температура провода, °С:");
    for (int k = 0; k < captions.size(); ++k)
        CHECK_TEXT(book, ref(1, R + k), captions[k], 14);
    // The row of the caption "ДО:" is written but hidden. It keeps its place so that the offsets
    // of the later rows hold.
    QCOMPARE(book.height(R + 2), 0.01);
    for (int i = 0; i < n; ++i) {
        // A segment takes two columns: B and C for i = 0, D and E for i = 1.
        const int col = 2 * i + 2;
        // The cell pair of a segment is merged in each row but the hidden one, which is left out
        // of the check.
        for (int k = 0; k < captions.size(); ++k)
            if (k != 2)
                QVERIFY2(book.merged().contains(ref(col, R + k) + QLatin1Char(':') + ref(col + 1, R + k)),
                         qPrintable(ref(col, R + k)));
        // The number of the segment counts from 1. The second cell of the merged pair is checked
        // for the same format, since the frame of a merged range depends on the looks of all its
        // cells.
        CHECK_NUMBER(book, ref(col, R), i + 1.0, head);
        CHECK_FORMAT(book, ref(col + 1, R), head);
        CHECK_TEXT(book, ref(col, R + 1), QStringLiteral("Участок %1-%2").arg(i + 1).arg(i + 2), 18);
        CHECK_TEXT(book, ref(col, R + 3), QStringLiteral("2x АС-240/32"), 18);
        CHECK_NUMBER(book, ref(col, R + 4), -5.0 - i, measured);
        CHECK_NUMBER(book, ref(col, R + 5), 2.0 + i, measured);
        CHECK_NUMBER(book, ref(col, R + 6), 45.0 + i, measured);
        // Sleeve diameter: 2.16 + 2 * 1.2 = 4.56. This row and the next three describe the ice and
        // have format 18 in both reports, unlike the rows that take the format passed as measured.
        CHECK_NUMBER(book, ref(col, R + 7), 2.16 + 2 * 1.2, 18);
        CHECK_NUMBER(book, ref(col, R + 8), 1.2, 18);
        CHECK_NUMBER(book, ref(col, R + 9), sleeveWeight(2.16, 1.2, 0.9), 18);
        CHECK_NUMBER(book, ref(col, R + 10), 0.9, 18);
        CHECK_NUMBER(book, ref(col, R + 11), 900.0 + i, measured);
        CHECK_NUMBER(book, ref(col, R + 12), 700.0 + i, measured);
        CHECK_NUMBER(book, ref(col, R + 13), 300.0 + i, measured);
        if (tempRow)
            CHECK_NUMBER(book, ref(col, R + 14), 90.0 + i, measured);
    }
}

// A block of the segment table from row Y with DcReportRun's cycle c.
void compareCycleBlock(const ReportBook &book, int Y, int title, int c, int n, int measured)
{
    // The last column of the table: 3, that is C, for one segment and 5, that is E, for two. The
    // headings are merged up to it and have to follow the number of segments.
    const int last = 2 * n + 1;
    CHECK_TEXT(book, ref(1, Y), QStringLiteral("%1 цикл плавки").arg(title), 0);
    QVERIFY(book.merged().contains(QStringLiteral("A%1:").arg(Y) + ref(last, Y)));
    CHECK_FORMAT(book, ref(last, Y), 17);
    CHECK_TEXT(book, ref(1, Y + 1), QStringLiteral("Температура провода без гололеда"), 17);
    // The second heading row leaves A for its caption and merges the rest, from B to the last
    // column.
    QVERIFY(book.merged().contains(ref(2, Y + 1) + QLatin1Char(':') + ref(last, Y + 1)));
    CHECK_FORMAT(book, ref(2, Y + 1), 17);
    CHECK_TEXT(book, ref(1, Y + 2), QStringLiteral("в фазе А:"), 14);
    CHECK_TEXT(book, ref(1, Y + 3), QStringLiteral("в фазе В:"), 14);
    CHECK_TEXT(book, ref(1, Y + 4), QStringLiteral("в фазе С:"), 14);
    CHECK_TEXT(book, ref(1, Y + 5), QStringLiteral("Время плавки, мин:"), 14);
    for (int i = 0; i < n; ++i) {
        const int col = 2 * i + 2;
        // Rows Y + 2 to Y + 4 are the three phases, 10 degrees apart; cycles are also 10 apart and
        // segments 1 apart. Phase 1 of cycle 1 in segment 1 is 50 + 10 + 10 + 1 = 71.
        for (int k = 0; k < 3; ++k) {
            CHECK_NUMBER(book, ref(col, Y + 2 + k), 50.0 + 10 * k + 10 * c + i, measured);
            CHECK_FORMAT(book, ref(col + 1, Y + 2 + k), measured);
        }
        // The time closes the block of six rows, which is why successive blocks start at Y, Y + 6
        // and so on.
        CHECK_NUMBER(book, ref(col, Y + 5), 30.0 + 10 * c + i, measured);
        QVERIFY(book.merged().contains(ref(col, Y + 5) + QLatin1Char(':') + ref(col + 1, Y + 5)));
    }
}

} // namespace

// Most tests build their own directory and run, but the combined report also reads the lists in
// Report, which lives outside this class. A test that changes those lists has to set the ones it
// depends on itself.
class TestReportWritersDc : public QObject
{
    Q_OBJECT

private slots:
    // Kind "DC": no regime, two segments, two cycles; every piece of the
    // sheet in its row.
    void dcRunWithoutRegime()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 2, 2, dir.file(QStringLiteral("dc.xlsx")));
        // The series alone must not bring up the sheet "Таблица"; this run leaves ctx.upgRun
        // unset, and the check of the sheet names below depends on that.
        run.P = run.Q = run.S = {0, 1e6, 2e6}; // a series left from an earlier run: no sheet
        run.regimes(tTYPE_Regim(), tTYPE_Regim());
        QCOMPARE(run.writeDc(2).result, CReportOutcome::Written);
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), QStringList{QStringLiteral("Отчет")});
        compareHeader(book, 43);
        QVERIFY(!book.has(QStringLiteral("A3")));

        CHECK_TEXT(book, QStringLiteral("A4"), QStringLiteral("Длина линии, км:"), 6);
        CHECK_TEXT(book, QStringLiteral("A5"), QStringLiteral("Длина гололедного участка, км:"), 6);
        CHECK_TEXT(book, QStringLiteral("A6"), QStringLiteral("Схема плавки:"), 6);
        // Totals over the segments: the line of two segments is 41 km long, of which the first
        // alone accounts for 20. B5 is the same kind of total for the iced stretches.
        CHECK_NUMBER(book, QStringLiteral("B4"), 41.0, -1);
        CHECK_NUMBER(book, QStringLiteral("B5"), 22.0, -1);
        CHECK_TEXT(book, QStringLiteral("B6"), QStringLiteral("Описание схемы плавки"), -1);
        CHECK_TEXT(book, QStringLiteral("A7"), QStringLiteral("Фактическое напряжение питания ВУПГ1, кВ:"), 6);
        CHECK_TEXT(book, QStringLiteral("A8"), QStringLiteral("Фактическое напряжение питания ВУПГ2, кВ:"), 6);
        CHECK_TEXT(book, QStringLiteral("E7"), QStringLiteral("X сис1,Ом:"), 6);
        CHECK_TEXT(book, QStringLiteral("E8"), QStringLiteral("X сис2,Ом:"), 6);
        CHECK_NUMBER(book, QStringLiteral("F7"), 1.25, -1);
        CHECK_NUMBER(book, QStringLiteral("F8"), 2.25, -1);
        // Without a regime the voltage comes from the feeding record, U1 = 10. With one the same
        // cell shows the regime's 10.5, as regimeRows expects.
        CHECK_NUMBER(book, QStringLiteral("B7"), 10.0, -1); // U1
        QVERIFY(!book.has(QStringLiteral("B8")));
        // cF_F10 is fed from one substation, so row 8 is hidden. Its labels in A8 and E8 and the
        // reactance in F8 are still written; just the voltage is left out.
        QCOMPARE(book.height(8), 0.01);
        CHECK_TEXT(book, QStringLiteral("A9"), QStringLiteral("Максимальная мощность плавки, МВт:"), 6);
        CHECK_TEXT(book, QStringLiteral("A10"), QStringLiteral("Установившаяся мощность плавки, МВт:"), 6);
        CHECK_NUMBER(book, QStringLiteral("B9"), 12.345, 28);
        CHECK_NUMBER(book, QStringLiteral("B10"), 10.5, 28);
        // Rows 11 and 12 are for the regime powers. Without a regime they stay empty and hidden,
        // so the rows from 13 on are the same in both cases.
        QCOMPARE(book.height(11), 0.01);
        QCOMPARE(book.height(12), 0.01);
        for (const char *cell : {"A11", "A12", "H7", "H8", "I7", "I8", "C10"})
            QVERIFY2(!book.has(QLatin1String(cell)), cell);

        CHECK_TEXT(book, QStringLiteral("A13"), QStringLiteral("Расчетные параметры плавки гололеда"), 0);
        CHECK_TEXT(book, QStringLiteral("A14"), QStringLiteral("Установившиеся значения"), 0);
        QVERIFY(book.merged().contains(QStringLiteral("A13:H13")));
        QVERIFY(book.merged().contains(QStringLiteral("A14:H14")));
        // From here the rows add up: two steady blocks of five rows at 15 and 20, the initial
        // values in 25 to 29, a blank row, the table in 31 to 45 and two cycle blocks of six rows
        // at 46 and 52.
        compareSteadyBlock(book, 15, 1, 0, 6);
        compareSteadyBlock(book, 20, 2, 1, 6);
        // Under the initial currents their share of one wire, as the run
        // gives them (the combined report's row), not a steady current.
        compareInitialValues(book, 25, {750, 800, 850});
        compareSegmentTable(book, 31, 2, 14, 20, true);
        QCOMPARE(book.text(QStringLiteral("A46")), QStringLiteral("1 цикл плавки"));
        compareCycleBlock(book, 46, 1, 0, 2, 20);
        compareCycleBlock(book, 52, 2, 1, 2, 20);
        // The second cycle block ends at 52 + 5 = 57. As the error list would start at 58, this
        // proves that no segment was reported.
        QCOMPARE(lastRow(book), 57); // no error line
    }

    // Kind "UP": the regime rows as each kind of scheme shows them.
    void regimeRows_data()
    {
        // row8 is the expected height of row 8: 0.0 where the second substation is shown, 0.01
        // where it is hidden.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("numbers"); // cell -> value, all in format 18
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<double>("row8");

        // Cells that belong to the second substation or to earthing and must not exist for a
        // scheme fed from one side without earth return.
        const QStringList noSecond{QStringLiteral("B8"), QStringLiteral("E10"), QStringLiteral("E11"),
                                   QStringLiteral("G12"), QStringLiteral("H7"), QStringLiteral("I8")};
        // Row 11 is one installation and row 12 the substation's two, so each number doubles: 8,
        // 6, 10 become 16, 12, 20 for the first substation and 4, 3, 5 become 8, 6, 10 for the
        // second. The circuit voltage in B9 is 44 here, against 22 for the other kinds.
        const QVariantMap twoAtEach{{"B7", 10.5}, {"B8", 6.3},   {"B9", 44.0},  {"B11", 8.0},  {"C11", 6.0},
                                    {"D11", 10.0}, {"B12", 16.0}, {"C12", 12.0}, {"D12", 20.0}, {"E11", 4.0},
                                    {"F11", 3.0},  {"G11", 5.0},  {"E12", 8.0},  {"F12", 6.0},  {"G12", 10.0}};
        // The regime's P and Q are one installation's (√(8² + 6²) = 10), its S
        // that of the two: row 11 one installation, row 12 both.
        const QVariantMap twoAtFirst{{"B7", 10.5}, {"B9", 22.0}, {"B11", 8.0},  {"C11", 6.0},
                                     {"D11", 10.0}, {"B12", 16.0}, {"C12", 12.0}, {"D12", 20.0}};
        QTest::addRow("cF_F22: two installations per substation")
            << int(CRasPG::cF_F22) << twoAtEach << QStringList{QStringLiteral("H7")} << 0.0;
        QTest::addRow("cF_2F22") << int(CRasPG::cF_2F22) << twoAtEach << QStringList{QStringLiteral("H7")} << 0.0;
        QTest::addRow("cF_F20: one installation in row 11, both in row 12") << int(CRasPG::cF_F20) << twoAtFirst << noSecond << 0.01;
        QTest::addRow("cF_2F20") << int(CRasPG::cF_2F20) << twoAtFirst << noSecond << 0.01;
        // With one installation there is nothing to double: rows 11 and 12 hold the same P, Q and
        // S, taken from the regime as they are.
        QTest::addRow("cF_F10") << int(CRasPG::cF_F10)
                                << QVariantMap{{"B9", 22.0}, {"B11", 8.0}, {"C11", 6.0}, {"D11", 20.0},
                                               {"B12", 8.0}, {"C12", 6.0}, {"D12", 20.0}}
                                << noSecond << 0.01;
        // One installation at each substation: the second voltage and powers appear, but the
        // circuit voltage stays at 22 and row 12 is not doubled.
        QTest::addRow("cF_F11: both substations, k 1")
            << int(CRasPG::cF_F11)
            << QVariantMap{{"B8", 6.3},  {"B9", 22.0}, {"D11", 20.0}, {"G11", 10.0},
                           {"E12", 4.0}, {"G12", 10.0}}
            << QStringList{QStringLiteral("I7")} << 0.0;
    }

    void regimeRows()
    {
        QFETCH(int, kind);
        QFETCH(QVariantMap, numbers);
        QFETCH(QStringList, absent);
        QFETCH(double, row8);

        TempWorkDir dir;
        DcReportRun run(kind, 1, 1, dir.file(QStringLiteral("up.xlsx")));
        run.ctx.upgRun = true;
        run.regimes(kRegime1, kRegime2);
        // Two entries, the second one empty, mean that there is no message. A text in the second
        // entry would stop the report at row 10, as messageStop shows.
        run.messages = QStringList{QString(), QString()}; // the regime calculation said nothing
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        // The table lists just the cells that matter for a scheme, so a number missing from it is
        // not checked. Cells that must not exist are listed separately in absent.
        for (auto it = numbers.begin(); it != numbers.end(); ++it)
            CHECK_NUMBER(book, it.key(), it.value().toDouble(), 18);
        for (const QString &cell : absent)
            QVERIFY2(!book.has(cell), qPrintable(cell));
        QCOMPARE(book.height(8), row8);
        QCOMPARE(book.height(11), 0.0);
        QCOMPARE(book.height(12), 0.0);
        CHECK_TEXT(book, QStringLiteral("A9"),
                   QStringLiteral("Напряжение контура плавки постоянного тока в установившемся режиме, кВ:"), 8);
        CHECK_TEXT(book, QStringLiteral("A11"), QStringLiteral("Максимальная мощность одной ВУПГ:"), 19);
        CHECK_TEXT(book, QStringLiteral("A12"), QStringLiteral("Мощность плавки:"), 19);
        const QStringList first{QStringLiteral("1ПС,МВт"), QStringLiteral("1ПС,МВАР"), QStringLiteral("1ПС,МВА")};
        const QStringList second{QStringLiteral("2ПС,МВт"), QStringLiteral("2ПС,МВАР"), QStringLiteral("2ПС,МВА")};
        // The kinds in the data table that are fed from both sides. For these the caption row 10
        // goes on with three columns for the second substation in E to G; for the others those
        // cells must not exist.
        const bool both = kind == CRasPG::cF_F22 || kind == CRasPG::cF_2F22 || kind == CRasPG::cF_F11;
        for (int k = 0; k < 3; ++k) {
            CHECK_TEXT(book, ref(2 + k, 10), first[k], 18);
            if (both)
                CHECK_TEXT(book, ref(5 + k, 10), second[k], 18);
            else
                QVERIFY(!book.has(ref(5 + k, 10)));
        }
    }

    void earthing_data()
    {
        // Earthing appears for the two kinds with a Z in the name and is missing for the two
        // without. When it is shown, both resistances are, even for a scheme fed from one
        // substation.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addRow("cF_FZ10") << int(CRasPG::cF_FZ10) << true;
        QTest::addRow("cF_Z10") << int(CRasPG::cF_Z10) << true;
        QTest::addRow("cF_F10") << int(CRasPG::cF_F10) << false;
        QTest::addRow("cF_2F22") << int(CRasPG::cF_2F22) << false;
    }

    void earthing()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        TempWorkDir dir;
        DcReportRun run(kind, 1, 1, dir.file(QStringLiteral("z.xlsx")));
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        // Both outcomes are checked in full, so labels without values, or values without labels,
        // fail in either case.
        if (shown) {
            CHECK_TEXT(book, QStringLiteral("H7"), QStringLiteral("R заз1,Ом:"), 6);
            CHECK_TEXT(book, QStringLiteral("H8"), QStringLiteral("R заз2,Ом:"), 6);
            CHECK_NUMBER(book, QStringLiteral("I7"), 0.5, -1);
            CHECK_NUMBER(book, QStringLiteral("I8"), 0.75, -1);
        } else {
            for (const char *cell : {"H7", "H8", "I7", "I8"})
                QVERIFY2(!book.has(QLatin1String(cell)), cell);
        }
    }

    // No cycle ran: no steady blocks, the per-wire initial currents are
    // those the run gives, the earth row of the initial values stays 1.0
    // high without earth current.
    void noCycles()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, 0, dir.file(QStringLiteral("n0.xlsx")));
        // Entry 0 of earth belongs to the initial values, and zero there shrinks their earth row.
        // The row is 15 + 3 = 18, since without steady blocks the initial values start at 15.
        run.poln.earth[0] = 0;
        // A time of −1 marks a melting that did not finish within the limit. It is set although no
        // cycle ran, and the error list is still expected to report it.
        run.dc.time[0][0] = -1;
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        CHECK_TEXT(book, QStringLiteral("A15"), QStringLiteral("Мгновенные значения"), 0);
        for (int leg = 0; leg < 3; ++leg)
            CHECK_NUMBER(book, ref(3 + 2 * leg, 17), (1500 + 100 * leg) / 2.0, 29);
        QCOMPARE(book.height(18), 1.0);
        // Table from 15 + 6 = 21 to 35, including the temperature row. With no cycle block after
        // it the error list starts directly at 36.
        QCOMPARE(book.text(QStringLiteral("A21")), QStringLiteral("№ участка:"));
        QCOMPARE(book.text(QStringLiteral("A35")), QStringLiteral("Макс. допустимая температура провода, °С:"));
        QCOMPARE(book.textsDown(36),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"), kLate}));
        QCOMPARE(lastRow(book), 37);
    }

    // Four segments, three cycles: the wind angle, the ice sleeve, the time
    // cells, the nominal-time current that the run keeps for three segments.
    void segmentTableValues()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 4, 3, dir.file(QStringLiteral("t.xlsx")));
        run.ctx.maxTime = 120;
        // An angle above 180 is shown less 180, so 270 becomes 90 in the table. Exactly 180, set
        // for the next segment, stays as it is.
        run.lin[0].Ang = 270;
        // The first index of time is the cycle and the second the segment, both from 0: this is
        // cycle 2 of segment 1.
        run.dc.time[1][0] = -1;
        run.lin[1].Ang = 180;
        // An iced length of 0 means there is nothing to melt, so this segment shows "Плавки нет"
        // in each cycle and gets no 60-minute current.
        run.lin[1].Lgu = 0;
        run.dc.time[2][1] = -1; // no ice: "Плавки нет" wins, and no time line
        // Chosen so that the sleeve is 2.4 + 2 * 2 = 6.4 thick. Its weight is 0.09 * 0.785375 *
        // (40.96 − 5.76) = 2.488068, the text compared below.
        run.lin[2].dpr = 2.4;
        run.lin[2].bg = 2;
        run.lin[2].gamma = 0.9;
        QVERIFY(run.writeDc(4).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));

        // m is the height of the steady blocks, three cycles of five rows. The table follows 21
        // rows after m: first row 15, the initial values with their blank row 6. Here R = 36.
        const int m = 15, R = m + 21;
        CHECK_NUMBER(book, ref(2, R + 6), 90.0, 20);
        CHECK_NUMBER(book, ref(4, R + 6), 180.0, 20);
        CHECK_NUMBER(book, ref(6, R + 7), 6.4, 18);
        CHECK_NUMBER(book, ref(6, R + 8), 2.0, 18);
        QCOMPARE(QString::number(book.number(ref(6, R + 9)), 'f', 6), QStringLiteral("2.488068"));
        // Segment 4 (the run keeps three) and segment 2 (nothing to melt,
        // so none worked out): their nominal-time cells empty in the row's
        // format.
        for (int col : {8, 4}) {
            QVERIFY2(book.isEmptyCell(ref(col, R + 12)), qPrintable(ref(col, R + 12)));
            CHECK_FORMAT(book, ref(col, R + 12), 20);
            QVERIFY(book.merged().contains(ref(col, R + 12) + QLatin1Char(':') + ref(col + 1, R + 12)));
        }
        // The third segment is the last for which the run keeps this current: 700 + 2.
        CHECK_NUMBER(book, ref(6, R + 12), 702.0, 20);

        for (int c = 0; c < 3; ++c) {
            // The table has 15 rows, so the first cycle block starts at R + 15 = 51, the next ones
            // at 57 and 63.
            const int Y = m + 36 + 6 * c;
            CHECK_TEXT(book, ref(4, Y + 5), QStringLiteral("Плавки нет"), 20);
            // Only the second cycle has the −1 for this segment. The text for a time over the
            // limit has format 18, whereas the numbers and "Плавки нет" have format 20.
            if (c == 1)
                CHECK_TEXT(book, ref(2, Y + 5), QStringLiteral("больше 120"), 18);
            else
                CHECK_NUMBER(book, ref(2, Y + 5), 30.0 + 10 * c, 20);
            CHECK_FORMAT(book, ref(3, Y + 5), 20);
            // Phase A of segment 4: 50 + 3, plus 10 for each cycle. The temperatures cover all
            // four segments although the 60-minute current does not.
            CHECK_NUMBER(book, ref(8, Y + 2), 53.0 + 10 * c, 20);
        }
        // Three cycle blocks of six rows end at 68, so the errors start at 69. Segment 2 is absent
        // from them despite its −1, because it has no ice.
        const int E = m + 36 + 18;
        QCOMPARE(book.textsDown(E),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"),
                              QStringLiteral("- Время плавки выходит за допустимый диапазон (более 120 минут).")}));
        // No stray mark of the segment without ice below the table.
        QCOMPARE(lastRow(book), E + 1);
        for (int col = 2; col <= 9; ++col)
            QVERIFY(!book.has(ref(col, m + 58)));
    }

    // One segment: the block rows span A to C and B to C.
    void oneSegmentMerges()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, 1, dir.file(QStringLiteral("one.xlsx")));
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        // One cycle, so the initial values follow at 20, the table at 26 and the cycle block at 26
        // + 15 = 41.
        compareSteadyBlock(book, 15, 1, 0, 6);
        compareInitialValues(book, 20, {750, 800, 850});
        compareSegmentTable(book, 26, 1, 14, 20, true);
        QVERIFY(book.merged().contains(QStringLiteral("A41:C41")));
        QVERIFY(book.merged().contains(QStringLiteral("B42:C42")));
        compareCycleBlock(book, 41, 1, 0, 1, 20);
    }

    // "Таблица" after a run of kind "UP": minutes 1 to count − 1 in MW, Mvar
    // and MVA, up to the shortest series; after it the mechanical sheet.
    void powerSheet_data()
    {
        // p, q and s are the lengths of the three series. Entry 0 is not shown, so the number of
        // rows is the shortest length less one, and not below zero: lengths 5, 4 and 6 give 3.
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("rows"); // value rows below the header
        QTest::addRow("one entry: header only") << 1 << 1 << 1 << 0;
        QTest::addRow("61 entries") << 61 << 61 << 61 << 60;
        QTest::addRow("unequal series") << 5 << 4 << 6 << 3;
        QTest::addRow("none") << 0 << 0 << 0 << 0;
    }

    void powerSheet()
    {
        QFETCH(int, p);
        QFETCH(int, q);
        QFETCH(int, s);
        QFETCH(int, rows);
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, 1, dir.file(QStringLiteral("p.xlsx")));
        // Brings up the sheet "Таблица", even when the series are empty; it then has its header
        // row alone.
        run.ctx.upgRun = true;
        run.ctx.mechanicalSheet = true;
        run.regimes(kRegime1, kRegime2);
        for (int j = 0; j < p; ++j)
            run.P << 1e6 * j + 250000;
        for (int j = 0; j < q; ++j)
            run.Q << 2e6 * j;
        for (int j = 0; j < s; ++j)
            run.S << 3e6 * j + 500;
        // The series are in W, var and VA and the sheet shows millions of them. The odd offsets
        // make lost digits visible: 1e6 * j + 250000 becomes j + 0.25, and 500 VA becomes 0.0005.
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        const QString table = QStringLiteral("Таблица");
        QCOMPARE(book.sheets(),
                 (QStringList{QStringLiteral("Отчет"), table, QStringLiteral("Механические параметры")}));
        // Adding sheets must not change the one that opens first.
        QCOMPARE(book.active(), QStringLiteral("Отчет"));

        const char *const captions[] = {"Время (мин)", "Активная (P)", "Реактивная (Q)", "Полная (S)"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(book.text(ref(1 + c, 1), table), QString::fromUtf8(captions[c]));
            QVERIFY(book.style(ref(1 + c, 1), table)[QStringLiteral("bold")].toBool());
            QVERIFY(qAbs(book.width(QString(QChar('A' + c)), table) - 15) < 1 / 7.0);
        }
        QCOMPARE(lastRow(book, table), rows + 1);
        // Entry j of the series stands in sheet row j + 1 because of the header. The time column
        // reads j + 0.01, so the first value row shows 1.01 and the sixtieth, in row 61, shows
        // 60.01.
        for (int j = 1; j <= rows; ++j) {
            QCOMPARE(book.number(ref(1, j + 1), table), j + 0.01);
            QCOMPARE(book.number(ref(2, j + 1), table), j + 0.25);
            QCOMPARE(book.number(ref(3, j + 1), table), 2.0 * j);
            QCOMPARE(book.number(ref(4, j + 1), table), 3.0 * j + 0.0005);
        }
        if (rows == 60) {
            QCOMPARE(book.number(QStringLiteral("A2"), table), 1.01);
            QCOMPARE(book.number(QStringLiteral("A61"), table), 60.01);
        }
    }

    // The rectifier cannot give the current: the Xsys and Xreac values, the
    // message in A10 and nothing more, whatever else was asked for.
    void messageStop()
    {
        TempWorkDir dir;
        // The scheme, both extra sheets, the power series and the regimes are all set up so that a
        // complete report would have much more to show. That makes the absence of everything after
        // row 10 meaningful.
        DcReportRun run(CRasPG::cF_FZ11, 2, 2, dir.file(QStringLiteral("msg.xlsx")));
        run.pg[0].Xreac1 = 3.5;
        run.pg[0].Xreac2 = 4.5;
        run.ctx.upgRun = true;
        run.ctx.mechanicalSheet = true;
        run.P = run.Q = run.S = {0, 1e6, 2e6};
        run.regimes(kRegime1, kRegime2);
        const QString message = QStringLiteral("Режим невозможен: выпрямитель не дает тока 1800 А");
        // The message counts from the second entry of the list; the first is left empty here.
        run.messages = QStringList{QString(), message};
        QVERIFY(run.writeDc(2).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), QStringList{QStringLiteral("Отчет")});
        compareHeader(book, 43);
        CHECK_TEXT(book, QStringLiteral("A10"), message, -1);
        // Nothing may follow the message: no calculated parameters, table or errors.
        QCOMPARE(lastRow(book), 10);
        // The feeding rows are arranged differently in this case: the system reactances move to A
        // and B, where the voltages would be, and the reactor reactances take E and F.
        CHECK_TEXT(book, QStringLiteral("A7"), QStringLiteral("X сис1,Ом:"), 6);
        CHECK_TEXT(book, QStringLiteral("A8"), QStringLiteral("X сис2,Ом:"), 6);
        CHECK_TEXT(book, QStringLiteral("E7"), QStringLiteral("X реак1,Ом:"), 6);
        CHECK_TEXT(book, QStringLiteral("E8"), QStringLiteral("X реак2,Ом:"), 6);
        CHECK_NUMBER(book, QStringLiteral("B7"), 1.25, -1);
        CHECK_NUMBER(book, QStringLiteral("B8"), 2.25, -1);
        CHECK_NUMBER(book, QStringLiteral("F7"), 3.5, -1);
        CHECK_NUMBER(book, QStringLiteral("F8"), 4.5, -1);
        CHECK_NUMBER(book, QStringLiteral("B4"), 41.0, -1);
        CHECK_NUMBER(book, QStringLiteral("I8"), 0.75, -1);
        QCOMPARE(book.height(8), 0.0);
        for (const char *cell : {"A9", "B9", "B10", "F9"})
            QVERIFY2(!book.has(QLatin1String(cell)), cell);

        // A list of one entry holds no message.
        run.messages = QStringList{message};
        // A new path keeps the second workbook apart from the one already loaded. All other
        // settings stay, so the whole report now comes out with its three sheets.
        run.ctx.path = dir.file(QStringLiteral("one.xlsx"));
        QVERIFY(run.writeDc(2).written());
        const ReportBook whole(run.ctx.path);
        CHECK_TEXT(whole, QStringLiteral("A7"), QStringLiteral("Фактическое напряжение питания ВУПГ1, кВ:"), 6);
        QCOMPARE(whole.sheets().size(), 3);
    }

    // The run of a bare segment of one АС-120/19 beside an iced one of two
    // АС-120/27: 927 A in the one wire against its 799 A. Both reports list
    // the overload of segment 2 (not of segment 1, 464 A per wire), show
    // its heated wires and "Плавки нет", and give the current in one wire
    // as that of segment 2.
    void bareSegmentWithFewerWires()
    {
        TempWorkDir dir;
        // Both reports are fed from a fresh calculation of the same line, so they have to agree on
        // the segment that is overloaded and on the current in one wire.
        for (bool combined : {false, true}) {
            DcReportRun run(CRasPG::cF_F10, 2, 2, dir.file(combined ? QStringLiteral("c.xlsx") : QStringLiteral("d.xlsx")));
            // This test replaces the made-up numbers with results of the engine: lin and pg are
            // set first, then RasTRp fills dc and poln, and only then is a report written. In
            // another order the report would show the values the run was built with.
            EngineTest::setFewerWiresLine(run.lin, run.pg);
            TConfig cfg;
            cfg.presision = 0.1;
            cfg.maxTime = 240;
            cfg.nominTime = 30;
            CRasPG engine;
            QVERIFY(engine.RasTRp(run.lin, 2, run.pg, &run.dc, &run.poln, cfg));
            QVERIFY(combined ? run.writeCombo(2, QStringLiteral("cF_F10"), QStringLiteral("cF_F10")).written()
                             : run.writeDc(2).written());
            const ReportBook book(run.ctx.path);
            QVERIFY2(book.loaded(), qPrintable(book.error()));
            // Rows of two cycles: the single report's m = 10, the combined one's 12.
            const int errors = combined ? 61 : 58;
            const int block = combined ? 48 : 46;
            // The exact list proves two things: segment 1 is not reported, and the overload of
            // segment 2 is found even though it has no ice to melt.
            QCOMPARE(book.textsDown(errors), (QStringList{kHeadOf2, kOverCurrent}));
            // Column 4 is segment 2 and block + 2 is phase A of the first cycle: the temperature
            // is calculated for the bare segment too, while the time row of the same column says
            // "Плавки нет".
            QVERIFY(std::fabs(book.number(ref(4, block + 2)) - 76.0211147537999) < 1e-9);
            QCOMPARE(book.text(ref(4, block + 5)), QStringLiteral("Плавки нет"));
            QVERIFY(std::fabs(book.number(ref(2, block + 5)) - 34.2) < 1e-9);
            // The initial current of leg A in one wire in both reports.
            QVERIFY(std::fabs(book.number(combined ? QStringLiteral("C30") : QStringLiteral("C27"))
                              - 927.1551576381477)
                    < 1e-9);
        }
    }

    // Interrupted, current above the permissible, a time beyond maxTime in a
    // cycle that the sheet does not show; a segment without error has no line.
    void errorList()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 3, 1, dir.file(QStringLiteral("e.xlsx")));
        // Segments are counted from 1 here, unlike the indexes of maxCurrent and time:
        // interrupt(2) and maxCurrent[1] concern the same segment.
        run.interrupt(2);
        // The comparison is made per wire: leg A starts with 1500 A, or 750 A in each of two
        // wires. Both 740 and 749.5 are below that, while segment 1 with 900 is not exceeded.
        run.dc.maxCurrent[1] = 740; // below 750 of one wire of leg A
        run.dc.maxCurrent[2] = 749.5;
        // Cycle 3 of segment 3, although the run has one cycle. No block shows this time, yet the
        // error list has to report it.
        run.dc.time[2][2] = -1;
        run.interrupt(10); // no segment there
        QVERIFY(run.writeDc(3).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The five rows of one steady block, the fixed 36 and one cycle block of six rows give 47.
        const int E = 5 + 36 + 6; // right below the cycle block
        QCOMPARE(book.text(ref(1, E - 1)), QStringLiteral("Время плавки, мин:"));
        // Errors are grouped by segment in their order along the line. Within a segment the order
        // is interruption, current, time.
        QCOMPARE(book.textsDown(E), (QStringList{kHeadOf2, kInterrupted, kOverCurrent,
                                                QStringLiteral("Участок Участок 3-4 содержит следующие ошибки:"),
                                                kOverCurrent, kLate}));
        CHECK_FORMAT(book, ref(1, E), -1);
    }

    // Inputs shorter than the layout assumes: nothing is read outside them.
    void shortInputs()
    {
        TempWorkDir dir;
        {
            // No segment: no per-wire value, no segment columns.
            DcReportRun run(CRasPG::cF_F10, 0, 1, dir.file(QStringLiteral("n.xlsx")));
            QVERIFY(run.writeDc(0).written());
            const ReportBook book(run.ctx.path);
            QVERIFY2(book.loaded(), qPrintable(book.error()));
            CHECK_NUMBER(book, QStringLiteral("B4"), 0.0, -1);
            // Rows 17 and 22 hold the currents per wire, steady and initial. Without a segment
            // there is no wire count to divide by, so the cells stay empty in their format; the
            // full current in C16 is still shown.
            for (const char *cell : {"C17", "E17", "G17", "C22", "E22", "G22"}) {
                QVERIFY2(book.isEmptyCell(QLatin1String(cell)), cell);
                CHECK_FORMAT(book, QLatin1String(cell), 29);
            }
            CHECK_NUMBER(book, QStringLiteral("C16"), 1400.0, 29);
            CHECK_TEXT(book, QStringLiteral("A41"), QStringLiteral("1 цикл плавки"), 0);
            QVERIFY(!book.has(QStringLiteral("B26")));
            // The table keeps its captions from row 26 and the cycle block its labels down to 41 +
            // 5 = 46, with no value column beside them.
            QCOMPARE(lastRow(book), 46);
        }
        {
            // No result records, no regime entries: the header block and
            // rows 4 to 12, as after a run without regime.
            DcReportRun run(CRasPG::cF_F10, 2, 1, dir.file(QStringLiteral("r.xlsx")));
            run.ctx.segmentNames.clear();
            CReport_DC writer;
            // Calls the writer directly, as null result records and empty lists cannot be passed
            // through writeDc. The report ends at row 10, with the label for the power but no
            // number.
            QVERIFY(writer.CreateOutXls(run.ctx, 2, run.lin, run.pg, nullptr, nullptr, {}, {}, {}, {}).written());
            const ReportBook book(run.ctx.path);
            QVERIFY2(book.loaded(), qPrintable(book.error()));
            CHECK_NUMBER(book, QStringLiteral("B7"), 10.0, -1);
            CHECK_TEXT(book, QStringLiteral("A9"), QStringLiteral("Максимальная мощность плавки, МВт:"), 6);
            QVERIFY(!book.has(QStringLiteral("B9")));
            QCOMPARE(lastRow(book), 10);
        }
        {
            // Names of the segment table shorter than the run.
            DcReportRun run(CRasPG::cF_F10, 2, 1, dir.file(QStringLiteral("s.xlsx")));
            run.ctx.segmentNames = QStringList{QStringLiteral("Первый")};
            run.interrupt(2);
            QVERIFY(run.writeDc(2).written());
            const ReportBook book(run.ctx.path);
            // D27 is the name cell of segment 2: table row 26 plus 1, fourth column. With one name
            // in the list it stays blank but keeps its format.
            QVERIFY(book.text(QStringLiteral("D27")).isEmpty());
            CHECK_FORMAT(book, QStringLiteral("D27"), 18);
            // The two spaces in the heading come from the empty name between the words.
            QCOMPARE(book.textsDown(47), (QStringList{QStringLiteral("Участок  содержит следующие ошибки:"),
                                                     kInterrupted}));
        }
    }

    // No wires per phase and non-finite results: the cells stay empty in
    // their formats and the workbook loads.
    void nonFiniteValuesLeaveCellsEmpty()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, 1, dir.file(QStringLiteral("nan.xlsx")));
        // Zero wires make the current per wire a division by zero, so the cells in rows 17 and 22
        // have no finite value to show.
        run.lin[0].p_count = 0;
        // Entry 0 is the initial current of leg A, shown in C21, the row after the heading of the
        // initial values at 20.
        run.poln.legA[0] = std::numeric_limits<double>::quiet_NaN();
        run.dc.time[0][0] = std::numeric_limits<double>::infinity();
        run.ctx.upgRun = true;
        // The power sheet needs two entries to have one value row; the second entry is the one
        // that is not a number.
        run.P = run.Q = run.S = {0, std::numeric_limits<double>::quiet_NaN()};
        QVERIFY(run.writeDc(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (const char *cell : {"C17", "C22", "C21", "B46"})
            QVERIFY2(book.isEmptyCell(QLatin1String(cell)), cell);
        CHECK_FORMAT(book, QStringLiteral("C17"), 29);
        CHECK_FORMAT(book, QStringLiteral("B46"), 20);
        // The minute is still written when its power is not finite. On this sheet the power cell
        // is left out completely, whereas on the report sheet it exists empty with its format.
        QCOMPARE(book.number(QStringLiteral("A2"), QStringLiteral("Таблица")), 1.01);
        QVERIFY(!book.has(QStringLiteral("B2"), QStringLiteral("Таблица")));
    }

    void notSaveWritesNothing()
    {
        TempWorkDir dir;
        // The constant takes the place of a file path. Both extra sheets are asked for, so that
        // none of the writing steps can leave a file behind.
        DcReportRun run(CRasPG::cF_F10, 2, 2, CReportContext::kNotSave);
        run.ctx.upgRun = true;
        run.ctx.mechanicalSheet = true;
        QCOMPARE(run.writeDc(2).result, CReportOutcome::NotSaved);
        QCOMPARE(run.writeCombo(2, QStringLiteral("cF_F10"), QStringLiteral("cF_Z10")).result,
                 CReportOutcome::NotSaved);
        // Hidden files count too, so a leftover dot file would fail the test. The entries "." and
        // ".." have to be excluded, or the list would never be empty.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // ------------------------------------------------------------ combined

    // Three cycles: blocks 1 and 2 show the first and the third cycle under
    // the two schemes; the middle one enters the error list only.
    void comboThreeCycles()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 2, 3, dir.file(QStringLiteral("c3.xlsx")));
        run.regimes(kRegime1, kRegime2);
        // Cycle 2 of segment 2. With three cycles this one has no block of its own, so the late
        // time can be seen in the error list alone.
        run.dc.time[1][1] = -1;
        run.ctx.mechanicalSheet = true;
        // A marker text that must not reach the sheet: B7 of the combined report has a fixed
        // wording, and the two schemes are described in their own blocks.
        run.ctx.schemeText = QStringLiteral("не читается");
        QVERIFY(run.writeCombo(2, QStringLiteral("cF_F10"), QStringLiteral("cF_Z10")).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{QStringLiteral("Отчет"), QStringLiteral("Механические параметры")}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));
        compareHeader(book, 42);
        for (const char *cell : {"A3", "A4", "B4"})
            QVERIFY2(!book.has(QLatin1String(cell)), cell);
        CHECK_TEXT(book, QStringLiteral("A5"), QStringLiteral("Длина линии, км:"), 6);
        CHECK_TEXT(book, QStringLiteral("A6"), QStringLiteral("Длина гололедного участка, км:"), 6);
        CHECK_TEXT(book, QStringLiteral("A7"), QStringLiteral("Схема плавки:"), 6);
        CHECK_NUMBER(book, QStringLiteral("B5"), 41.0, -1);
        CHECK_NUMBER(book, QStringLiteral("B6"), 22.0, -1);
        CHECK_TEXT(book, QStringLiteral("B7"), QStringLiteral("Комбинированная плавка"), -1);
        CHECK_TEXT(book, QStringLiteral("A8"), QStringLiteral("Фактическое напряжение питания ВУПГ1, кВ:"), 6);
        CHECK_TEXT(book, QStringLiteral("E9"), QStringLiteral("X сис2,Ом:"), 6);
        // The header block matches the single report moved down by one row: voltage in B8 instead
        // of B7, circuit voltage in B10 instead of B9.
        CHECK_NUMBER(book, QStringLiteral("B8"), 10.5, 18);
        CHECK_NUMBER(book, QStringLiteral("B10"), 22.0, 18);
        CHECK_TEXT(book, QStringLiteral("A14"), QStringLiteral("Расчетные параметры плавки гололеда"), 0);
        CHECK_TEXT(book, QStringLiteral("A15"), QStringLiteral("Установившиеся значения"), 0);

        CHECK_TEXT(book, QStringLiteral("A17"), QStringLiteral("Схема плавки:"), 6);
        CHECK_TEXT(book, QStringLiteral("B17"), QStringLiteral("Первая схема cF_F10"), -1);
        compareSteadyBlock(book, 16, 1, 0, -1);
        CHECK_TEXT(book, QStringLiteral("B23"), QStringLiteral("Вторая схема cF_Z10"), -1);
        // Heading 2 with the values of cycle index 2: 1400 + 20 for leg A, not the 1410 of the
        // middle cycle.
        compareSteadyBlock(book, 22, 2, 2, -1);
        compareInitialValues(book, 28, {750, 800, 850});
        // Two steady blocks of six rows from 16 put the initial values at 28 and the table at 34.
        // It has no temperature row and so 14 rows, which puts the cycle blocks at 48 and 54.
        compareSegmentTable(book, 34, 2, 10, 18, false);
        compareCycleBlock(book, 48, 1, 0, 2, 18);
        compareCycleBlock(book, 54, 2, 2, 2, 18);
        // The combined report leaves one blank row between the last cycle block and the errors; in
        // the single report they follow directly.
        QVERIFY(!book.has(QStringLiteral("A60")));
        QCOMPARE(book.textsDown(61), (QStringList{kHeadOf2, kLate}));
        QCOMPARE(lastRow(book), 62);
    }

    // Where the pieces go for each cycle count.
    void comboRows_data()
    {
        // With b = min(cycles, 2): initial = 16 + 6b, R = initial + 6 and E = R + 14 + 6b + 1. For
        // one cycle that gives 22, 28 and 49.
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("R");
        QTest::addColumn<int>("E");
        QTest::addRow("nc 0") << 0 << 16 << 22 << 37;
        QTest::addRow("nc 1") << 1 << 22 << 28 << 49;
        QTest::addRow("nc 2") << 2 << 28 << 34 << 61;
    }

    void comboRows()
    {
        QFETCH(int, cycles);
        QFETCH(int, initial);
        QFETCH(int, R);
        QFETCH(int, E);
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, cycles, dir.file(QStringLiteral("c.xlsx")));
        run.dc.time[0][0] = -1;
        QVERIFY(run.writeCombo(1, QStringLiteral("cF_F10"), QStringLiteral("cF_F20")).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(ref(1, initial)), QStringLiteral("Мгновенные значения"));
        // The second block takes the last cycle of the run, index cycles − 1. With two cycles that
        // is index 1, so first and last together cover the whole run.
        for (int j = 0; j < qMin(cycles, 2); ++j)
            compareSteadyBlock(book, 16 + 6 * j, j + 1, j == 0 ? 0 : cycles - 1, -1);
        compareSegmentTable(book, R, 1, 10, 18, false);
        for (int j = 0; j < qMin(cycles, 2); ++j) {
            QVERIFY(book.merged().contains(QStringLiteral("A%1:C%1").arg(R + 14 + 6 * j)));
            QVERIFY(book.merged().contains(QStringLiteral("B%1:C%1").arg(R + 15 + 6 * j)));
        }
        // The blank row above the error list has to stay empty for each number of cycles, also
        // when there is no cycle block.
        QVERIFY(!book.has(ref(1, E - 1)));
        QCOMPARE(book.textsDown(E),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"), kLate}));
        QCOMPARE(lastRow(book), E + 1);
    }

    // The feeding rows: the run's kind decides installation 2's powers and
    // k, either scheme the earthing and the second voltage.
    void comboFeeding_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("regime");
        QTest::addColumn<QVariantMap>("numbers"); // cell -> {value, format}
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<double>("row9");

        // Cells as {name, value, format}.
        struct Cell { const char *name; double value; int format; };
        // Packs value and format of a cell into one QVariant, so that a single map column can
        // carry both. The test body unpacks them by position: entry 0 is the value, entry 1 the
        // format.
        auto cells = [](std::initializer_list<Cell> list) {
            QVariantMap out;
            for (const Cell &c : list)
                out.insert(QLatin1String(c.name), QVariantList{c.value, c.format});
            return out;
        };
        // The run's own kind has no earth return; the resistances appear because the second scheme
        // has.
        QTest::addRow("cF_F10 then cF_Z10: earthing shown")
            << int(CRasPG::cF_F10) << "cF_F10" << "cF_Z10" << true
            << cells({{"I8", 0.5, -1}, {"I9", 0.75, -1}, {"B12", 8, 18}, {"D12", 20, 18}})
            << QStringList{"B9", "E12"} << 0.01;
        QTest::addRow("neither both-substation")
            << int(CRasPG::cF_F10) << "cF_F10" << "cF_F20" << true
            << cells({{"B10", 22, 18}, {"B13", 8, 18}, {"D13", 20, 18}})
            << QStringList{"B9", "H8", "I9", "E11", "E13"} << 0.01;
        // Here the kind of the run has two installations at each substation, so row 13 doubles row
        // 12 and the columns from E on are filled, although the second scheme is fed from one
        // side.
        QTest::addRow("run kind cF_F22")
            << int(CRasPG::cF_F22) << "cF_F22" << "cF_F10" << true
            << cells({{"B9", 6.3, 18}, {"B10", 44, 18}, {"B12", 8, 18}, {"C12", 6, 18}, {"D12", 10, 18},
                      {"B13", 16, 18}, {"C13", 12, 18}, {"D13", 20, 18}, {"E12", 4, 18}, {"G12", 5, 18},
                      {"E13", 8, 18}, {"G13", 10, 18}})
            << QStringList{"H8"} << 0.0;
        // The second scheme brings the second voltage into B9, but the powers of installation 2
        // and the height of row 9 follow the run's kind, cF_F10.
        QTest::addRow("second scheme both-substation, run kind not")
            << int(CRasPG::cF_F10) << "cF_F10" << "cF_F11" << true << cells({{"B9", 6.3, 18}, {"B10", 22, 18}})
            << QStringList{"E11", "E12"} << 0.01;
        // Without a regime the voltages come from the feeding record, 10 and 6, and rows 10 and 11
        // show the two total powers in format 28. Rows 12 and 13 are empty and hidden.
        QTest::addRow("P1 = 0")
            << int(CRasPG::cF_F11) << "cF_F11" << "cF_2FZ11" << false
            << cells({{"B8", 10, -1}, {"B9", 6, -1}, {"B10", 12.345, 28}, {"B11", 10.5, 28}, {"I8", 0.5, -1}})
            << QStringList{"A12", "A13", "C11"} << 0.0;
    }

    void comboFeeding()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, regime);
        QFETCH(QVariantMap, numbers);
        QFETCH(QStringList, absent);
        QFETCH(double, row9);
        TempWorkDir dir;
        DcReportRun run(kind, 1, 2, dir.file(QStringLiteral("f.xlsx")));
        if (regime)
            run.regimes(kRegime1, kRegime2);
        QVERIFY(run.writeCombo(1, first, second).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (auto it = numbers.begin(); it != numbers.end(); ++it) {
            const QVariantList v = it.value().toList();
            CHECK_NUMBER(book, it.key(), v[0].toDouble(), v[1].toInt());
        }
        for (const QString &cell : absent)
            QVERIFY2(!book.has(cell), qPrintable(cell));
        QCOMPARE(book.height(9), row9);
        // The map tells whether this case expects earthing, and then both labels are checked as
        // well. Cases without it name the cells in absent.
        if (numbers.contains(QStringLiteral("I8"))) {
            CHECK_TEXT(book, QStringLiteral("H8"), QStringLiteral("R заз1,Ом:"), 6);
            CHECK_TEXT(book, QStringLiteral("H9"), QStringLiteral("R заз2,Ом:"), 6);
        }
        if (regime) {
            CHECK_TEXT(book, QStringLiteral("A10"),
                       QStringLiteral("Напряжение контура плавки постоянного тока в установившемся режиме, кВ:"), 8);
            CHECK_TEXT(book, QStringLiteral("B11"), QStringLiteral("1ПС,МВт"), 18);
            CHECK_TEXT(book, QStringLiteral("A12"), QStringLiteral("Максимальная мощность одной ВУПГ:"), 19);
            CHECK_TEXT(book, QStringLiteral("A13"), QStringLiteral("Мощность плавки:"), 19);
            // Among the cases with a regime, cF_F22 is the one run kind with powers of a second
            // substation, whatever the two schemes are.
            QCOMPARE(book.has(QStringLiteral("E11")), kind == CRasPG::cF_F22);
        } else {
            CHECK_TEXT(book, QStringLiteral("A10"), QStringLiteral("Максимальная мощность плавки, МВт:"), 6);
            CHECK_TEXT(book, QStringLiteral("A11"), QStringLiteral("Установившаяся мощность плавки, МВт:"), 6);
            QCOMPARE(book.height(12), 0.01);
            QCOMPARE(book.height(13), 0.01);
        }
    }

    void comboMessageStop()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 2, 2, dir.file(QStringLiteral("cm.xlsx")));
        run.pg[0].Xreac1 = 3.5;
        run.pg[0].Xreac2 = 4.5;
        run.ctx.mechanicalSheet = true;
        run.regimes(kRegime1, kRegime2);
        const QString message = QStringLiteral("Режим невозможен: выпрямитель не дает тока 1800 А");
        run.messages = QStringList{QString(), message};
        // The first scheme has earth return while the run's kind has not, so I9 below shows that
        // the resistances are also written when the report stops at the message.
        QVERIFY(run.writeCombo(2, QStringLiteral("cF_FZ10"), QStringLiteral("cF_F10")).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), QStringList{QStringLiteral("Отчет")});
        // One row lower than in the single report, like the rest of the header block. Row 10 stays
        // empty in between.
        CHECK_TEXT(book, QStringLiteral("A11"), message, -1);
        QCOMPARE(lastRow(book), 11);
        QVERIFY(!book.has(QStringLiteral("A10")));
        CHECK_TEXT(book, QStringLiteral("A8"), QStringLiteral("X сис1,Ом:"), 6);
        CHECK_TEXT(book, QStringLiteral("E9"), QStringLiteral("X реак2,Ом:"), 6);
        CHECK_NUMBER(book, QStringLiteral("B9"), 2.25, -1);
        CHECK_NUMBER(book, QStringLiteral("F8"), 3.5, -1);
        CHECK_NUMBER(book, QStringLiteral("I9"), 0.75, -1);
        CHECK_TEXT(book, QStringLiteral("B7"), QStringLiteral("Комбинированная плавка"), -1);
        QCOMPARE(book.height(9), 0.01);
    }

    // The table of a combined report: no temperature row, format 18 for the
    // values and the time texts.
    void comboTableValues()
    {
        TempWorkDir dir;
        // Four segments and one cycle: the steady block stands at 16, the initial values at 22,
        // the table at 28 and the cycle block at 42.
        DcReportRun run(CRasPG::cF_F10, 4, 1, dir.file(QStringLiteral("ct.xlsx")));
        run.ctx.maxTime = 120;
        // Entry 0 going to zero hides both earth rows here, the steady one at 20 and the initial
        // one at 25. They read 0.01, whereas the single report leaves the initial one 1.0 high.
        run.poln.earth[0] = 0;
        run.lin[0].Ang = 270;
        run.dc.time[0][0] = -1;
        run.lin[1].Lgu = 0;
        QVERIFY(run.writeCombo(4, QStringLiteral("cF_F10"), QStringLiteral("cF_F10")).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.height(20), 0.01); // the steady earth row
        QCOMPARE(book.height(25), 0.01); // the initial one
        const int R = 28, Y = 42;
        CHECK_NUMBER(book, ref(2, R + 6), 90.0, 18);
        // Column 8 is the fourth segment, beyond the three for which the current is kept, and
        // column 4 is the segment without ice.
        for (int col : {8, 4}) {
            QVERIFY2(book.isEmptyCell(ref(col, R + 12)), qPrintable(ref(col, R + 12)));
            CHECK_FORMAT(book, ref(col, R + 12), 18);
        }
        CHECK_TEXT(book, ref(1, Y), QStringLiteral("1 цикл плавки"), 0);
        // The last column for four segments is 2 * 4 + 1 = 9, that is I.
        QVERIFY(book.merged().contains(QStringLiteral("A%1:I%1").arg(Y)));
        CHECK_TEXT(book, ref(2, Y + 5), QStringLiteral("больше 120"), 18);
        CHECK_TEXT(book, ref(4, Y + 5), QStringLiteral("Плавки нет"), 18);
        CHECK_NUMBER(book, ref(6, Y + 5), 32.0, 18);
        for (int col = 2; col <= 9; ++col)
            QVERIFY(!book.has(ref(col, 6 + 59)));
    }

    // Before any combined run, or after a stopped one: no result, one-entry
    // regime lists, no segment list.
    void comboWithoutResult()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 2, 2, dir.file(QStringLiteral("cn.xlsx")));
        // The regime lists are set by hand and writeComboAsIs is used, so the writer meets the
        // lists in this incomplete state.
        Report.listRegim1 = {kRegime1};
        Report.listRegim2 = {kRegime2};
        run.ctx.mechanicalSheet = true;
        QVERIFY(run.writeComboAsIs(2).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        compareHeader(book, 42);
        CHECK_NUMBER(book, QStringLiteral("B5"), 0.0, -1);
        CHECK_NUMBER(book, QStringLiteral("B8"), 10.0, -1); // a missing regime counts as zero
        QVERIFY(!book.has(QStringLiteral("B10")));
        // The report ends after the rows of total powers when there is no result to show.
        QCOMPARE(lastRow(book), 11);

        // A segment list shorter than n, a result without its full detail.
        run.segmentLists = {QList<TULin>{run.lin[0]}};
        Report.listRezPG = {run.dc};
        run.ctx.path = dir.file(QStringLiteral("cs.xlsx"));
        QVERIFY(run.writeComboAsIs(2).written());
        const ReportBook shorter(run.ctx.path);
        QVERIFY2(shorter.loaded(), qPrintable(shorter.error()));
        CHECK_NUMBER(shorter, QStringLiteral("B5"), 20.0, -1);
        QCOMPARE(lastRow(shorter), 11);

        // With the detail record added the report is complete, so this step shows that both
        // records are needed for it. The three steps build on each other and cannot be reordered.
        Report.listRezPGPoln = {run.poln};
        run.ctx.path = dir.file(QStringLiteral("c1.xlsx"));
        QVERIFY(run.writeComboAsIs(2).written());
        const ReportBook one(run.ctx.path);
        QVERIFY2(one.loaded(), qPrintable(one.error()));
        // The table starts at 34 for two cycles. Its columns follow the list of one segment and
        // not the 2 passed in, so B has a segment number and D has no cell.
        QVERIFY(one.has(QStringLiteral("B34")));
        QVERIFY(!one.has(QStringLiteral("D34")));
    }
};

// Unlike the guiless form, this one creates the application object that fits the Qt modules in
// use, a QGuiApplication or QApplication where Gui or Widgets is linked.
QTEST_MAIN(TestReportWritersDc)
#include "test_reportwriters_dc.moc"
