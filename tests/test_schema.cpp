/*
 * Checks the PostgreSQL schema that a built test database ends up with: column definitions, the
 * size table used by the forms, keys and indexes, which tables accept an explicit id, and how far
 * a delete spreads. Each test opens its own TestDb::Scope and checks ok() before it sends any SQL,
 * because the query helpers take only the statement and no connection. Catalog queries fold their
 * findings into short strings, so a whole table or constraint is compared as one piece of text.
 * Column, id and delete cases come from the matching _data slots, one run per row.
 */
#include "database/cdatabase.h"
#include "resources/columnsizes.h"
#include "tests/support/testdb.h"

#include <QtTest>

namespace {

// The list keeps the order in which the query returns its rows. A query with several rows
// therefore needs its own ORDER BY, or both sides must be sorted before they are compared.
QStringList rows(const QString &sql)
{
    return TestDb::column(sql);
}

using TestDb::scalar;

// True only for PGRES_COMMAND_OK, the status of a statement that returns no rows. A successful
// SELECT or INSERT ... RETURNING reports PGRES_TUPLES_OK and would come back as false here.
bool exec(const QString &sql, QString *errOut = nullptr)
{
    QString err;
    const bool ok = DataBase.SendSqlQuery(sql, err) == PGRES_COMMAND_OK;
    // The caller's string is overwritten on success as well as on failure, so the return value,
    // not the text, tells the two apart.
    if (errOut)
        *errOut = err;
    return ok;
}

} // namespace

// Qt Test runs every private slot as a test and calls a slot once per row of its _data partner.
// The Scope is a local of the slot, so each row builds its own; deletes() relies on this, since it
// inserts the fixed keys 900 and 999 every time and would hit a duplicate key if an earlier row's
// data were still there.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // Every column as "name type [NN] [identity] [=default]", in table order.
    void columns_data()
    {
        // Table names must be in lower case: they are compared with information_schema, which
        // holds the folded form of unquoted identifiers.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // These two fragments mirror identity_generation in lower case. GENERATED ALWAYS refuses
        // an id given in a plain INSERT, while GENERATED BY DEFAULT accepts one and generates it
        // only when it is left out. explicitIds() tests the same difference by its effect.
        const QString always = QStringLiteral("int NN always");
        const QString byDefault = QStringLiteral("int NN by default");
        QTest::newRow("station") << "station" << "id " + always + ", name varchar(256)";
        // The default comes last, as PostgreSQL prints it: bs_id is an integer, not nullable,
        // without identity and with default 1, which gives "bs_id int NN =1".
        QTest::newRow("substation") << "substation" << "sbs_id " + byDefault + ", name varchar(300) NN, bs_id int NN =1";
        QTest::newRow("line") << "line" << "l_id " + byDefault + ", name varchar(256) NN, sbs_id int NN, sbs_id_2 int NN, vlt_id int";
        QTest::newRow("linesegment") << "linesegment" << "l_s_id " + byDefault + ", name varchar(256) NN, l_id int NN, "
                                                         "length double NN, p_count int NN, t_w_id int NN";
        QTest::newRow("windspeed") << "windspeed" << "w_s_id " + byDefault + ", name varchar(256) NN, ball int NN, "
                                                     "min double NN, max double NN, avg double NN";
        QTest::newRow("beta_table") << "beta_table" << "id " + byDefault + ", name varchar(250) NN, val varchar(150)";
        QTest::newRow("voltage") << "voltage" << "vlt_id " + byDefault + ", name varchar(10) NN, description varchar(350)";
        QTest::newRow("nomdoc") << "nomdoc" << "id " + byDefault + ", discription varchar(1000), url varchar(1000)";
        QTest::newRow("type_scheme") << "type_scheme" << "t_sc_id " + byDefault + ", name varchar(256) NN";
        QTest::newRow("scheme") << "scheme" << "scheme_id " + byDefault + ", name varchar(10) NN, description varchar(350) NN, "
                                                "img varchar(23000), t_sc_id int NN, numposition int";
        QTest::newRow("maps") << "maps" << "id " + byDefault + ", discription varchar(350), urlmap varchar(255)";
        QTest::newRow("classwires") << "classwires" << "id " + byDefault + ", name varchar(250) NN";
        QTest::newRow("markwires") << "markwires" << "mk_w_id " + byDefault + ", name varchar(20) NN, description varchar(350), c_w_id int";
        // Shared by typewires and typewires_user, so the two must keep the same columns after the
        // key. They differ only in how t_w_id is generated, and a column added to one alone needs
        // this fragment split.
        const QString wire = QStringLiteral(", name varchar(256) NN, mk_w_id int NN, sal double NN, sst double NN, mal double NN, "
                                            "mst double NN, dpr double NN, r20 double NN, b double NN, dst double, "
                                            "maxtempinlongtime double");
        QTest::newRow("typewires") << "typewires" << "t_w_id " + byDefault + wire;
        QTest::newRow("typewires_user") << "typewires_user" << "t_w_id " + always + wire;
        QTest::newRow("troswire") << "troswire" << "id " + byDefault + ", t_w_id int NN, i varchar(500) NN, x varchar(500) NN, "
                                                   "r varchar(500) NN, r1 int NN, r2 int NN";
        QTest::newRow("troswire_user") << "troswire_user" << "id " + always + ", t_w_id int NN, i varchar(500) NN, "
                                                             "x varchar(500) NN, r varchar(500) NN";
        QTest::newRow("opory") << "opory" << "id " + byDefault + ", delrecord_id int NN =0, name varchar(100) NN, us_id int, "
                                             "cep int NN, ab double NN, bc double NN, ca double NN, a0 double NN, "
                                             "b0 double NN, c0 double NN, hab double NN, hac double NN";
        QTest::newRow("transformator") << "transformator"
                                       << "id " + byDefault + ", delrecord_id int NN =0, name varchar(100) NN, snom double NN, "
                                          "uvn double NN, usvn double NN, usn double NN, ussn double NN, unn double NN, "
                                          "usnn double NN, krpn_minus int NN =0, krpn_plus int NN =0, drpn double NN =0, "
                                          "ukz_vn double NN, ukz_sn double, ukz_nn double, pkz double NN, pxx double NN, "
                                          "ixx double NN";
        QTest::newRow("config") << "config" << "id int NN, presision double NN, maxtime double NN, nomintime double NN, "
                                               "maxintime double NN, maxinrepit double NN, fullresult int NN, ranges int, "
                                               "backupdb int, backuplog int, log int, autocrash int, archiveday int, "
                                               "openxls int, saveonexit int, createcomment int, checkupdate int, "
                                               "periodupdate int, lastupdate varchar(4000), valueofdefault int";
        // Like config, this table has a required id with no identity and no default, so every
        // INSERT must supply one. The "RANGES without id" case in explicitIds_data() depends on
        // it.
        QTest::newRow("ranges") << "ranges" << "id int NN, sname varchar(50), parametr varchar(100), defaultznach double NN, "
                                               "minznach double NN, maxznach double NN";
        QTest::newRow("tuning") << "tuning" << "id " + always + ", db_version varchar(100) NN";
        QTest::newRow("log") << "log" << "id " + always + ", date timestamp(3) NN, thread varchar(255) NN, level varchar(50) NN, "
                                         "logger varchar(255) NN, message varchar(4000) NN, exception varchar(2000), "
                                         "username varchar(50)";
        QTest::newRow("users") << "users" << "id " + always + ", username varchar(50), firstname varchar(50), lastname varchar(50), "
                                             "secondname varchar(50), position varchar(50), password varchar(50), "
                                             "userrole int NN, userlan int NN";
        QTest::newRow("usersrole") << "usersrole" << "id " + always + ", name varchar(50), issyscreate bool, issysedit bool, "
                                                     "issysread bool, issysprint bool, issysdelete bool, iscalccreate bool, "
                                                     "iscalcedit bool, iscalcread bool, iscalcprint bool, iscalcdelete bool, "
                                                     "isadmin bool";
        // Starts with a space because it follows a bare column name: "i_pt" + money gives "i_pt
        // double NN =0".
        const QString money = QStringLiteral(" double NN =0");
        QTest::newRow("task") << "task" << "task_id " + byDefault + ", l_id int NN, l_segment text NN, scheme_id int NN, "
                                           "list_schemes_id text, opory text, vlt_id int NN, i_pt" + money + ", xsys1" + money +
                                           ", xsys2" + money + ", rsys1" + money + ", rsys2" + money + ", rzaz1" + money +
                                           ", rzaz2" + money + ", rzem" + money + ", upg1" + money + ", upg2" + money +
                                           ", xyd text, culc_rezalt text NN, data_calc timestamp(3) NN, "
                                           "user_who_calc varchar(500) NN, xpeak1 double, xpeak2 double, currentfusion double, "
                                           "createcomment varchar(4000), paramsys1 text, paramsys2 text, interface text";
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Builds the notation used in columns_data() from the catalog. For substation.sbs_id the
        // parts are "int", " NN" and " by default". A missing default makes ' =' || column_default
        // NULL, which coalesce turns into an empty string. A varchar without a length would make
        // its whole entry NULL, and string_agg skips NULLs, so that column would drop out of the
        // text and the comparison would fail. Types not named in the CASE, such as text, appear
        // under their own name.
        const QString sql = QStringLiteral(
            "SELECT string_agg(column_name || ' ' || "
            "  CASE data_type WHEN 'character varying' THEN 'varchar(' || character_maximum_length || ')' "
            "    WHEN 'double precision' THEN 'double' WHEN 'integer' THEN 'int' WHEN 'boolean' THEN 'bool' "
            "    WHEN 'timestamp without time zone' THEN 'timestamp(' || datetime_precision || ')' ELSE data_type END"
            "  || CASE WHEN is_nullable = 'NO' THEN ' NN' ELSE '' END"
            "  || CASE WHEN is_identity = 'YES' THEN ' ' || lower(identity_generation) ELSE '' END"
            "  || coalesce(' =' || column_default, ''), ', ' ORDER BY ordinal_position) "
            "FROM information_schema.columns WHERE table_schema = 'public' AND table_name = '%1'").arg(table);
        QCOMPARE(scalar(sql), columns);
    }

    // The forms' table of column sizes is the built database's: every text
    // column has its size there (the scheme picture is no typed text).
    void columnSizesAreTheBuiltOnes()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QStringList listed;
        // Brings each entry to the form the catalog query returns, for instance "users.username
        // 50". Lower case is needed because the database reports folded names.
        for (const ColumnSize::Entry &e : ColumnSize::all)
            listed << QStringLiteral("%1.%2 %3").arg(QString::fromLatin1(e.table).toLower(),
                                                     QString::fromLatin1(e.column).toLower()).arg(e.size);
        // The query below returns every varchar column, including img, so its size is added by
        // hand. If ColumnSize::all ever gained this column, the entry would be there twice and the
        // lists would no longer match.
        listed << QStringLiteral("scheme.img 23000");
        listed.sort();
        QStringList built = rows(QStringLiteral(
            "SELECT table_name || '.' || column_name || ' ' || character_maximum_length FROM information_schema.columns "
            "WHERE table_schema = 'public' AND data_type = 'character varying'"));
        // Both lists are sorted by Qt rather than by the server, so the database's collation
        // cannot affect the result. Sorting keeps duplicates, so a column listed twice still fails
        // the comparison.
        built.sort();
        QCOMPARE(listed, built);
        // Checks a named constant directly, since the comparison above reads only the entries of
        // ColumnSize::all.
        QCOMPARE(ColumnSize::Users::UserName, 50);
    }

    void keysAndIndexes()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // 26 is also the number of rows in columns_data(). A new table fails here first, and
        // should get its row there when this count is raised. Views in the public schema would be
        // counted too.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'")), QStringList{"26"});
        // Only the first key column is read (conkey[1]), so a composite key would show just that
        // one. COLLATE "C" fixes the order by byte value, which the expected list follows whatever
        // the database locale. The 19 tables listed leave out seven of the 26: exactly those whose
        // id is generated always.
        QCOMPARE(rows(QStringLiteral("SELECT v FROM (SELECT conrelid::regclass::text || '.' || a.attname AS v FROM pg_constraint c "
                                     "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1] "
                                     "WHERE c.contype = 'p' AND c.connamespace = 'public'::regnamespace) s ORDER BY v COLLATE \"C\"")),
                 (QStringList{"beta_table.id", "classwires.id", "config.id", "line.l_id", "linesegment.l_s_id", "maps.id",
                              "markwires.mk_w_id", "nomdoc.id", "opory.id", "ranges.id", "scheme.scheme_id",
                              "substation.sbs_id", "task.task_id", "transformator.id", "troswire.id",
                              "type_scheme.t_sc_id", "typewires.t_w_id", "voltage.vlt_id", "windspeed.w_s_id"}));
        // Each entry reads "name child.column > parent.column", then one letter for the delete
        // action and one for the update action; c means cascade. So "fk_task_line task.l_id >
        // line.l_id cc" says that deleting a line removes its tasks and that a changed l_id is
        // passed on to them. Columns such as substation.bs_id, line.vlt_id and
        // typewires_user.mk_w_id have no constraint, and several cases in deletes_data() rest on
        // that.
        QCOMPARE(rows(QStringLiteral("SELECT v FROM (SELECT conname || ' ' || conrelid::regclass::text || '.' || a.attname || ' > ' || "
                                     "confrelid::regclass::text || '.' || b.attname || ' ' || confdeltype::text || confupdtype::text AS v "
                                     "FROM pg_constraint c "
                                     "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1] "
                                     "JOIN pg_attribute b ON b.attrelid = c.confrelid AND b.attnum = c.confkey[1] "
                                     "WHERE c.contype = 'f' AND c.connamespace = 'public'::regnamespace) s ORDER BY v COLLATE \"C\"")),
                 (QStringList{"fk_line_substation line.sbs_id > substation.sbs_id cc",
                              "fk_linesegment_line linesegment.l_id > line.l_id cc",
                              "fk_scheme_type_scheme scheme.t_sc_id > type_scheme.t_sc_id cc",
                              "fk_task_line task.l_id > line.l_id cc",
                              "fk_task_scheme task.scheme_id > scheme.scheme_id cc",
                              "fk_task_voltage task.vlt_id > voltage.vlt_id cc",
                              "fk_typewires_markwires typewires.mk_w_id > markwires.mk_w_id cc"}));
        // No index beyond the primary keys.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = 'public'")), QStringList{"19"});
        // Identifiers fold to lower case: one table under every spelling.
        QVERIFY(exec(QStringLiteral("INSERT INTO TypeWires_User (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                    "VALUES ('x', 5, 1, 1, 1, 1, 1, 1, 2)")));
        // A count of exactly 1 also shows that the table was empty before the insert.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM typewires_user")), QStringList{"1"});
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringList{"1"});
        // The number of shipped wire types is not fixed here; the two spellings only have to
        // agree.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM typewires")), rows(QStringLiteral("SELECT count(*) FROM TYPEWIRES")));
        // Shipped wire types must keep their ids below 1000. An empty table gives 0 through
        // coalesce and passes, and "t" is PostgreSQL's text for true.
        QCOMPARE(rows(QStringLiteral("SELECT coalesce(max(t_w_id), 0) < 1000 FROM TYPEWIRES")), QStringList{"t"});
    }

    void explicitIds_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("accepted");
        // The refused statements fill in every other required column, so the id is what decides
        // the outcome. A new NOT NULL column without a default must be added to these statements
        // too, or they would fail for the wrong reason and still pass the test.
        QTest::newRow("Users") << "INSERT INTO Users (Id, UserName, Password, UserRole, UserLan) VALUES (5, 'u', 'p', 1, 0)" << false;
        QTest::newRow("UsersRole") << "INSERT INTO UsersRole (Id, Name) VALUES (9, 'r')" << false;
        QTest::newRow("STATION") << "INSERT INTO STATION (id, name) VALUES (9, 's')" << false;
        QTest::newRow("Log") << "INSERT INTO Log (Id, Date, Thread, Level, Logger, Message) VALUES (1, now(), '1', 'INFO', 'l', 'm')" << false;
        QTest::newRow("TUNING") << "INSERT INTO TUNING (id, db_version) VALUES (9, '1')" << false;
        QTest::newRow("TYPEWIRES_USER") << "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                           "VALUES (9, 'x', 5, 1, 1, 1, 1, 1, 1, 2)" << false;
        QTest::newRow("TROSWIRE_USER") << "INSERT INTO TROSWIRE_USER (id, t_w_id, I, X, R) VALUES (9, 1, '1', '1', '1')" << false;
        QTest::newRow("VOLTAGE") << "INSERT INTO VOLTAGE (vlt_id, name) VALUES (90, '1')" << true;
        QTest::newRow("opory") << "INSERT INTO opory (id, name, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
                                  "VALUES (900, 'x', 1, 1, 1, 1, 1, 1, 1, 1, 1)" << true;
        // Accepted because id is a plain integer here; the next row leaves it out and breaks the
        // NOT NULL rule.
        QTest::newRow("RANGES") << "INSERT INTO RANGES (id, sname, defaultZnach, minZnach, maxZnach) VALUES (90, 'x', 0, 0, 1)" << true;
        QTest::newRow("RANGES without id") << "INSERT INTO RANGES (sname, defaultZnach, minZnach, maxZnach) VALUES ('x', 0, 0, 1)" << false;
    }
    void explicitIds()
    {
        QFETCH(QString, statement);
        QFETCH(bool, accepted);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(exec(statement, &err), accepted);
    }

    void deletes_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line takes its segments and tasks")
            << "DELETE FROM LINE WHERE l_id = 4"
            << "SELECT (SELECT count(*) FROM LINESEGMENT WHERE l_id = 4) || '/' || (SELECT count(*) FROM TASK WHERE l_id = 4) "
               "|| '/' || (SELECT count(*) FROM TASK)" << "0/0/1";
        QTest::newRow("substation takes its lines")
            << "DELETE FROM SUBSTATION WHERE sbs_id = 3"
            << "SELECT (SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || (SELECT count(*) FROM TASK)"
            << "1/1/1";
        // The shipped type 999 refers to mark 900 through a foreign key and goes with it. The
        // user's own type names the same mark without a constraint, so it stays.
        QTest::newRow("mark takes its shipped types")
            << "DELETE FROM MARKWIRES WHERE mk_w_id = 900"
            << "SELECT (SELECT count(*) FROM TYPEWIRES WHERE t_w_id = 999) || '/' || (SELECT count(*) FROM TYPEWIRES_USER)"
            << "0/1";
        // Tasks are reached through their scheme. One of the three inserted tasks uses a scheme of
        // this kind, so two remain; the 25 schemes left depend on the shipped data.
        QTest::newRow("scheme kind takes its schemes and tasks")
            << "DELETE FROM TYPE_SCHEME WHERE t_sc_id = 3"
            << "SELECT (SELECT count(*) FROM SCHEME) || '/' || (SELECT count(*) FROM TASK)" << "25/2";
        // Both tasks with vlt_id 5 go and the one with 7 stays. The line keeps its vlt_id 5 even
        // though that voltage no longer exists, because line.vlt_id is not a foreign key.
        QTest::newRow("voltage takes the tasks of its class only")
            << "DELETE FROM VOLTAGE WHERE vlt_id = 5"
            << "SELECT (SELECT count(*) FROM TASK) || '/' || (SELECT count(*) FROM LINE WHERE vlt_id = 5)" << "1/1";
        QTest::newRow("station leaves its substations")
            << "DELETE FROM STATION" << "SELECT count(*) FROM SUBSTATION WHERE bs_id = 1" << "2";
        // Mark 900 is inserted with c_w_id 2 and must survive the emptying of classwires, as that
        // column has no constraint.
        QTest::newRow("wire type, class and coefficient leave their users")
            << "DELETE FROM TYPEWIRES WHERE t_w_id = 999; DELETE FROM classwires; DELETE FROM beta_table"
            << "SELECT (SELECT count(*) FROM TYPEWIRES_USER) || '/' || (SELECT count(*) FROM MARKWIRES WHERE mk_w_id = 900)" << "1/1";
    }
    void deletes()
    {
        QFETCH(QString, deletion);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Three archived calculations: two on line 4 (220 kV, a direct-current
        // and a ground-wire scheme), one on line 12 (330 kV).
        QVERIFY(db.exec(QStringLiteral(
            "DELETE FROM TASK;"
            "INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc) VALUES "
            "(4, '7', 1, 5, 'r', now(), 'u'), (4, '7', 27, 5, 'r', now(), 'u'), (12, '32', 2, 7, 'r', now(), 'u');"
            "INSERT INTO MARKWIRES (mk_w_id, name, c_w_id) VALUES (900, 'Ш', 2);"
            "INSERT INTO TYPEWIRES (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) VALUES (999, 'т', 900, 1, 1, 1, 1, 1, 1, 2);"
            "INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) VALUES ('св', 900, 1, 1, 1, 1, 1, 1, 2);")));
        QString err;
        QVERIFY2(db.exec(deletion, &err), qPrintable(err));
        QCOMPARE(scalar(check), expected);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
