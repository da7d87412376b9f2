/*
 * Checks what a press on the login window's button does to the rest of the program: the database
 * connection, the global User with its rights, the settings row, the ranges list and the
 * connection settings kept on disk. A typical test builds a fresh PostgreSQL database, fills the
 * window's fields, announces the box it expects, presses the button, and then reads the window,
 * User, the tables or the settings file. DataBase and User are global and the settings folder is
 * shared by the tests, so User is reset before each run, a test that needs a new connection closes
 * DataBase first, and a redirected settings path is put back afterwards.
 */
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/cpassword.h"
#include "tests/support/filemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using TestDb::run;

// The login road and the settings load on a database built by the schema
// builder, headless, every box answered through the UI seam.
class TestConfiguration : public QObject
{
    Q_OBJECT

private:
    // Tests that point QSettings somewhere else return it to this folder when they are done, so
    // later windows read and write here again.
    TempSettingsDir settingsDir;
    const QString adminPassword = TestDb::adminPassword();

    // For tests that make the window themselves. The caller owns the database through the returned
    // pointer and declares it before the window, so the window is destroyed first.
    static std::unique_ptr<TestDb::Scope> built() { return std::make_unique<TestDb::Scope>(TestDb::Built); }

    // Finds a line edit by its object name in the form. The match is exact, letter case included:
    // "PortText" starts with a capital while "loginText" does not.
    static QLineEdit *field(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); }

    // The connection fields as a user of the test cluster would fill them.
    static void fillConnection(CConfiguration &w, const QString &dbName)
    {
        field(w, "serverNameText")->setText(TestDb::host());
        field(w, "databaseNameText")->setText(dbName);
        field(w, "PortText")->setText(TestDb::port());
        field(w, "loginText")->setText(TestDb::user());
        // The connection password is emptied here, so a test that wants one has to set it after
        // this call.
        field(w, "passwordText")->clear();
    }

    // click() runs the connected slots before it returns, so a test can check the outcome right
    // after this call. Both fields are typed anew each time because a press empties the password.
    static void press(CConfiguration &w, const QString &login, const QString &password)
    {
        field(w, "UserLogin")->setText(login);
        field(w, "UserPassword")->setText(password);
        w.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    }

    // A built database and the login window shown on it, every box recorded.
    struct Login
    {
        // The member order matters: the database comes first, then the recorder, then the window.
        // Destruction runs the other way round, so the window goes while the recorder and the
        // database are still there. The constructor does not check that the database was built, so
        // each test asks db.ok() before it relies on it.
        TestDb::Scope db{TestDb::Built};
        CRecordingUi ui;
        CConfiguration w;
        Login()
        {
            // A window that was never shown already counts as hidden. It has to be visible first
            // for isHidden() to prove that the login closed it.
            w.show();
            fillConnection(w, db.name());
        }
    };

    // True only when all eleven flags equal the value. A mixed set fails for both 0 and 1, so "no
    // rights" and "all rights" are two separate checks, and neither is the negation of the other.
    static bool allRights(const tUser &u, int value)
    {
        for (int r : {u.IsSysCreate, u.IsSysEdit, u.IsSysRead, u.IsSysPrint, u.IsSysDelete, u.IsCalcCreate,
                      u.IsCalcEdit, u.IsCalcRead, u.IsCalcPrint, u.IsCalcDelete, u.IsAdmin})
            if (r != value)
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        // Variables inherited from the developer's shell would be seen by the whole process, so
        // they are removed before the first window is made.
        for (const char *v : {"KALIMAR_DB_HOST", "KALIMAR_DB_PORT", "KALIMAR_DB_NAME", "KALIMAR_DB_LOGIN"})
            qunsetenv(v);
    }

    // Qt Test calls this before each test function and each data row. Without it, a role left by
    // an earlier login would still be in User when a refused login is expected to leave role 0 and
    // no rights.
    void init() { User = tUser(); }

    // Follows one accepted press through everything it fills: User, the settings, the ranges and
    // the log. Nothing is written to the database before the press, so the expected figures are
    // those a freshly built database holds; other tests count on the same values, such as 30 for
    // archiveday.
    void administratorLogsIn()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        press(f.w, QStringLiteral("admin"), adminPassword);
        // No box was announced with expectBox, so the press is meant to pass without a message.
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isHidden());

        QCOMPARE(User.UserRole, 1);
        QCOMPARE(User.Name, QStringLiteral("Администратор"));
        QCOMPARE(User.UserLan, 0);
        QCOMPARE(User.Id, 0);
        QVERIFY(allRights(User, 1));

        QCOMPARE(f.w.config.presision, 0.1);
        QCOMPARE(f.w.config.maxTime, 120.0);
        QCOMPARE(f.w.config.nominTime, 40.0);
        QCOMPARE(f.w.config.maxInTime, 90.0);
        QCOMPARE(f.w.config.maxInRepit, 120.0);
        QCOMPARE(f.w.config.fullResult, false);
        QCOMPARE(f.w.ranges, true);
        QCOMPARE(f.w.backupDB, true);
        QCOMPARE(f.w.log, true);
        QCOMPARE(f.w.archiveday, 30);
        QCOMPARE(f.w.openXls, true);
        QCOMPARE(f.w.saveOnExit, 2);
        QCOMPARE(f.w.createComment, false);
        // The count together with the first and last names pins both the completeness of the list
        // and its order.
        QCOMPARE(f.w.rangesList.size(), 36);
        QCOMPARE(f.w.rangesList.first().sname, QStringLiteral("Vv"));
        QCOMPARE(f.w.rangesList.last().sname, QStringLiteral("Lgu_pr"));

        // The settings row switched the log on: both loads are logged by the
        // window's logger, and neither the login nor a password is.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(Level || ' ' || Logger || ' ' || Message, '|' ORDER BY Id) FROM Log")),
                 QStringLiteral("INFO Kalimar.Configuration Загрузка конфигурации прошла успешно|"
                                "INFO Kalimar.Configuration Загрузка диапазонов"));
    }

    // Each row must end in the same refusal, whichever half of the pair is wrong. The two rows
    // that differ only in letter case show that both the login and the password are compared
    // exactly.
    void refusedLogins_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << QStringLiteral("admin") << QStringLiteral("Пароль-Admin 2");
        QTest::newRow("password in other case") << QStringLiteral("admin") << QStringLiteral("пароль-admin 1");
        QTest::newRow("unknown login") << QStringLiteral("nobody") << QStringLiteral("Пароль-Admin 1");
        QTest::newRow("login in other case") << QStringLiteral("Admin") << QStringLiteral("Пароль-Admin 1");
        QTest::newRow("nothing typed") << QString() << QString();
        // Joined into the text of a query, this login would make the condition true for other
        // rows. Being refused like an unknown name shows that it is matched as plain data.
        QTest::newRow("quote in login") << QStringLiteral("admin' OR '1'='1") << QStringLiteral("x");
    }

    void refusedLogins()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        // The box has to be announced before the press, because it is raised and answered inside
        // the click.
        f.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        press(f.w, login, password);
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isVisible());
        QCOMPARE(User.UserRole, 0);
        QVERIFY(allRights(User, 0));
        // A built database has the log switched on, as administratorLogsIn shows, so a false here
        // means the settings were not loaded after the refusal.
        QVERIFY(!f.w.log);
        QCOMPARE(DataBase.IsOpen(), 1); // the connection is kept for the next try
    }

    // Covers a failed connection followed by a good one in the same window: the first press must
    // leave nothing behind that spoils the second.
    void unreachableServerThenRetry()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        // Building the database leaves the connection open, and an open connection is reused
        // whatever the fields say. It is closed so that the server field counts.
        DataBase.Close();
        // The box ends with the connection's own error text, which the test cannot know in
        // advance. It is therefore answered with Ok and examined afterwards instead of being
        // announced word for word.
        f.ui.setLenient(QMessageBox::Ok);
        // The PostgreSQL client library takes a host that starts with a slash as the folder of a
        // Unix socket, so this fails without any network or name lookup.
        field(f.w, "serverNameText")->setText(settingsDir.path()); // a folder without a server's socket
        press(f.w, QStringLiteral("admin"), adminPassword);
        QCOMPARE(f.ui.boxes().size(), 1);
        const QString prefix = QStringLiteral("Не удается установить соединение с базой данных: ");
        QCOMPARE(f.ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(f.ui.boxes()[0].title, QStringLiteral("Ошибка"));
        // The length is checked as well as the start, because the prefix alone would leave the
        // user without a reason.
        QVERIFY2(f.ui.boxes()[0].text.startsWith(prefix) && f.ui.boxes()[0].text.size() > prefix.size(),
                 qPrintable(f.ui.boxes()[0].text));
        QVERIFY(f.w.isVisible());
        QCOMPARE(DataBase.IsOpen(), 0);

        field(f.w, "serverNameText")->setText(TestDb::host());
        press(f.w, QStringLiteral("admin"), adminPassword);
        // The recorder keeps the boxes of both presses, so a count still at 1 means that the
        // second press raised none.
        QCOMPARE(f.ui.boxes().size(), 1);
        QVERIFY(f.w.isHidden());
        QCOMPARE(User.UserRole, 1);
    }

    // Once connected, the connection fields no longer matter, and what they
    // were changed to is not remembered as the connection that worked.
    void secondPressDoesNotReconnect()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        // Closed so that the first press makes the connection itself, which is the moment its
        // fields are remembered.
        DataBase.Close();
        f.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        // The password is wrong but the connection succeeds, so the window stays open with a live
        // connection for the next press.
        press(f.w, QStringLiteral("admin"), QStringLiteral("wrong"));
        // These values could not lead to a connection. The second login can only succeed by using
        // the one that is already open.
        field(f.w, "serverNameText")->setText(QStringLiteral("nowhere.invalid"));
        field(f.w, "databaseNameText")->setText(QStringLiteral("other"));
        press(f.w, QStringLiteral("admin"), adminPassword);
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isHidden());

        // A new window fills its fields from the saved settings, so it shows what the first press
        // stored: the working host and database, not the two values typed later.
        CConfiguration next;
        QCOMPARE(field(next, "serverNameText")->text(), TestDb::host());
        QCOMPARE(field(next, "databaseNameText")->text(), f.db.name());
        // The stored connection outlives this test in the shared settings folder, so it is cleared
        // for the windows that later tests make.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalimar"), QStringLiteral("connection")).clear();
    }

    // The password is right here and the failure comes one step later, when the settings are
    // loaded. The login window must then stay open even though User is already filled.
    void missingSettingsRowStopsTheLogin()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        run(QStringLiteral("DELETE FROM CONFIG"));
        f.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка загрузки конфигурации"),
                     QStringLiteral("Запуск программы невозможен."));
        press(f.w, QStringLiteral("admin"), adminPassword);
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isVisible());
        QCOMPARE(User.UserRole, 1); // the rights were read before the settings
        QVERIFY(allRights(User, 1));
        // The ranges are loaded after the settings row, so a missing row leaves the list empty.
        QVERIFY(f.w.rangesList.isEmpty());
    }

    // An account whose role row is gone is told so and stays on the login window.
    void missingRoleIsReported()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        run(QStringLiteral("INSERT INTO Users (UserName, Password, UserRole, UserLan) VALUES ('orphan', $1, 3, 0)"),
            {CPassword::hash(QStringLiteral("pw"))});
        // The account is inserted while its role still exists, and only then is the role removed,
        // so the login finds a matching password but no rights to read.
        run(QStringLiteral("DELETE FROM UsersRole WHERE Id = 3"));
        f.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Роль пользователя не найдена. Обратитесь к администратору."));
        press(f.w, QStringLiteral("orphan"), QStringLiteral("pw"));
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isVisible());
        // Although the password matched, User keeps role 0: the account's role is not taken over
        // when its row cannot be found. Compare missingSettingsRowStopsTheLogin, where the failure
        // comes later and the role is already set.
        QCOMPARE(User.UserRole, 0);
        QVERIFY(allRights(User, 0));
        QVERIFY(!f.w.log);
        QVERIFY(f.w.rangesList.isEmpty());
    }

    // The typed passwords do not stay in the window, whatever the press
    // ended with: no connection, a wrong password, a login.
    void passwordFieldsAreEmptiedAfterEachPress()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        DataBase.Close();
        // Joins both password fields, so a single comparison with an empty text covers the two of
        // them. It is a lambda because the fields must be read again after each press.
        auto typed = [&f] { return field(f.w, "UserPassword")->text() + field(f.w, "passwordText")->text(); };

        field(f.w, "databaseNameText")->setText(QStringLiteral("no_such_database_here"));
        field(f.w, "passwordText")->setText(QStringLiteral("db-secret"));
        f.ui.setLenient(QMessageBox::Ok);
        press(f.w, QStringLiteral("admin"), adminPassword);
        QCOMPARE(f.ui.boxes().size(), 1);
        QVERIFY(f.ui.boxes().first().text.startsWith(QStringLiteral("Не удается установить соединение с базой данных: ")));
        QVERIFY(!DataBase.IsOpen());
        QCOMPARE(typed(), QString());

        // Brings back the right database name, and also empties the connection password, which is
        // why that one is set again after this call.
        fillConnection(f.w, f.db.name());
        field(f.w, "passwordText")->setText(QStringLiteral("db-secret")); // the test cluster trusts its users
        press(f.w, QStringLiteral("admin"), QStringLiteral("wrong"));
        // The count runs over all three presses: 1 after the failed connection, 2 after the wrong
        // password, and still 2 after the login.
        QCOMPARE(f.ui.boxes().size(), 2);
        QCOMPARE(f.ui.boxes().last().text, QStringLiteral("Логин/пароль не найдены"));
        QCOMPARE(typed(), QString());

        press(f.w, QStringLiteral("admin"), adminPassword);
        QCOMPARE(f.ui.boxes().size(), 2);
        QVERIFY(f.w.isHidden());
        QCOMPARE(typed(), QString());
        // Only the passwords are emptied; the login name stays, so a new try needs just the
        // password.
        QCOMPARE(field(f.w, "UserLogin")->text(), QStringLiteral("admin"));
    }

    // Pairs a value in the Password column with what is typed. The rows cover the hashed form,
    // clear text, an empty or missing password, and a text that has the shape of the hashed form
    // but cannot be decoded.
    void storedPasswords_data()
    {
        QTest::addColumn<QString>("stored"); // a null text is SQL NULL
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        const QString hashed = CPassword::hash(QStringLiteral("abc"));
        // The stored shape with a salt that is not Base64.
        const QString broken = QStringLiteral("P1$") + QString(22, QLatin1Char('*')) + QStringLiteral("$")
                               + QString(22, QLatin1Char('A'));
        // 3 characters for "P1$", 22 for the salt, 1 for the second "$" and 22 for the rest make
        // 48, the length storedPasswords expects of a rewritten password. The row below would not
        // test a bad salt if the overall shape were wrong too.
        QCOMPARE(broken.size(), 48);
        QTest::newRow("stored form, right password") << hashed << QStringLiteral("abc") << true;
        QTest::newRow("stored form, wrong password") << hashed << QStringLiteral("abd") << false;
        QTest::newRow("stored form, empty password") << hashed << QString() << false;
        QTest::newRow("clear text, same") << QStringLiteral("secret") << QStringLiteral("secret") << true;
        // The prefix alone does not make a stored form: these 8 characters are taken as clear
        // text, accepted, and then replaced by a hash.
        QTest::newRow("clear text that looks like the stored form") << QStringLiteral("P1$short") << QStringLiteral("P1$short") << true;
        QTest::newRow("clear text, other case") << QStringLiteral("secret") << QStringLiteral("Secret") << false;
        // Typing a hash gains nothing against clear text: the typed text itself must equal what is
        // stored.
        QTest::newRow("clear text, the stored form typed") << QStringLiteral("secret") << hashed << false;
        QTest::newRow("empty clear text, empty typed") << QString(QLatin1String("")) << QString() << false;
        QTest::newRow("empty clear text, something typed") << QString(QLatin1String("")) << QStringLiteral("x") << false;
        // An account without a password cannot be entered by leaving the field empty.
        QTest::newRow("no password at all, empty typed") << QString() << QString() << false;
        // Stored and typed are identical, yet the login is refused. A value of the right shape is
        // not compared as clear text, and with a broken salt no password fits it.
        QTest::newRow("not Base64, typed as stored") << broken << broken << false;
    }

    // A stored clear text lets its user in once and is then kept in the
    // stored form; a stored form is left as it is.
    void storedPasswords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        // The stored value goes in as a parameter, so a null QString can reach the column as NULL,
        // and the "$" signs in a hash need no quoting.
        run(QStringLiteral("INSERT INTO Users (UserName, Password, UserRole, UserLan) VALUES ('probe', $1, 3, 0)"), {stored});
        if (!passes)
            f.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        press(f.w, QStringLiteral("probe"), typed);
        KALIMAR_VERIFY_UI(f.ui);
        QCOMPARE(f.w.isHidden(), passes);
        QCOMPARE(User.UserRole, passes ? 3 : 0);

        const QString now = TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'probe'"));
        // Only clear text that has just let its user in is rewritten. A refused login, or one that
        // matched a hash, must leave the column exactly as it was.
        if (passes && !CPassword::isStoredForm(stored)) {
            QCOMPARE(now.size(), 48);
            QVERIFY(now.startsWith(QStringLiteral("P1$")));
            // The new value is tested through CPassword::check in both directions: for the row
            // "secret", the text "secret" must pass and "secretx" must fail.
            QVERIFY(CPassword::check(typed, now));
            QVERIFY(!CPassword::check(typed + QLatin1Char('x'), now));
        } else {
            QCOMPARE(now, stored.isNull() ? QString() : stored);
        }
    }

    // Rewriting clear text as a hash is a side task of the login. When the database refuses it,
    // the user still gets in and sees no box.
    void failedRewriteDoesNotStopTheLogin()
    {
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        run(QStringLiteral("INSERT INTO Users (UserName, Password, UserRole, UserLan) VALUES ('old', 'secret', 2, 0)"));
        run(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN RAISE EXCEPTION 'read only'; END$$"));
        // The trigger fires on updates only and raises an error for each row, so the account can
        // still be read while the attempt to store its hash fails.
        run(QStringLiteral("CREATE TRIGGER users_ro BEFORE UPDATE ON Users FOR EACH ROW EXECUTE FUNCTION refuse()"));
        press(f.w, QStringLiteral("old"), QStringLiteral("secret"));
        KALIMAR_VERIFY_UI(f.ui);
        QVERIFY(f.w.isHidden());
        QCOMPARE(User.UserRole, 2);
        // The text is still clear, which confirms that the trigger really stopped the update and
        // that the failing path was taken.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'old'")), QStringLiteral("secret"));
    }

    // "set" is a piece of SQL that settingsRow appends to its UPDATE, and "expected" holds the
    // eight resulting values in a fixed order, joined by blanks. A column that a row does not name
    // keeps the value of the built database.
    void settingsRow_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("expected"); // fullResult ranges backupDB log archiveday openXls saveOnExit createComment
        QTest::newRow("all on") << QStringLiteral("fullResult = 1, ranges = 1, backupDB = 1, log = 1, archiveday = 7, "
                                                  "openXls = 1, saveOnExit = 0, createComment = 1")
                                << QStringLiteral("1 1 1 1 7 1 0 1");
        QTest::newRow("all off") << QStringLiteral("fullResult = 0, ranges = 0, backupDB = 0, log = 0, archiveday = 0, "
                                                   "openXls = 0, saveOnExit = 1, createComment = 0")
                                 << QStringLiteral("0 0 0 0 0 0 1 0");
        // fullResult is not named here, so its 0 is the built database's own value and not a NULL
        // that was read as off.
        QTest::newRow("NULL reads off") << QStringLiteral("ranges = NULL, backupDB = NULL, log = NULL, archiveday = NULL, "
                                                          "openXls = NULL, saveOnExit = NULL, createComment = NULL")
                                        << QStringLiteral("0 0 0 0 0 0 0 0");
        // The flags are compared with exactly 1: other non-zero numbers read as off, and so do 10
        // and 11, which merely begin with a 1. The 30, 2 and 0 for archiveday, saveOnExit and
        // createComment are the untouched values of the built database.
        QTest::newRow("only 1 is on") << QStringLiteral("fullResult = 2, ranges = -1, backupDB = 10, log = 2, openXls = 11")
                                      << QStringLiteral("0 0 0 0 30 0 2 0");
    }

    void settingsRow()
    {
        QFETCH(QString, set);
        QFETCH(QString, expected);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // The five numbers all differ from those of a built database, for example 0.25 against 0.1
        // for presision, so a field that was not read from the row would be noticed.
        run(QStringLiteral("UPDATE CONFIG SET presision = 0.25, maxTime = 60.5, nominTime = 33, maxInTime = 70, "
                           "maxInRepit = 110, ") + set);
        CRecordingUi ui;
        CConfiguration w;
        // Called directly, without a login or a shown window, on the connection that building the
        // database left open.
        QVERIFY(w.loadConfiguration());
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(w.config.presision, 0.25);
        QCOMPARE(w.config.maxTime, 60.5);
        QCOMPARE(w.config.nominTime, 33.0);
        QCOMPARE(w.config.maxInTime, 70.0);
        QCOMPARE(w.config.maxInRepit, 110.0);
        // The flags become 1 or 0 as numbers, so one joined text compares all eight values and a
        // failure prints the whole row at once.
        const QString got = QStringList{QString::number(w.config.fullResult), QString::number(w.ranges),
                                        QString::number(w.backupDB), QString::number(w.log),
                                        QString::number(w.archiveday), QString::number(w.openXls),
                                        QString::number(w.saveOnExit), QString::number(w.createComment)}
                                .join(QLatin1Char(' '));
        QCOMPARE(got, expected);
        // The row's own log flag decides whether its loading is logged. There is one entry and not
        // two, because the ranges are not loaded by this call.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log")), w.log ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Called before any login (the settings window may be first): it connects
    // with the window's fields itself.
    void settingsLoadConnectsWhenNeeded()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        DataBase.Close();
        CRecordingUi ui;
        CConfiguration w;
        fillConnection(w, db->name());
        QVERIFY(w.loadConfiguration());
        QCOMPARE(DataBase.IsOpen(), 1);
        // A value from the settings row shows that the row was read over the new connection, not
        // just that a connection was made.
        QCOMPARE(w.archiveday, 30);

        DataBase.Close();
        // Port 1 is within the accepted range of 1 to 65535, so it gets past the check of the
        // field and fails at the connection itself. The earlier Close is needed, or the open
        // connection would be used.
        field(w, "PortText")->setText(QStringLiteral("1"));
        ui.setLenient(QMessageBox::Ok);
        QVERIFY(!w.loadConfiguration());
        QCOMPARE(ui.boxes().size(), 1);
        QVERIFY(ui.boxes()[0].text.startsWith(QStringLiteral("Не удается установить соединение с базой данных: ")));
    }

    // The connection that worked is offered next time; its password is not
    // kept, and the file (with the folder the program makes for it) is the
    // user's alone.
    void connectionSettingsPersistWithoutPassword()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        DataBase.Close();
        const QString folder = settingsDir.path() + QStringLiteral("/Kalimar");
        // The folder is removed so that the program has to make it. Its mode of 0700 is expected
        // only then; a folder that already exists is left as it is, as the second half of the test
        // shows.
        QVERIFY(QDir(folder).removeRecursively());
        {
            CRecordingUi ui;
            CConfiguration w;
            fillConnection(w, db->name());
            // The password contains a plain word that occurs nowhere else, so the raw bytes of the
            // file can be searched for it.
            field(w, "passwordText")->setText(QStringLiteral("db-Geheim-42"));
            press(w, QStringLiteral("admin"), adminPassword);
            KALIMAR_VERIFY_UI(ui);
        }
        // Made after the first window is gone, so whatever it shows has come from the saved
        // settings.
        CConfiguration next;
        QCOMPARE(field(next, "serverNameText")->text(), TestDb::host());
        QCOMPARE(field(next, "databaseNameText")->text(), db->name());
        QCOMPARE(field(next, "PortText")->text(), TestDb::port());
        QCOMPARE(field(next, "loginText")->text(), TestDb::user());
        QCOMPARE(field(next, "passwordText")->text(), QString());

        QSettings saved(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalimar"), QStringLiteral("connection"));
        QFile file(saved.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains(db->name().toUtf8()));
        QVERIFY(!text.contains("Geheim"));
        QVERIFY(!text.contains(adminPassword.toUtf8()));
        QCOMPARE(QFileInfo(saved.fileName()).absolutePath(), folder);
        QCOMPARE(fileMode(folder), 0700);
        QCOMPARE(fileMode(saved.fileName()), 0600);

        // A file an earlier version left open to all is closed too; the
        // user's own folder keeps its mode.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        // QFileDevice::Permissions keeps one hex digit each for owner, user, group and other.
        // 0x6644 is therefore mode 0644 on disk, and the folder's 0x7755 is 0755.
        QVERIFY(QFile::setPermissions(saved.fileName(), QFileDevice::Permissions(0x6644)));
        // The user's other keys survive the save.
        saved.setValue(QStringLiteral("Other/mine"), QStringLiteral("kept"));
        // Writes the extra key to the file now, so that it is already there when the window saves
        // its own keys.
        saved.sync();
        // Saving goes with making a connection, so the connection is closed to have the next press
        // save again.
        DataBase.Close();
        {
            CRecordingUi ui;
            CConfiguration w;
            fillConnection(w, db->name());
            press(w, QStringLiteral("admin"), adminPassword);
            KALIMAR_VERIFY_UI(ui);
        }
        QCOMPARE(fileMode(saved.fileName()), 0600);
        // The file is tightened from 0644 to 0600, while the folder, which the program did not
        // make this time, keeps its 0755.
        QCOMPARE(fileMode(folder), 0755);
        QCOMPARE(QSettings(saved.fileName(), QSettings::IniFormat).value(QStringLiteral("Other/mine")).toString(),
                 QStringLiteral("kept"));
        saved.clear();
    }

    // A link planted at the settings file's path is replaced by the file, as
    // the program's own files in the working folder are: what it points at
    // keeps its text and mode.
    void connectionSettingsReplaceALink()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        DataBase.Close();
        const QString folder = settingsDir.path() + QStringLiteral("/Kalimar");
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        // The target is a valid settings file with the window's own section and a foreign one.
        // Anything read through the link and carried over would show up as "planted" or "Other".
        victim.write("[CONNECT]\nhost=planted\n[Other]\nsecret=planted\n");
        victim.close();
        QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(0x6644)));
        const QString path = folder + QStringLiteral("/connection.ini");
        QVERIFY(QFile::link(target, path));
        {
            CRecordingUi ui;
            CConfiguration w;
            fillConnection(w, db->name());
            press(w, QStringLiteral("admin"), adminPassword);
            KALIMAR_VERIFY_UI(ui);
        }
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("[CONNECT]\nhost=planted\n[Other]\nsecret=planted\n"));
        // Closing the mode through the link would have turned this 0644 into 0600.
        QCOMPARE(fileMode(target), 0644);
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(fileMode(path), 0600);
        // Nothing of the link's target went into the user's file.
        QFile own(path);
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray ownText = own.readAll();
        // Foreign keys in the user's real file survive a save, as
        // connectionSettingsPersistWithoutPassword checks, but those reached through a link must
        // not be merged in.
        QVERIFY2(!ownText.contains("planted") && !ownText.contains("Other"), ownText.constData());
        CConfiguration next;
        QCOMPARE(field(next, "serverNameText")->text(), TestDb::host());
        QCOMPARE(field(next, "databaseNameText")->text(), db->name());
        QVERIFY(QFile::remove(path));
    }

    // The settings folders the program makes are the user's alone, whatever
    // the umask: the configuration folder itself too where it is missing, and
    // under a umask that takes the user's own rights too the file is written.
    void settingsFoldersClosedUnderAnyUmask_data()
    {
        QTest::addColumn<int>("mask");
        // Nothing is masked out here, so closed modes can only come from the program itself.
        QTest::newRow("umask 0") << 0;
        // This mask takes away the owner's write bit and everything from group and others. A
        // folder asked for as 0700 would come out as 0500 and a file asked for as 0600 as 0400, so
        // the modes must be set explicitly, and the folder's before a file can be made in it.
        QTest::newRow("umask 0277") << 0277;
    }
    void settingsFoldersClosedUnderAnyUmask()
    {
        QFETCH(int, mask);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        DataBase.Close();
        // Two levels above the program's own folder are missing as well, so the checks below cover
        // each folder made on the way: home, .config and Kalimar.
        const QString config = settingsDir.path() + QStringLiteral("/home/.config");
        QVERIFY(QDir(settingsDir.path() + QStringLiteral("/home")).removeRecursively());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        // Sets the mask for the whole process and keeps the old one. The local variable hides the
        // function's name, hence the "::" in both calls. The old mask is put back before the
        // checks.
        const mode_t umask = ::umask(mode_t(mask));
        {
            CRecordingUi ui;
            CConfiguration w;
            fillConnection(w, db->name());
            press(w, QStringLiteral("admin"), adminPassword);
            KALIMAR_VERIFY_UI(ui);
        }
        ::umask(umask);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QCOMPARE(fileMode(settingsDir.path() + QStringLiteral("/home")), 0700);
        QCOMPARE(fileMode(config), 0700);
        QCOMPARE(fileMode(config + QStringLiteral("/Kalimar")), 0700);
        QCOMPARE(fileMode(config + QStringLiteral("/Kalimar/connection.ini")), 0600);
        // Opened by its full path, because the user scope points back to the shared settings
        // folder by now.
        QSettings written(config + QStringLiteral("/Kalimar/connection.ini"), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("CONNECT/dbName")).toString(), db->name());
    }

    // A settings file that cannot be written (its folder's place taken by a
    // regular file, a full disk, no scratch folder for its text to be made
    // in) is told once as a warning; the old file stays as it was and the
    // login goes on.
    void unwritableSettingsAreToldOnce_data()
    {
        // "obstacle" selects how the save is made to fail, and "reason" is a piece of text that
        // the warning must contain after its fixed beginning.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder is a file") << "file" << "не является папкой";
        QTest::newRow("full disk") << "full" << "Файл слишком велик";
        QTest::newRow("no scratch folder") << "scratch" << "не является папкой";
    }
    void unwritableSettingsAreToldOnce()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        DataBase.Close();
        const QString config = settingsDir.path() + QStringLiteral("/blocked");
        QVERIFY(QDir(config).removeRecursively());
        // An earlier row may have left either a folder or a regular file under this name, so both
        // are cleared away. The result is not checked because usually there is no file to remove.
        QFile::remove(config);
        QString path;
        // The regular file stands where the configuration folder should be, so neither the
        // program's folder nor the settings file can be made below it.
        if (obstacle == QLatin1String("file")) {
            QFile plain(config);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("no folder\n");
            path = config + QStringLiteral("/Kalimar/connection.ini");
        } else {
            if (obstacle == QLatin1String("scratch")) {
                QFile plain(settingsDir.path() + QStringLiteral("/no-folder"));
                QVERIFY(plain.open(QIODevice::WriteOnly));
            }
            QVERIFY(QDir().mkpath(config + QStringLiteral("/Kalimar")));
            path = config + QStringLiteral("/Kalimar/connection.ini");
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // An earlier settings file, written before any obstacle is in place, so that the end
            // of the test can tell whether a failed save damaged it.
            old.write("[CONNECT]\nhost=old\n");
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        f.ui.setLenient(QMessageBox::Ok);
        {
            // The limit exists only in the "full" row and only for this block, so nothing the test
            // does afterwards is bound by it.
            std::unique_ptr<FileSizeLimit> full;
            if (obstacle == QLatin1String("full"))
                full = std::make_unique<FileSizeLimit>(8);
            // The folder for temporary files is a regular file: no scratch
            // folder can be made there.
            const QByteArray tmp = qgetenv("TMPDIR");
            if (obstacle == QLatin1String("scratch"))
                qputenv("TMPDIR", QFile::encodeName(settingsDir.path() + QStringLiteral("/no-folder")));
            press(f.w, QStringLiteral("admin"), adminPassword);
            // qgetenv returns a null array for a variable that is not set. Such a variable is
            // removed again, since putting back an empty value would not be the same.
            if (tmp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmp);
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        const QList<CRecordingUi::Call> boxes = f.ui.boxes();
        // Exactly one box: a failed save must neither pass in silence nor be reported again as the
        // login continues.
        QVERIFY2(boxes.size() == 1, qPrintable(f.ui.report()));
        QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
        QCOMPARE(boxes.first().title, QStringLiteral("Внимание"));
        const QString told = QStringLiteral("Настройки подключения не сохранены. Не удалось записать файл ");
        QVERIFY2(boxes.first().text.startsWith(told), qPrintable(boxes.first().text));
        QVERIFY2(boxes.first().text.contains(reason), qPrintable(boxes.first().text));
        // The login went on.
        QVERIFY(f.w.isHidden());
        QCOMPARE(User.UserRole, 1);
        if (obstacle != QLatin1String("file")) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            // Compared in full, so a file cut short or partly overwritten by the failed save would
            // be caught.
            QCOMPARE(old.readAll(), QByteArray("[CONNECT]\nhost=old\n"));
        } else {
            QVERIFY(QFileInfo(config).isFile());
        }
    }

    // Two accounts may share a login name. The password decides which one is meant, so the search
    // must not stop at the first row with that name.
    void sameLoginTwice_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("role");
        QTest::newRow("first row's password") << QStringLiteral("one") << 4;
        QTest::newRow("second row's password") << QStringLiteral("two") << 5;
    }

    void sameLoginTwice()
    {
        QFETCH(QString, password);
        QFETCH(int, role);
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        run(QStringLiteral("INSERT INTO Users (UserName, Password, UserRole, UserLan) VALUES ('twin', $1, 4, 0), ('twin', $2, 5, 1)"),
            {CPassword::hash(QStringLiteral("one")), CPassword::hash(QStringLiteral("two"))});
        press(f.w, QStringLiteral("twin"), password);
        KALIMAR_VERIFY_UI(f.ui);
        QCOMPARE(User.UserRole, role);
        // Language and rights must belong to the same row as the role: "one" gives role 4,
        // language 0 and IsSysCreate 1, while "two" gives role 5, language 1 and IsSysCreate 0.
        // Both roles have IsCalcDelete.
        QCOMPARE(User.UserLan, role == 5 ? 1 : 0);
        QCOMPARE(User.IsSysCreate, role == 4 ? 1 : 0);
        QCOMPARE(User.IsCalcDelete, 1);
    }

    // A port the connection library cannot read is refused before any
    // connection is tried; blanks around a good one do no harm.
    void portMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        // 0 and 65536 lie just outside the two ends of the range. "5432.0" and "0x10" are numbers
        // in another notation, and "54 32" has its blank inside, which is not forgiven the way
        // blanks around the number are.
        for (const char *bad : {"abc", "70000", "65536", "0", "-1", "5432.0", "54 32", "", "0x10"})
            QTest::newRow(bad) << QString::fromLatin1(bad) << false;
        QTest::newRow("blanks") << QStringLiteral(" %1 ").arg(TestDb::port()) << true;
    }
    void portMustBeAWholeNumber()
    {
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        Login f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        // With the connection still open the port would not be looked at, so it is closed to make
        // the press use the field.
        DataBase.Close();
        field(f.w, "PortText")->setText(port);
        if (!accepted)
            f.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                           QStringLiteral("Порт должен быть целым числом от 1 до 65535."));
        press(f.w, QStringLiteral("admin"), adminPassword);
        KALIMAR_VERIFY_UI(f.ui);
        // A refused port leaves the connection closed and the window open; an accepted one gives
        // the opposite of both.
        QCOMPARE(DataBase.IsOpen() != 0, accepted);
        QCOMPARE(f.w.isVisible(), !accepted);
        QCOMPARE(field(f.w, "PortText")->text(), port); // left as typed, to be mended
    }

    // The login field takes what the Users column holds, and no more.
    void loginFieldTakesFiftyCharacters()
    {
        // No database is built here: the window can be made, and its fields used, without a
        // connection.
        CConfiguration w;
        QLineEdit *login = field(w, "UserLogin");
        // Of the 70 characters typed, the last 20 are dropped without a message.
        QTest::keyClicks(login, QString(70, QLatin1Char('x')));
        QCOMPARE(login->text(), QString(50, QLatin1Char('x')));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestConfiguration)
#include "test_configuration.moc"
