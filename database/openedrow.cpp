#include "database/openedrow.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "database/cdatabase.h"

namespace OpenedRow {

namespace {

// The row into *cells; *failure why the read failed (empty when it was
// answered, with a row or none).
Found fetchWhy(const QString &sql, const QStringList &params, QStringList *cells, QString *failure)
{
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, params, res);
    *failure = rows > 0 ? QString() : DataBase.ReadError(res);
    if (rows > 0) {
        cells->clear();
        for (int c = 0; c < PQnfields(res); ++c)
            *cells << CDataBase::Cell(res, 0, c);
    }
    CDataBase::Clear(res);
    if (rows > 0)
        return Found::Row;
    // A failed read must not pass for a row gone.
    return failure->isEmpty() ? Found::Gone : Found::Failed;
}

} // namespace

Found fetch(const QString &sql, const QStringList &params, QStringList *cells)
{
    QString failure;
    return fetchWhy(sql, params, cells, &failure);
}

bool read(QWidget *over, const QString &sql, const QStringList &params, QStringList *cells,
          const std::function<void()> &reread)
{
    const int losses = DataBase.connectionLosses();
    QString failure;
    switch (fetchWhy(sql, params, cells, &failure)) {
    case Found::Row:
        return true;
    case Found::Failed:
        // A lost connection or a busy server has been told once already.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(over, QStringLiteral("Ошибка"), failure);
        return false;
    case Found::Gone:
        break;
    }
    CUi::warning(over, QStringLiteral("Внимание"), CDataBase::alreadyGoneText());
    if (reread)
        reread();
    return false;
}

Update changedOnly(const EditedRow &shown, const QString &table, const QString &key, const QString &keyValue,
                   const QStringList &columns, const QStringList &now, const QStringList &values)
{
    QStringList written;
    Update u;
    for (int field : shown.changedFields(now)) {
        if (field >= columns.size() || columns.at(field).isEmpty())
            continue;
        written << columns.at(field);
        u.params << (values.isEmpty() ? now.at(field) : values.at(field));
    }
    if (written.isEmpty())
        return Update();
    u.sql = updateOfColumns(table, key, written);
    u.params << keyValue;
    return u;
}

QString number(const QString &cell)
{
    if (cell.isEmpty())
        return QString();
    return Text::exact(Text::toDouble(cell));
}

} // namespace OpenedRow
