#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/cpassword.h"
#include "shell/mainwindow.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using TestDb::run;

// The login road with the program's main window: what the login hands over
// to it and when the main window opens.
class TestLoginRoad : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

    static QLineEdit *field(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }

    static void fill(CConfiguration *w, const QString &dbName, const QString &login, const QString &password,
                     const QString &dbLogin = TestDb::user())
    {
        field(w, "serverNameText")->setText(TestDb::host());
        field(w, "databaseNameText")->setText(dbName);
        field(w, "PortText")->setText(TestDb::port());
        field(w, "loginText")->setText(dbLogin);
        field(w, "UserLogin")->setText(login);
        field(w, "UserPassword")->setText(password);
    }

    static void press(CConfiguration *w, const QString &dbName, const QString &login, const QString &password,
                      const QString &dbLogin = TestDb::user())
    {
        fill(w, dbName, login, password, dbLogin);
        w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
    }

    void init() { User = tUser(); }

    void valueOfDefaultReachesTheMainWindow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("NULL") << QStringLiteral("NULL") << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
    }

    void valueOfDefaultReachesTheMainWindow()
    {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        run(QStringLiteral("UPDATE CONFIG SET valueOfDefault = %1").arg(value));
        CRecordingUi ui;
        MainWindow main;
        CConfiguration *login = main.configuration;
        QVERIFY(login->isVisible());
        QVERIFY(!main.isVisible());
        main.valueOfDefault = !expected;
        press(login, db.name(), QStringLiteral("admin"), TestDb::adminPassword());
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(main.valueOfDefault, expected);
        QVERIFY(login->isHidden());
        QVERIFY(main.isVisible());
        // Nothing was left from a previous run to restore.
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
    }

    // The input left by the previous run comes back once the main window is
    // up, and its file stays until the next close.
    void unfinishedInputIsRestoredAfterLogin()
    {
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        {
            QFile file(dir.file(QStringLiteral("temporary.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<NewDataSet><Data><NameScheme>cF_F10</NameScheme></Data></NewDataSet>\n");
        }
        CRecordingUi ui;
        MainWindow main;
        QCOMPARE(main.raschet.NameScheme, QString());
        press(main.configuration, db.name(), QStringLiteral("admin"), TestDb::adminPassword());
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(main.isVisible());
        QCOMPARE(main.raschet.NameScheme, QStringLiteral("cF_F10"));
        QVERIFY(QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
    }

    void refusedLoginsKeepTheMainWindowClosed_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong password") << QString() << QStringLiteral("Ошибка") << QStringLiteral("Логин/пароль не найдены");
        QTest::newRow("no settings row") << QStringLiteral("DELETE FROM CONFIG") << QStringLiteral("Ошибка загрузки конфигурации")
                                         << QStringLiteral("Запуск программы невозможен.");
        QTest::newRow("no role") << QStringLiteral("DELETE FROM UsersRole WHERE Id = 1") << QStringLiteral("Ошибка")
                                 << QStringLiteral("Роль пользователя не найдена. Обратитесь к администратору.");
    }

    void refusedLoginsKeepTheMainWindowClosed()
    {
        QFETCH(QString, setup);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        if (!setup.isEmpty())
            run(setup);
        CRecordingUi ui;
        MainWindow main;
        ui.expectBox(QStringLiteral("critical"), title, text);
        press(main.configuration, db.name(), QStringLiteral("admin"),
              setup.isEmpty() ? QStringLiteral("wrong") : TestDb::adminPassword());
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(main.configuration->isVisible());
        QVERIFY(!main.isVisible());
    }

    // Enter after the password does what «Запуск» does, refusal included.
    void enterAfterThePasswordStarts()
    {
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CRecordingUi ui;
        MainWindow main;
        CConfiguration *login = main.configuration;
        fill(login, db.name(), QStringLiteral("admin"), QStringLiteral("wrong"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        QTest::keyClick(field(login, "UserPassword"), Qt::Key_Return);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!main.isVisible());

        fill(login, db.name(), QStringLiteral("admin"), TestDb::adminPassword());
        QTest::keyClick(field(login, "UserPassword"), Qt::Key_Enter);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(login->isHidden());
        QVERIFY(main.isVisible());
    }

    // The first start, as the README tells it: «Запуск» in the empty login
    // window builds the database with the administrator's password (typed
    // twice, or from KALIMAR_ADMIN_PASSWORD) and says so, and that is all the
    // press does: no login that nobody asked for (no «Логин/пароль не
    // найдены»). The window offers the new administrator's login with the
    // focus in the password field; the user's own press then logs in. What
    // was typed before the build is no login either; an upgrade, which makes
    // no account, leaves the typed login in its field.
    void firstStartBuildsAndOffersTheAdministrator_data()
    {
        QTest::addColumn<bool>("empty");        // an empty database, else an older version's
        QTest::addColumn<bool>("fromEnvironment");
        QTest::addColumn<QString>("login");     // typed before «Запуск»
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("offered");   // the login field after the build
        QTest::newRow("empty window, password typed twice") << true << false << "" << "" << "admin";
        QTest::newRow("empty window, password from the environment") << true << true << "" << "" << "admin";
        QTest::newRow("typed before the build") << true << false << "ivanov" << "Начало-2024" << "admin";
        QTest::newRow("upgrade of an older version") << false << true << "ivanov" << "что-то" << "ivanov";
    }

    void firstStartBuildsAndOffersTheAdministrator()
    {
        QFETCH(bool, empty);
        QFETCH(bool, fromEnvironment);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, offered);
        TempWorkDir dir;
        std::unique_ptr<TestDb::Scope> db(empty ? new TestDb::Scope : new TestDb::Scope(TestDb::Built));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        if (!empty)
            run(QStringLiteral("UPDATE TUNING SET db_version = '101'"));
        const QString given = empty ? QStringLiteral("Начало-2024") : TestDb::adminPassword();
        qunsetenv("KALIMAR_ADMIN_PASSWORD");
        if (fromEnvironment)
            qputenv("KALIMAR_ADMIN_PASSWORD", given.toUtf8());
        CRecordingUi ui;
        MainWindow main;
        CConfiguration *window = main.configuration;
        if (!fromEnvironment)
            ui.answerExec([&given](QDialog *d) {
                d->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(given);
                d->findChild<QLineEdit *>(QStringLiteral("repeatEdit"))->setText(given);
                d->accept();
                return d->result();
            });
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QStringLiteral("База данных восстановлена"));
        press(window, db->name(), login, password);
        qputenv("KALIMAR_ADMIN_PASSWORD", TestDb::adminPassword().toUtf8());
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
        QVERIFY(window->isVisible());
        QVERIFY(!main.isVisible());
        QCOMPARE(User.UserRole, 0);
        QCOMPARE(field(window, "UserLogin")->text(), offered);
        QCOMPARE(field(window, "UserPassword")->text(), QString());
        QCOMPARE(window->focusWidget(), field(window, "UserPassword"));

        // The user's own login: the password just given, and Enter.
        field(window, "UserLogin")->setText(QStringLiteral("admin"));
        field(window, "UserPassword")->setText(given);
        QTest::keyClick(field(window, "UserPassword"), Qt::Key_Return);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(window->isHidden());
        QVERIFY(main.isVisible());
        QCOMPARE(User.UserRole, 1);
    }

    // A connection the server has dropped is no empty database: the press
    // reads it again on a new connection, builds nothing and logs in. When
    // no new connection can be made, one box says so with the server's
    // reason (no login is refused as unknown) and a later press logs in.
    void droppedConnectionAtLogin_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("read again") << true;
        QTest::newRow("unreachable, then back") << false;
    }

    void droppedConnectionAtLogin()
    {
        QFETCH(bool, reachable);
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // With the password at hand a build would not even ask for it.
        qputenv("KALIMAR_ADMIN_PASSWORD", TestDb::adminPassword().toUtf8());
        CRecordingUi ui;
        MainWindow main;
        QVERIFY(DataBase.IsOpen());
        if (!reachable)
            QVERIFY(TestDb::allowConnections(db.name(), false));
        QVERIFY(TestDb::endSession());
        press(main.configuration, db.name(), QStringLiteral("admin"), TestDb::adminPassword());
        if (!reachable) {
            QVERIFY(TestDb::allowConnections(db.name(), true));
            const QList<CRecordingUi::Call> boxes = ui.boxes();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
            QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
            QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Нет соединения с базой данных: ")) &&
                         boxes.first().text.contains(QStringLiteral("accepting")),
                     qPrintable(boxes.first().text));
            QVERIFY(main.configuration->isVisible());
            QVERIFY(!main.isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the press is over
            ui.reset();
            press(main.configuration, db.name(), QStringLiteral("admin"), TestDb::adminPassword());
        }
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(main.isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
    }

    // Users that cannot be read is no unknown login.
    void unreadableUsersIsNoUnknownLogin()
    {
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::Role role(db.name());
        QVERIFY2(role.ok(), qPrintable(role.error()));
        QVERIFY(db.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1; "
                                       "REVOKE ALL ON Users FROM %1")
                            .arg(role.name())));
        DataBase.Close();
        CRecordingUi ui;
        MainWindow main;
        press(main.configuration, db.name(), QStringLiteral("admin"), TestDb::adminPassword(), role.name());
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
        QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Не удается прочитать базу данных: ")) &&
                     boxes.first().text.contains(QStringLiteral("users")),
                 qPrintable(boxes.first().text));
        QVERIFY(!main.isVisible());
    }

    // An unknown login costs the same key derivation as a known one with a
    // wrong password, so the answer's time does not tell the names.
    void unknownLoginDerivesAKeyAsAKnownOne_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("known, wrong password") << "admin" << "wrong";
        QTest::newRow("unknown") << "nobody-here" << "wrong";
        QTest::newRow("unknown, nothing typed") << "nobody-here" << "";
        QTest::newRow("old clear-text password") << "plain" << "wrong";
    }

    void unknownLoginDerivesAKeyAsAKnownOne()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        run(QStringLiteral("INSERT INTO Users (UserName, Password, UserRole, UserLan) "
                           "SELECT 'plain', 'secret', UserRole, UserLan FROM Users WHERE UserName = 'admin'"));
        CRecordingUi ui;
        MainWindow main;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        const quint64 before = CPassword::derivations();
        press(main.configuration, db.name(), login, password);
        QCOMPARE(CPassword::derivations() - before, quint64(1));
        KALIMAR_VERIFY_UI(ui);
    }

    // From the fourth failed login in a row each answer waits a second
    // longer, up to ten; a login that passes waits too and ends the row.
    void failedLoginsInARowSlowTheAnswers()
    {
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        MainWindow main;
        QList<int> waits;
        main.configuration->setLoginPause([&waits](int ms) { waits << ms; });
        auto attempts = [&](int n, const QString &password) {
            QList<int> out;
            for (int i = 0; i < n; ++i) {
                waits.clear();
                press(main.configuration, db.name(), QStringLiteral("admin"), password);
                out << (waits.isEmpty() ? 0 : waits.first()) + 100000 * (waits.size() > 1 ? 1 : 0);
            }
            return out;
        };
        QCOMPARE(attempts(14, QStringLiteral("wrong")),
                 (QList<int>{0, 0, 0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 10000}));
        QVERIFY(main.configuration->isVisible());
        QCOMPARE(attempts(1, TestDb::adminPassword()), QList<int>{10000});
        QVERIFY(main.isVisible());
        // The row is over: the next failures start from the beginning.
        QCOMPARE(attempts(4, QStringLiteral("wrong")), (QList<int>{0, 0, 0, 1000}));
    }

    // The check for missing tables sees every table, also one the role has
    // no right on, so such a role logs in and nothing is built.
    void roleWithoutRightsOnOneTableLogsIn()
    {
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::Role role(db.name());
        QVERIFY2(role.ok(), qPrintable(role.error()));
        QVERIFY(db.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1; "
                                       "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1; "
                                       "REVOKE ALL ON maps FROM %1")
                            .arg(role.name())));
        DataBase.Close();
        qputenv("KALIMAR_ADMIN_PASSWORD", TestDb::adminPassword().toUtf8());
        CRecordingUi ui;
        MainWindow main;
        press(main.configuration, db.name(), QStringLiteral("admin"), TestDb::adminPassword(), role.name());
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(main.isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT current_user")), role.name());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
    }
};

QTEST_MAIN(TestLoginRoad)
#include "test_loginroad.moc"
