// The reports of the runs of several variants: the automatic choice among
// direct-current schemes and the combined alternating-current melting, on
// hand-filled records read back with openpyxl.

#include "engine/craspg.h"
#include "reports/creport_ac_combo.h"
#include "reports/creport_dc_auto.h"
#include "reports/creport_mehparampage.h"
#include "tests/support/dcreportrun.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportlooks.h"
#include "tests/support/tempworkdir.h"

#include <QDir>
#include <QJsonObject>
#include <QtTest>

#include <functional>

namespace {

using namespace ReportLooks;

const QString kSummary[4] = {
    QStringLiteral("Время плавки неуправляемой ВУ и нормальными условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки управляемой ВУ и нормальными условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки неуправляемой ВУ и наихудшими условиями охлаждения провода, мин:"),
    QStringLiteral("Время плавки управляемой ВУ и наихудшими условиями охлаждения провода, мин:"),
};
const QString kCaptions[4] = {
    QStringLiteral("Неуправляемая ВУ, нормальные условия охлаждения провода"),
    QStringLiteral("Управляемая ВУ, нормальные условия охлаждения провода"),
    QStringLiteral("Неуправляемая ВУ, наихудшие условия охлаждения провода"),
    QStringLiteral("Управляемая ВУ, наихудшие условия охлаждения провода"),
};
const QString kFails = QStringLiteral("Не соответствует требованиям");
const QString kOverCurrent = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
const QString kShortest = QStringLiteral("Минимальное время плавки");

// An automatic choice as the run leaves it, made of DcReportRun's records:
// per scheme the n segments under normal cooling (iced 10.5 + i km), then
// under worst cooling (iced 18 + i km); variant j of a scheme melts each
// segment j + 1 minutes later than DcReportRun's times (30 + 10c + i), the
// controlled variants with the regimes kRegime1 and kRegime2.
struct AutoRun : DcReportRun
{
    QList<QList<TULin>> lists;
    QList<TREZ_PG> results;
    QList<TREZ_PG_POLN> full;
    QStringList names, messages;
    int n;

    AutoRun(int n, const QString &path) : DcReportRun(CRasPG::cF_F10, n, 2, path), n(n) {}

    void addScheme(const QString &code)
    {
        QList<TULin> records(lin, lin + n);
        for (int i = 0; i < n; ++i) {
            TULin worst = lin[i];
            worst.Lgu = 18 + i;
            records << worst;
        }
        lists << records;
        names << code << QStringLiteral("Описание ") + code;
        for (int j = 0; j < 4; ++j) {
            TREZ_PG r = dc;
            for (int c = 0; c < kMaxCycles; ++c)
                for (int i = 0; i < n; ++i)
                    r.time[c][i] += j + 1;
            results << r;
            full << poln;
            const bool controlled = j % 2 == 1;
            Report.listRegim1 << (controlled ? kRegime1 : tTYPE_Regim());
            Report.listRegim2 << (controlled ? kRegime2 : tTYPE_Regim());
            messages << QString();
        }
    }
    TREZ_PG &variant(int k, int j) { return results[4 * k + j]; }
    // Variant time: the longest cycle is cycle 2, its slowest segment n - 1.
    double time(int j) const { return 40 + (n - 1) + j + 1; }

    CReportOutcome write()
    {
        CReport_DC_Auto writer;
        return writer.CreateOutXls(ctx, n, lists, pg, results, full, names, messages);
    }
};

// A combined alternating-current run of ReportRun's segments: pass 0 with
// ReportRun's results, pass 1 with each current 100 A higher and the times
// 5 minutes longer.
struct ComboRun : ReportRun
{
    QList<QList<TULin>> lists;
    QList<TREZ_PG_AC> passes;
    QStringList names;
    int n;

    ComboRun(int n, const QString &code1, const QString &code2, const QString &path)
        : ReportRun(CRasPG::cF_ZY, n, path), n(n)
    {
        ctx.schemeText = QStringLiteral("Комбинированная плавка");
        ctx.scheme1 = {code1, QStringLiteral("Первая ") + code1};
        ctx.scheme2 = {code2, QStringLiteral("Вторая ") + code2};
        names << code1 << ctx.scheme1.description << code2 << ctx.scheme2.description;
        QList<TULin> second(lin, lin + n);
        for (TULin &s : second)
            s.Lgu += 100;
        lists << QList<TULin>(lin, lin + n) << second;
        TREZ_PG_AC other = rez;
        for (int i = 0; i < n; ++i) {
            other.current[i] += 100;
            other.time[i] += 5;
        }
        passes << rez << other;
    }
    CReportOutcome write()
    {
        CReport_AC_Combo writer;
        return writer.CreateOutXls(ctx, n, lists, pg, passes, names);
    }
};

// The cells of a sheet that hold exactly the text, and every text of it.
QStringList cellsHolding(const ReportBook &book, const QString &text)
{
    QStringList out;
    const QJsonObject cells = book.cells();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value().toObject().value(QStringLiteral("value")).toString() == text)
            out << it.key();
    out.sort();
    return out;
}
QStringList textsOf(const ReportBook &book)
{
    QStringList out;
    const QJsonObject cells = book.cells();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        out << it.value().toObject().value(QStringLiteral("value")).toString();
    return out;
}

// Every report writer on n segments of the hand-filled runs: "AC", "TR",
// "COMBO", "DC", "cCombo_DC"; prepare changes the records first.
struct AnyReport
{
    QString kind;
    int n;
    QString path;

    // Segment i's records in whatever run the writer reads.
    std::function<void(TULin &, int i)> segment = [](TULin &, int) {};
    // The AC results of segment i (both passes of a combined run), and the
    // DC ones.
    std::function<void(double &time, double &current, int i)> acResult = [](double &, double &, int) {};
    std::function<void(TREZ_PG &, int i)> dcResult = [](TREZ_PG &, int) {};
    QVector<int> interrupted;

    bool write()
    {
        if (kind == "AC" || kind == "TR") {
            ReportRun run(kind == "AC" ? CRasPG::cF_ZY : CRasPG::cTZW, n, path);
            for (int i = 0; i < n; ++i) {
                segment(run.lin[i], i);
                acResult(run.rez.time[i], run.rez.current[i], i);
            }
            for (int k : interrupted)
                run.interrupt(k);
            return kind == "AC" ? run.writeAc(n).written() : run.writeTr(n).written();
        }
        if (kind == "COMBO") {
            ComboRun run(n, QStringLiteral("cF_ZY"), QStringLiteral("c3FKz"), path);
            for (QList<TULin> &list : run.lists)
                for (int i = 0; i < n; ++i)
                    segment(list[i], i);
            for (TREZ_PG_AC &pass : run.passes)
                for (int i = 0; i < n; ++i)
                    acResult(pass.time[i], pass.current[i], i);
            for (int k : interrupted)
                run.interrupt(k);
            return run.write().written();
        }
        DcReportRun run(CRasPG::cF_F10, n, 1, path);
        for (int i = 0; i < n; ++i) {
            segment(run.lin[i], i);
            dcResult(run.dc, i);
        }
        for (int k : interrupted)
            run.interrupt(k);
        if (kind == "DC")
            return run.writeDc(n).written();
        return run.writeCombo(n, QStringLiteral("cF_F10"), QStringLiteral("cF_F10")).written();
    }
};

} // namespace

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
        run.ctx.mechanicalSheet = true;
        run.ctx.wightLoadOut << TWightLoadOut() << TWightLoadOut();
        run.addScheme(QStringLiteral("cF_F10"));
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_F10", "Механические параметры"}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));

        // The summary.
        CHECK_TEXT(book, "A1", QStringLiteral("Расчет параметров плавки гололеда"), 0);
        CHECK_TEXT(book, "A2", QStringLiteral("ВЛ 110 кВ Восточная-Северная 110 кВ"), 0);
        QCOMPARE(book.merged(), (QStringList{"A1:H1", "A2:H2"}));
        QVERIFY(qAbs(book.width(QStringLiteral("A")) - 83) < 1 / 7.0);
        QVERIFY(qAbs(book.width(QStringLiteral("B")) - 10) < 1 / 7.0);
        QVERIFY(qAbs(book.width(QStringLiteral("D")) - 30) < 1 / 7.0);
        QCOMPARE(book.width(QStringLiteral("C")), 0.0);
        CHECK_TEXT(book, "A4", QStringLiteral("Схема плавки:"), 0);
        CHECK_TEXT(book, "B4", QStringLiteral("Описание cF_F10"), -1);
        CHECK_TEXT(book, "G4", QStringLiteral("cF_F10"), -1);
        for (int j = 0; j < 4; ++j) {
            CHECK_TEXT(book, ref(1, 5 + j), kSummary[j], 6);
            CHECK_NUMBER(book, ref(2, 5 + j), run.time(j), -1);
        }
        // The shortest: variant 0.
        CHECK_TEXT(book, "D5", kShortest, 4);
        for (int row : {6, 7, 8})
            QVERIFY(!book.has(ref(4, row)));
        QCOMPARE(lastRow(book), 8);
        QVERIFY(!book.has(QStringLiteral("A3")));

        // The blocks.
        const QString s = QStringLiteral("cF_F10");
        QStringList merged = book.merged(s);
        for (int j = 0; j < 4; ++j) {
            const int b = 1 + 9 * j;
            CHECK_TEXT(book, ref(b, 1), QStringLiteral("Расчет параметров плавки гололеда"), 0, s);
            CHECK_TEXT(book, ref(b, 3), kCaptions[j], 0, s);
            for (int row : {1, 2, 3})
                QVERIFY2(merged.contains(ref(b, row) + ':' + ref(b + 7, row)), qPrintable(ref(b, row)));
            QVERIFY(qAbs(book.width(column(b), s) - 43) < 1 / 7.0);
            QVERIFY(qAbs(book.width(column(b + 6), s) - 9.5) < 1 / 7.0);
            // Rows of the direct-current report, one lower.
            CHECK_TEXT(book, ref(b, 5), QStringLiteral("Длина линии, км:"), 6, s);
            CHECK_NUMBER(book, ref(b + 1, 5), 20.0 + 21.0, -1, s);
            // The iced length of the variant's cooling.
            CHECK_NUMBER(book, ref(b + 1, 6), j < 2 ? 10.5 + 11.5 : 18.0 + 19.0, -1, s);
            CHECK_TEXT(book, ref(b + 1, 7), QStringLiteral("Описание cF_F10"), -1, s);
            CHECK_TEXT(book, ref(b, 8), QStringLiteral("Фактическое напряжение питания ВУПГ1, кВ:"), 6, s);
            CHECK_NUMBER(book, ref(b + 5, 8), 1.25, -1, s);
            // Xsys2 only for schemes fed from both substations.
            CHECK_TEXT(book, ref(b + 4, 9), QStringLiteral("X сис2,Ом:"), 6, s);
            QVERIFY(!book.has(ref(b + 5, 9), s));
            CHECK_TEXT(book, ref(b, 14), QStringLiteral("Расчетные параметры плавки гололеда"), 0, s);
            CHECK_TEXT(book, ref(b, 16), QStringLiteral("1 цикл плавки"), 0, s);
            CHECK_TEXT(book, ref(b, 21), QStringLiteral("2 цикл плавки"), 0, s);
            CHECK_NUMBER(book, ref(b + 2, 17), 1400.0, 29, s);
            // Initial values from row m + 16 = 26: labels in format 6 and the
            // per-wire currents of slots 5, 10 and 15.
            CHECK_TEXT(book, ref(b, 26), QStringLiteral("Мгновенные значения"), 0, s);
            const QStringList legs{QStringLiteral("Ia="), QStringLiteral("Ib="), QStringLiteral("Ic=")};
            for (int leg = 0; leg < 3; ++leg) {
                CHECK_TEXT(book, ref(b + 1 + 2 * leg, 27), legs[leg], 6, s);
                CHECK_TEXT(book, ref(b + 1 + 2 * leg, 28), legs[leg], 6, s);
                CHECK_NUMBER(book, ref(b + 2 + 2 * leg, 28), 750.0 + 50 * leg, 29, s);
            }
            CHECK_TEXT(book, ref(b + 1, 29), QStringLiteral("Iз="), 6, s);
            // Segment table from m + 22 = 32, cycle blocks from 47, errors from 59.
            CHECK_TEXT(book, ref(b, 32), QStringLiteral("№ участка:"), 14, s);
            CHECK_NUMBER(book, ref(b + 1, 32), 1.0, 14, s);
            CHECK_NUMBER(book, ref(b + 3, 32), 2.0, 14, s);
            QVERIFY(merged.contains(ref(b + 3, 32) + ':' + ref(b + 4, 32)));
            CHECK_TEXT(book, ref(b, 46), QStringLiteral("Макс. допустимая температура провода, °С:"), 14, s);
            CHECK_TEXT(book, ref(b, 47), QStringLiteral("1 цикл плавки"), 0, s);
            QVERIFY(merged.contains(ref(b, 47) + ':' + ref(b + 4, 47)));
            CHECK_NUMBER(book, ref(b + 3, 52), 31.0 + j + 1, 20, s);
            CHECK_NUMBER(book, ref(b + 3, 58), 41.0 + j + 1, 20, s);
            QVERIFY(!book.has(ref(b, 59), s));
            const bool controlled = j % 2 == 1;
            if (!controlled) {
                // Without a regime: the melting powers, rows 12 and 13 kept.
                CHECK_TEXT(book, ref(b, 10), QStringLiteral("Максимальная мощность плавки, МВт:"), 6, s);
                CHECK_TEXT(book, ref(b, 11), QStringLiteral("Установившаяся мощность плавки, МВт:"), 6, s);
                CHECK_NUMBER(book, ref(b + 1, 10), 12.345, 28, s);
                CHECK_NUMBER(book, ref(b + 1, 11), 10.5, 28, s);
                CHECK_NUMBER(book, ref(b + 1, 8), 10.0, -1, s);
            } else {
                CHECK_NUMBER(book, ref(b + 1, 8), 10.5, 18, s);
                CHECK_TEXT(book, ref(b, 10),
                           QStringLiteral("Напряжение контура плавки постоянного тока в установившемся режиме, кВ:"), 8,
                           s);
                CHECK_NUMBER(book, ref(b + 1, 10), 22.0, 18, s);
                CHECK_NUMBER(book, ref(b + 1, 12), 8.0, 18, s);
                CHECK_NUMBER(book, ref(b + 3, 12), 20.0, 18, s);
                CHECK_NUMBER(book, ref(b + 1, 13), 8.0, 18, s);
            }
        }
        // Whole sheet rows: the second installation's row hidden, the
        // regime rows of the controlled blocks shown, the earth row lowered.
        QCOMPARE(book.height(9, s), 0.01);
        QCOMPARE(book.height(12, s), 0.0);
        QCOMPARE(book.height(13, s), 0.0);
        QCOMPARE(book.height(34, s), 0.01);
        QVERIFY(!book.has(QStringLiteral("AJ1"), s));

        // The mechanical sheet: the worst cooling's records.
        const QString meh = CReport_MehParamPage::kSheet;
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
        run.pg[0].kind = CRasPG::cF_F10;
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_2F22", "cF_F10"}));
        CHECK_TEXT(book, "A9", QStringLiteral("Схема плавки:"), 0);
        CHECK_TEXT(book, "B9", QStringLiteral("Описание cF_F10"), -1);
        CHECK_TEXT(book, "G9", QStringLiteral("cF_F10"), -1);
        for (int j = 0; j < 4; ++j)
            CHECK_TEXT(book, ref(1, 10 + j), kSummary[j], 6);
        QCOMPARE(lastRow(book), 13);
        // Equal times: the first scheme's variant keeps the mark.
        CHECK_TEXT(book, "D5", kShortest, 4);
        QVERIFY(!book.has(QStringLiteral("D10")));

        // cF_2F22 is fed by two installations at each substation: k = 2.
        const QString s = QStringLiteral("cF_2F22");
        CHECK_NUMBER(book, "K10", 2 * 10.0 + 2 * 12.0, 18, s);
        CHECK_NUMBER(book, "K12", 8.0, 18, s);
        CHECK_NUMBER(book, "M12", 10.0, 18, s);
        CHECK_NUMBER(book, "N12", 4.0, 18, s);
        CHECK_NUMBER(book, "P12", 5.0, 18, s);
        CHECK_NUMBER(book, "K13", 16.0, 18, s);
        CHECK_NUMBER(book, "M13", 20.0, 18, s);
        CHECK_NUMBER(book, "P13", 10.0, 18, s);
        // Installation 2's voltage and Xsys2.
        CHECK_NUMBER(book, "K9", 6.3, 18, s);
        CHECK_NUMBER(book, "B9", 6.0, -1, s);
        CHECK_NUMBER(book, "F9", 2.25, -1, s);
        QCOMPARE(book.height(9, s), 0.0);
        const QString f10 = QStringLiteral("cF_F10");
        CHECK_NUMBER(book, "K10", 10.0 + 12.0, 18, f10);
        CHECK_NUMBER(book, "M12", 20.0, 18, f10);
        QVERIFY(!book.has(QStringLiteral("N12"), f10));
    }

    // The voltage of installation 2 follows its own regime.
    void automaticSecondVoltage()
    {
        TempWorkDir dir;
        AutoRun run(1, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F11"));
        Report.listRegim2[1] = tTYPE_Regim();
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        const QString s = QStringLiteral("cF_F11");
        CHECK_NUMBER(book, "K8", 10.5, 18, s);
        CHECK_NUMBER(book, "K9", 6.0, -1, s);
        CHECK_NUMBER(book, "AC9", 6.3, 18, s);
    }

    // The marks of the summary, case by case.
    void automaticMarks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("columnB");
        QTest::addColumn<QStringList>("columnD");
        // One segment: variant j melts in 41 + j minutes.
        QTest::newRow("as filled") << "" << QStringList{"41", "42", "43", "44"}
                                   << QStringList{kShortest, "", "", ""};
        QTest::newRow("75 minutes in variant 1") << "75" << QStringList{"41", "75", "43", "44"}
                                                 << QStringList{kShortest, kFails, "", ""};
        QTest::newRow("beyond in variant 0, maxTime 120.5")
            << "beyond" << QStringList{"Более 120 минут", "42", "43", "44"} << QStringList{"", kShortest, "", ""};
        // A maximal time beyond the integers, as the database may hold it.
        QTest::newRow("beyond in variant 0, maxTime 1e20")
            << "beyond huge" << QStringList{"Более 100000000000000000000 минут", "42", "43", "44"}
            << QStringList{"", kShortest, "", ""};
        QTest::newRow("a message in variant 1")
            << "message" << QStringList{"41", "", "43", "44"} << QStringList{kShortest, "Режим невозможен: ток", "", ""};
        QTest::newRow("every variant failed")
            << "all failed" << QStringList{"Более 120 минут", "", "Более 120 минут", ""}
            << QStringList{"", "Режим невозможен: ток", "", "Режим невозможен: ток"};
        QTest::newRow("a tie") << "tie" << QStringList{"41", "42", "41", "44"} << QStringList{kShortest, "", "", ""};
        QTest::newRow("a later shorter") << "shorter" << QStringList{"41", "42", "30", "44"}
                                         << QStringList{"", "", kShortest, ""};
        QTest::newRow("no cycle") << "no cycle" << QStringList{"0", "42", "43", "44"}
                                  << QStringList{"", kShortest, "", ""};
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
    }
    void automaticMarks()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, columnB);
        QFETCH(QStringList, columnD);
        TempWorkDir dir;
        AutoRun run(1, dir.file(QStringLiteral("auto.xlsx")));
        run.ctx.maxTime = 120.5;
        run.addScheme(QStringLiteral("cF_F10"));
        if (change == "75") {
            run.variant(0, 1).time[0][0] = 75;
        } else if (change == "beyond") {
            run.variant(0, 0).time[1][0] = -1;
        } else if (change == "beyond huge") {
            run.ctx.maxTime = 1e20;
            run.variant(0, 0).time[1][0] = -1;
        } else if (change == "message") {
            run.messages[1] = QStringLiteral("Режим невозможен: ток");
        } else if (change == "all failed") {
            run.variant(0, 0).time[0][0] = -1;
            run.variant(0, 2).time[1][0] = -1;
            run.messages[1] = run.messages[3] = QStringLiteral("Режим невозможен: ток");
        } else if (change == "tie") {
            run.variant(0, 2).time[1][0] = 41;
        } else if (change == "61 early") {
            run.variant(0, 0).time[0][0] = 61;
        } else if (change == "shorter") {
            run.variant(0, 2).time[1][0] = 30;
            run.variant(0, 2).time[0][0] = 30;
        } else if (change == "no cycle") {
            run.variant(0, 0).cycles = 0;
        } else if (change == "60.0") {
            run.variant(0, 1).time[1][0] = 60;
        } else if (change == "60.01") {
            run.variant(0, 1).time[1][0] = 60.01;
        } else if (change == "overload") {
            run.full[0].legA[0] = 1802;
        } else if (change == "hot") {
            run.full[0].tempB[1][0] = 90.5;
        } else if (change == "all overload") {
            for (TREZ_PG_POLN &p : run.full)
                p.legC[0] = 1802;
        }
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (int j = 0; j < 4; ++j) {
            const QString b = ref(2, 5 + j), d = ref(4, 5 + j);
            if (columnB[j].isEmpty())
                QVERIFY2(!book.has(b), qPrintable(b));
            else if (columnB[j].startsWith(QStringLiteral("Более")))
                CHECK_TEXT(book, b, columnB[j], -1);
            else
                CHECK_NUMBER(book, b, columnB[j].toDouble(), -1);
            if (columnD[j].isEmpty())
                QVERIFY2(!book.has(d), qPrintable(d));
            else
                CHECK_TEXT(book, d, columnD[j], columnD[j] == kShortest ? 4 : 3);
        }
        // The variant's own sheet says why it fails.
        if (change == "overload" || change == "hot") {
            const QStringList errors = book.textsDown(59, QStringLiteral("A"), QStringLiteral("cF_F10"));
            QCOMPARE(errors.isEmpty(), change == "hot");
            if (change == "overload")
                QCOMPARE(errors.value(1), kOverCurrent);
            QVERIFY(book.textsDown(59, QStringLiteral("J"), QStringLiteral("cF_F10")).isEmpty());
        }
        // A message stands plain in row 11 of its block, and nothing more.
        if (change == "message") {
            const QString s = QStringLiteral("cF_F10");
            CHECK_TEXT(book, "J11", QStringLiteral("Режим невозможен: ток"), -1, s);
            CHECK_TEXT(book, "J8", QStringLiteral("X сис1,Ом:"), 6, s);
            QVERIFY(!book.has(QStringLiteral("J14"), s));
            CHECK_TEXT(book, "S14", QStringLiteral("Расчетные параметры плавки гололеда"), 0, s);
        }
    }

    // The error list of a block: a first-cycle time above maxTime, and -1
    // in any cycle.
    void automaticErrors()
    {
        TempWorkDir dir;
        AutoRun run(2, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F10"));
        run.variant(0, 0).time[0][1] = 250;
        run.variant(0, 1).time[1][0] = -1;
        run.ctx.interruptFlags[1] = 1;
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        const QString s = QStringLiteral("cF_F10");
        const QString late = QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).");
        const QString head1 = QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:");
        const QString head2 = QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:");
        const QString interrupted = QStringLiteral("- Расчет прерван пользователем");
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
        for (const char *column : {"A", "L", "W", "AH"}) {
            CHECK_TEXT(book, QLatin1String(column) + QStringLiteral("3"), kCaptions[j], 0, s);
            ++j;
        }
        // Segment 5 of block 0 in J:K, block 1 from L.
        CHECK_NUMBER(book, "J32", 5.0, 14, s);
        CHECK_TEXT(book, "J33", QStringLiteral("Участок 5-6"), 18, s);
        CHECK_NUMBER(book, "J52", 35.0, 20, s);
        CHECK_TEXT(book, "L32", QStringLiteral("№ участка:"), 14, s);
        CHECK_NUMBER(book, "U52", 36.0, 20, s);
        QStringList ranges = book.merged(s);
        QVERIFY(ranges.contains(QStringLiteral("A47:K47")));
        QVERIFY(ranges.contains(QStringLiteral("L47:V47")));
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
        const QString longCode = QStringLiteral("Схема_с_очень_длинным_кодом_для_листа_книги");
        for (const QString &code : {QStringLiteral("cF_F10"), QStringLiteral("cf_f10"), longCode, longCode,
                                    QStringLiteral("a/b:c"), QStringLiteral("'x'")})
            run.addScheme(code);
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_F10", "cf_f10 (2)", longCode.left(31),
                                             longCode.left(27) + " (2)", "a_b_c", "_x_"}));
        for (const QString &sheet : book.sheets().mid(1))
            CHECK_TEXT(book, "A3", kCaptions[0], 0, sheet);
        CHECK_TEXT(book, "G14", longCode, -1);
    }

    // Lists shorter than the run: only whole schemes.
    void automaticIncompleteLists_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("schemes");
        QTest::newRow("complete") << "" << 2;
        QTest::newRow("a result short") << "results" << 1;
        QTest::newRow("a full result short") << "full" << 1;
        QTest::newRow("a regime short") << "regime" << 1;
        QTest::newRow("a name short") << "names" << 1;
        QTest::newRow("a segment list short") << "segments" << 1;
        QTest::newRow("the first segment list short") << "first segments" << 0;
        QTest::newRow("no segment list") << "no lists" << 0;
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
        QCOMPARE(lastRow(book), schemes == 0 ? 2 : 3 + 5 * schemes);
        QCOMPARE(filledInColumn(book, 4).contains(QStringLiteral("D5")), schemes > 0);
        if (cut == "messages")
            CHECK_TEXT(book, "D6", QStringLiteral("Режим невозможен: ток"), 3);
    }

    void automaticNotSave()
    {
        TempWorkDir dir;
        AutoRun run(1, CReportContext::kNotSave);
        run.addScheme(QStringLiteral("cF_F10"));
        QCOMPARE(run.write().result, CReportOutcome::NotSaved);
        QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    }

    // One segment: both passes side by side, each with its own messages.
    // A segment with nothing to melt, without iced length or without an ice
    // wall: "Плавки нет" in its time cells in every report, no "Более" or
    // "больше" and no time line; an overload of its wires is still listed.
    void nothingToMelt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("noWall");
        QTest::addColumn<QStringList>("cells");     // time cells of segment 2
        QTest::addColumn<QStringList>("listStarts"); // the messages' first cells
        for (bool noWall : {false, true}) {
            const char *what = noWall ? "no ice wall" : "no iced length";
            QTest::addRow("AC, %s", what) << "AC" << noWall << QStringList{"G19"} << QStringList{"A24"};
            QTest::addRow("TR, %s", what) << "TR" << noWall << QStringList{"F17"} << QStringList{"A21"};
            QTest::addRow("COMBO, %s", what) << "COMBO" << noWall << QStringList{"G19", "P19"}
                                             << QStringList{"A24", "J24"};
            QTest::addRow("DC, %s", what) << "DC" << noWall << QStringList{"D46"} << QStringList{"A47"};
            QTest::addRow("cCombo_DC, %s", what) << "cCombo_DC" << noWall << QStringList{"D47"}
                                                 << QStringList{"A49"};
        }
    }
    void nothingToMelt()
    {
        QFETCH(QString, kind);
        QFETCH(bool, noWall);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, listStarts);
        TempWorkDir dir;
        AnyReport report{kind, 2, dir.file(QStringLiteral("n.xlsx"))};
        report.segment = [noWall](TULin &s, int i) {
            if (i == 1)
                (noWall ? s.bg : s.Lgu) = 0;
        };
        // The run gives such a segment time 0 (an earlier run of a line
        // without ice gave -1 in the direct-current runs); its current is
        // above the permissible one.
        report.acResult = [](double &time, double &current, int i) {
            if (i == 1)
                time = 0;
            current = i == 1 ? 900 : 500;
        };
        report.dcResult = [noWall](TREZ_PG &rez, int i) {
            if (i == 1) {
                rez.time[0][1] = noWall ? 0 : -1;
                rez.maxCurrent[1] = 800; // one wire of the legs carries up to 850 A
            }
        };
        QVERIFY(report.write());
        const ReportBook book(report.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(cellsHolding(book, QStringLiteral("Плавки нет")), cells);
        for (const QString &text : textsOf(book)) {
            QVERIFY2(!text.startsWith(QStringLiteral("Более")) && !text.startsWith(QStringLiteral("больше")),
                     qPrintable(text));
            QVERIFY2(!text.startsWith(QStringLiteral("- Время плавки")), qPrintable(text));
        }
        for (const QString &start : listStarts) {
            const QString column = start.left(1);
            QCOMPARE(book.textsDown(start.mid(1).toInt(), column),
                     (QStringList{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"), kOverCurrent}));
        }
    }

    // Ten segments, the most a calculation covers, through every writer:
    // segment 10's block and its messages are there.
    void tenSegments_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");     // the cell of segment 10's name or number
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("listStart"); // the first message
        QTest::newRow("AC") << "AC" << "A49" << "Наименование участка: Участок 10-11" << "A56";
        QTest::newRow("TR") << "TR" << "A39" << "Наименование участка: Участок 10-11" << "A45";
        QTest::newRow("COMBO") << "COMBO" << "J49" << "Наименование участка: Участок 10-11" << "J56";
        QTest::newRow("DC") << "DC" << "T27" << "Участок 10-11" << "A47";
        QTest::newRow("cCombo_DC") << "cCombo_DC" << "T29" << "Участок 10-11" << "A49";
    }
    void tenSegments()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFETCH(QString, listStart);
        TempWorkDir dir;
        AnyReport report{kind, kMaxLineSegments, dir.file(QStringLiteral("ten.xlsx"))};
        report.interrupted = {10};
        report.acResult = [](double &, double &current, int) { current = 500; };
        QVERIFY(report.write());
        const ReportBook book(report.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(title), expected);
        QCOMPARE(book.textsDown(listStart.mid(1).toInt(), listStart.left(1)),
                 (QStringList{QStringLiteral("Участок Участок 10-11 содержит следующие ошибки:"),
                              QStringLiteral("- Расчет прерван пользователем")}));
    }

    // The automatic choice over ten segments: each block holds segment 10,
    // whose time is the variant's, and its messages.
    void automaticTenSegments()
    {
        TempWorkDir dir;
        AutoRun run(kMaxLineSegments, dir.file(QStringLiteral("auto.xlsx")));
        run.addScheme(QStringLiteral("cF_F10"));
        run.ctx.interruptFlags[10] = 1;
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        const QString s = QStringLiteral("cF_F10");
        for (int j = 0; j < 4; ++j) {
            CHECK_NUMBER(book, ref(2, 5 + j), run.time(j), -1);
            // Blocks 21 columns apart; segment 10 owns columns b + 19, b + 20.
            const int b = 1 + 21 * j;
            QCOMPARE(book.text(ref(b + 19, 33), s), QStringLiteral("Участок 10-11"));
            QCOMPARE(book.textsDown(59, column(b), s),
                     (QStringList{QStringLiteral("Участок Участок 10-11 содержит следующие ошибки:"),
                                  QStringLiteral("- Расчет прерван пользователем")}));
        }
    }

    // With rectifier installations the combined run leaves the uncontrolled
    // pass, then the controlled one: the report shows the controlled pass
    // beside the regime computed for it.
    void combinedDirectCurrentShowsTheControlledPass()
    {
        TempWorkDir dir;
        DcReportRun run(CRasPG::cF_F10, 1, 1, dir.file(QStringLiteral("c.xlsx")));
        run.regimes(kRegime1, kRegime2);
        run.ctx.scheme1 = {QStringLiteral("cF_F10"), QStringLiteral("Первая")};
        run.ctx.scheme2 = {QStringLiteral("cF_2F10"), QStringLiteral("Вторая")};
        TREZ_PG controlled = run.dc;
        TREZ_PG_POLN controlledPoln = run.poln;
        controlled.time[0][0] = 33;
        controlledPoln.legA[2] = 1234;
        Report.listRezPG = {run.dc, controlled};
        Report.listRezPGPoln = {run.poln, controlledPoln};
        run.segmentLists = {QList<TULin>(run.lin, run.lin + 1)};
        QVERIFY(run.writeComboAsIs(1).written());
        const ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // The regime of the controlled pass: Ud1 + Ud2.
        QCOMPARE(book.number(QStringLiteral("B10")), 22.0);
        QCOMPARE(book.number(QStringLiteral("C18")), 1234.0);
        QCOMPARE(book.number(QStringLiteral("B47")), 33.0);
    }

    void combinedOneSegment()
    {
        TempWorkDir dir;
        ComboRun run(1, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"), dir.file(QStringLiteral("combo.xlsx")));
        run.ctx.mechanicalSheet = true;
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
            for (int row : {6, 7, 8, 9})
                QVERIFY(merged.contains(ref(c, row) + ':' + ref(c + 2, row)));

            // Table header, framed at the left.
            QCOMPARE(book.height(11), 28.0);
            QCOMPARE(book.height(12), 28.0);
            CHECK_TEXT(book, ref(c, 11), QStringLiteral("Температура воздуха"), 11);
            CHECK_TEXT(book, ref(c, 12), QStringLiteral("Тип провода"), 16);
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
        QCOMPARE(book.textsDown(20), (QStringList{head, "- Ток плавки гололёда больше максимально допустимого тока провода."}));
        QCOMPARE(book.textsDown(20, QStringLiteral("J")),
                 (QStringList{head, "- Ток плавки гололёда больше максимально допустимого тока провода.",
                              "- Время плавки выходит за допустимый диапазон (более 240 минут)."}));
        // Columns H and I: empty, of default width.
        for (int column : {8, 9}) {
            QVERIFY(filledInColumn(book, column).isEmpty());
            QCOMPARE(book.width(ReportLooks::column(column)), 0.0);
        }
        QCOMPARE(lastRow(book), 22);
        // Row 9 of c2FKz only merged; cF_ZY has both earthing resistances.
        QVERIFY(!book.has(QStringLiteral("A9")) && !book.has(QStringLiteral("D9")) && !book.has(QStringLiteral("F9")));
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
        run.interrupt(2);
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        CHECK_TEXT(book, "A9", QStringLiteral("R заз1,Ом: "), 6);
        CHECK_TEXT(book, "F9", QStringLiteral("R заз2,Ом: "), 6);
        QVERIFY(!book.has(QStringLiteral("J9")) && !book.has(QStringLiteral("M9")));
        CHECK_TEXT(book, "J17", QStringLiteral("Наименование участка: Участок 2-3"), 24);
        const QStringList lines{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"),
                                QStringLiteral("- Расчет прерван пользователем")};
        QCOMPARE(book.textsDown(24), lines);
        // The second pass melts above the permissible current.
        const QString current = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
        QCOMPARE(book.textsDown(24, QStringLiteral("J")),
                 (QStringList{QStringLiteral("Участок Участок 1-2 содержит следующие ошибки:"), current, lines[0],
                              current, lines[1]}));
    }

    // What a run that stopped leaves: only whole passes.
    void combinedIncomplete_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("passes");
        QTest::newRow("one pass result") << "result" << 1;
        QTest::newRow("one segment list") << "list" << 1;
        QTest::newRow("second list short") << "short" << 1;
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
        QVERIFY(run.write().written());
        ReportBook book(run.ctx.path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.has(QStringLiteral("A1")), passes > 0);
        QVERIFY(filledInColumn(book, 10).isEmpty());
        // The mechanical sheet of the pass written.
        if (passes > 0)
            QCOMPARE(book.number(QStringLiteral("A6"), CReport_MehParamPage::kSheet), 10.5);
        else
            QVERIFY(!book.has(QStringLiteral("A6"), CReport_MehParamPage::kSheet));
    }
};

QTEST_MAIN(TestReportWritersVariants)
#include "test_reportwriters_variants.moc"
