#pragma once

#include "common/editedrow.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The row an edit window opens on, read by key from the database as the
// window opens: its list or tree only picked the row, and a copy read with
// the list may be older than a colleague's save. The window shows the cells
// (EditedRow keeps them as shown) and writes back only what the user changed.
namespace OpenedRow {

enum class Found { Row, Gone, Failed };

// One statement; the first row's cells as texts in *cells (a NULL as the
// empty text). Tells nothing.
Found fetch(const QString &sql, const QStringList &params, QStringList *cells);

// fetch, telling the user what kept the window from opening: a row gone
// meanwhile is the warning "Внимание" CDataBase::alreadyGoneText() over
// `over`, after which `reread` shows the list or tree as the database now
// holds it; a read that failed is told once (a lost, busy or late server
// by the connection-lost handler, another refusal as critical "Ошибка" with
// its reason). True only when the row was read.
bool read(QWidget *over, const QString &sql, const QStringList &params, QStringList *cells,
          const std::function<void()> &reread);

// A stored floating-point cell as its field shows it: the shortest text that
// reads back as the same double (`Text::exact`); a NULL stays empty.
QString number(const QString &cell);

// The UPDATE of the fields whose text changed since the window showed the
// row: field i is stored in columns[i] (an empty name: never written) as
// values[i] (the field's own text when values is empty); the key bound last.
// An empty sql when nothing is to be written.
struct Update
{
    QString sql;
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
