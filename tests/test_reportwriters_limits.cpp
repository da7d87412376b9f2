// The limits of the report writers: segments with nothing to melt in every
// report, the ten segments a calculation covers, and the combined
// direct-current report after a run with controlled rectifiers; workbooks
// read back with openpyxl.

#include "engine/craspg.h"
#include "tests/support/reportbook.h"
#include "tests/support/reportlooks.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/variantreportruns.h"

#include <QJsonObject>
#include <QtTest>

#include <functional>

namespace {

using namespace ReportLooks;

const QString kOverCurrent = QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");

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
    AnyReport(const QString &kind, int n, const QString &path) : kind(kind), n(n), path(path) {}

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

class TestReportWritersLimits : public QObject
{
    Q_OBJECT

private slots:
    // Segments with nothing to melt, one without iced length (2) and one
    // without an ice wall (3): "Плавки нет" in their time cells in every
    // report, no "Более" or "больше" and no time line; an overload of their
    // wires is still listed.
    void nothingToMelt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("cells");      // time cells of segments 2 and 3
        QTest::addColumn<QStringList>("listStarts"); // the messages' first cells
        QTest::newRow("AC") << "AC" << QStringList{"G19", "G23"} << QStringList{"A28"};
        QTest::newRow("TR") << "TR" << QStringList{"F17", "F20"} << QStringList{"A24"};
        QTest::newRow("COMBO") << "COMBO" << QStringList{"G19", "G23", "P19", "P23"} << QStringList{"A28", "J28"};
        QTest::newRow("DC") << "DC" << QStringList{"D46", "F46"} << QStringList{"A47"};
        QTest::newRow("cCombo_DC") << "cCombo_DC" << QStringList{"D47", "F47"} << QStringList{"A49"};
    }
    void nothingToMelt()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, listStarts);
        TempWorkDir dir;
        AnyReport report(kind, 3, dir.file(QStringLiteral("n.xlsx")));
        report.segment = [](TULin &s, int i) {
            if (i == 1)
                s.Lgu = 0;
            if (i == 2)
                s.bg = 0;
        };
        // The run gives such a segment time 0 (an earlier direct-current run
        // of a segment without ice gave -1); its current is above the
        // permissible one.
        report.acResult = [](double &time, double &current, int i) {
            if (i > 0)
                time = 0;
            current = i > 0 ? 900 : 500;
        };
        report.dcResult = [](TREZ_PG &rez, int i) {
            if (i > 0) {
                rez.time[0][i] = i == 1 ? -1 : 0;
                rez.maxCurrent[i] = 800; // one wire of the legs carries up to 850 A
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
            QCOMPARE(book.textsDown(start.mid(1).toInt(), start.left(1)),
                     (QStringList{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"), kOverCurrent,
                                  QStringLiteral("Участок Участок 3-4 содержит следующие ошибки:"), kOverCurrent}));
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
        AnyReport report(kind, kMaxLineSegments, dir.file(QStringLiteral("ten.xlsx")));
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

    // A melting the user cut short has no time: segment 2's cell says so,
    // with neither "Более"/"больше" nor the time line, in every report; what
    // the run computed stays (segment 1's time), and so does what it found
    // beyond the limit in a pass or cycle that was not cut short (segment 3
    // in the second cycle, segment 2 in the second alternating-current pass).
    void cutShortHasNoTime_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("cells");    // "ref=text" of the time cells
        QTest::addColumn<QStringList>("lists");    // "ref" of the messages of each table
        QTest::addColumn<QList<QStringList>>("messages");
        const QString cut = QStringLiteral("Расчет прерван");
        const QString head2 = QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:");
        const QString head3 = QStringLiteral("Участок Участок 3-4 содержит следующие ошибки:");
        const QString stopped = QStringLiteral("- Расчет прерван пользователем");
        const QString late = QStringLiteral("- Время плавки выходит за допустимый диапазон (более 240 минут).");
        QTest::newRow("AC") << "AC" << QString() << QStringList{"G15=60", "G19=" + cut} << QStringList{"A28"}
                            << QList<QStringList>{{head2, stopped}};
        QTest::newRow("TR") << "TR" << QString() << QStringList{"F14=60", "F17=" + cut} << QStringList{"A24"}
                            << QList<QStringList>{{head2, stopped}};
        // Pass 1 cut segment 2 short; pass 2 ran it beyond the limit.
        QTest::newRow("COMBO") << "COMBO" << QString() << QStringList{"G15=60", "G19=" + cut, "P19=Более 240"}
                               << QStringList{"A28", "J28"}
                               << QList<QStringList>{{head2, stopped}, {head2, stopped, late}};
        // Cycle 1 cut short; cycle 2 melts segment 2 at 41 and runs segment 3
        // beyond the limit.
        QTest::newRow("DC") << "DC" << QString()
                            << QStringList{"B51=30", "D51=" + cut, "F51=32", "D57=41", "F57=больше 240"}
                            << QStringList{"A58"} << QList<QStringList>{{head2, stopped, head3, late}};
        QTest::newRow("cCombo_DC") << "cCombo_DC" << QString()
                                   << QStringList{"B53=30", "D53=" + cut, "D59=41", "F59=больше 240"}
                                   << QStringList{"A61"} << QList<QStringList>{{head2, stopped, head3, late}};
        // The controlled variant under normal cooling cut short (block 2 from
        // column J): no time and no candidate for the shortest; the worst
        // cooling's uncontrolled variant ran beyond the limit.
        QTest::newRow("AUTO summary") << "AUTO" << QString()
                                      << QStringList{"B5=43", "B6=" + cut, "B7=Более 240 минут", "B8=46",
                                                     "D5=Минимальное время плавки"}
                                      << QStringList{} << QList<QStringList>{};
        QTest::newRow("AUTO block") << "AUTO" << "cF_F10" << QStringList{"K52=32", "M52=" + cut, "M58=43"}
                                    << QStringList{"J59"} << QList<QStringList>{{head2, stopped}};
    }
    void cutShortHasNoTime()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sheet);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, lists);
        QFETCH(QList<QStringList>, messages);
        TempWorkDir dir;
        const QString path = dir.file(QStringLiteral("cut.xlsx"));
        const int n = 3;
        bool written = false;
        // The run's flag of segment 2, as the result window sets it.
        if (kind == "AC" || kind == "TR") {
            ReportRun run(kind == "AC" ? CRasPG::cF_ZY : CRasPG::cTZW, n, path);
            run.rez.time[1] = 0;
            run.lin[2].Lgu = 0;
            run.interrupt(2);
            written = (kind == "AC" ? run.writeAc(n) : run.writeTr(n)).written();
        } else if (kind == "COMBO") {
            ComboRun run(n, QStringLiteral("cF_ZY"), QStringLiteral("c3FKz"), path);
            run.passes[0].time[1] = 0;
            run.passes[0].interrupted[1] = true;
            run.passes[1].time[1] = 0;
            // Within the permissible current in both passes.
            for (int i = 0; i < n; ++i)
                run.passes[1].current[i] = run.passes[0].current[i];
            run.interrupt(2);
            written = run.write().written();
        } else if (kind == "AUTO") {
            AutoRun run(n, path);
            run.addScheme(QStringLiteral("cF_F10"));
            run.variant(0, 1).time[0][1] = -1;
            run.variant(0, 1).interrupted[0] = true;
            run.variant(0, 2).time[1][2] = -1;
            run.interrupt(2);
            written = run.write().written();
        } else {
            DcReportRun run(CRasPG::cF_F10, n, 2, path);
            run.dc.time[0][1] = -1;
            run.dc.interrupted[0] = true;
            run.dc.time[1][2] = -1;
            run.interrupt(2);
            written = (kind == "DC" ? run.writeDc(n) : run.writeCombo(n, QStringLiteral("cF_F10"), QStringLiteral("cF_F10")))
                          .written();
        }
        QVERIFY(written);
        const ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (const QString &c : cells) {
            const QString ref = c.section(QLatin1Char('='), 0, 0), expected = c.section(QLatin1Char('='), 1);
            bool number = false;
            const double value = expected.toDouble(&number);
            if (number)
                QVERIFY2(book.type(ref, sheet) == "n" && book.number(ref, sheet) == value,
                         qPrintable(ref + ": " + book.text(ref, sheet)));
            else
                QCOMPARE(book.text(ref, sheet), expected);
        }
        for (int k = 0; k < lists.size(); ++k)
            QCOMPARE(book.textsDown(lists[k].mid(1).toInt(), lists[k].left(1), sheet), messages[k]);
    }

    // An alternating-current or ground-wire run ends after 240 simulated
    // minutes: with a maximal time beyond that, a segment still iced melts
    // in more than 240 minutes, and that is all the report says; it once
    // claimed «Более 300» and a time beyond the permissible one. Within
    // 240 minutes of maximal time the limit speaks, as before.
    void stoppedRunClaimsNoTimeBeyondItsStop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("note");
        const QString stopped = QStringLiteral("- Расчет остановлен через 240 минут: время плавки более 240 минут.");
        QTest::newRow("AC, 300") << "AC" << 300.0 << "G19" << "Более 240" << "A28" << stopped;
        QTest::newRow("TR, 300") << "TR" << 300.0 << "F17" << "Более 240" << "A24" << stopped;
        QTest::newRow("AC, 120") << "AC" << 120.0 << "G19" << "Более 120" << "A28"
                                 << "- Время плавки выходит за допустимый диапазон (более 120 минут).";
        QTest::newRow("AC, 240") << "AC" << 240.0 << "G19" << "Более 240" << "A28"
                                 << "- Время плавки выходит за допустимый диапазон (более 240 минут).";
    }
    void stoppedRunClaimsNoTimeBeyondItsStop()
    {
        QFETCH(QString, kind);
        QFETCH(double, maxTime);
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(QString, list);
        QFETCH(QString, note);
        TempWorkDir dir;
        const QString path = dir.file(QStringLiteral("stopped.xlsx"));
        const int n = 3;
        ReportRun run(kind == "AC" ? CRasPG::cF_ZY : CRasPG::cTZW, n, path);
        run.ctx.maxTime = maxTime;
        run.ctx.stopTime = 240;
        // Segment 2 still iced when the run ended.
        run.rez.time[1] = 0;
        QVERIFY((kind == "AC" ? run.writeAc(n) : run.writeTr(n)).written());
        const ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(cell), text);
        QCOMPARE(book.textsDown(list.mid(1).toInt(), list.left(1)),
                 (QStringList{QStringLiteral("Участок Участок 2-3 содержит следующие ошибки:"), note}));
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
};

QTEST_MAIN(TestReportWritersLimits)
#include "test_reportwriters_limits.moc"
