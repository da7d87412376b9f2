/*
 * Puts a catalogue row into a test database, opens its edit window as a user would and compares
 * the row read back as one line of text with the line expected. The cases are the Window entries
 * built by windows(); the data functions pass on only an entry's name, and the test looks the
 * entry up again. Program carries the steps, which build on one another: start or pick, then edit,
 * type and save. Another engineer is played by plain SQL run between two of those steps, so the
 * place of a run() call decides what the open list or window can know. A message box is announced
 * to CRecordingUi before the step that raises it.
 */
#include "catalogues/caddclasswireform.h"
#include "catalogues/caddmarkwiresform.h"
#include "catalogues/caddtypeopory.h"
#include "catalogues/caddtypetransformator.h"
#include "catalogues/caddtypetros.h"
#include "catalogues/caddtypewireform.h"
#include "catalogues/cclasswireform.h"
#include "catalogues/cmarkwiresform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "network/caddbetaform.h"
#include "network/caddclassuvlform.h"
#include "network/caddnomdoc.h"
#include "network/caddwindspeedform.h"
#include "network/cbetaform.h"
#include "network/cclassuvlform.h"
#include "network/cnormdoc.h"
#include "network/cwindspeedform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/manualwords.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace CatalogueUser;
using TestDb::run;
using TestDb::scalar;

namespace {

// Compared word for word with the warning box and also looked up in two manual pages, so a new
// wording has to be changed in the program, the manual and here together.
const QString kGone = QStringLiteral("Запись уже удалена другим пользователем.");

// One edit window of a catalogue, on a row whose stored values an edit
// window could change without being asked: more digits than six, NULLs, a
// seeded value of full precision, quotes, a user type's own name, a cable's
// typed impedance table.
struct Window
{
    // The row, put in by SQL (none: a shipped row as seeded).
    QStringList setup;
    // Functions of the main window rather than widget pointers, because the entries are built
    // apart from any Program and each test has a main window of its own. The impedance grid entry
    // has a null editor, so grid has to be tested before editor is called.
    std::function<QWidget *(MainWindow &)> list, editor;
    // The list's cell that picks the row: its table, column and text.
    const char *table = "tableWidget";
    // Counted from 0. The text is matched against the whole cell and the first match is taken, so
    // it has to be unique in that column, at least above the wanted row.
    int column = 1;
    QString text;
    // A field of the edit window and what it shows of the stored row.
    QString field, shown;
    // The row read back with SQL, every column as text (NULL as <NULL>).
    QString row;
    // Another engineer's change of the row while the list is open: a field
    // it changes and what that field then shows; the row after an untouched
    // save.
    QString elsewhere, elsewhereField, elsewhereShown, afterElsewhere;
    // A field the user types into, with another engineer's change of
    // another column after the window opened: the row after the save.
    QString typedField, typedText, meanwhile, afterTyped;
    // The other engineer's delete of the row.
    QStringList remove;
    // The impedance grid of the cables window: no edit window, the typed
    // field is a cell "row,column".
    bool grid = false;
    // What the save of the typed field logs, "LEVEL|logger|message" (none
    // for a window that logs no save).
    QStringList logged;
};

// The rows a catalogue edit window's logger writes, "LEVEL|logger|message":
// each message at level INFO, or at the level it starts with ("DEBUG …").
QStringList formLog(const QString &form, const QStringList &messages)
{
    // With the form addClassUVlForm, the message "DEBUG Очистка" becomes
    // "DEBUG|Kalimar.handbook.addClassUVlForm|Очистка", while "Данные изменены" becomes
    // "INFO|Kalimar.handbook.addClassUVlForm|Данные изменены".
    QStringList out;
    for (const QString &m : messages) {
        // The prefix only marks the level here; mid(6) below drops its six characters, the space
        // included, so the marker and that number have to change together.
        const bool debug = m.startsWith(QLatin1String("DEBUG "));
        out << (debug ? QStringLiteral("DEBUG|") : QStringLiteral("INFO|")) + QStringLiteral("Kalimar.handbook.") + form
                   + QLatin1Char('|') + (debug ? m.mid(6) : m);
    }
    return out;
}

// Builds one SQL expression that joins the columns with bars, so that a single scalar() reads the
// whole row. concat_ws leaves out NULL arguments: without the coalesce a NULL would vanish and the
// later values would move one place to the left. An empty string stays an empty place between two
// bars and so remains distinct from <NULL>.
QString nulls(const QStringList &columns)
{
    QStringList out;
    // The cast to text lets numbers and strings share one coalesce, and it shows a number with the
    // digits the database holds, which is what the tests compare.
    for (const QString &c : columns)
        out << QStringLiteral("coalesce((%1)::text, '<NULL>')").arg(c);
    return QStringLiteral("concat_ws('|', %1)").arg(out.join(QStringLiteral(", ")));
}

// OVERRIDING SYSTEM VALUE lets the statement set the generated key, so the row can be addressed as
// 2. The second row holds the impedance table as three strings of ten values each, matched by
// position. One R value, 3,35, has a comma among values with points, and the last X has ten
// decimals, so a table written out anew would not come back the same.
const QStringList kCable = {
    QStringLiteral(
        "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime) "
        "OVERRIDING SYSTEM VALUE VALUES (2, 'ТК-50 \"своя\"', 14, 0, 50.123456789, 0, 389, 0.92, 3.2123456789, 1, "
        "0.5, NULL)"),
    QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (2, '20;40;60;80;100;120;140;160;180;200', "
    "'0.661;0.772;0.893;1.034;1.215;1.306;1.197;1.128;1.079;1.0412345678', "
    "'3.2;3,35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4')")};
// The LEFT JOIN keeps the wire's line even when it has no impedance row; I, X and R would then
// read as <NULL>. USING merges the two key columns, which is why t_w_id needs no table prefix in
// the condition.
const QString kCableRow = QStringLiteral("SELECT %1 FROM TYPEWIRES_USER t LEFT JOIN TROSWIRE_USER r USING (t_w_id) "
                                         "WHERE t_w_id = 2")
                              .arg(nulls({"t.name", "mk_w_id", "SAl", "Sst", "mAl", "mst", "dpr", "r20", "b", "dst",
                                          "maxTempInLongTime", "r.I", "r.X", "r.R"}));
// The line kCableRow reads back, with gaps for what the cases change: %1 is mst, %2 is dpr and %3
// is the R list. As put in, they are 389, 0.92 and the list that begins 3.2;3,35.
const QString kCableStored = QStringLiteral("ТК-50 \"своя\"|14|0|50.123456789|0|%1|%2|3.2123456789|1|0.5|<NULL>|"
                                            "20;40;60;80;100;120;140;160;180;200|"
                                            "0.661;0.772;0.893;1.034;1.215;1.306;1.197;1.128;1.079;1.0412345678|%3");

// Builds the whole table anew on each call. The keys serve as test row names and for lookup, and a
// QMap yields them in sorted order, not in the order written here. The expected lines follow the
// column order of the entry's row query, so a column added there has to be added to afterElsewhere
// and afterTyped as well. The fixed ids require that they are free when setup runs.
QMap<QString, Window> windows()
{
    QMap<QString, Window> all;

    // The two changes meet in afterTyped: ball is typed as 12 while avg becomes 6.25 elsewhere,
    // and both are expected in the row. A save that wrote all fields would put the old
    // 6.31234567890123 back.
    Window wind;
    wind.setup = QStringList(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                                "(901, 'Ветер \"порывистый\"', 13, 5.5123456789, 7.123456789, 6.31234567890123)"));
    wind.list = [](MainWindow &w) { return w.windSpeedForm; };
    wind.editor = [](MainWindow &w) { return w.windSpeedForm->addWindSpeedForm; };
    wind.column = 2;
    wind.text = QStringLiteral("Ветер \"порывистый\"");
    wind.field = QStringLiteral("min");
    wind.shown = QStringLiteral("5.5123456789");
    wind.row = QStringLiteral("SELECT %1 FROM WINDSPEED WHERE w_s_id = 901").arg(nulls({"name", "ball", "min", "max", "avg"}));
    wind.elsewhere = QStringLiteral("UPDATE WINDSPEED SET max = 7.5 WHERE w_s_id = 901");
    wind.elsewhereField = QStringLiteral("max");
    wind.elsewhereShown = QStringLiteral("7.5");
    // Only max differs from the row put in; min keeps its ten decimals although the window showed
    // it and was saved.
    wind.afterElsewhere = QStringLiteral("Ветер \"порывистый\"|13|5.5123456789|7.5|6.31234567890123");
    wind.typedField = QStringLiteral("ball");
    wind.typedText = QStringLiteral("12");
    wind.meanwhile = QStringLiteral("UPDATE WINDSPEED SET avg = 6.25 WHERE w_s_id = 901");
    wind.afterTyped = QStringLiteral("Ветер \"порывистый\"|12|5.5123456789|7.123456789|6.25");
    wind.remove = QStringList{QStringLiteral("DELETE FROM WINDSPEED WHERE w_s_id = 901")};
    wind.logged = formLog(QStringLiteral("addWindSpeedForm"), {"Балл: 12", "Данные изменены"});
    all[QStringLiteral("wind speed")] = wind;

    Window voltage;
    voltage.setup = QStringList{QStringLiteral("INSERT INTO VOLTAGE (vlt_id, name, description) VALUES (901, '13.8123456', NULL)")};
    voltage.list = [](MainWindow &w) { return w.classUVlForm; };
    voltage.editor = [](MainWindow &w) { return w.classUVlForm->addClassUVlForm; };
    // The list shows fewer digits than are stored, so the row is picked by the short text, while
    // the edit window has to show 13.8123456. A window filled from the list's cell would lose the
    // last three digits.
    voltage.text = QStringLiteral("13.8123");
    voltage.field = QStringLiteral("name");
    voltage.shown = QStringLiteral("13.8123456");
    voltage.row = QStringLiteral("SELECT %1 FROM VOLTAGE WHERE vlt_id = 901").arg(nulls({"name", "description"}));
    voltage.elsewhere = QStringLiteral("UPDATE VOLTAGE SET description = 'Изменено' WHERE vlt_id = 901");
    voltage.elsewhereField = QStringLiteral("description");
    voltage.elsewhereShown = QStringLiteral("Изменено");
    voltage.afterElsewhere = QStringLiteral("13.8123456|Изменено");
    voltage.typedField = QStringLiteral("description");
    voltage.typedText = QStringLiteral("Генераторное");
    voltage.meanwhile = QStringLiteral("UPDATE VOLTAGE SET name = '13.9' WHERE vlt_id = 901");
    voltage.afterTyped = QStringLiteral("13.9|Генераторное");
    voltage.remove = QStringList{QStringLiteral("DELETE FROM VOLTAGE WHERE vlt_id = 901")};
    // The DEBUG line belongs to a step before the write. It is therefore expected even when the
    // row has been deleted and the two INFO lines do not appear.
    voltage.logged = formLog(QStringLiteral("addClassUVlForm"),
                             {"DEBUG Очистка полей ввода перед записью в БД",
                              "Изменен класс напряжения. Описание:Генераторное", "Данные изменены"});
    all[QStringLiteral("voltage class")] = voltage;

    Window beta;
    beta.setup = QStringList{QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (901, '4;2', NULL)")};
    beta.list = [](MainWindow &w) { return w.betaForm; };
    beta.editor = [](MainWindow &w) { return w.betaForm->addBetaForm; };
    // The picked cell is blank, and the first match wins, so no row above this one may be blank in
    // that column.
    beta.text = QString();
    beta.field = QStringLiteral("val");
    beta.shown = QString();
    beta.row = QStringLiteral("SELECT %1 FROM beta_table WHERE id = 901").arg(nulls({"name", "val"}));
    beta.elsewhere = QStringLiteral("UPDATE beta_table SET val = '0,0051' WHERE id = 901");
    beta.elsewhereField = QStringLiteral("val");
    beta.elsewhereShown = QStringLiteral("0,0051");
    beta.afterElsewhere = QStringLiteral("4;2|0,0051");
    beta.typedField = QStringLiteral("val");
    // This value keeps its comma in the stored row, unlike the transformer and tower numbers,
    // which are stored with a point.
    beta.typedText = QStringLiteral("0,0042");
    beta.meanwhile = QStringLiteral("UPDATE beta_table SET name = '2' WHERE id = 901");
    beta.afterTyped = QStringLiteral("2|0,0042");
    beta.remove = QStringList{QStringLiteral("DELETE FROM beta_table WHERE id = 901")};
    // No logged lines are given, so the log test expects a changed field of this window to add no
    // log rows at all. The same goes for the normative document below.
    all[QStringLiteral("temperature coefficient")] = beta;

    Window document;
    document.setup = QStringList{
        QStringLiteral("INSERT INTO NomDoc (id, discription, url) VALUES (901, 'ПУЭ \"7-е издание\"', NULL)")};
    document.list = [](MainWindow &w) { return w.normDoc; };
    document.editor = [](MainWindow &w) { return w.normDoc->addNomDoc; };
    // This list's table has another object name than the default in Window; without the override
    // pick would look for a table of the wrong name.
    document.table = "tableWidget1";
    document.text = QStringLiteral("ПУЭ \"7-е издание\"");
    document.field = QStringLiteral("textBox2");
    document.shown = QString();
    document.row = QStringLiteral("SELECT %1 FROM NomDoc WHERE id = 901").arg(nulls({"discription", "url"}));
    document.elsewhere = QStringLiteral("UPDATE NomDoc SET discription = 'ПУЭ, 7-е изд.' WHERE id = 901");
    document.elsewhereField = QStringLiteral("textBox1");
    document.elsewhereShown = QStringLiteral("ПУЭ, 7-е изд.");
    document.afterElsewhere = QStringLiteral("ПУЭ, 7-е изд.|<NULL>");
    document.typedField = QStringLiteral("textBox1");
    document.typedText = QStringLiteral("ПУЭ-7");
    document.meanwhile = QStringLiteral("UPDATE NomDoc SET url = 'PUE.pdf' WHERE id = 901");
    document.afterTyped = QStringLiteral("ПУЭ-7|PUE.pdf");
    document.remove = QStringList{QStringLiteral("DELETE FROM NomDoc WHERE id = 901")};
    all[QStringLiteral("normative document")] = document;

    Window transformer;
    // ukz_sn and ukz_nn are NULL on purpose: anEmptiedFieldIsRefusedANullLeftIsNot relies on these
    // two empty places beside a filled ukz_vn.
    transformer.setup = QStringList{QStringLiteral(
        "INSERT INTO transformator (id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
        "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES (901, 'ТДТН \"проба\"', 40.1234567, 115.123456789, 110, 38.5, "
        "35, 11.0000001, 10, 9, 9, 1.78123456, 10.5123456789, NULL, NULL, 200.123456789, 39, 0.612345678)")};
    transformer.list = [](MainWindow &w) { return w.typeTransformator; };
    transformer.editor = [](MainWindow &w) { return w.typeTransformator->addTypeTransformator; };
    transformer.text = QStringLiteral("ТДТН \"проба\"");
    transformer.field = QStringLiteral("uvn");
    transformer.shown = QStringLiteral("115.123456789");
    transformer.row = QStringLiteral("SELECT %1 FROM transformator WHERE id = 901")
                          .arg(nulls({"name", "snom", "uvn", "usvn", "usn", "ussn", "unn", "usnn", "krpn_minus",
                                      "krpn_plus", "drpn", "ukz_vn", "ukz_sn", "ukz_nn", "pkz", "pxx", "ixx"}));
    // %1 stands for ukz_vn, %2 for pkz and %3 for pxx; the other columns are fixed because no case
    // changes them. As put in, the three are 10.5123456789, 200.123456789 and 39.
    const QString stored = QStringLiteral("ТДТН \"проба\"|40.1234567|115.123456789|110|38.5|35|11.0000001|10|9|9|"
                                          "1.78123456|%1|<NULL>|<NULL>|%2|%3|0.612345678");
    transformer.elsewhere = QStringLiteral("UPDATE transformator SET pkz = 201.5 WHERE id = 901");
    transformer.elsewhereField = QStringLiteral("pkz");
    transformer.elsewhereShown = QStringLiteral("201.5");
    transformer.afterElsewhere = stored.arg(QStringLiteral("10.5123456789"), QStringLiteral("201.5"), QStringLiteral("39"));
    transformer.typedField = QStringLiteral("pxx");
    // Typed with a comma, stored and logged with a point: 38,5 has to come back as 38.5 in
    // afterTyped and in the log line.
    transformer.typedText = QStringLiteral("38,5");
    transformer.meanwhile = QStringLiteral("UPDATE transformator SET ukz_vn = 11 WHERE id = 901");
    transformer.afterTyped =
        stored.arg(QStringLiteral("11"), QStringLiteral("200.123456789"), QStringLiteral("38.5"));
    transformer.remove = QStringList{QStringLiteral("DELETE FROM transformator WHERE id = 901")};
    transformer.logged =
        formLog(QStringLiteral("addTypeTransformator"), {"Потери холостого хода, кВт: 38.5", "Данные изменены"});
    all[QStringLiteral("transformer type")] = transformer;

    Window mark;
    mark.setup = QStringList(QStringLiteral(
        "INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (901, 'М\"1\"', NULL, NULL)"));
    mark.list = [](MainWindow &w) { return w.markWiresForm; };
    mark.editor = [](MainWindow &w) { return w.markWiresForm->addMarkWiresForm; };
    mark.text = QStringLiteral("М\"1\"");
    mark.field = QStringLiteral("description");
    mark.shown = QString();
    mark.row = QStringLiteral("SELECT %1 FROM MARKWIRES WHERE mk_w_id = 901").arg(nulls({"name", "description", "c_w_id"}));
    mark.elsewhere = QStringLiteral("UPDATE MARKWIRES SET description = 'Изменено' WHERE mk_w_id = 901");
    mark.elsewhereField = QStringLiteral("description");
    mark.elsewhereShown = QStringLiteral("Изменено");
    mark.afterElsewhere = QStringLiteral("М\"1\"|Изменено|<NULL>");
    mark.typedField = QStringLiteral("name");
    mark.typedText = QStringLiteral("М\"2\"");
    // Here the other engineer fills a column that was NULL when the window opened. The 1 has to
    // survive, so a save may not write the old NULL back over it; description stays <NULL> beside
    // it.
    mark.meanwhile = QStringLiteral("UPDATE MARKWIRES SET c_w_id = 1 WHERE mk_w_id = 901");
    mark.afterTyped = QStringLiteral("М\"2\"|<NULL>|1");
    mark.remove = QStringList{QStringLiteral("DELETE FROM MARKWIRES WHERE mk_w_id = 901")};
    // This window's save is logged in a line of its own, without "Данные изменены", so
    // changedLogLines() cannot notice it. The comparison of whole log rows in aSaveLogsWhatItWrote
    // does.
    mark.logged = formLog(QStringLiteral("addMarkWiresForm"), {"Изменен провод на имя:М\"2\" id=901"});
    all[QStringLiteral("wire mark")] = mark;

    // Shared by the two tower entries, so their expected lines have the same eleven places.
    const QStringList towerColumns = {"name", "us_id", "cep", "ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac"};
    // Has no setup: the row with id 1 is a seeded one, and its ca has fourteen decimals that an
    // untouched save has to leave alone. The statements below change or delete that seeded row
    // itself, so the tests need it back as seeded for each Program.
    Window tower;
    tower.list = [](MainWindow &w) { return w.typeOpory; };
    tower.editor = [](MainWindow &w) { return w.typeOpory->addTypeOpory; };
    tower.text = QStringLiteral("П110-1");
    tower.field = QStringLiteral("ca");
    tower.shown = QStringLiteral("4.51774279923061");
    tower.row = QStringLiteral("SELECT %1 FROM opory WHERE id = 1").arg(nulls(towerColumns));
    tower.elsewhere = QStringLiteral("UPDATE opory SET ab = 6.5 WHERE id = 1");
    tower.elsewhereField = QStringLiteral("ab");
    tower.elsewhereShown = QStringLiteral("6.5");
    tower.afterElsewhere = QStringLiteral("П110-1|4|1|6.5|6.1|4.51774279923061|2|2|4.1|4|4");
    tower.typedField = QStringLiteral("ab");
    tower.typedText = QStringLiteral("6,5");
    tower.meanwhile = QStringLiteral("UPDATE opory SET bc = 7.25 WHERE id = 1");
    tower.afterTyped = QStringLiteral("П110-1|4|1|6.5|7.25|4.51774279923061|2|2|4.1|4|4");
    tower.remove = QStringList{QStringLiteral("DELETE FROM opory WHERE id = 1")};
    tower.logged = formLog(QStringLiteral("addTypeOpory"),
                           {"Расстояние между проводами фаз A и B, м: 6.5", "Данные изменены"});
    all[QStringLiteral("tower type, seeded")] = tower;

    // Copies the tower entry for its list, editor, table and column. Everything tied to a row is
    // set again below; a field forgotten there would still speak of the row with id 1.
    Window orphan = tower;
    orphan.setup = QStringList{QStringLiteral("INSERT INTO opory (id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
                                  "(901, 'Опора \"без класса\"', NULL, 2, 7.123456789, 6.5, 13.75, 3.5, 3, 3.5, 4, 8)")};
    orphan.text = QStringLiteral("Опора \"без класса\"");
    orphan.field = QStringLiteral("ab");
    orphan.shown = QStringLiteral("7.123456789");
    orphan.row = QStringLiteral("SELECT %1 FROM opory WHERE id = 901").arg(nulls(towerColumns));
    // The row starts without a us_id. After this change the chooser has to show the text 110 for
    // the id 4, while the row read back holds the id itself.
    orphan.elsewhere = QStringLiteral("UPDATE opory SET us_id = 4 WHERE id = 901");
    orphan.elsewhereField = QStringLiteral("comboBox_us_id");
    orphan.elsewhereShown = QStringLiteral("110");
    orphan.afterElsewhere = QStringLiteral("Опора \"без класса\"|4|2|7.123456789|6.5|13.75|3.5|3|3.5|4|8");
    orphan.typedField = QStringLiteral("hac");
    orphan.typedText = QStringLiteral("8.5");
    orphan.meanwhile = QStringLiteral("UPDATE opory SET a0 = 3.25 WHERE id = 901");
    // us_id is still <NULL> after the save: the chooser on the window was not touched, so whatever
    // it stands on may not be written. a0 is the other engineer's 3.25 and hac the typed 8.5.
    orphan.afterTyped = QStringLiteral("Опора \"без класса\"|<NULL>|2|7.123456789|6.5|13.75|3.25|3|3.5|4|8.5");
    orphan.remove = QStringList{QStringLiteral("DELETE FROM opory WHERE id = 901")};
    orphan.logged = formLog(QStringLiteral("addTypeOpory"),
                            {"Расстояние по вертикали между проводами фазы A и C, м: 8.5", "Данные изменены"});
    all[QStringLiteral("tower type, no class")] = orphan;

    // The row query has a single column, so there is no other column to change meanwhile, and
    // typedField stays empty. That drops the entry from aChangedFieldWritesOnlyItsColumn and
    // leaves it only the untouched row in the log test.
    Window wireClass;
    wireClass.setup = QStringList{QStringLiteral("INSERT INTO classwires (id, name) VALUES (901, '\"Класс\" 6')")};
    wireClass.list = [](MainWindow &w) { return w.classWireForm; };
    wireClass.editor = [](MainWindow &w) { return w.classWireForm->addClassWireForm; };
    wireClass.text = QStringLiteral("\"Класс\" 6");
    wireClass.field = QStringLiteral("name");
    wireClass.shown = QStringLiteral("\"Класс\" 6");
    wireClass.row = QStringLiteral("SELECT %1 FROM classwires WHERE id = 901").arg(nulls({"name"}));
    wireClass.elsewhere = QStringLiteral("UPDATE classwires SET name = 'Класс 7' WHERE id = 901");
    wireClass.elsewhereField = QStringLiteral("name");
    wireClass.elsewhereShown = QStringLiteral("Класс 7");
    wireClass.afterElsewhere = QStringLiteral("Класс 7");
    wireClass.remove = QStringList{QStringLiteral("DELETE FROM classwires WHERE id = 901")};
    all[QStringLiteral("wire class")] = wireClass;

    const QStringList wireColumns = {"name", "mk_w_id", "SAl", "Sst", "mAl", "mst", "dpr", "r20", "b", "dst",
                                     "maxTempInLongTime"};
    // The row has its own name and two NULLs. Typing 191 for mAl while dpr becomes 1.15 elsewhere
    // has to change those two values alone; the name has to stay as it was put in.
    Window wire;
    wire.setup = QStringList{QStringLiteral(
        "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime) "
        "OVERRIDING SYSTEM VALUE VALUES (1, 'АС-70/11 моя', 5, 70.123456789, 11.1234567, 190, 86, 1.14, 0.428123456, "
        "4, NULL, NULL)")};
    wire.list = [](MainWindow &w) { return w.typeWireForm; };
    wire.editor = [](MainWindow &w) { return w.typeWireForm->addTypeWireForm; };
    wire.text = QStringLiteral("АС-70/11 моя");
    wire.field = QStringLiteral("SAl");
    wire.shown = QStringLiteral("70.123456789");
    wire.row = QStringLiteral("SELECT %1 FROM TYPEWIRES_USER WHERE t_w_id = 1").arg(nulls(wireColumns));
    wire.elsewhere = QStringLiteral("UPDATE TYPEWIRES_USER SET r20 = 0.43 WHERE t_w_id = 1");
    wire.elsewhereField = QStringLiteral("r20");
    wire.elsewhereShown = QStringLiteral("0.43");
    wire.afterElsewhere = QStringLiteral("АС-70/11 моя|5|70.123456789|11.1234567|190|86|1.14|0.43|4|<NULL>|<NULL>");
    wire.typedField = QStringLiteral("mAl");
    wire.typedText = QStringLiteral("191");
    wire.meanwhile = QStringLiteral("UPDATE TYPEWIRES_USER SET dpr = 1.15 WHERE t_w_id = 1");
    wire.afterTyped = QStringLiteral("АС-70/11 моя|5|70.123456789|11.1234567|191|86|1.15|0.428123456|4|<NULL>|<NULL>");
    wire.remove = QStringList{QStringLiteral("DELETE FROM TYPEWIRES_USER WHERE t_w_id = 1")};
    wire.logged = formLog(QStringLiteral("addTypeWireForm"), {"Масса алюминия:191", "Данные изменены"});
    all[QStringLiteral("user wire type")] = wire;

    // The same ten values as in kCable, the comma in 3,35 included. A change of mst alone may not
    // rewrite the list, not even to an equal one with points.
    const QString typedR = QStringLiteral("3.2;3,35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4");
    Window cable;
    cable.setup = kCable;
    cable.list = [](MainWindow &w) { return w.typeTrosForm; };
    cable.editor = [](MainWindow &w) { return w.typeTrosForm->addTypeTros; };
    cable.column = 0;
    cable.text = QStringLiteral("ТК-50 \"своя\"");
    // The last X value, which stands under the current 200 in the stored lists; it has ten
    // decimals, so a rounded display would show.
    cable.field = QStringLiteral("X200");
    cable.shown = QStringLiteral("1.0412345678");
    cable.row = kCableRow;
    cable.elsewhere = QStringLiteral("UPDATE TYPEWIRES_USER SET mst = 400.5 WHERE t_w_id = 2");
    cable.elsewhereField = QStringLiteral("mst");
    cable.elsewhereShown = QStringLiteral("400.5");
    cable.afterElsewhere = kCableStored.arg(QStringLiteral("400.5"), QStringLiteral("0.92"), typedR);
    cable.typedField = QStringLiteral("mst");
    cable.typedText = QStringLiteral("401");
    cable.meanwhile = QStringLiteral("UPDATE TYPEWIRES_USER SET dpr = 0.95 WHERE t_w_id = 2");
    cable.afterTyped = kCableStored.arg(QStringLiteral("401"), QStringLiteral("0.95"), typedR);
    // Deleted in the reverse order of the inserts: the impedance row first, then the wire it
    // belongs to by t_w_id.
    cable.remove = QStringList{QStringLiteral("DELETE FROM TROSWIRE_USER WHERE t_w_id = 2"),
                               QStringLiteral("DELETE FROM TYPEWIRES_USER WHERE t_w_id = 2")};
    cable.logged = formLog(QStringLiteral("addTypeTros"), {"Масса стали, кг/км: 401", "Данные изменены"});
    all[QStringLiteral("ground-wire cable")] = cable;

    // A cell typed as the value it shows, with a comma: only that cell is
    // written, the others stay as the table holds them (a comma among them).
    Window grid = cable;
    // The copied editor would open the cable's edit window, which this entry does not use; the
    // setup, list and row query are kept from the cable.
    grid.editor = nullptr;
    grid.grid = true;
    // Row and column count from 0, so this is the third row, whose R is 3.5. The untouched test
    // types 3,5 here, the same number with a comma, and expects the tables to be unchanged.
    grid.field = QStringLiteral("2,1");
    grid.shown = QStringLiteral("3.5");
    grid.typedField = QStringLiteral("0,1");
    grid.typedText = QStringLiteral("3,25");
    // Changes the sixth R from 4 to 4.4 while the grid still shows the old list.
    grid.meanwhile = QStringLiteral("UPDATE TROSWIRE_USER SET R = '3.2;3,35;3.5;3.7;3.9;4.4;3.75;3.6;3.52;3.4' "
                                    "WHERE t_w_id = 2");
    // The typed 3,25 lands in the first place as 3.25, the second keeps its stored comma, and the
    // sixth is the other engineer's 4.4. Writing back the list as the grid showed it would have
    // returned that one to 4.
    grid.afterTyped = kCableStored.arg(QStringLiteral("389"), QStringLiteral("0.92"),
                                       QStringLiteral("3.25;3,35;3.5;3.7;3.9;4.4;3.75;3.6;3.52;3.4"));
    // Cleared so that the filters on elsewhere and remove leave this entry out; both of those
    // tests need an edit window.
    grid.elsewhere.clear();
    grid.remove.clear();
    all[QStringLiteral("ground-wire cable, impedance cell")] = grid;

    return all;
}

// One logged-in program with the steps of a user. The steps report success as a bool instead of
// checking it themselves, so that a test can also expect a window that does not open or close.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(true, true, true)) {}

    // The window's row put in, its list shown and the row picked.
    bool start(const Window &c)
    {
        // The row has to be stored before the list is shown, or pick may find nothing to click. An
        // entry without setup goes straight to pick.
        for (const QString &sql : c.setup)
            run(sql);
        return pick(c);
    }

    // The list shown and the row picked with a click on its cell, as a user
    // picks it.
    bool pick(const Window &c)
    {
        // Returns false if the list does not get on screen or has no cell with the text, so a
        // missing row fails here and not later in the edit window.
        QWidget *list = c.list(*w);
        list->show();
        if (!QTest::qWaitForWindowExposed(list))
            return false;
        auto *t = list->findChild<QTableWidget *>(QLatin1String(c.table));
        const int row = columnTexts(t, c.column).indexOf(c.text);
        if (row < 0)
            return false;
        // A cell outside the visible part has its centre outside the viewport, where the click
        // would miss it; the scroll has to come before the centre is worked out. The click goes to
        // the viewport because that is the widget in which an item view receives its mouse events.
        t->scrollToItem(t->item(row, c.column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, c.column));
        return true;
    }

    // «Изменить» of the list; whether the edit window is open.
    bool edit(const Window &c)
    {
        // The edit window is a member of its list and exists whether open or not, so being visible
        // is the sign that it opened. False is the wanted answer when the row is gone or locked.
        press(c.list(*w), "editButton");
        return c.editor(*w)->isVisible();
    }

    QTableWidget *grid() const
    {
        return w->typeTrosForm->findChild<QTableWidget *>(QStringLiteral("tableWidget_2"));
    }

    // A field's text: a line, a text box, a chooser or a cell "row,column"
    // of the cables' impedance grid.
    QString text(const Window &c, const QString &name) const
    {
        // A name such as "2,1" is split at the comma into row 2 and column 1. A missing cell gives
        // a text that no case expects, so the comparison fails and its message says why.
        if (c.grid) {
            const QTableWidgetItem *item = grid()->item(name.section(',', 0, 0).toInt(), name.section(',', 1).toInt());
            return item ? item->text() : QStringLiteral("<no cell>");
        }
        // The name is tried as three widget types in turn, since a case gives only the object
        // name. An unknown name comes back as a text that names it, which makes the failed
        // comparison readable.
        QWidget *e = c.editor(*w);
        if (auto *line = e->findChild<QLineEdit *>(name))
            return line->text();
        if (auto *box = e->findChild<QTextEdit *>(name))
            return box->toPlainText();
        if (auto *chooser = e->findChild<QComboBox *>(name))
            return chooser->currentText();
        return QStringLiteral("<no field %1>").arg(name);
    }

    // Replaces the whole text of a field. Choosers are not handled: a case that types into one
    // ends in QFAIL. QFAIL returns from this helper only, so the test is marked as failed but its
    // remaining steps still run.
    void type(const Window &c, const QString &name, const QString &text)
    {
        if (c.grid) {
            typeInto(grid(), name.section(',', 0, 0).toInt(), name.section(',', 1).toInt(), text);
            return;
        }
        QWidget *e = c.editor(*w);
        if (auto *line = e->findChild<QLineEdit *>(name)) {
            // setText emits textChanged but not textEdited and clears the line's modified flag, so
            // the window has to notice the change by other means than those two.
            line->setText(text);
        } else if (auto *box = e->findChild<QTextEdit *>(name)) {
            box->setPlainText(text);
        } else {
            QFAIL(qPrintable(name));
        }
    }

    // «Сохранить» of the edit window; whether it closed.
    bool save(const Window &c)
    {
        // The button has the same object name in all the edit windows used here. False means the
        // window stayed open, as it does when the save is refused.
        press(c.editor(*w), "pushButton");
        return !c.editor(*w)->isVisible();
    }
};

// Counts over the whole log, so a single number says little; the untouched test compares the count
// from before the edit with the one after the save.
int changedLogLines()
{
    return scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Message = 'Данные изменены'")).toInt();
}

} // namespace

// The data functions and tests are paired by name, as Qt Test requires: a slot ending in _data
// supplies the rows of the slot without that ending.
class TestUntouchedSaveCatalogues : public QObject
{
    Q_OBJECT

    // A row per window that has what the test needs.
    static void windowRows(const std::function<bool(const Window &)> &has = {})
    {
        // Only the name travels as test data: QString is known to QFETCH, whereas Window would
        // first have to be registered as a metatype.
        QTest::addColumn<QString>("window");
        // Kept in one local map because both iterators have to belong to the same object, and
        // windows() returns a new one on each call.
        const QMap<QString, Window> all = windows();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!has || has(*it))
                QTest::newRow(qPrintable(it.key())) << it.key();
    }

private slots:
    // Qt Test calls this after each data row, even one that failed, so a window left open by a
    // failed check does not stand in the way of the next row.
    void cleanup() { LoggedInProgram::hideAll(); }

    // «Изменить», then «Сохранить» untouched: the window showed every
    // stored digit, an empty field over a NULL, and wrote nothing anywhere
    // (no statement, no "Данные изменены", no notice to the work pages); it
    // closed. The impedance grid: a cell typed as the value it shows writes
    // that value alone, every other cell stays as stored.
    void untouchedSaveWritesNothing_data() { windowRows(); }
    void untouchedSaveWritesNothing()
    {
        QFETCH(QString, window);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Switched on so that an unwanted save would also leave its line in the log, where the
        // count below finds it.
        p.conf()->log = true;
        QVERIFY(p.start(c));
        // The count, the snapshot and the spy are all taken after the row was put in and picked,
        // so what those steps write is not held against the save.
        const int logged = changedLogLines();
        const QMap<QString, QStringList> before = TestDb::snapshot();
        QSignalSpy notices(&EditNotice::instance(), &EditNotice::edited);
        if (c.grid) {
            QCOMPARE(p.text(c, c.field), c.shown);
            // This does count as typing, so the notices and the log are not checked in this
            // branch; what matters is that the stored list is the same afterwards.
            p.type(c, c.field, QStringLiteral("3,5"));
        } else {
            QVERIFY(p.edit(c));
            QCOMPARE(p.text(c, c.field), c.shown);
            QVERIFY(p.save(c));
            QCOMPARE(notices.count(), 0);
            QCOMPARE(changedLogLines(), logged);
        }
        const QMap<QString, QStringList> after = TestDb::snapshot();
        // Going through the old snapshot finds changed or vanished entries; the comparison of the
        // keys after the loop finds added ones.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QCOMPARE(after.keys(), before.keys());
        KALIMAR_VERIFY_UI(ui);
    }

    // The list open, another engineer changes the row: «Изменить» shows the
    // row as stored now, and an untouched save keeps their change.
    void editShowsTheRowAsStoredNow_data()
    {
        windowRows([](const Window &c) { return !c.elsewhere.isEmpty(); });
    }
    void editShowsTheRowAsStoredNow()
    {
        QFETCH(QString, window);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.start(c));
        // Runs after the list was filled and before the edit window opens, so a window filled from
        // the list would still show the old value: 7.123456789 instead of 7.5 in the wind speed
        // case.
        run(c.elsewhere);
        QVERIFY(p.edit(c));
        QCOMPARE(p.text(c, c.elsewhereField), c.elsewhereShown);
        QVERIFY(p.save(c));
        QCOMPARE(scalar(c.row), c.afterElsewhere);
        KALIMAR_VERIFY_UI(ui);
    }

    // A field the user changed is the only column written: another
    // column changed meanwhile by another engineer stays theirs, a NULL
    // stays NULL, a derived value (a user type's name, a cable's table)
    // stays as stored.
    void aChangedFieldWritesOnlyItsColumn_data()
    {
        windowRows([](const Window &c) { return !c.typedField.isEmpty(); });
    }
    void aChangedFieldWritesOnlyItsColumn()
    {
        QFETCH(QString, window);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.start(c));
        if (!c.grid) {
            QVERIFY(p.edit(c));
        }
        // Runs once the window holds its copy of the row, so that copy is out of date when the
        // save comes. For the grid there is no window, and the change falls between the pick and
        // the typing.
        run(c.meanwhile);
        p.type(c, c.typedField, c.typedText);
        if (!c.grid) {
            QVERIFY(p.save(c));
        }
        QCOMPARE(scalar(c.row), c.afterTyped);
        KALIMAR_VERIFY_UI(ui);
    }

    // With the log on, «Сохранить» logs what it wrote and nothing else:
    // untouched, no row beyond those of the opening; one field changed, that
    // field (by its label and new value) and the outcome; one field changed
    // of a row another engineer deleted meanwhile, nothing.
    void aSaveLogsWhatItWrote_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("gone");
        const QMap<QString, Window> all = windows();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            // The grid entry has neither an edit window nor a save button, and this test needs
            // both.
            if (it->grid)
                continue;
            QTest::newRow(qPrintable(it.key() + QStringLiteral(", untouched"))) << it.key() << false << false;
            if (it->typedField.isEmpty())
                continue;
            QTest::newRow(qPrintable(it.key() + QStringLiteral(", one field"))) << it.key() << true << false;
            QTest::newRow(qPrintable(it.key() + QStringLiteral(", one field, row gone"))) << it.key() << true << true;
        }
    }
    void aSaveLogsWhatItWrote()
    {
        QFETCH(QString, window);
        QFETCH(bool, typed);
        QFETCH(bool, gone);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.start(c));
        QVERIFY(p.edit(c));
        // Taken after the window opened: mid() below cuts off this many rows, which leaves those
        // of the typing and the save, provided logRows() lists the oldest first.
        const int opened = NetworkProgram::logRows().size();
        if (typed)
            p.type(c, c.typedField, c.typedText);
        if (gone) {
            for (const QString &sql : c.remove)
                run(sql);
            // The window finds out only at the save that the row is gone. It has to say so and
            // still close, since the save below is expected to return true.
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::goneText());
        }
        QVERIFY(p.save(c));
        KALIMAR_VERIFY_UI(ui);
        // With the row gone, the voltage class keeps only its DEBUG line about clearing the
        // fields, while the wind speed entry, which has no DEBUG line, expects an empty list.
        const QStringList logged = NetworkProgram::logRows().mid(opened);
        // (A window's debug lines of the steps before the write stay.)
        const QStringList expected = !typed ? QStringList()
                                     : gone ? c.logged.filter(QRegularExpression(QStringLiteral("^DEBUG\\|")))
                                            : c.logged;
        // Both lists are printed in full on failure, because QCOMPARE would name only the first
        // entry that differs.
        QVERIFY2(logged == expected, qPrintable(QStringLiteral("logged:\n%1\nexpected:\n%2")
                                                     .arg(logged.join(QLatin1Char('\n')),
                                                          expected.join(QLatin1Char('\n')))));
    }

    // The row deleted by another engineer between the list and «Изменить»:
    // said, no edit window, the list read again without it.
    void aRowDeletedBeforeEditOpensNoWindow_data()
    {
        windowRows([](const Window &c) { return !c.remove.isEmpty(); });
    }
    void aRowDeletedBeforeEditOpensNoWindow()
    {
        QFETCH(QString, window);
        const Window c = windows().value(window);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.start(c));
        // Deleted while the list still shows the row, so the selection made by start points at
        // something that no longer exists when the edit button is pressed.
        for (const QString &sql : c.remove)
            run(sql);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kGone);
        p.edit(c);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!c.editor(*p.w)->isVisible());
        auto *t = c.list(*p.w)->findChild<QTableWidget *>(QLatin1String(c.table));
        // The picked text has to be gone from the list while other rows remain; the row count
        // rules out a list that was merely emptied.
        QVERIFY(!columnTexts(t, c.column).contains(c.text));
        QVERIFY(t->rowCount() > 0);
        const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), kGone, QString(),
                                                   {QStringLiteral("05-catalogues.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A field empty because it was NULL at opening and left so is no
    // missing one; a field the user emptied is, and nothing is written.
    void anEmptiedFieldIsRefusedANullLeftIsNot()
    {
        // Uses the transformer because its row has a filled ukz_vn next to two NULLs, so both
        // kinds of empty field stand on one window.
        const Window c = windows().value(QStringLiteral("transformer type"));
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.start(c));
        p.edit(c);
        QCOMPARE(p.text(c, QStringLiteral("ukz_sn")), QString());
        const QString stored = scalar(c.row);
        // Emptying a field that had a value is what triggers the warning; ukz_sn and ukz_nn are
        // empty at the same moment, but were so at opening.
        p.type(c, QStringLiteral("ukz_vn"), QString());
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Все поля должны быть заполнены!"));
        p.save(c);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(c.editor(*p.w)->isVisible());
        QCOMPARE(scalar(c.row), stored);
        // ukz_vn gets its stored value back and ukz_sn is filled with 6,5, while ukz_nn stays
        // empty. The save has to go through with that, giving 10.5123456789|6.5|<NULL> in the
        // middle of the row.
        p.type(c, QStringLiteral("ukz_vn"), QStringLiteral("10.5123456789"));
        p.type(c, QStringLiteral("ukz_sn"), QStringLiteral("6,5"));
        QVERIFY(p.save(c));
        QCOMPARE(scalar(c.row), QString(stored).replace(QStringLiteral("10.5123456789|<NULL>|<NULL>"),
                                                        QStringLiteral("10.5123456789|6.5|<NULL>")));
        KALIMAR_VERIFY_UI(ui);
    }

    // A row another session holds with its table locked: the read is told
    // busy once and no window opens; «Изменить» again once the lock went
    // opens it.
    void aRowThatCannotBeReadOpensNoWindow()
    {
        const Window c = windows().value(QStringLiteral("tower type, seeded"));
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The seeded tower needs no setup, so the row is picked directly. This has to happen
        // before the table is locked, so that the list is already filled.
        QVERIFY(p.pick(c));
        {
            // The inner block limits both helpers to the first attempt. Locals are destroyed in
            // reverse order, so the lock goes first and the bound after it, and the second attempt
            // meets neither.
            TestDb::AnswerBound lowered(2);
            TestDb::TableLock lock(p.db.name(), QStringLiteral("opory"));
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), CDataBase::busyText());
            p.edit(c);
            KALIMAR_VERIFY_UI(ui);
            QVERIFY(!c.editor(*p.w)->isVisible());
        }
        // Objects handed to deleteLater are normally deleted on the return to the event loop,
        // which this test function has not made; sending the events here clears them before the
        // second attempt.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.reset();
        QVERIFY(p.edit(c));
        QCOMPARE(p.text(c, c.field), c.shown);
        KALIMAR_VERIFY_UI(ui);
    }
};

// Supplies main() with the application object that widgets need. The moc file below has to be
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUntouchedSaveCatalogues)
#include "test_untouchedsave_catalogues.moc"
