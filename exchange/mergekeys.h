#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rows a merge looks up, read once per run and kept current as the run
// inserts: the tables have no index on the lookups' keys, so a statement
// per element would scan the table each time. A key is compared as the
// lookup statement compares it; where the client cannot be sure that the
// server reads a value the same way (an unusual number or time text), or
// several rows share the key (the server's first row decides), the lookup
// is left to the server.
namespace Merge {

// How the lookup compares one key column with its bound value.
enum class KeyType {
    Int,           // col = $n::int
    NullableInt,   // col IS NOT DISTINCT FROM $n::int, the empty text NULL
    Float,         // col = $n::float8
    NullableFloat, // col IS NOT DISTINCT FROM $n::float8, the empty text NULL
    Text,          // col = $n
    NullableText,  // coalesce(col, '') = $n
    Time,          // col = $n::timestamp(3)
};

struct KeyColumn
{
    QString column; // as a statement names it
    KeyType type;
};

// The value as the key holds it, or false when only the server can say how
// it compares (a text it would refuse included).
bool canonicalValue(KeyType type, const QString &value, QString *out);
// The select expression that gives a column's canonical text; floats come
// back as the bits of the double in hexadecimal, whatever the session's
// settings, and are made canonical by canonicalStored.
QString canonicalSql(const KeyColumn &c);
QString canonicalStored(KeyType type, const QString &cell);

// What a run keeps beside the database and sets back with a batch that it
// runs again: entries after the n-th go.
class Undoable
{
public:
    virtual ~Undoable() = default;
    virtual int size() const = 0;
    virtual void truncate(int n) = 0;
};

// A text per row id as the run last wrote or read it (the class list of a
// coefficient), so an update that would change nothing is not sent.
class RowTexts : public Undoable
{
public:
    // True when the row is known to hold text.
    bool holds(const QString &id, const QString &text) const
    {
        const auto it = texts.constFind(id);
        return it != texts.constEnd() && *it == text;
    }
    void set(const QString &id, const QString &text)
    {
        journal.append({id, texts.contains(id) ? texts.value(id) : QString()});
        known << texts.contains(id);
        texts.insert(id, text);
    }
    int size() const override { return journal.size(); }
    void truncate(int n) override
    {
        while (journal.size() > n) {
            if (known.last())
                texts.insert(journal.last().first, journal.last().second);
            else
                texts.remove(journal.last().first);
            journal.removeLast();
            known.removeLast();
        }
    }

private:
    QHash<QString, QString> texts;
    QList<QPair<QString, QString>> journal; // id, text before
    QList<bool> known;
};

class KeyCache : public Undoable
{
public:
    enum class Answer { Absent, Found, Ask };

    explicit KeyCache(const QList<KeyColumn> &columns = {}) : keyColumns(columns) {}

    // Reads the id column and the key of the table's rows (those of
    // `where`, bound to params, when given). False when the query failed:
    // every lookup is then left to the server. A refusal for a server
    // bound (a lock held elsewhere, a statement over time) gives its words
    // in *bound.
    bool load(const QString &table, const QString &idColumn, const QString &where = QString(),
              const QStringList &params = {}, QString *bound = nullptr);
    bool loaded() const { return isLoaded; }
    // An empty cache of what the run itself finds and inserts.
    void start();

    // The lookup for the bound values, in the order of the columns.
    Answer find(const QStringList &values, QString *id = nullptr) const;
    // True when the cache can hold a row of these values: a row just
    // inserted with them is then the one their lookup finds.
    bool holds(const QStringList &values) const;
    // The row the run inserted and read back under these values.
    void add(const QStringList &values, const QString &id);

    // Undo for a batch the run runs again: entries after the n-th go.
    int size() const override { return journal.size(); }
    void truncate(int n) override;

private:
    // A key is held as a digest of its canonical text: a calculation's key
    // runs to hundreds of characters, and a large merge holds tens of
    // thousands of them.
    bool key(const QStringList &values, QByteArray *out) const;

    QList<KeyColumn> keyColumns;
    QHash<QByteArray, QStringList> ids; // key -> ids in the server's order, then the run's
    QList<QByteArray> journal;          // keys of the run's entries, in order
    bool isLoaded = false;
};

} // namespace Merge
