/*
 * Checks the merge of exchange documents by running it against a PostgreSQL database and comparing
 * the result lines, the id maps of a run and the rows read back by SQL. A database test opens a
 * TestDb::Scope, loads an Exchange::Document from an export of the seed or from an XML text, then
 * merges it through runExchange, runK3File, Merge::Run or MergeView. These steps share the global
 * DataBase connection, so the Scope has to come first. Many expected ids and counts are those of
 * the seeded network and catalogue and change with the seed. The last tests feed the list of
 * missed elements directly, without a database.
 */
#include "database/cdatabase.h"
#include "exchange/cmerge.h"
#include "exchange/checktree.h"
#include "exchange/exchangefile.h"
#include "exchange/lineexport.h"
#include "exchange/mergekeys.h"
#include "exchange/mergeview.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/peakrss.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

using Merge::Entry;

namespace {

using ExchangeDocs::everything;
using ExchangeDocs::xml;

// Has to equal the name of station 1 in the seed: the merge finds stations by name, and the edge
// cases expect a station of this name to map to id 1.
const QString kSeedStation = QStringLiteral("Региональные электрические сети");

// "STATION 1, SUBSTATION 2, ..." read back from the result lines of steps
// 1 to 9, as "1 2 ...".
QString counts(const QStringList &lines, int first)
{
    QStringList out;
    // Takes what follows the last ": " of a line, so a line ending in "записей: 4" gives "4". The
    // second bound makes a list that is too short give a shorter text, which then fails the
    // comparison instead of reading past the end.
    for (int i = first; i < first + 9 && i < lines.size(); ++i)
        out << lines.at(i).section(QStringLiteral(": "), -1);
    return out.join(QLatin1Char(' '));
}

// The order is that of the merge steps, since line() picks the label by step number. TASK, the
// tenth, has a line only in runs that include the calculation step.
const QStringList kLabels = {"STATION", "SUBSTATION", "VOLTAGE", "LINE", "CLASSWIRES",
                             "MARKWIRES", "BETA_TABLE", "TYPEWIRES", "LINESEGMENT", "TASK"};

// The step counts from 1 to 10: line(8, 0) takes kLabels.at(7) and gives the line of TYPEWIRES
// with 0 added records. A step outside that range has no label.
QString line(int step, int count)
{
    return QStringLiteral("Таблица '%1'. Добавлено записей: %2").arg(kLabels.at(step - 1)).arg(count);
}

// The length of the list decides how many steps are expected. Nine counts stand for a run without
// calculations; a tenth adds the TASK line.
QStringList exchangeLines(const QList<int> &c)
{
    QStringList out;
    for (int i = 0; i < c.size(); ++i)
        out << line(i + 1, c.at(i));
    return out;
}

// The export of chosen lines into memory; nothing when it failed, so the
// caller's load of it fails (the message only says why).
QByteArray exported(const LineExport::Choice &choice)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString err;
    if (!LineExport::write(&buffer, choice, &err)) {
        qWarning("export: %s", qPrintable(err));
        return QByteArray();
    }
    // Returned by value, so the bytes outlive the local buffer.
    return buffer.data();
}

const LineExport::Choice kSeedChoice{{"1"}, {"2", "3"}, {"4", "5", "6", "12"}, false};

// The network of the database by names and values, one row per segment.
QString network()
{
    // Station, substation, line and voltage class are told by name, so rows that come back under
    // new ids still give the same text. sbs_id_2 and t_w_id are compared as the raw ids they are.
    // A line without segments gives a row whose text is NULL, because || with a NULL operand
    // yields NULL. The sort makes the result independent of the order of insertion.
    return TestDb::column(QStringLiteral(
                              "SELECT st.name || '|' || s.name || '|' || l.name || '|' || l.sbs_id_2 || '|' "
                              "|| coalesce(v.name, 'NULL') || '|' || g.name || '|' || g.length || '|' || g.p_count "
                              "|| '|' || g.t_w_id FROM STATION st JOIN SUBSTATION s ON s.bs_id = st.id "
                              "JOIN LINE l ON l.sbs_id = s.sbs_id LEFT JOIN VOLTAGE v ON v.vlt_id = l.vlt_id "
                              "LEFT JOIN LINESEGMENT g ON g.l_id = l.l_id ORDER BY 1"))
        .join(QLatin1Char('\n'));
}

// Every catalogue row (and the voltage classes) as text.
QString catalogue()
{
    // The cast turns a whole row into text, its id included, so a row that was deleted and
    // inserted again under a new id would show as a change. A table name cannot be a bound
    // parameter, hence it is put into the statement from this fixed list.
    QStringList out;
    for (const char *t : {"VOLTAGE", "classwires", "MARKWIRES", "beta_table", "TYPEWIRES", "TYPEWIRES_USER"})
        out << TestDb::column(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(t)));
    return out.join(QLatin1Char('\n'));
}

// The import window's tree of the seed's network with every item ticked.
void seedTree(QTreeWidget &tree)
{
    tree.setColumnCount(2);
    QTreeWidgetItem *station = CheckTree::newItem(kSeedStation, "1");
    tree.addTopLevelItem(station);
    const QList<QPair<const char *, QStringList>> substations = {{"2", {"12"}}, {"3", {"4", "5", "6"}}};
    for (const auto &s : substations) {
        // Both substations share one name, and so do the lines below: these levels are read back
        // by id, while for the station the name is compared too.
        QTreeWidgetItem *sub = CheckTree::newItem(QStringLiteral("ПС"), QLatin1String(s.first));
        station->addChild(sub);
        sub->setCheckState(0, Qt::Checked);
        for (const QString &l : s.second) {
            sub->addChild(CheckTree::newItem(QStringLiteral("Линия"), l));
            sub->child(sub->childCount() - 1)->setCheckState(0, Qt::Checked);
        }
    }
    station->setCheckState(0, Qt::Checked);
}

// A calculation step that only reports what it saw of the earlier steps.
class SeenStep : public Merge::CalculationStep
{
public:
    int merge(Merge::Run &run) override
    {
        // Counts the lines that earlier steps mapped. Lines found in the database are entered as
        // well as inserted ones, so the seed's four lines give 4 even when nothing was added.
        lineEntries = run.lines.size();
        ticked = run.selection().lines;
        // The returned number is what the TASK line shows as its count. Nothing is written here,
        // so a 3 in that line can come from this value alone.
        return 3;
    }
    // No map has a size of -1, so the value still stands when merge() was not called.
    int lineEntries = -1;
    QStringList ticked;
};

} // namespace

// The merge of exchange files into a built database: the frame of lines and
// counts, the network and catalogue steps, the choice of the exchange
// import, and the run as one transaction.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    // Walks through the rules by which later steps turn an id of the file into one of the
    // database: the first entry of an id wins, an id the file does not carry passes through, and a
    // carried id without an entry is refused.
    void idMapTranslatesThroughTheFirstEntry()
    {
        Merge::IdMap m;
        // Tells the map which ids the file holds. This is what separates id 3 (carried, so it
        // needs an entry) from id 7 (not carried, so taken as an id of the database).
        m.setCarried({"1", "2", "3"});
        m.append("1", "10");
        // A second entry for 1 is kept in the lists of ids, but translate("1") stays 10.
        m.append("1", "11");
        m.append("2", "12");
        QCOMPARE(m.translate("1"), QStringLiteral("10"));
        QCOMPARE(m.translate("2"), QStringLiteral("12"));
        // Without an entry translate() hands the id back unchanged, so its result alone does not
        // tell whether the id was mapped; contains() and resolve() do.
        QCOMPARE(m.translate("7"), QStringLiteral("7"));
        // Ids are compared as exact texts: the leading blank makes " 1" another id than "1".
        QCOMPARE(m.translate(" 1"), QStringLiteral(" 1"));
        QCOMPARE(m.fileIds(), QStringList({"1", "1", "2"}));
        QCOMPARE(m.dbIds(), QStringList({"10", "11", "12"}));
        QString id;
        // 3 stands in the file but was never mapped: its children go too.
        QVERIFY(!m.resolve("3", &id));
        QVERIFY(m.resolve("7", &id));
        QCOMPARE(id, QStringLiteral("7"));
        // An empty id resolves to an empty one. This lets a row without a parent come over with
        // NULL instead of being skipped.
        QVERIFY(m.resolve("", &id));
        QCOMPARE(id, QString());
        // Undone entries go, with what they had made first.
        m.truncate(1);
        // The argument is the number of entries to keep: of 1=10, 1=11 and 2=12 the first remains.
        QCOMPARE(m.fileIds(), QStringList({"1"}));
        QVERIFY(!m.contains("2"));
        m.append("2", "14");
        m.append("1", "15");
        // Would give 12 if truncate() had shortened the lists but left the lookup of the undone
        // entry behind.
        QCOMPARE(m.translate("2"), QStringLiteral("14"));
        // The entry 1=10 survived the truncation, so the later 1=15 does not replace it.
        QCOMPARE(m.translate("1"), QStringLiteral("10"));
        m.truncate(0);
        m.append("1", "16");
        // After truncate(0) no earlier entry is left to win, so the new 16 answers.
        QCOMPARE(m.translate("1"), QStringLiteral("16"));
        m.clear();
        QCOMPARE(m.size(), 0);
        // clear() also forgets which ids the file carries. Id 3, refused above, now counts as one
        // from outside the file and resolves.
        QVERIFY(m.resolve("3", &id));
    }

    // Exports the seed, deletes its network and merges the file back: the same names and values
    // have to return, and the catalogue, which was not deleted, has to stay as it was.
    void seededStationRoundTrip()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        // The export has to be taken before the deletes below, since it reads the rows from the
        // same database.
        QVERIFY(doc.load(exported(kSeedChoice)));
        const QString seedNetwork = network();
        const QString seedCatalogue = catalogue();
        // Seven line breaks separate eight rows, one for each of the eight segments counted in the
        // expected lines below.
        QCOMPARE(seedNetwork.count(QLatin1Char('\n')), 7);

        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        // Segments were not deleted by a statement of this test; the 0 shows that they went along
        // with the stations and substations. Otherwise the merge would find old rows and add fewer
        // than eight.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT")), QStringLiteral("0"));

        Merge::LinesSink sink;
        QString err;
        QVERIFY2(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err), qPrintable(err));
        // One station, two substations, four lines and eight segments are added. The catalogue
        // steps find their rows still in place and count 0.
        const QStringList first = exchangeLines({1, 2, 0, 4, 0, 0, 0, 0, 8});
        QCOMPARE(sink.lines, first);
        QCOMPARE(network(), seedNetwork);
        QCOMPARE(catalogue(), seedCatalogue);

        // A second run finds everything; its lines stand above the first's.
        QVERIFY(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err));
        // A run puts its block on top of the list and keeps what stood there, so the zeros come
        // first and the first run's lines follow.
        QCOMPARE(sink.lines, exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0}) + first);
        QCOMPARE(network(), seedNetwork);
        // Depth 0 means both runs ended the transaction they had opened.
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }

    void edgeCases_data()
    {
        QTest::addColumn<int>("entry");
        // Statements run before the merge. edgeCases() splits the text at semicolons, so a literal
        // inside a statement must not contain one.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected"); // counts of steps 1 to 9
        // A map's name holds for the pairs after it until another name comes, so
        // "wireTypes:77=1002;78=1002" names one map twice. A pair with nothing after the equals
        // sign, such as "78=", demands that the id has no entry.
        QTest::addColumn<QString>("maps");     // "map:file=db;..." of the run
        // A query for one value, run after the merge; the next column holds its expected text.
        // string_agg over no rows gives NULL, which the rows concerned expect as an empty text.
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("checked");

        // Held as int to fit the column's type; edgeCases() converts it back with Entry(entry).
        const int K3 = int(Entry::K3), X = int(Entry::Exchange);
        // The seed's line 4 and its parents, as the export writes them.
        const QString line4 = QStringLiteral(
            "<STATION><id>1</id><name>Региональные электрические сети</name></STATION>"
            "<SUBSTATION><sbs_id>3</sbs_id><name>Восточная</name><bs_id>1</bs_id></SUBSTATION>"
            "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
            "<LINE><l_id>4</l_id><name>Восточная-Западная 220 кВ</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
            "<vlt_id>5</vlt_id></LINE>");
        const auto segment = [](const char *name, const char *length, const char *count, const char *type) {
            return QStringLiteral("<LINESEGMENT><l_s_id>900</l_s_id><name>%1</name><l_id>4</l_id>"
                                  "<length>%2</length><p_count>%3</p_count><t_w_id>%4</t_w_id></LINESEGMENT>")
                .arg(QString::fromUtf8(name), QLatin1String(length), QLatin1String(count), QLatin1String(type));
        };
        // A wire type: t_w_id, name, sal and the temperature limit; the other
        // values those of a made-up aluminium wire.
        const auto type = [](const char *id, const char *name, const char *sal, const char *limit) {
            // Mark 3 and coefficient 2 are not part of the bodies that use this as it stands, so
            // these ids pass through and name rows of the database. Cases that need other parents
            // replace the element in the finished text, which works only while its spelling here
            // stays the same.
            return QStringLiteral("<TYPEWIRES><t_w_id>%1</t_w_id><name>%2</name><mk_w_id>3</mk_w_id><sal>%3</sal>"
                                  "<sst>0</sst><mal>500</mal><mst>0</mst><dpr>2.5</dpr><r20>0.1</r20><b>2</b>"
                                  "<dst>0</dst><maxtempinlongtime>%4</maxtempinlongtime></TYPEWIRES>")
                .arg(QLatin1String(id), QString::fromUtf8(name), QLatin1String(sal), QLatin1String(limit));
        };
        // The numbers equal those type() writes, so whether a file's type matches this row depends
        // on the name, sal and the limit alone. The closing semicolon lets two calls be joined
        // into one setup.
        const auto userType = [](const char *name, int sal, int limit) {
            return QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, r20, b, dst, "
                                  "maxtempinlongtime) VALUES ('%1', 3, %2, 0, 500, 0, 2.5, 0.1, 2, 0, %3);")
                .arg(QString::fromUtf8(name))
                .arg(sal)
                .arg(limit);
        };
        // Shows the table's own ids, which start at 1. Elsewhere a user type is named by this id
        // plus 1000, so the row "1:Мой:90" is the one the map holds as 1001.
        const QString userTypes = QStringLiteral("SELECT string_agg(t_w_id || ':' || name || ':' || maxtempinlongtime, "
                                                 "',' ORDER BY t_w_id) FROM TYPEWIRES_USER");

        // Station 10 is inserted; station 11 has the same name and finds that new row, so the
        // count is 1. Both substations then hang on the one station.
        QTest::newRow("two stations of one name")
            << K3 << ""
            << "<STATION><id>10</id><name>Новая сеть</name></STATION>"
               "<STATION><id>11</id><name>Новая сеть</name></STATION>"
               "<SUBSTATION><sbs_id>20</sbs_id><name>А</name><bs_id>10</bs_id></SUBSTATION>"
               "<SUBSTATION><sbs_id>21</sbs_id><name>Б</name><bs_id>11</bs_id></SUBSTATION>"
            << "1 2 0 0 0 0 0 0 0" << ""
            << "SELECT string_agg(s.name || '@' || st.name, ',' ORDER BY s.name) FROM SUBSTATION s "
               "JOIN STATION st ON st.id = s.bs_id WHERE st.name = 'Новая сеть'"
            << "А@Новая сеть,Б@Новая сеть";
        // A substation is looked up by name within its station. The file's id 2 and its name both
        // match a stored row, but that row belongs to another station, so a new one is added.
        QTest::newRow("a substation's name under another station")
            << X << ""
            << "<STATION><id>5</id><name>Другая сеть</name></STATION>"
               "<SUBSTATION><sbs_id>2</sbs_id><name>Западная</name><bs_id>5</bs_id></SUBSTATION>"
            << "1 1 0 0 0 0 0 0 0" << ""
            << "SELECT string_agg(st.name, ',' ORDER BY st.id) FROM SUBSTATION s JOIN STATION st ON st.id = s.bs_id "
               "WHERE s.name = 'Западная'"
            << kSeedStation + ",Другая сеть";
        // The file's ids 9 and 9 match nothing by number. The station is found by name as 1, and
        // the substation by name within it as 2.
        QTest::newRow("a station found by name reuses its substation")
            << X << ""
            << "<STATION><id>9</id><name>Региональные электрические сети</name></STATION>"
               "<SUBSTATION><sbs_id>9</sbs_id><name>Западная</name><bs_id>9</bs_id></SUBSTATION>"
            << "0 0 0 0 0 0 0 0 0" << "stations:9=1;substations:9=2"
            << "SELECT count(*) FROM SUBSTATION" << "2";
        QTest::newRow("a line with another voltage class")
            << X << "" << QString(line4).replace("<vlt_id>5</vlt_id><name>220</name>", "<vlt_id>5</vlt_id><name>110</name>")
                                .replace("<sbs_id_2>0</sbs_id_2>", "<sbs_id_2>7</sbs_id_2>")
            << "0 0 0 1 0 0 0 0 0" << "voltages:5=4"
            << "SELECT string_agg(v.name || ':' || l.sbs_id_2, ',' ORDER BY v.name) FROM LINE l "
               "JOIN VOLTAGE v ON v.vlt_id = l.vlt_id WHERE l.name = 'Восточная-Западная 220 кВ'"
            << "110:0,220:0";
        // Two of the four are new. The first differs from the stored segment in p_count only; 12.5
        // is unknown; 12.50 then finds the row just inserted; 11.670 with p_count 1 equals the
        // stored 11.67.
        QTest::newRow("segments: another p_count, 12.50 and 11.670")
            << X << ""
            << line4 + segment("Восточная-Завод", "11.67", "2", "1") + segment("Новый", "12.5", "1", "1")
                   + segment("Новый", "12.50", "1", "1") + segment("Восточная-Завод", "11.670", "1", "1")
            << "0 0 0 0 0 0 0 0 2" << "lines:4=4"
            << "SELECT string_agg(name || ':' || length || ':' || p_count, ',' ORDER BY name, p_count) "
               "FROM LINESEGMENT WHERE name IN ('Восточная-Завод', 'Новый')"
            << "Восточная-Завод:11.67:1,Восточная-Завод:11.67:2,Новый:12.5:1";
        // Rows the run reads into memory once: several rows of one key are
        // left to the server, texts only the server reads (blanks, an
        // exponent) too, and a calculation of a line met in the same run
        // is found again.
        QTest::newRow("two equal segments here, and texts only the server reads")
            << X << "INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) VALUES ('Восточная-Завод', 4, 11.67, "
                    "1, 1)"
            << line4 + segment("Восточная-Завод", "11.67", "1", "1") + segment("Завод-Песчанка", " 20", "1", "2")
                   + segment("Песчанка-Западная", "1e1", " 1", "24") + segment("Новый", "0.5e1", "1", "1")
                   + segment("Новый", "5", "1", "1") + segment("Новый", "5.", "+1", "1")
            << "0 0 0 0 0 0 0 0 1" << "lines:4=4"
            << "SELECT string_agg(name || ':' || length, ',' ORDER BY l_s_id) FROM LINESEGMENT WHERE l_id = 4"
            << "Восточная-Завод:11.67,Завод-Песчанка:20,Песчанка-Западная:10,Восточная-Завод:11.67,Новый:5";
        // The run's copy of the segments: "-0" equals a stored 0, and a
        // text the copy cannot read ("5e000") leaves the later lookups to
        // the server, so an equal "5" after it finds the row it inserted.
        QTest::newRow("-0 finds a stored 0")
            << X << "INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) VALUES ('Нулевой', 4, 0, 1, 1)"
            << line4 + segment("Нулевой", "-0", "1", "1") << "0 0 0 0 0 0 0 0 0" << "lines:4=4"
            << "SELECT count(*) FROM LINESEGMENT WHERE name = 'Нулевой'" << "1";
        QTest::newRow("5e000 and then 5")
            << X << "" << line4 + segment("Пятый", "5e000", "1", "1") + segment("Пятый", "5", "1", "1")
            << "0 0 0 0 0 0 0 0 1" << "lines:4=4"
            << "SELECT string_agg(length::text, ',') FROM LINESEGMENT WHERE name = 'Пятый'" << "5";
        // Numbers are compared by value, so "240" and "39.00" match however the stored ones are
        // written. The type maps to the shipped row's own id 22, without the 1000 added for user
        // types, and no user row is made.
        QTest::newRow("240 finds the shipped 240.0")
            << X << ""
            << "<TYPEWIRES><t_w_id>77</t_w_id><name>АС-240/39</name><mk_w_id>5</mk_w_id><sal>240</sal>"
               "<sst>39.00</sst><mal>650.0</mal><mst>302</mst><dpr>2.160</dpr><r20>0.1222</r20><b>2</b>"
               "<dst>0.80</dst><maxtempinlongtime>90</maxtempinlongtime></TYPEWIRES>"
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:77=22"
            << "SELECT count(*) FROM TYPEWIRES_USER" << "0";
        // An empty sal refuses the type, and an empty length refuses the first segment. The second
        // segment has sound values but names type 78, which the file carries and which got no
        // entry, so it is skipped rather than stored with the raw id.
        QTest::newRow("empty numbers: not counted, and what hangs on them skipped")
            << X << ""
            << line4 + type("78", "Пустой", "", "90") + segment("С пустой длиной", "", "1", "1")
                   + segment("На пустом типе", "5", "1", "78")
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:78="
            << "SELECT (SELECT count(*) FROM LINESEGMENT WHERE name IN ('С пустой длиной', 'На пустом типе')) || '/' "
               "|| (SELECT count(*) FROM TYPEWIRES_USER)"
            << "0/0";
        // Class 99 is neither in the file nor in the database. The mark is refused, and the wire
        // type that names mark 40 follows it.
        QTest::newRow("a mark whose class is missing, and the wire types of that mark")
            << X << ""
            << "<MARKWIRES><mk_w_id>40</mk_w_id><name>Z</name><description>-</description><c_w_id>99</c_w_id>"
               "</MARKWIRES>"
               + QString(type("79", "На марке Z", "100", "90")).replace("<mk_w_id>3</mk_w_id>", "<mk_w_id>40</mk_w_id>")
            << "0 0 0 0 0 0 0 0 0" << "marks:40=;wireTypes:79="
            << "SELECT (SELECT count(*) FROM MARKWIRES WHERE name = 'Z') || '/' || (SELECT count(*) FROM TYPEWIRES_USER)"
            << "0/0";
        // The class is part of what identifies a mark: "АС" of class 1 is added beside the stored
        // "АС" of class 2. An empty class id is no missing parent and arrives as NULL.
        QTest::newRow("a mark of another class, and one without a class")
            << X << ""
            << "<MARKWIRES><mk_w_id>41</mk_w_id><name>АС</name><description>x</description><c_w_id>1</c_w_id>"
               "</MARKWIRES><MARKWIRES><mk_w_id>42</mk_w_id><name>Без класса</name><description></description>"
               "<c_w_id></c_w_id></MARKWIRES>"
            << "0 0 0 0 0 2 0 0 0" << ""
            << "SELECT string_agg(name || ':' || coalesce(c_w_id::text, 'NULL'), ',' ORDER BY name, c_w_id) "
               "FROM MARKWIRES WHERE name IN ('АС', 'Без класса')"
            << "АС:1,АС:2,Без класса:NULL";
        // Coefficient values are compared as text, unlike the numbers of a wire type, so "0.006"
        // does not find "0,006" and becomes a row of its own.
        QTest::newRow("a value with a point beside its comma form")
            << X << "" << "<BETA_TABLE><id>7</id><name>1</name><val>0.006</val></BETA_TABLE>"
            << "0 0 0 0 0 0 1 0 0" << ""
            << "SELECT string_agg(name || '=' || val, ',' ORDER BY id) FROM beta_table WHERE val IN ('0,006', '0.006')"
            << "4;2=0,006,1=0.006";
        // The file's id 2 has the value 0,0036, which the database keeps in row 4. The map takes 2
        // to 4, and the name "3" is written to row 4, while row 2 keeps "1;2". A rewritten row is
        // not an added one, so the count stays 0.
        QTest::newRow("a found value rewrites the row found, not the file's id")
            << X << "" << "<BETA_TABLE><id>2</id><name>3</name><val>0,0036</val></BETA_TABLE>"
            << "0 0 0 0 0 0 0 0 0" << "coefficients:2=4"
            << "SELECT string_agg(id || '=' || name, ',' ORDER BY id) FROM beta_table" << "1=4;2,2=1;2,3=3,4=3";
        // The coefficient step passes over an element whose class list is
        // too long; a later one of the same value comes, and the wire type
        // that names the first finds the row by that value.
        QTest::newRow("a coefficient passed over, found by its value for a wire type")
            << X << ""
            << "<BETA_TABLE><id>7</id><name>" + QStringLiteral("1;").repeated(130) + "</name><val>0,77</val></BETA_TABLE>"
               "<BETA_TABLE><id>8</id><name>1</name><val>0,77</val></BETA_TABLE>"
               + QString(type("77", "На пропущенном коэффициенте", "100", "90")).replace("<b>2</b>", "<b>7</b>")
            << "0 0 0 0 0 0 1 1 0" << "coefficients:7=;wireTypes:77=1001"
            << "SELECT string_agg(t.name || ':' || b.val || ':' || b.name, ',') FROM TYPEWIRES_USER t "
               "JOIN beta_table b ON b.id = t.b"
            << "На пропущенном коэффициенте:0,77:1";
        // The name of a coefficient is a list of class ids. Of "8;;3;" the 8 becomes the id of the
        // new class, the 3 becomes 1, where that class was found by name, and the empty part and
        // the closing semicolon stay.
        QTest::newRow("a class list translated part by part")
            << X << ""
            << "<CLASSWIRES><id>8</id><name>Новый класс</name></CLASSWIRES>"
               "<CLASSWIRES><id>3</id><name>Фазный провод алюминиевый</name></CLASSWIRES>"
               "<BETA_TABLE><id>9</id><name>8;;3;</name><val>0,1</val></BETA_TABLE>"
            << "0 0 0 0 1 0 1 0 0" << "classes:3=1"
            << "SELECT (name = (SELECT id FROM classwires WHERE name = 'Новый класс') || ';;1;')::text "
               "FROM beta_table WHERE val = '0,1'"
            << "true";
        // Class 13 has a name of 260 characters for a column of 250. The rows before and after it
        // still arrive: A, B and C are added, and the second A finds the first. Mark M on class 12
        // comes, mark N on the refused class 13 does not. The condition on c.id leaves out the
        // seed's classes.
        QTest::newRow("a refused insert among new rows")
            << X << ""
            << "<CLASSWIRES><id>11</id><name>A</name></CLASSWIRES><CLASSWIRES><id>12</id><name>B</name></CLASSWIRES>"
               "<CLASSWIRES><id>13</id><name>" + QString(260, QChar(0x416)) + "</name></CLASSWIRES>"
               "<CLASSWIRES><id>14</id><name>C</name></CLASSWIRES><CLASSWIRES><id>15</id><name>A</name></CLASSWIRES>"
               "<MARKWIRES><mk_w_id>1</mk_w_id><name>M</name><description></description><c_w_id>12</c_w_id></MARKWIRES>"
               "<MARKWIRES><mk_w_id>2</mk_w_id><name>N</name><description></description><c_w_id>13</c_w_id></MARKWIRES>"
            << "0 0 0 0 3 1 0 0 0" << "classes:13="
            << "SELECT string_agg(c.name || coalesce(':' || m.name, ''), ',' ORDER BY c.id) FROM classwires c "
               "LEFT JOIN MARKWIRES m ON m.c_w_id = c.id WHERE c.id > 5"
            << "A,B:M,C";
        // The setup makes U1 to U5 with sal 100 to 500, so "500.0" matches the fifth row. 1000
        // plus its id 5 gives 1005.
        QTest::newRow("equal to user type 5")
            << X
            << "INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, r20, b, dst, maxtempinlongtime) "
               "SELECT 'U' || g, 3, 100 * g, 0, 500, 0, 2.5, 0.1, 2, 0, 90 FROM generate_series(1, 5) g"
            << type("77", "U5", "500.0", "90") << "0 0 0 0 0 0 0 0 0" << "wireTypes:77=1005"
            << "SELECT count(*) FROM TYPEWIRES_USER" << "5";
        // "Мой" is stored with sal 100 and the file has 120, so the type is added as "~Мой". The
        // second copy finds that row: one insert, and both ids map to 1002.
        QTest::newRow("name taken, the ~ name free")
            << X << userType("Мой", 100, 90) << type("77", "Мой", "120", "90") + type("78", "Мой", "120", "90")
            << "0 0 0 0 0 0 0 1 0" << "wireTypes:77=1002;78=1002" << userTypes << "1:Мой:90,2:~Мой:90";
        // Neither name is free, so nothing is added. Type 77 is expected to map to the row named
        // "~Мой", id 1002, although that row's sal is 110 and the file's is 120.
        QTest::newRow("name and ~ name taken")
            << X << userType("Мой", 100, 90) + userType("~Мой", 110, 90) << type("77", "Мой", "120", "90")
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:77=1002" << userTypes << "1:Мой:90,2:~Мой:90";
        // The name is free, so the first copy is inserted without a "~". The other two find the
        // row inserted in the same run.
        QTest::newRow("three copies inserted once")
            << X << "" << type("77", "Новый", "120", "90") + type("78", "Новый", "120", "90") + type("79", "Новый", "120", "90")
            << "0 0 0 0 0 0 0 1 0" << "wireTypes:77=1001;78=1001;79=1001" << userTypes << "1:Новый:90";
        // The name belongs to a shipped type with other values, yet the user row gets it without a
        // "~": that mark is for names already taken among the user types.
        QTest::newRow("a shipped name with other values")
            << X << "" << QString(type("77", "АС-300/48", "301", "90")).replace("<mk_w_id>3</mk_w_id>", "<mk_w_id>5</mk_w_id>")
            << "0 0 0 0 0 0 0 1 0" << "wireTypes:77=1001" << userTypes << "1:АС-300/48:90";
        // The empty limit makes type() write an element that can be cut out as a whole, which
        // leaves a type without this field. The K3 entry then stores 90.
        QTest::newRow("K3 inserts 90")
            << K3 << "" << QString(type("77", "Из К3", "120", "")).remove("<maxtempinlongtime></maxtempinlongtime>")
            << "0 0 0 0 0 0 0 1 0" << "wireTypes:77=1001" << userTypes << "1:Из К3:90";
        // Stored limit 70, limit 90 in the file, the rest equal: for K3 this is the same type. It
        // is found, and the stored 70 stays.
        QTest::newRow("K3 compares ten columns")
            << K3 << userType("Мой", 100, 70) << type("77", "Мой", "100", "90") << "0 0 0 0 0 0 0 0 0"
            << "wireTypes:77=1001" << userTypes << "1:Мой:70";
        // The same pair as in the case above, but through the exchange entry. Here the limit
        // counts, so the types differ, and the new one goes in under the "~" name.
        QTest::newRow("exchange compares the temperature limit too")
            << X << userType("Мой", 100, 70) << type("77", "Мой", "100", "90") << "0 0 0 0 0 0 0 1 0"
            << "wireTypes:77=1002" << userTypes << "1:Мой:70,2:~Мой:90";
        // PostgreSQL itself reads some of these texts as float8 values, so the refusal cannot be
        // left to the insert. The list of missed elements quotes each text as the file has it.
        QTest::newRow("not a finite number")
            << X << ""
            << type("77", "Бесконечный", "Infinity", "90") + type("78", "Не число", "100", "NaN")
                   + type("79", "Минус не число", "-nan", "90") + type("80", "Не число 1", "100", " nan(1)")
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:77=;78=;79=;80=" << userTypes << "";
        // Two elements of one id: what names that id is told by the first.
        QTest::newRow("two wire types of one id, and a segment naming it")
            << X << ""
            << line4 + type("78", "Первый", "", "90") + type("78", "Второй", "", "90")
                   + segment("На повторе", "5", "1", "78")
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:78=" << userTypes << "";
        // Without calculations the exchange import takes the voltage
        // classes of its lines only, never one a calculation alone names.
        QTest::newRow("a voltage class only a calculation names, calculations not taken")
            << X << ""
            << line4
                   + "<VOLTAGE><vlt_id>6</vlt_id><name>37</name><description>-</description></VOLTAGE>"
                     "<TASK><task_id>1</task_id><l_id>4</l_id><vlt_id>6</vlt_id></TASK>"
            << "0 0 0 0 0 0 0 0 0" << "voltages:5=5;6=" << "SELECT count(*) FROM VOLTAGE WHERE name = '37'"
            << "0";
        // Both elements have the same name and the same bad value, so they give one text and count
        // as 1. In the earlier case of two types of one id the names differ and each is told.
        QTest::newRow("the same wire type twice, and it cannot come")
            << X << "" << type("81", "Дважды", "abc", "90") + type("81", "Дважды", "abc", "90")
            << "0 0 0 0 0 0 0 0 0" << "wireTypes:81=" << userTypes << "";
        // Names travel as plain data: quotes, the semicolon and the two trailing blanks of the
        // station come back unchanged. The second substation finds the first, so the count is 1.
        // The condition on st.id leaves out the seed's station.
        QTest::newRow("apostrophes, semicolons and blanks")
            << X << ""
            << "<STATION><id>5</id><name>O'Brien; сеть  </name></STATION>"
               "<SUBSTATION><sbs_id>6</sbs_id><name>ПС 'Север'; 2</name><bs_id>5</bs_id></SUBSTATION>"
               "<SUBSTATION><sbs_id>7</sbs_id><name>ПС 'Север'; 2</name><bs_id>5</bs_id></SUBSTATION>"
            << "1 1 0 0 0 0 0 0 0" << ""
            << "SELECT string_agg(st.name || '|' || s.name, ',') FROM STATION st JOIN SUBSTATION s ON s.bs_id = st.id "
               "WHERE st.id <> 1"
            << "O'Brien; сеть  |ПС 'Север'; 2";
        // A document may lack the merge's tables altogether. The steps still write their lines
        // with 0, and the stored station is left alone.
        QTest::newRow("a document without these tables")
            << K3 << "" << "<OTHER><id>1</id></OTHER>" << "0 0 0 0 0 0 0 0 0" << ""
            << "SELECT count(*) FROM STATION" << "1";
        // The empty vlt_id becomes NULL and does not hold the line back. The VOLTAGE element
        // without fields is neither added nor listed among the missed elements.
        QTest::newRow("a line without a voltage class")
            << X << ""
            << "<STATION><id>1</id><name>Региональные электрические сети</name></STATION>"
               "<SUBSTATION><sbs_id>3</sbs_id><name>Восточная</name><bs_id>1</bs_id></SUBSTATION><VOLTAGE/>"
               "<LINE><l_id>50</l_id><name>Без напряжения</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
               "<vlt_id></vlt_id></LINE>"
            << "0 0 0 1 0 0 0 0 0" << ""
            << "SELECT coalesce(vlt_id::text, 'NULL') FROM LINE WHERE name = 'Без напряжения'" << "NULL";
        // The first station's name has 300 characters for a column of 256. Its id 1 is also the id
        // of the seed's station, so a substation that let the id pass through would land under the
        // wrong network. It is refused instead, with its line and segment, while the second
        // station and its substation arrive.
        QTest::newRow("a station that fails takes what hangs on it")
            << X << ""
            << "<STATION><id>1</id><name>" + QString(300, QChar(0x416)) + "</name></STATION>"
               "<STATION><id>2</id><name>Вторая сеть</name></STATION>"
               "<SUBSTATION><sbs_id>3</sbs_id><name>Новая ПС</name><bs_id>1</bs_id></SUBSTATION>"
               "<SUBSTATION><sbs_id>8</sbs_id><name>ПС второй сети</name><bs_id>2</bs_id></SUBSTATION>"
               "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
               "<LINE><l_id>4</l_id><name>Новая линия</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
               "<vlt_id>5</vlt_id></LINE>"
               + segment("Новый участок", "5", "1", "1")
            << "1 1 0 0 0 0 0 0 0" << "stations:1="
            << "SELECT (SELECT count(*) FROM SUBSTATION WHERE name = 'Новая ПС') || '/' || "
               "(SELECT count(*) FROM LINE WHERE name = 'Новая линия') || '/' || "
               "(SELECT count(*) FROM LINESEGMENT WHERE name = 'Новый участок') || '/' || "
               "(SELECT count(*) FROM SUBSTATION s JOIN STATION st ON st.id = s.bs_id "
               "WHERE st.name = 'Вторая сеть')"
            << "0/0/0/1";
        // The substation has an empty bs_id and no station stands in the file. The two cases below
        // use this text with and without a station 1 in the database.
        const QString k3Network = QStringLiteral(
            "<SUBSTATION><sbs_id>50</sbs_id><name>К3 ПС</name><bs_id></bs_id></SUBSTATION>"
            "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
            "<LINE><l_id>60</l_id><name>К3 линия</name><sbs_id>50</sbs_id><sbs_id_2>0</sbs_id_2>"
            "<vlt_id>5</vlt_id></LINE>"
            "<LINESEGMENT><l_s_id>1</l_s_id><name>К3 участок</name><l_id>60</l_id><length>3.5</length>"
            "<p_count>1</p_count><t_w_id>1</t_w_id></LINESEGMENT>");
        // string_agg over no rows gives NULL; coalesce turns that into "-", so that "nothing
        // arrived" is a visible value.
        const QString k3Check = QStringLiteral(
            "SELECT coalesce(string_agg(s.bs_id || ':' || l.name || ':' || g.name, ','), '-') FROM SUBSTATION s "
            "JOIN LINE l ON l.sbs_id = s.sbs_id JOIN LINESEGMENT g ON g.l_id = l.l_id WHERE s.name = 'К3 ПС'");
        // An empty station id does not end as NULL here: the substation is stored under station 1,
        // and its line and segment follow.
        QTest::newRow("K3 substations without a station go to station 1")
            << K3 << "" << k3Network << "0 1 0 1 0 0 0 0 1" << "" << k3Check << "1:К3 линия:К3 участок";
        // The same text without a station 1 to fall back on. The substation is refused, and the
        // line and the segment go with it, three missed elements in all.
        QTest::newRow("K3 substations without a station, and no station 1")
            << K3 << "DELETE FROM STATION" << k3Network << "0 0 0 0 0 0 0 0 0" << "substations:50=;lines:60="
            << k3Check << "-";
        // Substation 999 is not in the file, so the id passes through as one of the database,
        // where no such row exists either.
        QTest::newRow("a line whose substation nothing holds")
            << K3 << ""
            << "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
               "<LINE><l_id>70</l_id><name>Без ПС</name><sbs_id>999</sbs_id><sbs_id_2>0</sbs_id_2>"
               "<vlt_id>5</vlt_id></LINE>"
            << "0 0 0 0 0 0 0 0 0" << "lines:70=" << "SELECT count(*) FROM LINE WHERE name = 'Без ПС'" << "0";
        // The file holds neither station. Id 1 exists in the database, so the first substation is
        // attached there; 999 does not, so the second is left out.
        QTest::newRow("parents the file does not carry")
            << K3 << ""
            << "<SUBSTATION><sbs_id>5</sbs_id><name>На станции 1</name><bs_id>1</bs_id></SUBSTATION>"
               "<SUBSTATION><sbs_id>6</sbs_id><name>На станции 999</name><bs_id>999</bs_id></SUBSTATION>"
            << "0 1 0 0 0 0 0 0 0" << "substations:6="
            << "SELECT string_agg(name || '@' || bs_id, ',') FROM SUBSTATION WHERE name LIKE 'На станции%'"
            << "На станции 1@1";
    }

    // Merges one row's text into a new scope and checks the lines, the missed elements, the id
    // maps and the stored rows.
    void edgeCases()
    {
        QFETCH(int, entry);
        QFETCH(QString, setup);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QFETCH(QString, maps);
        QFETCH(QString, check);
        QFETCH(QString, checked);

        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        for (const QString &sql : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            TestDb::run(sql);
        Exchange::Document doc;
        QVERIFY(doc.load(xml(body)));

        Merge::LinesSink sink;
        // Uses Merge::Run directly instead of runExchange(), since the id maps compared below are
        // members of the run and have to be readable after it.
        Merge::Run run(Entry(entry), doc, sink);
        run.setSelection(everything(doc));
        // The K3 entry takes calculations and so writes a tenth line; the exchange entry runs here
        // without them. Selection and calculations both have to be set before run().
        run.setCalculations(Entry(entry) == Entry::K3);
        QVERIFY2(run.run(), qPrintable(run.error()));
        // Below the steps' lines, what could not come over.
        // Every element that did not arrive is named with its reason.
        const QString long260 = QString(260, QChar(0x416)), long300 = QString(300, QChar(0x416));
        // The key is the row's tag, so renaming a row means renaming it here. A tag without an
        // entry gives an empty list, which makes the comparison below demand that nothing was
        // missed in that case.
        const QHash<QString, QStringList> notCarried = {
            {"empty numbers: not counted, and what hangs on them skipped",
             {"Не перенесено: тип провода «Пустой» (поле sal «» не является конечным числом)",
              "Не перенесено: участок «С пустой длиной» линии «Восточная-Западная 220 кВ» (поле length «» не "
              "является конечным числом)",
              "Не перенесено: участок «На пустом типе» линии «Восточная-Западная 220 кВ» (тип провода «Пустой»)",
              "Не перенесено записей: 3"}},
            {"a mark whose class is missing, and the wire types of that mark",
             {"Не перенесено: марка провода «Z» (не найден ее класс провода)",
              "Не перенесено: тип провода «На марке Z» (его марка или коэффициент не перенесены)",
              "Не перенесено записей: 2"}},
            {"a refused insert among new rows",
             {"Не перенесено: класс провода «" + long260
                  + "» (значение длиннее, чем вмещает столбец: value too long for type character varying(250))",
              "Не перенесено: марка провода «N» (не перенесен ее класс провода)", "Не перенесено записей: 2"}},
            {"not a finite number",
             {"Не перенесено: тип провода «Бесконечный» (поле sal «Infinity» не является конечным числом)",
              "Не перенесено: тип провода «Не число» (поле maxtempinlongtime «NaN» не является конечным числом)",
              "Не перенесено: тип провода «Минус не число» (поле sal «-nan» не является конечным числом)",
              "Не перенесено: тип провода «Не число 1» (поле maxtempinlongtime « nan(1)» не является конечным "
              "числом)",
              "Не перенесено записей: 4"}},
            {"a station that fails takes what hangs on it",
             {"Не перенесено: сеть «" + long300
                  + "» (значение длиннее, чем вмещает столбец: value too long for type character varying(256))",
              "Не перенесено: подстанция «Новая ПС» (не перенесена ее сеть)",
              "Не перенесено: линия «Новая линия» (не перенесена ее подстанция)",
              "Не перенесено: участок «Новый участок» линии «Новая линия» (не перенесена его линия)",
              "Не перенесено записей: 4"}},
            {"K3 substations without a station, and no station 1",
             {"Не перенесено: подстанция «К3 ПС» (не найдена ее сеть)",
              "Не перенесено: линия «К3 линия» (не перенесена ее подстанция)",
              "Не перенесено: участок «К3 участок» линии «К3 линия» (не перенесена его линия)",
              "Не перенесено записей: 3"}},
            {"parents the file does not carry",
             {"Не перенесено: подстанция «На станции 999» (не найдена ее сеть)", "Не перенесено записей: 1"}},
            {"a line whose substation nothing holds",
             {"Не перенесено: линия «Без ПС» (не найдена ее подстанция)", "Не перенесено записей: 1"}},
            {"a coefficient passed over, found by its value for a wire type",
             {"Не перенесено: коэффициент «0,77» (значение длиннее, чем вмещает столбец: value too long for type "
              "character varying(250))",
              "Не перенесено записей: 1"}},
            {"two wire types of one id, and a segment naming it",
             {"Не перенесено: тип провода «Первый» (поле sal «» не является конечным числом)",
              "Не перенесено: тип провода «Второй» (поле sal «» не является конечным числом)",
              "Не перенесено: участок «На повторе» линии «Восточная-Западная 220 кВ» (тип провода «Первый»)",
              "Не перенесено записей: 3"}},
            // One line for the type however often the file names it.
            {"the same wire type twice, and it cannot come",
             {"Не перенесено: тип провода «Дважды» (поле sal «abc» не является конечным числом)",
              "Не перенесено записей: 1"}},
        };
        // The missed elements begin after the step lines. A wrong offset would mix the TASK line
        // into them.
        const int steps = Entry(entry) == Entry::K3 ? 10 : 9;
        QCOMPARE(sink.lines.mid(steps), notCarried.value(QString::fromUtf8(QTest::currentDataTag())));
        // Reads the first nine lines; the tenth line of a K3 run is not compared here.
        QCOMPARE(counts(sink.lines, 0), expected);

        // The pointers lead into run, so this table must not outlive it. Segments and calculations
        // have no entry, and a row cannot check their ids.
        const QHash<QString, const Merge::IdMap *> byName = {
            {"stations", &run.stations}, {"substations", &run.substations}, {"voltages", &run.voltages},
            {"lines", &run.lines},       {"classes", &run.classes},         {"marks", &run.marks},
            {"coefficients", &run.coefficients}, {"wireTypes", &run.wireTypes}};
        // Declared outside the loop so that a pair without a name of its own goes on with the map
        // named before it.
        QString map;
        for (const QString &m : maps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString pair = m;
            if (m.contains(QLatin1Char(':'))) {
                map = m.section(QLatin1Char(':'), 0, 0);
                pair = m.section(QLatin1Char(':'), 1);
            }
            const QString fileId = pair.section(QLatin1Char('='), 0, 0), dbId = pair.section(QLatin1Char('='), 1);
            const Merge::IdMap *idMap = byName.value(map);
            // A misspelt map name in the data ends here with that name instead of a null pointer
            // being used below.
            QVERIFY2(idMap, qPrintable(map));
            // The absence of an entry has to be asked with contains(), because translate() gives
            // an unmapped id back as it is and would look like a result.
            if (dbId.isEmpty())
                QVERIFY2(!idMap->contains(fileId), qPrintable(m));
            else
                QCOMPARE(idMap->translate(fileId), dbId);
        }
        // Read after the run has ended, so this sees what the run left in the database.
        QCOMPARE(TestDb::scalar(check), checked);
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }

    // Shows what a selection narrows: the network and the voltage classes follow the chosen lines,
    // while the catalogue of the file comes whole.
    void exchangeScope()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(kSeedChoice)));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        // With these two classes gone, a class the merge takes over shows as an added row instead
        // of being found.
        TestDb::run(QStringLiteral("DELETE FROM VOLTAGE WHERE vlt_id IN (4, 5)"));

        // "Восточная" with "Восточная-Западная 220 кВ" alone, of its three lines.
        Merge::LinesSink sink;
        QString err;
        // The four lists are station ids, station names, substation ids and line ids. The third
        // argument leaves the calculations out.
        QVERIFY(Merge::runExchange(doc, Merge::Selection{{"1"}, {kSeedStation}, {"3"}, {"4"}}, false, sink, nullptr,
                                   &err));
        // One voltage class is added, the 220 of the chosen line; 110 is named by lines that were
        // not chosen. The line brings its three segments.
        QCOMPARE(sink.lines, exchangeLines({1, 1, 1, 1, 0, 0, 0, 0, 3}));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT name FROM VOLTAGE WHERE name IN ('110', '220')")),
                 QStringList({"220"}));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT name FROM LINE")), QStringList({"Восточная-Западная 220 кВ"}));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT")), QStringLiteral("3"));

        // Nothing ticked: no network row, the whole catalogue of the file.
        Exchange::Document catalogueOnly;
        // Every parent in this document is itself in the document, and the segment names wire type
        // 70. The expected counts thus show what an empty selection leaves out.
        QVERIFY(catalogueOnly.load(xml(
            "<STATION><id>1</id><name>Новая сеть</name></STATION>"
            "<SUBSTATION><sbs_id>3</sbs_id><name>Новая ПС</name><bs_id>1</bs_id></SUBSTATION>"
            "<VOLTAGE><vlt_id>4</vlt_id><name>110</name><description>-</description></VOLTAGE>"
            "<LINE><l_id>9</l_id><name>Новая</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>4</vlt_id></LINE>"
            "<LINESEGMENT><l_s_id>1</l_s_id><name>Новый</name><l_id>9</l_id><length>1</length><p_count>1</p_count>"
            "<t_w_id>70</t_w_id></LINESEGMENT>"
            "<CLASSWIRES><id>1</id><name>Новый класс</name></CLASSWIRES>"
            "<MARKWIRES><mk_w_id>1</mk_w_id><name>НМ</name><description>-</description><c_w_id>1</c_w_id></MARKWIRES>"
            "<BETA_TABLE><id>1</id><name>1</name><val>0,5</val></BETA_TABLE>"
            "<TYPEWIRES><t_w_id>70</t_w_id><name>НТ</name><mk_w_id>1</mk_w_id><sal>1</sal><sst>1</sst><mal>1</mal>"
            "<mst>1</mst><dpr>1</dpr><r20>1</r20><b>1</b><dst>1</dst><maxtempinlongtime>90</maxtempinlongtime>"
            "</TYPEWIRES>")));
        Merge::LinesSink none;
        QVERIFY(Merge::runExchange(catalogueOnly, Merge::Selection(), false, none, nullptr, &err));
        // Steps 1 to 4 and 9 add nothing, the voltage class included, as it comes with its lines.
        // The class, mark, coefficient and wire type steps add one row each.
        QCOMPARE(none.lines, exchangeLines({0, 0, 0, 0, 1, 1, 1, 1, 0}));
        // Follows the new wire type to its mark, class and coefficient. The coefficient's class
        // list was "1" in the file; the condition demands that it now holds the database id of the
        // new class.
        QCOMPARE(TestDb::scalar(QStringLiteral(
                     "SELECT t.name || ':' || m.name || ':' || c.name || ':' || b.val || ':' || b.name "
                     "FROM TYPEWIRES_USER t JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id "
                     "JOIN classwires c ON c.id = m.c_w_id JOIN beta_table b ON b.id = t.b "
                     "WHERE b.name = c.id::text")),
                 QStringLiteral("НТ:НМ:Новый класс:0,5:") + TestDb::scalar("SELECT id FROM classwires WHERE name = 'Новый класс'"));
        // The one station is that of the first merge, so the document's own station did not come.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM STATION")), QStringLiteral("1"));
    }

    // NULL cells of nullable numeric columns travel as empty texts and come
    // back as NULL; a second run finds every row.
    void nullCellsComeBack()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The rows are made from the parent down, as each insert looks up the id of the one
        // before: mark, wire type, line, segment.
        TestDb::run(QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('Без класса', NULL, NULL)"));
        TestDb::run(QStringLiteral(
            "INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, r20, b, dst, maxtempinlongtime) "
            "SELECT 'Без предела', mk_w_id, 95, 0, 260, 0, 1.26, 0.3, 2, NULL, NULL FROM MARKWIRES "
            "WHERE name = 'Без класса'"));
        TestDb::run(QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ('Без напряжения', 2, 0, NULL)"));
        // 1001 is the wire type made above: id 1 in TYPEWIRES_USER plus the 1000 by which user
        // types are named elsewhere.
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                   "SELECT 'Участок', l_id, 2.25, 1, 1001 FROM LINE WHERE name = 'Без напряжения'"));
        const QString lineId = TestDb::scalar(QStringLiteral("SELECT l_id FROM LINE WHERE name = 'Без напряжения'"));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(LineExport::Choice{{"1"}, {"2"}, {lineId}, false})));
        // The join repeats the offset of 1000 between a user type's id and the id a segment
        // stores. The nullable columns are coalesced, since one NULL would turn the whole text
        // into NULL.
        const QString rows = QStringLiteral(
            "SELECT l.name || ':' || coalesce(l.vlt_id::text, 'NULL') || ':' || g.name || ':' || t.name || ':' "
            "|| coalesce(t.dst::text, 'NULL') || ':' || coalesce(t.maxtempinlongtime::text, 'NULL') || ':' "
            "|| m.name || ':' || coalesce(m.c_w_id::text, 'NULL') FROM LINE l "
            "JOIN LINESEGMENT g ON g.l_id = l.l_id JOIN TYPEWIRES_USER t ON t.t_w_id + 1000 = g.t_w_id "
            "JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id");
        const QString before = TestDb::scalar(rows);
        QCOMPARE(before, QStringLiteral("Без напряжения:NULL:Участок:Без предела:NULL:NULL:Без класса:NULL"));

        // Takes away the line, the wire type and the mark, so the merge has to build them from the
        // file. The expected counts show one of each, and one segment.
        TestDb::run(QStringLiteral("DELETE FROM LINE WHERE name = 'Без напряжения'"));
        TestDb::run(QStringLiteral("DELETE FROM TYPEWIRES_USER"));
        TestDb::run(QStringLiteral("DELETE FROM MARKWIRES WHERE name = 'Без класса'"));
        Merge::LinesSink sink;
        QString err;
        QVERIFY(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err));
        QCOMPARE(sink.lines, exchangeLines({0, 0, 0, 1, 0, 1, 0, 1, 1}));
        // Equal texts show that the NULLs came back as NULL and that the links between the new
        // rows hold, as the query finds them by join.
        QCOMPARE(TestDb::scalar(rows), before);
        // The rows just made contain NULLs. With a plain = a lookup would miss them, since NULL =
        // NULL is not true in SQL, and this run would add them again.
        QVERIFY(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err));
        QCOMPARE(sink.lines.mid(0, 9), exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // At extra_float_digits 0 the server writes 0.1 + 0.2 as "0.3", another
    // double: read that way, the run's copy of the segments would miss the
    // one the file carries and insert it a second time.
    void segmentsAreFoundWhateverTheSessionsFloatDigits()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString segment = TestDb::scalar(QStringLiteral("SELECT min(l_s_id) FROM LINESEGMENT"));
        // The sum is 0.30000000000000004 as a double, which needs 17 digits to be told from 0.3.
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET length = 0.1::float8 + 0.2::float8 WHERE l_s_id = $1::int"),
                    {segment});
        // unnest turns the ids of the segment's station, substation and line into three rows of
        // one column, read below by position.
        const QStringList ids = TestDb::column(
            QStringLiteral("SELECT unnest(ARRAY[s.bs_id, s.sbs_id, l.l_id])::text FROM LINESEGMENT g "
                           "JOIN LINE l ON l.l_id = g.l_id JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                           "WHERE g.l_s_id = $1::int"),
            {segment});
        QCOMPARE(ids.size(), 3);
        Exchange::Document doc;
        QVERIFY(doc.load(exported(LineExport::Choice{{ids.at(0)}, {ids.at(1)}, {ids.at(2)}, false})));
        const QString before = network();

        // Set after the export, so the file has the full digits and the merge alone works in a
        // session that would shorten them.
        TestDb::run(QStringLiteral("SET extra_float_digits = 0"));
        Merge::LinesSink sink;
        QString err;
        QVERIFY2(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err), qPrintable(err));
        QCOMPARE(sink.lines, exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // network() writes the length as text, so the setting has to be raised again before its
        // result can equal the text taken earlier.
        TestDb::run(QStringLiteral("SET extra_float_digits = 1"));
        QCOMPARE(network(), before);
    }

    // Takes one document and one sink through a missing, a broken and a good file, so what a run
    // leaves in them would show in the next one.
    void k3File()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        const QString opening = QStringLiteral("Открытие файла экспорта...");
        Exchange::Document doc;
        Merge::LinesSink sink;
        sink.lines << QStringLiteral("строка прошлого запуска");
        QString err;

        // A file that cannot be opened is no failed run: the call returns true, and the list tells
        // of it. The line of an earlier run is gone, because the K3 run starts its list anew,
        // while runExchange() puts its lines above the old ones.
        QVERIFY(Merge::runK3File(dir.file("missing.xmlk3"), doc, sink, nullptr, &err));
        QCOMPARE(sink.lines, QStringList({opening + "Ошибка"}));

        QFile bad(dir.file("bad.xmlk3"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("<NewDataSet><STATION>");
        bad.close();
        Merge::ParseError parse;
        QVERIFY(Merge::runK3File(bad.fileName(), doc, sink, nullptr, &err, &parse));
        QCOMPARE(sink.lines, QStringList({opening + "Ошибка"}));
        QVERIFY(parse.failed);
        QVERIFY(!parse.message.isEmpty());
        QCOMPARE(parse.line, 1);

        QFile good(dir.file("good.xmlk3"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(xml("<SUBSTATION><sbs_id>50</sbs_id><name>К3 ПС</name><bs_id></bs_id></SUBSTATION>"));
        good.close();
        SeenStep calculations;
        QVERIFY(Merge::runK3File(good.fileName(), doc, sink, &calculations, &err, &parse));
        // The same ParseError was filled by the broken file, so a good run has to reset it.
        QVERIFY(!parse.failed);
        // The opening line comes first, then ten steps. The 3 of the last one is what SeenStep
        // returned.
        QCOMPARE(sink.lines, QStringList({opening + "OK"}) + exchangeLines({0, 1, 0, 0, 0, 0, 0, 0, 0, 3}));
        // The document belongs to the caller and holds the file's rows after the run.
        QCOMPARE(doc.rows(Exchange::substation()).size(), 1);
        // Twice: found the second time.
        QVERIFY(Merge::runK3File(good.fileName(), doc, sink, nullptr, &err));
        // Without a calculation step the TASK line is still written, with 0. The list holds this
        // run alone.
        QCOMPARE(sink.lines, QStringList({opening + "OK"}) + exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    void calculationStepHook()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(kSeedChoice)));
        SeenStep step;
        Merge::LinesSink sink;
        QString err;
        QVERIFY(Merge::runExchange(doc, everything(doc), true, sink, &step, &err));
        // Nothing was deleted before, so the nine steps find their rows and add none; the tenth
        // count is the step's own.
        QCOMPARE(sink.lines, exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
        QCOMPARE(step.lineEntries, 4);
        QCOMPARE(step.ticked, QStringList({"4", "5", "6", "12"}));
        // Unticked box: nine lines, the step never asked.
        SeenStep unused;
        QVERIFY(Merge::runExchange(doc, everything(doc), false, sink, &unused, &err));
        // Ten lines of the first run and nine of the second. The second run neither wrote a TASK
        // line nor called its step.
        QCOMPARE(sink.lines.size(), 19);
        QCOMPARE(unused.lineEntries, -1);
    }

    // The run's copies of the tables compare a file's text as the lookup
    // statement does: equal on the server, equal in the copy; a text the
    // server reads otherwise (or refuses) is left to the server.
    void keysCompareAsTheServerDoes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("cast");
        QTest::addColumn<QStringList>("texts");
        // Spellings of one value ("12.5", "1.25e1", "00012.5000"), values at the ends of the
        // double range, and texts that are no plain number. The three long forms of 0.1 are the
        // same double, so their keys must agree.
        const QStringList numbers = {"12.5", "12.50", "+12.5", "1.25e1", "125E-1", ".5", "0.5", "5.", "5", "-0",
                                     "0", "0.0", "1e-320", "4.9e-324", "1e99", "1.7976931348623157e308",
                                     "0.1", "0.10000000000000001", "0.1000000000000000055511151231257827", "1e-400",
                                     " 5", "5 ", "0x10", "inf", "NaN", "1,5", "", "1e400", "00012.5000"};
        QTest::newRow("float8") << int(Merge::KeyType::Float) << "float8" << numbers;
        QTest::newRow("nullable float8") << int(Merge::KeyType::NullableFloat) << "float8" << numbers;
        // 2147483647 and -2147483648 are the ends of a 32-bit int, and the texts one beyond them
        // do not fit. "007", "+7" and "7" are one value.
        const QStringList integers = {"7", "007", "+7", "-0", "0", "2147483647", "2147483648", "-2147483648",
                                      "-2147483649", " 7", "7.0", "", "1e1"};
        QTest::newRow("int") << int(Merge::KeyType::Int) << "int" << integers;
        QTest::newRow("nullable int") << int(Merge::KeyType::NullableInt) << "int" << integers;
        // The column keeps three decimals, so ".5" and ".500" are one time, while ".1234" and
        // ".1235" have a digit the server rounds away. 30 February is a text of the right form
        // without a date behind it.
        QTest::newRow("timestamp(3)")
            << int(Merge::KeyType::Time) << "timestamp(3)"
            << QStringList({"2024-01-15 10:30:00", "2024-01-15T10:30:00", "2024-01-15 10:30:00.000",
                            "2024-01-15 10:30:00.5", "2024-01-15 10:30:00.500", "2024-01-15 10:30:00.1234",
                            "2024-01-15 10:30:00.1235", "2024-02-30 10:30:00", "2024-01-15 24:00:00",
                            "15.01.2024 10:30", "2024-01-15", "0999-01-15 10:30:00", ""});
        // Texts compare exactly: "a", "a " and "A" are three values.
        QTest::newRow("text") << int(Merge::KeyType::Text) << "text"
                              << QStringList({"a", "a ", "A", "", "Ё", "Ё"});
    }

    // Pairs the texts of a type with one another and compares the server's verdict with that of
    // the keys.
    void keysCompareAsTheServerDoes()
    {
        QFETCH(int, type);
        QFETCH(QString, cast);
        QFETCH(QStringList, texts);
        // Opened without TestDb::Built: the statements below cast bound values and read no table.
        TestDb::Scope db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto keyType = Merge::KeyType(type);
        const bool nullable = keyType == Merge::KeyType::NullableFloat || keyType == Merge::KeyType::NullableInt;
        // An empty text of a nullable column stands for NULL, as it does in an exchange file.
        const auto bound = [&](const QString &t) { return nullable && t.isEmpty() ? QString() : t; };
        for (const QString &a : texts) {
            QString ka;
            // False means that the copy does not vouch for this text and leaves the question to
            // the server.
            const bool sureA = Merge::canonicalValue(keyType, a, &ka);
            // What the server makes of the text alone: refused, or read.
            pg_result *res = nullptr;
            const int read = DataBase.Read(QStringLiteral("SELECT ($1::%1)::text").arg(cast), {bound(a)}, res);
            // A text the server refuses must not get a key. The reverse is not demanded: the copy
            // may decline a text that the server would read.
            const bool refused = read < 0 || !res || PQresultStatus(res) != PGRES_TUPLES_OK;
            CDataBase::Clear(res);
            if (refused)
                QVERIFY2(!sureA, qPrintable(QStringLiteral("%1 is refused by the server").arg(a)));
            // A row holding the value reads into the copy under the same key.
            if (sureA) {
                // The other way into the copy: canonicalSql() selects a stored value and
                // canonicalStored() makes its key. It has to equal the key made from the file's
                // text, or a stored row would not be found.
                const QString stored = TestDb::scalar(
                    QStringLiteral("SELECT %1 FROM (SELECT $1::%2 AS v) t")
                        .arg(Merge::canonicalSql({QStringLiteral("v"), keyType}), cast),
                    {bound(a)});
                QCOMPARE(Merge::canonicalStored(keyType, stored), ka);
            }
            for (const QString &b : texts) {
                QString kb;
                if (!sureA || !Merge::canonicalValue(keyType, b, &kb))
                    continue;
                // In nullable columns two NULLs have to count as equal, which = does not say.
                const QString op = nullable ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("=");
                const QString equal = TestDb::scalar(
                    QStringLiteral("SELECT ($1::%1 %2 $2::%1)::text").arg(cast, op), {bound(a), bound(b)});
                // Checked in both directions. Keys that differ for equal values would insert a row
                // twice; keys that agree for different values would take a new row for a stored
                // one.
                QVERIFY2((equal == QLatin1String("true")) == (ka == kb),
                         qPrintable(QStringLiteral("%1 / %2: server %3").arg(a, b, equal)));
            }
        }
    }

    void checkStringData()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, r20, b) "
                                   "VALUES ('x'' OR ''1''=''1', 3, 1, 1, 1, 1, 1, 1, 1)"));
        // The doubled quotes of the insert stand for single ones, so the stored name is the very
        // text asked for here. It is found as data; "x" alone is not.
        QCOMPARE(Merge::CheckStringData("TYPEWIRES_USER", "name", "x' OR '1'='1"), 1);
        QCOMPARE(Merge::CheckStringData("TYPEWIRES_USER", "name", "x"), 0);
        // This table holds the name, and the last call's column holds the value 1, yet both
        // answers are 0: the function does not answer for this table or that column.
        QCOMPARE(Merge::CheckStringData("TYPEWIRES", "name", "АС-300/48"), 0);
        QCOMPARE(Merge::CheckStringData("TYPEWIRES_USER WHERE 1=1 --", "name", "x"), 0);
        QCOMPARE(Merge::CheckStringData("TYPEWIRES_USER", "sal", "1"), 0);
    }

    // A connection ended after the line step: nothing of the run stays,
    // neither in the database nor in the list, and the user reads why.
    void connectionLostAfterTheLineStep()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(kSeedChoice)));
        // Without the network the steps before the classes insert rows, so there is something to
        // undo when the connection ends.
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        // The class step's first lookup ends this session.
        TestDb::run(QStringLiteral("ALTER TABLE classwires RENAME TO classwires_kept"));
        // Ends the session that calls it. The view below calls it in its condition, and the class
        // step is the first to read classwires, after the station, substation, voltage and line
        // steps.
        TestDb::run(QStringLiteral("CREATE FUNCTION end_my_session() RETURNS boolean LANGUAGE sql "
                                   "AS 'SELECT pg_terminate_backend(pg_backend_pid())'"));
        TestDb::run(QStringLiteral("CREATE VIEW classwires AS SELECT * FROM classwires_kept WHERE end_my_session()"));

        QTreeWidget tree;
        seedTree(tree);
        const Merge::Selection chosen = MergeView::selection(&tree);
        QCOMPARE(chosen.stations, QStringList({"1"}));
        QCOMPARE(chosen.stationNames, QStringList({kSeedStation}));
        QCOMPARE(chosen.substations, QStringList({"2", "3"}));
        QCOMPARE(chosen.lines, QStringList({"12", "4", "5", "6"}));

        QListWidget list;
        list.addItem(QStringLiteral("строка прошлого запуска"));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        // The import reports the lost connection as a failure, and the checks below show that the
        // old line of the list was kept.
        QVERIFY(!MergeView::importExchange(nullptr, &list, doc, &tree, false));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.item(0)->text(), QStringLiteral("строка прошлого запуска"));
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
        // The server's words after the Russian ones that say what happened.
        QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Нет соединения с базой данных: "))
                     && boxes.first().text.contains(QStringLiteral("terminat")),
                 qPrintable(boxes.first().text));
        // The connection counts as closed and no transaction as open, so the Open() below starts
        // from a clean state.
        QCOMPARE(DataBase.IsOpen(), 0);
        QCOMPARE(DataBase.TransactionDepth(), 0);

        QString err;
        // Opens the same database again; 0 means success. Only a new session can show what the
        // ended one left behind.
        QCOMPARE(DataBase.Open(TestDb::host(), db.name(), TestDb::user(), QString(), TestDb::port(), err), 0);
        // The sum of three counts is 0 only if the stations, substations and lines are all gone,
        // so the inserts of the earlier steps were rolled back.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT (SELECT count(*) FROM STATION) + (SELECT count(*) FROM "
                                               "SUBSTATION) + (SELECT count(*) FROM LINE)")),
                 QStringLiteral("0"));
    }

    // Another session holds a table the run needs: the first statement the
    // server gives up for the lock stops the run (a lookup, its retry and
    // the insert of every element would each wait as long again: the run
    // waits once), nothing of the file stays, and the user reads once that
    // the data are busy. The tables: one the run reads into memory first
    // (a refused read of it must not leave the lookups to ask the server
    // again), one it only asks about element by element, after the
    // network's rows went in.
    void lockedTableStopsTheWholeRun_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("lines, read at once") << "LINE";
        QTest::newRow("wire classes, asked element by element") << "classwires";
    }

    void lockedTableStopsTheWholeRun()
    {
        QFETCH(QString, table);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(kSeedChoice)));
        // A document without wire classes would not make the run touch classwires, and the second
        // case would wait for nothing.
        QVERIFY(doc.count(Exchange::classWires()) > 0);
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        TestDb::run(QStringLiteral("INSERT INTO classwires (name) VALUES ('Класс, что держат')"));
        // The counts of five tables in one text: a single row left behind in one of them changes
        // it.
        const QString everyRow = QStringLiteral(
            "SELECT (SELECT count(*) FROM STATION) || '/' || (SELECT count(*) FROM SUBSTATION) || '/' || "
            "(SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || "
            "(SELECT count(*) FROM classwires)");
        const QString before = TestDb::scalar(everyRow);
        QTreeWidget tree;
        seedTree(tree);
        QListWidget list;
        list.addItem(QStringLiteral("строка прошлого запуска"));
        // The server gives a wait for the lock up after 1 s of this bound;
        // a wait shown only past most of that is one for the lock.
        TestDb::AnswerBound lowered(4);
        QCOMPARE(DataBase.lockTimeoutMs(), 1000);
        TestDb::LongWaits waits(800);
        {
            // Lives as long as the inner block. The reads after the block rely on the lock being
            // gone, as they touch the same tables.
            TestDb::TableLock lock(db.name(), table);
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
            CRecordingUi ui;
            ui.setLenient(QMessageBox::Ok);
            const bool merged = MergeView::importExchange(nullptr, &list, doc, &tree, false);
            // One long wait: after the first refusal the run did not ask for the table again.
            QCOMPARE(waits.count(), 1);
            const QList<CRecordingUi::Call> boxes = ui.boxes();
            QVERIFY2(boxes.size() == 1, qPrintable(ui.report()));
            QCOMPARE(boxes.first().text, CDataBase::busyText());
            QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
            QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
            QVERIFY(!merged);
            QCOMPARE(list.count(), 1);
            QCOMPARE(list.item(0)->text(), QStringLiteral("строка прошлого запуска"));
            QCOMPARE(DataBase.TransactionDepth(), 0);
        }
        // Compared after the lock was released, since the count itself reads the locked table.
        QCOMPARE(TestDb::scalar(everyRow), before);

        // Once the other session let go, the same merge goes through.
        CRecordingUi ui;
        // The expected box has to be announced before the call that shows it.
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        QVERIFY(MergeView::importExchange(nullptr, &list, doc, &tree, false));
        KALIMAR_VERIFY_UI(ui);
        // The newest run stands on top, so the first item is the station line of this merge, with
        // one station added.
        QCOMPARE(list.item(0)->text(), line(1, 1));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINE")), QStringLiteral("4"));
    }

    // A merge and an export of lines may rightly take longer than the
    // usual answer bound: a statement of theirs that runs past it (the read
    // of the networks, made slow) is waited for, not given up.
    void longWorkOutlastsTheUsualBound_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::newRow("merge") << true;
        QTest::newRow("export of lines") << false;
    }

    void longWorkOutlastsTheUsualBound()
    {
        QFETCH(bool, merge);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        // Exported and loaded before the bound is lowered and the view exists, so the slow read
        // falls into the work under test.
        QVERIFY(doc.load(exported(kSeedChoice)));
        TestDb::AnswerBound lowered(1);
        TestDb::run(QStringLiteral("ALTER TABLE STATION RENAME TO slow_rows"));
        // The view sleeps 1.5 s when it is read, longer than the lowered bound. Nothing was
        // deleted, so the merge finds its station and has no insert to send to the view.
        TestDb::run(QStringLiteral("CREATE VIEW STATION AS SELECT r.* FROM slow_rows r, pg_sleep(1.5) s"));
        const int statementMs = DataBase.statementTimeoutMs();
        // Guards the test itself: with a bound of 1500 ms or more the slow read would pass without
        // the longer allowance, and the test would show nothing.
        QVERIFY(statementMs < 1500);
        QString err;
        if (merge) {
            Merge::LinesSink sink;
            QVERIFY2(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err), qPrintable(err));
            QCOMPARE(sink.lines, exchangeLines({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        } else {
            QBuffer buffer;
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY2(LineExport::write(&buffer, kSeedChoice, &err), qPrintable(err));
            Exchange::Document written;
            QVERIFY(written.load(buffer.data()));
            // The one station proves that the slow read delivered its row, not just that the
            // export reported success.
            QCOMPARE(written.count(Exchange::station()), 1);
        }
        // The usual bound is back for what follows.
        QCOMPARE(DataBase.statementTimeoutMs(), statementMs);
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }

    // The same run without the failure: lines and the success box.
    void importShowsItsEnd()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Exchange::Document doc;
        QVERIFY(doc.load(exported(kSeedChoice)));
        QTreeWidget tree;
        // The tree has no items, so nothing is ticked and the run has no network to bring; the
        // nine step lines and the success box come all the same.
        tree.setColumnCount(2);
        QListWidget list;
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        QVERIFY(MergeView::importExchange(nullptr, &list, doc, &tree, false));
        QCOMPARE(list.count(), 9);
        // Items count from 0 and steps from 1, so item 7 is step 8, the wire types.
        QCOMPARE(list.item(7)->text(), line(8, 0));
        KALIMAR_VERIFY_UI(ui);

        // The K3 import shows no box.
        TempWorkDir dir;
        QListWidget k3List;
        // The missing file is told by the outcome and by one line in the list.
        QCOMPARE(MergeView::importK3(nullptr, &k3List, dir.file("none.xmlk3"), doc, nullptr),
                 MergeView::K3Outcome::Refused);
        QCOMPARE(k3List.count(), 1);
        // Asked a second time after the K3 import: a box from it would be one more than was
        // expected.
        KALIMAR_VERIFY_UI(ui);
    }

    void refusedCommitStopsTheRun()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TestDb::run(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$BEGIN RAISE EXCEPTION 'refused at commit'; END$$"));
        // A deferred constraint trigger fires at the commit and not at the insert. Each step of
        // the run thus succeeds, and the refusal comes at the last moment.
        TestDb::run(QStringLiteral("CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT ON STATION "
                                   "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse()"));
        Exchange::Document doc;
        QVERIFY(doc.load(xml("<STATION><id>5</id><name>Новая сеть</name></STATION>"
                             "<CLASSWIRES><id>8</id><name>Новый класс</name></CLASSWIRES>")));
        Merge::LinesSink sink;
        sink.lines << QStringLiteral("строка прошлого запуска");
        QString err;
        QVERIFY(!Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err));
        QVERIFY2(err.contains(QStringLiteral("refused at commit")), qPrintable(err));
        // The step lines are taken back with the rows: the list shows what it held before the run.
        QCOMPARE(sink.lines, QStringList({"строка прошлого запуска"}));
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // Five is the number of classes in the seed. The new class had no trouble of its own, but
        // it went with the transaction.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM classwires")), QStringLiteral("5"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM STATION")), QStringLiteral("1"));
    }

    void tenThousandElements()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        Exchange::Writer w(&buffer);
        using Exchange::Row;
        int elements = 0;
        // Writes one element and counts it, so that the segment loop below can fill up to a fixed
        // total.
        auto put = [&](const Exchange::RowKind &kind, const QStringList &values) {
            w.write(Row(kind, values));
            ++elements;
        };
        put(Exchange::station(), {"1", "Сеть нагрузки"});
        for (int s = 1; s <= 10; ++s)
            put(Exchange::substation(), {QString::number(s), QStringLiteral("ПС %1").arg(s), "1"});
        for (int v = 1; v <= 5; ++v)
            put(Exchange::voltage(), {QString::number(v), QStringLiteral("%1 кВ").arg(v * 100), "-"});
        for (int l = 1; l <= 100; ++l)
            put(Exchange::line(), {QString::number(l), QStringLiteral("Линия %1").arg(l), QString::number((l - 1) / 10 + 1),
                                   "0", QString::number(l % 5 + 1)});
        for (int c = 1; c <= 5; ++c)
            put(Exchange::classWires(), {QString::number(c), QStringLiteral("Класс %1").arg(c)});
        for (int m = 1; m <= 10; ++m)
            put(Exchange::markWires(), {QString::number(m), QStringLiteral("Марка %1").arg(m), "-", QString::number(m % 5 + 1)});
        // Gives "0,0011" to "0,0014". The four are expected as added rows, so the seed must not
        // hold these values.
        for (int b = 1; b <= 4; ++b)
            put(Exchange::betaTable(), {QString::number(b), QString::number(b), QStringLiteral("0,00%1").arg(b + 10)});
        // Type 1 gets mark 2 and coefficient 2; the remainders keep the ids within the 10 marks
        // and 4 coefficients written above.
        for (int t = 1; t <= 200; ++t)
            put(Exchange::typeWires(), {QString::number(t), QStringLiteral("Провод %1").arg(t), QString::number(t % 10 + 1),
                                        QString::number(t), "0", "500", "0", "2.5", "0.1", QString::number(t % 4 + 1),
                                        "0", "90"});
        // 335 elements are written before this, so the loop adds 9665 segments. The number in the
        // name makes each one different; without it equal segments would be found and not counted.
        for (int g = 1; elements < 10000; ++g)
            put(Exchange::lineSegment(), {QString::number(g), QStringLiteral("Участок %1").arg(g),
                                          QString::number(g % 100 + 1), QString::number(g % 50 + 0.5), "1",
                                          QString::number(g % 200 + 1)});
        // Closes the document; the buffer is read only after this.
        QVERIFY(w.finish());
        Exchange::Document doc;
        QVERIFY(doc.load(buffer.data()));

        Merge::LinesSink sink;
        QString err;
        QElapsedTimer timer;
        // Started after loading, so the time is that of the merge alone. It is printed and not
        // checked against a limit.
        timer.start();
        QVERIFY2(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err), qPrintable(err));
        const qint64 ms = timer.elapsed();
        // 1 + 10 + 5 + 100 + 5 + 10 + 4 + 200 makes the 335 elements that are not segments.
        QCOMPARE(sink.lines, exchangeLines({1, 10, 5, 100, 5, 10, 4, 200, 10000 - 335}));
        qInfo("merge of %d elements: %lld ms", elements, ms);
    }

    // The count of a reason's rest as the list words it.
    void countedWords_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << qint64(1) << "участок" << "1 участок";
        QTest::newRow("2") << qint64(2) << "участок" << "2 участка";
        QTest::newRow("4") << qint64(4) << "участок" << "4 участка";
        QTest::newRow("5") << qint64(5) << "участок" << "5 участков";
        // Russian chooses the word by the last digit, 1 or 2 to 4, except when the last two digits
        // are 11 to 14. So 11 and 111 take the form of 5, while 21 and 22 go with 1 and 2.
        QTest::newRow("11") << qint64(11) << "участок" << "11 участков";
        QTest::newRow("12") << qint64(12) << "участок" << "12 участков";
        QTest::newRow("14") << qint64(14) << "участок" << "14 участков";
        QTest::newRow("21") << qint64(21) << "участок" << "21 участок";
        QTest::newRow("22") << qint64(22) << "участок" << "22 участка";
        QTest::newRow("111") << qint64(111) << "участок" << "111 участков";
        // Thousands are set apart in groups of three digits.
        QTest::newRow("1000") << qint64(1000) << "участок" << "1 000 участков";
        QTest::newRow("4 999 000") << qint64(4999000) << "участок" << "4 999 000 участков";
        QTest::newRow("a network") << qint64(3) << "сеть" << "3 сети";
        // The count shortens this kind to its first word, while a wire type and a wire mark keep
        // both words.
        QTest::newRow("a calculation") << qint64(25) << "расчет линии" << "25 расчетов";
        QTest::newRow("a wire type") << qint64(101) << "тип провода" << "101 тип провода";
        QTest::newRow("a mark") << qint64(7) << "марка провода" << "7 марок провода";
        // An unknown kind is counted under the general word for a record, in the form the number
        // asks for.
        QTest::newRow("a kind the list does not know") << qint64(2) << "нечто" << "2 записи";
    }

    void countedWords()
    {
        QFETCH(qint64, n);
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QCOMPARE(Merge::MissedList::counted(n, kind), words);
    }

    // The list's bounds without a database: a full list starts no reason
    // more, and what a batch run again set back leaves the list as it was.
    void missedListBoundsAndUndo()
    {
        Merge::MissedList list;
        // As many reasons as fill the list, when each shows its full number of lines.
        const int reasons = Merge::MissedList::kShownInAll / Merge::MissedList::kShownPerReason;
        // The inner loop runs to and including the bound, so each reason gets one element more
        // than it may show and needs a count line of 1.
        for (int r = 0; r < reasons; ++r)
            for (int i = 0; i <= Merge::MissedList::kShownPerReason; ++i)
                list.add(QStringLiteral("участок «%1-%2» линии «Л»").arg(r).arg(i), QStringLiteral("причина %1").arg(r));
        // No lines are left for a new reason. The element still counts, under "other reasons" at
        // the end of the list.
        list.add(QStringLiteral("линия «Новая»"), QStringLiteral("причина новая"));
        list.add(QStringLiteral("участок «0-0» линии «Л»"), QStringLiteral("причина 0")); // told again
        const QStringList full = list.lines();
        const int count = list.count();
        // One more than the bound for each reason, plus the line of the new reason. The repeated
        // segment adds nothing.
        QCOMPARE(count, reasons * (Merge::MissedList::kShownPerReason + 1) + 1);
        // The shown elements, one count line for each reason and the closing line for the other
        // reasons.
        QCOMPARE(full.size(), Merge::MissedList::kShownInAll + reasons + 1);
        QCOMPARE(full.at(0), QStringLiteral("Не перенесено: участок «0-0» линии «Л» (причина 0)"));
        // The shown lines of the first reason take the places from 0 to kShownPerReason - 1, so
        // its count line follows at this index.
        QCOMPARE(full.at(Merge::MissedList::kShownPerReason), QStringLiteral("… и ещё 1 участок по той же причине"));
        QCOMPARE(full.last(), QStringLiteral("… и ещё 1 запись по другим причинам"));

        // A batch: a new reason would find the list full, an old one more,
        // a repeat; all of it set back.
        list.settle();
        list.add(QStringLiteral("линия «Ещё»"), QStringLiteral("причина ещё"));
        list.add(QStringLiteral("участок «0-9999» линии «Л»"), QStringLiteral("причина 0"));
        list.add(QStringLiteral("линия «Новая»"), QStringLiteral("причина новая"));
        // Two more and not three, since the last line was already told before the batch.
        QCOMPARE(list.count(), count + 2);
        // 0 undoes what came after settle() and leaves the settled part alone.
        list.truncate(0);
        QCOMPARE(list.count(), count);
        QCOMPARE(list.lines(), full);
        // Set back, a text may be told again and counts.
        list.add(QStringLiteral("участок «0-9999» линии «Л»"), QStringLiteral("причина 0"));
        // Would stay at count if the undone text were still remembered as told.
        QCOMPARE(list.count(), count + 1);

        // Below the bounds: a reason's first lines, then a new group made
        // and undone.
        Merge::MissedList small;
        small.add(QStringLiteral("сеть «А»"), QString());
        small.settle();
        small.add(QStringLiteral("подстанция «Б»"), QStringLiteral("не перенесена ее сеть"));
        small.truncate(0);
        // Told again after the undo, the line has to appear once, in a group made anew. The
        // element without a reason has no brackets after its name.
        small.add(QStringLiteral("подстанция «Б»"), QStringLiteral("не перенесена ее сеть"));
        QCOMPARE(small.lines(), QStringList({"Не перенесено: сеть «А»",
                                             "Не перенесено: подстанция «Б» (не перенесена ее сеть)"}));
    }

    // The rest of a reason is counted under its kind's own words, a kind of
    // two words («тип провода») too, and two kinds that share their first
    // word («класс напряжения», «класс провода») are two groups.
    void restCountNamesItsKind_data()
    {
        QTest::addColumn<QStringList>("kinds"); // elements told in this order, shown + more of each
        QTest::addColumn<int>("more");
        QTest::addColumn<QStringList>("rests"); // the count lines, in list order
        const QString why = QStringLiteral(" по той же причине");
        QTest::newRow("wire types") << QStringList{"тип провода"} << 2
                                    << QStringList{"… и ещё 2 типа провода" + why};
        QTest::newRow("voltage classes") << QStringList{"класс напряжения"} << 5
                                         << QStringList{"… и ещё 5 классов напряжения" + why};
        QTest::newRow("wire marks") << QStringList{"марка провода"} << 21
                                    << QStringList{"… и ещё 21 марка провода" + why};
        QTest::newRow("two kinds of one first word")
            << QStringList{"класс напряжения", "класс провода"} << 1
            << QStringList{"… и ещё 1 класс напряжения" + why, "… и ещё 1 класс провода" + why};
    }

    void restCountNamesItsKind()
    {
        QFETCH(QStringList, kinds);
        QFETCH(int, more);
        QFETCH(QStringList, rests);
        Merge::MissedList list;
        // Both kinds get the same reason, so only the kind can separate their groups.
        const QString why = QStringLiteral("не перенесен его класс");
        for (const QString &kind : kinds)
            for (int i = 0; i < Merge::MissedList::kShownPerReason + more; ++i)
                list.add(QStringLiteral("%1 «%2»").arg(kind).arg(i), why);
        const QStringList lines = list.lines();
        QStringList counts;
        // A line that does not begin this way is a count line.
        for (const QString &line : lines)
            if (!line.startsWith(QStringLiteral("Не перенесено: ")))
                counts << line;
        QCOMPARE(counts, rests);
        // Each count follows the last line shown of its own kind.
        QCOMPARE(lines.size(), kinds.size() * (Merge::MissedList::kShownPerReason + 1));
        for (int k = 0; k < kinds.size(); ++k) {
            // A group takes its shown lines and one count line. The first group thus ends at index
            // kShownPerReason, the second at twice that plus 1.
            const int last = (k + 1) * (Merge::MissedList::kShownPerReason + 1) - 1;
            QCOMPARE(lines.at(last - 1),
                     QStringLiteral("Не перенесено: %1 «%2» (%3)")
                         .arg(kinds.at(k))
                         .arg(Merge::MissedList::kShownPerReason - 1)
                         .arg(why));
            QCOMPARE(lines.at(last), rests.at(k));
        }
        // The total includes the elements that were only counted.
        QCOMPARE(list.count(), kinds.size() * (Merge::MissedList::kShownPerReason + more));
    }

    // Segments of a wire type that cannot come over (its mark's class is
    // nowhere), tens of thousands of them: the list names the first ones of
    // that reason and counts the rest, its memory does not grow by a line
    // per segment, and the count of what did not come stays exact. A
    // segment the file repeats counts once; a refused insert in the middle
    // runs its batch again without counting twice.
    void uncarriedElementsAreCountedNotListed()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const int segments = 50000;
        // Long names make each result line many times its segment's bytes.
        const QString lineName = QStringLiteral("Линия ") + QString(250, QChar(0x43B));
        const QString typeName = QStringLiteral("Провод ") + QString(240, QChar(0x43F));
        const QString tooLong(300, QChar(0x416));
        QString body = QStringLiteral(
                           "<STATION><id>1</id><name>Региональные электрические сети</name></STATION>"
                           "<SUBSTATION><sbs_id>3</sbs_id><name>Восточная</name><bs_id>1</bs_id></SUBSTATION>"
                           "<LINE><l_id>40</l_id><name>%1</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
                           "<vlt_id>5</vlt_id></LINE>"
                           "<MARKWIRES><mk_w_id>90</mk_w_id><name>Нигде</name><description>-</description>"
                           "<c_w_id>9999</c_w_id></MARKWIRES>"
                           "<TYPEWIRES><t_w_id>78</t_w_id><name>%2</name><mk_w_id>90</mk_w_id><sal>1</sal><sst>1</sst>"
                           "<mal>1</mal><mst>1</mst><dpr>1</dpr><r20>1</r20><b>2</b><dst>1</dst>"
                           "<maxtempinlongtime>90</maxtempinlongtime></TYPEWIRES>\n")
                           .arg(lineName, typeName);
        // The names are numbers for most segments, so the list can be checked by number. None
        // carries an l_s_id.
        const auto segment = [](const QString &name, const char *type) {
            return QStringLiteral("<LINESEGMENT><name>%1</name><l_id>40</l_id><length>1</length><p_count>1</p_count>"
                                  "<t_w_id>%2</t_w_id></LINESEGMENT>\n")
                .arg(name, QLatin1String(type));
        };
        for (int i = 1; i <= segments; ++i) {
            body += segment(QString::number(i), "78");
            // The first segment twice: the repeat must neither count nor take one of the shown
            // lines.
            if (i == 1)
                body += segment(QStringLiteral("1"), "78");
            // This one names a wire type that exists, so the length of its name is the sole reason
            // for its refusal.
            if (i == 1500)
                body += segment(tooLong, "1");
        }
        const QByteArray file = xml(body);
        Exchange::Document doc;
        QVERIFY(doc.load(file));

        // Reset after the document was loaded, so the peak measured is the growth during the
        // merge.
        QVERIFY(PeakRss::reset());
        const qint64 before = PeakRss::residentKilobytes();
        Merge::LinesSink sink;
        QString err;
        int notCarried = 0;
        QVERIFY2(Merge::runExchange(doc, everything(doc), false, sink, nullptr, &err, &notCarried), qPrintable(err));
        const qint64 grown = PeakRss::kilobytes() - before;
        // The bound is in kilobytes: four times the file plus 16 MB. A stored line for each
        // segment would hold the long line and type names 50000 times over.
        QVERIFY2(grown < (4 * file.size() + 16 * 1024 * 1024) / 1024,
                 qPrintable(QStringLiteral("%1 kB more for a file of %2 kB").arg(grown).arg(file.size() / 1024)));

        const int told = segments + 3; // the mark, the wire type, the segments and the refused one
        QCOMPARE(notCarried, told);
        const int shown = Merge::MissedList::kShownPerReason;
        // Nine steps, the mark and the wire type, the shown segments, their count line, the
        // refused segment and the total.
        QCOMPARE(sink.lines.size(), 9 + 2 + shown + 1 + 1 + 1);
        // Only the line is added. Its voltage class 5 is not in the file and is taken as an id of
        // the database.
        QCOMPARE(sink.lines.mid(0, 9), exchangeLines({0, 0, 0, 1, 0, 0, 0, 0, 0}));
        const QString typeWhy = QStringLiteral(" линии «%1» (тип провода «%2»)").arg(lineName, typeName);
        QCOMPARE(sink.lines.mid(9, 3),
                 QStringList({"Не перенесено: марка провода «Нигде» (не найден ее класс провода)",
                              "Не перенесено: тип провода «" + typeName + "» (его марка или коэффициент не перенесены)",
                              "Не перенесено: участок «1»" + typeWhy}));
        // The last segment shown bears the number kShownPerReason, which holds only if the
        // repeated first one took no place.
        QCOMPARE(sink.lines.at(9 + 2 + shown - 1), QStringLiteral("Не перенесено: участок «%1»").arg(shown) + typeWhy);
        // 50000 segments less the shown ones leave 49000. The number is written out, so this text
        // holds for a kShownPerReason of 1000 and changes with it.
        QCOMPARE(sink.lines.at(9 + 2 + shown), QStringLiteral("… и ещё 49 000 участков по той же причине"));
        // Stands after the whole group of the wire type, though the file has it after segment
        // 1500: lines are grouped by reason, and this reason came up later.
        QCOMPARE(sink.lines.at(9 + 2 + shown + 1),
                 "Не перенесено: участок «" + tooLong + "» линии «" + lineName
                     + "» (значение длиннее, чем вмещает столбец: value too long for type character varying(256))");
        // The total over all reasons; the same number was handed out through notCarried.
        QCOMPARE(sink.lines.last(), QStringLiteral("Не перенесено записей: %1").arg(told));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT s JOIN LINE l ON l.l_id = s.l_id "
                                               "WHERE l.name = $1"),
                                {lineName}),
                 QStringLiteral("0"));
    }
};

// The widgets of the import tests need an application object, which the main function made here
// creates. The class is declared in a .cpp file, so its generated code has to be included below
// for Q_OBJECT to link.
QTEST_MAIN(TestMerge)
#include "test_merge.moc"
