/*
 * Drives the ground wire catalogue window through its own widgets, as a user would, and checks
 * what appears on screen against what SQL finds in the database. Apart from the cell delegate's
 * test, a test starts a logged-in program with its database, seeds rows directly, opens the list
 * from the menu action, then clicks, types and presses. Message boxes and dialog answers are
 * registered with the recording UI before the action that raises them, and the recorder is
 * verified afterwards. A user cable's key is its stored key in TYPEWIRES_USER and that key plus
 * 1000 elsewhere in the program. Impedance lists pair up by position: the n-th current belongs to
 * the n-th R and the n-th X.
 */
#include "catalogues/caddtypetros.h"
#include "catalogues/cchoicepathdelegate.h"
#include "catalogues/ctypetrosform.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "task/cnewtask.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/silentproxy.h"
#include "workspace/csettingstabpage.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QValidator>
#include <QtTest>

using namespace CatalogueUser;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

// Looks the table up by object name at any depth below the widget. The result is null when no such
// table exists, and the callers use it unchecked, so renaming a table in the form crashes these
// tests instead of failing them.
QTableWidget *table(QWidget *w, const char *name)
{
    return w->findChild<QTableWidget *>(QLatin1String(name));
}

// The impedance table's texts, "I|R|X" per row.
QStringList impedance(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        // An absent item reads as "-", which keeps it apart from an item with empty text. The
        // columns go current, R, X, while the SQL checks below mostly join the lists as I, X, R,
        // so the same values stand in a different order there.
        for (int c = 0; c < 3; ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("-"));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Reads the item's own flag only. Whether a double click opens an editor also depends on the
// table's edit triggers, which are checked separately. The item must exist, as it is not tested
// for null.
bool editable(QTableWidget *t, int row, int column)
{
    return t->item(row, column)->flags() & Qt::ItemIsEditable;
}

// The three lists are read side by side. Grid row 3, for example, is the fourth entry of each: 80
// A, R 3.7, X 1.03, shown as "80|3.7|1.03". A change to one list that shifts its entries breaks
// the expected texts of many tests.
const QString kI10 = QStringLiteral("20;40;60;80;100;120;140;160;180;200");
const QString kX50 = QStringLiteral("0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;1.04");
const QString kR50 = QStringLiteral("3.2;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4");
const QString kEditLog = QStringLiteral("Kalimar.handbook.addTypeTros");

// Two user cables, the first with its impedance table, the second without.
void addUserCables()
{
    // OVERRIDING SYSTEM VALUE lets the rows carry fixed keys in an identity column, so the tests
    // can name cables 1 and 2 in SQL. Explicit keys do not move the identity's sequence, so a
    // cable added through the program afterwards could be given key 1 and collide. The tests that
    // add a cable through the window therefore start without these rows.
    run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                       "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                       "(1, 'ТК-50 своя', 14, 0, 50, 0, 389, 0.92, 3.2, 1, 0, 250), "
                       "(2, 'ТК-70 без таблицы', 14, 0, 70, 0, 545, 1.1, 2.25, 1, 0, 250)"));
    // The parameters follow the column list I, X, R, not the grid's order I, R, X. Swapping the
    // last two would still insert cleanly and only show up as wrong cell texts.
    run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, $1, $2, $3)"), {kI10, kX50, kR50});
}

// A program whose user holds all three rights, so that adding, editing and deleting are open to
// the tests. The test of restricted rights uses LoggedInProgram directly for that reason. The
// accessors go through the main window on each call and own nothing.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    CtypeTrosForm *list() const { return w->typeTrosForm; }
    // The edit window belongs to the list form and is the same object for each add and edit. A
    // pointer taken once stays good for later openings, and a value left from the previous cable
    // could show up in the next one.
    CaddTypeTros *editor() const { return w->typeTrosForm->addTypeTros; }
    QTableWidget *cables() const { return table(list(), "tableWidget"); }
    QTableWidget *cells() const { return table(list(), "tableWidget_2"); }

    // As from the menu entry "Типы тросов".
    bool open() const
    {
        // Triggering the action runs the same slot as choosing the menu entry. The wait returns
        // false on a timeout, so callers wrap the call in QVERIFY to stop before they click into a
        // window that is not there.
        w->findChild<QAction *>(QStringLiteral("action_11"))->trigger();
        return QTest::qWaitForWindowExposed(list());
    }
    // Gives -1 for a name that is not listed and the first match for a name listed twice. As
    // shipped cables stand above user cables, a user's С-35 cannot be found this way: the shipped
    // С-35 comes first.
    int rowOf(const QString &name) const { return columnTexts(cables(), 0).indexOf(name); }
    void click(const QString &name) const
    {
        const int row = rowOf(name);
        // QVERIFY2 returns from this function only. The test is marked as failed but its own body
        // goes on after the call, so failures reported further down may just follow from a name
        // that was not found here.
        QVERIFY2(row >= 0, qPrintable(name));
        // The click is sent to a point inside the viewport. A row scrolled out of view would have
        // its centre outside that area and the click would miss it, so the row is brought into
        // view first.
        cables()->scrollToItem(cables()->item(row, 0));
        QTest::mouseClick(cables()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(cables(), row, 0));
    }

    // A user's typing into an impedance cell: double click, new text, Enter.
    void typeInto(int row, int column, const QString &text) const
    {
        // The qualification is needed: inside the struct the plain name finds this member, which
        // hides the helper of the same name in the namespace.
        CatalogueUser::typeInto(cells(), row, column, text);
    }

    // The cable edit window filled in for an add of class "Трос".
    void fill(const QString &name, const QString &Sst, const QString &r20, const QString &X200) const
    {
        // The class is chosen before the mark, because the mark chooser's entries depend on the
        // class and it is empty while no class is set. For "Трос" the first mark is "С". Some
        // numbers are typed with a comma on purpose, so that a save also has to turn them into
        // values with a point.
        QComboBox *c = chooser(editor(), "comboBox_classwire");
        c->setCurrentIndex(c->findText(QStringLiteral("Трос")));
        chooser(editor(), "comboBox_markwire")->setCurrentIndex(0);
        chooser(editor(), "comboBox_b")->setCurrentIndex(0);
        field(editor(), "Name")->setText(name);
        field(editor(), "SAl")->setText(QStringLiteral("0"));
        field(editor(), "Sst")->setText(Sst);
        field(editor(), "dpr")->setText(QStringLiteral("0,78"));
        field(editor(), "mAl")->setText(QStringLiteral("0"));
        field(editor(), "mst")->setText(QStringLiteral("272"));
        field(editor(), "r20")->setText(r20);
        field(editor(), "X200")->setText(X200);
        field(editor(), "maxTempInLongTime")->setText(QStringLiteral("250"));
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot named before that ending. The class has no fields, so nothing passes from one test to the
// next through it, and a test can be run alone.
class TestGroundWires : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, failed ones too. A failed check
    // returns from the test at once, so windows still open at that point have to be put away here.
    void cleanup() { LoggedInProgram::hideAll(); }

    // Checks the freshly opened list: titles, headings, column widths, the order of the cables,
    // the tint that marks shipped rows, and the buttons while nothing is selected.
    void listShowsShippedThenUserCables()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        QCOMPARE(p.list()->windowTitle(), QStringLiteral("Типы тросов"));
        QCOMPARE(p.list()->size(), QSize(718, 630));
        QTableWidget *t = p.cables();
        QVERIFY(t->horizontalHeader()->isVisible());
        QVERIFY(p.cells()->horizontalHeader()->isVisible());
        QCOMPARE(headers(t), (QStringList{"Тип троса", "Сечение, \nмм²", "Диаметр \nтроса, \nсм", "Масса \nстали, \nкг/км",
                                     "Максимальная\nтемпература\nтроса, °С"}));
        QCOMPARE(headers(p.cells()), (QStringList{"Ток, А", "R20, Ом/км", "Xвн, Ом/км"}));
        QCOMPARE(t->columnWidth(1), 80);
        QCOMPARE(t->columnWidth(4), 115);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(3), QHeaderView::Interactive);

        // The expected shipped names are asked from the database, sorted by name and then key, so
        // the test does not depend on how many cables are shipped. The user cables must follow
        // this block and are not sorted into it.
        const QStringList shipped = column(QStringLiteral("SELECT t.name FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) "
                                                          "WHERE m.c_w_id = 4 ORDER BY t.name, t.t_w_id"));
        QCOMPARE(columnTexts(t, 0), QStringList(shipped) << "ТК-50 своя" << "ТК-70 без таблицы");
        // The index equal to the number of shipped cables is the first user row. Its texts come
        // from the seeded values in the order of the columns after the name: section 50, diameter
        // 0.92, steel mass 389, highest temperature 250.
        QCOMPARE(rows(t).at(shipped.size()), QStringLiteral("50|0.92|389|250"));
        const QColor tint(240, 240, 210);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < 5; ++c) {
                // Comparing the two conditions with each other checks both directions: a shipped
                // row without the tint fails, and so does a user row that has it.
                QCOMPARE(t->item(r, c)->background().color() == tint, r < shipped.size());
                // The name column has no alignment set and reads 0. The others read 132, which is
                // Qt::AlignCenter: AlignHCenter (4) plus AlignVCenter (128).
                QCOMPARE(t->item(r, c)->textAlignment(), c == 0 ? 0 : 132);
            }
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        QVERIFY(button(p.list(), "addButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // Whatever was selected, the menu entry opens the list without a cable's
    // table and with Edit and Delete disabled.
    void menuEntryStartsWithoutImpedanceRows()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        QCOMPARE(p.cells()->rowCount(), 10);
        QVERIFY(button(p.list(), "editButton")->isEnabled());
        // Closing only hides the list. The next opening shows the same form object, so the rows
        // and the selection of this visit would still be there unless the opening clears them.
        press(p.list(), "closeButton");
        QVERIFY(!p.list()->isVisible());
        QVERIFY(p.open());
        QCOMPARE(p.cells()->rowCount(), 0);
        // The form keeps the chosen row in a field of its own, next to the table's selection. It
        // has to be reset together with the grid, or it would still point at the cable picked on
        // the previous visit.
        QCOMPARE(p.list()->selectedRow, -1);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // Selects a shipped cable and then a user cable in the same grid. The second half shows that
    // the editable flags and the buttons follow the cable chosen now and are not left over from
    // the one before.
    void shippedCellsAreReadOnlyUserCellsEditable()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("С-35"));
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        QTableWidget *t = p.cells();
        QCOMPARE(impedance(t).first(), QStringLiteral("20|2.25|1.05"));
        QCOMPARE(impedance(t).last(), QStringLiteral("200|3|1.4"));
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY(!editable(t, r, c));

        p.click(QStringLiteral("ТК-50 своя"));
        QVERIFY(button(p.list(), "editButton")->isEnabled());
        QVERIFY(button(p.list(), "deleteButton")->isEnabled());
        QCOMPARE(impedance(t).at(9), QStringLiteral("200|3.4|1.04"));
        for (int r = 0; r < t->rowCount(); ++r) {
            // The current stays read-only for a user cable too; R and X are open for typing. A
            // typed value is stored for the current in its row, so the currents themselves are not
            // changed through this grid.
            QVERIFY(!editable(t, r, 0));
            QVERIFY(editable(t, r, 1));
            QVERIFY(editable(t, r, 2));
        }
        // Double click is the sole trigger, so selecting a cell or pressing a key on it does not
        // start an edit. The typing helper relies on this by opening the cell with a double click.
        QCOMPARE(t->editTriggers(), QAbstractItemView::DoubleClicked);
        KALIMAR_VERIFY_UI(ui);
    }

    // The accepted form is digits with at most one separator, a point or a comma, which may also
    // stand first or last. Signs, blanks and exponents are refused. Empty text passes here
    // although it is no number: the cell can be emptied while typing, and the refusal comes when
    // the value is saved.
    void cellEditorTakesNumbersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("12.5") << "12.5" << true;
        QTest::newRow("12,5") << "12,5" << true;
        QTest::newRow(".5") << ".5" << true;
        QTest::newRow("5.") << "5." << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters") << "1a" << false;
        QTest::newRow("second separator") << "1.2,3" << false;
        QTest::newRow("two points") << "1..2" << false;
        QTest::newRow("minus") << "-1" << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("exponent") << "1e5" << false;
    }

    // Calls the delegate directly on a bare table, without a program or a database, in the order a
    // view would use: create the editor, load it from the model, validate, write back.
    void cellEditorTakesNumbersOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QTableWidget t(1, 3);
        t.setItem(0, 1, new QTableWidgetItem(QStringLiteral("4.75")));
        CChoicePathDelegate delegate;
        // The viewport is passed as the parent and so owns the editor, which is destroyed together
        // with the local table. The test must not delete it itself.
        QWidget *editor = delegate.createEditor(t.viewport(), QStyleOptionViewItem(), t.model()->index(0, 1));
        auto *line = qobject_cast<QLineEdit *>(editor);
        QVERIFY(line);
        QCOMPARE(line->parent(), t.viewport());
        QVERIFY(!line->hasFrame());
        delegate.setEditorData(line, t.model()->index(0, 1));
        QCOMPARE(line->text(), QStringLiteral("4.75"));
        QString s = text;
        int pos = s.size();
        // A validator can also answer Intermediate, which counts as not accepted here. The call
        // takes the text and the cursor position by reference and may change them, hence the
        // copies.
        QCOMPARE(line->validator()->validate(s, pos) == QValidator::Acceptable, accepted);
        if (accepted) {
            line->setText(text);
            // The delegate writes the text as typed: "12,5" stays "12,5" in the model. Turning the
            // comma into a point belongs to the later save, not to this step.
            delegate.setModelData(line, t.model(), t.model()->index(0, 1));
            QCOMPARE(t.item(0, 1)->text(), text);
        }
    }

    // One typed cell writes its value, with a point, into its column's list;
    // the other values and lists stay.
    void typedCellRewritesItsColumn()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        // Grid row 3 is 80 A and column 1 is R, so the fourth entry of R changes from 3.7 to 1.5.
        // The comma typed here must arrive in the list as a point.
        p.typeInto(3, 1, QStringLiteral("1,5"));
        QCOMPARE(scalar(QStringLiteral("SELECT R FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 QStringLiteral("3.2;3.35;3.5;1.5;3.9;4;3.75;3.6;3.52;3.4"));
        QCOMPARE(scalar(QStringLiteral("SELECT X FROM TROSWIRE_USER WHERE t_w_id = 1")), kX50);

        // Column 2 is X and row 9 the last current, 200 A: 1.04 becomes 0.95. R is compared again
        // afterwards, so that a save which writes back the old R list and loses the first edit
        // would fail.
        p.typeInto(9, 2, QStringLiteral("0.95"));
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', I, X) FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 kI10 + QStringLiteral("|0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;0.95"));
        QCOMPARE(scalar(QStringLiteral("SELECT R FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 QStringLiteral("3.2;3.35;3.5;1.5;3.9;4;3.75;3.6;3.52;3.4"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Another engineer changed the cable's table after the grid showed it:
    // a cell typed at a current the table no longer has at that position
    // (changed there, moved along, or the table shortened past it) is
    // refused with the words of a row gone meanwhile, and their table stays
    // whole: nothing lands at another current or past its end. The list is
    // read again with no cable chosen.
    void aCellTypedOverAChangedTableIsRefused_data()
    {
        QTest::addColumn<QString>("table"); // I|X|R as the colleague left it
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        const QString fiveI = QStringLiteral("20;40;60;80;100");
        const QString fiveX = QStringLiteral("0.66;0.77;0.89;1.03;1.21");
        const QString fiveR = QStringLiteral("3.2;3.35;3.5;3.7;3.9");
        // The row and the column count in the grid, where column 1 is R. Row 3 was shown as 80 A
        // and the stored table now has 85 there. In the next case row 1 was shown as 40 A, but
        // position 1 now holds 60 because 40 has moved to position 0. Going by position alone
        // would put the typed value at the wrong current.
        QTest::newRow("R at a current changed there")
            << QStringLiteral("20;40;60;85;100;120;140;160;180;200|%1|%2").arg(kX50, kR50) << 3 << 1;
        QTest::newRow("R at a current now at another position")
            << QStringLiteral("40;60;80;100;120;140;160;180;200;220|%1|%2").arg(kX50, kR50) << 1 << 1;
        QTest::newRow("X at a current changed there")
            << QStringLiteral("20;40;60;80;100;120;140;160;180;210|%1|%2").arg(kX50, kR50) << 9 << 2;
        // Five entries fill the positions 0 to 4, so row 5 is the first one past the end and row 8
        // lies well beyond it. Both are tried because a write just past the end could pass for an
        // append, while one further out would leave a gap.
        const QString five = QStringList{fiveI, fiveX, fiveR}.join(QLatin1Char('|'));
        QTest::newRow("R just past the shortened end") << five << 5 << 1;
        QTest::newRow("X far past the shortened end") << five << 8 << 2;
    }
    void aCellTypedOverAChangedTableIsRefused()
    {
        // From here on the names table and column mean the fetched values and hide the helper
        // functions of the same names in this body. The grid is still reached through the
        // program's accessors.
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(int, column);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        QCOMPARE(p.cells()->rowCount(), 10);
        // Changes the row behind the grid, which still shows the old ten currents. Splitting the
        // data text at the bars gives exactly the three parameters in the order I, X, R.
        run(QStringLiteral("UPDATE TROSWIRE_USER SET I = $1, X = $2, R = $3 WHERE t_w_id = 1"), table.split('|'));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::goneText());
        p.typeInto(row, column, QStringLiteral("9"));
        // The whole row is compared with what the colleague left, so a 9 that replaced an entry
        // and a 9 that was appended would both be noticed.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', I, X, R) FROM TROSWIRE_USER WHERE t_w_id = 1")), table);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
    }

    // A cell typed for a cable of the line the work pages hold: page 3,
    // whose rows the run reads, takes the new table at once, before any
    // press of «Рассчитать».
    void typedCellOfThePagesCableIsFollowedAtOnce()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        // The segment refers to the user cable by 1001, the stored key 1 plus 1000. With a plain 1
        // the segment would point at a key outside the user cables.
        run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 31"));
        // The cables' line handed over to the pages as the tree does.
        p.w->substationLineForm->currentLineId = 6;
        p.w->newTask->updateChange();
        // Reads the page's list anew on each call, so the same helper serves before and after the
        // edit. Callers take an entry with value(), which gives an empty string when the row is
        // absent and so ends in a failed comparison, not a crash.
        const auto pageThree = [&p] {
            QStringList rows;
            for (const txUdDataTableWidgetData &r : p.w->settingsTabPage->listXud)
                rows << r.wireName + QLatin1Char(':') + r.R;
            return rows;
        };
        QCOMPARE(pageThree().value(1), QStringLiteral("ТК-50 своя:") + kR50);

        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        p.typeInto(3, 1, QStringLiteral("1,5"));
        QVERIFY2(pageThree().value(1) == QStringLiteral("ТК-50 своя:3.2;3.35;3.5;1.5;3.9;4;3.75;3.6;3.52;3.4"),
                 qPrintable(QStringLiteral("page 3: ") + pageThree().join(QLatin1Char(' '))));
        // The page still has two rows, so following the change replaced the entries and did not
        // append a second set to them.
        QCOMPARE(pageThree().size(), 2);
        KALIMAR_VERIFY_UI(ui);
    }

    // A cell left empty, with a lone separator or 0 would be read as 0 Ohm:
    // refused with the column's name, and the cell shows what is stored
    // again.
    void aCellThatIsNoNumberIsRefused_data()
    {
        // Two messages are told apart. Text that gives no number names the column; text that gives
        // a number but not a positive one adds "больше 0", as with "0" and "0,0". The 400 nines
        // pass the validator as plain digits but exceed the range of a double, so they count as no
        // number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        const QString number = QStringLiteral("В поле \"Xвн, Ом/км\" должно быть число");
        QTest::newRow("emptied") << "" << number;
        QTest::newRow("point") << "." << number;
        QTest::newRow("comma") << "," << number;
        QTest::newRow("zero") << "0" << number + QStringLiteral(" больше 0");
        QTest::newRow("zero with a comma") << "0,0" << number + QStringLiteral(" больше 0");
        QTest::newRow("more digits than a double") << QString(400, QLatin1Char('9')) << number;
    }

    void aCellThatIsNoNumberIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.typeInto(2, 2, text);
        // Row 2, column 2 is X at 60 A. The stored lists must be the seeded ones and the grid must
        // show 0.89 again, not the refused text, so that the screen does not differ from the
        // database.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', I, X, R) FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 QStringList({kI10, kX50, kR50}).join(QLatin1Char('|')));
        QCOMPARE(impedance(p.cells()).at(2), QStringLiteral("60|3.5|0.89"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A trigger makes the server refuse the update while reading still works. The error therefore
    // has to be reported with the server's words, and the cell can be filled again from the stored
    // list.
    void aRefusedCellUpdateIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        run(QStringLiteral("CREATE FUNCTION keep_table() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'таблица закрыта'; END $$"));
        run(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE ON TROSWIRE_USER FOR EACH ROW EXECUTE FUNCTION keep_table()"));
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        // The box carries text from the server, which is not known word for word. It is answered
        // with Ok and recorded, and its count, kind, title and a part of its text are checked
        // afterwards.
        ui.setLenient(QMessageBox::Ok);
        p.typeInto(0, 1, QStringLiteral("3"));
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(0).text.contains(QStringLiteral("таблица закрыта")), qPrintable(ui.boxes().at(0).text));
        QCOMPARE(impedance(p.cells()).at(0), QStringLiteral("20|3.2|0.66"));
        QCOMPARE(scalar(QStringLiteral("SELECT R FROM TROSWIRE_USER WHERE t_w_id = 1")), kR50);
    }

    // A typed cell whose save the server leaves unanswered: told once (the
    // window does not read the cells back from the silent server, which
    // would wait again and tell it a second time), the grid shows no value
    // that may or may not be stored, and what the server did store shows
    // once it answers.
    void typedCellSavedInDoubtIsToldOnceAndShownLater()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        QCOMPARE(p.cells()->rowCount(), 10);
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        // The program's connection is moved behind the proxy only after the cable's table has been
        // loaded, so the list and the grid were filled over an ordinary connection. From here the
        // proxy can hold back the server's answers.
        QVERIFY2(proxy.reopenDataBase(p.db.name(), &err), qPrintable(err));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::doubtText(1));
        // The statement still reaches the server and is carried out; what is held back is its
        // answer. This is the case where the program cannot know the outcome, and it differs from
        // a save that failed.
        proxy.freezeAfter("UPDATE TROSWIRE_USER");
        p.typeInto(3, 1, QStringLiteral("1,5"));
        QVERIFY2(proxy.frozen(), "the cell was not sent");
        QVERIFY2(ui.boxes().size() == 1, qPrintable(ui.report()));
        QCOMPARE(p.cells()->rowCount(), 0);
        proxy.thaw();
        // split_part counts from 1, so field 4 is grid row 3, at 80 A. The value is there, which
        // shows that the update was carried out although the program got no answer to it.
        QCOMPARE(scalar(QStringLiteral("SELECT split_part(R, ';', 4) FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 QStringLiteral("1.5"));
        // The grid fills again some time after the connection answers, so the comparison is
        // repeated until it holds or times out. value() is used because the row does not exist
        // while the grid is still empty, where at() would abort.
        QTRY_COMPARE(impedance(p.cells()).value(3), QStringLiteral("80|1.5|1.03"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The worked example of the catalogue: a 35 mm² steel cable reproduces
    // the reference curves, under its own new key.
    void addStoresTheCableWithItsTable()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The log lines checked at the end depend on this setting, so it is switched on before the
        // window is used.
        p.conf()->log = true;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        CaddTypeTros *e = p.editor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить тип троса"));
        QCOMPARE(e->size(), QSize(745, 487));
        QVERIFY(!field(e, "dst")->isVisible());
        // The field is hidden but already holds 0, and that is the dst stored with the new cable.
        // The user has no way to see or fill it.
        QCOMPARE(field(e, "dst")->text(), QStringLiteral("0"));
        QComboBox *classes = chooser(e, "comboBox_classwire");
        QCOMPARE(classes->currentIndex(), -1);
        // The chooser lists other classes too, but the edit window of ground wires may only offer
        // "Трос". The others stay visible and are disabled in the chooser's model.
        for (int i = 0; i < classes->count(); ++i)
            QCOMPARE(qobject_cast<QStandardItemModel *>(classes->model())->item(i)->isEnabled(),
                     classes->itemText(i) == QStringLiteral("Трос"));
        p.fill(QStringLiteral("С-35"), QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1,4"));
        QCOMPARE(chooser(e, "comboBox_markwire")->currentText(), QStringLiteral("С"));
        field(e, "dpr")->setText(QStringLiteral("0,92"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());

        // The key is read back and not assumed, as the database gives it out. The table's row must
        // carry the same key, while the edit window holds it with 1000 added.
        const QString key = scalar(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER"));
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                                       "maxTempInLongTime) FROM TYPEWIRES_USER")),
                 QStringLiteral("С-35|2|0|35|0|272|0.92|4.75|1|0|250"));
        // The typed basis can be found in the result: R begins with r20, 4.75 at 20 A, and X ends
        // with the typed reactance, 1.4 at 200 A. The comma in "1,4" is gone.
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', t_w_id, I, R, X) FROM TROSWIRE_USER")),
                 QStringList{key + "|" + kI10 + "|4.75;5.5;6;5.9;5.7;5.5;5.3;5.15;5;4.85"
                             + "|1.05;1.6;1.95;1.88;1.75;1.67;1.6;1.53;1.46;1.4"});
        QCOMPARE(e->row.t_w_id, key.toInt() + 1000);
        QCOMPARE(logOf(kEditLog), (QStringList{"INFO Трос: С-35", "INFO Данные добавлены", "INFO Данные добавлены"}));
        // The list reloaded, its table emptied and its buttons disabled, and
        // no row looks selected (a selected row promises its table and its
        // buttons).
        QCOMPARE(columnTexts(p.cables(), 0).last(), QStringLiteral("С-35"));
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        QCOMPARE(p.cables()->selectionModel()->selectedRows().size(), 0);
        QCOMPARE(p.cables()->currentRow(), -1);
        KALIMAR_VERIFY_UI(ui);
    }

    // Only a name that starts with the capital С (Cyrillic or Latin) counts
    // as steel; any other takes the steel-aluminium curves, which below
    // 50 mm² give 18 points.
    void theNameChoosesTheCurves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        // The cases differ in the name alone; section, r20 and X200 stay the same, so the number
        // of points depends on the first character only. The first two names look alike on screen
        // but begin with different letters.
        QTest::newRow("Cyrillic С") << "С-35" << 10;
        QTest::newRow("Latin C") << "C-35" << 10;
        QTest::newRow("lower-case с") << "с-35" << 18;
        QTest::newRow("leading blank") << " С-35" << 18;
        QTest::newRow("ГТК") << "ГТК-35" << 18;
    }

    void theNameChoosesTheCurves()
    {
        QFETCH(QString, name);
        QFETCH(int, points);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.fill(name, QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1.4"));
        press(p.editor(), "pushButton");
        // The name must be stored exactly as typed. In particular the leading blank is kept, and
        // it is also what makes that name miss the steel curves.
        QCOMPARE(scalar(QStringLiteral("SELECT name FROM TYPEWIRES_USER")), name);
        // The lists are matched by position, so all three must have the same length. One that is
        // shorter would leave a current without its R or X.
        for (const char *list : {"I", "X", "R"})
            QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM TROSWIRE_USER").arg(QLatin1String(list))).split(';').size(),
                     points);
        KALIMAR_VERIFY_UI(ui);
    }

    // Both cables have the same values in all fields, so a table can be tied to its cable only by
    // the new key. Equal key lists on both sides of the join show one table for each cable: one
    // without a table would be absent, and one with two would appear twice.
    void twoEqualCablesEachGetTheirTable()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open());
        for (int i = 0; i < 2; ++i) {
            press(p.list(), "addButton");
            p.fill(QStringLiteral("С-35"), QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1.4"));
            press(p.editor(), "pushButton");
        }
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("2"));
        QCOMPARE(column(QStringLiteral("SELECT t.t_w_id FROM TYPEWIRES_USER t JOIN TROSWIRE_USER r USING (t_w_id) "
                                       "ORDER BY 1")),
                 column(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER ORDER BY 1")));
        KALIMAR_VERIFY_UI(ui);
    }

    // Nothing is stored while the table cannot be computed from what was
    // typed, nor while a field or chooser is empty.
    void whatCannotGiveATableIsRefused_data()
    {
        QTest::addColumn<QString>("Sst");
        QTest::addColumn<QString>("r20");
        QTest::addColumn<QString>("X200");
        QTest::addColumn<QString>("message");
        const QString number = QStringLiteral("В поле \"%1\" должно быть число");
        const QString section = number.arg("Сечение стали, мм²") + QStringLiteral(" больше 0");
        // Zero, "0,0" and a negative value are numbers and get the message with "больше 0". "NaN"
        // and "inf" are read as numbers by many parsers, so the cases further down make sure that
        // they are refused as no number at all.
        QTest::newRow("section 0") << "0" << "4.75" << "1.4" << section;
        QTest::newRow("section 0,0") << "0,0" << "4.75" << "1.4" << section;
        QTest::newRow("negative section") << "-35" << "4.75" << "1.4" << section;
        QTest::newRow("r20 0") << "35" << "0" << "1.4"
                               << number.arg("Активное сопротивление 20 °С, Ом/км") + QStringLiteral(" больше 0");
        QTest::newRow("X200 0") << "35" << "4.75" << "0,0"
                                << number.arg("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км")
                                       + QStringLiteral(" больше 0");
        QTest::newRow("section in letters") << "тридцать" << "4.75" << "1.4" << number.arg("Сечение стали, мм²");
        QTest::newRow("section NaN") << "NaN" << "4.75" << "1.4" << number.arg("Сечение стали, мм²");
        QTest::newRow("r20 a lone point") << "35" << "." << "1.4" << number.arg("Активное сопротивление 20 °С, Ом/км");
        QTest::newRow("X200 with two commas") << "35" << "4.75" << "1,4,1"
                                              << number.arg("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км");
        QTest::newRow("X200 infinite") << "35" << "4.75" << "inf"
                                       << number.arg("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км");
        // An empty field gets the general message about filling all fields and not the one that
        // names the field, so that check comes before the numbers are read.
        QTest::newRow("X200 empty") << "35" << "4.75" << "" << "Все поля должны быть заполнены!";
    }

    void whatCannotGiveATableIsRefused()
    {
        QFETCH(QString, Sst);
        QFETCH(QString, r20);
        QFETCH(QString, X200);
        QFETCH(QString, message);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The log is on, so its being empty at the end shows that the refused save wrote no line.
        // With the log off the check would hold in any case.
        p.conf()->log = true;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.fill(QStringLiteral("С-35"), Sst, r20, X200);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), message);
        press(p.editor(), "pushButton");
        // The window stays open after a refusal, so the user can correct the one wrong value
        // without typing the rest again.
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("0"));
        QVERIFY(logOf(kEditLog).isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void noClassChosenIsRefused()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.fill(QStringLiteral("С-35"), QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1.4"));
        // Everything was filled in validly before, so the refusal can come only from the choosers.
        // Removing the class also empties the mark chooser, as the count below shows.
        chooser(p.editor(), "comboBox_classwire")->setCurrentIndex(-1);
        QCOMPARE(chooser(p.editor(), "comboBox_markwire")->count(), 0);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(p.editor(), "pushButton");
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The cable and its table in one transaction: a refused table leaves no
    // cable, and the window stays open.
    void aRefusedTableLeavesNoCable()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Only the insert of the table is refused; the cable's own insert before it succeeds. An
        // empty TYPEWIRES_USER afterwards therefore shows that the cable was rolled back and not
        // that it was never sent.
        run(QStringLiteral("CREATE FUNCTION no_table() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'таблица не принята'; END $$"));
        run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TROSWIRE_USER FOR EACH ROW EXECUTE FUNCTION no_table()"));
        p.conf()->log = true;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.fill(QStringLiteral("С-35"), QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1.4"));
        ui.setLenient(QMessageBox::Ok);
        press(p.editor(), "pushButton");
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(0).text.contains(QStringLiteral("таблица не принята")), qPrintable(ui.boxes().at(0).text));
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        // No line was logged even though the cable's insert had gone through for a moment: the log
        // tells only what is really stored.
        QCOMPARE(logOf(kEditLog), QStringList());
        // A transaction left open would take in the program's later writes, which would then be
        // lost with it or hold locks against other users.
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }

    // The cable's rows are written in one transaction: another session
    // holding the table, or a write past the server's bound, is told in the
    // program's words (never the statement), and nothing is left.
    void aCableRefusedByTheServersBound_data()
    {
        QTest::addColumn<QString>("table"); // locked by another session; none: a slow insert
        QTest::addColumn<QString>("text");
        const QString busy = QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
        QTest::newRow("cable locked") << "TYPEWIRES_USER" << busy;
        QTest::newRow("table locked") << "TROSWIRE_USER" << busy;
        QTest::newRow("overtime") << QString() << QStringLiteral("Сервер не выполнил запрос за 2 с");
    }
    void aCableRefusedByTheServersBound()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        if (table.isEmpty()) {
            // The trigger sleeps for 30 s, far beyond the 2 s bound set below, so the save ends by
            // the bound and not by finishing. The message names the same 2 s.
            run(QStringLiteral("CREATE FUNCTION slow_cable() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$"));
            run(QStringLiteral("CREATE TRIGGER slow BEFORE INSERT ON TYPEWIRES_USER FOR EACH ROW "
                               "EXECUTE FUNCTION slow_cable()"));
        }
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.fill(QStringLiteral("С-35"), QStringLiteral("35"), QStringLiteral("4.75"), QStringLiteral("1.4"));
        TestDb::AnswerBound lowered(2);
        // A lock is taken in the overtime case too, to keep one path for all rows. It then goes to
        // MAPS, a table the save does not touch, so the slow trigger stays the only cause of the
        // refusal.
        TestDb::TableLock lock(p.db.name(), table.isEmpty() ? QStringLiteral("MAPS") : table);
        QVERIFY2(lock.ok(), qPrintable(lock.error()));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), text);
        press(p.editor(), "pushButton");
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(DataBase.TransactionDepth(), 0);
        // The lock goes before the counts below, which read the same tables and could otherwise
        // wait for it themselves.
        lock.release();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("0"));
    }

    // An edit shows the cable as stored; a save that changes nothing keeps
    // its table (a typed cell among it) and its dst; a changed basis (r20
    // typed anew) computes the table again as an add does.
    void editShowsTheCableAndKeepsItsTypedTable()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        // A save that writes the type row puts 0 into dst. Starting from NULL makes such a write
        // visible, so the later check for NULL shows that the row was left alone.
        run(QStringLiteral("UPDATE TYPEWIRES_USER SET dst = NULL WHERE t_w_id = 1"));
        p.conf()->log = true;
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        // The 9 replaces 3.2 at 20 A, a value the curves would not give for this cable. If the
        // table were computed again without need, the 9 would be gone.
        p.typeInto(0, 1, QStringLiteral("9")); // a value typed into the list
        const QString typed = QStringLiteral("9;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4");
        QCOMPARE(scalar(QStringLiteral("SELECT R FROM TROSWIRE_USER WHERE t_w_id = 1")), typed);
        press(p.list(), "editButton");
        CaddTypeTros *e = p.editor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный тип троса"));
        QCOMPARE(e->row.t_w_id, 1001);
        QCOMPARE(field(e, "Name")->text(), QStringLiteral("ТК-50 своя"));
        QCOMPARE(field(e, "Sst")->text(), QStringLiteral("50"));
        // X200 is not a field of the cable: it is taken from its impedance table, the X at 200 A,
        // which is 1.04 in the seeded list.
        QCOMPARE(field(e, "X200")->text(), QStringLiteral("1.04"));
        QCOMPARE(chooser(e, "comboBox_classwire")->currentText(), QStringLiteral("Трос"));
        QCOMPARE(chooser(e, "comboBox_markwire")->currentText(), QStringLiteral("ТК"));
        QCOMPARE(chooser(e, "comboBox_b")->currentText(), QStringLiteral("0,006"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', R, X) FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 typed + QLatin1Char('|') + kX50);
        QCOMPARE(scalar(QStringLiteral("SELECT dst IS NULL FROM TYPEWIRES_USER WHERE t_w_id = 1")), QStringLiteral("t"));
        // The log was on during the save, so no line saying that data was changed means that
        // nothing was written, not just that equal values were written over.
        QVERIFY(!logOf(kEditLog).contains(QStringLiteral("INFO Данные изменены")));

        // r20 typed anew: the table computed again (the typed 9 replaced), by
        // the steel-aluminium curves, the name not starting with С; dst 0.
        p.click(QStringLiteral("ТК-50 своя"));
        press(p.list(), "editButton");
        // The value equals the stored 3.2 and is only typed with a comma, yet it is enough to have
        // the table computed again. The first R goes from the typed 9 back to 3.2, and dst goes
        // from NULL to 0 because the type row is written this time.
        field(e, "r20")->setText(QStringLiteral("3,2"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = 1")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT R FROM TROSWIRE_USER WHERE t_w_id = 1")).section(';', 0, 0),
                 QStringLiteral("3.2"));
        QCOMPARE(scalar(QStringLiteral("SELECT X FROM TROSWIRE_USER WHERE t_w_id = 1")).section(';', 9, 9),
                 QStringLiteral("1.04"));
        QCOMPARE(scalar(QStringLiteral("SELECT dst FROM TYPEWIRES_USER WHERE t_w_id = 1")), QStringLiteral("0"));
        QCOMPARE(logOf(kEditLog).mid(logOf(kEditLog).size() - 2),
                 (QStringList{"INFO Данные изменены", "INFO Данные изменены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A cable without a table: the list's loader asks for the data
    // (declined here), the edit window asks nothing and shows X200 empty
    // rather than the previous cable's; a save that leaves it empty writes
    // nothing, one with X200 typed adds the table (steel-aluminium from
    // 70 mm²: X70(I) · 0.85 / X70(200 A), 18 points).
    void editOfACableWithoutTableAddsIt()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        // Opening the edit window for the cable with a table first and cancelling leaves 1.04 in
        // the shared window. Without this step the empty X200 checked below could simply come from
        // a window that was not used before.
        press(p.list(), "editButton");
        QCOMPARE(field(p.editor(), "X200")->text(), QStringLiteral("1.04"));
        press(p.editor(), "pushButton_2");

        auto decline = [](QDialog *d) {
            d->reject();
            return d->result();
        };
        ui.answerExec(decline); // the click's two loads
        ui.answerExec(decline);
        p.click(QStringLiteral("ТК-70 без таблицы"));
        QCOMPARE(p.cells()->rowCount(), 0);
        press(p.list(), "editButton");
        QCOMPARE(field(p.editor(), "X200")->text(), QString());
        // The snapshot is compared after the save, so a write to any table it covers would be
        // noticed, not only one to the two cable tables.
        const auto before = TestDb::snapshot();
        press(p.editor(), "pushButton");
        QVERIFY(!p.editor()->isVisible());
        QCOMPARE(TestDb::snapshot(), before);
        ui.answerExec(decline); // the click's two loads
        ui.answerExec(decline);
        p.click(QStringLiteral("ТК-70 без таблицы"));
        press(p.list(), "editButton");
        // A changed section calls for a new table, and that cannot be computed without X200. Now
        // the empty field is refused, while the save before, which changed nothing, was let
        // through with it.
        field(p.editor(), "Sst")->setText(QStringLiteral("71"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Внутреннее индуктивное сопротивление при токе 200 А, Ом/км\" должно быть "
                                    "число"));
        press(p.editor(), "pushButton");
        QVERIFY(p.editor()->isVisible());
        field(p.editor(), "Sst")->setText(QStringLiteral("70"));
        field(p.editor(), "X200")->setText(QStringLiteral("0.85"));
        press(p.editor(), "pushButton");
        QVERIFY(!p.editor()->isVisible());
        // The currents run from 20 to 360 A in steps of 20, which makes 18 points. The tenth is
        // 200 A, and its X is the typed 0.85; the others are scaled by the same factor.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', I, X) FROM TROSWIRE_USER WHERE t_w_id = 2")),
                 QStringLiteral("20;40;60;80;100;120;140;160;180;200;220;240;260;280;300;320;340;360|"
                                "0.592135;0.592135;0.601685;0.639888;0.67809;0.735393;0.744944;0.773596;0.802247;0.85;"
                                "0.859551;0.869101;0.888202;0.916854;0.945506;0.974157;1.00281;1.03146"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Only the reactance at 200 A typed anew over a cable stored with `dst`
    // 0: the type row is left as it is, and the table is computed again
    // into the cable's one impedance row (added for a cable without one),
    // which is the row the next run reads. X at 200 A is the typed value
    // at 50 and 70 mm² (X50(200)·X200/X50(200)), R at 20 A is r20.
    void aChangedReactanceRewritesTheOneTable_data()
    {
        QTest::addColumn<QString>("cable");
        QTest::addColumn<QString>("X200");
        QTest::addColumn<QString>("r20");
        QTest::addColumn<int>("points");
        // The number of points follows from the section: 50 mm² gives 10 and 70 mm² gives 18. The
        // r20 values are the ones seeded for the two cables and are not typed in this test; they
        // serve to check the first R.
        QTest::newRow("a table stored") << "ТК-50 своя" << "1,1" << "3.2" << 10;
        QTest::newRow("no table yet") << "ТК-70 без таблицы" << "0.85" << "2.25" << 18;
    }
    void aChangedReactanceRewritesTheOneTable()
    {
        QFETCH(QString, cable);
        QFETCH(QString, X200);
        QFETCH(QString, r20);
        QFETCH(int, points);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        const QString id = scalar(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER WHERE name = $1"), {cable});
        QVERIFY(p.open());
        const auto decline = [](QDialog *d) {
            d->reject();
            return d->result();
        };
        // Only a cable without a table raises the dialog, so the answers are queued for that case
        // alone. Asking the database keeps this in step with the seeded rows.
        const bool withTable = scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = ") + id)
                               != QLatin1String("0");
        if (!withTable) {
            ui.answerExec(decline); // the click's two loads
            ui.answerExec(decline);
        }
        p.click(cable);
        // Casting the whole row to text gives all columns in one string, so a change in any of
        // them is seen without listing them.
        const QString typeRow = QStringLiteral("SELECT t::text FROM TYPEWIRES_USER t WHERE t_w_id = ") + id;
        const QString stored = scalar(typeRow);
        press(p.list(), "editButton");
        QVERIFY(p.editor()->isVisible());
        field(p.editor(), "X200")->setText(X200);
        press(p.editor(), "pushButton");
        QVERIFY(!p.editor()->isVisible());
        KALIMAR_VERIFY_UI(ui);

        QCOMPARE(scalar(typeRow), stored);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = ") + id),
                 QStringLiteral("1"));
        // Reads the table through the program's own loader, with the user key turned into the key
        // the program uses. The result 1 and the single stored row show that the loader has no
        // second, older table to pick from.
        QCOMPARE(p.conf()->loadTROSWIRE_Info(WireTypeId::ofUserKey(id.toInt())), 1);
        const tTROSWIRE &read = p.conf()->troswireList.first();
        QCOMPARE(read.I.split(';').size(), points);
        // The typed "1,1" is brought to the form with a point before the comparison. Index 9 is
        // the tenth entry, 200 A, in both the 10-point and the 18-point table.
        QCOMPARE(read.X.section(';', 9, 9), Text::normalized(X200));
        QCOMPARE(read.R.section(';', 0, 0), r20);
    }

    void deleteTakesTheTableAlong()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        const int before = p.cables()->rowCount();

        // No: nothing deleted, yet the list reloads and the table empties.
        p.click(QStringLiteral("ТК-50 своя"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::No);
        press(p.list(), "deleteButton");
        QCOMPARE(p.cables()->rowCount(), before);
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("1"));

        // The answer No also reloaded the list and dropped the selection, so the cable has to be
        // clicked again before Delete is enabled.
        p.click(QStringLiteral("ТК-50 своя"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.list(), "deleteButton");
        QCOMPARE(p.cables()->rowCount(), before - 1);
        QCOMPARE(p.rowOf(QStringLiteral("ТК-50 своя")), -1);
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER")), QStringList{"ТК-70 без таблицы"});
        // Only the deleted cable had a table, so none may be left. A remaining row would belong to
        // no cable and could be taken for the table of a later one with the same key.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A cable that a segment uses stays, with its table: the refusal names
    // the line and the segment.
    void aCableThatASegmentUsesIsNotDeleted()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 31"));
        QVERIFY(p.open());
        p.click(QStringLiteral("ТК-50 своя"));
        // Two boxes are expected in this order: first the question, answered with Yes, then the
        // refusal. The use by a segment is thus reported after the user has confirmed the
        // deletion.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Невозможно удалить трос «ТК-50 своя»: его используют участки линий (1).\n"
                                    "Восточная-Северная Трос, участок 2 «Лесхоз-Северная Трос»"));
        press(p.list(), "deleteButton");
        QVERIFY(p.rowOf(QStringLiteral("ТК-50 своя")) >= 0);
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER ORDER BY name")),
                 (QStringList{"ТК-50 своя", "ТК-70 без таблицы"}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("1"));
        KALIMAR_VERIFY_UI(ui);
    }

    void rightsHideTheButtons()
    {
        // With the middle right alone, Edit stays and both Add and Delete go. They are hidden, not
        // just disabled, which is why visibility is checked here and not the enabled state.
        LoggedInProgram p(rights(false, true, false));
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.w->findChild<QAction *>(QStringLiteral("action_11"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(p.w->typeTrosForm));
        QVERIFY(!button(p.w->typeTrosForm, "addButton")->isVisible());
        QVERIFY(!button(p.w->typeTrosForm, "deleteButton")->isVisible());
        QVERIFY(button(p.w->typeTrosForm, "editButton")->isVisible());
        QVERIFY(button(p.w->typeTrosForm, "closeButton")->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // A shipped cable without its table: the dialog asks for the reactance,
    // stores the table in TROSWIRE, and the list shows it at once.
    void missingTableOfAShippedCableIsAskedFor()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Key 98 is the shipped cable С-70. Only its impedance row is removed, so the cable is
        // still listed and a click on it finds no table to show.
        run(QStringLiteral("DELETE FROM TROSWIRE WHERE t_w_id = 98"));
        QVERIFY(p.open());
        QString shown;
        // The function runs in place of the dialog's wait for the user: it notes the name shown,
        // types the reactance and presses OK. The string is captured by reference and has to
        // outlive the click below.
        ui.answerExec([&shown](QDialog *d) {
            shown = d->findChild<QLabel *>(QStringLiteral("Name"))->text();
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0,85"));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return d->result();
        });
        p.click(QStringLiteral("С-70"));
        QCOMPARE(shown, QStringLiteral("С-70"));
        // The name begins with С, so the steel curves apply, with 10 points at this section. R
        // starts at 2.25 for 20 A and X ends with the typed 0.85 at 200 A; the columns R1 and R2
        // are filled with 0.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', I, R, X, R1, R2) FROM TROSWIRE WHERE t_w_id = 98")),
                 kI10 + QStringLiteral("|2.25;2.35;2.45;2.55;2.7;2.85;3;2.95;2.8;2.7"
                                       "|0.47;0.51;0.57;0.67;0.8;0.91;0.98;0.92;0.87;0.85|0|0"));
        QCOMPARE(impedance(p.cells()).at(9), QStringLiteral("200|2.7|0.85"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The cable deleted by another user while its missing table is asked
    // for: the table is not stored for a cable that is no more, and the
    // dialog says so instead of closing as after a save.
    void missingTableOfACableDeletedMeanwhileIsNotStored()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        ui.answerExec([](QDialog *d) {
            // The cable is deleted while the dialog is open, after the click found no table and
            // before OK is pressed. The save must therefore check that the cable still exists and
            // not rely on what the list showed.
            run(QStringLiteral("DELETE FROM TYPEWIRES_USER WHERE t_w_id = 2"));
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0,85"));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return d->result();
        });
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::goneText());
        p.click(QStringLiteral("ТК-70 без таблицы"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = 2")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
        // The list shows what is left: the cable gone, no row selected, no
        // table, Edit and Delete off.
        QCOMPARE(p.rowOf(QStringLiteral("ТК-70 без таблицы")), -1);
        QVERIFY(p.rowOf(QStringLiteral("ТК-50 своя")) >= 0);
        QCOMPARE(p.cables()->selectionModel()->selectedRows().size(), 0);
        QCOMPARE(p.cells()->rowCount(), 0);
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
    }

    // The missing table's save left unanswered: told once (the click reads
    // nothing more from the silent server), the dialog closes (a second
    // press would store the table again), the grid shows no rows of the
    // cable picked before, and the table the server did store shows once it
    // answers.
    void missingTableSavedInDoubtIsToldOnceAndShownLater()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserCables();
        QVERIFY(p.open());
        // Fills the grid with the first cable's ten rows. They have to be gone after the save in
        // doubt, or they would look like the table of the cable clicked last.
        p.click(QStringLiteral("ТК-50 своя"));
        QCOMPARE(p.cells()->rowCount(), 10);
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(p.db.name(), &err), qPrintable(err));
        // The dialog's stand-in presses OK as a user does, and again, once
        // the server answers, while the dialog is still open after it.
        bool closed = false;
        ui.answerExec([&proxy, &closed](QDialog *d) {
            // The flag is set by the dialog's own finished signal, so it tells whether the dialog
            // really ended on the first OK. Reading the result would not show this, as it is also
            // Rejected for a dialog that was never finished.
            QObject::connect(d, &QDialog::finished, d, [&closed] { closed = true; });
            QPushButton *ok = d->findChild<QPushButton *>(QStringLiteral("OkButton"));
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0,85"));
            // The freeze is armed just before OK, so it falls on the save and not on the reads
            // that led to the dialog.
            proxy.freezeAfter("INSERT INTO TROSWIRE_USER");
            ok->click();
            if (!closed) {
                proxy.thaw();
                ok->click();
            }
            return d->result();
        });
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Сервер не ответил за 1 с: сохранены ли изменения, неизвестно. "
                                    "Проверьте данные после восстановления соединения."));
        p.click(QStringLiteral("ТК-70 без таблицы"));
        QVERIFY2(closed, "the dialog stayed open after its save in doubt");
        QVERIFY2(proxy.frozen(), "the table was not sent");
        QVERIFY2(ui.boxes().size() == 1, qPrintable(ui.report()));
        QCOMPARE(p.cells()->rowCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the click's action ends
        proxy.thaw();
        // Exactly one row: the save in doubt did reach the server, and it was not sent a second
        // time.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = 2")), QStringLiteral("1"));
        // The number of points is counted from the stored list of currents and not written down
        // here. The grid has to reach that number, which it does some time after the server
        // answers, hence the repeated comparison.
        const int stored = scalar(QStringLiteral("SELECT array_length(string_to_array(I, ';'), 1) FROM TROSWIRE_USER "
                                                 "WHERE t_w_id = 2")).toInt();
        QVERIFY(stored > 0);
        QTRY_COMPARE(p.cells()->rowCount(), stored);
        KALIMAR_VERIFY_UI(ui);
    }

    // The dialog shows the cable's name as stored: markup in it is text.
    void missingTableDialogShowsTheNameAsStored()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const QString name = QStringLiteral("<b>С</b>-70");
        run(QStringLiteral("UPDATE TYPEWIRES SET name = $1 WHERE t_w_id = 98"), {name});
        run(QStringLiteral("DELETE FROM TROSWIRE WHERE t_w_id = 98"));
        QVERIFY(p.open());
        // Compares the width the label asks for with the width of the raw name in the same font.
        // If the label took the name as rich text, the tags would vanish and only "С-70" would be
        // drawn, which is narrower than the full text with its tags.
        int drawn = 0, whole = 0;
        const auto look = [&](QDialog *d) {
            const QLabel *shown = d->findChild<QLabel *>(QStringLiteral("Name"));
            drawn = shown->sizeHint().width();
            whole = shown->fontMetrics().horizontalAdvance(name);
            return int(QDialog::Rejected);
        };
        // Declined, the dialog is offered once more by the same click.
        ui.answerExec(look);
        ui.answerExec(look);
        p.click(name);
        QVERIFY2(drawn >= whole, qPrintable(QStringLiteral("%1 < %2").arg(drawn).arg(whole)));
        KALIMAR_VERIFY_UI(ui);
    }
};

// Generates a main() that creates a QApplication, which the widgets need, and runs the slots. The
// moc output is included below it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestGroundWires)
#include "test_groundwires.moc"
