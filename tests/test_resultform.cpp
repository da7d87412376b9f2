// The result window on records filled by hand: its layout, progress lines,
// buttons, the three drivers with the engine, interrupt and close, the
// workbook paths and the report buttons.

#include "engine/ccalcupg.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "workspace/csettingstabpage.h"
#include "tests/support/calculationpages.h"
#include "tests/support/enginetest.h"
#include "tests/support/filemode.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/manualwords.h"
#include "tests/support/recordingsink.h"
#include "tests/support/recordingui.h"
#include "tests/support/reportbook.h"
#include "tests/support/resultwindow.h"
#include "workspace/cresultform.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace ResultWindow;

namespace {

const QString kEnd = QStringLiteral("---------- Расчет линии окончен ----------");

// The account "nobody": what the test gives to another account.
constexpr uid_t kNobody = 65534;

// Three segments of a 110 kV line: AC-70/11 with thick glaze, AC-120/19 with
// thin rime that melts first, and AC-70/11 without ice.
struct AcLine
{
    static const int n = 3;
    TULin lin[kMaxLineSegments];
    TPG pg[kMaxLineSegments];
    TREZ_PG_AC rez;
    TConfig cfg;

    AcLine()
    {
        TULin &a = lin[0];
        EngineTest::setGlazedAC70(a);
        TULin &b = lin[1];
        b = a;
        EngineTest::setWireAC120(b);
        b.length = 7;
        b.Lgu = 7;
        b.T = 0.5;
        b.bg = 0.2;
        b.gamma = 0.25;
        TULin &c = lin[2];
        c = a;
        c.length = 3;
        c.Lgu = 0;
        c.bg = 0;
        for (TPG &p : pg) {
            p.classU = CRasPG::U110;
            p.kind = CRasPG::c3FKz;
            p.Rsys1 = 0.1;
            p.Xsys1 = 0.8;
            p.U1 = 10.5;
        }
        cfg.presision = 0.5;
        cfg.maxTime = 120;
        cfg.nominTime = 40;
        cfg.stopAt240 = true;
    }
    bool run(CResultForm *f)
    {
        return f->Calculation(lin, n, pg, rez.time, rez.temp, rez.current, rez.iceCurrent, rez.maxCurrent, rez.P,
                              rez.Q, rez.S, cfg, nullptr);
    }
};

// The segments of the direct-current engine tests, rectifiers at both
// substations.
struct DcLine
{
    static const int n = 3;
    TULin lin[kMaxLineSegments];
    TPG pg[kMaxLineSegments];
    TREZ_PG rez;
    TREZ_PG_POLN poln;
    TConfig cfg;
    QList<double> p, q, s;

    DcLine()
    {
        EngineTest::setDcSegments(lin);
        for (TPG &g : pg) {
            EngineTest::setDcNetwork(g);
            g.kind = CRasPG::cF_F22;
            g.kind2 = CRasPG::cF_F22;
            g.Rsys1 = 0.3;
            g.Rsys2 = 0.4;
        }
        cfg.presision = 1;
        cfg.maxTime = 90;
        cfg.nominTime = 30;
    }
    bool runDC(CResultForm *f) { return f->CalculationDC(lin, n, pg, &rez, &poln, cfg); }
    bool runUPG(CResultForm *f) { return f->CalculationUPG(lin, n, pg, &rez, &poln, cfg, &p, &q, &s); }
};

struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(tUser()) {}
    CResultForm *form() const { return w->resultForm; }
    // The run as the start makes it: calculation kind, a cleared and shown
    // window, one calculation.
    void prepare(const QString &kind) const
    {
        w->calcKind = kind;
        form()->Clear();
        form()->show();
    }
    QList<int> flagged() const { return flaggedPositions(w.get()); }
};

void clearReport()
{
    Report = CReport();
}

// The controlled report of DcLine fed at 6 and 6.6 kV, by kind: the current
// the window chooses, the minutes of the controlled run, the supply powers of
// its second and last minute (sheet "Таблица", each at the loop voltage of
// its minute) and the steady regime of the report (sheet "Отчет": the loop
// voltage, kV, and what all installations draw), W, var, VA
// (python3 tests/fixtures/engine_dc_reference.py controlledreport).
struct ControlledReport
{
    int kind;
    double I;
    int minutes;
    double second[3], last[3];
    double Ud;
    double steady[3];
};
const ControlledReport kControlledReports[] = {
    {9, 395.90308546965457, 30, {1428512.20163979, 4876149.5861232, 5081090.620770626}, {1476668.5679218615, 4864469.155035004, 5083661.103946187}, 3.8407939514084566, {1520582.1760157945, 4853460.27965877, 5086083.644636836}},
    {10, 395.90308546965457, 30, {1428512.20163979, 6828618.263681993, 6976437.092192908}, {1476668.5679218615, 6823187.15588806, 6981148.402932299}, 3.8407939514084566, {1520582.1760157945, 6818074.5604663715, 6985578.778175479}},
    {12, 395.90308546965457, 30, {1428512.20163979, 15101691.436592894, 15169211.70275793}, {1476668.5679218618, 15099102.404571254, 15171253.000584634}, 3.8407939514084566, {1520582.176015794, 15096666.347822024, 15173173.287926368}},
};

// The lines that contradict an earlier one: a time at or under the limit
// for an item the list already said is beyond it.
QStringList timesWithinAfterBeyond(const QStringList &lines, double limit)
{
    static const QRegularExpression beyond(QStringLiteral("^\\((\\S+ \\d+)\\) Время плавки более \\d+ минут$"));
    static const QRegularExpression time(QStringLiteral("^\\((\\S+ \\d+)\\) Время плавки, минут: (\\d+);"));
    QStringList out, over;
    for (const QString &line : lines) {
        const QRegularExpressionMatch b = beyond.match(line);
        if (b.hasMatch())
            over << b.captured(1);
        const QRegularExpressionMatch t = time.match(line);
        if (t.hasMatch() && over.contains(t.captured(1)) && t.captured(2).toDouble() <= limit)
            out << line;
        // A new pass (its heading) numbers its items anew.
        if (!line.startsWith(QLatin1Char('(')))
            over.clear();
    }
    return out;
}

// Paint events of the named widgets.
struct PaintCount : QObject
{
    QMap<QString, int> paints;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o->objectName()];
        return false;
    }
};

} // namespace

class TestResultForm : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearReport(); }
    void cleanup()
    {
        LoggedInProgram::hideAll();
        CResultForm::setReportWriter(QStringLiteral("AC"), {});
    }

    // A run of thousands of steps: the fields do not repaint at every step,
    // yet each progress line and the fields at the end show the values of
    // the step reported last.
    void fieldsOfALongRun()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        // Cycles ended by the time limit: their ice is not gone.
        line.cfg.presision = 0.01;
        line.cfg.maxTime = 10;

        // The same run with every report kept.
        DcLine copy = line;
        for (TPG &g : copy.pg)
            g.Rsys1 = g.Rsys2 = 0;
        CRasPG engine;
        CRecordingSink sink(&engine, QStringLiteral("DC"));
        QVERIFY(engine.RasTRp(copy.lin, DcLine::n, copy.pg, &copy.rez, &copy.poln, copy.cfg));
        QStringList expected;
        CRecordingSink::Report last;
        for (const CRecordingSink::CycleEnd &end : sink.cycleEnds) {
            QVERIFY(!end.melted);
            for (int r = 0; r < end.reportsBefore; ++r)
                if (sink.reports[r].text == QLatin1String("UPDATE"))
                    last = sink.reports[r];
            expected << QStringLiteral("(Цикл %1) Время плавки, минут: Более 10; Ток  плавки, ампер: %2")
                            .arg(end.item + 1)
                            .arg(QString::number(last.current, 'f', 2));
        }
        expected << QStringLiteral("---------- Расчет линии окончен ----------");
        const int updates = sink.updates().size();
        QVERIFY2(updates > 2000, qPrintable(QString::number(updates)));
        QCOMPARE(sink.cycleEnds.size(), copy.rez.cycles);
        QVERIFY(copy.rez.cycles >= 2);

        PaintCount count;
        for (const char *name : {"textBox1", "textBox2"})
            ResultWindow::timeField(f)->window()->findChild<QWidget *>(QLatin1String(name))->installEventFilter(&count);
        p.prepare(QStringLiteral("DC"));
        QVERIFY(line.runDC(f));
        QCOMPARE(ResultWindow::lines(f), expected);
        QCOMPARE(ResultWindow::timeField(f)->text(), QStringLiteral("Более 10"));
        QCOMPARE(ResultWindow::currentField(f)->text(), QString::number(last.current, 'f', 2));
        QVERIFY2(count.paints.value(QStringLiteral("textBox2")) < updates / 20,
                 qPrintable(QString::number(count.paints.value(QStringLiteral("textBox2")))));
        QCOMPARE(line.rez.time[0][0], copy.rez.time[0][0]);
    }

    // A line keeps the size its text needs in the window's font, also when
    // it was added before the window was first shown.
    void lineSizes()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        QVERIFY(!f->isVisible());
        const QString text = QStringLiteral("(Участок 12) Время плавки, минут: 1234; Ток  плавки, ампер: 98765.43 — длинная строка");
        f->AddToList(text);
        f->show();
        QListWidget *list = ResultWindow::list(f);
        list->addItem(text);
        QCOMPARE(list->count(), 2);
        const QSize measured = list->item(0)->sizeHint();
        QVERIFY(measured.isValid());
        QCOMPARE(measured, list->sizeHintForIndex(list->model()->index(1, 0)));
        QCOMPARE(list->item(1)->sizeHint(), QSize(-1, -1));
        QVERIFY(QFontInfo(list->font()).pixelSize() == 15);
    }

    void layout()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        QCOMPARE(f->objectName(), QStringLiteral("CResultForm"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Результат"));
        QCOMPARE(f->size(), QSize(612, 359));
        QVERIFY(f->isWindow());
        QCOMPARE(f->windowModality(), Qt::ApplicationModal);
        QCOMPARE(f->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(f->styleSheet(), QStringLiteral("font-size: 15px;"));
        QVERIFY(f->findChild<QGridLayout *>(QStringLiteral("gridLayout")));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Время плавки, минут:"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("Ток плавки, ампер:"));
        QCOMPARE(caption(f)->text(), QStringLiteral("По участкам:"));
        QVERIFY(timeField(f)->text().isEmpty());
        QVERIFY(currentField(f)->text().isEmpty());
        QCOMPARE(list(f)->count(), 0);
        const QStringList captions = {QStringLiteral("Сохранить\nотчет"), QStringLiteral("Просмотреть\nотчет"),
                                      QStringLiteral("Прервать\nрасчет"), QStringLiteral("Закрыть")};
        const int numbers[] = {5, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(button(f, numbers[i])->text(), captions[i]);
            QCOMPARE(button(f, numbers[i])->minimumSize(), QSize(100, 45));
        }
        QCOMPARE(buttons(f), QStringLiteral("0000"));
        QCOMPARE(f->resultCount, 0);
        QCOMPARE(f->overTime, false);
        QCOMPARE(f->linePrefix, QStringLiteral("Участок"));
        QVERIFY(f->tempPath.isEmpty());
        QVERIFY(!f->isVisible());
    }

    // The engine's texts and values as the window lists and shows them.
    void progressLines()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        f->limitTime = 240;
        f->OnResult(QStringLiteral("START"));
        QCOMPARE(buttons(f), QStringLiteral("0011"));
        f->Update(59.7, 812.35);
        QCOMPARE(timeField(f)->text(), QStringLiteral("60"));
        QCOMPARE(currentField(f)->text(), QStringLiteral("812.35"));
        f->OnResult(QStringLiteral("SUCCESS"));
        f->OnResult(QStringLiteral("END"));
        QCOMPARE(buttons(f), QStringLiteral("1101"));
        QCOMPARE(lines(f), (QStringList{QStringLiteral("(Участок 1) Время плавки, минут: 60; Ток  плавки, ампер: 812.35"),
                                       kEnd}));
        QCOMPARE(f->resultCount, 1);

        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Произошла непредвиденная ошибка"));
        f->OnResult(QStringLiteral("success"));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(list(f)->count(), 2);
        QCOMPARE(buttons(f), QStringLiteral("1101"));

        // Clear starts a new list, count and fields and leaves the buttons.
        f->Update(250, 10);
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        f->Clear();
        QCOMPARE(list(f)->count(), 0);
        QCOMPARE(f->resultCount, 0);
        QVERIFY(timeField(f)->text().isEmpty());
        QVERIFY(currentField(f)->text().isEmpty());
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
        QVERIFY(!f->overTime);
        QCOMPARE(buttons(f), QStringLiteral("1101"));
    }

    // Over the limit the field turns red and the list says so once per crossing.
    void overTime()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        f->limitTime = 60;
        const QString red = QStringLiteral("color: rgb(255, 0, 0);"), black = QStringLiteral("color: rgb(0, 0, 0);");
        const QString over = QStringLiteral("(Участок 1) Время плавки более 60 минут");
        struct Step
        {
            double time;
            QString shown, style;
            int lines;
        };
        // Just over the limit never reads as the limit itself.
        const Step steps[] = {{59.5, "60", black, 0}, {60.2, "61", red, 1},   {75, "75", red, 1},
                              {60, "60", red, 1},     {59, "59", black, 1},   {61.4, "61", red, 2},
                              {60, "60", red, 2}};
        for (const Step &s : steps) {
            f->Update(s.time, 100);
            QCOMPARE(timeField(f)->text(), s.shown);
            QCOMPARE(timeField(f)->styleSheet(), s.style);
            QCOMPARE(list(f)->count(), s.lines);
        }
        QCOMPARE(lines(f), (QStringList{over, over}));
        QCOMPARE(currentField(f)->text(), QStringLiteral("100.00"));
    }

    // The over-time line of a direct-current cycle names the engine's cycle
    // (its item), whatever the list holds before: lines of an earlier pass
    // (the count of cycles listed is not the cycle's number then) or of
    // other cycles, each with its over-time line and its end (more lines
    // than cycles). The reports are fed by hand: the engine's own cycles
    // stop at the limit, the window must not rely on it.
    void overTimeNamesTheCycle_data()
    {
        QTest::addColumn<int>("earlierPass"); // cycles listed by a pass before
        QTest::addColumn<int>("cycle");       // the engine's item that crosses
        QTest::newRow("cycle 1 of the only pass") << 0 << 0;
        QTest::newRow("cycle 3 after cycles 1 and 2") << 0 << 2;
        QTest::newRow("cycle 1 after a pass of three cycles") << 3 << 0;
        QTest::newRow("cycle 2 after a pass of two cycles") << 2 << 1;
    }
    void overTimeNamesTheCycle()
    {
        QFETCH(int, earlierPass);
        QFETCH(int, cycle);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        f->Clear();
        f->listItems(CResultForm::Items::Cycles);
        f->limitTime = 3;
        // A cycle of the engine up to the limit and ended by it.
        const auto beyond = [f](int item, bool ended) {
            f->onResult(QStringLiteral("START"), item);
            f->onUpdate(1, 100, item);
            f->onUpdate(3.5, 100, item);
            if (ended) {
                f->onCycleEnd(item, false);
                f->onResult(QStringLiteral("SUCCESS"), item);
            }
        };
        if (earlierPass > 0) {
            f->AddToList(QStringLiteral("Неуправляемая ВУ:"));
            for (int k = 0; k < earlierPass; ++k)
                beyond(k, true);
            f->onResult(QStringLiteral("END"), -1);
            f->AddToList(QStringLiteral("Управляемая ВУ:"));
        }
        for (int k = 0; k < cycle; ++k)
            beyond(k, true);
        const int before = list(f)->count();
        beyond(cycle, false);
        QCOMPARE(list(f)->count(), before + 1);
        QCOMPARE(lines(f).last(), QStringLiteral("(Цикл %1) Время плавки более 3 минут").arg(cycle + 1));
        QCOMPARE(list(f)->item(before)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(timeField(f)->text(), QStringLiteral("4"));
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        // Then its end, under the same number.
        f->onCycleEnd(cycle, false);
        QCOMPARE(lines(f).last(), QStringLiteral("(Цикл %1) Время плавки, минут: Более 3; Ток  плавки, ампер: 100.00").arg(cycle + 1));
    }

    // The maximal time itself is within the limit; just above it is not.
    void timeAtTheLimit()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        f->Clear();
        f->limitTime = 60;
        f->Update(10, 100);
        f->Update(60, 100);
        QCOMPARE(timeField(f)->text(), QStringLiteral("60"));
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
        QVERIFY(lines(f).isEmpty());
        f->Update(60.01, 100);
        QCOMPARE(timeField(f)->text(), QStringLiteral("61"));
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QCOMPARE(lines(f), QStringList{QStringLiteral("(Участок 1) Время плавки более 60 минут")});
    }

    // A time just over the limit rounds to the limit itself: after «более 1
    // минут» no line of that item may read 1 minute. (A direct-current
    // cycle ends at the limit: no step of it is reported beyond.)
    void noTimeWithinTheLimitAfterBeyond_data()
    {
        QTest::addColumn<QString>("run");
        QTest::newRow("alternating current interrupted just over the limit") << "AC interrupt";
        QTest::newRow("alternating current melting just over the limit") << "AC melt";
    }
    void noTimeWithinTheLimitAfterBeyond()
    {
        QFETCH(QString, run);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        const QString red = QStringLiteral("color: rgb(255, 0, 0);");
        if (run == "AC melt") {
            // Segment 1 melts a tenth of a minute after the limit, in a step
            // whose time rounds down to the limit's whole minutes; segment 2
            // has melted long before.
            AcLine probe;
            probe.cfg.presision = 0.1;
            p.prepare(QStringLiteral("AC"));
            QVERIFY(probe.run(f));
            const double melt = probe.rez.time[0], fraction = melt - std::floor(melt);
            QVERIFY2(fraction > 0.15 && fraction < 0.45 && probe.rez.time[1] < melt - 1, qPrintable(QString::number(melt)));
            AcLine line;
            line.cfg.presision = 0.1;
            line.cfg.maxTime = melt - 0.1;
            p.prepare(QStringLiteral("AC"));
            QVERIFY(line.run(f));
            const QStringList l = lines(f);
            QCOMPARE(l.size(), 4);
            QVERIFY2(l[0].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")), qPrintable(l[0]));
            QCOMPARE(l.mid(1), (QStringList{QStringLiteral("(Участок 1) Время плавки более %1 минут").arg(std::floor(melt)),
                                           QStringLiteral("(Участок 1) Время плавки, минут: %1; Ток  плавки, ампер: %2")
                                               .arg(std::floor(melt) + 1)
                                               .arg(line.rez.current[0], 0, 'f', 2),
                                           kEnd}));
            QCOMPARE(line.rez.time[0], melt);
            return;
        }
        // Nothing melts before the limit: both iced segments are beyond it,
        // then interrupted at the step shown, each with its own current; the
        // limit has judged them already, so neither is flagged as cut short.
        QVERIFY(f->beginCalculation());
        AcLine line;
        line.cfg.presision = 0.2;
        line.cfg.maxTime = 1.1;
        p.prepare(QStringLiteral("AC"));
        PressWhen press(button(f, 2), [&] { return timeField(f)->styleSheet() == red; });
        QVERIFY(line.run(f));
        f->endCalculation();
        QVERIFY(press.pressed);
        const QString current0 = QString::number(line.rez.current[0], 'f', 2);
        const QString current1 = QString::number(line.rez.current[1], 'f', 2);
        QCOMPARE(lines(f), (QStringList{QStringLiteral("(Участок 1) Время плавки более 1 минут"),
                                       QStringLiteral("(Участок 2) Время плавки более 1 минут"),
                                       QStringLiteral("(Участок 1) Расчет прерван пользователем: время, минут: 2; Ток  плавки, ампер: ") + current0,
                                       QStringLiteral("(Участок 2) Расчет прерван пользователем: время, минут: 2; Ток  плавки, ампер: ") + current1,
                                       kEnd}));
        QVERIFY(p.flagged().isEmpty());
        QCOMPARE(timeField(f)->styleSheet(), red);
        const QStringList wrong = timesWithinAfterBeyond(lines(f), 1.1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The time limit passes for every segment still iced: each is named by
    // its number in the line, in red, once; a segment that melts later is
    // listed as melted.
    void overTimeNamesTheIcedSegments_data()
    {
        QTest::addColumn<bool>("afterFirstMelted");
        QTest::addColumn<QList<int>>("named");
        // Segment 3's ice wall without an iced length: nothing to melt there.
        QTest::addColumn<double>("wall3");
        QTest::newRow("after segment 2 melted") << true << QList<int>{1} << 0.0;
        QTest::newRow("before any melted") << false << QList<int>{1, 2} << 0.0;
        QTest::newRow("before any melted, a wall on segment 3") << false << QList<int>{1, 2} << 1.5;
    }
    void overTimeNamesTheIcedSegments()
    {
        QFETCH(bool, afterFirstMelted);
        QFETCH(QList<int>, named);
        QFETCH(double, wall3);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine probe;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(probe.run(f));
        const double first = probe.rez.time[1], last = probe.rez.time[0];
        QVERIFY2(first >= 2 && last > first + 2, qPrintable(QStringLiteral("%1 %2").arg(first).arg(last)));

        AcLine line;
        line.lin[2].bg = wall3;
        line.cfg.maxTime = std::floor(afterFirstMelted ? (first + last) / 2 : first / 2);
        const QString limit = QString::number(line.cfg.maxTime);
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        const QStringList l = lines(f);
        QStringList over;
        for (int segment : named)
            over << QStringLiteral("(Участок %1) Время плавки более %2 минут").arg(segment).arg(limit);
        const int at = afterFirstMelted ? 1 : 0;
        QCOMPARE(l.mid(at, over.size()), over);
        for (int k = at; k < at + over.size(); ++k)
            QCOMPARE(list(f)->item(k)->foreground().color(), QColor(255, 0, 0));
        // Both still melt within the run: each listed once as melted.
        QCOMPARE(l.size(), over.size() + 3);
        QVERIFY(l[afterFirstMelted ? 0 : over.size()].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")));
        QVERIFY2(l[l.size() - 2].startsWith(QStringLiteral("(Участок 1) Время плавки, минут: %1;").arg(qRound(last))),
                 qPrintable(l[l.size() - 2]));
        QCOMPARE(l.last(), kEnd);
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
    }

    // An alternating-current run that ends with ice it did not melt, or
    // that had none to melt, says so before its end line: the 240-minute
    // stop of a run whose maximal time lies beyond it names each segment
    // still iced in red (a maximal time within it has named them already);
    // a line without ice says that there is nothing to melt.
    void runThatMeltsNothingSaysWhy_data()
    {
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<double>("given");  // A; 0: the scheme's current
        QTest::addColumn<bool>("iced");
        QTest::addColumn<QStringList>("expected");
        const QString over = QStringLiteral("(Участок %1) Время плавки более %2 минут");
        QTest::newRow("maximal time beyond the stop")
            << 300.0 << 50.0 << true << QStringList{over.arg(1).arg(240), over.arg(2).arg(240), kEnd};
        QTest::newRow("maximal time at the stop")
            << 240.0 << 50.0 << true << QStringList{over.arg(1).arg(240), over.arg(2).arg(240), kEnd};
        QTest::newRow("maximal time within the stop")
            << 120.0 << 50.0 << true << QStringList{over.arg(1).arg(120), over.arg(2).arg(120), kEnd};
        QTest::newRow("no ice")
            << 300.0 << 0.0 << false
            << QStringList{QStringLiteral("Гололеда на участках нет (длина гололедного участка или толщина стенки "
                                          "гололеда равна 0): плавить нечего"),
                           kEnd};
    }
    void runThatMeltsNothingSaysWhy()
    {
        QFETCH(double, maxTime);
        QFETCH(double, given);
        QFETCH(bool, iced);
        QFETCH(QStringList, expected);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine line;
        line.cfg.maxTime = maxTime;
        line.cfg.givenCurrentMode = given > 0;
        line.cfg.givenCurrent = given;
        if (!iced)
            line.lin[0].Lgu = line.lin[1].bg = 0;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        QCOMPARE(line.rez.time[0], 0.0);
        QCOMPARE(line.rez.time[1], 0.0);
        QCOMPARE(lines(f), expected);
        for (int k = 0; k + 1 < expected.size(); ++k)
            QCOMPARE(list(f)->item(k)->foreground().color() == QColor(255, 0, 0), iced);
        QCOMPARE(buttons(f), QStringLiteral("1101"));
    }

    // A direct-current line with nothing iced (no wall, or no iced length):
    // each cycle still drives its loop's current for a step, but melts
    // nothing, so no cycle claims a melting time (not even 0): it is listed
    // with «Плавки нет» and its start current, and each pass says there is
    // nothing to melt before its end line.
    void directCurrentRunWithNothingIcedClaimsNoTime_data()
    {
        QTest::addColumn<bool>("controlled");
        QTest::addColumn<bool>("noLength");
        QTest::newRow("uncontrolled, no wall") << false << false;
        QTest::newRow("uncontrolled, no iced length") << false << true;
        QTest::newRow("controlled, no wall") << true << false;
    }
    void directCurrentRunWithNothingIcedClaimsNoTime()
    {
        QFETCH(bool, controlled);
        QFETCH(bool, noLength);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        DcLine line;
        for (TULin &s : line.lin)
            (noLength ? s.Lgu : s.bg) = 0;
        p.prepare(controlled ? QStringLiteral("UP") : QStringLiteral("DC"));
        // The fixture's feeding is too weak for a controlled regime: the run
        // ends with that message, a result of the supply, not of the ice.
        QVERIFY(controlled ? line.runUPG(f) : line.runDC(f));
        KALIMAR_VERIFY_UI(ui);
        const QStringList l = lines(f);
        const QString cycle = QStringLiteral("(Цикл %1) Плавки нет; Ток  плавки, ампер: %2");
        const QString current = QString::number(line.rez.iLoop[0], 'f', 2);
        QVERIFY(line.rez.iLoop[0] > 0);
        QStringList pass{cycle.arg(1).arg(current), cycle.arg(2).arg(current),
                         QStringLiteral("Гололеда на участках нет (длина гололедного участка или толщина стенки "
                                        "гололеда равна 0): плавить нечего"),
                         kEnd};
        if (controlled) {
            // The uncontrolled pass first, then the controlled one, whose
            // records the run keeps.
            QCOMPARE(l.value(0), QStringLiteral("Неуправляемая ВУ:"));
            QVERIFY2(l.value(1).startsWith(QStringLiteral("(Цикл 1) Плавки нет; Ток  плавки, ампер: ")),
                     qPrintable(l.join('|')));
            QCOMPARE(l.mid(3, 2), pass.mid(2));
            QCOMPARE(l.value(5), QStringLiteral("Управляемая ВУ:"));
            QCOMPARE(l.mid(6, 4), pass);
        } else {
            QCOMPARE(l, pass);
        }
        QVERIFY2(!l.join('|').contains(QStringLiteral("Время плавки")), qPrintable(l.join('|')));
        QCOMPARE(timeField(f)->text(), QString());
        QCOMPARE(currentField(f)->text(), current);
        QCOMPARE(buttons(f), QStringLiteral("1101"));
    }

    // A run whose temperatures run away stops early and is not shown as
    // ended: its error tells it (the box, and the list's last line in red),
    // the lines that named segments beyond the time limit are taken back
    // (the run never finished them), no end line, and the fields hold no
    // time or current. What melted before stays listed.
    void runawayRunIsToldByItsError_data()
    {
        QTest::addColumn<double>("maxTime");
        QTest::newRow("within the maximal time") << 300.0;
        QTest::newRow("beyond the maximal time") << 1.0;
    }
    void runawayRunIsToldByItsError()
    {
        QFETCH(double, maxTime);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        const QString error =
            QStringLiteral("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)");
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), error);
        AcLine line;
        line.cfg.maxTime = maxTime;
        line.cfg.presision = 5;
        p.prepare(QStringLiteral("AC"));
        bool overTimeSeen = false;
        QObject::connect(list(f)->model(), &QAbstractItemModel::rowsInserted, f, [&] {
            overTimeSeen = overTimeSeen || lines(f).join('|').contains(QStringLiteral("Время плавки более"));
        });
        QVERIFY(!line.run(f));
        KALIMAR_VERIFY_UI(ui);
        // The limit was passed while the run went on.
        QCOMPARE(overTimeSeen, maxTime < 5);
        // Segment 2's thin rime melted before.
        const QStringList l = lines(f);
        QCOMPARE(l.size(), 2);
        QVERIFY2(l[0].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")), qPrintable(l[0]));
        QCOMPARE(l[1], QStringLiteral("Расчет остановлен: ") + error);
        QCOMPARE(list(f)->item(1)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(timeField(f)->text(), QString());
        QCOMPARE(currentField(f)->text(), QString());
        QCOMPARE(buttons(f), QStringLiteral("0001"));
    }

    // A segment melted and one left iced at the stop: the one is listed
    // with its time, the other as beyond the stop.
    void stopNamesTheSegmentStillIced()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine line;
        line.cfg.maxTime = 300;
        // 200 A melts the rime of segment 2, not the glaze of segment 1.
        line.cfg.givenCurrentMode = true;
        line.cfg.givenCurrent = 200;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        QVERIFY(line.rez.time[1] > 0);
        QCOMPARE(line.rez.time[0], 0.0);
        const QStringList l = lines(f);
        QCOMPARE(l.size(), 3);
        QVERIFY2(l[0].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")), qPrintable(l[0]));
        QCOMPARE(l[1], QStringLiteral("(Участок 1) Время плавки более 240 минут"));
        QCOMPARE(list(f)->item(1)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(l[2], kEnd);
    }

    // Segments that melt in the order 3, 1, 2 are listed in that order, each
    // under its own number in the line.
    void linesNameTheSegmentThatMelted()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine line;
        const TULin glazed = line.lin[0], rime = line.lin[1];
        line.lin[1] = glazed;
        line.lin[1].bg = 1.5 * glazed.bg; // thicker glaze: last
        line.lin[2] = rime;               // thin rime: first
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        QVERIFY(line.rez.time[2] < line.rez.time[0]);
        QVERIFY(line.rez.time[0] < line.rez.time[1]);
        const QStringList l = lines(f);
        QCOMPARE(l.size(), 4);
        const int order[3] = {3, 1, 2};
        for (int k = 0; k < 3; ++k) {
            const QString expected = QStringLiteral("(Участок %1) Время плавки, минут: %2;")
                                         .arg(order[k])
                                         .arg(qRound(line.rez.time[order[k] - 1]));
            QVERIFY2(l[k].startsWith(expected), qPrintable(l[k] + " / " + expected));
        }
        QCOMPARE(l[3], kEnd);
        QCOMPARE(f->resultCount, 3);
    }

    // An alternating-current run of three segments, one without ice.
    void acRun()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine line;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        const QStringList l = lines(f);
        QCOMPARE(l.size(), 3);
        // Segment 2 melts first: each line names its segment by its number.
        QVERIFY2(l[0].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")), qPrintable(l[0]));
        QVERIFY2(l[1].startsWith(QStringLiteral("(Участок 1) Время плавки, минут: ")), qPrintable(l[1]));
        QCOMPARE(l[2], kEnd);
        QCOMPARE(buttons(f), QStringLiteral("1101"));
        QCOMPARE(f->segCount, 3);
        QVERIFY(f->runLin == line.lin);
        QVERIFY(f->runPG == line.pg);
        QVERIFY(f->runArrays[0] == line.rez.time);
        QVERIFY(f->runArrays[7] == line.rez.S);
        QCOMPARE(f->limitTime, 120.0);
        QVERIFY(line.rez.time[0] > line.rez.time[1]);
        QVERIFY(line.rez.time[1] > 0);
        QCOMPARE(line.rez.time[2], 0.0);
        QVERIFY(p.flagged().isEmpty());
        // The line of the last success shows the time the field showed then.
        QVERIFY(l[1].contains(QStringLiteral("минут: %1;").arg(qRound(line.rez.time[0]))));
    }

    // The interrupt ends the line: each segment it left iced is listed under
    // its own number with the current in its own wires, and flagged at its
    // own position, whatever order the segments melted in.
    void interruptFlagsUnmelted_data()
    {
        QTest::addColumn<int>("successes");  // listed before the press
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QList<int>>("listed"); // segments, in the list's order
        // Segment 3's ice wall without an iced length: never interrupted.
        QTest::addColumn<double>("wall3");
        QTest::newRow("after the first update") << 0 << QList<int>{1, 2} << QList<int>{1, 2} << 0.0;
        QTest::newRow("after the thin ice melted") << 1 << QList<int>{1} << QList<int>{2, 1} << 0.0;
        QTest::newRow("after the first update, a wall on segment 3") << 0 << QList<int>{1, 2} << QList<int>{1, 2} << 1.5;
    }
    void interruptFlagsUnmelted()
    {
        QFETCH(int, successes);
        QFETCH(QList<int>, flags);
        QFETCH(QList<int>, listed);
        QFETCH(double, wall3);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        AcLine line;
        line.lin[2].bg = wall3;
        // Segment 2 has two wires a phase before anything melts: half the
        // current in each.
        if (successes == 0)
            line.lin[1].p_count = 2;
        p.w->interruptFlags[5] = 1;
        QVERIFY(f->beginCalculation());
        QVERIFY(p.flagged().isEmpty());
        p.prepare(QStringLiteral("AC"));
        currentField(f)->clear();
        PressWhen press(button(f, 2), [&] { return !currentField(f)->text().isEmpty() && f->resultCount == successes; });
        QVERIFY(line.run(f));
        f->endCalculation();
        QVERIFY(press.pressed);
        QCOMPARE(p.flagged(), flags);
        const QStringList l = lines(f);
        QCOMPARE(l.size(), listed.size() + 1);
        for (int k = 0; k < listed.size(); ++k) {
            const int segment = listed[k] - 1;
            if (k < successes) {
                QVERIFY2(l[k].startsWith(QStringLiteral("(Участок %1) Время плавки, минут: %2;")
                                             .arg(listed[k])
                                             .arg(qRound(line.rez.time[segment]))),
                         qPrintable(l[k]));
                continue;
            }
            // Interrupted at the time shown, with its own last current: no
            // melting time.
            const QString head = QStringLiteral("(Участок %1) Расчет прерван пользователем: время, минут: ").arg(listed[k]);
            QCOMPARE(l[k], head + QStringLiteral("%1; Ток  плавки, ампер: %2")
                                      .arg(timeField(f)->text())
                                      .arg(line.rez.current[segment], 0, 'f', 2));
        }
        if (successes == 0)
            QCOMPARE(line.rez.current[1], line.rez.current[0] / 2);
        QCOMPARE(l.last(), kEnd);
        QCOMPARE(f->resultCount, listed.size());
        if (successes == 1)
            QVERIFY(line.rez.time[1] > 0);
        QCOMPARE(line.rez.time[0], 0.0);
    }

    // Direct current: an interrupted cycle leaves its iced segments at -1,
    // and those are flagged.
    void interruptDirectCurrent()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        QVERIFY(f->beginCalculation());
        p.prepare(QStringLiteral("DC"));
        currentField(f)->clear();
        PressWhen press(button(f, 2), [&] { return !currentField(f)->text().isEmpty(); });
        QVERIFY(line.runDC(f));
        f->endCalculation();
        QVERIFY(press.pressed);
        QVERIFY(line.rez.cycles >= 2);
        QCOMPARE(line.rez.time[0][0], -1.0);
        QCOMPARE(line.rez.time[0][1], -1.0);
        QCOMPARE(p.flagged(), (QList<int>{1, 2}));
        // The interrupted cycle is listed once, at the time it was ended and
        // not as beyond the limit; the next cycle goes on as cycle 2.
        const QStringList l = lines(f);
        QCOMPARE(l.filter(QStringLiteral("(Цикл 1)")).size(), 1);
        QVERIFY2(l[0].startsWith(QStringLiteral("(Цикл 1) Расчет прерван пользователем: время, минут: 0; Ток  плавки, ампер: ")),
                 qPrintable(l[0]));
        QCOMPARE(list(f)->item(0)->foreground().style(), Qt::NoBrush);
        QVERIFY2(l[1].startsWith(QStringLiteral("(Цикл 2) Время плавки, минут: ")), qPrintable(l[1]));
        // Two zero regimes per list, and nothing else in Report.
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listRegim2.size(), 2);
        QCOMPARE(Report.listRegim1[1].P, 0.0);
        QVERIFY(Report.listRezPG.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());

        // A new calculation starts without flags; a driver clears none.
        QVERIFY(f->beginCalculation());
        QVERIFY(p.flagged().isEmpty());
        p.w->interruptFlags[7] = 1;
        AcLine ac;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(ac.run(f));
        f->endCalculation();
        QCOMPARE(p.flagged(), QList<int>{7});
    }

    // An interrupt at the very start of a cycle ends it before its first
    // step: listed once as cut short, with no time and no current (it got
    // nowhere), not as beyond the limit.
    // One between two cycles (after the limit ended the first) ends
    // nothing: no cycle is taken for interrupted, none flagged. The limit
    // of 3 minutes ends every other cycle.
    void interruptAroundCycles_data()
    {
        QTest::addColumn<int>("listedBefore"); // cycles listed at the press
        QTest::addColumn<int>("passAfter");    // the event-loop pass after that
        QTest::addColumn<int>("interrupted");  // the cycle listed as cut short, or 0
        QTest::addColumn<QList<int>>("flags");
        QTest::newRow("at the very start of cycle 1") << 0 << 1 << 1 << QList<int>{1, 2};
        // Pass 1 follows the SUCCESS of cycle 1, pass 2 the START of cycle 2.
        QTest::newRow("between cycles 1 and 2") << 1 << 1 << 0 << QList<int>{};
        QTest::newRow("at the very start of cycle 2") << 1 << 2 << 2 << QList<int>{1, 2};
    }
    void interruptAroundCycles()
    {
        QFETCH(int, listedBefore);
        QFETCH(int, passAfter);
        QFETCH(int, interrupted);
        QFETCH(QList<int>, flags);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        line.cfg.maxTime = 3;
        QVERIFY(f->beginCalculation());
        p.prepare(QStringLiteral("DC"));
        int passes = 0;
        PressWhen press(button(f, 2), [&] { return f->resultCount == listedBefore && ++passes == passAfter; });
        QVERIFY(line.runDC(f));
        f->endCalculation();
        QVERIFY(press.pressed);
        const QStringList l = lines(f);
        const int cycles = line.rez.cycles;
        QVERIFY(cycles >= 2);
        QCOMPARE(l.size(), cycles + 1);
        for (int c = 1; c <= cycles; ++c) {
            QListWidgetItem *item = list(f)->item(c - 1);
            if (c == interrupted) {
                QCOMPARE(l[c - 1], QStringLiteral("(Цикл %1) Расчет прерван пользователем").arg(c));
                QCOMPARE(item->foreground().style(), Qt::NoBrush);
                continue;
            }
            const QRegularExpression beyond(
                QStringLiteral("^\\(Цикл %1\\) Время плавки, минут: Более 3; Ток  плавки, ампер: \\d+\\.\\d\\d$").arg(c));
            QVERIFY2(beyond.match(l[c - 1]).hasMatch(), qPrintable(l[c - 1]));
            QCOMPARE(item->foreground().color(), QColor(255, 0, 0));
        }
        QCOMPARE(l.last(), kEnd);
        QCOMPARE(p.flagged(), flags);
    }

    // A controlled pass after an uncontrolled one, both ended by the limit
    // of 3 minutes: each pass lists its cycles from 1 beyond the limit, in
    // red, also when the uncontrolled pass's cycle 1 was interrupted; the
    // fields start the controlled pass black, without the last red value.
    void controlledPassAfterUncontrolled_data()
    {
        QTest::addColumn<bool>("interruptFirst");
        QTest::newRow("both passes to the limit") << false;
        QTest::newRow("cycle 1 of the uncontrolled pass interrupted") << true;
    }
    void controlledPassAfterUncontrolled()
    {
        QFETCH(bool, interruptFirst);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        line.cfg.maxTime = 3;
        p.w->configuration->config.maxTime = 3;
        for (TPG &g : line.pg) {
            g.U1 = 2;
            g.U2 = 2.2;
        }
        QVERIFY(f->beginCalculation());
        p.prepare(QStringLiteral("UP"));
        currentField(f)->clear();
        PressWhen press(button(f, 2), [&] { return interruptFirst && !currentField(f)->text().isEmpty(); });
        // The fields in every event-loop pass: a time under the limit (no
        // step is reported beyond it) in black, and the first pass of the
        // controlled run.
        const QString black = QStringLiteral("color: rgb(0, 0, 0);");
        QString startText, startStyle;
        QStringList redTimes;
        bool controlledSeen = false;
        PressWhen watch([] {}, [&] {
            const QString text = timeField(f)->text(), style = timeField(f)->styleSheet();
            if (!text.isEmpty() && !text.startsWith(QStringLiteral("Более")) && style != black)
                redTimes << text;
            if (!controlledSeen && list(f)->count() > 0
                && !list(f)->findItems(QStringLiteral("Управляемая ВУ:"), Qt::MatchExactly).isEmpty()) {
                controlledSeen = true;
                startText = text;
                startStyle = style;
            }
            return false;
        });
        QVERIFY(line.runUPG(f));
        f->endCalculation();
        QCOMPARE(press.pressed, interruptFirst);
        QVERIFY(controlledSeen);
        QCOMPARE(startStyle, black);
        QCOMPARE(startText, QStringLiteral("0"));
        QVERIFY2(redTimes.isEmpty(), qPrintable(redTimes.join(QLatin1Char(' '))));

        const QStringList l = lines(f);
        const int cycles = line.rez.cycles;
        QVERIFY(cycles >= 2);
        QCOMPARE(Report.listRezPG.value(0).cycles, cycles);
        QCOMPARE(l.size(), 2 * cycles + 5);
        QCOMPARE(l[0], QStringLiteral("Неуправляемая ВУ:"));
        QCOMPARE(l[cycles + 1], kEnd);
        QCOMPARE(l[cycles + 2], QStringLiteral("Управляемая ВУ:"));
        QCOMPARE(l[2 * cycles + 3], kEnd);
        for (int pass = 0; pass < 2; ++pass) {
            for (int c = 1; c <= cycles; ++c) {
                const int row = pass * (cycles + 2) + c;
                if (pass == 0 && c == 1 && interruptFirst) {
                    QVERIFY2(l[row].startsWith(QStringLiteral("(Цикл 1) Расчет прерван пользователем: время, минут: 0; ")),
                             qPrintable(l[row]));
                    QCOMPARE(list(f)->item(row)->foreground().style(), Qt::NoBrush);
                    continue;
                }
                const QRegularExpression beyond(
                    QStringLiteral("^\\(Цикл %1\\) Время плавки, минут: Более 3; Ток  плавки, ампер: \\d+\\.\\d\\d$").arg(c));
                QVERIFY2(beyond.match(l[row]).hasMatch(), qPrintable(l[row]));
                QCOMPARE(list(f)->item(row)->foreground().color(), QColor(255, 0, 0));
            }
        }
        // Only the interrupted cycle's iced segments are flagged.
        QCOMPARE(p.flagged(), interruptFirst ? (QList<int>{1, 2}) : QList<int>{});
    }

    // The controlled run: uncontrolled first, then at 80 % of the smaller
    // current, with the supply regimes and messages in Report.
    void controlledRun()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        Report.listRezPG << TREZ_PG();
        Report.listRezPGPoln << TREZ_PG_POLN();
        // The uncontrolled cycles end at the time limit, so each is listed;
        // the rectifiers can give the current.
        line.cfg.maxTime = 3;
        for (TPG &g : line.pg) {
            g.U1 = 2;
            g.U2 = 2.2;
        }
        p.prepare(QStringLiteral("UP"));
        QVERIFY(line.runUPG(f));
        QCOMPARE(button(f, 2)->text(), QStringLiteral("Прервать\nрасчет цикла"));
        QCOMPARE(caption(f)->text(), QStringLiteral("По циклам:"));
        QCOMPARE(f->linePrefix, QStringLiteral("Цикл"));
        QCOMPARE(Report.listRezPG.size(), 2);
        QCOMPARE(Report.listRezPGPoln.size(), 2);
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listRegim2.size(), 2);
        QCOMPARE(Report.listRegim1[0].P, 0.0);
        QCOMPARE(Report.listErrors.size(), 2);
        QCOMPARE(Report.listErrors[0], QString());
        // The uncontrolled result is the one kept in Report.
        QCOMPARE(Report.listRezPG[1].cycles, line.rez.cycles);
        QVERIFY(Report.listRezPG[1].iLoop[0] != line.rez.iLoop[0]);
        // The feeding systems' resistances are not part of the loop.
        QCOMPARE(line.pg[0].Rsys1, 0.0);
        QCOMPARE(line.pg[2].Rsys2, 0.0);
        // Each pass under its own heading lists its cycles from 1: the
        // uncontrolled ones ended by the limit of this run, in red; the
        // controlled ones, run to the settings' maximal time, melted.
        const QStringList l = lines(f);
        QCOMPARE(l.last(), Report.listErrors[1]);
        QCOMPARE(l.count(kEnd), 2);
        const int cycles = line.rez.cycles;
        QCOMPARE(Report.listRezPG[1].cycles, cycles);
        QVERIFY(p.w->configuration->config.maxTime > 3);
        QCOMPARE(l.size(), 2 * cycles + 5);
        QCOMPARE(l[0], QStringLiteral("Неуправляемая ВУ:"));
        QCOMPARE(l[cycles + 1], kEnd);
        QCOMPARE(l[cycles + 2], QStringLiteral("Управляемая ВУ:"));
        for (int c = 0; c < cycles; ++c) {
            const QRegularExpression beyond(QStringLiteral("^\\(Цикл %1\\) Время плавки, минут: Более 3; Ток  плавки, ампер: \\d+\\.\\d\\d$").arg(c + 1));
            QVERIFY2(beyond.match(l[1 + c]).hasMatch(), qPrintable(l[1 + c]));
            QCOMPARE(list(f)->item(1 + c)->foreground().color(), QColor(255, 0, 0));
            // The cycle ends with the step its last ice melted in.
            const double last = *std::max_element(line.rez.time[c], line.rez.time[c] + line.n);
            const QString melted = QStringLiteral("(Цикл %1) Время плавки, минут: %2; Ток  плавки, ампер: ")
                                       .arg(c + 1)
                                       .arg(qRound(last));
            QVERIFY2(l[cycles + 3 + c].startsWith(melted), qPrintable(l[cycles + 3 + c] + " / " + melted));
            QCOMPARE(list(f)->item(cycles + 3 + c)->foreground().style(), Qt::NoBrush);
        }
        QCOMPARE(l[2 * cycles + 3], kEnd);
        QVERIFY(!line.p.isEmpty());
        QCOMPARE(line.p.size(), line.q.size());
        // The controlled current: 80 % of the smaller of the steady leg
        // current and the permissible one, here through the loop.
        const double I = CRasPG::UpgCurrent(line.lin, line.n, Report.listRezPG[1], Report.listRezPGPoln[1]);
        QVERIFY(I > 0);
        QVERIFY(EngineTest::near(line.rez.iLoop[0], I, 1e-6));

        // An alternating-current run after it lists segments under the
        // captions of segments.
        AcLine ac;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(ac.run(f));
        QCOMPARE(caption(f)->text(), QStringLiteral("По участкам:"));
        QCOMPARE(button(f, 2)->text(), QStringLiteral("Прервать\nрасчет"));
        // Its segment 2 melts first.
        QVERIFY(lines(f).first().startsWith(QStringLiteral("(Участок 2) ")));
    }

    // A combined melting with controlled rectifiers: the uncontrolled pass
    // leaves the records on the second scheme, yet the controlled pass runs
    // its cycle 1 with the first scheme (A against B, full current in both)
    // and the supply regime is that of the first scheme's loop; the records
    // keep the second scheme afterwards.
    void combinedControlledRunStartsFromTheFirstScheme()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        DcLine line;
        line.cfg.maxTime = 3;
        for (TPG &g : line.pg) {
            g.kind = CRasPG::cF_F10;
            g.kind2 = CRasPG::cF_2F10;
            g.U1 = 2;
            g.U2 = 2.2;
        }
        p.prepare(QStringLiteral("COMBO"));
        QVERIFY(line.runUPG(f));
        for (int i = 0; i < line.n; ++i)
            QCOMPARE(line.pg[i].kind, int(CRasPG::cF_2F10));
        QCOMPARE(Report.listRezPG.size(), 1);
        // Uncontrolled and controlled cycle 1 alike: legs A and B, no C.
        const TREZ_PG_POLN &uncontrolled = Report.listRezPGPoln[0];
        QCOMPARE(uncontrolled.legC[2], 0.0);
        QVERIFY(line.poln.legA[2] > 0);
        QCOMPARE(line.poln.legB[2], line.poln.legA[2]);
        QCOMPARE(line.poln.legC[2], 0.0);
        // Cycle 2 is the second scheme's: leg B full, A and C share it.
        QCOMPARE(line.rez.cycles, 3);
        QVERIFY(line.poln.legA[3] > 0 && line.poln.legC[3] > 0);

        // The regime is the first scheme's at the controlled current.
        const double I = CRasPG::UpgCurrent(line.lin, line.n, Report.listRezPG[0], uncontrolled);
        TPG first[DcLine::n];
        std::copy(line.pg, line.pg + line.n, first);
        for (TPG &g : first)
            g.kind = CRasPG::cF_F10;
        tTYPE_Regim r1, r2;
        QString message;
        CCalcUPG::CalcShema(line.n, line.lin, first, line.poln, I, tTYPE_Transformator(), tTYPE_Transformator(), &r1,
                            &r2, &message);
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listErrors.value(1), message);
        QVERIFY(EngineTest::near(Report.listRegim1[1].Ud, r1.Ud, 1e-9));
        QVERIFY(EngineTest::near(Report.listRegim1[1].P, r1.P, 1e-9));
        // The second scheme's loop would need another rectified voltage.
        for (TPG &g : first)
            g.kind = CRasPG::cF_2F10;
        tTYPE_Regim s1, s2;
        QString other;
        CCalcUPG::CalcShema(line.n, line.lin, first, line.poln, I, tTYPE_Transformator(), tTYPE_Transformator(), &s1,
                            &s2, &other);
        QVERIFY(!EngineTest::near(s1.Ud, r1.Ud, 1e-3));
    }

    // An impossible regime is a message of the supply, not a failure.
    void controlledRegimeImpossible()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        DcLine line;
        for (TPG &g : line.pg) {
            g.U1 = 0.05;
            g.U2 = 2.0;
        }
        p.prepare(QStringLiteral("UP"));
        QVERIFY(line.runUPG(f));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(Report.listErrors.size(), 2);
        QVERIFY2(Report.listErrors[1].startsWith(QStringLiteral("Режим невозможен: ")), qPrintable(Report.listErrors[1]));
        QCOMPARE(lines(f).last(), Report.listErrors[1]);
        QCOMPARE(buttons(f), QStringLiteral("1101"));
    }

    // Inputs the engine refuses: the user is told, and the previous run's
    // records cannot be reported.
    void engineRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("AC") << "AC" << "Участок 2: число проводов в фазе должно быть больше нуля";
        QTest::newRow("DC") << "DC" << "Участок 2: число проводов в фазе должно быть больше нуля";
        QTest::newRow("UP") << "UP" << "Участок 2: число проводов в фазе должно быть больше нуля";
        QTest::newRow("AC step") << "AC step" << "Точность расчета (шаг по времени) должна быть больше нуля";
    }
    void engineRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine first;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(first.run(f));
        QCOMPARE(buttons(f), QStringLiteral("1101"));

        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), message);
        bool ok = true;
        if (kind.startsWith(QLatin1String("AC"))) {
            AcLine line;
            if (kind == QLatin1String("AC step"))
                line.cfg.presision = 0;
            else
                line.lin[1].p_count = 0;
            ok = line.run(f);
        } else {
            DcLine line;
            line.lin[1].p_count = 0;
            ok = kind == QLatin1String("DC") ? line.runDC(f) : line.runUPG(f);
        }
        QVERIFY(!ok);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(buttons(f), QStringLiteral("0001"));
        QVERIFY(Report.listRezPG.isEmpty());
        QVERIFY(Report.listRegim1.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());
    }

    // "Закрыть" ends the whole calculation: the engine stops, the window
    // hides, no further engine call, and only the last temporary workbook goes.
    void closeStopsCalculation()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine first;
        p.w->raschet.lineVoltage = QStringLiteral("110");
        p.prepare(QStringLiteral("AC"));
        QVERIFY(first.run(f));
        f->on_button1_clicked();
        const QString firstBook = f->tempPath;
        f->on_button1_clicked();
        const QString secondBook = f->tempPath;
        QVERIFY(firstBook != secondBook);
        QVERIFY(QFile::exists(firstBook));
        QVERIFY(QFile::exists(secondBook));
        QCOMPARE(ui.urls, (QList<QUrl>{QUrl::fromLocalFile(firstBook), QUrl::fromLocalFile(secondBook)}));

        DcLine line;
        QVERIFY(f->beginCalculation());
        p.prepare(QStringLiteral("UP"));
        currentField(f)->clear();
        int updatesAfter = -1;
        PressWhen press(button(f, 3), [&] { return !currentField(f)->text().isEmpty(); });
        QObject::connect(currentField(f), &QLineEdit::textChanged, f, [&] {
            if (press.pressed)
                ++updatesAfter;
        });
        QVERIFY(!line.runUPG(f));
        QVERIFY(press.pressed);
        QCOMPARE(updatesAfter, -1);
        QVERIFY(!f->isVisible());
        QVERIFY(f->stopped());
        QVERIFY(QFile::exists(firstBook));
        QVERIFY(!QFile::exists(secondBook));
        QVERIFY(f->tempPath.isEmpty());
        // No controlled pass, nothing in Report.
        QVERIFY(Report.listRezPG.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());
        QVERIFY(!lines(f).contains(kEnd));
        // Another driver of the same calculation calls no engine.
        const int shown = list(f)->count();
        AcLine next;
        QVERIFY(!next.run(f));
        QCOMPARE(list(f)->count(), shown);
        QCOMPARE(next.rez.time[0], 0.0);
        QCOMPARE(next.rez.maxCurrent[0], 0.0);
        f->endCalculation();

        // A new calculation runs again.
        QVERIFY(f->beginCalculation());
        QVERIFY(!f->stopped());
        p.prepare(QStringLiteral("AC"));
        QVERIFY(next.run(f));
        f->endCalculation();
        KALIMAR_VERIFY_UI(ui);
    }

    void calculationRefusedWhileRunning()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        QVERIFY(!f->calculating());
        QVERIFY(f->beginCalculation());
        QVERIFY(f->calculating());
        p.w->interruptFlags[3] = 1;
        QVERIFY(!f->beginCalculation());
        QCOMPARE(p.flagged(), QList<int>{3});
        f->endCalculation();
        QVERIFY(!f->calculating());
    }

    // Two views: two temporary names that did not exist, in an "output"
    // made for them; the writer's workbook is what is opened.
    void viewWritesTemporaryWorkbooks()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine line;
        p.w->raschet.lineVoltage = QStringLiteral("110");
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        const QString output = QDir::current().absoluteFilePath(QStringLiteral("output"));
        QVERIFY(!QFileInfo::exists(output));

        f->on_button1_clicked();
        QCOMPARE(p.w->reportAction, QStringLiteral("open"));
        QVERIFY(QFileInfo(output).isDir());
        QCOMPARE(fileMode(output), 0700);
        const QString first = f->tempPath;
        QVERIFY2(QRegularExpression(QStringLiteral("^tmp\\d+\\.xlsx$")).match(QFileInfo(first).fileName()).hasMatch(),
                 qPrintable(first));
        QCOMPARE(QFileInfo(first).absolutePath(), output);
        QCOMPARE(ui.urls, QList<QUrl>{QUrl::fromLocalFile(first)});
        ReportBook book(first);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(QStringLiteral("A2")).left(10), QStringLiteral("ВЛ 110 кВ "));

        // CreateFile itself: a name nothing holds yet, every time.
        QSet<QString> names{first};
        for (int i = 0; i < 20; ++i) {
            const QString path = f->CreateFile();
            QVERIFY(!names.contains(path));
            QVERIFY(!QFileInfo::exists(path));
            QFile(path).open(QIODevice::WriteOnly);
            names << path;
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // "output" that cannot be used (something else stands there, a link, a
    // folder others may enter, another account's folder): the reason is
    // told and nothing is written through it; a save starts its dialog in
    // the working folder instead.
    void refusedOutputFolder_data()
    {
        QTest::addColumn<QString>("standing"); // a file, a link, another account's folder, or a folder's mode
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file") << "file" << "это не папка";
        QTest::newRow("a link to a folder") << "link" << "это ссылка";
        QTest::newRow("a folder open to others") << "755" << "папка открыта другим пользователям (права 755)";
        // Its group is other accounts too, reading or writing.
        QTest::newRow("a folder its group may enter") << "750" << "папка открыта другим пользователям (права 750)";
        QTest::newRow("a folder its group may write to") << "770" << "папка открыта другим пользователям (права 770)";
        // Closed to others, but not this user's.
        QTest::newRow("a folder of another account") << "foreign" << "папка принадлежит другому пользователю";
    }
    void refusedOutputFolder()
    {
        QFETCH(QString, standing);
        QFETCH(QString, reason);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine line;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        const QString output = QDir::current().absoluteFilePath(QStringLiteral("output"));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        if (standing == QLatin1String("file")) {
            QFile blocker(output);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (standing == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere.path(), output));
        } else if (standing == QLatin1String("foreign")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another account");
            QVERIFY(QDir().mkdir(output));
            QCOMPARE(::chmod(QFile::encodeName(output).constData(), 0700), 0);
            QCOMPARE(::chown(QFile::encodeName(output).constData(), kNobody, kNobody), 0);
        } else {
            QVERIFY(QDir().mkdir(output));
            QCOMPARE(::chmod(QFile::encodeName(output).constData(), mode_t(standing.toInt(nullptr, 8))), 0);
        }
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка файла"),
                     QStringLiteral("Папка отчетов %1 недоступна: %2").arg(output, reason));
        f->on_button1_clicked();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(ui.urls.isEmpty());
        QVERIFY(f->tempPath.isEmpty());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(QDir(output).isEmpty());

        p.w->reportAction = QStringLiteral("save");
        ui.answerFile(QString());
        QCOMPARE(f->CreateFile(), CReportContext::kNotSave);
        const QString dialog = ui.calls.last().text;
        QVERIFY2(dialog.startsWith(QDir::currentPath() + QStringLiteral("/2")), qPrintable(dialog));
        KALIMAR_VERIFY_UI(ui);
    }

    // A writer that wrote nothing, or failed, opens nothing.
    void viewOpensOnlyWrittenWorkbook()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        DcLine line;
        p.prepare(QStringLiteral("DC"));
        QVERIFY(line.runDC(f));
        // A writer that wrote nothing, and a kind of no writer.
        CResultForm::setReportWriter(QStringLiteral("AUTO"), [](const CReportContext &ctx) {
            CReportOutcome out;
            out.path = ctx.path;
            return out;
        });
        for (const QString &kind : {QStringLiteral("AUTO"), QStringLiteral("другой")}) {
            p.w->calcKind = kind;
            f->on_button1_clicked();
            QVERIFY(ui.urls.isEmpty());
            QVERIFY(!QFileInfo::exists(f->tempPath));
        }
        CResultForm::setReportWriter(QStringLiteral("AUTO"), {});

        AcLine ac;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(ac.run(f));
        f->on_button1_clicked();
        const QString written = f->tempPath;
        QCOMPARE(ui.urls.size(), 1);
        CResultForm::setReportWriter(QStringLiteral("AC"), [](const CReportContext &ctx) {
            CReportOutcome out;
            out.result = CReportOutcome::Failed;
            out.path = ctx.path;
            out.error = QStringLiteral("Диск заполнен");
            return out;
        });
        ui.setLenient(QMessageBox::Ok);
        f->on_button1_clicked();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка файла"));
        QVERIFY(ui.boxes()[0].text.endsWith(QStringLiteral(": Диск заполнен")));
        QCOMPARE(ui.urls.size(), 1);
        // "Закрыть" removes the workbook written last.
        QCOMPARE(f->tempPath, written);
        f->on_button3_clicked();
        QVERIFY(!QFileInfo::exists(written));
    }

    // A written workbook the desktop does not take: the user is told where
    // it lies.
    void viewThatCannotBeOpenedIsReported()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine line;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        ui.urlResult = false;
        ui.setLenient(QMessageBox::Ok);
        f->on_button1_clicked();
        QCOMPARE(ui.urls.size(), 1);
        QVERIFY(QFileInfo(f->tempPath).isFile());
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка файла"));
        QCOMPARE(ui.boxes()[0].text, QStringLiteral("Не удалось открыть файл ") + f->tempPath);
        const QString said = ManualWords::unquoted(ui.boxes()[0].title, ui.boxes()[0].text, f->tempPath,
                                                   {QStringLiteral("10-result.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A run the user interrupted, through the report button: what it cut
    // short has no melting time in the report (neither "Более"/"больше" nor
    // the time line), and the window does not list it as a result; what it
    // computed before stays. Alternating current: interrupted after the thin
    // rime of segment 2 melted, within the limit. Direct current: cycle 1
    // interrupted at its first step, cycle 2 computed.
    void interruptedRunReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("alternating current") << "AC";
        QTest::newRow("direct current") << "DC";
    }
    void interruptedRunReport()
    {
        QFETCH(QString, kind);
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        for (const char *name : {"Первый", "Второй", "Третий"}) {
            tSublineTableWidgetData row;
            row.name = QString::fromUtf8(name);
            p.w->newTask->listSubline << row;
        }
        p.w->configuration->config.maxTime = 90;
        const bool ac = kind == "AC";
        AcLine acLine;
        DcLine dcLine;
        QVERIFY(f->beginCalculation());
        p.prepare(kind);
        currentField(f)->clear();
        QString pressedAt;
        PressWhen press(button(f, 2), [&] {
            const bool now = !currentField(f)->text().isEmpty() && f->resultCount == (ac ? 1 : 0);
            if (now)
                pressedAt = currentField(f)->text();
            return now;
        });
        QVERIFY(ac ? acLine.run(f) : dcLine.runDC(f));
        f->endCalculation();
        QVERIFY(press.pressed);
        const QStringList l = lines(f);
        QCOMPARE(l.last(), kEnd);

        f->on_button1_clicked();
        const ReportBook book(f->tempPath);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QStringList texts;
        for (int row = 1; row < 80; ++row)
            for (const QString &c : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("G")})
                texts << book.text(c + QString::number(row));
        const QString cut = QStringLiteral("Расчет прерван");
        QStringList expectedList{QStringLiteral("Участок Первый содержит следующие ошибки:")};
        if (ac) {
            // Segment 2 melted and keeps its time; segment 1 was cut short.
            QVERIFY(acLine.rez.time[1] > 0);
            QCOMPARE(acLine.rez.time[0], 0.0);
            QCOMPARE(book.text(QStringLiteral("G15")), cut);
            QCOMPARE(book.number(QStringLiteral("G19")), acLine.rez.time[1]);
            QVERIFY2(l[0].startsWith(QStringLiteral("(Участок 2) Время плавки, минут: ")), qPrintable(l[0]));
            QCOMPARE(l[1], QStringLiteral("(Участок 1) Расчет прерван пользователем: время, минут: %1; Ток  плавки, ампер: %2")
                               .arg(timeField(f)->text())
                               .arg(acLine.rez.current[0], 0, 'f', 2));
            if (acLine.rez.current[0] > acLine.rez.maxCurrent[0])
                expectedList << QStringLiteral("- Ток плавки гололёда больше максимально допустимого тока провода.");
            expectedList << QStringLiteral("- Расчет прерван пользователем");
            QCOMPARE(book.textsDown(28), expectedList);
        } else {
            // Both iced segments were cut short in cycle 1; cycle 2 is computed.
            const TREZ_PG &rez = dcLine.rez;
            QCOMPARE(rez.cycles, 2);
            QCOMPARE(rez.time[0][0], -1.0);
            QCOMPARE(rez.time[0][1], -1.0);
            QVERIFY(rez.time[1][0] > 0 && rez.time[1][1] > 0);
            QCOMPARE(book.text(QStringLiteral("B51")), cut);
            QCOMPARE(book.text(QStringLiteral("D51")), cut);
            QCOMPARE(book.number(QStringLiteral("B57")), rez.time[1][0]);
            QCOMPARE(book.number(QStringLiteral("D57")), rez.time[1][1]);
            QVERIFY(rez.interrupted[0] && !rez.interrupted[1]);
            QCOMPARE(l[0], QStringLiteral("(Цикл 1) Расчет прерван пользователем: время, минут: 0; Ток  плавки, ампер: ") + pressedAt);
            QVERIFY2(l[1].startsWith(QStringLiteral("(Цикл 2) Время плавки, минут: ")), qPrintable(l[1]));
            expectedList << QStringLiteral("- Расчет прерван пользователем")
                         << QStringLiteral("Участок Второй содержит следующие ошибки:")
                         << QStringLiteral("- Расчет прерван пользователем");
            QCOMPARE(book.textsDown(58), expectedList);
        }
        for (const QString &text : texts) {
            QVERIFY2(!text.startsWith(QStringLiteral("Более")) && !text.startsWith(QStringLiteral("больше")),
                     qPrintable(text));
            QVERIFY2(!text.startsWith(QStringLiteral("- Время плавки")), qPrintable(text));
        }
    }

    // The report of a run with controlled rectifiers, through the report
    // button: its two sheets measure the regime of the same installations.
    // "Отчет" gives the steady regime, the loop at the bare-wire
    // temperatures cycle 1 ended with, and its powers add up to that loop's
    // voltage times the current; "Таблица" gives each minute's regime at the
    // loop voltage of that minute (the power the run's loop took), by the
    // same installations with their reactors and both substations.
    void controlledReportAgreesWithItsLoop_data()
    {
        QTest::addColumn<int>("k");
        QTest::newRow("one installation (cF_F10)") << 0;
        QTest::newRow("two installations at substation 1 (cF_F20)") << 1;
        QTest::newRow("two at each substation (cF_F22)") << 2;
    }
    void controlledReportAgreesWithItsLoop()
    {
        QFETCH(int, k);
        const ControlledReport &e = kControlledReports[k];
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        DcLine line;
        for (TPG &g : line.pg) {
            g.kind = g.kind2 = e.kind;
            g.U1 = 6;
            g.U2 = 6.6;
        }
        // The controlled run takes the settings' own; no melting transformer.
        p.w->configuration->config = line.cfg;
        p.w->raschet.Trans1 = tTYPE_Transformator();
        p.w->raschet.Trans2 = tTYPE_Transformator();
        p.prepare(QStringLiteral("UP"));
        QVERIFY(f->CalculationUPG(line.lin, line.n, line.pg, &line.rez, &line.poln, line.cfg, &f->powerP, &f->powerQ,
                                  &f->powerS));
        QVERIFY2(Report.listErrors.value(1).isEmpty(), qPrintable(Report.listErrors.value(1)));
        const double I = Report.listRegim1.value(1).Id;
        QVERIFY(EngineTest::near(I, e.I));
        QCOMPARE(f->powerP.size(), e.minutes);

        p.w->settingsTabPage->upgRun = true;
        f->on_button1_clicked();
        const ReportBook book(f->tempPath);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        // "Отчет": the loop voltage, and the melting's powers summed over
        // both substations (F to G stay empty with one).
        const double Ud = book.number(QStringLiteral("B9"));
        const double P = book.number(QStringLiteral("B12")) + book.number(QStringLiteral("E12"));
        const double Q = book.number(QStringLiteral("C12")) + book.number(QStringLiteral("F12"));
        const double S = book.number(QStringLiteral("D12")) + book.number(QStringLiteral("G12"));
        QVERIFY2(EngineTest::near(Ud, e.Ud), qPrintable(QString::number(Ud, 'g', 17)));
        QVERIFY2(EngineTest::near(P, Ud * I / 1000), qPrintable(QStringLiteral("%1 MW against %2 kV × %3 A").arg(P).arg(Ud).arg(I)));
        QVERIFY2(EngineTest::near(P, e.steady[0] / 1e6), qPrintable(QString::number(P, 'g', 17)));
        QVERIFY2(EngineTest::near(Q, e.steady[1] / 1e6), qPrintable(QString::number(Q, 'g', 17)));
        QVERIFY2(EngineTest::near(S, e.steady[2] / 1e6), qPrintable(QString::number(S, 'g', 17)));
        // "Таблица": rows 2 (entry 1) and the last, in MW, Mvar, MVA.
        const QString table = QStringLiteral("Таблица");
        const QList<QPair<int, const double *>> rows{{2, e.second}, {e.minutes, e.last}};
        for (const auto &row : rows) {
            for (int c = 0; c < 3; ++c) {
                const QString cell = QStringLiteral("%1%2").arg(QChar('B' + c)).arg(row.first);
                const double value = book.number(cell, table);
                QVERIFY2(EngineTest::near(value, row.second[c] / 1e6),
                         qPrintable(cell + QStringLiteral(": %1 instead of %2").arg(value, 0, 'g', 17).arg(row.second[c] / 1e6, 0, 'g', 17)));
            }
        }
    }

    // What the report reads besides the run: gathered when the user asks.
    void reportContext()
    {
        Program p;
        QVERIFY(p.ok());
        CResultForm *f = p.form();
        CRecordingUi ui;
        AcLine line;
        p.prepare(QStringLiteral("AC"));
        QVERIFY(line.run(f));
        CReportContext seen;
        CResultForm::setReportWriter(QStringLiteral("AC"), [&](const CReportContext &ctx) {
            seen = ctx;
            return CReportOutcome();
        });
        tSublineTableWidgetData row;
        row.name = QStringLiteral("Участок А");
        p.w->newTask->listSubline << row;
        p.w->raschet.lineVoltage = QStringLiteral("35");
        p.w->raschet.wightLoadIn.L = 250.5;
        p.w->raschet.wightLoadIn.f = 3.5;
        p.w->raschet.wightLoadOut << TWightLoadOut();
        p.w->configuration->config.maxTime = 90.5;
        p.w->settingsTabPage->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        p.w->interruptFlags[2] = 1;
        f->on_button1_clicked();
        QVERIFY2(seen.path.startsWith(QDir::current().absoluteFilePath(QStringLiteral("output/tmp"))), qPrintable(seen.path));
        // Nothing was written, so nothing is kept for "Закрыть" to remove.
        QVERIFY(f->tempPath.isEmpty());
        QCOMPARE(seen.lineVoltage, QStringLiteral("35"));
        QCOMPARE(seen.segmentNames, QStringList{QStringLiteral("Участок А")});
        QCOMPARE(seen.interruptFlags.size(), kInterruptFlagCount);
        QCOMPARE(seen.interruptFlags[2], 1);
        QCOMPARE(seen.maxTime, 90.5);
        QVERIFY(seen.mechanicalSheet);
        QCOMPARE(seen.spanLength, 250.5);
        QCOMPARE(seen.sag, 3.5);
        QCOMPARE(seen.wightLoadOut.size(), 1);
        QVERIFY(ui.urls.isEmpty());
    }
};

QTEST_MAIN(TestResultForm)
#include "test_resultform.moc"
