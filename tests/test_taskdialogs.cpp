#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "task/CEdit_Bg.h"
#include "task/cangleform.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "tests/support/manualwords.h"
#include "tests/support/newlogs.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"
#include "tests/support/taskpage.h"
#include "tests/support/tempsettings.h"
#include "workspace/csettingstabpage.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kRangeBg = QStringLiteral("Число не входит в диапазон допустимых значений: от 0 до 4.5");
const QString kMainLog = QStringLiteral("Kalimar.MainWindow");

// Page 1 with its three dialogs, opened as the page opens them.
struct Dialogs : TaskPage
{
    using TaskPage::TaskPage;

    CeditLineOnMainForm *editor() const { return w->editLineOnMainForm; }
    CEdit_Bg *ice() const { return w->edit_Bg; }
    CAngleForm *picker() const { return w->angleForm; }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(editor(), name); }
    QLineEdit *iceField(const char *name) const { return child<QLineEdit>(ice(), name); }
    template <class T> T *at(QWidget *form, const char *name) const { return child<T>(form, name); }

    // A segment type of the user's catalogue with that diameter, cm; its
    // t_w_id as the lists give it.
    static int userWire(double dpr)
    {
        return TestDb::scalar(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                                             "VALUES ('АС-тест', 5, 70, 11, 190, 86, $1, 0.4, 2) RETURNING t_w_id"),
                              {QString::number(dpr)})
                   .toInt()
               + 1000;
    }

    // The line chosen with the page shown, so that cells can be double-clicked.
    void start()
    {
        choose(kEastWest);
        w->show();
        page()->show();
        table()->resize(1200, 400);
    }

    void openEditor(int row)
    {
        emit table()->cellClicked(row, 1);
        button("button1")->click();
    }
    void openIce(int row)
    {
        const QRect wall = table()->visualRect(table()->model()->index(row, 10));
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, wall.center());
    }

    // A field's whole text replaced by typing.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
    }

    QString editorFields() const
    {
        QStringList out;
        for (const char *name : {"textBox1", "textBox2", "textBox3", "textBox5", "textBox7", "textBox8", "textBox9",
                                 "textBox4", "textBox6"})
            out << edit(name)->text();
        out << at<QComboBox>(editor(), "comboBox2")->currentText();
        return out.join(QLatin1Char('|'));
    }
    QString preset() const
    {
        for (const char *name : {"radioButton_weather_bad", "radioButton_weather_norm", "radioButton_weather_user"})
            if (at<QRadioButton>(editor(), name)->isChecked())
                return QLatin1String(name).mid(20);
        return QStringLiteral("none");
    }
    // The temperature, the angle, the wind list and "Задать угол" open.
    QString weatherOpen() const
    {
        return QStringLiteral("%1%2%3%4")
            .arg(int(edit("textBox4")->isEnabled()))
            .arg(int(edit("textBox6")->isEnabled()))
            .arg(int(at<QComboBox>(editor(), "comboBox2")->isEnabled()))
            .arg(int(at<QPushButton>(editor(), "pushButton_3")->isEnabled()));
    }
    QString iceFields() const
    {
        return QStringList({iceField("dgm")->text(), iceField("bg")->text(), iceField("ves")->text(),
                            iceField("gamma")->text()})
            .join(QLatin1Char('|'));
    }
    // Which of the picker's five pictures are shown, "1" per shown one.
    QString pictures() const
    {
        QString out;
        for (const char *name : {"label_2", "label_3", "label_4", "label_5", "label_6"})
            out += at<QLabel>(picker(), name)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    QString checkedAngle() const
    {
        for (const char *name : {"radioButton1", "radioButton2", "radioButton3", "radioButton4", "radioButton5"})
            if (at<QRadioButton>(picker(), name)->isChecked())
                return at<QRadioButton>(picker(), name)->text();
        return QStringLiteral("none");
    }

    // The main window's log rows ("level|message") since the last call.
    QStringList newLogs(const QString &logger = kMainLog) { return logs.next(logger); }
    NewLogs logs;
};

} // namespace

// The dialogs of work page 1 on the built database, opened from the page:
// the segment editor, the wind-angle picker and the ice wall thickness dialog.
class TestTaskDialogs : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        // The forms take their pictures when the main window builds them.
        Startup::initResources();
    }
    void cleanup() { LoggedInProgram::hideAll(); }

    // ---- ice wall thickness dialog

    void iceCalculatedFromTheArea()
    {
        // Built under a desktop font smaller than the dialog's own.
        struct SmallDesktopFont
        {
            const QFont kept = QApplication::font();
            SmallDesktopFont() { QApplication::setFont(QFont(kept.family(), 7)); }
            ~SmallDesktopFont() { QApplication::setFont(kept); }
        } smallFont;
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        CEdit_Bg *ice = p.ice();
        QCOMPARE(ice->windowTitle(), QStringLiteral("Толщина стенки гололеда"));
        QVERIFY(ice->isWindow());
        QCOMPARE(ice->windowModality(), Qt::ApplicationModal);
        QStringList areas;
        auto *area = p.at<QComboBox>(ice, "icy_area");
        for (int i = 0; i < area->count(); ++i)
            areas << area->itemText(i) + QLatin1Char('=') + area->itemData(i).toString();
        QCOMPARE(areas, QStringList({"I=10", "II=15", "III=20", "IV=25", "V=30", "VI=35", "VII=40"}));
        QCOMPARE(area->currentIndex(), -1);
        QCOMPARE(IcyIrea.size(), 7);
        QCOMPARE(k2_table[4], 0.6);

        p.openIce(0);
        QVERIFY(ice->isVisible());
        auto *frameRas = p.at<QFrame>(ice, "frame_ras");
        auto *frameUser = p.at<QFrame>(ice, "frame_user");
        QVERIFY(p.at<QRadioButton>(ice, "radioButton_bg_user")->isChecked());
        QVERIFY(frameUser->isVisible() && !frameRas->isVisible());
        p.at<QRadioButton>(ice, "radioButton_bg_ras")->click();
        QVERIFY(!frameUser->isVisible() && frameRas->isVisible());
        // The window shrinks to its minimum: the long captions still show
        // every line of their text in the dialog's own font.
        for (const char *name : {"label_k2", "label_bg_ras"}) {
            auto *caption = p.at<QLabel>(ice, name);
            QCOMPARE(caption->font().pixelSize(), 15);
            QVERIFY2(caption->height() >= caption->heightForWidth(caption->width()), name);
        }
        QLineEdit *k2 = p.iceField("k2");
        QLineEdit *bgRas = p.iceField("bg_ras");
        QVERIFY(!k2->isEnabled());
        QVERIFY(bgRas->isReadOnly());

        area->setCurrentIndex(area->findText(QStringLiteral("III")));
        QCOMPARE(k2->text(), QStringLiteral("0.97"));
        QCOMPARE(bgRas->text(), QStringLiteral("0.8"));
        p.at<QRadioButton>(ice, "radioButton_k2_user")->click();
        QVERIFY(k2->isEnabled());
        Dialogs::retype(k2, QStringLiteral("1"));
        QCOMPARE(bgRas->text(), QStringLiteral("0.8"));
        area->setCurrentIndex(area->findText(QStringLiteral("VII")));
        QCOMPARE(bgRas->text(), QStringLiteral("1.6"));
        QCOMPARE(k2->text(), QStringLiteral("1"));
        Dialogs::retype(k2, QStringLiteral("0,5"));
        QCOMPARE(bgRas->text(), QStringLiteral("0.8"));
        p.at<QRadioButton>(ice, "radioButton_k2_ras")->click();
        QVERIFY(!k2->isEnabled());
        QCOMPARE(k2->text(), QStringLiteral("0.97"));
        QCOMPARE(bgRas->text(), QStringLiteral("1.6"));

        // The calculated thickness goes into the row; the dialog keeps its choices.
        p.at<QPushButton>(ice, "button2")->click();
        QVERIFY(!ice->isVisible());
        QVERIFY(ice->caller.isEmpty());
        QCOMPARE(p.cell(0, 10), QStringLiteral("1.6"));
        QCOMPARE(p.page()->listSubline.at(0).ulin.bg, 1.6);
        QCOMPARE(p.cell(1, 10), QStringLiteral("1.5"));
        QVERIFY(p.page()->listEditMain.isEmpty());
        p.openIce(1);
        QVERIFY(frameRas->isVisible());
        QCOMPARE(area->currentText(), QStringLiteral("VII"));
        QCOMPARE(bgRas->text(), QStringLiteral("1.6"));

        // "Новый расчет" puts it back.
        ice->hide();
        ice->Clear();
        QVERIFY(p.at<QRadioButton>(ice, "radioButton_bg_user")->isChecked());
        QVERIFY(p.at<QRadioButton>(ice, "radioButton_k2_ras")->isChecked());
        QCOMPARE(area->currentIndex(), -1);
        QVERIFY(k2->text().isEmpty() && bgRas->text().isEmpty() && !k2->isEnabled());
        QVERIFY(frameRas->isHidden() && !frameUser->isHidden());

        // Calculated without an area: no thickness, said; the dialog stays
        // with the area's box in focus and the editor keeps its own.
        p.openEditor(2);
        const QString thickness = p.edit("textBox8")->text();
        p.at<QPushButton>(p.editor(), "pushButton")->click();
        QCOMPARE(ice->caller, QStringLiteral("CeditLineOnMainForm"));
        p.at<QRadioButton>(ice, "radioButton_bg_ras")->click();
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Не выбран максимальный гололедный район ВЛ"));
        p.at<QPushButton>(ice, "button2")->click();
        QVERIFY(ice->isVisible());
        QCOMPARE(ice->focusWidget(), area);
        QCOMPARE(p.edit("textBox8")->text(), thickness);
        KALIMAR_VERIFY_UI(ui);
    }

    void iceUserPanelKeepsItsValuesInStep()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const int wire = Dialogs::userWire(1.2);
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = 7"), {QString::number(wire)});
        p.start();
        QCOMPARE(p.w->settingsTabPage->listXud.at(0).dpr, 1.2);
        p.openIce(0);
        // d 1.2, b 1.5, γ 0.9: D = 4.2, G = (4.2² − 1.2²)·π/4·100·0.9/1000 = 1.1451.
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1.5|1.15|0.9"));

        // G 1.15: D = √(1150 / 0.9 / 100 / (π/4) + 1.44) = 4.2082, b = 1.5041.
        Dialogs::retype(p.iceField("ves"), QStringLiteral("1.15"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.21|1.50|1.15|0.9"));

        // A sleeve at or below the wire is the bare wire.
        QLineEdit *dgm = p.iceField("dgm");
        dgm->selectAll();
        dgm->insert(QStringLiteral("0.5"));
        QCOMPARE(p.iceFields(), QStringLiteral("1.2|0|0.00|0.9"));

        // A decimal comma reads as a point; letters are not taken.
        Dialogs::retype(p.iceField("bg"), QStringLiteral("1,5"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|1.15|0.9"));
        QTest::keyClicks(p.iceField("bg"), QStringLiteral("a-"));
        QCOMPARE(p.iceField("bg")->text(), QStringLiteral("1,5"));

        // γ 0.45 halves the weight, the sleeve stays.
        Dialogs::retype(p.iceField("gamma"), QStringLiteral("0.45"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|0.57|0.45"));

        // Without a specific weight a typed weight gives no sleeve: nothing
        // moves, and a weight is computed from none.
        Dialogs::retype(p.iceField("gamma"), QString());
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|0.57|"));
        Dialogs::retype(p.iceField("ves"), QStringLiteral("2"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|2|"));
        Dialogs::retype(p.iceField("gamma"), QStringLiteral("0"));
        Dialogs::retype(p.iceField("ves"), QStringLiteral("3"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|3|0"));
        // Neither is saved: the specific weight typed is no weight of ice.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::notAboveZero(QStringLiteral("Удельный вес гололеда")));
        p.at<QPushButton>(p.ice(), "button2")->click();
        QVERIFY(p.ice()->isVisible());
        QCOMPARE(p.cell(0, 10), QStringLiteral("1.5"));
        Dialogs::retype(p.iceField("gamma"), QStringLiteral("0,9"));
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1,5|1.15|0,9"));

        // Saved with a point into the row.
        p.at<QPushButton>(p.ice(), "button2")->click();
        QCOMPARE(p.cell(0, 10), QStringLiteral("1.5"));
        QCOMPARE(p.page()->listSubline.at(0).ulin.bg, 1.5);

        // Cancel returns nothing; the caller stays.
        p.openIce(1);
        Dialogs::retype(p.iceField("bg"), QStringLiteral("3"));
        p.at<QPushButton>(p.ice(), "button1")->click();
        QVERIFY(!p.ice()->isVisible());
        QCOMPARE(p.ice()->caller, QStringLiteral("CNewTask"));
        QCOMPARE(p.cell(1, 10), QStringLiteral("1.5"));
        KALIMAR_VERIFY_UI(ui);
    }

    void iceRangeChecksAndLogLines()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.conf()->log = true;
        p.conf()->ranges = true;
        p.openIce(0);
        p.newLogs();
        QLineEdit *bg = p.iceField("bg");
        QLineEdit *gamma = p.iceField("gamma");

        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeBg);
        Dialogs::retype(bg, QStringLiteral("5"));
        QTest::keyClick(bg, Qt::Key_Return);
        // The warning comes in the event loop's pass after it.
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(bg->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QCOMPARE(p.newLogs(), QStringList({"INFO|Главная форма: Установлено в компоненте: bg, значение: 5"}));
        // The same value finished again is warned of no more.
        QTest::keyClick(bg, Qt::Key_Return);
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(bg->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        p.newLogs();
        Dialogs::retype(bg, QStringLiteral("1,5"));
        QTest::keyClick(bg, Qt::Key_Return);
        QCOMPARE(bg->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
        QCOMPARE(p.newLogs(), QStringList({"INFO|Главная форма: Установлено в компоненте: bg, значение: 1.5"}));

        // The sleeve checks the thickness, then the specific weight.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 0.01 до 0.9"));
        Dialogs::retype(gamma, QStringLiteral("1"));
        // Row 0's wire is 2.41 cm thick: b = (4 − 2.41) / 2.
        p.iceField("dgm")->setText(QStringLiteral("4"));
        QTest::keyClick(p.iceField("dgm"), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(gamma->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QCOMPARE(p.newLogs(), QStringList({"INFO|Главная форма: Установлено в компоненте: bg, значение: 0.795",
                                           "INFO|Главная форма: Установлено в компоненте: gamma, значение: 1"}));

        // The weight has no check.
        QTest::keyClick(p.iceField("ves"), Qt::Key_Return);
        QVERIFY(p.newLogs().isEmpty());

        // Checking off: no box and no colour, the line still written.
        p.conf()->ranges = false;
        bg->setStyleSheet(QString());
        Dialogs::retype(bg, QStringLiteral("5"));
        QTest::keyClick(bg, Qt::Key_Return);
        QCOMPARE(bg->styleSheet(), QString());
        QCOMPARE(p.newLogs(), QStringList({"INFO|Главная форма: Установлено в компоненте: bg, значение: 5"}));
        // Logging off: nothing written.
        p.conf()->log = false;
        QTest::keyClick(gamma, Qt::Key_Return);
        QVERIFY(p.newLogs().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // A field left with a text that is no number (emptied, a lone
    // separator) holds no value outside its range: leaving it warns of
    // nothing, logs no value and does not turn red; «Сохранить» names the
    // field, once. The emptied specific weight was warned of as 0 outside
    // 0.01–0.9, then refused in other words.
    void iceFieldLeftWithNoNumberIsToldOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emptied") << "";
        QTest::newRow("a lone comma") << ",";
    }
    void iceFieldLeftWithNoNumberIsToldOnce()
    {
        QFETCH(QString, text);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.conf()->log = true;
        p.conf()->ranges = true;
        p.openIce(0);
        p.newLogs();
        QLineEdit *gamma = p.iceField("gamma");
        Dialogs::retype(gamma, text);
        QTest::keyClick(gamma, Qt::Key_Return);
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.newLogs().isEmpty());
        QVERIFY(gamma->styleSheet() != QStringLiteral("color: rgb(255, 0, 0);"));

        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::noNumber(QStringLiteral("Удельный вес гололеда")));
        p.at<QPushButton>(p.ice(), "button2")->click();
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.ice()->isVisible());
        QCOMPARE(p.cell(0, 10), QStringLiteral("1.5"));
    }

    // The thickness and the specific weight show the range colour of the
    // values the dialog puts in: red left by a previous showing goes with
    // a row inside the range, and a thickness the sleeve gives outside its
    // range turns red at once, without a box.
    void iceFieldsShowTheColourOfTheirValues()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.conf()->ranges = true;
        p.openIce(0);
        QLineEdit *bg = p.iceField("bg");
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kRangeBg);
        Dialogs::retype(bg, QStringLiteral("5"));
        QTest::keyClick(bg, Qt::Key_Return);
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(bg->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        p.at<QPushButton>(p.ice(), "button1")->click();
        QVERIFY(!p.ice()->isVisible());

        p.openIce(1);
        QVERIFY(Text::toDouble(bg->text()) <= 4.5);
        QVERIFY(bg->styleSheet() != QStringLiteral("color: rgb(255, 0, 0);"));
        QVERIFY(p.iceField("gamma")->styleSheet() != QStringLiteral("color: rgb(255, 0, 0);"));
        // A sleeve of 20 cm typed gives a wall of more than 4.5 cm.
        p.iceField("dgm")->setFocus();
        p.iceField("dgm")->setText(QStringLiteral("20"));
        QVERIFY(Text::toDouble(bg->text()) > 4.5);
        QCOMPARE(bg->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The thickness "Сохранить" hands back is a number the dialog read: a
    // field typed as none (emptied, a lone separator), a specific weight or
    // K2 not above zero, or «Расчетная» without an area is said with the
    // field's name, the dialog stays and the row keeps its wall. Once the
    // wall silently became 0 and the run left the segment out.
    void iceDialogReadsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: accepted
        QTest::addColumn<QString>("wall");  // the row's wall after the press
        using namespace RefusalWords;
        const QString k2 = QStringLiteral("Коэффициент K2, учитывающий изменение толщины стенки гололеда в "
                                          "зависимости от диаметра провода (грозозащитного троса)");
        for (const char *text : {"", ".", ","})
            QTest::addRow("wall «%s»", text) << false << "bg" << text << noNumber("Толщина стенки гололеда") << "1.5";
        QTest::newRow("wall 6,5") << false << "bg" << "6,5" << "" << "6.5";
        QTest::newRow("wall 0") << false << "bg" << "0" << "" << "0";
        QTest::newRow("sleeve emptied") << false << "dgm" << "" << noNumber("Диаметр гололедной муфты") << "1.5";
        QTest::newRow("weight «.»") << false << "ves" << "." << noNumber("Вес 1м гололеда") << "1.5";
        QTest::newRow("weight emptied") << false << "ves" << "" << noNumber("Вес 1м гололеда") << "1.5";
        QTest::newRow("specific weight emptied") << false << "gamma" << "" << noNumber("Удельный вес гололеда") << "1.5";
        QTest::newRow("specific weight 0") << false << "gamma" << "0" << notAboveZero("Удельный вес гололеда") << "1.5";
        // d 2.41 cm, γ 0.9: a weight of 2 kg gives
        // D = √(2000 / 0.9 / 100 / (π/4) + 2.41²) = 5.8397, b = 1.71 cm.
        QTest::newRow("weight 2") << false << "ves" << "2" << "" << "1.71";
        QTest::newRow("no area") << true << "" << "" << QStringLiteral("Не выбран максимальный гололедный район ВЛ") << "1.5";
        QTest::newRow("area III") << true << "icy_area" << "" << "" << "0.8";
        QTest::newRow("K2 emptied") << true << "k2" << "" << noNumber(k2) << "1.5";
        QTest::newRow("K2 0") << true << "k2" << "0" << notAboveZero(k2) << "1.5";
        QTest::newRow("K2 0,5") << true << "k2" << "0,5" << "" << "0.4";
    }
    void iceDialogReadsWhatWasTyped()
    {
        QFETCH(bool, calculated);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(QString, wall);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        QCOMPARE(p.cell(0, 10), QStringLiteral("1.5"));
        p.openIce(0);
        QVERIFY(p.ice()->isVisible());
        QWidget *focused = nullptr;
        if (calculated) {
            p.at<QRadioButton>(p.ice(), "radioButton_bg_ras")->click();
            auto *area = p.at<QComboBox>(p.ice(), "icy_area");
            focused = area;
            if (!field.isEmpty())
                area->setCurrentIndex(area->findText(QStringLiteral("III")));
            if (field == QLatin1String("k2")) {
                p.at<QRadioButton>(p.ice(), "radioButton_k2_user")->click();
                Dialogs::retype(p.iceField("k2"), text);
                focused = p.iceField("k2");
            }
        } else {
            Dialogs::retype(p.iceField(qPrintable(field)), text);
            focused = p.iceField(qPrintable(field));
        }
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.at<QPushButton>(p.ice(), "button2")->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.ice()->isVisible(), !words.isEmpty());
        if (!words.isEmpty())
            QCOMPARE(p.ice()->focusWidget(), focused);
        // The manual quotes the refusal of its own where it speaks of the
        // dialog, and among the messages.
        if (calculated && field.isEmpty()) {
            const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), words, QString(),
                                                       {QStringLiteral("06-task.md"), QStringLiteral("18-messages.md")});
            QVERIFY2(said.isEmpty(), qPrintable(said));
        }
        QCOMPARE(p.cell(0, 10), wall);
        QCOMPARE(Text::exact(p.page()->listSubline.at(0).ulin.bg), wall);
    }

    // Opened by the segment editor the dialog starts from the editor's
    // fields while a segment is added, and returns only into the editor.
    void iceFromTheEditor()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const int wire = Dialogs::userWire(1.2);
        p.start();
        emit p.table()->cellClicked(1, 1);
        p.button("button3")->click();
        QCOMPARE(p.editor()->mode, QStringLiteral("add"));
        auto *wires = p.at<QComboBox>(p.editor(), "comboBox1");
        wires->setCurrentIndex(wires->findData(wire));
        p.edit("textBox9")->setText(QStringLiteral("0,8"));
        p.at<QPushButton>(p.editor(), "pushButton")->click();
        QVERIFY(p.ice()->isVisible());
        // b 1.5 and γ 0.8 of the editor, d 1.2 of the chosen type, not row 1's.
        QCOMPARE(p.iceFields(), QStringLiteral("4.2|1.5|1.02|0.8"));

        const QList<tEditMain> before = p.page()->listEditMain;
        Dialogs::retype(p.iceField("bg"), QStringLiteral("2"));
        p.at<QPushButton>(p.ice(), "button2")->click();
        QVERIFY(!p.ice()->isVisible());
        QVERIFY(p.editor()->isVisible());
        QCOMPARE(p.edit("textBox8")->text(), QStringLiteral("2"));
        QCOMPARE(p.page()->listEditMain.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(p.page()->listEditMain.at(i).bg, before.at(i).bg);
        QCOMPARE(p.cells(1), QStringLiteral("-5|5|45|0|0|1.5|0.9"));
        p.editor()->hide();

        // A row that page 3 does not hold takes its own wire type's diameter
        // (row 2: АС-300/39, 2.4 cm).
        p.w->settingsTabPage->listXud.removeLast();
        p.openIce(2);
        QCOMPARE(p.iceFields(), QStringLiteral("5.4|1.5|1.65|0.9"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A thickness page 1 holds to more than six digits (an archive repeat or
    // "temporary.xml" restores it whole) survives an OK the user left alone,
    // to its last digit, from the page and through the segment editor; a
    // thickness typed, or given by a typed sleeve or weight, is the one the
    // dialog shows.
    void iceOkLeftAloneKeepsTheThickness_data()
    {
        QTest::addColumn<QString>("opener"); // "page" or "editor"
        QTest::addColumn<QString>("field");  // typed before the OK; empty: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // "bg" at the OK
        QTest::addColumn<double>("bg");      // page 1's row after it

        QTest::newRow("page, left alone") << "page" << "" << "" << "3.123456789" << 3.123456789;
        QTest::newRow("editor, left alone") << "editor" << "" << "" << "3.123456789" << 3.123456789;
        QTest::newRow("page, thickness typed") << "page" << "bg" << "2,25" << "2,25" << 2.25;
        QTest::newRow("editor, thickness typed") << "editor" << "bg" << "2,25" << "2,25" << 2.25;
        // Row 0's wire is 2.41 cm thick: b = (10 − 2.41) / 2.
        QTest::newRow("page, sleeve typed") << "page" << "dgm" << "10" << "3.795" << 3.795;
        // γ 0.9: D = √(5 · 1000 / 0.9 / 100 / (π/4) + 2.41²) = 8.7489…,
        // b = 3.1695….
        QTest::newRow("editor, weight typed") << "editor" << "ves" << "5" << "3.17" << 3.17;
        // γ alone moves no thickness.
        QTest::newRow("page, specific weight typed") << "page" << "gamma" << "0.6" << "3.123456789" << 3.123456789;
    }
    void iceOkLeftAloneKeepsTheThickness()
    {
        QFETCH(QString, opener);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(double, bg);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        // Restored whole, as a repeat or "temporary.xml" hands it to the page.
        p.page()->SaveDataTable();
        p.page()->listEditMain[0].bg = QStringLiteral("3.123456789");
        p.page()->updatesublineTableWidget();
        QCOMPARE(p.page()->listSubline.at(0).ulin.bg, 3.123456789);

        if (opener == QLatin1String("page")) {
            p.openIce(0);
        } else {
            p.openEditor(0);
            QCOMPARE(p.edit("textBox8")->text(), QStringLiteral("3.123456789"));
            p.at<QPushButton>(p.editor(), "pushButton")->click();
        }
        QVERIFY(p.ice()->isVisible());
        QCOMPARE(p.iceField("bg")->text(), QStringLiteral("3.123456789"));
        // Its leading digits in sight, where a narrow field cuts a long value.
        QCOMPARE(p.iceField("bg")->cursorPosition(), 0);
        // The whole text at once: a sleeve typed digit by digit passes
        // through the bare wire.
        if (!field.isEmpty()) {
            QLineEdit *typed = p.iceField(field.toLatin1().constData());
            typed->selectAll();
            typed->insert(text);
        }
        QCOMPARE(p.iceField("bg")->text(), shown);
        p.at<QPushButton>(p.ice(), "button2")->click();
        QVERIFY(!p.ice()->isVisible());
        if (opener == QLatin1String("editor")) {
            QCOMPARE(p.edit("textBox8")->text(), Text::normalized(shown));
            p.at<QPushButton>(p.editor(), "button2")->click();
            QVERIFY(!p.editor()->isVisible());
        }
        QCOMPARE(p.page()->listSubline.at(0).ulin.bg, bg);
        KALIMAR_VERIFY_UI(ui);
    }

    // A row that holds a negative wall already (an old archive row, an
    // imported one, restored to the page as a repeat or "temporary.xml"
    // restores it): the dialog shows it as stored, and «Сохранить» left
    // alone refuses it with the field's words, as a typed one: the dialog
    // stays with the wall in focus, and nothing goes back to the page or
    // to the editor.
    void iceOkRefusesAStoredNegativeWall_data()
    {
        QTest::addColumn<QString>("opener"); // "page" or "editor"
        QTest::addColumn<QString>("wall");   // the row's wall as restored
        QTest::newRow("page, -2") << "page" << "-2";
        QTest::newRow("page, -0.004") << "page" << "-0.004";
        QTest::newRow("editor, -2") << "editor" << "-2";
    }
    void iceOkRefusesAStoredNegativeWall()
    {
        QFETCH(QString, opener);
        QFETCH(QString, wall);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.page()->SaveDataTable();
        p.page()->listEditMain[0].bg = wall;
        p.page()->updatesublineTableWidget();
        QCOMPARE(Text::exact(p.page()->listSubline.at(0).ulin.bg), wall);

        if (opener == QLatin1String("page")) {
            p.openIce(0);
        } else {
            p.openEditor(0);
            QCOMPARE(p.edit("textBox8")->text(), wall);
            p.at<QPushButton>(p.editor(), "pushButton")->click();
        }
        QVERIFY(p.ice()->isVisible());
        QCOMPARE(p.iceField("bg")->text(), wall);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     RefusalWords::belowZero(QStringLiteral("Толщина стенки гололеда")));
        p.at<QPushButton>(p.ice(), "button2")->click();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.ice()->isVisible());
        QCOMPARE(p.ice()->focusWidget(), p.iceField("bg"));
        if (opener == QLatin1String("editor"))
            QCOMPARE(p.edit("textBox8")->text(), wall);
        QCOMPARE(Text::exact(p.page()->listSubline.at(0).ulin.bg), wall);
        QCOMPARE(p.cell(0, 10), wall);
    }

    // Opened again from the segment editor, the dialog starts from the
    // thickness and specific weight the editor shows (what the dialog gave
    // it, γ typed there), not from the page's row: an OK left alone changes
    // nothing in the editor.
    void iceFromTheEditorStartsFromItsFields()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.openEditor(0);
        QCOMPARE(p.editor()->mode, QStringLiteral("edit"));
        QPushButton *given = p.at<QPushButton>(p.editor(), "pushButton");
        given->click();
        Dialogs::retype(p.iceField("bg"), QStringLiteral("2.125"));
        p.at<QPushButton>(p.ice(), "button2")->click();
        QCOMPARE(p.edit("textBox8")->text(), QStringLiteral("2.125"));
        p.edit("textBox9")->setText(QStringLiteral("0.7"));

        given->click();
        QVERIFY(p.ice()->isVisible());
        // d 2.41: D = 2 · 2.125 + 2.41, G = (6.66² − 2.41²)·π/4·100·0.7/1000.
        QCOMPARE(p.iceFields(), QStringLiteral("6.66|2.125|2.12|0.7"));
        p.at<QPushButton>(p.ice(), "button2")->click();
        QCOMPARE(p.edit("textBox8")->text(), QStringLiteral("2.125"));
        p.at<QPushButton>(p.editor(), "button2")->click();
        QCOMPARE(p.page()->listSubline.at(0).ulin.bg, 2.125);
        QCOMPARE(p.page()->listSubline.at(0).ulin.gamma, 0.7);
        KALIMAR_VERIFY_UI(ui);
    }

    // ---- segment editor

    void editorAddModeStartsFromTheDefaults()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CeditLineOnMainForm *e = p.editor();
        QCOMPARE(e->size(), QSize(567, 490));
        QCOMPARE(e->windowTitle(), QStringLiteral("Редактирование параметров плавки линии"));
        QVERIFY(e->isWindow());
        QCOMPARE(e->windowModality(), Qt::ApplicationModal);
        QVERIFY(!p.edit("textBox1")->isEnabled());
        QVERIFY(!p.edit("textBox8")->isEnabled());

        p.start();
        p.openEditor(0);
        QCOMPARE(p.editorFields(), QStringLiteral("Восточная-Завод|11.67|1|0.00|0|1.5|0.9|-5|45|5"));
        QCOMPARE(p.at<QComboBox>(e, "comboBox1")->currentData().toInt(), 1);
        e->hide();

        p.edit("textBox5")->setText(QStringLiteral("10.00"));
        p.button("button3")->click();
        QVERIFY(e->isVisible());
        // Name, length and wires emptied, the percentage kept, the defaults
        // -5 °C and 45° select the user's weather.
        QCOMPARE(p.editorFields(), QStringLiteral("|||10.00|0|1.5|0.9|-5|45|5"));
        QCOMPARE(p.preset(), QStringLiteral("user"));
        QCOMPARE(p.weatherOpen(), QStringLiteral("1111"));
        QStringList winds;
        auto *wind = p.at<QComboBox>(e, "comboBox2");
        for (int i = 0; i < wind->count(); ++i)
            winds << wind->itemText(i);
        QCOMPARE(winds, QStringList({"0", "1", "2", "5", "7", "9", "12", "15", "19", "23", "27", "31", "61"}));
        QCOMPARE(wind->currentData().toInt(), 4);
        KALIMAR_VERIFY_UI(ui);
    }

    void editorRecognisesThePresets()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.type(0, 5, QStringLiteral("-5"));
        p.type(0, 6, QStringLiteral("5"));
        p.type(0, 7, QStringLiteral("90"));
        p.type(0, 9, QStringLiteral("10"));
        p.openEditor(0);
        QCOMPARE(p.preset(), QStringLiteral("norm"));
        QCOMPARE(p.weatherOpen(), QStringLiteral("0000"));
        // Checked, not applied: the iced length stays as the row holds it.
        QCOMPARE(p.editorFields(), QStringLiteral("Восточная-Завод|11.67|1|10.00|1.167|1.5|0.9|-5|90|5"));

        // Worst weather, then the user's: the row's values come back.
        p.at<QRadioButton>(p.editor(), "radioButton_weather_bad")->click();
        QCOMPARE(p.editorFields(), QStringLiteral("Восточная-Завод|11.67|1|90.00|10.50|1.5|0.9|0|0|2"));
        QCOMPARE(p.weatherOpen(), QStringLiteral("0000"));
        p.at<QRadioButton>(p.editor(), "radioButton_weather_user")->click();
        QCOMPARE(p.editorFields(), QStringLiteral("Восточная-Завод|11.67|1|10.00|1.167|1.5|0.9|-5|90|5"));
        QCOMPARE(p.weatherOpen(), QStringLiteral("1111"));
        p.editor()->hide();

        // Worst weather is recognised the same way.
        p.type(1, 5, QStringLiteral("0"));
        p.type(1, 6, QStringLiteral("2"));
        p.type(1, 7, QStringLiteral("0"));
        p.type(1, 9, QStringLiteral("90"));
        p.openEditor(1);
        QCOMPARE(p.preset(), QStringLiteral("bad"));
        p.editor()->hide();

        // Only the exact texts: -5.01 °C is the user's weather.
        p.type(0, 5, QStringLiteral("-5.01"));
        p.openEditor(0);
        QCOMPARE(p.preset(), QStringLiteral("user"));
        QCOMPARE(p.weatherOpen(), QStringLiteral("1111"));
        KALIMAR_VERIFY_UI(ui);
    }

    void editorKeepsPercentAndKmInStep()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.edit("textBox5")->setText(QStringLiteral("10"));
        p.button("button3")->click();
        QLineEdit *length = p.edit("textBox2");
        QLineEdit *percent = p.edit("textBox5");
        QLineEdit *km = p.edit("textBox7");

        QTest::keyClicks(length, QStringLiteral("7.5"));
        QCOMPARE(km->text(), QStringLiteral("0.75"));
        QCOMPARE(percent->text(), QStringLiteral("10.00"));
        Dialogs::retype(km, QStringLiteral("3"));
        QCOMPARE(percent->text(), QStringLiteral("40.00"));
        Dialogs::retype(percent, QStringLiteral("20"));
        QCOMPARE(km->text(), QStringLiteral("1.50"));

        // A decimal comma everywhere, the presets too.
        Dialogs::retype(length, QStringLiteral("7,5"));
        QCOMPARE(km->text(), QStringLiteral("1.50"));
        QCOMPARE(percent->text(), QStringLiteral("20.00"));
        p.at<QRadioButton>(p.editor(), "radioButton_weather_norm")->click();
        QCOMPARE(km->text(), QStringLiteral("0.75"));

        // A length of 0 or no number has no share.
        p.at<QRadioButton>(p.editor(), "radioButton_weather_user")->click();
        Dialogs::retype(length, QStringLiteral("0"));
        QCOMPARE(km->text(), QStringLiteral("0.00"));
        QCOMPARE(percent->text(), QStringLiteral("0.00"));
        Dialogs::retype(km, QStringLiteral("2"));
        QCOMPARE(percent->text(), QStringLiteral("0.00"));
        Dialogs::retype(length, QStringLiteral("x"));
        QCOMPARE(percent->text(), QStringLiteral("0.00"));
        p.editor()->hide();

        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET length = 0 WHERE l_s_id = 8"));
        p.page()->updatesublineTableWidget();
        p.openEditor(1);
        QCOMPARE(percent->text(), QStringLiteral("0.00"));
        KALIMAR_VERIFY_UI(ui);
    }

    void anglePicker()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        CAngleForm *a = p.picker();
        QCOMPARE(a->size(), QSize(629, 491));
        QCOMPARE(a->windowTitle(), QStringLiteral("Направление ветра"));
        QVERIFY(a->isWindow());
        QCOMPARE(a->windowModality(), Qt::ApplicationModal);
        QCOMPARE(p.at<QFrame>(a, "frame")->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
        QVERIFY(!p.at<QLabel>(a, "label")->pixmap()->isNull());
        for (const char *name : {"label_2", "label_3", "label_4", "label_5", "label_6"}) {
            QVERIFY(!p.at<QLabel>(a, name)->pixmap()->isNull());
            QVERIFY(p.at<QLabel>(a, name)->text().isEmpty());
        }
        p.start();
        p.openEditor(0);
        QPushButton *angleButton = p.at<QPushButton>(p.editor(), "pushButton_3");
        QPushButton *take = p.at<QPushButton>(a, "pushButton");
        QPushButton *cancel = p.at<QPushButton>(a, "pushButton_2");

        // An angle without a button: none checked, no picture, kept as it was.
        p.edit("textBox6")->setText(QStringLiteral("37"));
        angleButton->click();
        QVERIFY(a->isVisible());
        QCOMPARE(a->angle, 37);
        QCOMPARE(p.checkedAngle(), QStringLiteral("none"));
        QCOMPARE(p.pictures(), QStringLiteral("00000"));
        take->click();
        QVERIFY(!a->isVisible());
        QCOMPARE(p.edit("textBox6")->text(), QStringLiteral("37"));

        // Not one of the five (45.5, a stored 30.000000001): none checked,
        // and "Задать" without a pick leaves the field as it was.
        for (const QString &angle : {QStringLiteral("45.5"), QStringLiteral("30.000000001")}) {
            p.edit("textBox6")->setText(angle);
            angleButton->click();
            QCOMPARE(a->angle, Text::toDouble(angle));
            QCOMPARE(p.checkedAngle(), QStringLiteral("none"));
            QCOMPARE(p.pictures(), QStringLiteral("00000"));
            take->click();
            QCOMPARE(p.edit("textBox6")->text(), angle);
        }
        angleButton->click();
        auto *sixty = p.at<QRadioButton>(a, "radioButton4");
        QTest::mousePress(sixty, Qt::LeftButton);
        QCOMPARE(p.pictures(), QStringLiteral("00010"));
        QTest::mouseRelease(sixty, Qt::LeftButton);
        QCOMPARE(p.checkedAngle(), QStringLiteral("60"));
        take->click();
        QCOMPARE(p.edit("textBox6")->text(), QStringLiteral("60"));

        // The picker keeps its angle; cancel returns nothing.
        p.edit("textBox6")->setText(QStringLiteral("90"));
        angleButton->click();
        QCOMPARE(p.checkedAngle(), QStringLiteral("90"));
        QCOMPARE(p.pictures(), QStringLiteral("00001"));
        p.at<QRadioButton>(a, "radioButton3")->click();
        cancel->click();
        QVERIFY(!a->isVisible());
        QCOMPARE(p.edit("textBox6")->text(), QStringLiteral("90"));
        QCOMPARE(a->angle, 90);
        KALIMAR_VERIFY_UI(ui);
    }

    void editorSavesAChangedSegment()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.openEditor(1);
        p.edit("textBox2")->setText(QStringLiteral("25,5"));
        p.edit("textBox3")->setText(QStringLiteral("2"));
        auto *wires = p.at<QComboBox>(p.editor(), "comboBox1");
        wires->setCurrentIndex(wires->findData(24));
        p.edit("textBox4")->setText(QStringLiteral("-3,5"));
        p.edit("textBox7")->setText(QStringLiteral("2"));
        p.edit("textBox9")->setText(QStringLiteral("0.7"));
        auto *wind = p.at<QComboBox>(p.editor(), "comboBox2");
        wind->setCurrentIndex(wind->findText(QStringLiteral("9")));
        p.at<QPushButton>(p.editor(), "button2")->click();

        QVERIFY(!p.editor()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT name || '|' || l_id || '|' || length || '|' || p_count || '|' "
                                               "|| t_w_id FROM LINESEGMENT WHERE l_s_id = 8")),
                 QStringLiteral("Завод-Песчанка|4|25.5|2|24"));
        QCOMPARE(p.cells(1), QStringLiteral("-3.5|9|45|2|7.84314|1.5|0.7"));
        QCOMPARE(p.cells(0), QStringLiteral("-5|5|45|0|0|1.5|0.9"));
        // Page 3 reloaded with the new count.
        QCOMPARE(p.w->settingsTabPage->listXud.at(1).p_count, 2);

        // An iced length beyond the segment is kept within it, as in the
        // table: the runs would take a negative bare length.
        p.openEditor(1);
        p.edit("textBox7")->setText(QStringLiteral("30"));
        p.at<QPushButton>(p.editor(), "button2")->click();
        QCOMPARE(p.cells(1), QStringLiteral("-3.5|9|45|25.5|100|1.5|0.7"));
        QCOMPARE(p.page()->listSubline.at(1).ulin.Lgu, 25.5);
        KALIMAR_VERIFY_UI(ui);
    }

    // Each new unnamed segment keeps its own weather: its entry carries the
    // id of the row just inserted.
    void twoUnnamedSegmentsEachKeepTheirWeather()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        for (const QString &t : {QStringLiteral("-1"), QStringLiteral("-2")}) {
            p.button("button3")->click();
            p.edit("textBox2")->setText(QStringLiteral("4"));
            p.edit("textBox3")->setText(QStringLiteral("1"));
            p.edit("textBox4")->setText(t);
            p.at<QPushButton>(p.editor(), "button2")->click();
            QVERIFY(!p.editor()->isVisible());
        }
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_id = 4 AND name = ''")),
                 QStringLiteral("2"));
        QCOMPARE(p.names(), QStringList({"Восточная-Завод", "Завод-Песчанка", "Песчанка-Западная", "", ""}));
        QCOMPARE(p.cells(3), QStringLiteral("-1|5|45|0|0|1.5|0.9"));
        QCOMPARE(p.cells(4), QStringLiteral("-2|5|45|0|0|1.5|0.9"));
        QCOMPARE(p.cells(0), QStringLiteral("-5|5|45|0|0|1.5|0.9"));
        QCOMPARE(p.page()->listSubline.at(4).length, 4.0);
        KALIMAR_VERIFY_UI(ui);
    }

    // Every number of the segment editor is read by one rule: a text that is
    // no number, a value the quantity cannot have or, with the ranges
    // checked, one outside the range page 1's cells check is refused with
    // the field's name; the window stays with the field in focus, and
    // neither the segment nor the page's row changes. A good value is
    // stored as read, to its last digit. «-5 C», «90°», «3 км», «1,5 см»
    // and an empty specific weight once became 0 without a word.
    void editorReadsEveryNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("words"); // empty: accepted
        QTest::addColumn<QString>("stored");
        using namespace RefusalWords;
        const QString wires = QStringLiteral("Проводов в фазе");
        const QString length = QStringLiteral("Длина, км");
        const QString t = QStringLiteral("Температура воздуха °С");
        const QString angle = QStringLiteral("Угол ветра, град");
        const QString km = QStringLiteral("Длина гололёдного участка, км");
        const QString percent = QStringLiteral("Длина гололёдного участка, %");
        const QString wall = QStringLiteral("Толщина стенки гололёда, см");
        const QString gamma = QStringLiteral("Удельный вес гололёда, грамм/см³");
        const QString wind = QStringLiteral("Скорость ветра, м/с");
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("length «%s»", text) << "textBox2" << text << false << noNumber(length) << "";
        QTest::newRow("length -3") << "textBox2" << "-3" << false << notAboveZero(length) << "";
        // A length outside its range is never stored, whatever the setting.
        QTest::newRow("length 0.0001") << "textBox2" << "0.0001" << false << outside(length, "0.001", "300") << "";
        QTest::newRow("length 6,5") << "textBox2" << "6,5" << false << "" << "6.5";
        QTest::newRow("length of many digits") << "textBox2" << "11.123456789" << false << "" << "11.123456789";
        for (const char *text : {"16 km", "", "1e400", "6,5"})
            QTest::addRow("wires «%s»", text) << "textBox3" << text << false << noWholeNumber(wires) << "";
        QTest::newRow("wires -3") << "textBox3" << "-3" << false << noCount(wires) << "";
        QTest::newRow("wires 0") << "textBox3" << "0" << false << noCount(wires) << "";
        QTest::newRow("wires 9, ranges") << "textBox3" << "9" << true << outside(wires, "1", "8") << "";
        QTest::newRow("wires 9") << "textBox3" << "9" << false << "" << "9";
        QTest::newRow("wires 2,0") << "textBox3" << "2,0" << false << "" << "2";
        for (const char *text : {"-5 C", "", "1e400"})
            QTest::addRow("temperature «%s»", text) << "textBox4" << text << false << noNumber(t) << "";
        QTest::newRow("temperature -3") << "textBox4" << "-3" << false << "" << "-3";
        QTest::newRow("temperature 6,5") << "textBox4" << "6,5" << false << "" << "6.5";
        // Outside its range a weather value is kept, as page 1's cells keep it:
        // the field warned of it when it was left (editorWarnsOfRangesAsTheCells).
        QTest::newRow("temperature -40, ranges") << "textBox4" << "-40" << true << "" << "-40";
        for (const char *text : {"90°", "", "1e400"})
            QTest::addRow("angle «%s»", text) << "textBox6" << text << false << noNumber(angle) << "";
        QTest::newRow("angle 6,5") << "textBox6" << "6,5" << false << "" << "6.5";
        for (const char *text : {"3 км", "", "1e400"})
            QTest::addRow("iced km «%s»", text) << "textBox7" << text << false << noNumber(km) << "";
        QTest::newRow("iced km -3") << "textBox7" << "-3" << false << belowZero(km) << "";
        QTest::newRow("iced km 6,5") << "textBox7" << "6,5" << false << "" << "6.5";
        QTest::newRow("iced km 0") << "textBox7" << "0" << false << "" << "0";
        QTest::newRow("iced percent «16 %»") << "textBox5" << "16 %" << false << noNumber(percent) << "";
        QTest::newRow("iced percent -3") << "textBox5" << "-3" << false << belowZero(percent) << "";
        QTest::newRow("iced percent 150, ranges") << "textBox5" << "150" << true << "" << "";
        // The ice dialog hands its thickness in.
        for (const char *text : {"1,5 см", "", "1e400"})
            QTest::addRow("ice wall «%s»", text) << "textBox8" << text << false << noNumber(wall) << "";
        QTest::newRow("ice wall -3") << "textBox8" << "-3" << false << belowZero(wall) << "";
        QTest::newRow("ice wall 9, ranges") << "textBox8" << "9" << true << "" << "9";
        QTest::newRow("ice wall 6,5") << "textBox8" << "6,5" << false << "" << "6.5";
        QTest::newRow("ice wall 0") << "textBox8" << "0" << false << "" << "0";
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("specific weight «%s»", text) << "textBox9" << text << false << noNumber(gamma) << "";
        QTest::newRow("specific weight -0.9") << "textBox9" << "-0.9" << false << notAboveZero(gamma) << "";
        QTest::newRow("specific weight 0") << "textBox9" << "0" << false << notAboveZero(gamma) << "";
        QTest::newRow("specific weight 5, ranges") << "textBox9" << "5" << true << "" << "5";
        QTest::newRow("specific weight 6,5") << "textBox9" << "6,5" << false << "" << "6.5";
        // A wind speed is an entry of the catalogue (added with that speed).
        QTest::newRow("wind -5") << "comboBox2" << "-5" << false << belowZero(wind) << "";
        QTest::newRow("wind 40, ranges") << "comboBox2" << "40" << true << "" << "40";
        QTest::newRow("wind 6,5") << "comboBox2" << "6.5" << false << "" << "6.5";
        QTest::newRow("calm") << "comboBox2" << "0" << true << "" << "0";
    }
    void editorReadsEveryNumber()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, ranges);
        QFETCH(QString, words);
        QFETCH(QString, stored);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        const bool wind = field == QLatin1String("comboBox2");
        if (wind)
            TestDb::run(QStringLiteral("INSERT INTO WINDSPEED (name, ball, min, max, avg) VALUES ('Проба', 3, 0, 99, $1)"),
                        {text});
        p.start();
        p.conf()->ranges = ranges;
        const QString segment = QStringLiteral("SELECT length || '|' || p_count FROM LINESEGMENT WHERE l_s_id = 7");
        const QString before = TestDb::scalar(segment);
        const QString row = p.cells(0);
        p.openEditor(0);
        QWidget *typed = p.editor()->findChild<QWidget *>(field);
        QVERIFY(typed);
        if (wind) {
            auto *box = p.at<QComboBox>(p.editor(), "comboBox2");
            box->setCurrentIndex(box->findData(
                TestDb::scalar(QStringLiteral("SELECT w_s_id FROM WINDSPEED WHERE name = 'Проба'")).toInt()));
        } else if (field == QLatin1String("textBox8")) {
            p.editor()->SetTextBox(field, text);
        } else {
            p.edit(qPrintable(field))->setText(text);
        }
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.at<QPushButton>(p.editor(), "button2")->click();
        KALIMAR_VERIFY_UI(ui);
        if (!words.isEmpty()) {
            QVERIFY(p.editor()->isVisible());
            // The thickness is the ice dialog's to change: no focus there.
            if (typed->isEnabled())
                QCOMPARE(p.editor()->focusWidget(), typed);
            QCOMPARE(TestDb::scalar(segment), before);
            QCOMPARE(p.cells(0), row);
            return;
        }
        QVERIFY(!p.editor()->isVisible());
        const tSublineTableWidgetData &r = p.page()->listSubline.at(0);
        const QMap<QString, QString> now = {
            {"textBox2", TestDb::scalar(QStringLiteral("SELECT length FROM LINESEGMENT WHERE l_s_id = 7"))},
            {"textBox3", TestDb::scalar(QStringLiteral("SELECT p_count FROM LINESEGMENT WHERE l_s_id = 7"))},
            {"textBox4", Text::exact(r.ulin.T)},   {"textBox6", Text::exact(r.ulin.Ang)},
            {"textBox7", Text::exact(r.ulin.Lgu)}, {"textBox8", Text::exact(r.ulin.bg)},
            {"textBox9", Text::exact(r.ulin.gamma)}, {"comboBox2", Text::exact(r.ulin.Vv)}};
        QCOMPARE(now.value(field), stored);
    }

    // The editor checks the weather and ice against their ranges as page
    // 1's cells do: leaving a field with a value outside warns once (after
    // the focus moved on) and shows it red; the save keeps the value. It
    // once checked nothing.
    void editorWarnsOfRangesAsTheCells_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("range"); // empty: inside
        QTest::addColumn<QString>("kept");
        QTest::newRow("temperature") << "textBox4" << "-40" << "от -25 до 5" << "-40";
        QTest::newRow("angle") << "textBox6" << "200" << "от 0 до 180" << "200";
        QTest::newRow("specific weight") << "textBox9" << "5" << "от 0.01 до 0.9" << "5";
        QTest::newRow("iced km") << "textBox7" << "2" << "от 0 до 1" << "2";
        QTest::newRow("temperature inside") << "textBox4" << "-20" << "" << "-20";
    }
    void editorWarnsOfRangesAsTheCells()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, range);
        QFETCH(QString, kept);
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        p.conf()->ranges = true;
        // A range of the iced length the segment can exceed.
        TestDb::run(QStringLiteral("UPDATE RANGES SET minZnach = 0, maxZnach = 1 WHERE sname = 'Lgu'"));
        p.conf()->loadRanges();
        p.openEditor(0);
        QLineEdit *typed = p.edit(qPrintable(field));
        typed->setText(text);
        const auto leave = [typed] {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(typed, &out);
            QCoreApplication::processEvents();
        };
        if (!range.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                         QStringLiteral("Число не входит в диапазон допустимых значений: ") + range);
        leave();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(typed->styleSheet(), range.isEmpty() ? QStringLiteral("color: rgb(0, 0, 0);")
                                                      : QStringLiteral("color: rgb(255, 0, 0);"));
        // Told once: left again with the same value, nothing more.
        leave();
        p.at<QPushButton>(p.editor(), "button2")->click();
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!p.editor()->isVisible());
        const tSublineTableWidgetData &r = p.page()->listSubline.at(0);
        const QMap<QString, QString> now = {{"textBox4", Text::exact(r.ulin.T)},
                                            {"textBox6", Text::exact(r.ulin.Ang)},
                                            {"textBox7", Text::exact(r.ulin.Lgu)},
                                            {"textBox9", Text::exact(r.ulin.gamma)}};
        QCOMPARE(now.value(field), kept);
    }

    void refusedSavesKeepTheWindowOpen()
    {
        Dialogs p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.start();
        const QString before = TestDb::scalar(QStringLiteral("SELECT string_agg(t::text, ';' ORDER BY l_s_id) "
                                                             "FROM LINESEGMENT t"));

        // Wires per phase must be a whole number.
        p.openEditor(0);
        for (const QString &count : {QStringLiteral("1.5"), QString(), QStringLiteral("два")}) {
            p.edit("textBox3")->setText(count);
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                         QStringLiteral("В поле \"Проводов в фазе\" должно быть целое число"));
            p.at<QPushButton>(p.editor(), "button2")->click();
            QVERIFY(p.editor()->isVisible());
        }
        KALIMAR_VERIFY_UI(ui);

        // The server refuses: its message, no entry, no reload.
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'запись запрещена'; END $$; "
            "CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON LINESEGMENT FOR EACH ROW EXECUTE FUNCTION refuse()")));
        for (const char *mode : {"edit", "add"}) {
            ui.reset();
            ui.setLenient(QMessageBox::Ok);
            p.editor()->hide();
            if (QLatin1String(mode) == QLatin1String("add"))
                p.button("button3")->click();
            else
                p.openEditor(0);
            QCOMPARE(p.editor()->mode, QLatin1String(mode));
            p.edit("textBox2")->setText(QStringLiteral("3"));
            p.edit("textBox3")->setText(QStringLiteral("2"));
            p.edit("textBox4")->setText(QStringLiteral("-9"));
            p.at<QPushButton>(p.editor(), "button2")->click();
            QCOMPARE(ui.boxes().size(), 1);
            QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
            QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
            QVERIFY2(ui.boxes()[0].text.contains(QStringLiteral("запись запрещена")), qPrintable(ui.boxes()[0].text));
            QVERIFY(p.editor()->isVisible());
            // The page's carrier as the page left it: no entry of the editor.
            QCOMPARE(p.page()->listEditMain.size(), 3);
            for (const tEditMain &e : p.page()->listEditMain)
                QCOMPARE(e.flag, 0);
            QCOMPARE(p.cells(0), QStringLiteral("-5|5|45|0|0|1.5|0.9"));
        }
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT string_agg(t::text, ';' ORDER BY l_s_id) FROM LINESEGMENT t")),
                 before);
    }
};

QTEST_MAIN(TestTaskDialogs)
#include "test_taskdialogs.moc"
