/*
 * Checks the catalogue tables of a built database against expected contents written out here:
 * wires and ground cables, their impedance curves, transformers and towers. QtTest gives each test
 * function a fresh TestDb scope. The tests query through column() and scalar() and compare the
 * results as text, mostly against rows joined with '|' by concat_ws. Some tests compare complete
 * name lists or sample rows, while others count the rows that break a rule and expect 0. The cable
 * curves are also recomputed with TrosTables, so the stored lists and those functions have to
 * change together.
 */
#include "catalogues/trostables.h"
#include "database/cdatabase.h"
#include "tests/support/testdb.h"

#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>

using TestDb::column;
using TestDb::scalar;

namespace {

// The catalogue as shipped: names and ids of every wire type by mark.
const char *const kWireTypes[] = {
    "АС-300/48 (1), АС-300/66 (2), АС-95/141 (11), АС-120/19 (12), АС-120/27 (13), АС-150/34 (16), АС-185/128 (20), "
    "АС-240/39 (22), АС-240/56 (23), АС-300/39 (24), АС-300/67 (25), АС-300/204 (26), АС-400/18 (29), АС-450/56 (34), "
    "АС-500/26 (35), АС-500/71 (40), АС-600/72 (42), АС-700/86 (46), АС-750/93 (47), АС-800/105 (49), АС-35/6 (106), "
    "АС-50/8 (107), АС-70/11 (108), АС-95/16 (109), АС-150/19 (110), АС-150/24 (111), АС-185/24 (112), АС-185/29 (113), "
    "АС-185/43 (114), АС-240/32 (115), АС-330/30 (116), АС-330/43 (117), АС-400/22 (118), АС-400/51 (119), "
    "АС-400/64 (120), АС-400/93 (121), АС-500/27 (122), АС-500/64 (123), АС-500/204 (124), АС-70/72 (125), "
    "АС-500/336 (126), АС-650/79 (127), АС-1000/56 (128)",
    "АЖС-70/39 (53)",
    "М-10 (54), М-120 (63), М-185 (65), М-300 (67), М-400 (69), М-16 (99), М-35 (100), М-50 (101), М-70 (102), "
    "М-95 (103), М-150 (104), М-240 (105)",
    "А-120 (74), А-185 (76), А-300 (78), А-400 (80), А-35 (90), А-70 (91), А-95 (92), А-150 (93), А-50 (94), "
    "А-240 (96), А-350 (97)",
    "С-50 (5), С-35 (88), С-70 (98), С-100 (129)",
    "ОКГТ-Ц-35 (130), ОКГТ-Ц-50 (131), ОКГТ-Ц-70 (132), ОКГТ-Ц-100 (133)",
    "ОКГТ-С-75 (134), ОКГТ-С-100 (135), ОКГТ-С-150 (136)",
    "ГТК-50 (137), ГТК-70 (138), ГТК-100 (139)",
};

// Transformer names in id order; "×n" stands for n consecutive rows.
const char kTransformers[] =
    "ТМ-100/35; ТМ-160/35 ×2; ТМ-250/35 ×2; ТМН-400/35 ×2; ТМН-630/35 ×4; ТМН-1000/35 ×4; ТМН-1600/35 ×2; "
    "ТМН-2500/35 ×2; ТМН-4000/35 ×2; ТМН-6300/35 ×2; ТМ-400/35 ×2; ТМ-630/35 ×4; ТМ-1000/35 ×4; ТМ-1600/35 ×2; "
    "ТМ-2500/35 ×2; ТМ-4000/35 ×2; ТМ-6300/35 ×2; ТД-10000/35 ×2; ТМН-10000/35 ×2; ТДНС-10000/35 ×2; "
    "ТД-16000/35 ×2; ТДНС-16000/35 ×4; ТРДНС-25000/35 ×4; ТРДНС-32000/35 ×4; ТРДНС-40000/35 ×4; "
    "ТРДНС-63000/35 ×4; ТМН-2500/110 ×2; ТМН-6300/110 ×2; ТДН-10000/110 ×2; ТДН-16000/110 ×2; "
    "ТРДН-25000/110 ×6; ТДНЖ-25000/110; ТД-40000/110 ×3; ТРДН-40000/110 ×6; ТРДЦН-63000/110 ×6; "
    "ТРДЦНК-63000/110 ×6; ТДЦ-80000/110 ×3; ТРДЦН-80000/110 ×6; ТДЦ-125000/110 ×2; ТРДЦН-125000/110 ×2; "
    "ТДЦ-200000/110 ×3; ТДЦ-250000/110; ТДЦ-400000/110; ТМТН-6300/110 ×2; ТДТН-10000/110 ×2; "
    "ТДТН-16000/110 ×2; ТДТН-25000/110 ×4; ТДТНЖ-25000/110 ×12; ТДТН-40000/110 ×12; ТДТНЖ-40000/110 ×12; "
    "ТДТН-63000/110 ×2; ТДЦНТ-63000/110 ×2; ТДТН-80000/110 ×2; ТДЦТН-80000/110 ×2; ТДЦТНК-80000/110 ×2; "
    "ТДН-16000/150 ×2; ТРДН-32000/150 ×6; ТРДН-63000/150 ×6; ТЦ-250000/150 ×3; ТДЦ-250000/150 ×3; "
    "ТДТН-16000/150 ×2; ТДТН-25000/150 ×2; ТДТНЖ-25000/150 ×5; ТДТН-40000/150 ×2; ТДТН-63000/150 ×2; "
    "АТДТНГ-100000/150; ТРДН-40000/220 ×4; ТРДЦН-63000/220 ×4; ТДЦ-80000/220 ×3; ТРДЦН-100000/220 ×3; "
    "ТДЦ-125000/220 ×2; ТРДЦН-160000/220 ×3; ТДЦ-200000/220 ×3; ТДЦ-250000/220 ×2; ТДЦ-400000/220 ×3; "
    "ТЦ-630000/220 ×2; ТЦ-1000000/220; ТДТН-25000/220 ×2; ТДТНЖ-25000/220 ×6; ТДТН-40000/220 ×2; "
    "ТДТНЖ-40000/220 ×6; АТДЦТН-63000/220/110 ×4; АТДЦТН-125000/220/110 ×3; АТДЦТН-200000/220/110 ×4; "
    "АТДЦТН-250000/220/110 ×2; ТРДНС-40000/330 ×6; ТРДЦН-63000/330 ×6; ТДЦ-125000/330 ×2; ТДЦ-200000/330 ×3; "
    "ТДС-250000/330 ×2; ТЦС-400000/330 ×2; ТДЦ-400000/330 ×2; ТЦ-630000/330 ×3; ТЦ-1000000/330; ТЦ-1250000/330; "
    "АТДЦН-400000/330/150; АТДЦТН-125000/330/110 ×4; АТДЦТН-200000/330/110 ×3; АТДЦТН-250000/330/110 ×2; "
    "АТДЦТН-240000/330/210 ×2; АОДЦТН-133000/330/220 ×2; ТДЦ-250000/500; ТЦ- 250000/500; ТДЦ-400000/500 ×3; "
    "ТЦ-400000/500 ×3; ТЦ- 630000/500 ×3; ТЦ- 1000000/500; ОЦ- 533000/500 ×2; ОРЦ-417000/750 ×2; "
    "АТДЦТН-500000/500/220; АТДЦТН-250000/500/110-о ×2; АТДЦТН-250000/500/110-н ×2; АОДЦТН-167000/500/220 ×5; "
    "АОДЦТН-167000/500/330 ×2; АОДЦТН-267000/500/220 ×4; АОДЦТН-267000/750/220; АОДЦТН-333000/750/330; "
    "АОДЦТН-417000/750/500 ×2; АОДЦТ-667000/1150/500";

// Tower names in id order with their voltage class id.
const struct { int usId; const char *names; } kTowers[] = {
    {4, "П110-1; П110-1+4; П110-3; П110-3+4; П110-5; П110-5В; ПС110-9В; ПС110-9ВПГ; П110-2; П110-4; П110-4В; "
        "П110-4У; П110 - 6; П110 - 6В; П110-2ТС; П110-6ТС; 1П110-6; ПС110-10В; ПУС110-2; У110-1; У110-3; У110-3Н; "
        "1У110-1; 1У110-3; УC110-3; УС110-5; У110-1ТС; 1У110-7; УС110-7; УС110-8; У110-2В; У110-2; У110-2П; "
        "У110-4; У110-4Н; 1У110-2; 1У110-4; 1У110-4П; 1У110-4В; 1У110-8; УС110-6; У110-2ТС"},
    {5, "П220-3; П220-3Т; 2П220-1; 2П220-1Т; ПС220-5; ПС220-5Т; П220-2; П220-2Т; 3П220-2; ПС220-2; ПС220-2Т; "
        "ПС220-6; ПС220-6Т; У220-1; У220-3; У220-7; 1У220-1; 1У220-1Т; 1У220-3; 1У220-3Т; 1У220-5; У220-1ТС; "
        "У220-3ТС; У220-2; У220-2Т; 1У220-4; 1У220-4Т; 1П220-2; 1П220-2Т; 2П220-2; 2П220-2Т"},
    {7, "П330-3; П330-2; П330-2Т; 3П330-2; 3П330-2Т; ПС330-2; ПС330-3; У330-1; У330-3; У330-2; У330-2Т; 1У 330-1; "
        "1У 330-1Т; 1У 330-2; 1У 330-2Т; 1У 330-3; 3П330-1; 3П330-1Т; П 330-3; П 330-3 Т"},
    {8, "ПБ4; ПП500-3; ПП500-7; ПС500-3; Р2; У2; У2К; У2Т; УС500-3; УСК500-3"},
};

} // namespace

// QtTest finds the private slots through the meta-object and runs them by name. initTestCase comes
// first and once; init and cleanup surround each test function, and for rowCounts each data row.
// The tests depend on the database alone and not on each other, so their order doesn't matter.
class TestCatalogueSeed : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes QtTest skip all the test functions, so a database that can't be built
    // is reported once with its error text instead of as dozens of failed comparisons.
    void initTestCase()
    {
        QString err;
        QVERIFY2(!TestDb::builtTemplate(&err).isEmpty(), qPrintable(err));
    }

    void init()
    {
        // A failed init keeps the test function from running, so the tests themselves can query
        // without checking the scope again.
        db.reset(new TestDb::Scope(TestDb::Built));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }

    // Releases the scope before the next init creates its own. Without this, reset() in init would
    // construct the new scope while the old one was still alive.
    void cleanup() { db.reset(); }

    void rowCounts_data()
    {
        // Column names and types here have to match the QFETCH calls in rowCounts, because QtTest
        // looks the values up by name at run time.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("classwires") << "classwires" << 5;
        QTest::newRow("beta_table") << "beta_table" << 4;
        QTest::newRow("markwires") << "markwires" << 10;
        // These totals tie in with other tests: 81 wire types are 67 phase wires plus 14 cables,
        // and troswire has one row for each of those 14 cables.
        QTest::newRow("typewires") << "typewires" << 81;
        QTest::newRow("troswire") << "troswire" << 14;
        QTest::newRow("transformator") << "transformator" << 351;
        QTest::newRow("opory") << "opory" << 103;
        // The two _user tables have to exist after the build but hold no rows.
        QTest::newRow("typewires_user") << "typewires_user" << 0;
        QTest::newRow("troswire_user") << "troswire_user" << 0;
    }

    void rowCounts()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        // The table name is joined into the statement because SQL can't bind an identifier as a
        // parameter; the names come from the fixed rows above.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM ") + table), QString::number(rows));
    }

    void smallTablesInFull()
    {
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', id, name) FROM classwires ORDER BY id")),
                 (QStringList{"1|Фазный провод алюминиевый", "2|Фазный провод сталеалюминиевый", "3|Фазный провод медный",
                              "4|Трос", "5|Фазные провод стальной"}));
        // The name column is a ';' separated list of classwires ids, which phaseAndGroundWires
        // splits again: "1;2" covers classes 1 and 2. The values are text with a decimal comma, so
        // they are compared as strings and wouldn't parse as SQL numbers.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', id, name, val) FROM beta_table ORDER BY id")),
                 (QStringList{"1|4;2|0,006", "2|1;2|0,00403", "3|3|0,00396", "4|1;2|0,0036"}));
        // The ids jump from 5 to 11, and wire types refer to them through mk_w_id, so renumbering
        // the marks would break that link. Marks 4 and 14 are present here although no wire type
        // uses them, as wireTypesByMark confirms.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', mk_w_id, name, description, c_w_id) FROM MARKWIRES ORDER BY mk_w_id")),
                 (QStringList{"1|М|Медный провод|3", "2|С|Трос стальной|4", "3|А|Алюминиевый провод|1",
                              "4|ПС|Провод стальной|4", "5|АС|Алюминиевый провод со стальным сердечником|2",
                              "11|АЖС|Алюминиевый провод со стальным сердечником|2",
                              "12|ОКГТ-Ц|Грозозашитный трос с центральным оптическим модулем|4",
                              "13|ОКГТ-С|Грозозашитный трос с оптическим модулем в скрутке|4", "14|ТК|Трос стальной|4",
                              "15|ГТК|Грозозашитный трос коррозионностойкий|4"}));
    }

    void wireTypeNamesAndIds()
    {
        // The map sorts by id, which gives the same order as the ORDER BY in the query although
        // the literals are grouped by mark.
        QMap<int, QString> expected;
        // Splits "АС-300/48 (1)" into the name "АС-300/48" and the id 1. The anchors make an entry
        // with stray text fail at the hasMatch check rather than pass half read.
        static const QRegularExpression item(QStringLiteral("^(.+) \\((\\d+)\\)$"));
        for (const char *group : kWireTypes) {
            // Entries are separated by comma and space inside the string, while a comma outside
            // the quotes starts the next mark. A literal continued on another source line
            // therefore has to end with ", ", or two entries would run together.
            for (const QString &entry : QString::fromUtf8(group).split(QStringLiteral(", "))) {
                const QRegularExpressionMatch m = item.match(entry);
                QVERIFY2(m.hasMatch(), qPrintable(entry));
                expected.insert(m.captured(2).toInt(), m.captured(1));
            }
        }
        // insert() overwrites an existing key, so an id used twice in the literals leaves fewer
        // than 81 entries and is caught here, before the database is asked.
        QCOMPARE(expected.size(), 81);
        QStringList want;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            want << QString::number(it.key()) + QLatin1Char('|') + it.value();
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', t_w_id, name) FROM TYPEWIRES ORDER BY t_w_id")), want);
    }

    // Per mark: row count, the one temperature coefficient row, the one
    // maximal temperature, and whether the steel core diameter is given.
    void wireTypesByMark()
    {
        // Equal minimum and maximum show that a mark has one value throughout.
        // "М|12|3|3|90|90|f|t" reads as twelve copper wires, all with b = 3 and 90 degrees, where
        // "dst > 0" doesn't hold for all of them and "dst = 0" does. The inner join leaves out
        // marks without wire types.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', m.name, count(*), min(t.b), max(t.b), min(t.maxTempInLongTime), "
                     "max(t.maxTempInLongTime), bool_and(t.dst > 0), bool_and(t.dst = 0)) "
                     "FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) GROUP BY m.mk_w_id, m.name ORDER BY m.mk_w_id")),
                 (QStringList{"М|12|3|3|90|90|f|t", "С|4|1|1|250|250|f|t", "А|11|2|2|90|90|f|t",
                              "АС|43|2|2|90|90|t|f", "АЖС|1|4|4|90|90|t|f", "ОКГТ-Ц|4|1|1|85|85|f|t",
                              "ОКГТ-С|3|1|1|85|85|f|t", "ГТК|3|1|1|250|250|f|t"}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES WHERE mk_w_id IN (4, 14)")), QStringLiteral("0"));
    }

    void wireTypesInFull()
    {
        // Sample rows from seven of the marks. The SAl and mAl columns also carry the copper part:
        // М-120 has 120 and 1058 there and zero in the steel columns. Because the comparison is
        // textual, a column type that prints 300 as 300.0 would fail as well.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime) "
                     "FROM TYPEWIRES WHERE t_w_id IN (1, 5, 53, 63, 74, 130, 139) ORDER BY t_w_id")),
                 (QStringList{"1|АС-300/48|5|300|48|812|374|2.41|0.099|2|0.89|90",
                              "5|С-50|2|0|50|0|389|0.92|3.2|1|0|250",
                              "53|АЖС-70/39|11|70|39|182|302|1.33|0.509|4|0.8|90",
                              "63|М-120|1|120|0|1058|0|1.4|0.156|3|0|90",
                              "74|А-120|3|120|0|321|0|1.4|0.25|2|0|90",
                              "130|ОКГТ-Ц-35|12|0|36.1|0|201|0.82|2.444|1|0|85",
                              "139|ГТК-100|15|0|101.7|0|676|1.32|0.849|1|0|250"}));
    }

    // Steel parts of cables, aluminium or copper parts of bare phase wires;
    // every physical value present and positive where the wire has that part.
    void wireTypeValuesArePlausible()
    {
        // Counts the rows that break the rule for their class. Class 4 may have steel only,
        // classes 1 and 3 no steel, and the rest need both parts with a core thinner than the
        // wire. АС-300/48 takes the ELSE branch: 300, 812, 48 and 374 are positive and 0.89 is
        // less than 2.41.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) WHERE NOT ("
                     "dpr > 0 AND r20 > 0 AND CASE "
                     " WHEN m.c_w_id = 4 THEN SAl = 0 AND mAl = 0 AND Sst > 0 AND mst > 0"
                     " WHEN m.c_w_id IN (1, 3) THEN Sst = 0 AND mst = 0 AND SAl > 0 AND mAl > 0"
                     " ELSE SAl > 0 AND mAl > 0 AND Sst > 0 AND mst > 0 AND dst > 0 AND dst < dpr END)")),
                 QStringLiteral("0"));
        // Heavier sections of one mark have the lower resistance.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM TYPEWIRES a JOIN TYPEWIRES b ON a.mk_w_id = b.mk_w_id "
                     "WHERE a.SAl + a.Sst < b.SAl + b.Sst AND a.mk_w_id IN (1, 3) AND a.r20 <= b.r20")),
                 QStringLiteral("0"));
    }

    // The last check splits the coefficient's name into class ids and looks for the wire's class
    // among them. А-120 has b = 2, whose name "1;2" contains its class 1, so it passes; with b = 3
    // it would be counted.
    void phaseAndGroundWires()
    {
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) WHERE m.c_w_id <> 4")),
                 QStringLiteral("67"));
        // Both lists are sorted by wire id and compared item by item, so a cable without an
        // impedance row, a cable with two, or a phase wire in TROSWIRE all make them differ.
        QCOMPARE(column(QStringLiteral("SELECT t.t_w_id FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) "
                                       "WHERE m.c_w_id = 4 ORDER BY t.t_w_id")),
                 column(QStringLiteral("SELECT t_w_id FROM TROSWIRE ORDER BY t_w_id")));
        // Grouping by the value as well as the mark means that a mark using two coefficients would
        // appear twice and break the comparison.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', m.name, bt.val) FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) "
                     "JOIN beta_table bt ON bt.id = t.b GROUP BY m.mk_w_id, m.name, bt.val ORDER BY m.mk_w_id")),
                 (QStringList{"М|0,00396", "С|0,006", "А|0,00403", "АС|0,00403", "АЖС|0,0036", "ОКГТ-Ц|0,006",
                              "ОКГТ-С|0,006", "ГТК|0,006"}));
        // The coefficient offered for a wire names the wire's class.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) JOIN beta_table bt ON bt.id = t.b "
                     "WHERE NOT (m.c_w_id::text = ANY (string_to_array(bt.name, ';')))")),
                 QStringLiteral("0"));
    }

    void cableImpedanceRows()
    {
        // The fourth field is the number of points in the current list, 10 or 18.
        // computedCableTables relies on at least 10, as it reads the tenth reactance.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', r.id, r.t_w_id, t.name, array_length(string_to_array(r.I, ';'), 1), r.R1, r.R2) "
                     "FROM TROSWIRE r JOIN TYPEWIRES t USING (t_w_id) ORDER BY r.id")),
                 (QStringList{"1|88|С-35|10|45|55", "2|5|С-50|10|45|55", "3|98|С-70|18|45|55", "4|129|С-100|18|45|55",
                              "5|130|ОКГТ-Ц-35|18|45|55", "6|131|ОКГТ-Ц-50|10|45|55", "7|132|ОКГТ-Ц-70|18|45|55",
                              "8|133|ОКГТ-Ц-100|18|45|55", "9|134|ОКГТ-С-75|18|45|55", "10|135|ОКГТ-С-100|18|45|55",
                              "11|136|ОКГТ-С-150|18|45|55", "12|137|ГТК-50|10|45|55", "13|138|ГТК-70|18|45|55",
                              "14|139|ГТК-100|18|45|55"}));
        // computedCableTables starts at id 2, so this literal comparison is what fixes the curves
        // of row 1, С-35.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', I, X, R) FROM TROSWIRE WHERE id = 1")),
                 QStringList{"20;40;60;80;100;120;140;160;180;200|1.05;1.6;1.95;1.88;1.75;1.67;1.6;1.53;1.46;1.4|"
                             "2.25;2.316;2.38;2.45;2.51;2.596;2.7;2.8;2.9;3"});
        // The three lists of a row have as many points, 20 A apart from 20 A.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM TROSWIRE WHERE array_length(string_to_array(I, ';'), 1) "
                     "<> array_length(string_to_array(X, ';'), 1) OR array_length(string_to_array(I, ';'), 1) "
                     "<> array_length(string_to_array(R, ';'), 1)")),
                 QStringLiteral("0"));
    }

    // The computed tables are what the impedance functions give for the
    // cable's section and r20 with its reactance at 200 A (the 10th value):
    // steel curves for steel cables, steel-aluminium ones for the
    // aluminium-clad optical cables.
    void computedCableTables()
    {
        // The field order matters, as the loop reads by index: 0 wire, 1 mark, 2 section, 3 r20, 4
        // to 6 the lists. Splitting on '|' is possible because the lists use ';' internally.
        const QStringList rows = column(QStringLiteral(
            "SELECT concat_ws('|', t.name, m.name, t.Sst, t.r20, r.I, r.X, r.R) FROM TROSWIRE r "
            "JOIN TYPEWIRES t USING (t_w_id) JOIN MARKWIRES m USING (mk_w_id) WHERE r.id > 1 ORDER BY r.id"));
        // Fourteen cables less row 1. The check also keeps the loop from passing without having
        // compared anything.
        QCOMPARE(rows.size(), 13);
        for (const QString &row : rows) {
            const QStringList f = row.split(QLatin1Char('|'));
            const double S = f[2].toDouble(), r20 = f[3].toDouble();
            // Index 9 is the tenth point, 10 × 20 A = 200 A. This stored reactance is an input to
            // the calculation, so the test takes it as given and checks that the lists follow from
            // it. A shorter list would yield an empty string and thus 0.
            const double x200 = f[5].split(QLatin1Char(';')).value(9).toDouble();
            // The mark is tested, not the wire name. ОКГТ-Ц and ОКГТ-С take the steel-aluminium
            // curves; С and ГТК take the steel ones.
            const bool aluminiumClad = f[1].startsWith(QStringLiteral("ОКГТ"));
            // The section is the stored Sst rather than the number in the name: ОКГТ-Ц-35 is
            // calculated with 36.1 and ГТК-100 with 101.7.
            const VectIRX t = aluminiumClad ? TrosTables::CalcTrosFeAl(S, r20, x200) : TrosTables::CalcTrosFe(S, r20, x200);
            QVERIFY2(t.n > 0, qPrintable(f[0]));
            // Comparing the formatted text means that a change to the rounding or number format in
            // listText fails here just like a change to the curve. Either one calls for new stored
            // lists.
            QCOMPARE(TrosTables::listText(t.I), f[4]);
            QCOMPARE(TrosTables::listText(t.X), f[5]);
            QCOMPARE(TrosTables::listText(t.R), f[6]);
        }
    }

    void transformerNames()
    {
        QStringList want;
        // "ТМ-160/35 ×2" becomes two equal names, and an entry without "×n" stands for one row.
        // Repeated names are normal here, so the id tells the rows apart, not the name.
        static const QRegularExpression times(QStringLiteral("^(.+) ×(\\d+)$"));
        for (const QString &entry : QString::fromUtf8(kTransformers).split(QStringLiteral("; "))) {
            const QRegularExpressionMatch m = times.match(entry);
            const int n = m.hasMatch() ? m.captured(2).toInt() : 1;
            for (int i = 0; i < n; ++i)
                want << (m.hasMatch() ? m.captured(1) : entry);
        }
        QCOMPARE(want.size(), 351);
        QCOMPARE(column(QStringLiteral("SELECT name FROM transformator ORDER BY id")), want);
        // With 351 rows and unique ids, a lowest id of 1 and a highest of 351 leave no gaps in the
        // numbering.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', min(id), max(id), sum(delrecord_id)) FROM transformator")),
                 QStringLiteral("1|351|0"));
        // Four names keep a space after the hyphen, such as "ТЦ- 250000/500". It is part of the
        // stored name, so trimming it would break both this count and the name list.
        QCOMPARE(scalar(QStringLiteral("SELECT count(DISTINCT name) FROM transformator WHERE name LIKE '%- %'")), QStringLiteral("4"));
    }

    void transformersInFull()
    {
        // snom is in MVA while the name gives kVA: 0.1 belongs to ТМ-100/35. Types without a
        // middle side have 0 in usn, ussn, ukz_sn and ukz_nn, as rows 1 and 46 show.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
                     "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) FROM transformator WHERE id IN (1, 46, 146, 264, 349) ORDER BY id")),
                 (QStringList{"1|ТМ-100/35|0.1|35|35|0|0|0.4|0.4|2|2|1.5|6.5|0|0|1.9|0.5|2.6",
                              "46|ТДНС-10000/35|10|36.75|35|0|0|6.3|6|8|8|1.5|8|0|0|60|12.5|0.6",
                              "146|ТДТН-40000/110|40|115|110|11|10|6.6|6|9|9|1.78|10.5|17|6|200|43|0.6",
                              "264|АТДЦТН-125000/220/110|125|230|220|121|110|6.6|6|6|6|2|11|45|28|305|65|0.5",
                              "349|АОДЦТН-417000/750/500|417|750|750|500|500|10.5|10|1|1|5|11.5|81|68|700|280|0.2"}));
    }

    // Two-winding types have no middle side; every type has a high side of
    // its class, positive ratings and losses.
    void transformerValuesArePlausible()
    {
        // usn = 0 is what marks a two-winding type; this query and the next divide the table on
        // it.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM transformator WHERE usn = 0 AND (ussn <> 0 OR ukz_sn <> 0 OR ukz_nn <> 0)")),
                 QStringLiteral("0"));
        // Where there is a middle side, the voltages have to fall from high to middle to low. Row
        // 264 passes with 230, 121 and 6.6.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM transformator WHERE usn <> 0 AND NOT (ussn > 0 AND ukz_sn > 0 AND ukz_nn > 0 "
                     "AND usn < uvn AND unn < usn)")),
                 QStringLiteral("0"));
        // The actual high voltage may exceed its class by at most a tenth: row 146 has 115 against
        // 110 and a limit of 121. Load losses have to exceed no-load losses, there 200 against 43.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM transformator WHERE NOT (snom > 0 AND ukz_vn > 0 AND pkz > pxx AND pxx > 0 "
                     "AND ixx > 0 AND unn < uvn AND usvn <= uvn AND uvn <= 1.1 * usvn AND drpn >= 0)")),
                 QStringLiteral("0"));
        // The rated power in the name, in kVA.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM transformator WHERE round(snom * 1000) <> "
                     "substring(name from '-\\s*([0-9]+)/')::numeric")),
                 QStringLiteral("0"));
    }

    void towerNamesAndClasses()
    {
        QStringList want;
        // Ids run on across the groups, since want.size() + 1 is taken before the row is appended.
        // The first group ends at 42, so П220-3 gets 43. Inserting a tower in the middle shifts
        // every id after it, including those picked in towersInFull. Irregular spacing, as in
        // "П110 - 6", belongs to the names.
        for (const auto &group : kTowers)
            for (const QString &name : QString::fromUtf8(group.names).split(QStringLiteral("; ")))
                want << QString::number(want.size() + 1) + QLatin1Char('|') + name + QLatin1Char('|')
                            + QString::number(group.usId);
        QCOMPARE(want.size(), 103);
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', id, name, us_id) FROM opory ORDER BY id")), want);
        QCOMPARE(scalar(QStringLiteral("SELECT sum(delrecord_id) FROM opory")), QStringLiteral("0"));
    }

    void towerCircuits()
    {
        // The two counts add up to the 103 towers, so cep takes no value besides 1 and 2.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', cep, count(*)) FROM opory GROUP BY cep ORDER BY cep")),
                 (QStringList{"1|58", "2|45"}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM opory WHERE us_id = 8 AND cep <> 1")), QStringLiteral("0"));
    }

    void towersInFull()
    {
        // Row 95 shows the 500 kV form, with distances but zero offsets and heights. The other
        // four also satisfy the formulas in towerGeometry.
        QCOMPARE(column(QStringLiteral(
                     "SELECT concat_ws('|', id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) FROM opory "
                     "WHERE id IN (1, 9, 43, 90, 95) ORDER BY id")),
                 (QStringList{"1|П110-1|4|1|5.65685424949238|6.1|4.51774279923061|2|2|4.1|4|4",
                              "9|П110-2|4|2|4.51774279923061|4.51774279923061|8|2|4.1|2|4|8",
                              "43|П220-3|5|1|9.84936546179499|9.6|7.00071424927486|3.5|3.9|6.1|6.5|6.5",
                              "90|3П330-1|7|1|16.8964493311465|14.1|9.51892851112981|5.5|8.8|8.6|9|9",
                              "95|ПП500-3|8|1|11.7|11.7|23.4|0|0|0|0|0"}));
    }

    // 500 kV towers give only the distances between their phases; the others
    // give positions whose distances agree with the stated ones: A-B and C-A
    // follow from the offsets and heights, and no side of the phase
    // triangle is longer than the two others together.
    void towerGeometry()
    {
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT count(*) FROM opory WHERE us_id = 8 AND NOT (a0 = 0 AND b0 = 0 AND c0 = 0 AND hab = 0 "
                     "AND hac = 0 AND ab > 0 AND bc > 0 AND ca > 0)")),
                 QStringLiteral("0"));
        const QStringList rows = column(QStringLiteral(
            "SELECT concat_ws('|', name, ab, bc, ca, a0, b0, c0, hab, hac) FROM opory WHERE us_id <> 8 ORDER BY id"));
        // 103 towers less the 10 of class 8. An empty result would otherwise let the loop pass
        // unchecked.
        QCOMPARE(rows.size(), 93);
        for (const QString &row : rows) {
            const QStringList f = row.split(QLatin1Char('|'));
            QVector<double> v;
            for (int i = 1; i < f.size(); ++i)
                v << f[i].toDouble();
            // Field 0 is the name and is skipped above, so v starts at ab and follows the column
            // order of the query. Changing that order means changing these indexes too.
            const double ab = v[0], bc = v[1], ca = v[2], a0 = v[3], b0 = v[4], c0 = v[5], hab = v[6], hac = v[7];
            // The stored distances are rounded decimals, so exact equality with hypot() can't be
            // expected. For П110-1, offsets 2 and 2 on opposite sides and a height of 4 give
            // hypot(4, 4), stored as 5.65685424949238.
            auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
            // A and B on the same or on opposite sides of the axis.
            const bool abOk = near(ab, std::hypot(a0 - b0, hab)) || near(ab, std::hypot(a0 + b0, hab));
            // C is tried on both sides of the axis as well. П110-1 fits with C on the side of A:
            // hypot(2 - 4.1, 4) is about 4.5177, the stored ca.
            const bool caOk = near(ca, std::hypot(a0 - c0, hac)) || near(ca, std::hypot(a0 + c0, hac));
            QVERIFY2(abOk && caOk, qPrintable(row));
            // bc isn't recomputed from the offsets; this is where it is tied to the other two
            // sides. The tolerance admits three phases on one line, where one distance equals the
            // sum of the others.
            QVERIFY2(ab + bc >= ca - 1e-9 && bc + ca >= ab - 1e-9 && ca + ab >= bc - 1e-9, qPrintable(row));
            QVERIFY2(ab > 0 && bc > 0 && ca > 0, qPrintable(row));
        }
    }

private:
    // Owned by the fixture and valid from init to cleanup, so it must not be used in initTestCase,
    // where it is still null.
    std::unique_ptr<TestDb::Scope> db;
};

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because a Q_OBJECT class is defined in this source file; without it the meta-object code
// wouldn't be linked in.
QTEST_GUILESS_MAIN(TestCatalogueSeed)
#include "test_catalogue_seed.moc"
