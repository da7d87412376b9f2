#include "exchange/cmerge.h"

#include "database/cdatabase.h"
#include "exchange/exchangefile.h"
#include "exchange/intarray.h"
#include "exchange/mergevalues.h"

#include "common/regularfile.h"
#include "common/systemerror.h"

#include <QFile>
#include <QHash>

namespace Merge {

namespace {

const char *const kTables[] = {"STATION",   "SUBSTATION", "VOLTAGE",    "LINE",        "CLASSWIRES",
                               "MARKWIRES", "BETA_TABLE", "TYPEWIRES", "LINESEGMENT", "TASK"};

QString label(int step)
{
    return QStringLiteral("Таблица '%1'. Добавлено записей: ").arg(QLatin1String(kTables[step - 1]));
}

const QString kOpening = QStringLiteral("Открытие файла экспорта...");

// Elements that share a savepoint while none of their statements is refused.
constexpr int kBatch = 2000;

// Russian words for the server's refusal of a statement, by its SQLSTATE.
QString refusalWords(const QString &code)
{
    static const QHash<QString, const char *> words = {
        {"22001", "значение длиннее, чем вмещает столбец"},
        {"22003", "число вне допустимого диапазона"},
        {"22P02", "значение не читается как число"},
        {"22007", "неверная запись даты или времени"},
        {"22008", "дата или время вне допустимого диапазона"},
        {"22021", "недопустимые символы в тексте"},
        {"23502", "нет обязательного значения"},
        {"23503", "ссылка на запись, которой нет в базе данных"},
        {"23505", "такая запись уже есть"},
        {"23514", "значение не проходит проверку столбца"},
        {"42501", "нет прав на запись"},
    };
    const auto it = words.constFind(code);
    if (it != words.constEnd())
        return QString::fromUtf8(*it);
    if (code.startsWith(QLatin1String("22")))
        return QStringLiteral("недопустимое значение");
    if (code.startsWith(QLatin1String("23")))
        return QStringLiteral("нарушено ограничение целостности");
    return QStringLiteral("сервер отказал в записи");
}

// The ids the file's elements of a kind carry (their first child).
QSet<QString> carriedIds(const QList<Exchange::Row> &rows)
{
    QSet<QString> ids;
    for (const Exchange::Row &r : rows)
        if (!r.isEmpty() && !r.values().first().isEmpty())
            ids.insert(r.values().first());
    return ids;
}

QSet<QString> carriedIds(const Exchange::RowKind &kind, const Exchange::Rows &rows)
{
    QSet<QString> ids;
    const int id = rows.field(kind.children.first());
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.isEmpty(i))
            continue;
        const QString v = rows.value(i, id);
        if (!v.isEmpty())
            ids.insert(v);
    }
    return ids;
}

} // namespace

// ---------------------------------------------------------------------------

void IdMap::clear()
{
    files.clear();
    dbs.clear();
    first.clear();
    carried.clear();
}

void IdMap::append(const QString &fileId, const QString &dbId)
{
    if (!first.contains(fileId))
        first.insert(fileId, files.size());
    files << fileId;
    dbs << dbId;
}

void IdMap::truncate(int n)
{
    for (int i = files.size() - 1; i >= n; --i) {
        if (first.value(files.at(i)) == i)
            first.remove(files.at(i));
        files.removeLast();
        dbs.removeLast();
    }
}

QString IdMap::translate(const QString &fileId) const
{
    if (fileId.isEmpty())
        return fileId;
    const auto it = first.constFind(fileId);
    return it == first.constEnd() ? fileId : dbs.at(*it);
}

bool IdMap::resolve(const QString &fileId, QString *dbId) const
{
    if (!fileId.isEmpty() && !first.contains(fileId) && carried.contains(fileId))
        return false;
    *dbId = translate(fileId);
    return true;
}

// ---------------------------------------------------------------------------

Run::Run(Entry entry, const Exchange::Document &document, Sink &sink)
    : kind(entry), doc(document), out(sink),
      tracked({&stations, &substations, &voltages, &lines, &classes, &marks, &coefficients, &wireTypes}),
      trackedCaches({&stationIds, &substationIds, &substationKeys, &voltageIds, &lineIds, &lineKeys, &segmentKeys}),
      losses(DataBase.connectionLosses())
{
}

QString Run::reachedLines(const Exchange::RowKind &rowKind) const
{
    const QSet<QString> ticked(chosen.lines.begin(), chosen.lines.end());
    // Each line once: a file may hold millions of rows on a few lines.
    QStringList reached;
    QSet<QString> seen;
    const Exchange::Rows rows(doc, rowKind);
    const int lineField = rows.field(QStringLiteral("l_id"));
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.isEmpty(i))
            continue;
        const QString fileLine = Values::orEmpty(rows.value(i, lineField));
        QString line;
        if ((kind == Entry::K3 || ticked.contains(fileLine)) && lines.resolve(fileLine, &line) && !seen.contains(line)) {
            seen.insert(line);
            reached << line;
        }
    }
    return Exchange::intArray(reached);
}

void Run::load(KeyCache &cache, const QString &table, const QString &idColumn, const QString &where,
               const QStringList &params)
{
    QString why;
    if (halted || !DataBase.Begin(why))
        return;
    QString bound;
    if (cache.load(table, idColumn, where, params, &bound)) {
        DataBase.Commit(why);
        return;
    }
    DataBase.Rollback();
    // Data held by another session stays held for the lookups after it:
    // waiting again for each of them would keep the window for as long.
    if (!bound.isEmpty())
        stop(bound);
}

int Run::lookup(const KeyCache &cache, const QString &sql, const QStringList &params, QString *first)
{
    if (first)
        first->clear();
    if (halted || broken)
        return 0;
    switch (cache.find(params, first)) {
    case KeyCache::Answer::Found:
        return 1;
    case KeyCache::Answer::Absent:
        return 0;
    case KeyCache::Answer::Ask:
        break;
    }
    return query(sql, params, first);
}

void Run::openingLine(const QString &text)
{
    out.insertLine(0, text);
    ++written;
    firstRow = 1;
}

void Run::setOpeningLine(const QString &text)
{
    out.setLine(0, text);
}

QString Run::transactionFailure(const QString &why)
{
    // A lost connection says so itself; the server's other words follow
    // Russian ones.
    if (why.startsWith(CDataBase::lostText(QString())) || SystemError::isRussian(why))
        return why;
    return QStringLiteral("База данных не приняла изменения: ") + why.trimmed();
}

bool Run::stop(const QString &why)
{
    if (!halted) {
        halted = true;
        err = why.trimmed().isEmpty() ? QStringLiteral("Нет соединения с базой данных") : why.trimmed();
    }
    return false;
}

void Run::removeLines()
{
    for (; written > 0; --written)
        out.removeLine(0);
}

void Run::notCarried(const QString &what, const QString &why)
{
    missed.add(what, why);
}

QString Run::refusal() const
{
    if (refusedCode.isEmpty() && refusedText.isEmpty())
        return QString();
    const QString words = refusalWords(refusedCode);
    return refusedText.isEmpty() ? words : QStringLiteral("%1: %2").arg(words, refusedText);
}

bool Run::arrive(const QString &what, const std::function<bool(QString *)> &body)
{
    bool arrived = false;
    element([&] {
        QString why;
        arrived = body(&why);
        if (arrived || halted)
            return;
        // A refused statement says more than what followed from it.
        const QString refused = refusal();
        notCarried(what, refused.isEmpty() ? why : refused);
    });
    return arrived;
}

bool Run::lost(const PGresult *res)
{
    if (DataBase.connectionLosses() != losses || !DataBase.IsOpen()) {
        const QString why = DataBase.ReadError(res);
        stop(why.startsWith(CDataBase::lostText(QString())) ? why : CDataBase::lostText(why));
        return true;
    }
    // A lock held by another session or a statement over its bound: every
    // later statement would wait as long again, each element would be
    // half-merged by chance, and the user is told once to try again.
    const QString bound = DataBase.boundText(res);
    if (!bound.isEmpty()) {
        stop(bound);
        return true;
    }
    refusedCode = CDataBase::ErrorCode(res);
    const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    refusedText = primary ? QString::fromUtf8(primary).trimmed() : DataBase.ReadError(res);
    return false;
}

bool Run::failed()
{
    if (!DataBase.IsOpen())
        return stop(CDataBase::lostText(DataBase.LastError()));
    if (!inElement)
        return stop(refusal());
    if (batched) {
        // The batch's savepoint is behind earlier elements: the batch is
        // undone and run again, each element with a savepoint of its own.
        broken = true;
        return false;
    }
    // Back to the element's savepoint, and a new one for what the element
    // still does: a refused lookup reads as no row, as the procedure wants.
    DataBase.Rollback();
    QString why;
    if (!DataBase.Begin(why)) {
        inElement = false;
        return stop(transactionFailure(why));
    }
    return true;
}

int Run::query(const QString &sql, const QStringList &params, QString *first)
{
    if (first)
        first->clear();
    if (halted || broken)
        return 0;
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, params, res);
    if (n < 0) {
        CDataBase::Clear(res);
        stop(CDataBase::lostText(DataBase.LastError()));
        return 0;
    }
    if (!res || PQresultStatus(res) != PGRES_TUPLES_OK) {
        const bool connection = lost(res);
        CDataBase::Clear(res);
        if (!connection)
            failed();
        return 0;
    }
    if (first && n > 0)
        *first = CDataBase::Cell(res, 0, 0);
    CDataBase::Clear(res);
    return n;
}

bool Run::exec(const QString &sql, const QStringList &params)
{
    if (halted || broken)
        return false;
    // Read keeps the result, and with it the SQLSTATE of a refusal.
    pg_result *res = nullptr;
    if (DataBase.Read(sql, params, res) < 0) {
        CDataBase::Clear(res);
        return stop(CDataBase::lostText(DataBase.LastError()));
    }
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        CDataBase::Clear(res);
        return true;
    }
    const bool connection = lost(res);
    CDataBase::Clear(res);
    if (!connection)
        failed();
    return false;
}

bool Run::element(const std::function<void()> &body)
{
    if (halted)
        return false;
    refusedCode.clear();
    refusedText.clear();
    if (batched) {
        inElement = true;
        body();
        inElement = false;
        return !halted;
    }
    QString why;
    if (!DataBase.Begin(why))
        return stop(transactionFailure(why));
    inElement = true;
    body();
    if (halted)
        return false;
    inElement = false;
    if (!DataBase.Commit(why))
        return stop(transactionFailure(why));
    return true;
}

int Run::each(const Exchange::RowKind &rowKind, IdMap *map,
              const std::function<void(const Exchange::Row &, int &)> &body, const QList<Exchange::Row> *items)
{
    // The file's rows are made one at a time as the walk reaches them (and
    // again when a batch is run again): a file may hold millions.
    const Exchange::Rows rows(doc, rowKind);
    if (map) {
        map->clear();
        QSet<QString> carried = carriedIds(rowKind, rows);
        if (items)
            carried.unite(carriedIds(*items));
        map->setCarried(carried);
    }
    const int size = items ? items->size() : rows.count();
    const auto isEmpty = [&](int i) { return items ? items->at(i).isEmpty() : rows.isEmpty(i); };
    const auto rowAt = [&](int i) { return items ? items->at(i) : rows.at(i); };
    int count = 0;
    // A savepoint per element would give every new row a subtransaction of
    // its own, and the server's scans of a table full of them slow down
    // several times over: elements go in batches under one savepoint, and
    // only a batch that met a refused statement pays for one per element.
    int batchStart = -1;
    int countBefore = 0;
    QList<int> sizesBefore, cachesBefore;
    QString why;
    for (int i = 0; i < size && !halted; ++i) {
        if (isEmpty(i))
            continue;
        if (batchStart < 0) {
            if (!DataBase.Begin(why)) {
                stop(transactionFailure(why));
                break;
            }
            batchStart = i;
            countBefore = count;
            missed.settle(); // its journal holds this batch's lines only
            sizesBefore.clear();
            for (const IdMap *m : qAsConst(tracked))
                sizesBefore << m->size();
            cachesBefore.clear();
            for (const Undoable *c : qAsConst(trackedCaches))
                cachesBefore << c->size();
        }
        batched = true;
        broken = false;
        body(rowAt(i), count);
        batched = false;
        if (halted)
            break;
        if (broken) {
            broken = false;
            DataBase.Rollback();
            count = countBefore;
            missed.truncate(0);
            for (int m = 0; m < tracked.size(); ++m)
                tracked.at(m)->truncate(sizesBefore.at(m));
            for (int c = 0; c < trackedCaches.size(); ++c)
                trackedCaches.at(c)->truncate(cachesBefore.at(c));
            for (int j = batchStart; j <= i && !halted; ++j)
                if (!isEmpty(j))
                    body(rowAt(j), count);
            batchStart = -1;
        } else if (i - batchStart + 1 >= kBatch) {
            batchStart = -1;
            if (!DataBase.Commit(why))
                stop(transactionFailure(why));
        }
    }
    if (batchStart >= 0 && !halted && !DataBase.Commit(why))
        stop(transactionFailure(why));
    return count;
}

void Run::step(int number, const std::function<int()> &body)
{
    if (halted)
        return;
    const int row = firstRow + number - 1;
    out.insertLine(row, label(number));
    ++written;
    const int count = body();
    if (!halted)
        out.setLine(row, label(number) + QString::number(count));
}

bool Run::run()
{
    // A whole utility's merge may rightly run longer than one answer.
    CDataBase::LongWork longWork(DataBase);
    const int outerDepth = DataBase.TransactionDepth();
    losses = DataBase.connectionLosses();
    QString why;
    if (!DataBase.IsOpen() || !DataBase.Begin(why)) {
        stop(DataBase.IsOpen() ? transactionFailure(why) : CDataBase::lostText(DataBase.LastError()));
    } else {
        step(1, [this] { return stepStation(); });
        step(2, [this] { return stepSubstation(); });
        step(3, [this] { return stepVoltage(); });
        step(4, [this] { return stepLine(); });
        step(5, [this] { return stepClass(); });
        step(6, [this] { return stepMark(); });
        step(7, [this] { return stepCoefficient(); });
        step(8, [this] { return stepWireType(); });
        step(9, [this] { return stepSegment(); });
        if (withCalculations)
            step(10, [this] {
                Calculations own;
                return (calculations ? calculations : &own)->merge(*this);
            });
        // What could not come over, below the steps' lines, and how much.
        if (!halted && missed.count() > 0) {
            int row = firstRow + (withCalculations ? 10 : 9);
            for (const QString &l : missed.lines()) {
                out.insertLine(row++, l);
                ++written;
            }
            out.insertLine(row, QStringLiteral("Не перенесено записей: %1").arg(missed.count()));
            ++written;
        }
        if (!halted && !DataBase.Commit(why))
            stop(transactionFailure(why));
    }
    if (!halted)
        return true;
    while (DataBase.TransactionDepth() > outerDepth)
        DataBase.Rollback();
    removeLines();
    return false;
}

// ---------------------------------------------------------------------------

bool runK3File(const QString &path, Exchange::Document &document, Sink &sink, CalculationStep *calculations,
               QString *error, ParseError *parseError, int *notCarried)
{
    if (parseError)
        *parseError = ParseError();
    if (notCarried)
        *notCarried = 0;
    sink.clear();
    document.clear(); // filled afresh: nothing of an earlier file stays
    Run run(Entry::K3, document, sink);
    run.openingLine(kOpening);
    QFile file;
    const RegularFile::Outcome opened = RegularFile::open(path, &file);
    if (opened != RegularFile::Read) {
        run.setOpeningLine(kOpening + QStringLiteral("Ошибка"));
        // A FIFO, a device or a folder is not waited on or read: said why.
        if (opened == RegularFile::Refused && parseError) {
            parseError->failed = true;
            parseError->message = notAFile();
        }
        return true;
    }
    // "OK" only once the file was read: one cut short or not a file of
    // this kind opens, and is refused only by the reading.
    ParseError parsed;
    if (!document.load(&file, &parsed.message, &parsed.line, &parsed.column)) {
        run.setOpeningLine(kOpening + QStringLiteral("Ошибка"));
        parsed.failed = true;
        if (parseError)
            *parseError = parsed;
        return true;
    }
    file.close();
    run.setOpeningLine(kOpening + QStringLiteral("OK"));
    run.setCalculations(true, calculations);
    if (run.run()) {
        if (notCarried)
            *notCarried = run.notCarriedCount();
        return true;
    }
    if (error)
        *error = run.error();
    return false;
}

bool runExchange(const Exchange::Document &document, const Selection &selection, bool withCalculations,
                 Sink &sink, CalculationStep *calculations, QString *error, int *notCarried)
{
    if (notCarried)
        *notCarried = 0;
    Run run(Entry::Exchange, document, sink);
    run.setSelection(selection);
    run.setCalculations(withCalculations, calculations);
    if (run.run()) {
        if (notCarried)
            *notCarried = run.notCarriedCount();
        return true;
    }
    if (error)
        *error = run.error();
    return false;
}

QString notAFile()
{
    return QStringLiteral("это не обычный файл (канал, устройство или папка)");
}

QString countSql(const QString &table, const QString &column)
{
    // Only the one pair the merge asks about reaches the statement text.
    if (table.compare(QLatin1String("TYPEWIRES_USER"), Qt::CaseInsensitive) != 0
        || column.compare(QLatin1String("name"), Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER WHERE name = $1");
}

int CheckStringData(const QString &table, const QString &column, const QString &value)
{
    const QString sql = countSql(table, column);
    if (sql.isEmpty())
        return 0;
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, {value.isNull() ? QStringLiteral("") : value}, res);
    const int count = n > 0 ? CDataBase::CellInt(res, 0, 0) : 0;
    CDataBase::Clear(res);
    return count;
}

} // namespace Merge
