#include "database/cdatabase.h"
#include "tests/support/silentproxy.h"
#include "tests/support/testdb.h"

#include <QtTest>

#include <limits>

using TestDb::scalar;

class TestDatabase : public QObject
{
    Q_OBJECT

    static void endSession() { QVERIFY(TestDb::endSession()); }

    // The copy into Log that the copy tests make, inside the open transaction.
    static void copyLog(QTextStream &in)
    {
        DataBase.CopyDataFromFile(&in, QStringLiteral("COPY Log (Date, Thread, Level, Logger, Message) FROM stdin;"));
    }

    // copyLog of one row and the copy's end, from `rows` (opened here).
    static void copyOneLogRow(QBuffer &rows)
    {
        rows.setData("2024-01-01 00:00:00\t1\tINFO\tprobe\tcopied\n\\.\n");
        QVERIFY(rows.open(QIODevice::ReadOnly));
        QTextStream in(&rows);
        copyLog(in);
    }

private slots:
    void emptyStatementSendsNothing()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err = QStringLiteral("untouched");
        QCOMPARE(DataBase.SendSqlQuery(QString(), {}, err), -1);
        QCOMPARE(DataBase.SendSqlQuery(QLatin1String(""), {QStringLiteral("x")}, err), -1);
        QCOMPARE(err, QStringLiteral("untouched"));
        pg_result *res = reinterpret_cast<pg_result *>(0x1);
        QCOMPARE(DataBase.Read(QString(), {}, res), -1);
        QCOMPARE(res, reinterpret_cast<pg_result *>(0x1));
    }

    void withoutConnection()
    {
        DataBase.Close();
        QCOMPARE(DataBase.IsOpen(), 0);
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 1"), {}, res), -1);
        QVERIFY(res == nullptr);
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("DELETE FROM probe"), {}, err), int(PGRES_FATAL_ERROR));
        QVERIFY(!err.isEmpty());
        CDataBase::Clear(res); // none: does nothing
        QVERIFY(res == nullptr);
    }

    void statusesOfStatements()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err = QStringLiteral("stale");
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ($1)"), {QStringLiteral("a")}, err), 1);
        QCOMPARE(err, QStringLiteral("stale")); // success leaves the text alone
        // A query sent as a statement is "rows returned", not completed, with an empty message.
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("SELECT * FROM probe"), {}, err), int(PGRES_TUPLES_OK));
        QCOMPARE(err, QString());
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO nowhere VALUES (1)"), {}, err), int(PGRES_FATAL_ERROR));
        QVERIFY2(err.contains(QStringLiteral("nowhere")), qPrintable(err));
        const QString failure = err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("DELETE FROM probe WHERE id = -1"), {}, err), 1);
        QCOMPARE(err, failure); // never cleared

        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM nowhere"), {}, res), 0);
        QVERIFY(res != nullptr); // the failed result is the caller's to clear
        CDataBase::Clear(res);
        QVERIFY(res == nullptr);
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM probe WHERE id < 0"), {}, res), 0);
        CDataBase::Clear(res);

        // INSERT ... RETURNING comes back through Read.
        QCOMPARE(DataBase.Read(QStringLiteral("INSERT INTO probe (name) VALUES ($1) RETURNING id"), {QStringLiteral("b")}, res), 1);
        QCOMPARE(CDataBase::CellInt(res, 0, 0), 2);
        CDataBase::Clear(res);
    }

    void openTwiceAndReopenAfterFailure()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        // Already connected: the arguments are ignored.
        QCOMPARE(DataBase.Open(QStringLiteral("no-such-host.invalid"), QStringLiteral("x"), QStringLiteral("y"), QString(),
                               QStringLiteral("1"), err), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT current_database()")), db.name());

        DataBase.Close();
        QCOMPARE(DataBase.Open(TestDb::host(), QStringLiteral("no_such_database"), TestDb::user(), QString(),
                               TestDb::port(), err), -1);
        QVERIFY2(err.contains(QStringLiteral("no_such_database")), qPrintable(err));
        QCOMPARE(DataBase.IsOpen(), 0);
        QVERIFY(DataBase.Connection() == nullptr);
        err.clear();
        QCOMPARE(DataBase.Open(TestDb::host(), db.name(), TestDb::user(), QString(), TestDb::port(), err), 0);
        QCOMPARE(DataBase.IsOpen(), 1);
    }

    void valuesTravelVerbatim_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"x\" '' \\");
        QTest::newRow("semicolon") << QStringLiteral("a; DROP TABLE probe; --");
        QTest::newRow("marker") << QStringLiteral("%1 %2 $1 ?");
        QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\t");
        QTest::newRow("cyrillic") << QStringLiteral("ВЛ 110 кВ «Южная» — Xреак2 м/c ");
        QTest::newRow("empty") << QStringLiteral("");
    }

    void valuesTravelVerbatim()
    {
        QFETCH(QString, value);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ($1)"), {value}, err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT name FROM probe WHERE name = $1"), {value}), value);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe WHERE name IS NULL")), QStringLiteral("0"));
    }

    void nullTextIsSqlNull()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name, val) VALUES ($1, $2)"),
                                       {QString(), QStringLiteral("2.5")}, err), 1);
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT name, val, name IS NULL FROM probe"), res), 1);
        QCOMPARE(CDataBase::Cell(res, 0, 0), QString(""));
        QCOMPARE(CDataBase::CellDouble(res, 0, 1), 2.5);
        QCOMPARE(CDataBase::Cell(res, 0, 2), QStringLiteral("t"));
        QCOMPARE(CDataBase::CellInt(res, 0, 0), 0); // empty cell reads 0
        QCOMPARE(CDataBase::Cell(res, 5, 0), QString()); // outside the result
        CDataBase::Clear(res);
    }

    // Integer cells: numbers of the int range read as written, anything else
    // (outside the range, not a number) as 0; a text cell with blanks
    // around a number reads the number.
    void integerCells()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        struct Case
        {
            QString text;
            int asInt;
            qint64 asInt64;
        };
        const QList<Case> cases = {
            {"0", 0, 0},
            {"7", 7, 7},
            {"-7", -7, -7},
            {"+7", 7, 7},
            {"007", 7, 7},
            {"2147483647", 2147483647, 2147483647},
            {"-2147483648", -2147483647 - 1, -2147483648LL},
            {"2147483648", 0, 2147483648LL},
            {"-2147483649", 0, -2147483649LL},
            {"9223372036854775807", 0, std::numeric_limits<qint64>::max()},
            {"-9223372036854775808", 0, std::numeric_limits<qint64>::min()},
            {"9223372036854775808", 0, 0},
            {"99999999999999999999", 0, 0},
            {" 12", 12, 12},
            {"12 ", 12, 12},
            {"12a", 0, 0},
            {"-", 0, 0},
            {"+", 0, 0},
            {"", 0, 0},
            {"1.5", 0, 0},
            {"١٢", 0, 0},
        };
        QStringList values, params;
        for (const Case &c : cases) {
            params << c.text;
            values << QStringLiteral("($%1::text)").arg(params.size());
        }
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM (VALUES %1) AS v").arg(values.join(QLatin1Char(','))),
                               params, res),
                 int(cases.size()));
        for (int r = 0; r < cases.size(); ++r) {
            QVERIFY2(CDataBase::CellInt(res, r, 0) == cases[r].asInt, qPrintable(cases[r].text));
            QVERIFY2(CDataBase::CellInt64(res, r, 0) == cases[r].asInt64, qPrintable(cases[r].text));
        }
        CDataBase::Clear(res);
    }

    // Cells read as shared texts read as each cell does; equal cells give
    // one string, NULL the empty text.
    void sharedCells()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM (VALUES ('ВЛ 1-1'), ('ВЛ 1-2'), ('ВЛ 1-1'), (''), "
                                              "(NULL), ('ВЛ 1-1 ')) AS v"),
                               res),
                 6);
        CDataBase::SharedCells shared;
        QStringList read;
        for (int r = 0; r < 6; ++r) {
            read << shared(res, r, 0);
            QCOMPARE(read.last(), CDataBase::Cell(res, r, 0));
        }
        QCOMPARE(read.at(2).constData(), read.at(0).constData());
        QVERIFY(read.at(1).constData() != read.at(0).constData());
        QCOMPARE(read.at(4), QString());
        QCOMPARE(shared(res, 6, 0), QString());
        CDataBase::Clear(res);
    }

    // A double precision column can hold NaN and infinities; none reaches the
    // program. The reasons of a failed query are told apart.
    void nonFiniteCellsReadZeroAndFailuresTellWhy()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 'NaN'::float8, 'Infinity'::float8, '-Infinity'::float8, "
                                              "'1e308'::float8, '-2.5'::float8"),
                               res),
                 1);
        const double expected[] = {0, 0, 0, 1e308, -2.5};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(CDataBase::CellDouble(res, 0, c), expected[c]);
        QCOMPARE(DataBase.ReadError(res), QString());
        QCOMPARE(CDataBase::ErrorCode(res), QString());
        CDataBase::Clear(res);

        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM no_such_table"), res), 0);
        QCOMPARE(CDataBase::ErrorCode(res), QStringLiteral("42P01"));
        QVERIFY(DataBase.ReadError(res).contains(QStringLiteral("no_such_table")));
        CDataBase::Clear(res);

        DataBase.Close();
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 1"), res), -1);
        QCOMPARE(DataBase.ReadError(nullptr), QStringLiteral("Нет соединения с базой данных"));
    }

    void clientEncodingIsUtf8()
    {
        // Even when the environment asks libpq for another client encoding.
        qputenv("PGCLIENTENCODING", "WIN1251");
        TestDb::Scope db(QStringLiteral("log.sql"));
        qunsetenv("PGCLIENTENCODING");
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(scalar(QStringLiteral("SHOW client_encoding")), QStringLiteral("UTF8"));
        QCOMPARE(scalar(QStringLiteral("SELECT $1::text"), {QStringLiteral("Ёжик ✓")}), QStringLiteral("Ёжик ✓"));
    }

    // A server that does not answer holds a connect (the login, a
    // reconnect) for seconds, not for the system's minutes.
    void connectTimeoutIsBounded()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString timeout;
        PQconninfoOption *options = PQconninfo(DataBase.Connection());
        for (PQconninfoOption *o = options; o && o->keyword; ++o)
            if (qstrcmp(o->keyword, "connect_timeout") == 0)
                timeout = QString::fromLatin1(o->val);
        PQconninfoFree(options);
        QCOMPARE(timeout, QStringLiteral("10"));
    }

    // The session is ended under the program (a restarted server, an
    // administrator): a read is repeated on a new connection, a change is
    // not, and neither is told through the handler.
    void lostConnectionIsReconnected()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QStringList told;
        DataBase.setConnectionLostHandler([&told](const QString &text) { told << text; });

        endSession();
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 'read again'"), {}, res), 1);
        QCOMPARE(CDataBase::Cell(res, 0, 0), QStringLiteral("read again"));
        CDataBase::Clear(res);

        endSession();
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('x')"), {}, err),
                 int(PGRES_FATAL_ERROR));
        QVERIFY2(err.startsWith(QStringLiteral("Нет соединения с базой данных: ")) && err.size() > 32, qPrintable(err));
        // Not repeated: the change may have been done before the loss.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));
        QCOMPARE(DataBase.IsOpen(), 1);

        // An INSERT that returns rows is a change too.
        endSession();
        QCOMPARE(DataBase.Read(QStringLiteral("INSERT INTO probe (name) VALUES ('y') RETURNING id"), {}, res), 0);
        QVERIFY(DataBase.ReadError(res).startsWith(QStringLiteral("Нет соединения с базой данных: ")));
        CDataBase::Clear(res);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));

        // A transaction is opened on the new connection.
        endSession();
        {
            CTransaction t;
            QVERIFY2(t.ok(), qPrintable(t.error()));
            QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('z')"), {}, err), 1);
            QVERIFY(t.commit());
        }
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',') FROM probe")), QStringLiteral("z"));
        QCOMPARE(told, QStringList());
        DataBase.setConnectionLostHandler(nullptr);
    }

    // No reconnect is possible: the read fails with the reason and is told
    // once per failed read; it never reads as an empty result.
    void unreachableServerIsNoEmptyResult()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::run(QStringLiteral("INSERT INTO probe (name) VALUES ('there')"));
        QStringList told;
        DataBase.setConnectionLostHandler([&told](const QString &text) { told << text; });
        const int losses = DataBase.connectionLosses();
        QVERIFY(TestDb::allowConnections(db.name(), false));
        endSession();

        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT name FROM probe"), {}, res), 0);
        const QString why = DataBase.ReadError(res);
        CDataBase::Clear(res);
        QVERIFY2(why.startsWith(QStringLiteral("Нет соединения с базой данных: ")) &&
                     why.contains(QStringLiteral("not currently accepting connections")),
                 qPrintable(why));
        QCOMPARE(told, QStringList{why});
        QVERIFY(DataBase.connectionLosses() > losses);
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT name FROM probe"), {}, res), 0);
        QVERIFY(!DataBase.ReadError(res).isEmpty());
        CDataBase::Clear(res);
        QCOMPARE(told.size(), 2);

        QVERIFY(TestDb::allowConnections(db.name(), true));
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT name FROM probe"), {}, res), 1);
        QCOMPARE(CDataBase::Cell(res, 0, 0), QStringLiteral("there"));
        CDataBase::Clear(res);
        QCOMPARE(told.size(), 2);
        DataBase.setConnectionLostHandler(nullptr);
    }

    // The connection is lost in the middle of a transaction: the server has
    // dropped what it did, and nothing of the rest goes to the new
    // connection (no half of a change is written); the commit fails with
    // the reason and the next statement finds a new connection.
    void transactionBrokenByALostConnectionIsNotRetried()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QStringList told;
        DataBase.setConnectionLostHandler([&told](const QString &text) { told << text; });
        const QString insert = QStringLiteral("INSERT INTO probe (name) VALUES ($1)");
        QString err;
        {
            CTransaction t;
            QVERIFY(t.ok());
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("before")}, err), 1);
            {
                CTransaction inner;
                QVERIFY(inner.ok());
                endSession();
                QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("lost")}, err) != 1);
                QVERIFY2(err.startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(err));
            }
            // Rolled back to the savepoint, the outer level would go on as if
            // the statement had failed alone: it must not.
            err.clear();
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("after")}, err) != 1);
            QVERIFY(err.startsWith(QStringLiteral("Нет соединения с базой данных: ")));
            pg_result *res = nullptr;
            QCOMPARE(DataBase.Read(QStringLiteral("SELECT 1"), {}, res), 0);
            CDataBase::Clear(res);
            QVERIFY(!t.commit());
            QVERIFY2(t.error().startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(t.error()));
        }
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // Told by the transaction's owner, as every refused change.
        QCOMPARE(told, QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));
        QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("next")}, err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',') FROM probe")), QStringLiteral("next"));
        DataBase.setConnectionLostHandler(nullptr);
    }

    // The same without an inner level: the later write is not made on the
    // new connection and the commit fails.
    void oneLevelTransactionBrokenByALostConnection()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString insert = QStringLiteral("INSERT INTO probe (name) VALUES ($1)");
        QString err;
        {
            CTransaction t;
            QVERIFY(t.ok());
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("before")}, err), 1);
            endSession();
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("lost")}, err) != 1);
            QVERIFY2(err.startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(err));
            err.clear();
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("after")}, err) != 1);
            QVERIFY2(err.startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(err));
            QVERIFY(!t.commit());
            QVERIFY2(t.error().startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(t.error()));
        }
        QCOMPARE(DataBase.TransactionDepth(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));
    }

    // A server that stops answering (its host hangs, the network drops
    // packets): a read and a write of a transaction each give up after the
    // bound with the reason, and so does the reconnect; nothing of the
    // transactions is written, the windows could repaint meanwhile, and once
    // the server answers again the next statement works.
    void silentServerIsGivenUpAfterTheBound()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        QStringList told, waits;
        DataBase.setConnectionLostHandler([&told](const QString &text) { told << text; });
        DataBase.setWaitHandler([&waits](bool on) {
            if (waits.isEmpty() || waits.last() != QLatin1String(on ? "waiting" : "done"))
                waits << QLatin1String(on ? "waiting" : "done");
        });
        struct Restore
        {
            ~Restore()
            {
                DataBase.setWaitHandler(nullptr);
                DataBase.setConnectionLostHandler(nullptr);
            }
        } restore;
        const QString silent = QStringLiteral("Нет соединения с базой данных: сервер не ответил за 1 с");
        const QString insert = QStringLiteral("INSERT INTO probe (name) VALUES ($1)");
        const auto unanswered = [&proxy] { return proxy.frozen() && !proxy.thawedByWatch(); };
        pg_result *res = nullptr;

        {
            CTransaction t;
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("before")}, err), 1);
            proxy.freeze();
            QCOMPARE(DataBase.Read(QStringLiteral("SELECT count(*) FROM probe"), {}, res), 0);
            QVERIFY2(unanswered(), "the read waited until the server answered again");
            QCOMPARE(DataBase.ReadError(res), silent);
            CDataBase::Clear(res);
            QCOMPARE(waits, QStringList({"waiting", "done"}));
            // Nothing more of it is sent, and it is not committed.
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("after")}, err) != 1);
            QCOMPARE(err, silent);
            QVERIFY(!t.commit());
            QCOMPARE(t.error(), silent);
        }
        // A read outside a transaction tries one reconnect, which the
        // silent server does not answer either.
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT count(*) FROM probe"), {}, res), 0);
        QVERIFY2(unanswered(), "the reconnect waited until the server answered again");
        QCOMPARE(DataBase.ReadError(res), silent);
        CDataBase::Clear(res);
        QCOMPARE(told, QStringList{silent});

        proxy.thaw();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));
        {
            CTransaction t;
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("before")}, err), 1);
            proxy.freeze();
            err.clear();
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("lost")}, err) != 1);
            QVERIFY2(unanswered(), "the write waited until the server answered again");
            QCOMPARE(err, silent);
            QVERIFY(!t.commit());
        }
        proxy.thaw();
        QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("next")}, err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',') FROM probe")), QStringLiteral("next"));
        QCOMPARE(told.size(), 1);
    }

    // A copy whose end the server does not answer gives up after the bound
    // as a statement does, and the transaction it is part of fails; once the
    // server answers again the next statement works.
    void silentServerDuringACopyIsGivenUp()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        // The server falls silent once the copy has begun: when its rows are
        // first read.
        class FreezingBuffer : public QBuffer
        {
        public:
            explicit FreezingBuffer(SilentProxy *proxy) : proxy(proxy) {}

        protected:
            qint64 readData(char *data, qint64 size) override
            {
                proxy->freeze();
                return QBuffer::readData(data, size);
            }

        private:
            SilentProxy *proxy;
        } rows(&proxy);
        {
            CTransaction t;
            QVERIFY(t.ok());
            copyOneLogRow(rows);
            QVERIFY2(proxy.frozen() && !proxy.thawedByWatch(), "the copy waited until the server answered again");
            QVERIFY(!t.commit());
        }
        proxy.thaw();
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('next')"), err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Log")), QStringLiteral("0"));
    }

    // The session asks the server to bound its own work a little under the
    // answer bound, whatever changed the bound or the session since.
    void serverBoundsFollowTheAnswerBound()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE later (id int UNIQUE DEFERRABLE INITIALLY DEFERRED)")));
        // What the session holds, asked of the server (each SHOW is itself
        // sent with the bounds the program believes are set).
        const auto bounds = [] {
            return scalar(QStringLiteral("SHOW statement_timeout")) + QLatin1Char(' ')
                   + scalar(QStringLiteral("SHOW lock_timeout"));
        };
        QCOMPARE(bounds(), QStringLiteral("28s 27s"));
        TestDb::AnswerBound lowered(2);
        const QString usual = QStringLiteral("1s 500ms"), longer = QStringLiteral("598s 500ms");
        QCOMPARE(bounds(), usual);
        {
            CDataBase::LongWork longWork(DataBase);
            QCOMPARE(bounds(), longer);
            // A statement of such work may run past the usual bound.
            QCOMPARE(scalar(QStringLiteral("SELECT 'slept' FROM pg_sleep(1.2)")), QStringLiteral("slept"));
            {
                // Set inside a transaction that is rolled back: the server
                // drops the setting with it, and it is made again.
                CTransaction t;
                CDataBase::LongWork inner(DataBase, CDataBase::kLongAnswerSeconds + 10);
                QCOMPARE(bounds(), QStringLiteral("608s 500ms"));
            }
            QCOMPARE(bounds(), longer);
            {
                // The same for a COMMIT the server refuses (a deferred
                // check): the transaction ends rolled back.
                CTransaction t;
                CDataBase::LongWork inner(DataBase, CDataBase::kLongAnswerSeconds + 10);
                QCOMPARE(bounds(), QStringLiteral("608s 500ms"));
                QString err;
                QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO later VALUES (1), (1)"), err), 1);
                QVERIFY(!t.commit());
                QCOMPARE(bounds(), QStringLiteral("608s 500ms"));
            }
            QCOMPARE(bounds(), longer);
            {
                // And for a rollback asked for while the bounds it undid
                // are still the ones in force.
                QString err;
                QVERIFY(DataBase.Begin(err));
                CDataBase::LongWork inner(DataBase, CDataBase::kLongAnswerSeconds + 20);
                QCOMPARE(bounds(), QStringLiteral("618s 500ms"));
                QVERIFY(DataBase.Rollback());
                QCOMPARE(bounds(), QStringLiteral("618s 500ms"));
            }
            CTransaction t;
            QCOMPARE(bounds(), longer);
        }
        QCOMPARE(bounds(), usual);
        // A new session after a loss gets them too (a SHOW is no read that
        // is sent again after the reconnect: a SELECT finds the loss).
        endSession();
        QCOMPARE(scalar(QStringLiteral("SELECT 'back'")), QStringLiteral("back"));
        QCOMPARE(bounds(), usual);
    }

    // A server that answers but cannot do a statement in time (another
    // session holds the table, the statement runs too long) refuses it by
    // itself before the answer bound: the reason is told, nothing waits
    // again, the session stays and works as soon as the lock goes.
    void busyServerIsToldApartFromASilentOne()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::AnswerBound lowered(2);
        QStringList told;
        bool hold = false;
        DataBase.setConnectionLostHandler([&](const QString &text) {
            told << text;
            DataBase.holdReconnects(hold);
        });
        struct Restore
        {
            ~Restore()
            {
                DataBase.setConnectionLostHandler(nullptr);
                DataBase.holdReconnects(false);
            }
        } restore;
        const QString busy = QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
        const QString overtime = QStringLiteral("Сервер не выполнил запрос за 2 с");
        const QString insert = QStringLiteral("INSERT INTO probe (name) VALUES ($1)");
        const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
        const int reconnects = DataBase.reconnects();
        pg_result *res = nullptr;
        QString err;

        TestDb::TableLock lock(db.name(), QStringLiteral("probe"));
        QVERIFY2(lock.ok(), qPrintable(lock.error()));
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT count(*) FROM probe"), {}, res), 0);
        QCOMPARE(DataBase.ReadError(res), busy);
        CDataBase::Clear(res);
        QCOMPARE(DataBase.LastError(), busy);
        QCOMPARE(told, QStringList{busy});
        // Writes are refused with the same words, told by their callers
        // (once: counted as a lost connection, they would find the user told
        // already and say nothing).
        const int losses = DataBase.connectionLosses();
        QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("a")}, err) != 1);
        QCOMPARE(err, busy);
        {
            CTransaction t;
            err.clear();
            QVERIFY(DataBase.SendSqlQuery(insert, {QStringLiteral("b")}, err) != 1);
            QCOMPARE(err, busy);
            QVERIFY(!t.commit());
        }
        {
            // A read inside a transaction, and a write of Read: the same
            // words from every accessor, never the server's text.
            CTransaction t;
            QCOMPARE(DataBase.Read(QStringLiteral("SELECT count(*) FROM probe"), {}, res), 0);
            QCOMPARE(DataBase.ReadError(res), busy);
            CDataBase::Clear(res);
            QCOMPARE(DataBase.LastError(), busy);
        }
        QCOMPARE(DataBase.Read(insert + QStringLiteral(" RETURNING name"), {QStringLiteral("d")}, res), 0);
        QCOMPARE(DataBase.ReadError(res), busy);
        CDataBase::Clear(res);
        QCOMPARE(DataBase.LastError(), busy);
        QCOMPARE(told.size(), 1);
        QCOMPARE(DataBase.connectionLosses(), losses);

        // While the action that was told holds reconnects, its further
        // statements fail at once with the same reason.
        hold = true;
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT pg_sleep(30)"), {}, res), 0);
        QCOMPARE(DataBase.ReadError(res), overtime);
        CDataBase::Clear(res);
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 1"), {}, res), 0);
        QCOMPARE(DataBase.ReadError(res), overtime);
        CDataBase::Clear(res);
        DataBase.holdReconnects(false);
        QCOMPARE(told, QStringList({busy, overtime, overtime}));

        lock.release();
        QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("c")}, err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',') FROM probe")), QStringLiteral("c"));
        QCOMPARE(scalar(QStringLiteral("SELECT pg_backend_pid()")), pid);
        QCOMPARE(DataBase.reconnects(), reconnects);
    }

    // A write whose request reached the server and whose answer never came
    // may have been done: it is told so (not as a lost connection) and not
    // sent again, and a window's reread runs once the server answers again.
    // A read, or a write inside a transaction (never committed), is no
    // write in doubt.
    void writeWithoutAnswerIsInDoubt()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        const QString doubt = QStringLiteral("Сервер не ответил за 1 с: сохранены ли изменения, неизвестно. "
                                             "Проверьте данные после восстановления соединения.");
        const QString lost = QStringLiteral("Нет соединения с базой данных: сервер не ответил за 1 с");
        const QString count = QStringLiteral("SELECT count(*) FROM probe WHERE name = $1");

        proxy.freezeAfter("in doubt");
        QVERIFY(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('in doubt')"), err) != 1);
        QVERIFY2(proxy.frozen() && !proxy.thawedByWatch(), "the write waited until the server answered again");
        QCOMPARE(err, doubt);
        QVERIFY(DataBase.writeInDoubt());
        int rereads = 0;
        QObject window;
        DataBase.rereadWhenBack(&window, [&rereads] { ++rereads; });
        proxy.thaw();
        QCoreApplication::processEvents();
        QCOMPARE(rereads, 0);
        // The server did it; the statement that finds it answering again
        // ends the doubt, and the reread follows from the event loop.
        QCOMPARE(scalar(count, {QStringLiteral("in doubt")}), QStringLiteral("1"));
        QVERIFY(!DataBase.writeInDoubt());
        QCOMPARE(rereads, 0);
        QTRY_COMPARE(rereads, 1);
        // Without a write in doubt nothing is asked.
        DataBase.rereadWhenBack(&window, [&rereads] { ++rereads; });
        QCoreApplication::processEvents();
        QCOMPARE(rereads, 1);

        {
            CTransaction t;
            QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('committed')"), err), 1);
            proxy.freezeAfter("COMMIT");
            QVERIFY(!t.commit());
            QCOMPARE(t.error(), doubt);
        }
        proxy.thaw();
        QCOMPARE(scalar(count, {QStringLiteral("committed")}), QStringLiteral("1"));

        {
            CTransaction t;
            proxy.freezeAfter("never committed");
            err.clear();
            QVERIFY(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('never committed')"), err)
                    != 1);
            QCOMPARE(err, lost);
            QVERIFY(!t.commit());
        }
        QVERIFY(!DataBase.writeInDoubt());
        proxy.thaw();
        pg_result *res = nullptr;
        proxy.freezeAfter("unanswered");
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT 'unanswered'"), {}, res), 0);
        QCOMPARE(DataBase.ReadError(res), lost);
        CDataBase::Clear(res);
        QVERIFY(!DataBase.writeInDoubt());
        proxy.thaw();
        QCOMPARE(scalar(count, {QStringLiteral("never committed")}), QStringLiteral("0"));
    }

    // A large block whose server falls silent once the copy has begun: the
    // rows wait for the server under the bound while they are sent, rather
    // than all going into libpq's buffer first (memory that grows with the
    // block, a bound that starts only at its end), and the copy is given up
    // after one bound.
    void silentServerDuringALargeCopyIsWaitedForWhileSending()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        // 32 MB of rows made as they are read; the server falls silent at
        // the first read.
        class Rows : public QIODevice
        {
        public:
            Rows(SilentProxy *proxy, qint64 total) : proxy(proxy), total(total) {}
            bool isSequential() const override { return true; }
            qint64 bytesAvailable() const override { return total - handed + QIODevice::bytesAvailable(); }
            qint64 handed = 0;

        protected:
            qint64 readData(char *data, qint64 size) override
            {
                proxy->freeze();
                static const QByteArray row("2024-01-01 00:00:00\t1\tINFO\tprobe\tcopied\n"), end("\\.\n");
                qint64 n = 0;
                while (handed < total) {
                    const QByteArray &piece = handed + row.size() + end.size() < total ? row : end;
                    if (n + piece.size() > size)
                        break;
                    memcpy(data + n, piece.constData(), size_t(piece.size()));
                    n += piece.size();
                    handed = &piece == &end ? total : handed + piece.size();
                }
                return n;
            }
            qint64 writeData(const char *, qint64) override { return -1; }

        private:
            SilentProxy *proxy;
            qint64 total;
        } rows(&proxy, qint64(32) << 20);
        QVERIFY(rows.open(QIODevice::ReadOnly));
        qint64 handedAtFirstWait = -1;
        // Waits of nearly the whole bound: the server given up.
        TestDb::LongWaits givenUp(900, [&](bool on) {
            if (on && handedAtFirstWait < 0)
                handedAtFirstWait = rows.handed;
        });
        QTextStream in(&rows);
        {
            CTransaction t;
            QVERIFY(t.ok());
            copyLog(in);
            QVERIFY2(proxy.frozen() && !proxy.thawedByWatch(), "the copy waited until the server answered again");
            QVERIFY(!t.commit());
        }
        QVERIFY(in.atEnd()); // the block is consumed all the same
        QVERIFY2(handedAtFirstWait >= 0 && handedAtFirstWait < rows.handed / 2,
                 qPrintable(QStringLiteral("first wait after %1 of %2 bytes").arg(handedAtFirstWait).arg(rows.handed)));
        // Given up once: neither each further megabyte of rows nor the
        // copy's end waits for the server again.
        QCOMPARE(givenUp.count(), 1);
        proxy.thaw();
        QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ('next')"), err), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Log")), QStringLiteral("0"));
    }

    // The reason a failure names: a statement the server left unanswered
    // names the bound even when its reconnect is refused outright; a loss
    // that is over (the server answered since) colours no later refusal.
    void reasonsAfterALoss()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        const QString silent = QStringLiteral("Нет соединения с базой данных: сервер не ответил за 1 с");
        pg_result *res = nullptr;
        proxy.freeze();
        proxy.refuseConnections(true);
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT count(*) FROM probe"), {}, res), 0);
        QVERIFY2(!proxy.thawedByWatch(), "the read waited until the server answered again");
        QCOMPARE(DataBase.ReadError(res), silent);
        CDataBase::Clear(res);
        QCOMPARE(DataBase.LastError(), silent);
        proxy.refuseConnections(false);
        proxy.thaw();

        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM probe")), QStringLiteral("0"));
        QVERIFY(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO nowhere VALUES (1)"), err) != 1);
        QVERIFY2(err.contains(QStringLiteral("nowhere")), qPrintable(err));
        QVERIFY2(DataBase.LastError().contains(QStringLiteral("nowhere")), qPrintable(DataBase.LastError()));
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM nowhere"), {}, res), 0);
        QVERIFY2(DataBase.ReadError(res).contains(QStringLiteral("nowhere")), qPrintable(DataBase.ReadError(res)));
        CDataBase::Clear(res);
    }

    // A refusal reads in the user's words on every path: the server's first
    // line and what explains it (DETAIL, HINT), never the lines that quote
    // the statement or where it ran (LINE 1 with its caret, CONTEXT). A
    // window's note over a list it could not read takes the first line.
    void refusalsInTheUsersWords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("words");
        QTest::newRow("hint") << "SELECT nam FROM probe"
                              << "ERROR:  column \"nam\" does not exist\n"
                                 "HINT:  Perhaps you meant to reference the column \"probe.name\".";
        QTest::newRow("detail") << "INSERT INTO probe (id) VALUES (1), (1)"
                                << "ERROR:  duplicate key value violates unique constraint \"probe_pkey\"\n"
                                   "DETAIL:  Key (id)=(1) already exists.";
        QTest::newRow("detail and hint of a function")
            << "DO $$ BEGIN RAISE EXCEPTION 'отказ' USING DETAIL = 'подробно', HINT = 'подсказка'; END $$"
            << "ERROR:  отказ\nDETAIL:  подробно\nHINT:  подсказка";
    }

    void refusalsInTheUsersWords()
    {
        QFETCH(QString, sql);
        QFETCH(QString, words);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(DataBase.SendSqlQuery(sql, err), int(PGRES_FATAL_ERROR));
        QCOMPARE(err, words);
        QCOMPARE(DataBase.LastError(), words);
        CDataBase::ReadWatch watch(DataBase);
        pg_result *res = nullptr;
        QCOMPARE(DataBase.Read(sql, res), 0);
        QCOMPARE(DataBase.ReadError(res), words);
        CDataBase::Clear(res);
        QCOMPARE(DataBase.LastError(), words);
        QCOMPARE(watch.failure(), words.section(QLatin1Char('\n'), 0, 0));
    }

    // Why a window's list was not read (ReadWatch::failure, the note over
    // it): with no connection at all, that; for a read that lost the
    // connection, the loss as the box told it and as the error gives it,
    // never a text of the server for a result that never came.
    void readWatchSaysWhy_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::newRow("no connection") << "none";
        QTest::newRow("session ended, no reconnect") << "ended";
        // The server's last words on the session ("terminating connection")
        // are no reason of the read: it was never answered.
        QTest::newRow("session ended by the read, no reconnect") << "ended by the read";
        QTest::newRow("silent server") << "silent";
    }

    void readWatchSaysWhy()
    {
        QFETCH(QString, loss);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QStringList told;
        DataBase.setConnectionLostHandler([&told](const QString &text) { told << text; });
        struct Restore
        {
            QString name;
            ~Restore()
            {
                DataBase.setConnectionLostHandler(nullptr);
                TestDb::allowConnections(name, true);
            }
        } restore{db.name()};
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QString table = QStringLiteral("probe");
        if (loss == QLatin1String("none")) {
            DataBase.Close();
        } else if (loss == QLatin1String("ended")) {
            QVERIFY(TestDb::allowConnections(db.name(), false));
            endSession();
        } else if (loss == QLatin1String("ended by the read")) {
            TestDb::run(QStringLiteral("CREATE FUNCTION end_session() RETURNS boolean LANGUAGE sql "
                                       "AS 'SELECT pg_terminate_backend(pg_backend_pid())'"));
            TestDb::run(QStringLiteral("CREATE VIEW ending AS SELECT * FROM probe WHERE end_session()"));
            TestDb::run(QStringLiteral("INSERT INTO probe (name) VALUES ('read')"));
            table = QStringLiteral("ending");
            QVERIFY(TestDb::allowConnections(db.name(), false));
        } else {
            QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
            proxy.freeze();
            proxy.refuseConnections(true);
        }
        CDataBase::ReadWatch watch(DataBase);
        pg_result *res = nullptr;
        QVERIFY(DataBase.Read(QStringLiteral("SELECT name FROM %1").arg(table), {}, res) <= 0);
        const QString why = DataBase.ReadError(res);
        CDataBase::Clear(res);
        QVERIFY2(!proxy.thawedByWatch(), "the read waited until the server answered again");
        if (loss == QLatin1String("none")) {
            QCOMPARE(why, QStringLiteral("Нет соединения с базой данных"));
            QCOMPARE(told, QStringList());
        } else {
            QVERIFY2(why.startsWith(CDataBase::lostText(QString())), qPrintable(why));
            QCOMPARE(told, QStringList{why});
            QCOMPARE(DataBase.LastError(), why);
        }
        if (loss == QLatin1String("silent"))
            QCOMPARE(why, CDataBase::lostText(CDataBase::timeoutText(1)));
        QCOMPARE(watch.failure(), why);
        proxy.refuseConnections(false);
        proxy.thaw();
    }

    // A window's list read while another window's read is watched (one
    // window's load shows another): the first reason stays the outer
    // window's, whether the inner reads work or fail for a reason of their
    // own; a watch after them starts afresh.
    void nestedReadWatchLeavesTheFirstReason()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString first = QStringLiteral("ERROR:  relation \"nowhere\" does not exist");
        pg_result *res = nullptr;
        {
            CDataBase::ReadWatch outer(DataBase);
            QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM nowhere"), res), 0);
            CDataBase::Clear(res);
            QCOMPARE(outer.failure(), first);
            {
                CDataBase::ReadWatch inner(DataBase);
                QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM probe"), res), 0);
                QCOMPARE(DataBase.ReadError(res), QString());
                CDataBase::Clear(res);
            }
            QCOMPARE(outer.failure(), first);
            {
                CDataBase::ReadWatch inner(DataBase);
                QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM elsewhere"), res), 0);
                CDataBase::Clear(res);
                QCOMPARE(inner.failure(), first);
            }
            QCOMPARE(outer.failure(), first);
        }
        CDataBase::ReadWatch next(DataBase);
        QCOMPARE(next.failure(), QString());
        QCOMPARE(DataBase.Read(QStringLiteral("SELECT * FROM probe"), res), 0);
        CDataBase::Clear(res);
        QCOMPARE(next.failure(), QString());
    }

    // A statement given up after the client's bound is cancelled on the
    // server too, on every path that gives one up: it does not run on there
    // for nobody.
    void statementGivenUpIsCancelledOnTheServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("write in a transaction") << "write in a transaction";
        // The copy's connection is given up when its end is not answered.
        QTest::newRow("copy") << "copy";
    }

    void statementGivenUpIsCancelledOnTheServer()
    {
        QFETCH(QString, path);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::AnswerBound lowered(1);
        TestDb::run(QStringLiteral("CREATE FUNCTION slow_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                   "PERFORM pg_sleep(60); RETURN NEW; END $$"));
        TestDb::run(QStringLiteral("CREATE TRIGGER slow_row BEFORE INSERT ON Log FOR EACH ROW "
                                   "EXECUTE FUNCTION slow_row()"));
        const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
        // The server's own bounds out of the way: only the client's is left.
        TestDb::run(QStringLiteral("SET statement_timeout = 0"));
        TestDb::run(QStringLiteral("SET lock_timeout = 0"));
        const QString insert = QStringLiteral("INSERT INTO probe (name) SELECT 'slow' FROM pg_sleep(60)");
        QString err;
        if (path == QLatin1String("read")) {
            pg_result *res = nullptr;
            QCOMPARE(DataBase.Read(QStringLiteral("SELECT pg_sleep(60)"), {}, res), 0);
            CDataBase::Clear(res);
        } else if (path == QLatin1String("write")) {
            QVERIFY(DataBase.SendSqlQuery(insert, err) != PGRES_COMMAND_OK);
        } else if (path == QLatin1String("write in a transaction")) {
            CTransaction t;
            QVERIFY(t.ok());
            QVERIFY(DataBase.SendSqlQuery(insert, err) != PGRES_COMMAND_OK);
        } else {
            QBuffer rows;
            CTransaction t;
            QVERIFY(t.ok());
            copyOneLogRow(rows);
            QVERIFY(!t.commit());
        }
        const QString stopped = QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity "
                                               "WHERE pid = %1 AND state = 'active') "
                                               "THEN RAISE EXCEPTION 'still running'; END IF; END $$")
                                    .arg(pid);
        QTRY_VERIFY_WITH_TIMEOUT(TestDb::execOn(db.name(), stopped), 20000);
    }

    void boolConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("t") << "t" << 1;
        QTest::newRow("true") << "true" << 1;
        QTest::newRow("f") << "f" << 0;
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("T") << "T" << 0;
    }

    void boolConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(CDataBase::BoolToInt(text), value);
    }

    void intToBool()
    {
        QCOMPARE(CDataBase::IntToBool(1), QStringLiteral("true"));
        for (int v : {0, 2, -1})
            QCOMPARE(CDataBase::IntToBool(v), QStringLiteral("false"));
    }

    void transactions()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString insert = QStringLiteral("INSERT INTO probe (name) VALUES ($1)");
        QString err;
        {
            CTransaction t;
            QVERIFY(t.ok());
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("kept")}, err), 1);
            QVERIFY(t.commit());
        }
        {
            CTransaction t; // goes out of scope uncommitted
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("dropped")}, err), 1);
        }
        QCOMPARE(DataBase.TransactionDepth(), 0);
        {
            CTransaction outer;
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("outer")}, err), 1);
            {
                CTransaction inner;
                QCOMPARE(DataBase.TransactionDepth(), 2);
                QVERIFY(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO nowhere VALUES (1)"), {}, err) != 1);
                // inner rolls back to its savepoint; the outer work survives
            }
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("after")}, err), 1);
            QVERIFY(outer.commit());
        }
        {
            // A failed statement spoils the whole transaction: commit reports it.
            CTransaction t;
            QCOMPARE(DataBase.SendSqlQuery(insert, {QStringLiteral("lost")}, err), 1);
            QVERIFY(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (id) VALUES (1)"), {}, err) != 1);
            QVERIFY(!t.commit());
            QVERIFY(!t.error().isEmpty());
        }
        QCOMPARE(DataBase.TransactionDepth(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM probe")),
                 QStringLiteral("kept,outer,after"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
