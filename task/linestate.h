#pragma once

#include <QString>

// What the work pages and a run take from the database about one line, as
// one text: the line with its substation and voltage class, and per segment
// (by l_s_id) the segment, its wire type, the type's mark and a cable's
// impedance rows. Two reads that give equal texts found the line unchanged
// for the pages; any difference means a page holds a copy the database no
// longer has.
namespace LineState {

enum class Found {
    Line,   // *state holds the line's text
    Gone,   // no line of that id
    Unread, // the query failed; *error says why
};

Found read(int lineId, QString *state, QString *error = nullptr);

} // namespace LineState
