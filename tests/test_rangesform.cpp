/*
 * Drives the ranges list and its edit window with simulated clicks, then checks three things: the
 * text on screen, the message boxes raised and the rows left in the RANGES and Log tables. Each
 * test builds its own Program and checks ok() before touching a window. Changes to the seeded rows
 * are made before the list is shown, or followed by an explicit reload, because the tests read the
 * list as loaded. Expected message boxes are registered before the click that raises them. Most
 * edits go through openRow, type and save, and the result is read back by SQL rather than from the
 * form.
 */
#include "database/cconfigurationform.h"
#include "database/ceditrangesform.h"
#include "database/crangesform.h"
#include "tests/support/formtexts.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Reaches the widgets by object name, so the names used here must match those set in the forms;
// findChild returns null for a name it can't find. The editor is reached through the list.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(settingsRights()) {}

    CrangesForm *list() const { return w->rangesForm; }
    CeditRangesForm *editor() const { return w->rangesForm->editForm(); }
    QTableWidget *table(int n) const
    {
        // Tables are numbered from 1, as the tabs are, while rows and columns count from 0.
        return list()->findChild<QTableWidget *>(QStringLiteral("tableWidget%1").arg(n));
    }
    QLineEdit *edit(const char *name) const { return editor()->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *listButton(const char *name) const { return list()->findChild<QPushButton *>(QLatin1String(name)); }
    QPushButton *editButton(const char *name) const { return editor()->findChild<QPushButton *>(QLatin1String(name)); }

    // Opens the editor on the row of the first tab showing parametr.
    bool openRow(const QString &parametr) const
    {
        // The same button is used for rows of other tabs too, so the tab is chosen before the row
        // and the click.
        list()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(0);
        QTableWidget *t = table(1);
        // A key missing from RANGES leaves a row without items, so the item is tested before its
        // text is read. The search is by the visible name in column 2, not by the key in column 1.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 2) && t->item(r, 2)->text() == parametr) {
                t->setCurrentCell(r, 2);
                QTest::mouseClick(listButton("pushButton"), Qt::LeftButton);
                // The click is handled before mouseClick returns, so visibility can be read at
                // once. The result is false both when no row matches and when the click didn't
                // open the editor; callers wrap it in QVERIFY to catch either.
                return editor()->isVisible();
            }
        return false;
    }
    void type(const QString &def, const QString &min, const QString &max) const
    {
        // setText replaces the whole content, and the texts go in exactly as given, with commas,
        // blanks or letters, so that the form has to parse them itself.
        edit("defaultTextBox")->setText(def);
        edit("minZnachTextBox")->setText(min);
        edit("maxZnachTextBox")->setText(max);
    }
    // A disabled button ignores this click, which is why the test of the edit right calls the slot
    // by name as well.
    void save() const { QTest::mouseClick(editButton("button1"), Qt::LeftButton); }

    // defaultZnach, minZnach, maxZnach, sname, parametr of a RANGES row.
    QStringList stored(int id) const
    {
        // The parts keep a fixed order that callers slice: mid(0, 3) gives the three numbers,
        // mid(3) the key and the visible name. concat_ws leaves NULL columns out, so a NULL would
        // shift the parts after it. Numbers come in the database's own spelling, so a typed 1e3
        // reads back as 1000.
        return TestDb::scalar(QStringLiteral("SELECT concat_ws('|', defaultZnach, minZnach, maxZnach, sname, parametr) "
                                             "FROM RANGES WHERE id = $1"),
                              {QString::number(id)})
            .split(QLatin1Char('|'));
    }
    QStringList logMessages() const
    {
        // Filtering by logger keeps lines from other parts of the program out of the comparison,
        // and sorting by Id makes the order of the lines testable.
        return TestDb::column(QStringLiteral("SELECT Level || ' ' || Message FROM Log "
                                             "WHERE Logger = 'Kalimar.editRangesForm' ORDER BY Id"));
    }
};

QStringList rowTexts(QTableWidget *t, int row)
{
    // A cell without an item gives an empty string, so the result has one entry per column even
    // for an empty row. Hidden columns are included: index 0 is the id, 1 the key, 2 the visible
    // name, 3 to 5 the default, minimum and maximum.
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

} // namespace

class TestRangesForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also when a failed check has made the
    // test return early. The test's local Program is gone by then, so the call is static.
    void cleanup() { LoggedInProgram::hideAll(); }

    void listShowsTheFixedKeys()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.list()->show();
        QCOMPARE(p.list()->windowTitle(), QStringLiteral("Диапазоны"));
        // These counts must equal the lengths of the key lists further down; a key added to a tab
        // changes both.
        const int rows[] = {18, 10, 3, 2};
        for (int t = 1; t <= 4; ++t) {
            QTableWidget *tw = p.table(t);
            QCOMPARE(tw->rowCount(), rows[t - 1]);
            QCOMPARE(tw->columnCount(), 6);
            // The id and the key are hidden from the user but must stay in the table: the tests
            // read both from there.
            QVERIFY(tw->isColumnHidden(0) && tw->isColumnHidden(1));
            QCOMPARE(tw->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(tw->horizontalHeader()->sectionSize(3), 120);
            // With the seeded table each fixed key has its row, so no first cell may be null. This
            // runs ahead of the second loop, which reads the items without testing them.
            for (int r = 0; r < tw->rowCount(); ++r)
                QVERIFY2(tw->item(r, 0), qPrintable(QStringLiteral("tab %1 row %2").arg(t).arg(r)));
        }
        QCOMPARE(FormTexts::tabsOf(p.list()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))),
                 (QStringList{QStringLiteral("tab_1: Главная форма"), QStringLiteral("tab_2: Тип провода"),
                              QStringLiteral("tab_3: Скорость ветра"), QStringLiteral("tab_4: Подстанции и линии")}));
        QCOMPARE(FormTexts::textOf(p.listButton("pushButton")), QStringLiteral("Изменить"));
        QCOMPARE(FormTexts::textOf(p.listButton("pushButton_2")), QStringLiteral("Отменить"));
        // Each tab shows its keys in this order, one row each.
        const QStringList keys[] = {
            {"Vv", "Ang", "Lgu", "Lgu_pr", "bg", "gamma", "T", "xSys1", "xSys2", "rSys1", "rSys2", "uLin1", "uLin2",
             "xReak1", "xReak2", "rZaz1", "rZaz2", "rUd"},
            {"sAl", "sMd", "sSt", "dprAl", "dprMd", "dSt", "mAl", "mSt", "r20Al", "r20Md"},
            {"Vot", "Vdo", "Vsr"},
            {"lenghtLine", "nWires"},
        };
        const QStringList headers = {"id", "sname", QStringLiteral("Параметр"), QStringLiteral("Значение по \nумолчанию"),
                                     QStringLiteral("Минимальное \nзначение"), QStringLiteral("Максимальное \nзначение")};
        for (int t = 1; t <= 4; ++t) {
            QTableWidget *tw = p.table(t);
            QCOMPARE(FormTexts::placeOf(tw), QStringLiteral("tab_%1").arg(t));
            QStringList shown, heads;
            for (int r = 0; r < tw->rowCount(); ++r)
                shown << tw->item(r, 1)->text();
            QCOMPARE(shown, keys[t - 1]);
            for (int c = 0; c < tw->columnCount(); ++c)
                heads << tw->horizontalHeaderItem(c)->text();
            QCOMPARE(heads, headers);
            QVERIFY(!tw->verticalHeader()->isVisible());
            QCOMPARE(tw->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(tw->selectionMode(), QAbstractItemView::SingleSelection);
            QVERIFY(tw->styleSheet().contains(QLatin1String("rgb(220, 220, 220)")));
        }
        // Row 11 is the twelfth key of the first tab, and its id happens to be 11 as well. Most
        // editing tests below use this row and rely on its seeded values 0, 7 and 14.
        QCOMPARE(rowTexts(p.table(1), 11),
                 (QStringList{"11", "uLin1", QStringLiteral("Uлин1, кВ"), "0", "7", "14"}));
        QCOMPARE(rowTexts(p.table(1), 3).mid(1, 2), (QStringList{"Lgu_pr", QStringLiteral("Длина гололедного участка, %")}));
        // A reactor's reactance in Ohm, as page 3 labels it; the second
        // name begins with the Latin X the seed always had.
        QCOMPARE(rowTexts(p.table(1), 13).mid(1, 2), (QStringList{"xReak1", QStringLiteral("Хреак1, Ом")}));
        QCOMPARE(rowTexts(p.table(1), 14).mid(1, 2),
                 (QStringList{"xReak2", QLatin1Char('X') + QStringLiteral("реак2, Ом")}));
        QCOMPARE(rowTexts(p.table(2), 5).mid(1, 1), QStringList{"dSt"});
        QCOMPARE(rowTexts(p.table(4), 1).mid(1, 1), QStringList{"nWires"});
        KALIMAR_VERIFY_UI(ui);
    }

    void missingAndDoubledKeys()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Runs before the list is shown, so the list loads the altered table. The values go in by
        // position: id, key, visible name, default, minimum, maximum. Vot now has two rows and Vdo
        // none.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM RANGES WHERE sname = 'Vdo'; "
                                         "INSERT INTO RANGES VALUES (50, 'Vot', 'Скорость от, новая', 1, 0, 40)")));
        CRecordingUi ui;
        p.list()->show();
        // The later of two rows with one key is the one shown.
        QCOMPARE(rowTexts(p.table(3), 0), (QStringList{"50", "Vot", QStringLiteral("Скорость от, новая"), "1", "0", "40"}));
        // Vdo keeps its place as row 1 with six blank cells, so the joined text is empty.
        QCOMPARE(rowTexts(p.table(3), 1).join(QString()), QString());
        // "Изменить" on the empty row opens nothing.
        p.list()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
        // A cell can be made current even without an item, so the click below does meet a chosen
        // row that has nothing to edit.
        p.table(3)->setCurrentCell(1, 2);
        QTest::mouseClick(p.listButton("pushButton"), Qt::LeftButton);
        QVERIFY(!p.editor()->isVisible());

        // An empty table keeps the fixed number of empty rows.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM RANGES")));
        // The list is already visible, so it is told to read the table again.
        p.list()->LoadContent();
        QCOMPARE(p.table(1)->rowCount(), 18);
        // The cells hold no item at all, rather than an item with empty text.
        QVERIFY(!p.table(1)->item(0, 0));
        KALIMAR_VERIFY_UI(ui);
    }

    void doubleClickOpensTheRow()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.list()->show();
        p.list()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QTableWidget *t = p.table(2);
        // visualRect gives viewport coordinates, so the mouse events below go to the viewport and
        // not to the table itself. The tab is made current first, so that its table is on screen.
        const QRect cell = t->visualRect(t->model()->index(2, 2));
        // An item view takes a double click as such only on the cell that was pressed last, so a
        // plain click on the same cell goes first.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Редактирование диапазона"));
        QStringList labels;
        for (QLabel *l : p.editor()->findChildren<QLabel *>())
            labels << l->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("Параметр:"), QStringLiteral("Значение по умолчанию:"),
                                      QStringLiteral("Минимальное значение:"), QStringLiteral("Максимальное значение:")}));
        QCOMPARE(FormTexts::textOf(p.editButton("button1")), QStringLiteral("Сохранить"));
        QCOMPARE(FormTexts::textOf(p.editButton("button2")), QStringLiteral("Отменить"));
        // The editor carries the id and key of the row it was opened on. Row 2 of the second tab
        // is sSt, stored under id 20.
        QCOMPARE(p.editor()->id, 20);
        QCOMPARE(p.editor()->sname, QStringLiteral("sSt"));
        QCOMPARE(p.edit("parametrTextBox")->text(), QStringLiteral("Сечение стали, мм2"));
        // The visible name is shown for reference only; just the three numbers can be edited.
        QVERIFY(!p.edit("parametrTextBox")->isEnabled());
        QCOMPARE(p.edit("defaultTextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.edit("minZnachTextBox")->text(), QStringLiteral("6"));
        QCOMPARE(p.edit("maxZnachTextBox")->text(), QStringLiteral("366"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The checks run in order; the first that fails is shown and nothing is
    // written. An empty message means the save goes through.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("message");
        // Filled only for rows that save. A refused row leaves it empty, and saveChecks then
        // expects the starting values instead.
        QTest::addColumn<QStringList>("stored");
        const QString empty = QStringLiteral("Все поля должны быть заполнены!");
        const QString order = QStringLiteral("Минимальное значение не может быть больше максимального!");
        const QString equal = QStringLiteral("Минимальное и максимальное значение не могут быть равны!");
        const QString outside = QStringLiteral("Значение по умолчанию не входит в допустимый дипазон");
        const QString number = QStringLiteral("В поле \"%1\" должно быть число");
        // A default of 0 is accepted although it lies below the minimum of 7; the next row shows
        // that 5 with the same bounds is refused.
        QTest::newRow("as seeded") << "0" << "7" << "14" << QString() << QStringList{"0", "7", "14"};
        QTest::newRow("default below") << "5" << "7" << "14" << outside << QStringList();
        // Both bounds belong to the range: 7 and 14 pass for 7 to 14, while 14.5 doesn't.
        QTest::newRow("default at min") << "7" << "7" << "14" << QString() << QStringList{"7", "7", "14"};
        QTest::newRow("default at max") << "14" << "7" << "14" << QString() << QStringList{"14", "7", "14"};
        QTest::newRow("default above") << "14.5" << "7" << "14" << outside << QStringList();
        // Bounds of 0 and 0 are accepted with a default outside them, here 0.00403. Other equal
        // bounds, such as 2 and 2 in the next row, are refused.
        QTest::newRow("zero range") << "0.00403" << "0" << "0" << QString() << QStringList{"0.00403", "0", "0"};
        QTest::newRow("equal bounds") << "0" << "2" << "2" << equal << QStringList();
        // The comma is read as a decimal separator, so this compares 0.5 with 0.1 and reports the
        // order.
        QTest::newRow("commas, reversed") << "0" << "0,5" << "0,1" << order << QStringList();
        QTest::newRow("commas") << "0,2" << "0,1" << "0,5" << QString() << QStringList{"0.2", "0.1", "0.5"};
        // The bounds are reversed too (5 and 1), yet the empty field is what gets reported. A
        // field holding only blanks counts as empty as well.
        QTest::newRow("empty default") << "" << "5" << "1" << empty << QStringList();
        QTest::newRow("blank maximum") << "0" << "1" << "  " << empty << QStringList();
        // The default of 20 is outside the bounds as well, but the order of the bounds is checked
        // first.
        QTest::newRow("order before equality") << "20" << "5" << "1" << order << QStringList();
        QTest::newRow("text") << "abc" << "1" << "2" << number.arg("Значение по умолчанию") << QStringList();
        // Unreadable text must not pass as 0, or x and 0 would look like the accepted pair of zero
        // bounds.
        QTest::newRow("text as zero range") << "0" << "x" << "0" << number.arg("Минимальное значение") << QStringList();
        QTest::newRow("not a number") << "0" << "nan" << "1" << number.arg("Минимальное значение") << QStringList();
        QTest::newRow("infinite") << "0" << "1" << "inf" << number.arg("Максимальное значение") << QStringList();
        QTest::newRow("unit") << "0" << "7 кВ" << "14" << number.arg("Минимальное значение") << QStringList();
        // 1e400 is beyond the largest double, about 1.8e308, and is reported like a text that is
        // no number.
        QTest::newRow("too large") << "0" << "7" << "1e400" << number.arg("Максимальное значение") << QStringList();
        // All nine decimals must survive the save, and a negative bound and an exponent are
        // accepted: 5.123456789 lies between -2.5 and 1000.
        QTest::newRow("more digits") << "5.123456789" << "-2,5" << "1e3" << QString()
                                     << QStringList{"5.123456789", "-2.5", "1000"};
    }
    void saveChecks()
    {
        QFETCH(QString, def);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The starting values 1, 1 and 20 differ from each stored result in the table, so a save
        // that wrote nothing can't pass as a success, not even for the row that types the seeded
        // numbers.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE RANGES SET defaultZnach = 1, minZnach = 1, maxZnach = 20 WHERE id = 11")));
        CRecordingUi ui;
        p.list()->show();
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        p.type(def, min, max);
        // A text that is no number is told naming its field, which takes
        // the focus; the range checks are errors.
        const bool typed = message.startsWith(QStringLiteral("В поле"));
        if (typed)
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), message);
        else if (!message.isEmpty())
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), message);
        p.save();
        if (typed) {
            // The field is told from the wording of the message, so the three field names in
            // saveChecks_data must keep these words; what matches neither is the maximum.
            const QLineEdit *named = message.contains(QStringLiteral("умолчанию")) ? p.edit("defaultTextBox")
                                     : message.contains(QStringLiteral("Минимальное")) ? p.edit("minZnachTextBox")
                                                                                          : p.edit("maxZnachTextBox");
            // focusWidget() on the window gives the child that last took the focus in it, so the
            // check doesn't depend on the window being active.
            QCOMPARE(p.editor()->focusWidget(), named);
        }
        const QStringList row = p.stored(11).mid(0, 3);
        if (message.isEmpty()) {
            QVERIFY(!p.editor()->isVisible());
            QCOMPARE(row, stored);
        } else {
            QVERIFY(p.editor()->isVisible());
            // After a refusal the window stays open with the typed text untouched, so that it can
            // be corrected.
            QCOMPARE(p.edit("defaultTextBox")->text(), def);
            QCOMPARE(row, (QStringList{"1", "1", "20"}));
        }
        // Whether saved or refused, the key and the visible name of the row stay as they were.
        QCOMPARE(p.stored(11).mid(3), (QStringList{"uLin1", QStringLiteral("Uлин1, кВ")}));
        KALIMAR_VERIFY_UI(ui);
    }

    void savedRangeTakesEffectAtOnce()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.list()->show();
        QVERIFY(p.openRow(QStringLiteral("Удельный вес гололеда, грамм/см3")));
        p.type(QStringLiteral("0,5"), QStringLiteral("0,1"), QStringLiteral("2"));
        p.save();
        // The list shows the new row and the next check in any form uses it.
        QCOMPARE(rowTexts(p.table(1), 5).mid(3), (QStringList{"0.5", "0.1", "2"}));
        QLineEdit field;
        // 1.2 lies inside the new range of 0.1 to 2, so the field turns black and no box is
        // raised.
        p.w->configurationForm->checkValueInRanges(QStringLiteral("gamma"), 1.2, &field);
        QCOMPARE(field.styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
        QCOMPARE(p.w->configurationForm->GetValueInRanges(QStringLiteral("gamma"), QStringLiteral("def")), 0.5);
        // Registered only now, because the check of 1.2 above must stay silent; 0.05 is below the
        // new minimum of 0.1.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 0.1 до 2"));
        p.w->configurationForm->checkValueInRanges(QStringLiteral("gamma"), 0.05, &field);
        KALIMAR_VERIFY_UI(ui);
    }

    void savingLogsTheChange()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        QVERIFY(p.w->configuration->log);
        // Empties the log after login, so that only lines written by the save are left to compare.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM Log")));
        CRecordingUi ui;
        p.list()->show();
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        p.type(QStringLiteral("7,5"), QStringLiteral("7"), QStringLiteral("14"));
        p.save();
        // Minimum and maximum typed as they were are not written, nor told.
        QCOMPARE(p.logMessages(),
                 (QStringList{QStringLiteral("INFO Изменение диапазона. Параметр:Uлин1, кВ Значение по умолчанию:7.5"),
                              QStringLiteral("INFO Данные изменены")}));

        // With the setting off nothing is logged.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM Log")));
        p.w->configuration->log = false;
        // The successful save closed the editor, so it has to be opened again.
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        p.save();
        QVERIFY(p.logMessages().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void refusedUpdateIsReportedAndNotLoggedAsDone()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // PostgreSQL checks the existing rows when a constraint is added, so the limit must lie
        // above each stored maximum. The 5000 typed below passes the form's own checks, and the
        // refusal comes from the database alone.
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE RANGES ADD CONSTRAINT ranges_limit CHECK (maxZnach < 4000); "
                                         "DELETE FROM Log")));
        CRecordingUi ui;
        // The text of the box comes from the database and isn't known word for word, so no exact
        // box is expected; the recorded boxes are examined one by one after the save.
        ui.setLenient(QMessageBox::Ok);
        p.list()->show();
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        p.type(QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("5000"));
        p.save();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes()[0].text.contains(QLatin1String("ranges_limit")), qPrintable(ui.boxes()[0].text));
        QVERIFY(p.editor()->isVisible());
        // The default and minimum were typed as stored and the maximum was refused, so the row
        // must still read as seeded.
        QCOMPARE(p.stored(11).mid(0, 3), (QStringList{"0", "7", "14"}));
        QVERIFY(!p.logMessages().join(QLatin1Char('\n')).contains(QStringLiteral("Данные изменены")));
    }

    // The list shows six digits; the edit window the stored value whole, and
    // a save that changed another value writes only that one.
    void moreThanSixDigitsAreShownWholeAndKept()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        QVERIFY(p.db.exec(QStringLiteral("UPDATE RANGES SET maxZnach = 14.1234567 WHERE id = 11")));
        CRecordingUi ui;
        p.list()->show();
        // Six significant digits turn 14.1234567 into 14.1235. Were the editor filled from this
        // cell, a save could write the rounded value back.
        QCOMPARE(rowTexts(p.table(1), 11).at(5), QStringLiteral("14.1235"));
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        QCOMPARE(p.edit("maxZnachTextBox")->text(), QStringLiteral("14.1234567"));
        // Only the default is set, without type(), so the maximum keeps the text that the editor
        // loaded.
        p.edit("defaultTextBox")->setText(QStringLiteral("7,5"));
        p.save();
        QCOMPARE(p.stored(11).mid(0, 3), (QStringList{"7.5", "7", "14.1234567"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void cancelWritesNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.list()->show();
        QVERIFY(p.openRow(QStringLiteral("Uлин1, кВ")));
        // These values would pass the checks, 9 being between 8 and 10, so it is the cancel button
        // that keeps them from being written.
        p.type(QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("10"));
        QTest::mouseClick(p.editButton("button2"), Qt::LeftButton);
        QVERIFY(!p.editor()->isVisible());
        QCOMPARE(p.stored(11).mid(0, 3), (QStringList{"0", "7", "14"}));
        QTest::mouseClick(p.listButton("pushButton_2"), Qt::LeftButton);
        QVERIFY(!p.list()->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void editingNeedsTheEditRight()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The right is withdrawn before either window is shown, since the state of their buttons
        // is checked right after showing them.
        User.IsSysEdit = 0;
        CRecordingUi ui;
        p.list()->show();
        QCOMPARE(p.table(1)->rowCount(), 18); // reading is allowed
        QVERIFY(!p.listButton("pushButton")->isEnabled());
        p.table(1)->setCurrentCell(11, 2);
        // Calls the slot by name, past the disabled button, to show that a double click is refused
        // as well. The name and argument type must match the slot's declaration.
        QMetaObject::invokeMethod(p.list(), "on_tableWidget1_itemDoubleClicked", Q_ARG(QTableWidgetItem *, p.table(1)->item(11, 2)));
        // The id is set by hand because the list refuses to open the editor; with a real row and
        // acceptable values, only the missing right stands in the way of the write.
        QVERIFY(!p.editor()->isVisible());
        // Even an editor left open cannot write.
        p.editor()->id = 11;
        p.editor()->show();
        QVERIFY(!p.editButton("button1")->isEnabled());
        p.type(QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("10"));
        // The disabled button would swallow a click, so the slot is run directly to test its own
        // check of the right.
        QMetaObject::invokeMethod(p.editor(), "on_button1_clicked");
        QCOMPARE(p.stored(11).mid(0, 3), (QStringList{"0", "7", "14"}));
        KALIMAR_VERIFY_UI(ui);
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestRangesForm)
#include "test_rangesform.moc"
