/*
 * Drives the settings window of a logged-in program against a test database and compares three
 * things: what the controls show, what lands in the CONFIG row and which message boxes appear.
 * Each test body builds its own Program, and most then prepare rows by SQL before showing the
 * form, because a showing is what fills the controls from the row. The tests then set controls,
 * press a button and read the row back as text. CRecordingUi takes the place of real message
 * boxes, so an expected box has to be announced before the action that raises it. The range tests
 * call the form's check directly and reload the ranges after changing their table.
 */
#include "database/cconfigurationform.h"
#include "tests/support/formtexts.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {

// Compared with the field's style sheet character by character, so spacing and the closing
// semicolon count.
const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
// Black is set on a value that passed, which is different from a field that was not checked at
// all: that one keeps the style it had.
const QString kBlack = QStringLiteral("color: rgb(0, 0, 0);");

// A running program logged in with the settings rights, plus short ways to reach the form's
// controls by object name and to read the stored row. Tests change the database through db and the
// loaded settings through conf(), both from the base.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(settingsRights()) {}

    CconfigurationForm *form() const { return w->configurationForm; }

    // Matches both object name and type, and gives null when either differs. The callers use the
    // result without a test, so a control renamed or changed to another class in the form needs
    // the same change here.
    template <class T>
    T *child(const char *name) const
    {
        return w->configurationForm->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(name); }
    QRadioButton *radio(const char *name) const { return child<QRadioButton>(name); }
    // Clicks the real button instead of calling its slot, so the button's enabled state counts: a
    // disabled button would swallow the click.
    void save() const { QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton); }

    // The CONFIG row as text, column by column (NULL as the empty text).
    QStringList row() const
    {
        // The database turns the whole row into one text such as (0.1,120,40,...), so numbers are
        // compared digit by digit without passing through a double. The column order here must
        // stay the same as the list of names in configValue.
        const QString row = TestDb::scalar(QStringLiteral(
            "SELECT ROW(presision, maxTime, nominTime, maxInTime, maxInRepit, fullResult, ranges, backupDB, "
            "backupLog, log, autocrash, archiveday, openXls, saveOnExit, createComment, checkUpdate, periodUpdate, "
            "lastUpdate, valueOfDefault)::text FROM CONFIG WHERE id = 0"));
        // Drops the outer parentheses before splitting: "(0.1,120,40)" has 12 characters, and
        // mid(1, 10) leaves "0.1,120,40". This relies on no stored value holding a comma, since
        // one would shift every column after it.
        return row.mid(1, row.size() - 2).split(QLatin1Char(','));
    }
};

// Finds a value by the position of its column name: "maxInRepit" is at index 4, so the fifth part
// of the row is returned. A column added to the query in Program::row() must be added at the same
// place in this list.
QString configValue(const QStringList &row, const char *column)
{
    static const QStringList names = {"presision", "maxTime", "nominTime", "maxInTime", "maxInRepit",
                                      "fullResult", "ranges", "backupDB", "backupLog", "log", "autocrash",
                                      "archiveday", "openXls", "saveOnExit", "createComment", "checkUpdate",
                                      "periodUpdate", "lastUpdate", "valueOfDefault"};
    // A name that is not in the list gives index -1, for which value() returns an empty text. That
    // looks the same as NULL, so the column must be spelled exactly as listed, case included.
    return row.value(names.indexOf(QLatin1String(column)));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, which then runs once for each row.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, also when a failed check made the test
    // return early.
    void cleanup() { LoggedInProgram::hideAll(); }

    // ---- value-range checks

    void rangeCheck_data()
    {
        // Each row gives one call of the check and its two visible results, the box and the paint
        // on the field. A row with no warning still tells "passed" (black) from "not checked" (the
        // field keeps "blue").
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::addColumn<QString>("style");   // after the check, from a field painted "blue"
        const QString gamma = QStringLiteral("Число не входит в диапазон допустимых значений: от 0.01 до 0.9");
        QTest::newRow("gamma above") << "gamma" << 1.2 << gamma << kRed;
        QTest::newRow("gamma below") << "gamma" << 0.0 << gamma << kRed;
        // Both ends belong to the range: 0.9 and 0.01 pass and are painted black, while 1.2 and
        // 0.0 are refused.
        QTest::newRow("gamma at max") << "gamma" << 0.9 << QString() << kBlack;
        QTest::newRow("gamma at min") << "gamma" << 0.01 << QString() << kBlack;
        QTest::newRow("T negative inside") << "T" << -25.0 << QString() << kBlack;
        QTest::newRow("T above")
            << "T" << 5.5 << QStringLiteral("Число не входит в диапазон допустимых значений: от -25 до 5") << kRed;
        // Keys are matched with their case. "Gamma" finds no range, so 7.0 raises no box although
        // it is far above the maximum for "gamma", and the field is not even painted black.
        QTest::newRow("key case differs") << "Gamma" << 7.0 << QString() << QStringLiteral("blue");
        QTest::newRow("unknown key") << "нет" << 7.0 << QString() << QStringLiteral("blue");
        // A range from 0 to 0 is a real range, not a missing one: 0 passes and turns the field
        // black, while 0.00403 in the next row is refused.
        QTest::newRow("zero range, zero") << "betaAl" << 0.0 << QString() << kBlack;
        QTest::newRow("zero range, other")
            << "betaAl" << 0.00403 << QStringLiteral("Число не входит в диапазон допустимых значений: от 0 до 0") << kRed;
        // The limits are written with six significant digits, so the maximum of 1000000 set in the
        // test body appears in the message as 1e+06. The value 1e7 lies above it.
        QTest::newRow("six digits")
            << "sAl" << 1e7 << QStringLiteral("Число не входит в диапазон допустимых значений: от 35 до 1e+06") << kRed;
    }
    void rangeCheck()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, warning);
        QFETCH(QString, style);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Done for every row, though only the "six digits" row uses sAl. The table changes after
        // the program has started, so the ranges are loaded again before the check.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE RANGES SET maxZnach = 1000000 WHERE sname = 'sAl'")));
        p.conf()->loadRanges();
        // The check does nothing while this flag is off, and the rows that expect a box would then
        // fail for the wrong reason.
        QVERIFY(p.conf()->ranges);
        CRecordingUi ui;
        // With an empty warning no box is announced, so the final KALIMAR_VERIFY_UI then stands
        // for "no box at all".
        if (!warning.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        QLineEdit field;
        field.setText(QStringLiteral("typed"));
        // Only a marker, not a usable style: if it is still there afterwards, the check did not
        // touch the field.
        field.setStyleSheet(QStringLiteral("blue"));
        // The number is passed separately and does not come from the field, whose text "typed"
        // could not be read as one. The field is there to be painted, and its text must survive.
        p.form()->checkValueInRanges(key, value, &field);
        QCOMPARE(field.styleSheet(), style);
        QCOMPARE(field.text(), QStringLiteral("typed"));
        KALIMAR_VERIFY_UI(ui);
    }

    void rangeCheckOffKeepsTheField()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QLineEdit field;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 0.01 до 0.9"));
        // Paints the field red while checking is on, which gives the calls below a state they
        // could visibly change.
        p.form()->checkValueInRanges(QStringLiteral("gamma"), 1.2, &field);
        QCOMPARE(field.styleSheet(), kRed);
        // From here both calls must do nothing. If checking were still on, 0.5 would turn the
        // field black and 1.5 would raise a second box; the red paint and the count of one box
        // rule out both.
        p.conf()->ranges = false;
        p.form()->checkValueInRanges(QStringLiteral("gamma"), 0.5, &field);
        p.form()->checkValueInRanges(QStringLiteral("gamma"), 1.5, &field);
        QCOMPARE(field.styleSheet(), kRed);
        QCOMPARE(ui.boxes().size(), 1);
        // Defaults are handed out whether checking is on or off.
        QCOMPARE(p.form()->GetValueInRanges(QStringLiteral("gamma"), QStringLiteral("def")), 0.9);
        KALIMAR_VERIFY_UI(ui);
    }

    void rangeValues()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CconfigurationForm *f = p.form();
        // The second argument chooses which number of the range is returned. For T the three
        // differ (-5, -25 and 5), so a mix-up between them would show.
        QCOMPARE(f->GetValueInRanges(QStringLiteral("T"), QStringLiteral("def")), -5.0);
        QCOMPARE(f->GetValueInRanges(QStringLiteral("T"), QStringLiteral("min")), -25.0);
        QCOMPARE(f->GetValueInRanges(QStringLiteral("T"), QStringLiteral("max")), 5.0);
        // The selector is matched with its case too. An unknown selector and an unknown key both
        // give 0 without an error, so a caller cannot tell them from a stored 0.
        QCOMPARE(f->GetValueInRanges(QStringLiteral("T"), QStringLiteral("Def")), 0.0);
        QCOMPARE(f->GetValueInRanges(QStringLiteral("нет"), QStringLiteral("def")), 0.0);

        // With two rows for one key the first (lowest id) counts.
        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO RANGES VALUES (40, 'T', 'второй', 1, 2, 3)")));
        p.conf()->loadRanges();
        QCOMPARE(f->GetValueInRanges(QStringLiteral("T"), QStringLiteral("def")), -5.0);

        // An empty ranges table: every check off, every default 0.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM RANGES")));
        p.conf()->loadRanges();
        CRecordingUi ui;
        QLineEdit field;
        // 100 is far above the usual maximum of 0.9 for gamma. The field starts without a style,
        // so an empty style sheet afterwards means it was painted neither red nor black.
        f->checkValueInRanges(QStringLiteral("gamma"), 100, &field);
        QVERIFY(field.styleSheet().isEmpty());
        QCOMPARE(f->GetValueInRanges(QStringLiteral("Vv"), QStringLiteral("def")), 0.0);
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- the settings window

    // Every control with its fixed text, in the group box or tab it belongs to.
    void layout()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        auto *tabs = p.form()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        // Each entry joins a tab's object name and its title, so this fixes the names, the titles
        // and their order together.
        QCOMPARE(FormTexts::tabsOf(tabs), (QStringList{QStringLiteral("tab_1: Плавка"), QStringLiteral("tab_2: Диапазоны"),
                                                       QStringLiteral("tab: Прочее")}));
        QCOMPARE(tabs->currentIndex(), 0);

        // Each entry holds a control's object name, the object name of the box, tab or form it
        // belongs to, and its text. The line edits are expected empty because the form has not
        // been shown yet in this test, and their values arrive with the first showing.
        const struct { const char *name, *place, *text; } rows[] = {
            {"groupBox", "tab_1", "Время"},
            {"label", "groupBox", "Точность расчета, мин:"},
            {"presisionTextBox", "groupBox", ""},
            {"label_2", "groupBox", "Максимальная длительность плавки, мин:"},
            {"maxTimeTextBox", "groupBox", ""},
            {"label_3", "groupBox", "Номинальное время плавки, мин:"},
            {"nominTimeTextBox", "groupBox", ""},
            {"groupBox_2", "tab_1", "Максимально допустимая температура провода"},
            {"label_8", "groupBox_2", "В повторном-кратковременом режиме, мин:"},
            {"maxInRepitTextBox", "groupBox_2", ""},
            {"label_4", "groupBox_2", "В длительном режиме, °С:"},
            {"maxInTimeTextBox", "groupBox_2", ""},
            {"groupBox_3", "tab_2", "Работа с диапазонами*"},
            {"rangesCheckBox", "groupBox_3", "Производить проверку на принадлежность числа диапазону"},
            {"ValueOfDefaultCheckBox", "groupBox_3", "Устанавливать значения по умолчанию при каждом расчете плавки на ВЛ"},
            {"label_5", "groupBox_3",
             "*задается разрешение проверки на принадлежность числа диапазону. \nУстановка диапазонов производится в "
             "меню Настройки->Диапазоны."},
            {"groupBox_4", "tab", "Резервное копирование"},
            {"backupDbCheckBox", "groupBox_4", "База данных"},
            {"backup_LogCheckBox", "groupBox_4", "Лог-файл"},
            {"label_6", "groupBox_4", "Срок хранения, дней:"},
            {"archiveDayTextBox", "groupBox_4", ""},
            {"groupBox_5", "tab", "Сохранение введенных данных на "},
            {"label_7", "groupBox_5", "экране при выходе из программы"},
            {"radioButton1", "groupBox_5", "Сохранять автоматически"},
            {"radioButton2", "groupBox_5", "Не сохранять автоматически"},
            {"radioButton3", "groupBox_5", "Запросить действие"},
            {"groupBox_6", "tab", "Приложение"},
            {"logCheckBox", "groupBox_6", "Разрешить вести отчет о работе программы"},
            {"openXlsCheckBox", "groupBox_6", "Автоматически открывать файл результата расчета"},
            {"checkComment", "groupBox_6", "Пропускать ввод комментария при сохранении расчета"},
            {"pushButton", "CconfigurationForm", "Сохранить"},
            {"pushButton_2", "CconfigurationForm", "Отменить"},
        };
        // The labels of the first two tabs are at least 330 pixels wide.
        const QStringList wide = {"label", "label_2", "label_3", "label_4", "label_8", "label_5"};
        for (const auto &r : rows) {
            const QString name = QString::fromUtf8(r.name);
            QWidget *w = p.form()->findChild<QWidget *>(name);
            QVERIFY2(w, r.name);
            QCOMPARE(FormTexts::placeOf(w), QString::fromUtf8(r.place));
            QCOMPARE(FormTexts::textOf(w), QString::fromUtf8(r.text));
            if (wide.contains(name))
                QVERIFY2(w->minimumWidth() >= 330, r.name);
            // The fields take free text without a mask or a validator. Wrong input is judged when
            // saving, which is where refusedInput expects its messages.
            if (auto *field = qobject_cast<QLineEdit *>(w))
                QVERIFY2(field->inputMask().isEmpty() && !field->validator(), r.name);
        }
    }

    // The title "Сохранение введенных данных на " and its continuation read
    // as one line above the group's frame, neither overlapping the other nor
    // cut by the frame.
    void titleContinuationReadsOnTheTitlesLine()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        auto *tabs = p.form()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        p.form()->show();
        // Index 2 is the tab "Прочее", which holds the group. Widgets on a tab that is not current
        // are not visible, and the wait below would run out.
        tabs->setCurrentIndex(2);
        auto *group = p.child<QGroupBox>("groupBox_5");
        auto *label = p.child<QLabel>("label_7");
        // Sizes are only meaningful once the shown page has been laid out, so this keeps
        // processing events until the label is visible and the group has a width.
        QTRY_VERIFY(label->isVisible() && group->width() > 0);
        // The group box offers no public way to ask where its title is drawn. The option is
        // therefore filled by hand and the style asked for the title's rectangle; frame and label
        // are both named because the place of one depends on the other.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QRect caption = label->geometry();
        QCOMPARE(caption.center().y(), title.center().y());
        // horizontalAdvance also counts the space at the end of the title, so the caption has to
        // start after that space and the two parts read as separate words.
        QVERIFY(caption.left() >= title.left() + group->fontMetrics().horizontalAdvance(group->title()));
        QVERIFY(caption.right() < group->width());
        QVERIFY(caption.width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // The caption has to end above the inner area of the group, on the title's line and not
        // among the radio buttons.
        QVERIFY(caption.bottom() < group->contentsRect().top());
        for (const char *name : {"radioButton1", "radioButton2", "radioButton3"})
            QVERIFY(!caption.intersects(p.child<QRadioButton>(name)->geometry()));
    }

    void showsTheStoredRow()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Changed before the first showing, so the window has to read these values itself. They
        // cover a number with many digits, a NULL flag and a flag that is off.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET maxInRepit = 123.4567891, openXls = NULL, log = 0")));
        CRecordingUi ui;
        p.form()->show();
        QCOMPARE(p.form()->windowTitle(), QStringLiteral("Общие"));
        QCOMPARE(p.form()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(p.edit("presisionTextBox")->text(), QStringLiteral("0.1"));
        QCOMPARE(p.edit("maxTimeTextBox")->text(), QStringLiteral("120"));
        QCOMPARE(p.edit("nominTimeTextBox")->text(), QStringLiteral("40"));
        QCOMPARE(p.edit("maxInTimeTextBox")->text(), QStringLiteral("90"));
        QCOMPARE(p.edit("maxInRepitTextBox")->text(), QStringLiteral("123.4567891"));
        // The field is filled but hidden from the user. isHidden() asks whether the widget itself
        // was hidden, whereas isVisible() would also be false for a field on a tab that is not
        // current.
        QVERIFY(p.edit("maxInRepitTextBox")->isHidden());
        QCOMPARE(p.edit("archiveDayTextBox")->text(), QStringLiteral("30"));
        QVERIFY(p.box("rangesCheckBox")->isChecked());
        QVERIFY(p.box("backupDbCheckBox")->isChecked());
        QVERIFY(p.box("backup_LogCheckBox")->isChecked()); // backupLog, as backupDB
        QVERIFY(!p.box("logCheckBox")->isChecked());
        QVERIFY(!p.box("openXlsCheckBox")->isChecked()); // NULL reads off
        QVERIFY(!p.box("checkComment")->isChecked());
        QVERIFY(!p.box("ValueOfDefaultCheckBox")->isChecked());
        QVERIFY(p.radio("radioButton3")->isChecked());
        KALIMAR_VERIFY_UI(ui);
    }

    // Each flag shows as its column holds it, on and off, beside the
    // others stored the other way: its box follows its own column, and a
    // showing sets every box (none keeps what the last one showed).
    void everyFlagShowsAsStored_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("on");
        // Seven pairs of column and check box, each with on and off, make 14 rows with names such
        // as "ranges on".
        const QList<QPair<const char *, const char *>> flags = {
            {"ranges", "rangesCheckBox"},       {"backupDB", "backupDbCheckBox"}, {"backupLog", "backup_LogCheckBox"},
            {"log", "logCheckBox"},             {"openXls", "openXlsCheckBox"},   {"createComment", "checkComment"},
            {"valueOfDefault", "ValueOfDefaultCheckBox"}};
        for (const auto &f : flags)
            for (bool on : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.first), on ? "on" : "off")))
                    << QString::fromLatin1(f.first) << QString::fromLatin1(f.second) << on;
    }
    void everyFlagShowsAsStored()
    {
        QFETCH(QString, column);
        QFETCH(QString, box);
        QFETCH(bool, on);
        // Both lists must hold the same seven flags as the data function. Their order need not
        // agree, since the column and the box under test are each found by name.
        static const QStringList columns = {"ranges", "backupDB", "backupLog", "log", "openXls", "createComment",
                                            "valueOfDefault"};
        static const QStringList boxes = {"rangesCheckBox", "backupDbCheckBox", "backup_LogCheckBox", "logCheckBox",
                                          "openXlsCheckBox", "checkComment", "ValueOfDefaultCheckBox"};
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Gives the column under test one value and the six others the opposite. For "log" with on
        // set, the first call stores log = 0 and the rest 1, and the second call turns them all
        // round.
        const auto store = [&](int value, int other) {
            QStringList sets;
            for (const QString &c : columns)
                sets << QStringLiteral("%1 = %2").arg(c).arg(c == column ? value : other);
            QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET ") + sets.join(QStringLiteral(", "))));
        };
        // Joins all seven ticks into one text, so a failed comparison shows the state of every box
        // at once.
        const auto shown = [&p] {
            QStringList ticks;
            for (const QString &b : boxes)
                ticks << (p.child<QCheckBox>(qPrintable(b))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            return ticks.join(QLatin1Char(' '));
        };
        // A box is expected ticked when "is it the one under test" equals the flag. For
        // logCheckBox, the fourth in the list, true gives "0 0 0 1 0 0 0" and false gives "1 1 1 0
        // 1 1 1".
        const auto expected = [&](bool flag) {
            QStringList ticks;
            for (const QString &b : boxes)
                ticks << ((b == box) == flag ? QStringLiteral("1") : QStringLiteral("0"));
            return ticks.join(QLatin1Char(' '));
        };
        // Shown first the other way round, every box.
        store(on ? 0 : 1, on ? 1 : 0);
        // This first showing leaves every box in the wrong state for the second one, so a box that
        // is not set again is caught there. The form is hidden in between because the row is read
        // on showing.
        p.form()->show();
        QCOMPARE(shown(), expected(!on));
        p.form()->hide();
        store(on ? 1 : 0, on ? 0 : 1);
        p.form()->show();
        QCOMPARE(shown(), expected(on));
        KALIMAR_VERIFY_UI(ui);
    }

    // A save writes the settings that were changed and nothing else: the
    // columns no control shows, a NULL left alone and every digit stay.
    void saveWritesWhatWasChanged()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Prepares each kind of column that a save could damage: some without any control, numbers
        // with more digits than a short format would keep, and three NULL flags of which just one
        // is changed below.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET fullResult = 1, backupLog = 1, autocrash = 1, "
                                         "checkUpdate = 1, periodUpdate = 7, lastUpdate = 'x', maxInRepit = 123.4567891, "
                                         "maxTime = 120.123456789, createComment = NULL, valueOfDefault = NULL, "
                                         "ranges = NULL")));
        CRecordingUi ui;
        p.form()->show();
        QCOMPARE(p.edit("maxTimeTextBox")->text(), QStringLiteral("120.123456789"));
        // Typed with a decimal comma; it is stored, and shown again later, with a point.
        p.edit("presisionTextBox")->setText(QStringLiteral("0,5"));
        p.box("logCheckBox")->setChecked(false);
        p.box("backup_LogCheckBox")->setChecked(false);
        // Starts as NULL, which shows unticked, and becomes 1. The boxes for ranges and
        // createComment also start as NULL but are left alone, so they must stay NULL and not turn
        // into 0.
        p.box("ValueOfDefaultCheckBox")->setChecked(true);
        p.radio("radioButton1")->setChecked(true);
        p.save();
        QVERIFY(!p.form()->isVisible());
        const QStringList row = p.row();
        QCOMPARE(configValue(row, "presision"), QStringLiteral("0.5"));
        QCOMPARE(configValue(row, "maxTime"), QStringLiteral("120.123456789"));
        QCOMPARE(configValue(row, "maxInRepit"), QStringLiteral("123.4567891")); // no one can change it
        QCOMPARE(configValue(row, "fullResult"), QStringLiteral("1"));
        QCOMPARE(configValue(row, "backupLog"), QStringLiteral("0"));
        QCOMPARE(configValue(row, "autocrash"), QStringLiteral("1"));
        QCOMPARE(configValue(row, "checkUpdate"), QStringLiteral("1"));
        QCOMPARE(configValue(row, "periodUpdate"), QStringLiteral("7"));
        QCOMPARE(configValue(row, "lastUpdate"), QStringLiteral("x"));
        QCOMPARE(configValue(row, "ranges"), QString());
        QCOMPARE(configValue(row, "createComment"), QString());
        QCOMPARE(configValue(row, "log"), QStringLiteral("0"));
        QCOMPARE(configValue(row, "valueOfDefault"), QStringLiteral("1"));
        // radioButton1 stands for 0, radioButton2 for 1 and radioButton3 for 2, as the tests on
        // saveOnExit show.
        QCOMPARE(configValue(row, "saveOnExit"), QStringLiteral("0"));
        QCOMPARE(configValue(row, "backupDB"), QStringLiteral("1"));
        QCOMPARE(configValue(row, "openXls"), QStringLiteral("1"));
        QCOMPARE(configValue(row, "archiveday"), QStringLiteral("30"));

        // The new values take effect at once.
        QCOMPARE(p.conf()->config.presision, 0.5);
        // log is off because its box was cleared. ranges is off because its NULL is read as off
        // once the settings are loaded again after the save.
        QVERIFY(!p.conf()->log && !p.conf()->ranges);
        QCOMPARE(p.conf()->saveOnExit, 0);
        QLineEdit field;
        p.form()->checkValueInRanges(QStringLiteral("gamma"), 5, &field); // checking is off now
        QVERIFY(field.styleSheet().isEmpty());

        p.form()->show();
        QCOMPARE(p.edit("presisionTextBox")->text(), QStringLiteral("0.5"));
        QVERIFY(p.radio("radioButton1")->isChecked());
        KALIMAR_VERIFY_UI(ui);
    }

    void unknownSaveOnExitSelectsNothingAndStays()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // None of the three buttons stands for 5, so the window has no choice to show for it.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET saveOnExit = 5")));
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(!p.radio("radioButton1")->isChecked());
        QVERIFY(!p.radio("radioButton2")->isChecked());
        QVERIFY(!p.radio("radioButton3")->isChecked());
        // Left so, the stored value stays; a button picked is written.
        p.save();
        QCOMPARE(configValue(p.row(), "saveOnExit"), QStringLiteral("5"));
        p.form()->show();
        p.radio("radioButton3")->setChecked(true);
        p.save();
        QCOMPARE(configValue(p.row(), "saveOnExit"), QStringLiteral("2"));

        QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET saveOnExit = 1")));
        p.form()->show();
        QVERIFY(p.radio("radioButton2")->isChecked());
        // Saved without touching a button: the shown choice stands for 1, and 1 must remain.
        p.save();
        QCOMPARE(configValue(p.row(), "saveOnExit"), QStringLiteral("1"));

        // Shown after a known value: still none selected, not the last one.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE CONFIG SET saveOnExit = 7")));
        // radioButton2 was selected at the last showing. Qt ignores setChecked(false) on the
        // selected button of an exclusive group, so clearing the choice takes more than that call;
        // a choice left over here would show up as selected.
        p.form()->show();
        QVERIFY(!p.radio("radioButton1")->isChecked());
        QVERIFY(!p.radio("radioButton2")->isChecked());
        QVERIFY(!p.radio("radioButton3")->isChecked());
        p.save();
        QCOMPARE(configValue(p.row(), "saveOnExit"), QStringLiteral("7"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Refused before anything is written: the window stays open with the
    // typed values and the row keeps every column, flags changed meanwhile too.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The %1 is filled with the label of the field, without its final colon.
        const QString number = QStringLiteral("В поле \"%1\" должно быть число");
        QTest::newRow("empty maximal time") << "maxTimeTextBox" << ""
                                            << number.arg(QStringLiteral("Максимальная длительность плавки, мин"));
        QTest::newRow("text in time step") << "presisionTextBox" << "0.1 мин"
                                           << number.arg(QStringLiteral("Точность расчета, мин"));
        // With the comma read as a point this has two decimal points, so it is refused as a number
        // and not cut down to 4.
        QTest::newRow("two separators") << "nominTimeTextBox" << "4,0.5"
                                        << number.arg(QStringLiteral("Номинальное время плавки, мин"));
        // Qt's own conversion accepts "nan" as a number, so it has to be refused separately. A
        // comparison with a limit would not be enough, since every ordering comparison with NaN is
        // false.
        QTest::newRow("not a number") << "maxInTimeTextBox" << "nan" << number.arg(QStringLiteral("В длительном режиме, °С"));
        // Far beyond the largest double, about 1.8e308, so there is no finite value to store.
        QTest::newRow("infinite") << "maxInTimeTextBox" << "1e999" << number.arg(QStringLiteral("В длительном режиме, °С"));
        QTest::newRow("days not whole") << "archiveDayTextBox" << "3.5"
                                        << QStringLiteral("В поле \"Срок хранения, дней\" должно быть целое число");
        // Times, days and the permissible temperature of a wire are above
        // zero.
        using RefusalWords::notAboveZero;
        QTest::newRow("zero time step") << "presisionTextBox" << "0" << notAboveZero(QStringLiteral("Точность расчета, мин"));
        // Refused for its sign and not as "no number", which shows that the comma is accepted
        // before the value is judged.
        QTest::newRow("negative time step") << "presisionTextBox" << "-0,1"
                                            << notAboveZero(QStringLiteral("Точность расчета, мин"));
        QTest::newRow("zero maximal time") << "maxTimeTextBox" << "0"
                                           << notAboveZero(QStringLiteral("Максимальная длительность плавки, мин"));
        QTest::newRow("negative nominal time") << "nominTimeTextBox" << "-5"
                                               << notAboveZero(QStringLiteral("Номинальное время плавки, мин"));
        QTest::newRow("zero nominal time") << "nominTimeTextBox" << "0"
                                           << notAboveZero(QStringLiteral("Номинальное время плавки, мин"));
        QTest::newRow("negative permissible temperature")
            << "maxInTimeTextBox" << "-100" << notAboveZero(QStringLiteral("В длительном режиме, °С"));
        QTest::newRow("unit after the temperature")
            << "maxInTimeTextBox" << "90 °С" << number.arg(QStringLiteral("В длительном режиме, °С"));
        QTest::newRow("zero days") << "archiveDayTextBox" << "0"
                                   << RefusalWords::noCount(QStringLiteral("Срок хранения, дней"));
        // Above zero, so it passes the sign check and meets the separate lower limit of 0.001. The
        // row after it, 0.00099, tests the same limit from close by.
        QTest::newRow("time step 1e-9") << "presisionTextBox" << "1e-9"
                                        << QStringLiteral("Точность расчета должна быть не меньше 0.001 мин");
        QTest::newRow("time step just below 0.001") << "presisionTextBox" << "0,00099"
                                                    << QStringLiteral("Точность расчета должна быть не меньше 0.001 мин");
        QTest::newRow("maximal time above 10000") << "maxTimeTextBox" << "10000.5"
                                                  << QStringLiteral("Максимальная длительность плавки должна быть не больше 10000 мин");
    }
    void refusedInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Taken before anything is touched, so the comparison at the end covers all the columns of
        // the row.
        const QStringList before = p.row();
        CRecordingUi ui;
        p.form()->show();
        // Two valid changes go along with the bad field. They must not be stored on their own,
        // because a save is refused as a whole.
        p.box("rangesCheckBox")->setChecked(false);
        p.radio("radioButton1")->setChecked(true);
        p.edit(qPrintable(field))->setText(text);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), message);
        p.save();
        QVERIFY(p.form()->isVisible());
        QCOMPARE(p.edit(qPrintable(field))->text(), text);
        // The focus moves to the refused field, so the user can correct it at once. focusWidget()
        // is asked on the form, which works even when the window is not the active one.
        QCOMPARE(p.form()->focusWidget(), p.edit(qPrintable(field)));
        QCOMPARE(p.row(), before);
        // The loaded settings must stay as they were too, and not only the row: the cleared box
        // has had no effect.
        QVERIFY(p.conf()->ranges);
        KALIMAR_VERIFY_UI(ui);
    }

    // A typed setting is stored as it was read: a decimal comma as a point,
    // every digit, a count of days "30,0" as 30.
    void typedSettingsStoredAsRead_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Each row types one way of writing a number and names the exact text expected in the
        // database: a comma, spaces around the number, an exponent, many digits, and a whole
        // number with a zero fraction.
        QTest::newRow("nominal time") << "nominTimeTextBox" << "nominTime" << "6,5" << "6.5";
        QTest::newRow("permissible temperature") << "maxInTimeTextBox" << "maxInTime" << " 90 " << "90";
        QTest::newRow("time step") << "presisionTextBox" << "presision" << "1e-1" << "0.1";
        QTest::newRow("maximal time") << "maxTimeTextBox" << "maxTime" << "120.123456789" << "120.123456789";
        // "30,0" is a whole number despite its fraction and is stored as 30, whereas "3.5" in the
        // refused rows is not accepted for this field.
        QTest::newRow("days") << "archiveDayTextBox" << "archiveday" << "30,0" << "30";
    }
    void typedSettingsStoredAsRead()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        p.edit(qPrintable(field))->setText(text);
        p.save();
        // Comes before the other checks, so that an unexpected refusal is reported by its message
        // box and not just as a window that stayed open.
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!p.form()->isVisible());
        QCOMPARE(configValue(p.row(), qPrintable(column)), stored);
    }

    // The limits themselves are accepted.
    void limitsOfTheTimeSettingsAreAccepted()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        // The counterpart of the refused 0,00099 and 10000.5: both limits belong to the permitted
        // range.
        p.edit("presisionTextBox")->setText(QStringLiteral("0,001"));
        p.edit("maxTimeTextBox")->setText(QStringLiteral("10000"));
        p.save();
        QVERIFY(!p.form()->isVisible());
        QCOMPARE(configValue(p.row(), "presision"), QStringLiteral("0.001"));
        QCOMPARE(configValue(p.row(), "maxTime"), QStringLiteral("10000"));
        KALIMAR_VERIFY_UI(ui);
    }

    void refusedUpdateIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Makes the database itself refuse a value that passes the form's own checks. The stored
        // 30 satisfies the constraint, so it can be added to the existing table.
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE CONFIG ADD CONSTRAINT days_limit CHECK (archiveday < 1000)")));
        const QStringList before = p.row();
        CRecordingUi ui;
        // The message contains the database's own words, so its full text cannot be announced
        // beforehand. Boxes are answered with Ok and recorded, and the test then looks for just
        // the name of the constraint.
        ui.setLenient(QMessageBox::Ok);
        p.form()->show();
        p.edit("archiveDayTextBox")->setText(QStringLiteral("5000"));
        // A valid change beside the one the database refuses. Neither may be stored, and the
        // loaded setting must keep its old 0.1.
        p.edit("presisionTextBox")->setText(QStringLiteral("0.2"));
        p.save();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes()[0].text.contains(QLatin1String("days_limit")), qPrintable(ui.boxes()[0].text));
        QVERIFY(p.form()->isVisible());
        QCOMPARE(p.row(), before);
        QCOMPARE(p.conf()->config.presision, 0.1);
    }

    void cancelWritesNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        const QStringList before = p.row();
        CRecordingUi ui;
        p.form()->show();
        p.edit("maxTimeTextBox")->setText(QStringLiteral("240"));
        QTest::mouseClick(p.child<QPushButton>("pushButton_2"), Qt::LeftButton);
        QVERIFY(!p.form()->isVisible());
        QCOMPARE(p.row(), before);
        // Unsaved changes are gone at the next showing.
        p.form()->show();
        // The stored 120 is back, so the showing has replaced the typed 240 that was left in the
        // field.
        QCOMPARE(p.edit("maxTimeTextBox")->text(), QStringLiteral("120"));
        KALIMAR_VERIFY_UI(ui);
    }

    void savingNeedsTheEditRight()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // User is shared by the whole program, so the right is withdrawn after the login and given
        // back further down. The form looks at it on showing, hence the change before show().
        User.IsSysEdit = 0;
        const QStringList before = p.row();
        CRecordingUi ui;
        p.form()->show();
        QPushButton *save = p.child<QPushButton>("pushButton");
        QVERIFY(!save->isEnabled());
        p.edit("maxTimeTextBox")->setText(QStringLiteral("240"));
        // Calls the slot by its name, past the disabled button. The row must stay unchanged even
        // then, so the slot has to check the right itself and not rely on the button.
        QMetaObject::invokeMethod(p.form(), "on_pushButton_clicked");
        QCOMPARE(p.row(), before);
        User.IsSysEdit = 1;
        // Giving the right back does not change a window that is already open; the button is only
        // expected to be enabled after a new showing.
        p.form()->hide();
        p.form()->show();
        QVERIFY(save->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }
};

// Creates the QApplication that widgets need before any test runs. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"
