/*
 * Runs the merge of exchange documents into a PostgreSQL test database and checks which archived
 * calculations arrive and with what ids. Small builders make the XML of calculations, towers and
 * transformers; that text follows a fixed network part, is loaded into a document, and goes
 * through a merge run that writes rows and reports lines to a sink. The tests then compare the
 * reported counts, the id maps and the stored rows read back with SQL. The database is the state
 * shared between runs within a test, so the outcome of a second run depends on what the first one
 * stored. Further tests cover refused rows, an export followed by an import, memory growth, and a
 * previous generation's file read from disk.
 */
#include "database/cdatabase.h"
#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"
#include "exchange/lineexport.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/peakrss.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QtTest>

#include <initializer_list>
#include <utility>

using Merge::Entry;

namespace {

using ExchangeDocs::everything;
using ExchangeDocs::xml;

using Changes = std::initializer_list<std::pair<const char *, const char *>>;

// The seed's line 4 with its parents as the export writes them, and wire
// type 12 of the file, equal to the shipped type 1.
const QString kNetwork = QStringLiteral(
    "<STATION><id>1</id><name>Региональные электрические сети</name></STATION>"
    "<SUBSTATION><sbs_id>3</sbs_id><name>Восточная</name><bs_id>1</bs_id></SUBSTATION>"
    "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
    "<LINE><l_id>4</l_id><name>Восточная-Западная 220 кВ</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
    "<vlt_id>5</vlt_id></LINE>"
    "<TYPEWIRES><t_w_id>12</t_w_id><name>АС-300/48</name><mk_w_id>5</mk_w_id><sal>300</sal><sst>48</sst>"
    "<mal>812</mal><mst>374</mst><dpr>2.41</dpr><r20>0.099</r20><b>2</b><dst>0.89</dst>"
    "<maxtempinlongtime>90</maxtempinlongtime></TYPEWIRES>");

// A calculation of line 4 as a file carries it (the previous generation's
// children with k3), the given children changed.
QString task(Changes changes = {}, bool k3 = false)
{
    // Keys are the child names of the file, not the column names that row() uses. The segments and
    // Xyd name wire type 12, which the file defines in kNetwork, and 77, which it does not define;
    // after a merge 12 reads 1 and 77 stays 77.
    QHash<QString, QString> v = {
        {"task_id", "900"},
        {"l_id", "4"},
        {"l_segment", "12:0;90;11.67;10;0.9;-5;|77:0;90;20;10;0.9;-5;|"},
        {"scheme_id", "1"},
        {"vlt_id", "5"},
        {"Xsys1", "1.5"},
        {"Rsys1", "0.25"},
        {"Xyd", "12-0.42;77-0.4;"},
        {"culc_rezalt", "notsave"},
        {"data_calc", "2024-01-15 10:30:00"},
        {"user_who_calc", "engineer"},
        {"Xpeak1", "1"},
        {"Xpeak2", "2"},
        {"currentFusion", "500"},
        {"interface", "0"},
    };
    // An insert replaces the default under the same key. A key that kind.children does not list is
    // never written out, so a misspelled one changes nothing in the element.
    for (const auto &c : changes)
        v.insert(QLatin1String(c.first), QString::fromUtf8(c.second));
    // The kind supplies both the set of children and their order, so the same defaults serve
    // either generation.
    const Exchange::RowKind &kind = k3 ? Exchange::k3Task() : Exchange::task();
    QString out = QStringLiteral("<TASK>");
    for (const QString &child : kind.children) {
        // Both comment children read the one key "comment", so a caller passes that name for
        // either generation. The fallback applies only to a key missing from v: "0" for the names
        // starting with R, X or U and for i_pt, empty text for others such as ParamSys1. A child
        // set to "" by the caller therefore stays empty and does not turn into 0.
        const QString value = child == QLatin1String("comment") || child == QLatin1String("createComment")
                                  ? v.value(QStringLiteral("comment"))
                                  : v.value(child, child.startsWith(QLatin1Char('R')) || child.startsWith("X")
                                                           || child.startsWith("U") || child == "i_pt"
                                                       ? QStringLiteral("0")
                                                       : QString());
        // Escaping lets a text such as "Плавка & проверка" stay well-formed XML. Both arguments go
        // in through one arg() call, so a percent sign with a digit inside the value is not taken
        // for a place marker.
        out += QStringLiteral("<%1>%2</%1>").arg(child, value.toHtmlEscaped());
    }
    return out + QStringLiteral("</TASK>");
}

QString k3Task(Changes changes = {})
{
    return task(changes, true);
}

// The distances are ab, bc and ca in one text and must have three parts, because the parts are
// read by fixed index. An empty usId gives an empty us_id element. The name goes in unescaped, so
// it must hold no XML markup characters.
QString tower(const char *id, const char *name, const char *distances = "9;5.39;8.6", const char *usId = "4")
{
    const QStringList d = QString::fromLatin1(distances).split(QLatin1Char(';'));
    return QStringLiteral("<OPORY><id>%1</id><delrecord_id>0</delrecord_id><name>%2</name><us_id>%3</us_id>"
                          "<cep>1</cep><ab>%4</ab><bc>%5</bc><ca>%6</ca><a0>2</a0><b0>2</b0><c0>4.1</c0><hab>4</hab>"
                          "<hac>4</hac></OPORY>")
        .arg(QLatin1String(id), QString::fromUtf8(name), QLatin1String(usId), d.at(0), d.at(1), d.at(2));
}

// The seed's ТМ-250/35 (id 4) under the file id, pkz and ukz_sn given.
QString transformer(const char *id, const char *name = "ТМ-250/35", const char *pkz = "3.7", const char *ukzSn = "0")
{
    // The markers are numbered by argument, not by position: ukz_sn takes %4 although it stands
    // before pkz with %3. The defaults describe the seeded transformer, so changing only pkz to
    // 3.8 makes an element that matches no seeded row.
    return QStringLiteral("<TRANSFORMATOR><id>%1</id><delrecord_id>0</delrecord_id><name>%2</name><snom>0.25</snom>"
                          "<uvn>35</uvn><usvn>35</usvn><usn>0</usn><ussn>0</ussn><unn>0.4</unn><usnn>0.4</usnn>"
                          "<krpn_minus>2</krpn_minus><krpn_plus>2</krpn_plus><drpn>2.5</drpn><ukz_vn>6.5</ukz_vn>"
                          "<ukz_sn>%4</ukz_sn><ukz_nn>0</ukz_nn><pkz>%3</pkz><pxx>1</pxx><ixx>2.3</ixx>"
                          "</TRANSFORMATOR>")
        .arg(QLatin1String(id), QString::fromUtf8(name), QLatin1String(pkz), QLatin1String(ukzSn));
}

// One run over the document; the count of the calculation step, -1 when
// the run stopped or wrote no such line.
int merged(Entry entry, const Exchange::Document &doc, const Merge::Selection &selection,
           Merge::Calculations *step = nullptr, QStringList *lines = nullptr)
{
    Merge::LinesSink sink;
    Merge::Run run(entry, doc, sink);
    // The selection and the calculation step are set before run(), which does the work with them.
    // With a step pointer given, the caller can read the id maps of towers and transformers
    // afterwards.
    run.setSelection(selection);
    run.setCalculations(true, step);
    if (!run.run()) {
        // Only why: the -1 fails the caller's comparison.
        qWarning("run stopped: %s", qPrintable(run.error()));
        return -1;
    }
    // The lines are handed over before the check of the tenth one, so a caller still gets them
    // when that check yields -1. After a stopped run its list is left as it was.
    if (lines)
        *lines = sink.lines;
    // The tenth line belongs to the calculation step. With fewer lines value() returns an empty
    // text, which fails the prefix test and gives -1 instead of reading past the end.
    const QString last = sink.lines.value(9);
    if (!last.startsWith(QStringLiteral("Таблица 'TASK'. Добавлено записей: ")))
        return -1;
    // Takes what follows the last colon and blank: "Таблица 'TASK'. Добавлено записей: 2" gives 2.
    return last.section(QStringLiteral(": "), -1).toInt();
}

// The archived calculations, one line each in task_id order.
const QString kTasks = QStringLiteral(
    "SELECT string_agg(concat_ws(' # ', l_id, l_segment, scheme_id, coalesce(list_schemes_id, 'NULL'), "
    "coalesce(opory, 'NULL'), vlt_id, coalesce(Xyd, 'NULL'), coalesce(Xpeak1::text, 'NULL'), "
    "coalesce(currentFusion::text, 'NULL'), coalesce(createComment, 'NULL'), coalesce(ParamSys1, 'NULL'), "
    "coalesce(ParamSys2, 'NULL'), coalesce(Interface, 'NULL')), E'\\n' ORDER BY task_id) FROM TASK");

// What the plain calculation of line 4 becomes; the given fields changed
// ("opory=...", by the column names of kTasks).
QString row(Changes changes = {})
{
    // The order must match both the values below and the columns of kTasks, since fields are
    // paired by position alone.
    const QStringList names = {"l_id", "l_segment", "scheme_id", "list_schemes_id", "opory", "vlt_id", "Xyd",
                               "Xpeak1", "currentFusion", "createComment", "ParamSys1", "ParamSys2", "Interface"};
    // The expected text after the ids are rewritten: "12:0;90;..." became "1:0;90;..." and
    // "12-0.42;" became "1-0.42;", while 77 is kept. The empty fields stand for empty strings; a
    // NULL column appears as the word NULL instead.
    QStringList v = {"4", "1:0;90;11.67;10;0.9;-5;|77:0;90;20;10;0.9;-5;|", "1", "", "", "5", "1-0.42;77-0.4;", "1",
                     "500", "", "", "", "0"};
    // Names are matched with their case and must be in the list: an unknown one gives index -1,
    // which is no valid place in v.
    for (const auto &c : changes)
        v[names.indexOf(QLatin1String(c.first))] = QString::fromUtf8(c.second);
    // The same separator as concat_ws in kTasks. concat_ws leaves out NULL arguments, which would
    // shift the later fields, hence the coalesce around the nullable columns there.
    return v.join(QStringLiteral(" # "));
}

} // namespace

// The archived calculations of a merge, with the towers and transformers
// that they name: the ids rewritten, duplicates skipped, a second run
// adding nothing.
class TestMergeTasks : public QObject
{
    Q_OBJECT

private slots:
    void calculationStep_data()
    {
        // The entry travels through the table as an int, and calculationStep() casts it back.
        // setup is SQL run before the merge, body is the XML added after kNetwork, and check is a
        // query whose single value must equal expected after the first run and again after the
        // second.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("lines"); // ticked lines; "all": every line of the file
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");

        const int K3 = int(Entry::K3), X = int(Entry::Exchange);
        const QString all = QStringLiteral("all");
        // The text of the file's comment lands in createComment with its ampersand and line break
        // intact, and the scheme list is stored unchanged.
        QTest::newRow("exchange: ids rewritten, texts as they stood")
            << X << "" << task({{"list_schemes_id", "1;4;"}, {"comment", "Плавка & проверка\nвторая"}}) << all << 1
            << kTasks << row({{"list_schemes_id", "1;4;"}, {"createComment", "Плавка & проверка\nвторая"}});
        // Interface takes no part in recognising a duplicate. The second element is skipped, so
        // one row remains and it carries the first element's 0.
        QTest::newRow("exchange: only Interface differs")
            << X << "" << task() + task({{"interface", "1"}}) << all << 1 << kTasks << row();
        // scheme_id does count here, so both elements are stored. The rows come back by task_id,
        // in the order in which the elements stand in the document.
        QTest::newRow("exchange: only scheme_id differs")
            << X << "" << task() + task({{"scheme_id", "2"}}) << all << 2 << kTasks
            << row() + "\n" + row({{"scheme_id", "2"}});
        QTest::newRow("exchange: only list_schemes_id differs")
            << X << "" << task() + task({{"list_schemes_id", "3;"}}) << all << 2 << kTasks
            << row() + "\n" + row({{"list_schemes_id", "3;"}});
        // With this entry scheme_id does not tell calculations apart, unlike in the exchange case
        // above: one row is added and it keeps scheme 1 of the first element.
        QTest::newRow("K3: only scheme_id differs")
            << K3 << "" << k3Task() + k3Task({{"scheme_id", "2"}}) << all << 1
            << kTasks << row({{"Interface", "NULL"}, {"ParamSys1", "NULL"}, {"ParamSys2", "NULL"}});
        // Interface and both ParamSys columns end as NULL, but the tower and the scheme list are
        // expected as empty strings, which is why row() needs no change for them.
        QTest::newRow("K3: no tower, no schemes, no ParamSys")
            << K3 << "" << k3Task({{"comment", "из К3"}}) << all << 1 << kTasks
            << row({{"createComment", "из К3"}, {"Interface", "NULL"}, {"ParamSys1", "NULL"}, {"ParamSys2", "NULL"}});
        // The T between date and time is accepted, and of the seven fraction digits three remain:
        // 30.1234567 is read back as 30.123.
        QTest::newRow("K3: time in ISO form")
            << K3 << "" << k3Task({{"data_calc", "2015-03-12T10:20:30.1234567"}}) << all << 1
            << "SELECT data_calc::text FROM TASK" << "2015-03-12 10:20:30.123";
        // kTasks does not show Xpeak2, so the WHERE clause tests it: if it were not NULL, the
        // aggregate would cover no row and the comparison would fail.
        QTest::newRow("empty Xpeak1, Xpeak2 and currentFusion: NULL")
            << X << "" << task({{"Xpeak1", ""}, {"Xpeak2", ""}, {"currentFusion", ""}}) << all << 1
            << kTasks + " WHERE Xpeak2 IS NULL" << row({{"Xpeak1", "NULL"}, {"currentFusion", "NULL"}});
        // The inserted row leaves out the tower, the schemes, the comment and the ParamSys
        // columns, while the element carries them empty. It also holds wire type 1 where the file
        // says 12, so a match requires comparing the texts after the ids have been rewritten.
        QTest::newRow("NULL texts of this database match empty ones")
            << X
            << "INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, Xsys1, Rsys1, Xyd, culc_rezalt, data_calc, "
               "user_who_calc, Xpeak1, Xpeak2, currentFusion) VALUES (4, "
               "'1:0;90;11.67;10;0.9;-5;|77:0;90;20;10;0.9;-5;|', 1, 5, 1.5, 0.25, '1-0.42;77-0.4;', 'notsave', "
               "'2024-01-15 10:30:00', 'engineer', 1, 2, 500)"
            << task() << all << 0 << "SELECT count(*) FROM TASK" << "1";
        QTest::newRow("a line of this file that did not come over")
            << X << "INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES (40, 'Чужая', 2, 0, 5)"
            << "<LINE><l_id>40</l_id><name>" + QString(300, QChar(0x416))
                   + "</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>5</vlt_id></LINE>"
                   + task({{"l_id", "40"}})
            << all << 0 << "SELECT count(*) FROM TASK" << "0";
        // The same rule for voltage classes: id 90 exists here as a different class, so keeping
        // the file's number would point the calculation at the wrong one. The calculation is left
        // out and the run still completes with 0.
        QTest::newRow("a voltage class of this file that did not come over")
            << X << "INSERT INTO VOLTAGE (vlt_id, name, description) VALUES (90, '35', '-')"
            << "<VOLTAGE><vlt_id>90</vlt_id><name>35 kV, too long</name><description>-</description></VOLTAGE>"
                   + task({{"vlt_id", "90"}})
            << all << 0 << "SELECT count(*) FROM TASK" << "0";
        // The file's class 90 is named 35 and resolves to id 3 of this database, not to the local
        // 90, which is named 20. A class mentioned only by a calculation therefore has to be
        // mapped as well.
        QTest::newRow("a voltage class no ticked line has, named by a calculation")
            << X << "INSERT INTO VOLTAGE (vlt_id, name, description) VALUES (90, '20', '-')"
            << "<VOLTAGE><vlt_id>90</vlt_id><name>35</name><description>-</description></VOLTAGE>"
                   + task({{"vlt_id", "90"}})
            << all << 1 << "SELECT vlt_id FROM TASK" << "3";
        // Tower 77 and transformer 66 have no element in the file, so their ids become 0 while the
        // numbers beside them are kept. The fifth part of the tower text is dropped:
        // "77;9;5.39;8.6;1" becomes "0;9;5.39;8.6".
        QTest::newRow("a tower and a transformer the file does not carry: 0")
            << X << "" << task({{"opory", "77;9;5.39;8.6;1"}, {"ParamSys1", "1;66;2.5;0.3"}, {"ParamSys2", "1;0;2.1;0.2"}})
            << all << 1 << kTasks
            << row({{"opory", "0;9;5.39;8.6"}, {"ParamSys1", "1;0;2.5;0.3"}, {"ParamSys2", "1;0;2.1;0.2"}});
        // A tower id of 0, a transformer id of -1 and a ParamSys2 that has no second part name
        // nothing to look up, so the texts pass through as they are.
        QTest::newRow("manual tower, negative and missing ids unchanged")
            << X << "" << task({{"opory", "0;9;5.39;8.6"}, {"ParamSys1", "1;-1;2.5;0.3"}, {"ParamSys2", "1"}})
            << all << 1 << kTasks
            << row({{"opory", "0;9;5.39;8.6"}, {"ParamSys1", "1;-1;2.5;0.3"}, {"ParamSys2", "1"}});
        // Tower 15 of the file is found under id 1. Transformer 4 matches the seeded row, but 6
        // has the same name with pkz 3.8 and becomes a new row, so the name alone does not
        // identify a transformer. The new id is not known beforehand; the query looks it up and
        // yields true when ParamSys2 holds it.
        QTest::newRow("tower and transformers mapped")
            << X << "" << task({{"opory", "15;9;5.39;8.6"}, {"ParamSys1", "1;4;2.5;0.3"}, {"ParamSys2", "1;6;2.1;0.2"}})
                              + tower("15", "П110-1") + transformer("4") + transformer("6", "ТМ-250/35", "3.8")
            << all << 1
            << "SELECT opory || ' ' || ParamSys1 || ' ' || (ParamSys2 = '1;' || (SELECT id FROM transformator "
               "WHERE name = 'ТМ-250/35' AND pkz = 3.8) || ';2.1;0.2') FROM TASK"
            << "1;9;5.39;8.6 1;4;2.5;0.3 true";
        // No line is ticked, so the calculation stays out, yet the tower and transformer it names
        // are still inserted. The three counts read 0/1/1.
        QTest::newRow("an unticked line: its tower and transformer only")
            << X << "" << task({{"opory", "101;9;5.39;8.6"}, {"ParamSys1", "1;201;2.5;0.3"}})
                              + tower("101", "Новая опора") + transformer("201", "Новый ТМ")
            << "" << 0
            << "SELECT (SELECT count(*) FROM TASK) || '/' || (SELECT count(*) FROM opory WHERE name = 'Новая опора') "
               "|| '/' || (SELECT count(*) FROM transformator WHERE name = 'Новый ТМ')"
            << "0/1/1";
        // The calculation is taken, while the tower element beside it adds no row with this entry.
        QTest::newRow("K3 merges no tower")
            << K3 << "" << k3Task() + tower("101", "Новая опора") << all << 1
            << "SELECT count(*) FROM opory WHERE name = 'Новая опора'" << "0";
        // PostgreSQL accepts NaN as a numeric value, so such text has to be refused before it is
        // stored. Each element spoils a different field, and the expected 0 instead of -1 shows
        // that refusals do not stop the run.
        QTest::newRow("not a finite number")
            << X << ""
            << task({{"i_pt", "NaN"}}) + task({{"Xpeak1", "Infinity"}}) + task({{"Xsys1", "-nan"}})
                   + task({{"currentFusion", "NaN(1)"}})
            << all << 0
            << "SELECT count(*) FROM TASK" << "0";
        // The refused element stands between two good ones. Schemes 2 and 1 both remain, in file
        // order, so a refusal neither undoes the calculation before it nor prevents the one after
        // it.
        QTest::newRow("a scheme this database lacks, among good ones")
            << X << "" << task({{"scheme_id", "2"}}) + task({{"scheme_id", "999"}}) + task() << all << 2
            << "SELECT string_agg(scheme_id::text, ',' ORDER BY task_id) FROM TASK" << "2,1";
        QTest::newRow("no calculation") << X << "" << "" << all << 0 << "SELECT count(*) FROM TASK" << "0";
    }

    void calculationStep()
    {
        QFETCH(int, entry);
        QFETCH(QString, setup);
        QFETCH(QString, body);
        QFETCH(QString, lines);
        QFETCH(int, count);
        QFETCH(QString, check);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Must come before the merge, because these rows are what the file's ids collide with or
        // what its calculations are compared to.
        if (!setup.isEmpty())
            TestDb::run(setup);
        Exchange::Document doc;
        QVERIFY(doc.load(xml(kNetwork + body)));
        Merge::Selection selection = everything(doc);
        // Anything but "all" is a comma-separated list of line ids. Skipping empty parts turns ""
        // into an empty list, that is no ticked line; otherwise it would hold one empty id.
        if (lines != QLatin1String("all"))
            selection.lines = lines.split(QLatin1Char(','), Qt::SkipEmptyParts);

        QCOMPARE(merged(Entry(entry), doc, selection), count);
        QTEST(TestDb::scalar(check), "expected");
        // A second run of the same file finds every calculation it took.
        QCOMPARE(merged(Entry(entry), doc, selection), 0);
        // The count of 0 alone would not show a changed row, so the same query is repeated and
        // must still give the first result.
        QTEST(TestDb::scalar(check), "expected");
        // Neither run may leave a transaction open, including the runs in which rows were refused.
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }
    // The towers and transformers the calculations name, wherever their
    // elements stand; the maps of the run as the step left them.
    void towersAndTransformers()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Casting the table name to text gives the whole row, so a change in any column of tower
        // 15 shows up in the later comparison.
        const QString seedTower15 = TestDb::scalar(QStringLiteral("SELECT opory::text FROM opory WHERE id = 15"));
        const QString towersBefore = TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory"));
        // More than one shipped row may have this name, so the ids are joined into one text that
        // can be compared as a whole.
        const QString shipped250 =
            TestDb::scalar(QStringLiteral("SELECT string_agg(id::text, ',') FROM transformator WHERE name = 'ТМ-250/35'"));
        // The elements are out of order on purpose of the check: towers stand before, between and
        // after the calculations that name them. Tower 990 is named by none, 101 occurs twice with
        // different names, and 15 has other distances than the seeded row. The scheme ids 1, 2, 4,
        // 5 and 6 keep the five calculations distinct.
        const QString body =
            tower("103", "Опора В", "7;7;7", "") + tower("990", "Опора лишняя")
            + task({{"opory", "101;9;5.39;8.6"}, {"ParamSys1", "1;201;2.5;0.3"}, {"ParamSys2", "1;201;2.1;0.2"}})
            + tower("101", "Опора А") + transformer("201", "Новый ТМ")
            + task({{"opory", "102;1;2;3"}, {"ParamSys1", "1;202;2.5;0.3"}, {"ParamSys2", "1;4;2.1;0.2"},
                    {"scheme_id", "2"}})
            + task({{"opory", "103;9;5.39;8.6"}, {"ParamSys1", "2;203;1;1"}, {"scheme_id", "4"}})
            + task({{"opory", "101;9;5.39;8.6"}, {"scheme_id", "5"}})
            + task({{"opory", "15;9;5.39;8.6"}, {"scheme_id", "6"}})
            + tower("101", "Опора А-второй") + tower("15", "П110-2ТС", "1;1;1") + tower("102", "Опора Б")
            + transformer("202", "ТМ-250/35", "3.8") + transformer("4") + transformer("203", "ТМ без обмотки", "5", "");
        Exchange::Document doc;
        QVERIFY(doc.load(xml(kNetwork + body)));
        Merge::Calculations step;
        QCOMPARE(merged(Entry::Exchange, doc, everything(doc), &step), 5);

        // Joins the ids of the matching rows, so a comma in the result means more than one row and
        // an empty text means none.
        const auto id = [](const char *table, const char *where) {
            return TestDb::scalar(QStringLiteral("SELECT string_agg(id::text, ',') FROM %1 WHERE %2")
                                      .arg(QLatin1String(table), QString::fromUtf8(where)));
        };
        const QString a = id("opory", "name = 'Опора А'"), b = id("opory", "name = 'Опора Б'"),
                      c = id("opory", "name = 'Опора В'");
        // Two calculations name tower 101, so a comma in a would mean that it had been inserted
        // twice.
        QVERIFY(!a.contains(',') && !b.isEmpty() && !c.isEmpty());
        // The three new rows are А, Б and В. The unnamed 990, the second element with id 101 and
        // the tower 15 found by name add nothing.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory")), QString::number(towersBefore.toInt() + 3));
        // The map gets one pair for each calculation that names a tower, in the order of the
        // calculations and with repeats: 101 appears for the first and again for the fourth.
        QCOMPARE(step.towers.fileIds(), QStringList({"101", "102", "103", "101", "15"}));
        QCOMPARE(step.towers.dbIds(), QStringList({a, b, c, a, "15"}));
        // Found by its name: the row stays as it was.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT opory::text FROM opory WHERE id = 15")), seedTower15);
        // The empty us_id element of tower 103 is stored as NULL, and ab comes from its "7;7;7".
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT coalesce(us_id::text, 'NULL') || ':' || ab FROM opory "
                                               "WHERE name = 'Опора В'")),
                 QStringLiteral("NULL:7"));

        const QString t1 = id("transformator", "name = 'Новый ТМ'"),
                      t2 = id("transformator", "name = 'ТМ-250/35' AND pkz = 3.8"),
                      t3 = id("transformator", "name = 'ТМ без обмотки' AND ukz_sn IS NULL");
        QVERIFY(!t1.isEmpty() && !t2.isEmpty() && !t3.isEmpty());
        // The shipped rows keep their ids, and just one row of that name is added, the one with
        // pkz 3.8.
        QCOMPARE(id("transformator", "name = 'ТМ-250/35'"), shipped250 + "," + t2);
        // Pairs follow ParamSys1, then ParamSys2, calculation by calculation: the first gives 201
        // and 201, the second 202 and 4, the third 203. The last two calculations name no
        // transformer.
        QCOMPARE(step.transformers.fileIds(), QStringList({"201", "201", "202", "4", "203"}));
        QCOMPARE(step.transformers.dbIds(), QStringList({t1, t1, t2, "4", t3}));

        // The rewritten ids are checked in the stored texts too. Absent ParamSys values are turned
        // into empty text, which leaves the trailing blanks: one after the third row and two after
        // the fourth and fifth.
        QCOMPARE(TestDb::column(QStringLiteral("SELECT opory || ' ' || coalesce(ParamSys1, '') || ' ' || "
                                               "coalesce(ParamSys2, '') FROM TASK ORDER BY task_id")),
                 QStringList({a + ";9;5.39;8.6 1;" + t1 + ";2.5;0.3 1;" + t1 + ";2.1;0.2",
                              b + ";1;2;3 1;" + t2 + ";2.5;0.3 1;4;2.1;0.2", c + ";9;5.39;8.6 2;" + t3 + ";1;1 ",
                              a + ";9;5.39;8.6  ", "15;9;5.39;8.6  "}));

        // Again: every tower and transformer found, the same pairs.
        Merge::Calculations again;
        // No calculation is added this time, but the maps are still filled with the same database
        // ids, so looking up towers and transformers does not depend on the calculation being new.
        QCOMPARE(merged(Entry::Exchange, doc, everything(doc), &again), 0);
        QCOMPARE(again.towers.dbIds(), step.towers.dbIds());
        QCOMPARE(again.transformers.dbIds(), step.transformers.dbIds());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory")), QString::number(towersBefore.toInt() + 3));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("5"));
    }

    // A tower that cannot be inserted leaves no pair; a refused calculation
    // after it does not undo the transformer its element brought in. A
    // calculation whose tower or transformer did not come stays out and is
    // named, each after the row it lost, and the import counts them all.
    void refusedRowsLeaveTheOthers()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        // Tower 101 fails on its empty cep and transformer 202 on pkz "abc". The first calculation
        // has a bad i_pt besides its lost tower, the second is good, and the third names the lost
        // transformer.
        QVERIFY(doc.load(xml(kNetwork + tower("101", "Опора без цепей").replace("<cep>1</cep>", "<cep></cep>")
                             + transformer("201", "Новый ТМ") + transformer("202", "ТМ без потерь", "abc")
                             + task({{"opory", "101;9;5.39;8.6"}, {"ParamSys1", "1;201;2.5;0.3"}, {"i_pt", "x"}})
                             + task({{"ParamSys1", "1;201;2.5;0.3"}})
                             + task({{"ParamSys2", "1;202;2.1;0.2"}, {"data_calc", "2024-01-16 10:30:00"}}))));
        Merge::Calculations step;
        QStringList lines;
        QCOMPARE(merged(Entry::Exchange, doc, everything(doc), &step, &lines), 1);
        // Refusals follow the ten table lines. Transformer 202 is reported after the first
        // calculation although its element stands before it, because rows are brought in when a
        // calculation names them. The total of 4 is one tower, one transformer and two
        // calculations. For the first calculation the lost tower is the reason given, not its
        // i_pt.
        QCOMPARE(lines.mid(10),
                 QStringList({"Не перенесено: опора «Опора без цепей» (поле cep «» не является целым числом)",
                              "Не перенесено: расчет линии «Восточная-Западная 220 кВ» от 2024-01-15 10:30:00 (не "
                              "перенесены его опора или трансформатор)",
                              "Не перенесено: трансформатор «ТМ без потерь» (поле pkz «abc» не является конечным "
                              "числом)",
                              "Не перенесено: расчет линии «Восточная-Западная 220 кВ» от 2024-01-16 10:30:00 (не "
                              "перенесены его опора или трансформатор)",
                              "Не перенесено записей: 4"}));
        QCOMPARE(step.towers.size(), 0);
        const QString t1 = TestDb::scalar(QStringLiteral("SELECT id FROM transformator WHERE name = 'Новый ТМ'"));
        QVERIFY(!t1.isEmpty());
        // Transformer 201 has a pair from the refused first calculation and another from the good
        // second one; 202 has none.
        QCOMPARE(step.transformers.dbIds(), QStringList({t1, t1}));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT ParamSys1 FROM TASK")), "1;" + t1 + ";2.5;0.3");
        // What the import window warns with: the same four again.
        Merge::LinesSink sink;
        QString err;
        int notCarried = 0;
        // The refused rows are tried and counted anew on this run, while the calculation already
        // stored is a plain duplicate and is not among the four.
        QVERIFY2(Merge::runExchange(doc, everything(doc), true, sink, nullptr, &err, &notCarried), qPrintable(err));
        QCOMPARE(notCarried, 4);
        QCOMPARE(sink.lines.mid(10), lines.mid(10));
    }

    // Two lines with their calculations exported with the archive box and
    // imported into a database that no longer has them.
    void roundTripWithTheExport()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The type used below is the third one. Segments and calculations write a user type as its
        // t_w_id plus 1000, so t_w_id 3 reads 1003.
        for (int i = 1; i <= 3; ++i)
            TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, "
                                       "dst, maxTempInLongTime) VALUES ($1, 1, 95, 0, 850, 0, 1.26, 0.194, 3, NULL, 80)"),
                        {QStringLiteral("Свой %1").arg(i)});
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1003 WHERE l_s_id = 25"));
        // The returned id goes into the calculation texts below, and later serves to delete the
        // row and to show that the imported one got a new id.
        const QString oldTower = TestDb::scalar(QStringLiteral(
            "INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
            "VALUES ('Опора экспорта', 5, 1, 6, 6.5, 7, 2, 2, 4, 4, 4) RETURNING id"));
        const QString oldTransformer = TestDb::scalar(QStringLiteral(
            "INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
            "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES ('ТМ экспорта', 0.63, 35, 35, 0, 0, 10, 10, 2, 2, 2.5, "
            "6.5, NULL, NULL, 7.6, 1.6, 2) RETURNING id"));
        // The fixed values are ones an export could lose: half a second in the time, a fraction in
        // i_pt, a NULL Xpeak2, an empty scheme list and Cyrillic text. The parameters are, in
        // order, the line, segments, tower, voltage class, Xyd and both ParamSys texts.
        const QString insertTask = QStringLiteral(
            "INSERT INTO TASK (l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xyd, culc_rezalt, "
            "data_calc, user_who_calc, Xpeak1, Xpeak2, currentFusion, createComment, ParamSys1, ParamSys2, "
            "Interface) VALUES ($1, $2, 2, '', $3, $4, 450.5, $5, '/home/user/output/r.xlsx', "
            "'2024-02-01 08:15:42.5', 'Иванов', 12.5, NULL, 800, 'тест', $6, $7, '1')");
        TestDb::run(insertTask, {"4", "1:0;90;11.67;10;0.9;-5;|2:0;90;20;10;0.9;-5;|1003:0;90;10;10;0.9;-5;|",
                                 oldTower + ";9;5.39;8.6", "5", "1-0.4;2-0.41;1003-0.42;",
                                 "1;" + oldTransformer + ";2.5;0.3", "1;4;2.1;0.2"});
        // The second calculation shares the transformer of the first, uses the seeded tower 15 and
        // has an empty ParamSys2, which must come back as an empty string.
        TestDb::run(insertTask, {"5", "13:2;45;15.7;5;0.9;-2;|12:2;45;22.4;5;0.9;-2;|", "15;9;5.39;8.6", "4",
                                 "13-0.4;12-0.38;", "1;" + oldTransformer + ";2.5;0.3", ""});
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QString err;
        QVERIFY2(LineExport::write(&buffer, LineExport::Choice{{"1"}, {"3"}, {"4", "5"}, true}, &err), qPrintable(err));

        // Emptied only after the export is in the buffer. Calculations go first, then the lines,
        // wire types, tower and transformer whose ids they hold.
        TestDb::run(QStringLiteral("DELETE FROM TASK"));
        TestDb::run(QStringLiteral("DELETE FROM LINE WHERE l_id IN (4, 5)"));
        TestDb::run(QStringLiteral("DELETE FROM TYPEWIRES_USER"));
        TestDb::run(QStringLiteral("DELETE FROM opory WHERE id = $1"), {oldTower});
        TestDb::run(QStringLiteral("DELETE FROM transformator WHERE id = $1"), {oldTransformer});

        Exchange::Document doc;
        QVERIFY(doc.load(buffer.data()));
        Merge::LinesSink sink;
        QVERIFY2(Merge::runExchange(doc, everything(doc), true, sink, nullptr, &err), qPrintable(err));
        QCOMPARE(sink.lines.at(3), QStringLiteral("Таблица 'LINE'. Добавлено записей: 2"));
        QCOMPARE(sink.lines.at(9), QStringLiteral("Таблица 'TASK'. Добавлено записей: 2"));

        const QString line4 = TestDb::scalar(QStringLiteral("SELECT l_id FROM LINE WHERE name = 'Восточная-Западная 220 кВ'"));
        const QString line5 = TestDb::scalar(QStringLiteral("SELECT l_id FROM LINE WHERE name = 'Восточная-Северная 110 кВ'"));
        // Computed the way the calculations refer to user types, so it can be put straight into
        // the expected segments and Xyd.
        const QString userType = QString::number(
            TestDb::scalar(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER WHERE name = 'Свой 3'")).toInt() + 1000);
        const QString newTower = TestDb::scalar(QStringLiteral("SELECT id FROM opory WHERE name = 'Опора экспорта'"));
        const QString newTransformer =
            TestDb::scalar(QStringLiteral("SELECT id FROM transformator WHERE name = 'ТМ экспорта'"));
        // The ids must differ from the exported ones; otherwise texts copied over without
        // rewriting would pass the comparison below.
        QVERIFY(line4 != "4" && line5 != "5" && userType != "1003");
        QVERIFY(newTower != oldTower && newTransformer != oldTransformer);
        // Type 1003 must be replaced in both the segments and Xyd, while tower 15 and transformer
        // 4 keep their ids. concat_ws skips NULL but keeps empty strings, so the two separators
        // around nothing show that the scheme list and the second ParamSys2 are empty and not
        // NULL.
        QCOMPARE(TestDb::column(QStringLiteral(
                     "SELECT concat_ws(' # ', l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xyd, "
                     "culc_rezalt, data_calc, user_who_calc, Xpeak1, coalesce(Xpeak2::text, 'NULL'), currentFusion, "
                     "createComment, ParamSys1, ParamSys2, Interface) FROM TASK ORDER BY task_id")),
                 QStringList({line4 + " # 1:0;90;11.67;10;0.9;-5;|2:0;90;20;10;0.9;-5;|" + userType
                                  + ":0;90;10;10;0.9;-5;| # 2 #  # " + newTower + ";9;5.39;8.6 # 5 # 450.5 # 1-0.4;2-0.41;"
                                  + userType + "-0.42; # /home/user/output/r.xlsx # 2024-02-01 08:15:42.5 # Иванов # "
                                  "12.5 # NULL # 800 # тест # 1;" + newTransformer + ";2.5;0.3 # 1;4;2.1;0.2 # 1",
                              line5 + " # 13:2;45;15.7;5;0.9;-2;|12:2;45;22.4;5;0.9;-2;| # 2 #  # 15;9;5.39;8.6 # 4 # "
                                      "450.5 # 13-0.4;12-0.38; # /home/user/output/r.xlsx # 2024-02-01 08:15:42.5 # "
                                      "Иванов # 12.5 # NULL # 800 # тест # 1;" + newTransformer + ";2.5;0.3 #  # 1"}));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory WHERE name = 'Опора экспорта'")), "1");
        // Both calculations name this transformer, so a single row shows that the second one
        // reused what the first brought in.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM transformator WHERE name = 'ТМ экспорта'")), "1");

        // A second import adds nothing.
        Merge::LinesSink second;
        QVERIFY(Merge::runExchange(doc, everything(doc), true, second, nullptr, &err));
        for (const QString &l : second.lines)
            QVERIFY2(l.endsWith(QStringLiteral(": 0")), qPrintable(l));
        // Ten lines ending in 0 also mean that no line about refused rows followed the table
        // counts.
        QCOMPARE(second.lines.size(), 10);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), "2");
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM opory WHERE name = 'Опора экспорта'")), "1");
    }

    // A file of many calculation elements is merged one element at a
    // time: the merge's memory grows with the file, not with its elements
    // times the texts each would be made of. Here 300 000 empty elements
    // and one calculation, of either generation.
    void manyElementsAreWalkedNotCopied()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        for (const Entry entry : {Entry::Exchange, Entry::K3}) {
            // Without this the K3 pass could find the calculation of the exchange pass as a
            // duplicate and count 0 instead of 1.
            TestDb::run(QStringLiteral("DELETE FROM TASK"));
            const QByteArray file =
                xml(kNetwork + QStringLiteral("<TASK/>\n").repeated(300000) + task({}, entry == Entry::K3));
            // Loaded before the measurement starts, so the memory of the document itself is
            // already part of the baseline.
            Exchange::Document doc;
            QVERIFY(doc.load(file));
            const Merge::Selection selection = everything(doc);
            // The order matters: the peak is reset, the current size is taken as the baseline, and
            // the peak read after the merge is compared with it.
            QVERIFY(PeakRss::reset());
            const qint64 before = PeakRss::residentKilobytes();
            // The empty elements neither add rows nor stop the run, and the real calculation
            // behind them is still reached.
            QCOMPARE(merged(entry, doc, selection), 1);
            const qint64 grown = PeakRss::kilobytes() - before;
            // The limit is four times the file size plus 16 MiB, in kB. The 300 000 elements take
            // 8 bytes each, about 2.4 MB, which allows growth of roughly 25 800 kB.
            QVERIFY2(grown < (4 * file.size() + 16 * 1024 * 1024) / 1024,
                     qPrintable(QStringLiteral("%1 kB more for a file of %2 kB").arg(grown).arg(file.size() / 1024)));
            QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("1"));
        }
    }

    // The previous generation's file, read from disk: the step runs with
    // the merge's own calculation step.
    void k3FileTakesItsCalculations()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("k3.xmlk3")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml(kNetwork + k3Task({{"comment", "К3"}})));
        // Closing flushes the written bytes, which must be on disk before the merge opens the file
        // by its name.
        file.close();
        Exchange::Document doc;
        Merge::LinesSink sink;
        QString err;
        QVERIFY(Merge::runK3File(file.fileName(), doc, sink, nullptr, &err));
        // One line more than the ten of a run without refusals through merged(), so the
        // calculation count stands at index 10 here and not at 9.
        QCOMPARE(sink.lines.size(), 11);
        QCOMPARE(sink.lines.at(10), QStringLiteral("Таблица 'TASK'. Добавлено записей: 1"));
        QCOMPARE(TestDb::scalar(kTasks),
                 row({{"createComment", "К3"}, {"Interface", "NULL"}, {"ParamSys1", "NULL"}, {"ParamSys2", "NULL"}}));
        // The document and the sink are used again. A 0 at the same index means that the sink
        // holds the lines of the second run, not those of the first with more appended.
        QVERIFY(Merge::runK3File(file.fileName(), doc, sink, nullptr, &err));
        QCOMPARE(sink.lines.at(10), QStringLiteral("Таблица 'TASK'. Добавлено записей: 0"));
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in
// this source and not in a header.
QTEST_MAIN(TestMergeTasks)
#include "test_mergetasks.moc"
