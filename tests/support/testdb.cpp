/*
 * Gives tests PostgreSQL databases of their own and ways to prepare, inspect and disturb them. Two
 * routes lead to the server: helpers that open a private libpq connection, run SQL and close it,
 * and the global DataBase that the tested program uses. Scope joins them: it copies a template,
 * runs the fixture over a private connection, then opens DataBase on the copy, and its destructor
 * closes DataBase before dropping the copy. The lock classes instead keep their private connection
 * open, because the lock lasts as long as its transaction. DataBase is shared state, so building a
 * template or connecting as a Role closes whatever it was open on.
 */
#include "tests/support/testdb.h"

#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "resources/kalimarresources.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <libpq-fe.h>

namespace TestDb {

namespace {

// An unset variable and an empty one both come back as an empty string, so callers test isEmpty()
// to choose their default.
QString fromEnv(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Hands back the connection even when it failed, so that run() can report the reason; the caller
// must pass it to PQfinish either way.
PGconn *connect(const QString &dbName)
{
    const QByteArray h = host().toLocal8Bit(), p = port().toLocal8Bit(), d = dbName.toUtf8(), u = user().toUtf8();
    PGconn *c = PQsetdbLogin(h.constData(), p.constData(), nullptr, nullptr, d.constData(), u.constData(), nullptr);
    if (c && PQstatus(c) == CONNECTION_OK)
        PQsetClientEncoding(c, "UTF8");
    return c;
}

// Takes a null or failed connection, so callers can chain connect() and run() without a check
// between. Several statements in one string share one implicit transaction unless the SQL controls
// transactions itself, which is why CREATE and DROP DATABASE are sent alone.
bool run(PGconn *c, const QString &sql, QString *err)
{
    if (!c || PQstatus(c) != CONNECTION_OK) {
        if (err)
            *err = c ? QString::fromUtf8(PQerrorMessage(c)) : QStringLiteral("no connection");
        return false;
    }
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
    if (!ok && err)
        *err = QString::fromUtf8(PQresultErrorMessage(r));
    // The error text belongs to the result, so it is copied out before this frees it.
    PQclear(r);
    return ok;
}

// Doubles inner quotes, so a"b becomes "a""b" and stays one identifier.
QString quoteIdent(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

// The environment wins; otherwise the folder named in the file is used. Trimming drops the final
// newline, so "/tmp/pg\n" gives "/tmp/pg/sock", and libpq takes a host that starts with a slash as
// a socket folder.
QString host()
{
    QString h = fromEnv("KALIMAR_TEST_PGHOST");
    if (!h.isEmpty())
        return h;
    QFile f(fromEnv("KALIMAR_PG_DIRFILE"));
    if (f.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(f.readAll()).trimmed() + QStringLiteral("/sock");
    return QString();
}

QString port()
{
    const QString p = fromEnv("KALIMAR_TEST_PGPORT");
    return p.isEmpty() ? QStringLiteral("5432") : p;
}

QString user()
{
    const QString u = fromEnv("KALIMAR_TEST_PGUSER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

// The process id separates parallel test processes, the counter separates calls within one
// process, and the random part guards against leftovers of an earlier process with the same id.
QString create(const QString &templateName, QString *err)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("t_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1))
                             .arg(QRandomGenerator::global()->bounded(1000000));
    PGconn *c = connect(QStringLiteral("postgres"));
    QString sql = QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8'").arg(quoteIdent(name));
    sql += QStringLiteral(" TEMPLATE %1").arg(templateName.isEmpty() ? QStringLiteral("template0") : quoteIdent(templateName));
    const bool ok = run(c, sql, err);
    PQfinish(c);
    return ok ? name : QString();
}

// FORCE ends sessions still connected, which would otherwise make the drop fail. A database that
// does not exist counts as dropped.
bool drop(const QString &name)
{
    PGconn *c = connect(QStringLiteral("postgres"));
    const bool ok = run(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name)), nullptr);
    PQfinish(c);
    return ok;
}

bool execOn(const QString &dbName, const QString &sql, QString *err)
{
    PGconn *c = connect(dbName);
    const bool ok = run(c, sql, err);
    PQfinish(c);
    return ok;
}

bool execFileOn(const QString &dbName, const QString &path, QString *err)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (err)
            *err = QStringLiteral("cannot open ") + path;
        return false;
    }
    return execOn(dbName, QString::fromUtf8(f.readAll()), err);
}

// A status of PGRES_TUPLES_OK fails too, so use scalar() or column() for queries. QVERIFY2 returns
// from this function alone: the calling test is marked failed but runs on.
void run(const QString &sql, const QStringList &params)
{
    QString err;
    const int status = DataBase.SendSqlQuery(sql, params, err);
    QVERIFY2(status == PGRES_COMMAND_OK, qPrintable(sql + QStringLiteral(": ") + err));
}

bool endSession()
{
    if (!DataBase.Connection())
        return false;
    const int pid = PQbackendPID(DataBase.Connection());
    // The server waits up to 10000 ms for the session to end before it answers, so the next
    // statement on DataBase does not race with the termination.
    return pid > 0 && execOn(QStringLiteral("postgres"), QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
}

TableLock::TableLock(const QString &dbName, const QString &table)
{
    hold(dbName, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
}

// BEGIN keeps the lock beyond the statement that took it. The connection is stored before either
// statement runs, so release() closes it after a failure as well.
void TableLock::hold(const QString &dbName, const QString &statement)
{
    PGconn *c = connect(dbName);
    connection = c;
    good = run(c, QStringLiteral("BEGIN"), &err) && run(c, statement, &err);
}

RowLock::RowLock(const QString &dbName, const QString &select)
{
    hold(dbName, select);
}

TableLock::~TableLock()
{
    release();
}

// Closing the connection rolls the open transaction back and so frees the lock. The pointer is
// cleared so that the destructor can follow an explicit release().
void TableLock::release()
{
    if (connection)
        PQfinish(static_cast<PGconn *>(connection));
    connection = nullptr;
}

AnswerBound::AnswerBound(int seconds)
{
    DataBase.setAnswerTimeout(seconds);
}

AnswerBound::~AnswerBound()
{
    // Restores the default constant, not the value found at the start, so an inner bound also ends
    // an outer one.
    DataBase.setAnswerTimeout(CDataBase::kAnswerSeconds);
}

LongWaits::LongWaits(int quietMs, std::function<void(bool)> also)
{
    DataBase.setQuietPeriod(quietMs);
    // The handler holds `this`, so the object must stay in place until its destructor removes the
    // handler. A wait counts at its closing call: on, off, on, off gives 2.
    DataBase.setWaitHandler([this, also](bool on) {
        if (also)
            also(on);
        if (!on)
            ++ended;
    });
}

LongWaits::~LongWaits()
{
    DataBase.setWaitHandler(nullptr);
    DataBase.setQuietPeriod(CDataBase::kQuietMs);
}

// Sessions already open are not affected; a test that wants a lost server must also call
// endSession().
bool allowConnections(const QString &dbName, bool allow)
{
    return execOn(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                                                  .arg(dbName, allow ? QStringLiteral("true") : QStringLiteral("false")));
}

QString scalar(const QString &sql, const QStringList &params)
{
    return column(sql, params).value(0);
}

QStringList column(const QString &sql, const QStringList &params)
{
    QStringList out;
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, params, res);
    for (int i = 0; i < n; ++i)
        out << CDataBase::Cell(res, i, 0);
    CDataBase::Clear(res);
    return out;
}

// `except` becomes a PostgreSQL array literal, {"log", "Users"} giving "{log,users}", and is
// compared with lower-cased table names without schema. Names holding commas, quotes or braces do
// not fit this form. Views are not read, and equal rows are kept as repeated entries.
QMap<QString, QStringList> snapshot(const QStringList &except)
{
    QMap<QString, QStringList> out;
    const QStringList tables = column(QStringLiteral(
        "SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND n.nspname NOT LIKE 'pg_toast%' AND NOT (lower(c.relname) = ANY ($1::text[])) ORDER BY 1"),
        {QStringLiteral("{%1}").arg(except.join(QLatin1Char(',')).toLower())});
    for (const QString &table : tables)
        out.insert(table, column(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(table)));
    return out;
}

QString fixture(const QString &name)
{
    return QStringLiteral(KALIMAR_TEST_FIXTURES "/") + name;
}

QString adminPassword()
{
    return QStringLiteral("kalimar-test-admin");
}

namespace {

// Collects what the builder would show, so a failed build says why.
class NotedMessages final : public CMigrationMessages
{
public:
    void critical(QWidget *, const QString &title, const QString &text) override { notes << title + QLatin1String(": ") + text; }
    void information(QWidget *, const QString &, const QString &) override { finished = true; }
    QStringList notes;
    bool finished = false;
};

// Builds the schema into dbName with the global DataBase, which it leaves closed.
bool buildInto(const QString &dbName, QString *err)
{
    QString e;
    DataBase.Close();
    if (DataBase.Open(host(), dbName, user(), QString(), port(), e) != 0) {
        if (err)
            *err = e;
        return false;
    }
    NotedMessages messages;
    CMigration builder(nullptr, &messages);
    builder.setAdminPassword(CMigration::adminPasswordFromEnvironment());
    builder.CheckBD_Version();
    // Success needs the builder's closing information message, a clean check and version 102
    // together; a builder that ends at another version fails here, so the number must move with
    // it.
    const bool ok = messages.finished && builder.CheckBD() == 0 && builder.Version() == 102;
    if (!ok && err)
        *err = QStringLiteral("the schema builder failed: ") + messages.notes.join(QLatin1String("; "));
    // PostgreSQL refuses to rename a database that has sessions, so DataBase must be closed before
    // builtTemplate() renames this one.
    DataBase.Close();
    return ok;
}

} // namespace

QString builtTemplate(QString *err)
{
    // Set before the cache is consulted, so the variable also holds when nothing has to be built.
    qputenv("KALIMAR_ADMIN_PASSWORD", adminPassword().toUtf8());
    static QString cached;
    if (!cached.isEmpty())
        return cached;

    KalimarResources::init();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *path : {":/dbKalimar.sqlce", ":/Migration.sql"}) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly)) {
            if (err)
                *err = QStringLiteral("cannot open ") + QString::fromLatin1(path);
            return QString();
        }
        hash.addData(f.readAll());
    }
    // The password is stored in the built database, so it counts towards the name like the
    // scripts: changing any of the three leads to a new template.
    hash.addData(adminPassword().toUtf8());
    const QString name = QStringLiteral("kalimar_tpl_") + QString::fromLatin1(hash.result().toHex().left(16));
    const QString building = name + QStringLiteral("_build");

    PGconn *c = connect(QStringLiteral("postgres"));
    // Advisory locks belong to one database: every test process takes it in
    // "postgres". The key is arbitrary but fixed.
    bool ok = run(c, QStringLiteral("SET client_min_messages = warning"), err)
              && run(c, QStringLiteral("SELECT pg_advisory_lock(604217)"), err);
    if (ok) {
        const QByteArray datname = name.toUtf8();
        const char *value = datname.constData();
        // Asked only once the lock is held, since another process may have finished the template
        // while this one waited.
        PGresult *r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, &value, nullptr,
                                   nullptr, 0);
        const bool exists = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
        PQclear(r);
        if (!exists) {
            // Built under another name and renamed when complete, so a build
            // that died half-way is never taken for a template.
            ok = run(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building), err)
                 && run(c, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(building), err)
                 && buildInto(building, err)
                 && run(c, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name), err);
            if (!ok)
                run(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building), nullptr);
        }
        run(c, QStringLiteral("SELECT pg_advisory_unlock(604217)"), nullptr);
    }
    PQfinish(c);
    // Only success is cached; after a failure the next call tries again.
    if (ok)
        cached = name;
    return ok ? name : QString();
}

Scope::Scope(BuiltTag, const QString &fixtureFile)
{
    DataBase.Close();
    const QString templateName = builtTemplate(&err);
    // An empty name must not reach open(), which would take it as a request for a plain database
    // from template0.
    if (!templateName.isEmpty())
        open(fixtureFile, templateName);
}

Scope::Scope(const QString &fixtureFile, const QString &templateName)
{
    DataBase.Close();
    open(fixtureFile, templateName);
}

// Stops at the first failure with `good` still false. A database created before a failing fixture
// keeps its name in dbName, so the destructor still drops it.
void Scope::open(const QString &fixtureFile, const QString &templateName)
{
    dbName = create(templateName, &err);
    if (dbName.isEmpty())
        return;
    if (!fixtureFile.isEmpty() && !execFileOn(dbName, fixture(fixtureFile), &err))
        return;
    good = DataBase.Open(host(), dbName, user(), QString(), port(), err) == 0;
}

// Roles belong to the whole cluster, not to one database, so the name is made unique in the same
// way as in create().
Role::Role(const QString &db) : dbName(db)
{
    static QAtomicInt counter;
    roleName = QStringLiteral("r_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(counter.fetchAndAddRelaxed(1))
                   .arg(QRandomGenerator::global()->bounded(1000000));
    good = execOn(QStringLiteral("postgres"),
                  QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE").arg(quoteIdent(roleName)),
                  &err);
}

Role::~Role()
{
    DataBase.Close();
    if (!good)
        return;
    // Both commands act on the current database, so they run in dbName, which must still exist:
    // declare a Role after its Scope. DROP OWNED also removes granted rights, which would make
    // DROP ROLE fail.
    execOn(dbName, QStringLiteral("REASSIGN OWNED BY %1 TO %2; DROP OWNED BY %1")
                       .arg(quoteIdent(roleName), quoteIdent(user())));
    execOn(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdent(roleName)));
}

bool Role::connect()
{
    DataBase.Close();
    return DataBase.Open(host(), dbName, roleName, QString(), port(), err) == 0;
}

Scope::~Scope()
{
    DataBase.Close();
    if (!dbName.isEmpty())
        drop(dbName);
}

} // namespace TestDb
