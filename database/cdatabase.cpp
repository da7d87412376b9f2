#include "database/cdatabase.h"

#include <charconv>
#include <cmath>
#include <vector>

CDataBase DataBase;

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
    const QByteArray h = host.toLocal8Bit(), p = port.toLocal8Bit(), d = dbName.toLocal8Bit(),
                     l = login.toLocal8Bit(), w = password.toLocal8Bit();
    // The database name first: a connection string in it is expanded as
    // libpq always did here, and the fields given after it override it. An
    // empty field leaves libpq its own default.
    std::vector<const char *> keys = {"dbname", "host", "port", "user", "password"};
    std::vector<const char *> values = {d.constData(), h.constData(), p.constData(), l.constData(), w.constData()};
    // A server that does not answer at all would hold the window for the
    // system's connect timeout (minutes) at the login and at every
    // reconnect after a lost connection; a limit the user set stays his.
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back("10");
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (connection && PQstatus(connection) == CONNECTION_OK) {
        // Statements, parameters and cells are UTF-8 whatever the server's default.
        PQsetClientEncoding(connection, "UTF8");
        return 0;
    }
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
}

PGresult *CDataBase::exec(const QString &sql, const QStringList &params)
{
    ++statementCount;
    const QByteArray text = sql.toUtf8();
    if (params.isEmpty())
        return PQexecParams(connection, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    std::vector<QByteArray> values;
    values.reserve(params.size());
    std::vector<const char *> pointers;
    pointers.reserve(params.size());
    for (const QString &p : params) {
        values.push_back(p.toUtf8());
        pointers.push_back(p.isNull() ? nullptr : values.back().constData());
    }
    return PQexecParams(connection, text.constData(), int(params.size()), nullptr, pointers.data(), nullptr,
                        nullptr, 0);
}

QString CDataBase::lostText(const QString &serverMessage)
{
    return QStringLiteral("Нет соединения с базой данных: ") + serverMessage.trimmed();
}

void CDataBase::setConnectionLostHandler(std::function<void(const QString &)> handler)
{
    onLost = std::move(handler);
}

bool CDataBase::reconnect()
{
    PQreset(connection);
    if (PQstatus(connection) != CONNECTION_OK)
        return false;
    PQsetClientEncoding(connection, "UTF8");
    return true;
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
    if (!connection || (!broken && PQstatus(connection) == CONNECTION_OK)) {
        PGresult *res = exec(sql, params);
        if (!connection || PQstatus(connection) != CONNECTION_BAD) {
            if (PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK)
                lost.clear();
            return res;
        }
        // Lost while the statement ran: whether a change was done is unknown.
        QString message = QString::fromUtf8(PQresultErrorMessage(res));
        if (message.trimmed().isEmpty())
            message = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(res);
        if (depth > 0) {
            broken = true;
            return lostResult(message);
        }
        if (!reconnect())
            return lostResult(QString::fromUtf8(PQerrorMessage(connection)));
        if (repeat == Once)
            return lostResult(message);
        res = exec(sql, params);
        if (PQstatus(connection) != CONNECTION_BAD)
            return res;
        message = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(res);
        return lostResult(message);
    }
    // Found broken before: nothing of this statement was sent. A transaction
    // that lost its connection stays failed to its end.
    if (broken || depth > 0) {
        broken = true;
        return lostResult(QString());
    }
    if (!reconnect())
        return lostResult(QString::fromUtf8(PQerrorMessage(connection)));
    return send(sql, params, repeat);
}

int CDataBase::SendSqlQuery(const QString &sql, const QStringList &params, QString &err)
{
    if (sql.isEmpty())
        return -1;
    const int before = losses;
    // Opening a transaction changes nothing, so it may be sent again.
    const Repeat repeat = depth == 0 && sql == QLatin1String("BEGIN") ? RepeatAfterReconnect : Once;
    PGresult *res = send(sql, params, repeat);
    const int status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK)
        err = losses != before ? lost : QString::fromUtf8(PQerrorMessage(connection));
    PQclear(res);
    return status;
}

int CDataBase::Read(const QString &sql, const QStringList &params, pg_result *&res)
{
    if (sql.isEmpty() || !connection)
        return -1;
    const int before = losses;
    const bool read = depth == 0 && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    res = send(sql, params, read ? RepeatAfterReconnect : Once);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        if (losses != before && read && onLost)
            onLost(lost);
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
    return QString::fromUtf8(PQerrorMessage(connection));
}

QString CDataBase::ReadError(const pg_result *res) const
{
    if (res && PQresultStatus(res) == PGRES_TUPLES_OK)
        return QString();
    if (!connection)
        return QStringLiteral("Нет соединения с базой данных");
    const QString own = res ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed() : QString();
    if (own.isEmpty() && !lost.isEmpty())
        return lost;
    return own.isEmpty() ? LastError().trimmed() : own;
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
    if (status != PGRES_COMMAND_OK && depth > 1) {
        // Leave the level as if rolled back, so the outer levels stay usable.
        Rollback();
        return false;
    }
    --depth;
    broken = broken && depth > 0;
    return status == PGRES_COMMAND_OK;
}

bool CDataBase::Rollback()
{
    if (depth <= 0)
        return false;
    QString err;
    const QString sql = depth == 1 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO SAVEPOINT sp_%1").arg(depth - 1);
    const int status = SendSqlQuery(sql, err);
    if (depth > 1)
        SendSqlQuery(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(depth - 1), err);
    --depth;
    broken = broken && depth > 0;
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
