// The last step of the merge: the archived calculations, and the towers and
// transformers that the exchange file's calculations name.
#include "database/cdatabase.h"
#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"
#include "exchange/mergevalues.h"
#include "task/archiverow.h"

#include <QHash>

#include <functional>
#include <optional>

namespace Merge {

namespace {

using Exchange::Row;
using Values::NamesById;
using Values::nullable;
using Values::Numbers;
using Values::shown;
using Values::text;

// How a column of TASK is bound and compared.
enum class Bind {
    Id,            // integer, NOT NULL
    Number,        // floating point, NOT NULL
    NullableNumber, // floating point, NULL travels as the empty text
    Text,          // NOT NULL text
    NullableText,  // text that may be NULL
    Time,          // data_calc
};

struct Column
{
    const char *name;
    Bind bind;
    bool k3Key;  // compared by the K3 import's duplicate lookup
    bool key;    // compared by the exchange import's
};

// The columns of TASK the imports write, in table order; the K3 import
// writes the first 24 (list_schemes_id and opory as empty texts), the
// exchange import all 27.
const Column kColumns[] = {
    {"l_id", Bind::Id, true, true},
    {"l_segment", Bind::Text, true, true},
    {"scheme_id", Bind::Id, false, true},
    {"list_schemes_id", Bind::NullableText, false, true},
    {"opory", Bind::NullableText, false, true},
    {"vlt_id", Bind::Id, true, true},
    {"i_pt", Bind::Number, true, true},
    {"Xsys1", Bind::Number, true, true},
    {"Xsys2", Bind::Number, true, true},
    {"Rsys1", Bind::Number, true, true},
    {"Rsys2", Bind::Number, true, true},
    {"Rzaz1", Bind::Number, true, true},
    {"Rzaz2", Bind::Number, true, true},
    {"Rzem", Bind::Number, true, true},
    {"Upg1", Bind::Number, true, true},
    {"Upg2", Bind::Number, true, true},
    {"Xyd", Bind::NullableText, true, true},
    {"culc_rezalt", Bind::Text, true, true},
    {"data_calc", Bind::Time, true, true},
    {"user_who_calc", Bind::Text, true, true},
    {"Xpeak1", Bind::NullableNumber, true, true},
    {"Xpeak2", Bind::NullableNumber, true, true},
    {"currentFusion", Bind::NullableNumber, true, true},
    {"createComment", Bind::NullableText, true, true},
    {"ParamSys1", Bind::NullableText, false, true},
    {"ParamSys2", Bind::NullableText, false, true},
    {"Interface", Bind::NullableText, false, false},
};
constexpr int kK3Columns = 24;
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);

QString compared(const Column &c, int n)
{
    const QString name = QLatin1String(c.name);
    switch (c.bind) {
    case Bind::Id:
        return QStringLiteral("%1 = $%2::int").arg(name).arg(n);
    case Bind::Number:
        return QStringLiteral("%1 = $%2::float8").arg(name).arg(n);
    case Bind::NullableNumber:
        return QStringLiteral("%1 IS NOT DISTINCT FROM $%2::float8").arg(name).arg(n);
    case Bind::Text:
        return QStringLiteral("%1 = $%2").arg(name).arg(n);
    case Bind::NullableText:
        // The file cannot tell a NULL text from an empty one.
        return QStringLiteral("coalesce(%1, '') = $%2").arg(name).arg(n);
    case Bind::Time:
        // Stored to the millisecond: compared as it would be stored.
        return QStringLiteral("%1 = $%2::timestamp(3)").arg(name).arg(n);
    }
    return QString();
}

// The value as bound for its column; a number that does not parse is told
// by numbers.
QString bound(const Column &c, const QString &value, Numbers &numbers)
{
    switch (c.bind) {
    case Bind::Id:
        return numbers.integer(c.name, value);
    case Bind::Number:
        return numbers.real(c.name, value);
    case Bind::NullableNumber:
        return numbers.real(c.name, value, true);
    default:
        return value.isNull() ? QStringLiteral("") : value;
    }
}

enum class Merged { Inserted, Present, Failed };

// The duplicate lookup and the insert of one import, with the values in the
// order of kColumns.
struct Statements
{
    QString lookup, insert;
    QList<int> keyColumns; // indexes into kColumns, in the lookup's order
    int inserted = 0;      // the first n columns are inserted

    explicit Statements(Entry entry)
    {
        inserted = entry == Entry::K3 ? kK3Columns : kColumnCount;
        QStringList where, names, places;
        for (int i = 0; i < kColumnCount; ++i) {
            const Column &c = kColumns[i];
            if (entry == Entry::K3 ? c.k3Key : c.key) {
                keyColumns << i;
                where << compared(c, keyColumns.size());
            }
            if (i < inserted) {
                names << QLatin1String(c.name);
                places << QStringLiteral("$%1").arg(i + 1);
            }
        }
        lookup = QStringLiteral("SELECT task_id FROM TASK WHERE ") + where.join(QStringLiteral(" AND "))
                 + QStringLiteral(" LIMIT 1");
        insert = QStringLiteral("INSERT INTO TASK (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")));
    }

    // The duplicate lookup's columns as the run's copy of TASK keys them.
    QList<KeyColumn> cacheColumns() const
    {
        QList<KeyColumn> out;
        for (int i : keyColumns)
            out << KeyColumn{QLatin1String(kColumns[i].name), keyType(kColumns[i].bind)};
        return out;
    }

    // Skips a calculation the database holds, otherwise inserts it; a
    // number that does not parse stops it before any statement (*why).
    Merged merge(Run &run, KeyCache &held, const QStringList &values, QString *why) const
    {
        Numbers numbers;
        QStringList key, row;
        for (int i : keyColumns)
            key << bound(kColumns[i], values.at(i), numbers);
        for (int i = 0; i < inserted; ++i)
            row << bound(kColumns[i], values.at(i), numbers);
        if (!numbers.ok()) {
            *why = numbers.why();
            return Merged::Failed;
        }
        if (run.lookup(held, lookup, key) > 0)
            return Merged::Present;
        if (!run.exec(insert, row))
            return Merged::Failed;
        held.add(key, QStringLiteral("0"));
        return Merged::Inserted;
    }

private:
    static KeyType keyType(Bind b)
    {
        switch (b) {
        case Bind::Id:
            return KeyType::Int;
        case Bind::Number:
            return KeyType::Float;
        case Bind::NullableNumber:
            return KeyType::NullableFloat;
        case Bind::Text:
            return KeyType::Text;
        case Bind::NullableText:
            return KeyType::NullableText;
        case Bind::Time:
            return KeyType::Time;
        }
        return KeyType::Text;
    }
};

// A tower or transformer id above 0 names a row of the writing database; 0,
// negative and empty ids name none.
bool namesARow(const QString &id)
{
    bool ok = false;
    const double v = id.trimmed().toDouble(&ok);
    return ok && v > 0;
}

// The OPORY and TRANSFORMATOR elements of a document, each found by its
// exact id: the first element carrying it. Only their places are kept; an
// element's texts are read when a calculation names it.
class Equipment
{
public:
    explicit Equipment(const Exchange::Document &doc)
        : towerRows(doc, Exchange::opory()), transformerRows(doc, Exchange::transformator())
    {
        index(towerRows, firstTower);
        index(transformerRows, firstTransformer);
    }

    // The tower an opory text names brought in and mapped; false when the
    // file carries it and it could not come (told as not carried).
    bool addOpory(Run &run, const QString &opory, IdMap &towers) const
    {
        const QString id = ArchiveRow::towerId(opory);
        const std::optional<Row> tower = find(towerRows, firstTower, id);
        if (!tower)
            return true;
        const Row *r = &*tower;
        // A tower is the same tower when its name is: the row found is
        // never changed.
        const QString name = text(*r, "name");
        return run.arrive(QStringLiteral("опора «%1»").arg(shown(name)), [&](QString *why) {
            const QString lookup = QStringLiteral("SELECT id FROM opory WHERE name = $1");
            QString found;
            if (run.lookup(towerNames, lookup, {name}, &found) > 0) {
                towers.append(id, found);
                return true;
            }
            Numbers numbers;
            QStringList values = {name, numbers.integer("us_id", text(*r, "us_id"), true),
                                  numbers.integer("cep", text(*r, "cep"))};
            for (const char *c : {"ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac"})
                values << numbers.real(c, text(*r, c));
            if (!numbers.ok()) {
                *why = numbers.why();
                return false;
            }
            return insertAndFind(run, towerNames,
                                 QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, "
                                                "hac) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"),
                                 values, lookup, {name}, id, towers);
        });
    }

    // The same for the transformer of a ParamSys text.
    bool addTrans(Run &run, const QString &paramSys, IdMap &transformers) const
    {
        const QString id = ArchiveRow::transformerId(paramSys);
        const std::optional<Row> transformer = find(transformerRows, firstTransformer, id);
        if (!transformer)
            return true;
        const Row *r = &*transformer;
        return run.arrive(QStringLiteral("трансформатор «%1»").arg(shown(text(*r, "name"))), [&](QString *why) {
            // A transformer is the same only with its name and all sixteen values.
            static const QString lookup = QStringLiteral(
                "SELECT id FROM transformator WHERE name = $1 AND snom = $2::float8 AND uvn = $3::float8 "
                "AND usvn = $4::float8 AND usn = $5::float8 AND ussn = $6::float8 AND unn = $7::float8 "
                "AND usnn = $8::float8 AND krpn_minus = $9::int AND krpn_plus = $10::int AND drpn = $11::float8 "
                "AND ukz_vn = $12::float8 AND ukz_sn IS NOT DISTINCT FROM $13::float8 "
                "AND ukz_nn IS NOT DISTINCT FROM $14::float8 AND pkz = $15::float8 AND pxx = $16::float8 "
                "AND ixx = $17::float8");
            Numbers numbers;
            QStringList key = {text(*r, "name")};
            for (const char *c : {"snom", "uvn", "usvn", "usn", "ussn", "unn", "usnn"})
                key << numbers.real(c, text(*r, c));
            key << numbers.integer("krpn_minus", text(*r, "krpn_minus"))
                << numbers.integer("krpn_plus", text(*r, "krpn_plus")) << numbers.real("drpn", text(*r, "drpn"))
                << numbers.real("ukz_vn", text(*r, "ukz_vn")) << numbers.real("ukz_sn", text(*r, "ukz_sn"), true)
                << numbers.real("ukz_nn", text(*r, "ukz_nn"), true);
            for (const char *c : {"pkz", "pxx", "ixx"})
                key << numbers.real(c, text(*r, c));
            if (!numbers.ok()) {
                *why = numbers.why();
                return false;
            }
            QString found;
            if (run.lookup(transformerKeys, lookup, key, &found) > 0) {
                transformers.append(id, found);
                return true;
            }
            return insertAndFind(run, transformerKeys,
                                 QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, "
                                                "usnn, krpn_minus, krpn_plus, drpn, ukz_vn, ukz_sn, ukz_nn, pkz, "
                                                "pxx, ixx) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                                                "$12, $13, $14, $15, $16, $17)"),
                                 key, lookup, key, id, transformers);
        });
    }

    // The towers and transformers of this database read once for a run,
    // kept current with the rows it inserts.
    void prepare(Run &run)
    {
        run.load(towerNames, QStringLiteral("opory"), QStringLiteral("id"));
        run.load(transformerKeys, QStringLiteral("transformator"), QStringLiteral("id"));
        towerTracking.emplace(run, towerNames);
        transformerTracking.emplace(run, transformerKeys);
    }

private:
    // The insert, then the lookup that maps the new row: a row of values
    // the cache holds is the one the lookup would find (it found none of
    // them before), so its id comes from the insert.
    static bool insertAndFind(Run &run, KeyCache &cache, const QString &insert, const QStringList &values,
                              const QString &lookup, const QStringList &key, const QString &fileId, IdMap &map)
    {
        QString found;
        if (cache.holds(key)) {
            if (run.query(insert + QStringLiteral(" RETURNING id"), values, &found) == 0)
                return false;
            cache.add(key, found);
            map.append(fileId, found);
            return true;
        }
        if (!run.exec(insert, values) || run.query(lookup, key, &found) == 0)
            return false;
        map.append(fileId, found);
        return true;
    }

    mutable KeyCache towerNames{{{QStringLiteral("name"), KeyType::Text}}};
    mutable KeyCache transformerKeys{{
        {QStringLiteral("name"), KeyType::Text},        {QStringLiteral("snom"), KeyType::Float},
        {QStringLiteral("uvn"), KeyType::Float},        {QStringLiteral("usvn"), KeyType::Float},
        {QStringLiteral("usn"), KeyType::Float},        {QStringLiteral("ussn"), KeyType::Float},
        {QStringLiteral("unn"), KeyType::Float},        {QStringLiteral("usnn"), KeyType::Float},
        {QStringLiteral("krpn_minus"), KeyType::Int},   {QStringLiteral("krpn_plus"), KeyType::Int},
        {QStringLiteral("drpn"), KeyType::Float},       {QStringLiteral("ukz_vn"), KeyType::Float},
        {QStringLiteral("ukz_sn"), KeyType::NullableFloat}, {QStringLiteral("ukz_nn"), KeyType::NullableFloat},
        {QStringLiteral("pkz"), KeyType::Float},        {QStringLiteral("pxx"), KeyType::Float},
        {QStringLiteral("ixx"), KeyType::Float}}};
    // Declared after the caches, so the run lets go of them first.
    std::optional<TrackedCache> towerTracking, transformerTracking;
    static void index(const Exchange::Rows &rows, QHash<QString, int> &first)
    {
        const int idField = rows.field(QStringLiteral("id"));
        for (int i = 0; i < rows.count(); ++i) {
            const QString id = rows.isEmpty(i) ? QString() : rows.value(i, idField);
            if (!id.isEmpty() && !first.contains(id))
                first.insert(id, i);
        }
    }
    static std::optional<Row> find(const Exchange::Rows &rows, const QHash<QString, int> &first, const QString &id)
    {
        if (id.isEmpty())
            return std::nullopt;
        const auto it = first.constFind(id);
        if (it == first.constEnd())
            return std::nullopt;
        return rows.at(*it);
    }

    Exchange::Rows towerRows, transformerRows;
    QHash<QString, int> firstTower, firstTransformer;
};

// The tower or transformer id in this database: the mapped one, or 0 for
// an id that names a row of the writing database that did not come over
// (this database's row of that id is another one); a null text keeps it.
QString equipmentId(const IdMap &map, const QString &fileId)
{
    if (map.contains(fileId))
        return map.translate(fileId);
    return namesARow(fileId) ? QStringLiteral("0") : QString();
}

// The values of a calculation in the order of kColumns, for the K3 import
// and, with the exchange import's own children, for the exchange import.
QStringList k3Values(const Row &r, const QString &line, const QString &voltage,
                     const ArchiveRow::SegmentTexts &segments)
{
    QStringList v;
    v << line << segments.l_segment << text(r, "scheme_id") << QStringLiteral("") << QStringLiteral("") << voltage;
    for (const char *c : {"i_pt", "Xsys1", "Xsys2", "Rsys1", "Rsys2", "Rzaz1", "Rzaz2", "Rzem", "Upg1", "Upg2"})
        v << text(r, c);
    v << segments.xyd;
    for (const char *c : {"culc_rezalt", "data_calc", "user_who_calc", "Xpeak1", "Xpeak2", "currentFusion"})
        v << text(r, c);
    return v;
}

} // namespace

int Calculations::merge(Run &run)
{
    towers.clear();
    transformers.clear();
    run.track(&towers);
    run.track(&transformers);
    const bool k3 = run.entry() == Entry::K3;
    const Statements statements(run.entry());
    static const Exchange::Document none;
    Equipment equipment(k3 ? none : run.document());
    if (!k3)
        equipment.prepare(run);
    const QStringList &tickedList = run.selection().lines;
    const QSet<QString> ticked(tickedList.begin(), tickedList.end());
    // The calculations already on the lines this step reaches.
    KeyCache held(statements.cacheColumns());
    const TrackedCache heldTracking(run, held);
    run.load(held, QStringLiteral("TASK"), QStringLiteral("task_id"), QStringLiteral("l_id = ANY($1::int[])"),
             {run.reachedLines(k3 ? Exchange::k3Task() : Exchange::task())});

    // A wire type of this file that did not come over would name another
    // type here: a calculation with one stays out, and is told. An id the
    // file carries no element for stays as it is, also where this database
    // has a user type of that id (a segment stays out then): it only
    // records the type the segment had, nothing but the export reads it.
    bool foreignType = false;
    const ArchiveRow::IdRewrite wireType = [&run, &foreignType](const QString &id) {
        QString dbId;
        if (!run.wireTypes.resolve(id, &dbId))
            foreignType = true;
        return run.wireTypes.contains(id) ? dbId : QString();
    };
    const NamesById lineNames(run.document(), Exchange::line());

    return run.each(k3 ? Exchange::k3Task() : Exchange::task(), nullptr, [&](const Row &r, int &count) {
        const QString fileLine = text(r, "l_id");
        const QString what =
            QStringLiteral("расчет линии «%1» от %2").arg(shown(lineNames.value(fileLine)), text(r, "data_calc"));
        QString opory, paramSys1, paramSys2;
        bool equipmentCame = true;
        if (!k3) {
            opory = text(r, "opory");
            paramSys1 = text(r, "ParamSys1");
            paramSys2 = text(r, "ParamSys2");
            // Each on its own: a refused statement of a later one must not
            // undo the row an earlier one mapped.
            equipmentCame = equipment.addOpory(run, opory, towers);
            equipmentCame = equipment.addTrans(run, paramSys1, transformers) && equipmentCame;
            equipmentCame = equipment.addTrans(run, paramSys2, transformers) && equipmentCame;
            if (run.stopped() || !ticked.contains(fileLine))
                return;
        }
        // A line or voltage class of this file that did not come over: the
        // file's id would name an unrelated row here.
        QString line, voltage;
        if (!run.lines.resolve(fileLine, &line)) {
            run.notCarried(what, QStringLiteral("не перенесена его линия"));
            return;
        }
        if (!run.voltages.resolve(text(r, "vlt_id"), &voltage)) {
            run.notCarried(what, QStringLiteral("не перенесен его класс напряжения"));
            return;
        }
        // Nor is a calculation tied to a tower or transformer of the file
        // that could not come: it would name none, or another.
        if (!equipmentCame) {
            run.notCarried(what, QStringLiteral("не перенесены его опора или трансформатор"));
            return;
        }
        foreignType = false;
        const ArchiveRow::SegmentTexts segments =
            ArchiveRow::withWireTypes(text(r, "l_segment"), text(r, "Xyd"), wireType);
        if (foreignType) {
            run.notCarried(what, QStringLiteral("тип провода участка не перенесен"));
            return;
        }
        QStringList values = k3Values(r, line, voltage, segments);
        if (k3) {
            values << text(r, "createComment");
        } else {
            values[3] = text(r, "list_schemes_id");
            const QString tower = equipmentId(towers, ArchiveRow::towerId(opory));
            values[4] = tower.isNull() ? opory : ArchiveRow::withTowerId(opory, tower);
            values << text(r, "comment");
            for (const QString *p : {&paramSys1, &paramSys2}) {
                const QString transformer = equipmentId(transformers, ArchiveRow::transformerId(*p));
                values << (transformer.isNull() ? *p : ArchiveRow::withTransformerId(*p, transformer));
            }
            values << text(r, "interface");
        }
        run.arrive(what, [&](QString *why) {
            const Merged merged = statements.merge(run, held, values, why);
            if (merged == Merged::Inserted)
                ++count;
            return merged != Merged::Failed;
        });
    });
}

namespace {

// A run of one element outside Run::run: a lost connection or a lock that
// stopped it leaves the element's transaction open, to be closed here.
void alone(const Exchange::Document &document, const std::function<void(Run &, const Equipment &)> &body)
{
    LinesSink none;
    Run run(Entry::Exchange, document, none);
    const Equipment equipment(document);
    const int depth = DataBase.TransactionDepth();
    body(run, equipment);
    while (DataBase.TransactionDepth() > depth)
        DataBase.Rollback();
}

} // namespace

void AddOpory(const Exchange::Document &document, const QString &opory, IdMap &towers)
{
    alone(document, [&](Run &run, const Equipment &equipment) { equipment.addOpory(run, opory, towers); });
}

void AddTrans(const Exchange::Document &document, const QString &paramSys, IdMap &transformers)
{
    alone(document, [&](Run &run, const Equipment &equipment) { equipment.addTrans(run, paramSys, transformers); });
}

} // namespace Merge
