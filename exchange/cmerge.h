#pragma once

#include "exchange/mergekeys.h"
#include "exchange/missedlist.h"

#include <libpq-fe.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace Exchange {
class Document;
class Row;
struct RowKind;
}

// The merge of an exchange file into this database: one step per table in a
// fixed order, each finding the file's rows by their keys or inserting them,
// and rewriting every id of the file into this database's id through an id
// map per table. No widgets: the import windows hand in the parsed document,
// their choice of stations, substations and lines and a sink for the result
// lines, and show the outcome.
namespace Merge {

// File ids of one table and the ids the same rows have in this database, in
// the order the elements were found or inserted; one file id may stand in
// several entries and the first one counts.
class IdMap
{
public:
    void clear();
    void append(const QString &fileId, const QString &dbId);
    // Drops the entries from the n-th on.
    void truncate(int n);
    // The database id of the first entry for fileId; a text without an
    // entry is returned unchanged. An empty text always stays empty: it is
    // a NULL reference, never a row.
    QString translate(const QString &fileId) const;

    // The ids that the file's elements of this table carry, whether or not
    // they end up mapped; set by the step before its first element.
    void setCarried(const QSet<QString> &ids) { carried = ids; }
    // A reference to this table as a child reads it: true with the
    // translated id, or false when it names an element of this file that
    // was skipped or failed (the child is then skipped too). A reference
    // the file does not explain stays the file's id.
    bool resolve(const QString &fileId, QString *dbId) const;

    bool contains(const QString &fileId) const { return first.contains(fileId); }
    int size() const { return files.size(); }
    const QStringList &fileIds() const { return files; }
    const QStringList &dbIds() const { return dbs; }

private:
    QStringList files;
    QStringList dbs;
    QHash<QString, int> first; // file id -> index of its first entry
    QSet<QString> carried;
};

// Where a run writes its result lines: the import window's list, or a plain
// list of texts.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void clear() = 0;
    virtual void insertLine(int row, const QString &text) = 0;
    virtual void setLine(int row, const QString &text) = 0;
    virtual void removeLine(int row) = 0;
};

class LinesSink : public Sink
{
public:
    QStringList lines;

    void clear() override { lines.clear(); }
    void insertLine(int row, const QString &text) override { lines.insert(row, text); }
    void setLine(int row, const QString &text) override { lines[row] = text; }
    void removeLine(int row) override { lines.removeAt(row); }
};

// The exchange import's choice: the file ids of the ticked tree items, in
// tree order, and the names of the ticked stations beside their ids.
struct Selection
{
    QStringList stations;
    QStringList stationNames;
    QStringList substations;
    QStringList lines;
};

enum class Entry {
    K3,       // a file of the previous generation: every element
    Exchange, // an exchange file of this generation: the selection
};

class Run;

// The archived calculations (the tenth step): Calculations, or a stand-in
// of a test. It walks the file's calculation elements with Run::each,
// runs their statements through Run's query and exec, reads the maps of the
// earlier steps and returns the number of calculations it inserted.
class CalculationStep
{
public:
    virtual ~CalculationStep() = default;
    virtual int merge(Run &run) = 0;
};

// One run of the merge over a parsed document, in one transaction. Every
// element behaves as if it ran in a savepoint of its own: a statement the
// server refuses undoes only its element's statements, which then go on as
// if the statement had found no row. A lost connection, a statement the
// server gave up for a lock another session holds or for its time bound, or
// a refused commit stops the run: everything is rolled back and this run's
// lines removed.
class Run
{
public:
    Run(Entry entry, const Exchange::Document &document, Sink &sink);
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    void setSelection(const Selection &selection) { chosen = selection; }
    // The calculation step runs when `on` (the K3 import always sets it);
    // without a step of its own the run takes Calculations.
    void setCalculations(bool on, CalculationStep *step = nullptr)
    {
        withCalculations = on;
        calculations = step;
    }

    // Runs the steps and commits. False when the run stopped (error()).
    bool run();
    // Inserts line 0 of the K3 import; run() then writes below it, and a
    // stop removes it too.
    void openingLine(const QString &text);
    void setOpeningLine(const QString &text);

    const QString &error() const { return err; }
    bool stopped() const { return halted; }

    Entry entry() const { return kind; }
    const Exchange::Document &document() const { return doc; }
    const Selection &selection() const { return chosen; }

    // The maps of the steps, for the steps after them.
    IdMap stations, substations, voltages, lines;
    IdMap classes, marks, coefficients, wireTypes;
    // A map of a later step (towers, transformers) that its elements fill:
    // it is then kept in step with the database when elements are undone.
    // A step's own caches are registered through TrackedCache.
    void track(IdMap *map) { tracked << map; }

    // The ids in this database of the lines that the file's rows of kind
    // name by their l_id (only the ticked lines' rows in the exchange
    // import), as an int[] parameter: a step reads the rows it may meet on
    // those lines at once.
    QString reachedLines(const Exchange::RowKind &rowKind) const;

    // The table's rows read once for a step (see KeyCache), in a savepoint
    // of its own: a refused read leaves every lookup to the server.
    void load(KeyCache &cache, const QString &table, const QString &idColumn, const QString &where = QString(),
              const QStringList &params = {});
    // A lookup through the cache, or the server's statement when the cache
    // cannot answer: the number of rows (as query), the id in *first.
    int lookup(const KeyCache &cache, const QString &sql, const QStringList &params, QString *first = nullptr);

    // The frame of a step: body for every row of the kind in document
    // order (or for items in their place) that is not an empty element,
    // until the run stops; map (when given) is emptied first and told the
    // ids the file carries. Returns the count body adds to. The body may be
    // run again for the same row, after the database, the count and the
    // tracked maps were set back to what they were before it: it must
    // depend on nothing else that it changes.
    int each(const Exchange::RowKind &rowKind, IdMap *map,
             const std::function<void(const Exchange::Row &, int &count)> &body,
             const QList<Exchange::Row> *items = nullptr);

    // Something of the file that cannot come over: a result line of its
    // own below the steps' lines (the first ones of each reason, the rest
    // counted: MissedList), and counted in the line after them. Set back
    // with its element. `what` names it ("линия «Л-1»": its kind, then its
    // name in «»), `why` gives the reason in brackets after it (empty:
    // none).
    void notCarried(const QString &what, const QString &why);
    // The number of distinct texts told so far.
    int notCarriedCount() const { return missed.count(); }

    // The statements of one element run inside element(), which returns
    // false once the run has stopped.
    bool element(const std::function<void()> &body);
    // An element that must arrive: body runs its statements and returns
    // whether it was found or inserted; when not, the element is told as
    // not carried, with the reason body gave (*why) or, when one of its
    // statements was refused, the server's. True when it arrived.
    bool arrive(const QString &what, const std::function<bool(QString *why)> &body);
    // Why the server refused the last statement of the element being run,
    // in Russian with the server's own message after it; empty when none
    // was refused.
    QString refusal() const;
    // A query: the number of rows (0 also when the server refused it) and the
    // first cell of the first row in *first.
    int query(const QString &sql, const QStringList &params, QString *first = nullptr);
    // An insert or update: true when it completed.
    bool exec(const QString &sql, const QStringList &params);

private:
    friend class TrackedCache;
    void track(Undoable *cache) { trackedCaches << cache; }
    void untrack(Undoable *cache) { trackedCaches.removeAll(cache); }

    void step(int number, const std::function<int()> &body);
    bool failed(); // after a refused statement
    bool stop(const QString &why);
    // A failed BEGIN, COMMIT or savepoint as the user reads it.
    static QString transactionFailure(const QString &why);
    // After a statement that failed: true when it was the connection that
    // failed or the server gave it up for a lock or its time (the run is
    // stopped with the text that says so), else the server's refusal is
    // kept for the element.
    bool lost(const PGresult *res);
    void removeLines();

    int stepStation();
    int stepSubstation();
    int stepVoltage();
    int stepLine();
    int stepSegment();
    int stepClass();
    int stepMark();
    int stepCoefficient();
    int stepWireType();

    Entry kind;
    const Exchange::Document &doc;
    Sink &out;
    Selection chosen;
    bool withCalculations = false;
    CalculationStep *calculations = nullptr;
    QList<IdMap *> tracked;
    QList<Undoable *> trackedCaches;
    MissedList missed;
    QString refusedCode, refusedText; // the element's last refused statement
    int losses = 0;                   // the connection's losses when the run began
    // The lookups and parent checks of the network steps.
    KeyCache stationIds{{{QStringLiteral("id"), KeyType::Int}}};
    KeyCache substationIds{{{QStringLiteral("sbs_id"), KeyType::Int}}};
    KeyCache substationKeys{{{QStringLiteral("name"), KeyType::Text}, {QStringLiteral("bs_id"), KeyType::Int}}};
    KeyCache voltageIds{{{QStringLiteral("vlt_id"), KeyType::Int}}};
    KeyCache lineIds{{{QStringLiteral("l_id"), KeyType::Int}}};
    KeyCache lineKeys{{{QStringLiteral("name"), KeyType::Text},
                       {QStringLiteral("sbs_id"), KeyType::Int},
                       {QStringLiteral("vlt_id"), KeyType::NullableInt}}};
    KeyCache segmentKeys{{{QStringLiteral("name"), KeyType::Text},
                          {QStringLiteral("l_id"), KeyType::Int},
                          {QStringLiteral("length"), KeyType::Float},
                          {QStringLiteral("p_count"), KeyType::Int},
                          {QStringLiteral("t_w_id"), KeyType::Int}}};
    int firstRow = 0; // the row of step 1's line: below the opening line
    int written = 0;  // lines this run has inserted
    bool halted = false;
    bool inElement = false;
    // Elements of a batch share one savepoint; a refused statement breaks
    // the batch, which is then undone and run again element by element.
    bool batched = false;
    bool broken = false;
    QString err;
};

// A step's cache registered with the run for as long as the guard lives: a
// batch run again sets it back with the database, and the run never holds
// a cache whose step has gone.
class TrackedCache
{
public:
    TrackedCache(Run &run, Undoable &cache) : run(run), cache(&cache) { run.track(this->cache); }
    ~TrackedCache() { run.untrack(cache); }
    TrackedCache(const TrackedCache &) = delete;
    TrackedCache &operator=(const TrackedCache &) = delete;

private:
    Run &run;
    Undoable *cache;
};

// The archived calculations, the tenth step, as both imports run it when no
// other step is handed in: each calculation with its line, voltage class
// and wire types rewritten into this database's ids (the exchange import
// also its tower and transformers, brought in first), skipped when the
// database holds it already, otherwise inserted and counted.
class Calculations : public CalculationStep
{
public:
    int merge(Run &run) override;

    // The exchange import's tower and transformer maps of the last run:
    // file id -> id in this database, one pair per call that found or
    // inserted the row.
    IdMap towers, transformers;
};

// The tower that an opory text names (its first field) found among the
// document's OPORY elements by its exact id, found in this database by its
// name or inserted, the pair appended to towers. Nothing happens when the
// file carries no such tower. Runs in a transaction of its own.
void AddOpory(const Exchange::Document &document, const QString &opory, IdMap &towers);
// The same for the transformer of a ParamSys text (its second field) among
// the TRANSFORMATOR elements, found by its name and all sixteen values.
void AddTrans(const Exchange::Document &document, const QString &paramSys, IdMap &transformers);

// Where and why a file is not well-formed XML, as the parser says it.
struct ParseError
{
    bool failed = false; // false: the file parsed (or was not read)
    QString message;
    int line = 0;
    int column = 0;
};

// Why a chosen path that is no regular file is not read.
QString notAFile();

// The K3 import of the file at path, parsed into document: the list is
// emptied and line 0 reports the opening of the file: "OK" once the file
// was read, "Ошибка" for one that cannot be opened or read. Such a file ends
// the run there (true; a parse failure is described in *parseError). False when the run stopped, with the server's message in
// *error. *notCarried (when given) is the number of things of the file that
// could not come over (listed in the result lines).
bool runK3File(const QString &path, Exchange::Document &document, Sink &sink, CalculationStep *calculations,
               QString *error, ParseError *parseError = nullptr, int *notCarried = nullptr);

// The exchange import of the chosen items of a loaded document; its lines go
// above those of earlier runs. False when the run stopped.
bool runExchange(const Exchange::Document &document, const Selection &selection, bool withCalculations,
                 Sink &sink, CalculationStep *calculations, QString *error, int *notCarried = nullptr);

// The number of rows of table whose column equals value as text; 0 when
// none or when the query failed. Only the pair the merge asks about
// (TYPEWIRES_USER, name) is answered: any other table or column gives 0.
int CheckStringData(const QString &table, const QString &column, const QString &value);
// The statement CheckStringData runs, with the value as $1; empty for any
// other pair.
QString countSql(const QString &table, const QString &column);

} // namespace Merge
