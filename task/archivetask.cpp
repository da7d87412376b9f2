/*
 * Reads, looks up, adds and amends rows of the table TASK through the shared DataBase object, with
 * values passed as query parameters. Reading and inserting both depend on position: the cells
 * follow the order of the column list, and the parameters follow the order of the names in the
 * INSERT. Each query result is cleared before its function returns, on failure too. The reading
 * and inserting calls report a failure as false or 0, while the row checks ask separately whether
 * a row is really gone.
 */
#include "task/archivetask.h"

#include "common/textutil.h"
#include "database/cdatabase.h"

#include <QStringList>

namespace ArchiveTask {

namespace {

// read() takes the cells in exactly this order, so a column added or moved here needs the same
// change there. to_char fixes the form of the date, which read() parses with the matching pattern
// whatever date style the server uses.
const char kColumns[] = "task_id, l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xsys1, Xsys2, "
                        "Rsys1, Rsys2, Rzaz1, Rzaz2, Rzem, Upg1, Upg2, Xyd, culc_rezalt, "
                        "to_char(data_calc, 'YYYY-MM-DD HH24:MI:SS'), user_who_calc, Xpeak1, Xpeak2, "
                        "currentFusion, createComment, ParamSys1, ParamSys2, Interface";

// Never a null text: a null parameter would be stored as NULL.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

// False covers both a failed query and an id without a row, and *row is then left untouched;
// taskGone() can tell the two apart.
bool read(int taskId, tTask *row)
{
    pg_result *res = nullptr;
    // arg() fills in only %1, the column list; $1 stays in the text for the database to bind to
    // the id.
    const int n = DataBase.Read(QStringLiteral("SELECT %1 FROM TASK WHERE task_id = $1").arg(QLatin1String(kColumns)),
                                {QString::number(taskId)}, res);
    if (n <= 0) {
        CDataBase::Clear(res);
        return false;
    }
    // One counter runs through all the cells and each read moves it by one, so skipping or
    // swapping a line would shift every later field into the wrong column.
    int c = 0;
    tTask &t = *row;
    t.task_id = CDataBase::CellInt(res, 0, c++);
    t.l_id = CDataBase::CellInt(res, 0, c++);
    t.l_segment = CDataBase::Cell(res, 0, c++);
    t.scheme_id = CDataBase::CellInt(res, 0, c++);
    t.list_schemes_id = CDataBase::Cell(res, 0, c++);
    t.opory = CDataBase::Cell(res, 0, c++);
    t.vlt_id = CDataBase::CellInt(res, 0, c++);
    // The pointers are visited in the order listed, which must be that of the numeric columns from
    // i_pt to Upg2.
    for (double *v : {&t.i_pt, &t.Xsys1, &t.Xsys2, &t.Rsys1, &t.Rsys2, &t.Rzaz1, &t.Rzaz2, &t.Rzem, &t.Upg1, &t.Upg2})
        *v = CDataBase::CellDouble(res, 0, c++);
    t.Xyd = CDataBase::Cell(res, 0, c++);
    t.culc_rezalt = CDataBase::Cell(res, 0, c++);
    t.data_calc = QDateTime::fromString(CDataBase::Cell(res, 0, c++), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.user_who_calc = CDataBase::Cell(res, 0, c++);
    for (double *v : {&t.Xpeak1, &t.Xpeak2, &t.currentFusion})
        *v = CDataBase::CellDouble(res, 0, c++);
    t.createComment = CDataBase::Cell(res, 0, c++);
    t.ParamSys1 = CDataBase::Cell(res, 0, c++);
    t.ParamSys2 = CDataBase::Cell(res, 0, c++);
    t.Interface = CDataBase::Cell(res, 0, c++);
    CDataBase::Clear(res);
    return true;
}

namespace {

// The query of one id answered and found no row.
bool noRow(const QString &sql, int id)
{
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, {QString::number(id)}, res);
    // Zero rows alone is not enough: a query that failed must not make a row pass for deleted. The
    // error is asked for while the result still exists, before it is cleared.
    const bool gone = rows == 0 && DataBase.ReadError(res).isEmpty();
    CDataBase::Clear(res);
    return gone;
}

} // namespace

bool lineGone(int l_id)
{
    return noRow(QStringLiteral("SELECT 1 FROM LINE WHERE l_id = $1"), l_id);
}

bool taskGone(int taskId)
{
    return noRow(QStringLiteral("SELECT 1 FROM TASK WHERE task_id = $1"), taskId);
}

int newest(int l_id)
{
    pg_result *res = nullptr;
    int id = 0;
    // The higher task_id decides between calculations of the same time. The result is 0 when the
    // line has no calculation and also when the query fails.
    if (DataBase.Read(QStringLiteral("SELECT task_id FROM TASK WHERE l_id = $1 "
                                     "ORDER BY data_calc DESC, task_id DESC LIMIT 1"),
                      {QString::number(l_id)}, res)
        > 0)
        id = CDataBase::CellInt(res, 0, 0);
    CDataBase::Clear(res);
    return id;
}

int insert(const tTask &t, QString *error)
{
    // The values stand in the order of the column names in the INSERT below. t.task_id is not
    // among them, because the database assigns the id and RETURNING hands it back.
    const QStringList params = {
        QString::number(t.l_id),
        text(t.l_segment),
        QString::number(t.scheme_id),
        text(t.list_schemes_id),
        text(t.opory),
        QString::number(t.vlt_id),
        Text::exact(t.i_pt),
        Text::exact(t.Xsys1),
        Text::exact(t.Xsys2),
        Text::exact(t.Rsys1),
        Text::exact(t.Rsys2),
        Text::exact(t.Rzaz1),
        Text::exact(t.Rzaz2),
        Text::exact(t.Rzem),
        Text::exact(t.Upg1),
        Text::exact(t.Upg2),
        text(t.Xyd),
        text(t.culc_rezalt),
        t.data_calc.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
        text(t.user_who_calc),
        Text::exact(t.Xpeak1),
        Text::exact(t.Xpeak2),
        Text::exact(t.currentFusion),
        text(t.createComment),
        text(t.ParamSys1),
        text(t.ParamSys2),
        text(t.Interface)};
    // The placeholders are counted from the parameters, so three values would give "$1, $2, $3". A
    // new column needs its name in the statement and its value at the same position in the list.
    QStringList placeholders;
    for (int k = 1; k <= params.size(); ++k)
        placeholders << QLatin1Char('$') + QString::number(k);
    const QString sql =
        QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xsys1, "
                       "Xsys2, Rsys1, Rsys2, Rzaz1, Rzaz2, Rzem, Upg1, Upg2, Xyd, culc_rezalt, data_calc, "
                       "user_who_calc, Xpeak1, Xpeak2, currentFusion, createComment, ParamSys1, ParamSys2, "
                       "Interface) VALUES (%1) RETURNING task_id")
            .arg(placeholders.join(QStringLiteral(", ")));
    pg_result *res = nullptr;
    int id = 0;
    // RETURNING makes a successful insert answer with one row. Otherwise id stays 0, and a caller
    // that passed error gets the database's message, or a general one when that is blank.
    if (DataBase.Read(sql, params, res) > 0)
        id = CDataBase::CellInt(res, 0, 0);
    else if (error)
        *error = DataBase.LastError().trimmed().isEmpty() ? QStringLiteral("Строка архива не добавлена.")
                                                          : DataBase.LastError().trimmed();
    CDataBase::Clear(res);
    return id;
}

Rewrite writeOpory(int taskId, const QString &opory, QString *error)
{
    QString err;
    const int changed = DataBase.Change(QStringLiteral("UPDATE TASK SET opory = $1 WHERE task_id = $2"),
                                        {text(opory), QString::number(taskId)}, err);
    // A negative count means the update failed, while 0 means it ran but no row has this id. Only
    // a failure writes to error, so Gone comes without a message.
    if (changed >= 0)
        return changed == 0 ? Rewrite::Gone : Rewrite::Done;
    if (error)
        *error = err.trimmed().isEmpty() ? QStringLiteral("Строка архива не изменена.") : err.trimmed();
    return Rewrite::Refused;
}

} // namespace ArchiveTask
