#include "catalogues/cataloguetable.h"

#include "common/referencetypes.h"
#include "common/textutil.h"
#include "database/cdatabase.h"
#include "database/openedrow.h"

namespace Catalogue {

namespace {

QString placeholders(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("$%1").arg(from + i);
    return out.join(QStringLiteral(", "));
}

// A class of this id or below is one the program relies on.
constexpr int kProtectedWireClasses = 5;

using TypedNumber::Sign;

// A typed number of a catalogue: its column, its name as the window's label
// reads, what its quantity can be (a length or a resistance is above 0, a
// distance from the tower's axis may be 0) and whether it is a count.
NumberField typedNumber(const QString &field, const QString &name, Sign sign, bool whole = false)
{
    NumberField n;
    n.field = field;
    n.rule.name = name;
    n.rule.sign = sign;
    n.rule.whole = whole;
    return n;
}

} // namespace

QString insertSql(const Table &t)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.table, t.fields.join(QStringLiteral(", ")), placeholders(1, t.fields.size()));
}

QString deleteSql(const Table &t)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(t.table, t.key);
}

QString selectSql(const Table &t, const QStringList &columns)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1").arg(columns.join(QStringLiteral(", ")), t.table, t.key);
}

const NumberField *numberField(const Table &t, const QString &field)
{
    for (const NumberField &n : t.numbers)
        if (n.field == field)
            return &n;
    return nullptr;
}

namespace {

// The typed numbers an add or edit writes: every field of an add (to an
// EditedRow() each counts as changed), the changed ones of an edit.
QList<int> writtenNumbers(const Table &t, const QString &mode, const QStringList &values, const EditedRow &edited)
{
    const EditedRow &basis = mode == kAdd ? EditedRow() : edited;
    QList<int> out;
    for (int i = 0; i < t.fields.size() && i < values.size(); ++i)
        if (numberField(t, t.fields.at(i)) && basis.changed(i, values.at(i)))
            out << i;
    return out;
}

} // namespace

Write write(const Table &t, const QString &mode, const QString &key, const QStringList &typed, QString &err,
            QString *addedKey, const EditedRow &edited)
{
    const bool add = mode == kAdd;
    if (!add && mode != kEdit)
        return Write::Nothing;
    // The server reads a number its own way ("NaN", "Infinity", an empty
    // text for a NULL): what it gets is the number we read, and the first
    // typed number its rule refuses is refused before any statement.
    QStringList values = typed;
    for (int i : writtenNumbers(t, mode, typed, edited)) {
        const NumberField &n = *numberField(t, t.fields.at(i));
        const TypedNumber::Reading r = TypedNumber::read(typed.at(i), n.rule);
        if (!r.ok) {
            err = r.refusal;
            return Write::Refused;
        }
        values[i] = n.keptAsTyped  ? typed.at(i).trimmed()
                    : n.rule.whole ? QString::number(qint64(r.value))
                                   : Text::exact(r.value);
    }
    // An edit writes the fields the user changed; an add, every field (to an
    // EditedRow() each counts as changed).
    const OpenedRow::Update u =
        OpenedRow::changedOnly(add ? EditedRow() : edited, t.table, t.key, key, t.fields, typed, values);
    if (!add && u.sql.isEmpty())
        return Write::Untouched;
    for (int i = 0; i < u.written.size(); ++i)
        if (t.finiteFields.contains(u.written.at(i)) && Text::nonFiniteNumber(u.params.at(i))) {
            err = QStringLiteral("Недопустимое значение числа: \"%1\"").arg(u.params.at(i).trimmed());
            return Write::Refused;
        }
    if (add && addedKey) {
        pg_result *res = nullptr;
        const int rows = DataBase.Read(insertSql(t) + QStringLiteral(" RETURNING ") + t.key, values, res);
        if (rows == 1)
            *addedKey = CDataBase::Cell(res, 0, 0);
        else
            err = rows == 0 && PQresultStatus(res) == PGRES_TUPLES_OK ? QStringLiteral("Строка не добавлена")
                                                                       : DataBase.LastError();
        CDataBase::Clear(res);
        return rows == 1 ? Write::Added : Write::Refused;
    }
    if (add)
        return DataBase.SendSqlQuery(insertSql(t), values, err) == PGRES_COMMAND_OK ? Write::Added : Write::Refused;
    const int changed = DataBase.Change(u.sql, u.params, err);
    if (changed < 0)
        return Write::Refused;
    return changed == 0 ? Write::Gone : Write::Changed;
}

bool readRow(const Table &t, const QString &key, const QStringList &columns, QStringList &out)
{
    return OpenedRow::fetch(selectSql(t, columns), {key}, &out) == OpenedRow::Found::Row;
}

DeleteWalk deleteRows(const Table &t, const QStringList &keys)
{
    DeleteWalk walk;
    const int doubts = DataBase.writesInDoubt();
    const int bounds = DataBase.boundRefusals();
    CTransaction tr;
    if (!tr.ok()) {
        walk.refused << tr.error();
        return walk;
    }
    QStringList deleted, gone;
    for (const QString &key : keys) {
        // Each row in a savepoint of its own: a refused one leaves the
        // transaction usable for the rows after it.
        CTransaction row;
        if (!row.ok()) {
            walk.refused << row.error();
            continue;
        }
        for (const DeleteGuard &g : t.guards) {
            pg_result *res = nullptr;
            const int count = DataBase.Read(g.query, {key}, res);
            if (count > 0)
                walk.stoppedBy = g.told ? g.told(res, count) : g.message;
            CDataBase::Clear(res);
            if (count > 0)
                break;
        }
        if (!walk.stoppedBy.isEmpty())
            break;
        QString err;
        const int changed = DataBase.Change(deleteSql(t), {key}, err);
        bool done = changed >= 0;
        // A row gone already (another user's delete) took its own rows along.
        for (int i = 0; done && changed > 0 && i < t.ownedRows.size(); ++i)
            done = DataBase.SendSqlQuery(t.ownedRows.at(i), {key}, err) == PGRES_COMMAND_OK;
        if (done && row.commit())
            (changed > 0 ? deleted : gone) << key;
        else
            walk.refused << (err.isEmpty() ? row.error() : err);
    }
    if (tr.commit()) {
        walk.deleted = deleted;
        walk.gone = gone;
    } else {
        walk.refused << tr.error();
        walk.inDoubt = DataBase.writesInDoubt() != doubts;
    }
    walk.bound = DataBase.boundRefusals() != bounds;
    return walk;
}

namespace {

// The guards that name what uses a row list the first kNamedUses of them
// and count the rest, all in one scan whatever their number.
constexpr int kNamedUses = 10;

// A name of a refusal's list, cut short: ten of them whole could push the
// box beyond the screen.
QString listed(const pg_result *res, int row, int column)
{
    return Text::shortened(CDataBase::Cell(res, row, column), Text::kListedName);
}

// The towers of a voltage class ($1 its key), by name: the class's name, a
// tower's name and how many there are.
QString towersOfClassSql()
{
    return QStringLiteral("SELECT v.name, o.name, count(*) OVER () FROM opory o JOIN VOLTAGE v ON v.vlt_id = $1::int "
                          "WHERE o.us_id = $1::int ORDER BY o.name, o.id LIMIT %1")
        .arg(kNamedUses);
}

QString towersOfClassText(const pg_result *res, int rows)
{
    const qint64 all = CDataBase::CellInt64(res, 0, 2);
    QStringList lines = {QStringLiteral("Невозможно удалить класс напряжения «%2»: его используют опоры (%1).")
                             .arg(all)
                             .arg(listed(res, 0, 0))};
    for (int r = 0; r < rows; ++r)
        lines << listed(res, r, 1);
    if (all > rows)
        lines << QStringLiteral("… и ещё опор: %1").arg(all - rows);
    return lines.join(QLatin1Char('\n'));
}

// The wire types and cables, shipped and the users', whose temperature
// coefficient is the row $1: the users' first (those the user may give
// another coefficient), each part by name. The coefficient's value, whether
// a type is the users' and a cable, its name and how many there are.
QString typesOfCoefficientSql()
{
    return QStringLiteral("SELECT b.val, w.own, m.c_w_id IS NOT DISTINCT FROM %1, w.name, count(*) OVER () "
                          "FROM (SELECT false AS own, t_w_id, name, mk_w_id, b FROM TYPEWIRES UNION ALL "
                          "SELECT true, t_w_id, name, mk_w_id, b FROM TYPEWIRES_USER) w "
                          "JOIN beta_table b ON b.id = $1::int "
                          "LEFT JOIN MARKWIRES m ON m.mk_w_id = w.mk_w_id "
                          "WHERE w.b = $1::int ORDER BY w.own DESC, w.name, w.t_w_id LIMIT %2")
        .arg(kGroundWireClass)
        .arg(kNamedUses);
}

QString typesOfCoefficientText(const pg_result *res, int rows)
{
    const qint64 all = CDataBase::CellInt64(res, 0, 4);
    QStringList lines = {
        QStringLiteral("Невозможно удалить температурный коэффициент «%2»: его используют типы проводов и тросов (%1).")
            .arg(all)
            .arg(listed(res, 0, 0))};
    for (int r = 0; r < rows; ++r) {
        const bool own = CDataBase::BoolToInt(CDataBase::Cell(res, r, 1));
        const bool cable = CDataBase::BoolToInt(CDataBase::Cell(res, r, 2));
        const QString what = cable ? (own ? QStringLiteral("Свой трос") : QStringLiteral("Трос"))
                                   : (own ? QStringLiteral("Свой тип провода") : QStringLiteral("Тип провода"));
        lines << QStringLiteral("%1 «%2»").arg(what, listed(res, r, 3));
    }
    if (all > rows)
        lines << QStringLiteral("… и ещё типов проводов и тросов: %1").arg(all - rows);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const Table &windSpeed()
{
    static const Table t = [] {
        const QStringList speeds = {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("avg")};
        Table d;
        d.table = QStringLiteral("WINDSPEED");
        d.key = QStringLiteral("w_s_id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("ball")} + speeds;
        d.finiteFields = speeds;
        // A calm has grade 0 and no speed.
        d.numbers = {typedNumber(QStringLiteral("ball"), QStringLiteral("Балл"), Sign::NotNegative, true),
                     typedNumber(QStringLiteral("min"), QStringLiteral("Скорость от (м/с)"), Sign::NotNegative),
                     typedNumber(QStringLiteral("max"), QStringLiteral("Скорость до (м/с)"), Sign::NotNegative),
                     typedNumber(QStringLiteral("avg"), QStringLiteral("Средняя скорость (м/с)"), Sign::NotNegative)};
        return d;
    }();
    return t;
}

const Table &voltage()
{
    // Lines and archived calculations would go with their class (the keys
    // cascade) or drop out of every list that joins it.
    static const Table t = [] {
        Table d;
        d.table = QStringLiteral("VOLTAGE");
        d.key = QStringLiteral("vlt_id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("description")};
        d.guards = {{QStringLiteral("SELECT 1 FROM LINE WHERE vlt_id = $1 UNION ALL SELECT 1 FROM TASK WHERE vlt_id = $1 "
                                    "LIMIT 1"),
                     QStringLiteral("Невозможно удалить класс напряжения. Он используется линиями или расчетами архива.")},
                    {towersOfClassSql(), QString(), towersOfClassText}};
        return d;
    }();
    return t;
}

const Table &beta()
{
    // Wire types and cables name their coefficient by id: without it a run
    // would take a made-up one.
    static const Table t = [] {
        Table d;
        d.table = QStringLiteral("beta_table");
        d.key = QStringLiteral("id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("val")};
        NumberField value = typedNumber(QStringLiteral("val"), QStringLiteral("Значение"), Sign::Positive);
        value.keptAsTyped = true;
        d.numbers = {value};
        d.guards = {{typesOfCoefficientSql(), QString(), typesOfCoefficientText}};
        return d;
    }();
    return t;
}

const Table &classWire()
{
    static const Table t = [] {
        Table d;
        d.table = QStringLiteral("classwires");
        d.key = QStringLiteral("id");
        d.fields = QStringList{QStringLiteral("name")};
        d.guards = {{QStringLiteral("SELECT 1 FROM MARKWIRES WHERE c_w_id = $1 LIMIT 1"),
                     QStringLiteral("Невозможно удалить класс. С ним связаны марки проводов.\nУдалите все марки провод "
                                    "принадлежащие данному классу и повторите операцию удаления.")},
                    {QStringLiteral("SELECT 1 WHERE $1::int <= %1").arg(kProtectedWireClasses),
                     QStringLiteral("Невозможно удалить класс. Он используется в программе.")}};
        return d;
    }();
    return t;
}

const Table &markWires()
{
    // The wire types of a mark would go with it (the key cascades), the
    // shipped ones included.
    static const Table t = [] {
        Table d;
        d.table = QStringLiteral("MARKWIRES");
        d.key = QStringLiteral("mk_w_id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("c_w_id")};
        d.guards = {{QStringLiteral("SELECT 1 FROM TYPEWIRES WHERE mk_w_id = $1 UNION ALL "
                                    "SELECT 1 FROM TYPEWIRES_USER WHERE mk_w_id = $1 LIMIT 1"),
                     QStringLiteral("Невозможно удалить марку провода. С ней связаны типы проводов.")}};
        return d;
    }();
    return t;
}

namespace {

// The segments that use a user wire type or cable ($1 its key), named by
// line and position in it: the first kNamedUses in the order of the lines'
// names, with the type's name, whether it is a cable and how many use it in
// all (one scan of the segments, whatever their number).

QString usesSql()
{
    return QStringLiteral(
               "SELECT t.name, m.c_w_id IS NOT DISTINCT FROM %1, coalesce(l.name, ''), s.position, s.name, "
               "count(*) OVER () "
               "FROM (SELECT l_s_id, l_id, name, t_w_id, "
               "row_number() OVER (PARTITION BY l_id ORDER BY l_s_id) AS position FROM LINESEGMENT "
               "WHERE l_id IN (SELECT l_id FROM LINESEGMENT WHERE t_w_id = $1::int + %2)) s "
               "JOIN TYPEWIRES_USER t ON t.t_w_id = $1::int "
               "LEFT JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id "
               "LEFT JOIN LINE l ON l.l_id = s.l_id "
               "WHERE s.t_w_id = $1::int + %2 ORDER BY l.name, s.l_id, s.l_s_id LIMIT %3")
        .arg(kGroundWireClass)
        .arg(WireTypeId::kUserOffset)
        .arg(kNamedUses);
}

QString usesText(const pg_result *res, int rows)
{
    const QString name = CDataBase::Cell(res, 0, 0);
    const bool cable = CDataBase::BoolToInt(CDataBase::Cell(res, 0, 1));
    const qint64 all = CDataBase::CellInt64(res, 0, 5);
    QStringList lines = {(cable ? QStringLiteral("Невозможно удалить трос «%2»: его используют участки линий (%1).")
                                : QStringLiteral("Невозможно удалить тип провода «%2»: его используют участки линий (%1)."))
                             .arg(all)
                             .arg(name)};
    // Long names cut short: ten of them whole could push the box beyond the
    // screen.
    for (int r = 0; r < rows; ++r) {
        QString use = QStringLiteral("%1, участок %2")
                          .arg(Text::shortened(CDataBase::Cell(res, r, 2), Text::kListedName), CDataBase::Cell(res, r, 3));
        const QString segment = CDataBase::Cell(res, r, 4);
        if (!segment.isEmpty())
            use += QStringLiteral(" «%1»").arg(Text::shortened(segment, Text::kListedName));
        lines << use;
    }
    if (all > rows)
        lines << QStringLiteral("… и ещё участков: %1").arg(all - rows);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const Table &typeWiresUser()
{
    // Nothing references a user type by a key that cascades, but segments
    // name their wire by id: a type they use stays.
    static const Table t = [] {
        const QStringList numbers = {QStringLiteral("SAl"), QStringLiteral("Sst"), QStringLiteral("mAl"),
                                     QStringLiteral("mst"), QStringLiteral("dpr"), QStringLiteral("r20"),
                                     QStringLiteral("b"),   QStringLiteral("dst"), QStringLiteral("maxTempInLongTime")};
        Table d;
        d.table = QStringLiteral("TYPEWIRES_USER");
        d.key = QStringLiteral("t_w_id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("mk_w_id")} + numbers;
        d.finiteFields = numbers;
        // A wire without steel has no steel section or mass, a steel cable no
        // aluminium. `b` is chosen, not typed.
        d.numbers = {
            typedNumber(QStringLiteral("SAl"), QStringLiteral("Сечение алюминия (меди), мм²"), Sign::NotNegative),
            typedNumber(QStringLiteral("Sst"), QStringLiteral("Сечение стали, мм²"), Sign::NotNegative),
            typedNumber(QStringLiteral("mAl"), QStringLiteral("Масса алюминия (меди), кг/км"), Sign::NotNegative),
            typedNumber(QStringLiteral("mst"), QStringLiteral("Масса стали, кг/км"), Sign::NotNegative),
            typedNumber(QStringLiteral("dpr"), QStringLiteral("Диаметр провода, см"), Sign::Positive),
            typedNumber(QStringLiteral("r20"), QStringLiteral("Активное сопротивление 20 °С, Ом/км"), Sign::Positive),
            typedNumber(QStringLiteral("dst"), QStringLiteral("Диаметр стали, см"), Sign::NotNegative),
            typedNumber(QStringLiteral("maxTempInLongTime"),
                        QStringLiteral("Максимально допустимая температура провода, °С"), Sign::Any)};
        d.ownedRows = QStringList{QStringLiteral("DELETE FROM TROSWIRE_USER WHERE t_w_id = $1")};
        d.listOffset = WireTypeId::kUserOffset;
        d.guards = {{usesSql(), QString(), usesText}};
        return d;
    }();
    return t;
}

const Table &typeOpory()
{
    // Nothing refers to a tower type by a key: an archived calculation keeps
    // its tower's numbers as text.
    static const Table t = [] {
        const QStringList lengths = {QStringLiteral("ab"), QStringLiteral("bc"), QStringLiteral("ca"),
                                     QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("c0"),
                                     QStringLiteral("hab"), QStringLiteral("hac")};
        Table d;
        d.table = QStringLiteral("opory");
        d.key = QStringLiteral("id");
        d.fields = QStringList{QStringLiteral("name"), QStringLiteral("us_id"), QStringLiteral("cep")} + lengths;
        d.finiteFields = lengths;
        // Phases lie apart; a phase may hang on the tower's axis, two of
        // them on one level.
        d.numbers = {typedNumber(QStringLiteral("cep"), QStringLiteral("Количество трёхфазных цепей у данной опоры"),
                                 Sign::Positive, true),
                     typedNumber(QStringLiteral("ab"), QStringLiteral("Расстояние между проводами фаз A и B, м"),
                                 Sign::Positive),
                     typedNumber(QStringLiteral("bc"), QStringLiteral("Расстояние между проводами фаз B и C, м"),
                                 Sign::Positive),
                     typedNumber(QStringLiteral("ca"), QStringLiteral("Расстояние между проводами фаз C и A, м"),
                                 Sign::Positive),
                     typedNumber(QStringLiteral("a0"), QStringLiteral("Расстояние от провода фазы A и центра опоры, м"),
                                 Sign::NotNegative),
                     typedNumber(QStringLiteral("b0"), QStringLiteral("Расстояние от провода фазы B и центра опоры, м"),
                                 Sign::NotNegative),
                     typedNumber(QStringLiteral("c0"), QStringLiteral("Расстояние от провода фазы C и центра опоры, м"),
                                 Sign::NotNegative),
                     typedNumber(QStringLiteral("hab"),
                                 QStringLiteral("Расстояние по вертикали между проводами фазы A и B, м"),
                                 Sign::NotNegative),
                     typedNumber(QStringLiteral("hac"),
                                 QStringLiteral("Расстояние по вертикали между проводами фазы A и C, м"),
                                 Sign::NotNegative)};
        return d;
    }();
    return t;
}

const Table &typeTransformator()
{
    // The rectifier installations of a calculation keep their transformer's
    // numbers, not its key.
    static const Table t = [] {
        const QStringList steps = {QStringLiteral("krpn_minus"), QStringLiteral("krpn_plus")};
        const QStringList reals = {QStringLiteral("snom"),   QStringLiteral("uvn"),    QStringLiteral("usvn"),
                                   QStringLiteral("usn"),    QStringLiteral("ussn"),   QStringLiteral("unn"),
                                   QStringLiteral("usnn"),   QStringLiteral("drpn"),   QStringLiteral("ukz_vn"),
                                   QStringLiteral("ukz_sn"), QStringLiteral("ukz_nn"), QStringLiteral("pkz"),
                                   QStringLiteral("pxx"),    QStringLiteral("ixx")};
        Table d;
        d.table = QStringLiteral("transformator");
        d.key = QStringLiteral("id");
        d.fields = QStringList{QStringLiteral("name")} + reals.mid(0, 7) + steps + reals.mid(7);
        d.finiteFields = reals;
        // A two-winding type has no middle side (0), a type without a tap
        // changer no steps; a low side of 0 is given the class 0.4. The
        // windings' network classes are derived, not typed.
        const QString stepsOf = QStringLiteral("Количество ступеней переключения коэффициента трансформации (РПН) в "
                                             "сторону %1, шт.");
        d.numbers = {
            typedNumber(QStringLiteral("snom"), QStringLiteral("Полная мощность трансформатора, МВА"), Sign::Positive),
            typedNumber(QStringLiteral("uvn"), QStringLiteral("Напряжение высокой стороны, кВ"), Sign::Positive),
            typedNumber(QStringLiteral("usn"), QStringLiteral("Напряжение средней стороны, кВ"), Sign::NotNegative),
            typedNumber(QStringLiteral("unn"), QStringLiteral("Напряжение низкой стороны, кВ"), Sign::NotNegative),
            typedNumber(QStringLiteral("krpn_minus"), stepsOf.arg(QStringLiteral("уменьшения")), Sign::NotNegative, true),
            typedNumber(QStringLiteral("krpn_plus"), stepsOf.arg(QStringLiteral("увеличения")), Sign::NotNegative, true),
            typedNumber(QStringLiteral("drpn"), QStringLiteral("Величина изменения на одну ступень РПН, %"),
                        Sign::NotNegative),
            typedNumber(QStringLiteral("ukz_vn"), QStringLiteral("Напряжение короткого замыкания на высокой стороне, %"),
                        Sign::Positive),
            typedNumber(QStringLiteral("ukz_sn"), QStringLiteral("Напряжение короткого замыкания на средней стороне, %"),
                        Sign::NotNegative),
            typedNumber(QStringLiteral("ukz_nn"), QStringLiteral("Напряжение короткого замыкания на низкой стороне, %"),
                        Sign::NotNegative),
            typedNumber(QStringLiteral("pkz"), QStringLiteral("Потери короткого замыкания, кВт"), Sign::NotNegative),
            typedNumber(QStringLiteral("pxx"), QStringLiteral("Потери холостого хода, кВт"), Sign::NotNegative),
            typedNumber(QStringLiteral("ixx"), QStringLiteral("Величина тока холостого хода, %"), Sign::NotNegative)};
        return d;
    }();
    return t;
}

const Table &normDoc()
{
    static const Table t = [] {
        Table d;
        d.table = QStringLiteral("NomDoc");
        d.key = QStringLiteral("id");
        d.fields = QStringList{QStringLiteral("discription"), QStringLiteral("url")};
        return d;
    }();
    return t;
}

QList<const Table *> all()
{
    return {&windSpeed(), &voltage(), &beta(), &classWire(), &markWires(), &typeWiresUser(),
            &typeOpory(), &typeTransformator(), &normDoc()};
}

} // namespace Catalogue
