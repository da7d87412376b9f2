#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <unordered_set>

// What of a file could not come over, as the result lines tell it. A file
// may hold millions of elements that fail for one reason (the segments of a
// wire type that did not come): the list keeps the first lines of each
// reason in full and counts the rest, so that it never holds a line per
// element, while the count of what did not come stays exact. A text told
// again (a wire type the file repeats per segment) counts once.
namespace Merge {

class MissedList
{
public:
    // Lines shown in full for one kind of element and one reason, and in all.
    static constexpr int kShownPerReason = 1000;
    static constexpr int kShownInAll = 10000;

    // `what` names the element ("участок «У-1» линии «Л-1»": its kind, then
    // its name in «»), `why` the reason (empty: none).
    void add(const QString &what, const QString &why);
    // The distinct texts told.
    int count() const { return int(seen.size()); }
    // The result lines: "Не перенесено: …" for each line shown in full, the
    // count of the rest of a reason after its last one ("… и ещё 4 999 000
    // участков по той же причине") and, once the list is full, of the rest.
    QStringList lines() const;

    // Set back with a batch of elements that is run again: the entries
    // since the last settle() are kept in a journal, size() long.
    int size() const { return int(journal.size()); }
    void truncate(int n);
    void settle() { journal.clear(); }

    // "4 999 000 участков": a number and a kind's word in the form that
    // number takes.
    static QString counted(qint64 n, const QString &kind);

private:
    struct Digest
    {
        std::uint64_t a = 0, b = 0;
        bool operator==(const Digest &o) const { return a == o.a && b == o.b; }
    };
    struct DigestHash
    {
        std::size_t operator()(const Digest &d) const { return std::size_t(d.a); }
    };
    struct Group
    {
        QString kind;
        QString key;
        int shown = 0;
        qint64 more = 0;
    };
    struct Entry
    {
        Digest digest;
        int group; // -1: counted among the rest of a full list
        bool shown;
    };

    static Digest digestOf(const QString &text);

    std::unordered_set<Digest, DigestHash> seen;
    QHash<QString, int> groupOf; // kind and reason -> index in groups
    QVector<Group> groups;
    QStringList shownLines;
    QVector<int> shownGroup;
    qint64 others = 0;
    QVector<Entry> journal;
};

} // namespace Merge
