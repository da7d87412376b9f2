/*
 * Drives the catalogue window of wire types and its add/edit window through real clicks, and
 * checks the screen, the database and the log against each other. Most tests build a Program,
 * which brings a database and a logged-in main window, then insert rows, open the list and press
 * its buttons; the layout test builds a MainWindow directly. Rows have to be inserted before the
 * list opens, because the table is filled at that point. Message boxes are answered by a
 * CRecordingUi, so the expected box or the lenient answer has to be set before the press that
 * raises it. User types are stored with small ids but appear to the program with 1000 added:
 * stored id 1 is 1001 in logs, in segments and in the editor.
 */
#include "catalogues/caddtypewireform.h"
#include "catalogues/ctypewireform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

using namespace CatalogueUser;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

// Whether entry i can be picked. A plain QComboBox keeps its entries in a QStandardItemModel, and
// a disabled item there is displayed but cannot be chosen. The cast and item(i) are used
// unchecked, so the box must have the default model and i must be below count().
bool selectable(const QComboBox *box, int i)
{
    return qobject_cast<const QStandardItemModel *>(box->model())->item(i)->isEnabled();
}

// Log names passed to logOf: the first collects what the list writes, the second what the add/edit
// window writes, so the two can be compared separately.
const QString kListLog = QStringLiteral("Kalimar.handbook.typeWireForm");
const QString kEditLog = QStringLiteral("Kalimar.handbook.addTypeWireForm");

// Two user wire types and a user ground-wire cable beside the shipped
// types; the cable must stay hidden here.
void addUserTypes()
{
    // OVERRIDING SYSTEM VALUE lets the statement give ids to an identity column, so the tests can
    // rely on 1, 2 and 3. Mark 2 makes the third row a cable. The NULL dst and the seven-digit r20
    // of the second row are there for the display checks: they are listed as 0 and 0.833333.
    run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                       "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                       "(1, 'АС-71/12', 5, 70, 11, 189, 86, 1.14, 0.4218, 4, 0.38, 90), "
                       "(2, 'А-37', 3, 35, 0, 94, 0, 0.75, 0.8333333, 2, NULL, 90), "
                       "(3, 'С-99', 2, 0, 99, 0, 770, 1.3, 1.6, 1, 0, 250)"));
}

// Fixture for one test: a logged-in program plus shortcuts to the two windows under test. Check
// ok() before using it, since the helpers go straight through the main window's pointers.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    CtypeWireForm *list() const { return w->typeWireForm; }
    // The editor hangs off the list and is the same object each time it is opened, so a pointer
    // taken once stays usable across several openings in a test.
    CaddTypeWireForm *editor() const { return w->typeWireForm->addTypeWireForm; }

    // Returns a bool instead of using QVERIFY inside, because QVERIFY in a helper would leave just
    // the helper and let the test run on. Waiting for exposure matters: mouse clicks sent to a
    // window not yet on screen may miss.
    bool open() const
    {
        list()->show();
        return QTest::qWaitForWindowExposed(list());
    }
    // Row of the type with this name, or -1 when absent. Hidden rows count too, as the result is a
    // table row index. A reload can move rows, so look the row up again after a save or a delete.
    int rowOf(const QString &name) const { return columnTexts(tableOf(list()), 1).indexOf(name); }

    // The add window with its class, mark and coefficient chosen by text.
    void choose(const QString &cls, const QString &mark, const QString &coefficient) const
    {
        // The class goes first because choosing it refills the marks and coefficients; setting
        // those earlier would be lost. findText gives -1 for an unknown text, which leaves that
        // chooser without a selection.
        QComboBox *c = chooser(editor(), "comboBox_classwire");
        c->setCurrentIndex(c->findText(cls));
        QComboBox *m = chooser(editor(), "comboBox_markwire");
        m->setCurrentIndex(m->findText(mark));
        QComboBox *b = chooser(editor(), "comboBox_b");
        b->setCurrentIndex(b->findText(coefficient));
    }
    // The eight text fields in the window's order.
    void type(const QStringList &texts) const
    {
        // The order matches the list's columns, not the database's: both diameters come before
        // both masses. Test data for this helper has to follow it.
        const char *names[] = {"SAl", "Sst", "dpr", "dst", "mAl", "mst", "r20", "maxTempInLongTime"};
        for (int i = 0; i < 8; ++i)
            field(editor(), names[i])->setText(texts.value(i));
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows that its
// namesake reads with QFETCH. No test leans on what another left behind: each builds its own
// database scope and windows.
class TestWireTypes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, including failed ones, so
    // windows left open by an early return do not stay in the way of the next.
    void cleanup() { LoggedInProgram::hideAll(); }

    void listShowsShippedThenUserTypesAndHidesCables()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        // Logging is switched on before the list is shown, because showing it is what writes the
        // initialisation line checked at the end.
        p.conf()->log = true;
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        QCOMPARE(p.list()->windowTitle(), QStringLiteral("Типы проводов"));
        QCOMPARE(p.list()->size(), QSize(1280, 488));
        QVERIFY(t->horizontalHeader()->isVisible());
        QCOMPARE(t->columnCount(), 12);
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Сечение\nалюминия \n(меди), \nмм²"));
        QCOMPARE(t->horizontalHeaderItem(11)->text(),
                 QStringLiteral("Максимально \nдопустимая \nтемпература \nпровода, °С"));
        // The 235 for column 1 is not compared: that column stretches to take the remaining width,
        // so its size depends on the window and not on the layout.
        const int widths[] = {30, 235, 135, 90, 70, 80, 80, 90, 70, 120, 125, 110};
        for (int c = 0; c < 12; ++c) {
            if (c != 1)
                QCOMPARE(t->columnWidth(c), widths[c]);
            QCOMPARE(t->horizontalHeader()->sectionResizeMode(c), c == 1 ? QHeaderView::Stretch : QHeaderView::Interactive);
        }

        // The number of shipped types is read from the database instead of being written here. It
        // also serves as the index of the first user row, since shipped rows fill 0 to shipped -
        // 1.
        const int shipped = scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES")).toInt();
        // The three added rows include the cable: it is loaded like the others and then hidden, so
        // it still counts in rowCount().
        QCOMPARE(t->rowCount(), shipped + 3);
        // The user types after every shipped one, by name.
        QCOMPARE(columnTexts(t, 1).mid(shipped), (QStringList{"А-37", "АС-71/12", "С-99"}));
        // Numbers from the type's own row use a decimal point and at most six significant digits
        // here (0.8333333 becomes 0.833333), while the coefficient is shown as the text kept in
        // its own table, with a comma. The NULL dst appears as 0.
        QCOMPARE(rows(t).at(shipped), QStringLiteral("А-37|А|35|0|0.75|0|94|0|0.833333|0,00403|90"));
        QCOMPARE(rows(t).at(shipped + 1), QStringLiteral("АС-71/12|АС|70|11|1.14|0.38|189|86|0.4218|0,0036|90"));
        // Names may repeat among shipped types, so the id settles ties; without it the expected
        // order would not be fixed.
        QCOMPARE(columnTexts(t, 1).mid(0, shipped),
                 column(QStringLiteral("SELECT name FROM TYPEWIRES ORDER BY name, t_w_id")));

        // Cables (class 4) hidden, shipped or not; shipped rows tinted.
        const QStringList cables = column(QStringLiteral("SELECT t.name FROM TYPEWIRES t JOIN MARKWIRES m USING (mk_w_id) "
                                                         "WHERE m.c_w_id = 4"))
                                   << QStringLiteral("С-99");
        const QColor tint(240, 240, 210);
        int hidden = 0;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString name = t->item(r, 1)->text();
            QCOMPARE(t->isRowHidden(r), cables.contains(name));
            hidden += t->isRowHidden(r) ? 1 : 0;
            // Comparing two booleans checks both directions at once: a shipped row must have the
            // tint in all twelve cells, and a user row must have it in none.
            for (int c = 0; c < 12; ++c)
                QVERIFY2((t->item(r, c)->background().color() == tint) == (r < shipped), qPrintable(name));
            QCOMPARE(t->item(r, 1)->textAlignment(), 0);
            // 132 is Qt::AlignCenter, that is AlignHCenter (4) plus AlignVCenter (128). The name
            // column above keeps 0, meaning no alignment was set.
            for (int c = 2; c < 12; ++c)
                QCOMPARE(t->item(r, c)->textAlignment(), 132);
        }
        // The loop matches rows by name, so it would not notice a cable missing from the table.
        // Equal counts close that gap.
        QCOMPARE(hidden, cables.size());
        QVERIFY(!button(p.list(), "editButton")->isEnabled());
        QVERIFY(!button(p.list(), "deleteButton")->isEnabled());
        QCOMPARE(logOf(kListLog), QStringList{"INFO Инициализация компонентов"});
        KALIMAR_VERIFY_UI(ui);
    }

    // Steps: "t" a click on a row's text, "b" on its box; rows "s0", "s1"
    // are the first two visible shipped types, "u0", "u1" the user types.
    void clickRuleFollowsTheKindOfRow_data()
    {
        // The remaining columns give the expected state after the last step: whether edit and
        // delete are enabled, and which row the list's index points to.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("index");
        // A click on text ticks that row alone, a click on a box toggles its own row. Edit then
        // needs exactly one ticked row and that one a user type; delete needs at least one user
        // type among the ticked, whatever else is ticked.
        QTest::newRow("text of a shipped type") << "t:s0" << false << false << "s0";
        QTest::newRow("text of a user type") << "t:u0" << true << true << "u0";
        QTest::newRow("box of a shipped type") << "b:s1" << false << false << "s1";
        QTest::newRow("box of a user type") << "b:u1" << true << true << "u1";
        QTest::newRow("shipped and user boxes") << "b:s0 b:u0" << false << true << "u0";
        QTest::newRow("two shipped boxes") << "b:s0 b:s1" << false << false << "s1";
        QTest::newRow("two user boxes") << "b:u0 b:u1" << false << true << "u1";
        QTest::newRow("user box, then shipped text") << "b:u0 t:s0" << false << false << "s0";
        // Clicking the same box twice unticks it. The index then falls back from u0 to s0, the row
        // that is still ticked, instead of staying on the row last clicked.
        QTest::newRow("user box unticked, shipped stays") << "b:s0 b:u0 b:u0" << false << false << "s0";
    }

    void clickRuleFollowsTheKindOfRow()
    {
        QFETCH(QString, steps);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QString, index);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        // Short names stand for table rows found by type name, so the cases do not depend on how
        // many types are shipped or where they sort.
        QMap<QString, int> rowsByName;
        rowsByName[QStringLiteral("u0")] = p.rowOf(QStringLiteral("А-37"));
        rowsByName[QStringLiteral("u1")] = p.rowOf(QStringLiteral("АС-71/12"));
        rowsByName[QStringLiteral("s0")] = p.rowOf(QStringLiteral("А-120"));
        rowsByName[QStringLiteral("s1")] = p.rowOf(QStringLiteral("АС-300/48"));
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            // A step is one letter, a colon and a row key: "b:u0" gives "u0" from mid(2). A
            // mistyped key would yield row 0 without an error, as value() returns a default.
            const int row = rowsByName.value(step.mid(2));
            // The click goes to a position in the viewport, so the row has to be scrolled into
            // view first; user rows lie at the far end of the table.
            t->scrollToItem(t->item(row, 1));
            if (step.startsWith(QLatin1Char('t')))
                clickText(t, row);
            else
                clickBox(t, row);
        }
        QCOMPARE(button(p.list(), "editButton")->isEnabled(), edit);
        QCOMPARE(button(p.list(), "deleteButton")->isEnabled(), remove);
        QCOMPARE(p.list()->index, rowsByName.value(index));
        KALIMAR_VERIFY_UI(ui);
    }

    void deleteRemovesTickedUserTypesOnly()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        // Extra data for the cable with stored id 3, which is not deleted here. It must still be
        // there at the end, showing that deleting type 1 leaves other types' rows alone.
        run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (3, '20', '1', '2')"));
        p.conf()->log = true;
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        const int shipped = p.rowOf(QStringLiteral("АС-300/48"));
        const int user = p.rowOf(QStringLiteral("АС-71/12"));
        // A shipped type is ticked along with the user type on purpose: the delete button is
        // enabled by the user type, and the walk over ticked rows must pass the shipped one by.
        t->scrollToItem(t->item(shipped, 1));
        clickBox(t, shipped);
        t->scrollToItem(t->item(user, 1));
        clickBox(t, user);

        // No: nothing changes, not even the ticks.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::No);
        press(p.list(), "deleteButton");
        // The order in the expected list is by row, and shipped rows come first.
        QCOMPARE(ticked(t), (QList<int>{shipped, user}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("3"));

        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.list(), "deleteButton");
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER ORDER BY name")), (QStringList{"А-37", "С-99"}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES WHERE name = 'АС-300/48'")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER")), QStringLiteral("1"));
        QVERIFY(p.rowOf(QStringLiteral("АС-300/48")) >= 0);
        QCOMPARE(p.rowOf(QStringLiteral("АС-71/12")), -1);
        // The shipped row was ticked and survives, yet no tick remains, so the table is filled
        // anew after a delete that went through.
        QVERIFY(ticked(t).isEmpty());
        // One deletion line for two presses and two ticked rows: neither the answer No nor the
        // shipped type leaves a trace in the log.
        QCOMPARE(logOf(kListLog), (QStringList{"INFO Инициализация компонентов",
                                               "INFO Тип провода: Удаление строки с id:1001"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void aRefusedDeleteIsReportedAndNotLogged()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'тип нужен'; END $$"));
        // The trigger's WHEN limits the refusal to stored id 1. Type 2 can still be deleted, which
        // lets the test tell a refused row from a refused batch.
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TYPEWIRES_USER FOR EACH ROW "
                           "WHEN (OLD.t_w_id = 1) EXECUTE FUNCTION keep_row()"));
        p.conf()->log = true;
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        for (const QString &name : {QStringLiteral("А-37"), QStringLiteral("АС-71/12")}) {
            t->scrollToItem(t->item(p.rowOf(name), 1));
            clickBox(t, p.rowOf(name));
        }
        // Lenient mode answers whatever box comes with Yes and records it. It is used because the
        // server's error text is not known in full, so the boxes are inspected afterwards instead
        // of being announced.
        ui.setLenient(QMessageBox::Yes);
        press(p.list(), "deleteButton");
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(0).text, QStringLiteral("Удалить запись?"));
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(1).text.contains(QStringLiteral("тип нужен")), qPrintable(ui.boxes().at(1).text));
        // Rows are deleted one by one in table order, А-37 before АС-71/12. The first deletion
        // stands although the second fails, and just id 1002 is logged: the line is written for a
        // delete that succeeded.
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER ORDER BY name")), (QStringList{"АС-71/12", "С-99"}));
        QCOMPARE(logOf(kListLog), (QStringList{"INFO Инициализация компонентов",
                                               "INFO Тип провода: Удаление строки с id:1002"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A type that segments use stays: the refusal names the lines and
    // segments that use it, the first ten of them, and counts the rest.
    void aTypeThatSegmentsUseIsNotDeleted()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        // Segments refer to a user type by its shifted id, so 1001 is the АС-71/12 stored under 1.
        // This segment, one unnamed and eleven named ones make the 13 uses that the refusal has to
        // count.
        run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 8"));
        run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) VALUES ('', 5, 1, 1, 1001)"));
        run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                           "SELECT 'Отпайка ' || g, 5, 1, 1, 1001 FROM generate_series(1, 11) g"));
        // The whole segment table as one text, in a fixed order. Comparing it after the refusal
        // proves that no segment was removed, altered or detached from its type.
        const QString segments = scalar(QStringLiteral("SELECT string_agg(t::text, ';' ORDER BY l_s_id) FROM LINESEGMENT t"));
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        // The unused type before it in the walk goes.
        for (const QString &name : {QStringLiteral("А-37"), QStringLiteral("АС-71/12")}) {
            t->scrollToItem(t->item(p.rowOf(name), 1));
            clickBox(t, p.rowOf(name));
        }
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        // The number is the segment's place within its line, not its id. The second entry is the
        // segment with the empty name, so it has no quoted part.
        QStringList uses = {QStringLiteral("Восточная-Западная 220 кВ, участок 2 «Завод-Песчанка»"),
                            QStringLiteral("Восточная-Северная 110 кВ, участок 3")};
        // With the two above, eight more fill the ten that are listed. The new segments follow
        // number 3 on their line, so Отпайка 1 is number 4 and Отпайка 8 is number 11. Отпайка 9
        // to 11 are the remaining three.
        for (int k = 1; k <= 8; ++k)
            uses << QStringLiteral("Восточная-Северная 110 кВ, участок %1 «Отпайка %2»").arg(k + 3).arg(k);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Невозможно удалить тип провода «АС-71/12»: его используют участки линий (13).\n")
                         + uses.join(QLatin1Char('\n')) + QStringLiteral("\n… и ещё участков: 3"));
        press(p.list(), "deleteButton");
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER ORDER BY name")), (QStringList{"АС-71/12", "С-99"}));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(t::text, ';' ORDER BY l_s_id) FROM LINESEGMENT t")), segments);
        KALIMAR_VERIFY_UI(ui);
    }

    // Names of 256 characters are quoted cut short: ten of them whole
    // would push the box and its button beyond the screen.
    void theRefusalCutsLongNamesShort()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        // The phrase with its trailing space has 32 characters, so eight repeats give exactly 256.
        const QString line = QStringLiteral("Линия с очень длинным названием ").repeated(8).left(256);
        const QString segment = QString(256, QChar(0x0428));
        run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) OVERRIDING SYSTEM VALUE "
                           "VALUES (50, $1, 3, 0, 4)"),
            {line});
        run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                           "SELECT $1, 50, 1, 1, 1001 FROM generate_series(1, 11)"),
            {segment});
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        t->scrollToItem(t->item(p.rowOf(QStringLiteral("АС-71/12")), 1));
        clickText(t, p.rowOf(QStringLiteral("АС-71/12")));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        QStringList uses;
        // Both names are cut to their first 40 characters and then get an ellipsis. For the line
        // that is the 32-character phrase plus "Линия с " with its trailing space, hence the blank
        // before the ellipsis. Eleven segments leave one uncounted by the list.
        for (int k = 1; k <= 10; ++k)
            uses << QStringLiteral("Линия с очень длинным названием Линия с …, участок %1 «%2…»")
                        .arg(k)
                        .arg(QString(40, QChar(0x0428)));
        const QString told = QStringLiteral("Невозможно удалить тип провода «АС-71/12»: его используют участки линий (11).\n")
                             + uses.join(QLatin1Char('\n')) + QStringLiteral("\n… и ещё участков: 1");
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), told);
        press(p.list(), "deleteButton");
        QVERIFY(p.rowOf(QStringLiteral("АС-71/12")) >= 0);
        KALIMAR_VERIFY_UI(ui);
    }

    void choosersOfTheAddWindow()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (901, 'АСУ', '-', 2)"));
        // The name column holds the class ids a coefficient applies to, separated by semicolons.
        // '2;5;2' lists class 2 twice and so yields two entries; '22' contains the digit but is
        // not class 2, so a plain substring search would fail the check below.
        run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (901, '2;5;2', '0,0041'), (902, '22', '1')"));
        QVERIFY(p.open());
        press(p.list(), "addButton");
        CaddTypeWireForm *e = p.editor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый тип провода"));
        QCOMPARE(e->size(), QSize(695, 431));
        QComboBox *classes = chooser(e, "comboBox_classwire");
        QCOMPARE(entries(classes), (QStringList{"Фазный провод алюминиевый", "Фазный провод сталеалюминиевый",
                                              "Фазный провод медный", "Трос", "Фазные провод стальной"}));
        for (int i = 0; i < classes->count(); ++i)
            QCOMPARE(selectable(classes, i), i != 3);
        // A new type starts with no class chosen, and the other two choosers stay empty until one
        // is.
        QCOMPARE(classes->currentIndex(), -1);
        QCOMPARE(chooser(e, "comboBox_markwire")->count(), 0);
        QCOMPARE(chooser(e, "comboBox_b")->count(), 0);

        // Class 2: its marks, and each coefficient once per listing of 2.
        classes->setCurrentIndex(1);
        QCOMPARE(entries(chooser(e, "comboBox_markwire")), (QStringList{"АС", "АЖС", "АСУ"}));
        // Ids are kept in parallel to the entries, index for index. They are needed because texts
        // can repeat, as 0,0041 does, and cannot identify the chosen row.
        QCOMPARE(e->markIds, (QList<int>{5, 11, 901}));
        QCOMPARE(entries(chooser(e, "comboBox_b")), (QStringList{"0,006", "0,00403", "0,0036", "0,0041", "0,0041"}));
        QCOMPARE(e->coefficientIds, (QList<double>{1, 2, 4, 901, 901}));
        // A class without marks offers none, and Save then warns.
        classes->setCurrentIndex(4);
        QCOMPARE(chooser(e, "comboBox_markwire")->count(), 0);
        // All eight text fields are filled, so the warning can come from nothing but the choosers.
        p.type({"1", "0", "1", "0", "1", "0", "1", "90"});
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    void addStoresTheGeneratedName_data()
    {
        // The typed and the stored lists are in different orders: typed has the diameters third
        // and fourth, stored has the masses there. Keep both orders in mind when adding a case.
        QTest::addColumn<QStringList>("typed"); // SAl, Sst, dpr, dst, mAl, mst, r20, maxTemp
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");    // SAl|Sst|mAl|mst|dpr|r20|b|dst|maxTemp
        // The name is the mark, a dash and the aluminium section, then a slash and the steel
        // section if that is not zero. 300 and 48 give АС-300/48; 300 and 0 give АС-300.
        QTest::newRow("steel part") << QStringList{"300", "48", "2.41", "0.89", "812", "374", "0.099", "90"}
                                    << "АС-300/48" << "300|48|812|374|2.41|0.099|4|0.89|90";
        QTest::newRow("no steel") << QStringList{"300", "0", "2.41", "0", "812", "0", "0.099", "90"} << "АС-300"
                                  << "300|0|812|0|2.41|0.099|4|0|90";
        // The name keeps the sections as typed, commas and trailing zero included (95,5/16,0),
        // while the columns receive the numbers 95.5 and 16.
        QTest::newRow("decimal commas") << QStringList{"95,5", "16,0", "1,35", "0,51", "260", "125", "0,306", "90"}
                                        << "АС-95,5/16,0" << "95.5|16|260|125|1.35|0.306|4|0.51|90";
        // Whether there is steel is judged by value and not by text: 0,0 counts as zero, so the
        // name gets no slash.
        QTest::newRow("steel typed as 0,0") << QStringList{"50", "0,0", "1", "0", "1", "0", "1", "90"} << "АС-50"
                                            << "50|0|1|0|1|1|4|0|90";
    }

    void addStoresTheGeneratedName()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.choose(QStringLiteral("Фазный провод сталеалюминиевый"), QStringLiteral("АС"), QStringLiteral("0,0036"));
        p.type(typed);
        press(p.editor(), "pushButton");
        QVERIFY(!p.editor()->isVisible());
        QCOMPARE(column(QStringLiteral("SELECT name FROM TYPEWIRES_USER")), QStringList{name});
        // The leading 5 is the id of mark АС, and the 4 in the stored text is the id of the
        // coefficient 0,0036, not its value.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                                       "maxTempInLongTime) FROM TYPEWIRES_USER")),
                 QStringLiteral("5|") + stored);
        // The list reloaded: the new type is its last row, a user type.
        QTableWidget *t = tableOf(p.list());
        QCOMPARE(t->item(t->rowCount() - 1, 1)->text(), name);
        // User rows carry no background at all, so an empty brush shows that the new type was
        // loaded as a user type.
        QCOMPARE(t->item(t->rowCount() - 1, 1)->background().style(), Qt::NoBrush);

        const QStringList n = stored.split(QLatin1Char('|'));
        // The log has the numbers after commas were turned into points, while the name in it keeps
        // its commas; hence the changed copy beside the untouched name.
        QStringList typedPoint = typed;
        typedPoint.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
        // Comparison starts at the name line and runs to the end of the log, so earlier lines do
        // not matter but anything written after the save would fail the test.
        QCOMPARE(logOf(kEditLog).mid(logOf(kEditLog).indexOf(QStringLiteral("INFO Имя:") + name)),
                 (QStringList{"INFO Имя:" + name, "INFO Id марки провода:5", "INFO Сечение алюминия:" + typedPoint[0],
                              "INFO Сечение стали:" + typedPoint[1], "INFO Масса алюминия:" + typedPoint[4],
                              "INFO Масса стали:" + typedPoint[5], "INFO Диаметр провода:" + typedPoint[2],
                              "INFO Диаметр стали:" + typedPoint[3], "INFO Активное сопративление:" + typedPoint[6],
                              "INFO Температурный коэф.:4",
                              "INFO Макс. допустимая температура провода:" + typedPoint[7], "INFO Данные добавлены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // What the server refuses is shown (critical); a typed number that is
    // none is told before anything is sent, naming the field (warning). The
    // window stays with its entries and nothing is logged as added.
    void aRefusedSaveIsReported_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("name of 300 characters")
            << QStringList{QString(297, QLatin1Char('1')), "0", "1", "0", "1", "0", "1", "90"}
            << "value too long for type character varying(256)";
        QTest::newRow("letters in a number") << QStringList{"50", "0", "1", "0", "много", "0", "1", "90"}
                                             << "В поле \"Масса алюминия (меди), кг/км\" должно быть число";
        // NaN is a text that number parsers commonly accept, so it needs a case of its own beside
        // plain letters.
        QTest::newRow("NaN") << QStringList{"50", "0", "1", "0", "1", "0", "NaN", "90"}
                             << "В поле \"Активное сопротивление 20 °С, Ом/км\" должно быть число";
    }

    void aRefusedSaveIsReported()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, error);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open());
        press(p.list(), "addButton");
        p.choose(QStringLiteral("Фазный провод алюминиевый"), QStringLiteral("А"), QStringLiteral("0,00403"));
        p.type(typed);
        ui.setLenient(QMessageBox::Ok);
        press(p.editor(), "pushButton");
        // The start of the expected text tells the two kinds apart. The program's own message is
        // compared whole; the server's is searched for, since other text may surround it.
        const bool typedNumber = error.startsWith(QStringLiteral("В поле"));
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, typedNumber ? QStringLiteral("warning") : QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, typedNumber ? QStringLiteral("Внимание") : QStringLiteral("Ошибка"));
        QVERIFY2(typedNumber ? ui.boxes().at(0).text == error : ui.boxes().at(0).text.contains(error),
                 qPrintable(ui.boxes().at(0).text));
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(field(p.editor(), "SAl")->text(), typed.at(0));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), QStringLiteral("0"));
        QVERIFY(!logOf(kEditLog).contains(QStringLiteral("INFO Данные добавлены")));
    }

    // Every digit shown; a save that changes nothing keeps the type's own
    // name, one of a section makes the name anew from mark and sections.
    void editShowsTheTypeAndRegeneratesItsName()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        // The name no longer fits the mark-and-sections pattern, so an unwanted regeneration would
        // be visible. The section has nine significant digits, more than the list displays, to
        // show that the editor does not take its rounded text.
        run(QStringLiteral("UPDATE TYPEWIRES_USER SET name = 'старое имя', SAl = 70.1234567 WHERE t_w_id = 1"));
        p.conf()->log = true;
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        const int row = p.rowOf(QStringLiteral("старое имя"));
        t->scrollToItem(t->item(row, 1));
        clickText(t, row);
        press(p.list(), "editButton");
        CaddTypeWireForm *e = p.editor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный тип провода"));
        QCOMPARE(e->row.t_w_id, 1001);
        QCOMPARE(chooser(e, "comboBox_classwire")->currentText(), QStringLiteral("Фазный провод сталеалюминиевый"));
        QCOMPARE(chooser(e, "comboBox_markwire")->currentText(), QStringLiteral("АС"));
        QCOMPARE(chooser(e, "comboBox_b")->currentText(), QStringLiteral("0,0036"));
        QCOMPARE(field(e, "SAl")->text(), QStringLiteral("70.1234567"));
        QCOMPARE(field(e, "dst")->text(), QStringLiteral("0.38"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, SAl, b) FROM TYPEWIRES_USER WHERE t_w_id = 1")),
                 QStringLiteral("старое имя|70.1234567|4"));
        // A save without changes closes the window but does not report a change in the log.
        QVERIFY(!logOf(kEditLog).contains(QStringLiteral("INFO Данные изменены")));
        QCOMPARE(logOf(kListLog), (QStringList{"INFO Инициализация компонентов",
                                               "INFO Открытие формы изменения типа провода"}));

        clickText(t, p.rowOf(QStringLiteral("старое имя")));
        press(p.list(), "editButton");
        // Typed with a comma, this reaches the name as 70,5 and the column as 70.5. The steel
        // section 11 was not touched and completes the name АС-70,5/11.
        field(e, "SAl")->setText(QStringLiteral("70,5"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, SAl, b) FROM TYPEWIRES_USER WHERE t_w_id = 1")),
                 QStringLiteral("АС-70,5/11|70.5|4"));
        QCOMPARE(logOf(kEditLog).last(), QStringLiteral("INFO Данные изменены"));

        // A coefficient that no longer lists the class stays the type's,
        // shown by its value, until another is picked.
        run(QStringLiteral("UPDATE beta_table SET name = '1' WHERE id = 4"));
        clickText(t, p.rowOf(QStringLiteral("АС-70,5/11")));
        press(p.list(), "editButton");
        // Coefficient 4 now lists class 1 alone, so class 2 offers two of its own; the type's
        // coefficient is appended as the third entry and selected. Without it the save would lose
        // the stored value or be stopped by the empty-field warning.
        QCOMPARE(entries(chooser(e, "comboBox_b")), (QStringList{"0,006", "0,00403", "0,0036"}));
        QCOMPARE(chooser(e, "comboBox_b")->currentIndex(), 2);
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT b FROM TYPEWIRES_USER WHERE t_w_id = 1")), QStringLiteral("4"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Another engineer changed the type's mark, its mark's class or its
    // coefficient while the list was open: «Изменить» shows the stored ones
    // (the row read by key, not the list's copy), and a save of the steel
    // section alone makes the name anew from the stored mark, keeping the
    // stored mark and coefficient.
    void editShowsTheStoredMarkAndNamesByIt_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("shown"); // class|mark|coefficient
        QTest::addColumn<QString>("saved"); // name|mk_w_id|Sst|b
        const QString steelAluminium = QStringLiteral("Фазный провод сталеалюминиевый");
        const QString aluminium = QStringLiteral("Фазный провод алюминиевый");
        // The baseline: it fixes what the save yields when the stored row equals the list's copy,
        // so the other cases differ from it just by the outside change.
        QTest::newRow("nothing changed elsewhere")
            << QString() << steelAluminium + QStringLiteral("|АС|0,0036") << QStringLiteral("АС-70/19|5|19|4");
        QTest::newRow("another mark of the class")
            << QStringLiteral("UPDATE TYPEWIRES_USER SET mk_w_id = 11 WHERE t_w_id = 1")
            << steelAluminium + QStringLiteral("|АЖС|0,0036") << QStringLiteral("АЖС-70/19|11|19|4");
        QTest::newRow("a mark of another class")
            << QStringLiteral("UPDATE TYPEWIRES_USER SET mk_w_id = 3 WHERE t_w_id = 1")
            << aluminium + QStringLiteral("|А|0,0036") << QStringLiteral("А-70/19|3|19|4");
        // Here the type's row is untouched and its mark's row changes, so reading the type again
        // is not enough: the class has to come from the mark as stored now.
        QTest::newRow("the mark moved to another class")
            << QStringLiteral("UPDATE MARKWIRES SET c_w_id = 1 WHERE mk_w_id = 5")
            << aluminium + QStringLiteral("|АС|0,0036") << QStringLiteral("АС-70/19|5|19|4");
        QTest::newRow("another coefficient")
            << QStringLiteral("UPDATE TYPEWIRES_USER SET b = 2 WHERE t_w_id = 1")
            << steelAluminium + QStringLiteral("|АС|0,00403") << QStringLiteral("АС-70/19|5|19|2");
    }
    void editShowsTheStoredMarkAndNamesByIt()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        addUserTypes();
        QVERIFY(p.open());
        QTableWidget *t = tableOf(p.list());
        const int row = p.rowOf(QStringLiteral("АС-71/12"));
        t->scrollToItem(t->item(row, 1));
        clickText(t, row);
        // The change must come after the list is loaded and the row is ticked, and before the
        // editor opens. Earlier, the list would already hold the new values and the test would
        // prove nothing.
        if (!elsewhere.isEmpty())
            run(elsewhere);
        press(p.list(), "editButton");
        CaddTypeWireForm *e = p.editor();
        QVERIFY(e->isVisible());
        QCOMPARE(QStringList({chooser(e, "comboBox_classwire")->currentText(),
                              chooser(e, "comboBox_markwire")->currentText(), chooser(e, "comboBox_b")->currentText()})
                     .join(QLatin1Char('|')),
                 shown);
        QCOMPARE(field(e, "Sst")->text(), QStringLiteral("11"));
        // One section is changed because an unchanged save keeps the old name. With 70 and 19 the
        // name must be rebuilt, which reveals the mark it was built from.
        field(e, "Sst")->setText(QStringLiteral("19"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, mk_w_id, Sst, b) FROM TYPEWIRES_USER "
                                       "WHERE t_w_id = 1")),
                 saved);
        KALIMAR_VERIFY_UI(ui);
    }

    // The layout file: every column element sets its width, a missing size
    // reads 0 (the narrowest the column can be).
    void layoutElementsSetTheWidths()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        // The file has to be written and closed before MainWindow is constructed, since the
        // windows take their layout from it at that time. The temporary directory is declared
        // earlier and so outlives the window.
        QFile file(dir.file(QStringLiteral("gui.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The position is the column index counted from 0. The three elements cover a missing
        // size, a valid one and one that is not a number.
        file.write("<NewDataSet>"
                   "<typeWireForm_TableWidget><pos>2</pos></typeWireForm_TableWidget>"
                   "<typeWireForm_TableWidget><pos>3</pos><size>77</size></typeWireForm_TableWidget>"
                   "<typeWireForm_TableWidget><pos>4</pos><size>x</size></typeWireForm_TableWidget>"
                   "</NewDataSet>");
        file.close();
        MainWindow w;
        QTableWidget *t = tableOf(w.typeWireForm);
        // Read as 0, which the header's minimum section size makes 20.
        QCOMPARE(t->columnWidth(2), 20);
        QCOMPARE(t->columnWidth(3), 77);
        QCOMPARE(t->columnWidth(4), 20);
        // Column 5 has no element in the file and keeps its built-in width of 80, as in the test
        // of the list.
        QCOMPARE(t->columnWidth(5), 80);
        QCOMPARE(w.typeWireForm->size(), QSize(1280, 488)); // no size element
        KALIMAR_VERIFY_UI(ui);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWireTypes)
#include "test_wiretypes.moc"
