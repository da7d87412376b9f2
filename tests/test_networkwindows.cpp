#include "common/textutil.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "network/csubstationlineform.h"
#include "tests/support/networkprogram.h"
#include "tests/support/newlogs.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Style sheets are compared as whole strings, so colour, spacing and the final semicolon must
// match what the segment window puts on a field.
const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
// Black is what a field gets when it is left with an acceptable value. It differs from the empty
// style sheet a field has after its text merely changes back into range, so the two cannot be
// swapped in the checks below.
const QString kBlack = QStringLiteral("color: rgb(0, 0, 0);");
// The limits are part of the message: 0.001 and 300, both allowed as lengths, while 0, 301 and 500
// fall outside.
const QString kRangeLength = QStringLiteral("Число не входит в диапазон допустимых значений: от 0.001 до 300");

// Adds widget access and log reading to the logged-in program. The inherited constructors let a
// test start with default rights, as in Windows p, or with given ones, as in Windows p(rights).
struct Windows : NetworkProgram
{
    using NetworkProgram::NetworkProgram;

    // Widgets are found by type and name. Networks and substations both call their name field
    // substationTextBox, while lines and segments call it nameTextBox, so the form passed in
    // decides which window is meant.
    static QLineEdit *edit(QWidget *form, const char *name) { return child<QLineEdit>(form, name); }
    static QComboBox *combo(QWidget *form, const char *name) { return child<QComboBox>(form, name); }
    // Saving goes through a click on the real button, so the window's own checks, question, write
    // and closing run as they do for a user. The four windows share the names pushButton for
    // saving and pushButton_2 for cancelling, which lets these two helpers serve them all.
    static void save(QWidget *form) { QTest::mouseClick(child<QPushButton>(form, "pushButton"), Qt::LeftButton); }
    static void cancel(QWidget *form) { QTest::mouseClick(child<QPushButton>(form, "pushButton_2"), Qt::LeftButton); }

    // A user's pick in a combo box: the item made current and activated.
    static void pick(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        // A failed check here leaves only this helper: the test is marked as failed, but its
        // caller carries on with the old item still current. A second failure right after this one
        // may therefore be just its consequence.
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so it is sent by hand. Without it a slot tied to that signal would not run, and the pick
        // would change the display alone.
        emit box->activated(index);
    }

    // The field left, as when the focus moves on within the window, and the
    // event loop's pass after it.
    static void leave(QLineEdit *field)
    {
        // The event is sent straight to the field, so the test does not depend on the window
        // really holding the keyboard focus. The reason matters: Tab stands for moving on inside
        // the window, unlike the loss of the whole window's focus tried in
        // segmentRangeCheckOnLeavingAField.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
        QCoreApplication::processEvents();
    }

    // Each item becomes "text=data", in the order shown, so one comparison covers the labels, the
    // ids behind them and the sorting. A class shown as 110 with id 4 reads "110=4", and an empty
    // box gives an empty list.
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        return out;
    }

    // The messages this window's logger wrote since the last call, "LEVEL message".
    QStringList newLogs(const QString &logger) { return logs.next(logger, QLatin1Char(' ')); }
    // Holds how far the log has been read, which makes newLogs a call with a side effect. Calling
    // it and dropping the result is how tests skip the lines of setup and showing before the
    // action they watch.
    NewLogs logs;

    // Joins the first column of all rows with semicolons, so row count, values and order are
    // checked at once. The query needs an ORDER BY, as SQL promises no row order without it.
    QString rows(const QString &sql) const { return TestDb::column(sql).join(QLatin1Char(';')); }
};

// These names select one window's lines in newLogs and must equal the names the windows log under.
// With a wrong name the checks for an empty list would pass without testing anything.
const QString kStationLog = QStringLiteral("Kalimar.handbook.addStationForm");
const QString kSubstationLog = QStringLiteral("Kalimar.handbook.addSubstationForm");
const QString kLineLog = QStringLiteral("Kalimar.handbook.addLineForm");
const QString kSegmentLog = QStringLiteral("Kalimar.handbook.addSublineForm");
// The tree window's own logger. Tests read it to tell that the tree was not rebuilt after a write
// that was refused.
const QString kTreeLog = QStringLiteral("Kalimar.handbook.substationLineForm");

} // namespace

// The four edit windows of the network tree: networks, substations, lines and
// segments added and changed, their questions, checks and log lines.
class TestNetworkWindows : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, including one that a failed
    // check left early. By then the test's local Windows object is gone, hence the static call;
    // windows left open would otherwise carry over into the next test.
    void cleanup() { LoggedInProgram::hideAll(); }

    // ---- electric networks

    void networkAddedWithTheDuplicateQuestion()
    {
        Windows p;
        // Stops the test with the database's own error text when the setup failed. Going on would
        // only produce misleading failures about missing widgets or rows.
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CaddStationForm *f = p.w->addStationForm;
        QCOMPARE(f->size(), QSize(400, 103));
        // Drops what was logged up to here. The initialisation line expected below is therefore
        // one that showing the window writes, not one from its construction.
        p.newLogs(kStationLog);
        // The mode has to be set before show(): the title and the field contents checked next are
        // those of the showing. It stays "add" for the later showings in this test, so it is not
        // set again.
        f->mode = QStringLiteral("add");
        f->show();
        QCOMPARE(f->windowTitle(), QStringLiteral("Добавить эл.сеть"));
        QCOMPARE(Windows::edit(f, "substationTextBox")->text(), QString());

        // Another letter case is another name.
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("РЕГИОНАЛЬНЫЕ электрические сети"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(p.newLogs(kStationLog), QStringList({"DEBUG Инициализация компонентов",
                                                      "INFO Эл.Сеть:РЕГИОНАЛЬНЫЕ электрические сети",
                                                      "INFO Данные добавлены"}));

        const QString question = QStringLiteral("Эл. сеть с таким именем существуе, создать?");
        // A successful save hid the window, so the next add starts with a new showing.
        f->show();
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Региональные электрические сети"));
        // No is the answer the recorded question gives back to the window. Declining must leave
        // the window open with the typed name, so that the user can correct it.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), question, QMessageBox::No);
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(Windows::edit(f, "substationTextBox")->text(), QStringLiteral("Региональные электрические сети"));
        // Two networks: the one from the test data and the one saved above in capitals. The
        // declined duplicate added nothing.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM STATION")), QStringLiteral("2"));

        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), question, QMessageBox::Yes);
        Windows::save(f);
        QVERIFY(!f->isVisible());
        // Now two rows bear this very name, the original and the accepted duplicate. With the one
        // in capitals that makes the three top-level items counted next.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM STATION WHERE name = 'Региональные электрические сети'")),
                 QStringLiteral("2"));
        // The tree was rebuilt with it.
        QCOMPARE(p.treeWidget()->topLevelItemCount(), 3);
        KALIMAR_VERIFY_UI(ui);
    }

    void networkRenamedWithoutAQuestion()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The second network is inserted before the tree is shown, because the click below needs
        // an item of that name to exist.
        TestDb::run(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторая')"));
        p.tree()->show();
        p.click(QStringLiteral("Вторая"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
        CaddStationForm *f = p.w->addStationForm;
        QCOMPARE(f->windowTitle(), QStringLiteral("Изменить эл.сеть"));
        QCOMPARE(Windows::edit(f, "substationTextBox")->text(), QStringLiteral("Вторая"));
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Региональные электрические сети"));
        Windows::save(f);
        // Both rows now have the same name, although no question was announced: the duplicate
        // question belongs to adding, and a rename to a held name goes through. A box raised here
        // would be an unexpected one for KALIMAR_VERIFY_UI.
        QCOMPARE(p.rows(QStringLiteral("SELECT name FROM STATION ORDER BY id")),
                 QStringLiteral("Региональные электрические сети;Региональные электрические сети"));
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- substations

    void substationAddedUnderTheChosenNetwork()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // RETURNING hands back the id the database gave the row, so the expectations below are
        // built from it rather than from an assumed sequence value.
        const int second = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторая') RETURNING id")).toInt();
        p.tree()->show();
        p.click(QStringLiteral("Вторая"));
        // The same button opens a different window depending on the selected item: with a network
        // selected it adds a substation, with a substation a line, and with a segment another
        // segment.
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "addSubButton"), Qt::LeftButton);
        CaddSubstationForm *f = p.w->addSubstationForm;
        QVERIFY(f->isVisible());
        QCOMPARE(f->size(), QSize(523, 139));
        QCOMPARE(f->windowTitle(), QStringLiteral("Добавить подстанцию"));
        // The networks are sorted by name, not by id: the newly inserted one has the larger id yet
        // comes first.
        QCOMPARE(Windows::items(Windows::combo(f, "comboBox1")),
                 QStringList({QStringLiteral("Вторая=%1").arg(second), "Региональные электрические сети=1"}));
        QCOMPARE(Windows::combo(f, "comboBox1")->currentText(), QStringLiteral("Вторая"));

        // A name of another network's substation asks.
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Западная"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Подстанция с таким именем существует, создать?"), QMessageBox::No);
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM SUBSTATION")), QStringLiteral("2"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Подстанция с таким именем существует, создать?"), QMessageBox::Yes);
        Windows::save(f);
        QVERIFY(!f->isVisible());
        // The third row carries the id of the network that was clicked in the tree. The question
        // looks at the whole table, yet the accepted duplicate is stored under the chosen network
        // and leaves the first one's row alone.
        QCOMPARE(p.rows(QStringLiteral("SELECT name || '@' || bs_id FROM SUBSTATION ORDER BY sbs_id")),
                 QStringLiteral("Западная@1;Восточная@1;Западная@%1").arg(second));
        KALIMAR_VERIFY_UI(ui);
    }

    void substationMovedWithItsLines()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const int second = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторая') RETURNING id")).toInt();
        p.tree()->show();
        p.click(QStringLiteral("Восточная"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
        CaddSubstationForm *f = p.w->addSubstationForm;
        QCOMPARE(f->windowTitle(), QStringLiteral("Изменить выбранную подстанцию"));
        QCOMPARE(Windows::edit(f, "substationTextBox")->text(), QStringLiteral("Восточная"));
        QCOMPARE(Windows::combo(f, "comboBox1")->currentText(), QStringLiteral("Региональные электрические сети"));

        // A pick followed by Cancel changes nothing: the pick is the window's own.
        Windows::pick(Windows::combo(f, "comboBox1"), QStringLiteral("Вторая"));
        // The tree's current network is shared by all the windows. If a pick changed it, a
        // cancelled edit would still redirect whatever is opened next.
        QCOMPARE(p.tree()->currentStationId, 1);
        Windows::cancel(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(p.tree()->currentStationId, 1);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT bs_id FROM SUBSTATION WHERE sbs_id = 3")), QStringLiteral("1"));

        // Showing again loads the stored network afresh, so the abandoned pick is forgotten. The
        // mode is still "edit" from the click on the edit button.
        f->show();
        QCOMPARE(Windows::combo(f, "comboBox1")->currentText(), QStringLiteral("Региональные электрические сети"));
        Windows::pick(Windows::combo(f, "comboBox1"), QStringLiteral("Вторая"));
        // This name is already held by a substation of the first network. As with networks, an
        // edit asks no duplicate question, so none is announced.
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Западная"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT name || '@' || bs_id FROM SUBSTATION WHERE sbs_id = 3")),
                 QStringLiteral("Западная@%1").arg(second));
        // In the tree it stands under the other network with its lines and segments.
        QTreeWidgetItem *moved = p.treeWidget()->topLevelItem(0);
        QCOMPARE(moved->text(0), QStringLiteral("Вторая"));
        QCOMPARE(moved->childCount(), 1);
        QCOMPARE(moved->child(0)->childCount(), 3);
        QCOMPARE(moved->child(0)->child(0)->childCount(), 3);
        KALIMAR_VERIFY_UI(ui);
    }

    void substationWindowWritesTheNetworkItShows()
    {
        tUser rights = NetworkProgram::calcRights();
        Windows p(rights);
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const int second = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторая') RETURNING id")).toInt();
        CaddSubstationForm *f = p.w->addSubstationForm;
        // An id without a network leaves nothing to preselect, so the box falls back to its first
        // item. The save must then store the network the user sees, here the inserted one, and not
        // the stale 77.
        p.tree()->currentStationId = 77; // names no network
        f->mode = QStringLiteral("add");
        f->show();
        QCOMPARE(Windows::combo(f, "comboBox1")->currentText(), QStringLiteral("Вторая"));
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Новая"));
        Windows::save(f);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT bs_id FROM SUBSTATION WHERE name = 'Новая'")).toInt(), second);

        // A user bound to a network finds only that one; bound to none that
        // exists, the window stores nothing.
        User.UserLan = 1;
        f->show();
        QCOMPARE(Windows::items(Windows::combo(f, "comboBox1")), QStringList({"Региональные электрические сети=1"}));
        User.UserLan = second + 100;
        // Qt ignores show() on a window that is already visible. Without hiding it first, the list
        // would still be the one made for network 1.
        f->hide();
        f->show();
        QCOMPARE(Windows::combo(f, "comboBox1")->count(), 0);
        Windows::edit(f, "substationTextBox")->setText(QStringLiteral("Ничья"));
        // An empty network box counts as an unfilled field, so the save stops with this warning
        // although a name was typed. Nothing is stored, not even a substation without a network.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM SUBSTATION WHERE name = 'Ничья'")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- lines

    void lineProposedAndAdded()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        p.click(QStringLiteral("Восточная"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "addSubButton"), Qt::LeftButton);
        CaddLineForm *f = p.w->addLineForm;
        QVERIFY(f->isVisible());
        QCOMPARE(f->size(), QSize(527, 179));
        QCOMPARE(f->windowTitle(), QStringLiteral("Добавить линию"));
        // The classes are ordered as numbers, not as text: 10 follows 6, and 1150 comes last,
        // where text order would put it near the front. The ids follow no such order, so the
        // window has to store the item's data and not its position.
        QCOMPARE(Windows::items(Windows::combo(f, "comboBox1")),
                 QStringList({"0.4=9", "6=10", "10=2", "35=3", "110=4", "150=11", "220=5", "330=7", "500=8", "750=13",
                              "1150=14"}));
        QCOMPARE(Windows::items(Windows::combo(f, "oneSubstationComboBox")), QStringList({"Восточная=3", "Западная=2"}));
        // The proposal is made at showing from the first class in the box, 0.4, and the substation
        // selected in the tree.
        QCOMPARE(Windows::edit(f, "nameTextBox")->text(), QStringLiteral("ВЛ  0.4 Восточная"));
        // Another class afterwards leaves the proposal.
        Windows::pick(Windows::combo(f, "comboBox1"), QStringLiteral("110"));
        QCOMPARE(Windows::edit(f, "nameTextBox")->text(), QStringLiteral("ВЛ  0.4 Восточная"));

        // A name of another substation's line asks nothing; of this one's it asks.
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Западная-Южная 330 кВ"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        // The three parts are the substation (3), sbs_id_2, which an add stores as 0, and the
        // class id: 4 stands for the 110 picked above, as the item "110=4" shows.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT sbs_id || '/' || sbs_id_2 || '/' || vlt_id FROM LINE "
                                               "WHERE name = 'Западная-Южная 330 кВ' AND sbs_id = 3")),
                 QStringLiteral("3/0/4"));
        f->show();
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Западная-Южная 330 кВ"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Линия с таким именем существует, создать?"), QMessageBox::No);
        Windows::save(f);
        QVERIFY(f->isVisible());
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Линия с таким именем существует, создать?"), QMessageBox::Yes);
        Windows::save(f);
        // Three rows: the one that belongs to the other substation, the one added without a
        // question, and the accepted duplicate. For lines the question is limited to one
        // substation, whereas for substations it covers all networks.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINE WHERE name = 'Западная-Южная 330 кВ'")),
                 QStringLiteral("3"));
        KALIMAR_VERIFY_UI(ui);
    }

    void lineEditedAndMoved()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Given a value other than the 0 an add stores, so that an edit which reset this column
        // would show up in the final comparison.
        TestDb::run(QStringLiteral("UPDATE LINE SET sbs_id_2 = 2 WHERE l_id = 5"));
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
        CaddLineForm *f = p.w->addLineForm;
        QCOMPARE(f->windowTitle(), QStringLiteral("Изменить выбранную линию"));
        QCOMPARE(Windows::edit(f, "nameTextBox")->text(), QStringLiteral("Восточная-Северная 110 кВ"));
        QCOMPARE(Windows::combo(f, "comboBox1")->currentText(), QStringLiteral("110"));
        QCOMPARE(Windows::combo(f, "oneSubstationComboBox")->currentText(), QStringLiteral("Восточная"));

        Windows::pick(Windows::combo(f, "oneSubstationComboBox"), QStringLiteral("Западная"));
        // As in the substation window, the pick stays inside the window: the tree's current
        // substation is still the one clicked, and only the save moves the line.
        QCOMPARE(p.tree()->currentSubstationId, 3);
        Windows::pick(Windows::combo(f, "comboBox1"), QStringLiteral("220"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        // Only the substation and the class were changed: sbs_id_2, which no
        // field shows, keeps what it held.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT name || '/' || sbs_id || '/' || sbs_id_2 || '/' || vlt_id "
                                               "FROM LINE WHERE l_id = 5")),
                 QStringLiteral("Восточная-Северная 110 кВ/2/2/5"));
        QCOMPARE(p.item(QStringLiteral("Восточная-Северная 110 кВ"))->parent()->text(0), QStringLiteral("Западная"));
        // The first line is skipped, and the rest name only the two changed fields before the
        // closing line. The name was left alone and must not appear.
        QCOMPARE(p.newLogs(kLineLog).mid(1), QStringList({"INFO Подстанция: Западная", "INFO Класс напряжения: 220",
                                                          "INFO Изменена линия"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void lineWithoutAClassIsRefused()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // With no classes in the table the class box is empty, which is the one missing field
        // here; the name is proposed and the substation is set.
        TestDb::run(QStringLiteral("DELETE FROM VOLTAGE"));
        CaddLineForm *f = p.w->addLineForm;
        p.tree()->currentSubstationId = 3;
        f->mode = QStringLiteral("add");
        f->show();
        // The name is put together even without a class: the empty class text leaves its
        // surrounding spaces behind, two before and one after, hence three in a row.
        QCOMPARE(Windows::edit(f, "nameTextBox")->text(), QStringLiteral("ВЛ   Восточная"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINE")), QStringLiteral("4"));
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- segments

    void segmentWindowOffersEveryWireType()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The two user types are inserted in the reverse of their name order. They get the ids
        // 1001 and 1002 in order of insertion, which lets the check below tell sorting by name
        // from sorting by id.
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) VALUES "
                                   "('Я-своя', 5, 1, 1, 1, 1, 1, 1, 2), ('Б-своя', 2, 1, 1, 1, 1, 1, 1, 1)"));
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Лесхоз Трос"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
        CaddSublineForm *f = p.w->addSublineForm;
        QCOMPARE(f->size(), QSize(579, 215));
        QCOMPARE(f->windowTitle(), QStringLiteral("Изменить выбранный участок"));
        QComboBox *types = Windows::combo(f, "typeWiresComboBox");
        const QStringList all = Windows::items(types);
        // The list must hold the whole stock table plus the two user types. The stock count is
        // read from the database, so the check does not depend on how many types that table has.
        QCOMPARE(all.size(), TestDb::scalar(QStringLiteral("SELECT count(*) + 2 FROM TYPEWIRES")).toInt());
        QCOMPARE(all.mid(all.size() - 2), QStringList({"Б-своя=1002", "Я-своя=1001"}));
        QVERIFY(all.contains(QStringLiteral("С-35=88")));
        QCOMPARE(types->currentText(), QStringLiteral("С-35"));
        QCOMPARE(Windows::edit(f, "nameTextBox")->text(), QStringLiteral("Восточная-Лесхоз Трос"));
        QCOMPARE(Windows::edit(f, "lengthTextBox")->text(), QStringLiteral("15.7"));
        QCOMPARE(Windows::edit(f, "numberWiresTextBox")->text(), QStringLiteral("1"));

        // Typed with a decimal comma and stored as 0.5, as the comparison after the save shows.
        Windows::edit(f, "lengthTextBox")->setText(QStringLiteral("0,5"));
        Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("2"));
        Windows::pick(types, QStringLiteral("Я-своя"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        // The line id 6 was not touched by the edit and must stay. The type is stored as 1001, the
        // item's data, and not as its place in the list.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT name || '/' || l_id || '/' || length || '/' || p_count || '/' || "
                                               "t_w_id FROM LINESEGMENT WHERE l_s_id = 30")),
                 QStringLiteral("Восточная-Лесхоз Трос/6/0.5/2/1001"));

        // Adding after clicking a segment of another line proposes its wire
        // type; the fields start empty.
        p.click(QStringLiteral("Восточная-Завод"));
        p.click(QStringLiteral("Восточная-Северная Трос"));
        QTest::mouseClick(Windows::child<QPushButton>(p.tree(), "addSubButton"), Qt::LeftButton);
        QCOMPARE(f->windowTitle(), QStringLiteral("Добавить новый участок"));
        QCOMPARE(types->currentText(), QStringLiteral("АС-300/48"));
        // Only the wire type is taken over from the clicked segment. Its name, length and wire
        // count would be wrong for a new one, so these fields must be empty although the same
        // window showed a stored segment before.
        for (const char *name : {"nameTextBox", "lengthTextBox", "numberWiresTextBox"})
            QCOMPARE(Windows::edit(f, name)->text(), QString());
        KALIMAR_VERIFY_UI(ui);
    }

    void segmentRangeCheckOnLeavingAField()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->currentLineId = 6;
        // A segment id of 0 means that none is selected, so the add has no wire type to take over.
        // The line id alone says where the new segment belongs.
        p.tree()->currentSegmentId = 0;
        CaddSublineForm *f = p.w->addSublineForm;
        f->mode = QStringLiteral("add");
        f->show();
        QLineEdit *length = Windows::edit(f, "lengthTextBox");
        QLineEdit *wires = Windows::edit(f, "numberWiresTextBox");

        // The field is still empty after showing. Leaving it empty counts as out of range and
        // gives the range text, while letters get a text of their own further down.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeLength);
        Windows::leave(length);
        QCOMPARE(length->styleSheet(), kRed);
        // Letters are told as such, not as a number out of range.
        length->setText(QStringLiteral("12,5"));
        Windows::leave(length);
        QCOMPARE(length->styleSheet(), kBlack);
        length->setText(QStringLiteral("12abc"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Протяжённость, км\" должно быть число"));
        Windows::leave(length);
        QCOMPARE(length->styleSheet(), kRed);
        length->setText(QStringLiteral("12,5"));
        Windows::leave(length);
        QCOMPARE(length->styleSheet(), kBlack);
        wires->setText(QStringLiteral("9"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 1 до 8"));
        Windows::leave(wires);
        QCOMPARE(wires->styleSheet(), kRed);
        KALIMAR_VERIFY_UI(ui);

        // The window losing the focus leaves no field.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(wires, &away);

        // With checking off nothing changes, not even the red.
        p.conf()->ranges = false;
        wires->setText(QStringLiteral("2"));
        Windows::leave(wires);
        // Although 2 is inside 1 to 8, the field stays red: with checking off neither typing nor
        // leaving recolours it, in either direction. Likewise the emptied length below keeps its
        // black.
        QCOMPARE(wires->styleSheet(), kRed);
        length->setText(QString());
        Windows::leave(length);
        QCOMPARE(length->styleSheet(), kBlack);
        // The three boxes so far are the empty length, the letters in the length and the 9 wires.
        // What was left since checking went off added none.
        QCOMPARE(ui.boxes().size(), 3);
        // Letters with checking off: leaving the field says nothing, the save
        // says once that they are no number, and no range box comes with it.
        length->setText(QStringLiteral("12abc"));
        Windows::leave(length);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(length->styleSheet(), kBlack);
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Новый"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Протяжённость, км\" должно быть число"));
        // A length that is no number cannot be stored, so the save refuses it even with checking
        // off. The box count then goes from three to four, which shows that a single box came.
        Windows::save(f);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(f->isVisible());
        QCOMPARE(ui.boxes().size(), 4);

        // No range is enforced on saving: 9 wires are stored as typed.
        wires->setText(QStringLiteral("9"));
        length->setText(QStringLiteral("12,5"));
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Новый"));
        Windows::save(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT length || '/' || p_count || '/' || l_id FROM LINESEGMENT "
                                               "WHERE name = 'Новый'")),
                 QStringLiteral("12.5/9/6"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A field left again with the value it was warned of says nothing more,
    // also after the save refused that value and gave it the focus; another
    // value is warned of again.
    void segmentFieldWarnedOnce()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Leaving a field raises a range warning only while this setting is on, so the test states
        // that it starts that way.
        QVERIFY(p.conf()->ranges);
        p.tree()->currentLineId = 6;
        p.tree()->currentSegmentId = 0;
        CaddSublineForm *f = p.w->addSublineForm;
        f->mode = QStringLiteral("add");
        f->show();
        QLineEdit *length = Windows::edit(f, "lengthTextBox");
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Новый"));
        Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("2"));
        length->setText(QStringLiteral("0"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeLength);
        Windows::leave(length);
        KALIMAR_VERIFY_UI(ui);
        // No box is announced before this second leaving, so a repeated warning would be an
        // unexpected one. The value is still the 0 already warned of.
        Windows::leave(length);
        KALIMAR_VERIFY_UI(ui);

        // The save says why it refuses, every time; leaving the field then
        // says nothing more.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::notAboveZero(QStringLiteral("Протяжённость, км")));
        Windows::save(f);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(f->isVisible());
        Windows::leave(length);
        KALIMAR_VERIFY_UI(ui);

        // A new value ends the silence. 500 is above the limit of 300, so the range text comes
        // again, as the third and last box of the test.
        length->setText(QStringLiteral("500"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeLength);
        Windows::leave(length);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(ui.boxes().size(), 3);
    }

    // Red left by the last showing goes with the values the next one shows:
    // a segment's own length and wire count inside their ranges are black,
    // an add's empty fields hold no value and are not red. The colour
    // follows a value put in without leaving the field too.
    void segmentWindowShowsTheColourOfItsValues()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.conf()->ranges);
        CaddSublineForm *f = p.w->addSublineForm;
        QLineEdit *length = Windows::edit(f, "lengthTextBox");
        QLineEdit *wires = Windows::edit(f, "numberWiresTextBox");
        p.tree()->currentLineId = 6;
        p.tree()->currentSegmentId = 0;
        f->mode = QStringLiteral("add");
        f->show();
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 1 до 8"));
        wires->setText(QStringLiteral("9"));
        Windows::leave(wires);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(wires->styleSheet(), kRed);
        // Hidden while the wire field is red and holds 9, so that the next showing has an old
        // colour to get rid of.
        f->hide();

        p.tree()->currentSegmentId = 29;
        f->mode = QStringLiteral("edit");
        f->show();
        QCOMPARE(wires->text(), TestDb::scalar(QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = 29")));
        // Only the absence of red is required, because an acceptable value may be shown either in
        // black or with no style sheet at all.
        QVERIFY(wires->styleSheet() != kRed);
        QVERIFY(length->styleSheet() != kRed);
        length->setText(QStringLiteral("301"));
        // Red appears as soon as the text changes, without leave() and without a box. The upper
        // limit itself is allowed: 301 is red, and 300 clears the style sheet again.
        QCOMPARE(length->styleSheet(), kRed);
        length->setText(QStringLiteral("300"));
        QCOMPARE(length->styleSheet(), QString());
        f->hide();

        // Changed while the window is hidden, and the colour still follows. This gives the add
        // that comes next a red field to clean up.
        wires->setText(QStringLiteral("9"));
        QCOMPARE(wires->styleSheet(), kRed);
        f->mode = QStringLiteral("add");
        f->show();
        QCOMPARE(wires->text(), QString());
        QVERIFY(wires->styleSheet() != kRed);
        KALIMAR_VERIFY_UI(ui);
    }

    // A new segment's numbers, and the length of a stored one edited
    // alone (its wire count left as shown), are checked on saving: refused
    // with the window open and nothing stored.
    void segmentNumbersCheckedBeforeSending_data()
    {
        // Each row is one save. An empty warning means that the save must succeed; otherwise the
        // warning is the exact text of the one box expected.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("wires"); // typed by an add only
        QTest::addColumn<QString>("warning");
        const QString noNumber = QStringLiteral("В поле \"Протяжённость, км\" должно быть число");
        const QString noWhole = QStringLiteral("В поле \"Кол-во проводов в фазе\" должно быть целое число");
        QTest::newRow("empty length") << "add" << "" << "1" << noNumber;
        QTest::newRow("letters") << "add" << "12 км" << "1" << noNumber;
        QTest::newRow("two commas") << "add" << "1,2,3" << "1" << noNumber;
        QTest::newRow("nan") << "add" << "nan" << "1" << noNumber;
        // 1e400 is well formed but beyond what a double can hold (about 1.8e308), so it counts as
        // no number and not as a length that is too long.
        QTest::newRow("beyond a double") << "add" << "1e400" << "1" << noNumber;
        QTest::newRow("fraction of wires") << "add" << "12" << "1,5" << noWhole;
        QTest::newRow("empty wires") << "add" << "12" << "" << noWhole;
        // 1e12 is whole but far larger than a 32-bit integer can hold, so it is refused like text
        // instead of being cut down to some other count.
        QTest::newRow("huge wires") << "add" << "12" << "1e12" << noWhole;
        QTest::newRow("letters for wires") << "add" << "12" << "два" << noWhole;
        // The range of a length holds on saving, whatever the setting says.
        const QString noLength = RefusalWords::notAboveZero(QStringLiteral("Протяжённость, км"));
        const QString tooLong = RefusalWords::outside(QStringLiteral("Протяжённость, км"), "0.001", "300");
        QTest::newRow("negative length") << "add" << "-5" << "1" << noLength;
        QTest::newRow("zero length") << "add" << "0" << "1" << noLength;
        QTest::newRow("too long") << "add" << "300,5" << "1" << tooLong;
        // The limits themselves are lengths (no warning: saved).
        QTest::newRow("shortest") << "add" << "0,001" << "1" << "";
        QTest::newRow("longest") << "add" << "300" << "1" << "";
        // A count written with a zero fraction is still whole: 2,0 passes as 2, while 1,5 above is
        // refused.
        QTest::newRow("decimal comma") << "add" << "6,5" << "2,0" << "";
        // The length of a stored segment (11.67 km) changed alone.
        QTest::newRow("edit, length emptied") << "edit" << "" << "" << noNumber;
        QTest::newRow("edit, letters") << "edit" << "12 км" << "" << noNumber;
        QTest::newRow("edit, zero length") << "edit" << "0" << "" << noLength;
        QTest::newRow("edit, too long") << "edit" << "300,5" << "" << tooLong;
        QTest::newRow("edit, longest") << "edit" << "300" << "" << "";
    }
    void segmentNumbersCheckedBeforeSending()
    {
        QFETCH(QString, mode);
        QFETCH(QString, length);
        QFETCH(QString, wires);
        QFETCH(QString, warning);
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Off for every row, which shows that the length limits apply on saving without it.
        p.conf()->ranges = false;
        const bool add = mode == QLatin1String("add");
        p.tree()->currentLineId = add ? 6 : 4;
        p.tree()->currentSegmentId = add ? 0 : 7;
        CaddSublineForm *f = p.w->addSublineForm;
        f->mode = mode;
        f->show();
        QVERIFY(f->isVisible());
        p.newLogs(kSegmentLog);
        if (add) {
            Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Новый"));
            Windows::edit(f, "numberWiresTextBox")->setText(wires);
        } else {
            QCOMPARE(Windows::edit(f, "lengthTextBox")->text(), QStringLiteral("11.67"));
        }
        // Set after show(), because showing fills or clears the fields and would overwrite the
        // value. In an edit it is the only field touched.
        Windows::edit(f, "lengthTextBox")->setText(length);
        // Turns the whole table into one string, every column of every row in id order. A changed
        // value and an added row therefore both show up in a single comparison.
        const QString segments = QStringLiteral("SELECT string_agg(t::text, ';' ORDER BY l_s_id) FROM LINESEGMENT t");
        const QString before = TestDb::scalar(segments);
        if (warning.isEmpty()) {
            Windows::save(f);
            QVERIFY(!f->isVisible());
            // The expected value goes through the same normalising of a typed number, so 0,001 is
            // compared as 0.001 and 6,5 as 6.5.
            QCOMPARE(TestDb::scalar(add ? QStringLiteral("SELECT length FROM LINESEGMENT WHERE name = 'Новый'")
                                        : QStringLiteral("SELECT length FROM LINESEGMENT WHERE l_s_id = 7")),
                     Text::normalized(length));
            KALIMAR_VERIFY_UI(ui);
            return;
        }
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        Windows::save(f);
        QCOMPARE(TestDb::scalar(segments), before);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(f->isVisible());
        // A save refused by the checks must leave no trace in the log either. The lines written by
        // the showing were dropped above.
        QCOMPARE(p.newLogs(kSegmentLog), QStringList());
    }

    // The wire count of an edited segment, the only field changed: below
    // 1 it is no count, and with the ranges checked one outside "nWires"
    // is refused as a length outside its range is; the window stays with
    // the field in focus and the row keeps its count. It once saved 0, −2
    // and 9 without a word.
    void segmentWireCountRefusedAsItsLength_data()
    {
        QTest::addColumn<QString>("wires");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("warning"); // empty: saved
        const QString wires = QStringLiteral("Кол-во проводов в фазе");
        // Two rules meet in these rows. A count below 1 is refused whatever the setting, as -2
        // shows in both states; the upper limit of 8 applies only with ranges on, so 9 is refused
        // in one row and saved in another.
        QTest::newRow("0") << "0" << true << RefusalWords::noCount(wires);
        QTest::newRow("-2") << "-2" << true << RefusalWords::noCount(wires);
        QTest::newRow("-2, ranges off") << "-2" << false << RefusalWords::noCount(wires);
        QTest::newRow("9") << "9" << true << RefusalWords::outside(wires, "1", "8");
        QTest::newRow("16 km") << "16 km" << true << RefusalWords::noWholeNumber(wires);
        QTest::newRow("9, ranges off") << "9" << false << "";
        QTest::newRow("8") << "8" << true << "";
    }
    void segmentWireCountRefusedAsItsLength()
    {
        QFETCH(QString, wires);
        QFETCH(bool, ranges);
        QFETCH(QString, warning);
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->ranges = ranges;
        p.tree()->currentLineId = 6;
        p.tree()->currentSegmentId = 31;
        // Covers the other stored fields along with the count, so a refused save that wrote only
        // part of the row would be noticed.
        const QString row = QStringLiteral("SELECT name || '|' || length || '|' || p_count || '|' || t_w_id "
                                           "FROM LINESEGMENT WHERE l_s_id = 31");
        const QString before = TestDb::scalar(row);
        CaddSublineForm *f = p.w->addSublineForm;
        f->mode = QStringLiteral("edit");
        f->show();
        QLineEdit *count = Windows::edit(f, "numberWiresTextBox");
        count->setText(wires);
        if (!warning.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        Windows::save(f);
        KALIMAR_VERIFY_UI(ui);
        // The window must close exactly when no warning is expected, so one comparison serves both
        // outcomes.
        QCOMPARE(f->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty()) {
            // focusWidget() names the child that last got the focus inside the window, even when
            // the window itself is not active, so the check does not depend on the desktop giving
            // the window the keyboard.
            QCOMPARE(f->focusWidget(), count);
            QCOMPARE(TestDb::scalar(row), before);
            return;
        }
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = 31")), wires);
    }

    // A duplicate declined writes nothing and logs nothing; accepted, the
    // lines of the segment written.
    void segmentDuplicateDeclinedLogsNothing()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->currentLineId = 6;
        // The selected segment supplies the proposed wire type, which the test leaves as it is.
        // That explains type С-50 in the log and id 5 in the stored row below.
        p.tree()->currentSegmentId = 31;
        CaddSublineForm *f = p.w->addSublineForm;
        f->mode = QStringLiteral("add");
        f->show();
        p.newLogs(kSegmentLog);
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Лесхоз-Северная Трос"));
        Windows::edit(f, "lengthTextBox")->setText(QStringLiteral("35"));
        Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("2,0"));
        const QString question = QStringLiteral("Участок с таким именем существует, создать?");
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), question, QMessageBox::No);
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(p.newLogs(kSegmentLog), QStringList());
        // Eight is the number of segments in the test data, so the declined duplicate was not
        // stored.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT")), QStringLiteral("8"));

        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), question, QMessageBox::Yes);
        Windows::save(f);
        // The values are logged as stored, not as typed: the count entered as 2,0 appears as 2.
        // The ID is that of the line the segment was added to, the 6 set at the start.
        QCOMPARE(p.newLogs(kSegmentLog),
                 QStringList({"INFO Участок:Лесхоз-Северная Трос", "INFO ID:6", "INFO Протяжённость:35",
                              "INFO Кол-во проводов в фазе:2", "INFO Тип провода:С-50", "INFO Данные добавлены"}));
        // In id order the original comes first, untouched with 22.4 km and one wire, followed by
        // the duplicate with its own 35 km and two wires.
        QCOMPARE(p.rows(QStringLiteral("SELECT length || '/' || p_count || '/' || t_w_id FROM LINESEGMENT "
                                       "WHERE name = 'Лесхоз-Северная Трос' ORDER BY l_s_id")),
                 QStringLiteral("22.4/1/5;35/2/5"));

        // With the setting off nothing is logged.
        p.conf()->log = false;
        f->show();
        Windows::edit(f, "nameTextBox")->setText(QStringLiteral("Ещё один"));
        Windows::edit(f, "lengthTextBox")->setText(QStringLiteral("1"));
        Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("1"));
        Windows::save(f);
        QVERIFY(p.newLogs(kSegmentLog).isEmpty());
        QVERIFY(p.newLogs(kTreeLog).isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void blankNamesRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        // Four windows, two modes and two kinds of blank name make sixteen rows. The second kind
        // mixes spaces with a tab, so a check for an empty string alone would let it through.
        for (const char *w : {"station", "substation", "line", "segment"})
            for (const char *m : {"add", "edit"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 empty").arg(w, m))) << w << m << "";
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 blanks").arg(w, m))) << w << m << " \t  ";
            }
    }
    void blankNamesRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(QString, name);
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CsubstationLineForm *t = p.tree();
        // These ids name existing rows, so an edit has something to load and an add has a parent.
        // The blank name is then the only reason left for a refusal.
        t->currentStationId = 1;
        t->currentSubstationId = 3;
        t->currentLineId = 4;
        QWidget *f = nullptr;
        QLineEdit *field = nullptr;
        if (window == QLatin1String("station")) {
            p.w->addStationForm->mode = mode;
            f = p.w->addStationForm;
            field = Windows::edit(f, "substationTextBox");
        } else if (window == QLatin1String("substation")) {
            p.w->addSubstationForm->mode = mode;
            f = p.w->addSubstationForm;
            field = Windows::edit(f, "substationTextBox");
        } else if (window == QLatin1String("line")) {
            p.w->addLineForm->mode = mode;
            f = p.w->addLineForm;
            field = Windows::edit(f, "nameTextBox");
        } else {
            t->currentSegmentId = 7;
            p.w->addSublineForm->mode = mode;
            f = p.w->addSublineForm;
            field = Windows::edit(f, "nameTextBox");
        }
        // The names of all four tables in one string, so a blank name written to any of them would
        // be noticed. In SQL a null part makes the whole string null, so the comparison relies on
        // each table holding at least one row.
        const QString sql = QStringLiteral("SELECT (SELECT string_agg(name, ';' ORDER BY id) FROM STATION) || '|' || "
                                           "(SELECT string_agg(name, ';' ORDER BY sbs_id) FROM SUBSTATION) || '|' || "
                                           "(SELECT string_agg(name, ';' ORDER BY l_id) FROM LINE) || '|' || "
                                           "(SELECT string_agg(name, ';' ORDER BY l_s_id) FROM LINESEGMENT)");
        const QString before = TestDb::scalar(sql);
        f->show();
        // An add starts with these two fields empty, and they would bring a refusal of their own.
        // Filling them leaves the name as the only cause.
        if (f == p.w->addSublineForm) {
            Windows::edit(f, "lengthTextBox")->setText(QStringLiteral("5"));
            Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("1"));
        }
        field->setText(name);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        Windows::save(f);
        QVERIFY(f->isVisible());
        QCOMPARE(TestDb::scalar(sql), before);
        KALIMAR_VERIFY_UI(ui);
    }

    void namesTakeAtMostTheirColumn()
    {
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Table names are in lower case here because PostgreSQL folds unquoted names to lower case
        // in information_schema; STATION would match no row.
        const QList<QPair<QLineEdit *, QString>> fields = {
            {Windows::edit(p.w->addStationForm, "substationTextBox"), "station"},
            {Windows::edit(p.w->addSubstationForm, "substationTextBox"), "substation"},
            {Windows::edit(p.w->addLineForm, "nameTextBox"), "line"},
            {Windows::edit(p.w->addSublineForm, "nameTextBox"), "linesegment"}};
        // The expected limit is read from the schema and not written down, so widening a column
        // without its field, or the reverse, fails here. PostgreSQL refuses a name longer than its
        // column, which the field limit prevents while the user is still typing.
        for (const auto &f : fields)
            QCOMPARE(QString::number(f.first->maxLength()),
                     TestDb::scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                                   "WHERE table_name = $1 AND column_name = 'name'"),
                                    {f.second}));
    }

    // ---- an add the database refuses

    // A new network, substation, line or segment whose insert the database
    // refuses: a name it holds already (a database whose names are unique,
    // the duplicate question answered «Да») or a session lost in the middle
    // of the insert. The user reads why, the window stays open, nothing is
    // added, and the log has no line of the add: none naming it, none of
    // the window's (its success words), the tree not rebuilt.
    void refusedAddLogsNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("cause");  // "held name" or "lost session"
        for (const char *w : {"station", "substation", "line", "segment"})
            for (const char *c : {"held name", "lost session"})
                QTest::addRow("%s, %s", w, c) << w << c;
    }
    void refusedAddLogsNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, cause);
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CsubstationLineForm *t = p.tree();
        t->currentStationId = 1;
        t->currentSubstationId = 3;
        t->currentLineId = 4;
        t->currentSegmentId = 7;
        // Gathers what differs between the four windows, so that one test body serves them all.
        struct Add
        {
            QWidget *form;
            const char *field;
            QString logger;
            QString table;
            QString unique;  // the columns a name is unique over
            QString held;    // a name the table holds where the window adds
            QString question;
        };
        // The unique columns follow the reach of each window's question: networks and substations
        // are compared by name alone, lines within one substation and segments within one line.
        // The held name must lie within that reach under the ids set above, or neither the
        // question nor the index would catch it.
        const QMap<QString, Add> adds = {
            {"station",
             {p.w->addStationForm, "substationTextBox", kStationLog, "STATION", "name",
              "Региональные электрические сети", "Эл. сеть с таким именем существуе, создать?"}},
            {"substation",
             {p.w->addSubstationForm, "substationTextBox", kSubstationLog, "SUBSTATION", "name", "Восточная",
              "Подстанция с таким именем существует, создать?"}},
            {"line",
             {p.w->addLineForm, "nameTextBox", kLineLog, "LINE", "name, sbs_id", "Восточная-Западная 220 кВ",
              "Линия с таким именем существует, создать?"}},
            {"segment",
             {p.w->addSublineForm, "nameTextBox", kSegmentLog, "LINESEGMENT", "name, l_id", "Восточная-Завод",
              "Участок с таким именем существует, создать?"}}};
        const Add a = adds.value(window);
        const bool held = cause == QLatin1String("held name");
        const QString name = held ? a.held : QStringLiteral("Имя, которого нет");
        if (held) {
            // The index name matters: PostgreSQL quotes it in its error, and the test looks for
            // held_name in the box shown to the user.
            TestDb::run(QStringLiteral("CREATE UNIQUE INDEX held_name ON %1 (%2)").arg(a.table, a.unique));
        } else {
            // The trigger makes the server end the very session that is inserting, before the row
            // is stored. The window thus loses its connection in the middle of the write, not
            // before it.
            TestDb::run(QStringLiteral("CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                       "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$"));
            TestDb::run(QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT ON %1 FOR EACH ROW "
                                       "EXECUTE FUNCTION end_session()")
                            .arg(a.table));
        }
        CRecordingUi ui;
        // Answers Yes to whatever box comes, without any being announced. The boxes are checked by
        // hand afterwards, because the refusal contains database text that cannot be given word
        // for word.
        ui.setLenient(QMessageBox::Yes);
        p.w->addStationForm->mode = QStringLiteral("add");
        p.w->addSubstationForm->mode = QStringLiteral("add");
        p.w->addLineForm->mode = QStringLiteral("add");
        p.w->addSublineForm->mode = QStringLiteral("add");
        a.form->show();
        Windows::edit(a.form, a.field)->setText(name);
        if (window == QLatin1String("segment")) {
            Windows::edit(a.form, "lengthTextBox")->setText(QStringLiteral("1"));
            Windows::edit(a.form, "numberWiresTextBox")->setText(QStringLiteral("1"));
        }
        const QString rows = QStringLiteral("SELECT count(*) FROM %1 WHERE name = $1").arg(a.table);
        const QString before = TestDb::scalar(rows, {name});
        // Remembers the length of the whole log, not just of one logger, so that the lines added
        // by the save can be cut out below.
        const int logged = NetworkProgram::logRows().size();
        p.newLogs(a.logger);
        p.newLogs(kTreeLog);
        Windows::save(a.form);

        QStringList boxes;
        for (const CRecordingUi::Call &c : ui.boxes())
            boxes << c.kind + QLatin1Char('|') + c.title + QLatin1Char('|') + c.text;
        // A held name brings two boxes, the question answered Yes and then the refusal. With a
        // lost session the name is a new one, so nothing is asked and the refusal stands alone.
        QCOMPARE(boxes.size(), held ? 2 : 1);
        if (held)
            QCOMPARE(boxes.first(), QStringLiteral("question|Вопрос|") + a.question);
        const QString refusal = boxes.last();
        QVERIFY2(refusal.startsWith(QStringLiteral("critical|Ошибка|"))
                     && (held ? refusal.contains(QStringLiteral("held_name"))
                              : refusal.contains(QStringLiteral("|Нет соединения с базой данных: "))),
                 qPrintable(refusal));
        QVERIFY(a.form->isVisible());
        QCOMPARE(TestDb::scalar(rows, {name}), before);
        // Searches the new lines of every logger for the name, since another part of the program
        // might report the add as well.
        const QStringList written = NetworkProgram::logRows().mid(logged);
        for (const QString &line : written)
            QVERIFY2(!line.contains(name), qPrintable(line));
        QCOMPARE(p.newLogs(a.logger), QStringList());
        QCOMPARE(p.newLogs(kTreeLog), QStringList());
    }

    // ---- what every window does with a refused write and a cancel

    void refusedWritesKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("table");
        // The table is the one the window writes to; the refusing trigger is put on it, and its
        // rows are compared before and after.
        QTest::newRow("network add") << "station" << "add" << "STATION";
        QTest::newRow("network edit") << "station" << "edit" << "STATION";
        QTest::newRow("substation add") << "substation" << "add" << "SUBSTATION";
        QTest::newRow("substation edit") << "substation" << "edit" << "SUBSTATION";
        QTest::newRow("line add") << "line" << "add" << "LINE";
        QTest::newRow("line edit") << "line" << "edit" << "LINE";
        QTest::newRow("segment add") << "segment" << "add" << "LINESEGMENT";
        QTest::newRow("segment edit") << "segment" << "edit" << "LINESEGMENT";
    }
    void refusedWritesKeepTheWindowOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, mode);
        QFETCH(QString, table);
        Windows p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The trigger refuses inserts and updates alike, so one setup covers both modes. Its
        // message is a distinctive text that can be recognised later in the box shown to the user.
        QVERIFY(p.db.exec(QStringLiteral(
                              "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION 'запись запрещена'; END $$; "
                              "CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION refuse()")
                              .arg(table)));
        CsubstationLineForm *t = p.tree();
        t->currentStationId = 1;
        t->currentSubstationId = 3;
        t->currentLineId = 4;
        t->currentSegmentId = 7;
        QWidget *f = nullptr;
        QString logger;
        if (window == QLatin1String("station")) {
            p.w->addStationForm->mode = mode;
            f = p.w->addStationForm;
            logger = kStationLog;
        } else if (window == QLatin1String("substation")) {
            p.w->addSubstationForm->mode = mode;
            f = p.w->addSubstationForm;
            logger = kSubstationLog;
        } else if (window == QLatin1String("line")) {
            p.w->addLineForm->mode = mode;
            f = p.w->addLineForm;
            logger = kLineLog;
        } else {
            p.w->addSublineForm->mode = mode;
            f = p.w->addSublineForm;
            logger = kSegmentLog;
        }
        f->show();
        // Looks for the name field used by lines and segments first. When it is missing, the form
        // is a network or substation window, whose field has the other name.
        QLineEdit *name = f->findChild<QLineEdit *>(QStringLiteral("nameTextBox"));
        if (!name)
            name = Windows::edit(f, "substationTextBox");
        // No row bears this name, so no duplicate question comes before the write. In an edit it
        // also differs from the stored name, so there is a change to send.
        name->setText(QStringLiteral("Имя, которого нет"));
        if (window == QLatin1String("segment")) {
            Windows::edit(f, "lengthTextBox")->setText(QStringLiteral("1"));
            Windows::edit(f, "numberWiresTextBox")->setText(QStringLiteral("1"));
        }
        const QString before = TestDb::scalar(QStringLiteral("SELECT string_agg(t::text, ';') FROM %1 t").arg(table));
        p.newLogs(logger);
        p.newLogs(kTreeLog);
        ui.setLenient(QMessageBox::Ok);
        Windows::save(f);

        // Exactly one box: the database's refusal must not be followed by a second message or a
        // report of success.
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes()[0].text.contains(QStringLiteral("запись запрещена")), qPrintable(ui.boxes()[0].text));
        QVERIFY(f->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(t::text, ';') FROM %1 t").arg(table)), before);
        // Other lines are allowed here, but none with the words that report a finished write, such
        // as those for data added or a line changed.
        for (const QString &line : p.newLogs(logger))
            QVERIFY2(!line.contains(QStringLiteral("Данные")) && !line.contains(QStringLiteral(" линии"))
                         && !line.contains(QStringLiteral("линия")),
                     qPrintable(line));
        // The tree is not rebuilt for a write that did not happen.
        QVERIFY(p.newLogs(kTreeLog).isEmpty());

        // The window must still be usable after a refusal. Earlier lines were already read above,
        // so cancelling has to add just this one.
        Windows::cancel(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(p.newLogs(logger), QStringList({"DEBUG Закрытие формы"}));
    }
};

QTEST_MAIN(TestNetworkWindows)
#include "test_networkwindows.moc"
