// The automatic choice and the combined melting, end to end on the built
// database: the schemes picked in their choosers as a user picks them, the
// runs through the result window, what they leave in Report and the
// workbooks of their reports.

#include "database/cconfiguration.h"
#include "engine/craspg.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/calculationpages.h"
#include "tests/support/recordingsink.h"
#include "tests/support/recordingui.h"
#include "tests/support/reportbook.h"
#include "tests/support/resultwindow.h"
#include "tests/support/workpages.h"
#include "workspace/ccheckautospg.h"
#include "workspace/ccheckcombospg.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <cmath>

using namespace ResultWindow;

namespace {

const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kAutomatic = QStringLiteral("Автоматический выбор схемы плавки");
const QString kCombined = QStringLiteral("Комбинированная плавка");
const QString kNormal = QStringLiteral("Нормальные условия охлаждения");
const QString kWorst = QStringLiteral("Наихудшие условия охлаждения");
const QString kEnd = QStringLiteral("---------- Расчет линии окончен ----------");
const QString kNoTransformer1 = CalculationPages::kNoTransformer1;
const QString kNoTransformer2 = CalculationPages::kNoTransformer2;
const QString kSupplyTitle = CalculationPages::kSupplyTitle;
// Lengths of the two segments of the seeded line, km.
const double kLengths[2] = {15.7, 22.4};

struct Runs : CalculationPages
{
    // The seeded line with its melting weather and ice as page 1 gives them.
    void line()
    {
        chooseLine(kEastNorth);
        ice({4, 3});
        conf()->openXls = false;
    }
    // The automatic list with these schemes ticked and saved.
    void automatic(const QStringList &codes)
    {
        line();
        pick("typeschemeComboBox", kDirect);
        pick("schemeComboBox", kAutomatic);
        QTableWidget *t = child<QTableWidget>(w->checkAutoSPG, "AutoSchem");
        for (int k = 2; k < scheme()->listScheme.size(); ++k)
            if (codes.contains(scheme()->listScheme[k].name))
                t->item(k - 2, 0)->setCheckState(Qt::Checked);
        child<QPushButton>(w->checkAutoSPG, "SaveButton")->click();
        directCurrentFields();
    }
    // The pair picked in the combined chooser and saved.
    void combined(const QString &type, const QString &first, const QString &second)
    {
        line();
        pick("typeschemeComboBox", type);
        pickPair(first, second);
    }
    void transformers()
    {
        w->raschet.Trans1.id = 3;
        w->raschet.Trans2.id = 3;
    }
    // The report the user views, read back.
    ReportBook view()
    {
        const int before = ui.urls.size();
        button(result(), 1)->click();
        if (ui.urls.size() != before + 1)
            return ReportBook(QString());
        return ReportBook(ui.urls.last().toLocalFile());
    }
};

// The alternating-current results of the engine for these records.
TREZ_PG_AC engineRun(const QList<TULin> &records, TPG pg, int kind, int kind2, const TConfig &config)
{
    TULin lin[kMaxLineSegments];
    TPG pgs[kMaxLineSegments];
    const int n = records.size();
    pg.kind = kind;
    pg.kind2 = kind2;
    for (int k = 0; k < n; ++k) {
        lin[k] = records[k];
        pgs[k] = pg;
    }
    TREZ_PG_AC out;
    CRasPG engine;
    engine.RasCxPG(lin, n, pgs, out.time, out.temp, out.current, out.iceCurrent, out.maxCurrent, out.P, out.Q, out.S,
                   config, nullptr);
    return out;
}

} // namespace

class TestVariantRuns : public QObject
{
    Q_OBJECT

private slots:
    void init() { Report = CReport(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    // Two ticked schemes, each under both cooling regimes, uncontrolled
    // then controlled; the given current is not used and stays off.
    void automaticChoiceOfTwoSchemes()
    {
        Runs p;
        QVERIFY(p.ok());
        p.automatic({QStringLiteral("cF_F10"), QStringLiteral("cF_F11")});
        p.check("currentSetCheckBox")->setChecked(true);
        p.field("currentSetFusionTextBox")->setText(QStringLiteral("700,5"));
        // One box per ticked scheme, with that scheme's transformers.
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kNoTransformer1);
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       kNoTransformer1 + QStringLiteral("\n") + kNoTransformer2);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);

        QCOMPARE(p.w->calcKind, QStringLiteral("AUTO"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(Report.listRezPG.size(), 8);
        QCOMPARE(Report.listRezPGPoln.size(), 8);
        QCOMPARE(Report.listRegim1.size(), 8);
        QCOMPARE(Report.listRegim2.size(), 8);
        QCOMPARE(Report.listErrors.size(), 8);
        QVERIFY(Report.listRezPGAC.isEmpty());
        const QString f10 = TestDb::scalar(QStringLiteral("SELECT description FROM SCHEME WHERE name = 'cF_F10'"));
        const QString f11 = TestDb::scalar(QStringLiteral("SELECT description FROM SCHEME WHERE name = 'cF_F11'"));
        QCOMPARE(Report.listNames, (QList<QString>{"cF_F10", f10, "cF_F11", f11}));
        QCOMPARE(Report.listTULin.size(), 2);
        for (const QList<TULin> &records : Report.listTULin) {
            QCOMPARE(records.size(), 4);
            for (int k = 0; k < 4; ++k) {
                const TULin &s = records[k];
                const bool normal = k < 2;
                QCOMPARE(s.length, kLengths[k % 2]);
                QCOMPARE(s.T, normal ? -5.0 : 0.0);
                QCOMPARE(s.Vv, normal ? 5.0 : 2.0);
                QCOMPARE(s.Ang, normal ? 90.0 : 0.0);
                QVERIFY(std::fabs(s.Lgu - (normal ? 0.1 : 0.9) * kLengths[k % 2]) < 1e-12);
                // The ice of page 1 stays.
                QCOMPARE(s.bg, 1.5);
                QCOMPARE(s.gamma, 0.5);
                QCOMPARE(s.beta, 0.00403);
            }
        }
        // Per variant: zero regime and empty message for the uncontrolled
        // entries, computed for the controlled ones.
        for (int e = 0; e < 8; ++e) {
            if (e % 2 == 0) {
                QCOMPARE(Report.listRegim1[e].P, 0.0);
                QCOMPARE(Report.listErrors[e], QString());
            } else {
                QVERIFY(Report.listRegim1[e].P != 0 || !Report.listErrors[e].isEmpty());
            }
            // The controlled result differs from the uncontrolled one.
            if (e % 2 == 1)
                QVERIFY(Report.listRezPG[e].time[0][0] != Report.listRezPG[e - 1].time[0][0]
                        || Report.listRezPG[e].pSteady != Report.listRezPG[e - 1].pSteady);
        }
        // Worst cooling melts more slowly than normal cooling.
        QVERIFY(Report.listRezPG[2].time[0][1] > Report.listRezPG[0].time[0][1]
                || Report.listRezPG[2].time[0][1] == -1);
        // Phase-phase schemes melt in two cycles.
        QCOMPARE(Report.listRezPG[0].cycles, 2);
        QCOMPARE(Report.listRezPG[7].cycles, 2);

        const QStringList shown = lines(p.result());
        QCOMPARE(shown.count(QStringLiteral("Схема плавки: ") + f10), 1);
        QCOMPARE(shown.count(QStringLiteral("Схема плавки: ") + f11), 1);
        QCOMPARE(shown.count(kNormal), 2);
        QCOMPARE(shown.count(kWorst), 2);
        QVERIFY(shown.indexOf(kNormal) < shown.indexOf(kWorst));
        QCOMPARE(caption(p.result())->text(), QStringLiteral("По циклам:"));
        // Every pass under its scheme, cooling regime and rectifiers, with
        // its two cycles numbered from 1; the supply messages in between.
        QStringList headings, expectedHeadings;
        int cycle = 0;
        for (const QString &line : shown) {
            if (line.startsWith(QStringLiteral("(Цикл "))) {
                QVERIFY2(line.startsWith(QStringLiteral("(Цикл %1) Время плавки, минут: ").arg(++cycle)), qPrintable(line));
            } else if (line == kEnd) {
                QCOMPARE(cycle, 2);
                cycle = 0;
            } else if (!Report.listErrors.contains(line)) {
                headings << line;
            }
        }
        for (const QString &scheme : {f10, f11}) {
            expectedHeadings << QStringLiteral("Схема плавки: ") + scheme;
            for (const QString &regime : {kNormal, kWorst})
                expectedHeadings << regime << QStringLiteral("Неуправляемая ВУ:") << QStringLiteral("Управляемая ВУ:");
        }
        QCOMPARE(headings, expectedHeadings);

        // The given current is off after the choice, whatever the box says.
        QVERIFY(p.check("currentSetCheckBox")->isChecked());
        QVERIFY(!p.conf()->config.givenCurrentMode);
        QCOMPARE(p.conf()->config.givenCurrent, 0.0);
        QCOMPARE(p.result()->segCount, 2);
        QCOMPARE(p.result()->runPG, p.settings()->arrPG);

        // Its report: the summary and a sheet per scheme.
        const ReportBook book = p.view();
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), (QStringList{"Отчет", "cF_F10", "cF_F11"}));
        QCOMPARE(book.active(), QStringLiteral("Отчет"));
        QCOMPARE(book.text(QStringLiteral("B4")), f10);
        QCOMPARE(book.text(QStringLiteral("G9")), QStringLiteral("cF_F11"));
        QCOMPARE(book.text(QStringLiteral("B7"), QStringLiteral("cF_F11")), f11);
        QCOMPARE(book.text(QStringLiteral("A3"), QStringLiteral("cF_F10")),
                 QStringLiteral("Неуправляемая ВУ, нормальные условия охлаждения провода"));
        // A variant the run left unmelted within the maximal time (a -1 in
        // any cycle) fails the requirements and is never the shortest.
        int beyond = 0;
        for (int e = 0; e < 8; ++e) {
            const TREZ_PG &r = Report.listRezPG[e];
            bool unmelted = false;
            for (int c = 0; c < r.cycles; ++c)
                for (int i = 0; i < 2; ++i)
                    unmelted = unmelted || r.time[c][i] == -1;
            if (!unmelted || !Report.listErrors.value(e).isEmpty())
                continue;
            ++beyond;
            const int row = 5 + 5 * (e / 4) + e % 4;
            QVERIFY2(book.text(QStringLiteral("B%1").arg(row)).startsWith(QStringLiteral("Более ")), qPrintable(QString::number(row)));
            QCOMPARE(book.text(QStringLiteral("D%1").arg(row)), QStringLiteral("Не соответствует требованиям"));
        }
        // This line's ice outlasts the maximal time in most variants.
        QVERIFY(beyond > 0);

        // A single run afterwards takes the given current again.
        p.ui.reset();
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(QStringLiteral("10.5"));
        p.transformers();
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.w->calcKind, QStringLiteral("AC"));
        QVERIFY(p.conf()->config.givenCurrentMode);
        QCOMPARE(p.settings()->arrCurrent[0], 700.5);
    }

    // Nothing ticked: refused, nothing computed, no window; the results of
    // the run before stay for their report.
    void automaticChoiceOfNothing()
    {
        Runs p;
        QVERIFY(p.ok());
        p.automatic({});
        for (int k = 2; k < p.scheme()->listScheme.size(); ++k)
            QCOMPARE(p.scheme()->listScheme[k].checked1, 0);
        Report.listRezPGAC << TREZ_PG_AC();
        Report.listNames << QStringLiteral("старое");
        p.conf()->openXls = true;
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(Report.listNames, QStringList{QStringLiteral("старое")});
        QCOMPARE(Report.listRezPGAC.size(), 1);
        QVERIFY(lines(p.result()).isEmpty());
        // Nothing ran, so nothing is opened.
        QVERIFY(p.ui.urls.isEmpty());
    }

    // A press the engine would refuse (a segment without wires, a time step
    // of 0) is refused before anything runs: one box with the reason, no
    // result window, nothing to report; an automatic choice of no scheme
    // too.
    void refusedBeforeTheRunOpensNoResultWindow_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("refusal");
        const QString wires = QStringLiteral("Участок 2: число проводов в фазе должно быть больше нуля");
        QTest::newRow("alternating current") << "AC" << wires;
        QTest::newRow("ground wires") << "TR" << wires;
        QTest::newRow("direct current") << "DC" << wires;
        QTest::newRow("controlled rectifiers") << "UP" << wires;
        QTest::newRow("automatic choice") << "AUTO" << wires;
        QTest::newRow("combined, direct current") << "COMBO DC" << wires;
        QTest::newRow("combined, alternating current") << "COMBO AC" << wires;
        QTest::newRow("automatic choice of nothing") << "AUTO none" << "Не выбраны схемы плавки";
        QTest::newRow("a time step of 0") << "AC step"
                                          << "Точность расчета (шаг по времени) должна быть больше нуля";
    }
    void refusedBeforeTheRunOpensNoResultWindow()
    {
        QFETCH(QString, run);
        QFETCH(QString, refusal);
        Runs p;
        QVERIFY(p.ok());
        if (run.startsWith(QLatin1String("AUTO"))) {
            p.automatic(run == QLatin1String("AUTO") ? QStringList{"cF_F10", "cF_F11"} : QStringList());
        } else if (run == QLatin1String("COMBO DC")) {
            p.combined(kDirect, QStringLiteral("cF_F10"), QStringLiteral("cF_2F10"));
        } else if (run == QLatin1String("COMBO AC")) {
            p.combined(kAlternating, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"));
        } else if (run == QLatin1String("TR")) {
            p.chooseLine(QStringLiteral("Восточная-Северная Трос"));
            p.ice({4, 3});
            p.conf()->openXls = false;
            p.pick("typeschemeComboBox", QStringLiteral("Трос"));
            p.pick("schemeComboBox", QStringLiteral("Трос-земля переменный ток (плавка на линейном напряжении)"));
        } else if (run.startsWith(QLatin1String("AC"))) {
            p.line();
            p.pick("typeschemeComboBox", kAlternating);
            p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        } else {
            p.line();
            p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), run == QLatin1String("UP"));
            p.pick("typeschemeComboBox", kDirect);
            p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
            p.directCurrentFields();
        }
        p.transformers();
        if (run == QLatin1String("AC step"))
            p.conf()->config.presision = 0;
        else if (run != QLatin1String("AUTO none"))
            p.w->newTask->listSubline[1].p_count = run == QLatin1String("DC") ? -2 : 0;
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), refusal);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!p.result()->isVisible());
        QVERIFY(p.ui.urls.isEmpty());
        // Nothing runs: «Рассчитать» is there for the next press.
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
        QVERIFY(!p.result()->calculating());
    }

    // "Закрыть" in the first variant ends the whole choice; so does closing
    // the window from its title bar, which would otherwise leave the choice
    // running behind a hidden window with the pages open to changes.
    void closeEndsTheChoice_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Закрыть") << false;
        QTest::newRow("title bar") << true;
    }
    void closeEndsTheChoice()
    {
        QFETCH(bool, titleBar);
        Runs p;
        QVERIFY(p.ok());
        p.automatic({QStringLiteral("cF_F10"), QStringLiteral("cF_F20")});
        p.transformers();
        p.conf()->openXls = true;
        CResultForm *f = p.result();
        // During the controlled pass of the first variant.
        const auto close = [f, titleBar] {
            if (titleBar)
                f->close();
            else
                button(f, 3)->click();
        };
        PressWhen press(close, [] { return Report.listRezPG.size() == 1; });
        p.start();
        QVERIFY(press.pressed);
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!f->isVisible());
        QCOMPARE(Report.listRezPG.size(), 1);
        QVERIFY(Report.listNames.isEmpty());
        QVERIFY(Report.listTULin.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());
        const QStringList shown = lines(f);
        QVERIFY(!shown.contains(kWorst));
        QCOMPARE(shown.filter(QStringLiteral("Схема плавки: ")).size(), 1);
        QVERIFY(p.ui.urls.isEmpty());
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        // The next start runs again.
        p.start();
        QCOMPARE(Report.listRezPG.size(), 8);
        QCOMPARE(p.ui.urls.size(), 1);
    }

    // No pair, or a pair page 2 no longer shows: the rectifier box and
    // another line take the page back to no type, and without it an
    // alternating-current pair would run as direct current.
    void noPairChosen_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("none saved") << QString();
        QTest::newRow("rectifier box after an AC pair") << kAlternating;
        QTest::newRow("line chosen again after a DC pair") << kDirect;
        // The automatic choice is refused the same way.
        QTest::newRow("rectifier box after an automatic choice") << "auto-box";
        QTest::newRow("line chosen again after an automatic choice") << "auto-line";
    }
    void noPairChosen()
    {
        QFETCH(QString, kept);
        Runs p;
        QVERIFY(p.ok());
        if (kept.isEmpty()) {
            p.line();
            p.pick("typeschemeComboBox", kDirect);
            p.pick("schemeComboBox", kCombined);
            p.w->checkComboSPG->hide();
            QCOMPARE(p.w->raschet.scheme1.scheme_id, -1);
        } else if (kept.startsWith(QLatin1String("auto"))) {
            p.automatic({QStringLiteral("cF_F10"), QStringLiteral("cF_2F10")});
            if (kept == QLatin1String("auto-box")) {
                p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
                p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), false);
            } else {
                p.line();
            }
            QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
            QVERIFY(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty());
        } else if (kept == kAlternating) {
            p.combined(kAlternating, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"));
            p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
        } else {
            p.combined(kDirect, QStringLiteral("cF_F10"), QStringLiteral("cF_2F10"));
            p.line();
        }
        if (!kept.isEmpty() && !kept.startsWith(QLatin1String("auto"))) {
            // The pair is still held, but the page shows no type.
            QVERIFY(p.w->raschet.scheme1.scheme_id > 0 && p.w->raschet.scheme2.scheme_id > 0);
            QVERIFY(p.scheme()->GetComboBoxText(QStringLiteral("typeschemeComboBox")).isEmpty());
        }
        p.w->calcKind = QStringLiteral("DC");
        Report.listRezPG << TREZ_PG();
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.w->calcKind, QStringLiteral("DC"));
        QCOMPARE(Report.listRezPG.size(), 1);
        QVERIFY(!p.result()->isVisible());
    }

    // The alternating-current pair: two passes, the first with the first
    // scheme and the second as second kind, the second with the second
    // scheme as both.
    void alternatingCurrentPair()
    {
        Runs p;
        QVERIFY(p.ok());
        p.combined(kAlternating, QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"));
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(QStringLiteral("10.5"));
        p.transformers();
        p.conf()->config.stopAt240 = false;
        // What the window said it lists when each line came.
        QStringList said;
        QListWidget *shownList = list(p.result());
        QObject::connect(shownList->model(), &QAbstractItemModel::rowsInserted, shownList, [&](const QModelIndex &, int row) {
            const QString text = shownList->model()->index(row, 0).data().toString();
            if (text.startsWith(QLatin1Char('(')))
                said << caption(p.result())->text() + QLatin1Char('|') + button(p.result(), 2)->text();
        });
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(said.size() >= 4);
        QCOMPARE(said.count(QStringLiteral("По участкам:|Прервать\nрасчет")), said.size());

        QCOMPARE(p.w->calcKind, QStringLiteral("COMBO"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_AC"));
        QVERIFY(p.conf()->config.stopAt240);
        QCOMPARE(Report.listRezPGAC.size(), 2);
        QCOMPARE(Report.listTULin.size(), 2);
        const QString d1 = p.w->raschet.scheme1.description, d2 = p.w->raschet.scheme2.description;
        QCOMPARE(Report.listNames, (QList<QString>{"c2FKz", d1, "cF_ZY", d2}));
        QVERIFY(Report.listRezPG.isEmpty() && Report.listRegim1.isEmpty() && Report.listErrors.isEmpty());

        // Each pass's X_уд is that of its scheme.
        const QList<TULin> &first = Report.listTULin[0], &second = Report.listTULin[1];
        QCOMPARE(first.size(), 2);
        QVERIFY(first[0].Xyd > 0 && second[0].Xyd > 0 && first[0].Xyd != second[0].Xyd);
        QCOMPARE(second[1].Xyd, p.settings()->listXud[1].xud);
        // The kinds each pass ran with, by the results the engine gives.
        const TPG &last = p.settings()->arrPG[0];
        QCOMPARE(last.kind, int(CRasPG::cF_ZY));
        QCOMPARE(last.kind2, int(CRasPG::cF_ZY));
        const TConfig cfg = p.conf()->config;
        const TREZ_PG_AC pass0 = engineRun(first, last, CRasPG::c2FKz, CRasPG::cF_ZY, cfg);
        const TREZ_PG_AC pass1 = engineRun(second, last, CRasPG::cF_ZY, CRasPG::cF_ZY, cfg);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(Report.listRezPGAC[0].current[k], pass0.current[k]);
            QCOMPARE(Report.listRezPGAC[0].time[k], pass0.time[k]);
            QCOMPARE(Report.listRezPGAC[1].current[k], pass1.current[k]);
            // The second scheme has no supply power: none is carried over
            // from the first pass.
            QCOMPARE(Report.listRezPGAC[1].S[k], 0.0);
            QCOMPARE(Report.listRezPGAC[1].P[k], pass1.P[k]);
            QVERIFY(Report.listRezPGAC[0].S[k] > 0);
            QCOMPARE(Report.listRezPGAC[0].S[k], pass0.S[k]);
            QCOMPARE(Report.listRezPGAC[1].time[k], p.settings()->arrTime[k]);
        }
        QVERIFY(Report.listRezPGAC[0].current[0] != Report.listRezPGAC[1].current[0]);
        // Beyond n the pass's arrays stay zero.
        QCOMPARE(Report.listRezPGAC[0].time[2], 0.0);
        // Both passes stay in the list, each under its own scheme and with
        // its segments by their numbers in the line.
        const QStringList shown = lines(p.result());
        const int secondPass = shown.indexOf(QStringLiteral("Схема плавки: ") + d2);
        QCOMPARE(shown.first(), QStringLiteral("Схема плавки: ") + d1);
        QVERIFY(secondPass > 0);
        const QStringList passes[2] = {shown.mid(1, secondPass - 1), shown.mid(secondPass + 1)};
        for (int pass = 0; pass < 2; ++pass) {
            // Here every segment is still iced at the maximal time; what
            // melts before the end of the run is listed with its time.
            for (int k = 0; k < 2; ++k) {
                const double time = Report.listRezPGAC[pass].time[k];
                QCOMPARE(passes[pass].count(QStringLiteral("(Участок %1) Время плавки более 120 минут").arg(k + 1)), 1);
                QCOMPARE(passes[pass].filter(QStringLiteral("(Участок %1) Время плавки, минут: %2;")
                                                 .arg(k + 1)
                                                 .arg(qRound(time)))
                             .size(),
                         time > 0 ? 1 : 0);
            }
            QCOMPARE(passes[pass].last(), kEnd);
        }
        QVERIFY(Report.listRezPGAC[0].time[0] > 0);
        QCOMPARE(caption(p.result())->text(), QStringLiteral("По участкам:"));

        // The report: both passes side by side.
        const ReportBook book = p.view();
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(QStringLiteral("D5")), d1);
        QCOMPARE(book.text(QStringLiteral("M5")), d2);
        QCOMPARE(book.text(QStringLiteral("D4")), kCombined);
        QVERIFY(!book.has(QStringLiteral("A9")));
        QCOMPARE(book.text(QStringLiteral("J9")), QStringLiteral("R заз1,Ом: "));
        QCOMPARE(book.number(QStringLiteral("C15")), Report.listRezPGAC[0].current[0]);
        QCOMPARE(book.number(QStringLiteral("L15")), Report.listRezPGAC[1].current[0]);
    }

    // An interrupt in the first pass reaches the report of both passes as
    // its note; only the first pass has no time of those segments.
    void interruptInTheFirstPass()
    {
        Runs p;
        QVERIFY(p.ok());
        p.combined(kAlternating, QStringLiteral("c2FKz"), QStringLiteral("cF_ZD"));
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(QStringLiteral("10.5"));
        p.transformers();
        p.w->interruptFlags[5] = 1;
        CResultForm *f = p.result();
        currentField(f)->clear();
        PressWhen press(button(f, 2), [&] { return Report.listRezPGAC.isEmpty() && !currentField(f)->text().isEmpty(); });
        p.start();
        QVERIFY(press.pressed);
        QCOMPARE(Report.listRezPGAC.size(), 2);
        QCOMPARE(p.flagged(), (QList<int>{1, 2}));
        QCOMPARE(Report.listRezPGAC[0].time[0], 0.0);
        QVERIFY(Report.listRezPGAC[1].time[0] > 0);
        QVERIFY(Report.listRezPGAC[0].interrupted[0] && Report.listRezPGAC[0].interrupted[1]);
        QVERIFY(!Report.listRezPGAC[1].interrupted[0] && !Report.listRezPGAC[1].interrupted[1]);
        const ReportBook book = p.view();
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(QStringLiteral("G15")), QStringLiteral("Расчет прерван"));
        QCOMPARE(book.text(QStringLiteral("G19")), QStringLiteral("Расчет прерван"));
        QVERIFY(book.text(QStringLiteral("P15")) != QStringLiteral("Расчет прерван"));
        QVERIFY(book.textsDown(24).contains(QStringLiteral("- Расчет прерван пользователем")));
        QVERIFY(book.textsDown(24, QStringLiteral("J")).contains(QStringLiteral("- Расчет прерван пользователем")));
        KALIMAR_VERIFY_UI(p.ui);
    }

    // The direct-current pair in one pass, with and without rectifiers,
    // and its report.
    void directCurrentPair_data()
    {
        QTest::addColumn<bool>("rectifiers");
        QTest::newRow("without rectifiers") << false;
        QTest::newRow("with rectifiers") << true;
    }
    void directCurrentPair()
    {
        QFETCH(bool, rectifiers);
        Runs p;
        QVERIFY(p.ok());
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), rectifiers);
        p.combined(kDirect, QStringLiteral("cF_F10"), QStringLiteral("cF_2F10"));
        p.directCurrentFields();
        Report.listRezPGAC << TREZ_PG_AC();
        p.ui.setLenient(QMessageBox::Ok);
        p.start();
        // The final box repeats the warnings and adds the supply messages.
        QString expected = kNoTransformer1;
        for (const QString &m : qAsConst(Report.listErrors))
            expected += m;
        const QList<CRecordingUi::Call> boxes = p.ui.boxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].title, QStringLiteral("Внимание"));
        QCOMPARE(boxes[0].text, kNoTransformer1);
        QCOMPARE(boxes[1].title, kSupplyTitle);
        QCOMPARE(boxes[1].text, expected);

        QCOMPARE(p.w->calcKind, QStringLiteral("cCombo_DC"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QCOMPARE(p.settings()->upgRun, rectifiers);
        QCOMPARE(Report.listRezPG.size(), rectifiers ? 2 : 1);
        QCOMPARE(Report.listRezPGPoln.size(), rectifiers ? 2 : 1);
        QVERIFY(Report.listRezPGAC.isEmpty());
        QVERIFY(Report.listNames.isEmpty());
        QCOMPARE(Report.listTULin.size(), 1);
        QCOMPARE(Report.listTULin[0].size(), 2);
        QCOMPARE(Report.listTULin[0][0].T, -2.0);
        QCOMPARE(Report.listTULin[0][1].Lgu, 3.0);
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listRegim1[0].P, 0.0);
        QCOMPARE(Report.listRegim1[1].P != 0.0, rectifiers);
        QCOMPARE(Report.listErrors.size(), rectifiers ? 2 : 0);
        // The engine ran the combined melting of the pair: the first scheme,
        // then the second, whose kind the records hold afterwards.
        TPG pg = p.settings()->arrPG[1];
        QCOMPARE(pg.kind2, int(CRasPG::cF_2F10));
        QCOMPARE(pg.kind, int(CRasPG::cF_2F10));
        TULin lin[2] = {Report.listTULin[0][0], Report.listTULin[0][1]};
        pg.kind = CRasPG::cF_F10;
        TPG pgs[2] = {pg, pg};
        CSilentSink combo(QStringLiteral("COMBO"));
        CRasPG engine;
        engine.setProgressSink(&combo);
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(engine.RasTRp(lin, 2, pgs, &rez, &poln, p.conf()->config));
        QCOMPARE(Report.listRezPG[0].cycles, rez.cycles);
        for (int c = 0; c < rez.cycles; ++c)
            QCOMPARE(Report.listRezPG[0].time[c][1], rez.time[c][1]);
        const QString pair = QStringLiteral("Схема плавки: %1 + %2")
                                 .arg(p.w->raschet.scheme1.description, p.w->raschet.scheme2.description);
        QCOMPARE(lines(p.result()).first(), pair);

        // The report of the pair, end to end.
        const ReportBook book = p.view();
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.sheets(), QStringList{QStringLiteral("Отчет")});
        QCOMPARE(book.text(QStringLiteral("A2")), QStringLiteral("ВЛ 110 кВ ") + kEastNorth);
        QCOMPARE(book.text(QStringLiteral("B7")), kCombined);
        QCOMPARE(book.number(QStringLiteral("B5")), kLengths[0] + kLengths[1]);
        QCOMPARE(book.number(QStringLiteral("B6")), 7.0);
        QCOMPARE(book.text(QStringLiteral("B17")), p.w->raschet.scheme1.description);
    }
};

QTEST_MAIN(TestVariantRuns)
#include "test_variantruns.moc"
