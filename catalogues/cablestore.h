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
// changes the type row of `listId` and its table, adding the table when the
// cable has none. One transaction: Refused leaves both tables as they were,
// with the server's message in err; so does Gone, an edit of a cable deleted
// meanwhile. Any other mode writes nothing.
Catalogue::Write save(const QString &mode, int listId, const QStringList &values, const VectIRX &table,
                      QString &err, int *addedListId = nullptr);

// The column of a user cable's table that a cell of the list window edits.
enum class Column { R, X };

// Rewrites that column's ";"-joined list in the table of cable `listId`:
// Changed, Gone when the cable (or its table) was deleted meanwhile, or
// Refused with the server's message in err.
Catalogue::Write setColumn(int listId, Column column, const QString &list, QString &err);

} // namespace CableStore
