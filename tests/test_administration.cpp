/*
 * Drives the user list, its edit window and the roles window through their widgets, then checks
 * the result in the database, the Log table and the recorded message boxes. Each test gets its own
 * database scope, work directory, box recorder and main window from init, and the global User is
 * set to an administrator there. Typically a user is inserted by SQL, its row picked, a button
 * pressed by object name and the stored row read back. A box has to be announced to the recorder,
 * or leniency switched on, before the click that raises it, because cleanup fails a test whose
 * recorder is not clean.
 */
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "shell/mainwindow.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// The users window, its edit window and the roles window on the built
// database (roles 1 to 5, the administrator "admin" with Id 1, one network).
class TestAdministration : public QObject
{
    Q_OBJECT

private:
    // Built with the test object and kept for the whole run, while the four objects below are made
    // anew for each test.
    TempSettingsDir settingsDir;
    // These four are declared in the order init fills them, so member destruction too would drop
    // the window first and the database last.
    std::unique_ptr<TestDb::Scope> db;
    std::unique_ptr<TempWorkDir> workDir;
    std::unique_ptr<CRecordingUi> ui;
    std::unique_ptr<MainWindow> w;

    // Searches the whole tree below parent by type and object name. A missing name ends the
    // program at once, so callers use the result without a null check.
    template <typename T> static T *child(QWidget *parent, const char *name)
    {
        T *c = parent->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    CAdministrationUsers *users() const { return w->administrationUsers; }
    // The edit window is a child of the users window and is reached through it; one object serves
    // both adding and editing.
    CAdministrationUsersEdit *editor() const { return w->administrationUsers->editWindow; }
    CAdministrationRoles *roles() const { return w->administrationRoles; }
    QTableWidget *table() const { return child<QTableWidget>(users(), "tableWidget1"); }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(editor(), name); }
    QComboBox *editorChooser(const char *name) const { return child<QComboBox>(editor(), name); }
    QComboBox *roleChooser() const { return child<QComboBox>(roles(), "comboBox1"); }
    QCheckBox *box(const QString &name) const { return child<QCheckBox>(roles(), qPrintable(name)); }
    void click(QWidget *parent, const char *name) const { child<QPushButton>(parent, name)->click(); }

    // A click on a cell of the row, as the user makes it.
    void pickRow(int row) const
    {
        // Making a cell current emits no cellClicked, so the slot is called as well. It is looked
        // up by name at run time: after a rename the code would still compile, but the buttons
        // would stay disabled.
        table()->setCurrentCell(row, 1);
        QMetaObject::invokeMethod(users(), "on_tableWidget1_cellClicked", Q_ARG(int, row), Q_ARG(int, 1));
    }
    // Compares column 4, the login, exactly, blanks included, and gives the first match or -1. For
    // two users with the same login it can't tell them apart; editKeepingTheLoginSaves searches by
    // Id instead.
    int rowOf(const QString &login) const
    {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 4)->text() == login)
                return r;
        return -1;
    }

    // Inserts directly by SQL, past the edit window and its checks, so a test can also store a
    // login twice. The password goes in hashed, which lets the user log in through the program.
    // Names and position are fixed; the new Id comes back as text, ready to be a query parameter.
    static QString addUser(const QString &login, const QString &password, int role, int network)
    {
        return TestDb::scalar(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, "
                                             "Password, UserRole, UserLan) VALUES ($1, 'Иван', 'Петров', 'Сергеевич', "
                                             "'Диспетчер', $2, $3, $4) RETURNING Id"),
                              {login, CConfiguration::hashPassword(password), QString::number(role),
                               QString::number(network)});
    }

    // Takes the values in the order last name, first name, patronymic, position, login, password.
    // The object names don't follow that order: value 4, the login, goes to textBox2. A list that
    // is too short clears the remaining fields, since value() gives an empty string past the end.
    void fillEditor(const QStringList &values) const
    {
        const char *names[] = {"textBox1", "textBox4", "textBox5", "textBox6", "textBox2", "textBox3"};
        for (int i = 0; i < 6; ++i)
            field(names[i])->setText(values.value(i));
    }

    // Logs in through the login window as a user would; User then holds the
    // rights read at that login.
    void login(const QString &name, const QString &password) const
    {
        // The button's click() needs an enabled button but not a visible window, so the login
        // window doesn't have to be opened first.
        CConfiguration *c = w->configuration;
        child<QLineEdit>(c, "UserLogin")->setText(name);
        child<QLineEdit>(c, "UserPassword")->setText(password);
        click(c, "pushButton");
    }

    // One "logger|level|message" string per entry in the order of writing, so a comparison with a
    // list checks the sequence and also that nothing else was logged.
    static QStringList logMessages()
    {
        return TestDb::column(QStringLiteral("SELECT Logger || '|' || Level || '|' || Message FROM Log ORDER BY Id"));
    }

    // The role's eleven flags as "t" or "f", IsAdmin last. concat_ws leaves out nulls, so a null
    // flag would shorten the list and fail the comparison instead of passing as false.
    static QString rights(int role)
    {
        return TestDb::scalar(QStringLiteral("SELECT concat_ws(',', IsSysCreate, IsSysEdit, IsSysRead, IsSysPrint, "
                                             "IsSysDelete, IsCalcCreate, IsCalcEdit, IsCalcRead, IsCalcPrint, "
                                             "IsCalcDelete, IsAdmin) FROM UsersRole WHERE Id = $1"),
                              {QString::number(role)});
    }

    // The order is that of the columns in rights(): five boxes for the settings, then five for
    // calculations, each as create, edit, read, print, delete. Tests address boxes by this
    // position, so both lists have to change together.
    static const QStringList &boxNames()
    {
        static const QStringList names = {QStringLiteral("cSysCreate"),  QStringLiteral("cSysEdit"),
                                          QStringLiteral("cSysRead"),    QStringLiteral("cSysPrint"),
                                          QStringLiteral("cSysDelete"),  QStringLiteral("cCalcCreate"),
                                          QStringLiteral("cCalcEdit"),   QStringLiteral("cCalcRead"),
                                          QStringLiteral("cCalcPrint"),  QStringLiteral("cCalcDelete")};
        return names;
    }
    // The ten boxes as "t"/"f" in the order of rights() (without IsAdmin).
    QString boxes() const
    {
        QStringList out;
        for (const QString &n : boxNames())
            out << (box(n)->isChecked() ? QStringLiteral("t") : QStringLiteral("f"));
        return out.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        // A failure here keeps all tests of the class from running.
        QVERIFY(settingsDir.isValid());
    }

    void init()
    {
        // The main window is made last, when the database, the work directory and the box recorder
        // are already in place.
        db = std::make_unique<TestDb::Scope>(TestDb::Built);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        workDir = std::make_unique<TempWorkDir>();
        ui = std::make_unique<CRecordingUi>();
        w = std::make_unique<MainWindow>();
        // Set after the window is built, so nothing left in User by its construction counts. Every
        // field starts from its default; a test that needs an administrator bound to a network
        // sets UserLan itself.
        User = tUser();
        User.IsAdmin = 1;
        User.UserRole = 1;
    }

    void cleanup()
    {
        // The recorder is missing when init stopped at the database check, hence the test for
        // null.
        if (ui)
            QVERIFY2(ui->clean(), qPrintable(ui->report()));
        // Reverse order of init: the window goes while the recorder and the database still exist.
        w.reset();
        ui.reset();
        workDir.reset();
        db.reset();
        // User is global and outlives the window, so the rights of one test would otherwise be
        // carried into the next.
        User = tUser();
    }

    // Pins titles, sizes, window kinds and headers that the other tests rely on without checking
    // them again.
    void windowsAsBuilt()
    {
        QCOMPARE(users()->windowTitle(), QStringLiteral("Пользователи"));
        QCOMPARE(users()->size(), QSize(823, 380));
        QVERIFY(users()->isWindow());
        QCOMPARE(users()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(editor()->parentWidget(), users());
        // A widget with a parent is normally drawn inside it; this one has to be a window of its
        // own although the users window owns it.
        QVERIFY(editor()->isWindow());
        QCOMPARE(field("textBox3")->echoMode(), QLineEdit::Password);
        QCOMPARE(roles()->windowTitle(), QStringLiteral("Роли"));
        QStringList headers;
        for (int c = 0; c < table()->columnCount(); ++c)
            headers << table()->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"ID", "Должность", "Фамилия", "Имя", "Логин", "Роль"}));
        // The Id column is hidden from the user but still filled, and tests read it through
        // item(row, 0).
        QVERIFY(table()->isColumnHidden(0));
        QVERIFY(!table()->verticalHeader()->isVisible());
        QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
        const QStringList texts = {"Создание", "Корректировка", "Чтение", "Печать", "Удаление"};
        // The five captions repeat for both groups: box 6, cCalcEdit, is compared with text 6 % 5
        // = 1, "Корректировка".
        for (int i = 0; i < 10; ++i)
            QCOMPARE(box(boxNames().at(i))->text(), texts.at(i % 5));
    }

    // Edit and delete need a clicked row. The test follows their state through showing the list,
    // clicking a row, reloading, and a table with no users.
    void listShowsUsersAndEnablesButtonsOnClick()
    {
        const QString id = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        users()->show();
        // The administrator of the built database and the user just added.
        QCOMPARE(table()->rowCount(), 2);
        const int row = rowOf(QStringLiteral("petrov"));
        QVERIFY(row >= 0);
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << table()->item(row, c)->text();
        // The last column shows the name of role 3, not its number.
        QCOMPARE(cells, QStringList({id, "Диспетчер", "Петров", "Иван", "petrov", "Диспетчер ЦУС"}));
        QPushButton *edit = child<QPushButton>(users(), "editButton");
        QPushButton *remove = child<QPushButton>(users(), "deleteButton");
        QVERIFY(!edit->isEnabled() && !remove->isEnabled());
        pickRow(row);
        QVERIFY(edit->isEnabled() && remove->isEnabled());
        // Reloading drops the choice, so the buttons can't act on a row that may have moved or
        // gone.
        users()->LoadContent();
        QVERIFY(!edit->isEnabled() && !remove->isEnabled());

        // No user at all: no rows, nothing to act on.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM Users")));
        users()->LoadContent();
        QCOMPARE(table()->rowCount(), 0);
        // Clicks on disabled buttons do nothing: no edit window opens, and no question is
        // announced to the recorder here.
        click(users(), "editButton");
        click(users(), "deleteButton");
        QVERIFY(!editor()->isVisible());
    }

    // Follows a new user from the empty form through the stored row to a login with the same name
    // and password.
    void addedUserLogsIn()
    {
        // Switched on in the tests that compare the Log table afterwards.
        w->configuration->log = true;
        users()->show();
        click(users(), "addButton");
        QVERIFY(editor()->isVisible());
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Добавить нового пользователя"));
        QCOMPARE(field("textBox2")->text(), QString());
        QCOMPARE(editorChooser("comboBox1")->currentText(), QStringLiteral("Администратор"));
        QCOMPARE(editorChooser("comboBox2")->currentText(), QStringLiteral("Все"));
        // "Все" and the single network of the built database, so index 1 below is the network with
        // Id 1.
        QCOMPARE(editorChooser("comboBox2")->count(), 2);

        // The blanks around the login have to be stored as typed. The semicolon and quotes in the
        // password would break an SQL statement pasted together from the field texts.
        fillEditor({"Сидорова", "Анна", "Павловна", "Технолог", " sidorova ", "Секрет; 'пароль' 1"});
        // Chosen by the role's Id, kept as the entry's data, and not by its position in the list.
        editorChooser("comboBox1")->setCurrentIndex(editorChooser("comboBox1")->findData(4));
        editorChooser("comboBox2")->setCurrentIndex(1);
        click(editor(), "pushButton");

        QVERIFY(!editor()->isVisible());
        const QString row = TestDb::scalar(QStringLiteral(
            "SELECT concat_ws('|', FirstName, LastName, SecondName, Position, UserRole, UserLan) FROM Users "
            "WHERE UserName = ' sidorova '"));
        // The form asks for the last name first, but the query reads the first name first, so
        // swapped name columns would show here.
        QCOMPARE(row, QStringLiteral("Анна|Сидорова|Павловна|Технолог|4|1"));
        const QString stored = TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = ' sidorova '"));
        // The salt makes the exact text unpredictable, so only prefix and length are compared;
        // checkPassword then ties the stored form to the password.
        QVERIFY2(stored.startsWith(QLatin1String("P1$")) && stored.size() == 48, qPrintable(stored));
        QVERIFY(CConfiguration::checkPassword(QStringLiteral("Секрет; 'пароль' 1"), stored));
        QVERIFY(rowOf(QStringLiteral(" sidorova ")) >= 0);
        QCOMPARE(logMessages(),
                 QStringList({"Kalimar.AdministrationUsersEdit|INFO|Данные в таблицу пользователя добавлены"}));

        // Replaces the administrator in User by the new account: role 4, network 1, and IsAdmin
        // falls from 1 to 0.
        login(QStringLiteral(" sidorova "), QStringLiteral("Секрет; 'пароль' 1"));
        QCOMPARE(User.UserRole, 4);
        QCOMPARE(User.UserLan, 1);
        QCOMPARE(User.IsAdmin, 0);
        QVERIFY(!w->configuration->isVisible());
        // Neither the password nor its stored form went anywhere.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Message LIKE '%Секрет%' "
                                               "OR Message LIKE '%P1$%'")),
                 QStringLiteral("0"));
    }

    // Numbers 0 to 5 are positions in the list given to fillEditor; -1 leaves all texts filled and
    // takes away the roles instead.
    void incompleteUserIsRefused_data()
    {
        QTest::addColumn<int>("empty");
        const char *names[] = {"last name", "first name", "patronymic", "position", "login", "password"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(names[i]) << i;
        QTest::newRow("no role") << -1;
    }

    void incompleteUserIsRefused()
    {
        QFETCH(int, empty);
        // With no roles in the table the role chooser has nothing to offer, so a form with all six
        // texts is still incomplete.
        if (empty < 0)
            QVERIFY(db->exec(QStringLiteral("DELETE FROM UsersRole")));
        users()->show();
        click(users(), "addButton");
        QStringList values = {"Сидорова", "Анна", "Павловна", "Технолог", "sidorova", "пароль"};
        // Only one value is emptied per run: for 4 the login is blank and the other five are
        // filled, so each field is shown to be required by itself.
        if (empty >= 0)
            values[empty].clear();
        fillEditor(values);
        ui->expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Заполните все поля"));
        click(editor(), "pushButton");
        // The window stays open with what was typed, and the table still holds only the built
        // administrator.
        QVERIFY(editor()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("1"));
    }

    // Goes through one user's edits in turn: refused without a password, saved with a new one,
    // saved again with the same one, and cancelled.
    void editedUserGetsNewPassword()
    {
        const QString id = addUser(QStringLiteral("petrov"), QStringLiteral("старый"), 3, 1);
        const QString before = TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE Id = $1"), {id});
        w->configuration->log = true;
        users()->show();
        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "editButton");
        QVERIFY(editor()->isVisible());
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Изменить выбранного пользователя"));
        QCOMPARE(field("textBox1")->text(), QStringLiteral("Петров"));
        QCOMPARE(field("textBox4")->text(), QStringLiteral("Иван"));
        QCOMPARE(field("textBox5")->text(), QStringLiteral("Сергеевич"));
        QCOMPARE(field("textBox6")->text(), QStringLiteral("Диспетчер"));
        QCOMPARE(field("textBox2")->text(), QStringLiteral("petrov"));
        // The stored hash can't be turned back into a password, so the field starts empty.
        QCOMPARE(field("textBox3")->text(), QString());
        QCOMPARE(editorChooser("comboBox1")->currentData().toInt(), 3);
        QCOMPARE(editorChooser("comboBox2")->currentData().toInt(), 1);

        // A change needs the password again.
        field("textBox6")->setText(QStringLiteral("Старший диспетчер"));
        // Announced before the click, since the box comes up while the click is still being
        // handled.
        ui->expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Заполните все поля"));
        click(editor(), "pushButton");
        QVERIFY(editor()->isVisible());

        field("textBox3")->setText(QStringLiteral("новый"));
        click(editor(), "pushButton");
        QVERIFY(!editor()->isVisible());
        const QString after = TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE Id = $1"), {id});
        // A changed hash alone would not prove a new password, as every save draws a new salt; the
        // next two checks show that the new one fits and the old one doesn't.
        QVERIFY(after != before);
        QVERIFY(CConfiguration::checkPassword(QStringLiteral("новый"), after));
        QVERIFY(!CConfiguration::checkPassword(QStringLiteral("старый"), after));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Position FROM Users WHERE Id = $1"), {id}),
                 QStringLiteral("Старший диспетчер"));
        // The list shows the new position without a reload by the test, so the save itself
        // refreshed it.
        QCOMPARE(table()->item(rowOf(QStringLiteral("petrov")), 1)->text(), QStringLiteral("Старший диспетчер"));

        // The same password saved again is stored with a new salt.
        pickRow(rowOf(QStringLiteral("petrov")));
        // The edit window opens with an empty password field again, so even an unchanged password
        // has to be typed.
        click(users(), "editButton");
        field("textBox3")->setText(QStringLiteral("новый"));
        click(editor(), "pushButton");
        const QString again = TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE Id = $1"), {id});
        QVERIFY(again != after);
        QVERIFY(CConfiguration::checkPassword(QStringLiteral("новый"), again));
        // Two saves went through; the one refused for the missing password left no such entry.
        QCOMPARE(logMessages().count(QStringLiteral("Kalimar.AdministrationUsersEdit|INFO|Данные в таблице пользователи изменены")), 2);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Message LIKE '%новый%'")), QStringLiteral("0"));

        // Cancel writes nothing.
        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "editButton");
        fillEditor({"X", "X", "X", "X", "X", "X"});
        // All six fields are filled, so only the cancel button keeps these values out of the
        // database.
        click(editor(), "pushButton_2");
        QVERIFY(!editor()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT UserName FROM Users WHERE Id = $1"), {id}), QStringLiteral("petrov"));
    }

    // Every field of the edit window lands in its own column of the user's row
    // and of no other row.
    void editWritesEachColumn()
    {
        // A second network is needed so that the chosen one differs from the user's present
        // network 1; an unwritten UserLan would otherwise go unnoticed.
        const QString network = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Южные сети') RETURNING id"));
        const QString id = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        // The administrator's row, password hash included, is kept for comparison: an update
        // without the right condition on Id would change it.
        const QString admin = TestDb::scalar(QStringLiteral("SELECT concat_ws('|', UserName, FirstName, LastName, "
                                                            "SecondName, Position, Password, UserRole, UserLan) "
                                                            "FROM Users WHERE Id = 1"));
        users()->show();
        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "editButton");
        // All six texts differ, so a value written to the wrong column shows up in the comparison.
        fillEditor({"Фамилия", "Имя", "Отчество", "Должность", "login", "пароль"});
        editorChooser("comboBox1")->setCurrentIndex(editorChooser("comboBox1")->findData(5));
        editorChooser("comboBox2")->setCurrentIndex(editorChooser("comboBox2")->findData(network.toInt()));
        click(editor(), "pushButton");
        QVERIFY(!editor()->isVisible());

        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT concat_ws('|', UserName, FirstName, LastName, SecondName, "
                                               "Position, UserRole, UserLan) FROM Users WHERE Id = $1"),
                                {id}),
                 QStringLiteral("login|Имя|Фамилия|Отчество|Должность|5|") + network);
        // Checked apart from the other columns, because the salted hash can't be written down as
        // an expected text.
        QVERIFY(CConfiguration::checkPassword(QStringLiteral("пароль"),
                                              TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE Id = $1"), {id})));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT concat_ws('|', UserName, FirstName, LastName, SecondName, "
                                               "Position, Password, UserRole, UserLan) FROM Users WHERE Id = 1")),
                 admin);
        // The login was changed too, so the row is looked up under the new one.
        const int row = rowOf(QStringLiteral("login"));
        QVERIFY(row >= 0);
        QStringList cells;
        for (int c = 1; c < 6; ++c)
            cells << table()->item(row, c)->text();
        QCOMPARE(cells, QStringList({"Должность", "Фамилия", "Имя", "login", "Диспетчер ПО"}));
    }

    // An administrator bound to one network edits a user of another network
    // whose role shares its name with another role: both stay as stored.
    void editKeepsStoredNetworkAndRole()
    {
        // This network is not the one the administrator will be bound to, so the edit window has
        // to offer it only because the user has it.
        const QString network = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Северные сети') RETURNING id"));
        // A role with the name of role 1 but other rights. A chooser set by text could stop at
        // role 1; only the Id tells the two apart.
        const QString twin = TestDb::scalar(QStringLiteral(
            "INSERT INTO UsersRole (Name, IsSysCreate, IsSysEdit, IsSysRead, IsSysPrint, IsSysDelete, IsCalcCreate, "
            "IsCalcEdit, IsCalcRead, IsCalcPrint, IsCalcDelete, IsAdmin) "
            "VALUES ('Администратор', false, false, true, false, false, false, false, true, false, false, false) "
            "RETURNING Id"));
        const QString id = addUser(QStringLiteral("north"), QStringLiteral("x"), twin.toInt(), network.toInt());
        // Binds the administrator to network 1. It is set before the window is shown, so the list
        // and the choosers are filled under this restriction.
        User.UserLan = 1;
        users()->show();
        pickRow(rowOf(QStringLiteral("north")));
        click(users(), "editButton");
        QCOMPARE(editorChooser("comboBox1")->currentData().toInt(), twin.toInt());
        QCOMPARE(editorChooser("comboBox2")->currentData().toInt(), network.toInt());
        QCOMPARE(editorChooser("comboBox2")->currentText(), QStringLiteral("Северные сети"));
        field("textBox3")->setText(QStringLiteral("y"));
        click(editor(), "pushButton");
        // Nothing but the password was typed, so role and network must come back exactly as they
        // were inserted.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT UserRole || '/' || UserLan FROM Users WHERE Id = $1"), {id}),
                 twin + QLatin1Char('/') + network);

        // Chosen by the administrator, the offered network is written.
        pickRow(rowOf(QStringLiteral("north")));
        click(users(), "editButton");
        // The administrator's own network is offered beside the stored one and can replace it.
        editorChooser("comboBox2")->setCurrentIndex(editorChooser("comboBox2")->findData(1));
        field("textBox3")->setText(QStringLiteral("y"));
        click(editor(), "pushButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT UserLan FROM Users WHERE Id = $1"), {id}), QStringLiteral("1"));
    }

    // Tries three deletions: the main administrator is refused without a question, then a user is
    // kept after No and removed after Yes.
    void deleteAsksAndSparesTheAdministrator()
    {
        const QString id = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        w->configuration->log = true;
        users()->show();

        pickRow(rowOf(QStringLiteral("admin")));
        ui->expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                      QStringLiteral("Невозможно удалить основного администратора"));
        click(users(), "deleteButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("2"));

        pickRow(rowOf(QStringLiteral("petrov")));
        // The last argument is the answer the recorder gives in the user's place.
        ui->expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                      QMessageBox::No);
        click(users(), "deleteButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("2"));

        // The row is not picked again: answering No leaves it chosen and the delete button
        // enabled.
        ui->expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                      QMessageBox::Yes);
        click(users(), "deleteButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users WHERE Id = $1"), {id}), QStringLiteral("0"));
        QCOMPARE(table()->rowCount(), 1);
        // Only the deletion that took place is logged, not the refused or the declined one.
        QCOMPARE(logMessages(), QStringList({"Kalimar.AdministrationUsers|INFO|Удаление записи с id:" + id}));
    }

    // The server's refusals reach the administrator; nothing is taken as done.
    void refusedUserWritesAreReported()
    {
        // Inserted before the trigger exists, which would turn this insert away as well.
        const QString id = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        // The trigger makes the server refuse all three kinds of write and names the operation, so
        // the boxes can be told apart: an insert gives "insert пользователей запрещено".
        QVERIFY(db->exec(QStringLiteral(
            "CREATE FUNCTION keep_users() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION '% пользователей запрещено', lower(TG_OP); END$$;"
            "CREATE TRIGGER keep_users BEFORE INSERT OR UPDATE OR DELETE ON Users FOR EACH ROW "
            "EXECUTE FUNCTION keep_users();")));
        w->configuration->log = true;
        // The boxes are recorded and answered instead of being announced, because only part of the
        // server's text is known beforehand. The answer has to be Yes, or the deletion would never
        // reach the server.
        ui->setLenient(QMessageBox::Yes);
        users()->show();

        click(users(), "addButton");
        fillEditor({"Сидорова", "Анна", "Павловна", "Технолог", "sidorova", "пароль"});
        click(editor(), "pushButton");
        QVERIFY(editor()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("2"));
        // The edit window stayed open after the refusal and is used again for the edit, so it is
        // closed first.
        click(editor(), "pushButton_2");

        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "editButton");
        fillEditor({"Петров", "Иван", "Сергеевич", "Старший диспетчер", "petrov", "пароль"});
        click(editor(), "pushButton");
        QVERIFY(editor()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Position FROM Users WHERE Id = $1"), {id}), QStringLiteral("Диспетчер"));
        click(editor(), "pushButton_2");

        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "deleteButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users WHERE Id = $1"), {id}), QStringLiteral("1"));
        // The user is still in the list too, not only in the table.
        QVERIFY(rowOf(QStringLiteral("petrov")) >= 0);

        QStringList texts;
        for (const CRecordingUi::Call &c : ui->boxes())
            texts << c.kind + QLatin1Char('|') + c.title + QLatin1Char('|') + c.text;
        // One box each for the insert and the update, then the question and the refusal of the
        // deletion.
        QCOMPARE(texts.size(), 4);
        // The null at index 2 stands for the question, which keeps the indexes in step with the
        // boxes; the loop leaves it out.
        const char *refusals[] = {"insert пользователей запрещено", "update пользователей запрещено", nullptr,
                                  "delete пользователей запрещено"};
        for (int i : {0, 1, 3})
            QVERIFY2(texts.at(i).startsWith(QStringLiteral("critical|Ошибка|"))
                         && texts.at(i).contains(QString::fromUtf8(refusals[i])),
                     qPrintable(texts.at(i)));
        QCOMPARE(texts.at(2), QStringLiteral("question|Вопрос|Удалить запись?"));
        // Logging is on, so an empty log means that no refused write was noted as done.
        QVERIFY(logMessages().isEmpty());
    }

    // Two accounts never share a login: the comparison ignores letter case
    // and surrounding blanks, and nothing is written before the refusal.
    void loginsAreUnique_data()
    {
        // "taken" tells whether the login counts as equal to one of the stored "admin", "иванов"
        // and "petrov".
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same") << "admin" << true;
        QTest::newRow("case and blank") << "Admin " << true;
        QTest::newRow("blanks and capitals") << "  ADMIN" << true;
        // Ignoring case has to work beyond the Latin letters.
        QTest::newRow("Cyrillic case") << "ИВАНОВ" << true;
        // Only blanks at the ends are ignored; one inside makes a different login.
        QTest::newRow("inner blank") << "ad min" << false;
        QTest::newRow("longer") << "admin2" << false;
    }
    // Tries the login twice, for a new user and for renaming petrov, since adding and editing both
    // have to refuse it.
    void loginsAreUnique()
    {
        QFETCH(QString, login);
        QFETCH(bool, taken);
        addUser(QStringLiteral("иванов"), QStringLiteral("x"), 3, 1);
        const QString petrov = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        w->configuration->log = true;
        users()->show();
        const QString warning = QStringLiteral("Пользователь с таким логином уже существует.");

        // A new user.
        click(users(), "addButton");
        fillEditor({"Сидорова", "Анна", "Павловна", "Технолог", login, "пароль"});
        if (taken)
            ui->expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        click(editor(), "pushButton");
        // The window stays open exactly when the login was refused. The table then holds three
        // users, admin, иванов and petrov, and four when the login was free.
        QCOMPARE(editor()->isVisible(), taken);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), taken ? QStringLiteral("3") : QStringLiteral("4"));
        click(editor(), "pushButton_2");
        // The free login now belongs to the user just added, so that user is removed to leave it
        // free for the renaming.
        if (!taken)
            TestDb::run(QStringLiteral("DELETE FROM Users WHERE UserName = $1"), {login});

        // An existing user renamed.
        users()->LoadContent();
        pickRow(rowOf(QStringLiteral("petrov")));
        click(users(), "editButton");
        field("textBox2")->setText(login);
        field("textBox3")->setText(QStringLiteral("новый"));
        if (taken)
            ui->expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        click(editor(), "pushButton");
        QCOMPARE(editor()->isVisible(), taken);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT UserName FROM Users WHERE Id = $1"), {petrov}),
                 taken ? QStringLiteral("petrov") : login);
        // A refusal must leave the password alone as well: petrov still has "x", although a new
        // one was typed.
        QVERIFY(CConfiguration::checkPassword(taken ? QStringLiteral("x") : QStringLiteral("новый"),
                                              TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE Id = $1"), {petrov})));
        // The add, then the edit with the two fields it wrote.
        QCOMPARE(logMessages(),
                 taken ? QStringList()
                       : QStringList({"Kalimar.AdministrationUsersEdit|INFO|Данные в таблицу пользователя добавлены",
                                      "Kalimar.AdministrationUsersEdit|INFO|Логин изменен",
                                      "Kalimar.AdministrationUsersEdit|INFO|Пароль изменен",
                                      "Kalimar.AdministrationUsersEdit|INFO|Данные в таблице пользователи изменены"}));
    }

    // A user keeps a login, also one an older database holds twice, and may
    // change its letter case.
    void editKeepingTheLoginSaves()
    {
        // The second "twin" can only come from direct SQL, as the edit window would refuse it.
        const QString first = addUser(QStringLiteral("twin"), QStringLiteral("x"), 3, 1);
        addUser(QStringLiteral("twin"), QStringLiteral("y"), 3, 1);
        const QString petrov = addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        users()->show();
        const struct { QString id, login; } edits[] = {
            {first, QStringLiteral("twin")}, {petrov, QStringLiteral("petrov")}, {petrov, QStringLiteral("Petrov")}};
        // The first pass keeps a login that another user also has, the second keeps a unique one,
        // the third changes only its case. The user's own row must not count as a clash in any of
        // them.
        for (const auto &e : edits) {
            // Searched by the hidden Id column, because the login "twin" stands in two rows.
            int row = -1;
            for (int r = 0; r < table()->rowCount(); ++r)
                if (table()->item(r, 0)->text() == e.id)
                    row = r;
            pickRow(row);
            click(users(), "editButton");
            field("textBox2")->setText(e.login);
            // The position carries the login, so each pass writes something that can be checked:
            // the third expects "Petrov|Инженер Petrov".
            field("textBox6")->setText(QStringLiteral("Инженер ") + e.login);
            field("textBox3")->setText(QStringLiteral("пароль"));
            click(editor(), "pushButton");
            QVERIFY(!editor()->isVisible());
            QCOMPARE(TestDb::scalar(QStringLiteral("SELECT UserName || '|' || Position FROM Users WHERE Id = $1"), {e.id}),
                     e.login + QStringLiteral("|Инженер ") + e.login);
        }
    }

    // Every text field of the edit window takes what its column holds; the
    // password is stored as its hash and may be longer.
    void fieldsTakeTheirColumnsLength()
    {
        users()->show();
        click(users(), "addButton");
        const QString cyrillic70(70, QChar(0x44F)); // "я", as pasted
        // The password field is left out: it takes more than 50 characters and is tested below.
        for (const char *name : {"textBox1", "textBox4", "textBox5", "textBox6", "textBox2"}) {
            field(name)->clear();
            // Key events and setText reach the field by different ways; both have to be cut to 50
            // characters.
            QTest::keyClicks(field(name), QString(70, QLatin1Char('x')));
            QCOMPARE(field(name)->text(), QString(50, QLatin1Char('x')));
            field(name)->setText(cyrillic70);
            // The limit counts characters, not bytes: 50 Cyrillic letters stay, though they take
            // 100 bytes in UTF-8.
            QCOMPARE(field(name)->text().size(), 50);
        }
        QTest::keyClicks(field("textBox3"), QString(70, QLatin1Char('p')));
        click(editor(), "pushButton");
        QVERIFY(!editor()->isVisible());
        // The last text set in the login field was the Cyrillic one, cut to 50 letters; finding it
        // shows that the column held it whole.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = $1"), {QString(50, QChar(0x44F))}),
                 QStringLiteral("1"));
        // All 70 characters have to count. A password cut on entry would not match here.
        QVERIFY(CConfiguration::checkPassword(QString(70, QLatin1Char('p')),
                                              TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = $1"),
                                                             {QString(50, QChar(0x44F))})));
    }

    void onlyAnAdministratorActs()
    {
        // Taken away before the windows are shown, so filling the lists is tested as well as the
        // buttons.
        User.IsAdmin = 0;
        addUser(QStringLiteral("petrov"), QStringLiteral("x"), 3, 1);
        users()->show();
        // Two users are stored, but the list stays empty for anyone who is not an administrator.
        QCOMPARE(table()->rowCount(), 0);
        click(users(), "addButton");
        QVERIFY(!editor()->isVisible());
        // Even a window left open does not write.
        editor()->mode = QStringLiteral("add");
        editor()->show();
        fillEditor({"Сидорова", "Анна", "Павловна", "Технолог", "sidorova", "пароль"});
        click(editor(), "pushButton");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("2"));

        const QString before = rights(3);
        roles()->show();
        QCOMPARE(roleChooser()->count(), 0);
        // With no role in the chooser the save has nothing to write to, and the rights of role 3
        // stay as they were.
        click(roles(), "pushButton");
        QCOMPARE(rights(3), before);
    }

    // Compares the role list and the boxes for two built roles, one with all rights and one with
    // some.
    void roleBoxesShowTheRights()
    {
        roles()->show();
        QStringList names;
        for (int i = 0; i < roleChooser()->count(); ++i)
            names << roleChooser()->itemText(i);
        QCOMPARE(names, QStringList({"Администратор", "Технолог ЦУС", "Диспетчер ЦУС", "Технолог ПО", "Диспетчер ПО"}));
        QCOMPARE(roleChooser()->currentIndex(), 0);
        QCOMPARE(boxes(), QStringLiteral("t,t,t,t,t,t,t,t,t,t"));
        // Entries stand in the order of the Ids, counted from 0, so index 2 is role 3.
        roleChooser()->setCurrentIndex(2);
        // Диспетчер ЦУС: reads and prints the settings, everything on calculations.
        QCOMPARE(boxes(), QStringLiteral("f,f,t,t,f,t,t,t,t,t"));
    }

    // Each box writes its own column and no other, and never IsAdmin.
    void eachBoxWritesItsColumn_data()
    {
        // One run per box, named after it, so a failure tells which column is wrong.
        QTest::addColumn<int>("index");
        for (int i = 0; i < 10; ++i)
            QTest::newRow(qPrintable(boxNames().at(i))) << i;
    }

    void eachBoxWritesItsColumn()
    {
        QFETCH(int, index);
        // Role 2 starts with all ten rights off and IsAdmin on. One ticked box must then give a
        // single "t" among the ten, and a save that touched IsAdmin would show as well.
        QVERIFY(db->exec(QStringLiteral("UPDATE UsersRole SET IsSysCreate = false, IsSysEdit = false, IsSysRead = false, "
                                        "IsSysPrint = false, IsSysDelete = false, IsCalcCreate = false, "
                                        "IsCalcEdit = false, IsCalcRead = false, IsCalcPrint = false, "
                                        "IsCalcDelete = false, IsAdmin = true WHERE Id = 2")));
        // Another role's rights, to show that the update is limited to the chosen role.
        const QString others = rights(3);
        roles()->show();
        roleChooser()->setCurrentIndex(1);
        QCOMPARE(boxes(), QStringLiteral("f,f,f,f,f,f,f,f,f,f"));
        box(boxNames().at(index))->setChecked(true);
        click(roles(), "pushButton");
        QStringList expected;
        // For index 3, cSysPrint, this builds "f,f,f,t,f,f,f,f,f,f", and the untouched IsAdmin
        // adds the last ",t".
        for (int i = 0; i < 10; ++i)
            expected << (i == index ? QStringLiteral("t") : QStringLiteral("f"));
        QCOMPARE(rights(2), expected.join(QLatin1Char(',')) + QStringLiteral(",t"));
        QCOMPARE(rights(3), others);
        // Saving doesn't close the roles window, so several roles can be changed in one visit.
        QVERIFY(roles()->isVisible());
    }

    // Rights are read at login. The test changes role 3 while its user is logged in, then logs in
    // again to see the new ones.
    void savedRightsStayShownAndTakeEffectAtNextLogin()
    {
        addUser(QStringLiteral("petrov"), QStringLiteral("пароль"), 3, 1);
        login(QStringLiteral("petrov"), QStringLiteral("пароль"));
        QCOMPARE(User.UserRole, 3);
        QCOMPARE(User.IsSysCreate, 0);
        QCOMPARE(User.IsCalcDelete, 1);
        const tUser loggedIn = User;
        // The login put petrov's rights into User, and without this flag the roles window would
        // show no roles.
        User.IsAdmin = 1; // the administrator at work in the same process

        roles()->show();
        roleChooser()->setCurrentIndex(2);
        box(QStringLiteral("cSysCreate"))->setChecked(true);
        box(QStringLiteral("cCalcDelete"))->setChecked(false);
        click(roles(), "pushButton");
        // Role 3 began as "f,f,t,t,f,t,t,t,t,t". The first flag is now on and the tenth off, and
        // the eleventh, IsAdmin, is still off.
        QCOMPARE(rights(3), QStringLiteral("t,f,t,t,f,t,t,t,t,f,f"));

        // Away and back: the saved rights, and a second save keeps them.
        roleChooser()->setCurrentIndex(1);
        // Changing the role fills the boxes from the stored rights, so coming back shows what was
        // saved and not what was last ticked.
        roleChooser()->setCurrentIndex(2);
        QCOMPARE(boxes(), QStringLiteral("t,f,t,t,f,t,t,t,t,f"));
        box(QStringLiteral("cSysEdit"))->setChecked(true);
        click(roles(), "pushButton");
        QCOMPARE(rights(3), QStringLiteral("t,t,t,t,f,t,t,t,t,f,f"));

        // Cancel writes nothing.
        box(QStringLiteral("cSysRead"))->setChecked(false);
        // Cancel hides the window, and the cleared reading right is forgotten: the boxes show it
        // ticked when the role is opened again.
        click(roles(), "pushButton_2");
        QVERIFY(!roles()->isVisible());
        QCOMPARE(rights(3), QStringLiteral("t,t,t,t,f,t,t,t,t,f,f"));
        roles()->show();
        roleChooser()->setCurrentIndex(2);
        QCOMPARE(boxes(), QStringLiteral("t,t,t,t,f,t,t,t,t,f"));

        // The logged-in user keeps the rights of the login until the next one.
        QCOMPARE(loggedIn.IsSysCreate, 0);
        // Reads the role anew: creating and editing settings are now allowed, deleting
        // calculations is not, and the IsAdmin set by hand above is gone.
        login(QStringLiteral("petrov"), QStringLiteral("пароль"));
        QCOMPARE(User.IsSysCreate, 1);
        QCOMPARE(User.IsSysEdit, 1);
        QCOMPARE(User.IsCalcDelete, 0);
        QCOMPARE(User.IsAdmin, 0);
    }

    void refusedRoleWriteIsReported()
    {
        // The trigger stops updates only, so reading the roles and filling the boxes still work.
        QVERIFY(db->exec(QStringLiteral(
            "CREATE FUNCTION keep_roles() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'роли заблокированы'; END$$;"
            "CREATE TRIGGER keep_roles BEFORE UPDATE ON UsersRole FOR EACH ROW EXECUTE FUNCTION keep_roles();")));
        // Lets the error box come up unannounced; its kind of text is checked afterwards from the
        // record.
        ui->setLenient(QMessageBox::Ok);
        const QString before = rights(3);
        roles()->show();
        roleChooser()->setCurrentIndex(2);
        box(QStringLiteral("cSysCreate"))->setChecked(true);
        click(roles(), "pushButton");
        QCOMPARE(rights(3), before);
        QCOMPARE(ui->boxes().size(), 1);
        QCOMPARE(ui->boxes().at(0).title, QStringLiteral("Ошибка"));
        // Only the server's own words are looked for, so other text around them doesn't matter.
        QVERIFY2(ui->boxes().at(0).text.contains(QStringLiteral("роли заблокированы")), qPrintable(ui->boxes().at(0).text));
        // The window stays open, so the administrator still has the boxes as ticked.
        QVERIFY(roles()->isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestAdministration)
#include "test_administration.moc"
