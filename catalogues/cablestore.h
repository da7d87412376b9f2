#pragma once

#include "catalogues/cataloguetable.h"
#include "catalogues/trostables.h"

#include <QString>
#include <QStringList>

// The writes of a user's ground-wire cable: its type row and its impedance
// table go together or not at all. No widgets.
namespace CableStore {

// Mode "add" inserts the type row (`values` in the fields' order of
// Catalogue::typeWiresUser()) and the table under the key the insert
// returned, given in *addedListId as a list id (key + 1000); mode "edit"
// changes the type row of `listId` (only the fields changed since `edited`,
// as Catalogue::write does) and, when `table` holds values, its table,
// adding the table when the cable has none; an edit without a table to
// write leaves the stored one as it is. One transaction: Refused leaves
// both tables as they were, with the server's message in err; so does Gone,
// an edit of a cable deleted meanwhile. An edit with no field changed and no
// table sends nothing (Untouched). Any other mode writes nothing.
// *written counts what was written: the type row, the table.
Catalogue::Write save(const QString &mode, int listId, const QStringList &values, const VectIRX &table,
                      QString &err, int *addedListId = nullptr, const EditedRow &edited = EditedRow(),
                      int *written = nullptr);

// The column of a user cable's table that a cell of the list window edits.
enum class Column { R, X };

// Writes `value` as the value at `position` (0 for the first) of that
// column's list in the table of cable `listId`, the rest of the list as the
// database holds it (a colleague's cell typed meanwhile stays): only while
// the table still has that position at the current `current` (the list's I
// value the cell was shown beside). Changed; Gone when the cable, its table
// or that row of it went meanwhile; or Refused with the server's message.
Catalogue::Write setCell(int listId, Column column, int position, const QString &current, const QString &value,
                         QString &err);

} // namespace CableStore
