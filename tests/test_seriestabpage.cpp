/*
 * Drives the wire heating study page of the main window through its real widgets: types inputs,
 * presses its buttons, then reads back the curves, the two result tables, the table window and the
 * exported workbook. Each test builds its own logged-in program with a database it may alter,
 * shows the page, chooses a wire and calculates, in that order, because showing the page reloads
 * the wire list and resets the choice. Message boxes and file dialogs are scripted beforehand
 * through CRecordingUi and checked afterwards. Expected numbers come from the seed rows of the
 * database and from the texts the fields start with.
 */
#include "reports/cseriestabpage.h"
#include "reports/csourcedata.h"
#include "tests/support/formtexts.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"
#include "tests/support/xlsxreadback.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <qcustomplot.h>

namespace {

const QString kPlots[] = {QStringLiteral("zedGraphControl1"), QStringLiteral("zedGraphControl2"),
                          QStringLiteral("zedGraphControl3"), QStringLiteral("zedGraphControl4"),
                          QStringLiteral("zedGraphControl5")};
// First row of the wind table and the column titles the table window shows. The window takes this
// row as its header, so its body is compared with the tables from index 1 on.
const QStringList kHeader = {QStringLiteral("Темп.воздуха"), QStringLiteral("Ск.ветра"),
                             QStringLiteral("Iмакс.доп."), QStringLiteral("I,А(%)"), QStringLiteral("Tмд,мин")};

// The running program plus short access to the widgets of page 4. Widgets are found by object
// name, so the names in the form are part of what these tests hold fixed.
struct Program : LoggedInProgram
{
    // Hands the base a default-constructed tUser, so no test here rests on particular user data.
    Program() : LoggedInProgram(tUser()) {}

    CseriesTabPage *page() const { return w->seriesTabPage; }
    // Searches all descendants of the page for this type and object name, and gives null when
    // nothing matches. The table window is not looked up here; see sourceTable().
    template <class T> T *child(const QString &name) const { return page()->findChild<T *>(name); }
    // By number: 1 air temperature, 2 wind speed, 3 wind angle, 4 current step, 5 air temperature
    // step, 6 span length, 7 initial stress, 8 wind speed step. The numbers do not follow the
    // order on the page.
    QLineEdit *field(int n) const { return child<QLineEdit>(QStringLiteral("textBox%1").arg(n)); }
    QComboBox *wires() const { return child<QComboBox>(QStringLiteral("comboBox1")); }
    // By number: 4 calculates, 5 saves to a file, 6 opens the temperature table, 7 opens the wind
    // table.
    QPushButton *button(int n) const { return child<QPushButton>(QStringLiteral("button%1").arg(n)); }
    // By number: 1 wire temperature, 2 the single curve, 3 sag, 4 the curves by air temperature, 5
    // the curves by wind speed.
    QCustomPlot *plot(int n) const { return child<QCustomPlot>(QStringLiteral("zedGraphControl%1").arg(n)); }

    // Page 4 as its page button shows it.
    void showPage() const
    {
        // The main window has to be shown first, since a widget in a hidden window never counts as
        // visible. Passing through page 1 makes page 4 appear anew, which reloads the wire list
        // and puts the choice back to its first entry.
        w->show();
        w->SetControl(1);
        w->SetControl(4);
    }
    bool chooseWire(const QString &name) const
    {
        // An unknown name gives index -1, which clears the selection. The current text is then
        // empty and the result false, so a wire absent from the list is noticed here and not later
        // as wrong numbers.
        wires()->setCurrentIndex(wires()->findText(name, Qt::MatchExactly));
        return wires()->currentText() == name;
    }
    // click() runs the page's handler before it returns, so the results can be read on the next
    // line. On a disabled button it does nothing.
    void calculate() const { button(4)->click(); }
    // Page 4 shown, the wire chosen and "Рассчитать" pressed.
    bool calculateOn(const QString &wire) const
    {
        // Must come before the choice: showing the page selects the first wire again and would
        // undo it.
        showPage();
        if (!chooseWire(wire))
            return false;
        calculate();
        return true;
    }

    // The table sits in the separate sourceData window, so it is searched for there and not under
    // the page.
    QTableWidget *sourceTable() const { return w->sourceData->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    QList<QStringList> shownRows() const
    {
        // Reads the body of the table window as texts, without its header. A cell that has no item
        // reads "(none)", which keeps it apart from the cells of a separator row, which hold one
        // blank.
        QList<QStringList> rows;
        QTableWidget *t = sourceTable();
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columnCount(); ++c)
                row << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("(none)"));
            rows << row;
        }
        return rows;
    }
};

QStringList legendOf(QCustomPlot *plot)
{
    // Takes the graph names in drawing order whether or not the legend is shown, so legend
    // visibility needs a check of its own.
    QStringList names;
    for (int i = 0; i < plot->graphCount(); ++i)
        names << plot->graph(i)->name();
    return names;
}

QStringList coloursOf(QCustomPlot *plot)
{
    // QColor::name() gives lower-case "#rrggbb", so the expected colours are written in that form.
    QStringList colours;
    for (int i = 0; i < plot->graphCount(); ++i)
        colours << plot->graph(i)->pen().color().name();
    return colours;
}

// Column c of the rows between the header and each blank separator row.
QStringList column(const QList<QStringList> &table, int c)
{
    // Starts at 1 to pass over the header. With two members of two levels, a first column of
    // title, -5, -5, blank, -3, -3, blank gives -5, -5, -3, -3. A row too short for column c adds
    // an empty text and so fails the comparison.
    QStringList out;
    for (int i = 1; i < table.size(); ++i)
        if (table[i].value(c) != QLatin1String(" "))
            out << table[i].value(c);
    return out;
}

// Repeats each value in a run and does not cycle through the list: {"2", "3"} taken twice gives 2,
// 2, 3, 3. This is the order of the tables, where all levels of one member precede the next
// member.
QStringList repeated(const QStringList &values, int times)
{
    QStringList out;
    for (const QString &v : values)
        for (int i = 0; i < times; ++i)
            out << v;
    return out;
}

} // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. No state passes from one test to the next through this class.
class TestSeriesTabPage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test and each data row, also when a failed check has left the
    // test early, so it does not depend on the test reaching its end.
    void cleanup() { LoggedInProgram::hideAll(); }

    // Checks the page straight after login, before it is shown or anything is calculated, so the
    // texts compared here are the ones the form itself brings.
    void layoutHoldsItsTextsAndStartsEmpty()
    {
        Program p;
        QVERIFY(p.ok());
        CseriesTabPage *page = p.page();
        QCOMPARE(page->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(page->styleSheet(), QStringLiteral("font-size: 15px;"));

        // place | label | object | initial text
        const QList<QStringList> fields = {
            {"groupBox", "Тип провода:", "comboBox1", ""},
            {"groupBox", "Темп. воздуха °C:", "textBox1", "-5"},
            {"groupBox", "Скорость ветра м/c:", "textBox2", "2"},
            {"groupBox", "Угол атаки ветра:", "textBox3", "90"},
            {"groupBox2", "Длина пролета, м:", "textBox6", "250"},
            {"groupBox2", "Исх. мех. напряжение \nв проводе кг/мм²:", "textBox7", "5,50"},
            {"groupBox3", "Приращение тока, А:", "textBox4", "10"},
            {"groupBox3", "Количество шагов с\nприращением тока:", "spinBox", "10"},
            {"groupBox3", "Приращение t воздуха:", "textBox5", "2"},
            {"groupBox3", "Приращение v ветра:", "textBox8", "1"},
        };
        for (const QStringList &f : fields) {
            // Checked before use because a renamed object gives null; the message then names the
            // missing widget.
            QWidget *input = p.child<QWidget>(f[2]);
            QVERIFY2(input, qPrintable(f[2]));
            QCOMPARE(FormTexts::placeOf(input), f[0]);
            // Typed fields narrow; the wire names get the rest of the row.
            if (f[2] != QLatin1String("comboBox1"))
                QVERIFY2(input->maximumWidth() <= 100, qPrintable(f[2]));
            // The label stands left of its field in the same row.
            auto *grid = qobject_cast<QGridLayout *>(input->parentWidget()->layout());
            QVERIFY(grid);
            int row, col, rs, cs;
            // Finds the cell of the input, then takes the label from column 0 of that same row. A
            // label moved to another row fails here even if its text is still right.
            grid->getItemPosition(grid->indexOf(input), &row, &col, &rs, &cs);
            auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
            QVERIFY2(label && col == 1, qPrintable(f[2]));
            QCOMPARE(label->text(), f[1]);
            QCOMPARE(label->minimumWidth(), 175);
            QCOMPARE(label->maximumWidth(), 175);
            // Only line edits are compared with the fourth entry. The wire list is still empty,
            // and the spin box value is checked on its own below.
            if (auto *edit = qobject_cast<QLineEdit *>(input))
                QCOMPARE(edit->text(), f[3]);
        }
        const QStringList titles = {"Исходные данные", "Стрела провеса", "Построение графика"};
        for (int i = 0; i < 3; ++i) {
            // The first group box has no number in its name: i = 0 gives "groupBox", 1 gives
            // "groupBox2" and 2 gives "groupBox3".
            auto *box = p.child<QGroupBox>(i ? QStringLiteral("groupBox%1").arg(i + 1) : QStringLiteral("groupBox"));
            QCOMPARE(box->title(), titles[i]);
            QCOMPARE(box->maximumWidth(), 310);
        }
        auto *spin = p.child<QSpinBox>(QStringLiteral("spinBox"));
        QCOMPARE(spin->minimum(), 4);
        QCOMPARE(spin->maximum(), 100);
        QCOMPARE(spin->value(), 10);

        // Buttons: text, and whether usable before the first calculation.
        const QList<QPair<int, QString>> buttons = {{6, "Данные по\nтемпературе"},
                                                    {4, "Рассчитать"},
                                                    {7, "Данные по\nветру"},
                                                    {5, "Сохранить\nв файл"}};
        for (const auto &b : buttons) {
            QPushButton *button = p.button(b.first);
            QCOMPARE(FormTexts::placeOf(button), QStringLiteral("groupBox3"));
            QCOMPARE(button->text(), b.second);
            // Only the calculate button is usable at first. The other three show or save results
            // that do not exist yet.
            QCOMPARE(button->isEnabled(), b.first == 4);
            QVERIFY(button->minimumWidth() >= 100 && button->minimumHeight() >= 45);
        }

        auto *tabs = p.child<QTabWidget>(QStringLiteral("tabWidget"));
        auto *tabs2 = p.child<QTabWidget>(QStringLiteral("tabWidget_2"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs2->currentIndex(), 0);
        QVERIFY(tabs->minimumWidth() >= 700 && tabs2->minimumWidth() >= 700);
        const QList<QPair<QTabWidget *, QString>> plotTabs = {{tabs, "Температура провода"},
                                                              {tabs, "Стрела провеса"},
                                                              {tabs2, "Одна кривая"},
                                                              {tabs2, "Кривые по температуре воздуха"},
                                                              {tabs2, "Кривые по скорости ветра"}};
        // Plot number for each entry of plotTabs. The numbers do not run with the tabs: the first
        // tab widget holds plots 1 and 3, the second 2, 4 and 5.
        const int plotOfTab[] = {1, 3, 2, 4, 5};
        for (int i = 0; i < 5; ++i) {
            QCustomPlot *plot = p.plot(plotOfTab[i]);
            QVERIFY(plot);
            QTabWidget *owner = plotTabs[i].first;
            // The tab's page is the widget around the plot, not the plot itself, so the index is
            // looked up through the parent.
            const int index = owner->indexOf(plot->parentWidget());
            QVERIFY2(index >= 0, qPrintable(plot->objectName()));
            QCOMPARE(owner->tabText(index), plotTabs[i].second);

            // One empty graph, the legend hidden in a row of its own above
            // the axes, fonts of 11 points.
            QCOMPARE(plot->graphCount(), 1);
            QCOMPARE(plot->graph(0)->dataCount(), 0);
            QVERIFY(!plot->legend->visible());
            auto *legendRow = qobject_cast<QCPLayoutGrid *>(plot->plotLayout()->element(0, 0));
            QVERIFY(legendRow);
            // Both sides of QCOMPARE must have the same type, hence the cast of the legend to the
            // layout element class.
            QCOMPARE(legendRow->element(0, 0), static_cast<QCPLayoutElement *>(plot->legend));
            QCOMPARE(legendRow->margins(), QMargins(5, 0, 5, 5));
            QCOMPARE(plot->plotLayout()->element(1, 0), static_cast<QCPLayoutElement *>(plot->axisRect()));
            // A stretch factor close to zero leaves the legend row at the height it needs and
            // gives the rest of the plot to the axes.
            QVERIFY(plot->plotLayout()->rowStretchFactors().at(0) < 0.001);
            QCOMPARE(plot->legend->fillOrder(), QCPLegend::foColumnsFirst);
            QCOMPARE(plot->legend->font().pointSize(), 11);
            QCOMPARE(plot->xAxis->tickLabelFont().pointSize(), 11);
            QCOMPARE(plot->yAxis->labelFont().pointSize(), 11);
            QCOMPARE(plot->xAxis->labelFont().family(), QApplication::font().family());
        }
        QVERIFY(page->windTable.isEmpty() && page->temperatureTable.isEmpty());

        // The table window.
        CSourceData *table = p.w->sourceData;
        // The blank at the end belongs to the title being compared.
        QCOMPARE(table->windowTitle(), QStringLiteral("Исходные данные "));
        QCOMPARE(table->size(), QSize(608, 352));
        QTableWidget *grid = p.sourceTable();
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->gridStyle(), Qt::SolidLine);
        QCOMPARE(grid->textElideMode(), Qt::ElideNone);
        QVERIFY(grid->verticalHeader()->isHidden());
        QCOMPARE(grid->styleSheet(), QStringLiteral("QHeaderView::section {\n  font-size: 15px;\n\tbackground-color: "
                                                    "rgb(220, 220, 220);\n}"));
        auto *close = table->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
        QCOMPARE(close->text(), QStringLiteral("Закрыть"));
        // The window blocks the rest of the program while it is open, so the page cannot be
        // recalculated by the user under a table still on show.
        QVERIFY(table->isWindow() && table->windowModality() == Qt::ApplicationModal);
    }

    // Each row gives the keys pressed and the text that must remain. A refused character is
    // dropped and the typing goes on: in "1,2.3" the point is a second separator, so 1,23 stays.
    void fieldsTakeDigitsOneSeparatorAndALeadingMinus_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("negative with comma") << "-5,5" << "-5,5";
        QTest::newRow("point") << "12.25" << "12.25";
        QTest::newRow("letters") << "1a2" << "12";
        QTest::newRow("second separator") << "1,2.3" << "1,23";
        QTest::newRow("minus inside") << "5-1" << "51";
        QTest::newRow("two minus") << "--3" << "-3";
        QTest::newRow("blank") << "2 0" << "20";
    }
    // Runs the same keys through all eight fields, so a field that lacks the rule shows up. The
    // program is built anew for each row.
    void fieldsTakeDigitsOneSeparatorAndALeadingMinus()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Program p;
        QVERIFY(p.ok());
        for (int n = 1; n <= 8; ++n) {
            QLineEdit *edit = p.field(n);
            edit->clear();
            // Key events are needed here. setText() does not pass through the field's validator
            // and would store any text as given.
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), kept);
        }
    }

    // The list is read again each time page 4 appears, so wire types edited on other pages turn up
    // without a restart, at the price of losing the earlier choice.
    void everyShowListsTheWireTypesAndChoosesTheFirst()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QStringList before =
            TestDb::column(QStringLiteral("SELECT name FROM TYPEWIRES ORDER BY name, t_w_id"));
        // Guards the test itself: index 5 used below must exist, and two empty lists would compare
        // as equal.
        QVERIFY(before.size() > 10);
        p.showPage();
        QVERIFY(p.page()->isVisible());
        QStringList listed;
        for (int i = 0; i < p.wires()->count(); ++i)
            listed << p.wires()->itemText(i);
        QCOMPARE(listed, before);
        QCOMPARE(p.wires()->currentIndex(), 0);
        // An entry other than the first, so that the return to index 0 can be seen later.
        p.wires()->setCurrentIndex(5);

        // Edited elsewhere meanwhile: a shipped type that sorts first and a
        // user type, which goes after every shipped one.
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                                   "maxTempInLongTime) VALUES (9001, '0-новый', 5, 1, 1, 1, 1, 1, 1, 2, 0, 90)"));
        TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                   "VALUES ('АА-свой', 5, 1, 1, 1, 1, 1, 1, 2)"));
        // Leaving for page 1 must change nothing, hence index 5 is still there. The reload belongs
        // to the arrival on page 4.
        p.w->SetControl(1);
        QCOMPARE(p.wires()->currentIndex(), 5);
        p.w->SetControl(4);
        QCOMPARE(p.wires()->count(), before.size() + 2);
        QCOMPARE(p.wires()->currentIndex(), 0);
        QCOMPARE(p.wires()->currentText(), QStringLiteral("0-новый"));
        // With n types before, the list now has n + 2 entries and the user type stands at the last
        // index, n + 1. Its name would not be last if both kinds were sorted together with
        // "0-новый" first.
        QCOMPARE(p.wires()->itemText(before.size() + 1), QStringLiteral("АА-свой"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Follows one wire from its database row and the typed fields into the map the study works on,
    // then breaks its temperature coefficient in two ways and mends it again.
    void parametersComeFromTheChosenWireAndTheFields()
    {
        Program p;
        QVERIFY(p.ok());
        p.showPage();
        QVERIFY(p.chooseWire(QStringLiteral("АС-300/48")));
        QMap<QString, double> values;
        QVERIFY(p.page()->GetParameters(&values));
        // The seed row of АС-300/48 and the page's initial texts; its
        // coefficient row 2 holds "0,00403".
        const QMap<QString, double> expected = {
            {"mAl", 812}, {"mSt", 374}, {"sAl", 300}, {"sSt", 48},  {"dPr", 2.41}, {"r20", 0.099},
            {"Lpr", 250}, {"Tv", -5},   {"v", 2},     {"AngV", 90}, {"dI", 10},    {"dP1", 2},
            {"dP2", 1},   {"tmax", 60}, {"Mt", 10},   {"sigmn", 5.5}, {"b", 0.00403}};
        // QMap returns its keys sorted, so this compares the set of names regardless of the order
        // in which they were filled in. A name added to or dropped from the map fails here.
        QCOMPARE(values.keys(), expected.keys());
        // The fuzzy comparison allows for rounding when decimals are read. It is of no use against
        // 0, and none of the expected values is 0.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(qFuzzyCompare(values.value(it.key()), it.value()), qPrintable(it.key()));

        // A decimal comma reads as a point; the spin box gives its value.
        p.field(1)->setText(QStringLiteral("-5,5"));
        p.field(6)->setText(QStringLiteral("250,5"));
        p.child<QSpinBox>(QStringLiteral("spinBox"))->setValue(37);
        QVERIFY(p.page()->GetParameters(&values));
        QCOMPARE(values.value(QStringLiteral("Tv")), -5.5);
        QCOMPARE(values.value(QStringLiteral("Lpr")), 250.5);
        QCOMPARE(values.value(QStringLiteral("Mt")), 37.0);

        // A coefficient id without a row, or a row whose value is no
        // number: the study would read 0 in its place. It is refused, told,
        // and the values stay as they were.
        CRecordingUi ui;
        // The page still holds the wire as it was listed, so this change takes effect only after
        // the page is shown again, and the wire must then be chosen once more.
        TestDb::run(QStringLiteral("UPDATE TYPEWIRES SET b = 77 WHERE name = 'АС-300/48'"));
        p.w->SetControl(1);
        p.w->SetControl(4);
        QVERIFY(p.chooseWire(QStringLiteral("АС-300/48")));
        // A copy to compare with after both refusals: a refused call must not leave the map half
        // filled.
        const QMap<QString, double> before = values;
        const QString told = QStringLiteral("Кривые не рассчитаны: у провода «АС-300/48» нет температурного "
                                            "коэффициента (%1). Выберите своему типу провода коэффициент в "
                                            "справочнике «Типы проводов» или «Типы тросов» либо другой провод.");
        // The box opens inside the next call, so the expected text is announced before it.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     told.arg(QStringLiteral("коэффициента 77 нет в справочнике")));
        QVERIFY(!p.page()->GetParameters(&values));
        // No new showing of the page is needed this time: the coefficient row is looked up during
        // GetParameters, and the next call already reports the bad value in place of the missing
        // row.
        TestDb::run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (77, '2', '0,00x')"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     told.arg(QStringLiteral("коэффициент 77 «0,00x» не число")));
        QVERIFY(!p.page()->GetParameters(&values));
        QCOMPARE(values, before);
        KALIMAR_VERIFY_UI(ui);
        TestDb::run(QStringLiteral("UPDATE beta_table SET val = '0,005' WHERE id = 77"));
        QVERIFY(p.page()->GetParameters(&values));
        QCOMPARE(values.value(QStringLiteral("b")), 0.005);
        // The map is refilled, not extended: it still has the 17 names listed above.
        QCOMPARE(values.size(), 17);
    }

    // Every typed field of the page is read by one rule: a text that is no
    // number (empty, a lone "-" or separator) or a value the quantity
    // cannot have is refused with the field's name, the field in focus, and
    // no curve is computed. Such texts once ran as 0.
    void typedFieldsAreReadBeforeTheCurves_data()
    {
        // Each row replaces the text of one field. With words set, that warning must appear and
        // nothing is computed; with words empty, the study runs and the map must hold value under
        // key.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: computed
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        using namespace RefusalWords;
        const QString wind = QStringLiteral("Скорость ветра м/c");
        const QString span = QStringLiteral("Длина пролета, м");
        const QString step = QStringLiteral("Приращение тока, А");
        // Texts the validator lets through as a user types them.
        const QString stress = QStringLiteral("Исх. мех. напряжение в проводе кг/мм²");
        QTest::newRow("wind emptied") << 2 << "" << noNumber(wind) << "" << 0.0;
        QTest::newRow("temperature «-»") << 1 << "-" << noNumber("Темп. воздуха °C") << "" << 0.0;
        QTest::newRow("span emptied") << 6 << "" << noNumber(span) << "" << 0.0;
        QTest::newRow("current step «.»") << 4 << "." << noNumber(step) << "" << 0.0;
        QTest::newRow("angle «,»") << 3 << "," << noNumber("Угол атаки ветра") << "" << 0.0;
        QTest::newRow("stress «-»") << 7 << "-" << noNumber(stress) << "" << 0.0;
        QTest::newRow("temperature step emptied") << 5 << "" << noNumber("Приращение t воздуха") << "" << 0.0;
        QTest::newRow("wind step «-,»") << 8 << "-," << noNumber("Приращение v ветра") << "" << 0.0;
        // The limits differ by quantity. Wind speed may be 0 but not negative; span, current step
        // and stress must be above 0; air temperature and its step may be negative, as the
        // computed rows below show.
        QTest::newRow("wind -3") << 2 << "-3" << belowZero(wind) << "" << 0.0;
        QTest::newRow("span 0") << 6 << "0" << notAboveZero(span) << "" << 0.0;
        QTest::newRow("span -3") << 6 << "-3" << notAboveZero(span) << "" << 0.0;
        QTest::newRow("current step -3") << 4 << "-3" << notAboveZero(step) << "" << 0.0;
        QTest::newRow("stress 0") << 7 << "0" << notAboveZero(stress) << "" << 0.0;
        QTest::newRow("calm") << 2 << "0" << "" << "v" << 0.0;
        QTest::newRow("wind 6,5") << 2 << "6,5" << "" << "v" << 6.5;
        QTest::newRow("temperature -3") << 1 << "-3" << "" << "Tv" << -3.0;
        QTest::newRow("temperature step -3") << 5 << "-3" << "" << "dP1" << -3.0;
        QTest::newRow("span 6,5") << 6 << "6,5" << "" << "Lpr" << 6.5;
    }
    void typedFieldsAreReadBeforeTheCurves()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(QString, key);
        QFETCH(double, value);
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.showPage();
        QVERIFY(p.chooseWire(QStringLiteral("АС-120/19")));
        // Typed as a user types, through the fields' validator.
        p.field(field)->selectAll();
        // Deleting the selected text and then typing keeps to what a user can do. For the emptied
        // rows no key follows and the field stays empty.
        p.field(field)->del();
        QTest::keyClicks(p.field(field), text);
        // Makes sure the validator let the whole text through; otherwise the row would be testing
        // some other input.
        QCOMPARE(p.field(field)->text(), text);
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.calculate();
        KALIMAR_VERIFY_UI(ui);
        const bool computed = words.isEmpty();
        // An empty table together with a disabled save button is the sign that nothing was
        // computed.
        QCOMPARE(p.page()->windTable.isEmpty(), !computed);
        QCOMPARE(p.button(5)->isEnabled(), computed);
        if (!computed) {
            // focusWidget() gives the child of the page that last asked for focus, so this holds
            // even when the test window is not the active one.
            QCOMPARE(p.page()->focusWidget(), p.field(field));
            return;
        }
        QMap<QString, double> values;
        QVERIFY(p.page()->GetParameters(&values));
        // 99 stands for a missing key. The calm row expects 0, which the map's usual default of 0
        // would match by accident.
        QCOMPARE(values.value(key, 99), value);
    }

    // Other windows refill the configuration's shared wire list with the
    // phase wires only; the page keeps computing the wire it lists.
    void anotherWindowRefillingTheWireListChangesNothing()
    {
        Program p;
        QVERIFY(p.ok());
        p.showPage();
        QVERIFY(p.chooseWire(QStringLiteral("ГТК-70")));
        // The place in the page's list, remembered to show that the same place in the refilled
        // list belongs to another wire.
        const int index = p.wires()->currentIndex();
        p.conf()->loadTYPEWIRE_Only();
        // The index remains valid and points at a different wire, so code that looked the wire up
        // by index in the shared list would compute the wrong one without any error.
        QVERIFY(index < p.conf()->typewireList.size());
        QVERIFY(p.conf()->typewireList.at(index).name != QStringLiteral("ГТК-70"));

        QMap<QString, double> values;
        QVERIFY(p.page()->GetParameters(&values));
        // The steel cable ГТК-70 of the seed, coefficient row 1 "0,006".
        QCOMPARE(values.value(QStringLiteral("mAl"), -1), 0.0);
        QCOMPARE(values.value(QStringLiteral("mSt")), 485.0);
        QCOMPARE(values.value(QStringLiteral("sSt")), 72.9);
        QCOMPARE(values.value(QStringLiteral("dPr")), 1.11);
        QCOMPARE(values.value(QStringLiteral("r20")), 1.184);
        QCOMPARE(values.value(QStringLiteral("b")), 0.006);

        // The study itself: the same tables as with the list left alone,
        // not those of the wire the refilled list holds at that place.
        const QString phaseWire = p.conf()->typewireList.at(index).name;
        p.calculate();
        const QList<QStringList> refilled = p.page()->windTable;
        p.conf()->loadTYPEWIRE();
        p.calculate();
        QCOMPARE(p.page()->windTable, refilled);
        QVERIFY(p.chooseWire(phaseWire));
        p.calculate();
        // Shows that the equality above means something: the wire that stood at that index gives
        // other tables, so a mix-up would have been seen.
        QVERIFY(p.page()->windTable != refilled);
    }

    void withoutWireTypesCalculateDoesNothing()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        // Must precede showPage(), which fills the list. CASCADE also empties the tables that
        // refer to these two.
        TestDb::run(QStringLiteral("TRUNCATE TYPEWIRES, TYPEWIRES_USER CASCADE"));
        p.showPage();
        QCOMPARE(p.wires()->count(), 0);
        QMap<QString, double> values;
        QVERIFY(!p.page()->GetParameters(&values));
        p.calculate();
        QVERIFY(!p.button(5)->isEnabled() && !p.button(6)->isEnabled() && !p.button(7)->isEnabled());
        QVERIFY(p.page()->windTable.isEmpty() && p.page()->temperatureTable.isEmpty());
        for (int n = 1; n <= 5; ++n) {
            // One graph is what each plot starts with, so this together with the hidden legend
            // means that no curve was drawn.
            QCOMPARE(p.plot(n)->graphCount(), 1);
            QVERIFY(!p.plot(n)->legend->visible());
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // Each row gives first values and steps with the four labels expected for either family. The
    // first label keeps the typed text with the comma turned into a point, the others are
    // computed: 1,50 with a step of 0,25 gives 1.50, then 1.75, 2 and 2.25.
    void familiesAreLabelledFromTheTypedValues_data()
    {
        QTest::addColumn<QString>("tv");
        QTest::addColumn<QString>("dP1");
        QTest::addColumn<QString>("v");
        QTest::addColumn<QString>("dP2");
        QTest::addColumn<QStringList>("air");
        QTest::addColumn<QStringList>("wind");
        QTest::addColumn<double>("tvValue");
        QTest::newRow("initial") << "-5" << "2" << "2" << "1"
                                 << QStringList{"Tв=-5 °С", "Tв=-3 °С", "Tв=-1 °С", "Tв=1 °С"}
                                 << QStringList{"v=2 м/c", "v=3 м/c", "v=4 м/c", "v=5 м/c"} << -5.0;
        QTest::newRow("decimal comma") << "-5,5" << "2" << "1,50" << "0,25"
                                       << QStringList{"Tв=-5.5 °С", "Tв=-3.5 °С", "Tв=-1.5 °С", "Tв=0.5 °С"}
                                       << QStringList{"v=1.50 м/c", "v=1.75 м/c", "v=2 м/c", "v=2.25 м/c"}
                                       << -5.5;
        // A step of 0 is accepted and still gives four members, all with the same value. Only the
        // first label shows how it was typed, "3." against "3".
        QTest::newRow("point and zero step") << "0.0" << "0" << "3." << "0"
                                             << QStringList{"Tв=0.0 °С", "Tв=0 °С", "Tв=0 °С", "Tв=0 °С"}
                                             << QStringList{"v=3. м/c", "v=3 м/c", "v=3 м/c", "v=3 м/c"} << 0.0;
    }
    void familiesAreLabelledFromTheTypedValues()
    {
        QFETCH(QString, tv);
        QFETCH(QString, dP1);
        QFETCH(QString, v);
        QFETCH(QString, dP2);
        QFETCH(QStringList, air);
        QFETCH(QStringList, wind);
        QFETCH(double, tvValue);
        Program p;
        QVERIFY(p.ok());
        p.showPage();
        QVERIFY(p.chooseWire(QStringLiteral("АС-120/19")));
        // setText() goes past the validator, which is enough here since the typing rules have a
        // test of their own.
        p.field(1)->setText(tv);
        p.field(5)->setText(dP1);
        p.field(2)->setText(v);
        p.field(8)->setText(dP2);
        p.calculate();

        QMap<QString, double> values;
        QVERIFY(p.page()->GetParameters(&values));
        // The 99 keeps a missing key apart from the row that expects 0.
        QCOMPARE(values.value(QStringLiteral("Tv"), 99), tvValue);
        QCOMPARE(legendOf(p.plot(4)), air);
        QCOMPARE(legendOf(p.plot(5)), wind);
        // The single curve is the first member of the wind family, so it carries that member's
        // label.
        QCOMPARE(legendOf(p.plot(2)), QStringList{wind.first()});
        const QString red = QStringLiteral("#ff0000"), green = QStringLiteral("#00ff00"),
                      blue = QStringLiteral("#0000ff"), black = QStringLiteral("#000000");
        QCOMPARE(coloursOf(p.plot(4)), (QStringList{red, green, blue, black}));
        QCOMPARE(coloursOf(p.plot(5)), (QStringList{red, green, blue, black}));
        QCOMPARE(coloursOf(p.plot(2)), QStringList{red});
    }

    // Checks tables and plots after one calculation, then again after a second one with other
    // inputs, to show that results are replaced and do not pile up.
    void calculationFillsEveryPlotAndReplacesTheLast()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        QVERIFY(p.calculateOn(QStringLiteral("АС-120/19")));
        QVERIFY(p.button(5)->isEnabled() && p.button(6)->isEnabled() && p.button(7)->isEnabled());
        CseriesTabPage *page = p.page();

        // Header, 10 levels and a blank row per member.
        QCOMPARE(page->windTable.size(), 45);
        QCOMPARE(page->temperatureTable.size(), 45);
        QCOMPARE(page->windTable.first(), kHeader);
        QCOMPARE(page->windTable.at(11), repeated({" "}, 5));
        // Each table varies one quantity and holds the other: the wind table stays at -5 °C while
        // the wind goes from 2 to 5, the temperature table stays at 2 m/s while the air goes from
        // -5 to 1.
        QCOMPARE(column(page->windTable, 0), repeated({"-5"}, 40));
        QCOMPARE(column(page->windTable, 1), repeated({"2", "3", "4", "5"}, 10));
        QCOMPARE(column(page->temperatureTable, 0), repeated({"-5", "-3", "-1", "1"}, 10));
        QCOMPARE(column(page->temperatureTable, 1), repeated({"2"}, 40));

        // Temperature: the line of the permissible temperature and the four
        // levels; sag: the four levels.
        QCustomPlot *temperature = p.plot(1);
        const QStringList levels = legendOf(p.plot(3));
        QCOMPARE(levels.size(), 4);
        for (const QString &name : levels)
            QVERIFY2(QRegularExpression(QStringLiteral("^I = \\d+ %$")).match(name).hasMatch(), qPrintable(name));
        QCOMPARE(legendOf(temperature), QStringList{QStringLiteral("Тмд=90 °C")} + levels);
        // The same four levels are coloured differently in the two plots: the second level is
        // #800000 here and #00ff00 in the sag plot, so colours cannot be carried over from one to
        // the other.
        QCOMPARE(coloursOf(temperature), (QStringList{"#000000", "#ff0000", "#800000", "#00ff00", "#0000ff"}));
        QCOMPARE(coloursOf(p.plot(3)), (QStringList{"#ff0000", "#00ff00", "#000000", "#0000ff"}));
        bool found = false;
        const QCPRange line = temperature->graph(0)->getValueRange(found);
        // Equal lower and upper values mean a flat line at 90, the temperature its label names.
        // getValueRange() sets found to false for a graph without data.
        QVERIFY(found && line.lower == 90.0 && line.upper == 90.0);
        for (int i = 1; i < 5; ++i)
            QVERIFY(temperature->graph(i)->dataCount() > 100);

        // Axis labels, legends shown, axes over all the curves.
        const QList<QStringList> labels = {{"Время, мин", "Температура провода, °С"},
                                           {"Ток, %", "Время достижения Тмд, мин"},
                                           {"Время, мин", "Стрела провеса, м"},
                                           {"Ток, %", "Время достижения Тмд, мин"},
                                           {"Ток, %", "Время достижения Тмд, мин"}};
        for (int n = 1; n <= 5; ++n) {
            QCustomPlot *plot = p.plot(n);
            QCOMPARE(plot->xAxis->label(), labels[n - 1][0]);
            QCOMPARE(plot->yAxis->label(), labels[n - 1][1]);
            QVERIFY(plot->legend->visible());
            found = false;
            // Looks at the last graph of each plot: both ends of its curve must lie within the
            // visible axis, so the axis was fitted after the curves were filled.
            const QCPRange keys = plot->graph(plot->graphCount() - 1)->getKeyRange(found);
            QVERIFY(found);
            QVERIFY(plot->xAxis->range().contains(keys.lower) && plot->xAxis->range().contains(keys.upper));
        }

        // A second calculation with other inputs replaces everything.
        p.field(1)->setText(QStringLiteral("10"));
        p.field(2)->setText(QStringLiteral("6"));
        // The number of levels follows the spin box, and 4 is its minimum. The tables become 1 + 4
        // × (4 + 1) = 21 rows, 16 of them with values.
        p.child<QSpinBox>(QStringLiteral("spinBox"))->setValue(4);
        p.calculate();
        // The same counts as a single calculation gives. Curves left from the first run would
        // raise them.
        const int graphs[] = {5, 1, 4, 4, 4};
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(p.plot(n)->graphCount(), graphs[n - 1]);
        QCOMPARE(page->windTable.size(), 21);
        QCOMPARE(page->temperatureTable.size(), 21);
        QCOMPARE(column(page->windTable, 0), repeated({"10"}, 16));
        QCOMPARE(column(page->windTable, 1), repeated({"6", "7", "8", "9"}, 4));
        QCOMPARE(column(page->temperatureTable, 0), repeated({"10", "12", "14", "16"}, 4));
        QCOMPARE(legendOf(p.plot(4)).first(), QStringLiteral("Tв=10 °С"));
        QCOMPARE(legendOf(p.plot(2)), QStringList{QStringLiteral("v=6 м/c")});

        // "Новый расчет" leaves the page as it is.
        p.w->clearAllForm();
        QCOMPARE(page->windTable.size(), 21);
        QCOMPARE(p.plot(1)->graphCount(), 5);
        QCOMPARE(p.field(1)->text(), QStringLiteral("10"));
        QVERIFY(p.button(5)->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // Both buttons open the same window with a different table, so the second half also checks
    // that the first content is gone.
    void tableButtonsShowTheirFamily()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        QVERIFY(p.calculateOn(QStringLiteral("АС-150/24")));
        CseriesTabPage *page = p.page();

        p.button(6)->click();
        QVERIFY(p.w->sourceData->isVisible());
        QTableWidget *table = p.sourceTable();
        QCOMPARE(table->columnCount(), 5);
        // 45 rows less the header. The blank separator rows are shown as rows too.
        QCOMPARE(table->rowCount(), 44);
        QStringList header;
        for (int c = 0; c < 5; ++c)
            header << table->horizontalHeaderItem(c)->text();
        QCOMPARE(header, kHeader);
        QVERIFY(table->horizontalHeader()->isVisible());
        for (int c = 0; c < 5; ++c)
            QCOMPARE(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::Stretch);
        QCOMPARE(p.shownRows(), page->temperatureTable.mid(1));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("-5"));
        // Row 11 of the window is row 12 of the table: rows 0 to 9 are the first member, 10 is its
        // blank row, and the second air temperature begins at 11.
        QCOMPARE(table->item(11, 0)->text(), QStringLiteral("-3"));

        p.w->sourceData->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
        QVERIFY(!p.w->sourceData->isVisible());

        // The window is filled again but keeps its table widget, so the pointer taken above is
        // still good.
        p.button(7)->click();
        QVERIFY(p.w->sourceData->isVisible());
        QCOMPARE(table->rowCount(), 44);
        QCOMPARE(p.shownRows(), page->windTable.mid(1));
        QCOMPARE(table->item(11, 1)->text(), QStringLiteral("3"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Saves the results, then reads the workbook back and compares it cell by cell with the tables
    // in memory and picture by picture with the five plots.
    void exportWritesTablesAndPictures()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        QVERIFY(p.calculateOn(QStringLiteral("АС-150/24")));
        CseriesTabPage *page = p.page();

        const QString path = p.dir.file(QStringLiteral("кривые.xlsx"));
        // The file dialog opens inside the click, so its answer has to be ready beforehand.
        ui.answerFile(path);
        p.button(5)->click();
        KALIMAR_VERIFY_UI(ui);
        // One recorded call means the save dialog and nothing else: a successful export shows no
        // message.
        QCOMPARE(ui.calls.size(), 1);
        QCOMPARE(ui.calls[0].kind, QStringLiteral("save"));
        QCOMPARE(ui.calls[0].title, QStringLiteral("Сохранить разчеты"));
        QCOMPARE(ui.calls[0].text, QStringLiteral("|*.xlsx"));

        QString err;
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        const QStringList pictureSheets = {"Температура провода", "Стрела провеса", "Одна кривая",
                                           "Кривые по температуре провода", "Кривые по скорости ветра"};
        QCOMPARE(book[QStringLiteral("sheets")].toVariant().toStringList(),
                 QStringList({"Данные по температуре", "Данные по ветру"}) + pictureSheets);
        QCOMPARE(book[QStringLiteral("active")].toString(), QStringLiteral("Данные по температуре"));
        const QJsonObject data = book[QStringLiteral("data")].toObject();

        const QList<QPair<QString, const QList<QStringList> *>> tables = {
            {QStringLiteral("Данные по температуре"), &page->temperatureTable},
            {QStringLiteral("Данные по ветру"), &page->windTable}};
        for (const auto &t : tables) {
            const QJsonObject cells = data[t.first].toObject()[QStringLiteral("cells")].toObject();
            int count = 0;
            for (int r = 0; r < t.second->size(); ++r)
                for (int c = 0; c < 5; ++c, ++count) {
                    // Turns zero-based indices into a cell name: r = 12, c = 1 gives B13.
                    const QString ref = QStringLiteral("%1%2").arg(QChar('A' + c)).arg(r + 1);
                    const QJsonObject cell = cells[ref].toObject();
                    // The cells are stored as text, numbers included, so the workbook shows the
                    // same digits as the table window.
                    QVERIFY2(cell[QStringLiteral("type")].toString() == QLatin1String("s"), qPrintable(ref));
                    QCOMPARE(cell[QStringLiteral("value")].toString(), t.second->at(r).at(c));
                }
            // Rows times five, 225 with the initial ten levels. Any cell outside the table would
            // raise the number; the separator rows count as well, since their blanks are written
            // as cells.
            QCOMPARE(cells.size(), count);
            QVERIFY(data[t.first].toObject()[QStringLiteral("images")].toArray().isEmpty());
        }
        // B13 is the wind speed in row 12 of the table, the first row of the second member, hence
        // 3.
        QCOMPARE(data[QStringLiteral("Данные по ветру")].toObject()[QStringLiteral("cells")].toObject()
                     [QStringLiteral("B13")].toObject()[QStringLiteral("value")].toString(),
                 QStringLiteral("3"));
        // Each plot has a sheet of its own with a single picture at the same place and size, and
        // no cells.
        for (const QString &sheet : pictureSheets) {
            const QJsonArray images = data[sheet].toObject()[QStringLiteral("images")].toArray();
            QCOMPARE(images.size(), 1);
            const QJsonObject image = images[0].toObject();
            QCOMPARE(image[QStringLiteral("row")].toInt(), 2);
            QCOMPARE(image[QStringLiteral("column")].toInt(), 2);
            QCOMPARE(image[QStringLiteral("width")].toInt(), 1500);
            QCOMPARE(image[QStringLiteral("height")].toInt(), 400);
            QVERIFY(data[sheet].toObject()[QStringLiteral("cells")].toObject().isEmpty());
        }
    }

    void exportCancelledOrRefused()
    {
        Program p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.showPage();
        // Uses whichever wire is first in the list; the curves do not matter here, only that the
        // save button becomes usable.
        p.calculate();
        // Taken after the calculation, so only files left by the export attempts can make a
        // difference.
        const QStringList before = QDir(p.dir.path()).entryList(QDir::Files);

        // An empty name is what a file dialog returns when it is cancelled. The export must then
        // stop silently, without writing anything.
        ui.answerFile(QString());
        p.button(5)->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), before);

        // A folder that is not there: told, nothing left behind.
        const QString path = p.dir.file(QStringLiteral("нет/кривые.xlsx"));
        ui.answerFile(path);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка файла"),
                     QStringLiteral("Не удалось записать файл %1: Папка не найдена: %2")
                         .arg(path, p.dir.file(QStringLiteral("нет"))));
        p.button(5)->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), before);
    }
};

// Provides main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSeriesTabPage)
#include "test_seriestabpage.moc"
