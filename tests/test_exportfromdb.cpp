/*
 * Drives the export window of a logged-in program through its own widgets and compares the XML it
 * saves with rows of the seeded database. A window test creates a CRecordingUi and a
 * LoggedInProgram, changes the database where it needs to, shows the window, ticks items by name
 * and presses the button. Answers to dialogs are queued before the press, and the saved file is
 * then parsed into "ELEMENT id" keys and name=value lists for comparison. The database has to be
 * changed before show(), because the tree is expected to be fresh on each showing. The last test
 * leaves the window out and hands a device straight to LineExport::write.
 */
#include "database/cdatabase.h"
#include "exchange/cexportfromdb.h"
#include "exchange/lineexport.h"
#include "tests/support/checktreecases.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusingdevice.h"
#include "tests/support/tempsettings.h"
#include "tests/support/xmlreadback.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// The export window of chosen lines on the built database: the check tree,
// the file it writes (read back by Python's parser) and its failures.
class TestExportFromDb : public QObject
{
    Q_OBJECT

private:
    // A member of the test object, so the folder lasts through all test functions; initTestCase()
    // checks that it could be created.
    TempSettingsDir settingsDir;

    // The two seeded names that items are looked up by: the station has id 1, and the line has id
    // 4 under substation 3.
    static const QString kStation;
    static const QString kLine;

    static CExportFromDb *window(LoggedInProgram &p) { return p.w->exportFromDb; }
    // The widgets are found by object name, so the names in the form are part of what these tests
    // depend on: findChild gives null for a name it doesn't know.
    static QTreeWidget *tree(LoggedInProgram &p)
    {
        return window(p)->findChild<QTreeWidget *>(QStringLiteral("substationLineTreeWidget"));
    }
    static QPushButton *button(LoggedInProgram &p, const char *name)
    {
        return window(p)->findChild<QPushButton *>(QLatin1String(name));
    }
    static QCheckBox *archiveBox(LoggedInProgram &p)
    {
        return window(p)->findChild<QCheckBox *>(QStringLiteral("checkBox"));
    }
    // Searches column 0 on all levels and insists on a single match. A missing name and a name
    // that occurs twice both give null, so a test can only address items whose text is unique in
    // the whole tree.
    static QTreeWidgetItem *item(LoggedInProgram &p, const QString &name)
    {
        const QList<QTreeWidgetItem *> found =
            tree(p)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // As the user's click does: the state changes with notifications on.
    static void tick(LoggedInProgram &p, const QString &name, bool on = true)
    {
        // A failed QVERIFY2 returns from this helper only: the test is marked as failed, but the
        // calling function goes on with its next statement.
        QTreeWidgetItem *i = item(p, name);
        QVERIFY2(i, qPrintable(name));
        i->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static bool ticked(LoggedInProgram &p, const QString &name)
    {
        // False for a missing item as well as for an unticked or partly ticked one.
        QTreeWidgetItem *i = item(p, name);
        return i && i->checkState(0) == Qt::Checked;
    }
    // Names of the ticked items in tree order.
    static QStringList tickedNames(LoggedInProgram &p)
    {
        // The iterator goes down into collapsed branches too and meets a parent before its
        // children, so an expected list reads station, substation, line.
        QStringList out;
        for (QTreeWidgetItemIterator it(tree(p)); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                out << (*it)->text(0);
        return out;
    }

    // Presses "Экспорт" answering the save dialog with path; the box that
    // follows must be the success box, or the failure with this reason.
    static void exportTo(LoggedInProgram &p, CRecordingUi &ui, const QString &path, const QString &failure = QString())
    {
        // Both answers must be queued before the click, because the dialog and the box are handled
        // inside click(). A disabled button ignores click(), so something has to be ticked before
        // this is called.
        ui.answerFile(path);
        if (failure.isEmpty())
            ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"),
                         QStringLiteral("Экспорт успешно завершен"));
        else
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Экспорт"),
                         QStringLiteral("Ошибка экспортирования\n") + failure);
        button(p, "pushButton")->click();
    }

    // The file read by Python: "ELEMENT id" per row element, in file order.
    static QStringList rowKeys(const QString &path, QJsonObject *whole = nullptr)
    {
        // A file that can't be parsed gives a list of one "not parsed" entry, so the comparison in
        // the test shows the parser's message. The caller's document is left untouched in that
        // case.
        QString err;
        const QJsonObject doc = XmlReadBack::load(path, &err);
        if (doc.isEmpty())
            return {QStringLiteral("not parsed: ") + err};
        if (whole)
            *whole = doc;
        QStringList out;
        for (const QJsonValue &row : doc.value("rows").toArray()) {
            const QJsonObject r = row.toObject();
            // The id is the value of the first child, whatever that child is called; a row element
            // without children gets "-" instead.
            const QJsonArray children = r.value("children").toArray();
            out << (r.value("element").toString() + QLatin1Char(' ')
                    + (children.isEmpty() ? QStringLiteral("-") : children.at(0).toArray().at(1).toString()));
        }
        return out;
    }
    // The children of the n-th row element named element, as name=value.
    static QStringList children(const QJsonObject &doc, const QString &element, int n = 0)
    {
        for (const QJsonValue &row : doc.value("rows").toArray()) {
            const QJsonObject r = row.toObject();
            // The count goes down only on rows of the wanted element, since the name test comes
            // first. With n = 2 and the rows TYPEWIRES 1, 2 and 1003, the first two take n to 1
            // and 0, and the third is returned.
            if (r.value("element").toString() != element || n-- > 0)
                continue;
            QStringList out;
            for (const QJsonValue &c : r.value("children").toArray())
                out << c.toArray().at(0).toString() + QLatin1Char('=') + c.toArray().at(1).toString();
            return out;
        }
        // Fewer than n + 1 such rows give an empty list, which then fails the comparison with the
        // expected children.
        return {};
    }
    // Needed because the export doesn't merge equal rows: three wire types that share a class
    // write that class three times.
    static QStringList repeat(const QString &key, int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << key;
        return out;
    }
    // What the seeded line 4 writes without calculations.
    static QStringList lineRows()
    {
        // The order matters, as callers compare whole lists. The line's three segments use three
        // wire types, and each type then adds one beta, one mark and one class row, grouped by
        // element.
        return QStringList{"STATION 1",     "SUBSTATION 3",  "LINE 4",        "VOLTAGE 5",    "LINESEGMENT 7",
                           "LINESEGMENT 8", "LINESEGMENT 25", "TYPEWIRES 1", "TYPEWIRES 2", "TYPEWIRES 24"}
            + repeat(QStringLiteral("BETA_TABLE 2"), 3) + repeat(QStringLiteral("MARKWIRES 5"), 3)
            + repeat(QStringLiteral("CLASSWIRES 2"), 3);
    }
    static QString readAll(const QString &path)
    {
        QFile f(path);
        // The marker keeps a file that can't be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    static void writeText(const QString &path, const QByteArray &text)
    {
        // The file is closed when the helper returns, so the text is on disk before the test
        // starts an export over it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QString addTask(const QString &paramSys1, const QString &paramSys2, const QString &opory,
                           const QString &comment = QString())
    {
        return TestDb::scalar(
            QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, "
                           "user_who_calc, createComment, ParamSys1, ParamSys2, opory, Interface, Xpeak1) "
                           "VALUES (4, '1:0;90;11.67;10;0.9;-5;|', 1, 5, 'notsave', '2024-01-15 10:30:00', "
                           "'engineer', $1, $2, $3, $4, '1', NULL) RETURNING task_id"),
            {comment, paramSys1, paramSys2, opory});
    }

private slots:
    // Qt Test runs this once before the tests and skips them all if it fails.
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
    }

    // Qt Test calls this after each test function, including one that returned early at a failed
    // check and so never reached its own last lines.
    void cleanup()
    {
        LoggedInProgram::hideAll();
    }

    void windowAsBuiltAndShown()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        // The checks up to show() cover what the window has from construction; those after it
        // cover the tree that showing fills.
        CExportFromDb *w = window(p);
        QCOMPARE(w->windowTitle(), QStringLiteral("Экспорт"));
        QCOMPARE(w->size(), QSize(500, 350));
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(tree(p)->columnCount(), 2);
        // Column 0 holds the name the user sees, and the hidden column 1 holds the database id
        // that belongs to it.
        QVERIFY(tree(p)->isColumnHidden(1));
        QVERIFY(tree(p)->header()->isHidden());
        QCOMPARE(archiveBox(p)->text(), QStringLiteral("Экспортировать архивы расчетов доступные для линии"));
        QVERIFY(!archiveBox(p)->isChecked());

        w->show();
        // Nothing is ticked yet, so there is nothing to export.
        QVERIFY(!button(p, "pushButton")->isEnabled());
        QCOMPARE(tree(p)->topLevelItemCount(), 1);
        QTreeWidgetItem *station = tree(p)->topLevelItem(0);
        QCOMPARE(station->text(0), kStation);
        QCOMPARE(station->text(1), QStringLiteral("1"));
        QVERIFY(!station->isExpanded());
        // Substations and lines in name order, each with its id.
        QCOMPARE(station->childCount(), 2);
        QCOMPARE(station->child(0)->text(0), QStringLiteral("Восточная"));
        QCOMPARE(station->child(0)->text(1), QStringLiteral("3"));
        QCOMPARE(station->child(1)->text(0), QStringLiteral("Западная"));
        QStringList lines;
        for (int i = 0; i < station->child(0)->childCount(); ++i)
            lines << station->child(0)->child(i)->text(0) + QLatin1Char('/') + station->child(0)->child(i)->text(1);
        // Each entry is name/id, so a line listed with the id of its neighbour fails here even
        // when the names are in order.
        QCOMPARE(lines, QStringList({"Восточная-Западная 220 кВ/4", "Восточная-Северная 110 кВ/5",
                                     "Восточная-Северная Трос/6"}));
        for (QTreeWidgetItemIterator it(tree(p)); *it; ++it) {
            QCOMPARE((*it)->checkState(0), Qt::Unchecked);
            QVERIFY((*it)->flags() & Qt::ItemIsUserCheckable);
            QVERIFY((*it)->flags() & Qt::ItemIsSelectable);
            // With this flag Qt would pass check states between parents and children by itself and
            // show partly ticked parents, which would clash with the rules in checkTreeRules().
            QVERIFY(!((*it)->flags() & Qt::ItemIsAutoTristate));
        }

        // The second button only hides the window; no dialog is queued for it.
        button(p, "pushButton_2")->click();
        QVERIFY(!w->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void checkTreeRules()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        window(p)->show();
        // The button is read along with the ticks all the way through: it is enabled exactly while
        // something is ticked. The blocks before the last one each end with an empty tree, so the
        // next starts from a known state.
        QPushButton *exportButton = button(p, "pushButton");
        const QString east = QStringLiteral("Восточная"), west = QStringLiteral("Западная");
        const QString line5 = QStringLiteral("Восточная-Северная 110 кВ");

        // A line ticks its substation and station, and nothing else.
        tick(p, kLine);
        QCOMPARE(tickedNames(p), QStringList({kStation, east, kLine}));
        QVERIFY(exportButton->isEnabled());
        tick(p, kLine, false);
        QCOMPARE(tickedNames(p), QStringList());
        QVERIFY(!exportButton->isEnabled());

        // Of two ticked lines, unticking one keeps both ancestors.
        tick(p, kLine);
        tick(p, line5);
        tick(p, kLine, false);
        QCOMPARE(tickedNames(p), QStringList({kStation, east, line5}));
        QVERIFY(exportButton->isEnabled());
        tick(p, line5, false);
        QCOMPARE(tickedNames(p), QStringList());

        // A station takes everything below it, both ways.
        tick(p, kStation);
        // Seven is the whole seeded tree: one station, two substations, and three lines plus one
        // line below them.
        QCOMPARE(tickedNames(p).size(), 7);
        tick(p, kStation, false);
        QCOMPARE(tickedNames(p), QStringList());
        QVERIFY(!exportButton->isEnabled());

        // A substation takes its lines and ticks its station; unticking the
        // last ticked substation unticks the station, another one keeps it.
        tick(p, west);
        QCOMPARE(tickedNames(p), QStringList({kStation, west, QStringLiteral("Западная-Южная 330 кВ")}));
        tick(p, kLine);
        // The station is held by two substations here. Unticking this one takes its own line along
        // but leaves the station to the other.
        tick(p, west, false);
        QCOMPARE(tickedNames(p), QStringList({kStation, east, kLine}));
        tick(p, east, false);
        QCOMPARE(tickedNames(p), QStringList());
        QVERIFY(!exportButton->isEnabled());

        // Showing again discards the ticks; the archive box keeps its state.
        tick(p, kLine);
        archiveBox(p)->setChecked(true);
        window(p)->hide();
        window(p)->show();
        QCOMPARE(tickedNames(p), QStringList());
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(archiveBox(p)->isChecked());
        KALIMAR_VERIFY_UI(ui);
    }

    // The table of clicks shared with the import window, on a network of
    // the database.
    void checkTreeCases()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        TestDb::run(QStringLiteral("INSERT INTO STATION (name) VALUES ('Сеть 1'), ('Сеть 2')"));
        // Joining on names saves reading back the generated ids. The network gets uneven branches:
        // two lines under the first substation, one under the second, none under the third, and a
        // fourth substation with one line in the other network.
        TestDb::run(QStringLiteral(
            "INSERT INTO SUBSTATION (name, bs_id) SELECT s.name, st.id FROM (VALUES ('ПС 1', 'Сеть 1'), "
            "('ПС 2', 'Сеть 1'), ('ПС 3', 'Сеть 1'), ('ПС 4', 'Сеть 2')) s(name, network) "
            "JOIN STATION st ON st.name = s.network"));
        // The rows need some existing voltage, and the lowest id serves for all four. Both ends of
        // a line are the same substation.
        TestDb::run(QStringLiteral(
            "INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) SELECT l.name, s.sbs_id, s.sbs_id, "
            "(SELECT min(vlt_id) FROM VOLTAGE) FROM (VALUES ('Л 11', 'ПС 1'), ('Л 12', 'ПС 1'), ('Л 21', 'ПС 2'), "
            "('Л 41', 'ПС 4')) l(name, substation) JOIN SUBSTATION s ON s.name = l.substation"));
        // The callback gives the shared cases a fresh tree. It has to hide first: show() on a
        // window that is already visible does nothing, and the old ticks would stay.
        CheckTreeCases::run(tree(p), button(p, "pushButton"), [&p] {
            window(p)->hide();
            window(p)->show();
        });
        KALIMAR_VERIFY_UI(ui);
    }

    void oneLineWritesWhatItReferences()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        window(p)->show();
        tick(p, kLine);
        const QString path = p.dir.file(QStringLiteral("line.xml"));
        exportTo(p, ui, path);
        // The save dialog as the user sees it.
        const CRecordingUi::Call save = ui.calls.first();
        // The save dialog is the first recorded call because the result box can only follow it.
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.title, QStringLiteral("Сохранить"));
        QVERIFY2(save.text.contains(p.dir.path() + QStringLiteral("/output/ExportKalimar.xml")), qPrintable(save.text));
        QVERIFY2(save.text.endsWith(QStringLiteral("|Xml files (*.xml)")), qPrintable(save.text));

        QJsonObject doc;
        QCOMPARE(rowKeys(path, &doc), lineRows());
        QCOMPARE(doc.value("declaration").toString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(doc.value("root").toString(), QStringLiteral("NewDataSet"));
        QCOMPARE(doc.value("attributes").toInt(), 0);
        QCOMPARE(doc.value("others").toInt(), 0);
        // Cells as the database gives them, NULL as an empty child.
        QCOMPARE(children(doc, "LINE"),
                 QStringList({"l_id=4", "name=" + kLine, "sbs_id=3", "sbs_id_2=0", "vlt_id=5"}));
        // The first of the three segments. Its last child is the wire type, which leads on to the
        // TYPEWIRES row checked next.
        QCOMPARE(children(doc, "LINESEGMENT"),
                 QStringList({"l_s_id=7", "name=Восточная-Завод", "l_id=4", "length=11.67", "p_count=1", "t_w_id=1"}));
        // Child names are compared with their case: they are lower case here, while TASK rows also
        // have names such as ParamSys1 and Xpeak1.
        QCOMPARE(children(doc, "TYPEWIRES"),
                 QStringList({"t_w_id=1", "name=АС-300/48", "mk_w_id=5", "sal=300", "sst=48", "mal=812", "mst=374",
                              "dpr=2.41", "r20=0.099", "b=2", "dst=0.89", "maxtempinlongtime=90"}));
        // The value is text and keeps its decimal comma, unlike r20=0.099 in the wire type above.
        QCOMPARE(children(doc, "BETA_TABLE"), QStringList({"id=2", "name=1;2", "val=0,00403"}));
        QCOMPARE(children(doc, "VOLTAGE"), QStringList({"vlt_id=5", "name=220", "description=-"}));
        // The window keeps its ticks.
        QVERIFY(ticked(p, kLine));
        QVERIFY(window(p)->isVisible());

        // The whole station: four lines, their classes, segments and catalogue.
        tick(p, kLine, false);
        tick(p, kStation);
        const QString all = p.dir.file(QStringLiteral("station.xml"));
        exportTo(p, ui, all);
        const QStringList rows = rowKeys(all);
        QCOMPARE(rows.size(), 51);
        QCOMPARE(rows.mid(0, 11), QStringList({"STATION 1", "SUBSTATION 3", "SUBSTATION 2", "LINE 4", "LINE 5",
                                               "LINE 6", "LINE 12", "VOLTAGE 5", "VOLTAGE 4", "VOLTAGE 4",
                                               "VOLTAGE 7"}));
        QCOMPARE(rows.filter(QRegularExpression("^TYPEWIRES ")),
                 QStringList({"TYPEWIRES 1", "TYPEWIRES 2", "TYPEWIRES 24", "TYPEWIRES 13", "TYPEWIRES 12",
                              "TYPEWIRES 88", "TYPEWIRES 5", "TYPEWIRES 22"}));
        // One class row for each of the eight wire types above, again without merging equal
        // classes.
        QCOMPARE(rows.filter(QRegularExpression("^CLASSWIRES ")).size(), 8);
        KALIMAR_VERIFY_UI(ui);
    }

    void calculationsOnlyWithTheArchiveBox()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        // The semicolon fields carry references: the 4 in the second field of ParamSys1 leads to
        // TRANSFORMATOR 4, and the leading 15 of opory leads to OPORY 15. The comment has an
        // ampersand and a line break, which must survive being written as XML.
        const QString withData = addTask(QStringLiteral("1;4;2.5;0.3"), QString(), QStringLiteral("15;9;5.39;8.6"),
                                         QStringLiteral("Плавка & проверка\nвторая строка"));
        // Empty texts, and a ParamSys of one field: no transformer, no tower.
        const QString empty = addTask(QStringLiteral(""), QStringLiteral("1"), QStringLiteral(""));
        QVERIFY(!withData.isEmpty() && !empty.isEmpty());

        window(p)->show();
        tick(p, kLine);
        const QString plain = p.dir.file(QStringLiteral("plain.xml"));
        exportTo(p, ui, plain);
        // Both calculations are already stored for this line, so their absence here is due to the
        // unticked box alone.
        QCOMPARE(rowKeys(plain), lineRows());

        archiveBox(p)->setChecked(true);
        const QString path = p.dir.file(QStringLiteral("archive.xml"));
        exportTo(p, ui, path);
        QJsonObject doc;
        // Both tasks are written, but only the first one adds a transformer and a tower; the one
        // with empty texts adds neither and still doesn't stop the export.
        QCOMPARE(rowKeys(path, &doc),
                 lineRows() + QStringList({"TASK " + withData, "TASK " + empty, "TRANSFORMATOR 4", "OPORY 15"}));
        const QStringList task = children(doc, "TASK");
        QCOMPARE(task.size(), 28);
        QCOMPARE(task.at(2), QStringLiteral("l_segment=1:0;90;11.67;10;0.9;-5;|"));
        QCOMPARE(task.at(5), QStringLiteral("opory=15;9;5.39;8.6"));
        QCOMPARE(task.at(19), QStringLiteral("data_calc=2024-01-15 10:30:00"));
        // The NULL from addTask() becomes a child without text, so the children after it keep
        // their positions.
        QCOMPARE(task.at(21), QStringLiteral("Xpeak1="));
        // The column is createComment in the table, but the file calls it comment.
        QCOMPARE(task.at(24), QStringLiteral("comment=Плавка & проверка\nвторая строка"));
        QCOMPARE(task.at(25), QStringLiteral("ParamSys1=1;4;2.5;0.3"));
        QCOMPARE(task.at(27), QStringLiteral("interface=1"));
        QCOMPARE(children(doc, "OPORY").mid(0, 3), QStringList({"id=15", "delrecord_id=0", "name=П110-2ТС"}));
        QCOMPARE(children(doc, "TRANSFORMATOR").size(), 19);
        KALIMAR_VERIFY_UI(ui);
    }

    void userWireTypeTravelsUnderItsCommonId()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        // Three rows are added so that the name shows which one was taken: the common id 1003 must
        // lead to row 3, "М-95 своя 3".
        for (int i = 1; i <= 3; ++i)
            TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, "
                                       "dst, maxTempInLongTime) VALUES ($1, 1, 95, 0, 850, 0, 1.26, 0.194, 3, NULL, "
                                       "80.5)"),
                        {QStringLiteral("М-95 своя %1").arg(i)});
        // Segment 25 is the last of the line's three, so only the third wire type and the rows
        // that depend on it change.
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1003 WHERE l_s_id = 25"));
        window(p)->show();
        tick(p, kLine);
        const QString path = p.dir.file(QStringLiteral("user.xml"));
        exportTo(p, ui, path);
        QJsonObject doc;
        const QStringList rows = rowKeys(path, &doc);
        // The first seven rows, from station to segments, have the same keys as in lineRows() and
        // are skipped. The new type has mark 1, which brings beta 3 and class 3 in place of 2 and
        // 2.
        QCOMPARE(rows.mid(7), QStringList({"TYPEWIRES 1", "TYPEWIRES 2", "TYPEWIRES 1003", "BETA_TABLE 2",
                                           "BETA_TABLE 2", "BETA_TABLE 3", "MARKWIRES 5", "MARKWIRES 5",
                                           "MARKWIRES 1", "CLASSWIRES 2", "CLASSWIRES 2", "CLASSWIRES 3"}));
        // Index 2 picks the third TYPEWIRES row. Its dst was stored as NULL and comes out empty,
        // while 80.5 keeps its fraction.
        QCOMPARE(children(doc, "TYPEWIRES", 2),
                 QStringList({"t_w_id=1003", "name=М-95 своя 3", "mk_w_id=1", "sal=95", "sst=0", "mal=850", "mst=0",
                              "dpr=1.26", "r20=0.194", "b=3", "dst=", "maxtempinlongtime=80.5"}));
        QCOMPARE(children(doc, "LINESEGMENT", 2).last(), QStringLiteral("t_w_id=1003"));
        KALIMAR_VERIFY_UI(ui);
    }

    void boundUserSeesOnlyTheirNetwork()
    {
        CRecordingUi ui;
        tUser bound;
        LoggedInProgram p{bound};
        QVERIFY(p.ok());
        const QString other =
            TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Северные сети') RETURNING id"));
        const QString substation = TestDb::scalar(
            QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ('Полярная', $1) RETURNING sbs_id"), {other});
        // The network's id is known only after the insert, which needs the logged-in program's
        // database, so the restriction is set on the global User afterwards. It must precede
        // show(), which fills the tree for that user.
        User.UserLan = other.toInt();
        window(p)->show();
        QCOMPARE(tree(p)->topLevelItemCount(), 1);
        QCOMPARE(tree(p)->topLevelItem(0)->text(0), QStringLiteral("Северные сети"));
        QCOMPARE(tree(p)->topLevelItem(0)->childCount(), 1);
        // The only substation has no lines, so the export below starts from a ticked item with
        // nothing under it.
        QCOMPARE(tree(p)->topLevelItem(0)->child(0)->childCount(), 0);
        // A substation without lines writes itself and its station only.
        tick(p, QStringLiteral("Полярная"));
        const QString path = p.dir.file(QStringLiteral("north.xml"));
        exportTo(p, ui, path);
        QCOMPARE(rowKeys(path), QStringList({"STATION " + other, "SUBSTATION " + substation}));
        KALIMAR_VERIFY_UI(ui);
    }

    void cancelledDialogWritesNothing()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        window(p)->show();
        tick(p, kLine);
        // An empty path stands for a dialog the user cancelled.
        ui.answerFile(QString());
        button(p, "pushButton")->click();
        // One call means the save dialog alone: neither a success box nor a failure box follows
        // it.
        QCOMPARE(ui.calls.size(), 1);
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter(".xml"), QStringList());
        QVERIFY(ticked(p, kLine));
        KALIMAR_VERIFY_UI(ui);
    }

    // Every failure ends in the one box and leaves no file or the old one.
    void failuresLeaveNoFileOrTheOldOne()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        window(p)->show();
        tick(p, kLine);

        // A folder that is not there, and a "folder" that is a file.
        const QString missing = p.dir.file(QStringLiteral("missing/ExportKalimar.xml"));
        // The reason ends with the system's own text for the error, so these comparisons depend on
        // Russian messages.
        exportTo(p, ui, missing, QStringLiteral("Не удалось записать файл %1: Нет такого файла или папки").arg(missing));
        writeText(p.dir.file(QStringLiteral("plain")), "x");
        const QString inPlain = p.dir.file(QStringLiteral("plain/ExportKalimar.xml"));
        exportTo(p, ui, inPlain,
                 QStringLiteral("Не удалось записать файл %1: Часть пути не является папкой").arg(inPlain));
        // The failed export must not have created the folder either.
        QVERIFY(!QFileInfo::exists(p.dir.file(QStringLiteral("missing"))));

        // A query the server refuses halfway: the old file stays.
        const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        writeText(path, "old content");
        // The beta step comes after the stations, lines, segments and wire types, so part of the
        // output has already been produced when the server refuses the query.
        TestDb::run(QStringLiteral("ALTER TABLE beta_table RENAME COLUMN val TO val_renamed"));
        exportTo(p, ui, path, QStringLiteral("база данных не ответила на запрос: column \"val\" does not exist"));
        QCOMPARE(readAll(path), QStringLiteral("old content"));
        // The name is put back so that the next export gets through its queries and can fail only
        // at the file.
        TestDb::run(QStringLiteral("ALTER TABLE beta_table RENAME COLUMN val_renamed TO val"));

        // A full disk: the file's last part is only written when it is closed.
        {
            // The block keeps the limit to this one export; the checks after it run without the
            // limit object.
            const FileSizeLimit full(64);
            exportTo(p, ui, path, QStringLiteral("Не удалось записать файл %1: Файл слишком велик").arg(path));
        }
        QCOMPARE(readAll(path), QStringLiteral("old content"));

        // The written part is never left behind under another name.
        QStringList files = QDir(p.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        files.removeAll(QStringLiteral("plain"));
        // The filter matches part of a name, so a leftover such as ExportKalimar.xml with a suffix
        // would show up as a second entry.
        QCOMPARE(files.filter(QStringLiteral("ExportKalimar")), QStringList({"ExportKalimar.xml"}));
        QVERIFY(ticked(p, kLine));
        KALIMAR_VERIFY_UI(ui);
    }

    void connectionLostMidExport()
    {
        CRecordingUi ui;
        LoggedInProgram p{tUser()};
        QVERIFY(p.ok());
        // The class step ends this session: the steps before it have written.
        TestDb::run(QStringLiteral("ALTER TABLE classwires RENAME TO classwires_kept"));
        TestDb::run(QStringLiteral("CREATE FUNCTION end_my_session() RETURNS boolean LANGUAGE sql "
                                   "AS 'SELECT pg_terminate_backend(pg_backend_pid())'"));
        // The view takes over the name freed by the rename, so the export's ordinary query on
        // classwires calls the function and ends its own session. Class rows are the last that
        // this line writes.
        TestDb::run(QStringLiteral("CREATE VIEW classwires AS SELECT * FROM classwires_kept WHERE end_my_session()"));
        window(p)->show();
        tick(p, kLine);
        const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        writeText(path, "old content");
        // The read is tried once more on a new connection, which the view
        // ends again: the user learns why, then that the export failed.
        ui.answerFile(path);
        // exportTo() doesn't fit here, as it expects a single box with a known text. The recorder
        // accepts the boxes instead, and they are checked by hand below, the first only by its
        // beginning because the rest comes from the connection error.
        ui.setLenient(QMessageBox::Ok);
        button(p, "pushButton")->click();
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(boxes.at(0).text.startsWith(QStringLiteral("Нет соединения с базой данных: ")),
                 qPrintable(boxes.at(0).text));
        // The three parts are joined for one comparison. No reason follows the text here, because
        // the first box has already given it.
        QCOMPARE(boxes.at(1).kind + boxes.at(1).title + boxes.at(1).text,
                 QStringLiteral("criticalЭкспортОшибка экспортирования"));
        QCOMPARE(readAll(path), QStringLiteral("old content"));
        // The second attempt lost its connection too, so the program ends up with the database
        // closed.
        QCOMPARE(DataBase.IsOpen(), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    void refusedWritesAreAFailure()
    {
        // There is no logged-in program in this test, so it sets up the built database itself.
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        RefusingDevice device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        LineExport::Choice choice{{"1"}, {"3"}, {"4"}, true};
        QString err;
        QVERIFY(!LineExport::write(&device, choice, &err));
        QVERIFY(!err.isEmpty());

        // Ids that are no integers send no query and are no failure: the
        // first four steps leave empty elements for them.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // Each list has a different kind of bad id: empty, a letter and a fraction. Only the
        // return value counts here, as err still holds the message of the refused write.
        QVERIFY(LineExport::write(&buffer, LineExport::Choice{{""}, {"x"}, {"4.5"}, true}, &err));
        QCOMPARE(QString::fromUtf8(buffer.data()).count(QStringLiteral("/>")), 3);
    }
};

// Defined outside the class because a static QString member can't be initialised inside it as a
// plain constant. The texts must match the seeded rows letter for letter, since item() looks for
// exact matches.
const QString TestExportFromDb::kStation = QStringLiteral("Региональные электрические сети");
const QString TestExportFromDb::kLine = QStringLiteral("Восточная-Западная 220 кВ");

// Creates the QApplication that widgets need. The moc include after it is required because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestExportFromDb)
#include "test_exportfromdb.moc"
