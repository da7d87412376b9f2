// The bulk operations of CDataBase that the schema builder uses to write seed
// data: the seed INSERTs of the scripts and the bulk (COPY) blocks.
#include "database/cdatabase.h"
#include "database/cseedsql.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The identifying values of a seed row: a seed INSERT runs only when its
// table holds no row with the same values. Position 0 is the first text
// value of the statement (the row's name in every seed); other positions
// count the VALUES list from 1. Table names as the statement writes them.
struct Identity
{
    const char *table;
    QList<QPair<const char *, int>> columns;
};

const QList<Identity> &identities()
{
    static const QList<Identity> list = {
        {"WINDSPEED", {{"name", 0}}},
        {"VOLTAGE", {{"name", 0}}},
        {"TYPE_SCHEME", {{"name", 0}}},
        {"SUBSTATION", {{"name", 0}}},
        {"SCHEME", {{"name", 0}}},
        {"TYPEWIRES", {{"name", 0}}},
        {"classwires", {{"name", 0}}},
        {"STATION", {{"name", 0}}},
        {"UsersRole", {{"Name", 0}}},
        {"RANGES", {{"sname", 0}}},
        {"Users", {{"UserName", 0}}},
        {"TROSWIRE", {{"id", 1}}},
        {"NomDoc", {{"id", 1}}},
        {"maps", {{"id", 1}}},
        {"CONFIG", {{"id", 1}}},
        {"MARKWIRES", {{"name", 2}, {"description", 3}, {"c_w_id", 4}}},
        {"LINE", {{"name", 2}, {"sbs_id", 3}}},
        {"LINESEGMENT", {{"name", 2}, {"length", 4}}},
        {"beta_table", {{"name", 2}, {"val", 3}}},
        {"task", {{"l_id", 2}, {"Upg1", 14}, {"scheme_id", 4}}},
    };
    return list;
}

// "WHERE a IS NOT DISTINCT FROM $1 AND ...": a NULL value matches a NULL cell.
QString condition(const QStringList &columns)
{
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i)
        parts << QStringLiteral("%1 IS NOT DISTINCT FROM $%2").arg(columns.at(i)).arg(i + 1);
    return parts.join(QLatin1String(" AND "));
}

// "COPY <table> (<columns>) FROM stdin;", the form the dump tool writes.
bool copyTable(const QString &statement, QString &table)
{
    static const QRegularExpression form(QStringLiteral("^\\s*COPY\\s+([A-Za-z0-9_.]+)\\s*\\([A-Za-z0-9_, ]*\\)"
                                                        "\\s+FROM\\s+stdin\\s*;\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(statement);
    if (!m.hasMatch())
        return false;
    table = m.captured(1);
    return SeedSql::isKnownTable(table);
}

} // namespace

int CDataBase::IsTableEmpty(const QString &table)
{
    if (!SeedSql::isKnownTable(table))
        return 1;
    pg_result *res = nullptr;
    const int n = Read(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table), res);
    Clear(res);
    return n > 0 ? 0 : 1;
}

int CDataBase::InsertNewData(const QString &statement, QString *err, QString *code)
{
    const QString table = SeedSql::word(statement, 2);
    QString sql = statement;
    if (table == QLatin1String("SCHEME"))
        sql = SeedSql::quoteHexLiterals(sql);

    for (const Identity &id : identities()) {
        if (table != QLatin1String(id.table))
            continue;
        QList<SeedSql::Value> values;
        if (!SeedSql::values(sql, values))
            break;
        QStringList columns, params;
        bool complete = true;
        for (const auto &c : id.columns) {
            const SeedSql::Value *v = nullptr;
            if (c.second == 0) {
                for (const SeedSql::Value &x : values) {
                    if (x.quoted) {
                        v = &x;
                        break;
                    }
                }
            } else if (c.second <= values.size()) {
                v = &values.at(c.second - 1);
            }
            if (!v) {
                complete = false;
                break;
            }
            columns << QLatin1String(c.first);
            params << (v->null ? QString() : v->text);
        }
        if (!complete)
            break;
        pg_result *res = nullptr;
        const int n = Read(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, condition(columns)),
                           params, res);
        // Inside a transaction a failed look-up has ended it: the INSERT
        // would only be refused as "aborted", which names no reason.
        if (n <= 0 && depth > 0 && PQresultStatus(res) != PGRES_TUPLES_OK) {
            if (err)
                *err = ReadError(res);
            if (code)
                *code = ErrorCode(res);
            Clear(res);
            return SeedRefused;
        }
        Clear(res);
        if (n > 0)
            return SeedPresent;
        break;
    }

    pg_result *res = nullptr;
    Read(sql, res);
    const bool inserted = res && PQresultStatus(res) == PGRES_COMMAND_OK;
    if (!inserted) {
        if (err)
            *err = ReadError(res);
        if (code)
            *code = ErrorCode(res);
    }
    Clear(res);
    return inserted ? SeedInserted : SeedRefused;
}

void CDataBase::CopyDataFromFile(QTextStream *in, const QString &statement)
{
    QString table;
    if (!in || !connection || !copyTable(statement, table)) {
        SeedSql::skipBlock(in);
        return;
    }
    bool late = false;
    PGresult *res = exec(statement, {}, &late);
    const bool copying = PQresultStatus(res) == PGRES_COPY_IN;
    PQclear(res);
    if (!copying) {
        SeedSql::skipBlock(in);
        return;
    }
    // Each wait for the server has the statements' bound: a server that
    // stops reading gives the block up (exec left the connection without
    // blocking). Without blocking libpq takes every row it is given into
    // its own buffer, however long the server does not read: the rows wait
    // for the server once a slice of them is queued, so that neither the
    // buffer nor the time before the bound starts grows with the block.
    constexpr qint64 kQueuedBytes = 1 << 20;
    const auto waitedFor = [this, &late] {
        QElapsedTimer waited;
        waited.start();
        const bool ready = waitSocket(Readable | Writable, QDeadlineTimer(qint64(boundSeconds()) * 1000), waited);
        endWait();
        late = !ready;
        return ready && PQconsumeInput(connection);
    };
    const auto within = [&waitedFor](const std::function<int()> &step) {
        for (;;) {
            const int done = step();
            if (done != 0)
                return done > 0;
            if (!waitedFor())
                return false;
        }
    };
    const auto sent = [this, &waitedFor] {
        for (;;) {
            const int left = PQflush(connection);
            if (left <= 0)
                return left == 0;
            if (!waitedFor())
                return false;
        }
    };
    bool sending = true;
    qint64 queued = 0;
    while (!in->atEnd()) {
        const QString line = in->readLine();
        if (sending) {
            const QByteArray data = line.toUtf8() + '\n';
            sending = within([&] { return PQputCopyData(connection, data.constData(), data.size()); });
            queued += data.size();
            if (sending && queued >= kQueuedBytes) {
                sending = sent();
                queued = 0;
            }
        }
        if (SeedSql::isEndOfBlock(line))
            break;
    }
    // A server that did not take the rows in time is not waited for again.
    bool answered = !late
        && within([&] { return PQputCopyEnd(connection, sending ? nullptr : "data could not be sent"); });
    // The rows copied or the server's refusal: the builder reports neither.
    if (answered) {
        answered = answer(&res);
        PQclear(res);
        while (answered && (res = PQgetResult(connection)) != nullptr)
            PQclear(res);
    }
    if (!answered)
        abandon();
}

void CDataBase::InsertDataFromFile(QTextStream *in, const QString &statement)
{
    const QString table = SeedSql::word(statement, 1);
    const SeedSql::MergeSource *merge = SeedSql::mergeSource(table);
    if (!in || !merge) {
        SeedSql::skipBlock(in);
        return;
    }

    int nextId = 1;
    pg_result *res = nullptr;
    if (Read(QStringLiteral("SELECT max(%1) FROM %2").arg(merge->columns.first(), table), res) > 0) {
        const QString max = Cell(res, 0, 0);
        if (!max.isEmpty())
            nextId = max.toInt() + 1;
    }
    Clear(res);

    QStringList matchColumns;
    for (const auto &c : merge->match)
        matchColumns << QLatin1String(c.first);
    const QString lookup = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, condition(matchColumns));
    QStringList placeholders;
    for (int i = 1; i <= merge->columns.size(); ++i)
        placeholders << QStringLiteral("$%1").arg(i);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, merge->columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", ")));

    while (!in->atEnd()) {
        const QString line = in->readLine();
        if (SeedSql::isEndOfBlock(line))
            break;
        const QStringList fields = SeedSql::copyFields(line);
        QStringList key;
        for (const auto &c : merge->match)
            key << fields.value(c.second);
        if (Read(lookup, key, res) > 0) {
            Clear(res);
            continue;
        }
        Clear(res);
        QStringList row{QString::number(nextId)};
        for (int i = 1; i < merge->columns.size(); ++i)
            row << fields.value(i);
        QString err;
        SendSqlQuery(insert, row, err); // a refused row is skipped
        ++nextId;
    }
}
