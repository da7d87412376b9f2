#pragma once

#include <QString>

#include <QList>

// What the work pages and a run take from the database about one line, as
// one text: the line with its substation and voltage class, and per segment
// (by l_s_id) the segment, its wire type, the type's mark and a cable's
// impedance rows. Two reads that give equal texts found the line unchanged
// for the pages; any difference means a page holds a copy the database no
// longer has, and `changes` tells which rows differ.
namespace LineState {

enum class Found {
    Line,   // *state holds the line's text
    Gone,   // no line of that id
    Unread, // the query failed; *error says why
};

Found read(int lineId, QString *state, QString *error = nullptr);

// A catalogue row that a page took a copy of besides the line: its id and
// the whole row as text (`row::text`, as CConfiguration reads it beside the
// row); an empty text: none taken from the database.
struct HeldRow
{
    int id = 0;
    QString text;
};

// What a run reads of the catalogues besides the line: the tower of page 2
// and the melting transformers of substations 1 and 2.
struct HeldRows
{
    HeldRow tower;
    HeldRow transformers[2];
};

// read, and in the same query the rows of held as the database holds them
// now: *stored gets held's ids with the stored texts (empty for a row
// deleted since, and for one held without a text). Unread leaves *stored as
// held, so that nothing passes for changed.
Found read(int lineId, QString *state, const HeldRows &held, HeldRows *stored, QString *error = nullptr);

// A row of a line's state that differs between two of its texts.
struct Change
{
    enum Kind {
        Line,       // the line's own row or its segments (added, deleted, changed)
        Substation, // the row of the substation the line starts at
        Voltage,    // the row of the line's voltage class
        WireType,   // a segment's wire type (a cable's impedance rows included)
        Mark,       // the mark of a segment's wire type
    };
    Kind kind = Line;
    QString name;         // as the older text names the row (the newer one when that had none)
    bool deleted = false; // the newer text has no such row
    bool cable = false;   // WireType: a ground-wire cable
    bool classed = false; // Mark: another wire class now
};

// What differs between two texts of one line's state, `held` the older: the
// line first, then its substation and voltage class, then the wire types
// and marks of the segments, each once, in the order of the segments. A row
// the line names by another id now is a change of the line, not of that
// row. Texts that differ without a row found (one not read) give Line.
QList<Change> changes(const QString &held, const QString &now);

} // namespace LineState
