/*
 * Drives the catalogues' edit windows through the main window and checks what a typed number does
 * to the database. A map of window descriptions says how to reach a list, its edit window and the
 * stored row; Program logs in, puts the row in, clicks it and opens the edit window. The
 * data-driven test types into one field, saves, and compares the stored cell and, after a refusal,
 * a database snapshot. Two more tests add a wind grade and save a tower with stored zeros. Rows go
 * in before their list is shown, warnings are announced before the save is pressed.
 */
#include "catalogues/caddtypeopory.h"
#include "catalogues/caddtypetransformator.h"
#include "catalogues/caddtypetros.h"
#include "catalogues/caddtypewireform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "network/caddbetaform.h"
#include "network/caddwindspeedform.h"
#include "network/cbetaform.h"
#include "network/cwindspeedform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/manualwords.h"
#include "tests/support/recordingui.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace CatalogueUser;
using TestDb::run;
using TestDb::scalar;

namespace {

// An edit window of a catalogue, opened with «Изменить» on one row.
struct Window
{
    // SQL run before the list is shown, so that the row is there when the list fills. Empty where
    // the row has to be in the database already.
    QStringList setup;
    // Functions of the main window instead of pointers: windows() is called before a Program, and
    // with it a MainWindow, exists.
    std::function<QWidget *(MainWindow &)> list, editor;
    // The list's cell that picks the row: its column and text.
    int column = 1;
    // Compared with the whole cell, so a longer name that starts the same is not picked; of two
    // equal cells the upper one is.
    QString text;
    // The row's table and condition, to read a column back.
    QString table, where;
};

// The keys are the names the data rows give in their window column. An unknown key would yield a
// default Window whose list function is empty, and calling that throws std::bad_function_call.
QMap<QString, Window> windows()
{
    QMap<QString, Window> all;

    // The text picks the row to click while the condition picks the row to read back, so both must
    // name the same one. The name stands in column 2 of this list, not in the default 1.
    Window wind;
    wind.list = [](MainWindow &w) { return w.windSpeedForm; };
    wind.editor = [](MainWindow &w) { return w.windSpeedForm->addWindSpeedForm; };
    wind.column = 2;
    wind.text = QStringLiteral("Сильный ветер");
    wind.table = QStringLiteral("WINDSPEED");
    wind.where = QStringLiteral("w_s_id = 11");
    all[QStringLiteral("wind speed")] = wind;

    Window beta;
    beta.list = [](MainWindow &w) { return w.betaForm; };
    beta.editor = [](MainWindow &w) { return w.betaForm->addBetaForm; };
    beta.text = QStringLiteral("0,00403");
    beta.table = QStringLiteral("beta_table");
    beta.where = QStringLiteral("id = 2");
    all[QStringLiteral("temperature coefficient")] = beta;

    // OVERRIDING SYSTEM VALUE lets the insert set the identity column itself; with t_w_id fixed at
    // 1 the condition below can name the row.
    Window wire;
    wire.setup = QStringList{QStringLiteral(
        "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime) "
        "OVERRIDING SYSTEM VALUE VALUES (1, 'АС-70/11 моя', 5, 70, 11, 190, 86, 1.14, 0.428, 4, 0.38, 90)")};
    wire.list = [](MainWindow &w) { return w.typeWireForm; };
    wire.editor = [](MainWindow &w) { return w.typeWireForm->addTypeWireForm; };
    wire.text = QStringLiteral("АС-70/11 моя");
    wire.table = QStringLiteral("TYPEWIRES_USER");
    wire.where = QStringLiteral("t_w_id = 1");
    all[QStringLiteral("wire type")] = wire;

    // A cable takes two inserts: its type row, then its impedance table under the same t_w_id. I,
    // X and R are lists split by semicolons and go together by position, so the tenth entries say
    // 1.04 and 3.4 at a current of 200.
    Window cable;
    cable.setup = QStringList{
        QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                       "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                       "(2, 'С-50 свой', 14, 0, 50, 0, 389, 0.92, 3.2, 1, 0, 250)"),
        QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (2, '20;40;60;80;100;120;140;160;180;200', "
                       "'0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;1.04', "
                       "'3.2;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4')")};
    cable.list = [](MainWindow &w) { return w.typeTrosForm; };
    cable.editor = [](MainWindow &w) { return w.typeTrosForm->addTypeTros; };
    cable.column = 0;
    cable.text = QStringLiteral("С-50 свой");
    cable.table = QStringLiteral("TYPEWIRES_USER");
    cable.where = QStringLiteral("t_w_id = 2");
    all[QStringLiteral("ground-wire cable")] = cable;

    Window tower;
    tower.list = [](MainWindow &w) { return w.typeOpory; };
    tower.editor = [](MainWindow &w) { return w.typeOpory->addTypeOpory; };
    tower.text = QStringLiteral("П110-1");
    tower.table = QStringLiteral("opory");
    tower.where = QStringLiteral("id = 1");
    all[QStringLiteral("tower type")] = tower;

    Window transformer;
    transformer.list = [](MainWindow &w) { return w.typeTransformator; };
    transformer.editor = [](MainWindow &w) { return w.typeTransformator->addTypeTransformator; };
    transformer.text = QStringLiteral("ТМ-100/35");
    transformer.table = QStringLiteral("transformator");
    transformer.where = QStringLiteral("id = 1");
    all[QStringLiteral("transformer type")] = transformer;

    return all;
}

const QString kAttention = QStringLiteral("Внимание");
// An emptied field gets this text, which names no field; the test ends its checks early for it.
const QString kFill = QStringLiteral("Все поля должны быть заполнены!");

// The caller adds the bound, if the refusal has one: the words for "Значение" followed by « больше
// 0» are the whole text for a coefficient of 0.
QString noNumber(const QString &name)
{
    return QStringLiteral("В поле \"%1\" должно быть число").arg(name);
}

QString noCount(const QString &name)
{
    return QStringLiteral("В поле \"%1\" должно быть целое число").arg(name);
}

// The user has the rights to create, edit and delete, so the buttons the tests press are there.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    // The window's row put in, its list shown, the row picked with a click
    // on its cell and «Изменить» pressed: whether the edit window is open.
    bool edit(const Window &c)
    {
        for (const QString &sql : c.setup)
            run(sql);
        QWidget *list = c.list(*w);
        list->show();
        if (!QTest::qWaitForWindowExposed(list))
            return false;
        auto *t = list->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        // indexOf gives -1 for a missing text; leaving here keeps item(row, column) from returning
        // null to scrollToItem.
        const int row = columnTexts(t, c.column).indexOf(c.text);
        if (row < 0)
            return false;
        // A row below the visible part has its centre outside the viewport, where a click would
        // miss it.
        t->scrollToItem(t->item(row, c.column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, c.column));
        press(list, "editButton");
        return c.editor(*w)->isVisible();
    }

    // Reads the cell as the server turns it into text, for example SELECT ab::text FROM opory
    // WHERE id = 1, so the tests compare 6.5 as a string and no client rounding comes in between.
    static QString stored(const Window &c, const QString &column)
    {
        return scalar(QStringLiteral("SELECT %1::text FROM %2 WHERE %3").arg(column, c.table, c.where));
    }
};

} // namespace

class TestCatalogueNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, also when a failed check has returned from the test
    // halfway, where a call at the end of the test would be skipped.
    void cleanup() { LoggedInProgram::hideAll(); }

    // A number typed into a catalogue's edit window is read as the number
    // it is before anything is written: a text that is no finite number,
    // one with a unit after it, or a value the quantity cannot have is
    // refused with the field's name, the field takes the focus with its
    // text selected, the window stays open and nothing is written anywhere;
    // a good one is stored as the number read (a decimal comma as a point),
    // a coefficient as typed.
    void aTypedNumberIsReadBeforeAnythingIsWritten_data()
    {
        // An empty words column marks a text that is accepted and then read back as stored. With
        // words given, stored is not looked at.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("stored");
        struct Field
        {
            const char *window, *field, *column;
            QString name;
        };
        // The texts in one field of each window.
        const QList<Field> fields = {
            {"wind speed", "min", "min", "Скорость от (м/с)"},
            {"wire type", "dpr", "dpr", "Диаметр провода, см"},
            {"ground-wire cable", "mst", "mst", "Масса стали, кг/км"},
            {"tower type", "ab", "ab", "Расстояние между проводами фаз A и B, м"},
            {"transformer type", "snom", "snom", "Полная мощность трансформатора, МВА"},
        };
        // Five rows for each of five windows, 25 in all. The coefficient window is left out
        // because a comma stays there: 6,5 would be stored as 6,5 and not as 6.5.
        for (const Field &f : fields) {
            // Fills the first three columns and returns the row, so the caller streams typed,
            // words and stored in that order.
            const auto row = [&f](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2: %3").arg(f.window, f.field, what)))
                       << f.window << f.field << f.column;
            };
            row("unit") << "16 km" << noNumber(f.name) << "";
            row("emptied") << "" << kFill << "";
            // A double ends near 1.8e308, so 1e400 has the form of a number but no finite value.
            row("too large") << "1e400" << noNumber(f.name) << "";
            row("comma") << "6,5" << "" << "6.5";
            // Nine digits: a save that formatted with Qt's default of six would store 12.3457.
            row("every digit") << "12.3456789" << "" << "12.3456789";
        }
        // Appended when the text is a number outside what the field takes; a text that is no
        // number gets the words without a bound.
        const QString above = QStringLiteral(" больше 0"), notBelow = QStringLiteral(" не меньше 0");
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // What each quantity can be.
        row("wind speed: negative speed") << "wind speed" << "min" << "min" << "-3"
                                          << noNumber("Скорость от (м/с)") + notBelow << "";
        row("wind speed: calm") << "wind speed" << "avg" << "avg" << "0" << "" << "0";
        row("wind speed: grade 6,5") << "wind speed" << "ball" << "ball" << "6,5" << noCount("Балл") << "";
        row("wind speed: grade 7") << "wind speed" << "ball" << "ball" << " 7 " << "" << "7";
        row("coefficient: unit") << "temperature coefficient" << "val" << "val" << "0,00403 1/°C"
                                 << noNumber("Значение") << "";
        row("coefficient: negative") << "temperature coefficient" << "val" << "val" << "-0.004"
                                     << noNumber("Значение") + above << "";
        row("coefficient: 0") << "temperature coefficient" << "val" << "val" << "0" << noNumber("Значение") + above << "";
        row("coefficient: comma kept") << "temperature coefficient" << "val" << "val" << " 0,0041 " << "" << "0,0041";
        row("coefficient: point kept") << "temperature coefficient" << "val" << "val" << "0.0041" << "" << "0.0041";
        row("wire type: diameter 0") << "wire type" << "dpr" << "dpr" << "0" << noNumber("Диаметр провода, см") + above
                                     << "";
        row("wire type: negative section") << "wire type" << "Sst" << "Sst" << "-3"
                                           << noNumber("Сечение стали, мм²") + notBelow << "";
        row("wire type: no steel") << "wire type" << "Sst" << "Sst" << "0" << "" << "0";
        row("wire type: resistance 0") << "wire type" << "r20" << "r20" << "0"
                                       << noNumber("Активное сопротивление 20 °С, Ом/км") + above << "";
        row("wire type: temperature below 0") << "wire type" << "maxTempInLongTime" << "maxTempInLongTime" << "-5"
                                              << "" << "-5";
        row("cable: negative mass") << "ground-wire cable" << "mst" << "mst" << "-3"
                                    << noNumber("Масса стали, кг/км") + notBelow << "";
        row("cable: diameter 0") << "ground-wire cable" << "dpr" << "dpr" << "0"
                                 << noNumber("Диаметр троса, см") + above << "";
        // The same column as in the wire window, which takes 0; the cable window asks for more
        // than 0.
        row("cable: steel section 0") << "ground-wire cable" << "Sst" << "Sst" << "0"
                                      << noNumber("Сечение стали, мм²") + above << "";
        row("cable: resistance -3") << "ground-wire cable" << "r20" << "r20" << "-3"
                                    << noNumber("Активное сопротивление 20 °С, Ом/км") + above << "";
        // The field has no column of its own in the type row, so r20 stands in as a cell that must
        // read the same after the refusal.
        row("cable: reactance with a unit")
            << "ground-wire cable" << "X200" << "r20" << "1,04 Ом"
            << noNumber("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км") << "";
        row("cable: reactance 0") << "ground-wire cable" << "X200" << "r20" << "0"
                                  << noNumber("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км") + above
                                  << "";
        row("tower: A-B 0") << "tower type" << "ab" << "ab" << "0"
                            << noNumber("Расстояние между проводами фаз A и B, м") + above << "";
        row("tower: A-B -3") << "tower type" << "ab" << "ab" << "-3"
                             << noNumber("Расстояние между проводами фаз A и B, м") + above << "";
        row("tower: phase on the axis") << "tower type" << "a0" << "a0" << "0" << "" << "0";
        row("tower: negative height") << "tower type" << "hab" << "hab" << "-1"
                                      << noNumber("Расстояние по вертикали между проводами фазы A и B, м") + notBelow
                                      << "";
        // A count refuses a fraction before its bound matters: the text for 1,5 has no bound, the
        // one for 0 below does.
        row("tower: 1,5 circuits") << "tower type" << "cep" << "cep" << "1,5"
                                   << noCount("Количество трёхфазных цепей у данной опоры") << "";
        row("tower: no circuit") << "tower type" << "cep" << "cep" << "0"
                                 << noCount("Количество трёхфазных цепей у данной опоры") + above << "";
        row("tower: two circuits") << "tower type" << "cep" << "cep" << "2" << "" << "2";
        row("transformer: power 0") << "transformer type" << "snom" << "snom" << "0"
                                    << noNumber("Полная мощность трансформатора, МВА") + above << "";
        row("transformer: 1,5 steps") << "transformer type" << "krpn_plus" << "krpn_plus" << "1,5"
                                      << noCount("Количество ступеней переключения коэффициента трансформации (РПН) в "
                                                 "сторону увеличения, шт.")
                                      << "";
        row("transformer: negative losses") << "transformer type" << "pxx" << "pxx" << "-0,5"
                                            << noNumber("Потери холостого хода, кВт") + notBelow << "";
        row("transformer: no middle side") << "transformer type" << "ukz_sn" << "ukz_sn" << "0,0" << "" << "0";
    }

    void aTypedNumberIsReadBeforeAnythingIsWritten()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, words);
        QFETCH(QString, stored);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.edit(c));
        QWidget *e = c.editor(*p.w);
        QLineEdit *line = CatalogueUser::field(e, field);
        QVERIFY(line);
        const QString before = Program::stored(c, column);
        // Taken after edit() has inserted the setup rows, so a difference later can come only from
        // the save.
        const QMap<QString, QStringList> snapshot = TestDb::snapshot();
        line->setText(typed);
        // The box appears while the button press is being handled, so it has to be announced
        // first.
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), kAttention, words);
        press(e, "pushButton");
        KALIMAR_VERIFY_UI(ui);
        if (words.isEmpty()) {
            QVERIFY(!e->isVisible());
            QCOMPARE(Program::stored(c, column), stored);
            return;
        }
        QVERIFY(e->isVisible());
        QCOMPARE(line->text(), typed);
        QCOMPARE(Program::stored(c, column), before);
        const QMap<QString, QStringList> after = TestDb::snapshot();
        // A key missing from the later snapshot yields an empty list and so fails here unless it
        // was empty before.
        for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // This text quotes no field name to cut out below, and an empty field has nothing to
        // select.
        if (words == kFill)
            return;
        QCOMPARE(e->focusWidget(), line);
        QCOMPARE(line->selectedText(), typed);
        // Cuts the text at its double quotes and takes the second piece: В поле "Значение" должно
        // быть число gives Значение.
        const QString name = words.section(QLatin1Char('"'), 1, 1);
        const QString said = ManualWords::unquoted(kAttention, words, name,
                                                   {QStringLiteral("05-catalogues.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A new wind grade typed with decimal commas, which the server refused
    // before, is stored with points.
    void aNewWindGradeTakesDecimalCommas()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.w->windSpeedForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.w->windSpeedForm));
        press(p.w->windSpeedForm, "addButton");
        QWidget *e = p.w->windSpeedForm->addWindSpeedForm;
        const QStringList texts = {"Бриз", "3", "3,4", "5,4", "4,5"};
        const char *names[] = {"name", "ball", "min", "max", "avg"};
        for (int i = 0; i < 5; ++i)
            field(e, names[i])->setText(texts.at(i));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The new key is not known here, so the row is found by its name. concat_ws skips NULLs: a
        // number that was not written would shorten the text, for example to 3|5.4|4.5 without
        // min.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', ball, min, max, avg) FROM WINDSPEED WHERE name = 'Бриз'")),
                 QStringLiteral("3|3.4|5.4|4.5"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Only a field the user changed is read: a stored value no rule would
    // take stays, and the save of another field goes through.
    void aNumberLeftAsStoredIsNotRefused()
    {
        const Window c = windows().value(QStringLiteral("tower type"));
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Has to come before edit(), which fills the window from the database: both zeros would be
        // refused if typed.
        run(QStringLiteral("UPDATE opory SET ab = 0, cep = 0 WHERE id = 1"));
        QVERIFY(p.edit(c));
        QWidget *e = c.editor(*p.w);
        QCOMPARE(field(e, "ab")->text(), QStringLiteral("0"));
        field(e, "bc")->setText(QStringLiteral("6,25"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // cep and ab keep their zeros next to the new bc.
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', cep, ab, bc) FROM opory WHERE id = 1")),
                 QStringLiteral("0|0|6.25"));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestCatalogueNumbers)
#include "test_cataloguenumbers.moc"
