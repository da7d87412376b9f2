/*
 * Drives the program's windows over database rows whose names are awkward to display, and checks
 * the text, tooltips, message boxes, sizes, file access and memory that result. initTestCase
 * starts the program, inserts one linked row per table and opens every view once with an ordinary
 * name, which fills the baseline in sizes. namesAreShownAsText then renames the same rows for each
 * data row and walks the list from views(): open a view, pass it through look(), search the
 * collected texts for the expected names, rebuild the recorded boxes, and clear up. The row keys
 * in ids, the program p and the recorder ui are shared by all these steps, so each view has to
 * leave the rows as it found them. Failures inside helpers and lambdas only return from them, so
 * the loops ask QTest::currentTestFailed() after each call.
 */
#include "archive/carchivetaskform.h"
#include "archive/cimportcfg.h"
#include "archive/cloadarchivetask_adddata.h"
#include "catalogues/caddtypetros_adddata.h"
#include "catalogues/cclasswireform.h"
#include "catalogues/cmarkwiresform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "common/cui.h"
#include "common/plainlabel.h"
#include "common/referencetypes.h"
#include "common/textutil.h"
#include "database/clogsfile.h"
#include "exchange/cexportfromdb.h"
#include "exchange/cimportfromdb.h"
#include "network/cbetaform.h"
#include "network/cclassuvlform.h"
#include "network/cfusionschemeform.h"
#include "network/cnormdoc.h"
#include "network/cwindspeedform.h"
#include "resources/columnsizes.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "shell/startup.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/peakrss.h"
#include "tests/support/previewprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/taskpage.h"
#include "tests/support/tempsettings.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/csettingstabpage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// The program with every right, its old-archive preview and task page.
struct Program : Preview
{
    // Starts from calcRights() and adds the print, system and administration flags, so that one
    // login can open the handbooks, the users, the roles and the log as well as the calculation
    // pages.
    static tUser everyRight()
    {
        tUser u = calcRights();
        u.IsCalcPrint = 1;
        u.IsSysCreate = u.IsSysEdit = u.IsSysRead = u.IsSysPrint = u.IsSysDelete = 1;
        u.IsAdmin = 1;
        return u;
    }
    Program() : Preview(everyRight()) {}

    // The item of the hostile row of a level (0 network … 3 segment): every
    // level has the same name, so it is found along its branch.
    QTreeWidgetItem *hostile(const QString &name, int level) const
    {
        // A null item stands for the invisible root: on the first pass the top-level items are
        // searched, on later ones the children of the item found before. For level 2 the walk is
        // network, substation, line, with the same text compared at each step.
        QTreeWidgetItem *item = nullptr;
        for (int l = 0; l <= level; ++l) {
            QTreeWidgetItem *next = nullptr;
            const int count = item ? item->childCount() : treeWidget()->topLevelItemCount();
            // The search stops at the first match, so among siblings of equal name the earlier one
            // is taken. The hostile rows therefore have to be the only ones of that name in their
            // branch.
            for (int k = 0; k < count && !next; ++k) {
                QTreeWidgetItem *i = item ? item->child(k) : treeWidget()->topLevelItem(k);
                if (i->text(0) == name)
                    next = i;
            }
            // A missing item ends the whole test program here, so callers can use the result
            // without checking it for null. The name has to be passed as the tree shows it, that
            // is, already cut to its column.
            if (!next)
                qFatal("no tree item %s at level %d", qPrintable(name), l);
            item = next;
        }
        return item;
    }

    // A user's choice of a line on page 1 (see TaskPage::choose).
    void choose(const QString &line) const
    {
        // The three clicks depend on their order: the combo box is clicked first, then the line is
        // selected in the tree at level 2, and button1 acts on that selection.
        QTest::mouseClick(child<QComboBox>(w->newTask, "lineComboBox"), Qt::LeftButton);
        clickItem(hostile(line, 2));
        child<QPushButton>(tree(), "button1")->click();
    }
};

// One name column of the database that a window shows, and its size.
struct Column
{
    // The key is the integer column that identifies a row. These three strings are put into the
    // SQL as identifiers and are also what cut() compares, so they must match the names used in
    // insertRows() and in the views' lists.
    const char *table, *column, *key;
    int size;
};

// Every column whose names the windows show; the test gives one row of each
// table the hostile name (cut to the column's size).
const Column kColumns[] = {
    {"STATION", "name", "id", ColumnSize::STATION::name},
    {"SUBSTATION", "name", "sbs_id", ColumnSize::SUBSTATION::name},
    {"VOLTAGE", "name", "vlt_id", ColumnSize::VOLTAGE::name},
    {"VOLTAGE", "description", "vlt_id", ColumnSize::VOLTAGE::description},
    {"LINE", "name", "l_id", ColumnSize::LINE::name},
    {"LINESEGMENT", "name", "l_s_id", ColumnSize::LINESEGMENT::name},
    {"classwires", "name", "id", ColumnSize::classwires::name},
    {"MARKWIRES", "name", "mk_w_id", ColumnSize::MARKWIRES::name},
    {"MARKWIRES", "description", "mk_w_id", ColumnSize::MARKWIRES::description},
    {"beta_table", "val", "id", ColumnSize::beta_table::val},
    {"TYPEWIRES_USER", "name", "t_w_id", ColumnSize::TYPEWIRES_USER::name},
    {"WINDSPEED", "name", "w_s_id", ColumnSize::WINDSPEED::name},
    {"NomDoc", "discription", "id", ColumnSize::NomDoc::discription},
    {"SCHEME", "name", "scheme_id", ColumnSize::SCHEME::name},
    {"SCHEME", "description", "scheme_id", ColumnSize::SCHEME::description},
    {"opory", "name", "id", ColumnSize::opory::name},
    {"transformator", "name", "id", ColumnSize::transformator::name},
    {"UsersRole", "Name", "Id", ColumnSize::UsersRole::Name},
    {"Users", "UserName", "Id", ColumnSize::Users::UserName},
    {"Users", "LastName", "Id", ColumnSize::Users::LastName},
    {"TASK", "createComment", "task_id", ColumnSize::TASK::createComment},
    {"TASK", "user_who_calc", "task_id", ColumnSize::TASK::user_who_calc},
    {"Log", "UserName", "Id", ColumnSize::Log::UserName},
};

// The name as a column holds it.
QString cut(const QString &name, const char *table, const char *column)
{
    // Both names are compared exactly, including case: "classwires" is found, "ClassWires" would
    // not be. A name shorter than the column comes back whole, because left() does not pad.
    for (const Column &c : kColumns)
        if (qstrcmp(c.table, table) == 0 && qstrcmp(c.column, column) == 0)
            return name.left(c.size);
    // qFatal does not return, so no value is needed after it. A mistyped "TABLE.column" in a view
    // stops the run at once instead of searching for a wrong text.
    qFatal("no column %s.%s", table, column);
}

// Every cell of a model, each row's children after its first cell.
void eachCell(const QAbstractItemModel *m, const std::function<void(const QModelIndex &)> &visit,
              const QModelIndex &parent = QModelIndex())
{
    // A null model is let through here and simply visits nothing, which covers a view that has no
    // model set.
    for (int r = 0; m && r < m->rowCount(parent); ++r)
        for (int c = 0; c < m->columnCount(parent); ++c) {
            // Children are looked for only below column 0, where Qt's tree models keep them. Going
            // down from every column could visit the same rows repeatedly in a model that ignores
            // the parent's column.
            const QModelIndex i = m->index(r, c, parent);
            visit(i);
            if (c == 0)
                eachCell(m, visit, i);
        }
}

// Everything a window shows as text: labels (an elided one's whole text),
// fields, group titles, buttons, combo box entries and every cell of its
// item views.
QStringList textsOf(QWidget *window)
{
    // findChildren searches all descendants, hidden ones too, so a name on a page that is not in
    // front still counts as shown by its window.
    QStringList out{window->windowTitle()};
    for (QLabel *l : window->findChildren<QLabel *>())
        out << l->text();
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        out << e->text();
    for (QTextEdit *e : window->findChildren<QTextEdit *>())
        out << e->toPlainText();
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        out << g->title();
    for (QComboBox *c : window->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    // The display role gives the text before the view elides it, so a narrow column does not hide
    // the end of a long name from the search.
    for (QAbstractItemView *v : window->findChildren<QAbstractItemView *>())
        eachCell(v->model(), [&](const QModelIndex &i) { out << i.data(Qt::DisplayRole).toString(); });
    return out;
}

// A tooltip as the user reads it: a rich one as its text (without the
// zero-width spaces a long word may break at), a plain one as it stands.
QString tipText(const QString &tip)
{
    // Qt decides with the same function whether a tooltip is drawn as rich text, so this follows
    // what the user sees. If a raw "<b>x</b>&amp;" were set as a tooltip it would come out here as
    // "x&" and differ from the name, while a properly escaped one comes back as the name itself.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText().remove(QChar(0x200B)) : tip;
}

// One window (or a step in one) that shows stored names: how a user gets
// there and which names it must show, as "TABLE.column" with an optional
// text before ("prefix|TABLE.column"), within one of its texts.
struct View
{
    // Names the view in failure messages and forms the first part of the keys in sizes, so two
    // views with one title would share a baseline.
    QString title;
    // Receives the full, uncut name. A function that looks up a row by its text must cut the name
    // to the column first.
    std::function<void(Program &, CRecordingUi &, const QString &name)> open;
    // An empty list is allowed: the view then only goes through the general checks of look(), the
    // boxes and the FIFO.
    QStringList shows;
};

} // namespace

// A name that looks like markup, names a file or is very long, stored in
// every table whose names a window shows, is shown as the text it is: in
// every window and every box that names an item, without reading the file a
// picture in it names, without growing the program's memory, and without
// pushing a window beyond the screen.
class TestHostileNames : public QObject
{
    Q_OBJECT

private:
    // Declared before the program, so that it is destroyed after it even when cleanupTestCase does
    // not run to its end.
    TempSettingsDir settingsDir;
    // Holds the FIFO that a hostile name points to; the directory has to last as long as the
    // probe.
    QTemporaryDir files;
    // Tells whether anything opened the FIFO, which would mean that a name was rendered as markup
    // and its picture was fetched.
    std::unique_ptr<FifoProbe> fifo;
    // Stands in for the user at message boxes and file dialogs: views queue the expected question
    // or the answer first and then click. The boxes it recorded are read back by the test.
    std::unique_ptr<CRecordingUi> ui;
    // The list from views() holds raw pointers to this program's windows, so it may be used only
    // while this object lives.
    std::unique_ptr<Program> p;
    // This window is created without a parent, so the main window does not delete it. Each opening
    // of its view replaces the previous one, and cleanupTestCase destroys it before the program.
    std::unique_ptr<CAddTypeTros_AddData> impedance;
    QMap<QString, QString> ids; // table -> key of its hostile row
    // "view: window class" -> its size and least width with an ordinary name.
    QMap<QString, QPair<QSize, int>> sizes;

    QString fifoPath() const { return files.filePath(QStringLiteral("picture")); }

    // The key of the hostile row of a table.
    QString id(const char *table) const { return ids.value(QLatin1String(table)); }

    // The order follows the references: a row's key is returned by its INSERT, stored in ids and
    // passed to the rows that refer to it, for example STATION, then SUBSTATION, then LINE, then
    // LINESEGMENT. The 'x' values are placeholders that name() overwrites.
    void insertRows()
    {
        // The key is stored before it is checked, and an empty one means that the INSERT returned
        // no row. The check returns only from this lambda, so the following inserts still run, but
        // the test is already marked as failed.
        const auto add = [&](const char *table, const QString &sql, const QStringList &params = {}) {
            ids[QLatin1String(table)] = TestDb::scalar(sql, params);
            QVERIFY2(!id(table).isEmpty(), table);
        };
        add("STATION", QStringLiteral("INSERT INTO STATION (name) VALUES ('x') RETURNING id"));
        add("SUBSTATION", QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ('x', $1) RETURNING sbs_id"),
            {id("STATION")});
        add("VOLTAGE", QStringLiteral("INSERT INTO VOLTAGE (name, description) VALUES ('x', 'x') RETURNING vlt_id"));
        add("LINE", QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ('x', $1, 0, $2) "
                                   "RETURNING l_id"),
            {id("SUBSTATION"), id("VOLTAGE")});
        add("classwires", QStringLiteral("INSERT INTO classwires (name) VALUES ('x') RETURNING id"));
        add("MARKWIRES", QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('x', 'x', $1) "
                                        "RETURNING mk_w_id"),
            {id("classwires")});
        add("beta_table", QStringLiteral("INSERT INTO beta_table (name, val) VALUES ($1, 'x') RETURNING id"),
            {id("classwires")});
        add("TYPEWIRES_USER",
            QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, sal, sst, mal, mst, dpr, r20, b, dst, "
                           "maxtempinlongtime) VALUES ('x', $1, 120, 19, 300, 150, 1.5, 0.25, $2, 0.5, 90) "
                           "RETURNING t_w_id"),
            {id("MARKWIRES"), id("beta_table")});
        // A segment refers to a user's wire type by its key plus 1000: with a TYPEWIRES_USER key
        // of 7 the segment stores 1007. Without the offset it would point at another type and the
        // views would not find the wire's name beside the segment.
        add("LINESEGMENT", QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                          "VALUES ('x', $1, 12.5, 1, $2::int + 1000) RETURNING l_s_id"),
            {id("LINE"), id("TYPEWIRES_USER")});
        add("WINDSPEED", QStringLiteral("INSERT INTO WINDSPEED (name, ball, min, max, avg) VALUES ('x', 3, 1, 5, 3) "
                                        "RETURNING w_s_id"));
        add("NomDoc", QStringLiteral("INSERT INTO NomDoc (discription, url) VALUES ('x', 'doc.pdf') RETURNING id"));
        // The key is given explicitly as one more than the largest present: with 12 as the maximum
        // the row becomes 13. As the highest row it also fits the rule of removeAdded(), which
        // deletes everything above it.
        add("SCHEME", QStringLiteral("INSERT INTO SCHEME (scheme_id, name, description, img, t_sc_id, numPosition) "
                                     "VALUES ((SELECT max(scheme_id) + 1 FROM SCHEME), 'x', 'x', NULL, 2, 99) "
                                     "RETURNING scheme_id"));
        add("opory", QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
                                    "VALUES ('x', $1, 1, 6, 6.5, 7, 2, 2, 4, 4, 4) RETURNING id"),
            {id("VOLTAGE")});
        add("transformator", QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, usnn, "
                                            "ukz_vn, pkz, pxx, ixx) VALUES ('x', 40, 110, 10, 38.5, 3, 11, 2, 10.5, "
                                            "170, 50, 0.8) RETURNING id"));
        add("UsersRole", QStringLiteral("INSERT INTO UsersRole (Name, IsCalcRead) VALUES ('x', true) RETURNING Id"));
        add("Users", QStringLiteral("INSERT INTO Users (UserName, LastName, UserRole, UserLan) "
                                    "VALUES ('x', 'x', $1, 0) RETURNING Id"),
            {id("UsersRole")});
        // The calculation belongs to the hostile line, so the archive list shows the line's name
        // next to the comment and the user name stored in the row itself.
        add("TASK", QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, "
                                   "user_who_calc, createComment) VALUES ($1, '', 1, $2, 'notsave', "
                                   "'2024-01-15 10:30:00', 'x', 'x') RETURNING task_id"),
            {id("LINE"), id("VOLTAGE")});
        add("Log", QStringLiteral("INSERT INTO Log (Date, Thread, Level, Logger, Message, Exception, UserName) "
                                  "VALUES (now(), '1', 'INFO', 'Kalimar.test', 'x', '', 'user') RETURNING Id"));
    }

    // What a view added (the import's line) goes again: every view meets
    // the hostile rows alone.
    void removeAdded()
    {
        // Relies on keys that grow: if the hostile station has key 5 and an import adds 6, the
        // condition "> 5" removes only the import's row. Tables that appear twice in kColumns are
        // cleared twice, which changes nothing the second time.
        for (const Column &c : kColumns)
            TestDb::run(QStringLiteral("DELETE FROM %1 WHERE %2 > $1::int")
                            .arg(QLatin1String(c.table), QLatin1String(c.key)),
                        {id(c.table)});
    }

    // Every hostile row takes the name, cut to its column.
    void name(const QString &name)
    {
        // Table and column names cannot be bound as parameters and are put into the text, whereas
        // the name itself is bound. Quotes or markup in it are therefore never read as SQL, and a
        // name of "%1" is never taken for a placeholder of arg(). A table with two name columns
        // gets one UPDATE for each.
        for (const Column &c : kColumns)
            TestDb::run(QStringLiteral("UPDATE %1 SET %2 = left($1, %3) WHERE %4 = $2::int")
                            .arg(QLatin1String(c.table), QLatin1String(c.column), QString::number(c.size),
                                 QLatin1String(c.key)),
                        {name, id(c.table)});
    }

    // The windows shown now: their labels show plain text (an elided name
    // with its whole text as tooltip), every tooltip reads as the text it
    // carries, every window lies within the screen; their texts.
    void look(const QString &view, QStringList *texts = nullptr)
    {
        // Lets pending layouts, shows and paints finish first; sizes read before that could still
        // be those from before the name was set.
        QCoreApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Tooltips are collected first and shown after the loop, since showing one creates another
        // top-level widget. The QPointer turns null if its widget is deleted while events are
        // processed in between.
        QList<QPair<QString, QPointer<QWidget>>> tips;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // Qt's tooltip window is skipped here because a tip left over from before is not part
            // of the view; the second half of the function measures tips on their own.
            if (!top->isVisible() || top->inherits("QTipLabel"))
                continue;
            const QString where = view + QStringLiteral(": ") + QString::fromLatin1(top->metaObject()->className());
            // Some windows are larger than the tests' screen (800 × 600) as
            // built: none may grow beyond it and its ordinary size, and each
            // could be made to fit.
            // The main window keeps the size its largest page gave it.
            const bool mainWindow = top == p->w.get();
            // The first sighting of a window in a view sets its baseline, normally in initTestCase
            // with the ordinary name. A window that first appears later is measured against itself
            // and so passes the comparison with its ordinary size.
            if (!sizes.contains(where))
                sizes[where] = {top->size(), top->minimumSizeHint().width()};
            const QSize ordinary = sizes.value(where).first;
            const int ordinaryMinimum = sizes.value(where).second;
            // The limit is the larger of the ordinary size and the screen. With 800 pixels
            // available, a window 600 wide may grow to 800, and one that was 900 wide from the
            // start may stay at 900 but not reach 901. The main window is excused from the two
            // size tests, but its minimum width is still checked.
            QVERIFY2((mainWindow || top->width() <= std::max(ordinary.width(), screen.width()))
                         && (mainWindow || top->height() <= std::max(ordinary.height(), screen.height()))
                         && top->minimumSizeHint().width() <= std::max(ordinaryMinimum, screen.width()),
                     qPrintable(where
                                + QStringLiteral(" is %1 × %2 (at least %3 wide), with an ordinary name %4 × %5 (%6)")
                                      .arg(top->width())
                                      .arg(top->height())
                                      .arg(top->minimumSizeHint().width())
                                      .arg(ordinary.width())
                                      .arg(ordinary.height())
                                      .arg(ordinaryMinimum)));
            for (QLabel *l : top->findChildren<QLabel *>()) {
                // Asks whether the label would be visible if its window were, which leaves out
                // labels on hidden pages or in hidden groups.
                if (!l->isVisibleTo(top))
                    continue;
                // A label that leaves the format to Qt passes as long as its text does not look
                // like markup. "%1" would pass in such a label, whereas "<b>x</b>&amp;" fails
                // unless the format is set to plain text, so the markup rows are the ones that
                // find a forgotten format.
                QVERIFY2(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text()),
                         qPrintable(where + QStringLiteral(", label ") + l->objectName() + QStringLiteral(": ")
                                    + l->text().left(60)));
                // An elided label shows only part of the name, so its tooltip has to read as the
                // whole text, neither shortened nor interpreted.
                if (auto *e = qobject_cast<PlainLabel *>(l); e && e->elided())
                    QCOMPARE(tipText(e->elidedToolTip()), e->text());
            }
            // Hidden widgets are included, so tips on pages that are not in front are tested too.
            for (QWidget *w : top->findChildren<QWidget *>())
                if (!w->toolTip().isEmpty())
                    tips << qMakePair(w->toolTip(), QPointer<QWidget>(w));
            for (QAbstractItemView *v : top->findChildren<QAbstractItemView *>())
                eachCell(v->model(), [&](const QModelIndex &i) {
                    // Only the tips of the first column are taken; the other columns yield an
                    // empty string and are skipped.
                    const QString tip = i.column() == 0 ? i.data(Qt::ToolTipRole).toString() : QString();
                    if (!tip.isEmpty()) {
                        // Cells are not widgets, so the view's viewport serves as the place where
                        // the tip is shown.
                        tips << qMakePair(tip, QPointer<QWidget>(v->viewport()));
                        // A tooltip of an item is its name.
                        QCOMPARE(tipText(tip), i.data(Qt::DisplayRole).toString());
                    }
                });
            // Texts of all visible windows go into one list, so a name counts as shown whether it
            // stands in the main window or in the dialog opened over it.
            if (texts)
                *texts << textsOf(top);
        }
        for (const auto &tip : tips) {
            // Its widget has been deleted since the tip was collected, so there is no position
            // left to show it at.
            if (!tip.second)
                continue;
            // Shown as Qt shows a tooltip: laid out and drawn, within the screen.
            QToolTip::showText(tip.second->mapToGlobal(QPoint(2, 2)), tip.first, tip.second);
            QCoreApplication::processEvents();
            // The tip's window is found by its class name, as QToolTip offers no access to it.
            // Laying the text out at this point is also what would make Qt load a picture named in
            // a tip that was not escaped.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->inherits("QTipLabel"))
                    QVERIFY2(top->width() <= screen.width(), qPrintable(view + QStringLiteral(": a tooltip is %1 wide")
                                                                               .arg(top->width())));
            QToolTip::hideText();
        }
    }

    // Builds the list from the windows of the current program, so p has to exist first. The
    // functions run one at a time, with all windows hidden and added rows removed between them;
    // none may rely on what an earlier view left open.
    QList<View> views()
    {
        const auto network = [](Program &p) { p.tree()->show(); };
        // The edit button works on the selected item, so the item is clicked first. The level is
        // needed because the same name occurs on every level of the branch.
        const auto editOf = [](Program &p, const QString &item, int level) {
            p.clickItem(p.hostile(item, level));
            QTest::mouseClick(p.child<QPushButton>(p.tree(), "editButton"), Qt::LeftButton);
        };
        // The expected box is announced before the click, because the click handler asks the
        // question and needs its answer before it returns. The answer is No, so the row stays for
        // the views that follow.
        const auto deleteOf = [](Program &p, CRecordingUi &ui, const QString &item, int level, const QString &what) {
            p.clickItem(p.hostile(item, level));
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                         QStringLiteral("Вы действительно хотите удалить запись?\n") + what, QMessageBox::No);
            QTest::mouseClick(p.child<QPushButton>(p.tree(), "deleteButton"), Qt::LeftButton);
        };
        // Hides the member function of the same name inside this method: here name() only cuts a
        // text and does not touch the database.
        const auto name = [](const QString &n, const char *table, const char *column = "name") {
            return cut(n, table, column);
        };
        // A list window shown; its add window opened with its button.
        const auto list = [](QWidget *window) {
            // The window's pointer is captured by value, as the returned function is called long
            // after this lambda has ended.
            return [window](Program &, CRecordingUi &, const QString &) { window->show(); };
        };
        const auto addIn = [](QWidget *window) {
            return [window](Program &p, CRecordingUi &, const QString &) {
                window->show();
                QTest::mouseClick(p.child<QPushButton>(window, "addButton"), Qt::LeftButton);
            };
        };
        // Used for the windows passed to list() and addIn(), whose pointers are read now; the
        // other entries get the program as an argument when they are opened.
        Program &q = *p;
        return {
            {QStringLiteral("network, its network"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 p.clickItem(p.hostile(name(n, "STATION"), 0));
             },
             {"STATION.name", "Наименование электрической сети: |STATION.name", "SUBSTATION.name", "LINE.name",
              "LINESEGMENT.name"}},
            {QStringLiteral("network, its substation"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 p.clickItem(p.hostile(name(n, "SUBSTATION"), 1));
             },
             {"Наименование подстанции: |SUBSTATION.name"}},
            {QStringLiteral("network, its line"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 p.clickItem(p.hostile(name(n, "LINE"), 2));
             },
             {"Линия: |LINE.name", "Подстанция: |SUBSTATION.name", "Класс напряжения: |VOLTAGE.name",
              "LINESEGMENT.name", "TYPEWIRES_USER.name"}},
            {QStringLiteral("network, its segment"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 p.clickItem(p.hostile(name(n, "LINESEGMENT"), 3));
             },
             {"Участок: |LINESEGMENT.name", "TYPEWIRES_USER.name", "MARKWIRES.name", "beta_table.val"}},
            {QStringLiteral("network, the delete questions"),
             [=](Program &p, CRecordingUi &ui, const QString &n) {
                 network(p);
                 deleteOf(p, ui, name(n, "LINESEGMENT"), 3, QStringLiteral("Участок: ") + name(n, "LINESEGMENT"));
                 deleteOf(p, ui, name(n, "LINE"), 2, QStringLiteral("Линия: %1 (участков: 1)").arg(name(n, "LINE")));
                 deleteOf(p, ui, name(n, "SUBSTATION"), 1,
                          QStringLiteral("Подстанция: %1 (линий: 1, участков: 1)").arg(name(n, "SUBSTATION")));
                 // The counts hold because insertRows() makes exactly one row for each level of
                 // the branch and removeAdded() takes away what an import adds. A second
                 // substation or segment in the fixture would change these texts.
                 deleteOf(p, ui, name(n, "STATION"), 0,
                          QStringLiteral("Электрическая сеть: %1 (подстанций: 1, линий: 1, участков: 1)")
                              .arg(name(n, "STATION")));
             },
             {"STATION.name"}},
            {QStringLiteral("network window"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 editOf(p, name(n, "STATION"), 0);
             },
             {"STATION.name"}},
            {QStringLiteral("substation window"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 editOf(p, name(n, "SUBSTATION"), 1);
             },
             {"STATION.name", "SUBSTATION.name"}},
            {QStringLiteral("line window"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 editOf(p, name(n, "LINE"), 2);
             },
             {"SUBSTATION.name", "LINE.name"}},
            {QStringLiteral("segment window"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 network(p);
                 editOf(p, name(n, "LINESEGMENT"), 3);
             },
             {"LINESEGMENT.name", "TYPEWIRES_USER.name"}},
            {QStringLiteral("wind speeds"), list(q.w->windSpeedForm), {"WINDSPEED.name"}},
            // A voltage class is shown by its value: its name only in the network window.
            {QStringLiteral("voltage classes"), list(q.w->classUVlForm), {"VOLTAGE.description"}},
            {QStringLiteral("temperature coefficients"), list(q.w->betaForm), {"beta_table.val"}},
            {QStringLiteral("normative documents"), list(q.w->normDoc), {"NomDoc.discription"}},
            {QStringLiteral("scheme handbook"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 p.w->fusionSchemeForm->show();
                 auto *tree = p.child<QTreeWidget>(p.w->fusionSchemeForm, "treeWidget");
                 // The tree shows a scheme by its description, so that column's cut applies. The
                 // search is recursive because the schemes may stand below other items.
                 const QList<QTreeWidgetItem *> found =
                     tree->findItems(name(n, "SCHEME", "description"), Qt::MatchExactly | Qt::MatchRecursive, 0);
                 // Leaves only this function when it fails; the caller notices through
                 // currentTestFailed() before it goes on to look().
                 QVERIFY(!found.isEmpty());
                 tree->setCurrentItem(found.first());
                 // Setting the current item in code does not emit itemClicked, so the signal is
                 // sent by hand to make the form react as it does to a mouse click.
                 emit tree->itemClicked(found.first(), 0);
             },
             {"SCHEME.name", "SCHEME.description"}},
            {QStringLiteral("wire classes"), list(q.w->classWireForm), {"classwires.name"}},
            {QStringLiteral("wire marks"), list(q.w->markWiresForm),
             {"MARKWIRES.name", "MARKWIRES.description", "classwires.name"}},
            {QStringLiteral("wire mark window"), addIn(q.w->markWiresForm), {"classwires.name"}},
            {QStringLiteral("wire types"), list(q.w->typeWireForm), {"TYPEWIRES_USER.name", "MARKWIRES.name"}},
            {QStringLiteral("wire type window"), addIn(q.w->typeWireForm),
             {"classwires.name", "beta_table.val"}},
            {QStringLiteral("ground-wire cables"), list(q.w->typeTrosForm), {}},
            {QStringLiteral("impedance data of a cable"),
             [=](Program &, CRecordingUi &, const QString &) {
                 // Asked for as the reference cache asks for a cable without them.
                 impedance = std::make_unique<CAddTypeTros_AddData>(nullptr);
                 // The key from TYPEWIRES_USER is turned into a wire type identifier first; the
                 // window is shown only if loading reports 1.
                 QVERIFY(impedance->LoadContent(WireTypeId::ofUserKey(id("TYPEWIRES_USER").toInt())) == 1);
                 impedance->show();
             },
             {"TYPEWIRES_USER.name"}},
            {QStringLiteral("ground-wire cable window"), addIn(q.w->typeTrosForm), {}},
            {QStringLiteral("towers"), list(q.w->typeOpory), {"opory.name"}},
            {QStringLiteral("tower window"), addIn(q.w->typeOpory), {}},
            {QStringLiteral("transformers"), list(q.w->typeTransformator), {"transformator.name"}},
            {QStringLiteral("transformer window"), addIn(q.w->typeTransformator), {}},
            {QStringLiteral("task page"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 p.w->show();
                 // Brings page 1 to the front before choose() clicks in it.
                 p.w->SetControl(1);
                 p.choose(name(n, "LINE"));
             },
             {"SUBSTATION.name", "LINE.name", "LINESEGMENT.name", "TYPEWIRES_USER.name"}},
            {QStringLiteral("scheme and parameter pages"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 p.w->show();
                 p.w->SetControl(2);
                 auto *type = p.child<QComboBox>(p.w->schemeSlipTabPage, "typeschemeComboBox");
                 type->setCurrentIndex(type->findText(QStringLiteral("Переменный ток")));
                 // activated is emitted only for a user's choice, not by setCurrentIndex, so it is
                 // sent by hand. The type is chosen before the scheme is looked up in the second
                 // combo box.
                 emit type->activated(type->currentIndex());
                 auto *scheme = p.child<QComboBox>(p.w->schemeSlipTabPage, "schemeComboBox");
                 scheme->setCurrentIndex(scheme->findText(name(n, "SCHEME", "description")));
                 emit scheme->activated(scheme->currentIndex());
                 p.w->SetControl(3);
             },
             {"SCHEME.description", "Схема: |SCHEME.description", "opory.name"}},
            {QStringLiteral("feeding-system calculator"),
             [=](Program &p, CRecordingUi &, const QString &) {
                 p.w->calcParamSys->busNumber = 1;
                 p.w->calcParamSys->clear();
                 p.w->calcParamSys->show();
                 // The transformers of the 10 kV class.
                 auto *classes = p.child<QComboBox>(p.w->calcParamSys, "Uclass_comboBox");
                 classes->setCurrentIndex(classes->findText(QStringLiteral("10")));
             },
             {"transformator.name"}},
            {QStringLiteral("tower of a restored calculation"),
             [=](Program &p, CRecordingUi &, const QString &) {
                 p.w->loadArchiveTask_AddData->LoadContent();
                 p.w->loadArchiveTask_AddData->show();
             },
             {"opory.name"}},
            {QStringLiteral("archive"), list(q.w->archiveTaskForm),
             {"LINE.name", "TASK.createComment", "TASK.user_who_calc"}},
            {QStringLiteral("old-archive preview"),
             [=](Program &p, CRecordingUi &, const QString &n) {
                 // The preview is handed the whole name rather than a stored, cut one. The
                 // expected texts still match, since the cut name is the beginning of the whole
                 // one and the test searches with contains().
                 p.hand({Seg().named(n, n)});
             },
             {"STATION.name", "SUBSTATION.name", "LINE.name", "LINESEGMENT.name"}},
            {QStringLiteral("export window"), list(q.w->exportFromDb),
             {"STATION.name", "SUBSTATION.name", "LINE.name"}},
            {QStringLiteral("users"), list(q.w->administrationUsers),
             {"Users.UserName", "Users.LastName", "UsersRole.Name"}},
            {QStringLiteral("user window"),
             [=](Program &p, CRecordingUi &, const QString &) {
                 // The mode is set before the window is shown, so that it opens for adding a user
                 // and not with whatever mode it had before.
                 p.w->administrationUsers->editWindow->mode = QStringLiteral("add");
                 p.w->administrationUsers->editWindow->show();
             },
             {"UsersRole.Name", "STATION.name"}},
            {QStringLiteral("roles"), list(q.w->administrationRoles), {"UsersRole.Name"}},
            {QStringLiteral("log"), list(q.w->logsFile), {"Log.UserName"}},
            {QStringLiteral("import window"),
             [=](Program &p, CRecordingUi &ui, const QString &n) {
                 // A file of a network of that name whose wire type cannot come
                 // over (a number missing), nor its segment.
                 const QString e = n.toHtmlEscaped();
                 const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
                 QFile file(path);
                 QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                 // The escaped name keeps the file well-formed: "<b>" is written as "&lt;b&gt;"
                 // and the reader gets the original back. One arg() call fills every %1 at once
                 // and does not look into the inserted text, so the name "%1" survives too.
                 file.write(ExchangeDocs::xml(
                     QStringLiteral("<STATION><id>1</id><name>%1</name></STATION>"
                                    "<SUBSTATION><sbs_id>3</sbs_id><name>%1</name><bs_id>1</bs_id></SUBSTATION>"
                                    "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>"
                                    "<LINE><l_id>4</l_id><name>%1</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
                                    "<vlt_id>5</vlt_id></LINE>"
                                    "<LINESEGMENT><l_s_id>9</l_s_id><name>%1</name><l_id>4</l_id><length>1</length>"
                                    "<p_count>1</p_count><t_w_id>78</t_w_id></LINESEGMENT>"
                                    "<TYPEWIRES><t_w_id>78</t_w_id><name>%1</name><mk_w_id>3</mk_w_id><sal></sal>"
                                    "<sst>0</sst><mal>500</mal><mst>0</mst><dpr>2.5</dpr><r20>0.1</r20><b>2</b>"
                                    "<dst>0</dst><maxtempinlongtime>90</maxtempinlongtime></TYPEWIRES>")
                         .arg(e)));
                 // Closing writes out the buffered data; the import opens the file by its path
                 // below and would otherwise find it incomplete.
                 file.close();
                 CImportFromDb *window = p.w->importFromDb;
                 window->show();
                 // The answer to the file dialog must be ready before the click that opens the
                 // dialog.
                 ui.answerFile(path);
                 p.child<QPushButton>(window, "pushButton_3")->click();
                 auto *tree = p.child<QTreeWidget>(window, "substationLineTreeWidget");
                 // The file describes one network with one substation and one line, hence one item
                 // on each of three levels; the line is the one that is ticked below.
                 QVERIFY(tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() == 1
                         && tree->topLevelItem(0)->child(0)->childCount() == 1);
                 tree->topLevelItem(0)->child(0)->child(0)->setCheckState(0, Qt::Checked);
                 // Two records stay behind: wire type 78, whose sal is empty, and segment 9, which
                 // refers to it. The network, substation and line do come over, and removeAdded()
                 // deletes them after the view.
                 ui.expectBox(QStringLiteral("warning"), QStringLiteral("Импорт"),
                              QStringLiteral("Импорт завершен не полностью: не перенесено записей: 2. "
                                             "Они названы в списке результатов."));
                 p.child<QPushButton>(window, "pushButton")->click();
             },
             {"STATION.name", "SUBSTATION.name", "LINE.name", "Не перенесено: тип провода «|TYPEWIRES_USER.name",
              "Не перенесено: участок «|LINESEGMENT.name"}},
        };
    }

private slots:
    // The probe, the recorder and the program are set up before the rows. The pass with the
    // ordinary name comes last and must precede the data rows, as it supplies the sizes they are
    // compared with.
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        Startup::initResources();
        fifo = std::make_unique<FifoProbe>(fifoPath());
        QVERIFY(fifo->ok());
        ui = std::make_unique<CRecordingUi>();
        p = std::make_unique<Program>();
        QVERIFY(p->ok());
        insertRows();
        // Every window shown once with an ordinary name: what the first
        // showing of a window costs is not counted below.
        name(QStringLiteral("Обычное имя"));
        for (const View &v : views()) {
            // The same text has to be passed here as was stored just above, because the views find
            // their items by it.
            v.open(*p, *ui, QStringLiteral("Обычное имя"));
            look(v.title);
            // A failed check inside open() or look() returns only from there, so the result is
            // asked for here to stop at the view concerned.
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(v.title));
            LoggedInProgram::hideAll();
            removeAdded();
        }
        ui->reset();
    }

    void cleanupTestCase()
    {
        // Windows are hidden and destroyed before the recorder, so that a box raised while they
        // close still finds it; the probe goes last, after everything that could open the FIFO.
        LoggedInProgram::hideAll();
        impedance.reset();
        p.reset();
        ui.reset();
        fifo.reset();
    }

    void namesAreShownAsText_data()
    {
        QTest::addColumn<QString>("name");
        // This device never ends, so loading it as a picture would show up as growing memory.
        QTest::newRow("picture of a device") << QStringLiteral("<img src=\"/dev/zero\">");
        // The word FIFO is a placeholder, replaced by the probe's real path when the test runs.
        QTest::newRow("picture of a FIFO") << QStringLiteral("<img src=\"FIFO\">");
        // Rendered as rich text this would read "x&"; the entity shows whether a text was decoded
        // although it should not be.
        QTest::newRow("markup and an entity") << QStringLiteral("<b>x</b>&amp;");
        // Finds texts built with chained arg() calls: a name of "%1" inserted by the first call
        // would be replaced by the second, for example by a count.
        QTest::newRow("placeholder") << QStringLiteral("%1");
        // A single word without a space, wider than a line, which cannot wrap and would stretch a
        // label, box or tooltip that does not elide or break it.
        QTest::newRow("256 characters") << QString(256, QChar(0x0428));
    }

    void namesAreShownAsText()
    {
        QFETCH(QString, name);
        name.replace(QStringLiteral("FIFO"), fifoPath());
        // The local variable hides the member function, hence this->. Columns shorter than the
        // name hold only its beginning, so a tag may be stored without its end.
        this->name(name);
        // Done after the rows are renamed, so that the peak measured at the end belongs to the
        // views alone.
        QVERIFY(PeakRss::reset());
        const qint64 before = PeakRss::residentKilobytes();
        for (const View &v : views()) {
            // Clears what the previous view recorded, so that boxes() below returns only the boxes
            // of this one.
            ui->reset();
            LoggedInProgram::hideAll();
            v.open(*p, *ui, name);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(v.title));
            QStringList shown;
            look(v.title, &shown);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(v.title));
            for (const QString &what : v.shows) {
                // "Линия: |LINE.name" gives the prefix "Линия: " and the column "LINE.name".
                // Without a bar, section(…, 0, 0) would return the whole entry as the prefix,
                // hence the test; section(…, -1) returns the whole entry as the column, which is
                // what is wanted.
                const QString prefix = what.contains(QLatin1Char('|')) ? what.section(QLatin1Char('|'), 0, 0) : QString();
                const QString column = what.section(QLatin1Char('|'), -1);
                const QString text = prefix + cut(name, qPrintable(column.section(QLatin1Char('.'), 0, 0)),
                                                  qPrintable(column.section(QLatin1Char('.'), 1)));
                // The name may stand within a longer text, so containing it is enough. Markup that
                // was escaped for display where plain text is shown would not match.
                QVERIFY2(std::any_of(shown.begin(), shown.end(), [&](const QString &t) { return t.contains(text); }),
                         qPrintable(v.title + QStringLiteral(" does not show ") + what));
            }
            // The boxes that named an item, as the program shows them.
            for (const CRecordingUi::Call &c : ui->boxes()) {
                // The recorder keeps only the title and text, so the real box is built from them
                // here. It is shown without exec(), which would wait for an answer.
                std::unique_ptr<QMessageBox> box(CUi::messageBox(CUiBackend::Box::Question, nullptr, c.title, c.text,
                                                                 QMessageBox::Yes | QMessageBox::No));
                box->show();
                QCoreApplication::processEvents();
                QCOMPARE(box->textFormat(), Qt::PlainText);
                // The box may insert zero-width spaces so that a long word can wrap; without them
                // the text has to equal the recorded one.
                QCOMPARE(box->text().remove(QChar(0x200B)), c.text);
                const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                // A box can fit the screen while its text is cut off, so the wrapped text is
                // measured as well: a word that cannot break makes the bounding rectangle wider
                // than the label. The height of 100000 merely leaves room for any number of lines.
                QVERIFY2(box->width() <= QGuiApplication::primaryScreen()->availableGeometry().width()
                             && label->fontMetrics()
                                        .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap,
                                                      label->text())
                                        .width()
                                    <= label->width(),
                         qPrintable(v.title + QStringLiteral(": a box runs beyond the screen")));
            }
            KALIMAR_VERIFY_UI(*ui);
            LoggedInProgram::hideAll();
            // Asked after the view, its tooltips and its boxes have all been drawn, so a read by
            // any of them is caught and reported with this view's title.
            QVERIFY2(!fifo->opened(), qPrintable(v.title + QStringLiteral(" read the FIFO")));
            removeAdded();
        }
        // Compares the highest use since the reset with the resident size at the start, so memory
        // that was taken and freed again counts too. From 200000 kB, a peak of 208191 kB passes
        // and one of 208192 kB fails.
        const qint64 grown = PeakRss::kilobytes() - before;
        QVERIFY2(grown < 8 * 1024, qPrintable(QStringLiteral("the peak memory grew by %1 kB").arg(grown)));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestHostileNames)
#include "test_hostilenames.moc"
