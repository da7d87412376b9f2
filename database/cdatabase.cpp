#include "database/cdatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

CDataBase DataBase;

namespace {

// A wait is shown to the windows every slice once it is longer than the
// quiet period (CDataBase::kQuietMs).
constexpr int kSliceMs = 50;

// How long a connection attempt may take: the user's PGCONNECT_TIMEOUT
// (libpq's rule: below 2 s counts as 2) or 10 s.
int connectSeconds()
{
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("PGCONNECT_TIMEOUT", &ok);
    return ok && env > 0 ? std::max(env, 2) : 10;
}

// The statement's verb in capitals ("INSERT").
QString firstWord(const QString &sql)
{
    const QString text = sql.trimmed();
    int end = 0;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    return text.left(end).toUpper();
}

// The first line of a server message.
QString firstLine(const QString &message)
{
    const QString text = message.trimmed();
    const int end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end).trimmed();
}

// A server message as the user reads it: its first line and what explains
// it (DETAIL: which key is taken, HINT), without the lines that quote the
// statement (LINE 1: … with its caret, QUERY, CONTEXT, STATEMENT), which tell
// the user nothing.
QString serverText(const QString &message)
{
    const QStringList lines = message.trimmed().split(QLatin1Char('\n'));
    QStringList kept{lines.value(0).trimmed()};
    for (int i = 1; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("DETAIL:")) || lines.at(i).startsWith(QLatin1String("HINT:")))
            kept << lines.at(i).trimmed();
    return kept.join(QLatin1Char('\n'));
}

} // namespace

CDataBase::CDataBase() = default;

CDataBase::~CDataBase()
{
    Close();
}

int CDataBase::Open(const QString &host, const QString &dbName, const QString &login, const QString &password,
                    const QString &port, QString &err)
{
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return 0;
    if (connection) {
        PQfinish(connection);
        connection = nullptr;
    }
    depth = 0;
    broken = false;
    appliedStatementMs = appliedLockMs = -1;
    boundsSetInside = false;
    const QByteArray h = host.toLocal8Bit(), p = port.toLocal8Bit(), d = dbName.toLocal8Bit(),
                     l = login.toLocal8Bit(), w = password.toLocal8Bit();
    // Over TCP a peer that died without a word (a host switched off, a
    // network cut) is noticed by keep-alive probes and by unacknowledged
    // data, not only when a statement waits for it. Before the database
    // name, so that a connection string given there decides.
    std::vector<const char *> keys = {"keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count",
                                      "tcp_user_timeout"};
    std::vector<const char *> values = {"1", "60", "10", "3", "30000"};
    // The database name next: a connection string in it is expanded as
    // libpq always did here, and the fields given after it override it. An
    // empty field leaves libpq its own default.
    for (const auto &field : {std::make_pair("dbname", &d), std::make_pair("host", &h), std::make_pair("port", &p),
                              std::make_pair("user", &l), std::make_pair("password", &w)}) {
        keys.push_back(field.first);
        values.push_back(field.second->constData());
    }
    // Statements, parameters and cells are UTF-8 whatever the server's
    // default; asked for in the connection itself, so a reconnect keeps it
    // without a statement of its own.
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    // A server that does not answer at all would hold the window for the
    // system's connect timeout (minutes) at the login; a limit the user set
    // stays his.
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back("10");
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return 0;
    err = connection ? QString::fromLocal8Bit(PQerrorMessage(connection)) : QStringLiteral("out of memory");
    if (connection)
        PQfinish(connection);
    connection = nullptr;
    return -1;
}

int CDataBase::IsOpen() const
{
    return connection && PQstatus(connection) == CONNECTION_OK ? 1 : 0;
}

void CDataBase::Close()
{
    if (connection)
        PQfinish(connection);
    connection = nullptr;
    depth = 0;
    broken = false;
    appliedStatementMs = appliedLockMs = -1;
    boundsSetInside = false;
}

PGresult *CDataBase::exec(const QString &sql, const QStringList &params, bool *late)
{
    ++statementCount;
    *late = false;
    if (!connection)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> values;
    values.reserve(params.size());
    std::vector<const char *> pointers;
    pointers.reserve(params.size());
    for (const QString &p : params) {
        values.push_back(p.toUtf8());
        pointers.push_back(p.isNull() ? nullptr : values.back().constData());
    }
    // Sent without blocking, so that a server that stops reading cannot hold
    // the send either. Left so: switching clears the connection's message.
    if (!PQisnonblocking(connection))
        PQsetnonblocking(connection, 1);
    PGresult *res = nullptr;
    requestSent = false;
    refusal.clear();
    if (!applyServerBounds(late))
        return nullptr;
    if (PQsendQueryParams(connection, text.constData(), int(params.size()), nullptr, pointers.data(), nullptr,
                          nullptr, 0)) {
        requestSent = true;
        *late = !answer(&res);
        if (*late)
            abandon();
    }
    if (res && PQresultStatus(res) == PGRES_FATAL_ERROR) {
        refusal = failureText(res);
        if (!boundText(res).isEmpty())
            ++boundCount;
    }
    return res;
}

bool CDataBase::applyServerBounds(bool *late)
{
    const int statementMs = statementTimeoutMs(), lockMs = lockTimeoutMs();
    if (statementMs == appliedStatementMs && lockMs == appliedLockMs)
        return true;
    // A failed transaction refuses the statement anyway, and would refuse
    // the setting too.
    if (PQtransactionStatus(connection) == PQTRANS_INERROR)
        return true;
    const QByteArray sql = QStringLiteral("SET statement_timeout = %1; SET lock_timeout = %2")
                               .arg(statementMs)
                               .arg(lockMs)
                               .toLatin1();
    if (!PQsendQuery(connection, sql.constData()))
        return true; // the statement's own send tells why
    PGresult *res = nullptr;
    if (!answer(&res)) {
        *late = true;
        abandon();
        return false;
    }
    if (PQresultStatus(res) == PGRES_COMMAND_OK) {
        appliedStatementMs = statementMs;
        appliedLockMs = lockMs;
        boundsSetInside = boundsSetInside || depth > 0;
    }
    PQclear(res);
    return true;
}

int CDataBase::statementTimeoutMs() const
{
    // Under the bound by a margin that lets the refusal reach us before we
    // give up: 2 s of 30, half of a bound the tests lower to 1 s.
    const int bound = boundSeconds() * 1000;
    return bound - std::min(2000, bound / 2);
}

int CDataBase::lockTimeoutMs() const
{
    // Before the statement's own bound, so a wait for a lock is told as such;
    // work allowed to run longer still waits for a lock only that long.
    const int bound = answerSeconds * 1000;
    const int margin = std::min(2000, bound / 2);
    return bound - margin - margin / 2;
}

bool CDataBase::answer(PGresult **res)
{
    *res = nullptr;
    const QDeadlineTimer deadline(qint64(boundSeconds()) * 1000);
    QElapsedTimer waited;
    waited.start();
    const bool answered = flush(deadline, waited) && collect(deadline, waited, res);
    endWait();
    return answered;
}

bool CDataBase::waitSocket(int ready, const QDeadlineTimer &deadline, const QElapsedTimer &waited)
{
    const int fd = PQsocket(connection);
    if (fd < 0)
        return true; // libpq tells the failure itself
    pollfd p{fd, short(((ready & Readable) ? POLLIN : 0) | ((ready & Writable) ? POLLOUT : 0)), 0};
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        const int slice = int(std::min<qint64>(left < 0 ? kSliceMs : left, onWait ? kSliceMs : 1000));
        const int r = ::poll(&p, 1, slice);
        if (r > 0 || (r < 0 && errno != EINTR))
            return true; // ready, or an error that libpq's next call finds
        if (onWait && waited.elapsed() >= quietMs) {
            waitShown = true;
            onWait(true);
        }
    }
}

bool CDataBase::flush(const QDeadlineTimer &deadline, const QElapsedTimer &waited)
{
    for (;;) {
        const int left = PQflush(connection);
        if (left <= 0)
            return true; // sent, or failed: the result says why
        if (!waitSocket(Readable | Writable, deadline, waited))
            return false;
        // The server may answer (a refusal) before it reads all.
        if (!PQconsumeInput(connection))
            return true;
    }
}

bool CDataBase::collect(const QDeadlineTimer &deadline, const QElapsedTimer &waited, PGresult **res)
{
    // As PQexec: the last result, but the first refusal wins over later ones.
    PGresult *last = nullptr;
    for (;;) {
        while (PQisBusy(connection) && PQstatus(connection) != CONNECTION_BAD) {
            if (!waitSocket(Readable, deadline, waited)) {
                PQclear(last);
                return false;
            }
            if (!PQconsumeInput(connection))
                break; // broken: PQgetResult gives the reason at once
        }
        PGresult *next = PQgetResult(connection);
        if (!next)
            break;
        if (last && PQresultStatus(last) == PGRES_FATAL_ERROR) {
            PQclear(next);
        } else {
            PQclear(last);
            last = next;
        }
        const ExecStatusType status = PQresultStatus(last);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH
            || PQstatus(connection) == CONNECTION_BAD)
            break;
    }
    *res = last;
    return true;
}

void CDataBase::abandon()
{
    // The server is asked to cancel the statement, from a thread of its own:
    // the request waits for the server's answer, and the server is the one
    // that does not answer. The request owns what it uses.
    if (PGcancel *cancel = PQgetCancel(connection)) {
        std::thread([cancel] {
            char why[256];
            PQcancel(cancel, why, sizeof why);
            PQfreeCancel(cancel);
        }).detach();
    }
    // Nothing more is read from this connection: closed here, it reads as
    // broken to libpq (and a server that comes back finds it closed, so an
    // open transaction of it is rolled back).
    const int fd = PQsocket(connection);
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    PQconsumeInput(connection);
}

void CDataBase::endWait()
{
    if (!waitShown)
        return;
    waitShown = false;
    if (onWait)
        onWait(false);
}

void CDataBase::setAnswerTimeout(int seconds)
{
    answerSeconds = std::max(seconds, 1);
}

QString CDataBase::timeoutText(int seconds)
{
    return QStringLiteral("сервер не ответил за %1 с").arg(seconds);
}

QString CDataBase::doubtText(int seconds)
{
    return QStringLiteral("Сервер не ответил за %1 с: сохранены ли изменения, неизвестно. "
                          "Проверьте данные после восстановления соединения.")
        .arg(seconds);
}

void CDataBase::rereadWhenBack(QObject *context, std::function<void()> reread)
{
    if (!doubt || !context)
        return;
    if (IsOpen() && !broken) {
        // Back already: read at once. The doubt stays until a statement is
        // answered, so that every window of that write still asks.
        QMetaObject::invokeMethod(context, std::move(reread), Qt::QueuedConnection);
        return;
    }
    rereads.emplace_back(context, std::move(reread));
}

void CDataBase::answeredAgain()
{
    doubt = false;
    auto waiting = std::move(rereads);
    rereads.clear();
    // From the event loop: the statement that found the server back may
    // be in the middle of another window's work.
    for (auto &r : waiting)
        if (r.first)
            QMetaObject::invokeMethod(r.first.data(), std::move(r.second), Qt::QueuedConnection);
}

PGresult *CDataBase::doubtResult()
{
    ++losses;
    ++doubts;
    doubt = true;
    lost = doubtText(boundSeconds());
    return PQmakeEmptyPGresult(nullptr, PGRES_FATAL_ERROR);
}

QString CDataBase::busyText()
{
    return QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
}

QString CDataBase::overtimeText(int seconds)
{
    return QStringLiteral("Сервер не выполнил запрос за %1 с").arg(seconds);
}

QString CDataBase::boundText(const pg_result *res) const
{
    const QString code = ErrorCode(res);
    if (code == QLatin1String("55P03"))
        return busyText();
    if (code == QLatin1String("57014"))
        return overtimeText(boundSeconds());
    return QString();
}

CDataBase::LongWork::LongWork(CDataBase &db, int seconds) : db(db), before(db.longSeconds)
{
    db.longSeconds = std::max(before, seconds);
}

CDataBase::LongWork::~LongWork()
{
    db.longSeconds = before;
}

void CDataBase::setWaitHandler(std::function<void(bool)> handler)
{
    onWait = std::move(handler);
}

QString CDataBase::lostText(const QString &serverMessage)
{
    return QStringLiteral("Нет соединения с базой данных: ") + serverMessage.trimmed();
}

void CDataBase::setConnectionLostHandler(std::function<void(const QString &)> handler)
{
    onLost = std::move(handler);
}

void CDataBase::setUnreachableHandler(std::function<void()> handler)
{
    onUnreachable = std::move(handler);
}

bool CDataBase::reconnect(QString *why)
{
    // Made step by step so that the wait has the same bound and lets the
    // windows repaint; libpq's own connect timeout holds only for a
    // connection made in one call.
    ++reconnectCount;
    appliedStatementMs = appliedLockMs = -1;
    const int seconds = std::min(connectSeconds(), answerSeconds);
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    QElapsedTimer waited;
    waited.start();
    PostgresPollingStatusType state = PQresetStart(connection) ? PGRES_POLLING_WRITING : PGRES_POLLING_FAILED;
    while (state == PGRES_POLLING_READING || state == PGRES_POLLING_WRITING) {
        if (!waitSocket(state == PGRES_POLLING_READING ? Readable : Writable, deadline, waited)) {
            endWait();
            // Left half made: the next statement finds no connection and
            // starts again.
            *why = timeoutText(seconds);
            if (onUnreachable)
                onUnreachable();
            return false;
        }
        state = PQresetPoll(connection);
    }
    endWait();
    if (state == PGRES_POLLING_OK && PQstatus(connection) == CONNECTION_OK)
        return true;
    *why = QString::fromUtf8(PQerrorMessage(connection));
    if (onUnreachable)
        onUnreachable();
    return false;
}

PGresult *CDataBase::lostResult(const QString &serverMessage)
{
    ++losses;
    if (!serverMessage.trimmed().isEmpty() || lost.isEmpty())
        lost = lostText(serverMessage);
    // No message of its own: ReadError gives `lost` for it.
    return PQmakeEmptyPGresult(nullptr, PGRES_FATAL_ERROR);
}

PGresult *CDataBase::send(const QString &sql, const QStringList &params, Repeat repeat)
{
    // The action has been told that the server could not do its read: it
    // is not kept waiting again.
    if (busyHeld && reconnectsHeld) {
        ++statementCount;
        ++losses;
        return PQmakeEmptyPGresult(nullptr, PGRES_FATAL_ERROR);
    }
    if (!connection || (!broken && PQstatus(connection) == CONNECTION_OK)) {
        bool late = false;
        PGresult *res = exec(sql, params, &late);
        if (!late && (!connection || PQstatus(connection) != CONNECTION_BAD)) {
            // The server answered: an earlier loss is no longer the reason.
            lost.clear();
            if (doubt)
                answeredAgain();
            return res;
        }
        // A write sent and never answered may have been done or not.
        const QString verb = firstWord(sql);
        const bool doubtful = late && requestSent
            && (depth == 0 ? verb == QLatin1String("INSERT") || verb == QLatin1String("UPDATE")
                                 || verb == QLatin1String("DELETE")
                           : depth == 1 && verb == QLatin1String("COMMIT"));
        // Lost while the statement ran (or no answer in time): whether a
        // change was done is unknown.
        QString message = late ? timeoutText(boundSeconds()) : QString::fromUtf8(PQresultErrorMessage(res));
        if (message.trimmed().isEmpty())
            message = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(res);
        if (depth > 0) {
            broken = true;
            return doubtful ? doubtResult() : lostResult(message);
        }
        QString why;
        if (!reconnect(&why))
            return doubtful ? doubtResult() : lostResult(late ? message : why);
        if (repeat == Once)
            return doubtful ? doubtResult() : lostResult(message);
        res = exec(sql, params, &late);
        if (!late && PQstatus(connection) != CONNECTION_BAD) {
            if (doubt)
                answeredAgain();
            return res;
        }
        message = late ? timeoutText(boundSeconds()) : QString::fromUtf8(PQerrorMessage(connection));
        PQclear(res);
        return lostResult(message);
    }
    // Found broken before: nothing of this statement was sent. A transaction
    // that lost its connection stays failed to its end.
    if (broken || depth > 0) {
        broken = true;
        return lostResult(QString());
    }
    if (reconnectsHeld)
        return lostResult(QString());
    QString why;
    if (!reconnect(&why))
        return lostResult(why);
    return send(sql, params, repeat);
}

int CDataBase::SendSqlQuery(const QString &sql, const QStringList &params, QString &err)
{
    return command(sql, params, err, nullptr);
}

int CDataBase::Change(const QString &sql, const QStringList &params, QString &err)
{
    int changed = -1;
    command(sql, params, err, &changed);
    return changed;
}

int CDataBase::command(const QString &sql, const QStringList &params, QString &err, int *changed)
{
    if (sql.isEmpty())
        return -1;
    const int before = losses;
    // Opening a transaction changes nothing, so it may be sent again.
    const Repeat repeat = depth == 0 && sql == QLatin1String("BEGIN") ? RepeatAfterReconnect : Once;
    PGresult *res = send(sql, params, repeat);
    const int status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK)
        err = losses != before ? lost : failureText(res);
    else if (changed)
        *changed = QByteArray(PQcmdTuples(res)).toInt(); // "" for a statement that counts no rows
    PQclear(res);
    return status;
}

QString CDataBase::goneText()
{
    return QStringLiteral("Запись не сохранена: её удалил другой пользователь.");
}

QString CDataBase::alreadyGoneText(int rows)
{
    if (rows == 1)
        return QStringLiteral("Запись уже удалена другим пользователем.");
    return QStringLiteral("Записи уже удалены другим пользователем: %1.").arg(rows);
}

CDataBase::ReadWatch::ReadWatch(CDataBase &db) : db(db)
{
    if (db.watches++ == 0)
        db.unread.clear();
}

CDataBase::ReadWatch::~ReadWatch()
{
    --db.watches;
}

int CDataBase::Read(const QString &sql, const QStringList &params, pg_result *&res)
{
    if (sql.isEmpty())
        return -1;
    if (!connection) {
        if (watches > 0 && unread.isEmpty())
            unread = firstLine(failureText(nullptr));
        return -1;
    }
    const int before = losses;
    const bool read = depth == 0 && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    res = send(sql, params, read ? RepeatAfterReconnect : Once);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        const QString bound = boundText(res);
        if (read && !bound.isEmpty()) {
            // Told as a lost connection is: once, and the action's further
            // statements do not wait again.
            ++losses;
            lost = bound;
            busyHeld = true;
        }
        if (losses != before && read && onLost)
            onLost(lost);
        busyHeld = busyHeld && reconnectsHeld;
        if (watches > 0 && unread.isEmpty() && PQresultStatus(res) != PGRES_COMMAND_OK)
            unread = losses != before ? lost : firstLine(failureText(res));
        return 0;
    }
    return PQntuples(res);
}

void CDataBase::Clear(pg_result *&res)
{
    if (res)
        PQclear(res);
    res = nullptr;
}

QString CDataBase::Cell(const pg_result *res, int row, int column)
{
    if (!res || row < 0 || column < 0 || row >= PQntuples(res) || column >= PQnfields(res))
        return QString();
    return QString::fromUtf8(PQgetvalue(res, row, column));
}

QString CDataBase::SharedCells::operator()(const pg_result *res, int row, int column)
{
    if (!res || row < 0 || column < 0 || row >= PQntuples(res) || column >= PQnfields(res))
        return QString();
    // The cell's bytes are looked up where they lie; only a new text is copied.
    const QByteArray bytes = QByteArray::fromRawData(PQgetvalue(res, row, column), PQgetlength(res, row, column));
    auto found = known.constFind(bytes);
    if (found == known.constEnd())
        found = known.insert(QByteArray(bytes.constData(), bytes.size()), QString::fromUtf8(bytes));
    return *found;
}

namespace {

// A cell of a whole number: a plain one is read in place (a large list has
// a hundred thousand of them), anything else as Qt reads the text; 0 when
// neither reads it.
template <class T> T wholeNumber(const pg_result *res, int row, int column, T (QString::*read)(bool *, int) const)
{
    if (!res || row < 0 || column < 0 || row >= PQntuples(res) || column >= PQnfields(res))
        return 0;
    const char *text = PQgetvalue(res, row, column);
    const char *const end = text + PQgetlength(res, row, column);
    T plain = 0;
    const auto parsed = std::from_chars(text, end, plain);
    if (parsed.ec == std::errc() && parsed.ptr == end)
        return plain;
    bool ok = false;
    const T v = (CDataBase::Cell(res, row, column).*read)(&ok, 10);
    return ok ? v : 0;
}

} // namespace

int CDataBase::CellInt(const pg_result *res, int row, int column)
{
    return wholeNumber<int>(res, row, column, &QString::toInt);
}

qint64 CDataBase::CellInt64(const pg_result *res, int row, int column)
{
    return wholeNumber<qint64>(res, row, column, &QString::toLongLong);
}

double CDataBase::CellDouble(const pg_result *res, int row, int column)
{
    // The server writes "NaN" and "Infinity" for such values of a double
    // precision column; no NaN or infinity goes on into the program.
    bool ok = false;
    const double v = Cell(res, row, column).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int CDataBase::BoolToInt(const QString &text)
{
    return text.startsWith(QLatin1Char('t')) ? 1 : 0;
}

QString CDataBase::IntToBool(int value)
{
    return value == 1 ? QStringLiteral("true") : QStringLiteral("false");
}

QString CDataBase::LastError() const
{
    // After a lost connection the connection's own message is the reconnect's
    // (libpq's English text) or none: the loss is the reason.
    if (!lost.isEmpty())
        return lost;
    if (!refusal.isEmpty())
        return refusal;
    return serverText(QString::fromUtf8(PQerrorMessage(connection)));
}

QString CDataBase::failureText(const pg_result *res) const
{
    if (!connection)
        return QStringLiteral("Нет соединения с базой данных");
    const QString bound = boundText(res);
    if (!bound.isEmpty())
        return bound;
    const QString own = res ? serverText(QString::fromUtf8(PQresultErrorMessage(res))) : QString();
    return own.isEmpty() ? LastError() : own;
}

QString CDataBase::ReadError(const pg_result *res) const
{
    if (res && PQresultStatus(res) == PGRES_TUPLES_OK)
        return QString();
    return failureText(res);
}

QString CDataBase::ErrorCode(const pg_result *res)
{
    if (!res)
        return QString();
    const char *code = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    return code ? QString::fromLatin1(code) : QString();
}

bool CDataBase::Begin(QString &err)
{
    const QString sql = depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT sp_%1").arg(depth);
    if (SendSqlQuery(sql, err) != PGRES_COMMAND_OK)
        return false;
    ++depth;
    return true;
}

bool CDataBase::Commit(QString &err)
{
    if (depth <= 0)
        return false;
    if (depth == 1 && connection && PQtransactionStatus(connection) == PQTRANS_INERROR) {
        // The server would answer COMMIT of a failed transaction with a
        // completed "ROLLBACK": to the caller that is a failure.
        err = QStringLiteral("Транзакция отменена из-за ошибки в одной из команд");
        Rollback();
        return false;
    }
    const QString sql = depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(depth - 1);
    const int status = SendSqlQuery(sql, err);
    if (status != PGRES_COMMAND_OK)
        forgetBoundsSetInside();
    if (status != PGRES_COMMAND_OK && depth > 1) {
        // Leave the level as if rolled back, so the outer levels stay usable.
        Rollback();
        return false;
    }
    --depth;
    broken = broken && depth > 0;
    boundsSetInside = boundsSetInside && depth > 0;
    return status == PGRES_COMMAND_OK;
}

void CDataBase::forgetBoundsSetInside()
{
    // A setting of the bounds made inside the transaction is undone with it.
    if (boundsSetInside)
        appliedStatementMs = appliedLockMs = -1;
    boundsSetInside = boundsSetInside && depth > 1;
}

bool CDataBase::Rollback()
{
    if (depth <= 0)
        return false;
    QString err;
    const QString sql = depth == 1 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO SAVEPOINT sp_%1").arg(depth - 1);
    const int status = SendSqlQuery(sql, err);
    // After the statement: the bounds set before it (for the ROLLBACK
    // itself, inside the transaction) are undone with the rest.
    forgetBoundsSetInside();
    if (depth > 1)
        SendSqlQuery(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(depth - 1), err);
    --depth;
    broken = broken && depth > 0;
    boundsSetInside = boundsSetInside && depth > 0;
    return status == PGRES_COMMAND_OK;
}

CTransaction::CTransaction(CDataBase &db) : db(db)
{
    started = db.Begin(err);
}

CTransaction::~CTransaction()
{
    if (started && !done)
        db.Rollback();
}

bool CTransaction::commit()
{
    if (!started || done)
        return false;
    done = true;
    return db.Commit(err);
}
