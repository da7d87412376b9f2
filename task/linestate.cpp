#include "task/linestate.h"

#include "common/referencetypes.h"
#include "database/cdatabase.h"

namespace LineState {

Found read(int lineId, QString *state, QString *error)
{
    state->clear();
    // Whole rows as text: a change of any column the pages or the engine may
    // read shows, without a list of columns to keep in step with them. A
    // user wire type is found by the rule of WireTypeId ($2 its offset).
    pg_result *res = nullptr;
    const int rows = DataBase.Read(
        QStringLiteral(
            "SELECT ROW(l::text, s::text, v::text, ("
            "SELECT string_agg(ROW(g::text, w::text, u::text, m::text, "
            "(SELECT string_agg(t::text, ';' ORDER BY t.id) FROM TROSWIRE t "
            "WHERE g.t_w_id < $2 AND t.t_w_id = g.t_w_id), "
            "(SELECT string_agg(t::text, ';' ORDER BY t.id) FROM TROSWIRE_USER t "
            "WHERE g.t_w_id >= $2 AND t.t_w_id = g.t_w_id - $2))::text, E'\\n' ORDER BY g.l_s_id) "
            "FROM LINESEGMENT g "
            "LEFT JOIN TYPEWIRES w ON g.t_w_id < $2 AND w.t_w_id = g.t_w_id "
            "LEFT JOIN TYPEWIRES_USER u ON g.t_w_id >= $2 AND u.t_w_id = g.t_w_id - $2 "
            "LEFT JOIN MARKWIRES m ON m.mk_w_id = coalesce(w.mk_w_id, u.mk_w_id) "
            "WHERE g.l_id = l.l_id))::text "
            "FROM LINE l LEFT JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
            "LEFT JOIN VOLTAGE v ON v.vlt_id = l.vlt_id WHERE l.l_id = $1"),
        {QString::number(lineId), QString::number(WireTypeId::kUserOffset)}, res);
    const QString reason = DataBase.ReadError(res);
    Found found = Found::Line;
    if (!reason.isEmpty()) {
        found = Found::Unread;
        if (error)
            *error = reason;
    } else if (rows <= 0) {
        found = Found::Gone;
    } else {
        *state = CDataBase::Cell(res, 0, 0);
    }
    CDataBase::Clear(res);
    return found;
}

} // namespace LineState
