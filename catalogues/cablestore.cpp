#include "catalogues/cablestore.h"

#include "common/referencetypes.h"
#include "database/cdatabase.h"

namespace CableStore {

namespace {

// The cable's table, updated in place; inserted when the cable has none yet
// (never for a type row that is gone).
bool writeTable(const QString &key, const VectIRX &table, bool update, QString &err)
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
            return false;
        }
        if (rows > 0)
            return true;
    }
    return DataBase.SendSqlQuery(QStringLiteral("INSERT INTO TROSWIRE_USER (I, X, R, t_w_id) SELECT $1, $2, $3, $4 "
                                                "WHERE EXISTS (SELECT 1 FROM TYPEWIRES_USER WHERE t_w_id = $4)"),
                                 texts, err)
           == PGRES_COMMAND_OK;
}

} // namespace

Catalogue::Write save(const QString &mode, int listId, const QStringList &values, const VectIRX &table,
                      QString &err, int *addedListId)
{
    if (mode != Catalogue::kAdd && mode != Catalogue::kEdit)
        return Catalogue::Write::Nothing;
    CTransaction tr;
    if (!tr.ok()) {
        err = tr.error();
        return Catalogue::Write::Refused;
    }
    QString key = QString::number(WireTypeId::userKey(listId));
    QString added;
    const Catalogue::Write result = Catalogue::write(Catalogue::typeWiresUser(), mode, key, values, err, &added);
    // A cable deleted meanwhile gets no table of its own either.
    if (result == Catalogue::Write::Refused || result == Catalogue::Write::Gone)
        return result;
    if (result == Catalogue::Write::Added)
        key = added;
    if (!writeTable(key, table, result == Catalogue::Write::Changed, err))
        return Catalogue::Write::Refused;
    if (!tr.commit()) {
        err = tr.error();
        return Catalogue::Write::Refused;
    }
    if (addedListId && result == Catalogue::Write::Added)
        *addedListId = WireTypeId::ofUserKey(key.toInt());
    return result;
}

Catalogue::Write setColumn(int listId, Column column, const QString &list, QString &err)
{
    const QString sql = column == Column::R ? QStringLiteral("UPDATE TROSWIRE_USER SET R = $1 WHERE t_w_id = $2")
                                            : QStringLiteral("UPDATE TROSWIRE_USER SET X = $1 WHERE t_w_id = $2");
    const int changed = DataBase.Change(sql, {list, QString::number(WireTypeId::userKey(listId))}, err);
    if (changed < 0)
        return Catalogue::Write::Refused;
    return changed == 0 ? Catalogue::Write::Gone : Catalogue::Write::Changed;
}

} // namespace CableStore
