#include "exchange/lineexport.h"

#include "common/referencetypes.h"
#include "common/wholefile.h"
#include "database/cdatabase.h"
#include "exchange/exchangefile.h"
#include "exchange/intarray.h"
#include "task/archiverow.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace LineExport {

namespace {

using Exchange::Row;
using Exchange::RowKind;

// One press of "Экспорт": the ten id lists and the file being written. The
// lists only grow; a list is walked by index, so entries appended by an
// earlier step of the same walk are reached too.
class Run
{
public:
    explicit Run(QIODevice *device) : out(device) {}

    bool write(const Choice &choice);
    const QString &error() const { return err; }

private:
    // Rows of kind whose column `by` equals id, read from table (the kind's
    // own table when empty) in the order of orderBy. An id that is not an
    // integer names no row and sends no query. False when the query failed.
    bool select(const RowKind &kind, const QString &by, const QString &id, QList<Row> &rows,
                const QString &table = QString(), const QString &orderBy = QString());
    // The rows of all these ids read at once for the selects that follow:
    // the same row is read once per run, however many elements name it.
    bool prefetch(const RowKind &kind, const QString &by, const QStringList &ids, const QString &table = QString(),
                  const QString &orderBy = QString());
    bool read(const QString &sql, const QString &param, const RowKind &kind, QList<Row> &rows);
    // A step over one id list: the row with each id, looked up by the
    // kind's first column; an id without a row leaves an empty element or
    // nothing. The child `feed` of every row written is appended to *next.
    enum class Missing { EmptyElement, Nothing };
    bool writeByKey(const RowKind &kind, const QStringList &ids, Missing missing, QStringList *next = nullptr,
                    const QString &feed = QString());
    // Segments and calculations: every row of each line, in id order.
    bool readOfLines(const RowKind &kind, const QStringList &lines, QList<Row> &all);
    bool writeOfLines(const RowKind &kind, const QStringList &lines, const std::function<void(const Row &)> &feed);
    // The wire types a calculation's segments name that the list lacks.
    void feedWireTypes(const Row &task);
    bool writeWireTypes();
    // A calculation names up to two transformers and one tower type.
    void feedCalculation(const Row &task);
    bool fail(const QString &why)
    {
        err = why;
        return false;
    }

    Exchange::Writer out;
    QHash<QString, QList<Row>> known; // by cacheKey()
    QStringList voltages, wireTypes, coefficients, marks, classes, towers, transformers;
    QString err;
};

namespace {

// A read that failed as the user reads it: a lost connection says so
// itself, the server's other refusals follow Russian words.
QString readFailure(const QString &why)
{
    if (why.startsWith(CDataBase::lostText(QString())))
        return why;
    // The server's first line without its severity.
    QString first = why.section(QLatin1Char('\n'), 0, 0).trimmed();
    first.remove(QRegularExpression(QStringLiteral("^[A-Z]+:\\s+")));
    return QStringLiteral("база данных не ответила на запрос: ") + first;
}

QString statement(const RowKind &kind, const QString &table, const QString &where, const QString &orderBy)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kind.selectList(), table.isEmpty() ? kind.table : table,
                                                                  where);
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

QString cacheKey(const RowKind &kind, const QString &table, const QString &by, int id)
{
    return (table.isEmpty() ? kind.table : table) + QLatin1Char('|') + by + QLatin1Char('|') + QString::number(id);
}

} // namespace

bool Run::read(const QString &sql, const QString &param, const RowKind &kind, QList<Row> &rows)
{
    rows.clear();
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, {param}, res);
    // A refused query reads as no row: told apart by the result's status,
    // so a lost connection never passes for a line without segments.
    if (n < 0 || !res || PQresultStatus(res) != PGRES_TUPLES_OK) {
        const QString why = n < 0 ? CDataBase::lostText(DataBase.LastError()) : readFailure(DataBase.ReadError(res));
        CDataBase::Clear(res);
        return fail(why);
    }
    const int columns = kind.children.size();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << CDataBase::Cell(res, r, c);
        rows << Row(kind, values);
    }
    CDataBase::Clear(res);
    return true;
}

bool Run::select(const RowKind &kind, const QString &by, const QString &id, QList<Row> &rows, const QString &table,
                 const QString &orderBy)
{
    rows.clear();
    bool isInt = false;
    const int key = id.toInt(&isInt);
    if (!isInt)
        return true;
    const QString cached = cacheKey(kind, table, by, key);
    const auto it = known.constFind(cached);
    if (it != known.constEnd()) {
        rows = *it;
        return true;
    }
    if (!read(statement(kind, table, by + QStringLiteral(" = $1"), orderBy), QString::number(key), kind, rows))
        return false;
    known.insert(cached, rows);
    return true;
}

bool Run::prefetch(const RowKind &kind, const QString &by, const QStringList &ids, const QString &table,
                   const QString &orderBy)
{
    const int column = kind.columns.indexOf(by);
    QStringList wanted;
    QSet<int> seen;
    for (const QString &id : ids) {
        bool isInt = false;
        const int key = id.toInt(&isInt);
        if (isInt && !seen.contains(key) && !known.contains(cacheKey(kind, table, by, key))) {
            seen.insert(key);
            wanted << QString::number(key);
        }
    }
    if (column < 0 || wanted.isEmpty())
        return true;
    QList<Row> rows;
    if (!read(statement(kind, table, by + QStringLiteral(" = ANY($1::int[])"), orderBy),
              Exchange::intArray(wanted), kind, rows))
        return false;
    for (const QString &id : qAsConst(wanted))
        known.insert(cacheKey(kind, table, by, id.toInt()), {});
    // Rows keep the statement's order within each id.
    for (const Row &r : qAsConst(rows)) {
        bool isInt = false;
        const int key = r.values().at(column).toInt(&isInt);
        if (isInt)
            known[cacheKey(kind, table, by, key)] << r;
    }
    return true;
}

bool Run::writeByKey(const RowKind &kind, const QStringList &ids, Missing missing, QStringList *next,
                     const QString &feed)
{
    const QString key = kind.columns.first();
    if (!prefetch(kind, key, ids))
        return false;
    QList<Row> rows;
    for (int i = 0; i < ids.size(); ++i) {
        if (!select(kind, key, ids.at(i), rows))
            return false;
        if (rows.isEmpty() && missing == Missing::EmptyElement)
            out.write(Row::empty(kind));
        for (const Row &r : rows) {
            out.write(r);
            if (next)
                *next << r.value(feed);
        }
    }
    return true;
}

bool Run::readOfLines(const RowKind &kind, const QStringList &lines, QList<Row> &all)
{
    if (!prefetch(kind, QStringLiteral("l_id"), lines, QString(), kind.columns.first()))
        return false;
    QList<Row> rows;
    for (const QString &id : lines) {
        if (!select(kind, QStringLiteral("l_id"), id, rows, QString(), kind.columns.first()))
            return false;
        all += rows;
    }
    return true;
}

bool Run::writeOfLines(const RowKind &kind, const QStringList &lines, const std::function<void(const Row &)> &feed)
{
    QList<Row> rows;
    if (!readOfLines(kind, lines, rows))
        return false;
    for (const Row &r : rows) {
        out.write(r);
        feed(r);
    }
    return true;
}

bool Run::writeWireTypes()
{
    const RowKind &kind = Exchange::typeWires();
    QStringList shipped, user;
    for (const QString &id : qAsConst(wireTypes)) {
        bool isInt = false;
        const int n = id.toInt(&isInt);
        if (isInt && WireTypeId::isUser(n))
            user << QString::number(WireTypeId::userKey(n));
        else
            shipped << id;
    }
    if (!prefetch(kind, QStringLiteral("t_w_id"), shipped)
        || !prefetch(kind, QStringLiteral("t_w_id"), user, QStringLiteral("TYPEWIRES_USER")))
        return false;
    QList<Row> rows;
    for (int i = 0; i < wireTypes.size(); ++i) {
        const QString &id = wireTypes.at(i);
        bool isInt = false;
        const int n = id.toInt(&isInt);
        // A user's own type travels under its common id, so the receiving
        // database never reads it as one of its own user types.
        const bool user = isInt && WireTypeId::isUser(n);
        if (!select(kind, QStringLiteral("t_w_id"), user ? QString::number(WireTypeId::userKey(n)) : id, rows,
                    user ? QStringLiteral("TYPEWIRES_USER") : QString()))
            return false;
        for (Row r : rows) {
            if (user)
                r.setValue(QStringLiteral("t_w_id"), QString::number(n));
            out.write(r);
            coefficients << r.value(QStringLiteral("b"));
            marks << r.value(QStringLiteral("mk_w_id"));
        }
    }
    return true;
}

void Run::feedWireTypes(const Row &task)
{
    // A calculation keeps the wire types its line had when it was saved:
    // without their elements the receiving database would read the ids as
    // its own rows.
    for (const ArchiveRow::ArchivedSegment &s : ArchiveRow::segments(task.value(QStringLiteral("l_segment"))))
        if (!s.wireType.isEmpty() && !wireTypes.contains(s.wireType))
            wireTypes << s.wireType;
}

void Run::feedCalculation(const Row &task)
{
    for (const char *param : {"ParamSys1", "ParamSys2"}) {
        const QString id = ArchiveRow::transformerId(task.value(QLatin1String(param)));
        if (!id.isNull())
            transformers << id;
    }
    towers << ArchiveRow::towerId(task.value(QStringLiteral("opory")));
}

bool Run::write(const Choice &choice)
{
    using M = Missing;
    // The calculations are read before the wire types are written: the
    // catalogue rows come first in the file.
    QList<Row> calculations;
    const auto readCalculations = [&] {
        if (!readOfLines(Exchange::task(), choice.lines, calculations))
            return false;
        for (const Row &r : calculations)
            feedWireTypes(r);
        return true;
    };
    const auto writeCalculations = [&] {
        for (const Row &r : calculations) {
            out.write(r);
            feedCalculation(r);
        }
        return true;
    };
    const bool ok = writeByKey(Exchange::station(), choice.stations, M::EmptyElement)
        && writeByKey(Exchange::substation(), choice.substations, M::EmptyElement)
        && writeByKey(Exchange::line(), choice.lines, M::EmptyElement, &voltages, QStringLiteral("vlt_id"))
        && writeByKey(Exchange::voltage(), voltages, M::EmptyElement)
        && writeOfLines(Exchange::lineSegment(), choice.lines,
                        [this](const Row &r) { wireTypes << r.value(QStringLiteral("t_w_id")); })
        && (!choice.withCalculations || readCalculations())
        && writeWireTypes()
        && writeByKey(Exchange::betaTable(), coefficients, M::Nothing)
        && writeByKey(Exchange::markWires(), marks, M::Nothing, &classes, QStringLiteral("c_w_id"))
        && writeByKey(Exchange::classWires(), classes, M::Nothing)
        && (!choice.withCalculations
            || (writeCalculations()
                && writeByKey(Exchange::transformator(), transformers, M::Nothing)
                && writeByKey(Exchange::opory(), towers, M::Nothing)));
    if (!ok)
        return false;
    if (!out.finish())
        return fail(QStringLiteral("Ошибка записи файла"));
    return true;
}

} // namespace

bool write(QIODevice *device, const Choice &choice, QString *error)
{
    // A whole utility's export may rightly run longer than one answer.
    CDataBase::LongWork longWork(DataBase);
    Run run(device);
    const bool ok = run.write(choice);
    if (!ok && error)
        *error = run.error();
    return ok;
}

bool writeFile(const QString &path, const Choice &choice, QString *error)
{
    QString refused, unwritten;
    const bool written =
        WholeFile::save(path, [&](QIODevice *device) { return write(device, choice, &refused); }, &unwritten);
    // A refused write of the file says why itself; otherwise the database's
    // reason.
    if (!written && error)
        *error = !unwritten.isEmpty() || refused.isEmpty() ? WholeFile::failure(path, unwritten) : refused;
    return written;
}

} // namespace LineExport
