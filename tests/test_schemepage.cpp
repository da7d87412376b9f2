#include "database/cconfiguration.h"
#include "tests/support/recordingui.h"
#include "task/cnewtask.h"
#include "tests/support/workpages.h"
#include "workspace/ccheckautospg.h"
#include "workspace/ccheckcombospg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolTip>
#include <QtTest>

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
const QString kEastNorthCable = QStringLiteral("Восточная-Северная Трос");
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kManual = QStringLiteral("Ручной выбор параметров опоры");
const QString kAutomatic = QStringLiteral("Автоматический выбор схемы плавки");
const QString kCombined = QStringLiteral("Комбинированная плавка");

// The codes of the listed schemes, in list order.
QStringList codes(const CschemeSlipTabPage *page)
{
    QStringList out;
    for (const tSCHEME &s : page->listScheme)
        out << s.name;
    return out;
}

QStringList greyEntries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, Qt::BackgroundRole).value<QBrush>() == QBrush(Qt::gray))
            out << QString::number(i);
    return out;
}

int flags(const CschemeSlipTabPage *page)
{
    int sum = 0;
    for (const tSCHEME &s : page->listScheme)
        sum += s.checked1 + s.checked2;
    return sum;
}

void setFlags(CschemeSlipTabPage *page)
{
    for (tSCHEME &s : page->listScheme)
        s.checked1 = s.checked2 = 1;
}

} // namespace

// Work page 2: the scheme types a line may take, the schemes of a type, the
// tower, the rectifier box and what a chosen scheme hands on.
class TestSchemePage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    // Page 3 lays its fields out for the scheme page 2 shows after every
    // switch between alternating and direct current (a combined pair
    // among them), with and without a given current, as a fresh choice of
    // that scheme does; while page 2 shows no scheme (a type just switched,
    // a new calculation) as before any scheme.
    void pageThreeFollowsEachSwitch_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("feeding network") << false;
        QTest::newRow("given current") << true;
    }
    void pageThreeFollowsEachSwitch()
    {
        QFETCH(bool, given);
        struct Choice
        {
            QString type, scheme, pair;
        };
        const QList<Choice> choices = {{kAlternating, QStringLiteral("3-х фазное КЗ"), QString()},
                                       {kDirect, QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"), QString()},
                                       {kDirect, kCombined, QStringLiteral("cF_F10+cF_2F11")},
                                       {kAlternating, QStringLiteral("Однофазное КЗ (фаза-земля) на фазном напряжении"),
                                        QString()},
                                       {kDirect, QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"), QString()}};
        const auto choose = [](WorkPages &p, const Choice &c) {
            p.pick("typeschemeComboBox", c.type);
            if (c.pair.isEmpty())
                p.pick("schemeComboBox", c.scheme);
            else
                p.pickPair(c.pair.section(QLatin1Char('+'), 0, 0), c.pair.section(QLatin1Char('+'), 1, 1));
        };
        // What a fresh program shows: as it comes up, with the line and no
        // scheme, and after a fresh choice of each scheme. One program at a
        // time: the main window is the one mainForm.
        QString start;
        {
            WorkPages p;
            QVERIFY(p.ok());
            start = p.pageThree();
        }
        const auto fresh = [&](const Choice *c) {
            WorkPages p;
            if (!p.ok())
                return QString();
            p.chooseLine(kEastWest);
            if (given)
                p.giveCurrent(QStringLiteral("700"));
            if (c)
                choose(p, *c);
            return p.pageThree();
        };
        const QString none = fresh(nullptr);
        QVERIFY(none.endsWith(QStringLiteral("Схема: не выбрана")));
        QStringList chosen;
        for (const Choice &c : choices)
            chosen << fresh(&c);

        WorkPages p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        if (given)
            p.giveCurrent(QStringLiteral("700"));
        QCOMPARE(p.pageThree(), none);
        for (int k = 0; k < choices.size(); ++k) {
            // Another type: no scheme of it chosen yet.
            if (k == 0 || choices[k].type != choices[k - 1].type) {
                p.pick("typeschemeComboBox", choices[k].type);
                QCOMPARE(p.pageThree(), none);
            }
            choose(p, choices[k]);
            QCOMPARE(p.pageThree(), chosen[k]);
        }
        // The short circuit shows the segment table, the rectifier schemes
        // do not.
        QCOMPARE(chosen[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("1"));
        QCOMPARE(chosen[1].section(QLatin1Char('|'), 1, 1), QStringLiteral("0"));

        // "Новый расчет": as the program comes up.
        p.w->clearAllForm();
        QCOMPARE(p.pageThree(), start);
    }

    void typesFollowTheLineAndTheRectifierBox()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());

        p.chooseLine(kEastNorthCable);
        QCOMPARE(p.w->lineWireClass, QStringLiteral("4"));
        QCOMPARE(WorkPages::entries(p.box("typeschemeComboBox")), QStringList({QStringLiteral("Трос")}));
        QCOMPARE(p.box("typeschemeComboBox")->currentIndex(), -1);
        p.pick("typeschemeComboBox", QStringLiteral("Трос"));
        QCOMPARE(codes(p.scheme()), QStringList({"cTTD", "cTZD", "c2TZD", "cTTW", "cTZW", "c2TZW", "cTZW_UF",
                                                 "c2TZW_UF"}));
        QCOMPARE(greyEntries(p.box("schemeComboBox")), QStringList());

        // Rectifiers on a cable line: the cables keep only their
        // direct-current schemes.
        p.w->raschet.NameScheme = QStringLiteral("cTTW");
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
        QVERIFY(p.settings()->findChild<QLineEdit *>(QStringLiteral("currentUPGTextBox"))->isEnabled());
        QCOMPARE(WorkPages::entries(p.box("typeschemeComboBox")), QStringList({QStringLiteral("Трос")}));
        QCOMPARE(p.box("schemeComboBox")->count(), 0);
        p.pick("typeschemeComboBox", QStringLiteral("Трос"));
        QCOMPARE(codes(p.scheme()), QStringList({"cTTD", "cTZD", "c2TZD"}));
        // The box empties the choosers but leaves the scheme code.
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cTTW"));

        // A phase line: both types, only direct current with rectifiers.
        p.chooseLine(kEastNorth);
        QCOMPARE(p.w->lineWireClass, QStringLiteral("2"));
        QCOMPARE(WorkPages::entries(p.box("typeschemeComboBox")), QStringList({kDirect}));
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), false);
        QVERIFY(!p.settings()->findChild<QLineEdit *>(QStringLiteral("currentUPGTextBox"))->isEnabled());
        QCOMPARE(WorkPages::entries(p.box("typeschemeComboBox")), QStringList({kDirect, kAlternating}));
        KALIMAR_VERIFY_UI(ui);
    }

    void schemesOfEachTypeWithGreyEntriesAndTheirToolTip()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        QComboBox *schemes = p.box("schemeComboBox");
        QCOMPARE(schemes->maxVisibleItems(), 15);

        p.pick("typeschemeComboBox", kDirect);
        QCOMPARE(codes(p.scheme()), QStringList({"cAuto_DC", "cCombo_DC", "cF_F10", "cF_F20", "cF_F11", "cF_2F10",
                                                 "cF_2F20", "cF_2F11", "cF_F22", "cF_FZ10", "cF_FZ11", "cF_2F22",
                                                 "cF_2FZ10", "cF_2FZ11", "cF_Z10"}));
        QCOMPARE(schemes->count(), 15);
        QCOMPARE(schemes->currentIndex(), -1);
        QCOMPARE(greyEntries(schemes), QStringList({"8", "9", "10", "11", "12", "13", "14"}));
        // Grey entries stay selectable.
        QVERIFY(qobject_cast<QStandardItemModel *>(schemes->model())->item(14)->isEnabled());
        QCOMPARE(p.w->raschet.scheme1.scheme_id, -1);
        QCOMPARE(p.w->raschet.scheme2.scheme_id, -1);

        schemes->showPopup();
        const QString tip = QStringLiteral(
            "СПГ, выделенные серым цветом не включены в перечень СПГ, содержащихся в приложениях №3-№5 к "
            "\"Требованиям по плавке гололеда на проводах и грозозащитных тросах линий электропередачи\", утв. "
            "Приказом Минэнерго России от 19 декабря 2018 г. N 1185.");
        emit schemes->highlighted(8);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        emit schemes->highlighted(7);
        QTRY_VERIFY(!QToolTip::isVisible());
        emit schemes->highlighted(14);
        QTRY_COMPARE(QToolTip::text(), tip);
        schemes->hidePopup();
        QToolTip::hideText();

        p.pick("typeschemeComboBox", kAlternating);
        QCOMPARE(codes(p.scheme()), QStringList({"cCombo_AC", "c3FKz", "c2FKz", "cF_ZY", "cF_ZD", "c3F_ZY", "c3F_ZD",
                                                 "cZmY", "cZmD", "cVstr"}));
        QCOMPARE(greyEntries(schemes), QStringList());
        emit schemes->highlighted(9);
        QVERIFY(!QToolTip::isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void towerRowAndTowers()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        QComboBox *towers = p.box("OporaComboBox");
        p.pick("typeschemeComboBox", kDirect);
        QVERIFY(!towers->isVisibleTo(p.scheme()));

        p.pick("typeschemeComboBox", kAlternating);
        QVERIFY(towers->isVisibleTo(p.scheme()));
        QVERIFY(p.scheme()->findChild<QLabel *>(QStringLiteral("label_4"))->isVisibleTo(p.scheme()));
        QCOMPARE(towers->currentText(), kManual);
        QCOMPARE(towers->currentData().toInt(), 0);
        QCOMPARE(towers->count(), 1 + TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory")).toInt());
        QCOMPARE(towers->itemText(1), TestDb::scalar(QStringLiteral("SELECT name FROM opory ORDER BY us_id, id LIMIT 1")));

        // A tower copies its whole record.
        const int index = towers->findText(QStringLiteral("П220-2"));
        QVERIFY(index > 0);
        towers->setCurrentIndex(index);
        const tTYPE_Opory &o = p.w->raschet.Opora;
        QCOMPARE(o.id, 49);
        QCOMPARE(o.name, QStringLiteral("П220-2"));
        QCOMPARE(o.us_id, 5);
        QCOMPARE(o.cep, 2.0);
        QCOMPARE(QList<double>({o.a0, o.b0, o.c0, o.hab, o.hac}), QList<double>({3.5, 6, 3.5, 6.5, 13}));
        QCOMPARE(o.ca, 13.0);

        // Choosing the type again starts from the hand-typed distances.
        p.pick("typeschemeComboBox", kDirect);
        p.pick("typeschemeComboBox", kAlternating);
        QCOMPARE(towers->currentIndex(), 0);
        QCOMPARE(o.id, 0);
        QCOMPARE(QList<double>({o.ab, o.bc, o.ca}), QList<double>({9, 5.39, 8.6}));
        QCOMPARE(o.name, QStringLiteral("П220-2")); // the rest of the record stays

        // The rectifier box hides the tower row.
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
        QVERIFY(!towers->isVisibleTo(p.scheme()));
        QCOMPARE(towers->count(), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    // The scheme code, caption and id go on, the picture is shown and page
    // 3 is switched; the choosers open on activation only.
    void schemeChoiceAndChoosers()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        QVERIFY(p.dir.addSchemePictures({QStringLiteral("cF_F10")}));
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kDirect);
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));

        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cF_F10"));
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")),
                 QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("typeschemeComboBox")), kDirect);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("OporaComboBox")), QString());
        QVERIFY(!p.scheme()->GetChecked(QStringLiteral("typeschemeComboBox")));
        QCOMPARE(p.settings()->schemeCaption, QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.settings()->schemeId, 1);
        QCOMPARE(p.settings()->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: Фаза-фаза 1ВУ со стороны 1ПС"));
        QVERIFY(!p.settings()->findChild<QPushButton *>(QStringLiteral("CalcTransButton2"))->isEnabled());
        QLabel *picture = p.scheme()->findChild<QLabel *>(QStringLiteral("sheme_img"));
        QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(picture->pixmap(Qt::ReturnByValue).size(),
                 QPixmap(TempWorkDir::schemePicture(QStringLiteral("cF_F10"))).size());
        QVERIFY(!p.w->checkAutoSPG->isVisible() && !p.w->checkComboSPG->isVisible());

        // The automatic choice from another entry: flags cleared, then its
        // chooser; picked again: the chooser with the flags kept.
        setFlags(p.scheme());
        p.pick("schemeComboBox", kAutomatic);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(flags(p.scheme()), 0);
        QVERIFY(p.w->checkAutoSPG->isVisible());
        QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
        p.w->checkAutoSPG->hide();
        p.scheme()->listScheme[4].checked1 = 1;
        p.pick("schemeComboBox", kAutomatic);
        QCOMPARE(flags(p.scheme()), 1);
        QVERIFY(p.w->checkAutoSPG->isVisible());
        p.w->checkAutoSPG->hide();

        // The combined melting under either type.
        p.pick("schemeComboBox", kCombined);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QVERIFY(p.w->checkComboSPG->isVisible() && !p.w->checkAutoSPG->isVisible());
        p.w->checkComboSPG->hide();
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", kCombined);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_AC"));
        QVERIFY(p.w->checkComboSPG->isVisible());
        p.w->checkComboSPG->hide();

        // Chosen by the program: the code and the cleared flags, no chooser.
        p.pick("typeschemeComboBox", kDirect);
        setFlags(p.scheme());
        p.scheme()->SetScheme(38);
        QCOMPARE(p.box("schemeComboBox")->currentIndex(), 0);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(flags(p.scheme()), 0);
        setFlags(p.scheme());
        p.scheme()->SetSchemeComboBox_Index(1);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QCOMPARE(flags(p.scheme()), 0);
        // A real scheme keeps the flags.
        setFlags(p.scheme());
        p.scheme()->SetSchemeComboBox_Index(2);
        QCOMPARE(flags(p.scheme()), 30);
        QVERIFY(!p.w->checkAutoSPG->isVisible() && !p.w->checkComboSPG->isVisible());

        // SetScheme selects the type first: a ground-wire scheme on a phase
        // line is not offered, and an unknown id changes nothing.
        p.scheme()->SetScheme(13);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("typeschemeComboBox")), kAlternating);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("c3FKz"));
        p.scheme()->SetScheme(5);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("c3FKz"));
        p.scheme()->SetScheme(999);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The picture path comes from the shared database: a path that leaves
    // the working folder is not read.
    void pictureOutsideTheWorkingFolderIsNotRead()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        // The working folder one level down, a picture beside it.
        QVERIFY(QDir(p.dir.path()).mkpath(QStringLiteral("work/Image/Schemes")));
        const QString pictureFile = TempWorkDir::schemePicture(QStringLiteral("cF_F10"));
        QVERIFY(QFile::copy(pictureFile, p.dir.file(QStringLiteral("x.png"))));
        QVERIFY(QFile::copy(pictureFile, p.dir.file(QStringLiteral("work/Image/Schemes/cF_F20.png"))));
        QVERIFY(QFile::link(p.dir.file(QStringLiteral("x.png")), p.dir.file(QStringLiteral("work/Image/link.png"))));
        QVERIFY(QDir::setCurrent(p.dir.file(QStringLiteral("work"))));
        TestDb::run(QStringLiteral("UPDATE SCHEME SET img = '/../x.png' WHERE name = 'cF_F10'"));
        TestDb::run(QStringLiteral("UPDATE SCHEME SET img = '/Image/link.png' WHERE name = 'cF_F11'"));
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kDirect);
        QLabel *picture = p.scheme()->findChild<QLabel *>(QStringLiteral("sheme_img"));

        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 2ВУ со стороны 1ПС"));
        QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 2ВУ со стороны 1ПС"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(QDir::setCurrent(p.dir.path()));
        KALIMAR_VERIFY_UI(ui);
    }

    // X_уд of "3-х фазное КЗ" with the hand-typed distances 9, 5.39 and
    // 8.6 m: 0.144·lg(Dср/r) + 0.016 with Dср = ∛(9·5.39·8.6) m and r the
    // wire's radius (two wires 40 cm apart: √(40·r)).
    void reactanceOfTheAlternatingCurrentScheme()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        QCOMPARE(p.xud(), QStringList({"0", "0", "0"}));
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        QCOMPARE(p.xud(), QStringList({"0.41811", "0.41708", "0.41837"}));
        QVERIFY(qAbs(p.settings()->listXud.at(2).xud - 0.41837) < 1e-5);
        QVERIFY(p.table()->isVisibleTo(p.settings()));

        // A tower changes the distances and so the reactances.
        p.box("OporaComboBox")->setCurrentIndex(p.box("OporaComboBox")->findText(QStringLiteral("П220-2")));
        QVERIFY(p.xud().at(0) != QStringLiteral("0.41811"));
        p.box("OporaComboBox")->setCurrentIndex(0);
        QCOMPARE(p.xud(), QStringList({"0.41811", "0.41708", "0.41837"}));

        // Cell edits on page 1 rebuild page 3, which keeps the scheme's
        // reactances: the air temperature, then two wires per phase on the
        // third segment.
        QTableWidget *segments = p.w->newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        segments->item(0, 5)->setText(QStringLiteral("-7"));
        QCOMPARE(p.xud(), QStringList({"0.41811", "0.41708", "0.41837"}));
        segments->item(2, 4)->setText(QStringLiteral("2"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = 25")),
                 QStringLiteral("2"));
        QCOMPARE(p.xud(), QStringList({"0.41811", "0.41708", "0.30873"}));
        QVERIFY(qAbs(p.settings()->listXud.at(2).xud - 0.30873) < 1e-5);

        // A direct-current scheme has none.
        p.pick("typeschemeComboBox", kDirect);
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.xud(), QStringList({"0.00000", "0.00000", "0.00000"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void choicesAreLogged()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        QVERIFY(p.conf()->log);
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("2-х фазное КЗ"));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT Level || ' ' || Logger || ' ' || Message FROM Log "
                                               "WHERE Message LIKE 'Главная форма: Выбор%' AND Logger = 'Kalimar.MainWindow' "
                                               "ORDER BY Id")),
                 QStringList({"INFO Kalimar.MainWindow Главная форма: Выбор типа схемы: Переменный ток",
                              "DEBUG Kalimar.MainWindow Главная форма: Выбор схемы: c2FKz"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void clearingEmptiesBothChoosers()
    {
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        p.scheme()->clearAllForm();
        QVERIFY(p.scheme()->listTypeScheme.isEmpty() && p.scheme()->listScheme.isEmpty());
        QCOMPARE(p.box("typeschemeComboBox")->count() + p.box("schemeComboBox")->count(), 0);
        QVERIFY(!p.box("OporaComboBox")->isVisibleTo(p.scheme()));
        QVERIFY(p.box("OporaComboBox")->count() > 0);
        QVERIFY(p.scheme()->findChild<QLabel *>(QStringLiteral("sheme_img"))->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("c3FKz"));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestSchemePage)
#include "test_schemepage.moc"
