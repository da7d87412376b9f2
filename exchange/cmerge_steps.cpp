// The table steps of the merge: the network (stations, substations, voltage
// classes, lines, segments) and the wire catalogue (classes, marks,
// temperature coefficients, wire types).
#include "common/referencetypes.h"
#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"
#include "exchange/mergevalues.h"

#include <functional>

namespace Merge {

namespace {

using Exchange::Row;
using Values::NamesById;
using Values::Numbers;
using Values::shown;
using Values::text;

QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

QString userTypeId(const QString &stored)
{
    return QString::number(WireTypeId::ofUserKey(stored.toInt()));
}

// The run's copies of a table's keys and ids (either may be absent), kept
// current with the rows the step inserts.
struct Cached
{
    KeyCache *keys = nullptr;
    KeyCache *ids = nullptr;
};

// The insert and the read-back that counts it, mapping the new row (when
// the step keeps a map); true when the new row was found. The read-back
// repeats the key lookup `find` (selecting idColumn) on the row the insert
// returned: without an index on the key, a second scan of the whole table
// for every new row would cost more than all the rest of a large merge.
bool insertAndReadBack(Run &run, IdMap *map, const QString &fileId, const QString &find, const QString &idColumn,
                       const QStringList &key, const QString &insert, const QStringList &values, int &count,
                       Cached cached = {})
{
    QString added, found;
    if (run.query(insert + QStringLiteral(" RETURNING ") + idColumn, values, &added) == 0)
        return false;
    // Values the cache can hold are plain texts and numbers the server
    // stores as they compare: the read-back could only find the new row.
    const bool certain = cached.keys && cached.keys->holds(key);
    const QString readBack = find + QStringLiteral(" AND %1 = $%2::int").arg(idColumn).arg(key.size() + 1);
    if (certain)
        found = added;
    if (!certain && run.query(readBack, key + QStringList{added}, &found) == 0)
        return false;
    if (map)
        map->append(fileId, found);
    if (cached.keys)
        cached.keys->add(key, found);
    if (cached.ids)
        cached.ids->add({found}, found);
    ++count;
    return true;
}

// The end of the per-element procedure: the key lookup, mapping the row
// found, else the insert and the read-back. True when the element was
// found or inserted.
bool findOrInsert(Run &run, IdMap *map, const QString &fileId, const QString &find, const QString &idColumn,
                  const QStringList &key, const QString &insert, const QStringList &values, int &count,
                  Cached cached = {})
{
    QString found;
    if ((cached.keys ? run.lookup(*cached.keys, find, key, &found) : run.query(find, key, &found)) > 0) {
        if (map)
            map->append(fileId, found);
        return true;
    }
    return insertAndReadBack(run, map, fileId, find, idColumn, key, insert, values, count, cached);
}

// The elements of a step of shared rows that the run mapped, by all their
// texts: the export writes a catalogue row or a voltage class once for
// every row that names it, and an element equal to one mapped before finds
// what that one found or inserted, so it takes the same mapping without a
// statement.
class Repeats
{
public:
    Repeats(Run &run, const Exchange::RowKind &kind, IdMap &map)
        : run(run), map(map), seen(textColumns(kind)), tracking(run, seen)
    {
        seen.start();
    }

    // True when r repeats a mapped element: its id is mapped again.
    bool again(const Row &r)
    {
        QString dbId;
        if (seen.find(r.values(), &dbId) != KeyCache::Answer::Found)
            return false;
        map.append(r.values().first(), dbId);
        return true;
    }
    // Runs the element's statements (Run::arrive), remembering the mapping
    // they made.
    void record(const Row &r, const QString &what, const std::function<bool(QString *)> &body)
    {
        const int before = map.size();
        run.arrive(what, body);
        if (map.size() > before)
            seen.add(r.values(), map.dbIds().last());
    }

private:
    static QList<KeyColumn> textColumns(const Exchange::RowKind &kind)
    {
        QList<KeyColumn> columns;
        for (const QString &c : kind.children)
            columns << KeyColumn{c, KeyType::Text};
        return columns;
    }

    Run &run;
    IdMap &map;
    KeyCache seen;
    TrackedCache tracking;
};

// How the result lines name an element of each table.
QString named(const char *kind, const QString &name)
{
    return QStringLiteral("%1 «%2»").arg(QString::fromUtf8(kind), shown(name));
}

} // namespace

int Run::stepStation()
{
    // The exchange import takes its stations from the ticked tree items.
    QList<Row> ticked;
    for (int i = 0; i < chosen.stations.size(); ++i)
        ticked << Row(Exchange::station(), {chosen.stations.at(i), chosen.stationNames.value(i)});
    const auto body = [this](const Row &r, int &count) {
        const QString name = text(r, "name");
        arrive(named("сеть", name), [&](QString *) {
            return findOrInsert(*this, &stations, text(r, "id"),
                                QStringLiteral("SELECT id FROM STATION WHERE name = $1"), QStringLiteral("id"), {name},
                                QStringLiteral("INSERT INTO STATION (name) VALUES ($1)"), {name}, count,
                                {nullptr, &stationIds});
        });
    };
    load(stationIds, QStringLiteral("STATION"), QStringLiteral("id"));
    return each(Exchange::station(), &stations, body, kind == Entry::K3 ? nullptr : &ticked);
}

int Run::stepSubstation()
{
    const QSet<QString> ticked = setOf(chosen.substations);
    load(substationIds, QStringLiteral("SUBSTATION"), QStringLiteral("sbs_id"));
    load(substationKeys, QStringLiteral("SUBSTATION"), QStringLiteral("sbs_id"));
    return each(Exchange::substation(), &substations, [&](const Row &r, int &count) {
        const QString id = text(r, "sbs_id"), name = text(r, "name"), bs = text(r, "bs_id");
        if (kind == Entry::Exchange && !ticked.contains(id))
            return;
        const QString what = named("подстанция", name);
        QString station;
        // The previous generation had no networks: the schema builder puts
        // the substations it takes over under station 1, and so does this.
        if (kind == Entry::K3 && bs.isEmpty()) {
            station = QStringLiteral("1");
        } else if (!stations.resolve(bs, &station)) {
            notCarried(what, QStringLiteral("не перенесена ее сеть"));
            return;
        }
        Numbers numbers;
        station = numbers.integer("bs_id", station);
        if (!numbers.ok()) {
            notCarried(what, numbers.why());
            return;
        }
        arrive(what, [&](QString *why) {
            if (lookup(stationIds, QStringLiteral("SELECT id FROM STATION WHERE id = $1::int"), {station}) == 0) {
                *why = QStringLiteral("не найдена ее сеть");
                return false;
            }
            return findOrInsert(*this, &substations, id,
                                QStringLiteral("SELECT sbs_id FROM SUBSTATION WHERE name = $1 AND bs_id = $2::int"),
                                QStringLiteral("sbs_id"), {name, station},
                                QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ($1, $2)"),
                                {name, station}, count, {&substationKeys, &substationIds});
        });
    });
}

int Run::stepVoltage()
{
    // The exchange import takes the voltage classes of its lines only, and
    // those of their calculations when it takes these: a calculation may
    // name another class than its line's (an old archive file's), and one
    // whose class element the file carries but the run passed over is
    // skipped, never tied to a class of this database by the file's id.
    QSet<QString> wanted;
    if (kind == Entry::Exchange) {
        const QSet<QString> ticked = setOf(chosen.lines);
        // Two fields of each row, not the rows: a file may hold millions.
        const auto classesOf = [&](const Exchange::RowKind &rowKind) {
            const Exchange::Rows rows(doc, rowKind);
            const int line = rows.field(QStringLiteral("l_id")), voltage = rows.field(QStringLiteral("vlt_id"));
            for (int i = 0; i < rows.count(); ++i)
                if (ticked.contains(Values::orEmpty(rows.value(i, line))))
                    wanted.insert(Values::orEmpty(rows.value(i, voltage)));
        };
        classesOf(Exchange::line());
        if (withCalculations)
            classesOf(Exchange::task());
    }
    load(voltageIds, QStringLiteral("VOLTAGE"), QStringLiteral("vlt_id"));
    // The export writes a line's class once per line.
    Repeats repeats(*this, Exchange::voltage(), voltages);
    return each(Exchange::voltage(), &voltages, [&](const Row &r, int &count) {
        const QString id = text(r, "vlt_id"), name = text(r, "name");
        if (kind == Entry::Exchange && !wanted.contains(id))
            return;
        if (repeats.again(r))
            return;
        repeats.record(r, named("класс напряжения", name), [&](QString *) {
            return findOrInsert(*this, &voltages, id, QStringLiteral("SELECT vlt_id FROM VOLTAGE WHERE name = $1"),
                                QStringLiteral("vlt_id"), {name},
                                QStringLiteral("INSERT INTO VOLTAGE (name, description) VALUES ($1, $2)"),
                                {name, text(r, "description")}, count, {nullptr, &voltageIds});
        });
    });
}

int Run::stepLine()
{
    const QSet<QString> ticked = setOf(chosen.lines);
    load(lineIds, QStringLiteral("LINE"), QStringLiteral("l_id"));
    load(lineKeys, QStringLiteral("LINE"), QStringLiteral("l_id"));
    return each(Exchange::line(), &lines, [&](const Row &r, int &count) {
        const QString id = text(r, "l_id"), name = text(r, "name");
        if (kind == Entry::Exchange && !ticked.contains(id))
            return;
        const QString what = named("линия", name);
        QString substation, voltage;
        if (!substations.resolve(text(r, "sbs_id"), &substation)) {
            notCarried(what, QStringLiteral("не перенесена ее подстанция"));
            return;
        }
        if (!voltages.resolve(text(r, "vlt_id"), &voltage)) {
            notCarried(what, QStringLiteral("не перенесен ее класс напряжения"));
            return;
        }
        Numbers numbers;
        substation = numbers.integer("sbs_id", substation);
        voltage = numbers.integer("vlt_id", voltage, true);
        if (!numbers.ok()) {
            notCarried(what, numbers.why());
            return;
        }
        arrive(what, [&](QString *why) {
            // Both parents in one query; a line without a voltage class has
            // only its substation to check.
            const KeyCache::Answer hasSubstation = substationIds.find({substation});
            const KeyCache::Answer hasVoltage =
                voltage.isNull() ? KeyCache::Answer::Found : voltageIds.find({voltage});
            if (hasSubstation == KeyCache::Answer::Absent) {
                *why = QStringLiteral("не найдена ее подстанция");
                return false;
            }
            if (hasVoltage == KeyCache::Answer::Absent) {
                *why = QStringLiteral("не найден ее класс напряжения");
                return false;
            }
            if ((hasSubstation == KeyCache::Answer::Ask || hasVoltage == KeyCache::Answer::Ask)
                && query(QStringLiteral("SELECT sbs_id FROM SUBSTATION WHERE sbs_id = $1::int AND ($2::int IS NULL "
                                        "OR EXISTS (SELECT 1 FROM VOLTAGE WHERE vlt_id = $2::int))"),
                         {substation, voltage})
                       == 0) {
                *why = QStringLiteral("не найдены ее подстанция или класс напряжения");
                return false;
            }
            return findOrInsert(*this, &lines, id,
                                QStringLiteral("SELECT l_id FROM LINE WHERE name = $1 AND sbs_id = $2::int "
                                               "AND vlt_id IS NOT DISTINCT FROM $3::int"),
                                QStringLiteral("l_id"), {name, substation, voltage},
                                QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ($1, $2, 0, $3)"),
                                {name, substation, voltage}, count, {&lineKeys, &lineIds});
        });
    });
}

int Run::stepSegment()
{
    const QSet<QString> ticked = setOf(chosen.lines);
    const NamesById lineNames(doc, Exchange::line());
    const NamesById typeNames(doc, Exchange::typeWires());
    // The segments already on the lines this step reaches.
    load(segmentKeys, QStringLiteral("LINESEGMENT"), QStringLiteral("l_s_id"),
         QStringLiteral("l_id = ANY($1::int[])"), {reachedLines(Exchange::lineSegment())});
    return each(Exchange::lineSegment(), nullptr, [&](const Row &r, int &count) {
        const QString fileLine = text(r, "l_id");
        if (kind == Entry::Exchange && !ticked.contains(fileLine))
            return;
        const QString what =
            QStringLiteral("участок «%1» линии «%2»").arg(shown(text(r, "name")), shown(lineNames.value(fileLine)));
        QString line, type;
        if (!lines.resolve(fileLine, &line)) {
            notCarried(what, QStringLiteral("не перенесена его линия"));
            return;
        }
        if (!wireTypes.resolve(text(r, "t_w_id"), &type)) {
            notCarried(what, QStringLiteral("тип провода «%1»").arg(shown(typeNames.value(text(r, "t_w_id")))));
            return;
        }
        // A user type the file carries no element for (gone from the
        // exporting database's catalogue) keeps its id and stays missing
        // here too, unless this database has a user type of its own under
        // that id: the segment would then take another type without a word.
        if (!wireTypes.contains(text(r, "t_w_id"))) {
            bool isInt = false;
            const int id = text(r, "t_w_id").trimmed().toInt(&isInt);
            if (isInt && WireTypeId::isUser(id)
                && query(QStringLiteral("SELECT 1 FROM TYPEWIRES_USER WHERE t_w_id = $1::int"),
                         {QString::number(WireTypeId::userKey(id))})
                       > 0) {
                notCarried(what, QStringLiteral("типа провода %1 нет в файле, а в этой базе данных под его номером "
                                                "другой тип")
                                     .arg(id));
                return;
            }
        }
        Numbers numbers;
        const QStringList key = {text(r, "name"), numbers.integer("l_id", line), numbers.real("length", text(r, "length")),
                                 numbers.integer("p_count", text(r, "p_count")), numbers.integer("t_w_id", type)};
        if (!numbers.ok()) {
            notCarried(what, numbers.why());
            return;
        }
        arrive(what, [&](QString *why) {
            if (lookup(lineIds, QStringLiteral("SELECT l_id FROM LINE WHERE l_id = $1::int"), {key.at(1)}) == 0) {
                *why = QStringLiteral("не найдена его линия");
                return false;
            }
            return findOrInsert(*this, nullptr, QString(),
                                QStringLiteral("SELECT l_s_id FROM LINESEGMENT WHERE name = $1 AND l_id = $2::int "
                                               "AND length = $3::float8 AND p_count = $4::int AND t_w_id = $5::int"),
                                QStringLiteral("l_s_id"), key,
                                QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                               "VALUES ($1, $2, $3, $4, $5)"),
                                key, count, {&segmentKeys, nullptr});
        });
    });
}

int Run::stepClass()
{
    Repeats repeats(*this, Exchange::classWires(), classes);
    return each(Exchange::classWires(), &classes, [&](const Row &r, int &count) {
        const QString name = text(r, "name");
        if (repeats.again(r))
            return;
        repeats.record(r, named("класс провода", name), [&](QString *) {
            return findOrInsert(*this, &classes, text(r, "id"),
                                QStringLiteral("SELECT id FROM classwires WHERE name = $1"), QStringLiteral("id"),
                                {name}, QStringLiteral("INSERT INTO classwires (name) VALUES ($1)"), {name}, count);
        });
    });
}

int Run::stepMark()
{
    Repeats repeats(*this, Exchange::markWires(), marks);
    return each(Exchange::markWires(), &marks, [&](const Row &r, int &count) {
        QString wireClass;
        const bool classCarried = classes.resolve(text(r, "c_w_id"), &wireClass);
        const QString name = text(r, "name");
        if (repeats.again(r))
            return;
        Numbers numbers;
        if (classCarried)
            wireClass = numbers.real("c_w_id", wireClass, true);
        repeats.record(r, named("марка провода", name), [&](QString *why) {
            if (!numbers.ok()) {
                *why = numbers.why();
                return false;
            }
            if (!classCarried
                || (!wireClass.isNull()
                    && query(QStringLiteral("SELECT id FROM classwires WHERE id = $1::float8"), {wireClass}) == 0)) {
                *why = classCarried ? QStringLiteral("не найден ее класс провода")
                                    : QStringLiteral("не перенесен ее класс провода");
                // Its wire types take the mark of that name where this
                // database has one: nothing of the file is lost then.
                return query(QStringLiteral("SELECT mk_w_id FROM MARKWIRES WHERE name = $1 LIMIT 1"), {name}) > 0;
            }
            return findOrInsert(*this, &marks, text(r, "mk_w_id"),
                                QStringLiteral("SELECT mk_w_id FROM MARKWIRES WHERE name = $1 "
                                               "AND c_w_id IS NOT DISTINCT FROM $2::float8"),
                                QStringLiteral("mk_w_id"), {name, wireClass},
                                QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ($1, $2, $3)"),
                                {name, text(r, "description"), wireClass}, count);
        });
    });
}

int Run::stepCoefficient()
{
    // Not taken again as a repeat: a later element of the same value with
    // another class list changes the row, and the file's order decides.
    KeyCache byValue{{{QStringLiteral("val"), KeyType::Text}}};
    load(byValue, QStringLiteral("beta_table"), QStringLiteral("id"));
    const TrackedCache valueTracking(*this, byValue);
    RowTexts lists; // the class list each row found holds, as this run wrote it
    const TrackedCache listTracking(*this, lists);
    return each(Exchange::betaTable(), &coefficients, [&](const Row &r, int &count) {
        const QString id = text(r, "id"), val = text(r, "val");
        // The classes the coefficient applies to, each part translated;
        // empty parts stay where they are.
        QStringList parts = text(r, "name").split(QLatin1Char(';'));
        for (QString &p : parts)
            p = classes.translate(p);
        const QString list = parts.join(QLatin1Char(';'));
        arrive(named("коэффициент", val), [&](QString *) {
            QString found;
            if (lookup(byValue, QStringLiteral("SELECT id FROM beta_table WHERE val = $1"), {val}, &found) > 0) {
                // The row found by its value takes the file's class list; an
                // equal list is left alone (a file names a coefficient once
                // per wire type, and every row version would stay until the
                // end of the run for the later lookups to scan).
                if (!lists.holds(found, list)
                    && exec(QStringLiteral("UPDATE beta_table SET name = $1 WHERE id = $2::int "
                                           "AND name IS DISTINCT FROM $1"),
                            {list, found}))
                    lists.set(found, list);
                coefficients.append(id, found);
                return true;
            }
            const int before = coefficients.size();
            if (!insertAndReadBack(*this, &coefficients, id,
                                   QStringLiteral("SELECT id FROM beta_table WHERE name = $1 AND val = $2"),
                                   QStringLiteral("id"), {list, val},
                                   QStringLiteral("INSERT INTO beta_table (name, val) VALUES ($1, $2)"), {list, val},
                                   count))
                return false;
            if (coefficients.size() > before)
                byValue.add({val}, coefficients.dbIds().last());
            return true;
        });
    });
}

int Run::stepWireType()
{
    // The previous generation's files carry no temperature limit: they are
    // compared on ten columns and their new types get 90.
    const bool withLimit = kind == Entry::Exchange;
    const QString where = QStringLiteral(
        " WHERE name = $1 AND mk_w_id = $2::float8 AND sal = $3::float8 AND sst = $4::float8 AND mal = $5::float8 "
        "AND mst = $6::float8 AND dpr = $7::float8 AND r20 = $8::float8 AND b = $9::float8 "
        "AND dst IS NOT DISTINCT FROM $10::float8");
    const QString limit = withLimit ? QStringLiteral(" AND maxtempinlongtime IS NOT DISTINCT FROM $11::float8")
                                    : QString();
    const QString findShipped = QStringLiteral("SELECT t_w_id FROM TYPEWIRES") + where + limit;
    const QString findUser = QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER") + where + limit;
    const QString countName = countSql(QStringLiteral("TYPEWIRES_USER"), QStringLiteral("name"));
    // A mark or coefficient element of the file that its step passed over
    // (a mark whose class did not come) is found here by its name or value.
    const NamesById markNames(doc, Exchange::markWires());
    const NamesById coefficientValues(doc, Exchange::betaTable(), "val");
    const auto reference = [this](const IdMap &map, const QString &fileId, const NamesById &byId,
                                  const QString &find, QString *dbId) {
        if (map.resolve(fileId, dbId))
            return true;
        return query(find, {byId.value(fileId)}, dbId) > 0;
    };
    Repeats repeats(*this, Exchange::typeWires(), wireTypes);
    return each(Exchange::typeWires(), &wireTypes, [&](const Row &r, int &count) {
        const QString id = text(r, "t_w_id"), name = text(r, "name");
        if (repeats.again(r))
            return;
        repeats.record(r, named("тип провода", name), [&](QString *why) {
            QString mark, coefficient;
            if (!reference(marks, text(r, "mk_w_id"), markNames,
                           QStringLiteral("SELECT mk_w_id FROM MARKWIRES WHERE name = $1 ORDER BY mk_w_id LIMIT 1"),
                           &mark)
                || !reference(coefficients, text(r, "b"), coefficientValues,
                              QStringLiteral("SELECT id FROM beta_table WHERE val = $1 ORDER BY id LIMIT 1"),
                              &coefficient)) {
                *why = QStringLiteral("его марка или коэффициент не перенесены");
                return false;
            }
            Numbers numbers;
            QStringList key = {name, numbers.real("mk_w_id", mark)};
            for (const char *c : {"sal", "sst", "mal", "mst", "dpr", "r20"})
                key << numbers.real(c, text(r, c));
            key << numbers.real("b", coefficient) << numbers.real("dst", text(r, "dst"), true);
            const QString ownLimit = numbers.real("maxtempinlongtime", text(r, "maxtempinlongtime"), true);
            if (withLimit)
                key << ownLimit;
            if (!numbers.ok()) {
                *why = numbers.why();
                return false;
            }
            QString found;
            if (query(findShipped, key, &found) > 0) {
                wireTypes.append(id, found);
                return true;
            }
            if (query(findUser, key, &found) > 0) {
                wireTypes.append(id, userTypeId(found));
                return true;
            }
            // A user type of that name with other values keeps its name:
            // the new one is told apart by a leading "~", added once.
            const auto taken = [&](const QString &n) {
                QString c;
                query(countName, {n}, &c);
                return c.toInt() > 0;
            };
            QString chosenName = name;
            bool free = !taken(name);
            if (!free) {
                chosenName = QStringLiteral("~") + name;
                free = !taken(chosenName);
            }
            bool inserted = false;
            if (free) {
                QStringList values = key.mid(0, 10);
                values[0] = chosenName;
                values << (withLimit ? ownLimit : QStringLiteral("90"));
                inserted = exec(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, "
                                               "r20, b, dst, maxtempinlongtime) "
                                               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"),
                                values);
            }
            if (query(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER WHERE name = $1"), {chosenName}, &found) == 0)
                return false;
            wireTypes.append(id, userTypeId(found));
            if (inserted)
                ++count;
            return true;
        });
    });
}

} // namespace Merge
