#include "database/cdatabase.h"
#include "exchange/cimportfromdb.h"
#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"
#include "exchange/lineexport.h"
#include "shell/startup.h"
#include "task/archiverow.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/previewprogram.h"
#include "tests/support/recordingui.h"

#include <QCheckBox>
#include <QListWidget>

namespace {

const QString kNetwork = QStringLiteral("Региональные электрические сети");
const QString kLine4 = QStringLiteral("Восточная-Западная 220 кВ");
const QString kLine5 = QStringLiteral("Восточная-Северная 110 кВ");
const QString kLine12 = QStringLiteral("Западная-Южная 330 кВ");

// A second built database of the test cluster beside the program's own; the
// global DataBase is switched between them by name.
class OtherDatabase
{
public:
    OtherDatabase() : dbName(TestDb::create(TestDb::builtTemplate(&err), &err)) {}
    ~OtherDatabase()
    {
        if (!dbName.isEmpty())
            TestDb::drop(dbName);
    }
    const QString &name() const { return dbName; }
    const QString &error() const { return err; }

private:
    QString err;
    QString dbName;
};

bool use(const QString &dbName)
{
    DataBase.Close();
    QString err;
    if (DataBase.Open(TestDb::host(), dbName, TestDb::user(), QString(), TestDb::port(), err) == 0)
        return true;
    // Only why: every caller fails on the false.
    qWarning("cannot open %s: %s", qPrintable(dbName), qPrintable(err));
    return false;
}

// The wire type of a common id in this database's words: its name, and for
// a user type its values with its mark and class.
QString wireType(const QString &id)
{
    const int n = id.toInt();
    if (n < 1000)
        return QStringLiteral("shipped ") + TestDb::scalar(QStringLiteral("SELECT name FROM TYPEWIRES WHERE t_w_id = $1"),
                                                           {id});
    const QString user = TestDb::scalar(
        QStringLiteral("SELECT concat_ws('/', u.name, m.name, c.name, u.SAl, u.Sst, u.dpr, u.r20, b.val, "
                       "coalesce(u.dst::text, 'NULL'), coalesce(u.maxTempInLongTime::text, 'NULL')) "
                       "FROM TYPEWIRES_USER u LEFT JOIN MARKWIRES m ON m.mk_w_id = u.mk_w_id "
                       "LEFT JOIN classwires c ON c.id = m.c_w_id LEFT JOIN beta_table b ON b.id = u.b "
                       "WHERE u.t_w_id = $1"),
        {QString::number(n - 1000)});
    return user.isEmpty() ? QStringLiteral("no type ") + id : QStringLiteral("user ") + user;
}

QString tower(const QString &id)
{
    if (id.toInt() <= 0)
        return id;
    const QString t = TestDb::scalar(
        QStringLiteral("SELECT concat_ws('/', name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) FROM opory WHERE id = $1"),
        {id});
    return t.isEmpty() ? QStringLiteral("no tower ") + id : t;
}

QString transformer(const QString &id)
{
    if (id.toInt() <= 0)
        return id;
    const QString t = TestDb::scalar(
        QStringLiteral("SELECT concat_ws('/', name, snom, uvn, coalesce(ukz_sn::text, 'NULL'), pkz, pxx, ixx) "
                       "FROM transformator WHERE id = $1"),
        {id});
    return t.isEmpty() ? QStringLiteral("no transformer ") + id : t;
}

// The station's network and everything that hangs on it, every id said in
// this database's words, so that two databases compare line by line. A NULL
// text and an empty one are the same here (a file cannot tell them apart).
QStringList content(const QString &station = kNetwork)
{
    const QString of = QStringLiteral(
        "JOIN LINE l ON l.l_id = x.l_id JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
        "JOIN STATION st ON st.id = s.bs_id WHERE st.name = $1");
    QStringList out = TestDb::column(
        QStringLiteral("SELECT 'line ' || s.name || ' > ' || l.name || ' | ' || coalesce(v.name, 'NULL') || ' | ' || "
                       "l.sbs_id_2 FROM LINE l JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                       "JOIN STATION st ON st.id = s.bs_id LEFT JOIN VOLTAGE v ON v.vlt_id = l.vlt_id "
                       "WHERE st.name = $1 ORDER BY s.name, l.name"),
        {station});

    pg_result *res = nullptr;
    int n = DataBase.Read(QStringLiteral("SELECT l.name, x.name, x.length, x.p_count, x.t_w_id FROM LINESEGMENT x ")
                              + of + QStringLiteral(" ORDER BY l.name, x.l_s_id"),
                          {station}, res);
    for (int r = 0; r < n; ++r) {
        QStringList cells = {QStringLiteral("segment")};
        for (int c = 0; c < 4; ++c)
            cells << CDataBase::Cell(res, r, c);
        out << cells.join(QStringLiteral(" | ")) + QStringLiteral(" | ") + wireType(CDataBase::Cell(res, r, 4));
    }
    CDataBase::Clear(res);

    n = DataBase.Read(
        QStringLiteral("SELECT l.name, x.l_segment, coalesce(x.Xyd, ''), coalesce(x.opory, ''), "
                       "coalesce(x.ParamSys1, ''), coalesce(x.ParamSys2, ''), "
                       "concat_ws(' | ', sc.name, coalesce(x.list_schemes_id, ''), v.name, x.i_pt, x.Xsys1, x.Xsys2, "
                       "x.Rsys1, x.Rsys2, x.Rzaz1, x.Rzaz2, x.Rzem, x.Upg1, x.Upg2, x.culc_rezalt, x.data_calc, "
                       "x.user_who_calc, coalesce(x.Xpeak1::text, 'NULL'), coalesce(x.Xpeak2::text, 'NULL'), "
                       "coalesce(x.currentFusion::text, 'NULL'), coalesce(x.createComment, ''), "
                       "coalesce(x.Interface, '')) "
                       "FROM TASK x LEFT JOIN SCHEME sc ON sc.scheme_id = x.scheme_id "
                       "LEFT JOIN VOLTAGE v ON v.vlt_id = x.vlt_id ")
            + of + QStringLiteral(" ORDER BY l.name, x.data_calc, x.task_id"),
        {station}, res);
    for (int r = 0; r < n; ++r) {
        const ArchiveRow::SegmentTexts texts = ArchiveRow::withWireTypes(
            CDataBase::Cell(res, r, 1), CDataBase::Cell(res, r, 2), [](const QString &id) { return wireType(id); });
        const QString opory = CDataBase::Cell(res, r, 3);
        QStringList paramSys;
        for (int c : {4, 5}) {
            const QString p = CDataBase::Cell(res, r, c);
            const QString id = ArchiveRow::transformerId(p);
            paramSys << (id.isNull() ? p : ArchiveRow::withTransformerId(p, transformer(id)));
        }
        out << QStringLiteral("task | ") + CDataBase::Cell(res, r, 0) + QStringLiteral(" | ") + texts.l_segment
                   + QStringLiteral(" | ") + texts.xyd + QStringLiteral(" | ")
                   + (opory.isEmpty() ? opory : ArchiveRow::withTowerId(opory, tower(ArchiveRow::towerId(opory))))
                   + QStringLiteral(" | ") + paramSys.join(QStringLiteral(" | ")) + QStringLiteral(" | ")
                   + CDataBase::Cell(res, r, 6);
    }
    CDataBase::Clear(res);
    return out;
}

QString counts()
{
    return TestDb::scalar(QStringLiteral(
        "SELECT concat_ws('/', (SELECT count(*) FROM STATION), (SELECT count(*) FROM SUBSTATION), "
        "(SELECT count(*) FROM LINE), (SELECT count(*) FROM LINESEGMENT), (SELECT count(*) FROM TASK), "
        "(SELECT count(*) FROM TYPEWIRES_USER), (SELECT count(*) FROM MARKWIRES), (SELECT count(*) FROM classwires), "
        "(SELECT count(*) FROM beta_table), (SELECT count(*) FROM opory), (SELECT count(*) FROM transformator), "
        "(SELECT count(*) FROM VOLTAGE))"));
}

// A user wire type 'Провод обмена' of a mark 'МО' and a class 'Класс
// обмена' of its own: its common id, the class id in *wireClass.
QString exchangeType(QString *wireClass)
{
    *wireClass = TestDb::scalar(QStringLiteral("INSERT INTO classwires (name) VALUES ('Класс обмена') RETURNING id"));
    const QString mark = TestDb::scalar(
        QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('МО', NULL, $1) RETURNING mk_w_id"),
        {*wireClass});
    return QString::number(
        1000 + TestDb::scalar(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, "
                                             "r20, b, dst, maxTempInLongTime) VALUES ('Провод обмена', $1, 95.5, "
                                             "16, 850, 0, 1.26, 0.194, 3, NULL, 80) RETURNING t_w_id"),
                              {mark})
                   .toInt());
}

// What the station's lines of this database export to, with their
// calculations; the ids as the export window's tree would give them.
bool exportStation(const QString &path)
{
    const QString station = TestDb::scalar(QStringLiteral("SELECT id FROM STATION WHERE name = $1"), {kNetwork});
    LineExport::Choice choice;
    choice.stations = QStringList{station};
    choice.substations = TestDb::column(
        QStringLiteral("SELECT sbs_id FROM SUBSTATION WHERE bs_id = $1::int ORDER BY name"), {station});
    choice.lines = TestDb::column(
        QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id IN (SELECT sbs_id FROM SUBSTATION WHERE bs_id = $1::int) "
                       "ORDER BY name"),
        {station});
    choice.withCalculations = true;
    QString err;
    if (LineExport::writeFile(path, choice, &err))
        return true;
    // Only why: every caller fails on the false.
    qWarning("export failed: %s", qPrintable(err));
    return false;
}

// What the import window's run left: the steps' lines as "TABLE count",
// every line of the list as it stands, and what was wrong with the boxes
// shown (empty when exactly the one expected came).
struct Imported
{
    QStringList lines;
    QStringList all;
    QString surprise;
};

// The import window's run: the file loaded, the given items ticked (all
// stations when none is named), the archive box ticked, "Импорт" pressed.
// A run that leaves notCarried things behind must end with the warning that
// says so, any other with the success box; check with KALIMAR_VERIFY_IMPORTED.
Imported importThroughTheWindow(Preview &p, const QString &path, const QStringList &tick = {}, int notCarried = 0)
{
    CImportFromDb *w = p.w->importFromDb;
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("substationLineTreeWidget"));
    auto *list = w->findChild<QListWidget *>(QStringLiteral("listWidget"));
    list->clear();
    w->show();
    CRecordingUi ui;
    ui.answerFile(path);
    w->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tick.isEmpty() ? !(*it)->parent() : tick.contains((*it)->text(0)))
            (*it)->setCheckState(0, Qt::Checked);
    w->findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
    if (notCarried == 0)
        ui.expectBox("information", QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
    else
        ui.expectBox("warning", QStringLiteral("Импорт"),
                     QStringLiteral("Импорт завершен не полностью: не перенесено записей: %1. "
                                    "Они названы в списке результатов.")
                         .arg(notCarried));
    w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    w->hide();
    Imported out;
    if (!ui.clean())
        out.surprise = ui.report();
    for (int i = 0; i < list->count(); ++i) {
        out.all << list->item(i)->text();
        if (list->item(i)->text().startsWith(QStringLiteral("Таблица")))
            out.lines << list->item(i)->text().section(QStringLiteral("'"), 1, 1) + QLatin1Char(' ')
                             + list->item(i)->text().section(QStringLiteral(": "), -1);
    }
    return out;
}

// In a test slot: fail with the boxes of the run that were not the one expected.
#define KALIMAR_VERIFY_IMPORTED(imported) QVERIFY2((imported).surprise.isEmpty(), qPrintable((imported).surprise))

} // namespace

// An exchange file written from one built database and merged into another:
// the station's network, the catalogue rows its segments use, the archived
// calculations saved by the task page and those brought in from old archive
// files, with the towers and transformers they name. Every row arrives once,
// with this database's ids, and a file brought back adds nothing.
class TestExchangeRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    void betweenTwoDatabases()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        OtherDatabase other;
        QVERIFY2(!other.name().isEmpty(), qPrintable(other.error()));
        OtherDatabase third;
        QVERIFY2(!third.name().isEmpty(), qPrintable(third.error()));

        // The first database: a user wire type of a mark and class of its
        // own on one segment of line 4, a tower and a transformer, and a
        // calculation saved by the task page naming all of them and a user
        // type (of another mark and class) that no segment has any more.
        QString wireClass;
        const QString userType = exchangeType(&wireClass);
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1::int WHERE l_s_id = 25"), {userType});
        const QString formerClass = TestDb::scalar(QStringLiteral(
            "INSERT INTO classwires (name) VALUES ('Класс прежний') RETURNING id"));
        const QString formerMark = TestDb::scalar(
            QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('МП', NULL, $1) RETURNING mk_w_id"),
            {formerClass});
        const QString formerType = QString::number(
            1000 + TestDb::scalar(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, "
                                                 "r20, b, dst, maxTempInLongTime) VALUES ('Провод прежний', $1, 70, "
                                                 "11, 600, 0, 1.14, 0.42, 3, NULL, 70) RETURNING t_w_id"),
                                  {formerMark})
                       .toInt());
        const QString ownTower = TestDb::scalar(QStringLiteral(
            "INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
            "VALUES ('Опора обмена', NULL, 2, 6.5, 7.25, 8, 2, 2, 4.1, 4, 4) RETURNING id"));
        const QString ownTransformer = TestDb::scalar(QStringLiteral(
            "INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
            "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES ('ТМ обмена', 0.63, 35, 35, 0, 0, 10, 10, 2, 2, 2.5, "
            "6.5, NULL, NULL, 7.6, 1.6, 2) RETURNING id"));
        TestDb::run(QStringLiteral(
                        "INSERT INTO TASK (l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xsys1, "
                        "Xyd, culc_rezalt, data_calc, user_who_calc, Xpeak1, Xpeak2, currentFusion, createComment, "
                        "ParamSys1, ParamSys2, Interface) VALUES (4, $1, 1, '1;4;', $2, 5, 450.5, 1.25, $3, "
                        "'/home/user/output/r.xlsx', '2024-02-01 08:15:42.5', 'Иванов', 12.5, NULL, 800, "
                        "E'две строки\\nс ''кавычкой''', $4, '', '1')"),
                    {"1:0;90;11.67;10;0.9;-5;|" + formerType + ":0;90;20;10;0.9;-5;|" + userType
                         + ":0;90;10;10;0.9;-5;|",
                     ownTower + ";6.5;7.25;8", "1-0.4;" + formerType + "-0.41;" + userType + "-0.42;",
                     "1;" + ownTransformer + ";2.5;0.3"});

        // Old archive files: an alternating-current one of class 110 kV on
        // line 4 (which holds segments: an archive row of that class) and on
        // line 12, and a direct-current one on line 5 (its line's class).
        {
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        Seg s;
        s.kind = 0;   // c3FKz
        s.classU = 3; // 110 kV
        Seg a = s.named(QStringLiteral("Пс А"), QStringLiteral("Пс Б")), b = s.named(QStringLiteral("Пс Б"), QStringLiteral("Пс В"));
        Seg c = s.named(QStringLiteral("Пс В"), QStringLiteral("Пс Г"));
        a.length = 12.34567;
        b.Sst = double(36.1f);
        b.SAl = 0;
        c.classU = 2; // 220 kV
        p.hand({a, b, c});
        QVERIFY(p.drag(a.name(), kLine4));
        QVERIFY(p.drag(b.name(), kLine4));
        QVERIFY(p.drag(c.name(), kLine12));
        p.press("importButton");
        Seg d = s.named(QStringLiteral("Пс Д"), QStringLiteral("Пс Е")), e = s.named(QStringLiteral("Пс Е"), QStringLiteral("Пс Ж"));
        d.kind = e.kind = 9; // cF_F10
        p.hand({d, e}, QStringLiteral("DC"), {DcLine{QStringLiteral("ЛЭП"), {2}}});
        QVERIFY(p.drag(d.name(), kLine5));
        QVERIFY(p.drag(e.name(), kLine5));
        p.press("importButton");
        QCOMPARE(ui.boxes().size(), 2);
        }
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("4"));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT v.name FROM TASK t JOIN VOLTAGE v USING (vlt_id) "
                                               "WHERE t.culc_rezalt = 'none.xls' ORDER BY t.task_id")),
                 QStringList({"110", "220", "110"}));
        const QStringList first = content();
        QCOMPARE(first.filter(QRegularExpression("^task ")).size(), 4);
        QCOMPARE(first.filter(QRegularExpression("^segment ")).size(), 13);
        const QString firstCounts = counts();
        const QString file = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QVERIFY(exportStation(file));

        // The second database: its network gone and rows under other ids
        // in every table the file names, so that a file id left untranslated
        // would land on one of them.
        QVERIFY(use(other.name()));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        TestDb::run(QStringLiteral("INSERT INTO STATION (name) VALUES ('Чужие сети 1'), ('Чужие сети 2')"));
        TestDb::run(QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) SELECT 'Чужая ' || g, max(id) FROM STATION, "
                                   "generate_series(1, 14) g GROUP BY g"));
        TestDb::run(QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) SELECT 'Чужая ' || sbs_id, "
                                   "sbs_id, 0, 2 FROM SUBSTATION"));
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                   "SELECT 'Чужой ' || g, 1, g, 0, 1, 0, 1, 1, 1 FROM generate_series(1, 3) g"));
        TestDb::run(QStringLiteral("INSERT INTO opory (name, cep, ab, bc, ca, a0, b0, c0, hab, hac) SELECT "
                                   "'Чужая опора ' || g, 1, 1, 1, 1, 1, 1, 1, 1, 1 FROM generate_series(1, 3) g"));
        const Imported merged = importThroughTheWindow(p, file);
        KALIMAR_VERIFY_IMPORTED(merged);
        QCOMPARE(merged.lines, QStringList({"STATION 1", "SUBSTATION 2", "VOLTAGE 0", "LINE 4", "CLASSWIRES 2",
                                      "MARKWIRES 2", "BETA_TABLE 0", "TYPEWIRES 2", "LINESEGMENT 13", "TASK 4"}));
        QCOMPARE(content(), first);

        // The same file again, and the second database's own export brought
        // back to the first: nothing is added anywhere.
        const QString secondCounts = counts();
        const Imported again = importThroughTheWindow(p, file);
        KALIMAR_VERIFY_IMPORTED(again);
        QCOMPARE(again.lines.size(), 10);
        for (const QString &l : again.lines)
            QVERIFY2(l.endsWith(QStringLiteral(" 0")), qPrintable(l));
        QCOMPARE(counts(), secondCounts);
        const QString back = p.dir.file(QStringLiteral("back.xml"));
        QVERIFY(exportStation(back));
        QVERIFY(use(p.db.name()));
        const Imported brought = importThroughTheWindow(p, back);
        KALIMAR_VERIFY_IMPORTED(brought);
        for (const QString &l : brought.lines)
            QVERIFY2(l.endsWith(QStringLiteral(" 0")), qPrintable(l));
        QCOMPARE(counts(), firstCounts);
        QCOMPARE(content(), first);

        // One line ticked of a file that carries others: all of its
        // calculations come along, also the one of another voltage class
        // than the line's, which another line of the file carries.
        QVERIFY(use(third.name()));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        const Imported oneLine = importThroughTheWindow(p, file, {kLine4});
        KALIMAR_VERIFY_IMPORTED(oneLine);
        const QStringList line4 = first.filter(QRegularExpression(QStringLiteral("^(task|segment) \\| ") + kLine4 + QStringLiteral(" \\|")));
        const QStringList got = content().filter(QRegularExpression(QStringLiteral("^(task|segment) \\| ")));
        QCOMPARE(got, line4);
        QVERIFY(use(p.db.name()));
    }

    // A user mark whose class element is missing from the file: its wire
    // type comes over through the mark of that name where the receiving
    // database has one; where it has none, the type, its segment and the
    // calculation naming it are listed and left out, and no calculation
    // names a type of the file's ids. A comment of blanks and line breaks
    // comes over as written, so a second import adds nothing.
    void aMarkWithoutItsClassElement()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        OtherDatabase other;
        QVERIFY2(!other.name().isEmpty(), qPrintable(other.error()));

        QString wireClass;
        const QString userType = exchangeType(&wireClass);
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1::int WHERE l_s_id = 25"), {userType});
        const QString blanks = QStringLiteral("  \n\t \r\n ");
        const QString insertTask = QStringLiteral(
            "INSERT INTO TASK (l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xsys1, Xyd, "
            "culc_rezalt, data_calc, user_who_calc, Xpeak1, Xpeak2, currentFusion, createComment) "
            "VALUES (4, $1, 1, '', '', 5, 450.5, 1.25, $2, 'notsave', $3, 'Иванов', 12.5, NULL, 800, $4)");
        TestDb::run(insertTask, {"1:0;90;11.67;10;0.9;-5;|" + userType + ":0;90;10;10;0.9;-5;|",
                                 "1-0.4;" + userType + "-0.42;", "2024-02-01 08:15:42.5", QStringLiteral("с типом")});
        TestDb::run(insertTask, {"1:0;90;11.67;10;0.9;-5;|", "1-0.4;", "2024-02-02 09:00:00", blanks});
        const QStringList first = content();
        const QString file = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QVERIFY(exportStation(file));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(f.readAll());
            f.close();
            const QRegularExpression classElement(QStringLiteral(
                "\\s*<CLASSWIRES>\\s*<id>%1</id>\\s*<name>Класс обмена</name>\\s*</CLASSWIRES>").arg(wireClass));
            QVERIFY(text.contains(classElement));
            text.remove(classElement);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }

        // The source database: every row found again, nothing added.
        const Imported home = importThroughTheWindow(p, file);
        KALIMAR_VERIFY_IMPORTED(home);
        for (const QString &l : home.lines)
            QVERIFY2(l.endsWith(QStringLiteral(" 0")), qPrintable(l));
        QCOMPARE(content(), first);

        // A database without that mark: what cannot come is named.
        QVERIFY(use(other.name()));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        const Imported missing = importThroughTheWindow(p, file, {}, 4);
        KALIMAR_VERIFY_IMPORTED(missing);
        const QStringList &lines = missing.lines, &all = missing.all;
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.at(7), QStringLiteral("TYPEWIRES 0"));
        QCOMPARE(lines.at(8), QStringLiteral("LINESEGMENT 7"));
        QCOMPARE(lines.at(9), QStringLiteral("TASK 1"));
        QCOMPARE(all.mid(10, 4),
                 QStringList({QStringLiteral("Не перенесено: марка провода «МО» (не найден ее класс провода)"),
                              QStringLiteral("Не перенесено: тип провода «Провод обмена» (его марка или коэффициент не "
                                             "перенесены)"),
                              QStringLiteral("Не перенесено: участок «Песчанка-Западная» линии «%1» (тип провода "
                                             "«Провод обмена»)").arg(kLine4),
                              QStringLiteral("Не перенесено: расчет линии «%1» от 2024-02-01 08:15:42.5 (тип провода "
                                             "участка не перенесен)").arg(kLine4)}));
        QCOMPARE(all.value(14), QStringLiteral("Не перенесено записей: 4"));
        QCOMPARE(all.size(), 15);
        QCOMPARE(TestDb::column(QStringLiteral("SELECT l_segment FROM TASK WHERE l_id IN (SELECT l_id FROM LINE "
                                               "WHERE name = $1)"),
                                {kLine4}),
                 QStringList({"1:0;90;11.67;10;0.9;-5;|"}));

        // With a mark of that name the type comes, and every segment and
        // calculation with it; the blank comment arrives as written.
        TestDb::run(QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('МО', NULL, 1)"));
        const Imported withMark = importThroughTheWindow(p, file);
        KALIMAR_VERIFY_IMPORTED(withMark);
        QCOMPARE(withMark.lines,
                 QStringList({"STATION 0", "SUBSTATION 0", "VOLTAGE 0", "LINE 0", "CLASSWIRES 0", "MARKWIRES 0",
                              "BETA_TABLE 0", "TYPEWIRES 1", "LINESEGMENT 1", "TASK 1"}));
        const QStringList arrived = content();
        QCOMPARE(arrived.size(), first.size());
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(QString(arrived.at(i)).replace(QRegularExpression("/МО/[^/]*/"), "/МО/?/"),
                     QString(first.at(i)).replace(QRegularExpression("/МО/[^/]*/"), "/МО/?/"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT createComment FROM TASK WHERE data_calc = '2024-02-02 09:00'")),
                 blanks);
        const Imported second = importThroughTheWindow(p, file);
        KALIMAR_VERIFY_IMPORTED(second);
        for (const QString &l : second.lines)
            QVERIFY2(l.endsWith(QStringLiteral(" 0")), qPrintable(l));
        QCOMPARE(content(), arrived);
        QVERIFY(use(p.db.name()));
    }

    // A segment whose user wire type is in no catalogue (deleted by another
    // program): the export writes its id as stored, with no type element.
    // The import keeps that id, the segment's type missing here as well,
    // unless this database has a user type of its own under that id: then
    // the segment stays out and the list says why, for it would take that
    // other type without a word.
    void aSegmentWithoutItsWireType_data()
    {
        QTest::addColumn<bool>("ownTypeOfThatId");
        QTest::newRow("no type of that id here") << false;
        QTest::newRow("another type of that id here") << true;
    }

    void aSegmentWithoutItsWireType()
    {
        QFETCH(bool, ownTypeOfThatId);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        OtherDatabase other;
        QVERIFY2(!other.name().isEmpty(), qPrintable(other.error()));
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1999 WHERE l_s_id = 25"));
        const int segments = content().filter(QRegularExpression("^segment ")).size();
        const QString file = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QVERIFY(exportStation(file));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY(text.contains(QRegularExpression(QStringLiteral(
                "<LINESEGMENT>\\s*<l_s_id>25</l_s_id>(?:(?!</LINESEGMENT>).)*<t_w_id>1999</t_w_id>\\s*</LINESEGMENT>"),
                QRegularExpression::DotMatchesEverythingOption)));
            QVERIFY(!text.contains(QRegularExpression(QStringLiteral("<TYPEWIRES>\\s*<t_w_id>1999<"))));
        }

        QVERIFY(use(other.name()));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        if (ownTypeOfThatId)
            TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, "
                                       "r20, b) OVERRIDING SYSTEM VALUE VALUES (999, 'Чужой', 1, 1, 0, 1, 0, 1, 1, 1)"));
        const Imported imported = importThroughTheWindow(p, file, {}, ownTypeOfThatId ? 1 : 0);
        const QStringList arrived = content().filter(QRegularExpression("^segment "));
        const QString stored = TestDb::scalar(QStringLiteral("SELECT string_agg(t_w_id::text, ',') FROM LINESEGMENT "
                                                             "WHERE name = 'Песчанка-Западная'"));
        KALIMAR_VERIFY_IMPORTED(imported);
        if (ownTypeOfThatId) {
            // 1999 here is 'Чужой'.
            QCOMPARE(stored, QString());
            QCOMPARE(arrived.size(), segments - 1);
            QCOMPARE(imported.all.mid(10),
                     QStringList({QStringLiteral("Не перенесено: участок «Песчанка-Западная» линии «%1» (типа провода "
                                                 "1999 нет в файле, а в этой базе данных под его номером другой тип)")
                                      .arg(kLine4),
                                  QStringLiteral("Не перенесено записей: 1")}));
        } else {
            QCOMPARE(stored, QStringLiteral("1999"));
            QCOMPARE(arrived.size(), segments);
        }
        QVERIFY(use(p.db.name()));
    }

    // One segment of the file whose length is no number: that segment
    // alone stays out, named with the reason, and the closing box is the
    // warning for exactly one record; no non-finite length is stored.
    void oneRecordNotCarried()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        OtherDatabase other;
        QVERIFY2(!other.name().isEmpty(), qPrintable(other.error()));
        const QString file = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QVERIFY(exportStation(file));
        const int segments = content().filter(QRegularExpression("^segment ")).size();
        QString text;
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        }
        const QRegularExpressionMatch first =
            QRegularExpression(QStringLiteral("<LINESEGMENT>\\s*<l_s_id>\\d+</l_s_id>\\s*<name>([^<]*)</name>\\s*"
                                              "<l_id>(\\d+)</l_id>\\s*<length>([^<]*)</length>"))
                .match(text);
        QVERIFY(first.hasMatch());
        const QString segmentName = first.captured(1);
        const QString lineName = TestDb::scalar(QStringLiteral("SELECT name FROM LINE WHERE l_id = $1::int"),
                                                {first.captured(2)});
        text.replace(first.capturedStart(3), first.capturedLength(3), QStringLiteral("NaN"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }

        QVERIFY(use(other.name()));
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));
        const Imported imported = importThroughTheWindow(p, file, {}, 1);
        KALIMAR_VERIFY_IMPORTED(imported);
        QCOMPARE(imported.all.mid(10),
                 QStringList({QStringLiteral("Не перенесено: участок «%1» линии «%2» (поле length «NaN» не является "
                                             "конечным числом)")
                                  .arg(segmentName, lineName),
                              QStringLiteral("Не перенесено записей: 1")}));
        QCOMPARE(content().filter(QRegularExpression("^segment ")).size(), segments - 1);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE length = 'NaN'")),
                 QStringLiteral("0"));
        QVERIFY(use(p.db.name()));
    }
};

QTEST_MAIN(TestExchangeRoundTrip)
#include "test_exchangeroundtrip.moc"
