#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDeadlineTimer;
class QElapsedTimer;

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

typedef PGresult pg_result;

class QTextStream;

// The program's one road to PostgreSQL: one libpq connection, statements run
// in the GUI thread, values always as bound parameters. A statement waits
// for its answer at most answerTimeout() seconds.
class CDataBase
{
public:
    CDataBase();
    ~CDataBase();
    CDataBase(const CDataBase &) = delete;
    CDataBase &operator=(const CDataBase &) = delete;

    // 0 connected, -1 failed with libpq's message in err. A connection that is
    // already up is kept and the arguments are ignored.
    int Open(const QString &host, const QString &dbName, const QString &login, const QString &password,
             const QString &port, QString &err);
    int IsOpen() const;
    void Close();

    // Runs one statement; returns libpq's result status (1 = command
    // completed) or -1 for the empty statement. On failure err receives the
    // server's message; it is never cleared. A null QString parameter is NULL.
    int SendSqlQuery(const QString &sql, const QStringList &params, QString &err);
    int SendSqlQuery(const QString &sql, QString &err) { return SendSqlQuery(sql, QStringList(), err); }

    // Runs one INSERT, UPDATE or DELETE (without RETURNING) as SendSqlQuery
    // does and gives how many rows it changed (libpq's PQcmdTuples), or -1
    // when it failed (err then as SendSqlQuery gives it, a write in doubt
    // included). Rows are not locked while a window shows them: an UPDATE
    // or DELETE of one chosen row that changed none found the row deleted
    // by another user meanwhile. A save tells goneText() then and no
    // success; a delete counts its row as gone already and tells
    // alreadyGoneText().
    int Change(const QString &sql, const QStringList &params, QString &err);
    // «Запись не сохранена: её удалил другой пользователь.»
    static QString goneText();
    // «Запись уже удалена другим пользователем.», or for several rows
    // «Записи уже удалены другим пользователем: N.»
    static QString alreadyGoneText(int rows = 1);

    // Runs a query (also INSERT ... RETURNING) into res; returns the row
    // count, 0 when it failed, -1 for the empty statement or no connection
    // (then res is left untouched). The caller passes res to Clear.
    int Read(const QString &sql, const QStringList &params, pg_result *&res);
    int Read(const QString &sql, pg_result *&res) { return Read(sql, QStringList(), res); }
    static void Clear(pg_result *&res);

    // A cell as text (NULL reads as the empty text) and as numbers (an empty,
    // unparsable or non-finite cell reads 0).
    static QString Cell(const pg_result *res, int row, int column);
    static int CellInt(const pg_result *res, int row, int column);
    static qint64 CellInt64(const pg_result *res, int row, int column);
    static double CellDouble(const pg_result *res, int row, int column);

    // Cells of a column whose texts repeat from row to row (the names in a
    // list of tens of thousands of rows): equal cells give one shared
    // string, made once.
    class SharedCells
    {
    public:
        QString operator()(const pg_result *res, int row, int column);

    private:
        QHash<QByteArray, QString> known;
    };

    static int BoolToInt(const QString &text);
    static QString IntToBool(int value);

    // Why the last statement failed, in the words the user reads (what
    // failureText gives for it), for callers of Read that must tell the user
    // why a query failed.
    QString LastError() const;
    // Why a statement failed, made here for every window alike: a lost
    // connection, a lock, an overtime and a write in doubt in the program's
    // own words (lostText, busyText, overtimeText, doubtText), any other
    // refusal as the server's message without the lines that quote the
    // statement (its first line, DETAIL and HINT). Without a result (no
    // connection) the connection's reason.
    QString failureText(const pg_result *res) const;
    // failureText for a query of Read; empty when res holds a result of rows.
    QString ReadError(const pg_result *res) const;
    // Watches the reads of a window's list for as long as it lives:
    // failure() is why the first Read among them failed (what the box of a
    // lost or busy server said, else the first line of failureText), empty
    // when every one was read. An empty list must not pass for an empty
    // table: the window says so (UnreadNote) and offers nothing that needs
    // the list. Nested watches share the outer one's first failure.
    class ReadWatch
    {
    public:
        explicit ReadWatch(CDataBase &db);
        ~ReadWatch();
        ReadWatch(const ReadWatch &) = delete;
        ReadWatch &operator=(const ReadWatch &) = delete;
        QString failure() const { return db.unread; }

    private:
        CDataBase &db;
    };
    // The SQLSTATE of a failed result ("42P01": the table does not exist);
    // empty for a result that succeeded or none.
    static QString ErrorCode(const pg_result *res);

    // A lost connection (a restarted server, an ended session) is found when
    // a statement fails with the connection broken. It is given one
    // reconnect with the settings it was opened with; a query of Read that
    // is a SELECT outside a transaction is then run again. Nothing else is
    // repeated: a change may have been done before the loss, and a
    // transaction that lost its connection fails to its end (its further
    // statements are not sent, Commit fails), so no half of it reaches the
    // new connection. Such failures carry lostText(server's message) as
    // their error; a SELECT of Read outside a transaction that stays without
    // a result also goes to the handler, so that the user learns that the
    // database was not read rather than see empty lists (a change, and
    // anything in a transaction, is told by its caller as a refused write).
    static QString lostText(const QString &serverMessage);
    // A server that does not answer (a host that hangs, a network that
    // drops packets) would hold the program without end: every statement
    // waits for its answer at most this long, a reconnect at most the
    // connect timeout (10 s) and never longer. A statement left unanswered
    // is cancelled and its connection taken as lost (the rules above), with
    // lostText(timeoutText()) as its reason. Tests lower the bound.
    static constexpr int kAnswerSeconds = 30;
    void setAnswerTimeout(int seconds);
    int answerTimeout() const { return answerSeconds; }
    // "сервер не ответил за 30 с"
    static QString timeoutText(int seconds);
    // A server that answers but cannot do a statement in time is told apart
    // from one that does not answer: the session asks the server to give up
    // a statement a little before the answer bound (statement_timeout) and
    // a wait for another session's lock a little before that (lock_timeout).
    // The server then refuses the statement and the session stays. Such a
    // refusal reads busyText() (lock) or overtimeText(bound) (statement), in
    // ReadError, LastError and SendSqlQuery's error; a SELECT of Read
    // outside a transaction is told through the connection-lost handler
    // (and counted in connectionLosses()), as a lost connection is. While
    // reconnects are held, every further statement of that action fails at
    // once with the same reason instead of waiting again.
    static QString busyText();
    static QString overtimeText(int seconds);
    // How many statements the server refused for its bounds (a lock, its
    // time): a window that told such a refusal of its write compares it
    // around the write and reads nothing more in that action, since a read
    // at once would wait for the same lock again and tell it a second time.
    int boundRefusals() const { return boundCount; }
    // A write whose request was sent and whose answer never came (an
    // INSERT, UPDATE or DELETE outside a transaction, or a COMMIT): whether
    // it was done is unknown, and its error reads doubtText(bound) instead
    // of a lost connection. A window that shows what such a write changed
    // asks for rereadWhenBack: reread runs from the event loop once the
    // server answers a statement again (at once when the connection is
    // already back); nothing is asked while no write is in doubt.
    static QString doubtText(int seconds);
    bool writeInDoubt() const { return doubt; }
    // How many writes were told in doubt: a window compares it around its
    // save, as connectionLosses() around a read.
    int writesInDoubt() const { return doubts; }
    void rereadWhenBack(QObject *context, std::function<void()> reread);
    // The reason of such a refusal, empty for any other result.
    QString boundText(const pg_result *res) const;
    // The server's bounds in milliseconds for the answer bound now in force.
    int statementTimeoutMs() const;
    int lockTimeoutMs() const;
    // Work that may rightly take longer than the answer bound (a merge or an
    // export of a whole utility, the database build): for as long as it
    // lives every statement waits, and may run on the server, up to
    // kLongAnswerSeconds; a wait for a lock keeps the usual bound.
    static constexpr int kLongAnswerSeconds = 600;
    class LongWork
    {
    public:
        explicit LongWork(CDataBase &db, int seconds = kLongAnswerSeconds);
        ~LongWork();
        LongWork(const LongWork &) = delete;
        LongWork &operator=(const LongWork &) = delete;

    private:
        CDataBase &db;
        int before;
    };
    // The answer bound now in force (answerTimeout(), or a longer one of
    // LongWork).
    int boundSeconds() const { return std::max(answerSeconds, longSeconds); }
    // Called while a statement or a reconnect waits longer than a moment:
    // with true every few hundredths of a second for as long as it waits (the
    // main window repaints and shows a busy cursor), then once with false.
    // Nothing it does may use the database.
    void setWaitHandler(std::function<void(bool waiting)> handler);
    // A wait shorter than this is not shown; tests lengthen it.
    static constexpr int kQuietMs = 200;
    void setQuietPeriod(int ms) { quietMs = ms; }
    void setConnectionLostHandler(std::function<void(const QString &text)> handler);
    // Called whenever a reconnect failed (for any statement, told or not).
    void setUnreachableHandler(std::function<void()> handler);
    // While held (for the rest of a user action that found the database out
    // of reach), a statement that finds the connection lost fails at once
    // instead of waiting for a reconnect of its own.
    void holdReconnects(bool held)
    {
        reconnectsHeld = held;
        if (!held)
            busyHeld = false;
    }
    // How often a statement failed for a lost connection; a window compares
    // it around its load to tell an unread database from an empty one.
    int connectionLosses() const { return losses; }
    // How many reconnects were tried: an action that finds the server out of
    // reach tries one (tests count them).
    int reconnects() const { return reconnectCount; }

    // Transactions for changes of several statements. Begin nests: the outer
    // call opens the transaction, inner calls set savepoints, and Commit and
    // Rollback close the innermost level. Each returns true on success.
    bool Begin(QString &err);
    bool Commit(QString &err);
    bool Rollback();
    int TransactionDepth() const { return depth; }

    PGconn *Connection() const { return connection; }

    // Statements sent through Read and SendSqlQuery since the program
    // started: the benchmarks show how their number grows with the data.
    quint64 StatementCount() const { return statementCount; }

    // Bulk loading for the schema builder (cdatabase_bulk.cpp). Table names
    // reach statement text only when they are tables of the program.

    // 1 when the table has no row or cannot be read, else 0.
    int IsTableEmpty(const QString &table);
    // Runs one seed INSERT unless its table already holds a row with the
    // row's identifying values. Returns SeedInserted, SeedPresent, or
    // SeedRefused with the server's message in *err and its SQLSTATE in
    // *code.
    enum SeedResult { SeedRefused = -1, SeedPresent = 0, SeedInserted = 1 };
    int InsertNewData(const QString &statement, QString *err = nullptr, QString *code = nullptr);
    // A bulk block: the COPY statement, then its data lines read from `in`
    // up to and including the line "\.". CopyDataFromFile sends them through
    // the COPY protocol; InsertDataFromFile merges them row by row into a table
    // that already holds rows. Both always consume the block.
    void CopyDataFromFile(QTextStream *in, const QString &statement);
    void InsertDataFromFile(QTextStream *in, const QString &statement);

private:
    // SendSqlQuery, with the rows a completed statement changed in *changed.
    int command(const QString &sql, const QStringList &params, QString &err, int *changed);
    // Runs one statement within the answer bound; *late when the server did
    // not answer in time (the connection is then closed and nothing of the
    // statement's result is kept).
    PGresult *exec(const QString &sql, const QStringList &params, bool *late);
    enum Repeat { Once, RepeatAfterReconnect };
    // exec with the lost-connection rules above; nullptr only without a
    // connection handle. A statement that failed for a lost connection gives
    // a failed result whose text ReadError and SendSqlQuery take from lost.
    PGresult *send(const QString &sql, const QStringList &params, Repeat repeat);
    bool reconnect(QString *why);
    PGresult *lostResult(const QString &serverMessage);
    // The socket waits of exec and reconnect: false once the deadline passed.
    enum Ready { Readable = 1, Writable = 2 };
    bool waitSocket(int ready, const QDeadlineTimer &deadline, const QElapsedTimer &waited);
    bool flush(const QDeadlineTimer &deadline, const QElapsedTimer &waited);
    bool collect(const QDeadlineTimer &deadline, const QElapsedTimer &waited, PGresult **res);
    // flush and collect of what was sent, within the answer bound: the
    // result in *res, or false (and *res null) when the server did not
    // answer in time.
    bool answer(PGresult **res);
    // Gives up the statement in flight: the server is asked to cancel it and
    // the connection is closed, so that libpq finds it broken.
    void abandon();
    void endWait();
    // Sets the session's statement_timeout and lock_timeout when they differ
    // from what the bound in force asks; false (and *late) when the server
    // did not answer in time.
    bool applyServerBounds(bool *late);
    int answerSeconds = kAnswerSeconds;
    int quietMs = kQuietMs;
    int longSeconds = 0;
    // The bounds the session holds; -1 unknown (a new session, a rolled
    // back transaction that may have set them).
    int appliedStatementMs = -1, appliedLockMs = -1;
    bool boundsSetInside = false;
    void forgetBoundsSetInside();
    // A read of this action was refused for a server bound: the rest of it
    // fails at once (while reconnects are held).
    bool busyHeld = false;
    // The statement itself was sent (not only the bounds before it).
    bool requestSent = false;
    // failureText of the last statement the server refused.
    QString refusal;
    // The first failed Read while a ReadWatch lives.
    int watches = 0;
    QString unread;
    bool doubt = false;
    int doubts = 0;
    int boundCount = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> rereads;
    PGresult *doubtResult();
    void answeredAgain();
    std::function<void(bool)> onWait;
    bool waitShown = false;
    // The transaction lost its connection: nothing more of it is sent.
    bool broken = false;
    bool reconnectsHeld = false;
    QString lost;
    int losses = 0;
    int reconnectCount = 0;
    std::function<void(const QString &)> onLost;
    std::function<void()> onUnreachable;

    PGconn *connection = nullptr;
    int depth = 0;
    quint64 statementCount = 0;
};

extern CDataBase DataBase;

// Keeps a transaction open for a scope: rolls back unless commit() succeeded.
class CTransaction
{
public:
    explicit CTransaction(CDataBase &db = DataBase);
    ~CTransaction();
    CTransaction(const CTransaction &) = delete;
    CTransaction &operator=(const CTransaction &) = delete;

    bool ok() const { return started; }
    const QString &error() const { return err; }
    bool commit();

private:
    CDataBase &db;
    QString err;
    bool started = false;
    bool done = false;
};
