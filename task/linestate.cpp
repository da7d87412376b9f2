#include "task/linestate.h"

#include "common/referencetypes.h"
#include "database/cdatabase.h"

namespace LineState {

Found read(int lineId, QString *state, QString *error)
{
    HeldRows none;
    return read(lineId, state, none, &none, error);
}

Found read(int lineId, QString *state, const HeldRows &held, HeldRows *stored, QString *error)
{
    state->clear();
    *stored = held;
    // Whole rows as text: a change of any column the pages or the engine may
    // read shows, without a list of columns to keep in step with them. A
    // user wire type is found by the rule of WireTypeId ($2 its offset). The
    // tower and the transformers come with the line: a run's check of
    // everything it reads is one statement.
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
            "WHERE g.l_id = l.l_id))::text, "
            "(SELECT o::text FROM opory o WHERE o.id = $3), "
            "(SELECT t::text FROM transformator t WHERE t.id = $4), "
            "(SELECT t::text FROM transformator t WHERE t.id = $5) "
            "FROM LINE l LEFT JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
            "LEFT JOIN VOLTAGE v ON v.vlt_id = l.vlt_id WHERE l.l_id = $1"),
        {QString::number(lineId), QString::number(WireTypeId::kUserOffset), QString::number(held.tower.id),
         QString::number(held.transformers[0].id), QString::number(held.transformers[1].id)},
        res);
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
        // A row held without a text was taken from nowhere: nothing to
        // compare it with.
        const auto storedText = [&res](const HeldRow &row, int column) {
            return row.text.isEmpty() ? QString() : CDataBase::Cell(res, 0, column);
        };
        stored->tower.text = storedText(held.tower, 1);
        for (int k = 0; k < 2; ++k)
            stored->transformers[k].text = storedText(held.transformers[k], 2 + k);
    }
    CDataBase::Clear(res);
    return found;
}

} // namespace LineState
