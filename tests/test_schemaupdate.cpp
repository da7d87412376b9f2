#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "database/cpassword.h"
#include "database/cschemaupdate.h"
#include "tests/support/recordingui.h"
#include "tests/support/testdb.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace {

using TestDb::scalar;

// Types into the password dialog and presses OK.
std::function<int(QDialog *)> typing(const QString &first, const QString &second)
{
    return [first, second](QDialog *d) {
        auto *a = d->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
        auto *b = d->findChild<QLineEdit *>(QStringLiteral("repeatEdit"));
        if (!a || !b || a->echoMode() != QLineEdit::Password || b->echoMode() != QLineEdit::Password)
            return int(QDialog::Rejected);
        a->setText(first);
        b->setText(second);
        d->accept();
        return d->result();
    };
}

const char *const rebuiltText = "База данных восстановлена";

} // namespace

class TestSchemaUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("KALIMAR_ADMIN_PASSWORD");
    }
    void cleanup()
    {
        qunsetenv("KALIMAR_ADMIN_PASSWORD");
    }

    void upToDateDoesNothing()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        qunsetenv("KALIMAR_ADMIN_PASSWORD");
        CRecordingUi ui;
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::UpToDate);
        QVERIFY(ui.calls.isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void passwordFromEnvironment()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        qputenv("KALIMAR_ADMIN_PASSWORD", "из окружения");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(CMigration(nullptr).CheckBD(), 0);
        QVERIFY(CPassword::check(QStringLiteral("из окружения"), scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'admin'"))));
        // Built now: a second call finds nothing to do.
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::UpToDate);
    }

    void passwordAskedTwice()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CRecordingUi ui;
        // Empty, then two different texts, then the same twice.
        ui.answerExec([](QDialog *d) {
            typing(QString(), QString())(d);
            typing(QStringLiteral("один"), QStringLiteral("два"))(d);
            return typing(QStringLiteral("Пароль 1"), QStringLiteral("Пароль 1"))(d);
        });
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Введите пароль администратора"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Пароли не совпадают"));
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(ui.calls.first().kind, QStringLiteral("exec"));
        QCOMPARE(ui.calls.first().title, QStringLiteral("CAdminPasswordDialog"));
        QVERIFY(CPassword::check(QStringLiteral("Пароль 1"), scalar(QStringLiteral("SELECT Password FROM Users"))));
    }

    void cancelledBuildsNothing()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CRecordingUi ui;
        ui.answerExec([](QDialog *) { return int(QDialog::Rejected); });
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Cancelled);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(CMigration(nullptr).CheckBD(), 25);
    }

    void upgradeWithAccountAsksNothing()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        qunsetenv("KALIMAR_ADMIN_PASSWORD");
        QVERIFY(db.exec(QStringLiteral("UPDATE TUNING SET db_version = '101'")));
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
    }

    void incompleteBuildIsNotSuccess()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A type of the same name stops CREATE TABLE maps.
        QVERIFY(db.exec(QStringLiteral("CREATE TYPE maps AS (x int)")));
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Не удалось построить базу данных: ERROR:  \"maps\" is a composite type\n"
                                    "Таблицы с этими именами уже были в базе данных: maps.\n"
                                    "База данных оставлена без изменений. Удалите или переименуйте эти таблицы "
                                    "(их оставила другая программа) и нажмите «Запуск» снова."));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(CMigration(nullptr).CheckBD(), 25); // nothing of the build stays
    }

    // A table of another tool under one of the program's names: the build
    // fails as a whole, tells the server's reason and what to do, and leaves
    // the database as it found it; once the table is gone it builds.
    void buildOverForeignTable_data()
    {
        QTest::addColumn<QString>("table"); // the foreign table, made before the build
        QTest::addColumn<QString>("reason");
        QTest::newRow("seeded table") << "voltage(vlt_id int, name varchar(10))"
                                      << "ERROR:  column \"description\" of relation \"voltage\" does not exist";
        QTest::newRow("table without seeds") << "log(id int, message text)"
                                             << "ERROR:  relation \"log\" already exists (в ней нет столбцов: date, "
                                                "thread, level, logger, exception, username)";
    }
    void buildOverForeignTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, reason);
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString name = table.section(QLatin1Char('('), 0, 0);
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE ") + table));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 VALUES (7, '10')").arg(name)));
        const QString before = scalar(QStringLiteral("SELECT string_agg(c.relname || ':' || c.relkind, ',' ORDER BY c.relname) "
                                                     "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                     "WHERE n.nspname = 'public'"));
        const QString columns = QStringLiteral("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ',' ORDER BY attnum) "
                                               "FROM pg_attribute WHERE attrelid = '%1'::regclass AND attnum > 0")
                                    .arg(name);
        const QString shape = scalar(columns);
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Не удалось построить базу данных: ") + reason
                         + QStringLiteral("\nТаблицы с этими именами уже были в базе данных: ") + name
                         + QStringLiteral(".\nБаза данных оставлена без изменений. Удалите или переименуйте эти таблицы "
                                          "(их оставила другая программа) и нажмите «Запуск» снова."));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        KALIMAR_VERIFY_UI(ui);
        // Nothing half-built: no table, sequence, type or key of the build,
        // the foreign table as it was with its row.
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(c.relname || ':' || c.relkind, ',' ORDER BY c.relname) "
                                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = 'public'")),
                 before);
        QCOMPARE(scalar(columns), shape);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conrelid = '%1'::regclass").arg(name)),
                 QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name)), QStringLiteral("1"));

        // What the box asks for: without the foreign table the build succeeds.
        QVERIFY(db.exec(QStringLiteral("DROP TABLE ") + name));
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi again;
        again.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(again);
        QCOMPARE(CMigration(nullptr).CheckBD(), 0);
    }

    void withoutConnection()
    {
        DataBase.Close();
        CRecordingUi ui;
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        QVERIFY(ui.calls.isEmpty());
    }

    void missingTableAtCurrentVersion()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("DROP TABLE maps")));
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM maps")), QStringLiteral("7"));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("1"));
    }

    // The run command's set-up: the program's own role owns the database and
    // has no superuser rights; it builds the database all the same.
    void ownerWithoutSpecialRightsBuilds()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::Role role(db.name());
        QVERIFY2(role.ok(), qPrintable(role.error()));
        QVERIFY(db.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(db.name(), role.name())));
        QVERIFY2(role.connect(), qPrintable(role.error()));
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(CMigration(nullptr).CheckBD(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public' "
                                       "AND tableowner <> current_user")),
                 QStringLiteral("0"));
    }

    // Only a table that is not there makes a build: a read the server
    // refuses is reported with its message, and nothing is touched.
    void refusedReadIsReportedNotBuilt()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::Role role(db.name());
        QVERIFY2(role.ok(), qPrintable(role.error()));
        QVERIFY(db.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1; "
                                       "REVOKE ALL ON TUNING FROM %1")
                            .arg(role.name())));
        QVERIFY2(role.connect(), qPrintable(role.error()));
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Не удается прочитать базу данных: ERROR:  permission denied for table tuning"));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(db.exec(QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM TUNING) <> 1 THEN "
                                       "RAISE 'TUNING changed'; END IF; END $$")));
    }

    // Without TUNING ("table does not exist") the version is 0, as before.
    void missingVersionTableReadsZero()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("DROP TABLE TUNING")));
        int version = -1;
        QString err;
        CMigration builder(nullptr);
        QVERIFY(builder.readVersion(version, err));
        QCOMPARE(version, 0);
        QVERIFY(err.isEmpty());
    }
};

QTEST_MAIN(TestSchemaUpdate)
#include "test_schemaupdate.moc"
