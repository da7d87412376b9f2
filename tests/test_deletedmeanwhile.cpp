/*
 * Drives the program's edit and delete windows through a user's clicks and typing while a second
 * database session deletes, locks or changes the same row. Each scenario is a RowChange record
 * built by rowChanges(): its callables open the window and press the writing button, and its SQL
 * strings act as the other engineer and count the result. The data functions turn the map into
 * test rows by name, and the test functions look the record up again and run it in a fixed order:
 * prepare, the other engineer's SQL, press, then checks of the message boxes, the database and,
 * depending on the test, the list, the edit window and the log. The refusal test scripts its own
 * steps and uses database triggers instead of the records.
 */
#include "archive/carchivetaskform.h"
#include "catalogues/caddtypetros.h"
#include "catalogues/ctypetrosform.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/editnotice.h"
#include "database/ceditrangesform.h"
#include "database/crangesform.h"
#include "network/caddclassuvlform.h"
#include "network/caddstationform.h"
#include "network/cclassuvlform.h"
#include "network/cwindspeedform.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "shell/ceditcommentdbform.h"
#include "shell/startup.h"
#include "task/ceditlineonmainform.h"
#include "tests/support/archivewindow.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/recordingui.h"
#include "tests/support/taskpage.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace CatalogueUser;
using TestDb::run;
using TestDb::scalar;

namespace {

// The words of a save whose row another engineer deleted meanwhile, and of
// a delete that found its row gone already.
const QString kNotSaved = QStringLiteral("Запись не сохранена: её удалил другой пользователь.");
const QString kAlreadyGone = QStringLiteral("Запись уже удалена другим пользователем.");

// The line chosen for the page 1 scenarios. Its table has three segments: row 0 is l_s_id 7 with
// length 11.67, and row 1 is l_s_id 8. The scenarios address them by those row numbers and ids, so
// a change of the seeded segments or of their order breaks both the clicks and the SQL.
const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");

// Page 1's rows as "name|length".
QStringList segmentRows(TaskPage &p)
{
    // Name and length are joined into one text, such as "Восточная-Завод|11.67", so that a single
    // contains() proves that both belong to the same row.
    QStringList out;
    for (int r = 0; r < p.table()->rowCount(); ++r)
        out << p.cell(r, 1) + QLatin1Char('|') + p.cell(r, 2);
    return out;
}

// Walks the tree's items at any depth, not just the top level, because the scenarios look for both
// a network and a segment nested under other nodes. The result is the text of column 0.
QStringList treeNames(TaskPage &p)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(p.treeWidget()); *it; ++it)
        out << (*it)->text(0);
    return out;
}

// A user's click on the text of the first row showing `text` in column c.
void clickRow(QTableWidget *t, int c, const QString &text)
{
    // indexOf() gives -1 for a text that is not shown. The QVERIFY2 below then marks the test
    // failed but returns from this helper alone, so the calling lambda still runs on; read the
    // first failure in the output, not the later ones.
    const int row = columnTexts(t, c).indexOf(text);
    QVERIFY2(row >= 0, qPrintable(text));
    // The click goes to a point in the viewport, so the row has to be scrolled into view before
    // its centre is worked out.
    t->scrollToItem(t->item(row, c));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, c));
}

QTableWidget *usersTable(TaskPage &p)
{
    return NetworkProgram::child<QTableWidget>(p.w->administrationUsers, "tableWidget1");
}

// Adds the user that "user edit" and "user delete" work on. The id is left to the database, so the
// scenarios find the row by its login 'petrov'. It has to be inserted before the users window is
// shown, as pickUser() needs it in the list.
void addPetrov()
{
    run(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, Password, UserRole, "
                       "UserLan) VALUES ('petrov', 'Иван', 'Петров', 'Сергеевич', 'Диспетчер', $1, 3, 1)"),
        {CConfiguration::hashPassword(QStringLiteral("x"))});
}

QComboBox *roleChooser(TaskPage &p)
{
    return NetworkProgram::child<QComboBox>(p.w->administrationRoles, "comboBox1");
}

QTableWidget *rangesTable(TaskPage &p)
{
    return NetworkProgram::child<QTableWidget>(p.w->rangesForm, "tableWidget1");
}

CtypeTrosForm *cableList(TaskPage &p)
{
    return p.w->typeTrosForm;
}

// A user cable with its impedance table.
void addUserCable()
{
    // OVERRIDING SYSTEM VALUE lets the insert set the generated key itself. With the id fixed at
    // 1, the scenarios can name the row in their DELETE, UPDATE and count statements.
    run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                       "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                       "(1, 'ТК-50 своя', 14, 0, 50, 0, 389, 0.92, 3.2, 1, 0, 250)"));
    // I, X and R are parallel lists of ten values joined by semicolons: the first current 20 goes
    // with X 0.66 and R 3.2. The "cable impedance cell" scenario relies on this form when it looks
    // for an R that begins with "9;".
    run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, $1, $2, $3)"),
        {QStringLiteral("20;40;60;80;100;120;140;160;180;200"),
         QStringLiteral("0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;1.04"),
         QStringLiteral("3.2;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4")});
}

// Leaves the cable list open with the user cable chosen, ready for an edit. The cable is inserted
// first because the click at the end needs its row in the list, and the window has to be exposed
// before it can be given a mouse click.
void openCable(TaskPage &p)
{
    addUserCable();
    p.w->findChild<QAction *>(QStringLiteral("action_11"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(cableList(p)));
    clickRow(tableOf(cableList(p)), 0, QStringLiteral("ТК-50 своя"));
}

// A user's typing into a cell of the cable's impedance table.
void typeImpedance(TaskPage &p, int row, int column, const QString &text)
{
    // Typing is itself the write here: the impedance scenario uses this call as its press, with no
    // button after it. Row 0, column 1 is the first value of R.
    typeInto(cableList(p)->findChild<QTableWidget *>(QStringLiteral("tableWidget_2")), row, column, text);
}

// One window's change of one chosen row, as one engineer makes it while
// another may delete that row from a program of their own.
struct RowChange
{
    // The window opened, the row chosen, the change typed; a question the
    // user answers before the write is scripted here.
    std::function<void(TaskPage &, CRecordingUi &)> prepare;
    // The press that writes.
    std::function<void(TaskPage &)> press;
    // The other engineer's delete of the row.
    QString deleteElsewhere;
    // The other engineer's lock of the row (their change of it not yet
    // committed); none for a window not tried so.
    QString lockElsewhere;
    // The row's table, where a lock of the whole table (a long merge) is
    // tried too: a read the window makes before its write waits then as well.
    QString lockedTable;
    // The choice made again after a refused press, where the window read
    // its list anew (a delete's tick).
    std::function<void(TaskPage &)> chooseAgain;
    // The window's list, one text per row, and the row's text in it before
    // and after a completed change (empty after a delete). No list: empty
    // texts.
    std::function<QStringList(TaskPage &)> list;
    // For a change that leaves the listed text alone, both are set to the same text; the list then
    // proves only that the row is still there, and changedRows has to prove the change.
    QString before, after;
    // Rows of the change in the database: a completed change makes it 1.
    QString changedRows;
    // The add/edit window; none for a list's own change.
    std::function<QWidget *(TaskPage &)> editor;
    // The line a completed change logs (`logger`); none for a window that
    // logs nothing.
    QString logger, logged;
    // Decides what is expected when the row has gone: a delete gets the warning kAlreadyGone, a
    // save gets the error kNotSaved. It also turns round the list check, since the row must vanish
    // after a completed delete.
    bool isDelete = false;
    // Another engineer's change of a field the user leaves alone, saved
    // after the window opened, and the count (1) that finds it kept after
    // the user's change.
    QString colleague, colleagueKept;
};

// Builds all scenarios anew on each call, keyed by the name shown in the test output. The lambdas
// capture nothing, so they stay valid once the local records are gone. Some records copy strings
// or callables from earlier ones (basis, impedance, segment, userDelete, archiveDelete), so those
// blocks must stay below the ones they copy from.
QMap<QString, RowChange> rowChanges()
{
    QMap<QString, RowChange> all;

    RowChange voltage;
    // Types a new description only and leaves the name 150 as it was read. That untouched name is
    // the field the colleague's update changes below.
    voltage.prepare = [](TaskPage &p, CRecordingUi &) {
        p.w->classUVlForm->show();
        clickRow(tableOf(p.w->classUVlForm), 1, QStringLiteral("150"));
        press(p.w->classUVlForm, "editButton");
        CaddClassUVlForm *e = p.w->classUVlForm->addClassUVlForm;
        e->findChild<QTextEdit *>(QStringLiteral("description"))->setPlainText(QStringLiteral("Изменено"));
    };
    voltage.press = [](TaskPage &p) { press(p.w->classUVlForm->addClassUVlForm, "pushButton"); };
    voltage.deleteElsewhere = QStringLiteral("DELETE FROM VOLTAGE WHERE vlt_id = 11");
    voltage.lockElsewhere = QStringLiteral("SELECT 1 FROM VOLTAGE WHERE vlt_id = 11 FOR UPDATE");
    voltage.list = [](TaskPage &p) { return rows(tableOf(p.w->classUVlForm)); };
    voltage.before = QStringLiteral("150|-");
    voltage.after = QStringLiteral("150|Изменено");
    voltage.changedRows = QStringLiteral("SELECT count(*) FROM VOLTAGE WHERE description = 'Изменено'");
    voltage.editor = [](TaskPage &p) { return p.w->classUVlForm->addClassUVlForm; };
    voltage.logger = QStringLiteral("Kalimar.handbook.addClassUVlForm");
    voltage.logged = QStringLiteral("Данные изменены");
    // After this update the list would show neither "150|-" nor "150|Изменено", so the test that
    // uses it checks the database and not the list.
    voltage.colleague = QStringLiteral("UPDATE VOLTAGE SET name = '150.5' WHERE vlt_id = 11");
    voltage.colleagueKept = QStringLiteral("SELECT count(*) FROM VOLTAGE WHERE vlt_id = 11 AND name = '150.5'");
    all[QStringLiteral("voltage class edit")] = voltage;

    RowChange wind;
    wind.prepare = [](TaskPage &p, CRecordingUi &ui) {
        // The row is added before the window is shown so that it can be clicked. Its id 901 is
        // given outright, which lets the delete, the lock and the expected log line name it.
        run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                           "(901, 'Проба', 13, 1, 2, 1.5)"));
        p.w->windSpeedForm->show();
        clickRow(tableOf(p.w->windSpeedForm), 2, QStringLiteral("Проба"));
        // The confirmation is scripted before the press, so the expected order is this question
        // first and then whatever box the test adds.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
    };
    wind.press = [](TaskPage &p) { press(p.w->windSpeedForm, "deleteButton"); };
    wind.deleteElsewhere = QStringLiteral("DELETE FROM WINDSPEED WHERE w_s_id = 901");
    wind.lockElsewhere = QStringLiteral("SELECT 1 FROM WINDSPEED WHERE w_s_id = 901 FOR UPDATE");
    // A row lock stops the delete but not a plain read. The lock of the whole table stops the read
    // as well, so the window has to cope with a refusal at either point.
    wind.lockedTable = QStringLiteral("WINDSPEED");
    // The choice does not outlive a fresh read of the list, so the second press would find nothing
    // chosen without this click.
    wind.chooseAgain = [](TaskPage &p) { clickRow(tableOf(p.w->windSpeedForm), 2, QStringLiteral("Проба")); };
    wind.list = [](TaskPage &p) { return columnTexts(tableOf(p.w->windSpeedForm), 2); };
    wind.before = QStringLiteral("Проба");
    // Deletes are counted upside down so that 1 means done, as for an edit: the row present gives
    // 1 - 1 = 0, the row gone gives 1 - 0 = 1.
    wind.changedRows = QStringLiteral("SELECT 1 - count(*) FROM WINDSPEED WHERE w_s_id = 901");
    wind.logger = QStringLiteral("Kalimar.handbook.CwindSpeedForm");
    wind.logged = QStringLiteral("Удаление строки скорости ветра id:901");
    wind.isDelete = true;
    all[QStringLiteral("wind speed delete")] = wind;

    RowChange cable;
    cable.prepare = [](TaskPage &p, CRecordingUi &) {
        openCable(p);
        press(cableList(p), "editButton");
        field(cableList(p)->addTypeTros, QStringLiteral("Name"))->setText(QStringLiteral("ТК-50 новая"));
    };
    cable.press = [](TaskPage &p) { press(cableList(p)->addTypeTros, "pushButton"); };
    // Takes the cable out of both of its tables, the impedance row first, so nothing of id 1 is
    // left for a save to find.
    cable.deleteElsewhere =
        QStringLiteral("DELETE FROM TROSWIRE_USER WHERE t_w_id = 1; DELETE FROM TYPEWIRES_USER WHERE t_w_id = 1");
    cable.list = [](TaskPage &p) { return columnTexts(tableOf(cableList(p)), 0); };
    cable.before = QStringLiteral("ТК-50 своя");
    cable.after = QStringLiteral("ТК-50 новая");
    // The join gives 1 only if the renamed cable still has its impedance row; a rename that lost
    // that row would count 0.
    cable.changedRows = QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER t JOIN TROSWIRE_USER r USING (t_w_id) "
                                       "WHERE t.name = 'ТК-50 новая'");
    cable.editor = [](TaskPage &p) { return cableList(p)->addTypeTros; };
    cable.logger = QStringLiteral("Kalimar.handbook.addTypeTros");
    cable.logged = QStringLiteral("Данные изменены");
    // The cable was inserted with mst 389 and b 1, so a save that wrote back all the values it had
    // read would undo both of these and fail the count below.
    cable.colleague = QStringLiteral("UPDATE TYPEWIRES_USER SET mst = 400.5, b = 2 WHERE t_w_id = 1");
    cable.colleagueKept = QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER WHERE t_w_id = 1 AND mst = 400.5 AND b = 2");
    all[QStringLiteral("cable edit")] = cable;

    // A changed basis writes the cable and its impedance table in one
    // transaction: the table's row held elsewhere keeps the cable's own row
    // as it was too.
    RowChange basis = cable;
    // Changes r20 from 3.2 to 3.3 and leaves the name alone. The value is typed with a decimal
    // comma and is looked for in the database as 3.3.
    basis.prepare = [](TaskPage &p, CRecordingUi &) {
        openCable(p);
        press(cableList(p), "editButton");
        field(cableList(p)->addTypeTros, QStringLiteral("r20"))->setText(QStringLiteral("3,3"));
    };
    basis.lockElsewhere = QStringLiteral("SELECT 1 FROM TROSWIRE_USER WHERE t_w_id = 1 FOR UPDATE");
    // The list shows the name, which this change does not touch, so the text stays the same and
    // changedRows carries the proof.
    basis.after = cable.before;
    // The copy of the cable record brought the colleague's update along. Cleared, it keeps this
    // scenario out of aColleaguesChangeOfAnotherFieldStays(), whose data function takes the
    // records with a colleague set.
    basis.colleague.clear();
    basis.changedRows = QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER WHERE t_w_id = 1 AND r20 = 3.3");
    all[QStringLiteral("cable basis edit")] = basis;

    RowChange impedance;
    // There is no edit window and no log line for this scenario, so editor and logged stay unset
    // and the tests skip those checks.
    impedance.prepare = [](TaskPage &p, CRecordingUi &) { openCable(p); };
    impedance.press = [](TaskPage &p) { typeImpedance(p, 0, 1, QStringLiteral("9")); };
    impedance.deleteElsewhere = cable.deleteElsewhere;
    impedance.list = cable.list;
    impedance.before = cable.before;
    impedance.after = cable.before;
    // Typing 9 into the first R turns "3.2;3.35;..." into a list that begins with "9;". The
    // semicolon in the pattern keeps a value such as 9.5 or 90 from matching.
    impedance.changedRows = QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = 1 AND R LIKE '9;%'");
    all[QStringLiteral("cable impedance cell")] = impedance;

    RowChange network;
    // The node is clicked first so that the form works on the network with id 1. The form's mode
    // is set directly, before it is shown, instead of going through a button of the tree.
    network.prepare = [](TaskPage &p, CRecordingUi &) {
        p.tree()->show();
        p.click(QStringLiteral("Региональные электрические сети"));
        p.w->addStationForm->mode = QStringLiteral("edit");
        p.w->addStationForm->show();
        NetworkProgram::child<QLineEdit>(p.w->addStationForm, "substationTextBox")
            ->setText(QStringLiteral("Переименованная сеть"));
    };
    network.press = [](TaskPage &p) {
        QTest::mouseClick(NetworkProgram::child<QPushButton>(p.w->addStationForm, "pushButton"), Qt::LeftButton);
    };
    network.deleteElsewhere = QStringLiteral("DELETE FROM STATION WHERE id = 1");
    network.lockElsewhere = QStringLiteral("SELECT 1 FROM STATION WHERE id = 1 FOR UPDATE");
    network.list = treeNames;
    network.before = QStringLiteral("Региональные электрические сети");
    network.after = QStringLiteral("Переименованная сеть");
    network.changedRows = QStringLiteral("SELECT count(*) FROM STATION WHERE name = 'Переименованная сеть'");
    network.editor = [](TaskPage &p) { return p.w->addStationForm; };
    network.logger = QStringLiteral("Kalimar.handbook.addStationForm");
    network.logged = QStringLiteral("Данные изменены");
    all[QStringLiteral("network edit")] = network;

    RowChange treeDelete;
    // The question names the kind and the name of the chosen node, so the scripted text has to
    // match both lines of it, including the line break.
    treeDelete.prepare = [](TaskPage &p, CRecordingUi &ui) {
        p.tree()->show();
        p.click(QStringLiteral("Лесхоз-Северная"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\nУчасток: Лесхоз-Северная"),
                     QMessageBox::Yes);
    };
    treeDelete.press = [](TaskPage &p) {
        QTest::mouseClick(NetworkProgram::child<QPushButton>(p.tree(), "deleteButton"), Qt::LeftButton);
    };
    treeDelete.deleteElsewhere = QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 29");
    treeDelete.list = treeNames;
    treeDelete.before = QStringLiteral("Лесхоз-Северная");
    treeDelete.changedRows = QStringLiteral("SELECT 1 - count(*) FROM LINESEGMENT WHERE l_s_id = 29");
    treeDelete.isDelete = true;
    all[QStringLiteral("tree delete")] = treeDelete;

    RowChange cell;
    // A cell of page 1 is saved by the typing itself, so type() is the press and there is no
    // window to close. Row 0, column 2 is the length of segment 7, which goes from 11.67 to 12.
    cell.prepare = [](TaskPage &p, CRecordingUi &) { p.choose(kEastWest); };
    cell.press = [](TaskPage &p) { p.type(0, 2, QStringLiteral("12")); };
    cell.deleteElsewhere = QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 7");
    cell.lockElsewhere = QStringLiteral("SELECT 1 FROM LINESEGMENT WHERE l_s_id = 7 FOR UPDATE");
    cell.lockedTable = QStringLiteral("LINESEGMENT");
    cell.list = segmentRows;
    cell.before = QStringLiteral("Восточная-Завод|11.67");
    cell.after = QStringLiteral("Восточная-Завод|12");
    cell.changedRows = QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_s_id = 7 AND length = 12");
    all[QStringLiteral("page 1 length cell")] = cell;

    RowChange segment;
    // The row is chosen by emitting the table's cellClicked signal, with no mouse event, and
    // button1 then opens the editor on it. Only the length is changed.
    segment.prepare = [](TaskPage &p, CRecordingUi &) {
        p.choose(kEastWest);
        emit p.table()->cellClicked(0, 1);
        p.button("button1")->click();
        NetworkProgram::child<QLineEdit>(p.w->editLineOnMainForm, "textBox2")->setText(QStringLiteral("12"));
    };
    segment.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->editLineOnMainForm, "button2")->click();
    };
    segment.deleteElsewhere = cell.deleteElsewhere;
    segment.lockElsewhere = cell.lockElsewhere;
    segment.list = segmentRows;
    segment.before = cell.before;
    segment.after = cell.after;
    segment.changedRows = cell.changedRows;
    segment.editor = [](TaskPage &p) { return p.w->editLineOnMainForm; };
    // Segment 7 is stored with wire count 1 and wire type 1. Both become 3 here while the editor
    // still holds the old values, so the length has to be saved without them.
    segment.colleague = QStringLiteral("UPDATE LINESEGMENT SET p_count = 3, t_w_id = 3 WHERE l_s_id = 7");
    segment.colleagueKept =
        QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_s_id = 7 AND p_count = 3 AND t_w_id = 3");
    all[QStringLiteral("page 1 segment editor")] = segment;

    RowChange segmentDelete;
    segmentDelete.prepare = [](TaskPage &p, CRecordingUi &ui) {
        p.choose(kEastWest);
        emit p.table()->cellClicked(0, 3);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
    };
    segmentDelete.press = [](TaskPage &p) { p.button("button2")->click(); };
    segmentDelete.deleteElsewhere = cell.deleteElsewhere;
    segmentDelete.list = segmentRows;
    segmentDelete.before = cell.before;
    segmentDelete.changedRows = QStringLiteral("SELECT 1 - count(*) FROM LINESEGMENT WHERE l_s_id = 7");
    segmentDelete.isDelete = true;
    all[QStringLiteral("page 1 segment delete")] = segmentDelete;

    RowChange user;
    // The edit window is fetched after the edit button's click, which opens it for the user picked
    // in the list.
    user.prepare = [](TaskPage &p, CRecordingUi &) {
        addPetrov();
        p.w->administrationUsers->show();
        pickUser(p.w->administrationUsers, QStringLiteral("petrov"));
        NetworkProgram::child<QPushButton>(p.w->administrationUsers, "editButton")->click();
        CAdministrationUsersEdit *e = p.w->administrationUsers->editWindow;
        // Names and values are paired by position, and the loop's bound of 6 has to follow any
        // change of the two lists. The names repeat what addPetrov() stored; the position becomes
        // "Технолог" and the login petrov2, and the login is what the list and changedRows look
        // for.
        const char *names[] = {"textBox1", "textBox4", "textBox5", "textBox6", "textBox2", "textBox3"};
        const QStringList values = {"Петров", "Иван", "Сергеевич", "Технолог", "petrov2", "пароль"};
        for (int i = 0; i < 6; ++i)
            NetworkProgram::child<QLineEdit>(e, names[i])->setText(values.at(i));
    };
    user.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->administrationUsers->editWindow, "pushButton")->click();
    };
    // Deletes by the old login, which is still the stored one, as this runs after the window is
    // filled in but before the save.
    user.deleteElsewhere = QStringLiteral("DELETE FROM Users WHERE UserName = 'petrov'");
    user.lockElsewhere = QStringLiteral("SELECT 1 FROM Users WHERE UserName = 'petrov' FOR UPDATE");
    user.lockedTable = QStringLiteral("Users");
    user.list = [](TaskPage &p) { return columnTexts(usersTable(p), 4); };
    user.before = QStringLiteral("petrov");
    user.after = QStringLiteral("petrov2");
    user.changedRows = QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'petrov2'");
    user.editor = [](TaskPage &p) { return p.w->administrationUsers->editWindow; };
    user.logger = QStringLiteral("Kalimar.AdministrationUsersEdit");
    user.logged = QStringLiteral("Данные в таблице пользователи изменены");
    all[QStringLiteral("user edit")] = user;

    RowChange userDelete;
    userDelete.prepare = [](TaskPage &p, CRecordingUi &ui) {
        addPetrov();
        p.w->administrationUsers->show();
        pickUser(p.w->administrationUsers, QStringLiteral("petrov"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
    };
    userDelete.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->administrationUsers, "deleteButton")->click();
    };
    userDelete.deleteElsewhere = user.deleteElsewhere;
    userDelete.list = user.list;
    userDelete.before = user.before;
    userDelete.changedRows = QStringLiteral("SELECT 1 - count(*) FROM Users WHERE UserName = 'petrov'");
    userDelete.logger = QStringLiteral("Kalimar.AdministrationUsers");
    // Just the beginning of the line: the id that follows is given by the database and not known
    // here. The tests compare with startsWith() for this reason.
    userDelete.logged = QStringLiteral("Удаление записи с id:");
    userDelete.isDelete = true;
    all[QStringLiteral("user delete")] = userDelete;

    RowChange role;
    // Picks the role by its name and ticks one right. The role keeps its name, so the chooser
    // shows the same entry before and after, and IsSysEdit in changedRows tells whether the save
    // was made.
    role.prepare = [](TaskPage &p, CRecordingUi &) {
        p.w->administrationRoles->show();
        QComboBox *c = roleChooser(p);
        c->setCurrentIndex(c->findText(QStringLiteral("Диспетчер ПО")));
        NetworkProgram::child<QCheckBox>(p.w->administrationRoles, "cSysEdit")->setChecked(true);
    };
    role.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->administrationRoles, "pushButton")->click();
    };
    role.deleteElsewhere = QStringLiteral("DELETE FROM UsersRole WHERE Name = 'Диспетчер ПО'");
    role.lockElsewhere = QStringLiteral("SELECT 1 FROM UsersRole WHERE Name = 'Диспетчер ПО' FOR UPDATE");
    role.list = [](TaskPage &p) { return entries(roleChooser(p)); };
    role.before = QStringLiteral("Диспетчер ПО");
    role.after = role.before;
    role.changedRows = QStringLiteral("SELECT count(*) FROM UsersRole WHERE Name = 'Диспетчер ПО' AND IsSysEdit");
    // Changes two rights in opposite directions, one granted and one taken away. A save that wrote
    // back the check boxes as they were read would undo them.
    role.colleague = QStringLiteral("UPDATE UsersRole SET IsSysDelete = true, IsCalcPrint = false WHERE Name = 'Диспетчер ПО'");
    role.colleagueKept = QStringLiteral("SELECT count(*) FROM UsersRole WHERE Name = 'Диспетчер ПО' AND IsSysDelete "
                                        "AND NOT IsCalcPrint");
    all[QStringLiteral("role save")] = role;

    RowChange range;
    // The row is found by its text in column 2, not by a fixed number. The three typed values fit
    // together, with the default 7,5 between the minimum 7 and the maximum 15; the list shows the
    // maximum, which goes from 14 to 15.
    range.prepare = [](TaskPage &p, CRecordingUi &) {
        p.w->rangesForm->show();
        rangesTable(p)->setCurrentCell(columnTexts(rangesTable(p), 2).indexOf(QStringLiteral("Uлин1, кВ")), 2);
        NetworkProgram::child<QPushButton>(p.w->rangesForm, "pushButton")->click();
        CeditRangesForm *e = p.w->rangesForm->editForm();
        NetworkProgram::child<QLineEdit>(e, "defaultTextBox")->setText(QStringLiteral("7,5"));
        NetworkProgram::child<QLineEdit>(e, "minZnachTextBox")->setText(QStringLiteral("7"));
        NetworkProgram::child<QLineEdit>(e, "maxZnachTextBox")->setText(QStringLiteral("15"));
    };
    range.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->rangesForm->editForm(), "button1")->click();
    };
    range.deleteElsewhere = QStringLiteral("DELETE FROM RANGES WHERE id = 11");
    range.lockElsewhere = QStringLiteral("SELECT 1 FROM RANGES WHERE id = 11 FOR UPDATE");
    // Joins the name with the maximum from column 5. A cell without an item gives a null pointer,
    // which is read as an empty text.
    range.list = [](TaskPage &p) {
        QStringList out;
        QTableWidget *t = rangesTable(p);
        for (int r = 0; r < t->rowCount(); ++r)
            out << columnTexts(t, 2).at(r) + QLatin1Char('|') + (t->item(r, 5) ? t->item(r, 5)->text() : QString());
        return out;
    };
    range.before = QStringLiteral("Uлин1, кВ|14");
    range.after = QStringLiteral("Uлин1, кВ|15");
    range.changedRows = QStringLiteral("SELECT count(*) FROM RANGES WHERE id = 11 AND maxZnach = 15");
    range.editor = [](TaskPage &p) { return p.w->rangesForm->editForm(); };
    range.logger = QStringLiteral("Kalimar.editRangesForm");
    range.logged = QStringLiteral("Данные изменены");
    all[QStringLiteral("range edit")] = range;

    RowChange comment;
    // The task added here is the only row of TASK, so the SQL below needs no WHERE, and the
    // comment is opened by calling the slot for row 0, column 3. A second task added here would
    // blur what the delete, the lock and the count refer to.
    comment.prepare = [](TaskPage &p, CRecordingUi &) {
        ArchiveWindow::addTask(4, 1, QStringLiteral("2024-01-01 10:00:00"), QString(), QStringLiteral("старый"));
        p.w->archiveTaskForm->show();
        p.w->archiveTaskForm->on_tableWidget1_cellClicked(0, 3);
        p.w->editCommentDBForm->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("новый"));
    };
    comment.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->editCommentDBForm, "pushButton")->click();
    };
    comment.deleteElsewhere = QStringLiteral("DELETE FROM TASK");
    comment.lockElsewhere = QStringLiteral("SELECT 1 FROM TASK FOR UPDATE");
    comment.list = [](TaskPage &p) { return ArchiveWindow::column(*p.w, 3); };
    comment.before = QStringLiteral("старый");
    comment.after = QStringLiteral("новый");
    comment.changedRows = QStringLiteral("SELECT count(*) FROM TASK WHERE createComment = 'новый'");
    comment.editor = [](TaskPage &p) { return p.w->editCommentDBForm; };
    all[QStringLiteral("archive comment")] = comment;

    RowChange archiveDelete;
    // One task is ticked, so the question has to say 1. With that task gone TASK is empty and 1 -
    // count(*) gives 1; the list is the comment column, where "старый" must then be missing.
    archiveDelete.prepare = [](TaskPage &p, CRecordingUi &ui) {
        ArchiveWindow::addTask(4, 1, QStringLiteral("2024-01-01 10:00:00"), QString(), QStringLiteral("старый"));
        p.w->archiveTaskForm->show();
        ArchiveWindow::setTick(*p.w, 0, Qt::Checked);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Удалить запись?\nОтмечено расчетов: 1"), QMessageBox::Yes);
    };
    archiveDelete.press = [](TaskPage &p) { ArchiveWindow::child<QPushButton>(*p.w, "deleteButton")->click(); };
    archiveDelete.deleteElsewhere = comment.deleteElsewhere;
    archiveDelete.list = comment.list;
    archiveDelete.before = comment.before;
    archiveDelete.changedRows = QStringLiteral("SELECT 1 - count(*) FROM TASK");
    archiveDelete.logger = QStringLiteral("Kalimar.archiveTaskForm");
    archiveDelete.logged = QStringLiteral("Архив задач: Удалена запись id=");
    archiveDelete.isDelete = true;
    all[QStringLiteral("archive delete")] = archiveDelete;

    RowChange settings;
    settings.prepare = [](TaskPage &p, CRecordingUi &) {
        p.w->configurationForm->show();
        NetworkProgram::child<QLineEdit>(p.w->configurationForm, "archiveDayTextBox")->setText(QStringLiteral("45"));
    };
    settings.press = [](TaskPage &p) {
        NetworkProgram::child<QPushButton>(p.w->configurationForm, "pushButton")->click();
    };
    settings.deleteElsewhere = QStringLiteral("DELETE FROM CONFIG");
    settings.lockElsewhere = QStringLiteral("SELECT 1 FROM CONFIG FOR UPDATE");
    // The settings window has no list. The list is empty and so are before and after, which makes
    // the tests skip their list checks.
    settings.list = [](TaskPage &) { return QStringList(); };
    settings.changedRows = QStringLiteral("SELECT count(*) FROM CONFIG WHERE archiveday = 45");
    settings.editor = [](TaskPage &p) { return p.w->configurationForm; };
    settings.colleague = QStringLiteral("UPDATE CONFIG SET maxTime = 77, presision = 0.25, backupLog = 1, openXls = 1");
    settings.colleagueKept = QStringLiteral("SELECT count(*) FROM CONFIG WHERE maxTime = 77 AND presision = 0.25 "
                                            "AND backupLog = 1 AND openXls = 1");
    all[QStringLiteral("settings")] = settings;
    return all;
}

} // namespace

// Two engineers on one database: the second deletes a row while the first
// has it open. The first one's save or delete of that row is never told as
// done: the words say what happened, the list shows what the database
// holds, and the log has no line of a change that was not made.
class TestDeletedMeanwhile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }
    // QtTest runs this after every data row, also when a check failed and left the test early, so
    // no window stays open into the next row.
    void cleanup() { LoggedInProgram::hideAll(); }

    void changeOfARowDeletedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("deleted");
        // keys() returns a list of its own, which the loop keeps alive; the temporary map it came
        // from may go. Each scenario gives two rows, and the one with the row present shows that
        // the same steps do succeed when nobody interferes.
        for (const QString &change : rowChanges().keys()) {
            QTest::newRow(qPrintable(change + QStringLiteral(", row deleted before"))) << change << true;
            QTest::newRow(qPrintable(change + QStringLiteral(", row present"))) << change << false;
        }
    }

    void changeOfARowDeletedMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(bool, deleted);
        const RowChange c = rowChanges().value(change);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Logging is switched on so that a completed change leaves its line; without it the check
        // for that line at the end would fail.
        p.conf()->log = true;
        CRecordingUi ui;
        c.prepare(p, ui);
        // Makes sure that prepare really put the row on the screen. Otherwise the later check that
        // the row is missing from the list would pass for the wrong reason.
        QVERIFY2(c.before.isEmpty() || c.list(p).contains(c.before), qPrintable(c.list(p).join(QLatin1Char(','))));
        if (deleted) {
            // The other engineer's program: a session of its own.
            QString err;
            QVERIFY2(p.db.exec(c.deleteElsewhere, &err), qPrintable(err));
            if (c.isDelete)
                ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kAlreadyGone);
            else
                ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kNotSaved);
        }
        // Taken after prepare and right before the press, so that lines logged while the window
        // was opened are not counted as the change's own.
        const int logged = NetworkProgram::logRows().size();
        c.press(p);
        KALIMAR_VERIFY_UI(ui);

        const QStringList list = c.list(p);
        if (c.before.isEmpty()) {
            // A window of one row shows no list.
        } else if (deleted || c.isDelete) {
            // With the row gone, neither its old text nor the typed one may show. For the voltage
            // class that means no "150|-" and no "150|Изменено", so a list that merely kept the
            // old row or took over the typed value fails.
            QVERIFY2(!list.contains(c.before), qPrintable(list.join(QLatin1Char(','))));
            QVERIFY2(c.after.isEmpty() || !list.contains(c.after), qPrintable(list.join(QLatin1Char(','))));
        } else {
            QVERIFY2(list.contains(c.after), qPrintable(list.join(QLatin1Char(','))));
        }
        // An edit of a deleted row must leave 0 changed rows, which also shows that the save did
        // not insert the row again. A delete gives 1 in both cases, because the row is gone
        // whoever deleted it.
        QCOMPARE(scalar(c.changedRows), deleted && !c.isDelete ? QStringLiteral("0") : QStringLiteral("1"));
        // The window has to close even when the save failed, as there is no row left to save to. A
        // locked row is the opposite case: there the window stays open.
        if (c.editor)
            QVERIFY2(!c.editor(p)->isVisible(), "the edit window stays open");

        // A log row is split at '|': field 1 is the logger, and everything from field 2 on is the
        // message, even if it holds more bars.
        QStringList lines;
        for (const QString &row : NetworkProgram::logRows().mid(logged))
            if (row.section(QLatin1Char('|'), 1, 1) == c.logger)
                lines << row.section(QLatin1Char('|'), 2);
        if (!c.logged.isEmpty()) {
            const bool found = std::any_of(lines.begin(), lines.end(),
                                           [&c](const QString &line) { return line.startsWith(c.logged); });
            // Both directions are checked: the line must be there after a completed change and
            // must be missing after a refused one.
            QVERIFY2(found == !deleted, qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }

    // The other engineer holds the row locked (a change of theirs not yet
    // committed) when the first one saves or deletes it: the server gives the
    // wait up at its bound, and that is told once as busy, never as a row
    // deleted; the window stays as it was, with the change still typed in
    // its edit window, nothing is logged and the work pages get no notice.
    // Once the lock goes, the same press again does the change.
    void changeOfARowLockedElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("lockSql");
        const QMap<QString, RowChange> all = rowChanges();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            // A scenario gives up to two rows here, one for a lock of the row and one for a lock
            // of its table, and none if it names neither.
            if (!it->lockElsewhere.isEmpty())
                QTest::newRow(qPrintable(it.key() + QStringLiteral(", row locked"))) << it.key() << it->lockElsewhere;
            // ACCESS EXCLUSIVE is the one PostgreSQL lock mode that also blocks a plain SELECT,
            // which a FOR UPDATE lock lets through.
            if (!it->lockedTable.isEmpty())
                QTest::newRow(qPrintable(it.key() + QStringLiteral(", table locked")))
                    << it.key() << QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(it->lockedTable);
        }
    }

    void changeOfARowLockedElsewhere()
    {
        QFETCH(QString, change);
        QFETCH(QString, lockSql);
        const RowChange c = rowChanges().value(change);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.conf()->log = true;
        CRecordingUi ui;
        c.prepare(p, ui);
        // Takes the starting position as a parameter because the test makes two presses and looks
        // at the lines of each on its own.
        const auto logLines = [&c](int from) {
            QStringList lines;
            for (const QString &row : NetworkProgram::logRows().mid(from))
                if (row.section(QLatin1Char('|'), 1, 1) == c.logger)
                    lines << row.section(QLatin1Char('|'), 2);
            return lines;
        };
        const auto logged = [&c](const QStringList &lines) {
            return std::any_of(lines.begin(), lines.end(),
                               [&c](const QString &line) { return line.startsWith(c.logged); });
        };

        int from = NetworkProgram::logRows().size();
        // Connected after prepare, so that just the notices sent by the presses are counted.
        QSignalSpy notices(&EditNotice::instance(), &EditNotice::edited);
        {
            // Both objects last only for this block. They are destroyed in reverse order at its
            // end, the lock first and then the lowered bound, so the second press below meets
            // neither.
            TestDb::AnswerBound lowered(2);
            TestDb::RowLock lock(p.db.name(), lockSql);
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::busyText());
            c.press(p);
            KALIMAR_VERIFY_UI(ui);
        }
        // The user action ends in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The refused press must have changed nothing: an edit finds no row with the new value,
        // and a delete still finds its row, 1 - 1 = 0.
        QCOMPARE(scalar(c.changedRows), QStringLiteral("0"));
        QStringList list = c.list(p);
        QVERIFY2(c.before.isEmpty() || list.contains(c.before), qPrintable(list.join(QLatin1Char(','))));
        // Where both texts are equal, as for the cable basis and the role, the check above has
        // already asked for that text to be present, so it cannot be asked to be missing here.
        if (!c.after.isEmpty() && c.after != c.before)
            QVERIFY2(!list.contains(c.after), qPrintable(list.join(QLatin1Char(','))));
        QCOMPARE(notices.count(), 0);
        // The typed change lives in this window, and the second press sends it again without
        // filling anything in; a window closed by the refusal would lose it.
        if (c.editor)
            QVERIFY2(c.editor(p)->isVisible(), "the edit window closed on a refused write");
        if (!c.logged.isEmpty())
            QVERIFY2(!logged(logLines(from)), qPrintable(logLines(from).join(QLatin1Char('\n'))));

        // The lock has gone: the same press again.
        QList<CRecordingUi::Call> asked = ui.boxes();
        // The boxes were copied before the reset, which starts a new record. Of these only the
        // questions are expected again, since a delete asks for its confirmation on every press;
        // the busy error must not come back.
        ui.reset();
        for (const CRecordingUi::Call &box : asked)
            if (box.kind == QLatin1String("question"))
                ui.expectBox(box.kind, box.title, box.text, QMessageBox::Yes);
        if (c.chooseAgain)
            c.chooseAgain(p);
        // Moved forward so that the check at the end looks at the lines of the second press alone.
        from = NetworkProgram::logRows().size();
        c.press(p);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(c.changedRows), QStringLiteral("1"));
        list = c.list(p);
        if (c.isDelete)
            QVERIFY2(!list.contains(c.before), qPrintable(list.join(QLatin1Char(','))));
        else if (!c.after.isEmpty())
            QVERIFY2(list.contains(c.after), qPrintable(list.join(QLatin1Char(','))));
        if (c.editor)
            QVERIFY2(!c.editor(p)->isVisible(), "the edit window stays open after its save");
        if (!c.logged.isEmpty())
            QVERIFY2(logged(logLines(from)), qPrintable(logLines(from).join(QLatin1Char('\n'))));
    }

    // A page 1 cell or a catalogue delete refused for another reason than a
    // lock or the server's time (the server's own refusal, a lost
    // connection) is told once and the window reads its list again as
    // after any refusal: another engineer's change of another row shows,
    // the row refused shows as stored, and a value typed in another row of
    // page 1 stays. Only a busy refusal leaves the list unread.
    void aRefusalOtherThanBusyReadsTheListAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("lost");
        // These names belong to this test, which matches them by text below. The two wire cells
        // have no entry in rowChanges(), so the names cannot be looked up there.
        for (const char *change : {"page 1 length cell", "page 1 wire count cell", "page 1 wire type cell",
                                   "wind speed delete"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, server's refusal").arg(QLatin1String(change))))
                << QString::fromLatin1(change) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, connection lost").arg(QLatin1String(change))))
                << QString::fromLatin1(change) << true;
        }
    }
    void aRefusalOtherThanBusyReadsTheListAgain()
    {
        QFETCH(QString, change);
        QFETCH(bool, lost);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Selects the row that the trigger function refuses, l_s_id 7 or w_s_id 901; other rows
        // pass. For a lost connection the trigger ends its own server session, otherwise it raises
        // an error with a known text. It returns OLD on a delete because NEW is null there, and a
        // null from a BEFORE trigger would silently skip the row.
        const bool page = change.startsWith(QLatin1String("page 1"));
        // The refusal of the one row the user changes.
        run(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF %1 THEN %2; END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                .arg(page ? QStringLiteral("OLD.l_s_id = 7") : QStringLiteral("OLD.w_s_id = 901"),
                     lost ? QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())")
                          : QStringLiteral("RAISE EXCEPTION 'запись занята расчетом'")));
        QTableWidget *wind = tableOf(p.w->windSpeedForm);
        if (page) {
            p.choose(kEastWest);
            // A value typed in row 2 that has to survive the fresh read caused by the refusal in
            // row 0.
            p.type(2, 5, QStringLiteral("-7"));
            // The colleague's rename of row 1 happens after the page was filled, so the new name
            // can show only if the list is read again.
            run(QStringLiteral("UPDATE LINESEGMENT SET name = 'Завод-Песчанка 2' WHERE l_s_id = 8"));
            run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON LINESEGMENT FOR EACH ROW "
                               "EXECUTE FUNCTION refuse()"));
        } else {
            run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                               "(901, 'Проба', 13, 1, 2, 1.5)"));
            p.w->windSpeedForm->show();
            QVERIFY(QTest::qWaitForWindowExposed(p.w->windSpeedForm));
            clickRow(wind, 2, QStringLiteral("Проба"));
            // Added after the window was shown, for the same purpose: row 902 appears in the list
            // only through a new read.
            run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                               "(902, 'Проба другого', 14, 3, 4, 3.5)"));
            run(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON WINDSPEED FOR EACH ROW "
                               "EXECUTE FUNCTION refuse()"));
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        }
        // The text of the error box comes partly from the server or the driver and cannot be
        // scripted word for word. The boxes are therefore let through and looked at afterwards.
        ui.setLenient(QMessageBox::Ok);
        // Each branch makes one change that is a write of its own. The wire count goes from 1 to
        // 2, and the wire type to the entry after the current one, so that the choice really
        // differs from the stored type.
        if (change == QLatin1String("page 1 length cell"))
            p.type(0, 2, QStringLiteral("12"));
        else if (change == QLatin1String("page 1 wire count cell"))
            p.type(0, 4, QStringLiteral("2"));
        else if (change == QLatin1String("page 1 wire type cell"))
            p.pickWire(0, p.wireBox(0)->itemData(p.wireBox(0)->currentIndex() + 1).toInt());
        else
            press(p.w->windSpeedForm, "deleteButton");

        const QList<CRecordingUi::Call> boxes = ui.boxes();
        // On page 1 the error is the only box. The wind speed delete has its question before it,
        // which makes two; the refusal is the last one either way.
        QCOMPARE(boxes.size(), page ? 1 : 2);
        const CRecordingUi::Call &told = boxes.last();
        QCOMPARE(told.kind + QLatin1Char('|') + told.title, QStringLiteral("critical|Ошибка"));
        // A lost connection is recognised by the program's own beginning of the message, a refusal
        // by the text that the trigger raised.
        QVERIFY2(lost ? told.text.startsWith(QStringLiteral("Нет соединения с базой данных: "))
                      : told.text.contains(QStringLiteral("запись занята расчетом")),
                 qPrintable(told.text));
        if (page) {
            // One comparison covers two effects of the new read: row 0 is back at the stored 11.67
            // instead of the typed 12, and row 1 carries the colleague's name.
            QCOMPARE(segmentRows(p), (QStringList{"Восточная-Завод|11.67", "Завод-Песчанка 2|20",
                                                  "Песчанка-Западная|10"}));
            QCOMPARE(p.cell(0, 4), QStringLiteral("1"));
            // The page keeps the segments in listSubline besides the table, so the refused wire
            // type must be undone there as well, not just on the screen.
            QCOMPARE(p.page()->listSubline.at(0).t_w_id, 1);
            QCOMPARE(p.cell(2, 5), QStringLiteral("-7"));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_s_id = 7 AND length = 11.67 "
                                           "AND p_count = 1 AND t_w_id = 1")),
                     QStringLiteral("1"));
        } else {
            const QStringList names = columnTexts(wind, 2);
            QVERIFY2(names.contains(QStringLiteral("Проба")) && names.contains(QStringLiteral("Проба другого")),
                     qPrintable(names.join(QLatin1Char(','))));
            // The new read leaves no row ticked, so another delete needs a new choice, as
            // chooseAgain makes it in the lock test.
            QVERIFY(ticked(wind).isEmpty());
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM WINDSPEED WHERE w_s_id = 901")), QStringLiteral("1"));
        }
    }

    // Another engineer changes fields the user leaves alone after the window
    // opened (a class's name, a cable's mass and coefficient, a segment's
    // wire count and type, a role's other rights, the other settings): the
    // user's save of their own field keeps the colleague's values.
    void aColleaguesChangeOfAnotherFieldStays_data()
    {
        QTest::addColumn<QString>("change");
        const QMap<QString, RowChange> all = rowChanges();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!it->colleague.isEmpty())
                QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void aColleaguesChangeOfAnotherFieldStays()
    {
        QFETCH(QString, change);
        const RowChange c = rowChanges().value(change);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        c.prepare(p, ui);
        // Runs between prepare and press, when the window already holds the old values. Any
        // earlier and the window would simply read the colleague's values, and the test would
        // prove nothing.
        QVERIFY(p.db.exec(c.colleague));
        c.press(p);
        KALIMAR_VERIFY_UI(ui);
        // Both counts have to be 1 together. For the segment editor the row then has length 12
        // from the user and wire count 3 and type 3 from the colleague.
        QCOMPARE(scalar(c.changedRows), QStringLiteral("1"));
        QCOMPARE(scalar(c.colleagueKept), QStringLiteral("1"));
    }

    // No row is locked while a window shows it: of two engineers who change
    // one row one after the other, the later save wins, without a word.
    void laterSaveWins()
    {
        const RowChange c = rowChanges().value(QStringLiteral("voltage class edit"));
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        c.prepare(p, ui);
        // Writes the very field the user has typed into, unlike the colleague updates above. The
        // save must replace "Чужое" without a box, as no box is scripted here.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE VOLTAGE SET description = 'Чужое' WHERE vlt_id = 11")));
        c.press(p);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(QStringLiteral("SELECT description FROM VOLTAGE WHERE vlt_id = 11")),
                 QStringLiteral("Изменено"));
        QVERIFY(c.list(p).contains(c.after));
    }
};

// QTEST_MAIN supplies main() with the application object that the widgets need. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDeletedMeanwhile)
#include "test_deletedmeanwhile.moc"
