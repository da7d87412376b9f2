// Takes the pictures of the user manual (doc/manual/images) from the real
// program: the first start on an empty database, then every window as a user
// opens it, with the shipped sample network and a calculation of its 110 kV
// line. Run by scripts/screenshots.sh under Xvfb, in a working folder of its
// own, on a throwaway PostgreSQL cluster named by KALIMAR_DB_HOST & co.
//
//   kalimar_manualshots OUTPUT_FOLDER [PICTURE...]
//
// With picture names, only those are written (everything still runs, since a
// later window needs what the earlier steps did).

#include "doc/shots/shotkit.h"
#include "doc/shots/sheetpicture.h"

#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "reports/cseriestabpage.h"
#include "shell/mainwindow.h"
#include "archive/cloadarchivetask_adddata.h"
#include "tests/support/oldarchivefiles.h"
#include "shell/startup.h"
#include "task/cnewtask.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTextCodec>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <string>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <tuple>

using namespace Shot;

namespace {

// The administrator password of the throwaway database.
const QString kPassword = QStringLiteral("Калимар-4");

Backend ui;
MainWindow *w = nullptr;

void open(const char *actionName)
{
    action(w, actionName)->trigger();
    settle();
}

// Start and login: the login window, its database settings, the question
// for the administrator password of a new database and the box after the
// build.
void login()
{
    QWidget *login = w->configuration;
    settle(400);
    // Shown with the fields a user of a shared server would see.
    const QString host = child<QLineEdit>(login, "serverNameText")->text();
    type(login, "UserLogin", QStringLiteral("admin"));
    type(login, "UserPassword", kPassword);
    save(login, QStringLiteral("login"));
    child<QCheckBox>(login, "checkBox")->setChecked(true);
    settle(900);
    type(login, "serverNameText", QStringLiteral("localhost"));
    save(login, QStringLiteral("login-settings"));
    type(login, "serverNameText", host);
    child<QCheckBox>(login, "checkBox")->setChecked(false);
    settle(900);

    ui.nextDialogShot = QStringLiteral("admin-password");
    ui.fillDialog = [](QDialog *d) {
        type(d, "passwordEdit", kPassword);
        type(d, "repeatEdit", kPassword);
    };
    ui.nextBoxShot = QStringLiteral("database-built");
    // The empty window of a first start: the press builds the database and
    // logs nobody in; the window then offers «admin» and the user logs in.
    type(login, "UserLogin", QString());
    type(login, "UserPassword", QString());
    click(login, QStringLiteral("Запуск"));
    settle(500);
    if (w->isVisible() || child<QLineEdit>(login, "UserLogin")->text() != QLatin1String("admin"))
        fail(QStringLiteral("the build did not leave the login window offering «admin»"));
    type(login, "UserPassword", kPassword);
    click(login, QStringLiteral("Запуск"));
    settle(500);
    if (!w->isVisible())
        fail(QStringLiteral("the login did not open the main window"));
    // No window manager maximizes it: the size of a small screen.
    w->setGeometry(0, 0, 1280, 770);
    settle(300);
    save(w, QStringLiteral("main-window"));
}

void menus()
{
    // A menu opened from the menu bar over the main window, as the screen
    // shows it; the file menu with its import list.
    struct Menu
    {
        const char *menu;
        const char *submenu;
        QString shot;
    };
    for (const Menu &m : {Menu{"menu_file", "menu_3", QStringLiteral("menu-file")},
                          Menu{"menu_handbook", nullptr, QStringLiteral("menu-handbook")}}) {
        auto *menu = child<QMenu>(w, m.menu);
        w->menuBar()->setActiveAction(menu->menuAction());
        settle(300);
        QRect area = menu->geometry();
        if (m.submenu) {
            auto *sub = child<QMenu>(w, m.submenu);
            menu->setActiveAction(sub->menuAction());
            settle(600);
            area = area.united(sub->geometry());
        }
        area = area.united(QRect(w->mapToGlobal(QPoint(0, 0)), QSize(10, 10)));
        area.setWidth(area.width() + 40);
        area.setHeight(area.height() + 16);
        saveScreen(m.shot, area);
        menu->hide();
        w->menuBar()->setActiveAction(nullptr);
        settle();
    }
}

// A window a step opened: kept, then closed as its own button would.
void keepAndClose(const QSet<QWidget *> &before, const QString &shot)
{
    QWidget *win = appeared(before);
    save(win, shot);
    win->hide();
    settle();
}

// The network tree with the sample line chosen, and its four edit windows.
void network()
{
    QWidget *tree = w->substationLineForm;
    auto *view = child<QTreeWidget>(tree, "substationLineTreeWidget");
    struct Level
    {
        QString item;
        QString shot;
    };
    click(w, QStringLiteral("Подстанции и линии"));
    for (const Level &l : {Level{QStringLiteral("Региональные электрические сети"), QStringLiteral("network-station")},
                           Level{QStringLiteral("Восточная"), QStringLiteral("network-substation")},
                           Level{QStringLiteral("Восточная-Северная 110 кВ"), QStringLiteral("network-line")},
                           Level{QStringLiteral("Восточная-Лесхоз"), QStringLiteral("network-segment")}}) {
        clickItem(view, item(view, l.item));
        const QSet<QWidget *> before = shown();
        press(child<QAbstractButton>(tree, "editButton"));
        keepAndClose(before, l.shot);
    }
    clickItem(view, item(view, QStringLiteral("Восточная-Северная 110 кВ")));
    save(tree, QStringLiteral("network-tree"));
    tree->hide();
    settle();
}

// A list window of the reference data, and its add or edit window.
struct Catalogue
{
    const char *action;
    QString list;
    QString editor;     // empty: none
    bool add;           // the add window instead of the edit window of the row
    int row;            // the row clicked first; -1 none
};

void catalogues()
{
    const QList<Catalogue> all = {
        {"action_6", QStringLiteral("voltage-classes"), QStringLiteral("voltage-class-edit"), false, 4},
        {"action_7", QStringLiteral("wire-classes"), QString(), false, 0},
        {"action_8", QStringLiteral("wire-marks"), QStringLiteral("wire-mark-edit"), false, 4},
        {"action_9", QStringLiteral("beta"), QStringLiteral("beta-edit"), false, 0},
        {"action_10", QStringLiteral("wire-types"), QStringLiteral("wire-type-add"), true, -1},
        {"action_11", QStringLiteral("cables"), QStringLiteral("cable-add"), true, 3},
        {"action_2", QStringLiteral("transformers"), QStringLiteral("transformer-edit"), false, 2},
        {"action_25", QStringLiteral("towers"), QStringLiteral("tower-edit"), false, 2},
        {"action_12", QStringLiteral("wind-speeds"), QStringLiteral("wind-speed-edit"), false, 2},
        {"action_14", QStringLiteral("normdocs"), QStringLiteral("normdoc-add"), true, -1},
    };
    for (const Catalogue &c : all) {
        const QSet<QWidget *> before = shown();
        open(c.action);
        QWidget *list = appeared(before);
        QTableWidget *table = visibleTable(list);
        if (c.row >= 0 && table->rowCount() > c.row)
            clickCell(table, c.row, table->columnCount() > 2 ? 2 : 1);
        save(list, c.list);
        if (!c.editor.isEmpty()) {
            const QSet<QWidget *> withList = shown();
            click(list, c.add ? QStringLiteral("Добавить") : QStringLiteral("Изменить"));
            keepAndClose(withList, c.editor);
        }
        list->hide();
        settle();
    }

    // The scheme handbook with one scheme and its picture.
    const QSet<QWidget *> before = shown();
    open("action_13");
    QWidget *handbook = appeared(before);
    auto *tree = handbook->findChild<QTreeWidget *>();
    clickItem(tree, item(tree, QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС")));
    save(handbook, QStringLiteral("schemes"));
    handbook->hide();
    settle();
}

// Settings, ranges, users, roles, the log and the about window.
void administration()
{
    QSet<QWidget *> before = shown();
    open("action_15");
    QWidget *settings = appeared(before);
    auto *tabs = settings->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        save(settings, QStringLiteral("settings-%1").arg(i + 1));
    }
    tabs->setCurrentIndex(0);
    settings->hide();

    for (const auto &[name, shot, editor] :
         {std::tuple<const char *, QString, QString>{"action_16", QStringLiteral("ranges"), QStringLiteral("range-edit")},
          {"action_17", QStringLiteral("users"), QStringLiteral("user-edit")},
          {"action_18", QStringLiteral("roles"), QString()},
          {"action_19", QStringLiteral("log"), QString()},
          {"action_22", QStringLiteral("about"), QString()}}) {
        before = shown();
        open(name);
        QWidget *win = appeared(before);
        if (!editor.isEmpty()) {
            clickCell(visibleTable(win), 0, 1);
            save(win, shot);
            const QSet<QWidget *> withList = shown();
            click(win, QStringLiteral("Изменить"));
            keepAndClose(withList, editor);
        } else {
            save(win, shot);
        }
        win->hide();
        settle();
    }
}

QTableWidget *segmentTable()
{
    return child<QTableWidget>(w->newTask, "sublineTableWidget");
}

// A line taken over on page 1 as a user does: a press on the line box opens
// the tree, the line is clicked and handed over.
void chooseLine(const QString &line, const QString &shot = QString())
{
    QWidget *tree = w->substationLineForm;
    click(w, QStringLiteral("Выбор параметров линии"));
    QTest::mouseClick(child<QComboBox>(w->newTask, "lineComboBox"), Qt::LeftButton);
    settle();
    if (!tree->isVisible())
        fail(QStringLiteral("the line box did not open the tree"));
    auto *view = child<QTreeWidget>(tree, "substationLineTreeWidget");
    clickItem(view, item(view, line));
    if (!shot.isEmpty())
        save(tree, shot);
    press(child<QAbstractButton>(tree, "button1"));
}

// The weather and ice of every segment of page 1, typed into the table.
void typeIce(const QStringList &icedKm)
{
    QTableWidget *table = segmentTable();
    for (int r = 0; r < table->rowCount() && r < icedKm.size(); ++r) {
        table->item(r, 5)->setText(QStringLiteral("-3"));
        table->item(r, 6)->setText(QStringLiteral("2"));
        table->item(r, 8)->setText(icedKm[r]);
        table->item(r, 11)->setText(QStringLiteral("0.6"));
        settle(50);
    }
}

// The report sheet as a picture, from the workbook the program wrote.
void saveSheet(const QString &xlsx, const QString &sheet, const QString &shot, int rows = 60, int columns = 40)
{
    if (!wanted(shot))
        return;
    QString error;
    const QImage image = SheetPicture::draw(xlsx, sheet, rows, columns, &error);
    if (image.isNull())
        fail(QStringLiteral("cannot draw %1 of %2: %3").arg(sheet, xlsx, error));
    saveImage(image, shot);
}

// Page 1: the line taken from the tree as a user chooses it, the melting
// weather and ice typed into the table, and the three dialogs of a segment.
void taskPage()
{
    QWidget *page = w->newTask;
    chooseLine(QStringLiteral("Восточная-Северная 110 кВ"), QStringLiteral("line-chooser"));
    typeIce({QStringLiteral("12"), QStringLiteral("18.5")});
    QTableWidget *table = segmentTable();
    clickCell(table, 0, 1);
    save(w, QStringLiteral("page1"));

    QSet<QWidget *> before = shown();
    press(child<QAbstractButton>(page, "button1"));
    QWidget *editor = appeared(before);
    save(editor, QStringLiteral("segment-editor"));
    before = shown();
    press(child<QAbstractButton>(editor, "pushButton_3"));
    keepAndClose(before, QStringLiteral("wind-angle"));
    before = shown();
    press(child<QAbstractButton>(editor, "pushButton"));
    keepAndClose(before, QStringLiteral("ice-dialog"));
    editor->hide();
    settle();
}

// Pages 2 and 3 with an alternating-current scheme, the two calculators, the
// run and its result window.
void schemeAndParameters()
{
    QWidget *scheme = w->schemeSlipTabPage;
    QWidget *params = w->settingsTabPage;
    click(w, QStringLiteral("Схема плавки"));
    pick(child<QComboBox>(scheme, "typeschemeComboBox"), QStringLiteral("Переменный ток"));
    pick(child<QComboBox>(scheme, "schemeComboBox"), QStringLiteral("3-х фазное КЗ"));
    save(w, QStringLiteral("page2"));

    click(w, QStringLiteral("Параметры"));
    // As the chosen scheme opens it: the fields it needs with their defaults.
    save(w, QStringLiteral("page3-open"));
    type(params, "xSys1TextBox", QStringLiteral("0.8"));
    type(params, "rSys1TextBox", QStringLiteral("0.1"));
    type(params, "uLin1TextBox", QStringLiteral("12"));
    tick(child<QCheckBox>(params, "CalcWightLoadCheckBox"), true);
    type(params, "L_TextBox", QStringLiteral("250"));
    type(params, "S_TextBox", QStringLiteral("5"));
    save(w, QStringLiteral("page3"));

    QSet<QWidget *> before = shown();
    press(child<QAbstractButton>(params, "CalcTransButton1"));
    keepAndClose(before, QStringLiteral("calc-paramsys"));
    auto *xud = child<QTableWidget>(params, "xUdDataTableWidget");
    QAbstractButton *rowButton = nullptr;
    for (int c = 0; c < xud->columnCount() && !rowButton; ++c)
        if (QWidget *cell = xud->cellWidget(0, c))
            rowButton = qobject_cast<QAbstractButton *>(cell) ? qobject_cast<QAbstractButton *>(cell)
                                                              : cell->findChild<QAbstractButton *>();
    if (!rowButton)
        fail(QStringLiteral("no reactance button in the segment table of page 3"));
    before = shown();
    press(rowButton);
    keepAndClose(before, QStringLiteral("calc-xud"));

    before = shown();
    ui.fileAnswers.clear();
    press(child<QAbstractButton>(params, "SolvButton"));
    settle(500);
    QWidget *result = w->resultForm;
    if (!result->isVisible())
        fail(QStringLiteral("no result window after the run"));
    save(result, QStringLiteral("result-window"));

    // The report saved: the workbook, the comment of the archive row.
    ui.fileAnswers << QDir::current().filePath(QStringLiteral("output/Восточная-Северная.xlsx"));
    ui.nextDialogShot = QStringLiteral("archive-comment-new");
    ui.fillDialog = [](QDialog *d) {
        child<QTextEdit>(d, "textEdit")->setPlainText(QStringLiteral("Плавка по схеме трёхфазного КЗ, Uпл = 12 кВ"));
    };
    ui.finishDialog = [](QDialog *d) { press(child<QAbstractButton>(d, "pushButton")); };
    click(result, QStringLiteral("Сохранить отчет"));
    const QString saved = QDir::current().filePath(QStringLiteral("output/Восточная-Северная.xlsx"));
    saveSheet(saved, QStringLiteral("Отчет"), QStringLiteral("report-ac"));
    saveSheet(saved, QStringLiteral("Механические параметры"), QStringLiteral("report-mech"));
    click(result, QStringLiteral("Закрыть"));
    tick(child<QCheckBox>(params, "CalcWightLoadCheckBox"), false);
}

// Runs page 3's calculation and keeps the report the program opened at its
// end (the setting opens it at once), then closes the result window.
struct SheetShot
{
    QString sheet, shot;
    int rows = 60;
    int columns = 40;
};

void runAndKeepReport(const QList<SheetShot> &sheets, const QString &resultShot = QString())
{
    QWidget *params = w->settingsTabPage;
    const int opened = ui.opened.size();
    press(child<QAbstractButton>(params, "SolvButton"));
    settle(500);
    QWidget *result = w->resultForm;
    if (ui.opened.size() == opened)
        click(result, QStringLiteral("Просмотреть отчет"));
    if (ui.opened.size() == opened)
        fail(QStringLiteral("no report after the run"));
    const QString path = ui.opened.last().toLocalFile();
    for (const SheetShot &s : sheets)
        saveSheet(path, s.sheet, s.shot, s.rows, s.columns);
    if (!resultShot.isEmpty())
        save(result, resultShot);
    click(result, QStringLiteral("Закрыть"));
}

// The sample's rectifiers melt from 35 kV buses, above the shipped range of
// the melting voltage: the range is widened as a utility with such buses
// does in "Диапазоны", so the check before a run lets the sample through.
void widenMeltingVoltage()
{
    QString error;
    if (DataBase.SendSqlQuery(QStringLiteral("UPDATE RANGES SET maxZnach = 40 WHERE sname IN ('uLin1', 'uLin2')"),
                              error)
        != 1)
        fail(QStringLiteral("cannot widen the melting voltage's range: %1").arg(error));
    w->configuration->loadRanges();
}

// The row of a chooser's table that shows this scheme description.
int rowOf(QTableWidget *table, const QString &description)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1) && table->item(r, 1)->text() == description)
            return r;
    fail(QStringLiteral("no row \"%1\" in %2").arg(description, table->objectName()));
}

// The pseudo-scheme of page 2 chosen, which opens its chooser.
QWidget *openChooser(const QString &type, const QString &pseudo)
{
    QWidget *scheme = w->schemeSlipTabPage;
    click(w, QStringLiteral("Схема плавки"));
    pick(child<QComboBox>(scheme, "typeschemeComboBox"), type);
    const QSet<QWidget *> before = shown();
    pick(child<QComboBox>(scheme, "schemeComboBox"), pseudo);
    return appeared(before);
}

// A combined pair chosen in its chooser as a user picks it.
void choosePair(QWidget *chooser, const QString &first, const QString &second, const QString &shot)
{
    auto *one = child<QTableWidget>(chooser, "ComboSchem1");
    auto *two = child<QTableWidget>(chooser, "ComboSchem2");
    clickCell(one, rowOf(one, first), 1);
    clickCell(two, rowOf(two, second), 1);
    if (!shot.isEmpty())
        save(chooser, shot);
    press(child<QAbstractButton>(chooser, "SaveButton"));
}

// The automatic choice and both combined meltings with their reports.
void variantRuns()
{
    QWidget *params = w->settingsTabPage;
    tick(child<QCheckBox>(w->schemeSlipTabPage, "UPGCheckBox"), false);

    QWidget *chooser = openChooser(QStringLiteral("Постоянный ток"), QStringLiteral("Автоматический выбор схемы плавки"));
    auto *list = child<QTableWidget>(chooser, "AutoSchem");
    for (const QString &s : {QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"), QStringLiteral("Фаза-2фазы 1ВУ на 1ПС и 1ВУ на 2ПС")})
        clickCell(list, rowOf(list, s), 1);
    save(chooser, QStringLiteral("auto-chooser"));
    press(child<QAbstractButton>(chooser, "SaveButton"));
    click(w, QStringLiteral("Параметры"));
    for (const char *f : {"xSys1TextBox", "xSys2TextBox"})
        type(params, f, QStringLiteral("0.8"));
    for (const char *f : {"uLin1TextBox", "uLin2TextBox"})
        type(params, f, QStringLiteral("35"));
    for (const char *f : {"xReak1TextBox", "xReak2TextBox"})
        type(params, f, QStringLiteral("0.5"));
    for (const char *f : {"rZaz1TextBox", "rZaz2TextBox"})
        type(params, f, QStringLiteral("0.5"));
    runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-auto"), 20},
                      {QStringLiteral("cF_F11"), QStringLiteral("report-auto-scheme"), 32, 9}});

    chooser = openChooser(QStringLiteral("Постоянный ток"), QStringLiteral("Комбинированная плавка"));
    choosePair(chooser, QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"), QStringLiteral("Фаза-2фазы 1ВУ на 1ПС и 1ВУ на 2ПС"),
               QStringLiteral("combo-chooser"));
    click(w, QStringLiteral("Параметры"));
    save(w, QStringLiteral("page3-combo"));
    runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-combo-dc")}});

    // The alternating-current pair on a new calculation: no transformer of
    // the rectifier runs stands in for the feeding system.
    click(w, QStringLiteral("Новый расчет"));
    chooseLine(QStringLiteral("Восточная-Северная 110 кВ"));
    typeIce({QStringLiteral("12"), QStringLiteral("18.5")});
    chooser = openChooser(QStringLiteral("Переменный ток"), QStringLiteral("Комбинированная плавка"));
    choosePair(chooser, QStringLiteral("2-х фазное КЗ"), QStringLiteral("Однофазное КЗ (фаза-земля) на фазном напряжении"),
               QStringLiteral("combo-chooser-ac"));
    click(w, QStringLiteral("Параметры"));
    type(params, "xSys1TextBox", QStringLiteral("0.8"));
    type(params, "rSys1TextBox", QStringLiteral("0.1"));
    type(params, "uLin1TextBox", QStringLiteral("14"));
    runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-combo-ac"), 24}});
    click(w, QStringLiteral("Новый расчет"));
}

// The reports of the ground-wire and direct-current runs.
void otherReports()
{
    QWidget *scheme = w->schemeSlipTabPage;
    QWidget *params = w->settingsTabPage;
    widenMeltingVoltage();

    chooseLine(QStringLiteral("Восточная-Северная Трос"));
    typeIce({QStringLiteral("12"), QStringLiteral("18.5")});
    click(w, QStringLiteral("Схема плавки"));
    pick(child<QComboBox>(scheme, "typeschemeComboBox"), QStringLiteral("Трос"));
    pick(child<QComboBox>(scheme, "schemeComboBox"),
         QStringLiteral("Трос-земля переменный ток (плавка на линейном напряжении)"));
    click(w, QStringLiteral("Параметры"));
    type(params, "xSys1TextBox", QStringLiteral("0.8"));
    type(params, "rSys1TextBox", QStringLiteral("0.1"));
    type(params, "uLin1TextBox", QStringLiteral("10"));
    runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-tr")}});

    chooseLine(QStringLiteral("Восточная-Северная 110 кВ"));
    typeIce({QStringLiteral("4"), QStringLiteral("3")});
    for (const bool rectifiers : {false, true}) {
        click(w, QStringLiteral("Схема плавки"));
        tick(child<QCheckBox>(scheme, "UPGCheckBox"), rectifiers);
        pick(child<QComboBox>(scheme, "typeschemeComboBox"), QStringLiteral("Постоянный ток"));
        pick(child<QComboBox>(scheme, "schemeComboBox"), QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        if (rectifiers)
            save(w, QStringLiteral("page2-dc"));
        click(w, QStringLiteral("Параметры"));
        type(params, "xSys1TextBox", QStringLiteral("0.8"));
        type(params, "xSys2TextBox", QStringLiteral("0.8"));
        type(params, "uLin1TextBox", rectifiers ? QStringLiteral("35") : QStringLiteral("10"));
        type(params, "uLin2TextBox", rectifiers ? QStringLiteral("35") : QStringLiteral("10"));
        type(params, "xReak1TextBox", QStringLiteral("0.5"));
        type(params, "xReak2TextBox", QStringLiteral("0.4"));
        if (rectifiers) {
            // The melting transformers of both substations, chosen in the
            // calculator as a user does: a 110 kV class and a transformer
            // with a low side near the melting voltage.
            for (const char *button : {"CalcTransButton1", "CalcTransButton2"}) {
                const QSet<QWidget *> before = shown();
                press(child<QAbstractButton>(params, button));
                QWidget *calc = appeared(before);
                pick(child<QComboBox>(calc, "Uclass_comboBox"), QStringLiteral("110"));
                type(calc, "Usys_Edit", QStringLiteral("115"));
                type(calc, "Rsys_Edit", QStringLiteral("0.5"));
                type(calc, "Xsys_Edit", QStringLiteral("4"));
                type(calc, "Upl_Edit", QStringLiteral("35"));
                auto *transformers = child<QComboBox>(calc, "Trans_comboBox");
                int chosen = -1;
                for (int i = 0; i < transformers->count() && chosen < 0; ++i) {
                    const double low = transformers->itemText(i).section(QLatin1Char('/'), -1).toDouble();
                    if (low >= 34 && low <= 40)
                        chosen = i;
                }
                if (chosen < 0)
                    fail(QStringLiteral("no 110/35 kV transformer in the calculator"));
                pick(transformers, transformers->itemText(chosen));
                press(child<QAbstractButton>(calc, "SaveButton"));
                if (std::string(button) == "CalcTransButton1")
                    save(calc, QStringLiteral("calc-paramsys-done"));
                press(child<QAbstractButton>(calc, "CancelButton"));
            }
            save(w, QStringLiteral("page3-dc"));
            // The rows below the supply regime are those of the report without it.
            runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-up"), 30},
                              {QStringLiteral("Таблица"), QStringLiteral("report-up-table"), 20}},
                             QStringLiteral("result-window-up"));
        } else {
            runAndKeepReport({{QStringLiteral("Отчет"), QStringLiteral("report-dc")}}, QStringLiteral("result-window-dc"));
        }
    }
}

// Page 4: the heating and sag curves of a wire and the table of their points.
void curvesPage()
{
    QWidget *page = w->seriesTabPage;
    click(w, QStringLiteral("Расчет температуры провода"));
    pick(child<QComboBox>(page, "comboBox1"), QStringLiteral("АС-120/19"));
    press(child<QAbstractButton>(page, "button4"));
    settle(400);
    save(w, QStringLiteral("page4"));
    QSet<QWidget *> before = shown();
    press(child<QAbstractButton>(page, "button6"));
    keepAndClose(before, QStringLiteral("source-data"));
    click(w, QStringLiteral("Выбор параметров линии"));
}

// The archive window with the saved calculation, the comment editor and the
// tower dialog of a calculation brought from the previous generation.
void archive()
{
    QSet<QWidget *> before = shown();
    click(w, QStringLiteral("Архив расчетов"));
    QWidget *archive = appeared(before);
    auto *table = child<QTableView>(archive, "tableWidget1");
    if (table->model()->rowCount() == 0)
        fail(QStringLiteral("the archive lists no calculation"));
    save(archive, QStringLiteral("archive"));
    int comment = -1;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Комментарий"))
            comment = c;
    if (comment >= 0) {
        before = shown();
        clickCell(table, 0, comment);
        keepAndClose(before, QStringLiteral("archive-comment-edit"));
    }
    archive->hide();
    settle();

    auto *tower = w->loadArchiveTask_AddData;
    tower->LoadContent();
    tower->show();
    settle();
    save(tower, QStringLiteral("archive-tower"));
    tower->hide();
    settle();
}

// A drop of an imported segment on a line of the preview's database tree, as
// the window system delivers it.
void dropOn(QTreeWidget *from, QTreeWidgetItem *segment, QTreeWidget *to, QTreeWidgetItem *line)
{
    from->setCurrentItem(segment);
    std::unique_ptr<QMimeData> data(from->model()->mimeData({from->currentIndex()}));
    const QPoint at = to->visualItemRect(line).center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to->viewport(), &enter);
    QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to->viewport(), &drop);
    settle();
}

// An old-format file of an alternating-current calculation: one line of two
// segments, as the previous generation wrote it.
QString oldArchiveFile()
{
    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    QList<OldArchiveFiles::Segment> segments;
    const QStringList names = {QStringLiteral("Восточная"), QStringLiteral("Лесхоз"), QStringLiteral("Северная")};
    for (int k = 0; k < 2; ++k) {
        OldArchiveFiles::Segment s;
        s.first = cp1251->fromUnicode(names[k]);
        s.second = cp1251->fromUnicode(names[k + 1]);
        s.wire = cp1251->fromUnicode(QStringLiteral("АС120"));
        s.length = k == 0 ? 15.7f : 22.4f;
        s.Lgu = k == 0 ? 12.0f : 18.5f;
        segments << s;
    }
    const QString path = QDir::current().filePath(QStringLiteral("Восточная-Северная.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(OldArchiveFiles::acFile(segments)) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
    return path;
}

// Export and import of exchange files, the previous generation's database
// and the old archive files with their preview.
void exchange()
{
    QSet<QWidget *> before = shown();
    open("action_28");
    QWidget *exportWindow = appeared(before);
    auto *tree = child<QTreeWidget>(exportWindow, "substationLineTreeWidget");
    QTreeWidgetItem *line = item(tree, QStringLiteral("Восточная-Северная 110 кВ"));
    for (QTreeWidgetItem *p = line->parent(); p; p = p->parent())
        p->setExpanded(true);
    line->setCheckState(0, Qt::Checked);
    child<QCheckBox>(exportWindow, "checkBox")->setChecked(true);
    save(exportWindow, QStringLiteral("export-lines"));
    const QString file = QDir::current().filePath(QStringLiteral("output/ExportKalimar.xml"));
    ui.fileAnswers << file;
    press(child<QAbstractButton>(exportWindow, "pushButton"));
    exportWindow->hide();
    settle();

    before = shown();
    open("action_24");
    QWidget *importWindow = appeared(before);
    ui.fileAnswers << file;
    press(child<QAbstractButton>(importWindow, "pushButton_3"));
    tree = child<QTreeWidget>(importWindow, "substationLineTreeWidget");
    tree->expandAll();
    item(tree, QStringLiteral("Восточная-Северная 110 кВ"))->setCheckState(0, Qt::Checked);
    child<QCheckBox>(importWindow, "checkBox")->setChecked(true);
    ui.nextBoxShot = QStringLiteral("import-exchange-done");
    press(child<QAbstractButton>(importWindow, "pushButton"));
    save(importWindow, QStringLiteral("import-exchange"));
    importWindow->hide();
    settle();

    for (const auto &[name, shot] : {std::pair<const char *, QString>{"action_27", QStringLiteral("export-k3")},
                                     {"action_26", QStringLiteral("import-k3")}}) {
        before = shown();
        open(name);
        keepAndClose(before, shot);
    }

    before = shown();
    open("action_23");
    QWidget *old = appeared(before);
    tick(child<QAbstractButton>(old, "radioButton"), true);
    ui.fileAnswers << oldArchiveFile();
    press(child<QAbstractButton>(old, "openFile"));
    // Shown with a path a user would have rather than the throwaway folder.
    auto *path = child<QLineEdit>(old, "pathBox");
    const QString chosen = path->text();
    path->setText(QStringLiteral("/home/ivanov/Калимар-3/Восточная-Северная.dat"));
    save(old, QStringLiteral("import-old"));
    path->setText(chosen);
    before = shown();
    press(child<QAbstractButton>(old, "importButton"));
    QWidget *preview = appeared(before);
    auto *db = child<QTreeWidget>(preview, "substationLineTreeWidget");
    auto *imported = child<QTreeWidget>(preview, "treeView2");
    imported->expandAll();
    db->expandAll();
    QList<QTreeWidgetItem *> segments;
    for (QTreeWidgetItemIterator it(imported); *it; ++it)
        if ((*it)->childCount() == 0)
            segments << *it;
    QTreeWidgetItem *target = item(db, QStringLiteral("Восточная-Северная 110 кВ"));
    if (!segments.isEmpty())
        dropOn(imported, segments.first(), db, target);
    save(preview, QStringLiteral("import-preview"));
    preview->hide();
    old->hide();
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Startup::mapFonts();
    Startup::loadQtTranslation();
    Startup::initResources();
    const QStringList args = app.arguments();
    if (args.size() < 2)
        fail(QStringLiteral("usage: kalimar_manualshots OUTPUT_FOLDER [PICTURE...]"));
    if (!QDir().mkpath(args[1]))
        fail(QStringLiteral("cannot make %1").arg(args[1]));
    setOutput(args[1], args.mid(2));
    CUi::setBackend(&ui);

    MainWindow window;
    w = &window;
    login();
    menus();
    network();
    catalogues();
    administration();
    taskPage();
    schemeAndParameters();
    curvesPage();
    otherReports();
    variantRuns();
    archive();
    exchange();
    return 0;
}
