/*
 * Checks the CConfiguration login window through its child widgets, found by object name: starting
 * values, layout, the fold-out with the connection settings, and where the connection fields get
 * their text. Qt Test runs the private slots in the order they are declared, and each one builds
 * its own window. What they share lies outside the window: the saved settings and the KALIMAR_DB_*
 * environment variables. Both must be empty when a test expects defaults, so initTestCase() unsets
 * the variables and the last test removes what it wrote.
 */
#include "database/cconfiguration.h"
#include "shell/startup.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QScreen>
#include <QtTest>

// The login window alone, without a database.
class TestConfigurationWindow : public QObject
{
    Q_OBJECT

private:
    // A member, so it is constructed before the first slot runs and lasts until the last one has
    // finished.
    TempSettingsDir settingsDir;

    // The name must belong to an existing QLineEdit, because findChild() gives null otherwise and
    // the callers use the result unchecked.
    static QLineEdit *field(QWidget &w, const char *name)
    {
        return w.findChild<QLineEdit *>(QLatin1String(name));
    }

private slots:
    // Qt Test calls this once before the other slots; if a check fails here, none of them run.
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        Startup::mapFonts(); // as the program does before it builds any window
        // Values inherited from the developer's shell would fill the connection fields and break
        // the tests that expect an empty host or port 5432.
        for (const char *v : {"KALIMAR_DB_HOST", "KALIMAR_DB_PORT", "KALIMAR_DB_NAME", "KALIMAR_DB_LOGIN"})
            qunsetenv(v);
    }

    void startsEmptyWithDefaults()
    {
        // The window is never shown here, so these values must already hold after construction.
        CConfiguration w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Авторизация"));
        QCOMPARE(w.size(), QSize(490, 190));
        QCOMPARE(field(w, "UserLogin")->text(), QString());
        QCOMPARE(field(w, "UserPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(field(w, "passwordText")->echoMode(), QLineEdit::Password);
        QCOMPARE(field(w, "serverNameText")->text(), QString());
        QCOMPARE(field(w, "databaseNameText")->text(), QString());
        QCOMPARE(field(w, "PortText")->text(), QStringLiteral("5432"));
        QCOMPARE(field(w, "loginText")->text(), QStringLiteral("postgres"));
        QVERIFY(!w.log && !w.ranges && !w.openXls && !w.createComment && !w.backupDB);
        QCOMPARE(w.saveOnExit, 0);
        QCOMPARE(w.archiveday, 0);
        QVERIFY(w.voltageList.isEmpty() && w.typewireList.isEmpty() && w.rangesList.isEmpty());
    }

    // Qt Test calls this first and then runs widgets() once for each row added here.
    void widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        const QString window = QStringLiteral("CConfiguration"), login = QStringLiteral("groupBox"),
                      base = QStringLiteral("groupBox_2");
        // The name is used twice, as the row's label in the test output and as the first column.
        // The values must be streamed in the order the columns were added.
        const auto row = [](const char *name, const QString &parent, const QString &text, QRect geometry) {
            QTest::newRow(name) << QString::fromLatin1(name) << parent << text << geometry;
        };
        row("groupBox", window, QStringLiteral("Авторизация"), QRect(10, 10, 471, 121));
        row("label", login, QStringLiteral("Логин"), QRect(10, 30, 81, 30));
        row("UserLogin", login, QString(), QRect(110, 30, 351, 30));
        row("label_2", login, QStringLiteral("Пароль"), QRect(10, 70, 71, 30));
        row("UserPassword", login, QString(), QRect(110, 70, 351, 30));
        // Rectangles are relative to the parent widget. This group starts at y 220, below the
        // closed height of 190, and ends at 461, inside the open height of 490; label_3, at y 30
        // within it, is at 250 in the window.
        row("groupBox_2", window, QStringLiteral("Настройки базы"), QRect(10, 220, 471, 241));
        row("label_3", base, QStringLiteral("Адрес сервера"), QRect(10, 30, 120, 30));
        row("serverNameText", base, QString(), QRect(140, 30, 320, 30));
        row("label_4", base, QStringLiteral("База данных"), QRect(10, 70, 120, 30));
        row("databaseNameText", base, QString(), QRect(140, 70, 320, 30));
        row("label_7", base, QStringLiteral("Порт"), QRect(10, 110, 120, 30));
        row("PortText", base, QStringLiteral("5432"), QRect(140, 110, 320, 30));
        row("label_6", base, QStringLiteral("Логин"), QRect(10, 150, 120, 30));
        row("loginText", base, QStringLiteral("postgres"), QRect(140, 150, 320, 30));
        row("label_5", base, QStringLiteral("Пароль"), QRect(10, 190, 120, 30));
        row("passwordText", base, QString(), QRect(140, 190, 320, 30));
        row("pushButton", window, QStringLiteral("Запуск"), QRect(380, 140, 101, 31));
        row("checkBox", window, QStringLiteral("Показать дополнительные настройки"), QRect(10, 150, 331, 17));
    }

    // Every widget where the user has always found it, with its own text; the
    // group of the connection settings starts below the visible area.
    void widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        CConfiguration w;
        w.show();
        QWidget *widget = w.findChild<QWidget *>(name);
        // QVERIFY leaves the function on failure, so the lines below never use a null widget.
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(widget->isEnabled());
        // Each kind of widget keeps its text behind a different accessor. QAbstractButton covers
        // both the push button and the check box, and the last branch makes a row of another kind
        // fail instead of passing with its text unchecked.
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            QCOMPARE(box->title(), text);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            QCOMPARE(edit->text(), text);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else
            QFAIL("unexpected kind of widget");
        // family() returns the family that was requested, not the one the system found, so this
        // holds even where that font is not installed.
        QCOMPARE(widget->font().family(), QStringLiteral("Microsoft Sans Serif"));
        if (name == QLatin1String("groupBox_2"))
            QVERIFY(widget->y() >= w.height());
    }

    // The fold-out runs between the sizes it always had, opening and closing.
    void foldOutOpensAndCloses()
    {
        CConfiguration w;
        w.show();
        auto *box = w.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        box->setChecked(true);
        // QTRY_COMPARE keeps processing events until the size matches or its timeout ends, so the
        // resize need not be finished when setChecked() returns. Waiting also ensures that the
        // next toggle starts from a settled size.
        QTRY_COMPARE(w.size(), QSize(490, 490));
        box->setChecked(false);
        QTRY_COMPARE(w.size(), QSize(490, 190));
        box->setCheckState(Qt::PartiallyChecked); // any ticked state opens
        QTRY_COMPARE(w.size(), QSize(490, 490));
    }

    // Opened low on the screen, the window rises so that its fold-out stays
    // on the screen; opened high, it stays where it is.
    void foldOutStaysOnTheScreen()
    {
        CConfiguration w;
        w.show();
        const QRect available = w.screen()->availableGeometry();
        // On a lower screen the open window could not fit at any position.
        QVERIFY(available.height() >= 490);
        auto *box = w.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        // With its top 200 above the lower edge, the closed window of 190 still fits, but at 490
        // it would reach 290 past the edge unless it moved up.
        w.move(available.x() + 20, available.y() + available.height() - 200);
        box->setChecked(true);
        QTRY_COMPARE(w.size(), QSize(490, 490));
        // frameGeometry() includes the title bar and borders, so the whole frame has to fit, not
        // just the contents.
        QVERIFY2(w.frameGeometry().bottom() <= available.bottom(), qPrintable(QString::number(w.frameGeometry().bottom())));
        // The correction may only be vertical.
        QCOMPARE(w.x(), available.x() + 20);

        // Closed again so that the second case also starts from the small size.
        box->setChecked(false);
        QTRY_COMPARE(w.size(), QSize(490, 190));
        w.move(available.x() + 20, available.y() + 10);
        box->setChecked(true);
        QTRY_COMPARE(w.size(), QSize(490, 490));
        QCOMPARE(w.pos(), QPoint(available.x() + 20, available.y() + 10));
    }

    // What the run command exports fills the connection fields; without it the
    // fields show the last connection that worked.
    void environmentFillsTheConnectionFields()
    {
        {
            // The inner block destroys this object before a window is built, and its destructor
            // writes out pending changes.
            QSettings saved(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalimar"), QStringLiteral("connection"));
            saved.setValue(QStringLiteral("CONNECT/host"), QStringLiteral("db.local"));
            saved.setValue(QStringLiteral("CONNECT/dbName"), QStringLiteral("kalimar_saved"));
            saved.setValue(QStringLiteral("CONNECT/Port"), QStringLiteral("5433"));
            saved.setValue(QStringLiteral("CONNECT/loginText"), QStringLiteral("planner"));
        }
        {
            CConfiguration w;
            QCOMPARE(field(w, "serverNameText")->text(), QStringLiteral("db.local"));
            QCOMPARE(field(w, "databaseNameText")->text(), QStringLiteral("kalimar_saved"));
            QCOMPARE(field(w, "PortText")->text(), QStringLiteral("5433"));
            QCOMPARE(field(w, "loginText")->text(), QStringLiteral("planner"));
            // No password was saved above, and the field stays empty rather than showing some
            // other value.
            QCOMPARE(field(w, "passwordText")->text(), QString());
        }
        // The saved connection is still in place and differs in all four values, so the checks
        // below prove that the environment wins over it. The variables are set before the window
        // is constructed.
        qputenv("KALIMAR_DB_HOST", "/tmp/pg/sock");
        qputenv("KALIMAR_DB_PORT", "6543");
        qputenv("KALIMAR_DB_NAME", "kalimar");
        qputenv("KALIMAR_DB_LOGIN", "postgres");
        CConfiguration w;
        QCOMPARE(field(w, "serverNameText")->text(), QStringLiteral("/tmp/pg/sock"));
        QCOMPARE(field(w, "databaseNameText")->text(), QStringLiteral("kalimar"));
        QCOMPARE(field(w, "PortText")->text(), QStringLiteral("6543"));
        QCOMPARE(field(w, "loginText")->text(), QStringLiteral("postgres"));
        for (const char *v : {"KALIMAR_DB_HOST", "KALIMAR_DB_PORT", "KALIMAR_DB_NAME", "KALIMAR_DB_LOGIN"})
            qunsetenv(v);
        // Removes the saved connection, so that a window built later starts from the defaults
        // again.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalimar"), QStringLiteral("connection")).clear();
    }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestConfigurationWindow)
#include "test_configuration_window.moc"
