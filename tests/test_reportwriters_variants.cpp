// The reports of the runs of several variants: the automatic choice among
// direct-current schemes and the combined alternating-current melting, on
// hand-filled records read back with openpyxl.

#include "engine/craspg.h"
#include "reports/creport_ac_combo.h"
#include "reports/creport_dc_auto.h"
#include "reports/creport_mehparampage.h"
#include "tests/support/variantreportruns.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportlooks.h"
#include "tests/support/tempworkdir.h"

#include <QDir>
#include <QtTest>

namespace {

using namespace ReportLooks;

// The position j in this array is the variant number used all through the tests. Odd j is the
// controlled rectifier and j of 2 or more is the worst cooling, so j = 3 is both. The captions
// below, the blocks of a scheme's sheet and run.messages keep the same order; reordering one of
// them alone would pair labels with another variant's numbers.
const QString kSummary[4] = {
    QStringLiteral("Время плавки неуправляемой ВУ и нормальными условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки управляемой ВУ и нормальными условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки неуправляемой ВУ и наихудшими условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки управляемой ВУ и наихудшими условиями охлаждения провода, мин:"),
};
// Caption j stands in row 3 of block j, so the order must match kSummary entry by entry.
const QString kCaptions[4] = {
    QStringLiteral("Неуправляемая ВУ, нормальные условия охлаждения провода"),
    QStringLiteral("Управляемая ВУ, нормальные условия охлаждения провода"),
    QStringLiteral("Неуправляемая ВУ, наихудшие условия охлаждения провода"),
    QStringLiteral("Управляемая ВУ, наихудшие условия охлаждения провода"),
};
// The mark a variant gets in column D when it has a time or a limit text but misses the
// requirements. A variant with a message of its own shows that message there instead.
const QString kFails = QStringLiteral("Не соответствует требованиям");
// The leading dash is part of the cell's text: the message lists are compared as whole strings,
// line by line.
const QString kOverCurrent = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
// Besides being the expected text, this constant picks the expected format in column D: 4 for this
// mark, 3 for every other text there.
const QString kShortest = QStringLiteral("Минимальное время плавки");

} // namespace

// Each test fills a run by hand, writes the workbook into a temporary directory and reads it back,
// so what is compared is the saved file and not the writer's memory. Qt Test calls a slot ending
// in _data before the slot of the same name and then runs that slot once per row. The filled times
// follow one pattern: cycle c, variant j and segment i, all from 0, give 31 + 10c + j + i minutes,
// and most expected numbers come from it.
class TestReportWritersVariants : public QObject
{
    Q_OBJECT

private slots:
    // One scheme of two segments: the summary rows 1, 2 and 4 to 8, four
    // blocks from A, J, S and AB laid out as the direct-current report one
    // row lower.
    void automaticOneScheme()
    {
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        // The mechanical sheet appears only because it is asked for here; the test with two
        // schemes leaves the flag alone and expects no such sheet. The two load records added next
        // match the two segments of the run.
        run.ctx.mechanicalSheet = true;
        run.ctx.wightLoadOut << TWightLoadOut() << TWightLoadOut();
        run.addScheme(QStringLiteral("cF_F10"));
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The order of the sheets is part of the check: the summary, then the scheme, then the
        // mechanical parameters. The summary must also stay the active sheet although others
        // follow it.
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_F10", "Механические параметры"}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));

        // The summary.
        CHECK_TEXT(book, "A1", QStringLiteral("Расчет параметров плавки гололеда"), 0);
        CHECK_TEXT(book, "A2", QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"), 0);
        // The whole list is compared, so one more merged range anywhere on the summary would fail
        // the test.
        QCOMPARE(book.merged(), (QStringList{"A1:H1", "A2:H2"}));
        // Widths are compared within a seventh of a unit, since the stored width need not be the
        // exact number asked for: 82.9 would pass for 83, while 82.8 would not.
        QVERIFY(qAbs(book.width(QStringLiteral("A")) - 83) < 1 / 7.0);
        QVERIFY(qAbs(book.width(QStringLiteral("B")) - 10) < 1 / 7.0);
        QVERIFY(qAbs(book.width(QStringLiteral("D")) - 30) < 1 / 7.0);
        // Zero is what the reader gives for a column without a width of its own, so column C must
        // be left as it is by default.
        QCOMPARE(book.width(QStringLiteral("C")), 0.0);
        CHECK_TEXT(book, "A4", QStringLiteral("Схема плавки:"), 0);
        CHECK_TEXT(book, "B4", QStringLiteral("Описание cF_F10"), -1);
        CHECK_TEXT(book, "G4", QStringLiteral("cF_F10"), -1);
        // Rows 5 to 8 hold variants 0 to 3. With two segments the slowest melting of variant j is
        // segment 2 in the second cycle, 31 + 10 + j + 1, which makes 42, 43, 44 and 45 minutes.
        for (int j = 0; j < 4; ++j) {
            CHECK_TEXT(book, ref(1, 5 + j), kSummary[j], 6);
            CHECK_NUMBER(book, ref(2, 5 + j), run.time(j), -1);
        }
        // The shortest: variant 0.
        CHECK_TEXT(book, "D5", kShortest, 4);
        // Only one variant may carry the mark, and a variant that meets the requirements without
        // being the fastest has no cell in column D at all.
        for (int row : {6, 7, 8})
            QVERIFY(!book.has(ref(4, row)));
        // A scheme takes five rows from row 4, its heading and four variants, so one scheme ends
        // at 3 + 5 = 8.
        QCOMPARE(lastRow(book), 8);
        QVERIFY(!book.has(QStringLiteral("A3")));

        // The blocks.
        const QString s = QStringLiteral("cF_F10");
        QStringList merged = book.merged(s);
        for (int j = 0; j < 4; ++j) {
            // Blocks start at columns 1, 10, 19 and 28. The merged headings cover eight columns, b
            // to b + 7, which leaves one column between neighbours. All columns below are counted
            // from b so that one set of checks serves the four blocks.
            const int b = 1 + 9 * j;
            CHECK_TEXT(book, ref(b, 1), QStringLiteral("Расчет параметров плавки гололеда"), 0, s);
            CHECK_TEXT(book, ref(b, 3), kCaptions[j], 0, s);
            for (int row : {1, 2, 3})
                QVERIFY2(merged.contains(ref(b, row) + ':' + ref(b + 7, row)), qPrintable(ref(b, row)));
            QVERIFY(qAbs(book.width(column(b), s) - 43) < 1 / 7.0);
            QVERIFY(qAbs(book.width(column(b + 6), s) - 9.5) < 1 / 7.0);
            // Rows of the direct-current report, one lower.
            CHECK_TEXT(book, ref(b, 5), QStringLiteral("Длина линии, км:"), 6, s);
            // The length is the sum over the segments, 20 and 21 km, and not the value of one of
            // them.
            CHECK_NUMBER(book, ref(b + 1, 5), 20.0 + 21.0, -1, s);
            // The iced length of the variant's cooling.
            CHECK_NUMBER(book, ref(b + 1, 6), j < 2 ? 10.5 + 11.5 : 18.0 + 19.0, -1, s);
            CHECK_TEXT(book, ref(b + 1, 7), QStringLiteral("Описание cF_F10"), -1, s);
            CHECK_TEXT(book, ref(b, 8), QStringLiteral("Фактическое напряжение питания ВУПГ1, кВ:"), 6, s);
            CHECK_NUMBER(book, ref(b + 5, 8), 1.25, -1, s);
            // Xsys2 only for schemes fed from both substations.
            CHECK_TEXT(book, ref(b + 4, 9), QStringLiteral("X сис2,Ом:"), 6, s);
            // The label of Xsys2 is written for this scheme too, but its value cell must not
            // exist. Row 9 as a whole is then made almost invisible by its height, checked after
            // the loop.
            QVERIFY(!book.has(ref(b + 5, 9), s));
            CHECK_TEXT(book, ref(b, 14), QStringLiteral("Расчетные параметры плавки гололеда"), 0, s);
            CHECK_TEXT(book, ref(b, 16), QStringLiteral("1 цикл плавки"), 0, s);
            CHECK_TEXT(book, ref(b, 21), QStringLiteral("2 цикл плавки"), 0, s);
            CHECK_NUMBER(book, ref(b + 2, 17), 1400.0, 29, s);
            // Initial values from row m + 16 = 26: labels in format 6 and the
            // per-wire currents of slots 5, 10 and 15.
            CHECK_TEXT(book, ref(b, 26), QStringLiteral("Мгновенные значения"), 0, s);
            const QStringList legs{QStringLiteral("Ia="), QStringLiteral("Ib="), QStringLiteral("Ic=")};
            // Each leg takes a pair of columns, label then value: leg 0 uses b + 1 and b + 2, leg
            // 2 uses b + 5 and b + 6. The values in row 28 are 750, 800 and 850, different per leg
            // so that swapped legs would show.
            for (int leg = 0; leg < 3; ++leg) {
                CHECK_TEXT(book, ref(b + 1 + 2 * leg, 27), legs[leg], 6, s);
                CHECK_TEXT(book, ref(b + 1 + 2 * leg, 28), legs[leg], 6, s);
                CHECK_NUMBER(book, ref(b + 2 + 2 * leg, 28), 750.0 + 50 * leg, 29, s);
            }
            CHECK_TEXT(book, ref(b + 1, 29), QStringLiteral("Iз="), 6, s);
            // Segment table from m + 22 = 32, cycle blocks from 47, errors from 59.
            CHECK_TEXT(book, ref(b, 32), QStringLiteral("№ участка:"), 14, s);
            // A segment takes two columns after the label column: segment i, counted from 1,
            // stands in b + 2i - 1 and b + 2i. Segment 2 is therefore in b + 3 and b + 4, merged
            // into one cell.
            CHECK_NUMBER(book, ref(b + 1, 32), 1.0, 14, s);
            CHECK_NUMBER(book, ref(b + 3, 32), 2.0, 14, s);
            QVERIFY(merged.contains(ref(b + 3, 32) + ':' + ref(b + 4, 32)));
            CHECK_TEXT(book, ref(b, 46), QStringLiteral("Макс. допустимая температура провода, °С:"), 14, s);
            CHECK_TEXT(book, ref(b, 47), QStringLiteral("1 цикл плавки"), 0, s);
            // The cycle heading spans the label column and both columns of each segment, here 1 +
            // 2 * 2 = 5 columns, b to b + 4.
            QVERIFY(merged.contains(ref(b, 47) + ':' + ref(b + 4, 47)));
            // Segment 2 in both cycles: the second cycle's row lies six below the first's. For
            // variant 3 the two cells hold 35 and 45.
            CHECK_NUMBER(book, ref(b + 3, 52), 31.0 + j + 1, 20, s);
            CHECK_NUMBER(book, ref(b + 3, 58), 41.0 + j + 1, 20, s);
            // Nothing in the filled records breaks a limit, so the place where the messages would
            // start must stay empty.
            QVERIFY(!book.has(ref(b, 59), s));
            // Controlled variants have odd numbers. They show the regime worked out for them,
            // while the uncontrolled ones use rows 10 and 11 for the melting powers.
            const bool controlled = j % 2 == 1;
            if (!controlled) {
                // Without a regime: the melting powers, rows 12 and 13 kept.
                CHECK_TEXT(book, ref(b, 10), QStringLiteral("Максимальная мощность плавки, МВт:"), 6, s);
                CHECK_TEXT(book, ref(b, 11), QStringLiteral("Установившаяся мощность плавки, МВт:"), 6, s);
                CHECK_NUMBER(book, ref(b + 1, 10), 12.345, 28, s);
                CHECK_NUMBER(book, ref(b + 1, 11), 10.5, 28, s);
                // An uncontrolled block shows 10.0 as the supply voltage, and a controlled one
                // takes 10.5 from its regime. The two numbers differ so that the source of the
                // value can be told.
                CHECK_NUMBER(book, ref(b + 1, 8), 10.0, -1, s);
            } else {
                CHECK_NUMBER(book, ref(b + 1, 8), 10.5, 18, s);
                CHECK_TEXT(book, ref(b, 10),
                           QStringLiteral("Напряжение контура плавки постоянного тока в установившемся режиме, кВ:"), 8,
                           s);
                // The circuit voltage is the sum over the installations with k = 1 for this
                // scheme: 10 + 12 = 22.
                CHECK_NUMBER(book, ref(b + 1, 10), 22.0, 18, s);
                CHECK_NUMBER(book, ref(b + 1, 12), 8.0, 18, s);
                CHECK_NUMBER(book, ref(b + 3, 12), 20.0, 18, s);
                CHECK_NUMBER(book, ref(b + 1, 13), 8.0, 18, s);
            }
        }
        // Whole sheet rows: the second installation's row hidden, the
        // regime rows of the controlled blocks shown, the earth row lowered.
        QCOMPARE(book.height(9, s), 0.01);
        // A height belongs to the whole sheet row and so to all four blocks at once. Rows 12 and
        // 13 are needed by the controlled blocks and must stay visible even though the
        // uncontrolled ones have nothing in them. Zero means that no height was set, while 0.01
        // hides the row.
        QCOMPARE(book.height(12, s), 0.0);
        QCOMPARE(book.height(13, s), 0.0);
        QCOMPARE(book.height(34, s), 0.01);
        // AJ is the first column past the fourth block, whose headings run from AB to AI, so
        // nothing may be written there.
        QVERIFY(!book.has(QStringLiteral("AJ1"), s));

        // The mechanical sheet: the worst cooling's records.
        const QString meh = CReport_MehParamPage::kSheet;
        // 18 and 19 are the iced lengths of the worst cooling; the normal cooling's records would
        // give 10.5 and 11.5. The second segment's record starts six rows below the first's.
        QCOMPARE(book.number(QStringLiteral("A6"), meh), 18.0);
        QCOMPARE(book.number(QStringLiteral("A12"), meh), 19.0);
    }

    // The second scheme's summary rows follow at 9 to 13; each scheme has its
    // sheet with k of its own code.
    void automaticTwoSchemes()
    {
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_2F22"));
        run.addScheme(QStringLiteral("cF_F10"));
        // The kind recorded here names the one-installation scheme, while the first sheet must
        // still be worked out with k = 2. If k came from this kind, K10 below would hold 22
        // instead of 44.
        run.pg[0].kind = CRasPG::cF_F10;
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_2F22", "cF_F10"}));
        // The second scheme's heading is five rows below the first's: 4 + 5 = 9, with its variants
        // in rows 10 to 13.
        CHECK_TEXT(book, "A9", QStringLiteral("Схема плавки:"), 0);
        CHECK_TEXT(book, "B9", QStringLiteral("Описание cF_F10"), -1);
        CHECK_TEXT(book, "G9", QStringLiteral("cF_F10"), -1);
        for (int j = 0; j < 4; ++j)
            CHECK_TEXT(book, ref(1, 10 + j), kSummary[j], 6);
        QCOMPARE(lastRow(book), 13);
        // Equal times: the first scheme's variant keeps the mark.
        CHECK_TEXT(book, "D5", kShortest, 4);
        // There is one mark for the whole summary and not one per scheme. Variant 0 of the second
        // scheme also melts in 42 minutes, but a time that only equals the best so far does not
        // take the mark over.
        QVERIFY(!book.has(QStringLiteral("D10")));

        // cF_2F22 is fed by two installations at each substation: k = 2.
        const QString s = QStringLiteral("cF_2F22");
        // Both installations count with k = 2: 2 * 10 + 2 * 12 = 44. Block 1 starts at column J,
        // so K, M, N and P are its columns b + 1, b + 3, b + 4 and b + 6.
        CHECK_NUMBER(book, "K10", 2 * 10.0 + 2 * 12.0, 18, s);
        CHECK_NUMBER(book, "K12", 8.0, 18, s);
        CHECK_NUMBER(book, "M12", 10.0, 18, s);
        CHECK_NUMBER(book, "N12", 4.0, 18, s);
        CHECK_NUMBER(book, "P12", 5.0, 18, s);
        // Row 13 is row 12 multiplied by k: 8 becomes 16, 10 becomes 20 and 5 becomes 10. With the
        // other scheme's k = 1, K12 and K13 are both 8.
        CHECK_NUMBER(book, "K13", 16.0, 18, s);
        CHECK_NUMBER(book, "M13", 20.0, 18, s);
        CHECK_NUMBER(book, "P13", 10.0, 18, s);
        // Installation 2's voltage and Xsys2.
        CHECK_NUMBER(book, "K9", 6.3, 18, s);
        CHECK_NUMBER(book, "B9", 6.0, -1, s);
        CHECK_NUMBER(book, "F9", 2.25, -1, s);
        // This scheme uses a second installation, so row 9 keeps its default height, where the
        // sheet of cF_F10 has 0.01.
        QCOMPARE(book.height(9, s), 0.0);
        const QString f10 = QStringLiteral("cF_F10");
        CHECK_NUMBER(book, "K10", 10.0 + 12.0, 18, f10);
        CHECK_NUMBER(book, "M12", 20.0, 18, f10);
        // N is where the second installation's values begin in row 12; a scheme with one
        // installation must leave it without a cell.
        QVERIFY(!book.has(QStringLiteral("N12"), f10));
    }

    // The voltage of installation 2 follows its own regime.
    void automaticSecondVoltage()
    {
        TempWorkDir dir;
        AutoRun run(1, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F11"));
        // Empties the second installation's regime of variant 1 only, after the scheme is added so
        // that entry 1 exists. The first regime of the same variant and the second regime of
        // variant 3 stay filled.
        Report.listRegim2[1] = tTYPE_Regim();
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        const QString s = QStringLiteral("cF_F11");
        // K8 still comes from the first regime, K9 falls back to the 6.0 that an uncontrolled
        // block shows, and AC9, in the block of variant 3, keeps 6.3. One empty regime must
        // influence neither the other installation nor another variant.
        CHECK_NUMBER(book, "K8", 10.5, 18, s);
        CHECK_NUMBER(book, "K9", 6.0, -1, s);
        CHECK_NUMBER(book, "AC9", 6.3, 18, s);
    }

    // The marks of the summary, case by case.
    void automaticMarks_data()
    {
        // The first column names the change that the test makes. The lists hold the expected cells
        // B5 to B8 and D5 to D8, where an empty string means that the cell must not exist.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("columnB");
        QTest::addColumn<QStringList>("columnD");
        // One segment: variant j melts in 41 + j minutes.
        QTest::newRow("as filled") << "" << QStringList{"41", "42", "43", "44"}
                                   << QStringList{kShortest, "", "", ""};
        // Variant 1 gets 75 minutes in its first cycle and keeps 42 in its second. Column B shows
        // the longer of the two, and 75 is above the required 60.
        QTest::newRow("75 minutes in variant 1") << "75" << QStringList{"41", "75", "43", "44"}
                                                 << QStringList{kShortest, kFails, "", ""};
        QTest::newRow("beyond in variant 0, maxTime 120.5")
            << "beyond" << QStringList{"Более 120 минут", "42", "43", "44"} << QStringList{kFails, kShortest, "", ""};
        // A maximal time beyond the integers, as the database may hold it.
        QTest::newRow("beyond in variant 0, maxTime 1e20")
            << "beyond huge" << QStringList{"Более 100000000000000000000 минут", "42", "43", "44"}
            << QStringList{kFails, kShortest, "", ""};
        // A message replaces both cells of its variant: no time in column B, and in column D the
        // message itself instead of the general mark of failure.
        QTest::newRow("a message in variant 1")
            << "message" << QStringList{"41", "", "43", "44"} << QStringList{kShortest, "Режим невозможен: ток", "", ""};
        QTest::newRow("every variant failed")
            << "all failed" << QStringList{"Более 120 минут", "", "Более 120 минут", ""}
            << QStringList{kFails, "Режим невозможен: ток", kFails, "Режим невозможен: ток"};
        QTest::newRow("a tie") << "tie" << QStringList{"41", "42", "41", "44"} << QStringList{kShortest, "", "", ""};
        // Variant 2 is the fastest although it comes third, so the search must go through all the
        // variants and move the mark from the first to a better one.
        QTest::newRow("a later shorter") << "shorter" << QStringList{"41", "42", "30", "44"}
                                         << QStringList{"", "", kShortest, ""};
        // A variant without cycles shows 0 in column B, but 0 is not a melting time: it neither
        // wins the mark nor counts as a failure, and variant 1 with 42 is chosen.
        QTest::newRow("no cycle") << "no cycle" << QStringList{"0", "42", "43", "44"}
                                  << QStringList{"", kShortest, "", ""};
        // The first cycle takes 61 minutes and the second 41, so a check of the last cycle alone
        // would let the variant pass.
        QTest::newRow("61 minutes in a cycle that is not the longest")
            << "61 early" << QStringList{"61", "42", "43", "44"} << QStringList{kFails, kShortest, "", ""};
        // The required 60 minutes exactly pass; a hundredth more fails.
        QTest::newRow("60.0 minutes") << "60.0" << QStringList{"41", "60", "43", "44"}
                                      << QStringList{kShortest, "", "", ""};
        QTest::newRow("60.01 minutes") << "60.01" << QStringList{"41", "60.01", "43", "44"}
                                       << QStringList{kShortest, kFails, "", ""};
        // The fastest variant overloads a wire (901 A in one wire against
        // 900 A) or heats one above its 90 °C: the next one is the choice.
        QTest::newRow("the fastest overloads") << "overload" << QStringList{"41", "42", "43", "44"}
                                               << QStringList{kFails, kShortest, "", ""};
        QTest::newRow("the fastest too hot") << "hot" << QStringList{"41", "42", "43", "44"}
                                             << QStringList{kFails, kShortest, "", ""};
        QTest::newRow("every variant overloads") << "all overload" << QStringList{"41", "42", "43", "44"}
                                                 << QStringList{kFails, kFails, kFails, kFails};
        // Two segments, the second with one wire against the first's two:
        // 1700 A is 850 A in each of segment 1's wires (limit 900 A) but all
        // in segment 2's one wire, above its 1650 A in variant 0 only (1800 A
        // in the others).
        QTest::newRow("only the one-wire segment overloads")
            << "one wire" << QStringList{"42", "43", "44", "45"} << QStringList{kFails, kShortest, "", ""};
        // A variant too slow for the requirements is never the choice either:
        // the fastest that meets them is, and with none there is no mark.
        QTest::newRow("75 minutes beside 50, the others above 60")
            << "75 and 50" << QStringList{"75", "61", "50", "62"} << QStringList{kFails, kFails, kShortest, kFails};
        // When all the variants miss the requirement the fastest of them, 71 minutes, must not be
        // marked as the choice.
        QTest::newRow("every variant above 60 minutes")
            << "all slow" << QStringList{"71", "72", "73", "74"} << QStringList{kFails, kFails, kFails, kFails};
        QTest::newRow("60.0 minutes, the others above")
            << "60.0 alone" << QStringList{"61", "62", "60", "63"} << QStringList{kFails, kFails, kShortest, kFails};
    }
    // Makes one change to an otherwise ordinary run, writes it, and compares columns B and D for
    // the four variants. A change that matches no branch, such as the empty one of the first row,
    // leaves the run as filled. The changes come after addScheme because they edit the records of
    // a scheme already added.
    void automaticMarks()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, columnB);
        QFETCH(QStringList, columnD);
        TempWorkDir dir;
        // Only the one-wire case needs a second segment to compare with the first. That is also
        // why its times start at 42 and not at 41: the second segment adds a minute.
        AutoRun run(change == "one wire" ? 2 : 1, dir.file(QStringLiteral("auto.xlsx")));
        // A limit with a fraction, used by every row except the huge one: the summary must print
        // it as a whole number, 120.
        run.ctx.maxTime = 120.5;
        run.addScheme(QStringLiteral("cF_F10"));
        // Variant j's longest cycle, in minutes, where a row sets them all.
        const auto times = [&run](std::initializer_list<double> minutes) {
            // Only the second cycle is set. It is the longest in each of these rows because the
            // first cycle stays at 31 to 34 minutes, below the smallest value passed in, 50.
            int j = 0;
            for (double t : minutes)
                run.variant(0, j++).time[1][0] = t;
        };
        if (change == "75") {
            run.variant(0, 1).time[0][0] = 75;
        } else if (change == "beyond") {
            // -1 is the run's sign that the segment did not melt within the maximal time. It must
            // become the text with the limit and must not be taken for a very short time.
            run.variant(0, 0).time[1][0] = -1;
        } else if (change == "beyond huge") {
            run.ctx.maxTime = 1e20;
            run.variant(0, 0).time[1][0] = -1;
        } else if (change == "message") {
            run.messages[1] = QStringLiteral("Режим невозможен: ток");
        } else if (change == "all failed") {
            // The two uncontrolled variants fail by time, one in each cycle, and the two
            // controlled ones by a message, so no candidate for the shortest is left.
            run.variant(0, 0).time[0][0] = -1;
            run.variant(0, 2).time[1][0] = -1;
            run.messages[1] = run.messages[3] = QStringLiteral("Режим невозможен: ток");
        } else if (change == "tie") {
            // 41 is exactly the time of variant 0. The earlier variant keeps the mark.
            run.variant(0, 2).time[1][0] = 41;
        } else if (change == "61 early") {
            run.variant(0, 0).time[0][0] = 61;
        } else if (change == "shorter") {
            // Both cycles must be lowered: the first is 33 minutes in variant 2, and if it stayed,
            // column B would show 33 instead of 30.
            run.variant(0, 2).time[1][0] = 30;
            run.variant(0, 2).time[0][0] = 30;
        } else if (change == "no cycle") {
            run.variant(0, 0).cycles = 0;
        } else if (change == "60.0") {
            run.variant(0, 1).time[1][0] = 60;
        } else if (change == "60.01") {
            run.variant(0, 1).time[1][0] = 60.01;
        } else if (change == "overload") {
            // The leg's current is shared by the two wires of the segment: 1802 / 2 = 901 A, one
            // above the permissible 900 A. The field holds the leg's whole current and not that of
            // a wire.
            run.full[0].legA[0] = 1802;
        } else if (change == "hot") {
            // Half a degree above the permissible 90, in the second row of leg B, so a check of
            // leg A or of the first row alone would miss it.
            run.full[0].tempB[1][0] = 90.5;
        } else if (change == "all overload") {
            // Leg C this time, where the case above used leg A, and in all the variants, so that
            // none can take the mark.
            for (TREZ_PG_POLN &p : run.full)
                p.legC[0] = 1802;
        } else if (change == "one wire") {
            // The scheme's list holds the normal cooling's two segments and then the worst
            // cooling's two, so entries 1 and 3 are both segment 2. Changing one alone would leave
            // the segment with different wires in the two coolings.
            run.lists[0][1].p_count = run.lists[0][3].p_count = 1;
            for (int j = 0; j < 4; ++j)
                run.variant(0, j).maxCurrent[1] = j == 0 ? 1650 : 1800;
        } else if (change == "75 and 50") {
            // Variant 1 at 61 and variant 3 at 62 are just over the hour, so only variant 2 with
            // 50 is left, although it is neither the first nor controlled.
            times({75, 61, 50, 62});
        } else if (change == "all slow") {
            times({71, 72, 73, 74});
        } else if (change == "60.0 alone") {
            times({61, 62, 60, 63});
        }
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (int j = 0; j < 4; ++j) {
            const QString b = ref(2, 5 + j), d = ref(4, 5 + j);
            // Three kinds of expectation: no cell at all, the text with the limit, or a number.
            // The number is checked as a number and not by its text, so a time stored as a string
            // would not pass.
            if (columnB[j].isEmpty())
                QVERIFY2(!book.has(b), qPrintable(b));
            else if (columnB[j].startsWith(QStringLiteral("Более")))
                CHECK_TEXT(book, b, columnB[j], -1);
            else
                CHECK_NUMBER(book, b, columnB[j].toDouble(), -1);
            // Failures and messages share format 3; the mark of the shortest has 4.
            if (columnD[j].isEmpty())
                QVERIFY2(!book.has(d), qPrintable(d));
            else
                CHECK_TEXT(book, d, columnD[j], columnD[j] == kShortest ? 4 : 3);
        }
        // The variant's own sheet says why it fails.
        if (change == "overload" || change == "hot" || change == "one wire") {
            const QStringList errors = book.textsDown(59, QStringLiteral("A"), QStringLiteral("cF_F10"));
            // An overload is listed in the variant's block and a wire that is too hot is not. The
            // hot case must therefore fail on the summary while its list of messages stays empty.
            QCOMPARE(errors.isEmpty(), change == "hot");
            if (change != "hot")
                QCOMPARE(errors.value(1), kOverCurrent);
            // Segment 2 alone: segment 1's wires share the current.
            if (change == "one wire")
                QCOMPARE(errors.value(0), QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"));
            // The list from column J belongs to variant 1, which these changes do not make fail:
            // one variant's messages must not appear under another.
            QVERIFY(book.textsDown(59, QStringLiteral("J"), QStringLiteral("cF_F10")).isEmpty());
        }
        // A message stands plain in row 11 of its block, and nothing more.
        if (change == "message") {
            const QString s = QStringLiteral("cF_F10");
            CHECK_TEXT(book, "J11", QStringLiteral("Режим невозможен: ток"), -1, s);
            // In a block with a message, row 8 starts with the label of Xsys1, where a computed
            // block has the supply voltage of the first installation.
            CHECK_TEXT(book, "J8", QStringLiteral("X сис1,Ом:"), 6, s);
            QVERIFY(!book.has(QStringLiteral("J14"), s));
            // The block after the failed one must still be complete and in its usual place, so a
            // message shifts nothing to its right.
            CHECK_TEXT(book, "S14", QStringLiteral("Расчетные параметры плавки гололеда"), 0, s);
        }
    }

    // A segment that did not melt within the maximal time fails its variant,
    // wherever it stands and whatever the maximal time: the engineer allowed
    // no longer. Two segments, variant j melts in 42 + j minutes; each beyond
    // cell is "variant:cycle:segment".
    void automaticBeyondLimit_data()
    {
        // The numbers in a beyond cell count from 0: "1:0:1" is variant 1, first cycle, second
        // segment.
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<QStringList>("beyond");
        QTest::addColumn<QStringList>("columnB");
        QTest::addColumn<QStringList>("columnD");
        const QString over120 = QStringLiteral("Более 120 минут");
        // Variant 0 then holds -1 and 32 in the first cycle and 41 and 42 in the second. The
        // largest of these is 42, an acceptable time, so -1 has to be looked for on its own and
        // cannot be left to the search for the maximum.
        QTest::newRow("first segment of the first cycle")
            << 120.5 << QStringList{"0:0:0"} << QStringList{over120, "43", "44", "45"}
            << QStringList{kFails, kShortest, "", ""};
        QTest::newRow("last segment of the last cycle")
            << 120.5 << QStringList{"0:1:1"} << QStringList{over120, "43", "44", "45"}
            << QStringList{kFails, kShortest, "", ""};
        QTest::newRow("only in the controlled variant")
            << 120.5 << QStringList{"1:0:1"} << QStringList{"42", over120, "44", "45"}
            << QStringList{kShortest, kFails, "", ""};
        // The limit in the text follows the run's own maximal time, here printed as 90, and both
        // failing variants get it although the segment and the cycle differ.
        QTest::newRow("both controlled variants, maxTime 90.5")
            << 90.5 << QStringList{"1:1:0", "3:0:1"}
            << QStringList{"42", "Более 90 минут", "44", "Более 90 минут"} << QStringList{kShortest, kFails, "", kFails};
        // A maximal time under the required hour changes nothing.
        QTest::newRow("worst cooling, maxTime 50.5")
            << 50.5 << QStringList{"2:0:0", "3:1:1"} << QStringList{"42", "43", "Более 50 минут", "Более 50 минут"}
            << QStringList{kShortest, "", kFails, kFails};
        // Segment 2 still has times of up to 45 minutes in each variant. A segment that melted
        // must not make up for one that did not.
        QTest::newRow("every variant, the first segment beyond, the second melted")
            << 120.5 << QStringList{"0:0:0", "1:1:0", "2:0:0", "3:1:0"} << QStringList{over120, over120, over120, over120}
            << QStringList{kFails, kFails, kFails, kFails};
    }
    void automaticBeyondLimit()
    {
        QFETCH(double, maxTime);
        QFETCH(QStringList, beyond);
        QFETCH(QStringList, columnB);
        QFETCH(QStringList, columnD);
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        run.ctx.maxTime = maxTime;
        run.addScheme(QStringLiteral("cF_F10"));
        // Writes -1 into each listed cell after the scheme is added, leaving the other times as
        // filled, so whatever changes on the summary comes from these cells.
        for (const QString &cell : beyond) {
            const QStringList at = cell.split(':');
            run.variant(0, at[0].toInt()).time[at[1].toInt()][at[2].toInt()] = -1;
        }
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (int j = 0; j < 4; ++j) {
            const QString b = ref(2, 5 + j), d = ref(4, 5 + j);
            // Each variant here has either a time or the limit text, so unlike in the test of the
            // marks no empty cell is expected in column B.
            if (columnB[j].startsWith(QStringLiteral("Более")))
                CHECK_TEXT(book, b, columnB[j], -1);
            else
                CHECK_NUMBER(book, b, columnB[j].toDouble(), -1);
            if (columnD[j].isEmpty())
                QVERIFY2(!book.has(d), qPrintable(d));
            else
                CHECK_TEXT(book, d, columnD[j], columnD[j] == kShortest ? 4 : 3);
        }
    }

    // The error list of a block: a first-cycle time above maxTime, and -1
    // in any cycle.
    void automaticErrors()
    {
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F10"));
        // 250 minutes is a real time, but above the maximal 240: it gives the same message as the
        // -1 set next in variant 1.
        run.variant(0, 0).time[0][1] = 250;
        run.variant(0, 1).time[1][0] = -1;
        // The flags are counted from 1, so this is the first segment. The flag belongs to the run
        // and not to a variant, which is why each list read below has the line.
        run.ctx.interruptFlags[1] = 1;
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        const QString s = QStringLiteral("cF_F10");
        const QString late = QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).");
        const QString head1 = QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:");
        const QString head2 = QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:");
        const QString interrupted = QStringLiteral("- Расчет прерван пользователем");
        // Block 0 names two segments: the first for the interruption, the second for its 250
        // minutes. In block 1 both messages concern segment 1 and stand under one heading, the
        // interruption first. Block 2 has only the interruption, so the late times stay with their
        // own variants.
        QCOMPARE(book.textsDown(59, QStringLiteral("A"), s), (QStringList{head1, interrupted, head2, late}));
        QCOMPARE(book.textsDown(59, QStringLiteral("J"), s), (QStringList{head1, interrupted, late}));
        QCOMPARE(book.textsDown(59, QStringLiteral("S"), s), (QStringList{head1, interrupted}));
    }

    // Five segments: blocks 11 columns apart, none over another.
    void automaticFiveSegments()
    {
        TempWorkDir dir;
        AutoRun run(5, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F10"));
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        const QString s = QStringLiteral("cF_F10");
        int j = 0;
        // Five segments need 1 + 2 * 5 = 11 columns, more than the nine that separate the blocks
        // of a short line. The starts become 1, 12, 23 and 34, that is A, L, W and AH.
        for (const char *column : {"A", "L", "W", "AH"}) {
            CHECK_TEXT(book, QLatin1String(column) + QStringLiteral("3"), kCaptions[j], 0, s);
            ++j;
        }
        // Segment 5 of block 0 in J:K, block 1 from L.
        CHECK_NUMBER(book, "J32", 5.0, 14, s);
        CHECK_TEXT(book, "J33", QStringLiteral("Участок 5-6"), 18, s);
        // Segment 5 in the first cycle of variant 0 gives 31 + 4 = 35. The same segment of variant
        // 1 stands in U, column 12 + 9, with 36.
        CHECK_NUMBER(book, "J52", 35.0, 20, s);
        CHECK_TEXT(book, "L32", QStringLiteral("№ участка:"), 14, s);
        CHECK_NUMBER(book, "U52", 36.0, 20, s);
        QStringList ranges = book.merged(s);
        // Neighbouring headings touch without overlapping: K is the last column of block 0 and L
        // the first of block 1.
        QVERIFY(ranges.contains(QStringLiteral("A47:K47")));
        QVERIFY(ranges.contains(QStringLiteral("L47:V47")));
        // Compares each pair of merged ranges once; the inner loop starts at a + 1 because a range
        // always intersects itself. Overlapping merged cells are not valid in a workbook, and a
        // spreadsheet program may refuse or repair such a file.
        for (int a = 0; a < ranges.size(); ++a) {
            CWorkbook::Range ra, rb;
            QVERIFY(CWorkbook::parseRange(ranges[a], &ra));
            for (int b = a + 1; b < ranges.size(); ++b) {
                QVERIFY(CWorkbook::parseRange(ranges[b], &rb));
                QVERIFY2(!ra.intersects(rb), qPrintable(ranges[a] + " " + ranges[b]));
            }
        }
    }

    // Sheet names the file refuses.
    void automaticSheetNames()
    {
        TempWorkDir dir;
        AutoRun run(1, dir.file(QStringLiteral("auto.xlsx")));
        // 43 characters, while a sheet name may have at most 31. The code is added twice below so
        // that the shortened names collide as well.
        const QString longCode = QStringLiteral("Схема_с_очень_длинным_кодом_для_листа_книги");
        for (const QString &code : {QStringLiteral("cF_F10"), QStringLiteral("cf_f10"), longCode, longCode,
                                    QStringLiteral("a/b:c"), QStringLiteral("'x'")})
            run.addScheme(code);
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // Names are compared without regard to case, so cf_f10 gets a number. The second long name
        // is cut to 27 characters to make room for the four of " (2)", 31 in all. The slash, the
        // colon and the apostrophes at the ends are not allowed and become underscores.
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_F10", "cf_f10 (2)", longCode.left(31),
                                             longCode.left(27) + " (2)", "a_b_c", "_x_"}));
        // Looks for a block on each sheet under its final name, so a scheme whose name was changed
        // must still have been written to its own sheet.
        for (const QString &sheet : book.sheets().mid(1))
            CHECK_TEXT(book, "A3", kCaptions[0], 0, sheet);
        // The third scheme's heading is in row 4 + 2 * 5 = 14. Column G keeps the full code; only
        // the sheet's name is shortened.
        CHECK_TEXT(book, "G14", longCode, -1);
    }

    // Lists shorter than the run: only whole schemes.
    void automaticIncompleteLists_data()
    {
        // The first column names the list that is cut, the second how many schemes must still be
        // written out of the two added.
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("schemes");
        QTest::newRow("complete") << "" << 2;
        QTest::newRow("a result short") << "results" << 1;
        QTest::newRow("a full result short") << "full" << 1;
        QTest::newRow("a regime short") << "regime" << 1;
        QTest::newRow("a name short") << "names" << 1;
        QTest::newRow("a segment list short") << "segments" << 1;
        // The second scheme's list is complete here, yet nothing is written: the schemes are taken
        // from the start up to the first incomplete one, and later ones are not moved up.
        QTest::newRow("the first segment list short") << "first segments" << 0;
        QTest::newRow("no segment list") << "no lists" << 0;
        // Messages are the exception: an entry that is not there counts as no message, so both
        // schemes stay.
        QTest::newRow("messages short") << "messages" << 2;
        QTest::newRow("nothing") << "nothing" << 0;
    }
    void automaticIncompleteLists()
    {
        QFETCH(QString, cut);
        QFETCH(int, schemes);
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F10"));
        run.addScheme(QStringLiteral("cF_F20"));
        // Each branch shortens one list at its end and leaves the others whole, so the number of
        // schemes must follow from the shortest list and not from any single one.
        if (cut == "results")
            run.results.removeLast();
        else if (cut == "full")
            run.full.removeLast();
        else if (cut == "regime")
            Report.listRegim2.removeLast();
        else if (cut == "names")
            run.names.removeLast();
        else if (cut == "segments")
            run.lists[1].removeLast();
        else if (cut == "first segments")
            run.lists[0].removeLast();
        else if (cut == "no lists")
            run.lists.clear();
        else if (cut == "messages")
            run.messages = QStringList{QString(), QStringLiteral("Режим невозможен: ток")};
        else if (cut == "nothing")
            run = AutoRun(2, dir.file(QStringLiteral("auto.xlsx")));
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets().size(), 1 + schemes);
        // Without schemes only the two title rows remain. Otherwise the last row is 3 + 5 *
        // schemes: 8 for one scheme and 13 for two.
        QCOMPARE(lastRow(book), schemes == 0 ? 2 : 3 + 5 * schemes);
        QCOMPARE(filledInColumn(book, 4).contains(QStringLiteral("D5")), schemes > 0);
        // The two messages given belong to variants 0 and 1 of the first scheme, so the text must
        // stand in the row of variant 1.
        if (cut == "messages")
            CHECK_TEXT(book, "D6", QStringLiteral("Режим невозможен: ток"), 3);
    }

    void automaticNotSave()
    {
        TempWorkDir dir;
        // The special value goes where a path would, and the outcome must say that nothing was
        // saved. That is a result of its own, so the test compares result and does not use
        // written().
        AutoRun run(1, CReportContext::kNotSave);
        run.addScheme(QStringLiteral("cF_F10"));
        QCOMPARE(run.write().result, CReportOutcome::NotSaved);
        // Looks into the current directory, where a file would land if the special value were used
        // as an ordinary relative name.
        QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    }

    // One segment: both passes side by side, each with its own messages.
    void combinedOneSegment()
    {
        TempWorkDir dir;
        ComboRun run(1, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"), dir.file(QStringLiteral("combo.xlsx")));
        run.ctx.mechanicalSheet = true;
        // The current has to be changed before rez is copied into pass 0: the pass is a copy, and
        // a later change to rez would not reach it.
        run.rez.current[0] = 900; // above the permissible 850 A in pass 0
        run.passes[0] = run.rez;
        run.passes[1].time[0] = 250; // beyond maxTime in pass 1
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "Механические параметры"}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));
        const QStringList merged = book.merged();

        for (int pass = 0; pass < 2; ++pass) {
            const int c = 1 + 9 * pass;
            CHECK_TEXT(book, ref(c, 1), QStringLiteral("Расчет параметров плавки гололеда"), 0);
            CHECK_TEXT(book, ref(c, 2), QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"), 0);
            QVERIFY(merged.contains(ref(c, 1) + ':' + ref(c + 6, 1)));
            QVERIFY(merged.contains(ref(c, 2) + ':' + ref(c + 6, 2)));
            CHECK_TEXT(book, ref(c, 4), QStringLiteral("Схема плавки: "), 6);
            QVERIFY(merged.contains(ref(c, 4) + ':' + ref(c + 2, 4)));
            QVERIFY(merged.contains(ref(c + 3, 4) + ':' + ref(c + 6, 4)));
            CHECK_TEXT(book, ref(c + 3, 4), QStringLiteral("Комбинированная плавка"), -1);
            CHECK_TEXT(book, ref(c + 3, 5), pass == 0 ? QStringLiteral("Первая c2FKz") : QStringLiteral("Вторая cF_ZY"),
                       -1);
            QVERIFY(!book.has(ref(c, 5)));
            CHECK_TEXT(book, ref(c, 6), QStringLiteral("Напряжение на шинах плавки гололеда, кВ: "), 6);
            CHECK_NUMBER(book, ref(c + 3, 6), 10.0, -1);
            CHECK_TEXT(book, ref(c, 7), QStringLiteral("X сис1,Ом: "), 6);
            CHECK_NUMBER(book, ref(c + 3, 7), 1.25, -1);
            CHECK_TEXT(book, ref(c, 8), QStringLiteral("R сис1,Ом: "), 6);
            CHECK_NUMBER(book, ref(c + 3, 8), 0.35, -1);
            // Row 9 is merged in both blocks, even in the one whose scheme writes nothing there.
            for (int row : {6, 7, 8, 9})
                QVERIFY(merged.contains(ref(c, row) + ':' + ref(c + 2, row)));

            // Table header, framed at the left.
            QCOMPARE(book.height(11), 28.0);
            QCOMPARE(book.height(12), 28.0);
            CHECK_TEXT(book, ref(c, 11), QStringLiteral("Температура воздуха"), 11);
            CHECK_TEXT(book, ref(c, 12), QStringLiteral("Тип провода"), 16);
            // The five inner columns share one format per row. The outer ones, c and c + 6, have
            // formats of their own, which are checked together with their texts.
            for (int k = 1; k < 6; ++k) {
                CHECK_FORMAT(book, ref(c + k, 11), 9);
                CHECK_FORMAT(book, ref(c + k, 12), 15);
            }
            CHECK_TEXT(book, ref(c + 6, 11), QStringLiteral("Уд. Вес гол., г/cм3"), 13);
            CHECK_TEXT(book, ref(c + 6, 12), QStringLiteral("Время плавки, мин"), 21);
            const double widths[] = {13, 17, 11, 13, 12, 13, 14};
            for (int k = 0; k < 7; ++k)
                QVERIFY(qAbs(book.width(column(c + k)) - widths[k]) < 1 / 7.0);

            // The block of the segment, rows 13 to 16.
            QVERIFY(merged.contains(ref(c, 13) + ':' + ref(c + 6, 13)));
            CHECK_TEXT(book, ref(c, 13), QStringLiteral("Наименование участка: Участок 1-2"), 24);
            CHECK_NUMBER(book, ref(c, 14), -5.0, 23);
            // The second pass's segments carry values 100 higher, so 110.5 in the right block
            // proves that it reads its own segment list and not the first pass's.
            CHECK_NUMBER(book, ref(c + 3, 14), pass == 0 ? 10.5 : 110.5, 22);
            CHECK_NUMBER(book, ref(c + 6, 14), 0.9, 25);
            CHECK_TEXT(book, ref(c, 15), QStringLiteral("2x АС-240/32"), 23);
            CHECK_NUMBER(book, ref(c + 2, 15), pass == 0 ? 900.0 : 900.0, 22);
            CHECK_TEXT(book, ref(c, 16), QStringLiteral("Sпг="), 16);
            // c2FKz draws the powers the run works out; for cF_ZY the run
            // works out none, and the cells stay empty in their format.
            for (int k : {1, 3, 5}) {
                if (pass == 0) {
                    CHECK_NUMBER(book, ref(c + k, 16), k == 1 ? 3.5 : k == 3 ? 1.5 : 2.5, 26);
                } else {
                    // The cell must exist, without a value but with its format, so that the
                    // table's look is unbroken. That is more than has() being false would tell.
                    QVERIFY(book.isEmptyCell(ref(c + k, 16)));
                    CHECK_FORMAT(book, ref(c + k, 16), 26);
                }
            }
            CHECK_FORMAT(book, ref(c + 6, 16), 27);
        }
        // The time beyond maxTime in pass 1 only.
        CHECK_NUMBER(book, "G15", 60.0, 25);
        CHECK_TEXT(book, "P15", QStringLiteral("Более 240"), 25);
        // Each pass its own messages from row 20.
        const QString head = QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:");
        // A segment's block takes four rows from row 13, and the messages start three rows after
        // the last: row 20 for one segment, 24 for two.
        QCOMPARE(book.textsDown(20), (QStringList{head, "- Ток плавки гололёда больше максимально допустимого тока провода."}));
        QCOMPARE(book.textsDown(20, QStringLiteral("J")),
                 (QStringList{head, "- Ток плавки гололёда больше максимально допустимого тока провода.",
                              "- Время плавки выходит за допустимый диапазон (более 240 минут)."}));
        // Columns H and I: empty, of default width.
        for (int column : {8, 9}) {
            // The loop variable hides the helper of the same name, so the next line has to call it
            // with its namespace.
            QVERIFY(filledInColumn(book, column).isEmpty());
            QCOMPARE(book.width(ReportLooks::column(column)), 0.0);
        }
        // The longer list decides: the second pass has a heading and two messages, in rows 20 to
        // 22.
        QCOMPARE(lastRow(book), 22);
        // Row 9 of c2FKz only merged; cF_ZY has both earthing resistances.
        QVERIFY(!book.has(QStringLiteral("A9")) && !book.has(QStringLiteral("D9")) && !book.has(QStringLiteral("F9")));
        // The first scheme leaves row 9 blank, but the second one fills it on the same sheet row,
        // so the row must not be hidden.
        QCOMPARE(book.height(9), 0.0);
        CHECK_TEXT(book, "J9", QStringLiteral("R заз1,Ом: "), 6);
        CHECK_NUMBER(book, "M9", 0.5, -1);
        CHECK_TEXT(book, "O9", QStringLiteral("R заз2,Ом: "), 6);
        CHECK_NUMBER(book, "P9", 0.75, -1);

        // The mechanical sheet: the second pass's records.
        QCOMPARE(book.number(QStringLiteral("A6"), CReport_MehParamPage::kSheet), 110.5);
    }

    // The earth-return scheme first; the interrupt flag goes to both passes.
    void combinedEarthFirstAndInterrupt()
    {
        TempWorkDir dir;
        ComboRun run(2, QStringLiteral("cF_ZD"), QStringLiteral("c2FKz"), dir.file(QStringLiteral("combo.xlsx")));
        // Segments are counted from 1 here as well, so this is the second one.
        run.interrupt(2);
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        CHECK_TEXT(book, "A9", QStringLiteral("R заз1,Ом: "), 6);
        CHECK_TEXT(book, "F9", QStringLiteral("R заз2,Ом: "), 6);
        // With the schemes in the other order the earthing resistances move to the left block, and
        // the right one stays empty in row 9: the row follows the scheme and not the position of
        // the pass.
        QVERIFY(!book.has(QStringLiteral("J9")) && !book.has(QStringLiteral("M9")));
        CHECK_TEXT(book, "J17", QStringLiteral("Наименование участка: Участок 2-3"), 24);
        const QStringList lines{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"),
                                QStringLiteral("- Расчет прерван пользователем")};
        // The first pass lists only segment 2; segment 1 has no message and so gets no heading.
        QCOMPARE(book.textsDown(24), lines);
        // The second pass melts above the permissible current.
        const QString current = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
        // In the second pass both segments exceed the permissible current. Segment 2 has two
        // messages under one heading, and the current comes before the interruption.
        QCOMPARE(book.textsDown(24, QStringLiteral("J")),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"), current, lines[0],
                              current, lines[1]}));
    }

    // What a run that stopped leaves: only whole passes.
    void combinedIncomplete_data()
    {
        // The first column names what is cut from a complete run of two passes, the second how
        // many passes the report must still show.
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("passes");
        QTest::newRow("one pass result") << "result" << 1;
        QTest::newRow("one segment list") << "list" << 1;
        QTest::newRow("second list short") << "short" << 1;
        // Two names are enough for the first pass only, so the second is left out although its
        // results and segments are there.
        QTest::newRow("two names") << "names" << 1;
        QTest::newRow("nothing") << "nothing" << 0;
    }
    void combinedIncomplete()
    {
        QFETCH(QString, cut);
        QFETCH(int, passes);
        TempWorkDir dir;
        ComboRun run(2, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"), dir.file(QStringLiteral("combo.xlsx")));
        run.ctx.mechanicalSheet = true;
        // Each branch shortens one list and leaves the others whole. In the case "short" the
        // second pass still has a list, but with one segment where the run has two, and that
        // counts as no pass.
        if (cut == "result")
            run.passes.removeLast();
        else if (cut == "list")
            run.lists.removeLast();
        else if (cut == "short")
            run.lists[1].removeLast();
        else if (cut == "names")
            run.names = run.names.mid(0, 2);
        else if (cut == "nothing")
            run.passes.clear();
        // Writing must succeed even when no pass is left: an incomplete run gives a shorter report
        // and not an error.
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.has(QStringLiteral("A1")), passes > 0);
        // Column J is where the second pass would begin. It must be empty in all the cases, so
        // that no part of an incomplete pass is shown.
        QVERIFY(filledInColumn(book, 10).isEmpty());
        // The mechanical sheet of the pass written.
        if (passes > 0)
            QCOMPARE(book.number(QStringLiteral("A6"), CReport_MehParamPage::kSheet), 10.5);
        else
            QVERIFY(!book.has(QStringLiteral("A6"), CReport_MehParamPage::kSheet));
    }
};

// Makes the program's main function, which runs all the slots. The generated file included after
// it is needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReportWritersVariants)
#include "test_reportwriters_variants.moc"
