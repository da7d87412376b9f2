#pragma once

#include <QString>
#include <QMap>
#include <QStringList>

#include <functional>

// Fresh databases in the throwaway test cluster. Every test that touches the
// database works in a database of its own, created empty (or from a template)
// and dropped afterwards.
namespace TestDb {

// Connection of the test cluster: the socket folder (or host) and port, read
// from KALIMAR_TEST_PGHOST / KALIMAR_TEST_PGPORT or from the CTest fixture.
QString host();
QString port();
QString user();

// Creates a database with a unique name and returns the name; empty on failure
// (with the reason in *err).
QString create(const QString &templateName = QString(), QString *err = nullptr);
bool drop(const QString &name);

// Runs SQL on the named database through a connection of its own.
bool execOn(const QString &dbName, const QString &sql, QString *err = nullptr);

// Runs a file of SQL statements (the fixtures under tests/fixtures).
bool execFileOn(const QString &dbName, const QString &path, QString *err = nullptr);

// The initial administrator password of every database the tests build
// (login "admin"). Building sets KALIMAR_ADMIN_PASSWORD to it.
QString adminPassword();

// A database that the schema builder has built from the current scripts,
// kept in the cluster as a template: built once per cluster and per content
// of the scripts (named after their hash), under an advisory lock so that two
// test processes never build it together. Empty on failure (reason in *err).
QString builtTemplate(QString *err = nullptr);

// Tag of the Scope constructor below.
struct BuiltTag
{
};
constexpr BuiltTag Built{};

// A fresh database for one test, with the global DataBase opened on it;
// closes DataBase and drops the database when it goes out of scope.
class Scope
{
public:
    explicit Scope(const QString &fixtureFile = QString(), const QString &templateName = QString());
    // A copy of the built database (builtTemplate), then the fixture if any:
    // TestDb::Scope db(TestDb::Built);
    explicit Scope(BuiltTag, const QString &fixtureFile = QString());
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool ok() const { return good; }
    const QString &error() const { return err; }
    const QString &name() const { return dbName; }
    bool exec(const QString &sql, QString *error = nullptr) const { return execOn(dbName, sql, error); }

private:
    void open(const QString &fixtureFile, const QString &templateName);

    QString dbName;
    QString err;
    bool good = false;
};

// A login role of the test cluster with no special rights, made for one
// test in the database dbName; the test grants it what it needs. When it goes,
// DataBase is closed, what the role owns passes to the tests' own login and
// the role is dropped.
class Role
{
public:
    explicit Role(const QString &dbName);
    ~Role();
    Role(const Role &) = delete;
    Role &operator=(const Role &) = delete;

    bool ok() const { return good; }
    const QString &error() const { return err; }
    const QString &name() const { return roleName; }
    // Opens the global DataBase on the database as this role.
    bool connect();

private:
    QString dbName, roleName, err;
    bool good = false;
};

// Runs one statement through the global DataBase and fails the running test
// (with the statement and the server's message) unless it completed.
void run(const QString &sql, const QStringList &params = {});

// Queries through the global DataBase: the first cell of the first row
// (empty when there is none or the query failed), and the first column.
QString scalar(const QString &sql, const QStringList &params = {});
QStringList column(const QString &sql, const QStringList &params = {});

// Every row of every table of the database's own schemas, each as the
// server's text of the whole row, sorted, by table name: what a window wrote
// anywhere shows as a difference of two snapshots. The tables named in
// `except` (the log, whose lines an action adds) are left out.
QMap<QString, QStringList> snapshot(const QStringList &except = {QStringLiteral("log")});

// Ends the session of the global DataBase from a second connection, as an
// administrator or a restarting server would (the test cluster is shared by
// parallel tests, so it is never restarted); false when that failed.
bool endSession();
// Lets the named database take connections or not (a server that cannot be
// reached: a reconnect fails with the server's reason).
bool allowConnections(const QString &dbName, bool allow);

// Another engineer's session that holds a table locked (a long merge): a
// connection of its own with an open transaction that took the table in
// ACCESS EXCLUSIVE mode, so that even a read of it waits. release() (or the
// end of the object) ends the transaction.
class TableLock
{
public:
    TableLock(const QString &dbName, const QString &table);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    bool ok() const { return good; }
    const QString &error() const { return err; }
    void release();

protected:
    TableLock() = default;
    // Opens the session and its transaction and runs `statement` in it.
    void hold(const QString &dbName, const QString &statement);

private:
    void *connection = nullptr;
    QString err;
    bool good = false;
};

// Another engineer's session that holds rows locked, as their own change of
// them not yet committed would: an open transaction that ran `select` (a
// SELECT … FOR UPDATE of the rows), so that a change of them waits while a
// read of them does not.
class RowLock : public TableLock
{
public:
    RowLock(const QString &dbName, const QString &select);
};

// Lowers the answer bound of the global DataBase for a scope (its server
// bounds follow); the usual bound comes back at the end.
class AnswerBound
{
public:
    explicit AnswerBound(int seconds);
    ~AnswerBound();
    AnswerBound(const AnswerBound &) = delete;
    AnswerBound &operator=(const AnswerBound &) = delete;
};

// Counts for a scope the waits for the server of the global DataBase that
// last longer than quietMs (the busy cursor's quiet period, lengthened: a
// wait given up at a bound, not a statement that was merely slow); `also`
// sees every call of the wait handler too. The usual period comes back at
// the end, and no handler.
class LongWaits
{
public:
    explicit LongWaits(int quietMs, std::function<void(bool)> also = {});
    ~LongWaits();
    LongWaits(const LongWaits &) = delete;
    LongWaits &operator=(const LongWaits &) = delete;
    // The waits that ended.
    int count() const { return ended; }

private:
    int ended = 0;
};

// Path of a file under tests/fixtures.
QString fixture(const QString &name);

} // namespace TestDb
