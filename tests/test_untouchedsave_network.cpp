#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/ceditrangesform.h"
#include "database/crangesform.h"
#include "database/editnotice.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "shell/startup.h"
#include "task/ceditlineonmainform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/manualwords.h"
#include "tests/support/recordingui.h"
#include "tests/support/taskpage.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace CatalogueUser;
using TestDb::run;
using TestDb::scalar;

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kAlreadyGone = QStringLiteral("Запись уже удалена другим пользователем.");

// Awkward stored values: names with quotes and a backslash, numbers of more
// than six significant digits.
const QString kNetworkName = QStringLiteral(R"(Сеть "Северная" 'N' \ 1)");
const QString kSubstationName = QStringLiteral(R"(ПС "Восточная" '1')");
const QString kLineName = QStringLiteral(R"(ВЛ "Восточная-Северная" '110')");
const QString kSegmentName = QStringLiteral(R"(Участок "Лесхоз" '2')");
const QString kPageSegmentName = QStringLiteral(R"(Восточная "Завод")");
const QString kLastName = QStringLiteral(R"(Петров "Пётр" 'П')");
const QString kRoleName = QStringLiteral(R"(Роль "Н" '1')");
const QString kRange = QStringLiteral("Uлин1, кВ");

// What an action changed anywhere in the database, table by table: rows
// that went and rows that came; empty when nothing changed.
QString differences(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
{
    QStringList out;
    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    for (const QString &table : tables) {
        const QStringList was = before.value(table);
        const QStringList is = after.value(table);
        if (was == is)
            continue;
        for (const QString &row : was)
            if (!is.contains(row))
                out << table + QStringLiteral(" - ") + row;
        for (const QString &row : is)
            if (!was.contains(row))
                out << table + QStringLiteral(" + ") + row;
    }
    return out.join(QLatin1Char('\n'));
}

QStringList treeNames(TaskPage &p)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(p.treeWidget()); *it; ++it)
        out << (*it)->text(0);
    return out;
}

// The tree shown, the item of that name clicked and its Edit pressed.
void clickInTree(TaskPage &p, const QString &name)
{
    p.tree()->show();
    p.click(name);
}
void editInTree(TaskPage &p)
{
    QTest::mouseClick(NetworkProgram::child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
}

QString text(QWidget *window, const char *name)
{
    return NetworkProgram::child<QLineEdit>(window, name)->text();
}

QString texts(QWidget *window, std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *name : names)
        out << text(window, name);
    return out.join(QLatin1Char('|'));
}

QString chosen(QWidget *window, const char *name)
{
    return NetworkProgram::child<QComboBox>(window, name)->currentText();
}

// Page 1's row 0 as the run takes it: the stored length and the weather
// and ice carried for it, every digit.
QString pageRow(TaskPage &p)
{
    const tSublineTableWidgetData &r = p.page()->listSubline.at(0);
    QStringList out = {Text::exact(r.length), QString::number(r.p_count)};
    for (double v : {r.ulin.T, r.ulin.Vv, r.ulin.Ang, r.ulin.Lgu, r.ulin.bg, r.ulin.gamma})
        out << Text::exact(v);
    return out.join(QLatin1Char('|'));
}

// The line of page 1 chosen, and its first row given weather of many digits
// (the wind speed one no catalogue holds: the segment's own entry).
void choosePage(TaskPage &p)
{
    p.conf()->ranges = false;
    p.choose(kEastWest);
    p.type(0, 5, QStringLiteral("-5.123456789"));
    p.type(0, 6, QStringLiteral("4.123456789"));
    p.type(0, 7, QStringLiteral("45.123456789"));
    p.type(0, 8, QStringLiteral("1.123456789"));
    p.type(0, 11, QStringLiteral("0.812345678"));
}

QTableWidget *usersTable(TaskPage &p)
{
    return NetworkProgram::child<QTableWidget>(p.w->administrationUsers, "tableWidget1");
}
CAdministrationUsersEdit *userEditor(TaskPage &p)
{
    return p.w->administrationUsers->editWindow;
}
QComboBox *roleChooser(TaskPage &p)
{
    return NetworkProgram::child<QComboBox>(p.w->administrationRoles, "comboBox1");
}
QString roleTicks(TaskPage &p)
{
    QString out;
    for (const char *name : {"cSysCreate", "cSysEdit", "cSysPrint", "cSysRead", "cSysDelete", "cCalcCreate",
                             "cCalcEdit", "cCalcPrint", "cCalcRead", "cCalcDelete"})
        out += NetworkProgram::child<QCheckBox>(p.w->administrationRoles, name)->isChecked() ? QLatin1Char('1')
                                                                                             : QLatin1Char('0');
    return out;
}
QTableWidget *rangesTable(TaskPage &p)
{
    return NetworkProgram::child<QTableWidget>(p.w->rangesForm, "tableWidget1");
}

// One edit window of the network, page 1, the users, roles, ranges or
// settings, opened on a row as a user opens it.
struct EditWindow
{
    // The awkward values the row is given by SQL before anything is shown.
    std::function<void()> setup;
    // The list or tree shown with the row picked (the list read).
    std::function<void(TaskPage &)> pick;
    // Edit pressed: the window opens on the row.
    std::function<void(TaskPage &)> open;
    // The edit window; none where the list edits the row itself.
    std::function<QWidget *(TaskPage &)> editor;
    // What the window shows of the row, and what it must show.
    std::function<QString(TaskPage &)> shown;
    QString expected;
    // Save pressed with nothing changed (a password typed anew where the
    // window asks for one).
    std::function<void(TaskPage &)> save;
    // The logger of the window's own lines (none for a window that logs
    // nothing or always writes).
    QString logger;
    // What the pages hold of the row besides the database (none: empty).
    std::function<QString(TaskPage &)> pageState;

    // Another engineer's change of the row after the list was read, and
    // what the window then shows (none: no such row of the table).
    QString colleague;
    QString expectedAfterColleague;

    // Another engineer's delete of the row after the list was read, and
    // the list's texts, where the row's `listed` text must be gone.
    QString deleteElsewhere;
    std::function<QStringList(TaskPage &)> list;
    QString listed;

    // One field changed as a user changes it, and the rows its save logs,
    // "LEVEL|logger|message" (none: the window's save logs nothing).
    std::function<void(TaskPage &)> change;
    QStringList logged;
    // What the save logs left untouched (none: nothing).
    QStringList untouchedLogged;

    // The row's table, which another session holds locked in the lock case.
    QString table;
    // The manual's chapter of the window.
    QString chapter;
};

// Whether the window offers its row to edit: its edit window shown, or the
// roles window's save on for the role picked.
bool offered(TaskPage &p, const EditWindow &e)
{
    if (e.editor)
        return e.editor(p)->isVisible();
    return roleChooser(p)->currentText() == kRoleName && button(p.w->administrationRoles, "pushButton")->isEnabled();
}

void addPetrov()
{
    run(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, Password, UserRole, "
                       "UserLan) VALUES ('petrov', NULL, $1, NULL, NULL, $2, 3, 1)"),
        {kLastName, CConfiguration::hashPassword(QStringLiteral("x"))});
}

// A window of the network tree on its item `name`: picked in the tree,
// opened with the tree's Edit, saved with the window's own button; it logs as
// the catalogue's `form`.
EditWindow inTree(const QString &name, QWidget *(*editor)(TaskPage &), const QString &form)
{
    EditWindow e;
    e.pick = [name](TaskPage &p) { clickInTree(p, name); };
    e.open = editInTree;
    e.editor = editor;
    e.save = [editor](TaskPage &p) { press(editor(p), "pushButton"); };
    e.logger = QStringLiteral("Kalimar.handbook.") + form;
    e.list = treeNames;
    e.listed = name;
    e.chapter = QStringLiteral("04-network.md");
    return e;
}

QMap<QString, EditWindow> editWindows()
{
    QMap<QString, EditWindow> all;

    EditWindow station = inTree(kNetworkName, [](TaskPage &p) -> QWidget * { return p.w->addStationForm; },
                                QStringLiteral("addStationForm"));
    station.setup = [] { run(QStringLiteral("UPDATE STATION SET name = $1 WHERE id = 1"), {kNetworkName}); };
    station.shown = [](TaskPage &p) { return text(p.w->addStationForm, "substationTextBox"); };
    station.expected = kNetworkName;
    station.colleague = QStringLiteral("UPDATE STATION SET name = 'Сеть коллеги' WHERE id = 1");
    station.expectedAfterColleague = QStringLiteral("Сеть коллеги");
    station.table = QStringLiteral("STATION");
    station.deleteElsewhere = QStringLiteral("DELETE FROM STATION WHERE id = 1");
    station.change = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(p.w->addStationForm, "substationTextBox")->setText(QStringLiteral("Сеть 2"));
    };
    station.logged = QStringList{QStringLiteral("INFO|Kalimar.handbook.addStationForm|Эл.Сеть:Сеть 2"),
                      QStringLiteral("INFO|Kalimar.handbook.addStationForm|Данные изменены"),
                      QStringLiteral("INFO|Kalimar.handbook.substationLineForm|Обновление TreeView")};
    all[QStringLiteral("network")] = station;

    // A network stored without a name: the empty field is no refusal.
    EditWindow unnamed = station;
    unnamed.setup = [] { run(QStringLiteral("INSERT INTO STATION (name) VALUES (NULL)")); };
    unnamed.pick = [](TaskPage &p) { clickInTree(p, QString()); };
    unnamed.expected = QString();
    unnamed.colleague.clear();
    unnamed.deleteElsewhere.clear();
    unnamed.table.clear();
    unnamed.change = nullptr;
    all[QStringLiteral("network without a name")] = unnamed;

    EditWindow substation = inTree(kSubstationName,
                                   [](TaskPage &p) -> QWidget * { return p.w->addSubstationForm; },
                                   QStringLiteral("addSubstationForm"));
    substation.setup = [] {
        run(QStringLiteral("UPDATE SUBSTATION SET name = $1 WHERE sbs_id = 3"), {kSubstationName});
        run(QStringLiteral("INSERT INTO STATION (name) VALUES ('Сеть Западная')"));
    };
    substation.shown = [](TaskPage &p) {
        return text(p.w->addSubstationForm, "substationTextBox") + QLatin1Char('|')
               + chosen(p.w->addSubstationForm, "comboBox1");
    };
    substation.expected = kSubstationName + QStringLiteral("|Региональные электрические сети");
    substation.colleague = QStringLiteral("UPDATE SUBSTATION SET name = 'ПС коллеги' WHERE sbs_id = 3");
    substation.expectedAfterColleague = QStringLiteral("ПС коллеги|Региональные электрические сети");
    substation.table = QStringLiteral("SUBSTATION");
    substation.deleteElsewhere = QStringLiteral("DELETE FROM SUBSTATION WHERE sbs_id = 3");
    substation.change = [](TaskPage &p) {
        QComboBox *network = NetworkProgram::child<QComboBox>(p.w->addSubstationForm, "comboBox1");
        network->setCurrentIndex(network->findText(QStringLiteral("Сеть Западная")));
    };
    substation.logged = QStringList{QStringLiteral("INFO|Kalimar.handbook.addSubstationForm|Эл.Сеть:Сеть Западная"),
                         QStringLiteral("INFO|Kalimar.handbook.addSubstationForm|Данные изменены"),
                         QStringLiteral("INFO|Kalimar.handbook.substationLineForm|Обновление TreeView")};
    all[QStringLiteral("substation")] = substation;

    EditWindow line = inTree(kLineName, [](TaskPage &p) -> QWidget * { return p.w->addLineForm; },
                             QStringLiteral("addLineForm"));
    // sbs_id_2 is shown by no field.
    line.setup = [] { run(QStringLiteral("UPDATE LINE SET name = $1, sbs_id_2 = 7 WHERE l_id = 5"), {kLineName}); };
    line.shown = [](TaskPage &p) {
        return QStringList{text(p.w->addLineForm, "nameTextBox"), chosen(p.w->addLineForm, "oneSubstationComboBox"),
                           chosen(p.w->addLineForm, "comboBox1")}
            .join(QLatin1Char('|'));
    };
    line.expected = kLineName + QStringLiteral("|Восточная|110");
    // Renamed and left without a class (NULL) by the colleague.
    line.colleague = QStringLiteral("UPDATE LINE SET name = 'ВЛ коллеги', vlt_id = NULL WHERE l_id = 5");
    line.expectedAfterColleague = QStringLiteral("ВЛ коллеги|Восточная|");
    line.table = QStringLiteral("LINE");
    line.deleteElsewhere = QStringLiteral("DELETE FROM LINE WHERE l_id = 5");
    line.change = [](TaskPage &p) {
        QComboBox *voltage = NetworkProgram::child<QComboBox>(p.w->addLineForm, "comboBox1");
        voltage->setCurrentIndex(voltage->findText(QStringLiteral("220")));
    };
    line.logged = QStringList{QStringLiteral("INFO|Kalimar.handbook.addLineForm|Класс напряжения: 220"),
                   QStringLiteral("INFO|Kalimar.handbook.addLineForm|Изменена линия"),
                   QStringLiteral("INFO|Kalimar.handbook.substationLineForm|Обновление TreeView")};
    all[QStringLiteral("line")] = line;

    EditWindow segment = inTree(kSegmentName, [](TaskPage &p) -> QWidget * { return p.w->addSublineForm; },
                                QStringLiteral("addSublineForm"));
    // Its wire type a user type no catalogue holds any more.
    segment.setup = [] {
        run(QStringLiteral("UPDATE LINESEGMENT SET name = $1, length = 15.1234567, p_count = 2, t_w_id = 1003 "
                           "WHERE l_s_id = 29"),
            {kSegmentName});
    };
    segment.shown = [](TaskPage &p) {
        return texts(p.w->addSublineForm, {"nameTextBox", "lengthTextBox", "numberWiresTextBox"}) + QLatin1Char('|')
               + chosen(p.w->addSublineForm, "typeWiresComboBox");
    };
    segment.expected = kSegmentName + QStringLiteral("|15.1234567|2|нет в справочнике (1003)");
    segment.colleague = QStringLiteral("UPDATE LINESEGMENT SET length = 16.987654321, p_count = 3 WHERE l_s_id = 29");
    segment.expectedAfterColleague = kSegmentName + QStringLiteral("|16.987654321|3|нет в справочнике (1003)");
    segment.table = QStringLiteral("LINESEGMENT");
    segment.deleteElsewhere = QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 29");
    segment.change = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(p.w->addSublineForm, "lengthTextBox")->setText(QStringLiteral("15,98765432"));
    };
    segment.logged = QStringList{QStringLiteral("INFO|Kalimar.handbook.addSublineForm|Протяжённость:15.98765432"),
                      QStringLiteral("INFO|Kalimar.handbook.addSublineForm|Данные изменены"),
                      QStringLiteral("INFO|Kalimar.handbook.substationLineForm|Обновление TreeView")};
    all[QStringLiteral("segment of the network window")] = segment;

    EditWindow editor;
    editor.setup = [] {
        run(QStringLiteral("UPDATE LINESEGMENT SET name = $1, length = 15.1234567 WHERE l_s_id = 7"),
            {kPageSegmentName});
    };
    editor.pick = [](TaskPage &p) {
        choosePage(p);
        emit p.table()->cellClicked(0, 1);
    };
    editor.open = [](TaskPage &p) { p.button("button1")->click(); };
    editor.editor = [](TaskPage &p) -> QWidget * { return p.w->editLineOnMainForm; };
    editor.shown = [](TaskPage &p) {
        return texts(p.w->editLineOnMainForm, {"textBox1", "textBox2", "textBox3", "textBox4", "textBox6", "textBox7",
                                               "textBox9"})
               + QLatin1Char('|') + chosen(p.w->editLineOnMainForm, "comboBox2");
    };
    editor.expected =
        kPageSegmentName + QStringLiteral("|15.1234567|1|-5.123456789|45.123456789|1.123456789|0.812345678|4.12346");
    editor.save = [](TaskPage &p) { NetworkProgram::child<QPushButton>(p.w->editLineOnMainForm, "button2")->click(); };
    editor.pageState = pageRow;
    editor.colleague = QStringLiteral("UPDATE LINESEGMENT SET length = 16.987654321, p_count = 3 WHERE l_s_id = 7");
    editor.expectedAfterColleague =
        kPageSegmentName + QStringLiteral("|16.987654321|3|-5.123456789|45.123456789|1.123456789|0.812345678|4.12346");
    editor.table = QStringLiteral("LINESEGMENT");
    editor.deleteElsewhere = QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 7");
    editor.list = [](TaskPage &p) { return p.names(); };
    editor.listed = kPageSegmentName;
    editor.chapter = QStringLiteral("06-task.md");
    editor.change = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(p.w->editLineOnMainForm, "textBox3")->setText(QStringLiteral("2"));
    };
    editor.logged = QStringList();
    all[QStringLiteral("page 1 segment editor")] = editor;

    // Page 1's cells of the stored segment: shown whole; a cell committed
    // as it was and a weather cell typed write nothing of the segment.
    EditWindow cells;
    cells.setup = editor.setup;
    cells.pick = choosePage;
    cells.open = [](TaskPage &) {};
    cells.shown = [](TaskPage &p) { return p.cells(0, 1, 4); };
    cells.expected = kPageSegmentName + QStringLiteral("|15.1234567|<none>|1");
    cells.save = [](TaskPage &p) {
        p.type(0, 2, p.cell(0, 2));
        p.type(0, 4, p.cell(0, 4));
        p.type(0, 5, QStringLiteral("-3"));
    };
    cells.chapter = QStringLiteral("06-task.md");
    all[QStringLiteral("page 1 cells")] = cells;

    EditWindow user;
    user.setup = addPetrov;
    user.pick = [](TaskPage &p) {
        p.w->administrationUsers->show();
        pickUser(p.w->administrationUsers, QStringLiteral("petrov"));
    };
    user.open = [](TaskPage &p) { press(p.w->administrationUsers, "editButton"); };
    user.editor = [](TaskPage &p) -> QWidget * { return userEditor(p); };
    user.shown = [](TaskPage &p) {
        return texts(userEditor(p), {"textBox2", "textBox1", "textBox4", "textBox5", "textBox6"}) + QLatin1Char('|')
               + chosen(userEditor(p), "comboBox1");
    };
    user.expected = QStringLiteral("petrov|") + kLastName + QStringLiteral("||||Диспетчер ЦУС");
    // The password is typed anew at every save.
    user.save = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(userEditor(p), "textBox3")->setText(QStringLiteral("новый"));
        press(userEditor(p), "pushButton");
    };
    user.colleague = QStringLiteral("UPDATE Users SET Position = 'Начальник' WHERE UserName = 'petrov'");
    user.expectedAfterColleague = QStringLiteral("petrov|") + kLastName + QStringLiteral("|||Начальник|Диспетчер ЦУС");
    user.table = QStringLiteral("Users");
    user.deleteElsewhere = QStringLiteral("DELETE FROM Users WHERE UserName = 'petrov'");
    user.list = [](TaskPage &p) { return columnTexts(usersTable(p), 4); };
    user.listed = QStringLiteral("petrov");
    user.chapter = QStringLiteral("16-admin.md");
    user.change = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(userEditor(p), "textBox6")->setText(QStringLiteral("Начальник"));
    };
    // The password typed anew is written, and said, at every save.
    user.untouchedLogged = QStringList{
        QStringLiteral("INFO|Kalimar.AdministrationUsersEdit|Пароль изменен"),
        QStringLiteral("INFO|Kalimar.AdministrationUsersEdit|Данные в таблице пользователи изменены")};
    user.logged = QStringList{QStringLiteral("INFO|Kalimar.AdministrationUsersEdit|Должность: Начальник"),
                   QStringLiteral("INFO|Kalimar.AdministrationUsersEdit|Пароль изменен"),
                   QStringLiteral("INFO|Kalimar.AdministrationUsersEdit|Данные в таблице пользователи изменены")};
    all[QStringLiteral("user")] = user;

    EditWindow role;
    role.setup = [] {
        run(QStringLiteral("INSERT INTO UsersRole (Name, IsSysCreate, IsSysEdit, IsSysRead, IsSysPrint, IsSysDelete, "
                           "IsCalcCreate, IsCalcEdit, IsCalcRead, IsCalcPrint, IsCalcDelete, IsAdmin) VALUES "
                           "($1, NULL, true, NULL, false, NULL, true, NULL, NULL, true, NULL, NULL)"),
            {kRoleName});
    };
    role.pick = [](TaskPage &p) { p.w->administrationRoles->show(); };
    role.open = [](TaskPage &p) { roleChooser(p)->setCurrentIndex(roleChooser(p)->findText(kRoleName)); };
    role.shown = roleTicks;
    // cSysCreate, cSysEdit, cSysPrint, cSysRead, cSysDelete, then the same
    // of calculations.
    role.expected = QStringLiteral("0100010100");
    role.save = [](TaskPage &p) { press(p.w->administrationRoles, "pushButton"); };
    role.colleague = QStringLiteral("UPDATE UsersRole SET IsSysRead = true WHERE Name LIKE 'Роль \"Н\"%'");
    role.expectedAfterColleague = QStringLiteral("0101010100");
    role.table = QStringLiteral("UsersRole");
    role.deleteElsewhere = QStringLiteral("DELETE FROM UsersRole WHERE Name LIKE 'Роль \"Н\"%'");
    role.list = [](TaskPage &p) { return entries(roleChooser(p)); };
    role.listed = kRoleName;
    role.chapter = QStringLiteral("16-admin.md");
    role.change = [](TaskPage &p) {
        NetworkProgram::child<QCheckBox>(p.w->administrationRoles, "cSysRead")->setChecked(true);
    };
    all[QStringLiteral("role")] = role;

    EditWindow range;
    range.setup = [] {
        run(QStringLiteral("UPDATE RANGES SET defaultZnach = 5.123456789, minZnach = 0.000123456789, "
                           "maxZnach = 12345.6789012 WHERE id = 11"));
    };
    range.pick = [](TaskPage &p) {
        p.w->rangesForm->show();
        rangesTable(p)->setCurrentCell(columnTexts(rangesTable(p), 2).indexOf(kRange), 2);
    };
    range.open = [](TaskPage &p) { press(p.w->rangesForm, "pushButton"); };
    range.editor = [](TaskPage &p) -> QWidget * { return p.w->rangesForm->editForm(); };
    range.shown = [](TaskPage &p) {
        return texts(p.w->rangesForm->editForm(),
                     {"parametrTextBox", "defaultTextBox", "minZnachTextBox", "maxZnachTextBox"});
    };
    range.expected = kRange + QStringLiteral("|5.123456789|0.000123456789|12345.6789012");
    range.save = [](TaskPage &p) { press(p.w->rangesForm->editForm(), "button1"); };
    range.logger = QStringLiteral("Kalimar.editRangesForm");
    range.colleague = QStringLiteral("UPDATE RANGES SET maxZnach = 15.5 WHERE id = 11");
    range.expectedAfterColleague = kRange + QStringLiteral("|5.123456789|0.000123456789|15.5");
    range.table = QStringLiteral("RANGES");
    range.deleteElsewhere = QStringLiteral("DELETE FROM RANGES WHERE id = 11");
    range.list = [](TaskPage &p) {
        QStringList out;
        for (const QString &t : columnTexts(rangesTable(p), 2))
            out << t;
        return out;
    };
    range.listed = kRange;
    range.chapter = QStringLiteral("15-settings.md");
    range.change = [](TaskPage &p) {
        auto *max = NetworkProgram::child<QLineEdit>(p.w->rangesForm->editForm(), "maxZnachTextBox");
        max->setText(QStringLiteral("15,5"));
    };
    range.logged = QStringList{QStringLiteral("INFO|Kalimar.editRangesForm|Изменение диапазона. Параметр:") + kRange
                        + QStringLiteral(" Максимальное значение:15.5"),
                    QStringLiteral("INFO|Kalimar.editRangesForm|Данные изменены"),
                    QStringLiteral("INFO|Kalimar.Configuration|Загрузка диапазонов")};
    all[QStringLiteral("range")] = range;

    EditWindow settings;
    // Flags NULL, backupLog on, the columns no control shows set, a
    // precision of nine digits, a retention period NULL.
    settings.setup = [] {
        run(QStringLiteral("UPDATE CONFIG SET presision = 0.123456789, maxTime = 120.000000001, createComment = NULL, "
                           "valueOfDefault = NULL, openXls = NULL, backupLog = 1, fullResult = 1, autocrash = 1, "
                           "checkUpdate = 1, periodUpdate = 30, lastUpdate = 'x', archiveday = NULL"));
    };
    settings.pick = [](TaskPage &) {};
    settings.open = [](TaskPage &p) { p.w->configurationForm->show(); };
    settings.editor = [](TaskPage &p) -> QWidget * { return p.w->configurationForm; };
    settings.shown = [](TaskPage &p) {
        QWidget *f = p.w->configurationForm;
        QString boxes;
        for (const char *name : {"backupDbCheckBox", "backup_LogCheckBox", "openXlsCheckBox", "checkComment",
                                 "ValueOfDefaultCheckBox"})
            boxes += NetworkProgram::child<QCheckBox>(f, name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return texts(f, {"presisionTextBox", "maxTimeTextBox", "archiveDayTextBox"}) + QLatin1Char('|') + boxes;
    };
    settings.expected = QStringLiteral("0.123456789|120.000000001||11000");
    settings.save = [](TaskPage &p) { press(p.w->configurationForm, "pushButton"); };
    settings.table = QStringLiteral("CONFIG");
    settings.deleteElsewhere = QStringLiteral("DELETE FROM CONFIG");
    settings.list = [](TaskPage &) { return QStringList(); };
    settings.chapter = QStringLiteral("15-settings.md");
    settings.change = [](TaskPage &p) {
        NetworkProgram::child<QLineEdit>(p.w->configurationForm, "archiveDayTextBox")->setText(QStringLiteral("31"));
    };
    // The window logs nothing of its own: the settings read again say so.
    settings.logged = QStringList{QStringLiteral("INFO|Kalimar.Configuration|Загрузка диапазонов"),
                       QStringLiteral("INFO|Kalimar.Configuration|Загрузка конфигурации прошла успешно")};
    all[QStringLiteral("settings")] = settings;
    return all;
}

// The windows of the table that `has` holds for, as a test's rows.
void windowRows(const std::function<bool(const EditWindow &)> &has)
{
    QTest::addColumn<QString>("window");
    const QMap<QString, EditWindow> all = editWindows();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (has(*it))
            QTest::newRow(qPrintable(it.key())) << it.key();
}

// The users window's save writes the password typed; put back, so that a
// snapshot shows whatever else the save wrote.
void restorePassword(const QString &stored)
{
    if (!stored.isEmpty())
        run(QStringLiteral("UPDATE Users SET Password = $1 WHERE UserName = 'petrov'"), {stored});
}

} // namespace

// An edit window opens on its row as the database holds it now, shows it so
// that it reads back as stored, and a save the user left alone writes
// nothing anywhere: every digit, a NULL, and a colleague's change made after
// the list was read stay.
class TestUntouchedSaveNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    void untouchedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("colleague");
        const QMap<QString, EditWindow> all = editWindows();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            QTest::newRow(qPrintable(it.key())) << it.key() << false;
            // The list was read before another engineer changed the row: the
            // edit window shows the row as it now is, and keeps it.
            if (!it->colleague.isEmpty())
                QTest::newRow(qPrintable(it.key() + QStringLiteral(", changed by a colleague"))) << it.key() << true;
        }
    }
    void untouchedSaveWritesNothing()
    {
        QFETCH(QString, window);
        QFETCH(bool, colleague);
        const EditWindow e = editWindows().value(window);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.conf()->log = true;
        CRecordingUi ui;
        e.setup();
        e.pick(p);
        if (colleague)
            QVERIFY(p.db.exec(e.colleague));
        const QMap<QString, QStringList> before = TestDb::snapshot();
        e.open(p);
        if (e.editor)
            QVERIFY2(e.editor(p)->isVisible(), "the edit window did not open");
        // Everything found is told at once: what was shown, what was written.
        QStringList found;
        const QString expected = colleague ? e.expectedAfterColleague : e.expected;
        if (e.shown(p) != expected)
            found << QStringLiteral("shown: ") + e.shown(p);
        const QString page = e.pageState ? e.pageState(p) : QString();
        const QString password = scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'petrov'"));

        QSignalSpy notices(&EditNotice::instance(), &EditNotice::edited);
        const int logged = NetworkProgram::logRows().size();
        e.save(p);
        KALIMAR_VERIFY_UI(ui);
        if (e.editor && e.editor(p)->isVisible())
            found << QStringLiteral("the edit window stays open");
        if (!password.isEmpty()) {
            // What the user typed, and nothing else of the account.
            QVERIFY(CConfiguration::checkPassword(
                QStringLiteral("новый"), scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'petrov'"))));
            restorePassword(password);
        }
        const QString changed = differences(before, TestDb::snapshot());
        if (!changed.isEmpty())
            found << QStringLiteral("written:\n") + changed;
        if (!notices.isEmpty())
            found << QStringLiteral("notices to the pages: %1").arg(notices.count());
        if (!e.logger.isEmpty())
            for (const QString &row : NetworkProgram::logRows().mid(logged))
                if (row.section(QLatin1Char('|'), 1, 1) == e.logger)
                    found << QStringLiteral("logged: ") + row;
        // (A colleague's change reaches the page with the rebuild.)
        if (e.pageState && !colleague && e.pageState(p) != page)
            found << QStringLiteral("page 1 now: ") + e.pageState(p) + QStringLiteral(", was: ") + page;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // With the log on, a save logs what it wrote and nothing else: left
    // untouched, no row beyond those of the opening; one field changed,
    // that field (by its label and new value) and the outcome.
    void aSaveLogsWhatItWrote_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("changed");
        const QMap<QString, EditWindow> all = editWindows();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            // (Page 1's cells are no window with a save.)
            if (!it->editor && !it->change)
                continue;
            QTest::newRow(qPrintable(it.key() + QStringLiteral(", untouched"))) << it.key() << false;
            if (it->change)
                QTest::newRow(qPrintable(it.key() + QStringLiteral(", one field"))) << it.key() << true;
        }
    }
    void aSaveLogsWhatItWrote()
    {
        QFETCH(QString, window);
        QFETCH(bool, changed);
        const EditWindow e = editWindows().value(window);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.conf()->log = true;
        CRecordingUi ui;
        e.setup();
        e.pick(p);
        e.open(p);
        if (e.editor)
            QVERIFY2(e.editor(p)->isVisible(), "the edit window did not open");
        const int opened = NetworkProgram::logRows().size();
        if (changed)
            e.change(p);
        e.save(p);
        KALIMAR_VERIFY_UI(ui);
        const QStringList logged = NetworkProgram::logRows().mid(opened);
        const QStringList expected = changed ? e.logged : e.untouchedLogged;
        QVERIFY2(logged == expected, qPrintable(QStringLiteral("logged:\n%1\nexpected:\n%2")
                                                     .arg(logged.join(QLatin1Char('\n')),
                                                          expected.join(QLatin1Char('\n')))));
    }

    // The row was deleted by another engineer after the list was read: Edit
    // opens no window, says so once and shows the list as it now is.
    void rowGoneOpensNoWindow_data()
    {
        windowRows([](const EditWindow &e) { return !e.deleteElsewhere.isEmpty(); });
    }
    void rowGoneOpensNoWindow()
    {
        QFETCH(QString, window);
        const EditWindow e = editWindows().value(window);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        e.setup();
        e.pick(p);
        QVERIFY(e.listed.isEmpty() || e.list(p).contains(e.listed));
        QVERIFY(p.db.exec(e.deleteElsewhere));
        const QMap<QString, QStringList> deletedElsewhere = TestDb::snapshot();
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kAlreadyGone);
        e.open(p);
        KALIMAR_VERIFY_UI(ui);
        const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), kAlreadyGone, QString(),
                                                   {e.chapter, QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY2(!offered(p, e), "a window opened on a row that is gone");
        const QStringList list = e.list(p);
        QVERIFY2(e.listed.isEmpty() || !list.contains(e.listed), qPrintable(list.join(QLatin1Char(','))));
        const QString changed = differences(deletedElsewhere, TestDb::snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // Another session holds the row's table while Edit is pressed: the read
    // is given up at its bound and told once as busy, and no window opens;
    // pressed again once the table is free, it opens.
    void rowNotReadOpensNoWindow_data()
    {
        windowRows([](const EditWindow &e) { return !e.table.isEmpty(); });
    }
    void rowNotReadOpensNoWindow()
    {
        QFETCH(QString, window);
        const EditWindow e = editWindows().value(window);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        e.setup();
        e.pick(p);
        const QMap<QString, QStringList> before = TestDb::snapshot();
        {
            TestDb::AnswerBound lowered(2);
            TestDb::TableLock lock(p.db.name(), e.table);
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::busyText());
            e.open(p);
            KALIMAR_VERIFY_UI(ui);
            QVERIFY2(!offered(p, e), "a window opened on a row that was not read");
        }
        // The user action ends in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (e.editor && e.editor(p) == p.w->editLineOnMainForm)
            emit p.table()->cellClicked(0, 1);
        if (!e.editor) {
            // The role is picked again.
            roleChooser(p)->setCurrentIndex(0);
        }
        ui.reset();
        e.open(p);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY2(offered(p, e), "the window does not open once the table is free");
        QCOMPARE(e.shown(p), e.expected);
        const QString changed = differences(before, TestDb::snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // A field changed writes that column only: another engineer's change of
    // another field, saved while the window was open, stays.
    void changedFieldWritesOnlyItsColumn()
    {
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QStringList found;
        const auto expect = [&found](const QString &what, const QString &actual, const QString &expected) {
            if (actual != expected)
                found << what + QStringLiteral(": ") + actual + QStringLiteral(", not ") + expected;
        };

        // The line's class changed; its name was changed meanwhile.
        clickInTree(p, QStringLiteral("Восточная-Северная 110 кВ"));
        editInTree(p);
        QVERIFY(p.w->addLineForm->isVisible());
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINE SET name = 'ВЛ коллеги', sbs_id_2 = 7 WHERE l_id = 5")));
        QComboBox *voltage = NetworkProgram::child<QComboBox>(p.w->addLineForm, "comboBox1");
        voltage->setCurrentIndex(voltage->findText(QStringLiteral("220")));
        press(p.w->addLineForm, "pushButton");
        QVERIFY(!p.w->addLineForm->isVisible());
        expect(QStringLiteral("line"),
               scalar(QStringLiteral("SELECT concat_ws('|', name, sbs_id, sbs_id_2, vlt_id) FROM LINE WHERE l_id = 5")),
               QStringLiteral("ВЛ коллеги|3|7|5"));

        // The segment's length typed with a decimal comma and many digits;
        // its wire count was changed meanwhile.
        clickInTree(p, QStringLiteral("Лесхоз-Северная"));
        editInTree(p);
        QVERIFY(p.w->addSublineForm->isVisible());
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET p_count = 3 WHERE l_s_id = 29")));
        NetworkProgram::child<QLineEdit>(p.w->addSublineForm, "lengthTextBox")->setText(QStringLiteral("15,98765432"));
        press(p.w->addSublineForm, "pushButton");
        QVERIFY(!p.w->addSublineForm->isVisible());
        expect(QStringLiteral("segment"),
               scalar(QStringLiteral("SELECT concat_ws('|', name, l_id, length, p_count, t_w_id) FROM LINESEGMENT "
                                     "WHERE l_s_id = 29")),
               QStringLiteral("Лесхоз-Северная|5|15.98765432|3|12"));
        p.tree()->hide();

        // Page 1: the segment editor's wire count changed, the length
        // changed meanwhile stays.
        p.choose(kEastWest);
        emit p.table()->cellClicked(1, 1);
        p.button("button1")->click();
        QVERIFY(p.w->editLineOnMainForm->isVisible());
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET length = 21.123456789 WHERE l_s_id = 8")));
        NetworkProgram::child<QLineEdit>(p.w->editLineOnMainForm, "textBox3")->setText(QStringLiteral("2"));
        NetworkProgram::child<QPushButton>(p.w->editLineOnMainForm, "button2")->click();
        QVERIFY(!p.w->editLineOnMainForm->isVisible());
        expect(QStringLiteral("page 1 segment"),
               scalar(QStringLiteral("SELECT concat_ws('|', length, p_count, t_w_id) FROM LINESEGMENT WHERE l_s_id = 8")),
               QStringLiteral("21.123456789|2|2"));
        expect(QStringLiteral("page 1 length shown"), p.cell(1, 2), QStringLiteral("21.123456789"));

        // A length cell typed is stored whole.
        p.type(0, 2, QStringLiteral("12,3456789"));
        expect(QStringLiteral("page 1 length cell"),
               scalar(QStringLiteral("SELECT length FROM LINESEGMENT WHERE l_s_id = 7")), QStringLiteral("12.3456789"));
        expect(QStringLiteral("page 1 length cell shown"), p.cell(0, 2), QStringLiteral("12.3456789"));
        KALIMAR_VERIFY_UI(ui);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestUntouchedSaveNetwork)
#include "test_untouchedsave_network.moc"
