#include "archive/carchivetaskform.h"
#include "archive/cloadarchivetask_adddata.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "task/cnewtask.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"
#include "workspace/cxydform.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kManual = QStringLiteral("Ручной выбор параметров опоры");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kWarning = QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                        "Проверьте восстановленные из архива параметры расчета.");
const QString kDefaultTower = QStringLiteral("0;9;5.39;8.6");
// Line 4's three segments in the order of their ids.
const QString kSegments = QStringLiteral("1:4;30;5;1;0.9;-4;|2:4;30;5;1;0.9;-4;|24:4;30;5;1;0.9;-4;|");

// Scheme ids of the seed rows.
const int kF_F10 = 1;   // direct current
const int kC3FKz = 13;  // alternating current
const int kAuto = 38;   // cAuto_DC
const int kComboAC = 40;

// An archived calculation of line 4 (220 kV) with the three-phase short
// circuit and the hand-typed default tower; tests change what they look at.
tTask archivedRow()
{
    tTask t;
    t.l_id = 4;
    t.l_segment = kSegments;
    t.scheme_id = kC3FKz;
    t.opory = kDefaultTower;
    t.vlt_id = 5;
    t.culc_rezalt = QStringLiteral("notsave");
    t.data_calc = QDateTime(QDate(2024, 1, 1), QTime(10, 0));
    t.user_who_calc = QStringLiteral("тест");
    t.Interface = QStringLiteral("0");
    return t;
}

int store(const tTask &t)
{
    QString error;
    const int id = ArchiveTask::insert(t, &error);
    if (id == 0)
        qFatal("archive row refused: %s", qPrintable(error));
    return id;
}

QString storedOpory(int id)
{
    return TestDb::scalar(QStringLiteral("SELECT opory FROM TASK WHERE task_id = $1"), {QString::number(id)});
}

// The recording seam with a look at the program at the moment a box comes.
struct WatchingUi : CRecordingUi
{
    std::function<void()> atBox;
    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (atBox)
            atBox();
        return CRecordingUi::message(kind, parent, title, text, buttons, defaultButton);
    }
};

// The work pages with the archive window's repeat and the tower dialog.
struct Repeat : WorkPages
{
    CarchiveTaskForm *archive() const { return w->archiveTaskForm; }
    CLoadArchiveTask_AddData *dialog() const { return w->loadArchiveTask_AddData; }
    QComboBox *dialogBox() const { return child<QComboBox>(dialog(), "OporaComboBox"); }

    // "Повторить" of the row; the closing warning is expected.
    void repeat(CRecordingUi &ui, int id) const
    {
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        archive()->show();
        archive()->RepeatTask(QString::number(id));
    }

    // The next tower dialog is answered with these entries, one after the
    // other, then "OK".
    static void answerDialog(CRecordingUi &ui, const QStringList &entries)
    {
        ui.answerExec([entries](QDialog *d) {
            auto *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
            for (const QString &entry : entries) {
                const int index = box->findText(entry);
                if (index < 0)
                    qFatal("no entry %s", qPrintable(entry));
                box->setCurrentIndex(index);
            }
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
    }

    QString fieldText(const char *name) const { return field(name)->text(); }
    bool upg() const { return child<QCheckBox>(scheme(), "UPGCheckBox")->isChecked(); }
    QString caption() const { return child<QLabel>(settings(), "label28")->text(); }
    QString tower() const { return box("OporaComboBox")->currentText(); }
    QString distances() const
    {
        const tTYPE_Opory &o = w->raschet.Opora;
        return QStringLiteral("%1|%2|%3|%4").arg(o.id).arg(o.ab).arg(o.bc).arg(o.ca);
    }
    static QStringList flagged(const QList<tSCHEME> &schemes, int tSCHEME::*flag)
    {
        QStringList out;
        for (const tSCHEME &s : schemes)
            if (s.*flag == 1)
                out << s.name;
        return out;
    }
};

// Position of a tower type in the configuration's list; -1 when absent.
int towerPosition(const QList<tTYPE_Opory> &towers, int id)
{
    for (int k = 0; k < towers.size(); ++k)
        if (towers.at(k).id == id)
            return k;
    return -1;
}

} // namespace

// The repeat of an archived calculation: the parameter page and the scheme
// page restored from the TASK row, the chain of the archive window and the
// tower dialog of rows without a tower.
class TestArchiveRepeat : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    // The rectifier box from Interface, or from i_pt when Interface is empty.
    void rectifierBox_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1, no current") << "1" << 0.0 << true;
        QTest::newRow("empty, 450 A") << "" << 450.0 << true;
        QTest::newRow("empty, no current") << "" << 0.0 << false;
        QTest::newRow("0, 450 A") << "0" << 450.0 << false;
        QTest::newRow("0;1") << "0;1" << 0.0 << false;
    }
    void rectifierBox()
    {
        QFETCH(QString, interface);
        QFETCH(double, current);
        QFETCH(bool, ticked);
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.scheme_id = kF_F10;
        t.Interface = interface;
        t.i_pt = current;
        const int id = store(t);
        p.repeat(ui, id);
        QCOMPARE(p.upg(), ticked);
        QCOMPARE(p.fieldText("currentUPGTextBox"), Text::num(current));
        QCOMPARE(p.field("currentUPGTextBox")->isEnabled(), ticked);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("typeschemeComboBox")), kDirect);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")),
                 QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cF_F10"));
        QCOMPARE(p.settings()->schemeId, kF_F10);
        KALIMAR_VERIFY_UI(ui);
    }

    // The parameter page alone: the twelve fields and the given current
    // whole, as they were typed, X_уд by position.
    void parameterPageFields()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        // A fourth segment that the archived X_уд do not reach.
        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                         "VALUES ('Западная-Отпайка', 4, 5, 1, 1)")));
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        const QString fourth = p.xud().at(3);
        QVERIFY(fourth != QStringLiteral("0.00000"));

        tTask t = archivedRow();
        t.Xsys1 = 1.5;
        t.Xsys2 = 2.25;
        t.Rsys1 = 0.123456789;
        t.Rsys2 = 4;
        t.Rzaz1 = 5;
        t.Rzaz2 = 6;
        t.Rzem = 7;
        t.Upg1 = 220;
        t.Upg2 = 110;
        t.Xpeak1 = 10.5;
        t.Xpeak2 = 11;
        t.i_pt = 450;
        t.currentFusion = 1200.12345;
        // The second item with a decimal comma; the wire type ids are not compared.
        t.Xyd = QStringLiteral("99-0.5;99-0,425;99-0.4123456;");
        p.w->raschet.task_id = store(t);
        p.settings()->LoadArchiveTask();

        QStringList shown;
        for (const char *name : {"xSys1TextBox", "xSys2TextBox", "rSys1TextBox", "rSys2TextBox", "rZaz1TextBox",
                                 "rZaz2TextBox", "rUdTextBox", "uLin1TextBox", "uLin2TextBox", "xReak1TextBox",
                                 "xReak2TextBox", "currentUPGTextBox", "currentSetFusionTextBox"})
            shown << p.fieldText(name);
        QCOMPARE(shown, QStringList({"1.5", "2.25", "0.123456789", "4", "5", "6", "7", "220", "110", "10.5", "11",
                                     "450", "1200.12345"}));
        QVERIFY(p.settings()->GetChecked(QStringLiteral("currentSetCheckBox")));
        QVERIFY(p.field("currentSetFusionTextBox")->isEnabled());
        QCOMPARE(p.xud(), QStringList({"0.50000", "0.42500", "0.41235", fourth}));
        QCOMPARE(p.settings()->listXud.at(2).xud, 0.4123456);
        QCOMPARE(p.table()->item(1, 4)->textAlignment(), int(Qt::AlignCenter));

        // No given current: the box unticked and "0", whatever the field showed.
        t.currentFusion = 0;
        p.w->raschet.task_id = store(t);
        p.settings()->LoadArchiveTask();
        QVERIFY(!p.settings()->GetChecked(QStringLiteral("currentSetCheckBox")));
        QCOMPARE(p.fieldText("currentSetFusionTextBox"), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The networks of both substations: a missing part or piece leaves its
    // target alone; transformers are taken whole from their list.
    void parameterPageSystems()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        tRaschet &r = p.w->raschet;
        p.settings()->SetTextBox_Text(QStringLiteral("Xras1TextBox"), QStringLiteral("7"));
        p.settings()->SetTextBox_Text(QStringLiteral("Rras1TextBox"), QStringLiteral("8"));

        tTask t = archivedRow();
        t.ParamSys2 = QStringLiteral("4;3;1.5;0,25");
        r.task_id = store(t);
        p.settings()->LoadArchiveTask();
        QCOMPARE(r.Uclass1, -1);
        QCOMPARE(r.Trans1.id, -1);
        QCOMPARE(p.fieldText("Xras1TextBox"), QStringLiteral("7"));
        QCOMPARE(p.fieldText("Rras1TextBox"), QStringLiteral("8"));
        QCOMPARE(r.Uclass2, 4);
        QCOMPARE(r.Trans2.id, 3);
        QCOMPARE(r.Trans2.name, QStringLiteral("ТМ-160/35"));
        QCOMPARE(r.Trans2.snom, 0.16);
        QCOMPARE(r.Trans2.unn, 0.69);
        QCOMPARE(p.fieldText("Xras2TextBox"), QStringLiteral("1.5"));
        QCOMPARE(p.fieldText("Rras2TextBox"), QStringLiteral("0,25"));

        // Two pieces only, and a transformer that has gone: the id alone.
        t.ParamSys1 = QStringLiteral("3.9;99999");
        t.ParamSys2.clear();
        r.task_id = store(t);
        p.settings()->LoadArchiveTask();
        QCOMPARE(r.Uclass1, 3);
        QCOMPARE(r.Trans1.id, 99999);
        QCOMPARE(r.Trans1.name, QString());
        QCOMPARE(r.Trans1.snom, 0.0);
        QCOMPARE(p.fieldText("Xras1TextBox"), QStringLiteral("7"));
        QCOMPARE(r.Trans2.name, QStringLiteral("ТМ-160/35"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The fields of page 3 show their range colour for the values the
    // repeat puts in: red typed before turns black for an archived value
    // inside the range, an archived value outside shows red, a field the
    // scheme closes stays black.
    void restoredFieldsTakeTheirRangeColour()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        QVERIFY(p.conf()->ranges);
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14"));
        p.visit("uLin1TextBox", QStringLiteral("20"));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(uLin1->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));

        tTask t = archivedRow();
        t.Upg1 = 11;
        t.Xsys1 = 5;   // outside 0 to 2
        t.Upg2 = 30;   // outside 7 to 14, in a field the scheme closes
        p.repeat(ui, store(t));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.fieldText("uLin1TextBox"), QStringLiteral("11"));
        QCOMPARE(uLin1->styleSheet(), QString());
        QCOMPARE(p.fieldText("xSys1TextBox"), QStringLiteral("5"));
        QCOMPARE(p.field("xSys1TextBox")->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QVERIFY(!p.field("uLin2TextBox")->isEnabled());
        QVERIFY(p.field("uLin2TextBox")->styleSheet() != QStringLiteral("color: rgb(255, 0, 0);"));
    }

    // Without an archived id, or with one whose row has gone, neither page
    // changes.
    void noRowChangesNothing()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        p.settings()->SetTextBox_Text(QStringLiteral("xSys1TextBox"), QStringLiteral("3"));
        const int id = store(archivedRow());
        const QStringList xud = p.xud();
        for (int taskId : {0, id + 100}) {
            p.w->raschet.task_id = taskId;
            p.settings()->LoadArchiveTask();
            p.scheme()->LoadArchiveTask();
            QCOMPARE(p.fieldText("xSys1TextBox"), QStringLiteral("3"));
            QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));
            QCOMPARE(p.xud(), xud);
        }
        QCOMPARE(storedOpory(id), kDefaultTower);
        KALIMAR_VERIFY_UI(ui);
    }

    // The tower of an alternating-current row: a tower type of the
    // catalogue wins over the distances written beside it; hand-typed or
    // vanished towers give the manual entry with the row's distances.
    void towerOfAnAlternatingRow_data()
    {
        QTest::addColumn<QString>("opory");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("distances");
        QTest::newRow("hand-typed defaults") << kDefaultTower << kManual << "0|9|5.39|8.6";
        QTest::newRow("hand-typed") << "0;7.5;6.25;5" << kManual << "0|7.5|6.25|5";
        QTest::newRow("a tower type") << "3;1;1;1" << "П110-3" << "3|5.8|6.3|4.51774";
        QTest::newRow("a tower that has gone") << "9999;7;6;5" << kManual << "0|7|6|5";
        QTest::newRow("short text") << "0;7" << kManual << "0|7|5.39|8.6";
    }
    void towerOfAnAlternatingRow()
    {
        QFETCH(QString, opory);
        QFETCH(QString, entry);
        QFETCH(QString, distances);
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.opory = opory;
        t.Xyd = QStringLiteral("1-0.5;2-0.6;24-0.7;");
        const int id = store(t);
        p.repeat(ui, id);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("typeschemeComboBox")), kAlternating);
        QCOMPARE(p.tower(), entry);
        QVERIFY(p.box("OporaComboBox")->isVisibleTo(p.scheme()));
        QCOMPARE(p.distances(), distances);
        if (entry != kManual)
            QCOMPARE(p.box("OporaComboBox")->currentIndex(), towerPosition(p.conf()->oporyList, 3) + 1);
        // The archived X_уд survive the scheme page's reactions.
        QCOMPARE(p.xud(), QStringList({"0.50000", "0.60000", "0.70000"}));
        QCOMPARE(storedOpory(id), opory);
        KALIMAR_VERIFY_UI(ui);
    }

    // A row of another scheme type keeps the default tower text, with no
    // dialog, and the tower of the calculation input stays.
    void otherTypesGetTheDefaultTowerText()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.scheme_id = kF_F10;
        t.opory = QStringLiteral("3;5.8;6.3;4.51774");
        t.Xyd = QStringLiteral("1-0.31;2-0.32;24-0.33;");
        const int direct = store(t);
        t.opory.clear();
        const int yellow = store(t);
        p.w->raschet.Opora.ab = 12;
        for (int id : {direct, yellow}) {
            p.repeat(ui, id);
            QCOMPARE(storedOpory(id), kDefaultTower);
        }
        QCOMPARE(p.w->raschet.Opora.ab, 12.0);
        QVERIFY(!p.box("OporaComboBox")->isVisibleTo(p.scheme()));
        QCOMPARE(p.xud(), QStringList({"0.31000", "0.32000", "0.33000"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A scheme the pages can no longer show (its type is not offered for the
    // line any more): the user is told, the archived row keeps its tower.
    void schemeThatCannotComeBackLeavesTheRow_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("setup");
        QTest::newRow("alternating current with the rectifiers") << kC3FKz << "1" << "";
        QTest::newRow("wire class changed") << kC3FKz << "0" << "UPDATE LINESEGMENT SET t_w_id = 88 WHERE l_id = 4";
    }
    void schemeThatCannotComeBackLeavesTheRow()
    {
        QFETCH(int, scheme);
        QFETCH(QString, interface);
        QFETCH(QString, setup);
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.scheme_id = scheme;
        t.Interface = interface;
        t.opory = QStringLiteral("3;5.8;6.3;4.51774");
        const int id = store(t);
        if (!setup.isEmpty())
            QVERIFY(p.db.exec(setup));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Схему плавки расчета восстановить не удалось: выберите схему плавки."));
        p.repeat(ui, id);
        QVERIFY(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty());
        QCOMPARE(storedOpory(id), t.opory);
        KALIMAR_VERIFY_UI(ui);
    }

    // The automatic choice ticks its schemes; a combined melting restores its
    // pair, the caption and the fields of the pair.
    void automaticAndCombinedChoices()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.scheme_id = kAuto;
        t.list_schemes_id = QStringLiteral("1;9;14;");
        p.repeat(ui, store(t));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(Repeat::flagged(p.scheme()->listScheme, &tSCHEME::checked1),
                 QStringList({"cF_F10", "cF_F20", "cF_F11"}));
        QCOMPARE(Repeat::flagged(p.scheme()->listScheme, &tSCHEME::checked2), QStringList());

        t.scheme_id = kComboAC;
        t.list_schemes_id = QStringLiteral("21;12;");
        t.Xyd = QStringLiteral("1-0.5;2-0.6;24-0.7;");
        p.repeat(ui, store(t));
        const tRaschet &r = p.w->raschet;
        QCOMPARE(r.NameScheme, QStringLiteral("cCombo_AC"));
        QCOMPARE(r.scheme1.name, QStringLiteral("c2FKz"));
        QCOMPARE(r.scheme1.scheme_id, 21);
        QCOMPARE(r.scheme1.description, QStringLiteral("2-х фазное КЗ"));
        QCOMPARE(r.scheme2.name, QStringLiteral("cF_ZY"));
        QCOMPARE(r.scheme2.scheme_id, 12);
        QCOMPARE(Repeat::flagged(p.scheme()->listScheme, &tSCHEME::checked1), QStringList({"c2FKz"}));
        QCOMPARE(Repeat::flagged(p.scheme()->listScheme, &tSCHEME::checked2), QStringList({"cF_ZY"}));
        const QString caption =
            QStringLiteral("Комбинированная плавка  2-х фазное КЗ + Однофазное КЗ (фаза-земля) на фазном напряжении");
        QCOMPARE(p.settings()->schemeCaption, caption);
        QCOMPARE(p.caption(), QStringLiteral("Схема: ") + caption);
        // The pair's earth resistances are open.
        QVERIFY(p.field("rZaz1TextBox")->isEnabled());
        QVERIFY(p.field("rUdTextBox")->isEnabled());
        QCOMPARE(p.xud(), QStringList({"0.50000", "0.60000", "0.70000"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A repeat of an alternating-current row made after direct-current
    // runs (a combined pair under a given current among them) lays page 3
    // out as a fresh choice of the row's scheme does.
    void repeatLaysPageThreeOutForItsScheme_data()
    {
        QTest::addColumn<double>("given");  // the row's given current, A
        QTest::newRow("given current") << 700.0;
        QTest::newRow("feeding network") << 0.0;
    }
    void repeatLaysPageThreeOutForItsScheme()
    {
        QFETCH(double, given);
        QString expected;
        {
            Repeat fresh;
            QVERIFY(fresh.ok());
            fresh.chooseLine(kEastWest);
            if (given > 0)
                fresh.giveCurrent(QStringLiteral("700"));
            fresh.pick("typeschemeComboBox", kAlternating);
            fresh.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
            expected = fresh.pageThree();
        }

        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        p.giveCurrent(QStringLiteral("450"));
        p.pick("typeschemeComboBox", kDirect);
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        p.pickPair(QStringLiteral("cF_F10"), QStringLiteral("cF_2F11"));
        tTask t = archivedRow();
        t.currentFusion = given;
        p.repeat(ui, store(t));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("c3FKz"));
        QCOMPARE(p.pageThree(), expected);
    }

    // The chain: one warning, once the three pages are restored and while
    // the repeat flag is up; then the flag is down and the window hidden.
    void chainWarnsOnceAtTheEnd()
    {
        WatchingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        p.w->Init();
        tTask t = archivedRow();
        t.Xsys1 = 2.5;
        t.l_segment = QStringLiteral("1:4;30;5;1;0.9;-4;|2:4;30;6;1;0.9;-4;|24:4;30;7;1;0.9;-4;|");
        const int id = store(t);
        QStringList atWarning;
        ui.atBox = [&] {
            atWarning << p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox"))
                      << p.fieldText("xSys1TextBox")
                      << p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox"))
                      << QString::number(p.w->archiveRepeat)
                      << p.w->newTask->findChild<QLabel *>(QStringLiteral("label2"))->text();
        };
        NetworkProgram::logRows();
        p.repeat(ui, id);
        QCOMPARE(atWarning, QStringList({kEastWest, "2.5", "3-х фазное КЗ", "1",
                                         "Протяженность линии: 41.67 км.\nПротяженность гололеда: 18 км."}));
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(p.w->archiveRepeat, 0);
        QCOMPARE(p.w->raschet.task_id, id);
        QVERIFY(!p.archive()->isVisible());
        QVERIFY(NetworkProgram::logRows().contains(
            QStringLiteral("INFO|Kalimar.archiveTaskForm|Архив задач: Для повторного расчета Id=") + QString::number(id)));
        KALIMAR_VERIFY_UI(ui);
    }

    // A line that has since gained a segment cannot take the row back: page
    // 1's message, every page cleared, no warning; a task id that is no
    // number restores nothing. The window hides either way.
    void chainRefusals()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        p.w->Init();
        tTask t = archivedRow();
        t.Xsys1 = 2.5;
        const int id = store(t);
        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                         "VALUES ('Западная-Отпайка', 4, 5, 1, 1)")));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Восстановление из архива невозможно"));
        p.archive()->show();
        p.archive()->RepeatTask(QString::number(id));
        QCOMPARE(p.w->raschet.task_id, 0);
        QCOMPARE(p.w->archiveRepeat, 0);
        QVERIFY(!p.archive()->isVisible());
        QCOMPARE(p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
        QVERIFY(p.w->newTask->listSubline.isEmpty());
        QCOMPARE(WorkPages::tableRows(p.w.get()), QStringLiteral("1: 0, 3: 0"));
        QVERIFY(p.settings()->listXud.isEmpty());
        QCOMPARE(p.fieldText("xSys1TextBox"), QStringLiteral("0"));
        QCOMPARE(p.box("typeschemeComboBox")->count(), 0);
        QVERIFY(p.w->newTask->findChild<QLabel *>(QStringLiteral("label2"))->isHidden());
        QCOMPARE(storedOpory(id), kDefaultTower);

        for (const QString &text : {QStringLiteral("abc"), QStringLiteral("0"), QString()}) {
            p.archive()->show();
            p.archive()->RepeatTask(text);
            QCOMPARE(p.w->raschet.task_id, 0);
            QVERIFY(!p.archive()->isVisible());
            QCOMPARE(p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // Another engineer deletes the row while the closing warning is up, or
    // while the tower dialog asks (the tower then reaches no row): after the
    // warning the repeat says so once, the pages keep what they restored and
    // no longer stand for an archived row.
    void rowDeletedDuringTheRepeat_data()
    {
        QTest::addColumn<bool>("duringDialog");
        QTest::newRow("during the warning") << false;
        QTest::newRow("during the tower dialog") << true;
    }

    void rowDeletedDuringTheRepeat()
    {
        QFETCH(bool, duringDialog);
        WatchingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.Xsys1 = 2.5;
        if (duringDialog)
            t.opory.clear();
        const int id = store(t);
        // The other engineer's program: a session of its own.
        const auto deleteRow = [&p, id] {
            if (!p.db.exec(QStringLiteral("DELETE FROM TASK WHERE task_id = %1").arg(id)))
                qFatal("the row was not deleted");
        };
        if (duringDialog) {
            ui.answerExec([&deleteRow](QDialog *d) {
                auto *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
                box->setCurrentIndex(box->findText(QStringLiteral("П110-3")));
                deleteRow();
                d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
                return int(QDialog::Accepted);
            });
        } else {
            ui.atBox = [&ui, &deleteRow] {
                if (ui.calls.isEmpty())
                    deleteRow();
            };
        }
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"),
                     QStringLiteral("Запись архива удалена другим пользователем."));
        p.archive()->show();
        p.archive()->RepeatTask(QString::number(id));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")), kEastWest);
        QCOMPARE(p.w->newTask->listSubline.size(), 3);
        QCOMPARE(p.fieldText("xSys1TextBox"), QStringLiteral("2.5"));
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));
        if (duringDialog)
            QCOMPARE(p.tower(), QStringLiteral("П110-3"));
        QCOMPARE(p.w->raschet.task_id, 0);
        QCOMPARE(p.w->archiveRepeat, 0);
        QVERIFY(!p.archive()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
    }

    // A refused rewrite of the tower text is shown; the restore goes on.
    void refusedTowerWrite()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.scheme_id = kF_F10;
        const int direct = store(t);
        t.scheme_id = kC3FKz;
        t.opory.clear();
        const int yellow = store(t);
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION no_task() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'архив закрыт'; END $$; "
            "CREATE TRIGGER no_task BEFORE UPDATE ON TASK FOR EACH ROW EXECUTE FUNCTION no_task()")));
        ui.setLenient(QMessageBox::Ok);
        p.archive()->RepeatTask(QString::number(direct));
        Repeat::answerDialog(ui, {QStringLiteral("П110-3")});
        p.archive()->RepeatTask(QString::number(yellow));
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 4);
        for (int k : {0, 2}) {
            QCOMPARE(boxes.at(k).kind, QStringLiteral("critical"));
            QCOMPARE(boxes.at(k).title, QStringLiteral("Ошибка"));
            QVERIFY2(boxes.at(k).text.contains(QStringLiteral("архив закрыт")), qPrintable(boxes.at(k).text));
            QCOMPARE(boxes.at(k + 1).title, QStringLiteral("Внимание!"));
        }
        QCOMPARE(storedOpory(direct), kDefaultTower);
        QCOMPARE(storedOpory(yellow), QString());
        // The chosen tower is on the page all the same.
        QCOMPARE(p.tower(), QStringLiteral("П110-3"));
        QCOMPARE(p.w->raschet.Opora.id, 3);
        QVERIFY(ui.unexpected.isEmpty());
    }

    // An alternating-current row without a tower asks for one; the row
    // keeps the last choice, and the next repeat asks no more.
    void rowWithoutTowerAsks()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.opory.clear();
        t.Xyd = QStringLiteral("1-0.5;2-0.6;24-0.7;");
        const int id = store(t);
        QStringList seen;
        ui.answerExec([&](QDialog *d) {
            QComboBox *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
            seen << QString::number(box->currentIndex()) << QString::number(box->count());
            box->setCurrentIndex(box->findText(QStringLiteral("П110-1")));
            seen << p.xud().join(QLatin1Char(' '));
            box->setCurrentIndex(box->findText(QStringLiteral("П110-3")));
            seen << p.xud().join(QLatin1Char(' '));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
        p.repeat(ui, id);
        QCOMPARE(seen.at(0), QStringLiteral("-1"));
        QCOMPARE(seen.at(1), QString::number(p.conf()->oporyList.size() + 1));
        // Each choice recomputes the page with its tower.
        QVERIFY(seen.at(2) != seen.at(3));
        QVERIFY(!seen.at(3).contains(QStringLiteral("0.50000")));
        // Written as the distances are, not cut to six digits.
        const tTYPE_Opory &chosen = p.w->raschet.Opora;
        QCOMPARE(storedOpory(id), QStringLiteral("3;5.8;6.3;") + Text::exact(chosen.ca));
        QCOMPARE(ArchiveRow::tower(storedOpory(id)).ca.value_or(0), chosen.ca);
        QCOMPARE(p.tower(), QStringLiteral("П110-3"));
        QCOMPARE(p.distances(), QStringLiteral("3|5.8|6.3|4.51774"));
        // The user's choice decides X_уд, not the archived values.
        QCOMPARE(p.xud().join(QLatin1Char(' ')), seen.at(3));

        // The second repeat takes the tower from the row.
        p.repeat(ui, id);
        QCOMPARE(p.tower(), QStringLiteral("П110-3"));
        QCOMPARE(p.xud(), QStringList({"0.50000", "0.60000", "0.70000"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // The manual entry: the default distances, the scheme page's manual
    // entry, and the X_уд window for the first row; closed without
    // calculating, the row keeps the default tower text.
    void manualEntryOpensTheReactanceWindow()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        tTask t = archivedRow();
        t.opory.clear();
        const int id = store(t);
        p.w->raschet.Opora.ab = 12;
        bool shown = false;
        ui.answerExec([&](QDialog *d) {
            QComboBox *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
            box->setCurrentIndex(0);
            shown = p.w->xydForm->isVisible();
            p.w->xydForm->close();
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
        p.repeat(ui, id);
        QVERIFY(shown);
        QCOMPARE(p.w->xydForm->rowIndex, 0);
        const txUdDataTableWidgetData &first = p.settings()->listXud.first();
        QCOMPARE(p.w->raschet.dpr, first.dpr);
        QCOMPARE(p.w->raschet.p_count, first.p_count);
        QCOMPARE(storedOpory(id), kDefaultTower);
        QCOMPARE(p.tower(), kManual);
        QCOMPARE(p.distances(), QStringLiteral("0|9|5.39|8.6"));

        // The distances typed and computed in the X_уд window are the
        // tower the row keeps; the first row keeps the window's X_уд.
        const int typed = store(t);
        QString computed;
        ui.answerExec([&](QDialog *d) {
            d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"))->setCurrentIndex(0);
            CxydForm *x = p.w->xydForm;
            const QStringList values = {"7", "6", "5", "1000"};
            const char *names[] = {"aTextBox", "bTextBox", "cTextBox", "dPrTextBox"};
            for (int k = 0; k < 4; ++k)
                x->findChild<QLineEdit *>(QLatin1String(names[k]))->setText(values.at(k));
            x->findChild<QPushButton *>(QStringLiteral("solvButton"))->click();
            computed = x->findChild<QLineEdit *>(QStringLiteral("zTextBox"))->text();
            x->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
        p.repeat(ui, typed);
        QCOMPARE(storedOpory(typed), QStringLiteral("0;7;6;5"));
        QCOMPARE(p.tower(), kManual);
        QCOMPARE(p.distances(), QStringLiteral("0|7|6|5"));
        QVERIFY(!computed.isEmpty());
        QCOMPARE(p.xud().first(), computed);
        KALIMAR_VERIFY_UI(ui);
    }

    // The dialog alone: its layout, its list built anew on every load, and
    // no way out before a choice.
    void dialogRefusesToCloseWithoutChoice()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        CLoadArchiveTask_AddData *d = p.dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Загрузка расчета"));
        QCOMPARE(d->size(), QSize(530, 159));
        QCOMPARE(p.child<QLabel>(d, "label")->text(),
                 QStringLiteral("Внимание!!! Архив расчета загружен из БД ПК Калимар3.\n"
                                "Необходимо указать дополнительную информацию"));
        QCOMPARE(p.child<QLabel>(d, "label_4")->text(), QStringLiteral("Тип опоры:"));
        QCOMPARE(p.child<QLabel>(d, "label_4")->maximumWidth(), 120);
        QPushButton *ok = p.child<QPushButton>(d, "OkButton");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->minimumWidth() >= 100 && ok->minimumHeight() >= 45);

        d->LoadContent();
        d->LoadContent();
        QComboBox *box = p.dialogBox();
        const QList<tTYPE_Opory> &towers = p.conf()->oporyList;
        QCOMPARE(box->count(), towers.size() + 1);
        QCOMPARE(box->itemText(0), kManual);
        QCOMPARE(box->itemData(0).toInt(), 0);
        QCOMPARE(box->itemText(5), towers.at(4).name);
        QCOMPARE(box->itemData(5).toInt(), towers.at(4).id);
        QCOMPARE(box->currentIndex(), -1);

        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        ok->click();
        QVERIFY(d->isVisible());
        d->close();
        QVERIFY(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());

        box->setCurrentIndex(5);
        QCOMPARE(p.w->raschet.Opora.id, towers.at(4).id);
        QCOMPARE(p.w->raschet.Opora.name, towers.at(4).name);
        ok->click();
        QVERIFY(!d->isVisible());

        // A tower added in the catalogue is offered at the next load.
        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
                                         "VALUES ('Опора-Т', 4, 1, 3, 4, 5, 1, 1, 1, 1, 1)")));
        d->LoadContent();
        QCOMPARE(box->count(), towers.size() + 1);
        QVERIFY(box->findText(QStringLiteral("Опора-Т")) > 0);
        QCOMPARE(box->currentIndex(), -1);
        d->show();
        box->setCurrentIndex(box->findText(QStringLiteral("Опора-Т")));
        d->close();
        QVERIFY(!d->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // The manual entry with no segment row on page 3 sets the distances and
    // opens no X_уд window.
    void manualEntryWithoutRows()
    {
        CRecordingUi ui;
        Repeat p;
        QVERIFY(p.ok());
        QVERIFY(p.settings()->listXud.isEmpty());
        p.w->raschet.Opora.id = 3;
        p.w->raschet.Opora.ab = 1;
        p.dialog()->LoadContent();
        p.dialogBox()->setCurrentIndex(0);
        QVERIFY(!p.w->xydForm->isVisible());
        QCOMPARE(p.distances(), QStringLiteral("0|9|5.39|8.6"));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestArchiveRepeat)
#include "test_archiverepeat.moc"
