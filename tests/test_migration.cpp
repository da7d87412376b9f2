/*
 * Runs the database builder CMigration against PostgreSQL test databases and compares what the
 * server holds afterwards with expected rows, ids and messages. A test first opens a
 * TestDb::Scope, either empty or with the schema and seed rows in place, and stops if it is not
 * ok. The builder and the query helpers then work through the shared DataBase connection, so the
 * scope has to come before them and outlive them. Messages the builder would show go to a
 * Recorder, and statements the server turned down are read from refused(), which expectedRefusal()
 * sorts into planned and unplanned ones.
 */
#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "database/cpassword.h"
#include "tests/support/testdb.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// Stands in for the message boxes, so a build runs without a window or a user to press a button.
// Each call becomes one text of the form kind|title|text, which lets a test compare kind, title
// and wording in a single step.
class Recorder final : public CMigrationMessages
{
public:
    // The parent widget is ignored, which is why the tests can hand the builder a null one.
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        boxes << QStringLiteral("critical|") + title + QLatin1Char('|') + text;
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        boxes << QStringLiteral("information|") + title + QLatin1Char('|') + text;
    }
    // Kept in the order of the calls. Tests compare the whole list, so a second or an unexpected
    // box fails them just as a missing one does.
    QStringList boxes;
};

// The one entry that a successful build leaves in Recorder::boxes. It has to match the builder's
// title and text letter for letter.
const QString rebuilt = QStringLiteral("information|Внимание|База данных восстановлена");

using TestDb::column;
using TestDb::scalar;

// Gives the number of rows, or -1 when the read brings nothing back, so a missing table can be
// told from an empty one. The name goes into the SQL text unquoted: the server folds its case, and
// TYPEWIRES and typewires mean the same table.
int count(const QString &table)
{
    // Starts as null so that Clear() below gets a defined pointer even if Read() leaves it alone.
    pg_result *res = nullptr;
    const int n = DataBase.Read(QStringLiteral("SELECT count(*) FROM %1").arg(table), res);
    const int c = n > 0 ? CDataBase::CellInt(res, 0, 0) : -1;
    CDataBase::Clear(res);
    return c;
}

// The server's reason is printed; the verdict is the caller's QVERIFY.
bool exec(const QString &sql)
{
    // PGRES_COMMAND_OK is the status of a statement that returns no rows. A SELECT or a RETURNING
    // clause ends with another status and would count as failed here, so those go through scalar()
    // or column().
    QString err;
    const bool ok = DataBase.SendSqlQuery(sql, err) == PGRES_COMMAND_OK;
    if (!ok)
        qWarning("%s: %s", qPrintable(sql), qPrintable(err));
    return ok;
}

// The names are in lower case because they become the keys of the map from counts(), where lookups
// such as "tuning" are case-sensitive. A table left out of this list is not covered by the before
// and after comparisons.
const QStringList allTables = {
    "beta_table", "classwires", "config", "line", "linesegment", "log", "maps", "markwires", "nomdoc",
    "opory", "ranges", "scheme", "station", "substation", "task", "transformator", "troswire", "type_scheme",
    "typewires", "users", "usersrole", "voltage", "windspeed", "typewires_user", "troswire_user", "tuning"};

// Takes a snapshot of the row counts. Two snapshots compare equal only if each listed table kept
// its number of rows; a table that vanished shows up as -1.
QMap<QString, int> counts()
{
    QMap<QString, int> out;
    for (const QString &t : allTables)
        out[t] = count(t);
    return out;
}

// The statements a build may have refused by design: the ladder's steps on
// tables that do not exist yet, the primary keys that the identity columns
// already carry, and on a database that has the schema already its CREATE
// TABLE, ADD COLUMN, foreign keys and the explicit ids of the always-run seeds.
bool expectedRefusal(const QString &r, bool rebuilding)
{
    // An entry of refused() is the statement, then " -- ", then the server's reason. This pattern
    // looks only at the start of the statement, so the reason is not checked for the ladder's
    // steps.
    static const QRegularExpression ladder(QStringLiteral("^(DROP TABLE (TUNING|TYPEWIRES)|ALTER TABLE Task ADD COLUMN "
                                                          "(ParamSys1|ParamSys2|Interface) text|UPDATE SCHEME SET img) "));
    // Here the reason is part of the match: a primary key refused on other grounds is not
    // expected. The first group captures the table name for the test below.
    static const QRegularExpression pk(QStringLiteral("^ALTER TABLE (\\w+) ADD CONSTRAINT PK_\\w+ PRIMARY KEY .* -- "
                                                      "ERROR:  multiple primary keys for table"));
    // Needs "already exists" somewhere after the start of the statement. The option lets the dot
    // match line breaks too, because statement and reason may run over several lines.
    static const QRegularExpression again(QStringLiteral("^(CREATE TABLE \\w+ |ALTER TABLE SUBSTATION ADD COLUMN bs_id |"
                                                         "ALTER TABLE \\w+ ADD CONSTRAINT FK_\\w+ |"
                                                         "ALTER TABLE \\w+ ADD CONSTRAINT PK_\\w+ |"
                                                         "INSERT INTO (transformator|opory) \\().* already exists"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // Primary keys are judged first and finally. On a first build RANGES and CONFIG have to accept
    // theirs, so a refusal for either is an error, while for other tables it is planned. On a
    // rebuild it is planned for all of them. The names are compared in upper case, as the
    // statements spell them.
    const QRegularExpressionMatch m = pk.match(r);
    if (m.hasMatch())
        return rebuilding || (m.captured(1) != QLatin1String("RANGES") && m.captured(1) != QLatin1String("CONFIG"));
    // Ladder steps may be refused in both kinds of build; "already exists" is accepted only when
    // the schema was there before.
    return ladder.match(r).hasMatch() || (rebuilding && again.match(r).hasMatch());
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot once per row of its _data partner.
// Each test opens its own scope, so rows that one test adds are not meant to reach another.
class TestMigration : public QObject
{
    Q_OBJECT

private:
    // Holds the scripts written by writeScript() and goes away with the test object.
    // brokenScripts() also takes a path in it for a file that is never written.
    QTemporaryDir dir;

    // A script file: the first script in UTF-16LE with a byte-order mark (or
    // Windows-1251 without one), the second in UTF-8.
    QString writeScript(const QString &name, const QString &text, const char *codec, bool bom)
    {
        QFile f(dir.filePath(name));
        // An empty path is the sign of failure; the file name is returned only once the text has
        // been written.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        // The name has to be one that Qt knows, as the codec is used straight away.
        QTextCodec *c = QTextCodec::codecForName(codec);
        // The encoder's flag decides on the byte-order mark: DefaultConversion puts one in front
        // of UTF-16 and UTF-8 text, IgnoreHeader leaves it out. A one-byte codec such as
        // Windows-1251 has no mark in either case.
        QTextEncoder *enc = c->makeEncoder(bom ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
        f.write(enc->fromUnicode(text));
        // makeEncoder() hands the encoder over to the caller, so it is deleted here.
        delete enc;
        // The file is closed, and with that flushed, when f goes out of scope. The whole text is
        // therefore on disk before the caller passes the path on.
        return f.fileName();
    }

private slots:
    // Builds from nothing and then checks the result in layers: version, refused statements, row
    // counts, next ids, and last the administrator's account.
    void emptyDatabase()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Recorder ui;
        CMigration builder(nullptr, &ui);
        // Cyrillic letters, a blank, a quote, a semicolon and a comment mark in one password. It
        // has to arrive in the table as plain data; pasted raw into an SQL string, the quote would
        // end the string early. The same text is checked against the stored value below.
        builder.setAdminPassword(QStringLiteral("Начало 1'; --"));
        // CheckBD() and Version() are asked before and after the build: 25 and 0 for the empty
        // database, 0 and 102 for the finished one.
        QCOMPARE(builder.CheckBD(), 25);
        QCOMPARE(builder.Version(), 0);
        builder.CheckBD_Version();
        QCOMPARE(ui.boxes, QStringList{rebuilt});
        QCOMPARE(builder.CheckBD(), 0);
        QCOMPARE(builder.Version(), 102);
        // Comparing the whole column with a one-item list also proves that TUNING has a single
        // row.
        QCOMPARE(column(QStringLiteral("SELECT db_version FROM TUNING")), QStringList{"102"});

        // contains() gives a bool, which adds 0 or 1. The exact total matters as well as the kind
        // of refusal: fewer than 15 would mean that a table no longer brings its key with its
        // identity column.
        int pkRefusals = 0;
        for (const QString &r : builder.refused()) {
            QVERIFY2(expectedRefusal(r, false), qPrintable(r));
            pkRefusals += r.contains(QLatin1String("PRIMARY KEY"));
        }
        QCOMPARE(pkRefusals, 15); // 17 tables of the first script; RANGES and CONFIG get theirs

        // A 0 here says that the table exists and is empty, since count() gives -1 for one that
        // does not exist. The counts are taken before the inserts further down, which add rows of
        // their own.
        const QMap<QString, int> expected = {
            {"station", 1}, {"substation", 2}, {"line", 4}, {"linesegment", 8}, {"windspeed", 13},
            {"voltage", 11}, {"type_scheme", 3}, {"scheme", 33}, {"nomdoc", 7}, {"maps", 7}, {"config", 1},
            {"ranges", 36}, {"usersrole", 5}, {"users", 1}, {"tuning", 1}, {"task", 0}, {"log", 0},
            {"typewires_user", 0}, {"troswire_user", 0}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(count(it.key()) == it.value(), qPrintable(it.key() + QLatin1String(": ") + QString::number(count(it.key()))));

        // The next ids continue after the seeded ones (largest id plus two).
        QCOMPARE(scalar(QStringLiteral("INSERT INTO VOLTAGE (name) VALUES ('1') RETURNING vlt_id")), QStringLiteral("16"));
        // The seeded ids of WINDSPEED end at 17, so the next one is 19. In the same way LINE goes
        // from 12 to 14 and STATION from 1 to 3.
        QCOMPARE(scalar(QStringLiteral("INSERT INTO WINDSPEED (name, ball, min, max, avg) VALUES ('x', 1, 1, 1, 1) RETURNING w_s_id")),
                 QStringLiteral("19"));
        QCOMPARE(scalar(QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2) VALUES ('x', 2, 0) RETURNING l_id")), QStringLiteral("14"));
        QCOMPARE(scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('x') RETURNING id")), QStringLiteral("3"));
        // Untouched sequences go on from 1 after the explicit ids.
        QCOMPARE(scalar(QStringLiteral("SELECT last_value FROM type_scheme_t_sc_id_seq")), QStringLiteral("1"));

        // The administrator: login admin, the password given, every right.
        const QString stored = scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'admin'"));
        // The length is that of the stored form, not of the password. Whether the two belong
        // together is for CPassword::check() to say, so the test never compares them as text.
        QCOMPARE(stored.size(), 48);
        QVERIFY(CPassword::check(QStringLiteral("Начало 1'; --"), stored));
        // The login name must not work as a password: the account takes the one given to the
        // builder, not a default.
        QVERIFY(!CPassword::check(QStringLiteral("admin"), stored));
        // concat_ws() leaves out NULL values together with their separator. A NULL in one of the
        // seven columns would give a shorter text and fail the comparison.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws(',', Id, UserRole, UserLan, FirstName, LastName, SecondName, Position) "
                                       "FROM Users")),
                 QStringLiteral("1,1,0,Администратор,Администратор,Администратор,Администратор"));
        QCOMPARE(CMigration::adminLogin(), QStringLiteral("admin"));
    }

    // Spot checks on values that are easy to spoil on the way from script to table: look-alike
    // letters, trailing blanks, empty texts, NULLs, flags and numbers.
    void seedRows()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Labels stored exactly, with their Latin letters and trailing blank;
        // a reactance in Ohm, as page 3 labels it.
        QCOMPARE(scalar(QStringLiteral("SELECT parametr FROM RANGES WHERE id = 14")), QStringLiteral("X") + QStringLiteral("реак2, Ом"));
        // The last letter is a Latin c, written apart from the Cyrillic text because the two
        // alphabets look the same here. Row 30 has the Cyrillic letter in that place, so copying
        // one label to the other breaks the test.
        QCOMPARE(scalar(QStringLiteral("SELECT parametr FROM RANGES WHERE id = 31")), QStringLiteral("Скорость до, м/") + QLatin1Char('c'));
        QCOMPARE(scalar(QStringLiteral("SELECT parametr FROM RANGES WHERE id = 23")), QStringLiteral("Масса алюминия, кг/км "));
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws(',', defaultZnach, minZnach, maxZnach) FROM RANGES WHERE sname = 'T'")),
                 QStringLiteral("-5,-25,5"));
        // The three rows are ids 27 to 29, the temperature coefficients, which are seeded with 0
        // for both bounds.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM RANGES WHERE minZnach = 0 AND maxZnach = 0")), QStringLiteral("3"));
        QCOMPARE(scalar(QStringLiteral("SELECT discription FROM NomDoc WHERE id = 5")),
                 QStringLiteral("Приказ Минэнерго России от 19 декабря 2018 года N 1185 \"Об утверждении требований по плавке "
                                "гололеда на проводах и грозозащитных тросах линий электропередачи"));
        QCOMPARE(scalar(QStringLiteral("SELECT url FROM NomDoc WHERE id = 6")), QStringLiteral("GOST 59965-2021.pdf"));
        QCOMPARE(scalar(QStringLiteral("SELECT urlmap FROM maps WHERE id = 100")), QStringLiteral("1а.gif"));

        // Schemes of each kind by position.
        QCOMPARE(column(QStringLiteral("SELECT name FROM SCHEME WHERE t_sc_id = 1 ORDER BY numPosition LIMIT 3")),
                 (QStringList{"cAuto_DC", "cCombo_DC", "cF_F10"}));
        QCOMPARE(column(QStringLiteral("SELECT name FROM SCHEME WHERE t_sc_id = 2 ORDER BY numPosition LIMIT 2")),
                 (QStringList{"cCombo_AC", "c3FKz"}));
        QCOMPARE(column(QStringLiteral("SELECT name FROM SCHEME WHERE t_sc_id = 3 ORDER BY numPosition LIMIT 1")), QStringList{"cTTD"});
        // 30 of the 33 schemes have a picture path made from their name. The other three are the
        // ones listed next, whose img is an empty text.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM SCHEME WHERE img = '/Image/Schemes/' || name || '.png'")), QStringLiteral("30"));
        QCOMPARE(column(QStringLiteral("SELECT scheme_id FROM SCHEME WHERE img = '' ORDER BY 1")), (QStringList{"38", "39", "40"}));

        // The columns that are NULL have to be turned into the word NULL first, or concat_ws()
        // would drop them and the positions would shift. The boolean columns are cast to text
        // because coalesce() needs both values to be of one type.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws(',', id, presision, maxTime, nominTime, maxInTime, maxInRepit, fullResult, "
                                       "ranges, backupDB, backupLog, log, autocrash, archiveday, openXls, saveOnExit, "
                                       "coalesce(createComment::text, 'NULL'), checkUpdate, periodUpdate, "
                                       "coalesce(lastUpdate, 'NULL'), coalesce(valueOfDefault::text, 'NULL')) FROM CONFIG")),
                 QStringLiteral("0,0.1,120,40,90,120,0,1,1,1,1,0,30,1,2,NULL,0,30,NULL,NULL"));
        // The casts turn the flags into 1 and 0. A row reads as id, name and eleven digits in the
        // order of the query: for role 3, 00110 is system read and print only, 11111 all five
        // calculation rights, and the last 0 no administrator.
        QCOMPARE(column(QStringLiteral("SELECT concat(Id, Name, IsSysCreate::int, IsSysEdit::int, IsSysRead::int, IsSysPrint::int, "
                                       "IsSysDelete::int, IsCalcCreate::int, IsCalcEdit::int, IsCalcRead::int, IsCalcPrint::int, "
                                       "IsCalcDelete::int, IsAdmin::int) FROM UsersRole ORDER BY Id")),
                 (QStringList{"1Администратор11111111111", "2Технолог ЦУС11111111110", "3Диспетчер ЦУС00110111110",
                              "4Технолог ПО11111111110", "5Диспетчер ПО00110111110"}));
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', sbs_id, name, bs_id) FROM SUBSTATION ORDER BY sbs_id")),
                 (QStringList{"2|Западная|1", "3|Восточная|1"}));
        QCOMPARE(scalar(QStringLiteral("SELECT id FROM STATION")), QStringLiteral("1"));
        // The seeded ids have gaps (8, 25, 28), so this also shows that the script's own ids were
        // kept and not replaced by numbers from the sequence.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', l_s_id, l_id, length, p_count, t_w_id) FROM LINESEGMENT ORDER BY l_s_id")),
                 (QStringList{"7|4|11.67|1|1", "8|4|20|1|2", "25|4|10|1|24", "28|5|15.7|1|13", "29|5|22.4|1|12",
                              "30|6|15.7|1|88", "31|6|22.4|1|5", "32|12|22.7|2|22"}));
        // Sorted by id and not by voltage, which is why 0.4 and 6 come after 500.
        QCOMPARE(column(QStringLiteral("SELECT name FROM VOLTAGE ORDER BY vlt_id")),
                 (QStringList{"10", "35", "110", "220", "330", "500", "0.4", "6", "150", "750", "1150"}));
        // VOLTAGE has 11 seeded rows, so this covers the whole table.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM VOLTAGE WHERE description = '-'")), QStringLiteral("11"));
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED WHERE w_s_id = 17")),
                 QStringLiteral("Ураган|12|32|90|61"));
        // The test databases carry the fixed test password.
        QVERIFY(CPassword::check(TestDb::adminPassword(), scalar(QStringLiteral("SELECT Password FROM Users"))));
    }

    // The sample network and the reference tables row by row, every text as
    // the user sees it (an empty img is empty text, not NULL).
    void referenceRows_data()
    {
        // A row is a query that folds each record into one text, plus the full list expected from
        // it. Every query needs its ORDER BY, as the server promises no order without one and the
        // lists are compared item by item.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("LINE") << QStringLiteral("SELECT concat_ws('|', l_id, name, sbs_id, sbs_id_2, vlt_id) FROM LINE ORDER BY l_id")
            << QStringList{"4|Восточная-Западная 220 кВ|3|0|5",
                           "5|Восточная-Северная 110 кВ|3|0|4",
                           "6|Восточная-Северная Трос|3|0|4",
                           "12|Западная-Южная 330 кВ|2|0|7"};
        // The ids jump from 4 to 9. Renumbered rows would fail here even with all the texts right.
        QTest::newRow("WINDSPEED") << QStringLiteral("SELECT concat_ws('|', w_s_id, name, ball, min, max, avg) FROM WINDSPEED ORDER BY w_s_id")
            << QStringList{"1|Штиль|0|0|0.2|0",
                           "2|Тихий ветер|1|0.3|1.5|1",
                           "3|Легкий ветер|2|1.6|3.3|2",
                           "4|Слабый ветер|3|3.4|5.4|5",
                           "9|Умеренный ветер|4|5.5|7.9|7",
                           "10|Свежий ветер|5|8|10|9",
                           "11|Сильный ветер|6|10.1|13.1|12",
                           "12|Крепкий ветер|7|13.2|17.1|15",
                           "13|Шторм|8|17.2|20.7|19",
                           "14|Сильный Шторм|9|20.8|24.4|23",
                           "15|Буря|10|24.5|28.5|27",
                           "16|Сильная буря|11|28.6|32|31",
                           "17|Ураган|12|32|90|61"};
        // These ids are what t_sc_id in SCHEME points to: 1 for direct current, 2 for alternating
        // current, 3 for the ground wire.
        QTest::newRow("TYPE_SCHEME") << QStringLiteral("SELECT concat_ws('|', t_sc_id, name) FROM TYPE_SCHEME ORDER BY t_sc_id")
            << QStringList{"1|Постоянный ток",
                           "2|Переменный ток",
                           "3|Трос"};
        // For schemes 38 to 40 the two bars in a row are the empty img. If img were NULL,
        // concat_ws() would leave the field out and only one bar would remain, so the test tells
        // the two apart.
        QTest::newRow("SCHEME") << QStringLiteral("SELECT concat_ws('|', scheme_id, name, description, img, t_sc_id, numPosition) FROM SCHEME ORDER BY scheme_id")
            << QStringList{"1|cF_F10|Фаза-фаза 1ВУ со стороны 1ПС|/Image/Schemes/cF_F10.png|1|3",
                           "2|cVstr|Встречное включение фаз|/Image/Schemes/cVstr.png|2|10",
                           "4|cF_F22|Фаза-фаза 2ВУ на 1ПС и 2ВУ на 2ПС|/Image/Schemes/cF_F22.png|1|9",
                           "5|cTZD|Трос-земля постоянный ток|/Image/Schemes/cTZD.png|3|2",
                           "6|cZmY|Однофазное КЗ с последовательным соединением трех фаз (змейка) на фазном напряжении|/Image/Schemes/cZmY.png|2|8",
                           "7|c2TZD|2 троса-земля постоянный ток|/Image/Schemes/c2TZD.png|3|3",
                           "8|cF_FZ10|Фаза-фаза с землей 1ВУ на 1ПС. Одна фаза шунтирована землей|/Image/Schemes/cF_FZ10.png|1|10",
                           "9|cF_F11|Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС|/Image/Schemes/cF_F11.png|1|5",
                           "10|cF_2F11|Фаза-2фазы 1ВУ на 1ПС и 1ВУ на 2ПС|/Image/Schemes/cF_2F11.png|1|8",
                           "11|cF_2FZ11|Фаза-2фазы с землей 1ВУ на 1ПС и 1ВУ на 2ПС. Две фазы шунтированы землей|/Image/Schemes/cF_2FZ11.png|1|14",
                           "12|cF_ZY|Однофазное КЗ (фаза-земля) на фазном напряжении|/Image/Schemes/cF_ZY.png|2|4",
                           "13|c3FKz|3-х фазное КЗ|/Image/Schemes/c3FKz.png|2|2",
                           "14|cF_F20|Фаза-фаза 2ВУ со стороны 1ПС|/Image/Schemes/cF_F20.png|1|4",
                           "15|c2TZW|2 троса-земля переменный ток (плавка на линейном напряжении)|/Image/Schemes/c2TZW.png|3|6",
                           "16|cZmD|Однофазное КЗ с последовательным соединением трех фаз (змейка) на линейном напряжении|/Image/Schemes/cZmD.png|2|9",
                           "17|cF_ZD|Однофазное КЗ (фаза-земля) на линейном напряжении|/Image/Schemes/cF_ZD.png|2|5",
                           "18|cF_Z10|Фаза-земля 1ВУ со стороны 1ПС|/Image/Schemes/cF_Z10.png|1|15",
                           "19|c3F_ZD|КЗ трех фаз на землю (3 фазы-земля) на линейном напряжении|/Image/Schemes/c3F_ZD.png|2|7",
                           "20|cF_2F22|Фаза-2фазы 2ВУ на 1ПС и 2ВУ на 2ПС|/Image/Schemes/cF_2F22.png|1|12",
                           "21|c2FKz|2-х фазное КЗ|/Image/Schemes/c2FKz.png|2|3",
                           "22|cF_2F10|Фаза-2фазы 1ВУ со стороны 1ПС|/Image/Schemes/cF_2F10.png|1|6",
                           "23|cTTW|Трос-трос переменный ток|/Image/Schemes/cTTW.png|3|4",
                           "24|c3F_ZY|КЗ трех фаз на землю (3 фазы-земля) на фазном напряжении|/Image/Schemes/c3F_ZY.png|2|6",
                           "25|cTZW|Трос-земля переменный ток (плавка на линейном напряжении)|/Image/Schemes/cTZW.png|3|5",
                           "26|cF_2F20|Фаза-2фазы 2ВУ со стороны 1ПС|/Image/Schemes/cF_2F20.png|1|7",
                           "27|cTTD|Трос-трос постоянный ток|/Image/Schemes/cTTD.png|3|1",
                           "28|cF_2FZ10|Фаза-2фазы с землей 1ВУ на 1ПС. Две фазы шунтированы землей|/Image/Schemes/cF_2FZ10.png|1|13",
                           "37|cF_FZ11|Фаза-фаза с землей 1ВУ на 1ПС и 1ВУ на 2ПС. Одна фаза шунтирована землей|/Image/Schemes/cF_FZ11.png|1|11",
                           "38|cAuto_DC|Автоматический выбор схемы плавки||1|1",
                           "39|cCombo_DC|Комбинированная плавка||1|2",
                           "40|cCombo_AC|Комбинированная плавка||2|1",
                           "41|cTZW_UF|Трос-земля переменный ток (плавка на фазном напряжении)|/Image/Schemes/cTZW_UF.png|3|7",
                           "42|c2TZW_UF|2 троса-земля переменный ток (плавка на фазном напряжении)|/Image/Schemes/c2TZW_UF.png|3|8"};
        // The query starts at id 2, so six of the seven rows are compared and the first is left
        // out.
        QTest::newRow("NomDoc") << QStringLiteral("SELECT concat_ws('|', id, discription, url) FROM NomDoc WHERE id > 1 ORDER BY id")
            << QStringList{"2|Правила устройства электроустановок по состоянию на 1 февраля 2008 года|PUE.pdf",
                           "3|РД 34.20.511 ч. 1 Методические указания по плавке гололеда переменным током|PD3420511ch1.doc",
                           "4|РД 34.20.511 ч. 2 Методические указания по плавке гололеда постоянным током|PD3420511ch2.doc",
                           "5|Приказ Минэнерго России от 19 декабря 2018 года N 1185 \"Об утверждении требований по плавке гололеда на проводах и грозозащитных тросах линий электропередачи|Prikaz_ME_1185.pdf",
                           "6|ГОСТ Р 59965-2021 (дата введения 2022-03-01) \"Национальный стандарт Российской Федерации \"Системы плавки гололёда на проводах и грозозащитных тросах линий электропередач|GOST 59965-2021.pdf",
                           "7|Справочно-техническая информация о грозотросах от заводов-изготовителей.xlsx|Справочно_техническая_информация_о_грозотросах_от_заводов_изготовителей.xlsx"};
        QTest::newRow("maps") << QStringLiteral("SELECT concat_ws('|', id, discription, urlmap) FROM maps ORDER BY id")
            << QStringList{"100|Районирование территории острова Сахалин по расчетному значению веса снегового покрова|1а.gif",
                           "101|Районирование территории горного Кавказа по толщине стенке гололёда|4а.gif",
                           "102|Районирование территории приморского края и острова Сахалин по толщине стенки гололёда|4б.gif",
                           "103|Районирование северной части европейской территории Российской федерации по толщине стенки гололёда на высоте 200 м|4в.gif",
                           "104|Районирование северной части европейской территории Российской федерации по толщине стенки гололёда на высоте 300 м|4г.gif",
                           "105|Районирование северной части европейской территории Российской федерации по толщине стенки гололёда на высоте 400 м|4д.gif",
                           "106|Районирование территории Российской федерации по толщине стенки гололёда|fullmap.gif"};
        // The last three fields are default, minimum and maximum, compared as they are seeded. A
        // default need not lie between its bounds: row 11 has 0 with bounds of 7 and 14.
        QTest::newRow("RANGES") << QStringLiteral("SELECT concat_ws('|', id, sname, parametr, defaultZnach, minZnach, maxZnach) FROM RANGES ORDER BY id")
            << QStringList{"1|Vv|Скорость ветра, м/с|5|0|32",
                           "2|Ang|Угол ветра, градус|45|0|180",
                           "3|Lgu|Длина гололедного участка, км|0|0|300",
                           "4|bg|Толщина стенки гололеда, см|1.5|0|4.5",
                           "5|gamma|Удельный вес гололеда, грамм/см3|0.9|0.01|0.9",
                           "6|T|Температура, оС|-5|-25|5",
                           "7|xSys1|Хсис1, Ом|0|0|2",
                           "8|xSys2|Хсис2, Ом|0|0|2",
                           "9|rSys1|Rсис1, Ом|0|0|2",
                           "10|rSys2|Rсис2, Ом|0|0|2",
                           "11|uLin1|Uлин1, кВ|0|7|14",
                           "12|uLin2|Uлин2, кВ|0|7|14",
                           "13|xReak1|Хреак1, Ом|0|0.1|1",
                           "14|xReak2|Xреак2, Ом|0|0.1|1",
                           "15|rZaz1|Rзаз1, Ом|0|0|15",
                           "16|rZaz2|Rзаз2, Ом|0|0|15",
                           "17|rUd|Rуд.зем., Ом/км|0|0|1",
                           "18|sAl|Сечение алюминия, мм2|0|35|1000",
                           "19|sMd|Сечение меди, мм2|0|10|400",
                           "20|sSt|Сечение стали, мм2|0|6|366",
                           "21|dprAl|Диаметр алюмин. провода, см|0|0.84|4.24",
                           "22|dprMd|Диаметр медного провода, см|0|0.36|2.25",
                           "23|mAl|Масса алюминия, кг/км |0|94|2769",
                           "24|mSt|Масса стали, кг/км|0|48|2650",
                           "25|r20Al|Активное сопротивление алюминия, ом/км|0|0.029|0.85",
                           "26|r20Md|Активное сопротивление меди, ом/км|0|0.047|1.82",
                           "27|betaAl|Температурный коэф. алюминия|0.00403|0|0",
                           "28|betaMd|Температурный коэф. меди|0.00396|0|0",
                           "29|betaSt|Температурный коэф. стали|0.006|0|0",
                           "30|Vot|Скорость от, м/с|0|0|32",
                           "31|Vdo|Скорость до, м/c|0|0|35",
                           "32|Vsr|Средняя скорость, м/с|5|0|35",
                           "33|lenghtLine|Протяжённость, км|0|0.001|300",
                           "34|nWires|Кол-во проводов в фазе|1|1|8",
                           "35|dSt|Диаметр стального провода, см|0|0.3|4.25",
                           "36|Lgu_pr|Длина гололедного участка, %|100|0|100"};

    }
    // Runs once per table on a database that is already built. Since whole lists are compared, a
    // missing, extra or changed record fails the row.
    void referenceRows()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(column(query), expected);
    }

    // Two ways to start the builder on a finished database: CheckBD_Version() sees version 102 and
    // leaves it alone, while Execution() runs the scripts regardless. The second way has to leave
    // the rows as they were, apart from TUNING.
    void secondBuildAddsNothing()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Read before either run, so that it can be compared after a builder with a different
        // password has done its work.
        const QString password = scalar(QStringLiteral("SELECT Password FROM Users"));
        const QMap<QString, int> before = counts();

        Recorder ui;
        CMigration builder(nullptr, &ui);
        builder.setAdminPassword(QStringLiteral("другой"));
        builder.CheckBD_Version(); // version 102: nothing at all
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(builder.refused().isEmpty());
        QCOMPARE(counts(), before);

        builder.Execution();
        QCOMPARE(ui.boxes, QStringList{rebuilt});
        QMap<QString, int> after = counts();
        // The script inserts its version row again, so TUNING goes from 1 to 2. The count is then
        // set back to 1 in the map, which lets one comparison cover the other tables.
        QCOMPARE(after.value("tuning"), 2); // only the ladder drops TUNING first
        after["tuning"] = 1;
        QCOMPARE(after, before);
        for (const QString &r : builder.refused())
            QVERIFY2(expectedRefusal(r, true), qPrintable(r));
        QCOMPARE(scalar(QStringLiteral("SELECT Password FROM Users")), password); // a present account keeps it
        // The same id as after a first build: running the scripts again must not move the next
        // free number.
        QCOMPARE(scalar(QStringLiteral("INSERT INTO VOLTAGE (name) VALUES ('1') RETURNING vlt_id")), QStringLiteral("16"));
    }

    // An upgrade replaces the shipped wire types and keeps what users entered. The test adds rows
    // of both kinds to a finished database, sets it back to version 101 and looks at what is left.
    void upgradeFrom101()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Count and names are taken before the extra rows go in, so they describe the shipped list
        // alone.
        const int shipped = count(QStringLiteral("TYPEWIRES"));
        const QStringList shippedNames = column(QStringLiteral("SELECT name FROM TYPEWIRES ORDER BY t_w_id"));
        // Only the version number is changed; it is what makes CheckBD_Version() do the upgrade
        // instead of returning at once.
        QVERIFY(exec(QStringLiteral("UPDATE TUNING SET db_version = '101'")));
        // The mark goes in first because the wire type below refers to it through mk_w_id.
        QVERIFY(exec(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (900, 'Ш', 'старая', 2)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TYPEWIRES (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                    "VALUES (999, 'старый тип', 900, 1, 1, 1, 1, 1, 1, 2)")));
        // No id is given, so the identity column hands out 1; that is the 1 in front of the name
        // in the check below.
        QVERIFY(exec(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                    "VALUES ('свой АС-50', 5, 50, 8, 135, 60, 0.96, 0.6, 2)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES (40, 'своя', 2, 3, 4)")));
        // Taken after the inserts, so it counts the user's rows and also wire type 999, which
        // makes TYPEWIRES one larger than shipped.
        const QMap<QString, int> before = counts();

        Recorder ui;
        CMigration builder(nullptr, &ui);
        builder.setAdminPassword(QStringLiteral("x"));
        builder.CheckBD_Version();
        QCOMPARE(ui.boxes, QStringList{rebuilt});
        QCOMPARE(column(QStringLiteral("SELECT db_version FROM TUNING")), QStringList{"102"});
        // Wire type 999 is gone and the shipped types are back, with the same names in the same
        // order of ids.
        QCOMPARE(count(QStringLiteral("TYPEWIRES")), shipped);
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES ORDER BY t_w_id")), shippedNames);
        QCOMPARE(column(QStringLiteral("SELECT concat(t_w_id, name) FROM TYPEWIRES_USER")), QStringList{"1свой АС-50"});
        QCOMPARE(scalar(QStringLiteral("SELECT name FROM LINE WHERE l_id = 40")), QStringLiteral("своя"));
        // The wire types are tied to their marks again.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = 'fk_typewires_markwires'")), QStringLiteral("1"));
        QMap<QString, int> after = counts();
        // TYPEWIRES loses exactly the one added row. Adding it back in the map makes the rest
        // comparable: all other tables keep their counts, including MARKWIRES with its extra mark
        // 900.
        QCOMPARE(after.value("typewires"), before.value("typewires") - 1);
        after["typewires"] += 1;
        QCOMPARE(after, before);
    }

    void upgradeFromOlder_data()
    {
        QTest::addColumn<QString>("tuning"); // SQL that leaves TUNING as the older database had it
        QTest::addColumn<QString>("img");    // img of scheme 1 afterwards
        // The expected img shows which steps ran. Without a TUNING table the version counts as 0
        // and the pictures are set anew.
        QTest::newRow("no TUNING (version 0)") << "DROP TABLE TUNING" << "/Image/Schemes/cF_F10.png";
        // A version that is not a number is handled like version 0, so this row expects the same
        // picture as the one above.
        QTest::newRow("unreadable version") << "UPDATE TUNING SET db_version = 'v1'" << "/Image/Schemes/cF_F10.png";
        // From version 1 on the pictures are left alone, so the text written by the test has to
        // survive.
        QTest::newRow("version 1") << "UPDATE TUNING SET db_version = '1'" << "old picture";
        QTest::newRow("version 100") << "UPDATE TUNING SET db_version = '100'" << "old picture";
    }
    // Turns a finished database back into an older one, upgrades it and checks both the steps that
    // must run and the one that must not.
    void upgradeFromOlder()
    {
        QFETCH(QString, tuning);
        QFETCH(QString, img);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(exec(tuning));
        // Gives all schemes a text that no script contains, so a rewritten img can be told from an
        // untouched one.
        QVERIFY(exec(QStringLiteral("UPDATE SCHEME SET img = 'old picture'")));
        // Only the row for version 100 has "100" in its SQL. In the other three the columns of
        // TASK are dropped first, so that the ladder has to add them; at version 100 they stay, as
        // that database would already have them.
        const bool ladderAddsColumns = !tuning.contains(QLatin1String("100"));
        if (ladderAddsColumns)
            QVERIFY(exec(QStringLiteral("ALTER TABLE TASK DROP COLUMN ParamSys1, DROP COLUMN ParamSys2, DROP COLUMN Interface")));

        Recorder ui;
        CMigration builder(nullptr, &ui);
        builder.CheckBD_Version();
        QCOMPARE(ui.boxes, QStringList{rebuilt});
        QCOMPARE(column(QStringLiteral("SELECT db_version FROM TUNING")), QStringList{"102"});
        QCOMPARE(scalar(QStringLiteral("SELECT img FROM SCHEME WHERE scheme_id = 1")), img);
        // Applies to the two rows where the pictures are set anew. Scheme 39 has no picture, so it
        // must end up with an empty text and not with a path made from its name.
        if (img.startsWith(QLatin1Char('/')))
            QCOMPARE(scalar(QStringLiteral("SELECT img FROM SCHEME WHERE scheme_id = 39")), QString(""));
        // The server stores unquoted names in lower case, and the catalogue is searched by that
        // spelling, although the statements above write ParamSys1.
        QCOMPARE(column(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = 'task' "
                                       "AND column_name IN ('paramsys1', 'paramsys2', 'interface') ORDER BY 1")),
                 (QStringList{"interface", "paramsys1", "paramsys2"}));
        // No password was given to this builder. The account that was already there has to be
        // enough, and it must be neither removed nor doubled.
        QCOMPARE(count(QStringLiteral("users")), 1);
    }

    void brokenScripts_data()
    {
        QTest::addColumn<bool>("ceMissing");
        QTest::addColumn<QString>("message");
        // The flag says which of the two scripts is missing; the message names the one that could
        // not be opened.
        QTest::newRow("first script") << true << "critical|Ошибка|Не удается открыть CE базу";
        QTest::newRow("second script") << false << "critical|Ошибка|Невозможно открыть Migration.sql";
    }
    // A missing script has to stop the upgrade before it changes anything: one error box, the same
    // rows and the same version as before.
    void brokenScripts()
    {
        QFETCH(bool, ceMissing);
        QFETCH(QString, message);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Without an older version CheckBD_Version() would have nothing to do and would never get
        // as far as the scripts.
        QVERIFY(exec(QStringLiteral("UPDATE TUNING SET db_version = '101'")));
        const QMap<QString, int> before = counts();
        const QString nowhere = dir.filePath(QStringLiteral("missing.sql"));

        Recorder ui;
        CMigration builder(nullptr, &ui);
        // Just one path is replaced; the other stays the script built into the program as a Qt
        // resource. That way the error can come only from the missing file.
        builder.setScripts(ceMissing ? nowhere : QStringLiteral(":/dbKalimar.sqlce"),
                           ceMissing ? QStringLiteral(":/Migration.sql") : nowhere);
        builder.CheckBD_Version();
        QCOMPARE(ui.boxes, QStringList{message});
        // The first script missing closes the connection; the second missing
        // leaves it open. Either way nothing was dropped.
        QCOMPARE(DataBase.IsOpen(), ceMissing ? 0 : 1);
        QString err;
        // The counts need an open connection, and in the first case the builder has closed it.
        // Opening it again here lets both cases go through the same checks.
        QCOMPARE(DataBase.Open(TestDb::host(), db.name(), TestDb::user(), QString(), TestDb::port(), err), 0);
        QCOMPARE(counts(), before);
        // Still 101, so a later start finds the upgrade still to be done.
        QCOMPARE(builder.Version(), 101);

        // Execution alone: the same, and no success reported.
        ui.boxes.clear();
        builder.Execution();
        QCOMPARE(ui.boxes, QStringList{message});
        QCOMPARE(DataBase.IsOpen(), ceMissing ? 0 : 1);
    }

    // Without a password the build succeeds but leaves Users empty, so no account with a blank or
    // guessed password comes into being. needsAdminPassword() has to stay true until an account
    // exists.
    void noPasswordNoAccount()
    {
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Recorder ui;
        CMigration builder(nullptr, &ui);
        // Asked while the database is still empty, before there is a Users table to look into.
        QVERIFY(builder.needsAdminPassword());
        builder.CheckBD_Version();
        QCOMPARE(ui.boxes, QStringList{rebuilt});
        QCOMPARE(count(QStringLiteral("Users")), 0);
        QVERIFY(builder.needsAdminPassword());
        // A later build with a password creates it, with the password set.
        builder.setAdminPassword(QStringLiteral("later"));
        // Execution() and not CheckBD_Version(): the database is at version 102 by now, and the
        // version check would return without running the step that creates the account.
        builder.Execution();
        QCOMPARE(count(QStringLiteral("Users")), 1);
        QVERIFY(!builder.needsAdminPassword());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Users WHERE Password IS NULL OR Password = ''")), QStringLiteral("0"));
        QVERIFY(CPassword::check(QStringLiteral("later"), scalar(QStringLiteral("SELECT Password FROM Users"))));
    }

    void seedInserts_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("check"); // a query that must give "1" afterwards
        // Each row sends one INSERT as the scripts write it and names the outcome: present,
        // inserted or refused. What makes a record present depends on the table, and the rows
        // below show that rule table by table.
        QTest::newRow("present by name") << "INSERT INTO VOLTAGE (vlt_id,name,description) VALUES (2,N'10',N'-');"
                                         << int(CDataBase::SeedPresent) << "SELECT count(*) FROM VOLTAGE WHERE name = '10'";
        // Id 50 is free, but the name is taken, and for VOLTAGE the name decides. The statement is
        // skipped and the 10 is not stored twice.
        QTest::newRow("same name, other id") << "INSERT INTO VOLTAGE (vlt_id,name,description) VALUES (50,N'10',N'x');"
                                             << int(CDataBase::SeedPresent) << "SELECT count(*) FROM VOLTAGE WHERE name = '10'";
        QTest::newRow("new name") << "INSERT INTO VOLTAGE (vlt_id,name,description) VALUES (50,N'20',N'x');"
                                  << int(CDataBase::SeedInserted) << "SELECT count(*) FROM VOLTAGE WHERE vlt_id = 50";
        // The opposite case: the name is new, so the insert is sent, and the server refuses it
        // because id 2 is in use. The old row stays the only one with that id.
        QTest::newRow("new name, taken id") << "INSERT INTO VOLTAGE (vlt_id,name,description) VALUES (2,N'20',N'x');"
                                            << int(CDataBase::SeedRefused) << "SELECT count(*) FROM VOLTAGE WHERE vlt_id = 2";
        // In beta_table the name alone is not enough; the value counts too. Both texts hold a
        // separator inside the quotes (1;2 and 0,0041), so cutting the statement at each comma or
        // semicolon would give wrong values.
        QTest::newRow("beta: same name, other value") << "INSERT INTO beta_table (id,name,val) VALUES (7,N'1;2',N'0,0041');"
                                                      << int(CDataBase::SeedInserted) << "SELECT count(*) FROM beta_table WHERE val = '0,0041'";
        QTest::newRow("beta: comma value present") << "INSERT INTO beta_table (id,name,val) VALUES (8,N'1;2',N'0,0041');"
                                                   << int(CDataBase::SeedPresent) << "SELECT count(*) FROM beta_table WHERE val = '0,0041'";
        QTest::newRow("markwire with NULL description") << "INSERT INTO MARKWIRES (mk_w_id,name,description,c_w_id) VALUES (70,N'Н',NULL,4);"
                                                        << int(CDataBase::SeedInserted) << "SELECT count(*) FROM MARKWIRES WHERE name = 'Н'";
        // In SQL, NULL = NULL is not true, so a plain comparison of the descriptions would never
        // find the mark again. The row inserted beforehand has to be recognised all the same.
        QTest::newRow("markwire with NULL again") << "INSERT INTO MARKWIRES (mk_w_id,name,description,c_w_id) VALUES (71,N'Н',NULL,4);"
                                                  << int(CDataBase::SeedPresent) << "SELECT count(*) FROM MARKWIRES WHERE name = 'Н'";
        QTest::newRow("line present by name and substation")
            << "INSERT INTO LINE (l_id,name,sbs_id,sbs_id_2,vlt_id) VALUES (60,N'Восточная-Западная 220 кВ',3,0,5);"
            << int(CDataBase::SeedPresent) << "SELECT count(*) FROM LINE WHERE name = 'Восточная-Западная 220 кВ'";
        QTest::newRow("segment present by name and length")
            << "INSERT INTO LINESEGMENT (l_s_id,name,l_id,length,p_count,t_w_id) VALUES (61,N'Восточная-Завод',5,11.67,1,1);"
            << int(CDataBase::SeedPresent) << "SELECT count(*) FROM LINESEGMENT WHERE name = 'Восточная-Завод'";
        // For NomDoc the id decides. The url check proves that the stored record was kept and not
        // overwritten with the new texts.
        QTest::newRow("nomdoc present by id") << "INSERT INTO NomDoc (id,discription,url) VALUES (3,N'другое',N'x');"
                                              << int(CDataBase::SeedPresent) << "SELECT count(*) FROM NomDoc WHERE id = 3 AND url <> 'x'";
        // The built database has one row in TUNING, so after the insert there are two and the
        // query gives 2 - 1 = 1.
        QTest::newRow("unlisted table always runs") << "INSERT INTO TUNING (db_version) VALUES ('102');"
                                                    << int(CDataBase::SeedInserted) << "SELECT count(*) - 1 FROM TUNING";
        // The bare hex number in the statement has to end up in img as text, digits and 0x
        // included.
        QTest::newRow("scheme picture as hex")
            << "INSERT INTO SCHEME (scheme_id,name,description,img,t_sc_id,numPosition) VALUES (80,N'cNew',N'новая',0x89504E47,1,20);"
            << int(CDataBase::SeedInserted) << "SELECT count(*) FROM SCHEME WHERE img = '0x89504E47'";
    }
    // Calls InsertNewData() directly, without the builder, so that its return value can be checked
    // along with the table.
    void seedInserts()
    {
        QFETCH(QString, statement);
        QFETCH(int, result);
        QFETCH(QString, check);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Rows that the cases before this one in a real build would have left.
        QVERIFY(exec(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (9, '1;2', '0,0041')")) || true);
        // This row needs the value to be absent, so the record with id 9 is taken out again. The
        // row for the present comma value relies on it staying.
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("beta: same")))
            QVERIFY(exec(QStringLiteral("DELETE FROM beta_table WHERE id = 9")));
        // Puts in the mark that the statement then repeats under another id. Each data row has its
        // own database, so nothing is left over from the row before.
        if (QString(QTest::currentDataTag()) == QLatin1String("markwire with NULL again"))
            QVERIFY(exec(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (70, 'Н', NULL, 4)")));
        QString err;
        QCOMPARE(DataBase.InsertNewData(statement, &err), result);
        // A reason is given exactly when the server refused. A record skipped as present is not an
        // error and leaves the text empty.
        QCOMPARE(err.isEmpty(), result != CDataBase::SeedRefused);
        QCOMPARE(scalar(check), QStringLiteral("1"));
    }

    // IsTableEmpty() gives 0 only for a table it could read and that has rows. The 1 stands for an
    // empty table and also for a name it does not accept or cannot read.
    void tableNamesChecked()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("VOLTAGE")), 0);
        // The name may carry the schema in front, as the COPY lines of the script write it.
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("public.voltage")), 0);
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("task")), 1);
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("public._voltage")), 1); // cannot be read: no such table
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("pg_database")), 1);      // not the program's: never read
        QCOMPARE(DataBase.IsTableEmpty(QStringLiteral("VOLTAGE; DROP TABLE LINE")), 1);
        // The four seeded lines are still there, so the second statement inside the name above was
        // not run.
        QCOMPARE(count(QStringLiteral("LINE")), 4);
    }

    // Reading the first script: encodings, line ends, the dropped lines, the
    // statements that go on after a ";" followed by blanks, and bulk blocks.
    void scriptReading_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("eol");
        QTest::newRow("UTF-16LE with mark, CRLF") << "UTF-16LE" << true << "\r\n";
        QTest::newRow("UTF-16LE with mark, LF") << "UTF-16LE" << true << "\n";
        QTest::newRow("Windows-1251 without mark") << "Windows-1251" << false << "\r\n";
    }
    // Feeds the builder two small scripts written for this test and checks how each kind of line
    // and block was taken. The database starts with only two helper tables, one with a row and one
    // without.
    void scriptReading()
    {
        QFETCH(QString, codec);
        QFETCH(bool, bom);
        QFETCH(QString, eol);
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(exec(QStringLiteral("CREATE TABLE _windspeed (w_s_id int, name varchar(256), ball int, min float, max float, avg float)")));
        // This single row decides how the block for _windspeed is handled: a table with rows is
        // merged record by record, while the empty _voltage gets a plain COPY.
        QVERIFY(exec(QStringLiteral("INSERT INTO _windspeed VALUES (1, 'Штиль', 0, 0, 0.2, 0)")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE _voltage (vlt_id int, name varchar(10), description varchar(350))")));
        // One entry is one line of the script. Row 1 of VOLTAGE is inserted twice and must be
        // stored once. The order matters: the last INSERT comes after all the blocks, so it is
        // stored only if each block was read up to its end mark and none of its data was taken for
        // SQL.
        const QStringList ce = {
            "-- the script's comment",
            "CREATE TABLE [VOLTAGE] (",
            "  [vlt_id] int IDENTITY (3,1) NOT NULL",
            ", [name] nvarchar(10) NOT NULL",
            ", [offset] int NULL",                      // "set" inside: dropped
            ", [description] nvarchar(350) NULL",
            ");",
            "GO",
            "SET IDENTITY_INSERT [VOLTAGE] ON;",
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (1,N'Десять',N'-');",
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (1,N'Десять',N'-');",
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (2,N'x',N'a'); ", // blank after ";": goes on
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (3,N'y',N'b');",
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (4,",
            "-5,",                                      // dropped in the middle of a statement
            "N'z',N'c');",
            "SET IDENTITY_INSERT [VOLTAGE] OFF;",
            "COPY public._voltage (vlt_id, name, description) FROM stdin;",
            "5\t110\tкВ",
            "6\t220\t\\N",
            "\\.",
            "COPY public._windspeed (w_s_id, name, ball, min, max, avg) FROM stdin;",
            "7\tШтиль\t0\t0\t0.2\t0",
            "8\tБуря\t10\t24.5\t28.5\t27",
            "\\.",
            "COPY VOLTAGE (vlt_id, name, description) FROM stdin;", // has rows, no merge rule: consumed
            "77\tнет\t-",
            "\\.",
            "COPY public.users (Id) FROM stdin;",      // not mergeable, table unknown here: consumed
            "1",
            "\\.",
            "COPY pg_database (datname) FROM stdin;",  // not the program's table: never sent
            "evil",
            "\\.",
            "INSERT INTO [VOLTAGE] ([vlt_id],[name],[description]) VALUES (9,N'после',N'блоков');",
        };
        // The smallest second script that does its job: it creates TUNING and writes the version,
        // which the last check reads to prove that this script ran as well.
        const QStringList migration = {"CREATE TABLE TUNING (", "    id int GENERATED ALWAYS AS IDENTITY NOT NULL,",
                                       "    db_version varchar(100) NOT NULL", ");",
                                       "INSERT INTO TUNING (db_version) VALUES ('102');"};
        // The temporary byte array behind constData() lives until the call returns, so the pointer
        // stays valid while the file is written.
        const QString cePath = writeScript(QStringLiteral("ce.sqlce"), ce.join(eol) + eol, codec.toLatin1().constData(), bom);
        // The second script is UTF-8 with a mark in all three rows; only its line ends vary with
        // the data.
        const QString migPath = writeScript(QStringLiteral("m.sql"), migration.join(eol) + eol, "UTF-8", true);

        Recorder ui;
        CMigration builder(nullptr, &ui);
        builder.setScripts(cePath, migPath);
        builder.Execution();
        // The refused statement makes the build a failure, told with the
        // server's reason; the run went on all the same.
        QCOMPARE(ui.boxes, QStringList{QStringLiteral("critical|Ошибка|Не удалось построить базу данных: ERROR:  cannot "
                                                      "insert multiple commands into a prepared statement")});
        QVERIFY(builder.failed());
        // The column offset is missing because its line was dropped for the "set" inside the word.
        // The columns around it are there in their original order.
        QCOMPARE(column(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = 'voltage' ORDER BY ordinal_position")),
                 (QStringList{"vlt_id", "name", "description"}));
        // The statement with the blank after ";" swallowed the next INSERT
        // into one text, which the server refused.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', vlt_id, name, description) FROM VOLTAGE ORDER BY 1")),
                 (QStringList{"1|Десять|-", "4|z|c", "9|после|блоков"}));
        // Two entries: the joined INSERT, and the COPY for a table that does not exist here. The
        // blocks for VOLTAGE and pg_database are passed over without an entry.
        QCOMPARE(builder.refused().size(), 2);
        QVERIFY2(builder.refused().first().startsWith(QLatin1String("INSERT INTO VOLTAGE (vlt_id,name,description) VALUES (2,N'x',N'a'); ")),
                 qPrintable(builder.refused().first()));
        // A block for a table that is not there is consumed, and refused for
        // that reason (the server's first line, not the statement it quotes).
        QCOMPARE(builder.refused().last(), QStringLiteral("COPY public.users (Id) FROM stdin; -- ERROR:  relation "
                                                          "\"public.users\" does not exist"));
        // COPY into the empty table, merge into the one with rows.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', vlt_id, name, coalesce(description, 'NULL')) FROM _voltage ORDER BY 1")),
                 (QStringList{"5|110|кВ", "6|220|NULL"}));
        // The calm wind with id 7 in the block is recognised by its name and not added again. The
        // storm comes with id 8 but is stored as 2, the number after the row already there.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', w_s_id, name, ball, max) FROM _windspeed ORDER BY 1")),
                 (QStringList{"1|Штиль|0|0.2", "2|Буря|10|28.5"}));
        // The second script ran to its end although a statement of the first one was refused.
        QCOMPARE(scalar(QStringLiteral("SELECT db_version FROM TUNING")), QStringLiteral("102"));
    }
};

// Starts the tests with a core application and no GUI, so no display is needed. The generated file
// below holds the code for Q_OBJECT and has to follow the class, since the class is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestMigration)
#include "test_migration.moc"
