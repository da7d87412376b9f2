/*
 * Drives the list and editor windows of three catalogues, WINDSPEED, VOLTAGE and beta_table,
 * through real clicks and key presses, and compares the outcome with the widgets, the database
 * rows and the log. Each test body first creates a Program, since the SQL helpers run, scalar and
 * column take no connection and need the database it sets up. SQL sent before a list is opened
 * prepares its contents; SQL sent afterwards plays another user and leaves the open list stale on
 * purpose. Message boxes go through CRecordingUi, so an expected box and its answer are queued
 * before the press that raises it.
 */
#include "network/caddbetaform.h"
#include "network/caddclassuvlform.h"
#include "network/caddwindspeedform.h"
#include "network/cbetaform.h"
#include "network/cclassuvlform.h"
#include "network/cwindspeedform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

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

// Kind and text of the confirmation that the delete button of all three lists raises; the title
// and the answer are given at the place of use.
const QString kQuestion = QStringLiteral("question");
const QString kAsk = QStringLiteral("Удалить запись?");

// Gives the tests typed access to the three list windows and their editors. An editor is a member
// of its list window, so its pointer can be taken before Add or Edit is pressed and stays the same
// from one opening to the next. The tests count on the shipped rows being there for every new
// Program: one test empties WINDSPEED, and others still start from 13 grades.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    CwindSpeedForm *wind() const { return w->windSpeedForm; }
    CaddWindSpeedForm *windEditor() const { return w->windSpeedForm->addWindSpeedForm; }
    CclassUVlForm *voltage() const { return w->classUVlForm; }
    CaddClassUVlForm *voltageEditor() const { return w->classUVlForm->addClassUVlForm; }
    CbetaForm *beta() const { return w->betaForm; }
    CaddBetaForm *betaEditor() const { return w->betaForm->addBetaForm; }

    // Shows a list window and waits until it can be clicked.
    static bool open(QWidget *list)
    {
        list->show();
        // Clicks sent to a window that is not yet on screen may miss, so the wait is part of
        // opening. It returns false when the window is not exposed within Qt's default timeout,
        // which is why callers wrap it in QVERIFY.
        return QTest::qWaitForWindowExposed(list);
    }
    // The row of the list whose column `c` reads text.
    static int rowOf(QWidget *list, int c, const QString &text)
    {
        // The whole cell text has to match, so "10" does not find "110", and the first match wins.
        // The result is -1 when no row has the text; the voltage edit test uses that to prove a
        // row is gone.
        return columnTexts(tableOf(list), c).indexOf(text);
    }
};

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data only fills the table
// for its namesake, which then runs once for each row with a Program of its own.
class TestClimateCatalogues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a QVERIFY has
    // returned early, so windows left open by a failed test do not stay in front of the next one.
    void cleanup() { LoggedInProgram::hideAll(); }

    // --- wind speeds ---------------------------------------------------

    void windListShowsTheGradesByMeanSpeed()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The three values are picked for the number format of the list, which keeps six
        // significant digits: 12.3456789 is shown as 12.3457, 1234567 as 1.23457e+06 and 0.00001
        // as 1e-05. The tiny mean speed also moves grade 6 up to directly after the calm, whose
        // mean speed is 0.
        run(QStringLiteral("UPDATE WINDSPEED SET min = 12.3456789, max = 1234567, avg = 0.00001 WHERE w_s_id = 11"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        QCOMPARE(p.wind()->size(), QSize(1008, 400));
        QCOMPARE(headers(t), (QStringList{"", "Балл", "Наименование", "Скорость от, м/с", "Скорость до, м/с",
                                          "Средняя скорость, м/с"}));
        QVERIFY(t->horizontalHeader()->isVisible());
        // The tick column has a fixed starting width and the last column takes up the rest, so a
        // change to the column count has to move the stretch as well.
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 40);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(5), QHeaderView::Stretch);
        QCOMPARE(t->rowCount(), 13);
        // Ascending mean speed: the changed grade comes second now.
        QCOMPARE(rows(t).mid(0, 3), (QStringList{"0|Штиль|0|0.2|0", "6|Сильный ветер|12.3457|1.23457e+06|1e-05",
                                                 "1|Тихий ветер|0.3|1.5|1"}));
        QCOMPARE(rows(t).last(), QStringLiteral("12|Ураган|32|90|61"));
        for (int c = 1; c < 6; ++c)
            QCOMPARE(t->item(1, c)->textAlignment(), 132);
        QCOMPARE(t->item(0, 0)->checkState(), Qt::Unchecked);
        QVERIFY(t->item(0, 0)->text().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void windEmptyTableKeepsEditAndDeleteDisabled()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("DELETE FROM WINDSPEED"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        QCOMPARE(t->rowCount(), 0);
        // Column 0 is 40 pixels wide, so x = 20 falls where a tick box would be and x = 200 where
        // a text would be. With no rows neither click meets an item, and the handlers must cope
        // with that without enabling Edit or Delete.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(!button(p.wind(), "editButton")->isEnabled());
        QVERIFY(!button(p.wind(), "deleteButton")->isEnabled());
        QVERIFY(button(p.wind(), "addButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    void windAddStoresTheTextsAsTypedAndLogs()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The setting is switched on before the list is opened, so that the log lines compared
        // below include those written from the opening onwards.
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "addButton");
        CaddWindSpeedForm *e = p.windEditor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новую скорость ветра"));
        QCOMPARE(e->size(), QSize(550, 251));
        const char *names[] = {"name", "ball", "min", "max", "avg"};
        const QStringList labels = {"Наименование:", "Балл:", "Скорость от (м/с):", "Скорость до (м/с):",
                                    "Средняя скорость (м/с):"};
        const QStringList typed = {"Бриз", "3", "4.5", "1", "7"}; // min above max: stored as typed
        for (int i = 0; i < 5; ++i) {
            QVERIFY(field(e, names[i])->text().isEmpty());
            // The first label is called plain "label" and the others are numbered from 2, so i = 0
            // gives "label", i = 1 gives "label_2" and i = 4 gives "label_5". The names and labels
            // arrays must therefore stay in the same order.
            QCOMPARE(e->findChild<QLabel *>(i ? QStringLiteral("label_%1").arg(i + 1) : QStringLiteral("label"))->text(),
                     labels.at(i));
            field(e, names[i])->setText(typed.at(i));
        }
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED "
                                       "WHERE name = 'Бриз'")),
                 QStringLiteral("Бриз|3|4.5|1|7"));
        // Saving reloads the list: the 13 shipped grades plus the new one. The list puts the grade
        // before the name, so its row starts with "3|Бриз", while the query above starts with the
        // name.
        QCOMPARE(tableOf(p.wind())->rowCount(), 14);
        QVERIFY(rows(tableOf(p.wind())).contains(QStringLiteral("3|Бриз|4.5|1|7")));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")),
                 (QStringList{"DEBUG Скорость ветра: Инициализация компонентов",
                              "INFO Открыта форма добавления новой скорости ветра"}));
        // The values are logged in field order as typed, and the line telling that the data were
        // added comes last, so it can be read as the sign of a finished save.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addWindSpeedForm")),
                 (QStringList{"INFO Инициализация формы", "INFO Имя: Бриз", "INFO Балл: 3", "INFO Минимум: 4.5",
                              "INFO Максимум: 1", "INFO Средняя скорость (м/с): 7", "INFO Данные добавлены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // Every digit shown, and kept by a save that changes nothing.
    void windEditShowsEveryDigitAndKeepsThem()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The list would show this value as 12.3457. An editor filled from the list's cell text
        // would show that short form and write it back on save, losing digits, so the value has to
        // reach the field at full precision.
        run(QStringLiteral("UPDATE WINDSPEED SET min = 12.3456789 WHERE w_s_id = 11"));
        QVERIFY(p.open(p.wind()));
        clickText(tableOf(p.wind()), p.rowOf(p.wind(), 2, QStringLiteral("Сильный ветер")));
        press(p.wind(), "editButton");
        CaddWindSpeedForm *e = p.windEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить скорость ветра"));
        QCOMPARE(field(e, "min")->text(), QStringLiteral("12.3456789"));
        QCOMPARE(field(e, "name")->text(), QStringLiteral("Сильный ветер"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // Read as text by the database itself, so no rounding on the way through a double in the
        // test can hide a lost digit.
        QCOMPARE(scalar(QStringLiteral("SELECT min::text FROM WINDSPEED WHERE w_s_id = 11")), QStringLiteral("12.3456789"));

        // Add after Edit: empty fields, and the copied row stays for the next Edit.
        press(p.wind(), "addButton");
        QCOMPARE(field(e, "name")->text(), QString());
        // Pressing Add clears the fields but leaves the row structure of the last Edit alone. Id
        // 11 is still in it, so the editor cannot tell Add from Edit by looking at that id.
        QCOMPARE(e->row.w_s_id, 11);
        KALIMAR_VERIFY_UI(ui);
    }

    // Told before anything is sent, naming the field. (A decimal comma is
    // a number now: test_cataloguenumbers.)
    void windBadNumbersAreReportedAndKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        // The message names the field by its label without the closing colon: "Скорость от (м/с):"
        // on the window becomes "Скорость от (м/с)" here. The grade has a text of its own below,
        // because it must be a whole number.
        const QString number = QStringLiteral("В поле \"%1\" должно быть число");
        QTest::newRow("unit, add") << "add" << "min" << "12,5 м/с" << number.arg("Скорость от (м/с)");
        QTest::newRow("two separators, edit") << "edit" << "avg" << "12,5.1" << number.arg("Средняя скорость (м/с)");
        QTest::newRow("letters in the grade") << "add" << "ball" << "три"
                                              << QStringLiteral("В поле \"Балл\" должно быть целое число");
        // A single blank gets the number message and not the one about unfilled fields, so the
        // check for empty fields does not count blanks in this field as empty. Trimming before
        // that check would change which message appears.
        QTest::newRow("blank number") << "edit" << "max" << " " << number.arg("Скорость до (м/с)");
        // Number parsers commonly accept this text as a valid double, so a successful conversion
        // alone is not enough to let a value through.
        QTest::newRow("NaN") << "add" << "avg" << "NaN" << number.arg("Средняя скорость (м/с)");
    }

    void windBadNumbersAreReportedAndKeepTheWindowOpen()
    {
        QFETCH(QString, mode);
        // QFETCH declares a local variable with the name of its column, and this one hides the
        // helper function field. Calls to the helper in this test are therefore written ::field,
        // which still finds it through the using directive at file scope.
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Lets the box be answered without being announced; the test then examines the recorded
        // boxes itself, which also proves that there was exactly one. The tests that use this mode
        // do not end with KALIMAR_VERIFY_UI.
        ui.setLenient(QMessageBox::Ok);
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        if (mode == QLatin1String("edit")) {
            clickText(tableOf(p.wind()), 0);
            press(p.wind(), "editButton");
        } else {
            press(p.wind(), "addButton");
            // The other fields get valid values first, so that the one bad text set afterwards is
            // the only possible reason for the warning. In edit mode the stored row provides them.
            const QStringList typed = {"Бриз", "3", "1", "2", "1.5"};
            const char *names[] = {"name", "ball", "min", "max", "avg"};
            for (int i = 0; i < 5; ++i)
                ::field(p.windEditor(), names[i])->setText(typed.at(i));
        }
        CaddWindSpeedForm *e = p.windEditor();
        ::field(e, field.toLatin1().constData())->setText(text);
        // Taken after the bad text is typed and before the save, in id order, so that the
        // comparison below covers the whole table: neither a new row nor a change to an existing
        // one can slip by.
        const QStringList before = column(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED "
                                                         "ORDER BY w_s_id"));
        press(e, "pushButton");
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("warning"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Внимание"));
        QCOMPARE(ui.boxes().at(0).text, words);
        QVERIFY(e->isVisible());
        QCOMPARE(::field(e, field.toLatin1().constData())->text(), text);
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED ORDER BY w_s_id")),
                 before);
        const QStringList log = logOf(QStringLiteral("Kalimar.handbook.addWindSpeedForm"));
        // Both endings are ruled out, since the same check runs for adding and for editing and
        // each has its own closing line.
        QVERIFY(!log.contains(QStringLiteral("INFO Данные добавлены")));
        QVERIFY(!log.contains(QStringLiteral("INFO Данные изменены")));
    }

    void windEmptyFieldWarnsAndCancelHides()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "addButton");
        CaddWindSpeedForm *e = p.windEditor();
        // The speeds stay empty here, and that is enough for the warning. The name of two blanks
        // and the filled grade make sure that a partly filled form is refused like an empty one.
        field(e, "name")->setText(QStringLiteral("  "));
        field(e, "ball")->setText(QStringLiteral("3"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM WINDSPEED")), QStringLiteral("13"));
        // Cancel: hidden, the list not reloaded (a row added meanwhile stays unseen).
        run(QStringLiteral("INSERT INTO WINDSPEED (name, ball, min, max, avg) VALUES ('Новый', 1, 1, 1, 1)"));
        press(e, "pushButton_2");
        QVERIFY(!e->isVisible());
        QCOMPARE(tableOf(p.wind())->rowCount(), 13);
        KALIMAR_VERIFY_UI(ui);
    }

    void windDeleteAnsweredNoChangesNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        clickBox(t, 0);
        clickBox(t, 2);
        // Removing a row behind the window's back turns a reload into something that can be seen:
        // the list keeps 13 rows while the table has 12.
        run(QStringLiteral("DELETE FROM WINDSPEED WHERE w_s_id = 17"));
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::No);
        press(p.wind(), "deleteButton");
        // Not reloaded: the row deleted meanwhile is still listed, the ticks stay.
        QCOMPARE(t->rowCount(), 13);
        QCOMPARE(ticked(t), (QList<int>{0, 2}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM WINDSPEED")), QStringLiteral("12"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Three ticked rows, the second refused by the database: the other two
    // go, one "Ошибка" after the walk, two log lines.
    void windDeleteReportsARefusedRowAndGoesOn()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'строка нужна'; END $$"));
        // The trigger raises an error for id 3 alone. PostgreSQL refuses further commands in a
        // transaction after an error until it is rolled back, so id 9, which comes after the
        // refused row, can only go if the deletes do not share one plain transaction.
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON WINDSPEED FOR EACH ROW "
                           "WHEN (OLD.w_s_id = 3) EXECUTE FUNCTION keep_row()"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        // Rows 1, 2, 4: ids 2, 3, 9 (by mean speed); the last ticked with the keyboard.
        clickBox(t, 1);
        clickBox(t, 2);
        spaceOnBox(t, 4);
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        // The question is announced exactly, but the error box carries the database's own wording
        // around the raised text. It is therefore let through here and searched for that text
        // below.
        ui.setLenient(QMessageBox::Ok);
        press(p.wind(), "deleteButton");
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(1).text.contains(QStringLiteral("строка нужна")), qPrintable(ui.boxes().at(1).text));
        QCOMPARE(column(QStringLiteral("SELECT w_s_id FROM WINDSPEED WHERE w_s_id IN (2, 3, 9)")), QStringList{"3"});
        // The list is read again even though one delete failed: 13 rows less the two that went.
        // The refused row comes back without its tick.
        QCOMPARE(t->rowCount(), 11);
        QVERIFY(ticked(t).isEmpty());
        // The first entry, written when the window was set up, is skipped. Only the rows that went
        // are logged; id 3 leaves no line.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")).mid(1),
                 (QStringList{"INFO Удаление строки скорости ветра id:2", "INFO Удаление строки скорости ветра id:9"}));
    }

    void windCloseLogsAndHides()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "closeButton");
        QVERIFY(!p.wind()->isVisible());
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")).last(),
                 QStringLiteral("INFO Закрыта форма скорость ветра"));
        KALIMAR_VERIFY_UI(ui);
    }

    // --- voltage classes -----------------------------------------------

    void voltageListIsInNumericOrder()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.voltage()));
        QTableWidget *t = tableOf(p.voltage());
        QCOMPARE(p.voltage()->size(), QSize(700, 350));
        QCOMPARE(p.voltage()->font().family(), QStringLiteral("Calibri"));
        QCOMPARE(t->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(headers(t), (QStringList{"", "Обозначение", "Описание"}));
        QCOMPARE(int(t->horizontalHeader()->defaultAlignment()), 129);
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 50);
        // Sorting the names as text would put "1150" and "10" before "6". This order needs the
        // names compared as numbers, with 0.4 first.
        QCOMPARE(columnTexts(t, 1),
                 (QStringList{"0.4", "6", "10", "35", "110", "150", "220", "330", "500", "750", "1150"}));
        // Each of the eleven shipped classes has a single dash as its description, so the joined
        // column is eleven dashes.
        QCOMPARE(columnTexts(t, 2).join(QString()), QStringLiteral("-----------"));
        QCOMPARE(int(t->item(0, 1)->textAlignment()), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    // A name that is no number with a point is stored as typed, listed as 0
    // and first; the save is logged once written, with the texts it wrote.
    void voltageNameIsStoredAsTyped()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.voltage()));
        press(p.voltage(), "addButton");
        CaddClassUVlForm *e = p.voltageEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить класс напряжения ВЛ"));
        QCOMPARE(e->size(), QSize(500, 350));
        QCOMPARE(e->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Описание:      "));
        field(e, "name")->setText(QStringLiteral("10,5"));
        // The line break checks that a description passes through clearString on its way to the
        // database: it is dropped without a blank in its place, which gives "Сеть10,5 кВ".
        e->findChild<QTextEdit *>(QStringLiteral("description"))->setPlainText(QStringLiteral("Сеть\n10,5 кВ"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The shipped ids end at or below 14, so the condition picks the new row alone without
        // guessing the id it got.
        QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || description FROM VOLTAGE WHERE vlt_id > 14")),
                 QStringLiteral("10,5|Сеть10,5 кВ"));
        QTableWidget *t = tableOf(p.voltage());
        QCOMPARE(rows(t).first(), QStringLiteral("0|Сеть10,5 кВ"));
        QCOMPARE(t->rowCount(), 12);
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.classUVlForm")),
                 (QStringList{"DEBUG Инициализация компонентов", "INFO Открытие окна добавления класса напряжения ВЛ"}));
        // The cleaning line appears twice because the name and the description are cleaned
        // separately. Both come before the line with the texts, which therefore shows the cleaned
        // description and not the one typed.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addClassUVlForm")),
                 (QStringList{"DEBUG Инициализация компонентов", "DEBUG Очистка полей ввода перед записью в БД",
                              "DEBUG Очистка полей ввода перед записью в БД",
                              "INFO Новый класс напряжения. Обозначение:10,5 Описание:Сеть10,5 кВ",
                              "INFO Данные добавлены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // Edit shows what the database holds when it opens, not the list's copy.
    void voltageEditShowsTheStoredTexts()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.voltage()));
        // The list was read before this change and still shows 110, so the row is looked up by the
        // old name while the editor must show the new one. Matching by name instead of by id would
        // miss the row here.
        run(QStringLiteral("UPDATE VOLTAGE SET name = '110.0', description = 'Изменено' WHERE vlt_id = 4"));
        clickText(tableOf(p.voltage()), p.rowOf(p.voltage(), 1, QStringLiteral("110")));
        press(p.voltage(), "editButton");
        CaddClassUVlForm *e = p.voltageEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить класс напряжения ВЛ"));
        QCOMPARE(field(e, "name")->text(), QStringLiteral("110.0"));
        auto *description = e->findChild<QTextEdit *>(QStringLiteral("description"));
        QCOMPARE(description->toPlainText(), QStringLiteral("Изменено"));
        // Nothing is left of this text after cleaning, and an empty description is accepted. It is
        // stored as an empty string: a NULL would make the whole concatenation in the query below
        // NULL instead of "110.0|".
        description->setPlainText(QStringLiteral("\t\n\r\n"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || description FROM VOLTAGE WHERE vlt_id = 4")),
                 QStringLiteral("110.0|"));
        // An edit is told as one, with the field it wrote.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addClassUVlForm")).mid(1),
                 (QStringList{"DEBUG Очистка полей ввода перед записью в БД",
                              "INFO Изменен класс напряжения. Описание:", "INFO Данные изменены"}));

        // A class gone meanwhile: said, no window, the list read again.
        clickText(tableOf(p.voltage()), p.rowOf(p.voltage(), 1, QStringLiteral("35")));
        // The row is picked first and deleted afterwards, so the Edit button is enabled and the
        // missing class can only be noticed when the press reads it from the database.
        run(QStringLiteral("DELETE FROM VOLTAGE WHERE vlt_id = 3"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Запись уже удалена другим пользователем."));
        press(p.voltage(), "editButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(p.rowOf(p.voltage(), 1, QStringLiteral("35")), -1);
        // The earlier edit must survive the failed one: the editor still exists with its old
        // contents, and none of that may be written when the class is gone.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM VOLTAGE WHERE name = '110.0'")), QStringLiteral("1"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A description is text, never markup: shown and saved unchanged as typed.
    void voltageDescriptionIsPlainText()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.voltage()));
        // Tags, an entity and an image reference cover the ways in which a rich text field would
        // alter the contents. QTextEdit::setText guesses the format and would render this, whereas
        // setPlainText keeps each character.
        const QString markup = QStringLiteral("<b>Среднее</b> напряжение &amp; <img src=\"/etc/x.png\">");
        run(QStringLiteral("UPDATE VOLTAGE SET description = $1 WHERE vlt_id = 4"), {markup});
        clickText(tableOf(p.voltage()), p.rowOf(p.voltage(), 1, QStringLiteral("110")));
        press(p.voltage(), "editButton");
        CaddClassUVlForm *e = p.voltageEditor();
        auto *description = e->findChild<QTextEdit *>(QStringLiteral("description"));
        // With rich text accepted, formatting could still come in by pasting, even if the field
        // was filled as plain text.
        QVERIFY(!description->acceptRichText());
        QCOMPARE(description->toPlainText(), markup);
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT description FROM VOLTAGE WHERE vlt_id = 4")), markup);
        KALIMAR_VERIFY_UI(ui);
    }

    void clearString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // The results fit the removal of each run of exactly two blanks and a plus sign. Here
        // three blanks lose two, which leaves "a b"; four leave two; a single blank before the
        // plus is no match, so that text stays.
        QTest::newRow("three blanks and a plus") << "a   +b" << "a b";
        QTest::newRow("four blanks and a plus") << "a    +b" << "a  b";
        QTest::newRow("one blank and a plus") << "a +b" << "a +b";
        QTest::newRow("two runs") << "a  +  +b" << "ab";
        QTest::newRow("tabs") << "\ta\tb\t" << "ab";
        QTest::newRow("line breaks") << "a\r\nb\nc\r" << "abc";
        QTest::newRow("only tabs and line breaks") << "\t\n\r\n\t" << "";
        // Blanks at the ends are kept, so the cleaning does not trim. Tabs, carriage returns and
        // line feeds are removed wherever they stand.
        QTest::newRow("blanks kept") << "  a  " << "  a  ";
        QTest::newRow("a plus sign alone") << "+" << "+";
    }

    void clearString()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // clearString is a method of the editor window, so even this check of a plain text
        // function needs a running program and its database.
        QCOMPARE(p.voltageEditor()->clearString(text), cleaned);
    }

    // Lines and archived calculations would go with a class: such a class
    // stays, and the walk ends there.
    void voltageDeleteRefusesAClassInUse()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.voltage()));
        QTableWidget *t = tableOf(p.voltage());
        // The class in use stands between two free ones. 150 goes, 220 is refused, and 750 stays
        // although it is ticked, which shows that the walk stops at the refusal. The wind speed
        // list differs: it goes on after a refused row.
        for (const char *name : {"150", "220", "750"})
            clickBox(t, p.rowOf(p.voltage(), 1, QLatin1String(name)));
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Невозможно удалить класс напряжения. Он используется линиями или расчетами архива."));
        press(p.voltage(), "deleteButton");
        QCOMPARE(columnTexts(t, 1), (QStringList{"0.4", "6", "10", "35", "110", "220", "330", "500", "750", "1150"}));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.classUVlForm")).last(), QStringLiteral("INFO Удаление записи с id:11"));
        p.conf()->loadLINE();
        // The lines are read again from the database, so the count shows that none was removed
        // along with a class.
        QCOMPARE(p.conf()->lineList.size(), 4);
        KALIMAR_VERIFY_UI(ui);
    }

    // --- temperature coefficients --------------------------------------

    void betaListShowsTheValuesAsStored()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.beta()));
        QTableWidget *t = tableOf(p.beta());
        QCOMPARE(p.beta()->size(), QSize(700, 350));
        QCOMPARE(headers(t), (QStringList{"", "Значение"}));
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 50);
        // The values are texts with a decimal comma and are shown untouched. Turning them into
        // numbers and back could change the comma or the digits.
        QCOMPARE(rows(t), (QStringList{"0,006", "0,00403", "0,00396", "0,0036"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // The stored class list ticks its classes; a save that changes no tick
    // keeps it as stored, one that does writes the ticked ids in ascending
    // order (the ids of classes gone dropped).
    void betaEditTicksItsClassesAndSavesThemInOrder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("toggled");
        QTest::addColumn<QString>("saved");
        // Row r of the class table stands for class id r + 1. The stored "4;2" ticks rows 3 and 1;
        // clicking row 0 adds id 1, and the save writes "1;2;4".
        QTest::newRow("shipped 4;2") << "4;2" << QList<int>{1, 3} << 0 << "1;2;4";
        // Only 2 names a known class, so only row 1 is ticked. Clicking row 2 adds id 3 and the
        // list is written anew as "2;3", without the empty part, the x and the 77.
        QTest::newRow("a class gone, an empty and a wrong part") << "2;;x;77" << QList<int>{1} << 2 << "2;3";
        // All rows start ticked, so the click on row 0 takes id 1 away. This covers removal, where
        // the other rows cover adding.
        QTest::newRow("every class") << "5;4;3;2;1" << QList<int>{0, 1, 2, 3, 4} << 0 << "2;3;4;5";
    }

    void betaEditTicksItsClassesAndSavesThemInOrder()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, ticked);
        QFETCH(int, toggled);
        QFETCH(QString, saved);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("UPDATE beta_table SET name = $1 WHERE id = 1"), {stored});
        QVERIFY(p.open(p.beta()));
        clickText(tableOf(p.beta()), 0);
        press(p.beta(), "editButton");
        CaddBetaForm *e = p.betaEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить выбранный коэффициент"));
        QCOMPARE(field(e, "val")->text(), QStringLiteral("0,006"));
        QTableWidget *classes = tableOf(e);
        QCOMPARE(columnTexts(classes, 1),
                 (QStringList{"Фазный провод алюминиевый", "Фазный провод сталеалюминиевый", "Фазный провод медный",
                              "Трос", "Фазные провод стальной"}));
        // The local ticked from QFETCH hides the helper of the same name, hence the qualified
        // call.
        QCOMPARE(CatalogueUser::ticked(classes), ticked);
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // A save without a changed tick must return the stored text exactly, including its order
        // and its odd parts. For "2;;x;77" this means that opening and saving alone does not tidy
        // the list.
        QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || val FROM beta_table WHERE id = 1")), stored + "|0,006");

        clickText(tableOf(p.beta()), 0);
        press(p.beta(), "editButton");
        // The table pointer from the first opening is still good, because the editor is shown
        // again and not rebuilt. Its ticks were set afresh from the row when Edit was pressed.
        clickBox(classes, toggled);
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || val FROM beta_table WHERE id = 1")), saved + "|0,006");
        KALIMAR_VERIFY_UI(ui);
    }

    // Wire types and cables name their coefficient by id: a coefficient
    // one of them uses stays, and the refusal names them, the users' own
    // first, ten in all and the rest counted; one nothing uses goes.
    void betaDeleteRefusesACoefficientInUse_data()
    {
        QTest::addColumn<QString>("value"); // the row ticked
        QTest::addColumn<QString>("told");  // empty: deleted
        // Nine of the fourteen shipped cables, in text order, which is why 100 stands before 50.
        // Together with the one user type they fill the ten names the message may hold.
        const QString shippedCables = QStringLiteral(
            "Трос «ГТК-100»\nТрос «ГТК-50»\nТрос «ГТК-70»\nТрос «ОКГТ-С-100»\nТрос «ОКГТ-С-150»\n"
            "Трос «ОКГТ-С-75»\nТрос «ОКГТ-Ц-100»\nТрос «ОКГТ-Ц-35»\nТрос «ОКГТ-Ц-50»");
        QTest::newRow("used by a shipped type")
            << "0,0036"
            << "Невозможно удалить температурный коэффициент «0,0036»: его используют типы проводов и тросов (1).\n"
               "Тип провода «АЖС-70/39»";
        QTest::newRow("used by a user type")
            << "0,0041"
            << "Невозможно удалить температурный коэффициент «0,0041»: его используют типы проводов и тросов (1).\n"
               "Свой тип провода «АС-125/20 свой»";
        QTest::newRow("used by a user cable")
            << "0,0061"
            << "Невозможно удалить температурный коэффициент «0,0061»: его используют типы проводов и тросов (1).\n"
               "Свой трос «ТК-50 своя»";
        // The fourteen shipped cables and the user type of a long name, which
        // is quoted cut short.
        QTest::newRow("used by shipped cables and a user type")
            << "0,006"
            << QStringLiteral("Невозможно удалить температурный коэффициент «0,006»: его используют типы проводов и "
                              "тросов (15).\nСвой тип провода «%1…»\n")
                       .arg(QString(40, QChar(0x0428)))
                   + shippedCables + QStringLiteral("\n… и ещё типов проводов и тросов: 5");
        QTest::newRow("unused") << "0,004" << "";
    }

    void betaDeleteRefusesACoefficientInUse()
    {
        QFETCH(QString, value);
        QFETCH(QString, told);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // A coefficient each for a user phase wire and a user cable (mark ТК
        // of the cables), one unused; a user phase wire of a long name under
        // the coefficient of the shipped cables.
        run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (5, '1;2', '0,0041'), (6, '4', '0,0061'), "
                           "(7, '3', '0,004')"));
        // Column b holds the id of the coefficient. The three rows point at 5 (0,0041), 6 (0,0061)
        // and 1 (0,006, shared with the shipped cables), while the coefficient with id 7 is left
        // without a user.
        run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                           "maxTempInLongTime) VALUES ('АС-125/20 свой', 5, 125, 20, 340, 160, 1.55, 0.24, 5, 0.57, 90), "
                           "('ТК-50 своя', 14, 0, 50, 0, 389, 0.92, 3.2, 6, 0, 250), "
                           "($1, 5, 125, 20, 340, 160, 1.55, 0.24, 1, 0.57, 90)"),
            {QString(256, QChar(0x0428))});
        // Joins id and coefficient of all types, shipped and user, into one text, so that a single
        // comparison shows whether any reference was changed or any type removed. The user ids are
        // shifted by 1000 to keep them apart from equal ids in the shipped table.
        const QString types = QStringLiteral("SELECT string_agg(t_w_id || ':' || b, ';' ORDER BY t_w_id) FROM "
                                             "(SELECT t_w_id, b FROM TYPEWIRES UNION ALL "
                                             "SELECT t_w_id + 1000, b FROM TYPEWIRES_USER) t");
        const QString typesBefore = scalar(types);
        QVERIFY(p.open(p.beta()));
        QTableWidget *t = tableOf(p.beta());
        const QStringList before = rows(t);
        // Clicking the text also ticks the row, so no separate click on the box is needed before
        // the delete. The list has one text column, so the row text is the value itself.
        clickText(t, before.indexOf(value));
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        // The error box is expected only where a user of the coefficient exists; the question
        // comes first in both cases, so the check for use runs after the answer.
        if (!told.isEmpty())
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), told);
        press(p.beta(), "deleteButton");
        QStringList after = before;
        if (told.isEmpty())
            after.removeOne(value);
        QCOMPARE(rows(t), after);
        // The same expected list serves the window and the table. That works because the window
        // lists the coefficients in id order.
        QCOMPARE(column(QStringLiteral("SELECT val FROM beta_table ORDER BY id")), after);
        // The types keep their coefficients.
        QCOMPARE(scalar(types), typesBefore);
        KALIMAR_VERIFY_UI(ui);
    }

    // The list stays the one the window read while another window reads
    // the coefficients again (as the wire-type and cable windows do) after
    // another engineer added or deleted one before the row picked: the row
    // still stands for the coefficient it shows, for «Изменить» and for a
    // delete.
    void betaRowsStandForTheCoefficientsShown_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("left"); // the ids of 900–903 after the delete
        // With 900 added, the reloaded coefficients have 901 at index 5, where the window shows
        // 902. Going by the index would open 0,0041 and delete 901; the right outcome leaves 900,
        // 901 and 903.
        QTest::newRow("one added before it")
            << "INSERT INTO beta_table (id, name, val) VALUES (900, '3', '0,0040')" << "900,901,903";
        // The shift goes the other way here: with 901 gone, index 5 of the reloaded coefficients
        // is 903. The delete must still take 902, so 903 alone is left.
        QTest::newRow("one deleted before it") << "DELETE FROM beta_table WHERE id = 901" << "903";
    }
    void betaRowsStandForTheCoefficientsShown()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, left);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (901, '3', '0,0041'), (902, '3', '0,0042'), "
                           "(903, '3', '0,0043')"));
        QVERIFY(p.open(p.beta()));
        QTableWidget *t = tableOf(p.beta());
        const int row = rows(t).indexOf(QStringLiteral("0,0042"));
        // Four shipped coefficients take rows 0 to 3 and 901 takes row 4, so 902 is at row 5. Both
        // data rows rely on this position.
        QCOMPARE(row, 5);
        run(elsewhere);
        // Reloads the shared coefficients without touching the window, so that from here on the
        // visible rows and the program's list no longer match by index.
        p.conf()->loadBeta_table();

        clickText(t, row);
        press(p.beta(), "editButton");
        QVERIFY(p.betaEditor()->isVisible());
        QCOMPARE(field(p.betaEditor(), "val")->text(), QStringLiteral("0,0042"));
        press(p.betaEditor(), "pushButton_2");

        // Cancelling the editor leaves the tick set by the click, and the delete below works on
        // that same row without another click.
        QCOMPARE(CatalogueUser::ticked(t), QList<int>{row});
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        press(p.beta(), "deleteButton");
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM beta_table WHERE id >= 900")),
                 left);
        KALIMAR_VERIFY_UI(ui);
    }

    // Nothing of these two windows is logged, whatever the setting says.
    void betaAddKeepsTheCommaAndLogsNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        // Whatever was logged while the program started is removed, so the count of 0 at the end
        // speaks for the beta windows alone.
        run(QStringLiteral("DELETE FROM Log"));
        QVERIFY(p.open(p.beta()));
        press(p.beta(), "addButton");
        CaddBetaForm *e = p.betaEditor();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новый коэффициент"));
        QCOMPARE(e->size(), QSize(500, 350));
        QCOMPARE(e->findChild<QLabel *>(QStringLiteral("label_2"))->text(),
                 QStringLiteral("Соответсвует следующим классам проводов:"));
        QVERIFY(field(e, "val")->text().isEmpty());
        QTableWidget *classes = tableOf(e);
        QVERIFY(CatalogueUser::ticked(classes).isEmpty());

        // The value alone, then a class alone: the warning each time.
        field(e, "val")->setText(QStringLiteral("0,0041"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(e, "pushButton");
        // Ticked in descending order on purpose: rows 2 and 0 are ids 3 and 1, and the saved text
        // must still be "1;3".
        clickBox(classes, 2);
        clickBox(classes, 0);
        field(e, "val")->clear();
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        // The ticks are not set again after the warning. The save succeeds with them, which shows
        // that a refused save keeps what was already chosen.
        field(e, "val")->setText(QStringLiteral("0,0041"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || val FROM beta_table WHERE id > 4")),
                 QStringLiteral("1;3|0,0041"));
        QCOMPARE(rows(tableOf(p.beta())).last(), QStringLiteral("0,0041"));

        // The new coefficient has the highest id, so it is the fifth row, after the four shipped
        // ones. Nothing uses it, so it goes after the question alone.
        clickText(tableOf(p.beta()), 4);
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        press(p.beta(), "deleteButton");
        QCOMPARE(tableOf(p.beta())->rowCount(), 4);
        press(p.beta(), "closeButton");
        // Checked last, after adding, deleting and closing, so that one count covers all of these
        // actions.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Log")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }
};

// Supplies main with a QApplication, which the widget tests need. The moc output is included after
// it because the class with Q_OBJECT is declared in a source file and not in a header; without
// that include its meta-object code would be missing at link time.
QTEST_MAIN(TestClimateCatalogues)
#include "test_climatecatalogues.moc"
