/*
 * Drives the substation and line window through real clicks, keys and button presses and compares
 * what it shows with what the database holds. A test builds its own Tree, which brings the
 * program, a test database and a logged-in user; it prepares rows, calls show(), acts, and then
 * reads back the outline, labels, table, buttons and row counts. Order matters: rows have to be
 * inserted before the tree is filled, and expected message boxes declared before the press that
 * raises them. The tree's current ids, its selection and the task page's chosen line are separate
 * pieces of state, and many tests exist to hold them together or to show where they may differ.
 */
#include "common/textutil.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "network/csubstationlineform.h"
#include "shell/startup.h"
#include "task/cnewtask.h"
#include "archive/carchivetaskform.h"
#include "tests/support/archivewindow.h"
#include "tests/support/modalbox.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Name of the network with id 1 in the built-in data. It is the root of the expected outline and
// the default selection after show().
const QString kNetwork = QStringLiteral("Региональные электрические сети");

// Reading and clicking helpers over the tree window. Widgets are looked up by object name at each
// call, so a renamed widget breaks the tests here and not at compile time.
struct Tree : NetworkProgram
{
    using NetworkProgram::NetworkProgram;

    QPushButton *button(const char *name) const { return child<QPushButton>(tree(), name); }
    QLabel *label(const char *name) const { return child<QLabel>(tree(), name); }
    QTableWidget *table() const { return child<QTableWidget>(tree(), "aboutLineTableWidget"); }
    QString title() const { return child<QGroupBox>(tree(), "infoLineGroupBox")->title(); }

    // The four labels are shared by all levels, so a level that needs fewer has to blank the rest.
    // Comparing all four catches text left over from the level shown before.
    QStringList labels() const
    {
        return {label("label1")->text(), label("label2")->text(), label("label3")->text(), label("label4")->text()};
    }

    // The visible cells, row by row, columns joined with "|".
    QStringList cells() const
    {
        // A position without an item gives an empty string, so a row keeps columnCount() - 1
        // separators. A wire without a coefficient therefore ends in "|", as in
        // "Свой-95|АС|95|16|1.35|262|124|0.301|".
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table()->columnCount(); ++c)
                row << (table()->item(r, c) ? table()->item(r, c)->text() : QString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // A column without a header item counts as an empty name, so the list length equals the column
    // count. Tests rely on that when they check for 4 or 9 columns.
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < table()->columnCount(); ++c)
            out << (table()->horizontalHeaderItem(c) ? table()->horizontalHeaderItem(c)->text() : QString());
        return out;
    }

    // Add, Delete, Add-child, Edit as "text/enabled" for the visible ones.
    QStringList buttons() const
    {
        QStringList out;
        // This order is the order of the expected lists in the tests. button1, the one that
        // chooses a line, comes last.
        for (const char *name : {"addButton", "deleteButton", "addSubButton", "editButton", "button1"}) {
            QPushButton *b = button(name);
            // isVisible() is also false while the whole window is hidden, so the list is
            // meaningful only after show(). An enabled button gives its bare text and a disabled
            // one gets " (off)" appended.
            if (b->isVisible())
                out << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return out;
    }

    // The tree's names with their depth, in tree order.
    QStringList outline(bool expandedOnly = false) const
    {
        QStringList out;
        // The iterator walks collapsed branches as well. With expandedOnly an open item is listed
        // even under a closed parent, and its depth still counts all its ancestors.
        for (QTreeWidgetItemIterator it(treeWidget()); *it; ++it) {
            if (expandedOnly && !(*it)->isExpanded())
                continue;
            int depth = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            // One ">" for each ancestor: a network has none, a substation one, a line two and a
            // segment three, as in ">>>Лесхоз-Северная".
            out << QString(depth, QLatin1Char('>')) + (*it)->text(0);
        }
        return out;
    }

    QString selected() const
    {
        const QList<QTreeWidgetItem *> s = treeWidget()->selectedItems();
        // Any number of selected items other than one is reported as text, so a lost selection
        // reads as "0 selected" in the failure message instead of crashing on s[0].
        return s.size() == 1 ? s[0]->text(0) : QStringLiteral("%1 selected").arg(s.size());
    }

    // Sends a real press and release to the button. A disabled button emits no clicked(), so tests
    // that want the slot itself to run have to invoke it by name.
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The line chooser hands "Восточная-Северная 110 кВ" to the work pages.
    void chooseLineForThePages() const
    {
        // The choosing mode is set before show(), and the line has to be clicked before button1 is
        // pressed, because button1 is offered on a line and on no other level.
        tree()->selectionMode = 1;
        tree()->show();
        click(QStringLiteral("Восточная-Северная 110 кВ"));
        press("button1");
    }
    void search(const QString &text) const
    {
        // setText() emits textChanged() but not textEdited(), while real typing emits both.
        child<QLineEdit>(tree(), "textBox1")->setText(text);
    }

    // A table name cannot be passed as a bound parameter, so it is joined into the statement. Pass
    // a literal name here.
    QString count(const QString &table) const { return TestDb::scalar(QStringLiteral("SELECT count(*) FROM ") + table); }

    // A user's pick in a box of an add/edit window: made current, activated.
    static void pick(QWidget *form, const char *box, const QString &text)
    {
        // The text must match an entry, since the lookup goes by text and not by id. A missing
        // entry ends the whole run through qFatal(), because a static helper cannot fail the
        // calling test with QVERIFY.
        QComboBox *b = child<QComboBox>(form, box);
        const int index = b->findText(text);
        if (index < 0)
            qFatal("no entry %s", qPrintable(text));
        b->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(); Qt keeps that signal for a user's choice.
        // It is sent by hand so that slots bound to either signal run, even when the picked entry
        // was already current.
        emit b->activated(index);
    }
    static void pushIn(QWidget *form, const char *name) { QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton); }
    static void type(QWidget *form, const char *name, const QString &text) { child<QLineEdit>(form, name)->setText(text); }

    QString counts() const
    {
        // Gives one comparable string, "1/2/4/8" for the built-in data: one network, two
        // substations, four lines, eight segments.
        return QStringList({count("STATION"), count("SUBSTATION"), count("LINE"), count("LINESEGMENT")}).join('/');
    }
};

// QIcon has no comparison operator, so icons are compared as pixels. Both sides are drawn at the
// tree's icon size and converted to one format, because images in different formats compare as
// unequal.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(24, 27).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The tree of electric networks, substations, lines and segments: its levels,
// information panel, search, deletes, rights and the line chooser.
class TestNetworkTree : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The ":/" icon paths resolve only after the resources are
    // registered.
    void initTestCase() { Startup::initResources(); }
    // Qt calls this after each data row, also after one that returned early at a failed check, so
    // windows left open by one test do not stay for the next.
    void cleanup() { LoggedInProgram::hideAll(); }

    // Rows cover the exact classes, values that are cut to a whole number, and values with no icon
    // of their own. The cases that surprise are 20, which shares the picture of 35, and 700, which
    // shares that of 800, while 750 falls to the general pole.
    void lineIcons_data()
    {
        QTest::addColumn<double>("kv");
        QTest::addColumn<QString>("icon");
        QTest::newRow("0.4") << 0.4 << ":/powerlinepole1.png";
        QTest::newRow("1") << 1.0 << ":/powerlinepole1.png";
        QTest::newRow("6") << 6.0 << ":/powerlinepole6.png";
        QTest::newRow("10") << 10.0 << ":/powerlinepole10.png";
        QTest::newRow("20") << 20.0 << ":/powerlinepole35.png";
        QTest::newRow("35") << 35.0 << ":/powerlinepole35.png";
        // The fraction is dropped, not rounded: 35.9 becomes 35 and finds the 35 kV icon, whereas
        // 36 is not among the classes listed here.
        QTest::newRow("35.9 truncated") << 35.9 << ":/powerlinepole35.png";
        QTest::newRow("110") << 110.0 << ":/powerlinepole110.png";
        QTest::newRow("150") << 150.0 << ":/powerlinepole150.png";
        QTest::newRow("220") << 220.0 << ":/powerlinepole220.png";
        QTest::newRow("330") << 330.0 << ":/powerlinepole330.png";
        QTest::newRow("400") << 400.0 << ":/powerlinepole400.png";
        QTest::newRow("500") << 500.0 << ":/powerlinepole500.png";
        QTest::newRow("700") << 700.0 << ":/powerlinepole800.png";
        QTest::newRow("800") << 800.0 << ":/powerlinepole800.png";
        QTest::newRow("1150") << 1150.0 << ":/powerlinepole1150.png";
        QTest::newRow("750") << 750.0 << ":/powerlinepole.png";
        QTest::newRow("3 unknown") << 3.0 << ":/powerlinepole.png";
        // 1.5 is cut to 1. By the same rule 0.4 in the first row is cut to 0 and still has to give
        // the lowest pole, so 0 is a handled value and not an unknown one.
        QTest::newRow("1.5 truncated") << 1.5 << ":/powerlinepole1.png";
        // 1e300 does not fit any integer type, and converting such a double to an integer is
        // undefined in C++. The range has to be handled before the conversion for this row to give
        // the general icon.
        QTest::newRow("huge") << 1e300 << ":/powerlinepole.png";
    }
    void lineIcons()
    {
        QFETCH(double, kv);
        QFETCH(QString, icon);
        QCOMPARE(CsubstationLineForm::lineIcon(kv), icon);
        // The path alone proves nothing about the resource, so the picture is loaded as well; a
        // missing or unreadable one gives a null image.
        const QImage picture(icon);
        QVERIFY2(!picture.isNull(), qPrintable(icon));
        // Checks the 24 to 27 proportion of the tree's icons without division: a 48 by 54 picture
        // gives 48 * 27 = 1296 and 54 * 24 = 1296. Another proportion would not fill the icon
        // cell.
        QCOMPARE(picture.width() * 27, picture.height() * 24);
    }

    void builtNetworkCollapsed()
    {
        Tree p;
        // A constructor cannot fail a test, so Tree only records whether its set-up worked and
        // each test checks it first. Past a failed set-up the later lines would report misleading
        // errors.
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        QCOMPARE(p.tree()->size(), QSize(1000, 575));
        // Names set the order, not ids: Восточная has id 3 and still comes before Западная with id
        // 2. The last substation holds one line with one segment, which several delete tests use
        // as the smallest branch.
        QCOMPARE(p.outline(), QStringList({kNetwork, ">Восточная", ">>Восточная-Западная 220 кВ",
                                           ">>>Восточная-Завод", ">>>Завод-Песчанка", ">>>Песчанка-Западная",
                                           ">>Восточная-Северная 110 кВ", ">>>Восточная-Лесхоз", ">>>Лесхоз-Северная",
                                           ">>Восточная-Северная Трос", ">>>Восточная-Лесхоз Трос",
                                           ">>>Лесхоз-Северная Трос", ">Западная", ">>Западная-Южная 330 кВ",
                                           ">>>ПС Западная - ПС Южная"}));
        // An empty list means that no item at all is expanded, the network included, although the
        // show has already selected that network.
        QVERIFY(p.outline(true).isEmpty());
        QTreeWidget *tw = p.treeWidget();
        QVERIFY(tw->isHeaderHidden());
        // The hidden second column carries the row id of each item. Tests read it through text(1)
        // to get from a name to an id.
        QVERIFY(tw->isColumnHidden(1));
        QCOMPARE(tw->iconSize(), QSize(24, 27));
        QCOMPARE(tw->topLevelItem(0)->toolTip(0), Text::toolTip(kNetwork));
        QCOMPARE(tw->topLevelItem(0)->text(1), QStringLiteral("1"));
        // Ids come from a separate table for each level, so an id means something only together
        // with the level of its item.
        QCOMPARE(p.item(QStringLiteral("Восточная"))->text(1), QStringLiteral("3"));
        QCOMPARE(p.item(QStringLiteral("Песчанка-Западная"))->text(1), QStringLiteral("25"));

        // One or more examples for each level. Networks and substations share a picture, a line's
        // picture follows its voltage and a segment has its own.
        const QList<QPair<QString, QString>> icons = {
            {kNetwork, ":/powersubstation.png"},
            {"Западная", ":/powersubstation.png"},
            {"Восточная-Западная 220 кВ", ":/powerlinepole220.png"},
            {"Восточная-Северная 110 кВ", ":/powerlinepole110.png"},
            {"Западная-Южная 330 кВ", ":/powerlinepole330.png"},
            {"Лесхоз-Северная", ":/linedown.png"}};
        for (const auto &i : icons)
            QVERIFY2(iconImage(p.item(i.first)->icon(0)) == iconImage(QIcon(i.second)), qPrintable(i.first));

        // The show clicks the first network.
        QCOMPARE(p.tree()->currentStationId, 1);
        QCOMPARE(p.title(), QStringLiteral("Информация о электрической сети:"));
        // A network uses the first label only; the other three have to be empty.
        QCOMPARE(p.labels(), QStringList({QStringLiteral("Наименование электрической сети: ") + kNetwork, "", "", ""}));
        QVERIFY(!p.table()->isVisible());
        // The texts change with the selected level: on a network the add button means another
        // network and the child button a substation.
        QCOMPARE(p.buttons(), QStringList({"Добавить\n эл.сеть", "Удалить\n эл.сеть", "Добавить\n подстанцию",
                                           "Изменить\n эл.сеть"}));
        QVERIFY(!p.button("button1")->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // The tree's items keep their values themselves: a change made through
    // the usual setters must show and reach the view like any item's.
    void builtItemsTakeChanges()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.tree()->show();
        QTreeWidget *tw = p.treeWidget();
        QTreeWidgetItem *segment = p.item(QStringLiteral("Лесхоз-Северная"));
        QTreeWidgetItem *network = tw->topLevelItem(0);
        // The spy starts after show(), so the signals from filling the tree are not counted.
        QSignalSpy changed(tw, &QTreeWidget::itemChanged);

        segment->setText(0, QStringLiteral("Лесхоз-Северная 2"));
        segment->setText(1, QStringLiteral("77"));
        segment->setIcon(0, QIcon(":/powersubstation.png"));
        segment->setBackground(0, QBrush(Qt::green));
        network->setToolTip(0, QStringLiteral("Подсказка"));
        // One signal for each of the five setter calls above: two texts, an icon, a background and
        // a tooltip. Each call sets a value different from the old one, since setting an equal
        // value need not report a change.
        QCOMPARE(changed.count(), 5);
        QCOMPARE(segment->text(0), QStringLiteral("Лесхоз-Северная 2"));
        QCOMPARE(segment->text(1), QStringLiteral("77"));
        // Read back through the item after the change: a value the item computes from its row must
        // give way to the one that was set.
        QVERIFY(iconImage(segment->icon(0)) == iconImage(QIcon(":/powersubstation.png")));
        QCOMPARE(segment->background(0).color(), QColor(Qt::green));
        QCOMPARE(network->toolTip(0), QStringLiteral("Подсказка"));
        // Setting the tooltip must leave the other values of the same item as they were.
        QCOMPARE(network->text(0), kNetwork);
        // The view draws through the model, so the value is read there too and not only through
        // the item's own accessor.
        QCOMPARE(tw->model()->data(tw->model()->index(0, 0)).toString(), kNetwork);
        // An id that is not a number is kept as written.
        segment->setText(1, QStringLiteral("x"));
        // The id column is text to its readers. A store that kept only the number would return "0"
        // or nothing here.
        QCOMPARE(segment->text(1), QStringLiteral("x"));
    }

    void clicksFillThePanel()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();

        p.click(QStringLiteral("Восточная"));
        QCOMPARE(p.tree()->currentSubstationId, 3);
        // A click sets the id of its own level and those of the levels above, so the network of
        // the clicked substation is known without another lookup.
        QCOMPARE(p.tree()->currentStationId, 1);
        QCOMPARE(p.title(), QStringLiteral("Информация о подстанции"));
        QCOMPARE(p.labels(), QStringList({"Наименование подстанции: Восточная", "", "", ""}));
        QCOMPARE(p.buttons(), QStringList({"Добавить\n подстанцию", "Удалить\n подстанцию", "Добавить\n линию",
                                           "Изменить\n подстанцию"}));

        p.click(QStringLiteral("Восточная-Западная 220 кВ"));
        QCOMPARE(p.tree()->currentLineId, 4);
        QCOMPARE(p.tree()->currentSubstationId, 3);
        QCOMPARE(p.title(), QStringLiteral("Информация о линии"));
        // The line's length is the sum of its segments: 11.67 + 20 + 10 = 41.67. The table below
        // lists those three parts.
        QCOMPARE(p.labels(), QStringList({"Линия: Восточная-Западная 220 кВ", "Подстанция: Восточная",
                                          "Протяжённость, км:  41.67", "Класс напряжения: 220"}));
        QVERIFY(p.table()->isVisible());
        QCOMPARE(p.headers(), QStringList({"Наименование участка", "Длина", "Тип провода", "Количество проводов в фазе"}));
        // One row for each segment with its length, wire type and number of wires in a phase.
        QCOMPARE(p.cells(), QStringList({"Восточная-Завод|11.67|АС-300/48|1", "Завод-Песчанка|20|АС-300/66|1",
                                         "Песчанка-Западная|10|АС-300/39|1"}));
        QCOMPARE(p.buttons(), QStringList({"Добавить\n линию", "Удалить\n линию", "Добавить\n участок",
                                           "Изменить\n линию"}));

        p.click(QStringLiteral("Песчанка-Западная"));
        QCOMPARE(p.tree()->currentSegmentId, 25);
        QCOMPARE(p.tree()->currentLineId, 4);
        QCOMPARE(p.title(), QStringLiteral("Информация об участке"));
        QCOMPARE(p.labels(), QStringList({"Участок: Песчанка-Западная", "Протяжённость: 10",
                                          "Кол-во проводов в фазе: 1", ""}));
        // The same table widget changes shape with the level: four columns describe the segments
        // of a line, nine describe the wire of one segment.
        QCOMPARE(p.headers().size(), 9);
        QCOMPARE(p.headers().first(), QStringLiteral("Тип\nпровода"));
        QCOMPARE(p.headers().last(), QStringLiteral("Температурный\nкоэффициент,\n1/°С"));
        // The last value has a decimal comma while the others have a point. It is compared as the
        // text shown, so a change of number formatting would show up here.
        QCOMPARE(p.cells(), QStringList({"АС-300/39|АС|300|39|2.4|830|302|0.0958|0,00403"}));
        QCOMPARE(p.table()->columnWidth(1), 90);
        QCOMPARE(p.table()->columnWidth(8), 120);
        // Add-child keeps the line's text but is neither offered nor enabled.
        QCOMPARE(p.buttons(), QStringList({"Добавить\n участок", "Удалить\n участок", "Изменить\n участок"}));
        QVERIFY(!p.button("addSubButton")->isEnabled());
        QCOMPARE(p.button("addSubButton")->text(), QStringLiteral("Добавить\n участок"));

        // Back on a substation the table goes away.
        p.click(QStringLiteral("Западная"));
        QVERIFY(!p.table()->isVisible());
        // The rows are dropped as well as hidden, so the wire of the previous segment cannot
        // reappear when the table is next shown.
        QCOMPARE(p.table()->rowCount(), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    void userWireTypesAndEmptyLines()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // A user type whose coefficient names no row, a line without segments.
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                   "VALUES ('Свой-95', 5, 95, 16, 262, 124, 1.35, 0.301, 77)"));
        // Segments refer to user wire types by their id plus 1000, so row 1 of TYPEWIRES_USER is
        // stored as 1001 in t_w_id. The query returns a single value and relies on the table
        // holding just the row inserted above.
        const QString user = TestDb::scalar(QStringLiteral("SELECT t_w_id + 1000 FROM TYPEWIRES_USER"));
        // No l_id is given, so the line is found by its name later. Its voltage id 9 is shown
        // below as class 0.4.
        TestDb::run(QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ('Пустая', 2, 0, 9)"));
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                   "VALUES ('Свой участок', 12, 1.5, 2, $1)"),
                    {user});
        // show() fills the tree from the database, so the inserts above have to be done by now.
        p.tree()->show();

        p.click(QStringLiteral("Пустая"));
        // With no segments the total must come out as 0 and not as an empty text, which is what an
        // SQL sum over no rows would give.
        QCOMPARE(p.labels(), QStringList({"Линия: Пустая", "Подстанция: Западная", "Протяжённость, км:  0",
                                          "Класс напряжения: 0.4"}));
        QCOMPARE(p.headers().size(), 4);
        QCOMPARE(p.table()->rowCount(), 0);
        QVERIFY(iconImage(p.item(QStringLiteral("Пустая"))->icon(0)) == iconImage(QIcon(":/powerlinepole1.png")));

        p.click(QStringLiteral("Западная-Южная 330 кВ"));
        // The user type is listed by its own name beside the built-in one, so the lookup has to
        // cover both tables.
        QCOMPARE(p.cells(), QStringList({"ПС Западная - ПС Южная|22.7|АС-240/39|2", "Свой участок|1.5|Свой-95|2"}));

        p.click(QStringLiteral("Свой участок"));
        // The diameter 1.35 is shown before the masses 262 and 124, although the insert names it
        // after them. The last cell stays empty because coefficient 77 matches no row, and the
        // wire is still listed.
        QCOMPARE(p.cells(), QStringList({"Свой-95|АС|95|16|1.35|262|124|0.301|"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void searchStepsThroughTheMatches()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        // Capital letters on purpose: the names contain "Трос", so the match has to ignore case,
        // for Cyrillic letters too.
        p.search(QStringLiteral("ТРОС"));
        // Three items match, and the fourth press starts over at the first one. The matches are a
        // line and its two segments, so the search runs across levels.
        const QStringList expected = {"Восточная-Северная Трос", "Восточная-Лесхоз Трос", "Лесхоз-Северная Трос",
                                      "Восточная-Северная Трос", "Восточная-Лесхоз Трос"};
        for (const QString &name : expected) {
            p.press("pushButton");
            QCOMPARE(p.selected(), name);
        }
        // The found item was clicked: a segment, under its expanded line.
        QCOMPARE(p.tree()->currentSegmentId, 30);
        QCOMPARE(p.title(), QStringLiteral("Информация об участке"));
        QVERIFY(p.item(QStringLiteral("Восточная-Северная Трос"))->isExpanded());
        QVERIFY(p.item(QStringLiteral("Восточная"))->isExpanded());
        QVERIFY(p.item(kNetwork)->isExpanded());

        // A typed letter starts again at the first match.
        p.search(QStringLiteral("трос"));
        // The last match was the second of three. Without the restart this press would go on to
        // "Лесхоз-Северная Трос" even though the new text differs only in case.
        p.press("pushButton");
        QCOMPARE(p.selected(), QStringLiteral("Восточная-Северная Трос"));
        p.search(QStringLiteral("Восточная-Северная"));
        p.press("pushButton");
        // The text is part of two line names, and the first of them in tree order wins although
        // the second was selected just before.
        QCOMPARE(p.selected(), QStringLiteral("Восточная-Северная 110 кВ"));

        // No match: the selection is cleared, nothing else happens.
        const int segment = p.tree()->currentSegmentId;
        p.search(QStringLiteral("нет такой"));
        p.press("pushButton");
        QCOMPARE(p.selected(), QStringLiteral("0 selected"));
        // The current ids outlive the selection here. Commands therefore cannot take an id as a
        // sign that something is selected; nothingSelectedNothingHappens checks that they do not.
        QCOMPARE(p.tree()->currentSegmentId, segment);
        KALIMAR_VERIFY_UI(ui);
    }

    // Two ways to an empty tree: no networks in the database, or a user whose network id has no
    // row.
    void emptyTreeOffersOnlyANewNetwork_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("no network") << "DELETE FROM STATION";
        QTest::newRow("bound to a missing one") << "";
    }
    void emptyTreeOffersOnlyANewNetwork()
    {
        QFETCH(QString, how);
        tUser rights = NetworkProgram::calcRights();
        if (how.isEmpty())
            rights.UserLan = 99;
        Tree p(rights);
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        if (!how.isEmpty())
            TestDb::run(how);
        // Choosing mode is on, so the hidden button1 below follows from there being no line and
        // not from the mode.
        p.tree()->selectionMode = 1;
        p.tree()->show();
        QCOMPARE(p.treeWidget()->topLevelItemCount(), 0);
        QVERIFY(!p.table()->isVisible());
        // The buttons that need a parent or a target stay visible but disabled. A new network
        // needs neither, so it is the one way forward.
        QCOMPARE(p.buttons(), QStringList({"Добавить\n эл.сеть", "Удалить\n эл.сеть (off)",
                                           "Добавить\n подстанцию (off)", "Изменить\n эл.сеть (off)"}));
        QVERIFY(!p.button("button1")->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void boundUserSeesOnlyTheirNetwork()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // RETURNING gives the generated id, which the substation row and the user's binding need.
        const QString north = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Северные сети') RETURNING id"));
        TestDb::run(QStringLiteral("INSERT INTO SUBSTATION (sbs_id, name, bs_id) VALUES (40, 'Северная', $1)"), {north});
        // User is the global login state. The binding is changed after the login in Tree and
        // before show(), so the tree has to read it when it fills and not keep an earlier copy.
        User.UserLan = north.toInt();
        p.tree()->show();
        QCOMPARE(p.outline(), QStringList({"Северные сети", ">Северная"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- deletes

    void deletingANetworkTakesEverythingUnderIt()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const QString doomed = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Аварийная сеть') RETURNING id"));
        // The ids 40 and 41 are set by hand so that the lines below can name their substations;
        // the built-in ones are 2 and 3.
        TestDb::run(QStringLiteral("INSERT INTO SUBSTATION (sbs_id, name, bs_id) VALUES (40, 'Северная', $1), "
                                   "(41, 'Южная', $1)"),
                    {doomed});
        TestDb::run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES "
                                   "(40, 'Северная-Южная', 40, 0, 4), (41, 'Южная-Тупик', 41, 0, 2)"));
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) VALUES "
                                   "('1', 40, 1, 1, 1), ('2', 40, 2, 1, 1), ('3', 41, 3, 1, 1)"));
        p.tree()->show();
        p.click(QStringLiteral("Аварийная сеть"));
        // The question counts what goes with the network: 2 substations, 2 lines, and 2 + 1 = 3
        // segments over both lines. It has to be declared before the press, because the press
        // returns only after the question is answered.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\n"
                                    "Электрическая сеть: Аварийная сеть (подстанций: 2, линий: 2, участков: 3)"),
                     QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);

        // What remains is exactly the built-in data, 1, 2, 4 and 8 rows. Lower numbers would mean
        // that the delete reached into the other network.
        QCOMPARE(p.count("STATION"), QStringLiteral("1"));
        QCOMPARE(p.count("SUBSTATION"), QStringLiteral("2"));
        QCOMPARE(p.count("LINE"), QStringLiteral("4"));
        QCOMPARE(p.count("LINESEGMENT"), QStringLiteral("8"));
        QCOMPARE(p.outline().first(), kNetwork);
        QVERIFY(!p.item(QStringLiteral("Аварийная сеть")));
        // The deleted ids are gone and nothing is selected: only a new
        // network can be asked for until the next click.
        QCOMPARE(p.tree()->currentStationId, 0);
        QCOMPARE(p.tree()->currentSubstationId, 0);
        QCOMPARE(p.tree()->currentLineId, 0);
        QCOMPARE(p.tree()->currentSegmentId, 0);
        QCOMPARE(p.selected(), QStringLiteral("0 selected"));
        QCOMPARE(p.buttons(), QStringList({"Добавить\n эл.сеть", "Удалить\n эл.сеть (off)",
                                           "Добавить\n подстанцию (off)", "Изменить\n эл.сеть (off)"}));
    }

    // The counts start from 1, 2, 4 and 8, and each row states what is left after its delete.
    void deletesOfEachLevel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("what");       // the question's second line
        QTest::addColumn<QStringList>("counts"); // STATION, SUBSTATION, LINE, LINESEGMENT
        QTest::addColumn<QString>("parent");     // selected after it, as if clicked
        QTest::addColumn<QString>("title");      // of the panel
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<int>>("ids");      // station, substation, line, segment after it
        const QStringList onNetwork = {"Добавить\n эл.сеть", "Удалить\n эл.сеть", "Добавить\n подстанцию",
                                       "Изменить\n эл.сеть"};
        // Западная has one line with one segment, so 1, 2, 4, 8 becomes 1, 1, 3, 7.
        QTest::newRow("substation") << "Западная" << "Подстанция: Западная (линий: 1, участков: 1)"
                                    << QStringList({"1", "1", "3", "7"}) << kNetwork
                                    << "Информация о электрической сети:" << onNetwork << QList<int>{1, 0, 0, 0};
        // Lines and segments counted apart.
        QTest::newRow("substation of three lines") << "Восточная" << "Подстанция: Восточная (линий: 3, участков: 7)"
                                                   << QStringList({"1", "1", "1", "1"}) << kNetwork
                                                   << "Информация о электрической сети:" << onNetwork
                                                   << QList<int>{1, 0, 0, 0};
        // The line takes its two segments with it: 4 - 1 = 3 lines and 8 - 2 = 6 segments.
        QTest::newRow("line") << "Восточная-Северная Трос" << "Линия: Восточная-Северная Трос (участков: 2)"
                              << QStringList({"1", "2", "3", "6"}) << "Восточная" << "Информация о подстанции"
                              << QStringList({"Добавить\n подстанцию", "Удалить\n подстанцию", "Добавить\n линию",
                                              "Изменить\n подстанцию"})
                              << QList<int>{1, 3, 0, 0};
        QTest::newRow("segment") << "Лесхоз-Северная" << "Участок: Лесхоз-Северная"
                                 << QStringList({"1", "2", "4", "7"}) << "Восточная-Северная 110 кВ"
                                 << "Информация о линии"
                                 << QStringList({"Добавить\n линию", "Удалить\n линию", "Добавить\n участок",
                                                 "Изменить\n линию"})
                                 << QList<int>{1, 3, 5, 0};
    }
    void deletesOfEachLevel()
    {
        QFETCH(QString, name);
        QFETCH(QString, what);
        QFETCH(QStringList, counts);
        QFETCH(QString, parent);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(QList<int>, ids);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        // A branch open before the delete stays open.
        for (QTreeWidgetItem *up = p.item(QStringLiteral("Западная-Южная 330 кВ")); up; up = up->parent())
            up->setExpanded(true);
        p.click(name);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\n") + what, QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(QStringList({p.count("STATION"), p.count("SUBSTATION"), p.count("LINE"), p.count("LINESEGMENT")}),
                 counts);
        QVERIFY(!p.item(name));
        // The user goes on at the parent: selected, its branch open, the
        // panel and the buttons on it.
        QCOMPARE(p.selected(), parent);
        // The walk starts at the parent itself, so its remaining children are in view too and not
        // merely the parent.
        for (QTreeWidgetItem *up = p.item(parent); up; up = up->parent())
            QVERIFY2(up->isExpanded(), qPrintable(up->text(0)));
        // The branch is missing in the row that deletes Западная, the substation of this line;
        // there is nothing to check then.
        if (QTreeWidgetItem *other = p.item(QStringLiteral("Западная-Южная 330 кВ")))
            QVERIFY(other->isExpanded());
        QCOMPARE(p.title(), title);
        // The first label has a different wording at each level but ends in ": " and the name, so
        // one check serves networks, substations and lines.
        QVERIFY2(p.labels().first().endsWith(QStringLiteral(": ") + parent), qPrintable(p.labels().first()));
        QCOMPARE(p.buttons(), buttons);
        const CsubstationLineForm *t = p.tree();
        QCOMPARE(QList<int>({t->currentStationId, t->currentSubstationId, t->currentLineId, t->currentSegmentId}), ids);
    }

    // Each row ends in a box and an unchanged database, whether the program refuses, the server
    // refuses or the user answers No.
    void deletesThatMustNotGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("kind");    // expected box: critical or question
        QTest::addColumn<QString>("message"); // prefix of its text
        const QString archived = QStringLiteral("Удаление невозможно: по удаляемым линиям есть расчеты в архиве. "
                                                "Удалите их в архиве расчетов.");
        const QString task = QStringLiteral(
            "INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc) "
            "SELECT 6, '', min(scheme_id), 4, '', now(), 'тест' FROM SCHEME");
        // A trigger makes the server itself reject the removal of a line. The failure comes in the
        // middle of deleting a substation, which tests that the steps done before it are undone.
        const QString refuse = QStringLiteral(
            "CREATE FUNCTION no_line_delete() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'линии не удаляются'; END $$; "
            "CREATE TRIGGER no_line_delete BEFORE DELETE ON LINE FOR EACH ROW EXECUTE FUNCTION no_line_delete()");
        QTest::newRow("archived line") << "Восточная-Северная Трос" << task << "critical" << archived;
        QTest::newRow("archived line of a substation") << "Восточная" << task << "critical" << archived;
        QTest::newRow("archived line of a network") << kNetwork << task << "critical" << archived;
        // The server's message keeps the two spaces after "ERROR:". The test compares only the
        // start of the text, as the server may add context lines after it.
        QTest::newRow("refused by the server") << "Восточная" << refuse << "critical"
                                               << "ERROR:  линии не удаляются";
        // Users bound to the network would log in to an empty tree; which
        // logins exist is not told.
        QTest::newRow("network of bound users")
            << kNetwork
            << "INSERT INTO Users (UserName, Password, UserRole, UserLan) VALUES ('ivanov', 'x', 1, 1), "
               "('petrov', 'x', 1, 1), ('sidorov', 'x', 1, 0)"
            << "critical"
            << "Удаление невозможно: к сети привязаны пользователи (2). Выберите им другую сеть в окне «Пользователи».";
        QTest::newRow("answered No") << kNetwork << "" << "question" << "";
        QTest::newRow("answered No on a segment") << "Лесхоз-Северная" << "" << "question" << "";
    }
    void deletesThatMustNotGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        if (!setup.isEmpty())
            QVERIFY(p.db.exec(setup));
        // Read after the set-up, so the rows it added are part of the state to keep. TASK is
        // counted too, because removing the calculation would be another way to make the delete go
        // through.
        const QString before = TestDb::scalar(QStringLiteral(
            "SELECT (SELECT count(*) FROM STATION) || '/' || (SELECT count(*) FROM SUBSTATION) || '/' || "
            "(SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || "
            "(SELECT count(*) FROM TASK)"));
        CRecordingUi ui;
        // The rows that expect an error answer Yes to a question that may come first, so that the
        // delete is really attempted. The other rows answer No.
        ui.setLenient(kind == QLatin1String("question") ? QMessageBox::No : QMessageBox::Yes);
        p.tree()->show();
        // Gives the list of open branches some content; comparing two empty lists would prove
        // nothing.
        p.item(QStringLiteral("Западная-Южная 330 кВ"))->setExpanded(true);
        p.click(name);
        // The ids, the panel and the open branches are recorded after the click and before the
        // press, so any later difference comes from the delete.
        const QList<int> ids = {p.tree()->currentStationId, p.tree()->currentSubstationId, p.tree()->currentLineId,
                                p.tree()->currentSegmentId};
        const QStringList open = p.outline(true), labels = p.labels(), buttons = p.buttons(), cells = p.cells();
        const QString title = p.title();
        p.press("deleteButton");

        const QList<CRecordingUi::Call> boxes = ui.boxes();
        // The last box is the one that ends the attempt; a question may stand before the error.
        QCOMPARE(boxes.last().kind, kind);
        QVERIFY2(boxes.last().text.startsWith(message), qPrintable(boxes.last().text));
        QCOMPARE(boxes.last().title, kind == QLatin1String("critical") ? QStringLiteral("Ошибка") : QStringLiteral("Вопрос"));
        QCOMPARE(TestDb::scalar(QStringLiteral(
                     "SELECT (SELECT count(*) FROM STATION) || '/' || (SELECT count(*) FROM SUBSTATION) || '/' || "
                     "(SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || "
                     "(SELECT count(*) FROM TASK)")),
                 before);
        // A refused delete has to close its transaction. One left open would carry the next
        // statements with it, and after a server error PostgreSQL rejects them until a rollback.
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // Nothing went, nothing changes in the view: the open branches, the
        // selection, the panel and the buttons; the ids name the rows that stayed.
        QCOMPARE(p.outline(true), open);
        QCOMPARE(p.selected(), name);
        QCOMPARE(p.title(), title);
        QCOMPARE(p.labels(), labels);
        QCOMPARE(p.cells(), cells);
        QCOMPARE(p.buttons(), buttons);
        QCOMPARE(QList<int>({p.tree()->currentStationId, p.tree()->currentSubstationId, p.tree()->currentLineId,
                             p.tree()->currentSegmentId}),
                 ids);
    }

    // ---- rights, buttons and the windows they open

    void rightsGiveTheButtons_data()
    {
        QTest::addColumn<int>("create");
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("remove");
        QTest::addColumn<QStringList>("onLine");
        QTest::addColumn<QStringList>("onSegment");
        const QString add = QStringLiteral("Добавить\n линию"), del = QStringLiteral("Удалить\n линию"),
                      child = QStringLiteral("Добавить\n участок"), edit = QStringLiteral("Изменить\n линию");
        const QString sAdd = QStringLiteral("Добавить\n участок"), sDel = QStringLiteral("Удалить\n участок"),
                      sEdit = QStringLiteral("Изменить\n участок");
        QTest::newRow("all") << 1 << 1 << 1 << QStringList({add, del, child, edit}) << QStringList({sAdd, sDel, sEdit});
        QTest::newRow("none") << 0 << 0 << 0 << QStringList() << QStringList();
        // The create right covers both add buttons of a line, the sibling and the child.
        QTest::newRow("create") << 1 << 0 << 0 << QStringList({add, child}) << QStringList({sAdd});
        QTest::newRow("edit") << 0 << 1 << 0 << QStringList({edit}) << QStringList({sEdit});
        QTest::newRow("delete") << 0 << 0 << 1 << QStringList({del}) << QStringList({sDel});
        QTest::newRow("edit and delete") << 0 << 1 << 1 << QStringList({del, edit}) << QStringList({sDel, sEdit});
    }
    void rightsGiveTheButtons()
    {
        QFETCH(int, create);
        QFETCH(int, edit);
        QFETCH(int, remove);
        QFETCH(QStringList, onLine);
        QFETCH(QStringList, onSegment);
        // Rights are given in the order create, edit, remove. Without a right the button is
        // hidden, not disabled, so its text is missing from buttons().
        Tree p(NetworkProgram::calcRights(create, edit, remove));
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->selectionMode = 1;
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        // Choosing a line needs no right.
        QCOMPARE(p.buttons(), onLine + QStringList{QStringLiteral("Выбрать\nлинию")});
        p.click(QStringLiteral("Лесхоз-Северная"));
        // Choosing mode is still on, yet a segment does not offer the choice.
        QCOMPARE(p.buttons(), onSegment);
        KALIMAR_VERIFY_UI(ui);
    }

    // The add button opens the window of the selected level and the child button that of the level
    // below, so the same window is reached from two levels.
    void buttonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        // The show selects the first network: Edit acts on it at once.
        QTest::newRow("edit, nothing clicked") << "" << "editButton" << "CaddStationForm" << "edit";
        QTest::newRow("add network") << kNetwork << "addButton" << "CaddStationForm" << "add";
        QTest::newRow("edit network") << kNetwork << "editButton" << "CaddStationForm" << "edit";
        QTest::newRow("child of network") << kNetwork << "addSubButton" << "CaddSubstationForm" << "add";
        QTest::newRow("add substation") << "Западная" << "addButton" << "CaddSubstationForm" << "add";
        QTest::newRow("edit substation") << "Западная" << "editButton" << "CaddSubstationForm" << "edit";
        QTest::newRow("child of substation") << "Западная" << "addSubButton" << "CaddLineForm" << "add";
        QTest::newRow("add line") << "Западная-Южная 330 кВ" << "addButton" << "CaddLineForm" << "add";
        QTest::newRow("edit line") << "Западная-Южная 330 кВ" << "editButton" << "CaddLineForm" << "edit";
        QTest::newRow("child of line") << "Западная-Южная 330 кВ" << "addSubButton" << "CaddSublineForm" << "add";
        // A segment is the lowest level: it can be added beside another segment, but there is no
        // child row for it.
        QTest::newRow("add segment") << "ПС Западная - ПС Южная" << "addButton" << "CaddSublineForm" << "add";
        QTest::newRow("edit segment") << "ПС Западная - ПС Южная" << "editButton" << "CaddSublineForm" << "edit";
    }
    void buttonsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, mode);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        if (!item.isEmpty())
            p.click(item);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the click.
        p.press(button.toLatin1().constData());
        QStringList shown;
        // Goes over all of the program's windows and not just the expected one, so a second window
        // opened by mistake fails the comparison. The class name comes from the meta-object and is
        // the real type.
        for (QWidget *f : p.w->forms())
            if (f->isVisible() && f != p.tree())
                shown << QString::fromLatin1(f->metaObject()->className());
        QCOMPARE(shown, QStringList{window});
        // The modes are read after the press, since opening a window sets its mode.
        const QMap<QString, QString> modes = {{"CaddStationForm", p.w->addStationForm->mode},
                                              {"CaddSubstationForm", p.w->addSubstationForm->mode},
                                              {"CaddLineForm", p.w->addLineForm->mode},
                                              {"CaddSublineForm", p.w->addSublineForm->mode}};
        QCOMPARE(modes.value(window), mode);
        // For a network the edit window must already hold the name. This also covers the row
        // without a click, where the selected network has to come from show().
        if (window == QLatin1String("CaddStationForm") && mode == QLatin1String("edit"))
            QCOMPARE(p.child<QLineEdit>(p.w->addStationForm, "substationTextBox")->text(), kNetwork);
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- the line chooser of the task page

    void chooserHandsTheLineToTheTaskPage()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        // Outside choosing mode a line does not offer button1. The steps below repeat the click in
        // the other mode.
        QVERIFY(!p.button("button1")->isVisible());
        p.tree()->hide();

        p.tree()->selectionMode = 1;
        p.tree()->show();
        // The show selects a network, so the button stays hidden even in choosing mode until a
        // line is clicked.
        QVERIFY(!p.button("button1")->isVisible());
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        QVERIFY(p.button("button1")->isVisible());
        QVERIFY(p.button("button1")->isEnabled());
        p.click(QStringLiteral("Лесхоз-Северная"));
        // The button follows the selection in both directions: it goes away on a segment and on a
        // substation and comes back on a line.
        QVERIFY(!p.button("button1")->isVisible());
        p.click(QStringLiteral("Восточная"));
        QVERIFY(!p.button("button1")->isVisible());
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        p.press("button1");
        // The task page took the line over.
        QCOMPARE(p.child<QComboBox>(p.w->newTask, "lineComboBox")->currentText(),
                 QStringLiteral("Восточная-Северная 110 кВ"));
        QCOMPARE(p.child<QComboBox>(p.w->newTask, "oneSubstationComboBox")->currentText(), QStringLiteral("Восточная"));
        QCOMPARE(p.w->newTask->chosenLineId, 5);
        QCOMPARE(p.w->newTask->listSubline.size(), 2);
        // Choosing closes the chooser, but its current ids stay at the chosen line.
        QVERIFY(!p.tree()->isVisible());
        QCOMPARE(p.tree()->currentLineId, 5);
        QCOMPARE(p.tree()->currentSubstationId, 3);

        // Opened from the main window afterwards, lines still offer the choice.
        p.w->findChild<QToolButton *>(QStringLiteral("toolButton_2"))->click();
        QVERIFY(p.tree()->isVisible());
        QCOMPARE(p.tree()->selectionMode, 1);
        p.click(QStringLiteral("Западная-Южная 330 кВ"));
        QVERIFY(p.button("button1")->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void closeHidesAndShowLogs()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Starting the program may have logged rows already; the comparison below needs the table
        // empty.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM Log")));
        p.tree()->show();
        p.press("closeButton");
        QVERIFY(!p.tree()->isVisible());
        // One show writes two rows, in this order, and the close writes none.
        QCOMPARE(NetworkProgram::logRows(),
                 QStringList({"DEBUG|Kalimar.handbook.substationLineForm|Инициализация компонентов",
                              "INFO|Kalimar.handbook.substationLineForm|Обновление TreeView"}));
        p.conf()->log = false;
        p.tree()->show();
        // Still two rows after a second show: with logging switched off nothing was added.
        QCOMPARE(NetworkProgram::logRows().size(), 2);
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- what Edit and Delete act on

    // A box pick in an add window, then Cancel: the tree still acts on what
    // it shows selected, and the question names it.
    void cancelledPickLeavesTheSelection()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // A second network with its own substation and line gives the boxes of the add windows
        // something else to pick.
        const QString second = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторая сеть') RETURNING id"));
        TestDb::run(QStringLiteral("INSERT INTO SUBSTATION (sbs_id, name, bs_id) VALUES (40, 'Дальняя', $1)"), {second});
        TestDb::run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES (40, 'Дальняя-1', 40, 0, 4)"));
        // Taken after the inserts, so it includes the second network: 2, 3, 5 and 8 rows.
        const QString before = p.counts();
        p.tree()->show();
        p.click(kNetwork);
        p.press("addSubButton");
        CaddSubstationForm *f = p.w->addSubstationForm;
        QVERIFY(f->isVisible());
        Tree::pick(f, "comboBox1", QStringLiteral("Вторая сеть"));
        Tree::pushIn(f, "pushButton_2");
        QVERIFY(!f->isVisible());
        // The pick changed the box in the add window; the tree's own network id must not follow
        // it, or the delete below would aim at the second network.
        QCOMPARE(p.tree()->currentStationId, 1);
        QCOMPARE(p.selected(), kNetwork);

        // The counts 2, 4 and 8 are those of the selected network alone, without the rows added
        // above. The answer is No because the wording is what matters here.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\nЭлектрическая сеть: %1 "
                                    "(подстанций: 2, линий: 4, участков: 8)")
                         .arg(kNetwork),
                     QMessageBox::No);
        p.press("deleteButton");
        QCOMPARE(p.counts(), before);

        // The same with the line window's substation box.
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        p.press("addButton");
        Tree::pick(p.w->addLineForm, "oneSubstationComboBox", QStringLiteral("Дальняя"));
        Tree::pushIn(p.w->addLineForm, "pushButton_2");
        // The line belongs to substation 3, and the abandoned choice of "Дальняя", which is 40,
        // must leave no trace.
        QCOMPARE(p.tree()->currentSubstationId, 3);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\n"
                                    "Линия: Восточная-Северная 110 кВ (участков: 2)"),
                     QMessageBox::No);
        p.press("deleteButton");
        QCOMPARE(p.counts(), before);
        KALIMAR_VERIFY_UI(ui);
    }

    // Whatever the tree's substation id says, the page gets the line's own.
    void chosenLineComesWithItsOwnSubstation()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->selectionMode = 1;
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        p.press("addButton");
        Tree::pick(p.w->addLineForm, "oneSubstationComboBox", QStringLiteral("Западная"));
        Tree::pushIn(p.w->addLineForm, "pushButton_2");
        p.press("button1");
        QCOMPARE(p.child<QComboBox>(p.w->newTask, "oneSubstationComboBox")->currentText(), QStringLiteral("Восточная"));
        QCOMPARE(p.w->newTask->chosenSubstationId, 3);

        // A hand-over from elsewhere (an archive repeat, "temporary.xml")
        // with a stale substation id.
        p.tree()->currentLineId = p.item(QStringLiteral("Западная-Южная 330 кВ"))->text(1).toInt();
        p.tree()->currentSubstationId = 3;
        p.w->newTask->updateChange();
        QCOMPARE(p.child<QComboBox>(p.w->newTask, "oneSubstationComboBox")->currentText(), QStringLiteral("Западная"));
        QCOMPARE(p.w->newTask->chosenSubstationId, 2);
        KALIMAR_VERIFY_UI(ui);
    }

    // The last column is the second line of the delete question. Asking to delete right after a
    // save shows which item the window now acts on.
    void saveSelectsTheSavedItem_data()
    {
        QTest::addColumn<QString>("item");     // clicked first
        QTest::addColumn<QString>("button");   // then pressed
        QTest::addColumn<QString>("name");     // typed into the window (empty: unchanged)
        QTest::addColumn<QString>("selected"); // after the save
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("what");     // second line of the delete question
        const QStringList lineHeaders = {"Наименование участка", "Длина", "Тип провода", "Количество проводов в фазе"};
        QTest::newRow("line edited") << "Восточная-Западная 220 кВ" << "editButton" << "" << "Восточная-Западная 220 кВ"
                                     << lineHeaders << "Линия: Восточная-Западная 220 кВ (участков: 3)";
        // The new line has no segments, so the question must say 0, and the table has its four
        // headers without any rows.
        QTest::newRow("line added") << "Западная" << "addSubButton" << "Новая линия" << "Новая линия" << lineHeaders
                                    << "Линия: Новая линия (участков: 0)";
        QTest::newRow("segment added") << "Западная-Южная 330 кВ" << "addSubButton" << "Новый участок"
                                       << "Новый участок" << QStringList() << "Участок: Новый участок";
        QTest::newRow("segment edited") << "Лесхоз-Северная" << "editButton" << "" << "Лесхоз-Северная" << QStringList()
                                        << "Участок: Лесхоз-Северная";
        // The renamed item is looked for under its new name, with its line and segment still
        // counted.
        QTest::newRow("substation edited") << "Западная" << "editButton" << "Западная-2" << "Западная-2"
                                           << QStringList() << "Подстанция: Западная-2 (линий: 1, участков: 1)";
        QTest::newRow("network added") << kNetwork << "addButton" << "Третья сеть" << "Третья сеть" << QStringList()
                                       << "Электрическая сеть: Третья сеть (подстанций: 0, линий: 0, участков: 0)";
    }
    void saveSelectsTheSavedItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, selected);
        QFETCH(QStringList, headers);
        QFETCH(QString, what);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        p.click(item);
        p.press(button.toLatin1().constData());
        QWidget *window = nullptr;
        // The casts give the four pointers one common type, which the braced list of a range loop
        // needs. The button decides which of the windows is open, so it is found by visibility.
        for (QWidget *f : {static_cast<QWidget *>(p.w->addStationForm), static_cast<QWidget *>(p.w->addSubstationForm),
                           static_cast<QWidget *>(p.w->addLineForm), static_cast<QWidget *>(p.w->addSublineForm)})
            if (f->isVisible())
                window = f;
        QVERIFY(window);
        // The windows do not share one name for their name field. findChild() returns null when
        // the first name is absent, and then the second is tried.
        QLineEdit *field = window->findChild<QLineEdit *>(QStringLiteral("nameTextBox"));
        if (!field)
            field = p.child<QLineEdit>(window, "substationTextBox");
        if (!name.isEmpty())
            field->setText(name);
        // The new segment gets a length and a number of wires before the save. An edited one
        // already has both.
        if (window == p.w->addSublineForm && name == QStringLiteral("Новый участок")) {
            Tree::type(window, "lengthTextBox", QStringLiteral("5"));
            Tree::type(window, "numberWiresTextBox", QStringLiteral("1"));
        }
        Tree::pushIn(window, "pushButton");
        // The window closing shows that the save was accepted; on a refusal the checks below would
        // describe the old tree.
        QVERIFY(!window->isVisible());

        // The saved item is selected, its branch open, the panel on it.
        QCOMPARE(p.selected(), selected);
        // Starts at the parent: the saved item has to be visible, not itself expanded.
        for (QTreeWidgetItem *up = p.treeWidget()->selectedItems().first()->parent(); up; up = up->parent())
            QVERIFY(up->isExpanded());
        QVERIFY(p.button("editButton")->isEnabled());
        QVERIFY(p.button("deleteButton")->isEnabled());
        // The info table has the headers of the level it shows, or none.
        if (headers.isEmpty() && window != p.w->addSublineForm) {
            QVERIFY(!p.table()->isVisible());
            QCOMPARE(p.table()->columnCount(), 0);
        } else if (!headers.isEmpty()) {
            QVERIFY(p.table()->isVisible());
            QCOMPARE(p.headers(), headers);
        } else {
            QCOMPARE(p.headers().first(), QStringLiteral("Тип\nпровода"));
        }

        // Answered No, so the saved item stays. The text of the question is the check.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\n") + what, QMessageBox::No);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
    }

    // After a rebuild, or a search that found nothing, nothing is selected:
    // Edit, Delete and Add-child do nothing, even when their slots run, and
    // Add offers only a new network (it needs no parent), never an item
    // under the last click.
    void nothingSelectedNothingHappens_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("rebuilt") << "rebuild";
        QTest::newRow("search without a match") << "search";
        QTest::newRow("Ctrl-click on the selected item") << "ctrl-click";
    }
    void nothingSelectedNothingHappens()
    {
        QFETCH(QString, how);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->selectionMode = 1;
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Западная 220 кВ"));
        // Opens the line and saves it unchanged, so that the tree has been rebuilt once and has
        // put its selection back. The buttons checked next are those of the line, ready to be
        // lost.
        p.press("editButton");
        Tree::pushIn(p.w->addLineForm, "pushButton");
        QCOMPARE(p.buttons(), QStringList({"Добавить\n линию", "Удалить\n линию", "Добавить\n участок",
                                           "Изменить\n линию", "Выбрать\nлинию"}));
        if (how == QLatin1String("rebuild")) {
            // A rebuild called directly ends with no selection, unlike the one after a save.
            p.tree()->UpdateTreeView();
            QVERIFY(!p.table()->isVisible());
            QCOMPARE(p.table()->columnCount(), 0);
        } else if (how == QLatin1String("search")) {
            p.search(QStringLiteral("нет такой"));
            p.press("pushButton");
        } else {
            QTreeWidgetItem *line = p.item(QStringLiteral("Восточная-Западная 220 кВ"));
            QCOMPARE(p.selected(), line->text(0));
            // A Ctrl-click on a selected item takes the selection away. It goes to the viewport
            // because item positions are measured there and the view handles its mouse events
            // there.
            QTest::mouseClick(p.treeWidget()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              p.treeWidget()->visualItemRect(line).center());
            QVERIFY(!p.table()->isVisible());
            QCOMPARE(p.table()->columnCount(), 0);
        }
        QCOMPARE(p.selected(), QStringLiteral("0 selected"));
        QCOMPARE(p.buttons(), QStringList({"Добавить\n эл.сеть", "Удалить\n эл.сеть (off)",
                                           "Добавить\n подстанцию (off)", "Изменить\n эл.сеть (off)"}));
        // The panel describes nothing either: no line is left on show.
        QCOMPARE(p.labels(), QStringList({"", "", "", ""}));
        QVERIFY(!p.table()->isVisible());
        const QString before = p.counts();
        // Called by name, the slots run even though their buttons are disabled or hidden, so each
        // has to check the selection itself. invokeMethod() returns false for an unknown slot,
        // which catches a renamed one.
        for (const char *slot : {"on_deleteButton_clicked", "on_editButton_clicked", "on_addSubButton_clicked",
                                 "on_button1_clicked"})
            QVERIFY(QMetaObject::invokeMethod(p.tree(), slot));
        QVERIFY(ui.boxes().isEmpty());
        for (QWidget *f : p.w->forms())
            QVERIFY2(!f->isVisible() || f == p.tree(), f->metaObject()->className());
        QCOMPARE(p.counts(), before);
        // button1's slot ran with a line id possibly left over from the last click; the page must
        // still have no line.
        QCOMPARE(p.w->newTask->chosenLineId, 0);

        p.press("addButton");
        QVERIFY(p.w->addStationForm->isVisible());
        QCOMPARE(p.w->addStationForm->mode, QStringLiteral("add"));
        // The last click was on a line, where the add button would open the line window. With
        // nothing selected it has to open the network window.
        QVERIFY(!p.w->addLineForm->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // Delete acts on what is selected, whatever moved the selection there:
    // the keys move it without a click.
    void deleteActsOnTheSelectionTheKeysMoved()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        // The panel and the buttons follow the keys as they follow a click.
        p.click(QStringLiteral("Лесхоз-Северная Трос"));
        const QStringList labels = p.labels(), cells = p.cells(), buttons = p.buttons();
        p.click(QStringLiteral("Восточная-Лесхоз Трос"));
        // Makes sure that the two segments differ on screen. Otherwise the comparisons after the
        // key press would pass even if the panel had not moved.
        QVERIFY(p.cells() != cells);
        // The key moves the selection only if the tree takes it, so it gets the focus first.
        p.treeWidget()->setFocus();
        QTest::keyClick(p.treeWidget(), Qt::Key_Down);
        QCOMPARE(p.selected(), QStringLiteral("Лесхоз-Северная Трос"));
        QCOMPARE(p.labels(), labels);
        QCOMPARE(p.cells(), cells);
        QCOMPARE(p.buttons(), buttons);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\nУчасток: Лесхоз-Северная Трос"),
                     QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(name, ';' ORDER BY l_s_id) FROM LINESEGMENT "
                                               "WHERE l_id = 6")),
                 QStringLiteral("Восточная-Лесхоз Трос"));
        QVERIFY(p.item(QStringLiteral("Восточная-Лесхоз Трос")));
        // The parent line is selected after the delete, the same as after a delete reached by
        // mouse.
        QCOMPARE(p.selected(), QStringLiteral("Восточная-Северная Трос"));
    }

    // The line chosen for the pages changes elsewhere (an archive repeat
    // hands its line over) while the tree keeps another line selected: the
    // delete takes the selected line.
    void deleteActsOnTheSelectionAfterTheLineChangedElsewhere()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная Трос"));
        const QString task = ArchiveWindow::addTask(5, TestDb::scalar(QStringLiteral("SELECT scheme_id FROM SCHEME WHERE name = 'cF_F10'")).toInt(),
                                                    QStringLiteral("2024-01-01 10:00:00"), QStringLiteral("0;0;0;0"),
                                                    QString(), QStringLiteral("notsave"),
                                                    QStringLiteral("13:1;45;0;0;0.9;-5;|12:1;45;0;0;0.9;-5;|"));
        // Repeating a calculation may raise boxes that are not the subject here, so they are all
        // answered with OK.
        ui.setLenient(QMessageBox::Ok);
        p.w->archiveTaskForm->RepeatTask(task);
        QCOMPARE(p.w->newTask->chosenLineId, 5);
        QCOMPARE(p.tree()->currentLineId, 5);
        TestDb::run(QStringLiteral("DELETE FROM TASK"));
        ui.reset();
        QCOMPARE(p.selected(), QStringLiteral("Восточная-Северная Трос"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\nЛиния: Восточная-Северная Трос (участков: 2)"),
                     QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(l_id::text, ',' ORDER BY l_id) FROM LINE")),
                 QStringLiteral("4,5,12"));
        QCOMPARE(p.w->newTask->chosenLineId, 5);
    }

    // After a delete the view is the user's as it was: closed branches stay
    // closed and, while the parent is in view, the list does not move. With
    // the parent scrolled out of view (its segments fill more than the
    // list), the list moves to show the parent it selects.
    void deleteKeepsClosedBranchesAndTheScroll_data()
    {
        QTest::addColumn<int>("segments"); // of the line whose segment goes
        QTest::addColumn<QString>("deleted");
        QTest::newRow("parent in view") << 2 << "Южная-01";
        QTest::newRow("parent scrolled out of view") << 60 << "Южная-60";
    }
    void deleteKeepsClosedBranchesAndTheScroll()
    {
        QFETCH(int, segments);
        QFETCH(QString, deleted);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Lines enough to scroll, before the line whose segment goes.
        TestDb::run(QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) "
                                   "SELECT 'Александровская ' || lpad(g::text, 2, '0'), 2, 0, 4 FROM generate_series(1, 40) g"));
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                   "SELECT 'Южная-' || lpad(g::text, 2, '0'), 12, 5, 1, 1 FROM generate_series(1, $1::int) g"),
                    {QString::number(segments)});
        CRecordingUi ui;
        // Fills the tree with the rows just inserted before it is shown and its branches are
        // opened.
        p.tree()->UpdateTreeView();
        p.tree()->show();
        // Each named item is opened together with its ancestors. "Восточная-Северная Трос" is left
        // out on purpose: it is the closed branch that must stay closed.
        for (const char *name : {"Восточная", "Западная", "Восточная-Северная 110 кВ", "Западная-Южная 330 кВ"})
            for (QTreeWidgetItem *up = p.item(QString::fromUtf8(name)); up; up = up->parent())
                up->setExpanded(true);
        QVERIFY(!p.item(QStringLiteral("Восточная-Северная Трос"))->isExpanded());
        p.click(deleted);
        QTreeWidget *t = p.treeWidget();
        // The panel the click opened below the list took its lower rows: the
        // user scrolls the segment back into view.
        t->scrollToItem(p.item(deleted));
        const QString parent = QStringLiteral("Западная-Южная 330 кВ");
        // The item is looked up again at each call, because a rebuild of the tree would leave an
        // old pointer invalid. contains() asks for the whole row, so a partly cut one does not
        // count as in view.
        const auto inView = [&] { return t->viewport()->rect().contains(t->visualItemRect(p.item(parent))); };
        const bool parentInView = inView();
        // Checks the set-up: if fonts or sizes made the list taller or shorter, the row would no
        // longer test its case and fails here.
        QCOMPARE(parentInView, segments == 2);
        // When not in view, the parent must be wholly outside. A half-visible row would make it
        // unclear whether the list should move.
        QVERIFY(parentInView || !t->viewport()->rect().intersects(t->visualItemRect(p.item(parent))));
        QScrollBar *bar = t->verticalScrollBar();
        QVERIFY2(bar->value() > 0, "the tree must scroll for this test");
        const int scrolled = bar->value();
        // The name of the top row is kept beside the scroll value, since the same value could show
        // other rows after the list has changed.
        const QString top = t->itemAt(0, 0)->text(0);
        QStringList open = p.outline(true);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                     QStringLiteral("Вы действительно хотите удалить запись?\nУчасток: ") + deleted, QMessageBox::Yes);
        p.press("deleteButton");
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!p.item(deleted));
        QCOMPARE(p.selected(), parent);
        // The open branches are the same as before, the deleted segment having had no children. A
        // rebuild that forgets or adds an expansion shows up here.
        QCOMPARE(p.outline(true), open);
        QVERIFY(!p.item(QStringLiteral("Восточная-Северная Трос"))->isExpanded());
        QVERIFY(!p.item(QStringLiteral("Восточная-Западная 220 кВ"))->isExpanded());
        // Holds in both rows: either the parent was visible already or the list scrolled to it.
        // The message gives the positions, as the outcome depends on sizes.
        QVERIFY2(inView(), qPrintable(QStringLiteral("%1 at %2, the list shows 0 to %3")
                                          .arg(parent)
                                          .arg(t->visualItemRect(p.item(parent)).top())
                                          .arg(t->viewport()->height())));
        // The list may move only when it had to. With the parent out of view at first, the top row
        // and the scroll value necessarily change.
        if (parentInView) {
            QCOMPARE(t->itemAt(0, 0)->text(0), top);
            QCOMPARE(bar->value(), scrolled);
        }
    }

    // Enter on the delete question, as the user meets it (the program's own
    // boxes), answers its default button: «Нет». Nothing goes, nothing moves.
    void enterOnTheQuestionDeletesNothing()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.tree()->show();
        p.click(QStringLiteral("Восточная-Северная 110 кВ"));
        const QString before = p.counts();
        const QStringList open = p.outline(true);
        CUi::setBackend(nullptr);
        QString asked;
        // Has to be set up before the press: the modal box runs its own event loop, and the click
        // does not return until the box is answered. The text of the box is stored in asked.
        pressWhenShown(Qt::Key_Return, &asked);
        p.press("deleteButton");
        // Shows that the key went to the delete question; without this check a box that did not
        // appear would pass as "nothing deleted".
        QCOMPARE(asked, QStringLiteral("Вы действительно хотите удалить запись?\n"
                                       "Линия: Восточная-Северная 110 кВ (участков: 2)"));
        QCOMPARE(p.counts(), before);
        QCOMPARE(p.selected(), QStringLiteral("Восточная-Северная 110 кВ"));
        QCOMPARE(p.outline(true), open);
    }

    // A delete that takes the line of the work pages clears the pages.
    void deleteOfThePagesLineClearsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("its network") << kNetwork << true;
        QTest::newRow("its substation") << "Восточная" << true;
        QTest::newRow("the line") << "Восточная-Северная 110 кВ" << true;
        QTest::newRow("a segment of it") << "Лесхоз-Северная" << false;
        QTest::newRow("another line") << "Западная-Южная 330 кВ" << false;
    }
    void deleteOfThePagesLineClearsThem()
    {
        QFETCH(QString, name);
        QFETCH(bool, cleared);
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Yes);
        p.chooseLineForThePages();
        QCOMPARE(p.w->newTask->chosenLineId, 5);
        // Choosing the line hid the tree, so it is shown again for the delete.
        p.tree()->show();
        p.click(name);
        p.press("deleteButton");
        QVERIFY(!p.item(name));
        QComboBox *line = p.child<QComboBox>(p.w->newTask, "lineComboBox");
        if (cleared) {
            QCOMPARE(p.w->newTask->chosenLineId, 0);
            // Index -1 means that no entry is current, so the box does not fall back to some other
            // line.
            QCOMPARE(line->currentIndex(), -1);
            QVERIFY(p.w->newTask->listSubline.isEmpty());
            // The emptied pages show no rows.
            QCOMPARE(WorkPages::tableRows(p.w.get()), QStringLiteral("1: 0, 3: 0"));
        } else {
            QCOMPARE(p.w->newTask->chosenLineId, 5);
            QCOMPARE(line->currentText(), QStringLiteral("Восточная-Северная 110 кВ"));
            // The line had two segments. Losing one leaves one row in each table, so the pages are
            // refreshed and not just kept; another line's delete leaves both rows.
            QCOMPARE(WorkPages::tableRows(p.w.get()), name == QStringLiteral("Лесхоз-Северная")
                                                          ? QStringLiteral("1: 1, 3: 1")
                                                          : QStringLiteral("1: 2, 3: 2"));
        }
    }

    // The delete is done, but the pages' line cannot be read after it (the
    // session ends and the server is out of reach): the pages are kept, and
    // the user is told of the connection, not of a deleted line.
    void deleteWithThePagesLineUnreadableKeepsThem()
    {
        Tree p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.chooseLineForThePages();
        QCOMPARE(p.w->newTask->chosenLineId, 5);
        p.tree()->show();
        p.click(QStringLiteral("Лесхоз-Северная"));
        // Ends the database session that calls it. The result is needed only so that the function
        // can stand in a WHERE condition.
        TestDb::run(QStringLiteral("CREATE FUNCTION end_session() RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                                   "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN true; END $$"));
        TestDb::run(QStringLiteral("ALTER TABLE LINE RENAME TO line_rows"));
        // LINE becomes a view over the renamed table, and reading a row of it ends the session.
        // This has to come after the tree was filled and the segment clicked, because those steps
        // read lines themselves.
        TestDb::run(QStringLiteral("CREATE VIEW LINE AS SELECT * FROM line_rows WHERE end_session()"));
        // Blocks new sessions, so the program cannot reconnect after losing its own. The set-up
        // statements come before it.
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        ui.setLenient(QMessageBox::Yes);
        p.press("deleteButton");
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        // First the question, then the connection error. A third box would mean that the lost line
        // was also reported as deleted.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].kind, QStringLiteral("question"));
        QVERIFY2(boxes[1].text.startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(boxes[1].text));
        QCOMPARE(p.w->newTask->chosenLineId, 5);
        QCOMPARE(p.child<QComboBox>(p.w->newTask, "lineComboBox")->currentText(),
                 QStringLiteral("Восточная-Северная 110 кВ"));
        // The page keeps its segments from before the delete, since it could not read newer ones.
        QVERIFY(!p.w->newTask->listSubline.isEmpty());
        // Carries out pending deleteLater() calls at once, without waiting for the event loop to
        // do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Connections are allowed again before the next query, which has to reach the database.
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        // The delete itself was committed before the connection was lost, so the error concerns
        // only the reading afterwards.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE name = 'Лесхоз-Северная'")),
                 QStringLiteral("0"));
    }
};

// Creates the application object that widgets need and runs the slots above. The class is declared
// in a .cpp file, so its generated moc code has to be included below it.
QTEST_MAIN(TestNetworkTree)
#include "test_networktree.moc"
