/*
 * Drives the feeding-network page of the main window with Qt Test and compares what the user would
 * see with fixed expectations. A test first creates the box recorder, then a Page, confirms ok(),
 * and acts through settings(), direct widget access or hand-made focus events. It then reads back
 * texts, enabled states, colours, the raschet values and sometimes the log table. Message boxes
 * must be announced with expectBox before the action that raises them, and KALIMAR_VERIFY_UI
 * closes every test that opens a page. Scheme codes go through SetSwitchTextBox, which opens and
 * closes fields and refreshes the segment reactances, so a line has to be chosen before any
 * reactance is compared.
 */
#include "database/cconfiguration.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/cxydform.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The two names are keys for chooseLine and must match the line names in the test database. The
// first line has three segments of ordinary wire (wire class "2"), the second has two cable
// segments (wire class "4"), so switching between them also shows whether data of the previous
// line survives.
const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kEastNorthCable = QStringLiteral("Восточная-Северная Трос");
// Style sheets are compared as whole strings, so a changed space in the page's colour text fails
// these tests. A third state exists besides red and black: an empty style sheet, found when a good
// value was set by the program and not by a visit of the field.
const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
const QString kBlack = QStringLiteral("color: rgb(0, 0, 0);");


// The fields the given melting current closes.
const char *const kGivenCurrentCloses[] = {"xSys1TextBox", "xSys2TextBox", "rSys1TextBox", "rSys2TextBox",
                                           "xReak1TextBox", "xReak2TextBox", "rZaz1TextBox", "rZaz2TextBox",
                                           "rUdTextBox", "uLin1TextBox", "uLin2TextBox", "currentUPGTextBox"};

// Adds lookups by object name and simulated user actions to the shared page fixture. Each test
// makes its own Page after its CRecordingUi; by C++ scope rules the recorder therefore exists
// while the page is built and is destroyed after it.
struct Page : WorkPages
{
    QCheckBox *check(const char *name) const { return child<QCheckBox>(settings(), name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(settings(), name); }


    void focusIn(QLineEdit *f) const
    {
        // The event is sent straight to the widget, so the handler runs before sendEvent returns
        // and the test needs no active window. The Tab reason matters: popup and window-activation
        // reasons are not treated as a visit of the field.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f, &in);
    }
    // Left, and the event loop's pass after it (the range warning's).
    void focusOut(QLineEdit *f) const
    {
        // Without the processEvents call below, a warning posted to the event loop would appear
        // after the checks that follow, or during a later step.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f, &out);
        QCoreApplication::processEvents();
    }
    // A user's visit of a field: focus in, typed text, focus out.
    void type(const char *name, const QString &text) const
    {
        // setText does not pass through the validator and does not emit textEdited. This helper
        // can therefore enter any text, but it cannot stand in for real typing where the page
        // reacts to edits; those tests send key clicks instead.
        QLineEdit *f = field(name);
        focusIn(f);
        f->setText(text);
        focusOut(f);
    }

    void pair(const QString &code, const QString &first, const QString &second)
    {
        // Fills in just the code, names and ids of a combined pair; the rest of both schemes keeps
        // its former content. Nothing on the page changes until SetSwitchTextBox is called, whose
        // second argument picks the scheme of the pair, 0 for the first and 1 for the second.
        w->raschet.NameScheme = code;
        w->raschet.scheme1.name = first;
        w->raschet.scheme1.scheme_id = 1;
        w->raschet.scheme2.name = second;
        w->raschet.scheme2.scheme_id = 2;
    }
};

} // namespace

// Work page 3: the fields of both feeding networks, the field table of the
// schemes, the segment table with X_уд and the given current.
class TestParameterPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also when a failed QCOMPARE has
    // left the function early.
    void cleanup() { LoggedInProgram::hideAll(); }

    // Every code of the field table and a code it does not name. The empty
    // code changes no field: the state of "cVstr" applied before stays.
    void fieldTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("state");
        // The state has 11 flags, 1 for an open field, in the order xSys1, rSys1, uLin1, xReak1,
        // rZaz1, xSys2, rSys2, uLin2, xReak2, rZaz2, rUd. The next part is 1 when the segment
        // table is shown. Example: "10110101100|0|1" opens xSys1, uLin1, xReak1, xSys2, uLin2 and
        // xReak2 and hides the table. In these rows the last flag is 1 exactly where xSys2 is
        // open.
        const QList<QPair<QStringList, QString>> rows = {
            {{"cAuto_DC"}, "10111101110|0|1"},
            // With no pair chosen the reactor of substation 1 opens too.
            {{"cCombo_DC", "cCombo_AC"}, "10110000000|0|0"},
            {{"cF_F10", "cF_F20"}, "10110000000|0|0"},
            {{"cF_F22", "cF_F11"}, "10110101100|0|1"},
            {{"cF_FZ10"}, "10111000010|0|0"},
            {{"cF_FZ11"}, "10111101110|0|1"},
            {{"cF_2F10", "cF_2F20"}, "10110000000|0|0"},
            {{"cF_2F11", "cF_2F22"}, "10110101100|0|1"},
            {{"cF_2FZ10"}, "10111000000|0|0"},
            {{"cF_2FZ11"}, "10111101110|0|1"},
            {{"cF_Z10"}, "10111000010|0|0"},
            {{"c3FKz", "c2FKz"}, "11100000000|1|0"},
            {{"cZmY", "cF_ZY", "cZmD", "cF_ZD", "c3F_ZD", "c3F_ZY"}, "11101000011|1|0"},
            {{"cVstr"}, "11100111000|1|1"},
            {{"cTZD", "c2TZD"}, "10111000011|0|0"},
            {{"cTTD"}, "10110000000|0|0"},
            {{"cTTW"}, "11100000000|0|0"},
            {{"c2TZW", "c2TZW_UF", "cTZW", "cTZW_UF"}, "11101000011|0|0"},
            {{""}, "11100111000|1|1"},
        };
        // Codes listed together share one expected state but become separate data rows, so a
        // failure names the code at fault. The empty code gets a readable name because it would
        // otherwise give a row without one.
        for (const auto &row : rows)
            for (const QString &code : row.first)
                QTest::newRow(code.isEmpty() ? "empty code" : qPrintable(code)) << code << row.second;
    }

    void fieldTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, state);
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // The line supplies the three segments whose reactances are compared at the end; without
        // it the list of values would not have three entries.
        p.chooseLine(kEastWest);
        p.w->raschet.NameScheme = QStringLiteral("cVstr");
        // Applying "cVstr" first gives every row the same known start, with fields of both
        // substations open. A code that forgets to close a field then fails, and the empty code
        // can be seen to leave that start untouched.
        p.settings()->SetSwitchTextBox(QStringLiteral("cVstr"), 0);
        // The caption is set after the first call, so the label can show it only if the second
        // call refreshes the label, also for the empty code.
        p.settings()->schemeCaption = QStringLiteral("Встречное включение фаз");
        p.w->raschet.NameScheme = code;
        p.settings()->SetSwitchTextBox(code, 0);
        QCOMPARE(p.layout(), state);
        // The label and X_уд are refreshed for every code: no reactance
        // without an alternating-current scheme of the phase wires.
        QCOMPARE(p.settings()->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: Встречное включение фаз"));
        // A visible table does not imply a reactance: "cTTW" and "cTZW" show the table yet expect
        // zeros. "cCombo_AC" is absent from this list because no pair has been chosen here, so
        // there is no scheme to take the reactance from.
        const QStringList phaseSchemes = {"c3FKz", "c2FKz", "cZmY", "cZmD", "cF_ZY", "cF_ZD", "c3F_ZY", "c3F_ZD", "cVstr"};
        if (phaseSchemes.contains(code))
            QVERIFY(!p.xud().contains(QStringLiteral("0.00000")));
        else
            QCOMPARE(p.xud(), QStringList({"0.00000", "0.00000", "0.00000"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A field opened by the table takes its range default, whole, in place
    // of "0" or nothing; any other text stays, a decimal comma included.
    void openedFieldsTakeTheirDefault()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // The defaults are changed in the database first and reach the page through loadRanges
        // below. The long value 0.123456789 would expose any rounding on the way to the field.
        TestDb::run(QStringLiteral("UPDATE RANGES SET defaultZnach = 10.5 WHERE sname = 'uLin1'"));
        TestDb::run(QStringLiteral("UPDATE RANGES SET defaultZnach = 0.123456789 WHERE sname IN ('xSys1', 'rSys1')"));
        p.conf()->loadRanges();
        // Three starting texts for three fields that "c3FKz" opens: "0" and an empty text count as
        // unset and are replaced, while "3,5" counts as entered and stays.
        p.field("uLin1TextBox")->setText(QStringLiteral("0"));
        p.field("xSys1TextBox")->setText(QString());
        p.field("rSys1TextBox")->setText(QStringLiteral("3,5"));
        p.settings()->SetSwitchTextBox(QStringLiteral("c3FKz"), 0);
        QCOMPARE(p.field("uLin1TextBox")->text(), QStringLiteral("10.5"));
        QCOMPARE(p.field("xSys1TextBox")->text(), QStringLiteral("0.123456789"));
        QCOMPARE(p.field("rSys1TextBox")->text(), QStringLiteral("3,5"));
        // A closed field keeps its text.
        p.field("uLin1TextBox")->setText(QStringLiteral("12"));
        // The first argument is the open flag. With 0 the field is disabled and its text left
        // alone, so the default of 10.5 must not replace the 12; with 1, as below, an empty or
        // zero text is filled in.
        p.settings()->RefundTextBox(0, p.field("uLin1TextBox"), QStringLiteral("uLin1"));
        QVERIFY(!p.field("uLin1TextBox")->isEnabled());
        QCOMPARE(p.field("uLin1TextBox")->text(), QStringLiteral("12"));
        // A key without a row gives 0.
        p.field("S_TextBox")->setText(QString());
        p.settings()->RefundTextBox(1, p.field("S_TextBox"), QStringLiteral("нет"));
        QCOMPARE(p.field("S_TextBox")->text(), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A combined melting opens on top of its own row what either scheme of
    // the pair needs; X_уд follows the scheme of the pass.
    void combinedPairs()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        // The expected state is the union of the two schemes' rows: "c2FKz" gives 11100000000 and
        // "cF_ZY" gives 11101000011, together 11101000011. The reactor that "cCombo_AC" opens
        // without a pair stays closed.
        p.pair(QStringLiteral("cCombo_AC"), QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"));
        p.settings()->SetSwitchTextBox(QStringLiteral("cCombo_AC"), 0);
        // xSys1 rSys1 uLin1 rZaz1 | rZaz2 | rUd, the table shown.
        QCOMPARE(p.layout(), QStringLiteral("11101000011|1|0"));
        // 0.144·lg(900 cm / r) + 0.016 for the phase-to-phase loop (A-B 9 m).
        QCOMPARE(p.xud(), QStringList({"0.42975", "0.42872", "0.43001"}));
        // 0.144·lg(1000 m / r) + 0.016 for the phase-to-earth loop.
        p.settings()->SetSwitchTextBox(QStringLiteral("cCombo_AC"), 1);
        // The second scheme of the same pair now sets the loop. For the third segment 100000 cm /
        // 1.2 cm = 83333, lg is 4.92082, and the result is 0.72460. The pair itself need not be
        // set again between the two passes.
        QCOMPARE(p.xud(), QStringList({"0.72434", "0.72331", "0.72460"}));

        // Again a union: 10110000000 for "cF_F10" and 10110101100 for "cF_2F11" give 10110101100.
        // Neither scheme has an alternating-current loop, so the reactances of the previous pass
        // must be reset to zero and not left standing.
        p.pair(QStringLiteral("cCombo_DC"), QStringLiteral("cF_F10"), QStringLiteral("cF_2F11"));
        p.settings()->SetSwitchTextBox(QStringLiteral("cCombo_DC"), 0);
        // xSys1 uLin1 xReak1 | xSys2 uLin2 xReak2, the table hidden.
        QCOMPARE(p.layout(), QStringLiteral("10110101100|0|1"));
        QCOMPARE(p.xud(), QStringList({"0.00000", "0.00000", "0.00000"}));

        // Under the given current every field of a scheme stays closed and
        // the table follows the scheme; a combined pair still opens the
        // fields of its schemes, and the next scheme closes them again.
        p.pair(QStringLiteral("cCombo_AC"), QStringLiteral("c2FKz"), QStringLiteral("cF_ZY"));
        // The pair just stored stays in scheme1 and scheme2 for the later "cCombo_AC" call, while
        // the current code is a single scheme, so that ticking the box closes all fields and
        // leaves none open on behalf of the pair.
        p.w->raschet.NameScheme = QStringLiteral("cF_ZY");
        p.check("currentSetCheckBox")->setChecked(true);
        // Page 2 shows no scheme: the table as before any scheme.
        QCOMPARE(p.layout(), QStringLiteral("00000000000|1|0"));
        // From here SetSwitchTextBox runs with the given current on: the field flags stay 0 and
        // only the table flag moves, hidden for "cF_F10" and shown again for "cF_ZY".
        p.settings()->SetSwitchTextBox(QStringLiteral("cF_F10"), 0);
        QCOMPARE(p.layout(), QStringLiteral("00000000000|0|0"));
        p.settings()->SetSwitchTextBox(QStringLiteral("cF_ZY"), 0);
        QCOMPARE(p.layout(), QStringLiteral("00000000000|1|0"));
        p.settings()->SetSwitchTextBox(QStringLiteral("cCombo_AC"), 0);
        // Compared with 11101000011 without the given current, xSys1 and uLin1 are closed, while
        // rSys1, rZaz1, rZaz2 and rUd are open.
        QCOMPARE(p.layout(), QStringLiteral("01001000011|1|0"));
        p.settings()->SetSwitchTextBox(QStringLiteral("cF_F10"), 0);
        QCOMPARE(p.layout(), QStringLiteral("00000000000|0|0"));
        KALIMAR_VERIFY_UI(ui);
    }

    void givenCurrentBox()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // The test starts from emptied forms and then picks the scheme through the combo boxes, so
        // NameScheme is set by the program's own path and not written directly as in the tests
        // above.
        p.w->clearAllForm();
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cF_F10"));
        QLineEdit *current = p.field("currentSetFusionTextBox");
        QVERIFY(!current->isEnabled());

        p.check("currentSetCheckBox")->setChecked(true);
        QVERIFY(p.conf()->config.givenCurrentMode);
        QVERIFY(current->isEnabled());
        // The field name is passed as the failure message, since a bare failed check inside a loop
        // would not tell which field stayed open.
        for (const char *name : kGivenCurrentCloses)
            QVERIFY2(!p.field(name)->isEnabled(), name);
        // A value other than "0" is needed here: otherwise the reset to "0" after unticking could
        // not be told from a field that was merely left alone.
        current->setText(QStringLiteral("450"));

        p.check("currentSetCheckBox")->setChecked(false);
        QVERIFY(!p.conf()->config.givenCurrentMode);
        QVERIFY(!current->isEnabled());
        QCOMPARE(current->text(), QStringLiteral("0"));
        // The scheme's table closes again what "cF_F10" does not use, and
        // the effective current stays closed without rectifiers.
        QCOMPARE(p.layout(), QStringLiteral("10110000000|0|0"));
        QVERIFY(!p.field("currentUPGTextBox")->isEnabled());
        // currentUPGTextBox is opened on unticking only if this box is set. The given current is
        // therefore switched on and off once more, so that the unticking step runs with the new
        // setting.
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
        p.check("currentSetCheckBox")->setChecked(true);
        p.check("currentSetCheckBox")->setChecked(false);
        QVERIFY(p.field("currentUPGTextBox")->isEnabled());
        // Enabled and hidden are independent: the field is usable by code that reads its enabled
        // state though the user does not see it. isHidden is used because isVisible would also be
        // false for a mere hidden parent.
        QVERIFY(p.field("currentUPGTextBox")->isHidden());
        KALIMAR_VERIFY_UI(ui);
    }

    void spanLoadBox()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // Clearing closes both fields, which gives the box a known unticked start.
        p.settings()->clearAllForm();
        QVERIFY(!p.field("L_TextBox")->isEnabled() && !p.field("S_TextBox")->isEnabled());
        // An emptied field shows that ticking the box fills in "0" as well as opening the field.
        p.field("S_TextBox")->setText(QString());
        p.check("CalcWightLoadCheckBox")->setChecked(true);
        QVERIFY(p.field("L_TextBox")->isEnabled() && p.field("S_TextBox")->isEnabled());
        QCOMPARE(p.field("S_TextBox")->text(), QStringLiteral("0"));
        // Unticking closes the span length but keeps its text, unlike the given current, which
        // falls back to "0" when its box is unticked.
        p.field("L_TextBox")->setText(QStringLiteral("250"));
        p.check("CalcWightLoadCheckBox")->setChecked(false);
        QVERIFY(!p.field("L_TextBox")->isEnabled());
        QCOMPARE(p.field("L_TextBox")->text(), QStringLiteral("250"));
        KALIMAR_VERIFY_UI(ui);
    }

    void focusAndRanges()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // Both settings must be on: the first is needed for the warnings and colours, the second
        // for the log rows compared below. Checking them here makes a wrong configuration fail at
        // once and not as a missing box later.
        QVERIFY(p.conf()->ranges && p.conf()->log);
        QLineEdit *xSys1 = p.field("xSys1TextBox");
        // A "0" is cleared on entry so the user can type at once, and leaving the field empty puts
        // "0" back. The restored value counts as within range, hence the black text and no box.
        xSys1->setText(QStringLiteral("0"));
        p.focusIn(xSys1);
        QCOMPARE(xSys1->text(), QString());
        p.focusOut(xSys1);
        QCOMPARE(xSys1->text(), QStringLiteral("0"));
        QCOMPARE(xSys1->styleSheet(), kBlack);

        // Outside the shipped range 7 to 14: warned, red, kept as typed.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14"));
        // The values 5, 7, 14 and 14,5 probe both ends of the range. The limits themselves are
        // accepted, and "14,5" is read as 14.5, which is above 14, so the comma is no way round
        // the check.
        p.type("uLin1TextBox", QStringLiteral("5"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), kRed);
        QCOMPARE(p.field("uLin1TextBox")->text(), QStringLiteral("5"));
        p.type("uLin1TextBox", QStringLiteral("7"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), kBlack);
        p.type("uLin1TextBox", QStringLiteral("14"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), kBlack);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14"));
        p.type("uLin1TextBox", QStringLiteral("14,5"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), kRed);

        // No RANGES row: the value must be above 0.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Число должно быть больше 0"));
        p.type("L_TextBox", QStringLiteral("0"));
        QCOMPARE(p.field("L_TextBox")->styleSheet(), kRed);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Число должно быть больше 0"));
        // An empty text is first turned into "0" and then judged, so it raises the same warning as
        // a typed zero and is logged as 0.
        p.type("S_TextBox", QString());
        QCOMPARE(p.field("S_TextBox")->text(), QStringLiteral("0"));
        p.type("L_TextBox", QStringLiteral("250"));
        QCOMPARE(p.field("L_TextBox")->styleSheet(), kBlack);
        // The given current has no range; a "0" in the span length is not
        // emptied on focus.
        p.type("currentSetFusionTextBox", QStringLiteral("0"));
        p.field("L_TextBox")->setText(QStringLiteral("0"));
        p.focusIn(p.field("L_TextBox"));
        QCOMPARE(p.field("L_TextBox")->text(), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);

        // Each completed visit gives one row, in order of Id, whether or not its value was
        // accepted. The comma arrives in the log as a point (14.5). The given current leaves no
        // row, and neither does the last entry into L_TextBox, because that visit has no focus
        // out. Fields with a range are logged under the range name, L_TextBox and S_TextBox under
        // the full widget name.
        QCOMPARE(TestDb::column(QStringLiteral("SELECT Message FROM Log WHERE Message LIKE 'Главная форма: Уст%' "
                                               "ORDER BY Id")),
                 QStringList({"Главная форма: Установлено в компоненте: xSys1, значение: 0",
                              "Главная форма: Установлено в компоненте: uLin1, значение: 5",
                              "Главная форма: Установлено в компоненте: uLin1, значение: 7",
                              "Главная форма: Установлено в компоненте: uLin1, значение: 14",
                              "Главная форма: Установлено в компоненте: uLin1, значение: 14.5",
                              "Главная форма: Установлено в компоненте: L_TextBox, значение: 0",
                              "Главная форма: Установлено в компоненте: S_TextBox, значение: 0",
                              "Главная форма: Установлено в компоненте: L_TextBox, значение: 250"}));

        // With the setting off nothing is warned or painted, the value is
        // still logged.
        p.conf()->ranges = false;
        // The style is emptied first so that the comparison below proves nothing was painted,
        // neither red nor black.
        p.field("uLin2TextBox")->setStyleSheet(QString());
        p.type("uLin2TextBox", QStringLiteral("3"));
        QCOMPARE(p.field("uLin2TextBox")->styleSheet(), QString());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Message LIKE '%uLin2, значение: 3'")),
                 QStringLiteral("1"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A menu opened or another window activated while a field has the focus
    // is no visit of the field: an out-of-range value is warned once, when
    // the user leaves it, and coming back changes nothing.
    void focusLentForAWhile()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        QVERIFY(p.conf()->ranges);
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        p.focusIn(uLin1);
        uLin1->setText(QStringLiteral("5"));
        QLineEdit *xSys1 = p.field("xSys1TextBox");
        // The arguments are substation, resistance, reactance and voltage. The call overwrites
        // uLin1 with 11 and sets xSys1 to "0", so the out-of-range 5 has to be entered again
        // below; with 11 left in the field the final warning would not come.
        p.settings()->SetParamSys(1, 0.2, 0.3, 11);
        p.w->raschet.Trans1.id = 8;
        uLin1->setText(QStringLiteral("5"));
        // Both reasons are sent as a pair of focus out and focus in, as happens when a menu closes
        // or the window becomes active again. xSys1 gets just the focus in: a normal visit would
        // empty its "0", so its unchanged text shows the reason is respected.
        for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(uLin1, &out);
            QFocusEvent in(QEvent::FocusIn, reason);
            QCoreApplication::sendEvent(uLin1, &in);
            // The system field that gets the focus back keeps the
            // calculator's values and transformer.
            QCoreApplication::sendEvent(xSys1, &in);
        }
        QVERIFY(ui.boxes().isEmpty());
        QVERIFY(uLin1->styleSheet() != kRed);
        QCOMPARE(xSys1->text(), QStringLiteral("0"));
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0.3"));
        QCOMPARE(p.w->raschet.Trans1.id, 8);

        // The warning is expected only now, for the Tab focus out. Had one of the earlier events
        // raised it, the check for an empty box list above would already have failed.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14"));
        p.focusOut(uLin1);
        QCOMPARE(uLin1->styleSheet(), kRed);
        KALIMAR_VERIFY_UI(ui);
    }

    // The calculator's results belong to the system values they came from:
    // new system values of a substation (typed, not a visit of the field)
    // discard them and its transformer.
    void calculatorResults()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        p.pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        // One value has a comma and the others a point or none, so the hand-over to the calculator
        // is checked for both notations: "1,5" must arrive as the number 1.5.
        p.field("xSys2TextBox")->setText(QStringLiteral("1,5"));
        p.field("rSys2TextBox")->setText(QStringLiteral("0.5"));
        p.field("uLin2TextBox")->setText(QStringLiteral("10"));
        // A disabled button ignores mouse clicks, so it is enabled by hand to make the click
        // independent of what the chosen scheme opens.
        p.button("CalcTransButton2")->setEnabled(true);
        QTest::mouseClick(p.button("CalcTransButton2"), Qt::LeftButton);
        CCalcParamSys *calc = p.w->calcParamSys;
        QVERIFY(calc->isVisible());
        QCOMPARE(calc->busNumber, 2);
        QCOMPARE(calc->xSys, 1.5);
        QCOMPARE(calc->rSys, 0.5);
        QCOMPARE(calc->uPl, 10.0);
        calc->hide();

        // The results go to Rras2 and Xras2, the voltage to uLin2, and the system's own xSys2 and
        // rSys2 are set to "0", so a typed system value does not stand beside a calculated one.
        p.settings()->SetParamSys(2, 0.125, 2.5, 10.5);
        QCOMPARE(p.field("Rras2TextBox")->text(), QStringLiteral("0.125"));
        QCOMPARE(p.field("Xras2TextBox")->text(), QStringLiteral("2.5"));
        QCOMPARE(p.field("uLin2TextBox")->text(), QStringLiteral("10.5"));
        QCOMPARE(p.field("xSys2TextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.field("rSys2TextBox")->text(), QStringLiteral("0"));
        p.w->raschet.Trans2.id = 7;
        p.w->raschet.Trans2.name = QStringLiteral("ТДТН");
        p.w->raschet.Trans2.snom = 40;
        p.w->raschet.Trans1.id = 8;
        // Opened by hand because a disabled field takes no key events. The focus in that follows
        // must leave the calculated values and the transformer alone: entering a field is not yet
        // a change.
        p.field("rSys2TextBox")->setEnabled(true);
        p.focusIn(p.field("rSys2TextBox"));
        QCOMPARE(p.settings()->GetTextBox_Text(QStringLiteral("Rras2TextBox")), QStringLiteral("0.125"));
        QCOMPARE(p.w->raschet.Trans2.id, 7);
        // Key clicks emit textEdited, which setText does not, and this is what discards the
        // results. The "0" was cleared on entry, so the field receives "0,3" and not "00,3".
        QTest::keyClicks(p.field("rSys2TextBox"), QStringLiteral("0,3"));
        QCOMPARE(p.settings()->GetTextBox_Text(QStringLiteral("Rras2TextBox")), QStringLiteral("0"));
        QCOMPARE(p.settings()->GetTextBox_Text(QStringLiteral("Xras2TextBox")), QStringLiteral("0"));
        // A discarded transformer has id -1, an empty name and zero power. The other substation
        // keeps id 8, since a change affects just the side it was typed on.
        QCOMPARE(p.w->raschet.Trans2.id, -1);
        QCOMPARE(p.w->raschet.Trans2.name, QString());
        QCOMPARE(p.w->raschet.Trans2.snom, 0.0);
        QCOMPARE(p.w->raschet.Trans1.id, 8);
        p.focusOut(p.field("rSys2TextBox"));

        // Substation 1 alike, through its system reactance; a value set by
        // the program (the calculator's own 0, a restore) drops nothing.
        p.settings()->SetParamSys(1, 0.2, 0.3, 11);
        QCOMPARE(p.field("Rras1TextBox")->text(), QStringLiteral("0.2"));
        // The program-set value must differ from "0": a "0" would be emptied on focus, and the
        // Backspace below would then have nothing to delete and would cause no edit.
        p.settings()->SetTextBox_Text(QStringLiteral("xSys1TextBox"), QStringLiteral("0.5"));
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0.3"));
        p.focusIn(p.field("xSys1TextBox"));
        QTest::keyClick(p.field("xSys1TextBox"), Qt::Key_Backspace);
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.w->raschet.Trans1.id, -1);
        // Still -1 from the edit of substation 2 above; the edit on side 1 does not touch it.
        QCOMPARE(p.w->raschet.Trans2.id, -1);
        p.focusOut(p.field("xSys1TextBox"));

        // Direct current: the resistances stay as they are.
        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        // Distinct values are placed in both resistance fields so that an overwrite with 0.125 or
        // with "0" would show. The reactance, the voltage and the zeroing of xSys2 work as with
        // alternating current.
        p.field("Rras2TextBox")->setText(QStringLiteral("0.7"));
        p.field("rSys2TextBox")->setText(QStringLiteral("0.9"));
        p.settings()->SetParamSys(2, 0.125, 2.5, 10.5);
        QCOMPARE(p.field("Rras2TextBox")->text(), QStringLiteral("0.7"));
        QCOMPARE(p.field("rSys2TextBox")->text(), QStringLiteral("0.9"));
        QCOMPARE(p.field("Xras2TextBox")->text(), QStringLiteral("2.5"));
        QCOMPARE(p.field("uLin2TextBox")->text(), QStringLiteral("10.5"));
        QCOMPARE(p.field("xSys2TextBox")->text(), QStringLiteral("0"));
        QVERIFY(p.button("CalcTransButton1")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    void accessorsByName()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        const QStringList names = {"currentUPGTextBox", "xSys1TextBox", "xSys2TextBox", "rSys1TextBox", "rSys2TextBox",
                                   "rZaz1TextBox", "rZaz2TextBox", "rUdTextBox", "uLin1TextBox", "uLin2TextBox",
                                   "xReak1TextBox", "xReak2TextBox", "currentSetFusionTextBox", "S_TextBox",
                                   "L_TextBox", "Xras1TextBox", "Xras2TextBox", "Rras1TextBox", "Rras2TextBox"};
        for (int i = 0; i < names.size(); ++i) {
            // Each field gets its own number, for example "3,5" for rSys1TextBox at index 3.
            // Reading back from the widget as well as through the getter catches a setter and
            // getter that agree with each other but use the wrong field.
            p.settings()->SetTextBox_Text(names.at(i), QStringLiteral("%1,5").arg(i));
            QCOMPARE(p.field(qPrintable(names.at(i)))->text(), QStringLiteral("%1,5").arg(i));
            QCOMPARE(p.settings()->GetTextBox_Text(names.at(i)), QStringLiteral("%1,5").arg(i));
        }
        // Setting a text warns of no range, yet the field shows the colour
        // of the value it now holds.
        p.settings()->SetTextBox_Text(QStringLiteral("uLin1TextBox"), QStringLiteral("500"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), kRed);
        p.settings()->SetTextBox_Text(QStringLiteral("uLin1TextBox"), QStringLiteral("10"));
        QCOMPARE(p.field("uLin1TextBox")->styleSheet(), QString());
        // Names are case-sensitive, and a widget that is no field or check box counts as unknown.
        // For these the setters do nothing, the text getter gives an empty string and GetChecked
        // gives false. The checks after the loop confirm that the label and the button really kept
        // their state.
        for (const QString &other : {QStringLiteral("xsys1TextBox"), QStringLiteral("label28"),
                                     QStringLiteral("SolvButton"), QString()}) {
            p.settings()->SetTextBox_Text(other, QStringLiteral("9"));
            QCOMPARE(p.settings()->GetTextBox_Text(other), QString());
            p.settings()->SetChecked(other, true);
            QVERIFY(!p.settings()->GetChecked(other));
            p.settings()->SetTextBoxEnabled(other, false);
        }
        QCOMPARE(p.settings()->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: не выбрана"));
        QVERIFY(p.button("SolvButton")->isEnabled());

        for (const char *box : {"currentSetCheckBox", "CalcWightLoadCheckBox"}) {
            p.settings()->SetChecked(QLatin1String(box), true);
            QVERIFY(p.check(box)->isChecked());
            QVERIFY(p.settings()->GetChecked(QLatin1String(box)));
            // The third state of a check box counts as checked for GetChecked, so code that reads
            // it sees false only for a fully unticked box.
            p.check(box)->setCheckState(Qt::PartiallyChecked);
            QVERIFY(p.settings()->GetChecked(QLatin1String(box)));
            p.settings()->SetChecked(QLatin1String(box), false);
            QVERIFY(!p.settings()->GetChecked(QLatin1String(box)));
        }
        for (const char *name : {"currentUPGTextBox", "currentSetFusionTextBox"}) {
            p.settings()->SetTextBoxEnabled(QLatin1String(name), true);
            QVERIFY(p.field(name)->isEnabled());
            p.settings()->SetTextBoxEnabled(QLatin1String(name), false);
            QVERIFY(!p.field(name)->isEnabled());
        }
        // Despite its name the setter also reaches this check box, which is how it can be locked.
        p.settings()->SetTextBoxEnabled(QStringLiteral("currentSetCheckBox"), false);
        QVERIFY(!p.check("currentSetCheckBox")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    void layoutAndValidator()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        QTableWidget *t = p.table();
        // The table has 20 columns, and the six shown are the first six. Code that uses column
        // numbers, such as 4 for the reactance and 5 for the button, depends on this order.
        QCOMPARE(t->columnCount(), 20);
        QStringList shown;
        for (int c = 0; c < t->columnCount(); ++c)
            if (!t->isColumnHidden(c))
                shown << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
        QCOMPARE(shown, QStringList({"№", "Участок", "Тип \nпровода", "Проводов\nв фазе", "Xуд, \nОм/км", ""}));
        // The segment name in column 1 is left out because it stretches to the free width, as
        // checked below, so its size follows the window.
        QCOMPARE(QList<int>({t->columnWidth(2), t->columnWidth(3), t->columnWidth(4), t->columnWidth(5)}),
                 QList<int>({90, 80, 80, 90}));
        // The number column as narrow as the header allows.
        QCOMPARE(t->columnWidth(0), t->horizontalHeader()->minimumSectionSize());
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(4), QHeaderView::Interactive);
        QVERIFY(!t->verticalHeader()->isVisible());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(p.field("currentUPGTextBox")->isHidden());
        QVERIFY(p.settings()->findChild<QLabel *>(QStringLiteral("label29"))->isHidden());
        // A page with the window flag would open as a separate window instead of staying inside
        // the tab.
        QVERIFY(!(p.w->settingsTabPage->windowFlags() & Qt::Window));

        // Digits with one decimal point or comma; the calculator's fields
        // take what the calculator writes.
        QLineEdit *f = p.field("xSys1TextBox");
        // The first pair spells out its type so that the compiler can deduce the list. The empty
        // text is acceptable too, which lets a user clear a field before typing; signs and
        // exponents are refused.
        for (const auto &[text, accepted] : {std::pair<const char *, bool>{"12.5", true}, {"12,5", true}, {",5", true},
                                             {"", true}, {"1.2.3", false}, {"-1", false}, {"1e3", false},
                                             {"abc", false}}) {
            // validate takes its text and position by non-const reference, hence the local copies.
            // The comparison with Acceptable counts an intermediate result as refused.
            QString s = QLatin1String(text);
            int pos = 0;
            QCOMPARE(f->validator()->validate(s, pos) == QValidator::Acceptable, accepted);
        }
        QVERIFY(p.field("L_TextBox")->validator());
        QVERIFY(!p.field("Xras1TextBox")->validator());
        KALIMAR_VERIFY_UI(ui);
    }

    // The rows of the line of page 1 with their wire data, and each row's
    // button for the reactance calculator.
    void segmentTable()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        QTableWidget *t = p.table();
        QCOMPARE(t->rowCount(), 3);
        // Table rows and listXud entries run in parallel and share their index, which the row
        // buttons and Set_xud rely on.
        QCOMPARE(p.settings()->listXud.size(), 3);
        const QStringList expected = {"1|Восточная-Завод|АС-300/48|1|0", "2|Завод-Песчанка|АС-300/66|1|0",
                                      "3|Песчанка-Западная|АС-300/39|1|0"};
        // The five text cells are joined into one string per row: number, segment, wire, wires per
        // phase, reactance. The last is a plain "0" here since no scheme has been applied; after
        // one it has five decimals.
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << t->item(r, c)->text();
            QCOMPARE(cells.join(QLatin1Char('|')), expected.at(r));
            QCOMPARE(t->item(r, 4)->textAlignment(), int(Qt::AlignCenter));
            auto *button = qobject_cast<QPushButton *>(t->cellWidget(r, 5));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Рассчитать"));
            // The button carries its row index as object name, counted from 0, while the number
            // shown in the first column counts from 1.
            QCOMPARE(button->objectName(), QString::number(r));
            QCOMPARE(button->width(), 90);
        }
        // This refers to an entry inside listXud. Choosing another line refills the list, so such
        // a reference is to be read before the next chooseLine.
        const txUdDataTableWidgetData &second = p.settings()->listXud.at(1);
        QCOMPARE(second.l_s_id, 8);
        QCOMPARE(second.l_id, 4);
        QCOMPARE(second.length, 20.0);
        QCOMPARE(second.t_w_id, 2);
        QCOMPARE(second.typeId, 2);
        QCOMPARE(second.mk_w_id, 5);
        QCOMPARE(QList<double>({second.SAl, second.Sst, second.mAl, second.mst, second.dpr, second.r20, second.b,
                                second.dst, second.maxTempInLongTime}),
                 QList<double>({300, 66, 798, 515, 2.45, 0.1, 2, 1.05, 90}));
        QCOMPARE(second.trosMode, 0);
        QCOMPARE(p.w->lineWireClass, QStringLiteral("2"));
        QCOMPARE(p.settings()->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: не выбрана"));

        // The row's button hands its values to the reactance calculator.
        p.settings()->listXud[2].xud = 0.375;
        // Row 2 was given a reactance of 0.375 that no other row has, so the values below prove
        // that the clicked row was handed over: its index, its diameter 2.4 and its reactance.
        QTest::mouseClick(qobject_cast<QPushButton *>(t->cellWidget(2, 5)), Qt::LeftButton);
        QVERIFY(p.w->xydForm->isVisible());
        QCOMPARE(p.w->xydForm->rowIndex, 2);
        QCOMPARE(p.w->raschet.dpr, 2.4);
        QCOMPARE(p.w->raschet.Xud, 0.375);
        QCOMPARE(p.w->raschet.p_count, 1);
        p.w->xydForm->hide();

        // The calculator's answer comes back into its row.
        p.w->raschet.Xud = 0.4123456;
        // The answer travels through raschet.Xud, so that must be set before the call. The list
        // keeps the full 0.4123456 for the calculation, while the cell shows it rounded to five
        // decimals, 0.41235.
        p.settings()->Set_xud(1);
        QCOMPARE(t->item(1, 4)->text(), QStringLiteral("0.41235"));
        QCOMPARE(t->item(1, 4)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(p.settings()->listXud.at(1).xud, 0.4123456);
        // With three rows the valid indexes are 0 to 2. The first index past the end and a
        // negative one are ignored: no row is added, and the log below holds the one entry of the
        // valid call.
        p.settings()->Set_xud(3);
        p.settings()->Set_xud(-1);
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(TestDb::column(QStringLiteral("SELECT Level || ' ' || Message FROM Log WHERE Message LIKE "
                                               "'%Худ%' ORDER BY Id")),
                 QStringList({"DEBUG Главная форма: Расчитаное значение Худ: 0.41235"}));

        // A cable line: the cable's impedance rows.
        p.chooseLine(kEastNorthCable);
        QCOMPARE(p.w->lineWireClass, QStringLiteral("4"));
        QCOMPARE(t->rowCount(), 2);
        // A cable entry differs from a wire entry: trosMode is 2 instead of 0, and the impedance
        // comes as text lists of currents, reactances and resistances separated by semicolons. The
        // long lists are compared by their first characters.
        const txUdDataTableWidgetData &cable = p.settings()->listXud.at(0);
        QCOMPARE(cable.wireName, QStringLiteral("С-35"));
        QCOMPARE(cable.trosMode, 2);
        QCOMPARE(cable.trosId, 1);
        QCOMPARE(cable.trosTypeId, 88);
        QCOMPARE(cable.I, QStringLiteral("20;40;60;80;100;120;140;160;180;200"));
        QCOMPARE(cable.X.left(9), QStringLiteral("1.05;1.6;"));
        QCOMPARE(cable.R.left(10), QStringLiteral("2.25;2.316"));
        QCOMPARE(p.settings()->listXud.at(1).trosTypeId, 5);
        KALIMAR_VERIFY_UI(ui);
    }

    // Rows by l_s_id; a user wire type from 1000 on; a missing type gives
    // an empty row the run will refuse; a line without segments no rows.
    void segmentTableEdges()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        // OVERRIDING SYSTEM VALUE lets the statement fix the identity column itself, which the
        // test needs because segments refer to the wire by this number: user wire 3 is stored in a
        // segment as 1003.
        TestDb::run(QStringLiteral(
            "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
            "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (3, 'АС-своя', 5, 95, 16, 260, 125, 1.35, 0.3, 2, 0.5, 90)"));
        TestDb::run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) OVERRIDING SYSTEM VALUE "
                                   "VALUES (50, 'Проба', 3, 0, 4), (51, 'Пустая', 3, 0, 4)"));
        // Segment 95 is inserted before 90, so insertion order and id order disagree and the row
        // order checked below can come only from sorting by l_s_id.
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) "
                                   "OVERRIDING SYSTEM VALUE VALUES (95, 'Второй', 50, 3, 2, 777), "
                                   "(90, 'Первый', 50, 2.5, 1, 1003)"));
        // The previous line was one of cables.
        p.chooseLine(kEastNorthCable);
        p.chooseLine(QStringLiteral("Проба"));
        QCOMPARE(p.table()->rowCount(), 2);
        QCOMPARE(p.table()->item(0, 1)->text(), QStringLiteral("Первый"));
        const txUdDataTableWidgetData &user = p.settings()->listXud.at(0);
        QCOMPARE(user.wireName, QStringLiteral("АС-своя"));
        // The stored 1003 is kept in t_w_id, and 1003 - 1000 = 3 becomes the typeId used to find
        // the user's wire.
        QCOMPARE(user.typeId, 3);
        QCOMPARE(user.t_w_id, 1003);
        QCOMPARE(user.dpr, 1.35);
        // Type 777 is in no catalogue. The entry still exists, with its segment data, but with an
        // empty wire name, zero diameter and wireKnown false; the table shows the number so the
        // user can find the faulty segment.
        const txUdDataTableWidgetData &missing = p.settings()->listXud.at(1);
        QCOMPARE(missing.wireName, QString());
        QCOMPARE(missing.dpr, 0.0);
        QCOMPARE(missing.p_count, 2);
        QCOMPARE(p.table()->item(1, 2)->text(), QStringLiteral("нет в справочнике (777)"));
        QVERIFY(!missing.wireKnown);
        QVERIFY(user.wireKnown);
        QVERIFY(p.table()->cellWidget(1, 5));
        // One recognised wire is enough to set the class for the line, and the "4" of the cable
        // line chosen before is replaced.
        QCOMPARE(p.w->lineWireClass, QStringLiteral("2"));
        // An alternating-current scheme gives the row without a wire no
        // reactance of its neighbour.
        p.pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        // The first row gets a value and the second stays at zero, so the loop over the segments
        // must not carry the previous wire's diameter into a row that has none.
        QCOMPARE(p.xud().at(1), QStringLiteral("0.00000"));
        QVERIFY(p.xud().at(0) != QStringLiteral("0.00000"));

        // Marks that are not found leave no class of the line before.
        p.chooseLine(kEastNorthCable);
        // Now both segments point to the missing type. The change is made while another line is
        // selected, because the page reads the segments when the line is chosen.
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 777 WHERE l_id = 50"));
        p.chooseLine(QStringLiteral("Проба"));
        QCOMPARE(p.w->lineWireClass, QString());
        // With the class unknown both kinds of current are still offered, so an empty class does
        // not restrict the choice.
        QCOMPARE(WorkPages::entries(p.box("typeschemeComboBox")),
                 QStringList({QStringLiteral("Постоянный ток"), QStringLiteral("Переменный ток")}));

        // A line without segments must remove the two rows of the line before from the table and
        // from listXud alike.
        p.chooseLine(QStringLiteral("Пустая"));
        QCOMPARE(p.table()->rowCount(), 0);
        QVERIFY(p.settings()->listXud.isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void clearing()
    {
        CRecordingUi ui;
        Page p;
        QVERIFY(p.ok());
        p.chooseLine(kEastWest);
        p.settings()->schemeCaption = QStringLiteral("3-х фазное КЗ");
        // setText also works on closed fields, so every feeding field holds "1,5" before clearing,
        // whatever the scheme has opened.
        for (const char *name : WorkPages::kFeedingFields)
            p.field(name)->setText(QStringLiteral("1,5"));
        // Opened by hand so that the disabled state checked after clearing is an effect of
        // clearAllForm and not just the starting state.
        p.field("Xras1TextBox")->setEnabled(true);
        p.field("Xras1TextBox")->setText(QStringLiteral("2"));
        p.check("CalcWightLoadCheckBox")->setChecked(true);
        // Ticking both boxes first means clearing has to undo their effects too: the fields they
        // opened and the given-current mode in the configuration, which would otherwise outlast
        // the page's content.
        p.check("currentSetCheckBox")->setChecked(true);
        p.settings()->clearAllForm();
        for (const char *name : WorkPages::kFeedingFields)
            QCOMPARE(p.field(name)->text(), QStringLiteral("0"));
        for (const char *name : {"Xras1TextBox", "Rras2TextBox", "currentUPGTextBox", "currentSetFusionTextBox",
                                 "L_TextBox", "S_TextBox"})
            QCOMPARE(p.field(name)->text(), QStringLiteral("0"));
        for (const char *name : {"Xras1TextBox", "Xras2TextBox", "Rras1TextBox", "Rras2TextBox", "L_TextBox",
                                 "S_TextBox", "currentSetFusionTextBox"})
            QVERIFY2(!p.field(name)->isEnabled(), name);
        QVERIFY(!p.check("CalcWightLoadCheckBox")->isChecked() && !p.check("currentSetCheckBox")->isChecked());
        QVERIFY(!p.conf()->config.givenCurrentMode);
        // An emptied page shows no rows and holds none.
        QCOMPARE(p.table()->rowCount(), 0);
        QVERIFY(p.settings()->listXud.isEmpty());
        // The caption belongs to the chosen scheme, not to the entered values, so clearing the
        // page leaves it in place.
        QCOMPARE(p.settings()->schemeCaption, QStringLiteral("3-х фазное КЗ"));
        KALIMAR_VERIFY_UI(ui);
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots as tests.
// The moc file included below is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestParameterPage)
#include "test_parameterpage.moc"
