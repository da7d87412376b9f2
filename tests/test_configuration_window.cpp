#include "database/cconfiguration.h"
#include "tests/support/recordingui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The login window alone, without a database.
class TestConfigurationWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir settingsDir;

    static QLineEdit *field(QWidget &w, const char *name)
    {
        return w.findChild<QLineEdit *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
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
};

QTEST_MAIN(TestConfigurationWindow)
#include "test_configuration_window.moc"
