#include "database/openedrow.h"

#include "common/textutil.h"
#include "database/cdatabase.h"

namespace OpenedRow {

Found fetch(const QString &sql, const QStringList &params, QStringList *cells, QString *failure)
{
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, params, res);
    const QString why = rows > 0 ? QString() : DataBase.ReadError(res);
    if (rows > 0) {
        cells->clear();
        for (int c = 0; c < PQnfields(res); ++c)
            *cells << CDataBase::Cell(res, 0, c);
    }
    CDataBase::Clear(res);
    if (rows > 0)
        return Found::Row;
    // A failed read must not pass for a row gone.
    if (why.isEmpty())
        return Found::Gone;
    if (failure)
        *failure = why;
    return Found::Failed;
}

QString number(const QString &cell)
{
    // A stored NaN or infinity is shown as the server wrote it, never passed
    // for a 0 (Text::toDouble reads such a text as 0).
    bool ok = false;
    const double v = Text::toDouble(cell, &ok);
    return ok ? Text::exact(v) : cell;
}

Update changedOnly(const EditedRow &shown, const QString &table, const QString &key, const QString &keyValue,
                   const QStringList &columns, const QStringList &now, const QStringList &values)
{
    Update u;
    for (int field : shown.changedFields(now)) {
        if (field >= columns.size() || columns.at(field).isEmpty())
            continue;
        u.written << columns.at(field);
        u.params << (values.isEmpty() ? now.at(field) : values.at(field));
    }
    if (u.written.isEmpty())
        return Update();
    u.sql = updateOfColumns(table, key, u.written);
    u.params << keyValue;
    return u;
}

} // namespace OpenedRow
