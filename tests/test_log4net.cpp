/*
 * Writes log rows through CLog4net into a PostgreSQL database set up for each test and reads them
 * back with plain SQL to check what was stored. The tests share the global DataBase connection,
 * the USER environment variable and the switch bound through CLog4net::bindSwitch; cleanup()
 * resets the last two after each test. A row counts as written only if rows() finds it, so lost
 * rows show up as a smaller count.
 */
#include "database/cdatabase.h"
#include "database/clog4net.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QThread>
#include <QtTest>

class TestLog4net : public QObject
{
    Q_OBJECT

private:
    // One Log row as text. QString treats null and empty as equal when compared, so the two flags
    // carry what SQL itself says about NULL.
    struct Row
    {
        QString date, thread, level, logger, message, exception, user;
        bool exceptionNull = false, userNull = false;
    };

    // Ordering by Id lets the tests index rows in the order they were logged. A count of zero or
    // less skips the loop and gives an empty list.
    static QList<Row> rows()
    {
        QList<Row> out;
        pg_result *res = nullptr;
        const int n = DataBase.Read(QStringLiteral("SELECT to_char(Date, 'YYYY-MM-DD HH24:MI:SS.MS'), Thread, Level, Logger, "
                                                   "Message, Exception, UserName, Exception IS NULL, UserName IS NULL "
                                                   "FROM Log ORDER BY Id"),
                                    res);
        for (int i = 0; i < n; ++i) {
            Row r;
            r.date = CDataBase::Cell(res, i, 0);
            r.thread = CDataBase::Cell(res, i, 1);
            r.level = CDataBase::Cell(res, i, 2);
            r.logger = CDataBase::Cell(res, i, 3);
            r.message = CDataBase::Cell(res, i, 4);
            r.exception = CDataBase::Cell(res, i, 5);
            r.user = CDataBase::Cell(res, i, 6);
            // PostgreSQL sends a boolean in text form as "t" or "f".
            r.exceptionNull = CDataBase::Cell(res, i, 7) == QLatin1String("t");
            r.userNull = CDataBase::Cell(res, i, 8) == QLatin1String("t");
            out << r;
        }
        // Released only after the last cell has been read, since the loop works on this result.
        CDataBase::Clear(res);
        return out;
    }

private slots:
    void cleanup()
    {
        // switchDecides() binds the address of a local variable; without this unbinding the
        // pointer would outlive it and reach the next test.
        CLog4net::bindSwitch(nullptr);
        qputenv("USER", "tester");
    }

    void rowsAsWritten()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        qputenv("USER", "инженер");
        CLog4net log(QStringLiteral("Kalimar.handbook.CwindSpeedForm"));
        // Quotes, a line break, a semicolon and %1 would each be altered or break the statement if
        // the message were pasted into SQL or passed through QString::arg as a pattern.
        const QString tricky = QStringLiteral("Открытие формы: 'Общие' %1 \"x\"\nвторая строка; DROP TABLE Log");
        log.Info(tricky);
        log.Debug(QStringLiteral("d"));
        log.Error(QStringLiteral("e"));
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].message, tricky);
        QCOMPARE(r[0].logger, QStringLiteral("Kalimar.handbook.CwindSpeedForm"));
        QCOMPARE(r[0].thread, QStringLiteral("1"));
        QCOMPARE(r[0].exception, QString(""));
        QVERIFY(!r[0].exceptionNull);
        QCOMPARE(r[0].user, QStringLiteral("инженер"));
        QCOMPARE(r[0].level, QStringLiteral("INFO"));
        QCOMPARE(r[1].level, QStringLiteral("DEBUG"));
        QCOMPARE(r[2].level, QStringLiteral("ERROR"));
        QVERIFY2(r[0].date.endsWith(QStringLiteral(".000")), qPrintable(r[0].date)); // whole seconds
        // The first 19 characters are the date and time without ".000", the form this pattern
        // parses.
        const QDateTime written = QDateTime::fromString(r[0].date.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTime())) < 60); // local time
    }

    void unsetUserIsEmptyText()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        qunsetenv("USER");
        CLog4net(QStringLiteral("Kalimar.MainWindow")).Info(QStringLiteral("x"));
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].user, QString(""));
        QVERIFY(!r[0].userNull);
    }

    // Two equal messages with equal dates must both be kept. The wait leaves roughly 700 ms of the
    // current second for both inserts; if they straddled a second, the date comparison would fail.
    void sameSecondGivesTwoRows()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Start early in a second so both inserts fall into it.
        while (QTime::currentTime().msec() > 300)
            QThread::msleep(20);
        CLog4net log(QStringLiteral("Kalimar.MainWindow"));
        log.Info(QStringLiteral("one"));
        log.Info(QStringLiteral("one"));
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].date, r[1].date);
    }

    void switchDecides()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CLog4net log(QStringLiteral("Kalimar.Configuration"));
        log.InfoIfOn(QStringLiteral("unbound"));
        bool setting = false;
        // The logger gets the address, not the value, so changing the variable below takes effect
        // without binding again.
        CLog4net::bindSwitch(&setting);
        log.InfoIfOn(QStringLiteral("off"));
        log.ErrorIfOn(QStringLiteral("off"));
        // Covers all three calls above: an unbound switch counts as off, and errors are held back
        // just like information.
        QCOMPARE(rows().size(), 0);
        setting = true;
        log.InfoIfOn(QStringLiteral("on"));
        log.DebugIfOn(QStringLiteral("on"));
        QCOMPARE(rows().size(), 2);
    }

    void failuresAreSilent()
    {
        // The logger is created and first used with no connection, then the same object writes
        // once the database is open.
        DataBase.Close();
        CLog4net log(QStringLiteral("Kalimar.MainWindow"));
        log.Info(QStringLiteral("before login")); // no connection: nothing happens

        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        log.Info(QString(4001, QLatin1Char('x'))); // too long: the row is lost
        // USER is changed while the logger already exists, so the name has to be taken at the time
        // of logging for this row to be lost and the last one to be kept.
        qputenv("USER", QByteArray(51, 'u'));      // too long as well
        log.Info(QStringLiteral("long user"));
        qputenv("USER", "tester");
        log.Info(QStringLiteral("still logging"));
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].message, QStringLiteral("still logging"));
    }

    // PostgreSQL rejects every further statement in a transaction after an error until a rollback,
    // whole or to a savepoint. A refused log row must therefore be undone by itself, or the second
    // insert and the commit would fail.
    void refusedRowLeavesCallersTransactionUsable()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        CLog4net log(QStringLiteral("Kalimar.MainWindow"));
        QString err;
        {
            CTransaction t;
            QVERIFY(t.ok());
            QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ($1)"), {QStringLiteral("a")}, err), 1);
            log.Info(QString(4001, QLatin1Char('x'))); // refused
            log.Info(QStringLiteral("inside"));
            QCOMPARE(DataBase.SendSqlQuery(QStringLiteral("INSERT INTO probe (name) VALUES ($1)"), {QStringLiteral("b")}, err), 1);
            QVERIFY2(t.commit(), qPrintable(t.error()));
        }
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // Both of the caller's rows survive, the one before the refused log row and the one after.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM probe")), QStringLiteral("a,b"));
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].message, QStringLiteral("inside"));
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestLog4net)
#include "test_log4net.moc"
