#include "catalogues/cablestore.h"

#include "common/referencetypes.h"
#include "database/cdatabase.h"

namespace CableStore {

namespace {

// The cable's table, updated in place; inserted when the cable has none yet
// (never for a type row that is gone: Gone then).
Catalogue::Write writeTable(const QString &key, const VectIRX &table, bool update, QString &err)
{
    const QStringList texts = {TrosTables::listText(table.I), TrosTables::listText(table.X),
                               TrosTables::listText(table.R), key};
    if (update) {
        pg_result *res = nullptr;
        const int rows = DataBase.Read(QStringLiteral("UPDATE TROSWIRE_USER SET I = $1, X = $2, R = $3 "
                                                      "WHERE t_w_id = $4 RETURNING id"),
                                       texts, res);
        const bool ran = rows > 0 || (rows == 0 && PQresultStatus(res) == PGRES_TUPLES_OK);
        CDataBase::Clear(res);
        if (!ran) {
            err = DataBase.LastError();
            return Catalogue::Write::Refused;
        }
        if (rows > 0)
            return Catalogue::Write::Changed;
    }
    const int added = DataBase.Change(QStringLiteral("INSERT INTO TROSWIRE_USER (I, X, R, t_w_id) SELECT $1, $2, $3, $4 "
                                                     "WHERE EXISTS (SELECT 1 FROM TYPEWIRES_USER WHERE t_w_id = $4)"),
                                      texts, err);
    if (added < 0)
        return Catalogue::Write::Refused;
    return added == 0 ? Catalogue::Write::Gone : Catalogue::Write::Added;
}

const QString &columnName(Column column)
{
    static const QString R = QStringLiteral("R"), X = QStringLiteral("X");
    return column == Column::R ? R : X;
}

} // namespace

Catalogue::Write save(const QString &mode, int listId, const QStringList &values, const VectIRX &table,
                      QString &err, int *addedListId, const EditedRow &edited, int *written)
{
    if (written)
        *written = 0;
    if (mode != Catalogue::kAdd && mode != Catalogue::kEdit)
        return Catalogue::Write::Nothing;
    const bool withTable = table.n > 0;
    // Not even a transaction's statements for a save that changes nothing.
    if (mode == Catalogue::kEdit && !withTable && edited.untouched(values))
        return Catalogue::Write::Untouched;
    CTransaction tr;
    if (!tr.ok()) {
        err = tr.error();
        return Catalogue::Write::Refused;
    }
    QString key = QString::number(WireTypeId::userKey(listId));
    QString added;
    const Catalogue::Write result =
        Catalogue::write(Catalogue::typeWiresUser(), mode, key, values, err, &added, edited);
    // A cable deleted meanwhile gets no table of its own either.
    if (result == Catalogue::Write::Refused || result == Catalogue::Write::Gone)
        return result;
    if (result == Catalogue::Write::Added)
        key = added;
    int parts = result == Catalogue::Write::Untouched ? 0 : 1;
    if (withTable) {
        const Catalogue::Write tableResult = writeTable(key, table, result != Catalogue::Write::Added, err);
        // The type row was left alone and is gone: so is the cable.
        if (tableResult == Catalogue::Write::Refused || tableResult == Catalogue::Write::Gone)
            return tableResult;
        ++parts;
    }
    if (!tr.commit()) {
        err = tr.error();
        return Catalogue::Write::Refused;
    }
    if (addedListId && result == Catalogue::Write::Added)
        *addedListId = WireTypeId::ofUserKey(key.toInt());
    if (written)
        *written = parts;
    return result == Catalogue::Write::Untouched ? Catalogue::Write::Changed : result;
}

Catalogue::Write setCell(int listId, Column column, int position, const QString &current, const QString &value,
                         QString &err)
{
    // The list's value at that position replaced in one statement: the
    // values before and after it as the table holds them now.
    const QString sql = QStringLiteral("UPDATE TROSWIRE_USER SET %1 = array_to_string("
                                       "(string_to_array(%1, ';'))[1:$3::int] || $1::text || "
                                       "(string_to_array(%1, ';'))[$3::int + 2:], ';') "
                                       "WHERE t_w_id = $2::int AND (string_to_array(I, ';'))[$3::int + 1] = $4")
                            .arg(columnName(column));
    const int changed = DataBase.Change(
        sql, {value, QString::number(WireTypeId::userKey(listId)), QString::number(position), current}, err);
    if (changed < 0)
        return Catalogue::Write::Refused;
    return changed == 0 ? Catalogue::Write::Gone : Catalogue::Write::Changed;
}

} // namespace CableStore
