/*
 * Tests the calculation page of a power line against a built database. Each test builds its own
 * TaskPage, which holds the main window, the page and the database, then chooses a line by name,
 * types into cells or presses buttons, and compares the table text, the page's lists, the stored
 * rows and the log. Message boxes go through a CRecordingUi, so an expected box or answer has to
 * be set up before the action that opens it. Values pass between the tree, page 1, page 3 and the
 * TASK archive through shared state such as chosenLineId, listSubline, listEditMain, listXud and
 * raschet.task_id, and many checks concern which of these wins. The longer tests run as one
 * sequence, with later expectations resting on the edits before them.
 */
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"
#include "task/CEdit_Bg.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "tests/support/newlogs.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"
#include "tests/support/taskpage.h"
#include "tests/support/tempsettings.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The tests tie these names to fixed ids: this line is l_id 4 at 220 kV with segments 7, 8 and 25,
// and kEastNorth is l_id 5 with two segments.
const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
const QString kCableLine = QStringLiteral("Восточная-Северная Трос");
// Columns 5 to 11 of a fresh row joined by '|': temperature, wind, wind angle, iced km, iced
// percent, ice wall, specific weight. TaskPage::cells(row) without a range gives the same seven
// columns.
const QString kDefaults = QStringLiteral("-5|5|45|0|0|1.5|0.9");
const QString kRangeWarning = QStringLiteral("Число не входит в диапазон допустимых значений: от ");

// A row of TASK for line 4 with the weather of its segments.
int archive(const QString &segments, const QString &when = QStringLiteral("2024-01-01 10:00:00"), int line = 4)
{
    // The text in $2 orders a segment differently from the table: "1:3;30;3;3;0.5;-3;|" is wind 3,
    // angle 30, iced 3 km, wall 3, weight 0.5 and temperature -3 last. The number before the colon
    // matches the wire type id in the rows the page writes itself. The returned task_id lets a
    // test point raschet.task_id at this very row.
    return TestDb::scalar(QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, "
                                         "data_calc, user_who_calc) VALUES ($1, $2, 1, 5, 'notsave', $3, 'тест') "
                                         "RETURNING task_id"),
                          {QString::number(line), segments, when})
        .toInt();
}

// The page's own log rows ("level|message") since the last call.
struct Logs : NewLogs
{
    // Hides the base method only to give it a default logger. Tests call it once right after
    // creating Logs to throw away the rows of the setup, so that the next call returns just those
    // of the step under test.
    QStringList next(const QString &logger = QStringLiteral("Kalimar.NewTask")) { return NewLogs::next(logger); }
};

} // namespace

// Work page 1 on the built database: the line chosen through the tree, the
// segment table with its edits, and the archive row of a calculation.
class TestNewTask : public QObject
{
    Q_OBJECT

private:
    // A member, not a local, so that one settings folder serves the whole run of test functions
    // and outlives each TaskPage built in them.
    TempSettingsDir settingsDir;

    // The segments of page 3's rows.
    static QList<int> xudSegments(const TaskPage &p)
    {
        // The order of listXud is kept, so a comparison also checks that page 3 lists the segments
        // in the order of page 1.
        QList<int> out;
        for (const txUdDataTableWidgetData &r : p.w->settingsTabPage->listXud)
            out << r.l_s_id;
        return out;
    }

    // The query must take the segment id as $1. The result stays text, so a test compares the
    // number exactly as the database prints it, for example "1.5" after "1,5" was typed.
    static QString stored(const QString &sql, int segment)
    {
        return TestDb::scalar(sql, {QString::number(segment)});
    }

private slots:
    // Qt runs this once before the tests and skips them all when it fails, so no test runs without
    // the temporary settings folder.
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
    }

    // Qt calls this after each test function and each data row, after a failed one too. The test's
    // own TaskPage is a local and is already destroyed by then.
    void cleanup()
    {
        LoggedInProgram::hideAll();
    }

    void layoutAndEmptyPage()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CNewTask *page = p.page();
        QCOMPARE(page->size(), QSize(886, 555));
        QCOMPARE(page->styleSheet(), QStringLiteral("font-size: 15px;"));
        QCOMPARE(p.child<QLabel>(page, "label")->text(), QStringLiteral("Подстанция:"));
        QCOMPARE(p.child<QLabel>(page, "label_2")->text(), QStringLiteral("Линия:"));
        QCOMPARE(p.child<QLabel>(page, "label")->maximumWidth(), 100);
        // The numbers in the object names say nothing about the action: button3 adds, button1
        // edits, button2 deletes. Later tests press them by these names.
        const QMap<QString, QString> buttons = {{"button3", "Добавить\nучасток"},
                                                {"button1", "Изменить\nучасток"},
                                                {"button2", "Удалить\nучасток"}};
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
            QPushButton *b = p.button(qPrintable(it.key()));
            QCOMPARE(b->text(), it.value());
            QCOMPARE(b->minimumSize(), QSize(100, 45));
            QCOMPARE(b->maximumSize(), QSize(100, 45));
        }
        // Adding needs no row, so only that button starts enabled. The other two wait for a click
        // on a table row.
        QVERIFY(p.button("button3")->isEnabled());
        QVERIFY(!p.button("button1")->isEnabled());
        QVERIFY(!p.button("button2")->isEnabled());

        QTableWidget *t = p.table();
        QCOMPARE(t->columnCount(), 15);
        QStringList headers;
        for (int c = 0; c < 15; ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"№", "Участок", "Длина,\nкм", "Тип\nпровода", "Проводов\nв фазе",
                                       "Температура\nвоздуха,\n°С", "Скорость\nветра,\nм/с", "Угол\nветра",
                                       "Длина\nгололедного\nучастка, км", "Длина\nгололедного\nучастка, %",
                                       "Толщина\nстенки\nгололёда,\nсм", "Удельный\nвес\nгололеда,\nграмм/см³",
                                       "t_w_id", "l_s_id", "l_id"}));
        // Columns 12 to 14 carry the ids of wire type, segment and line. They are hidden but still
        // count in columnCount, so a new visible column would shift the column numbers used
        // throughout these tests.
        for (int c = 0; c < 15; ++c)
            QCOMPARE(t->isColumnHidden(c), c >= 12);
        // Double click is the edit trigger of the whole table, which is why the ice wall column,
        // opened by the same gesture, needs its own handling.
        QCOMPARE(t->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked));
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!t->verticalHeader()->isVisible() || t->verticalHeader()->isHidden());
        QVERIFY(t->horizontalHeader()->sectionsMovable());
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);
        QCOMPARE(t->horizontalHeader()->minimumSectionSize(), 10);
        QVERIFY(t->horizontalHeader()->styleSheet().contains(QLatin1String("background-color: rgb(220, 220, 220)")));
        QCOMPARE(t->textElideMode(), Qt::ElideNone);
        QCOMPARE(t->gridStyle(), Qt::SolidLine);
        QVERIFY(p.totals()->isHidden());
        // An empty box gives an empty text, and so does the next call with "label", which names a
        // QLabel: a name that belongs to no combo box must be answered with an empty string too.
        QCOMPARE(p.page()->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
        QCOMPARE(p.page()->GetComboBoxText(QStringLiteral("label")), QString());
        KALIMAR_VERIFY_UI(ui);
    }

    void chooserFillsThePage()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.w->Init();
        Logs logs;
        logs.next();

        // A press on either box opens the tree as chooser; the box's own
        // list stays shut.
        for (QComboBox *box : {p.substationBox(), p.lineBox()}) {
            // Both marks are reset for each box, so the visible tree and mode 1 below can only
            // come from this press and not from the one on the other box.
            p.tree()->hide();
            p.tree()->selectionMode = 0;
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(p.tree()->isVisible());
            QCOMPARE(p.tree()->selectionMode, 1);
            QVERIFY(!box->view()->isVisible());
        }
        p.tree()->hide();

        p.choose(kEastWest);
        QVERIFY(!p.tree()->isVisible());
        QCOMPARE(p.substationBox()->currentText(), QStringLiteral("Восточная"));
        QCOMPARE(p.lineBox()->currentText(), kEastWest);
        QCOMPARE(p.page()->GetComboBoxText(QStringLiteral("oneSubstationComboBox")), QStringLiteral("Восточная"));
        QCOMPARE(p.page()->GetComboBoxText(QStringLiteral("lineComboBox")), kEastWest);
        // Choosing a line also sets its voltage class in raschet. The id 5 is what the archive row
        // later stores as vlt_id.
        QCOMPARE(p.w->raschet.lineVoltage, QStringLiteral("220"));
        QCOMPARE(p.w->raschet.lineVoltageId, 5);
        QCOMPARE(p.page()->chosenLineId, 4);
        QCOMPARE(p.page()->chosenSubstationId, 3);
        QCOMPARE(p.segmentIds(), QList<int>({7, 8, 25}));
        QCOMPARE(p.names(), QStringList({"Восточная-Завод", "Завод-Песчанка", "Песчанка-Западная"}));
        // Column 0 holds the row number counted from 1, not the segment id; the ids are compared
        // separately above.
        QCOMPARE(p.cells(0, 0, 4).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        QCOMPARE(p.cell(0, 2), QStringLiteral("11.67"));
        QCOMPARE(p.cell(2, 4), QStringLiteral("1"));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(p.cells(row), kDefaults);
        QCOMPARE(p.table()->item(0, 5)->textAlignment(), int(Qt::AlignCenter));
        QVERIFY(!(p.table()->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(p.totals()->isVisible());
        // The total is the sum of the three segments, 11.67 + 20 + 10 = 41.67 km. No segment is
        // iced under the defaults, so the second figure is 0.
        QCOMPARE(p.totals()->text(), QStringLiteral("Протяженность линии: 41.67 км.\nПротяженность гололеда: 0 км."));
        // The list behind the table holds the values as numbers, and it has to agree with the cell
        // text checked above.
        const tSublineTableWidgetData &first = p.page()->listSubline.first();
        QCOMPARE(first.length, 11.67);
        QCOMPARE(first.t_w_id, 1);
        QCOMPARE(first.ulin.T, -5.0);
        QCOMPARE(first.ulin.gamma, 0.9);
        // listEditMain carries row values over a rebuild of the table. It must be empty once a
        // line is loaded, or the next line would take over values of this one.
        QVERIFY(p.page()->listEditMain.isEmpty());
        QCOMPARE(logs.next(), QStringList({"INFO|Обновление справочных данных",
                                           "INFO|Главная форма: Выбор линии: " + kEastWest,
                                           "DEBUG|Главная форма: Выбор класса напряжения ВЛ: 220"}));

        // Wheel and keys turn neither box.
        for (QComboBox *box : {p.substationBox(), p.lineBox()}) {
            // The delta of -120 is one wheel notch downwards, which would move a plain combo box
            // to its next entry. Key_End would jump to the last one, so an unfiltered key shows up
            // in the index.
            const int index = box->currentIndex();
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(box, Qt::Key_End);
            QCOMPARE(box->currentIndex(), index);
        }
        QCOMPARE(p.lineBox()->currentText(), kEastWest);
        QCOMPARE(p.segmentIds(), QList<int>({7, 8, 25}));

        // "Новый расчет" empties the page.
        p.w->clearAllForm();
        // Index -1 means nothing is chosen. It is checked apart from the list of entries, because
        // the substation box is filled again and still shows no choice.
        QCOMPARE(p.lineBox()->currentIndex(), -1);
        QCOMPARE(p.lineBox()->currentText(), QString());
        QCOMPARE(p.substationBox()->currentIndex(), -1);
        QVERIFY(p.page()->listSubline.isEmpty());
        QCOMPARE(p.table()->rowCount(), 0);
        QVERIFY(p.totals()->isHidden());
        QCOMPARE(p.page()->chosenLineId, 0);
        // The substations are offered again, by name.
        QCOMPARE(p.substationBox()->count(), 2);
        KALIMAR_VERIFY_UI(ui);
    }

    // The tree remembers every click; the page keeps the line it was given.
    void browsingTheTreeKeepsTheChosenLine()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // With createComment on, addArchveTask asks for no comment, so no dialog has to be
        // answered here.
        p.w->configuration->createComment = true;
        p.w->settingsTabPage->schemeId = 1;
        p.choose(kEastWest);

        p.w->findChild<QToolButton *>(QStringLiteral("toolButton_2"))->click();
        p.click(kEastNorth);
        QCOMPARE(p.tree()->currentLineId, 5);
        p.child<QPushButton>(p.tree(), "closeButton")->click();

        // Emptied so that the ids found after the edit can only come from a fresh load caused by
        // that edit.
        p.w->settingsTabPage->listXud.clear();
        p.type(1, 5, QStringLiteral("-3"));
        QCOMPARE(p.segmentIds(), QList<int>({7, 8, 25}));
        // Page 3 reloaded the chosen line's segments, not the browsed one's.
        QCOMPARE(xudSegments(p), QList<int>({7, 8, 25}));
        QCOMPARE(p.cell(1, 5), QStringLiteral("-3"));
        QCOMPARE(p.lineBox()->currentText(), kEastWest);

        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        // The temperature is the last value of a part, so the typed -3 stands at the end of the
        // second part, between two untouched -5. The leading 4 is the chosen line, not the browsed
        // 5.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT l_id || '|' || l_segment FROM TASK")),
                 QStringLiteral("4|1:5;45;0;1.5;0.9;-5;|2:5;45;0;1.5;0.9;-3;|24:5;45;0;1.5;0.9;-5;|"));
        KALIMAR_VERIFY_UI(ui);
    }

    void cellEdits()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Changed before the line is chosen, so the page loads 12 km for row 2. The percentages
        // below then give round numbers.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET length = 12 WHERE l_s_id = 25")));
        CRecordingUi ui;
        p.choose(kEastWest);
        Logs logs;
        // Cell edits are logged by the main window, not by the page, hence the other logger name.
        // This first call drops the rows written while choosing the line.
        logs.next(QStringLiteral("Kalimar.MainWindow"));
        const QString lengthOf = QStringLiteral("SELECT length FROM LINESEGMENT WHERE l_s_id = $1");

        // Percent of a 12 km segment, within and beyond the range.
        p.type(2, 9, QStringLiteral("50"));
        // Percent and iced length are two views of one value: 50 % of 12 km is 6 km. At 150 % the
        // value is cut to 100 %, which is the full 12 km, and a warning is shown.
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("6|50"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeWarning + QStringLiteral("0 до 100"));
        p.type(2, 9, QStringLiteral("150"));
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("12|100"));
        // The log records what was typed, so the second row says 150 although the cell ends at
        // 100.
        QCOMPARE(logs.next(QStringLiteral("Kalimar.MainWindow")),
                 QStringList({"INFO|Главная форма: Установлено в компоненте: Lgu_pr, значение: 50",
                              "INFO|Главная форма: Установлено в компоненте: Lgu_pr, значение: 150"}));

        // The length with a decimal comma keeps the iced share.
        p.type(2, 9, QStringLiteral("50"));
        // The share is kept and the iced km recomputed: 50 % of the new 1.5 km is 0.75 km. Had the
        // 6 km been kept instead, the ice would be longer than the segment.
        p.type(2, 2, QStringLiteral("1,5"));
        QCOMPARE(stored(lengthOf, 25), QStringLiteral("1.5"));
        QCOMPARE(p.cells(2, 2, 2), QStringLiteral("1.5"));
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("0.75|50"));
        // The sum follows the new length: 11.67 + 20 + 1.5 = 33.17 km.
        QCOMPARE(p.totals()->text(), QStringLiteral("Протяженность линии: 33.17 км.\nПротяженность гололеда: 0.75 км."));

        // A length that is no number is refused and the table shows the stored one.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Длина, км\" должно быть число"));
        p.type(2, 2, QStringLiteral("abc"));
        QCOMPARE(stored(lengthOf, 25), QStringLiteral("1.5"));
        QCOMPARE(p.cell(2, 2), QStringLiteral("1.5"));
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("0.75|50"));
        // So is a length no segment has, or one outside its range: nothing is
        // written, the iced length stays.
        const QString none = RefusalWords::notAboveZero(QStringLiteral("Длина, км"));
        const QString outside = RefusalWords::outside(QStringLiteral("Длина, км"), "0.001", "300");
        // The first two fail because a length must be above zero, the last two because of the
        // upper limit. The value 300,0001 makes sure that the text is not rounded to 300 before
        // the comparison.
        const QList<QPair<QString, QString>> impossibles = {{"-3", none}, {"0", none}, {"301", outside}, {"300,0001", outside}};
        for (const auto &impossible : impossibles) {
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), impossible.second);
            p.type(2, 2, impossible.first);
            QCOMPARE(stored(lengthOf, 25), QStringLiteral("1.5"));
            QCOMPARE(p.cell(2, 2), QStringLiteral("1.5"));
            QCOMPARE(p.cells(2, 8, 9), QStringLiteral("0.75|50"));
        }
        // The limits themselves are lengths, with the iced share kept.
        p.type(2, 2, QStringLiteral("300"));
        QCOMPARE(stored(lengthOf, 25), QStringLiteral("300"));
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("150|50"));
        p.type(2, 2, QStringLiteral("0,001"));
        QCOMPARE(stored(lengthOf, 25), QStringLiteral("0.001"));
        QCOMPARE(p.cells(2, 8, 9), QStringLiteral("0.0005|50"));
        // With the range checks off letters are still no number, and no
        // range box comes with them.
        p.w->configuration->ranges = false;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Длина, км\" должно быть число"));
        p.type(2, 2, QStringLiteral("abc"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Температура воздуха, °С\" должно быть число"));
        p.type(2, 5, QStringLiteral("abc"));
        QCOMPARE(stored(lengthOf, 25), QStringLiteral("0.001"));
        // Switched on again because the temperature check further down expects its range warning.
        p.w->configuration->ranges = true;

        // Wires per phase: whole numbers only.
        const QString countOf = QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = $1");
        // A whole number written with a decimal part is accepted and stored as 2. The value 1,5 in
        // the loop is a number too, but not a whole one, so it gets the same refusal as letters or
        // an empty cell.
        p.type(0, 4, QStringLiteral("2,0"));
        QCOMPARE(stored(countOf, 7), QStringLiteral("2"));
        QCOMPARE(p.cell(0, 4), QStringLiteral("2"));
        for (const char *bad : {"x", "1,5", ""}) {
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                         QStringLiteral("В поле \"Проводов в фазе\" должно быть целое число"));
            p.type(0, 4, QLatin1String(bad));
            QCOMPARE(stored(countOf, 7), QStringLiteral("2"));
            QCOMPARE(p.cell(0, 4), QStringLiteral("2"));
        }

        // The iced length stays within its segment.
        p.type(1, 8, QStringLiteral("30"));
        QCOMPARE(p.cells(1, 8, 9), QStringLiteral("20|100"));
        // A negative iced length is none: refused, the row as it was.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::belowZero(QStringLiteral("Длина гололедного участка, км")));
        p.type(1, 8, QStringLiteral("-2"));
        QCOMPARE(p.cells(1, 8, 9), QStringLiteral("20|100"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::belowZero(QStringLiteral("Длина гололедного участка, %")));
        p.type(1, 9, QStringLiteral("-10"));
        QCOMPARE(p.cells(1, 8, 9), QStringLiteral("20|100"));
        // Zero is a valid iced length and clears the pair of cells, whereas the negative values
        // above are refused.
        p.type(1, 9, QStringLiteral("0"));
        QCOMPARE(p.cells(1, 8, 9), QStringLiteral("0|0"));

        // Weather: out of range warns and stays.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeWarning + QStringLiteral("-25 до 5"));
        p.type(0, 5, QStringLiteral("10"));
        p.type(0, 6, QStringLiteral("7,5"));
        p.type(0, 7, QStringLiteral("0"));
        QCOMPARE(p.cells(0, 5, 7), QStringLiteral("10|7.5|0"));
        // Only the last row is compared, because the log also holds the many edits made since it
        // was last read.
        QCOMPARE(logs.next(QStringLiteral("Kalimar.MainWindow")).last(),
                 QStringLiteral("INFO|Главная форма: Установлено в компоненте: Ang, значение: 0"));

        // Ice weight never warns; the row number comes back.
        p.type(0, 11, QStringLiteral("5"));
        QCOMPARE(p.cell(0, 11), QStringLiteral("5"));
        // The number column can be typed into like the others, but its text is put back from the
        // position of the row.
        p.type(0, 0, QStringLiteral("9"));
        QCOMPARE(p.cell(0, 0), QStringLiteral("1"));
        QCOMPARE(p.cells(0), QStringLiteral("10|7.5|0|0|0|1.5|5"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Letters in a weather or ice cell are refused with the column's name;
    // the row keeps its values.
    void lettersInWeatherCellsRefused()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.choose(kEastWest);
        // Columns 2 to 11 are compared together, so a refused text that disturbs a neighbouring
        // cell, such as the percent beside the iced km, is noticed as well.
        const QString before = p.cells(1, 2, 11);
        // Column 10 is left out because the ice wall is set through its own dialog. The names are
        // written on one line here, while the table headers break them over several.
        const QList<QPair<int, QString>> columns = {{5, "Температура воздуха, °С"},
                                                   {6, "Скорость ветра, м/с"},
                                                   {7, "Угол ветра"},
                                                   {8, "Длина гололедного участка, км"},
                                                   {9, "Длина гололедного участка, %"},
                                                   {11, "Удельный вес гололеда, грамм/см³"}};
        // The text "nan" matters because Qt's conversion to double accepts it, so a check of the
        // conversion flag alone would let it into the row. The text "1,2,3" cannot become a number
        // by turning commas into points.
        for (const auto &c : columns)
            for (const char *bad : {"ветер", "", "1,2,3", "nan"}) {
                ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                             QStringLiteral("В поле \"%1\" должно быть число").arg(c.second));
                p.type(1, c.first, QLatin1String(bad));
                QCOMPARE(p.cells(1, 2, 11), before);
            }
        KALIMAR_VERIFY_UI(ui);
    }

    // Every number cell is read by one rule: a text that is no number, a
    // value its quantity cannot have (a wire count below 1, a length not
    // above 0, a negative iced length or wind, a specific weight not above
    // 0), a length outside "lenghtLine" whatever the setting says and, with
    // the ranges checked, a wire count outside "nWires" is refused with the
    // column's name, nothing written and the row as it was. A good value is
    // stored as read. The count cell once wrote 0 and −2 without a word.
    void cellsReadEveryNumber_data()
    {
        // The names and types must match the QFETCH calls in the test. An empty "words" decides
        // that the value is expected to be accepted, and only then is "stored" looked at.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("words"); // empty: accepted
        QTest::addColumn<QString>("stored");
        using namespace RefusalWords;
        const QString wires = QStringLiteral("Проводов в фазе");
        const QString length = QStringLiteral("Длина, км");
        // The text "16 km" starts with a valid number, so reading just the leading digits would
        // accept it. The text "1e400" is well formed but too large for a double.
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("length «%s»", text) << 2 << text << false << noNumber(length) << "";
        QTest::newRow("length -3") << 2 << "-3" << false << notAboveZero(length) << "";
        QTest::newRow("length 6,5") << 2 << "6,5" << false << "" << "6.5";
        // No segment is stored longer or shorter than the ranges table
        // allows, with the range checks off too.
        QTest::newRow("length 301, ranges off") << 2 << "301" << false << outside(length, "0.001", "300") << "";
        QTest::newRow("length 0,0005, ranges off") << 2 << "0,0005" << false << outside(length, "0.001", "300") << "";
        QTest::newRow("length 300, ranges off") << 2 << "300" << false << "" << "300";
        // The text 6,5 is in this list although the length accepts it: the number is readable, but
        // wires are counted in whole numbers.
        for (const char *text : {"16 km", "", "1e400", "6,5"})
            QTest::addRow("wires «%s»", text) << 4 << text << false << noWholeNumber(wires) << "";
        QTest::newRow("wires 0") << 4 << "0" << false << noCount(wires) << "";
        QTest::newRow("wires -2") << 4 << "-2" << false << noCount(wires) << "";
        // The same text 9 appears twice. With the ranges checked it lies outside 1 to 8 and is
        // refused; with them off, the next row expects it to be stored.
        QTest::newRow("wires 9, ranges") << 4 << "9" << true << outside(wires, "1", "8") << "";
        QTest::newRow("wires 9") << 4 << "9" << false << "" << "9";
        QTest::newRow("wires 2") << 4 << "2" << true << "" << "2";
        const QString t = QStringLiteral("Температура воздуха, °С");
        for (const char *text : {"-5 C", "1e400"})
            QTest::addRow("temperature «%s»", text) << 5 << text << false << noNumber(t) << "";
        QTest::newRow("temperature -3") << 5 << "-3" << false << "" << "-3";
        QTest::newRow("temperature 6,5") << 5 << "6,5" << false << "" << "6.5";
        const QString wind = QStringLiteral("Скорость ветра, м/с");
        QTest::newRow("wind 16 km") << 6 << "16 km" << false << noNumber(wind) << "";
        QTest::newRow("wind -3") << 6 << "-3" << false << belowZero(wind) << "";
        QTest::newRow("wind 6,5") << 6 << "6,5" << false << "" << "6.5";
        // Zero wind is a valid value, so the limit for wind is "not below 0". The specific weight
        // further down must be above 0 and refuses the same text.
        QTest::newRow("calm") << 6 << "0" << false << "" << "0";
        QTest::newRow("angle 90°") << 7 << "90°" << false << noNumber("Угол ветра") << "";
        QTest::newRow("angle 6,5") << 7 << "6,5" << false << "" << "6.5";
        const QString km = QStringLiteral("Длина гололедного участка, км");
        QTest::newRow("iced km 3 км") << 8 << "3 км" << false << noNumber(km) << "";
        QTest::newRow("iced km -3") << 8 << "-3" << false << belowZero(km) << "";
        QTest::newRow("iced km 6,5") << 8 << "6,5" << false << "" << "6.5";
        const QString percent = QStringLiteral("Длина гололедного участка, %");
        // Only a refusal is listed for the percent column. An accepted row would also need an
        // entry for column 9 in the map that the test reads its result from.
        QTest::newRow("iced percent -3") << 9 << "-3" << false << belowZero(percent) << "";
        const QString gamma = QStringLiteral("Удельный вес гололеда, грамм/см³");
        QTest::newRow("specific weight 16 km") << 11 << "16 km" << false << noNumber(gamma) << "";
        QTest::newRow("specific weight -0.9") << 11 << "-0.9" << false << notAboveZero(gamma) << "";
        QTest::newRow("specific weight 0") << 11 << "0" << false << notAboveZero(gamma) << "";
        QTest::newRow("specific weight 6,5") << 11 << "6,5" << false << "" << "6.5";
    }
    void cellsReadEveryNumber()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, ranges);
        QFETCH(QString, words);
        QFETCH(QString, stored);
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.choose(kEastWest);
        // Set after the line is chosen and before the cell is edited, so the setting is in force
        // for this edit alone.
        p.conf()->ranges = ranges;
        const QString segment = QStringLiteral("SELECT length || '|' || p_count FROM LINESEGMENT WHERE l_s_id = 8");
        const QString before = TestDb::scalar(segment);
        const QString row = p.cells(1, 2, 11);
        // The length is remembered as a number from the page's list too. A refusal has to leave
        // the database, the cells and this list unchanged, and the three are checked one by one.
        const double length = p.page()->listSubline.at(1).length;
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.type(1, column, text);
        KALIMAR_VERIFY_UI(ui);
        if (!words.isEmpty()) {
            QCOMPARE(TestDb::scalar(segment), before);
            QCOMPARE(p.cells(1, 2, 11), row);
            QCOMPARE(p.page()->listSubline.at(1).length, length);
            return;
        }
        // Taken only after the edit, because an edit can rebuild the list and a reference held
        // from before would then point to an old element.
        const tSublineTableWidgetData &r = p.page()->listSubline.at(1);
        // Maps a column to the place where its value must arrive. Length and wire count belong to
        // the segment and are read back from the database; the weather lives only in ulin of the
        // page's row. A column that is missing here would yield an empty string.
        const QMap<int, QString> now = {
            {2, TestDb::scalar(QStringLiteral("SELECT length FROM LINESEGMENT WHERE l_s_id = 8"))},
            {4, TestDb::scalar(QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = 8"))},
            {5, Text::exact(r.ulin.T)},
            {6, Text::exact(r.ulin.Vv)},
            {7, Text::exact(r.ulin.Ang)},
            {8, Text::exact(r.ulin.Lgu)},
            {11, Text::exact(r.ulin.gamma)}};
        // A typed decimal comma comes back as a point, so "6,5" is expected as "6.5".
        QCOMPARE(now.value(column), stored);
    }

    // The wire-type boxes change only on a pick: a wheel notch or a key on
    // the box writes nothing.
    void wireTypeChangesOnlyOnAPick()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.choose(kEastWest);
        const QString typeOf = QStringLiteral("SELECT t_w_id FROM LINESEGMENT WHERE l_s_id = 7");
        const QString before = TestDb::scalar(typeOf);
        QComboBox *box = p.wireBox(0);
        const int shown = box->currentIndex();
        // The shown entry needs a neighbour on both sides. At an end of the list a turn in that
        // direction could not change anything, and the test would prove nothing.
        QVERIFY(shown > 0 && shown + 1 < box->count());
        const QPoint at = box->rect().center();
        // One notch down, one notch up, then three notches down in a single event.
        for (int delta : {-120, 120, -360}) {
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(p.wireBox(0), &wheel);
        }
        p.wireBox(0)->setFocus();
        // Besides the keys that move the choice, a letter key is sent, since a combo box uses
        // letters to search its entries.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_A})
            QTest::keyClick(p.wireBox(0), key);
        QCOMPARE(p.wireBox(0)->currentIndex(), shown);
        QCOMPARE(TestDb::scalar(typeOf), before);

        // The entry it had, picked again through the list, does nothing at
        // all: no statement, no log row, page 3's X_уд as the user left them.
        MainWindow *w = p.w.get();
        // Puts a recognisable X value into the first row of page 3. A reload of that page would
        // replace 0.4321, so finding it unchanged below shows that no reload took place.
        w->raschet.Xud = 0.4321;
        w->settingsTabPage->Set_xud(0);
        // Both counters are taken directly before the pick, so a single statement or log row
        // caused by it makes the comparison fail.
        const int logRows = NetworkProgram::logRows().size();
        const quint64 statements = DataBase.StatementCount();
        p.pickWire(0, before.toInt());
        QCOMPARE(DataBase.StatementCount(), statements);
        QCOMPARE(NetworkProgram::logRows().size(), logRows);
        QCOMPARE(TestDb::scalar(typeOf), before);
        QCOMPARE(w->settingsTabPage->listXud.at(0).xud, 0.4321);
        // The neighbour surely exists because of the check on the index above. A real change must
        // reach both the database and the page's list.
        const int other = p.wireBox(0)->itemData(shown + 1).toInt();
        p.pickWire(0, other);
        QCOMPARE(TestDb::scalar(typeOf), QString::number(other));
        QCOMPARE(p.page()->listSubline.at(0).t_w_id, other);
        KALIMAR_VERIFY_UI(ui);
    }

    // A refused update is reported; the table shows what the database holds.
    void refusedUpdateIsReported()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The trigger raises an error before an update or delete of LINESEGMENT, so the statements
        // are valid but refused by the server. Reading still works, which lets the page load the
        // line.
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION no_segment_change() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'участки не меняются'; END $$; "
            "CREATE TRIGGER no_segment_change BEFORE UPDATE OR DELETE ON LINESEGMENT FOR EACH ROW "
            "EXECUTE FUNCTION no_segment_change()")));
        CRecordingUi ui;
        // The boxes are not announced one by one here; they are answered with Yes, which also
        // confirms the question before the deletion. The test compares the collected boxes itself.
        ui.setLenient(QMessageBox::Yes);
        p.choose(kEastWest);
        p.type(0, 5, QStringLiteral("-7"));
        p.type(0, 2, QStringLiteral("5"));
        p.type(0, 4, QStringLiteral("3"));
        p.pickWire(0, p.wireBox(0)->itemData(p.wireBox(0)->currentIndex() + 1).toInt());
        // Deleting needs a selected row. The signal is emitted directly, so the table does not
        // have to be on screen.
        emit p.table()->cellClicked(1, 1);
        p.button("button2")->click();
        QStringList boxes;
        // The server's message comes with further text around it, so a box holding the trigger's
        // words is reduced to "server". Other boxes keep their full text and would show up in the
        // comparison.
        for (const CRecordingUi::Call &c : ui.boxes())
            boxes << c.kind + QLatin1Char('|') + c.title + QLatin1Char('|')
                         + (c.text.contains(QStringLiteral("участки не меняются")) ? QStringLiteral("server")
                                                                                   : c.text);
        // Length, wire count and wire type give one error each, followed by the question and the
        // error of the deletion. The temperature edit gives none, because weather is not written
        // to LINESEGMENT, and so its -7 stays in the cell.
        QCOMPARE(boxes, QStringList({"critical|Ошибка|server", "critical|Ошибка|server", "critical|Ошибка|server",
                                     "question|Вопрос|Удалить запись?", "critical|Ошибка|server"}));
        QCOMPARE(p.cell(0, 2), QStringLiteral("11.67"));
        QCOMPARE(p.cell(0, 4), QStringLiteral("1"));
        QCOMPARE(p.segmentIds(), QList<int>({7, 8, 25}));
        QCOMPARE(p.page()->listSubline.at(0).t_w_id, 1);
        QCOMPARE(p.cell(0, 5), QStringLiteral("-7"));
        QVERIFY(p.page()->listEditMain.isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void deleteKeepsTheOtherRowsValues()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.choose(kEastWest);
        // Values are typed above and below the row that is going to be deleted, so a shift by one
        // row would show in the cells afterwards.
        p.type(0, 5, QStringLiteral("-10"));
        p.type(2, 6, QStringLiteral("3"));

        // Clicks: column 0 does not select.
        emit p.table()->cellClicked(1, 0);
        QVERIFY(!p.button("button2")->isEnabled());
        // Index -1 stands for no selected row, and the buttons for editing and deleting follow it.
        QCOMPARE(p.page()->currentSublineIndex, -1);
        emit p.table()->cellClicked(1, 3);
        QVERIFY(p.button("button1")->isEnabled());
        QVERIFY(p.button("button2")->isEnabled());
        QCOMPARE(p.page()->currentSublineIndex, 1);

        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::No);
        p.button("button2")->click();
        QCOMPARE(p.segmentIds(), QList<int>({7, 8, 25}));

        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        // Emptied so that the ids checked at the end prove a reload of page 3 after the deletion.
        p.w->settingsTabPage->listXud.clear();
        p.button("button2")->click();
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_s_id = 8")),
                 QStringLiteral("0"));
        QCOMPARE(p.segmentIds(), QList<int>({7, 25}));
        QCOMPARE(p.cell(0, 5), QStringLiteral("-10"));
        // The former third row is now the second and has kept its wind of 3, while its number went
        // from 3 to 2. The selection is dropped, as its index would otherwise name a different
        // segment.
        QCOMPARE(p.cells(1), QStringLiteral("-5|3|45|0|0|1.5|0.9"));
        QCOMPARE(p.cell(1, 0), QStringLiteral("2"));
        QVERIFY(!p.button("button2")->isEnabled());
        QCOMPARE(p.page()->currentSublineIndex, -1);
        // Page 3 follows the line's segments.
        QCOMPARE(xudSegments(p), QList<int>({7, 25}));
        QCOMPARE(p.lineBox()->currentText(), kEastWest);
        KALIMAR_VERIFY_UI(ui);
    }

    void wireTypesByTheLinesClass()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CConfiguration *conf = p.conf();
        // The expected names come from the same configuration lists that the page can offer. They
        // are copied right after each load, before the next step can change them.
        conf->loadTROSWIRE();
        QStringList cables;
        for (const tTYPEWIRE &t : conf->troswireTypeList)
            cables << t.name;
        conf->loadTYPEWIRE_Only();
        QStringList phase;
        for (const tTYPEWIRE &t : conf->typewireList)
            phase << t.name;
        // Empty lists would equal empty boxes, and the comparisons below would pass without
        // checking anything.
        QVERIFY(!cables.isEmpty() && !phase.isEmpty());
        const auto offered = [](QComboBox *box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };

        p.choose(kCableLine);
        QCOMPARE(p.table()->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(offered(p.wireBox(row)), cables);
        QCOMPARE(p.wireBox(0)->currentData().toInt(), 88);

        // The line is switched without a click in the tree: the form's current line is set by hand
        // and updateChange() rebuilds the page from it. The boxes must then offer phase wires
        // instead of cables.
        p.w->substationLineForm->currentLineId = 4;
        p.page()->updateChange();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(offered(p.wireBox(row)), phase);
        QCOMPARE(p.wireBox(2)->currentData().toInt(), 24);

        // A pick writes the type; the weather typed before stays.
        p.type(0, 5, QStringLiteral("-1"));
        p.pickWire(1, 12);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT t_w_id FROM LINESEGMENT WHERE l_s_id = 8")), QStringLiteral("12"));
        QCOMPARE(p.page()->listSubline.at(1).t_w_id, 12);
        QCOMPARE(p.wireBox(1)->currentData().toInt(), 12);
        QCOMPARE(p.cell(0, 5), QStringLiteral("-1"));

        // A type the list lacks is shown as missing, not as another, and is
        // not written.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 99999 WHERE l_s_id = 25")));
        p.page()->updatesublineTableWidget();
        QCOMPARE(p.wireBox(2)->currentText(), QStringLiteral("нет в справочнике (99999)"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT t_w_id FROM LINESEGMENT WHERE l_s_id = 25")),
                 QStringLiteral("99999"));
        KALIMAR_VERIFY_UI(ui);
    }

    void openersOfTheDialogs()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Without a chosen line there is nothing to add a segment to, so the button answers with
        // an error and the dialog stays closed.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Сначала выберите линию."));
        p.button("button3")->click();
        QVERIFY(!p.w->editLineOnMainForm->isVisible());

        p.choose(kEastWest);
        // The page has to be shown with a roomy table, as the double clicks below are real mouse
        // events aimed at cell rectangles, and column 10 must lie within the viewport.
        p.w->show();
        p.page()->show();
        p.table()->resize(1200, 400);
        p.button("button3")->click();
        QVERIFY(p.w->editLineOnMainForm->isVisible());
        QCOMPARE(p.w->editLineOnMainForm->mode, QStringLiteral("add"));
        // Opening the dialog copies the three rows into listEditMain, so their typed values
        // survive the rebuild after a change.
        QCOMPARE(p.page()->listEditMain.size(), 3);
        p.w->editLineOnMainForm->hide();

        // "Изменить" needs a row.
        p.page()->listEditMain.clear();
        p.button("button1")->click();
        QVERIFY(!p.w->editLineOnMainForm->isVisible());
        emit p.table()->cellClicked(2, 1);
        p.button("button1")->click();
        QVERIFY(p.w->editLineOnMainForm->isVisible());
        QCOMPARE(p.w->editLineOnMainForm->mode, QStringLiteral("edit"));
        QCOMPARE(p.page()->currentSublineIndex, 2);
        p.w->editLineOnMainForm->hide();

        // A left double click on the ice wall opens the ice dialog, not an editor.
        QWidget *viewport = p.table()->viewport();
        const QRect wall = p.table()->visualRect(p.table()->model()->index(1, 10));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, wall.center());
        QVERIFY(p.w->edit_Bg->isVisible());
        QCOMPARE(p.w->edit_Bg->caller, QStringLiteral("CNewTask"));
        QCOMPARE(p.page()->currentSublineIndex, 1);
        QCOMPARE(p.page()->listEditMain.size(), 3);
        // The table edits on a double click, so the same gesture could also open a line edit in
        // the cell behind the dialog. A visible one would mean that the event had gone on to the
        // table.
        for (const QLineEdit *editor : viewport->findChildren<QLineEdit *>())
            QVERIFY(!editor->isVisible());
        p.w->edit_Bg->hide();

        // A right double click selects the row and opens the segment editor.
        const QRect name = p.table()->visualRect(p.table()->model()->index(0, 1));
        QTest::mouseDClick(viewport, Qt::RightButton, Qt::NoModifier, name.center());
        QVERIFY(p.w->editLineOnMainForm->isVisible());
        QCOMPARE(p.w->editLineOnMainForm->mode, QStringLiteral("edit"));
        // The selection stood on row 1 from the step before, so index 0 shows that the right click
        // selected the row by itself.
        QCOMPARE(p.page()->currentSublineIndex, 0);
        QVERIFY(!p.w->edit_Bg->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // A newly chosen line starts from its newest calculation, or from the
    // defaults when asked; a short row fills the first rows only.
    void newestArchivedCalculation()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Has two parts for a line of three segments and is older than the next row, so it must
        // not be used. The row inserted third has a time between the two, which shows that the
        // time decides and not the order of insertion.
        archive(QStringLiteral("1:1;10;1;1;0.5;-1;|2:2;20;2;2;0.5;-2;|"), QStringLiteral("2024-03-01 10:00:00"));
        archive(QStringLiteral("1:3;30;3;3;0.5;-3;|2:4;40;4;4;0.5;-4;|24:5;50;5;0,5;0.6;-6;|"),
                QStringLiteral("2024-03-02 10:00:00"));
        archive(QStringLiteral("1:9;90;9;9;0.9;-9;|"), QStringLiteral("2024-03-01 12:00:00"));
        // Equal times: the later row counts.
        archive(QStringLiteral("7:6;60;6;0.6;0.6;-6;|"), QStringLiteral("2024-03-02 10:00:00"), 5);
        archive(QStringLiteral("7:7;70;7;0.7;0.7;-7;|"), QStringLiteral("2024-03-02 10:00:00"), 5);

        p.choose(kEastWest);
        // The percentage is not archived but computed from the segment length: 3 km of 11.67 km is
        // 25.7069 %.
        QCOMPARE(p.cells(0), QStringLiteral("-3|3|30|3|25.7069|3|0.5"));
        // The archived wall "0,5" with a decimal comma is read as 0.5, and 5 km of 10 km gives 50
        // %.
        QCOMPARE(p.cells(2), QStringLiteral("-6|5|50|5|50|0.5|0.6"));

        // A dialog of the page that was cancelled leaves no values waiting
        // for the next line.
        emit p.table()->cellClicked(0, 1);
        p.button("button1")->click();
        // In this dialog button1 cancels. Opening it had copied the rows of the first line into
        // listEditMain, and the cancel must drop them before another line is chosen.
        p.child<QPushButton>(p.w->editLineOnMainForm, "button1")->click();
        QVERIFY(!p.w->editLineOnMainForm->isVisible());
        p.choose(kEastNorth);
        // Of the two rows with equal time the later one counts, so the values are the sevens and
        // not the sixes. The second segment has no archived part and keeps the defaults.
        QCOMPARE(p.cells(0), QStringLiteral("-7|7|70|7|44.586|0.7|0.7"));
        QCOMPARE(p.cells(1), QStringLiteral("-5|5|45|0|0|1.5|0.9"));

        p.w->show();
        p.page()->show();
        const QRect wall = p.table()->visualRect(p.table()->model()->index(0, 10));
        QTest::mouseDClick(p.table()->viewport(), Qt::LeftButton, Qt::NoModifier, wall.center());
        QVERIFY(p.w->edit_Bg->isVisible());
        p.child<QPushButton>(p.w->edit_Bg, "button1")->click();
        QVERIFY(!p.w->edit_Bg->isVisible());
        p.choose(kEastWest);
        QCOMPARE(p.cells(0), QStringLiteral("-3|3|30|3|25.7069|3|0.5"));
        // Moves to the other line first, so that choosing the first one below is a new choice and
        // loads its values again.
        p.choose(kEastNorth);

        p.w->valueOfDefault = true;
        p.choose(kEastWest);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(p.cells(row), kDefaults);
        KALIMAR_VERIFY_UI(ui);
    }

    void archiveRowOfASavedCalculation()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.choose(kEastWest);
        // For a segment of 11.67 km, 25 % gives 2.9175 km, the figure expected in the archived
        // text further down.
        p.type(0, 9, QStringLiteral("25"));
        MainWindow *w = p.w.get();
        CsettingsTabPage *parameters = w->settingsTabPage;
        // Decimal commas and points are mixed on purpose. The texts "abc" and "" are no numbers,
        // and the row is expected to hold 0 for both of them.
        const QList<QPair<const char *, const char *>> texts = {
            {"currentUPGTextBox", "450"}, {"xSys1TextBox", "1,5"},  {"xSys2TextBox", "3"},
            {"rSys1TextBox", "0.5"},      {"rSys2TextBox", "0,75"}, {"rZaz1TextBox", "1"},
            {"rZaz2TextBox", "2"},        {"rUdTextBox", "0,01"},   {"uLin1TextBox", "10,5"},
            {"uLin2TextBox", "abc"},      {"xReak1TextBox", ""},    {"xReak2TextBox", "12"},
            {"currentSetFusionTextBox", "1200"}, {"Xras1TextBox", "2,25"}, {"Rras1TextBox", "0"}};
        for (const auto &t : texts)
            parameters->SetTextBox_Text(QLatin1String(t.first), QString::fromUtf8(t.second));
        parameters->listXud.clear();
        // Only xud is set in these rows. The ids 1, 2 and 24 in the archived Xyd text therefore
        // have to come from the segments of page 1, matched by position.
        for (double x : {0.418110123, 0.41708, 0.41837}) {
            txUdDataTableWidgetData row;
            row.xud = x;
            parameters->listXud << row;
        }
        parameters->schemeId = 39;
        tSCHEME a, b, c;
        a.scheme_id = 7;
        b.scheme_id = 12;
        c.scheme_id = 3;
        a.checked1 = 1;
        b.checked2 = 1;
        // The scheme with id 3 is first in the list but not checked, so it is left out. A mark in
        // either checked1 or checked2 is enough, which gives "7;12;" in list order.
        w->schemeSlipTabPage->listScheme = {c, a, b};
        w->schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), true);
        w->raschet.Uclass1 = 3;
        w->raschet.Trans1.id = 5;
        // An old task id is left in place, and saving must reset it to 0 so that the page no
        // longer refers to an earlier archive row.
        w->raschet.task_id = 77;

        // The comment dialog is modal, so its handler has to be in place before the call. It types
        // the comment, presses the confirming button and hands back the result of the dialog.
        ui.answerExec([](QDialog *dialog) {
            dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("ночная плавка"));
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
            return dialog->result();
        });
        Logs logs;
        logs.next();
        // One second of slack is allowed, and the comparison further down also cuts the
        // milliseconds, so a time stored in whole seconds still counts as not earlier than this
        // one.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        QCOMPARE(w->raschet.task_id, 0);
        QCOMPARE(logs.next(), QStringList({"INFO|Добавление задачи в архив"}));

        const int id = TestDb::scalar(QStringLiteral("SELECT max(task_id) FROM TASK")).toInt();
        tTask row;
        QVERIFY(ArchiveTask::read(id, &row));
        QCOMPARE(row.l_id, 4);
        QCOMPARE(row.l_segment,
                 QStringLiteral("1:5;45;2.9175;1.5;0.9;-5;|2:5;45;0;1.5;0.9;-5;|24:5;45;0;1.5;0.9;-5;|"));
        QCOMPARE(row.scheme_id, 39);
        QCOMPARE(row.list_schemes_id, QStringLiteral("7;12;"));
        // The tower id followed by its three distances in the order ab, bc, ca.
        QCOMPARE(row.opory, QStringLiteral("0;9;5.39;8.6"));
        QCOMPARE(row.vlt_id, 5);
        QCOMPARE(QList<double>({row.i_pt, row.Xsys1, row.Xsys2, row.Rsys1, row.Rsys2, row.Rzaz1, row.Rzaz2, row.Rzem,
                                row.Upg1, row.Upg2, row.Xpeak1, row.Xpeak2, row.currentFusion}),
                 QList<double>({450, 1.5, 3, 0.5, 0.75, 1, 2, 0.01, 10.5, 0, 0, 12, 1200}));
        QCOMPARE(row.Xyd, QStringLiteral("1-0.418110123;2-0.41708;24-0.41837;"));
        QCOMPARE(row.culc_rezalt, QStringLiteral("notsave"));
        QVERIFY(row.data_calc >= before.addMSecs(-before.time().msec()));
        QVERIFY(row.data_calc <= QDateTime::currentDateTime());
        QCOMPARE(row.user_who_calc, QStringLiteral("Администратор"));
        QCOMPARE(row.createComment, QStringLiteral("ночная плавка"));
        // Voltage class, transformer id and the two resistances typed above. Nothing was chosen
        // for the second system, so its text has -1 for both ids and leaves the other two places
        // empty.
        QCOMPARE(row.ParamSys1, QStringLiteral("3;5;2.25;0"));
        QCOMPARE(row.ParamSys2, QStringLiteral("-1;-1;;"));
        QCOMPARE(row.Interface, QStringLiteral("1"));

        // The comment dialog cancelled: an empty comment.
        ui.answerExec([](QDialog *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
            return dialog->result();
        });
        p.page()->addArchveTask(QStringLiteral("/tmp/отчет.xlsx"), QDateTime());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT culc_rezalt || '|' || createComment FROM TASK "
                                               "ORDER BY task_id DESC LIMIT 1")),
                 QStringLiteral("/tmp/отчет.xlsx|"));

        // With createComment on no dialog is shown.
        p.conf()->createComment = true;
        // A comment left over from before must not slip into the new row when the dialog is
        // switched off; the brackets in the query make the empty text visible.
        w->pendingComment = QStringLiteral("старый");
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("3"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT '<' || createComment || '>' FROM TASK "
                                               "ORDER BY task_id DESC LIMIT 1")),
                 QStringLiteral("<>"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Every number of the row reads back as the double it was, not cut to
    // six digits.
    void archivedNumbersReadBackExactly()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The extreme values typed here may raise range warnings, which are not the subject of
        // this test, so the boxes are simply answered.
        ui.setLenient(QMessageBox::Ok);
        p.conf()->createComment = true;
        p.choose(kEastWest);
        // The iced length is carried through the rebuilds of the later edits.
        p.type(0, 8, QStringLiteral("1,234567"));
        p.type(0, 5, QStringLiteral("-0,1234567"));
        // Seven digits are enough to show a loss: a conversion with six digits would turn 1234567
        // into 1.23457e+06.
        p.type(1, 6, QStringLiteral("1234567"));
        p.type(2, 11, QStringLiteral("0.1234567"));
        MainWindow *w = p.w.get();
        CsettingsTabPage *parameters = w->settingsTabPage;
        parameters->SetTextBox_Text(QStringLiteral("currentUPGTextBox"), QStringLiteral("1234567"));
        parameters->SetTextBox_Text(QStringLiteral("xSys1TextBox"), QStringLiteral("0,1234567"));
        parameters->listXud.clear();
        // The small value is expected in plain digits. Written with an exponent, as in
        // 1.234567e-05, it would bring a second '-' into a text where that sign separates the id
        // from the value.
        for (double x : {0.1234567, 1234567.0, 0.00001234567}) {
            txUdDataTableWidgetData row;
            row.xud = x;
            parameters->listXud << row;
        }
        w->raschet.Opora.id = 0;
        w->raschet.Opora.ab = 1234567;
        w->raschet.Opora.bc = 0.1234567;
        w->raschet.Opora.ca = 8.6;
        parameters->schemeId = 39;
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());

        tTask row;
        QVERIFY(ArchiveTask::read(TestDb::scalar(QStringLiteral("SELECT max(task_id) FROM TASK")).toInt(), &row));
        QCOMPARE(row.i_pt, 1234567.0);
        QCOMPARE(row.Xsys1, 0.1234567);
        QCOMPARE(row.opory, QStringLiteral("0;1234567;0.1234567;8.6"));
        QCOMPARE(row.Xyd, QStringLiteral("1-0.1234567;2-1234567;24-0.00001234567;"));
        const QList<ArchiveRow::ArchivedSegment> parts = ArchiveRow::segments(row.l_segment);
        // Must be checked first, as the lines below take parts by index and read optional values
        // that a shorter text would not supply.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(*parts.at(0).T, -0.1234567);
        QCOMPARE(*parts.at(0).Lgu, 1.234567);
        QCOMPARE(*parts.at(1).Vv, 1234567.0);
        QCOMPARE(*parts.at(2).gamma, 0.1234567);
        QVERIFY2(row.l_segment.contains(QStringLiteral(";-0.1234567;")), qPrintable(row.l_segment));
        const QList<std::optional<double>> xud = ArchiveRow::xydValues(row.Xyd);
        QCOMPARE(*xud.at(2), 0.00001234567);
    }

    // The line was deleted since the run: said in words, nothing written.
    void archiveRowOfADeletedLine()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->createComment = true;
        p.choose(kEastWest);
        p.w->settingsTabPage->schemeId = 39;
        // The segments are deleted before the line, so none of them is left referring to a line
        // that no longer exists. The page itself still shows the line it loaded.
        TestDb::run(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id = 4"));
        TestDb::run(QStringLiteral("DELETE FROM LINE WHERE l_id = 4"));
        Logs logs;
        logs.next();
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Линия удалена из базы данных: расчет не записан в архив."));
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
        // The log row about adding to the archive belongs to a successful save only, so a refused
        // one leaves the log empty.
        QCOMPARE(logs.next(), QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // A line that cannot be read is no deleted line: with the server out of
    // reach the lost connection is told, once, and no comment is asked.
    void archiveRowWithTheServerUnreachable()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Comments are switched to the dialog on purpose. With createComment on there would be no
        // dialog anyway, and its absence would say nothing.
        p.conf()->createComment = false;
        p.choose(kEastWest);
        p.w->settingsTabPage->schemeId = 39;
        // New connections are blocked before the running session is ended. If only the session
        // were ended, the program could simply connect again.
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        QVERIFY(TestDb::endSession());
        ui.setLenient(QMessageBox::Ok);
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        QCOMPARE(ui.boxes().size(), 1);
        const QString lost = QStringLiteral("Нет соединения с базой данных: ");
        QVERIFY2(ui.boxes()[0].text.startsWith(lost), qPrintable(ui.boxes()[0].text));
        // A dialog run by exec() is recorded with this kind, so the loop proves that no comment
        // was asked for a row that could not be saved.
        for (const CRecordingUi::Call &call : ui.calls)
            QVERIFY2(call.kind != QLatin1String("exec"), qPrintable(call.title));
        // Carries out pending deleteLater() requests here, since no event loop runs between these
        // lines to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Connections have to be allowed again before the count, which needs the database itself.
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
    }

    void refusedArchiveRowIsReported()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Only inserts into TASK fail, so choosing the line and reading the archive work as usual
        // and the error comes from the last step of the save.
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION no_task() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'архив закрыт'; END $$; "
            "CREATE TRIGGER no_task BEFORE INSERT ON TASK FOR EACH ROW EXECUTE FUNCTION no_task()")));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        p.conf()->createComment = true;
        p.choose(kEastWest);
        p.w->settingsTabPage->schemeId = 1;
        Logs logs;
        logs.next();
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(0).text.contains(QStringLiteral("архив закрыт")), qPrintable(ui.boxes().at(0).text));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
        QCOMPARE(logs.next(), QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // Another session holds TASK, or the insert runs past the server's
    // bound: the box tells it in the program's words, never the server's
    // English with the statement, and nothing is written or logged.
    void archiveRowRefusedByTheServersBound_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("text");
        QTest::newRow("lock") << true << QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
        QTest::newRow("overtime") << false << QStringLiteral("Сервер не выполнил запрос за 2 с");
    }
    void archiveRowRefusedByTheServersBound()
    {
        QFETCH(bool, locked);
        QFETCH(QString, text);
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        if (!locked)
            QVERIFY(p.db.exec(QStringLiteral(
                "CREATE FUNCTION slow_task() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$; "
                "CREATE TRIGGER slow_task BEFORE INSERT ON TASK FOR EACH ROW EXECUTE FUNCTION slow_task()")));
        CRecordingUi ui;
        p.conf()->createComment = true;
        p.choose(kEastWest);
        p.w->settingsTabPage->schemeId = 1;
        TestDb::AnswerBound lowered(2);
        TestDb::TableLock lock(p.db.name(), QStringLiteral("TASK"));
        // The lock object exists in both cases because its scope is the whole test. For the
        // overtime case it is let go at once, so that only the slow trigger can hold up the
        // insert.
        if (locked)
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
        else
            lock.release();
        Logs logs;
        logs.next();
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), text);
        p.page()->addArchveTask(QStringLiteral("notsave"), QDateTime());
        KALIMAR_VERIFY_UI(ui);
        // Released before the count, so that this query is not itself held up by the lock.
        lock.release();
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
        QCOMPARE(logs.next(), QStringList());
    }

    void repeatRestoresThePage()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.w->Init();
        // A newer row of the line must not win over the repeated one.
        const int repeated = archive(QStringLiteral("1:1;10;1;1;0.5;-1;|2:2;20;2;2;0.5;-2;|24:3;30;3;3;0.5;-3;|"));
        archive(QStringLiteral("1:9;90;9;9;0.9;-9;|"), QStringLiteral("2025-01-01 10:00:00"));
        // The tree is put on another line and substation, so both ids checked below must have been
        // set from the archive row.
        p.tree()->currentLineId = 6;
        p.tree()->currentSubstationId = 2;

        MainWindow *w = p.w.get();
        w->raschet.task_id = repeated;
        // The flag is raised only around these calls, and raschet.task_id must name the row before
        // them. After the load the flag goes down, while task_id stays.
        w->archiveRepeat = 1;
        p.page()->updateFirstSubstation();
        p.page()->LoadArchiveTask();
        p.page()->setFullLenghtLineAndKalimar();
        w->archiveRepeat = 0;
        QCOMPARE(p.tree()->currentLineId, 4);
        QCOMPARE(p.tree()->currentSubstationId, 3);
        QCOMPARE(p.lineBox()->currentText(), kEastWest);
        QCOMPARE(p.substationBox()->currentText(), QStringLiteral("Восточная"));
        // The percentage is worked out from the current length: 1 km of 11.67 km is 8.56898 %.
        QCOMPARE(p.cells(0), QStringLiteral("-1|1|10|1|8.56898|1|0.5"));
        QCOMPARE(p.cells(2), QStringLiteral("-3|3|30|3|30|3|0.5"));
        QCOMPARE(w->raschet.task_id, repeated);
        // Until a new calculation every rebuild takes the repeated row.
        p.type(1, 5, QStringLiteral("-4"));
        // Emptying listEditMain takes away the typed -4. The rebuild then goes back to the row
        // named by task_id, where the second part holds -2 and 2 km of 20 km, which is 10 %.
        p.page()->listEditMain.clear();
        p.page()->updatesublineTableWidget();
        QCOMPARE(p.cells(1), QStringLiteral("-2|2|20|2|10|2|0.5"));

        // A line that gained a segment cannot take the row back.
        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                         "VALUES ('Западная-Отпайка', 4, 5, 1, 1)")));
        w->archiveRepeat = 1;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Восстановление из архива невозможно"));
        p.page()->updateFirstSubstation();
        p.page()->LoadArchiveTask();
        w->archiveRepeat = 0;
        QCOMPARE(w->raschet.task_id, 0);
        QVERIFY(p.page()->listSubline.isEmpty());
        QCOMPARE(p.table()->rowCount(), 0);
        QCOMPARE(p.lineBox()->currentIndex(), -1);
        QVERIFY(p.totals()->isHidden());

        // Outside a repeat the three archived parts fill rows 1 to 3.
        w->valueOfDefault = false;
        // Removes the row of 2025, which makes the repeated one the newest of the line for the
        // choice that follows.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM TASK WHERE task_id <> %1").arg(repeated)));
        p.choose(kEastWest);
        QCOMPARE(p.table()->rowCount(), 4);
        QCOMPARE(p.cells(0), QStringLiteral("-1|1|10|1|8.56898|1|0.5"));
        QCOMPARE(p.cells(2), QStringLiteral("-3|3|30|3|30|3|0.5"));
        // The added segment has no archived part. In a normal choice that is allowed and the row
        // starts from the defaults, while a repeat refuses it.
        QCOMPARE(p.cells(3), kDefaults);

        // A row that has gone: the page is rebuilt with the defaults.
        w->raschet.task_id = repeated + 100;
        // The id points to no row of TASK. The load must keep the line of the tree and fill in the
        // defaults, without an error box.
        p.page()->LoadArchiveTask();
        QCOMPARE(p.tree()->currentLineId, 4);
        QCOMPARE(p.cells(0), kDefaults);
        KALIMAR_VERIFY_UI(ui);
    }

    // A segment of length 0 shows 0 percent, never "nan".
    void zeroLengthSegment()
    {
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Written by SQL because the length cell refuses 0. The percentage would then be 0 divided
        // by 0.
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET length = 0 WHERE l_s_id = 7")));
        CRecordingUi ui;
        p.choose(kEastWest);
        QCOMPARE(p.cells(0, 8, 9), QStringLiteral("0|0"));
        // Half of a segment without length is 0 km, so the percent cell goes back to 0 and does
        // not keep the typed 50.
        p.type(0, 9, QStringLiteral("50"));
        QCOMPARE(p.cells(0, 8, 9), QStringLiteral("0|0"));
        QCOMPARE(p.page()->listSubline.at(0).ulin.Lgu, 0.0);
        KALIMAR_VERIFY_UI(ui);
    }

    // The exit question is asked over page 1 as it stands: the wire boxes
    // stay in their cells, shown, with their types, while it waits.
    void wireBoxesStayDuringTheExitQuestion()
    {
        struct Watching : CRecordingUi
        {
            // Called at the moment the question is put, before its answer is returned. A test can
            // thus look at the window while the question is still open, which is not possible
            // after close() has come back.
            std::function<void()> during;
            QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override
            {
                if (during)
                    during();
                return CRecordingUi::message(kind, parent, title, text, buttons, defaultButton);
            }
        } ui;
        TaskPage p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.w->show();
        p.w->SetControl(1);
        p.choose(kEastNorth);
        QCOMPARE(p.table()->rowCount(), 2);
        const auto boxes = [&p] {
            QStringList out;
            for (int row = 0; row < p.table()->rowCount(); ++row) {
                const QComboBox *box = p.wireBox(row);
                // isVisible() alone is not enough, since a box that is clipped away entirely still
                // counts as visible. An empty visible region gives away such a case.
                out << (box && box->isVisible() && !box->visibleRegion().isEmpty() ? box->currentText()
                                                                                  : QStringLiteral("<gone>"));
            }
            return out;
        };
        const QStringList before = boxes();
        QCOMPARE(before, QStringList({QStringLiteral("АС-120/27"), QStringLiteral("АС-120/19")}));
        QStringList asked;
        // The list stays empty if the question is never put, so the comparison after the close
        // also proves that it was asked.
        ui.during = [&] { asked = boxes(); };
        // This setting makes the program ask on closing. The answer No lets the window close,
        // which close() reports as true.
        p.conf()->saveOnExit = 2;
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Сохранить данные?"),
                     QStringLiteral("Сохранить все данные на экране для продолжения расчетов с текущего места в "
                                    "следующем сеансе работы с программой?"),
                     QMessageBox::No);
        QVERIFY(p.w->close());
        QCOMPARE(asked, before);
        KALIMAR_VERIFY_UI(ui);
    }
};

// Builds the application object that widgets need and runs the private slots as tests. The
// generated moc file is included after it because the class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_MAIN(TestNewTask)
#include "test_newtask.moc"
