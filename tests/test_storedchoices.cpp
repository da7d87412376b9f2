/*
 * Runs the program's edit windows against a test database and compares what a combo box shows on
 * opening, and what a save leaves behind, with a table of expected pairs. A data row names a
 * chooser and a variant; the chooser name is looked up in a map of functions, and the function
 * found prepares the stored value, opens the window, reads the text and then saves. The stored
 * value is always put in place before the window opens, since the point is what the window makes
 * of it. A second test follows one segment whose wire type is gone through the tables that display
 * it.
 */
#include "catalogues/caddmarkwiresform.h"
#include "catalogues/caddtypeopory.h"
#include "catalogues/caddtypetros.h"
#include "catalogues/caddtypewireform.h"
#include "catalogues/cmarkwiresform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "network/caddlineform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "task/ceditlineonmainform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/recordingui.h"
#include "tests/support/taskpage.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/csettingstabpage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace CatalogueUser;

namespace {

// The line whose second row on page 1 (row index 1) is segment 8, the one the wire type cases
// change.
const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
// No wire type, class, network or role of the built database has these ids.
const QString kNoType = QStringLiteral("1999");
const QString kNoId = QStringLiteral("99");

// Starts from the calculation rights and sets the system and administrator flags on top, because
// one and the same user goes through page 1, the catalogues and the users window.
tUser everyRight()
{
    tUser u = NetworkProgram::calcRights();
    u.IsSysRead = u.IsSysEdit = u.IsSysCreate = u.IsSysDelete = 1;
    u.IsAdmin = 1;
    return u;
}

// The running program with page 1 at hand, plus direct access to the tables. The tests build one
// for each data row and must check ok() before they use it.
struct Program : TaskPage
{
    Program() : TaskPage(everyRight()) {}

    // Both helpers go to the database directly, past the forms, so a value read after a save is
    // what the table holds and not a copy kept by a window.
    static QString sql(const QString &query, const QStringList &params = {}) { return TestDb::scalar(query, params); }
    static void run(const QString &statement, const QStringList &params = {}) { TestDb::run(statement, params); }

    // The text of the row's name in column `column` of a list, clicked.
    static void clickName(QWidget *list, const QString &name, int column = 1)
    {
        // Takes the first row whose text equals the name in full, so "А" does not stop at "АС".
        // Cells without an item are skipped.
        QTableWidget *t = tableOf(list);
        int row = -1;
        for (int r = 0; r < t->rowCount() && row < 0; ++r)
            if (t->item(r, column) && t->item(r, column)->text() == name)
                row = r;
        // Also guards the item() calls below against row -1. A failed check leaves only this
        // helper: the failure is recorded and the caller goes on.
        QVERIFY2(row >= 0, qPrintable(name));
        // The click goes to a point of the viewport, so the cell has to be scrolled into view
        // before its centre is worked out.
        t->scrollToItem(t->item(row, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, column));
    }
    // The mouse click that follows needs a window that is really on screen. On false the callers
    // return an empty Outcome, which matches none of their expected rows and so fails the
    // comparison.
    static bool open(QWidget *list)
    {
        list->show();
        return QTest::qWaitForWindowExposed(list);
    }
};

// What a chooser showed when its window came up, and what its save wrote.
struct Outcome
{
    // The text on opening, read before the save. Where a window is checked for two things at once,
    // they are joined with '|'.
    QString shown;
    // The value after the save, mostly read back from the table. The wind speed and the
    // calculator's voltage class come from the program's own data instead.
    QString written;
};

// One chooser: its window opened on a row whose value is offered or not,
// and saved without a pick.
using Chooser = std::function<Outcome(Program &, const QString &variant)>;

Outcome pageEditorWire(Program &p, const QString &variant)
{
    // Has to precede choose(), which brings the line onto the page; segment 8 then already points
    // to type 1999.
    if (variant == QLatin1String("missing"))
        p.run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = 8"), {kNoType});
    p.choose(kEastWest);
    // The signal is emitted by hand in place of a mouse click, so the window need not be visible.
    // It makes row 1, segment 8, the current one for the editor that button1 opens.
    emit p.table()->cellClicked(1, 1);
    p.button("button1")->click();
    CeditLineOnMainForm *e = p.w->editLineOnMainForm;
    const QString shown = Program::child<QComboBox>(e, "comboBox1")->currentText();
    Program::child<QPushButton>(e, "button2")->click();
    return {shown, p.sql(QStringLiteral("SELECT t_w_id FROM LINESEGMENT WHERE l_s_id = 8"))};
}

Outcome pageEditorWind(Program &p, const QString &variant)
{
    p.choose(kEastWest);
    // A speed of more digits than the entry shows is kept whole.
    QString typed = QStringLiteral("9");
    // The three variants type 9, 4,25 and 4,123456789. The last is shown as 4.12346, six
    // significant digits, while the page must still hold 4.123456789, so a save that read the
    // shown text back would lose digits.
    if (variant == QLatin1String("missing"))
        typed = QStringLiteral("4,25");
    else if (variant == QLatin1String("missing, ten digits"))
        typed = QStringLiteral("4,123456789");
    // The speed is typed into the page's table first, so the editor opens on a value the page
    // holds and not on one from the database.
    p.type(1, 6, typed);
    emit p.table()->cellClicked(1, 1);
    p.button("button1")->click();
    CeditLineOnMainForm *e = p.w->editLineOnMainForm;
    const QString shown = Program::child<QComboBox>(e, "comboBox2")->currentText();
    Program::child<QPushButton>(e, "button2")->click();
    // The weather stays on the page: what the run and the archive row take.
    return {shown, Text::exact(p.page()->listSubline.at(1).ulin.Vv)};
}

Outcome pageCellWire(Program &p, const QString &variant)
{
    if (variant == QLatin1String("missing"))
        p.run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = 8"), {kNoType});
    p.choose(kEastWest);
    p.w->show();
    // There is no save button on this path: picking in the cell is itself the save. The pick goes
    // by the entry's data, the type id, and not by its position, so the entry for a missing type
    // has to carry an id too.
    QComboBox *box = p.wireBox(1);
    const QString shown = box->currentText();
    // The entry shown picked again writes nothing new.
    p.pickWire(1, box->currentData().toInt());
    return {shown, p.sql(QStringLiteral("SELECT t_w_id FROM LINESEGMENT WHERE l_s_id = 8"))};
}

Outcome networkSegmentWire(Program &p, const QString &variant)
{
    if (variant == QLatin1String("missing"))
        p.run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = 8"), {kNoType});
    // The network tree is not clicked here, so the ids it would have set are given by hand. They
    // and the mode are in place before show().
    p.tree()->currentLineId = 4;
    p.tree()->currentSegmentId = 8;
    CaddSublineForm *f = p.w->addSublineForm;
    f->mode = QStringLiteral("edit");
    f->show();
    const QString shown = Program::child<QComboBox>(f, "typeWiresComboBox")->currentText();
    // Changing the length proves that the save ran. With the type alone, a stored 2 that stays 2
    // would look the same as a save that did nothing; "21|2" cannot come about without one.
    Program::child<QLineEdit>(f, "lengthTextBox")->setText(QStringLiteral("21"));
    Program::child<QPushButton>(f, "pushButton")->click();
    return {shown, p.sql(QStringLiteral("SELECT length || '|' || t_w_id FROM LINESEGMENT WHERE l_s_id = 8"))};
}

// Serves two choosers of the same window: substation selects which combo box is reported, while
// the written text covers both columns in either case.
Outcome lineWindow(Program &p, const QString &variant, bool substation)
{
    if (variant == QLatin1String("missing"))
        p.run(QStringLiteral("UPDATE LINE SET vlt_id = $1 WHERE l_id = 5"), {kNoId});
    p.tree()->currentSubstationId = variant == QLatin1String("elsewhere") ? 2 : 3;
    p.tree()->currentLineId = 5;
    CaddLineForm *f = p.w->addLineForm;
    f->mode = QStringLiteral("edit");
    f->show();
    const QString shown = Program::child<QComboBox>(f, substation ? "oneSubstationComboBox" : "comboBox1")->currentText()
                          + QLatin1Char('|') + Program::child<QLineEdit>(f, "nameTextBox")->text();
    Program::child<QPushButton>(f, "pushButton")->click();
    // With || a NULL in any part makes the whole text NULL, so a column emptied by the save cannot
    // go unnoticed.
    return {shown, p.sql(QStringLiteral("SELECT name || '|' || sbs_id || '|' || vlt_id FROM LINE WHERE l_id = 5"))};
}

Outcome substationWindow(Program &p, const QString &variant)
{
    if (variant == QLatin1String("missing")) {
        // No network has the id 77, so the window has nothing to offer for it.
        p.run(QStringLiteral("UPDATE SUBSTATION SET bs_id = 77 WHERE sbs_id = 3"));
    } else if (variant == QLatin1String("elsewhere")) {
        // Moved meanwhile to a network outside the user's own.
        p.run(QStringLiteral("INSERT INTO STATION (id, name) OVERRIDING SYSTEM VALUE VALUES (40, 'Северные сети')"));
        p.run(QStringLiteral("UPDATE SUBSTATION SET bs_id = 40 WHERE sbs_id = 3"));
        // Limits the user to network 1, which leaves network 40 outside the user's own although it
        // exists. Its name is expected in the chooser all the same, not the words for a missing
        // entry.
        User.UserLan = 1;
    }
    // The tree stays on network 1 in all variants, so taking the network from it would show and
    // write 1 instead of 77 or 40.
    p.tree()->currentStationId = 1;
    p.tree()->currentSubstationId = 3;
    // Comes after the UPDATE above, so that the substations the program holds carry the changed
    // bs_id when the window opens.
    p.conf()->loadSUBSTATION();
    CaddSubstationForm *f = p.w->addSubstationForm;
    f->mode = QStringLiteral("edit");
    f->show();
    const QString shown = Program::child<QComboBox>(f, "comboBox1")->currentText();
    Program::child<QPushButton>(f, "pushButton")->click();
    return {shown, p.sql(QStringLiteral("SELECT name || '|' || bs_id FROM SUBSTATION WHERE sbs_id = 3"))};
}

Outcome markWindow(Program &p, const QString &variant)
{
    if (variant == QLatin1String("missing"))
        p.run(QStringLiteral("UPDATE MARKWIRES SET c_w_id = $1 WHERE mk_w_id = 3"), {kNoId});
    if (!Program::open(p.w->markWiresForm))
        return {};
    // Mark 3 is found by its name, so the test does not depend on the order of the list.
    Program::clickName(p.w->markWiresForm, QStringLiteral("А"));
    press(p.w->markWiresForm, "editButton");
    CaddMarkWiresForm *e = p.w->markWiresForm->addMarkWiresForm;
    const QString shown = chooser(e, "comboBox_classwire")->currentText();
    press(e, "pushButton");
    return {shown, p.sql(QStringLiteral("SELECT name || '|' || c_w_id FROM MARKWIRES WHERE mk_w_id = 3"))};
}

Outcome wireTypeWindow(Program &p, const QString &variant)
{
    const bool missing = variant == QLatin1String("missing");
    // One row tests two choosers: mark 5 and coefficient 2 are expected as "АС" and "0,00403",
    // while in "missing" both columns hold 99 and both boxes must say so.
    p.run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                         "maxTempInLongTime) VALUES ('АС-70/11 своя', $1, 70, 11, 190, 86, 1.14, 0.43, $2, 0.38, 90)"),
          {missing ? kNoId : QStringLiteral("5"), missing ? kNoId : QStringLiteral("2")});
    if (!Program::open(p.w->typeWireForm))
        return {};
    Program::clickName(p.w->typeWireForm, QStringLiteral("АС-70/11 своя"));
    press(p.w->typeWireForm, "editButton");
    CaddTypeWireForm *e = p.w->typeWireForm->addTypeWireForm;
    const QString shown = chooser(e, "comboBox_markwire")->currentText() + QLatin1Char('|')
                          + chooser(e, "comboBox_b")->currentText();
    press(e, "pushButton");
    // There is no WHERE, so the query relies on the row inserted above being the only one in the
    // table. concat_ws skips NULLs: a lost column would shorten the text and fail the comparison.
    return {shown, p.sql(QStringLiteral("SELECT concat_ws('|', name, mk_w_id, b) FROM TYPEWIRES_USER"))};
}

Outcome cableWindow(Program &p, const QString &variant)
{
    // A cable's mark decides that it is one: only its coefficient can be
    // missing from what its window offers.
    p.run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                         "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'ТК-50 своя', 14, 0, 50, 0, 389, 0.92, "
                         "3.2, $1, 0, 250)"),
          {variant == QLatin1String("missing") ? kNoId : QStringLiteral("1")});
    // The cable's second record shares the key 1 with the row above, which is why that insert sets
    // t_w_id itself with OVERRIDING SYSTEM VALUE. Each of the three lists has ten values.
    p.run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, $1, $2, $3)"),
          {QStringLiteral("20;40;60;80;100;120;140;160;180;200"),
           QStringLiteral("0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;1.04"),
           QStringLiteral("3.2;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4")});
    if (!Program::open(p.w->typeTrosForm))
        return {};
    // This list has the name in column 0, not in the default column 1.
    Program::clickName(p.w->typeTrosForm, QStringLiteral("ТК-50 своя"), 0);
    press(p.w->typeTrosForm, "editButton");
    CaddTypeTros *e = p.w->typeTrosForm->addTypeTros;
    const QString shown = chooser(e, "comboBox_markwire")->currentText() + QLatin1Char('|')
                          + chooser(e, "comboBox_b")->currentText();
    press(e, "pushButton");
    return {shown, p.sql(QStringLiteral("SELECT concat_ws('|', name, mk_w_id, b) FROM TYPEWIRES_USER"))};
}

Outcome towerWindow(Program &p, const QString &variant)
{
    // Class 4 is expected to read "110" in the chooser. The row is found again by its name, which
    // the save must therefore leave as it is.
    p.run(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
                         "VALUES ('Проба', $1, 1, 4, 4, 8, 0, 0, 0, 0, 0)"),
          {variant == QLatin1String("missing") ? kNoId : QStringLiteral("4")});
    if (!Program::open(p.w->typeOpory))
        return {};
    Program::clickName(p.w->typeOpory, QStringLiteral("Проба"));
    press(p.w->typeOpory, "editButton");
    CAddTypeOpory *e = p.w->typeOpory->addTypeOpory;
    const QString shown = chooser(e, "comboBox_us_id")->currentText();
    press(e, "pushButton");
    return {shown, p.sql(QStringLiteral("SELECT us_id FROM opory WHERE name = 'Проба'"))};
}

Outcome usersWindow(Program &p, const QString &variant, bool role)
{
    // Only the column under test gets the id 99; the other keeps a valid value, role 3 or network
    // 1. A wrong result thus points to one chooser.
    const bool missing = variant == QLatin1String("missing");
    // RETURNING hands back the new Id from the same statement; the reads below and the final check
    // all go by it.
    const QString id = p.sql(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, "
                                            "Password, UserRole, UserLan) VALUES ('petrov', 'Иван', 'Петров', "
                                            "'Сергеевич', 'Диспетчер', 'x', $1, $2) RETURNING Id"),
                             {role && missing ? kNoId : QStringLiteral("3"), !role && missing ? kNoId : QStringLiteral("1")});
    CAdministrationUsersEdit *e = p.w->administrationUsers->editWindow;
    // A user whose role is gone is in no list: the window is opened on the
    // row as read.
    e->user = tUsers();
    e->user.Id = id.toInt();
    e->user.UserName = QStringLiteral("petrov");
    e->user.FirstName = QStringLiteral("Иван");
    e->user.LastName = QStringLiteral("Петров");
    e->user.SecondName = QStringLiteral("Сергеевич");
    e->user.Position = QStringLiteral("Диспетчер");
    // Role and network are read from the table and not repeated as literals, so the window starts
    // from exactly what was stored in either variant.
    e->user.UserRole = p.sql(QStringLiteral("SELECT UserRole FROM Users WHERE Id = $1"), {id}).toInt();
    e->user.UserLan = p.sql(QStringLiteral("SELECT UserLan FROM Users WHERE Id = $1"), {id}).toInt();
    e->mode = QStringLiteral("edit");
    e->show();
    const QString shown = Program::child<QComboBox>(e, role ? "comboBox1" : "comboBox2")->currentText();
    Program::child<QLineEdit>(e, "textBox3")->setText(QStringLiteral("новый"));
    Program::child<QPushButton>(e, "pushButton")->click();
    return {shown, p.sql(QStringLiteral("SELECT UserRole || '|' || UserLan FROM Users WHERE Id = $1"), {id})};
}

// The feeding calculator of substation 2, opened after substation 1's (whose
// class and transformer it showed): what it shows of substation 2's own,
// none when it holds none (nothing chosen yet, or its transformer deleted
// and followed).
Outcome calculator(Program &p, const QString &variant, bool transformer)
{
    // "missing" applies to the chooser named by transformer, while "none" leaves substation 2
    // without a transformer.
    const bool missing = variant == QLatin1String("missing");
    const bool none = variant == QLatin1String("none");
    const QString first = p.sql(QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, usnn, "
                                               "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES ('ТДН-1', 40, 115, 110, 0, "
                                               "0, 10.5, 10, 10.5, 0, 0, 170, 30, 0.6) RETURNING id"));
    const QString second = p.sql(QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, "
                                                "usnn, ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES ('ТДН-2', 25, 115, "
                                                "110, 0, 0, 10.5, 10, 10.5, 0, 0, 120, 25, 0.7) RETURNING id"));
    tRaschet &r = p.w->raschet;
    r.Uclass1 = 4;
    r.Trans1.id = first.toInt();
    // The condition reads (transformer || !missing) ? 4 : 99, so the class is 99 only when the
    // voltage class is tested as missing. The next line mirrors it: the id is 1999 only when the
    // transformer is tested as missing, otherwise that of ТДН-2.
    r.Uclass2 = transformer || !missing ? 4 : kNoId.toInt();
    r.Trans2.id = transformer && missing ? kNoType.toInt() : second.toInt();
    if (none)
        r.Trans2.id = -1;
    CCalcParamSys *calc = p.w->calcParamSys;
    calc->clearAllForm();
    // Bus 1 first, then bus 2 in the same window, so anything left over from bus 1 would show in
    // the text read afterwards. It is hidden at each turn because show() on a visible window does
    // nothing, and bus number and clear() come before it.
    for (int bus : {1, 2}) {
        calc->hide();
        calc->busNumber = bus;
        calc->clear();
        calc->show();
    }
    const QString shown = Program::child<QComboBox>(calc, transformer ? "Trans_comboBox" : "Uclass_comboBox")->currentText();
    // The calculator is closed without any button pressed; opening and closing alone must not
    // alter what substation 2 holds.
    calc->hide();
    if (!transformer)
        return {shown, QString::number(r.Uclass2)};
    // Gives the transformer's name if the id exists and the id itself if not: "ТДН-2", "1999" or
    // "-1". Comparing id::text lets the same text parameter serve both purposes.
    return {shown, p.sql(QStringLiteral("SELECT coalesce((SELECT name FROM transformator WHERE id::text = $1), $1)"),
                         {QString::number(r.Trans2.id)})};
}

// The keys must equal the chooser names in the data rows letter for letter: an unknown name yields
// an empty function, and calling that throws. The lambdas fix the bool with which one function
// serves two choosers.
const QMap<QString, Chooser> &choosers()
{
    static const QMap<QString, Chooser> all = {
        {QStringLiteral("page 1 editor, wire type"), pageEditorWire},
        {QStringLiteral("page 1 editor, wind speed"), pageEditorWind},
        {QStringLiteral("page 1 table, wire type"), pageCellWire},
        {QStringLiteral("network segment window, wire type"), networkSegmentWire},
        {QStringLiteral("line window, voltage class"),
         [](Program &p, const QString &v) { return lineWindow(p, v, false); }},
        {QStringLiteral("line window, substation"), [](Program &p, const QString &v) { return lineWindow(p, v, true); }},
        {QStringLiteral("substation window, network"), substationWindow},
        {QStringLiteral("mark window, class"), markWindow},
        {QStringLiteral("wire type window, mark and coefficient"), wireTypeWindow},
        {QStringLiteral("cable window, mark and coefficient"), cableWindow},
        {QStringLiteral("tower window, voltage class"), towerWindow},
        {QStringLiteral("users window, role"), [](Program &p, const QString &v) { return usersWindow(p, v, true); }},
        {QStringLiteral("users window, network"), [](Program &p, const QString &v) { return usersWindow(p, v, false); }},
        {QStringLiteral("feeding calculator, voltage class"),
         [](Program &p, const QString &v) { return calculator(p, v, false); }},
        {QStringLiteral("feeding calculator, transformer"),
         [](Program &p, const QString &v) { return calculator(p, v, true); }},
    };
    return all;
}

// The words expected for a value with no entry, with its id in brackets: missing("77") gives "нет
// в справочнике (77)".
QString missing(const QString &id)
{
    return QStringLiteral("нет в справочнике (%1)").arg(id);
}

} // namespace

// Every chooser of an edit window shows the value its row holds, also one it
// does not offer, and a save without a pick writes that value back.
class TestStoredChoices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after a failed one, so no window stays open
    // into the next.
    void cleanup() { LoggedInProgram::hideAll(); }

    void chooserKeepsTheStoredValue_data()
    {
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<QString>("variant"); // among the entries, missing from them, elsewhere, or none held
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        // Builds the row's title from chooser and variant, such as "mark window, class: missing".
        // Both must stay plain Latin text because of the Latin-1 conversion; the Russian texts go
        // in the other two parameters.
        const auto row = [](const char *chooser, const char *variant, const QString &shown, const QString &written) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(chooser), QLatin1String(variant))))
                << QString::fromLatin1(chooser) << QString::fromLatin1(variant) << shown << written;
        };
        row("page 1 editor, wire type", "among", "АС-300/66", "2");
        row("page 1 editor, wire type", "missing", missing(kNoType), kNoType);
        row("page 1 editor, wind speed", "among", "9", "9");
        // Typed with a comma, expected back with a point.
        row("page 1 editor, wind speed", "missing", "4.25", "4.25");
        row("page 1 editor, wind speed", "missing, ten digits", "4.12346", "4.123456789");
        row("page 1 table, wire type", "among", "АС-300/66", "2");
        row("page 1 table, wire type", "missing", missing(kNoType), kNoType);
        row("network segment window, wire type", "among", "АС-300/66", "21|2");
        row("network segment window, wire type", "missing", missing(kNoType), "21|" + kNoType);
        row("line window, voltage class", "among", "110|" + kEastNorth, kEastNorth + "|3|4");
        row("line window, voltage class", "missing", missing(kNoId) + "|" + kEastNorth, kEastNorth + "|3|" + kNoId);
        row("line window, substation", "among", "Восточная|" + kEastNorth, kEastNorth + "|3|4");
        // The tree names another substation (a pick before a cancel): the
        // line's own is shown and kept.
        row("line window, substation", "elsewhere", "Восточная|" + kEastNorth, kEastNorth + "|3|4");
        row("substation window, network", "among", "Региональные электрические сети", "Восточная|1");
        row("substation window, network", "missing", missing("77"), "Восточная|77");
        row("substation window, network", "elsewhere", "Северные сети", "Восточная|40");
        row("mark window, class", "among", "Фазный провод алюминиевый", "А|1");
        row("mark window, class", "missing", missing(kNoId), "А|" + kNoId);
        row("wire type window, mark and coefficient", "among", "АС|0,00403", "АС-70/11 своя|5|2");
        row("wire type window, mark and coefficient", "missing", missing(kNoId) + "|" + missing(kNoId),
            "АС-70/11 своя|" + kNoId + "|" + kNoId);
        row("cable window, mark and coefficient", "among", "ТК|0,006", "ТК-50 своя|14|1");
        // The mark stays "ТК" here: the insert changes only the coefficient.
        row("cable window, mark and coefficient", "missing", "ТК|" + missing(kNoId), "ТК-50 своя|14|" + kNoId);
        row("tower window, voltage class", "among", "110", "4");
        row("tower window, voltage class", "missing", missing(kNoId), kNoId);
        row("users window, role", "among", "Диспетчер ЦУС", "3|1");
        row("users window, role", "missing", missing(kNoId), kNoId + "|1");
        row("users window, network", "among", "Региональные электрические сети", "3|1");
        row("users window, network", "missing", missing(kNoId), "3|" + kNoId);
        row("feeding calculator, voltage class", "among", "110", "4");
        row("feeding calculator, voltage class", "missing", missing(kNoId), kNoId);
        // The entry is made up of the name and two voltages of the inserted row, uvn 115 and unn
        // 10.5; the second result is the name looked up by id.
        row("feeding calculator, transformer", "among", "ТДН-2    115/10.5", "ТДН-2");
        row("feeding calculator, transformer", "missing", missing(kNoType), kNoType);
        // Substation 1's transformer is not substation 2's.
        row("feeding calculator, transformer", "none", "", "-1");
    }

    void chooserKeepsTheStoredValue()
    {
        QFETCH(QString, chooser);
        QFETCH(QString, variant);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The function works on the fresh program p and returns after its save, so both halves of
        // the outcome are final here.
        const Outcome outcome = choosers().value(chooser)(p, variant);
        // Both in one comparison: a failure tells what was shown and written.
        QCOMPARE(outcome.shown + QStringLiteral(" => ") + outcome.written, shown + QStringLiteral(" => ") + written);
        KALIMAR_VERIFY_UI(ui);
    }

    // A segment whose wire type is in no catalogue says so wherever it is
    // shown, instead of another type or nothing.
    void segmentWithoutItsTypeSaysSo()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = 8"), {kNoType});
        // A type whose mark has gone is in neither list of page 1, yet it is
        // there: shown by its name.
        p.run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                             "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'АС-без марки', 99, 70, 11, 190, 86, "
                             "1.14, 0.43, 2, 0.38, 90)"));
        // Segments refer to a user's own wire type by its id plus 1000: 1001 is the row with
        // t_w_id 1 just inserted.
        p.run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 25"));
        p.choose(kEastWest);
        // Row 1 is segment 8 with no type and row 2 is segment 25 with the type without a mark.
        // Row 0 is untouched and shows that ordinary types still read as before.
        QCOMPARE(p.wireBox(1)->currentText(), missing(kNoType));
        QCOMPARE(p.wireBox(0)->currentText(), QStringLiteral("АС-300/48"));
        QCOMPARE(p.wireBox(2)->currentText(), QStringLiteral("АС-без марки"));
        // The narrow cell cuts the words short: its tooltip has them whole.
        QCOMPARE(p.wireBox(1)->toolTip(), Text::toolTip(missing(kNoType)));
        // A type that is found gets no tooltip.
        QCOMPARE(p.wireBox(0)->toolTip(), QString());
        // The settings page lists the same segments in the same order, with the wire type in
        // column 2.
        QTableWidget *xud = Program::child<QTableWidget>(p.w->settingsTabPage, "xUdDataTableWidget");
        QCOMPARE(xud->item(1, 2)->text(), missing(kNoType));
        QCOMPARE(xud->item(0, 2)->text(), QStringLiteral("АС-300/48"));
        QCOMPARE(xud->item(2, 2)->text(), QStringLiteral("АС-без марки"));

        // The network window: the line's segments, and the segment itself.
        p.tree()->show();
        QTableWidget *about = Program::child<QTableWidget>(p.tree(), "aboutLineTableWidget");
        // Clicking the line in the tree fills the table beside it with one row per segment.
        p.click(kEastWest);
        QCOMPARE(about->item(1, 2)->text(), missing(kNoType));
        QCOMPARE(about->item(0, 2)->text(), QStringLiteral("АС-300/48"));
        QCOMPARE(about->item(2, 2)->text(), QStringLiteral("АС-без марки"));
        // Clicking a segment changes the table's layout: a single row, with the wire type in
        // column 0 instead of 2. The row count is checked first, since the old rows would have a
        // different text there.
        p.click(QStringLiteral("Завод-Песчанка"));
        QCOMPARE(about->rowCount(), 1);
        QCOMPARE(about->item(0, 0)->text(), missing(kNoType));
        KALIMAR_VERIFY_UI(ui);
    }
};

// Supplies main() with a QApplication, which must exist before any widget is made.
QTEST_MAIN(TestStoredChoices)
#include "test_storedchoices.moc"
