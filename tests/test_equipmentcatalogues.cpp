/*
 * Drives the catalogue windows for wire classes and wire marks, both lists and editors, and checks
 * what the widgets show against what the database holds. A test logs in through Program, creates
 * the recording UI, opens a list and then clicks ticks and buttons as a user would. Message boxes
 * are queued on the recorder before the press that raises them, because that press opens and
 * answers them. Rows are often changed by direct SQL, either before the list opens, to seed it, or
 * after, to show that an editor reads the database again. Logging is switched on only where a test
 * checks log entries.
 */
#include "catalogues/caddclasswireform.h"
#include "catalogues/caddmarkwiresform.h"
#include "catalogues/cclasswireform.h"
#include "catalogues/cmarkwiresform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

using namespace CatalogueUser;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

const QString kMarksMessage = QStringLiteral("Невозможно удалить класс. С ним связаны марки проводов.\nУдалите все марки "
                                             "провод принадлежащие данному классу и повторите операцию удаления.");
// Class 5 gets this refusal while class 3 gets the marks one, so the two reasons are told apart by
// text alone.
const QString kProtectedMessage = QStringLiteral("Невозможно удалить класс. Он используется в программе.");
// Shared by both editors: the class editor warns with it for an empty name, the mark editor for an
// empty class chooser.
const QString kFill = QStringLiteral("Все поля должны быть заполнены!");

// Serves both editors, as each names its field "name". The callers use the result unchecked, so
// the object name must stay in step with the forms.
QLineEdit *nameField(QWidget *w)
{
    return w->findChild<QLineEdit *>(QStringLiteral("name"));
}

QTextEdit *descriptionField(QWidget *w)
{
    return w->findChild<QTextEdit *>(QStringLiteral("description"));
}

QComboBox *classChooser(QWidget *w)
{
    return w->findChild<QComboBox *>(QStringLiteral("comboBox_classwire"));
}

// A logged-in program with shortcuts to the two lists and their editors. Each editor hangs off its
// list form and is reused: a pointer taken for Edit is still the right one after Add. Tests check
// ok() before using the accessors.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    CclassWireForm *classes() const { return w->classWireForm; }
    CaddClassWireForm *classEditor() const { return w->classWireForm->addClassWireForm; }
    CmarkWiresForm *marks() const { return w->markWiresForm; }
    CaddMarkWiresForm *markEditor() const { return w->markWiresForm->addMarkWiresForm; }

    // show() returns before the window is on screen, and clicks need it there. The result is false
    // when the window isn't exposed in time, so callers wrap the call in QVERIFY.
    static bool open(QWidget *list)
    {
        list->show();
        return QTest::qWaitForWindowExposed(list);
    }
};

// In ascending id, so index i is class id i + 1: index 3, "Трос", is stored as 4. The class list
// and the mark editor's chooser are both compared with it.
const QStringList kClassNames = {"Фазный провод алюминиевый", "Фазный провод сталеалюминиевый", "Фазный провод медный",
                                 "Трос", "Фазные провод стальной"};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies rows to its
// namesake. Each test builds its own Program, so they share no members.
class TestEquipmentCatalogues : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test and every data row, also when a failed check returned
    // early, so windows left open don't reach the next one.
    void cleanup() { LoggedInProgram::hideAll(); }

    // --- wire classes --------------------------------------------------

    void classListShowsTheNames()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.classes()));
        QTableWidget *t = tableOf(p.classes());
        QCOMPARE(p.classes()->size(), QSize(700, 350));
        // The first column has no title: it holds the tick boxes, which rows() leaves out of its
        // text.
        QCOMPARE(headers(t), (QStringList{"", "Наименование"}));
        // Cast to int to compare plain numbers: 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter
        // (128).
        QCOMPARE(int(t->horizontalHeader()->defaultAlignment()), 129);
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 50);
        QCOMPARE(rows(t), kClassNames);
        KALIMAR_VERIFY_UI(ui);
    }

    // Classes 6 … 9 of the fixture, 7 with a mark; the ticked ids, what the
    // walk says and which ids are left.
    void classDeleteWalk_data()
    {
        // The column names and types must match the QFETCH lines in classDeleteWalk.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("left");
        // The walk goes by ascending id and stops at the first refusal: 6 is deleted, 7 is
        // refused, 8 is never reached. What was deleted before the stop stays deleted.
        QTest::newRow("6, 7 with a mark, 8") << QList<int>{6, 7, 8} << kMarksMessage << QList<int>{1, 2, 3, 4, 5, 7, 8, 9};
        // 5 is refused first, so 9 survives although nothing holds it; the last row shows that 9
        // can be deleted.
        QTest::newRow("5 and 9") << QList<int>{5, 9} << kProtectedMessage << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("3 with marks") << QList<int>{3} << kMarksMessage << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("6 and 9") << QList<int>{6, 9} << "" << QList<int>{1, 2, 3, 4, 5, 7, 8};
    }

    // Ticks the given classes, confirms once for the whole set, then compares the surviving ids in
    // the table and the row count in the list with the expected ones.
    void classDeleteWalk()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, message);
        QFETCH(QList<int>, left);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Inserted before the list opens, so it reads them. The explicit ids continue 1 to 5
        // without a gap, which the row arithmetic below relies on: id 7 is row 6.
        run(QStringLiteral("INSERT INTO classwires (id, name) VALUES (6, 'Шестой'), (7, 'Седьмой'), (8, 'Восьмой'), "
                           "(9, 'Девятый')"));
        run(QStringLiteral("INSERT INTO MARKWIRES (name, description, c_w_id) VALUES ('М7', '-', 7)"));
        QVERIFY(p.open(p.classes()));
        QTableWidget *t = tableOf(p.classes());
        for (int id : ticked)
            clickBox(t, id - 1); // rows in ascending id
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        // Queued second because the refusal follows the question. The row without a refusal
        // expects the question alone.
        if (!message.isEmpty())
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), message);
        press(p.classes(), "deleteButton");
        QList<int> ids;
        for (const QString &id : column(QStringLiteral("SELECT id FROM classwires ORDER BY id")))
            ids << id.toInt();
        QCOMPARE(ids, left);
        QCOMPARE(t->rowCount(), left.size());
        // Qualified because the fetched local "ticked" hides the helper. The ticks are gone even
        // for classes that were refused, and the delete button is disabled with them.
        QVERIFY(CatalogueUser::ticked(t).isEmpty());
        QVERIFY(!p.classes()->findChild<QPushButton *>(QStringLiteral("deleteButton"))->isEnabled());
        // Ten shipped marks plus the one added for class 7: no mark went along with a class.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM MARKWIRES")), QStringLiteral("11"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Unlike a confirmed deletion, which clears the ticks even when refused, answering No leaves
    // the selection as it was.
    void classDeleteAnsweredNoKeepsTheTicks()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("INSERT INTO classwires (id, name) VALUES (6, 'Шестой')"));
        QVERIFY(p.open(p.classes()));
        // Clicking the text ticks the row too. Row 5 is the added class 6.
        clickText(tableOf(p.classes()), 5);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::No);
        press(p.classes(), "deleteButton");
        QCOMPARE(CatalogueUser::ticked(tableOf(p.classes())), QList<int>{5});
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM classwires")), QStringLiteral("6"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Add stores a name of blanks as typed; Edit re-reads the name.
    void classAddAndEdit()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Logging is on and the table emptied, so the zero at the end shows that adding and
        // editing classes write no log entries.
        p.conf()->log = true;
        run(QStringLiteral("DELETE FROM Log"));
        QVERIFY(p.open(p.classes()));
        press(p.classes(), "addButton");
        CaddClassWireForm *e = p.classEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый класс провода"));
        QCOMPARE(e->size(), QSize(500, 110));
        QCOMPARE(e->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Обозначение:"));
        // The name is still empty here; the warning leaves the editor open for another try.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kFill);
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        nameField(e)->setText(QStringLiteral("  "));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The brackets make the two blanks visible in the comparison. The shipped ids end at 5, so
        // the filter finds just the new class.
        QCOMPARE(scalar(QStringLiteral("SELECT '[' || name || ']' FROM classwires WHERE id > 5")), QStringLiteral("[  ]"));
        QCOMPARE(tableOf(p.classes())->rowCount(), 6);

        // Changed behind the open list, which still holds the old name. The editor showing "Медь"
        // therefore proves that it reads the database and not the table cell.
        run(QStringLiteral("UPDATE classwires SET name = 'Медь' WHERE id = 3"));
        clickText(tableOf(p.classes()), 2);
        press(p.classes(), "editButton");
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный класс провода"));
        QCOMPARE(nameField(e)->text(), QStringLiteral("Медь"));
        QCOMPARE(e->classId, 3);
        nameField(e)->setText(QStringLiteral("Медный"));
        press(e, "pushButton");
        // The list is read again after saving, and the class keeps its place because its id is
        // unchanged.
        QCOMPARE(rows(tableOf(p.classes())).at(2), QStringLiteral("Медный"));
        press(p.classes(), "closeButton");
        QVERIFY(!p.classes()->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Log")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // --- wire marks ----------------------------------------------------

    void markListShowsTheShippedMarksInIdOrder()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.marks()));
        QTableWidget *t = tableOf(p.marks());
        QCOMPARE(p.marks()->size(), QSize(700, 350));
        QCOMPARE(headers(t), (QStringList{"", "Марка провода", "Описание"}));
        QCOMPARE(int(t->horizontalHeader()->defaultAlignment()), 129);
        // rows() joins the cells of a row with "|". Later tests count on this order: row 4, "АС",
        // is mark 5.
        QCOMPARE(rows(t), (QStringList{"М|Медный провод", "С|Трос стальной", "А|Алюминиевый провод",
                                       "ПС|Провод стальной", "АС|Алюминиевый провод со стальным сердечником",
                                       "АЖС|Алюминиевый провод со стальным сердечником",
                                       "ОКГТ-Ц|Грозозашитный трос с центральным оптическим модулем",
                                       "ОКГТ-С|Грозозашитный трос с оптическим модулем в скрутке", "ТК|Трос стальной",
                                       "ГТК|Грозозашитный трос коррозионностойкий"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // Edit shows the stored texts with the mark's class chosen; Add after it
    // starts empty on the first class.
    void markEditThenAdd()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Set before the list opens, so that its initialisation entry is logged as well.
        p.conf()->log = true;
        QVERIFY(p.open(p.marks()));
        // Updated after opening, so the editor can only get this description from the database.
        run(QStringLiteral("UPDATE MARKWIRES SET description = 'Сталеалюминиевый' WHERE mk_w_id = 5"));
        clickText(tableOf(p.marks()), 4);
        press(p.marks(), "editButton");
        CaddMarkWiresForm *e = p.markEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранную марку провода"));
        QCOMPARE(e->size(), QSize(743, 419));
        QCOMPARE(entries(classChooser(e)), kClassNames);
        // Index 1 is class 2, the class stored for this mark.
        QCOMPARE(classChooser(e)->currentIndex(), 1);
        QCOMPARE(nameField(e)->text(), QStringLiteral("АС"));
        QCOMPARE(descriptionField(e)->toPlainText(), QStringLiteral("Сталеалюминиевый"));
        classChooser(e)->setCurrentIndex(3); // "Трос"
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // concat_ws folds the row into one string, so one comparison covers all three columns.
        // Chooser index 3 was saved as class id 4.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, description, c_w_id) FROM MARKWIRES WHERE mk_w_id = 5")),
                 QStringLiteral("АС|Сталеалюминиевый|4"));

        press(p.marks(), "addButton");
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новую марку провода"));
        QVERIFY(nameField(e)->text().isEmpty());
        QVERIFY(descriptionField(e)->toPlainText().isEmpty());
        QCOMPARE(classChooser(e)->currentIndex(), 0);
        nameField(e)->setText(QStringLiteral("АП"));
        // A single blank counts as filled in, as in the class editor, and is stored untrimmed.
        descriptionField(e)->setPlainText(QStringLiteral(" "));
        classChooser(e)->setCurrentIndex(2);
        press(e, "pushButton");
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, '[' || description || ']', c_w_id) FROM MARKWIRES "
                                       "WHERE mk_w_id > 15")),
                 QStringLiteral("АП|[ ]|3"));
        QCOMPARE(tableOf(p.marks())->rowCount(), 11);
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.markWiresForm")),
                 (QStringList{"DEBUG Марка провода: Инициализация компонентов",
                              "INFO Открыта форма изменения марки провода", "INFO Открыта форма добавления марки провода"}));
        // The editor logs its initialisation at each opening, hence twice, while the list did so
        // once. The last entry ends in a blank that must be kept.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addMarkWiresForm")),
                 (QStringList{"DEBUG Инициализация компонентов",
                              "INFO Изменен провод Класс провода:Трос id=5",
                              "DEBUG Инициализация компонентов", "INFO Добавление нового провода. Имя:АП Описание: "}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A mark whose class is gone keeps the first class; one gone itself
    // keeps the fields as they were.
    void markEditOfMissingRows()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The insert goes through though there is no class 77. Id 900 sorts after the ten shipped
        // marks, which puts it in row 10.
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (900, 'Х', 'без класса', 77)"));
        QVERIFY(p.open(p.marks()));
        clickText(tableOf(p.marks()), 10);
        press(p.marks(), "editButton");
        CaddMarkWiresForm *e = p.markEditor();
        QCOMPARE(nameField(e)->text(), QStringLiteral("Х"));
        // Its class, no longer in the catalogue, stays shown as it is.
        QCOMPARE(classChooser(e)->currentText(), QStringLiteral("нет в справочнике (77)"));
        press(e, "pushButton_2");
        QVERIFY(!e->isVisible());
        // A mark deleted meanwhile: said, no window, the list read again.
        clickText(tableOf(p.marks()), 0);
        // Deleted after the row was clicked, so the list still offers a mark that the table no
        // longer has.
        run(QStringLiteral("DELETE FROM MARKWIRES WHERE mk_w_id = 1"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Запись уже удалена другим пользователем."));
        press(p.marks(), "editButton");
        QVERIFY(!e->isVisible());
        // Eleven rows less the deleted one: the list was refreshed although no editor opened.
        QCOMPARE(tableOf(p.marks())->rowCount(), 10);
        KALIMAR_VERIFY_UI(ui);
    }

    // Deleting a mark would take its wire types along (the key cascades):
    // refused; a mark without types goes and is logged.
    void markDeleteRefusesAMarkWithTypes()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        // A new mark has no wire types, so it can be deleted.
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (900, 'Проба', '-', 1)"));
        QVERIFY(p.open(p.marks()));
        QTableWidget *t = tableOf(p.marks());
        clickBox(t, 10);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.marks(), "deleteButton");
        QCOMPARE(t->rowCount(), 10);
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.markWiresForm")).last(),
                 QStringLiteral("INFO Марка провода: Удалена строка с id=900"));

        clickText(t, 4); // "АС"
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        // The refusal comes only after the user has confirmed, so both boxes are queued, in this
        // order.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Невозможно удалить марку провода. С ней связаны типы проводов."));
        press(p.marks(), "deleteButton");
        QCOMPARE(t->rowCount(), 10);
        // The types are counted as well as the marks, since a cascade would show up here.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES WHERE mk_w_id = 5")), QStringLiteral("43"));
        // Still the entry for 900: the refused deletion added nothing to this log.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.markWiresForm")).last(),
                 QStringLiteral("INFO Марка провода: Удалена строка с id=900"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Without any class the chooser is empty: Save warns as for an empty field.
    void markWithoutClassesWarns()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Must come before the editor opens, which then finds no classes to fill its chooser with.
        run(QStringLiteral("DELETE FROM classwires"));
        QVERIFY(p.open(p.marks()));
        press(p.marks(), "addButton");
        CaddMarkWiresForm *e = p.markEditor();
        QCOMPARE(classChooser(e)->count(), 0);
        // Both text fields are filled, so the empty chooser is the only possible cause of the
        // warning.
        nameField(e)->setText(QStringLiteral("АП"));
        descriptionField(e)->setPlainText(QStringLiteral("Проба"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kFill);
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM MARKWIRES")), QStringLiteral("10"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The designation field takes no more than its column; a description too
    // long for its column is the server's to refuse: reported, the window
    // open, nothing logged.
    void markRefusedWriteIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.marks()));
        press(p.marks(), "addButton");
        CaddMarkWiresForm *e = p.markEditor();
        // 25 letters go in and the field cuts them to 20, so the name can't be what the server
        // refuses below.
        nameField(e)->setText(QString(25, QChar(0x0410)));
        QCOMPARE(nameField(e)->text().size(), 20);
        // One character more than the column's 350. The text field doesn't cut it, as the length
        // check after the refusal confirms.
        descriptionField(e)->setPlainText(QString(351, QLatin1Char('x')));
        // The box carries the server's own wording, which can't be queued in advance. The recorder
        // answers Ok to what comes, and the box is examined afterwards.
        ui.setLenient(QMessageBox::Ok);
        press(e, "pushButton");
        // Checked first because at(0) needs a box to be there.
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(0).text.contains(QStringLiteral("character varying(350)")), qPrintable(ui.boxes().at(0).text));
        QVERIFY(e->isVisible());
        QCOMPARE(descriptionField(e)->toPlainText().size(), 351);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM MARKWIRES")), QStringLiteral("10"));
        // Only the opening was logged; an entry for the added mark would claim a write that never
        // happened.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addMarkWiresForm")),
                 QStringList{QStringLiteral("DEBUG Инициализация компонентов")});
    }
};

QTEST_MAIN(TestEquipmentCatalogues)
#include "test_equipmentcatalogues.moc"
