#include "task/linestate.h"

#include "common/referencetypes.h"
#include "database/cdatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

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
    // Whole rows: a change of any column the pages or the engine may read
    // shows, without a list of columns to keep in step with them. Each row
    // keeps its place and its column names in the text, so a difference
    // tells which row changed. A user wire type is found by the rule of
    // WireTypeId ($2 its offset). The tower and the transformers come with
    // the line: a run's check of everything it reads is one statement.
    pg_result *res = nullptr;
    const int rows = DataBase.Read(
        QStringLiteral(
            "SELECT jsonb_build_object('line', to_jsonb(l), 'substation', to_jsonb(s), 'voltage', to_jsonb(v), "
            "'segments', coalesce((SELECT jsonb_agg(jsonb_build_object('segment', to_jsonb(g), 'type', to_jsonb(w), "
            "'userType', to_jsonb(u), 'mark', to_jsonb(m), "
            "'cable', (SELECT jsonb_agg(to_jsonb(t) ORDER BY t.id) FROM TROSWIRE t "
            "WHERE g.t_w_id < $2 AND t.t_w_id = g.t_w_id), "
            "'userCable', (SELECT jsonb_agg(to_jsonb(t) ORDER BY t.id) FROM TROSWIRE_USER t "
            "WHERE g.t_w_id >= $2 AND t.t_w_id = g.t_w_id - $2)) ORDER BY g.l_s_id) "
            "FROM LINESEGMENT g "
            "LEFT JOIN TYPEWIRES w ON g.t_w_id < $2 AND w.t_w_id = g.t_w_id "
            "LEFT JOIN TYPEWIRES_USER u ON g.t_w_id >= $2 AND u.t_w_id = g.t_w_id - $2 "
            "LEFT JOIN MARKWIRES m ON m.mk_w_id = coalesce(w.mk_w_id, u.mk_w_id) "
            "WHERE g.l_id = l.l_id), '[]'::jsonb))::text, "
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

namespace {

QJsonObject parsed(const QString &state, bool *ok)
{
    const QJsonDocument doc = QJsonDocument::fromJson(state.toUtf8());
    *ok = doc.isObject();
    return doc.object();
}

// A row's name in the older text, else in the newer one, else its id.
QString nameOf(const QJsonValue &older, const QJsonValue &newer, const QString &idKey)
{
    for (const QJsonValue &row : {older, newer})
        if (row.isObject() && !row.toObject().value(QStringLiteral("name")).toString().isEmpty())
            return row.toObject().value(QStringLiteral("name")).toString();
    const QJsonValue id = (older.isObject() ? older : newer).toObject().value(idKey);
    return id.isDouble() ? QString::number(id.toDouble()) : QString();
}

// The segments of a state by l_s_id, in the order of the text.
QMap<int, QJsonObject> segmentsOf(const QJsonObject &state, QList<int> *order)
{
    QMap<int, QJsonObject> out;
    for (const QJsonValue &entry : state.value(QStringLiteral("segments")).toArray()) {
        const QJsonObject e = entry.toObject();
        const int id = e.value(QStringLiteral("segment")).toObject().value(QStringLiteral("l_s_id")).toInt();
        out.insert(id, e);
        if (order)
            *order << id;
    }
    return out;
}

// A segment's wire type: the shipped or the users' row, with a cable's
// impedance rows.
QJsonValue typeOf(const QJsonObject &segment)
{
    const QJsonValue shipped = segment.value(QStringLiteral("type"));
    return shipped.isObject() ? shipped : segment.value(QStringLiteral("userType"));
}

QJsonValue cableOf(const QJsonObject &segment)
{
    const QJsonValue shipped = segment.value(QStringLiteral("cable"));
    return shipped.isArray() ? shipped : segment.value(QStringLiteral("userCable"));
}

int intOf(const QJsonValue &row, const char *key)
{
    return row.toObject().value(QLatin1String(key)).toInt();
}

// A row that differs, as the older text names it; deleted when the newer
// one has none.
Change changeOf(Change::Kind kind, const QJsonValue &older, const QJsonValue &newer, const char *idKey)
{
    Change c;
    c.kind = kind;
    c.name = nameOf(older, newer, QLatin1String(idKey));
    c.deleted = !newer.isObject();
    return c;
}

// True the first time `id` is met: a row several segments share is told once.
bool firstTime(QSet<int> *told, int id)
{
    if (told->contains(id))
        return false;
    told->insert(id);
    return true;
}

} // namespace

QList<Change> changes(const QString &held, const QString &now)
{
    if (held == now)
        return {};
    bool readOld = false, readNew = false;
    const QJsonObject a = parsed(held, &readOld), b = parsed(now, &readNew);
    Change lineChange;
    if (!readOld || !readNew)
        return {lineChange};

    QList<Change> rows;
    const QJsonValue lineA = a.value(QStringLiteral("line")), lineB = b.value(QStringLiteral("line"));
    bool line = lineA != lineB;
    // A row is the line's when the line names it by the same id in both.
    const auto rowOfLine = [&](const char *key, const char *idKey, Change::Kind kind) {
        const QJsonValue rowA = a.value(QLatin1String(key)), rowB = b.value(QLatin1String(key));
        if (rowA != rowB && intOf(lineA, idKey) == intOf(lineB, idKey))
            rows << changeOf(kind, rowA, rowB, idKey);
    };
    rowOfLine("substation", "sbs_id", Change::Substation);
    rowOfLine("voltage", "vlt_id", Change::Voltage);

    QList<int> order;
    const QMap<int, QJsonObject> segA = segmentsOf(a, &order), segB = segmentsOf(b, nullptr);
    if (segA.keys() != segB.keys())
        line = true;
    QSet<int> typesTold, marksTold;
    for (int id : qAsConst(order)) {
        if (!segB.contains(id))
            continue;
        const QJsonObject sa = segA.value(id), sb = segB.value(id);
        if (sa.value(QStringLiteral("segment")) != sb.value(QStringLiteral("segment"))) {
            line = true;
            continue;
        }
        const QJsonValue typeA = typeOf(sa), typeB = typeOf(sb);
        const QJsonValue markA = sa.value(QStringLiteral("mark")), markB = sb.value(QStringLiteral("mark"));
        const int typeId = intOf(sa.value(QStringLiteral("segment")), "t_w_id");
        if (typeA != typeB || cableOf(sa) != cableOf(sb)) {
            if (!firstTime(&typesTold, typeId))
                continue;
            Change c = changeOf(Change::WireType, typeA, typeB, "t_w_id");
            if (c.name.isEmpty())
                c.name = QString::number(typeId);
            c.cable = intOf(markA.isObject() ? markA : markB, "c_w_id") == kGroundWireClass;
            rows << c;
        } else if (markA != markB && firstTime(&marksTold, intOf(typeA, "mk_w_id"))) {
            Change c = changeOf(Change::Mark, markA, markB, "mk_w_id");
            c.classed = markA.isObject() && markB.isObject() && intOf(markA, "c_w_id") != intOf(markB, "c_w_id");
            rows << c;
        }
    }
    if (line || rows.isEmpty())
        rows.prepend(lineChange);
    return rows;
}

} // namespace LineState
