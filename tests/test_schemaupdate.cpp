#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "database/cpassword.h"
#include "database/cschemaupdate.h"
#include "tests/support/recordingui.h"
#include "tests/support/testdb.h"

#include <QDialog>
#include <QMessageBox>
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
                     QStringLiteral("Не удалось построить базу данных: ERROR:  relation \"maps\" already exists\n"
                                    "Объекты с этими именами уже были в базе данных: составной тип public.maps.\n"
                                    "База данных оставлена без изменений. Удалите или переименуйте эти объекты "
                                    "(их оставила другая программа) и нажмите «Запуск» снова."));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(CMigration(nullptr).CheckBD(), 25); // nothing of the build stays
    }

    // An object of another tool under one of the program's table names (a
    // table, a view, a sequence, a type; in public or in a schema ahead of
    // it on the search path): the build fails as a whole, tells the server's
    // reason for that object (not a later statement's), names the object
    // with its kind and schema and what to do, and leaves the database as it
    // found it; once the object is gone it builds.
    void buildOverForeignTable_data()
    {
        QTest::addColumn<QString>("made");    // made before the build
        QTest::addColumn<QString>("counted"); // a table of it whose row must stay
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("seeded table") << "CREATE TABLE voltage(vlt_id int, name varchar(10)); "
                                         "INSERT INTO voltage VALUES (7, '10')"
                                      << "voltage"
                                      << "ERROR:  column \"description\" of relation \"voltage\" does not exist"
                                      << "таблица public.voltage" << "DROP TABLE voltage";
        QTest::newRow("table without seeds") << "CREATE TABLE log(id int, message text); INSERT INTO log VALUES (7, '10')"
                                             << "log"
                                             << "ERROR:  relation \"log\" already exists (в ней нет столбцов: date, "
                                                "thread, level, logger, exception, username)"
                                             << "таблица public.log" << "DROP TABLE log";
        QTest::newRow("view") << "CREATE VIEW voltage AS SELECT 7 AS vlt_id, '10'::varchar AS name, ''::varchar AS description"
                              << "" << "ERROR:  relation \"voltage\" already exists"
                              << "представление public.voltage" << "DROP VIEW voltage";
        QTest::newRow("sequence") << "CREATE SEQUENCE voltage" << ""
                                  << "ERROR:  relation \"voltage\" already exists"
                                  << "последовательность public.voltage" << "DROP SEQUENCE voltage";
        QTest::newRow("type") << "CREATE TYPE voltage AS ENUM ('10')" << ""
                              << "ERROR:  type \"voltage\" already exists" << "тип public.voltage" << "DROP TYPE voltage";
        QTest::newRow("table of a schema ahead of public")
            << "CREATE SCHEMA other; CREATE TABLE other.voltage(vlt_id int, name varchar(10)); "
               "INSERT INTO other.voltage VALUES (7, '10')"
            << "other.voltage" << "ERROR:  column \"description\" of relation \"voltage\" does not exist"
            << "таблица other.voltage" << "DROP SCHEMA other CASCADE";
        // Checked in its own schema, not in public, where nothing stands.
        QTest::newRow("table without seeds of a schema ahead of public")
            << "CREATE SCHEMA other; CREATE TABLE other.log(id int, message text); "
               "INSERT INTO other.log VALUES (7, '10')"
            << "other.log"
            << "ERROR:  relation \"log\" already exists (в ней нет столбцов: date, thread, level, logger, exception, "
               "username)"
            << "таблица other.log" << "DROP SCHEMA other CASCADE";
    }

    // The session looks into another schema first, which holds a complete
    // table of the program's (of an earlier build whose other tables are
    // gone): that table is checked where it stands and kept, and the build
    // makes the rest beside it, where the program's statements find them.
    void buildBesideCompleteTableOfASchemaAheadOfPublic()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral(
            "CREATE SCHEMA other; CREATE TABLE other.log (Id int GENERATED ALWAYS AS IDENTITY NOT NULL, "
            "Date timestamp(3) NOT NULL, Thread varchar(255) NOT NULL, Level varchar(50) NOT NULL, "
            "Logger varchar(255) NOT NULL, Message varchar(4000) NOT NULL, Exception varchar(2000) NULL, "
            "UserName varchar(50) NULL); "
            "INSERT INTO other.log (Date, Thread, Level, Logger, Message) VALUES (now(), '1', 'INFO', 'x', 'kept')")));
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("SET search_path = other, public"), err), int(PGRES_COMMAND_OK));
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        const CSchemaUpdate::Result result = CSchemaUpdate::run(nullptr);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(result, CSchemaUpdate::Built);
        QCOMPARE(CMigration(nullptr).CheckBD(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(Message, ',') FROM other.log")), QStringLiteral("kept"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM other.maps")), QStringLiteral("7"));
        // Built: the next login finds nothing to do.
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::UpToDate);
    }
    void buildOverForeignTable()
    {
        QFETCH(QString, made);
        QFETCH(QString, counted);
        QFETCH(QString, reason);
        QFETCH(QString, objects);
        QFETCH(QString, dropped);
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(made));
        // The program's session looks into "other" first.
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("SET search_path = other, public"), err), int(PGRES_COMMAND_OK));
        const QString everything = QStringLiteral(
            "SELECT string_agg(x, ',' ORDER BY x) FROM ("
            "SELECT n.nspname || '.' || c.relname || ':' || c.relkind AS x FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN ('public', 'other') "
            "UNION ALL SELECT n.nspname || '.' || t.typname FROM pg_type t "
            "JOIN pg_namespace n ON n.oid = t.typnamespace WHERE n.nspname IN ('public', 'other')) o");
        const QString before = scalar(everything);
        const QString columns = QStringLiteral("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ',' ORDER BY attnum) "
                                               "FROM pg_attribute WHERE attrelid = '%1'::regclass AND attnum > 0")
                                    .arg(counted);
        const QString shape = counted.isEmpty() ? QString() : scalar(columns);
        qputenv("KALIMAR_ADMIN_PASSWORD", "p");
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Не удалось построить базу данных: ") + reason
                         + QStringLiteral("\nОбъекты с этими именами уже были в базе данных: ") + objects
                         + QStringLiteral(".\nБаза данных оставлена без изменений. Удалите или переименуйте эти объекты "
                                          "(их оставила другая программа) и нажмите «Запуск» снова."));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        KALIMAR_VERIFY_UI(ui);
        // Nothing half-built: no table, sequence, type or key of the build,
        // the foreign object as it was with its row.
        QCOMPARE(scalar(everything), before);
        if (!counted.isEmpty()) {
            QCOMPARE(scalar(columns), shape);
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conrelid = '%1'::regclass").arg(counted)),
                     QStringLiteral("0"));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(counted)), QStringLiteral("1"));
        }

        // What the box asks for: without the foreign object the build succeeds.
        QVERIFY(db.exec(dropped));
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

    // A table of the program's that its statements cannot find by its bare
    // name is missing, whether dropped or left in a schema off the search
    // path: the builder names it, and the login builds it where they find
    // it, leaving the other schema's table as it stands.
    void missingTableAtCurrentVersion_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("aside"); // the rows left in the other schema's table
        QTest::newRow("dropped") << "DROP TABLE maps" << QString();
        QTest::newRow("only in a schema off the search path")
            << "CREATE SCHEMA aside; ALTER TABLE maps SET SCHEMA aside; DELETE FROM aside.maps WHERE id > 101"
            << "2";
    }
    void missingTableAtCurrentVersion()
    {
        QFETCH(QString, made);
        QFETCH(QString, aside);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(made));
        QCOMPARE(CMigration(nullptr).missingTables(), QStringList{QStringLiteral("maps")});
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QString::fromUtf8(rebuiltText));
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Built);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM maps")), QStringLiteral("7"));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("1"));
        if (!aside.isEmpty())
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM aside.maps")), aside);
    }

    // Another session holds a table the build writes: the box tells it in
    // the program's words (not as a lost connection, not the statement),
    // and the database stays as it was.
    void buildMeetingALockTellsItInWords()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("DROP TABLE maps")));
        TestDb::AnswerBound lowered(2);
        TestDb::TableLock lock(db.name(), QStringLiteral("VOLTAGE"));
        QVERIFY2(lock.ok(), qPrintable(lock.error()));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        QCOMPARE(CSchemaUpdate::run(nullptr), CSchemaUpdate::Failed);
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QVERIFY2(boxes.size() == 1, qPrintable(ui.report()));
        QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
        // The reason the box starts with; the program's own tables it lists
        // after it stay unchecked here.
        QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Не удалось построить базу данных: Данные заняты другим "
                                                              "пользователем: повторите действие позже\n")),
                 qPrintable(boxes.first().text));
        lock.release();
        QCOMPARE(CMigration(nullptr).CheckBD(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(db_version, ',') FROM TUNING")), QStringLiteral("102"));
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
