/*
 * Drives the tower and transformer catalogue windows through their own buttons, fields and tables,
 * then compares the result with the database rows, the log and the message boxes shown. Each test
 * builds its own Program, logged in with full rights, and most then open a list window, press a
 * button found by its object name and work in the editor that belongs to that list. A recording
 * object answers the boxes, so an expected box has to be announced before the press that raises
 * it. Rows that a test needs beyond the shipped ones are inserted before the list is opened,
 * because the list shows what it read. The voltage class rule of the transformer editor is also
 * called directly, with no window open.
 */
#include "catalogues/caddtypeopory.h"
#include "catalogues/caddtypetransformator.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace CatalogueUser;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

// Found by object name; the result is null if the window has no such box. The tower editor has
// one, while a transformer's classes are derived from its voltages.
QComboBox *classChooser(QWidget *w)
{
    return w->findChild<QComboBox *>(QStringLiteral("comboBox_us_id"));
}

// Reads the labels in the order of their numbers, where the first is plain "label" and the next
// "label_2". Each name up to count must exist, as the pointer is used unchecked. This suits the
// tower editor; transformerAdd lists its names by hand because the numbers there do not follow the
// screen.
QStringList labels(QWidget *w, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << w->findChild<QLabel *>(i == 1 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(i))->text();
    return out;
}

// Joins what the user sees with the id stored behind it, for example "35=3", so that one
// comparison covers both and their order.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
    return out;
}

// Width of each column, and whether it fits its contents.
QStringList columnSizes(QTableWidget *t)
{
    QStringList out;
    QHeaderView *h = t->horizontalHeader();
    // The width of a fitted column depends on the font and the contents, so it is given as "fit"
    // and not in pixels.
    for (int c = 0; c < t->columnCount(); ++c)
        out << (h->sectionResizeMode(c) == QHeaderView::ResizeToContents ? QStringLiteral("fit")
                                                                          : QString::number(h->sectionSize(c)));
    return out;
}

const QString kFill = QStringLiteral("Все поля должны быть заполнены!");
// Object names of the edits, in the order used for the texts given to type() and returned by
// typed(). The class is missing here because it is chosen in a combo box.
const QStringList kTowerFields = {"name", "cep", "ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac"};
// Fourteen typed fields. The three network classes usvn, ussn and usnn are not among them: the
// editor derives them, and they appear only in the column list below.
const QStringList kTransformerFields = {"name",   "snom",   "uvn",    "usn", "unn", "krpn_minus", "krpn_plus",
                                        "drpn",   "ukz_vn", "ukz_sn", "ukz_nn", "pkz", "pxx", "ixx"};
// Brings a whole row down to one text for a single comparison. concat_ws leaves out a NULL
// together with its separator, so a missing value shows as a shorter text.
const QString kTowerColumns = QStringLiteral("concat_ws('|', name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac)");
const QString kTransformerColumns =
    QStringLiteral("concat_ws('|', name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, ukz_vn, "
                   "ukz_sn, ukz_nn, pkz, pxx, ixx)");

// The program after login, with short ways to both catalogues. An editor is a member of its list
// window and the same object serves each add and edit, so a pointer to it stays good after it is
// hidden, and what an earlier use left in it matters to the next.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    CTypeOpory *towers() const { return w->typeOpory; }
    CAddTypeOpory *towerEditor() const { return w->typeOpory->addTypeOpory; }
    CTypeTransformator *transformers() const { return w->typeTransformator; }
    CAddTypeTransformator *transformerEditor() const { return w->typeTransformator->addTypeTransformator; }

    // Waits until the window is really on screen, since mouse clicks need a visible table; false
    // means that it did not appear in time.
    static bool open(QWidget *list)
    {
        list->show();
        return QTest::qWaitForWindowExposed(list);
    }

    // A click on the text of a row, scrolled into view.
    static void clickRow(QWidget *list, int row)
    {
        // Column 1 holds the name, column 0 the tick box. The click goes to a place inside the
        // viewport, so a row far down the list could not be hit without scrolling first.
        QTableWidget *t = tableOf(list);
        t->scrollToItem(t->item(row, 1));
        clickText(t, row);
    }

    // A click on the text of the row showing `name` (the first such row).
    static void clickName(QWidget *list, const QString &name)
    {
        const int row = columnTexts(tableOf(list), 1).indexOf(name);
        // A name that is not in the list gives -1 and is reported here. QVERIFY2 returns from this
        // helper only, so the calling test goes on to its next line.
        QVERIFY2(row >= 0, qPrintable(name));
        clickRow(list, row);
    }

    // Pairs fields and texts by position, so texts must be at least as long as fields. Each text
    // replaces what the field held before.
    static void type(QWidget *editor, const QStringList &fields, const QStringList &texts)
    {
        for (int i = 0; i < fields.size(); ++i)
            field(editor, fields.at(i))->setText(texts.at(i));
    }

    // The way back from type(): the texts now in the fields, in the same order.
    static QStringList typed(QWidget *editor, const QStringList &fields)
    {
        QStringList out;
        for (const QString &f : fields)
            out << field(editor, f)->text();
        return out;
    }
};

} // namespace

class TestTowerTransformers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, including a failed one. It matters for
    // rows such as those of refusedSave, which end with the editor still open.
    void cleanup() { LoggedInProgram::hideAll(); }

    // --- towers --------------------------------------------------------

    // Ordered by class id, not by name or kV; a class id that names no
    // class leaves the cell empty.
    void towerList()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Class ids 2, 9 and 99 stand for 10 kV, 0.4 kV and no class. Sorting by id puts the first
        // row at the top and the other two at the end; sorting by voltage or by name would place
        // them elsewhere.
        run(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
                           "('Я-10', 2, 1, 1.5, 1.5, 3, 1, 1, 1, 0, 0), ('А-0,4', 9, 1, 0.4, 0.4, 0.8, 0, 0, 0, 0, 0), "
                           "('Б-без класса', 99, 2, 12.3456789, 1, 1, 1, 1, 1, 1, 1)"));
        QVERIFY(p.open(p.towers()));
        QTableWidget *t = tableOf(p.towers());
        QCOMPARE(p.towers()->size(), QSize(1200, 501));
        QCOMPARE(p.towers()->windowTitle(), QStringLiteral("Типы опор"));
        QCOMPARE(headers(t),
                 (QStringList{"", "Наименование", "Класс\nнапряжения", "Количество \nтрёхфазных \nцепей",
                              "Расстояние\nмежду \nпроводами \nфаз A и B, м", "Расстояние\nмежду \nпроводами \nфаз B и C, м",
                              "Расстояние\nмежду \nпроводами \nфаз C и A, м",
                              "Расстояние от \nпровода фазы A \nи центра опоры,\nм",
                              "Расстояние от \nпровода фазы B \nи центра опоры,\nм",
                              "Расстояние от \nпровода фазы C \nи центра опоры,\nм",
                              "Расстояние по \nвертикали между \nпроводами фазы \nA и B",
                              "Расстояние по \nвертикали между \nпроводами фазы \nA и C"}));
        QCOMPARE(columnSizes(t), (QStringList{"40", "fit", "130", "130", "130", "130", "130", "130", "130", "130", "130",
                                              "130"}));
        // Towers of one class follow each other by their own id, so the order is the same at every
        // reading.
        QCOMPARE(columnTexts(t, 1), column(QStringLiteral("SELECT name FROM opory ORDER BY us_id, id")));
        const QStringList all = rows(t);
        // Each row is its texts from the name on, joined by "|". The second cell shows the voltage
        // of the class, 10, and not its id 2.
        QCOMPARE(all.first(), QStringLiteral("Я-10|10|1|1.5|1.5|3|1|1|1|0|0"));
        QCOMPARE(all.at(1), QStringLiteral("П110-1|110|1|5.65685|6.1|4.51774|2|2|4.1|4|4"));
        QCOMPARE(all.at(all.size() - 2), QStringLiteral("А-0,4|0.4|1|0.4|0.4|0.8|0|0|0|0|0"));
        // Two bars side by side are the empty class cell. The distance 12.3456789 is shown with
        // six digits.
        QCOMPARE(all.last(), QStringLiteral("Б-без класса||2|12.3457|1|1|1|1|1|1|1"));
        // 0 means that no alignment was set. 132 is Qt::AlignCenter, 4 for the horizontal centre
        // plus 128 for the vertical one.
        QCOMPARE(t->item(0, 1)->textAlignment(), 0);
        for (int c = 2; c < 12; ++c)
            QCOMPARE(t->item(0, c)->textAlignment(), 132);
        KALIMAR_VERIFY_UI(ui);
    }

    // Add: the window's texts, the class chooser, the decimal comma, the
    // log lines after the statement.
    void towerAdd()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Logging is switched on before the window is used, as the log lines are compared at the
        // end.
        p.conf()->log = true;
        QVERIFY(p.open(p.towers()));
        press(p.towers(), "addButton");
        CAddTypeOpory *e = p.towerEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый тип опоры"));
        QCOMPARE(e->size(), QSize(680, 423));
        QCOMPARE(labels(e, 11),
                 (QStringList{"Наименование типа опоры:", "Класс напряжения:",
                              "Количество трёхфазных цепей у данной опоры:", "Расстояние между проводами фаз A и B, м:",
                              " Расстояние между проводами фаз B и C, м:", "Расстояние между проводами фаз C и A, м:",
                              "Расстояние от провода фазы A и центра опоры, м:",
                              "Расстояние от провода фазы B и центра опоры, м:",
                              "Расстояние от провода фазы C и центра опоры, м:",
                              "Расстояние по вертикали между проводами фазы A и B, м: ",
                              "Расстояние по вертикали между проводами фазы A и C, м:"}));
        // The order is by voltage, while the ids follow no such order: 10 kV has id 2 and comes
        // after 6 kV with id 10.
        QCOMPARE(items(classChooser(e)), (QStringList{"0.4=9", "6=10", "10=2", "35=3", "110=4", "150=11", "220=5",
                                                      "330=7", "500=8", "750=13", "1150=14"}));
        // -1 is no choice at all. The first save below is refused for that reason alone, with all
        // ten texts filled in.
        QCOMPARE(classChooser(e)->currentIndex(), -1);
        QCOMPARE(field(e, "name")->maxLength(), 100);

        p.type(e, kTowerFields, {"П35-1", "1", "9,5", "3,2", "4", "1", "1", "2", "0", "2,75"});
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kFill); // no class yet
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        // Empties the log between the refused save and the accepted one, so that what is compared
        // belongs to the second.
        run(QStringLiteral("DELETE FROM Log"));
        // Index 3 is the entry "35=3", so the stored us_id must be 3.
        classChooser(e)->setCurrentIndex(3);
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The commas typed in "9,5", "3,2" and "2,75" arrive as decimal points.
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM opory WHERE name = 'П35-1'").arg(kTowerColumns)),
                 QStringLiteral("П35-1|3|1|9.5|3.2|4|1|1|2|0|2.75"));
        // The open list has to show the new tower without being opened again.
        QVERIFY(columnTexts(tableOf(p.towers()), 1).contains(QStringLiteral("П35-1")));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addTypeOpory")),
                 (QStringList{"INFO Опора: П35-1", "INFO Данные добавлены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // Edit then Save unchanged writes nothing (no "Данные изменены"); Add
    // after it starts empty without a class.
    void towerEditUnchangedThenAdd()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        run(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
                           "('Проба, 2 цепи', 5, 2, 7.25, 6.5, 13.75, 3.5, 3, 3.5, 4, 8)"));
        // The stored row is kept as text, to be compared after a save that should leave it alone.
        const QString before = scalar(QStringLiteral("SELECT %1 FROM opory WHERE name = 'Проба, 2 цепи'").arg(kTowerColumns));
        QVERIFY(p.open(p.towers()));
        p.clickName(p.towers(), QStringLiteral("Проба, 2 цепи"));
        // Cleared once the list is open and the row picked, so only the lines of the edit itself
        // are left to compare.
        run(QStringLiteral("DELETE FROM Log"));
        press(p.towers(), "editButton");
        CAddTypeOpory *e = p.towerEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный тип опоры"));
        QCOMPARE(p.typed(e, kTowerFields), (QStringList{"Проба, 2 цепи", "2", "7.25", "6.5", "13.75", "3.5", "3", "3.5",
                                                        "4", "8"}));
        // Class id 5 was stored, and the box must find the entry for 220 by that id.
        QCOMPARE(classChooser(e)->currentText(), QStringLiteral("220"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM opory WHERE name = 'Проба, 2 цепи'").arg(kTowerColumns)), before);
        // The list window and the editor log under separate names, so each is asked for its own
        // lines.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.typeOpory")),
                 QStringList{"INFO Открытие формы изменения типа опоры"});
        // Nothing was written: nothing is told.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addTypeOpory")),
                 (QStringList{"DEBUG Инициализация компонентов"}));

        press(p.towers(), "addButton");
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый тип опоры"));
        // Joined without a separator: a single character left over from the edit would make the
        // text non-empty.
        QCOMPARE(p.typed(e, kTowerFields).join(QString()), QString());
        QCOMPARE(classChooser(e)->currentIndex(), -1);
        // The second button closes the editor without saving.
        press(e, "pushButton_2");
        QVERIFY(!e->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // A tower of a class that no longer exists shows it as such, and keeps
    // it until another is chosen.
    void towerWithoutItsClass()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
                           "('Сирота', 99, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
        QVERIFY(p.open(p.towers()));
        p.clickName(p.towers(), QStringLiteral("Сирота"));
        press(p.towers(), "editButton");
        CAddTypeOpory *e = p.towerEditor();
        // There is no entry for id 99, so the box shows a text made for it with the id in
        // brackets.
        QCOMPARE(classChooser(e)->currentText(), QStringLiteral("нет в справочнике (99)"));
        field(e, "ab")->setText(QStringLiteral("2"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // Only ab was changed. The class goes on as 99, neither emptied nor replaced by the first
        // entry.
        QCOMPARE(scalar(QStringLiteral("SELECT us_id || '|' || ab FROM opory WHERE name = 'Сирота'")),
                 QStringLiteral("99|2"));
        p.clickName(p.towers(), QStringLiteral("Сирота"));
        press(p.towers(), "editButton");
        // Choosing a real class ends this: 35 kV has id 3, and that is what the row holds
        // afterwards.
        classChooser(e)->setCurrentIndex(classChooser(e)->findText(QStringLiteral("35")));
        press(e, "pushButton");
        QCOMPARE(scalar(QStringLiteral("SELECT us_id FROM opory WHERE name = 'Сирота'")), QStringLiteral("3"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The window stays with what was typed, nothing is stored and no
    // success is logged. A fractional circuit or tap-step count, a blank or
    // malformed number, a non-finite one are refused before anything is
    // sent, naming the field (warning, nothing logged); what the server
    // refuses (here a trigger) is shown with its words.
    void refusedSave_data()
    {
        // tower selects the window, fieldName the one field to spoil and text what goes in. error
        // is the whole refusal when the window itself refuses, or the part to look for in the
        // server's message.
        QTest::addColumn<bool>("tower");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A refusal names the field by its label without the closing colon.
        const QString circuits = QStringLiteral("Количество трёхфазных цепей у данной опоры");
        // The label on screen has a line break in this text; in the refusal it is one line.
        const QString steps = QStringLiteral(
            "Количество ступеней переключения коэффициента трансформации (РПН) в сторону увеличения, шт.");
        const QString number = QStringLiteral("В поле \"%1\" должно быть число");
        // The two count fields ask for a whole number, the measured ones for any number.
        const QString count = QStringLiteral("В поле \"%1\" должно быть целое число");
        QTest::newRow("tower: 1,5 circuits") << true << "cep" << "1,5" << count.arg(circuits);
        // A single blank is not an empty field: it gets the refusal that names the field, not the
        // general one about filling in all fields.
        QTest::newRow("tower: blank distance") << true << "ab" << " "
                                               << number.arg("Расстояние между проводами фаз A и B, м");
        QTest::newRow("tower: Infinity") << true << "hac" << "Infinity"
                                         << number.arg("Расстояние по вертикали между проводами фазы A и C, м");
        // 9 is a good number and passes the window's own checks, so the row gets as far as the
        // server.
        QTest::newRow("tower: refused by the server") << true << "ab" << "9" << "не принято сервером";
        QTest::newRow("transformer: blank power") << false << "snom" << " "
                                                  << number.arg("Полная мощность трансформатора, МВА");
        QTest::newRow("transformer: 1,5 tap steps") << false << "krpn_plus" << "1,5" << count.arg(steps);
        QTest::newRow("transformer: two points") << false << "pkz" << "1.2.3"
                                                 << number.arg("Потери короткого замыкания, кВт");
        QTest::newRow("transformer: NaN") << false << "uvn" << "NaN" << number.arg("Напряжение высокой стороны, кВ");
        QTest::newRow("transformer: refused by the server") << false << "pkz" << "2" << "не принято сервером";
    }

    void refusedSave()
    {
        QFETCH(bool, tower);
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(QString, error);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        const QString table = tower ? QStringLiteral("opory") : QStringLiteral("transformator");
        // Taken before the attempt, since the tables already hold rows; the same count afterwards
        // proves that nothing was added.
        const QString count = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        // The two window types are unrelated, so one side is cast to QWidget and the other
        // follows; the conditional expression needs a common type.
        QWidget *list = tower ? static_cast<QWidget *>(p.towers()) : p.transformers();
        QWidget *e = tower ? static_cast<QWidget *>(p.towerEditor()) : p.transformerEditor();
        QVERIFY(p.open(list));
        press(list, "addButton");
        if (tower) {
            // A complete, acceptable row goes in first and one field is spoiled after it, so a
            // refusal can only come from that field.
            p.type(e, kTowerFields, {"Дробная", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
            classChooser(e)->setCurrentIndex(0);
        } else {
            p.type(e, kTransformerFields, {"Т", "1", "10", "0", "0.4", "2", "2", "2.5", "4.5", "0", "0", "2", "0.5", "2"});
        }
        field(e, fieldName)->setText(text);
        // The window's own refusals begin with "В поле"; any other expected text is taken as the
        // server's. Box kind and title follow from this.
        const bool server = !error.startsWith(QStringLiteral("В поле"));
        if (server) {
            // An exception raised in a BEFORE INSERT trigger makes the INSERT fail with these
            // words. The trigger is created only for the rows that need it, as it would refuse any
            // insert into the table.
            run(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'не принято сервером'; END $$"));
            run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_row()")
                    .arg(table));
        }
        // Opening the windows may already have logged something, so the log is emptied just before
        // the press.
        run(QStringLiteral("DELETE FROM Log"));
        // The server adds words of its own to its message, so no exact text can be announced;
        // boxes are answered with OK and looked at afterwards.
        ui.setLenient(QMessageBox::Ok);
        press(e, "pushButton");
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, server ? QStringLiteral("critical") : QStringLiteral("warning"));
        QCOMPARE(ui.boxes().at(0).title, server ? QStringLiteral("Ошибка") : QStringLiteral("Внимание"));
        // The server's message has to contain the expected words, while the window's own refusal
        // must match in full.
        QVERIFY2(server ? ui.boxes().at(0).text.contains(error) : ui.boxes().at(0).text == error,
                 qPrintable(ui.boxes().at(0).text));
        QVERIFY(e->isVisible());
        // The field keeps the text exactly as typed, for instance "1,5" with its comma, so the
        // user can correct it.
        QCOMPARE(field(e, fieldName)->text(), text);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)), count);
        // Nothing was written: the log tells nothing of it.
        QCOMPARE(column(QStringLiteral("SELECT Message FROM Log")), QStringList());
    }

    // Three ticked, the second refused: the other two go, one box after the
    // walk, a log line for each tower deleted.
    void towerDeleteWalk()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'опора нужна'; END $$"));
        // The condition limits the refusal to the tower with id 2; all others can be deleted.
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON opory FOR EACH ROW "
                           "WHEN (OLD.id = 2) EXECUTE FUNCTION keep_row()"));
        p.conf()->log = true;
        QVERIFY(p.open(p.towers()));
        run(QStringLiteral("DELETE FROM Log"));
        QTableWidget *t = tableOf(p.towers());
        // The first three rows are the towers with ids 1, 2 and 3, so the refused one lies between
        // two that can go.
        for (int row : {0, 1, 2})
            clickBox(t, row);
        // The question has a known text and is announced exactly. The box after it carries the
        // server's message, so it is answered leniently.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        ui.setLenient(QMessageBox::Ok);
        press(p.towers(), "deleteButton");
        // The question and one refusal. It comes from the middle of the walk, yet the row after it
        // is deleted all the same.
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(1).text.contains(QStringLiteral("опора нужна")), qPrintable(ui.boxes().at(1).text));
        // 1 and 3 are gone, 2 was refused and 4 was not ticked.
        QCOMPARE(column(QStringLiteral("SELECT id FROM opory WHERE id <= 4 ORDER BY id")), (QStringList{"2", "4"}));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.typeOpory")),
                 (QStringList{"INFO Тип опоры: Удаление строки с id:1", "INFO Тип опоры: Удаление строки с id:3"}));
        // The ticks are cleared even for the refused tower, which is now the first row of the
        // list.
        QVERIFY(CatalogueUser::ticked(t).isEmpty());
        QCOMPARE(columnTexts(t, 1).first(), QStringLiteral("П110-1+4"));
    }

    // The list stays the one the window read while other windows read the
    // towers again (page 2's tower box, an edit window): after a colleague
    // deleted the first tower, the second row still stands for the tower it
    // shows, for «Изменить» and for a delete.
    void rowsStandForTheTowersShownWhileOthersReadTheList()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.towers()));
        QTableWidget *t = tableOf(p.towers());
        const QString shown = columnTexts(t, 1).at(1);
        // Ordered as the list is, so ids.at(1) belongs to the tower whose name was read from row
        // 1.
        const QStringList ids = column(QStringLiteral("SELECT id FROM opory ORDER BY us_id, id LIMIT 2"));
        // Deleted straight in the database, so the open window knows nothing of it. From here on a
        // fresh reading has the tower of row 1 at position 0.
        run(QStringLiteral("DELETE FROM opory WHERE id = ") + ids.at(0));
        // Reads the towers again outside the list window, and opening and closing the editor
        // follows as a second occasion. If rows were looked up in the newest reading, row 1 would
        // now mean the tower after the one shown.
        p.conf()->loadOpory();
        press(p.towers(), "addButton");
        press(p.towers()->addTypeOpory, "pushButton_2");

        // Emits the table's signal directly, with no mouse and no scrolling.
        t->cellClicked(1, 1);
        press(p.towers(), "editButton");
        QVERIFY(p.towers()->addTypeOpory->isVisible());
        QCOMPARE(field(p.towers()->addTypeOpory, "name")->text(), shown);
        press(p.towers()->addTypeOpory, "pushButton_2");

        const int before = scalar(QStringLiteral("SELECT count(*) FROM opory")).toInt();
        // The click that picked the row for «Изменить» ticked it.
        QCOMPARE(CatalogueUser::ticked(t), QList<int>{1});
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.towers(), "deleteButton");
        // Both checks are needed: one row fewer shows that a single tower went, and the query by
        // id shows that it was the one displayed.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM opory")).toInt(), before - 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM opory WHERE id = ") + ids.at(1)), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // --- transformers ----------------------------------------------------

    void transformerList()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.transformers()));
        QTableWidget *t = tableOf(p.transformers());
        QCOMPARE(p.transformers()->size(), QSize(1200, 484));
        QCOMPARE(p.transformers()->windowTitle(), QStringLiteral("Типы трансформаторов"));
        QCOMPARE(headers(t),
                 (QStringList{"", "Наименование", "Полная\nмощность,\nМВА", "Напряжение\nвысокой\nстороны,\nкВ",
                              "Напряжение\nсредней\nстороны,\nкВ", "Напряжение\nнизкой\nстороны,\nкВ",
                              "Ступеней\nпереключения\nкоэффициента\nтрансформации\nв сторону\nуменьшения,\nшт.",
                              "Ступеней\nпереключения\nкоэффициента\nтрансформации\nв сторону\nувеличения,\nшт.",
                              "Величина\nизменения\nна одну\nступень,\n%",
                              "Напряжение\nкороткого\nзамыкания\nна высокой\nстороне,\n%",
                              "Напряжение\nкороткого\nзамыкания\nна средней\nстороне,\n%",
                              "Напряжение\nкороткого\nзамыкания\nна низкой\nстороне,\n%",
                              "Потери\nкороткого\nзамыкания,\nкВт", "Потери\nхолостого\nхода,\nкВт",
                              "Величина\nтока\nхолостого\nхода,\n%"}));
        QCOMPARE(columnSizes(t), (QStringList{"40", "fit", "80", "100", "100", "100", "120", "120", "90", "100", "100",
                                              "100", "90", "80", "80"}));
        QCOMPARE(t->rowCount(), 351);
        // Fourteen values, one for each typed field. The derived network classes are stored but
        // have no column in the list.
        QCOMPARE(rows(t).first(), QStringLiteral("ТМ-100/35|0.1|35|0|0.4|2|2|1.5|6.5|0|0|1.9|0.5|2.6"));
        QCOMPARE(t->item(0, 2)->textAlignment(), 132);
        QCOMPARE(t->item(0, 1)->textAlignment(), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    // U is the voltage of a winding, cls the network class expected for it. Windings up to a tenth
    // above a class belong to it: 11 gives 10, 38.5 gives 35 and 121 gives 110. 11.5 is 15 percent
    // above 10 and fits no class; such voltages, like 0.69 and 15.75, end at 1150. 0 counts as
    // 0.4.
    void networkClassOfAWinding_data()
    {
        QTest::addColumn<double>("U");
        QTest::addColumn<double>("cls");
        QTest::newRow("0") << 0.0 << 0.4;
        QTest::newRow("0.4") << 0.4 << 0.4;
        QTest::newRow("0.42") << 0.42 << 0.4;
        QTest::newRow("0.69") << 0.69 << 1150.0;
        QTest::newRow("6.3") << 6.3 << 6.0;
        QTest::newRow("11") << 11.0 << 10.0;
        QTest::newRow("11.5") << 11.5 << 1150.0;
        QTest::newRow("15.75") << 15.75 << 1150.0;
        QTest::newRow("38.5") << 38.5 << 35.0;
        QTest::newRow("121") << 121.0 << 110.0;
        QTest::newRow("1265") << 1265.0 << 1150.0;
        QTest::newRow("1300") << 1300.0 << 1150.0;
    }

    void networkClassOfAWinding()
    {
        QFETCH(double, U);
        QFETCH(double, cls);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Called on an editor that was never shown: the rule needs the database but no open
        // window.
        QCOMPARE(p.transformerEditor()->UtoUseti(U), cls);
    }

    // The classes as they are at each call: none at all leaves 0.4 and 1150.
    void networkClassWithoutClasses()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CAddTypeTransformator *e = p.transformerEditor();
        QCOMPARE(e->UtoUseti(35), 35.0);
        // The same editor is asked before and after. A list of classes kept from the first call
        // would still answer 35 for 35.
        run(QStringLiteral("DELETE FROM VOLTAGE"));
        QCOMPARE(e->UtoUseti(0.3), 0.4);
        QCOMPARE(e->UtoUseti(35), 1150.0);
    }

    // Add: the window's texts, the decimal comma, the derived classes, the
    // log lines after the statement.
    void transformerAdd()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.transformers()));
        press(p.transformers(), "addButton");
        CAddTypeTransformator *e = p.transformerEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый тип трансформатора"));
        QCOMPARE(e->size(), QSize(680, 543));
        QStringList texts;
        // In the order of the fields on screen, which starts with label_3, so the labels() helper
        // cannot be used here.
        for (const char *name : {"label_3", "label_4", "label", "label_2", "label_5", "label_6", "label_7", "label_8",
                                 "label_9", "label_10", "label_11", "label_12", "label_13", "label_14"})
            texts << e->findChild<QLabel *>(QLatin1String(name))->text();
        QCOMPARE(texts, (QStringList{"Наименование типа трансформатора:", "Полная мощность трансформатора, МВА:",
                                     "Напряжение высокой стороны, кВ:", "Напряжение средней стороны, кВ:",
                                     "Напряжение низкой стороны, кВ:",
                                     "Количество ступеней переключения коэффициента \nтрансформации (РПН) в сторону "
                                     "уменьшения, шт.:",
                                     "Количество ступеней переключения коэффициента \nтрансформации (РПН) в сторону "
                                     "увеличения, шт.:",
                                     "Величина изменения на одну ступень РПН, %:",
                                     "Напряжение короткого замыкания на высокой стороне, %:",
                                     "Напряжение короткого замыкания на средней стороне, %:",
                                     "Напряжение короткого замыкания на низкой стороне, %:",
                                     "Потери короткого замыкания, кВт:", "Потери холостого хода, кВт:",
                                     "Величина тока холостого хода, % :"}));
        QCOMPARE(field(e, "name")->maxLength(), 100);
        p.type(e, kTransformerFields,
               {"ТМН-1,6/121", "1,6", "121", "0", "0", "8", "8", "1,5", "10,5", "0", "0", "18", "3,1", "1,4"});
        run(QStringLiteral("DELETE FROM Log"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The shipped types end at id 351, so this finds the added one. The classes follow their
        // voltages: 121 gives 110, a middle side of 0 keeps class 0, and a low side of 0 gets 0.4.
        // The comma in the name stays, while the one in the power becomes a point.
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM transformator WHERE id > 351").arg(kTransformerColumns)),
                 QStringLiteral("ТМН-1,6/121|1.6|121|110|0|0|0|0.4|8|8|1.5|10.5|0|0|18|3.1|1.4"));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addTypeTransformator")),
                 (QStringList{"INFO Трансформатор: ТМН-1,6/121", "INFO Данные добавлены"}));
        QCOMPARE(tableOf(p.transformers())->rowCount(), 352);
        KALIMAR_VERIFY_UI(ui);
    }

    // Each of the fourteen fields empty in turn: the warning, nothing written.
    void transformerEmptyField()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.transformers()));
        press(p.transformers(), "addButton");
        CAddTypeTransformator *e = p.transformerEditor();
        const QStringList full = {"Т", "1", "10", "0", "0.4", "2", "2", "2.5", "4.5", "0", "0", "2", "0.5", "2"};
        for (const QString &empty : kTransformerFields) {
            // All fields are filled again on each pass, so the one cleared next is the only empty
            // one. Without this, the fields emptied earlier would cause the warning by themselves.
            p.type(e, kTransformerFields, full);
            field(e, empty)->clear();
            // One box is announced per pass, since every press must raise its own warning.
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kFill);
            press(e, "pushButton");
            QVERIFY2(e->isVisible(), qPrintable(empty));
        }
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM transformator")), QStringLiteral("351"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A shipped type whose low side lies in no class range keeps its class
    // through an unchanged save; a changed voltage gets the derived one.
    void transformerEditKeepsTheClassOfAnUnchangedWinding()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const QString row = QStringLiteral("SELECT %1 FROM transformator WHERE id = 120").arg(kTransformerColumns);
        // The low side of 15.75 is stored with class 15.75. Derived anew it would become 1150, as
        // networkClassOfAWinding_data shows, so a save that derived all classes would change this
        // row.
        const QString shipped = QStringLiteral("ТДЦ-200000/110|200|121|110|0|0|15.75|15.75|2|2|2.5|10.5|0|0|550|170|0.5");
        QCOMPARE(scalar(row), shipped);
        QVERIFY(p.open(p.transformers()));
        // The list is ordered by id and rows count from 0, so the number of types with a smaller
        // id is the row of type 120.
        const int listed = scalar(QStringLiteral("SELECT count(*) FROM transformator WHERE id < 120")).toInt();
        p.clickRow(p.transformers(), listed);
        press(p.transformers(), "editButton");
        CAddTypeTransformator *e = p.transformerEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный тип трансформатора"));
        QCOMPARE(p.typed(e, kTransformerFields), (QStringList{"ТДЦ-200000/110", "200", "121", "0", "15.75", "2", "2",
                                                              "2.5", "10.5", "0", "0", "550", "170", "0.5"}));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(row), shipped);

        p.clickRow(p.transformers(), listed);
        press(p.transformers(), "editButton");
        // Two of the three voltages change and get derived classes, 10.5 giving 10 and 38.5 giving
        // 35. The high side is left alone and keeps 110.
        field(e, "unn")->setText(QStringLiteral("10,5"));
        field(e, "usn")->setText(QStringLiteral("38,5"));
        press(e, "pushButton");
        QCOMPARE(scalar(row), QStringLiteral("ТДЦ-200000/110|200|121|110|38.5|35|10.5|10|2|2|2.5|10.5|0|0|550|170|0.5"));
        KALIMAR_VERIFY_UI(ui);
    }

    void transformerDelete()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.transformers()));
        run(QStringLiteral("DELETE FROM Log"));
        QTableWidget *t = tableOf(p.transformers());
        // Rows 1 and 3 are the types with ids 2 and 4. Both are ticked before the delete, so the
        // first removal cannot shift the meaning of the second.
        clickBox(t, 1);
        clickBox(t, 3);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.transformers(), "deleteButton");
        QCOMPARE(column(QStringLiteral("SELECT id FROM transformator WHERE id <= 5 ORDER BY id")),
                 (QStringList{"1", "3", "5"}));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.TypeTransformator")),
                 (QStringList{"INFO Тип трансформатора: Удаление строки с id:2",
                              "INFO Тип трансформатора: Удаление строки с id:4"}));
        // 351 shipped types less the two deleted; the open table has been brought up to date.
        QCOMPARE(t->rowCount(), 349);
        KALIMAR_VERIFY_UI(ui);
    }
};

// Starts a full QApplication, which the windows and the simulated mouse clicks need.
QTEST_MAIN(TestTowerTransformers)
#include "test_towertransformers.moc"
