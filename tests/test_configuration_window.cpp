#include "database/cconfiguration.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

// The login window alone, without a database.
class TestConfigurationWindow : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

    static QLineEdit *field(QWidget &w, const char *name)
    {
        return w.findChild<QLineEdit *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        for (const char *v : {"KALIMAR_DB_HOST", "KALIMAR_DB_PORT", "KALIMAR_DB_NAME", "KALIMAR_DB_LOGIN"})
            qunsetenv(v);
    }

    void startsEmptyWithDefaults()
    {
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

    // The fold-out runs between the sizes it always had, opening and closing.
    void foldOutOpensAndCloses()
    {
        CConfiguration w;
        w.show();
        auto *box = w.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        box->setChecked(true);
        QTRY_COMPARE(w.size(), QSize(490, 490));
        box->setChecked(false);
        QTRY_COMPARE(w.size(), QSize(490, 190));
        box->setCheckState(Qt::PartiallyChecked); // any ticked state opens
        QTRY_COMPARE(w.size(), QSize(490, 490));
    }

    // What the run command exports fills the connection fields; without it the
    // fields show the last connection that worked.
    void environmentFillsTheConnectionFields()
    {
        {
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
            QCOMPARE(field(w, "passwordText")->text(), QString());
        }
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
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalimar"), QStringLiteral("connection")).clear();
    }
};

QTEST_MAIN(TestConfigurationWindow)
#include "test_configuration_window.moc"
