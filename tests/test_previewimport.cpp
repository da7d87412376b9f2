/*
 * Drives the import preview window against a test database and checks what it shows, asks and
 * writes. A test builds its own Preview, passes segments to it with hand(), pairs them with lines
 * by simulated drags, presses buttons, and then compares the trees, the match lists and the
 * tables. Message boxes go through a CRecordingUi: expected boxes are queued with their answers
 * before the press that raises them and verified after it. The expected ids and counts, such as 8
 * rows in LINESEGMENT, are those of the untouched test database, so no test may rely on another's
 * changes.
 */
#include "network/csubstationlineform.h"
#include "shell/startup.h"
#include "task/cnewtask.h"
#include "tests/support/previewprogram.h"
#include "tests/support/recordingui.h"
#include "workspace/csettingstabpage.h"

#include <QComboBox>
#include <QLabel>

namespace {

// These names are rows of the test database and must match it exactly, as tree items are looked up
// by text. The digits in kLine4 and kLine12 are the line ids that the match lists and the SQL
// below use.
const QString kNetwork = QStringLiteral("Региональные электрические сети");
const QString kLine4 = QStringLiteral("Восточная-Западная 220 кВ");
const QString kLine12 = QStringLiteral("Западная-Южная 330 кВ");
const QString kTitle = QStringLiteral("ПК Калимар-4.0 - импорт");
const QString kDone = QStringLiteral("Импорт успешно завершён");

// True for the copy that a drop leaves in the database tree. The brush style is tested as well as
// the color, because an item that was given no background has a brush that paints nothing,
// whatever its color.
bool green(const QTreeWidgetItem *item)
{
    return item->background(0).style() != Qt::NoBrush && item->background(0).color() == QColor(Qt::green);
}

} // namespace

// The preview of an old archive file beside the database network: the two
// trees, the drops that pair imported segments with lines, the network
// buttons, and the import of the pairs.
class TestPreviewImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }
    // QtTest calls this after each test function and each data row, a failed one too, so a window
    // left open does not show up in the next check of the shown windows.
    void cleanup() { LoggedInProgram::hideAll(); }

    void isBuiltAsTheLayoutSays()
    {
        Preview p;
        // On failure QVERIFY2 returns from the test with the database error, so nothing below runs
        // without its data. The other tests start the same way.
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CpreviewImport *f = p.preview();
        // The cast is needed because QCOMPARE wants both sides of one type. The form has a parent
        // and is still a window of its own, which the next check shows.
        QCOMPARE(f->parent(), static_cast<QObject *>(p.w->importCfg));
        QVERIFY(f->isWindow());
        QCOMPARE(f->windowModality(), Qt::ApplicationModal);
        QCOMPARE(f->windowTitle(), QStringLiteral("Form"));
        QCOMPARE(f->size(), QSize(832, 488));
        QCOMPARE(f->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(f->styleSheet(), QStringLiteral("font-size: 15px;"));
        QCOMPARE(NetworkProgram::child<QLabel>(f, "label")->text(), QStringLiteral("База данных:"));
        QCOMPARE(NetworkProgram::child<QLabel>(f, "label_2")->text(), QStringLiteral("Импортируемые данные:"));
        const QList<QPair<const char *, QString>> buttons = {{"addButton", "Добавить\nподстанцию"},
                                                             {"editButton", "Изменить\nподстанцию"},
                                                             {"deleteButton", "Удалить\nподстанцию"},
                                                             {"addSubButton", "Добавить\nлинию"},
                                                             {"importButton", "Импорт"},
                                                             {"clearButton", "Сброс"},
                                                             {"closeButton", "Закрыть"}};
        for (const auto &b : buttons) {
            QCOMPARE(p.button(b.first)->text(), b.second);
            // The minimum size holds for the longer two-line texts that a click on the tree sets
            // later, so the buttons keep at least this size.
            QVERIFY(p.button(b.first)->minimumWidth() >= 100 && p.button(b.first)->minimumHeight() >= 45);
        }
        QTreeWidget *db = p.dbTree();
        QCOMPARE(db->columnCount(), 2);
        QVERIFY(db->isHeaderHidden() && db->isColumnHidden(1));
        QCOMPARE(db->iconSize(), QSize(24, 27));
        QCOMPARE(db->dragDropMode(), QAbstractItemView::DropOnly);
        QCOMPARE(db->defaultDropAction(), Qt::IgnoreAction);
        QVERIFY(db->acceptDrops() && db->viewport()->acceptDrops() && f->acceptDrops());
        QTreeWidget *imp = p.imported();
        QCOMPARE(imp->columnCount(), 2);
        QVERIFY(imp->isHeaderHidden() && imp->isColumnHidden(1));
        QCOMPARE(imp->dragDropMode(), QAbstractItemView::DragOnly);

        // Left: the database with its buttons under it; right: the file with
        // "Импорт", "Сброс", a space and "Закрыть".
        f->show();
        // Positions are read only after the window is exposed, since the layout has not placed the
        // widgets before. The size is compared again because minimum sizes in the layout could
        // have enlarged the window on showing.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->size(), QSize(832, 488));
        // The widgets may sit in different parents, so their corners are mapped to the form before
        // they are compared.
        auto at = [f](QWidget *w) { return w->mapTo(f, QPoint(0, 0)); };
        QVERIFY(at(db).x() < at(imp).x());
        QVERIFY(at(db).y() < at(p.button("addButton")).y());
        QVERIFY(at(p.button("addButton")).x() < at(p.button("editButton")).x());
        QVERIFY(at(p.button("deleteButton")).x() < at(p.button("addSubButton")).x());
        QVERIFY(at(p.button("addSubButton")).x() < at(imp).x());
        QVERIFY(at(imp).y() < at(p.button("importButton")).y());
        QVERIFY(at(p.button("importButton")).x() < at(p.button("clearButton")).x());
        // Compares left edges: beyond the width of "Сброс" more than 20 pixels must remain, which
        // is the space before "Закрыть".
        QVERIFY(at(p.button("closeButton")).x() - at(p.button("clearButton")).x() > p.button("clearButton")->width() + 20);
    }

    // ---- the two trees

    void importedLinesInOrderOfFirstAppearance()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        Seg s;
        Seg a = s.named("А1", "А2"), b = s.named("Б1", "Б2"), c = s.named("В1", "В2");
        a.line = 7;
        b.line = 3;
        c.line = 7;
        p.hand({a, b, c});
        // outline() gives one text per item from top to bottom, with one ">" for each level below
        // the top.
        QCOMPARE(Preview::outline(p.imported()),
                 QStringList({"Линия 7", ">А1/А2", ">В1/В2", "Линия 3", ">Б1/Б2"}));
        QTreeWidgetItem *line7 = p.imported()->topLevelItem(0);
        QCOMPARE(line7->child(0)->text(1), QStringLiteral("0"));
        QCOMPARE(line7->child(1)->text(1), QStringLiteral("2"));
        QCOMPARE(p.imported()->topLevelItem(1)->child(0)->text(1), QStringLiteral("1"));
        // A line cannot be dragged, its segments can.
        p.imported()->setCurrentItem(line7);
        QVERIFY(!p.imported()->dragEnabled());
        // Whether the tree allows a drag follows the current item, so the item has to be made
        // current before dragEnabled() is read.
        p.imported()->setCurrentItem(line7->child(1));
        QVERIFY(p.imported()->dragEnabled());
    }

    void directCurrentLinesBlocksAndSegments()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        QList<Seg> segs;
        for (int k = 0; k < 6; ++k)
            segs << Seg().named(QStringLiteral("н%1").arg(k), QStringLiteral("к%1").arg(k));
        // The numbers are block sizes, taken from the segment list in order: A has blocks of 2 and
        // 1, B one block of 3, together the 6 segments. So B's block is number 2, after A's 0 and
        // 1, and its segments are 3, 4 and 5.
        p.hand(segs, QStringLiteral("DC"), {{"A", {2, 1}}, {"B", {3}}});
        QCOMPARE(Preview::outline(p.imported()),
                 QStringList({"A", ">Aк0-Aк10", ">>н0/к0", ">>н1/к1", ">Aк1-Aк11", ">>н2/к2", "B", ">Bк0-Bк10",
                              ">>н3/к3", ">>н4/к4", ">>н5/к5"}));
        // Blocks and segments are numbered across the file.
        QTreeWidgetItem *b = p.imported()->topLevelItem(1);
        QCOMPARE(b->child(0)->text(1), QStringLiteral("2"));
        QCOMPARE(b->child(0)->child(2)->text(1), QStringLiteral("5"));
        // Only segments may be dragged: neither a line nor a block, not even
        // by a drop that names one.
        for (QTreeWidgetItem *item : {b, b->child(0)}) {
            p.imported()->setCurrentItem(item);
            QVERIFY(!p.imported()->dragEnabled());
            QVERIFY(!(item->flags() & Qt::ItemIsDragEnabled));
        }
        p.imported()->setCurrentItem(b->child(0)->child(0));
        QVERIFY(p.imported()->dragEnabled());
        // The matched id is 3, the index in the file, although the segment is the first one in its
        // block.
        QVERIFY(p.drag(QStringLiteral("н3/к3"), kLine4));
        QCOMPARE(p.preview()->matchedSegmentIds(), QStringList({"3"}));
        // mid(6) skips the six entries of line A, its two blocks and three segments.
        QCOMPARE(Preview::outline(p.imported()).mid(6), QStringList({"B", ">Bк0-Bк10", ">>н4/к4", ">>н5/к5"}));
    }

    void databaseTreeIsTheNetwork()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.hand({Seg()});
        QCOMPARE(Preview::outline(p.dbTree()),
                 QStringList({kNetwork, ">Восточная", ">>Восточная-Западная 220 кВ", ">>>Восточная-Завод",
                              ">>>Завод-Песчанка", ">>>Песчанка-Западная", ">>Восточная-Северная 110 кВ",
                              ">>>Восточная-Лесхоз", ">>>Лесхоз-Северная", ">>Восточная-Северная Трос",
                              ">>>Восточная-Лесхоз Трос", ">>>Лесхоз-Северная Трос", ">Западная", ">>" + kLine12,
                              ">>>ПС Западная - ПС Южная"}));
        // In the database tree the hidden column holds the row's id.
        QCOMPARE(p.dbItem(kLine12)->text(1), QStringLiteral("12"));
        // A new file shows the network collapsed, as it stands now.
        TestDb::run(QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ('Новая', 1)"));
        // Even an empty file makes SetData read the network again, which is how the row inserted
        // by plain SQL comes into the tree.
        p.preview()->SetData({}, {}, 0, {}, QStringLiteral("AC"), {}, {}, {}, {});
        QVERIFY(!p.dbItem(kNetwork)->isExpanded());
        QVERIFY(Preview::find(p.dbTree(), QStringLiteral("Новая")));
        QCOMPARE(p.imported()->topLevelItemCount(), 0);
    }

    // ---- drops

    void aDropOnALinePairsTheSegment()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        Seg s;
        p.hand({s.named("А1", "А2"), s.named("Б1", "Б2")});
        // Dropped at the line's lower edge too: the copy goes under the line.
        QVERIFY(p.drag(QStringLiteral("Б1/Б2"), kLine4, 0.97));
        // The three match lists run in parallel: entry k of each belongs to the k-th drop. The
        // segment id is 1 because "Б1/Б2" is second in the list.
        QCOMPARE(p.preview()->matchedLineIds(), QList<int>({4}));
        QCOMPARE(p.preview()->matchedSegmentIds(), QStringList({"1"}));
        QCOMPARE(p.preview()->matchedNames(), QStringList({"Б1/Б2"}));
        QVERIFY(!Preview::find(p.imported(), QStringLiteral("Б1/Б2")));
        QTreeWidgetItem *copy = p.dbItem(QStringLiteral("Б1/Б2"));
        QCOMPARE(copy->parent(), p.dbItem(kLine4));
        QVERIFY(green(copy));
        QVERIFY(p.dbItem(kLine4)->isExpanded());
        QVERIFY(!green(p.dbItem(QStringLiteral("Восточная-Завод"))));

        // The copy names no row: it can be neither changed nor deleted.
        emit p.dbTree()->itemClicked(copy, 0);
        // buttons() lists the texts of the visible buttons and marks disabled ones with " (off)".
        // Three entries mean that the button for adding a child is hidden, as a segment has no
        // children.
        QCOMPARE(p.buttons(), QStringList({"Добавить\n участок", "Изменить\n участок (off)",
                                           "Удалить\n участок (off)"}));
        // ids() holds station, substation, line and segment in this order. The click on the copy
        // still sets its line, which lets the add button work.
        QCOMPARE(p.ids()[2], 4);
        emit p.dbTree()->itemClicked(p.dbItem(QStringLiteral("Восточная-Завод")), 0);
        QCOMPARE(p.buttons(), QStringList({"Добавить\n участок", "Изменить\n участок", "Удалить\n участок"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void dropsThatPairNothing_data()
    {
        QTest::addColumn<QString>("onto");
        QTest::addColumn<QString>("source"); // "tree", "other", "gone", "forged"
        QTest::newRow("on a network") << kNetwork << "tree";
        QTest::newRow("on a substation") << "Западная" << "tree";
        QTest::newRow("on a segment") << "Восточная-Завод" << "tree";
        QTest::newRow("on no item") << "" << "tree";
        QTest::newRow("from another widget") << kLine4 << "other";
        QTest::newRow("of a segment already dropped") << kLine4 << "gone";
        QTest::newRow("naming an index past the file") << kLine4 << "forged";
    }
    void dropsThatPairNothing()
    {
        QFETCH(QString, onto);
        QFETCH(QString, source);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        Seg s;
        p.hand({s.named("А1", "А2"), s.named("Б1", "Б2")});
        QTreeWidgetItem *segment = Preview::find(p.imported(), QStringLiteral("А1/А2"));
        // Taken while the segment is still in the imported tree. In the "gone" case the drag below
        // removes it, and this older data is then dropped a second time.
        std::unique_ptr<QMimeData> data = p.dragOf(segment);
        QTreeWidget other;
        if (source == QLatin1String("other")) {
            // The same item data, from a tree of another window.
            auto *item = new QTreeWidgetItem(&other, {QStringLiteral("А1/А2"), QStringLiteral("0")});
            other.setCurrentItem(item);
            // mimeData() returns a new object that the caller owns, so the unique_ptr takes it and
            // frees the data made above.
            data.reset(other.model()->mimeData({other.currentIndex()}));
        } else if (source == QLatin1String("gone")) {
            QVERIFY(p.drag(QStringLiteral("А1/А2"), kLine12));
        } else if (source == QLatin1String("forged")) {
            // The mark is the tree's token, a line break and the segment's index. The token is the
            // tree's own, so only the index can cause the refusal: two segments have the indexes 0
            // and 1, and 2 is one past them.
            data->setData(CImportedTreeWidget::markFormat(), p.imported()->token() + "\n2");
        }
        const QStringList before = Preview::outline(p.dbTree());
        const QStringList importedBefore = Preview::outline(p.imported());
        const QList<int> matched = p.preview()->matchedLineIds();
        // Collapsing leaves free space under the rows, so the point 3 pixels above the bottom of
        // the viewport hits no item.
        if (onto.isEmpty())
            p.dbTree()->collapseAll();
        const QPoint at = onto.isEmpty() ? QPoint(5, p.dbTree()->viewport()->height() - 3)
                                         : p.dbTree()->visualItemRect(p.dbItem(onto)).center();
        QVERIFY(!p.dropAt(at, data.get()));
        QCOMPARE(p.preview()->matchedLineIds(), matched);
        QCOMPARE(Preview::outline(p.dbTree()), before);
        QCOMPARE(Preview::outline(p.imported()), importedBefore);
        KALIMAR_VERIFY_UI(ui);
    }

    void resetBringsTheSegmentsBack()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        Seg s;
        p.hand({s.named("А1", "А2"), s.named("Б1", "Б2"), s.named("В1", "В2"), s.named("Г1", "Г2")});
        const QStringList imported = Preview::outline(p.imported());
        const QStringList db = Preview::outline(p.dbTree());
        QVERIFY(p.drag(QStringLiteral("А1/А2"), kLine4));
        QVERIFY(p.drag(QStringLiteral("В1/В2"), kLine12));
        QVERIFY(p.drag(QStringLiteral("Г1/Г2"), kLine4));
        QCOMPARE(Preview::outline(p.imported()), QStringList({"Линия 1", ">Б1/Б2"}));
        // Matches stay in the order of the drops and are not grouped by line: 4, 12, 4. The import
        // depends on this order.
        QCOMPARE(p.preview()->matchedLineIds(), QList<int>({4, 12, 4}));
        p.press("clearButton");
        // The full outline is compared, so the segments must return to their old places and not to
        // the end of the group.
        QCOMPARE(Preview::outline(p.imported()), imported);
        QCOMPARE(Preview::outline(p.dbTree()), db);
        QVERIFY(p.preview()->matchedLineIds().isEmpty() && p.preview()->matchedNames().isEmpty());
        // Still the 8 rows of the start: neither drops nor the reset write to the database.
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("8"));
    }

    // ---- the network buttons

    void buttonsBeforeAnyClickOpenNothing()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.hand({Seg()});
        for (const char *name : {"addButton", "editButton", "deleteButton", "addSubButton"})
            p.press(name);
        QVERIFY(p.shownWindows().isEmpty());
        QVERIFY(ui.calls.isEmpty());
        // With a pending match the add button still asks first.
        QVERIFY(p.drag(QStringLiteral("Пс А/Пс Б"), kLine4));
        // The answer No keeps the match, and since no item has been clicked the add button then
        // opens no form.
        ui.expectBox("question", "Вопрос", "Сохранить текущие изменения в структуре линий?", QMessageBox::No);
        p.press("addButton");
        QVERIFY(p.shownWindows().isEmpty());
        QCOMPARE(p.preview()->matchedLineIds(), QList<int>({4}));
        KALIMAR_VERIFY_UI(ui);
    }

    void clicksSetTheIdsAndTheButtons_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<int>>("ids"); // station, substation, line, segment
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("windows"); // opened by add, edit, add-child
        QTest::newRow("network") << kNetwork << QList<int>{1, 0, 0, 0}
                                 << QStringList({"Добавить\n эл.сеть", "Изменить\n эл.сеть", "Удалить\n эл.сеть",
                                                 "Добавить\n подстанцию"})
                                 << QStringList({"CaddStationForm/add", "CaddStationForm/edit",
                                                 "CaddSubstationForm/add"});
        QTest::newRow("substation") << "Западная" << QList<int>{1, 2, 0, 0}
                                    << QStringList({"Добавить\n подстанцию", "Изменить\n подстанцию",
                                                    "Удалить\n подстанцию", "Добавить\n линию"})
                                    << QStringList({"CaddSubstationForm/add", "CaddSubstationForm/edit",
                                                    "CaddLineForm/add"});
        QTest::newRow("line") << kLine12 << QList<int>{0, 2, 12, 0}
                              << QStringList({"Добавить\n линию", "Изменить\n линию", "Удалить\n линию",
                                              "Добавить\n участок"})
                              << QStringList({"CaddLineForm/add", "CaddLineForm/edit", "CaddSublineForm/add"});
        // A segment has no child to add. Its last entry is empty and is never compared, because
        // the loop skips the hidden button.
        QTest::newRow("segment") << "ПС Западная - ПС Южная" << QList<int>{0, 0, 12, 32}
                                 << QStringList({"Добавить\n участок", "Изменить\n участок", "Удалить\n участок"})
                                 << QStringList({"CaddSublineForm/add", "CaddSublineForm/edit", ""});
    }
    void clicksSetTheIdsAndTheButtons()
    {
        QFETCH(QString, item);
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, windows);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.hand({Seg()});
        CsubstationLineForm *t = p.tree();
        // Zeroed before the click, so that the ids seen afterwards come from this click and not
        // from an earlier state.
        t->currentStationId = t->currentSubstationId = t->currentLineId = t->currentSegmentId = 0;
        emit p.dbTree()->itemClicked(p.dbItem(item), 0);
        QCOMPARE(p.ids(), ids);
        QCOMPARE(p.buttons(), buttons);
        const char *names[] = {"addButton", "editButton", "addSubButton"};
        for (int k = 0; k < 3; ++k) {
            if (!p.button(names[k])->isVisible())
                continue;
            p.press(names[k]);
            // Maps the class name of a form to the mode it was opened in. Built anew in each
            // round, since the modes are copied at this moment; the result is compared as, for
            // example, "CaddLineForm/add".
            const QMap<QString, QString> modes = {{"CaddStationForm", p.w->addStationForm->mode},
                                                  {"CaddSubstationForm", p.w->addSubstationForm->mode},
                                                  {"CaddLineForm", p.w->addLineForm->mode},
                                                  {"CaddSublineForm", p.w->addSublineForm->mode}};
            const QStringList shown = p.shownWindows();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0] + QLatin1Char('/') + modes.value(shown[0]), windows[k]);
            // Closes the form just opened, so the next round again finds exactly one window. The
            // preview is shown again because isVisible() is false for a button whose window is
            // hidden, and the loop would skip the remaining buttons.
            LoggedInProgram::hideAll();
            p.preview()->show();
        }
        KALIMAR_VERIFY_UI(ui);
    }

    void rightsGiveTheButtons_data()
    {
        QTest::addColumn<int>("create");
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("remove");
        QTest::addColumn<QStringList>("onLine");
        // The three flags are the rights to create, edit and delete. The create right governs two
        // buttons, the one for a sibling and the one for a child.
        QTest::newRow("all") << 1 << 1 << 1
                             << QStringList({"Добавить\n линию", "Изменить\n линию", "Удалить\n линию",
                                             "Добавить\n участок"});
        QTest::newRow("none") << 0 << 0 << 0 << QStringList();
        QTest::newRow("create") << 1 << 0 << 0 << QStringList({"Добавить\n линию", "Добавить\n участок"});
        QTest::newRow("edit") << 0 << 1 << 0 << QStringList({"Изменить\n линию"});
        QTest::newRow("delete") << 0 << 0 << 1 << QStringList({"Удалить\n линию"});
    }
    void rightsGiveTheButtons()
    {
        QFETCH(int, create);
        QFETCH(int, edit);
        QFETCH(int, remove);
        QFETCH(QStringList, onLine);
        Preview p(NetworkProgram::calcRights(create, edit, remove));
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Boxes are answered No without being announced, so the delete question can appear and
        // still remove nothing.
        ui.setLenient(QMessageBox::No);
        p.hand({Seg()});
        // Before any click the same rights apply: all three give 2 + 1 + 1 = 4 buttons, create
        // alone gives 2, none gives 0.
        QCOMPARE(p.buttons().size(), create * 2 + edit + remove);
        emit p.dbTree()->itemClicked(p.dbItem(kLine12), 0);
        QCOMPARE(p.buttons(), onLine);
        // A press without the right does nothing, whatever the button shows.
        for (const char *name : {"addButton", "editButton", "deleteButton", "addSubButton"})
            QVERIFY(QMetaObject::invokeMethod(p.preview(), (QByteArray("on_") + name + "_clicked").constData()));
        // Adding and editing a line use the same form, so with the create right the edit press
        // adds no further window to the list.
        QCOMPARE(p.shownWindows(), create ? QStringList({"CaddLineForm", "CaddSublineForm"})
                                          : edit ? QStringList({"CaddLineForm"}) : QStringList());
        // The question is the only box, and it comes only with the delete right.
        QCOMPARE(ui.boxes().size(), remove);
        QCOMPARE(p.count("LINE"), QStringLiteral("4"));
    }

    // ---- deletes

    void deletingASubstationTakesItsLinesAndSegments()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.hand({Seg()});
        // The match is on a line of the other substation. It still disappears after the delete,
        // since the whole tree is rebuilt and not just the deleted branch.
        QVERIFY(p.drag(QStringLiteral("Пс А/Пс Б"), kLine4));
        emit p.dbTree()->itemClicked(p.dbItem(QStringLiteral("Западная")), 0);
        ui.expectBox("question", "Вопрос",
                     "Вы действительно хотите удалить запись?\nПодстанция: Западная (линий: 1, участков: 1)",
                     QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.count("SUBSTATION"), QStringLiteral("1"));
        QCOMPARE(p.count("LINE", "sbs_id = 2"), QStringLiteral("0"));
        QCOMPARE(p.count("LINESEGMENT", "l_id = 12"), QStringLiteral("0"));
        // The substation's one segment is gone from the 8, and the segments of the other lines
        // remain.
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("7"));
        QVERIFY(!Preview::find(p.dbTree(), QStringLiteral("Западная")));
        QVERIFY(!Preview::find(p.dbTree(), QStringLiteral("Пс А/Пс Б")));
        QVERIFY(p.preview()->matchedLineIds().isEmpty());
        // The row is gone: the buttons act on nothing until the next click.
        QCOMPARE(p.buttons(), QStringList({"Добавить\nподстанцию", "Изменить\nподстанцию", "Удалить\nподстанцию",
                                           "Добавить\nлинию"}));
        QCOMPARE(p.ids()[1], 0);
        // Delete again: there is no row to name, nothing is asked or deleted.
        const QString left = p.count("LINESEGMENT");
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.count("LINESEGMENT"), left);
        // The dropped segment stays out of the imported tree until "Сброс".
        QCOMPARE(Preview::outline(p.imported()), QStringList({"Линия 1"}));
    }

    void deletesThatTakeNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message"); // prefix of the critical box; empty: none
        QTest::newRow("answered No") << "" << int(QMessageBox::No) << "";
        // The trigger refuses the line, not the substation, so the error comes from a step inside
        // the delete. Counts that stay the same show that whatever was removed before it is
        // restored.
        QTest::newRow("refused by the server")
            << "CREATE FUNCTION no_line_delete() RETURNS trigger LANGUAGE plpgsql AS "
               "$$ BEGIN RAISE EXCEPTION 'линии не удаляются'; END $$; "
               "CREATE TRIGGER no_line_delete BEFORE DELETE ON LINE FOR EACH ROW EXECUTE FUNCTION no_line_delete()"
            << int(QMessageBox::Yes) << "ERROR:  линии не удаляются";
        QTest::newRow("archived calculations")
            << "INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc) "
               "SELECT 12, '', min(scheme_id), 4, '', now(), 'тест' FROM SCHEME"
            << int(QMessageBox::Yes) << "Удаление невозможно: по удаляемым линиям есть расчеты в архиве.";
    }
    void deletesThatTakeNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, answer);
        QFETCH(QString, message);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        if (!setup.isEmpty())
            QVERIFY(p.db.exec(setup));
        CRecordingUi ui;
        p.hand({Seg()});
        QVERIFY(p.drag(QStringLiteral("Пс А/Пс Б"), kLine4));
        // Joins the row counts of the four tables into one text, such as "2/4/8/0" before the
        // delete, so that one comparison covers them all.
        const auto counts = [] {
            return TestDb::scalar(QStringLiteral(
                "SELECT (SELECT count(*) FROM SUBSTATION) || '/' || (SELECT count(*) FROM LINE) || '/' || "
                "(SELECT count(*) FROM LINESEGMENT) || '/' || (SELECT count(*) FROM TASK)"));
        };
        const QString before = counts();
        emit p.dbTree()->itemClicked(p.dbItem(QStringLiteral("Западная")), 0);
        ui.expectBox("question", "Вопрос",
                     "Вы действительно хотите удалить запись?\nПодстанция: Западная (линий: 1, участков: 1)",
                     QMessageBox::StandardButton(answer));
        // Only the question is announced with its full text. The error box may carry more text
        // from the server, so it is let through here and its beginning is checked below.
        if (!message.isEmpty())
            ui.setLenient(QMessageBox::Ok);
        p.press("deleteButton");
        QCOMPARE(counts(), before);
        // A transaction left open after the error would take in the statements that follow, so the
        // depth must be back to 0.
        QCOMPARE(DataBase.TransactionDepth(), 0);
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty()) {
            QCOMPARE(boxes[1].kind, QStringLiteral("critical"));
            QCOMPARE(boxes[1].title, QStringLiteral("Ошибка"));
            QVERIFY2(boxes[1].text.startsWith(message), qPrintable(boxes[1].text));
        }
        // Rebuilt either way: the copy and the match are gone, the ids stay.
        QVERIFY(!Preview::find(p.dbTree(), QStringLiteral("Пс А/Пс Б")));
        QVERIFY(p.preview()->matchedLineIds().isEmpty());
        QCOMPARE(p.ids()[1], 2);
        QCOMPARE(p.button("deleteButton")->text(), QStringLiteral("Удалить\n подстанцию"));
    }

    // ---- the import

    void importWritesSegmentsAndTheArchiveRow()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        TestDb::run(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id = 12"));
        CRecordingUi ui;
        Seg s;
        s.kind = 9;   // cF_F10
        s.classU = 3; // "110"
        Seg a = s.named("А1", "А2"), b = s.named("Б1", "Б2"), c = s.named("В1", "В2");
        Seg d = s.named("Г1", "Г2"), e = s.named("Д1", "Д2");
        b.Xsys1 = 99; // only the first matched segment's feeding network counts
        a.length = 12.34567;
        b.SAl = 0;
        // Widened from single precision, the value is not exactly 36.1. The wire type must be
        // found all the same, and the expected row has type 130.
        b.Sst = double(36.1f); // a cable, as the file's single precision carries it
        c.SAl = 333;           // no such wire type
        c.Vv = 7.25;
        c.wires = 2;
        p.hand({a, b, c, d, e});
        // Dropped as b, a, c, which differs from the file's order. Rows, archive texts and the
        // feeding network follow the drops, so b counts as the first segment.
        for (const Seg &x : {b, a, c})
            QVERIFY(p.drag(x.name(), kLine4));
        for (const Seg &x : {d, e})
            QVERIFY(p.drag(x.name(), kLine12));
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);

        // Ids above 32 are the imported rows, because 32 was the highest before. The length
        // 12.34567 is stored as 12.3457, and the unknown wire type 333 becomes type 1.
        QCOMPARE(TestDb::column(QStringLiteral("SELECT name || '|' || l_id || '|' || length || '|' || p_count || '|' || "
                                               "t_w_id FROM LINESEGMENT WHERE l_s_id > 32 ORDER BY l_s_id")),
                 QStringList({"Б1/Б2|4|12.5|1|130", "А1/А2|4|12.3457|1|12", "В1/В2|4|12.5|2|1", "Г1/Г2|12|12.5|1|12",
                              "Д1/Д2|12|12.5|1|12"}));
        QCOMPARE(p.count("TASK"), QStringLiteral("1"));
        // l_segment has one part per segment in drop order: the wire type id, a colon, the values
        // and "|". For c this starts with 1:7.25, from its type and its changed Vv. Xyd repeats
        // the wire type ids, and class 3 gives the voltage id 4.
        QCOMPARE(TestDb::scalar(QStringLiteral(
                     "SELECT l_id || '#' || l_segment || '#' || scheme_id || '#' || vlt_id || '#' || Xyd || '#' || "
                     "culc_rezalt || '#' || user_who_calc FROM TASK")),
                 QStringLiteral("4#130:5;90;4.5;1.5;0.9;-5;|12:5;90;4.5;1.5;0.9;-5;|1:7.25;90;4.5;1.5;0.9;-5;|#"
                                "%1#4#130-0.4321;12-0.4321;1-0.4321;#none.xls#Администратор")
                     .arg(TestDb::scalar(QStringLiteral("SELECT scheme_id FROM SCHEME WHERE name = 'cF_F10'"))));
        // concat_ws leaves out NULL columns. Of the 19 columns named, 12 show a value, so the last
        // seven are NULL; an empty string would have left an extra ";" at the end.
        QCOMPARE(TestDb::scalar(QStringLiteral(
                     "SELECT concat_ws(';', Xsys1, Xsys2, Rsys1, Rsys2, Rzaz1, Rzaz2, Rzem, Upg1, Upg2, Xpeak1, Xpeak2, "
                     "i_pt, list_schemes_id, opory, currentFusion, createComment, ParamSys1, ParamSys2, Interface) "
                     "FROM TASK")),
                 QStringLiteral("99;2.5;0.5;0.75;0.125;0.375;100;110;111;3.5;5.5;0"));
        // The time is set during the import and cannot be compared exactly, so it may differ from
        // the server's clock by less than 120 seconds.
        QVERIFY(TestDb::scalar(QStringLiteral("SELECT abs(extract(epoch FROM now() - data_calc)) < 120 FROM TASK"))
                == QLatin1String("t"));

        // Both trees as the import leaves them: the new segments under their
        // lines, no copies, no matches, the dropped segments still out.
        QVERIFY(p.preview()->matchedLineIds().isEmpty());
        QCOMPARE(p.dbItem(QStringLiteral("Г1/Г2"))->parent(), p.dbItem(kLine12));
        for (QTreeWidgetItemIterator it(p.dbTree()); *it; ++it)
            QVERIFY(!green(*it));
        QCOMPARE(p.imported()->topLevelItem(0)->childCount(), 0);
    }

    // An import that adds a segment to the line of the work pages: pages 1
    // and 3, whose rows the run reads, show it at once, before any press of
    // «Рассчитать».
    void importToThePagesLineIsFollowedAtOnce()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The line chosen for the pages as a user chooses it: a press on
        // page 1's line box opens the tree, "Выбрать\nлинию" hands it over.
        QTest::mouseClick(Preview::child<QComboBox>(p.w->newTask, "lineComboBox"), Qt::LeftButton);
        p.click(kLine4);
        Preview::child<QPushButton>(p.tree(), "button1")->click();
        // Reads the lists behind the two pages anew at each call and joins them as "page 1 | page
        // 3", so one comparison covers both.
        const auto pages = [&p] {
            QStringList one, three;
            for (const tSublineTableWidgetData &r : p.w->newTask->listSubline)
                one << r.name;
            for (const txUdDataTableWidgetData &r : p.w->settingsTabPage->listXud)
                three << r.name;
            return one.join(QLatin1Char(';')) + QStringLiteral(" | ") + three.join(QLatin1Char(';'));
        };
        const QString before = QStringLiteral("Восточная-Завод;Завод-Песчанка;Песчанка-Западная");
        QCOMPARE(pages(), before + QStringLiteral(" | ") + before);

        Seg s;
        s.kind = 9; // cF_F10
        p.hand({s.named(QStringLiteral("А1"), QStringLiteral("А2"))});
        QVERIFY(p.drag(QStringLiteral("А1/А2"), kLine4));
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        const QString after = before + QStringLiteral(";А1/А2");
        // The imported segment comes last on both pages. pages() is evaluated again for the
        // message, so a failure shows which page lagged behind.
        QVERIFY2(pages() == after + QStringLiteral(" | ") + after, qPrintable(QStringLiteral("pages: ") + pages()));
    }

    void aLineGetsARowEachTimeTheMatchesSwitchToIt()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        TestDb::run(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id = 12"));
        CRecordingUi ui;
        Seg s;
        s.kind = 9;
        p.hand({s.named("А1", "А2"), s.named("Б1", "Б2"), s.named("В1", "В2")});
        QVERIFY(p.drag(QStringLiteral("А1/А2"), kLine4));
        QVERIFY(p.drag(QStringLiteral("Б1/Б2"), kLine12));
        QVERIFY(p.drag(QStringLiteral("В1/В2"), kLine4));
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        // Each row carries every imported segment the line now holds.
        QCOMPARE(TestDb::column(QStringLiteral("SELECT l_id || ':' || l_segment FROM TASK ORDER BY task_id")),
                 QStringList({"4:12:5;90;4.5;1.5;0.9;-5;|12:5;90;4.5;1.5;0.9;-5;|",
                              "4:12:5;90;4.5;1.5;0.9;-5;|12:5;90;4.5;1.5;0.9;-5;|"}));
        QCOMPARE(p.count("LINESEGMENT", "l_id = 12"), QStringLiteral("1"));
    }

    void schemeAndVoltageClassOfTheArchiveRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("classU");
        QTest::addColumn<QString>("schemeName");
        QTest::addColumn<QString>("voltage"); // VOLTAGE name of the row's vlt_id
        QTest::newRow("alternating current, class 3") << "AC" << 0 << 3 << "c3FKz" << "110";
        QTest::newRow("class 0") << "AC" << 8 << 0 << "cVstr" << "500";
        QTest::newRow("class without a key: the line's") << "AC" << 0 << 9 << "c3FKz" << "220";
        // Class 0 would mean 500 for alternating current, as two rows above. The expected 220
        // shows that the segment's class is not used for direct current.
        QTest::newRow("direct current: the line's class") << "DC" << 9 << 0 << "cF_F10" << "220";
        QTest::newRow("ground wire") << "Tros" << 27 << 5 << "cTZD" << "10";
    }
    void schemeAndVoltageClassOfTheArchiveRow()
    {
        QFETCH(QString, kind);
        QFETCH(int, scheme);
        QFETCH(int, classU);
        QFETCH(QString, schemeName);
        QFETCH(QString, voltage);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        Seg s;
        s.kind = scheme;
        s.classU = classU;
        // Direct current needs the list of blocks as well: here one line with one block of one
        // segment.
        if (kind == QLatin1String("DC"))
            p.hand({s}, kind, {{"Л", {1}}});
        else
            p.hand({s}, kind);
        QVERIFY(p.drag(s.name(), kLine4));
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        // Joined to the names, so the expected values do not depend on the ids that the scheme and
        // voltage tables happen to have.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT s.name || '/' || v.name FROM TASK t JOIN SCHEME s USING (scheme_id) "
                                               "JOIN VOLTAGE v ON v.vlt_id = t.vlt_id")),
                 schemeName + QLatin1Char('/') + voltage);
    }

    void aRowWithoutAKnownSchemeIsNotWritten()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        Seg s;
        s.kind = 40; // no scheme has this code
        Seg known = s.named("Б1", "Б2");
        // named() was called after kind became 40, so the copy needs a valid code of its own.
        known.kind = 9;
        p.hand({s, known});
        QVERIFY(p.drag(s.name(), kLine4));
        QVERIFY(p.drag(known.name(), kLine12));
        // The box reports one skipped archive row. The import as a whole counts as finished and is
        // not rolled back.
        ui.expectBox("information", kTitle,
                     "Импорт завершён. Не записано расчетов в архив: 1 (схема плавки не найдена).");
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(TestDb::column(QStringLiteral("SELECT l_id::text FROM TASK")), QStringList({"12"}));
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("10"));
    }

    void anEmptyImportStillSucceeds()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // No segment is dropped, so there is nothing to write, and the usual success message still
        // appears.
        p.hand({Seg()});
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("8"));
        QCOMPARE(p.count("TASK"), QStringLiteral("0"));
    }

    void aRefusedImportWritesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("archive row refused") << "TASK";
        QTest::newRow("segment refused") << "LINESEGMENT";
    }
    void aRefusedImportWritesNothing()
    {
        QFETCH(QString, table);
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION no_insert() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF NEW.l_id = 4 THEN RAISE EXCEPTION 'запись запрещена'; END IF; RETURN NEW; END $$; "
            "CREATE TRIGGER no_insert BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION no_insert()")
                              .arg(table)));
        CRecordingUi ui;
        Seg s;
        s.kind = 9;
        p.hand({s.named("А1", "А2"), s.named("Б1", "Б2")});
        QVERIFY(p.drag(QStringLiteral("Б1/Б2"), kLine12));
        QVERIFY(p.drag(QStringLiteral("А1/А2"), kLine4));
        const QStringList db = Preview::outline(p.dbTree());
        ui.setLenient(QMessageBox::Ok);
        p.press("importButton");
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(boxes[0].text.contains(QStringLiteral("запись запрещена")), qPrintable(boxes[0].text));
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("8"));
        QCOMPARE(p.count("TASK"), QStringLiteral("0"));
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // Everything stays for another try.
        QCOMPARE(p.preview()->matchedLineIds(), QList<int>({12, 4}));
        QCOMPARE(Preview::outline(p.dbTree()), db);
        QVERIFY(green(p.dbItem(QStringLiteral("А1/А2"))));

        // Once the server takes it, the same matches go in.
        QVERIFY(p.db.exec(QStringLiteral("DROP TRIGGER no_insert ON %1").arg(table)));
        // Clears the recorded error box and the lenient answers, so the success box has to be
        // announced and verified strictly again.
        ui.reset();
        ui.expectBox("information", kTitle, kDone);
        p.press("importButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("10"));
        QCOMPARE(p.count("TASK"), QStringLiteral("2"));
    }

    void addAnswersYesImportsFirst()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        Seg s;
        s.kind = 9;
        p.hand({s});
        // Clicked before the drop, so the add button knows which line it refers to by the time the
        // import has rebuilt the tree.
        emit p.dbTree()->itemClicked(p.dbItem(kLine12), 0);
        QVERIFY(p.drag(s.name(), kLine12));
        // The order of the boxes matters: first the question, then the success message of the
        // import, and after that the form opens.
        ui.expectBox("question", "Вопрос", "Сохранить текущие изменения в структуре линий?", QMessageBox::Yes);
        ui.expectBox("information", kTitle, kDone);
        p.press("addButton");
        KALIMAR_VERIFY_UI(ui);
        // The line's own segment and the imported one.
        QCOMPARE(p.count("LINESEGMENT", "l_id = 12"), QStringLiteral("2"));
        QCOMPARE(p.shownWindows(), QStringList({"CaddLineForm"}));
        QCOMPARE(p.w->addLineForm->mode, QStringLiteral("add"));
    }

    void closeHides()
    {
        Preview p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.hand({Seg()});
        p.press("closeButton");
        // The window is only hidden: the object still exists and can be asked for its state.
        QVERIFY(!p.preview()->isVisible());
    }
};

// Widgets need an application object, which this macro creates before the tests run. The .moc file
// is included below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPreviewImport)
#include "test_previewimport.moc"
