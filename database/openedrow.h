#pragma once

#include "common/editedrow.h"

#include <QString>
#include <QStringList>

// The row an edit window opens on, read by key from the database as the
// window opens: its list or tree only picked the row, and a copy read with
// the list may be older than a colleague's save. The window shows the cells
// (EditedRow keeps them as shown) and writes back only what the user changed.
// Every edit window reads, shows and writes its row through these, the
// catalogue windows as well (Catalogue::openRow, Catalogue::write); the
// telling of a row that could not be read is OpenedRow::read
// (database/openedrowtold.h).
namespace OpenedRow {

enum class Found { Row, Gone, Failed };

// One statement; the first row's cells as texts in *cells (a NULL as the
// empty text), left as they were unless Row. Gone: the statement was
// answered without a row (deleted meanwhile). Failed: it was not answered;
// *failure, when given, says why (CDataBase::ReadError). Tells nothing.
Found fetch(const QString &sql, const QStringList &params, QStringList *cells, QString *failure = nullptr);

// A stored floating-point cell as its field shows it: the shortest text that
// reads back as the same double (`Text::exact`); a NULL stays empty, and a
// text that is no finite number (a stored NaN or infinity) as it stands.
QString number(const QString &cell);

// The UPDATE of the fields whose text changed since the window showed the
// row: field i is stored in columns[i] (an empty name: never written) as
// values[i] (the field's own text when values is empty); the key bound last.
// `written` names the columns set, in the order of `params`. An empty sql
// when nothing is to be written. Not opened on a row (EditedRow()), every
// field counts as changed.
struct Update
{
    QString sql;
    QStringList written;
    QStringList params;
};
Update changedOnly(const EditedRow &shown, const QString &table, const QString &key, const QString &keyValue,
                   const QStringList &columns, const QStringList &now, const QStringList &values = {});

// A check box's or a chooser's state as a field text EditedRow compares.
inline QString ticked(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace OpenedRow
