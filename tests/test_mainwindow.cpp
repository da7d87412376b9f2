/*
 * Checks the main window as a whole: what start-up builds and shows, which menus the rights open,
 * the form and log row behind each entry, the manual, and what closing saves, asks or discards.
 * Most tests set up a database scope, a temporary working folder and a recorder for dialogs, then
 * build MainWindow and pass through logIn(), which sets the global User before Init() reads it.
 * Results are read from widget state, the Log table through logRows(), and the files gui.ini and
 * temporary.xml. Rights live in a global, so init() and cleanup() reset them around each test.
 */
#include "archive/carchivetaskform.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "reports/cseriestabpage.h"
#include "shell/ceditcommentdbform.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "task/cnewtask.h"
#include "tests/support/archivewindow.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/manualwords.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/csettingstabpage.h"

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QBoxLayout>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The style of the button whose page is shown; kGrey is that of the others. Both are compared with
// the button's style sheet character by character, so spacing matters as well.
const QString kGreen = QStringLiteral(
    "QPushButton{background-color: rgb(0, 255, 0); border: 1px solid #8f8f91;font-size :15px;}"
    "QPushButton:hover{background-color: rgb(0,225,0);}");
const QString kGrey = QStringLiteral(
    "QPushButton{background-color: rgb(225, 225, 225); border: 1px solid #8f8f91;font-size :15px;}"
    "QPushButton:hover{background-color: rgb(200,200,200);}");
// The adjacent literals join into a single line of text, which must match the question box
// exactly.
const QString kSaveQuestion = QStringLiteral(
    "Сохранить все данные на экране для продолжения расчетов с текущего места в следующем сеансе работы с "
    "программой?");

// One row of the Log table, reduced to the columns the tests compare.
struct LogRow
{
    QString level, logger, message;
};

// Ordering by Id gives the rows in the order they were written, so last() is the latest. The
// result is cleared once, after the cells have been taken from it.
QList<LogRow> logRows()
{
    QList<LogRow> out;
    pg_result *res = nullptr;
    const int n = DataBase.Read(QStringLiteral("SELECT Level, Logger, Message FROM Log ORDER BY Id"), res);
    for (int i = 0; i < n; ++i)
        out << LogRow{CDataBase::Cell(res, i, 0), CDataBase::Cell(res, i, 1), CDataBase::Cell(res, i, 2)};
    CDataBase::Clear(res);
    return out;
}

// Where "Справка" looks for the manual: in the working folder's "doc".
QString manualPath()
{
    // The working folder is asked for at the time of the call, so a test must have its temporary
    // folder in place first.
    return QDir::currentPath() + QStringLiteral("/doc/Руководство_пользователя_Калимар_4_0.pdf");
}

// The manual where "Справка" looks for it, as the run command puts it
// there; its path.
QString placeManual()
{
    // Returns an empty string on failure, which the callers check. The folder is made before the
    // file is opened, and the write must report 9, the length of "%PDF-1.4" with its line end. The
    // file is closed when f goes out of scope.
    const QString path = manualPath();
    QFile f(path);
    if (!QDir().mkpath(QDir::currentPath() + QStringLiteral("/doc")) || !f.open(QIODevice::WriteOnly)
        || f.write("%PDF-1.4\n") != 9)
        return QString();
    return path;
}

void setRights(int calcRead, int sysRead, int admin)
{
    // Starting from a fresh tUser drops rights left by an earlier call. Rights without a parameter
    // here, such as IsCalcCreate and IsCalcEdit, stay at their defaults, and a test that needs
    // them sets them afterwards.
    User = tUser();
    User.IsCalcRead = calcRead;
    User.IsSysRead = sysRead;
    User.IsAdmin = admin;
}

// What the login road does once the user is found: rights, Init, the login
// window hidden.
void logIn(MainWindow &w, int calcRead, int sysRead, int admin)
{
    // The rights have to be in place first: the menus and tool buttons that Init() leaves
    // available depend on them.
    setRights(calcRead, sysRead, admin);
    w.Init();
    // Otherwise the login window would still be counted by visibleTopLevels().
    w.configuration->hide();
}

// Qt gives the top-level widgets in no particular order, so the class names are sorted, and
// expected lists have to be sorted too.
QStringList visibleTopLevels()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << QString::fromLatin1(w->metaObject()->className());
    out.sort();
    return out;
}

// Returns the root's tag followed by the tags of its children in file order. A file that cannot be
// read or parsed gives one marker text, so a comparison fails with a readable reason.
QStringList childNames(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {QStringLiteral("(unreadable)")};
    QStringList out;
    const QDomElement root = doc.documentElement();
    out << root.tagName();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out << e.tagName();
    return out;
}

// The file's declaration, then each child of the root as
// "tag(child,child,...)". Every child must hold a decimal integer, and the
// columns of a table come with "pos" 0, 1, 2, ...
QStringList elementShapes(const QString &path)
{
    // A table column with its three values comes out as "sublineTableWidget(pos,pos_new,size)".
    // Deviations are added as extra texts in the brackets, so one comparison of lists covers
    // structure, number format and numbering together.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(unreadable)")};
    const QByteArray content = file.readAll();
    QDomDocument doc;
    if (!doc.setContent(content))
        return {QStringLiteral("(not XML)")};
    // The declaration is taken from the raw bytes up to the first line end, because walking the
    // root's children does not deliver it.
    QStringList out = {QString::fromUtf8(content.left(content.indexOf('\n')))};
    QMap<QString, int> columns;
    // Digits only, from start to end: an empty text, "-1" or "12.5" is reported as not a number.
    const QRegularExpression integer(QStringLiteral("^\\d+$"));
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QStringList children;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            children << c.tagName();
            if (!integer.match(c.text()).hasMatch())
                children << QStringLiteral("(not a number: %1)").arg(c.text());
        }
        // value(0) gives an empty string for an element without children, so such an element
        // passes through without an index error.
        if (children.value(0) == QLatin1String("pos")) {
            // Counted per tag: the first column of a table expects 0 and leaves 1 for the next,
            // and another table's tag starts again at 0, as a new map entry is zero.
            const int expected = columns[e.tagName()]++;
            if (e.firstChildElement(QStringLiteral("pos")).text() != QString::number(expected))
                children << QStringLiteral("(pos not %1)").arg(expected);
        }
        out << e.tagName() + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out;
}

// Also notes the parent, the buttons and the default button of each box.
class ButtonNotingUi : public CRecordingUi
{
public:
    // One entry per box, added in the order the boxes appear.
    struct Shape
    {
        // Kept only to be compared with the main window's address.
        QWidget *parent;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    QList<Shape> shapes;

    // Notes the details first and then hands the call on, so the expected boxes and their answers
    // work as in the base class.
    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        shapes << Shape{parent, buttons, defaultButton};
        return CRecordingUi::message(kind, parent, title, text, buttons, defaultButton);
    }
};

// A single entry in the segment list is what makes closing treat the input as unfinished work.
// Fields not set here keep their defaults.
tSublineTableWidgetData oneSegment()
{
    tSublineTableWidgetData row;
    row.l_s_id = 7;
    row.name = QStringLiteral("уч. 1");
    row.l_id = 3;
    row.length = 12;
    return row;
}

} // namespace

// The main window built as at start-up, on a database holding only the log.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Declared outside the slots section, so Qt Test does not run it as a test. The search covers
    // nested widgets as well. qFail() records the failure but does not leave the calling test, and
    // null is still returned.
    template <class T>
    static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        // A missing widget fails the test that asked for it, with its name,
        // before the caller meets the null pointer.
        if (!c)
            QTest::qFail(qPrintable(QStringLiteral("no child %1").arg(QLatin1String(name))), __FILE__, __LINE__);
        return c;
    }

private slots:
    // Runs once, before any test builds a window: the checks of the button font and of the icons
    // depend on what these two calls set up.
    void initTestCase()
    {
        Startup::mapFonts();
        Startup::initResources();
    }

    void init()
    {
        // Runs before each test function and each data row, so a test that never logs in starts
        // with default rights.
        User = tUser();
    }

    void cleanup()
    {
        User = tUser();
        // Hidden, not closed: hide() sends no close event, so the saving and the questions tied to
        // closing are not set off here.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    void constructorShowsOnlyTheLoginAndLogsNothing()
    {
        // The order of these locals matters. They are destroyed in reverse, so the window goes
        // first, while the recorder, the folder and the database it may use still exist.
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        QCOMPARE(mainForm, &w);
        // The main window itself must not be visible yet; it appears only with Init().
        QCOMPARE(visibleTopLevels(), QStringList{QStringLiteral("CConfiguration")});
        QVERIFY(logRows().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("ПК Калимар-4.0"));
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.currentPage, 0);

        // Every form once: the login window without parent, the others with
        // the main window, none shown.
        QVERIFY(w.configuration && !w.configuration->parent());
        const QList<QWidget *> forms = w.forms();
        // These are 39 windows and 4 pages. The login window is not among them, as it has no
        // parent while these do.
        QCOMPARE(forms.size(), 43);
        QVERIFY(w.migration);
        // A set drops duplicates, so equal sizes prove that no form is listed twice.
        QCOMPARE(QSet<QWidget *>(forms.begin(), forms.end()).size(), forms.size());
        for (QWidget *f : forms) {
            QVERIFY(f);
            // The four pages live inside the central widget, while the other forms are separate
            // windows that belong to the main window.
            const bool page = f == static_cast<QWidget *>(w.newTask) || f == static_cast<QWidget *>(w.schemeSlipTabPage)
                              || f == static_cast<QWidget *>(w.seriesTabPage)
                              || f == static_cast<QWidget *>(w.settingsTabPage);
            QVERIFY2(page ? f->parentWidget() == w.centralWidget()
                         : f->parentWidget() == &w,
                     f->metaObject()->className());
            QVERIFY(!f->isVisible());
        }
        // The run state starts empty.
        QCOMPARE(w.raschet.lineVoltageId, -1);
        QCOMPARE(w.raschet.Xud, 0.0);
        QVERIFY(w.calcKind.isEmpty() && w.reportAction.isEmpty() && w.pendingComment.isEmpty());
        // No interrupt may be pending before a calculation has been started.
        QVERIFY(std::all_of(std::begin(w.interruptFlags), std::end(w.interruptFlags), [](int f) { return f == 0; }));
        KALIMAR_VERIFY_UI(ui);
    }

    void initShowsTheMenusTheRightsAllow_data()
    {
        QTest::addColumn<int>("calcRead");
        QTest::addColumn<int>("sysRead");
        QTest::addColumn<int>("admin");
        QTest::addColumn<QStringList>("menus");
        // These three menus do not depend on rights. "Справочники" comes with calcRead,
        // "Настройки" with sysRead and "Администрирование" with admin; "Помощь" is shown in each
        // case too but stands last. The lists are compared in menu bar order.
        const QStringList always = {QStringLiteral("Файл"), QStringLiteral("Плавка"),
                                    QStringLiteral("Подстанции и линии электропередачи")};
        QTest::newRow("администратор") << 1 << 1 << 1
                                       << always + QStringList{QStringLiteral("Справочники"), QStringLiteral("Настройки"),
                                                               QStringLiteral("Администрирование"), QStringLiteral("Помощь")};
        QTest::newRow("расчетчик") << 1 << 0 << 0 << always + QStringList{QStringLiteral("Справочники"), QStringLiteral("Помощь")};
        QTest::newRow("без прав") << 0 << 0 << 0 << always + QStringList{QStringLiteral("Помощь")};
        QTest::newRow("настройщик") << 0 << 1 << 0 << always + QStringList{QStringLiteral("Настройки"), QStringLiteral("Помощь")};
    }

    void initShowsTheMenusTheRightsAllow()
    {
        QFETCH(int, calcRead);
        QFETCH(int, sysRead);
        QFETCH(int, admin);
        QFETCH(QStringList, menus);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        // Set to a value other than the initial -1, so that the check further down shows Init()
        // resetting it.
        w.raschet.lineVoltageId = 5;
        logIn(w, calcRead, sysRead, admin);

        // Menus without the right are hidden, not removed, so the actions are filtered by
        // visibility.
        QStringList shown;
        for (QAction *a : w.menuBar()->actions())
            if (a->isVisible())
                shown << a->text();
        QCOMPARE(shown, menus);
        QVERIFY(w.isVisible());
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        // Page 1 is the choice of line parameters, the first one shown after login.
        QCOMPARE(w.currentPage, 1);
        QVERIFY(w.newTask->isVisible());
        QCOMPARE(w.raschet.lineVoltageId, -1);
        // The settings and ranges windows need the right from the tool buttons too.
        QCOMPARE(child<QToolButton>(w, "toolButton_4")->isEnabled(), sysRead != 0);
        QCOMPARE(child<QToolButton>(w, "toolButton_5")->isEnabled(), sysRead != 0);

        // The two-line texts of the tool buttons fit, in the forms' font.
        const QList<QToolButton *> tools = w.findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^toolButton")));
        // Six names with a suffix and the plain "toolButton" match the pattern; the count keeps
        // the loop from passing on an empty list.
        QCOMPARE(tools.size(), 7);
        for (QToolButton *b : tools) {
            // A button lower than its size hint would cut off the second line of its text.
            QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->objectName()));
            // QFontInfo tells the family really used for drawing, whereas QFont::family() would
            // only repeat the requested name.
            QCOMPARE(QFontInfo(b->font()).family(), QStringLiteral("Liberation Sans"));
        }
        KALIMAR_VERIFY_UI(ui);
    }

    void toolButtonsRefuseSettingsWithoutTheRight()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 0, 0);
        // With logging on, the empty log at the end means the slots returned before writing their
        // rows.
        w.configuration->log = true;
        // The slots are called by name because a disabled button ignores clicks. This shows that
        // the slots check the right themselves and do not lean on the disabled button.
        QMetaObject::invokeMethod(&w, "on_toolButton_4_clicked");
        QMetaObject::invokeMethod(&w, "on_toolButton_5_clicked");
        QMetaObject::invokeMethod(&w, "on_action_15_triggered");
        QVERIFY(!visibleTopLevels().contains(QStringLiteral("CconfigurationForm")));
        QVERIFY(!visibleTopLevels().contains(QStringLiteral("CrangesForm")));
        QVERIFY(logRows().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void setControlPaintsOnlyItsButton()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // Both arrays share one index: buttons[i] opens pages[i], which is page number i + 1.
        // Index 2 is "pushButton_5" with the settings page, number 3, and index 3 is
        // "pushButton_6" with the series page, number 4.
        QPushButton *buttons[] = {child<QPushButton>(w, "pushButton"), child<QPushButton>(w, "pushButton_2"),
                                  child<QPushButton>(w, "pushButton_5"), child<QPushButton>(w, "pushButton_6")};
        QWidget *pages[] = {w.newTask, w.schemeSlipTabPage, w.settingsTabPage, w.seriesTabPage};
        // The second round clicks the button of the page already shown, which must leave the same
        // state and not toggle anything.
        for (int round = 0; round < 2; ++round) {
            buttons[2]->click();
            QCOMPARE(w.currentPage, 3);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(buttons[i]->styleSheet(), i == 2 ? kGreen : kGrey);
                QCOMPARE(pages[i]->isVisible(), i == 2);
            }
        }
        buttons[3]->click();
        QCOMPARE(w.currentPage, 4);
        QVERIFY(w.seriesTabPage->isVisible() && !w.settingsTabPage->isVisible());

        // An unknown page only is remembered.
        w.SetControl(9);
        // The number is stored although no page belongs to it; the window and page 4 stay as they
        // were.
        QCOMPARE(w.currentPage, 9);
        QVERIFY(w.isVisible() && w.seriesTabPage->isVisible());

        // 0 hides the window and every page; the buttons keep their colours.
        w.SetControl(0);
        QVERIFY(!w.isVisible());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!pages[i]->isVisible());
        // The green button is still that of page 4, the last page really shown: neither 9 nor 0
        // repaints it.
        QCOMPARE(buttons[3]->styleSheet(), kGreen);
        KALIMAR_VERIFY_UI(ui);
    }

    void newCalculationResetsTheInputAndKeepsThePage()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // A page other than the first, so that staying on it can be told from a return to page 1.
        w.SetControl(3);

        // A reference into the window: the values are planted through it, and after the click it
        // shows what the reset made of them. The planted values differ from the reset ones, so a
        // field left out of the reset is noticed.
        tRaschet &r = w.raschet;
        r.NameScheme = QStringLiteral("cF_F10");
        r.lineVoltage = QStringLiteral("110");
        r.lineVoltageId = 4;
        r.Xud = 0.42;
        r.task_id = 12;
        r.scheme1.scheme_id = 3;
        r.scheme1.name = QStringLiteral("cA_B");
        r.scheme2.scheme_id = 4;
        r.Opora.id = 8;
        r.Opora.name = QStringLiteral("П110-3");
        r.Opora.ab = 1;
        r.Opora.bc = 2;
        r.Opora.ca = 3;
        r.Uclass1 = 2;
        r.Uclass2 = 3;
        r.Trans1.id = 5;
        r.Trans1.name = QStringLiteral("ТМ-100/35");
        r.Trans1.snom = 100;
        r.Trans2.id = 6;
        r.wightLoadIn.L = 300;
        r.wightLoadOut << TWightLoadOut();
        w.calcKind = QStringLiteral("AC");
        w.reportAction = QStringLiteral("open");
        w.schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), true);
        // Gives the page a segment to lose.
        w.newTask->listSubline << oneSegment();

        // This button has the same purpose as the menu entry "Новый расчет"; the click runs the
        // reset before it returns.
        child<QToolButton>(w, "toolButton_8")->click();

        QCOMPARE(r.task_id, 0);
        QCOMPARE(r.scheme1.scheme_id, -1);
        // Only the id is reset; the scheme's name stays behind, so a set name does not mean that a
        // scheme is chosen.
        QCOMPARE(r.scheme1.name, QStringLiteral("cA_B"));
        QCOMPARE(r.scheme2.scheme_id, -1);
        // The support's id goes back to 0, not to -1 as for schemes and transformers, and its name
        // is kept as well.
        QCOMPARE(r.Opora.id, 0);
        QCOMPARE(r.Opora.name, QStringLiteral("П110-3"));
        // The planted distances 1, 2 and 3 are replaced by the default ones, not by zero.
        QCOMPARE(r.Opora.ab, 9.0);
        QCOMPARE(r.Opora.bc, 5.39);
        QCOMPARE(r.Opora.ca, 8.6);
        QCOMPARE(r.Uclass1, -1);
        QCOMPARE(r.Uclass2, -1);
        QCOMPARE(r.Trans1.id, -1);
        // Unlike the scheme and the support, the transformer loses its name along with its id.
        QVERIFY(r.Trans1.name.isEmpty());
        QCOMPARE(r.Trans1.snom, 0.0);
        QCOMPARE(r.Trans2.id, -1);
        QCOMPARE(r.wightLoadIn.L, 0.0);
        QVERIFY(r.wightLoadOut.isEmpty());
        // Kept: the scheme code, the line's voltage class, the run state.
        QCOMPARE(r.NameScheme, QStringLiteral("cF_F10"));
        QCOMPARE(r.lineVoltage, QStringLiteral("110"));
        QCOMPARE(r.lineVoltageId, 4);
        QCOMPARE(r.Xud, 0.42);
        QCOMPARE(w.calcKind, QStringLiteral("AC"));
        QCOMPARE(w.reportAction, QStringLiteral("open"));
        // Pages emptied, the rectifier box unticked, page 3 still shown.
        QVERIFY(w.newTask->listSubline.isEmpty());
        QVERIFY(!w.schemeSlipTabPage->GetChecked(QStringLiteral("UPGCheckBox")));
        QCOMPARE(w.currentPage, 3);
        QVERIFY(w.settingsTabPage->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void menuEntriesOpenTheirFormsAndLog_data()
    {
        // An empty form name means that no window beside the main one opens, and an empty level
        // means that the main window writes no row. Plain literals are read as UTF-8 when they go
        // into a QString column, so the Russian texts need no wrapping.
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        const QString info = QStringLiteral("INFO"), debug = QStringLiteral("DEBUG");
        QTest::newRow("action_27") << "action_27" << "CExportFromKalimar3" << info << "Открытие формы: Экспорт из БД MS SQL ПК Калимар 3";
        // This entry writes its log row but opens no form.
        QTest::newRow("action_MS_SQL_CE_3") << "action_MS_SQL_CE_3" << "" << info << "Открытие формы: Экспорт из БД MS SQL CE ПК Калимар 3";
        QTest::newRow("action_28") << "action_28" << "CExportFromDb" << info << "Открытие формы: Экспорт из БД ПК Калимар 4";
        QTest::newRow("action_23") << "action_23" << "CimportCfg" << info << "Открытие формы: Импорт из архива старого формата";
        QTest::newRow("action_24") << "action_24" << "CImportFromDb" << info << "Открытие формы: Импорт из архива расчетов";
        QTest::newRow("action_26") << "action_26" << "CImportFromK3" << info << "Открытие формы: Импорт из архива ПК Калимар 3";
        QTest::newRow("action_5") << "action_5" << "CarchiveTaskForm" << info << "Открытие формы: Архив задач";
        // Tool buttons that repeat a menu entry expect the same form and the same row as that
        // entry.
        QTest::newRow("toolButton") << "toolButton" << "CarchiveTaskForm" << info << "Открытие формы: Архив задач";
        QTest::newRow("toolButton_2") << "toolButton_2" << "CsubstationLineForm" << info << "Открытие формы: Подстанции и линии";
        QTest::newRow("action_6") << "action_6" << "CclassUVlForm" << debug << "Открытие формы: Классы напряжений";
        // No row from the main window is expected for this catalogue, nor for action_9 and
        // action_11.
        QTest::newRow("action_7") << "action_7" << "CclassWireForm" << "" << "";
        QTest::newRow("action_8") << "action_8" << "CmarkWiresForm" << debug << "Открытие формы: Марка провода";
        QTest::newRow("action_9") << "action_9" << "CbetaForm" << "" << "";
        QTest::newRow("action_10") << "action_10" << "CtypeWireForm" << debug << "Открытие формы: Тип провода";
        QTest::newRow("action_11") << "action_11" << "CtypeTrosForm" << "" << "";
        QTest::newRow("action_2") << "action_2" << "CTypeTransformator" << debug << "Открытие формы: Типы трансформаторов";
        QTest::newRow("action_25") << "action_25" << "CTypeOpory" << debug << "Открытие формы: Типы опор";
        QTest::newRow("action_12") << "action_12" << "CwindSpeedForm" << debug << "Открытие формы: Скорость ветра";
        QTest::newRow("action_13") << "action_13" << "CfusionSchemeForm" << debug << "Открытие формы: Схемы плавки";
        QTest::newRow("action_14") << "action_14" << "CnormDoc" << info << "Открытие формы: Нормативные документы";
        QTest::newRow("action_15") << "action_15" << "CconfigurationForm" << info << "Главная форма: Открытие окна конфигурации БД";
        QTest::newRow("toolButton_4") << "toolButton_4" << "CconfigurationForm" << info << "Главная форма: Открытие окна конфигурации БД";
        QTest::newRow("action_16") << "action_16" << "CrangesForm" << info << "Главная форма: Открытие окна диапазоны";
        QTest::newRow("toolButton_5") << "toolButton_5" << "CrangesForm" << info << "Главная форма: Открытие окна диапазоны";
        QTest::newRow("action_17") << "action_17" << "CAdministrationUsers" << info << "Открытие формы: Пользователи";
        QTest::newRow("action_18") << "action_18" << "CAdministrationRoles" << info << "Открытие формы: Роли";
        QTest::newRow("action_19") << "action_19" << "CLogsFile" << info << "Открытие формы: Журнал";
        QTest::newRow("action_22") << "action_22" << "CaboutForm" << info << "Главная форма: Открытие окна о программы";
    }

    void menuEntriesOpenTheirFormsAndLog()
    {
        QFETCH(QString, sender);
        QFETCH(QString, form);
        QFETCH(QString, level);
        QFETCH(QString, message);
        // The forms read their own tables when shown.
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // The imports are offered to a user who may add to the network.
        User.IsCalcCreate = 1;
        // Logging is turned on and the table emptied only after login, so the rows found later
        // come from the entry under test.
        w.configuration->log = true;
        db.exec(QStringLiteral("DELETE FROM Log"));

        // The sender is looked up as a menu action first; a name that is not an action must be a
        // tool button, and child() fails the test if it is neither.
        if (auto *a = w.findChild<QAction *>(sender))
            a->trigger();
        else
            child<QToolButton>(w, sender.toLatin1().constData())->click();

        // The comparison is with the complete list of visible windows, so an extra form opened
        // along the way is caught as well.
        QStringList expected = {QStringLiteral("MainWindow")};
        if (!form.isEmpty())
            expected << form;
        expected.sort();
        QCOMPARE(visibleTopLevels(), expected);
        QList<LogRow> rows;
        // The opened form may log under its own name; only rows of the main window are counted.
        for (const LogRow &r : logRows())
            if (r.logger == QLatin1String("Kalimar.MainWindow"))
                rows << r;
        if (level.isEmpty()) {
            QVERIFY(rows.isEmpty());
        } else {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].level, level);
            QCOMPARE(rows[0].message, message);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    void nothingIsLoggedWhileTheSettingIsOff()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // The log setting is left as the program starts with it. The entries would write INFO and
        // DEBUG rows if it were on, and so would the close that follows.
        for (const char *name : {"action_5", "action_6", "action_14", "action_22", "action_20"})
            w.findChild<QAction *>(QLatin1String(name))->trigger();
        w.close();
        // The recorded boxes are not checked here, because no manual was placed and action_20
        // therefore raises a warning.
        QVERIFY(logRows().isEmpty());
    }

    void manualOpensAsALocalFile()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        w.configuration->log = true;
        db.exec(QStringLiteral("DELETE FROM Log"));
        // The file must exist before the entry is used, since its absence is reported without
        // asking the desktop.
        QVERIFY(!placeManual().isEmpty());
        w.findChild<QAction *>(QStringLiteral("action_20"))->trigger();
        child<QToolButton>(w, "toolButton_6")->click();
        const QUrl manual = QUrl::fromLocalFile(QDir::currentPath()
                                                + QStringLiteral("/doc/Руководство_пользователя_Калимар_4_0.pdf"));
        // One from the menu entry and one from the tool button, and both the same address.
        QCOMPARE(ui.urls, (QList<QUrl>{manual, manual}));
        QVERIFY(manual.toString().startsWith(QLatin1String("file:///")));
        QVERIFY(!manual.toString().startsWith(QLatin1String("file:////")));
        const QList<LogRow> rows = logRows();
        // Each of the two ways writes its own row.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].message, QStringLiteral("Главная форма: Открытие справки"));
        QCOMPARE(rows[0].level, QStringLiteral("INFO"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A desktop without a handler of local files: the user is told, from
    // the menu and the tool button alike.
    void manualThatCannotBeOpenedIsReported()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // The recorder now answers that the address could not be opened, while a program for PDF
        // files is still reported as present.
        ui.urlResult = false;
        const QString manual = placeManual();
        QVERIFY(!manual.isEmpty());
        const QString text = QStringLiteral("Не удалось открыть документ ") + manual;
        // Two identical expectations, one for each press below.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), text);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), text);
        w.findChild<QAction *>(QStringLiteral("action_20"))->trigger();
        child<QToolButton>(w, "toolButton_6")->click();
        // Both presses did hand the manual over; the warning follows the refusal and does not
        // replace the attempt.
        QCOMPARE(ui.urls.size(), 2);
        KALIMAR_VERIFY_UI(ui);
        // An empty result is the pass; otherwise the returned text becomes the failure message.
        const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), text, manual,
                                                   {QStringLiteral("03-mainwindow.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A desktop without a PDF viewer: the warning names the manual, nothing
    // is handed over.
    void manualWithoutViewerIsReported()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // With no handler named, the program learns of the absent viewer before it tries to open
        // anything.
        ui.handler.clear();
        const QString manual = placeManual();
        QVERIFY(!manual.isEmpty());
        const QString text = QStringLiteral("Не найдена программа для открытия файла ") + manual;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), text);
        child<QToolButton>(w, "toolButton_6")->click();
        // Asked exactly once for the single press, and by the MIME type of the document.
        QCOMPARE(ui.handlerQueries, QStringList({QStringLiteral("application/pdf")}));
        QVERIFY(ui.urls.isEmpty());
        KALIMAR_VERIFY_UI(ui);
        const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), text, manual,
                                                   {QStringLiteral("03-mainwindow.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // The manual gone from the working folder (deleted, or a copy of the
    // folder without "doc"): the warning names the missing file, once per
    // press, from the menu and the tool button alike; the desktop is asked
    // nothing, so no missing viewer is blamed and no viewer fails in silence.
    void missingManualIsNamed()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        // Only the path is computed; the file is deliberately not placed.
        const QString manual = manualPath();
        const QString text = QStringLiteral("Не удалось открыть файл %1: Нет такого файла или папки").arg(manual);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), text);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), text);
        w.findChild<QAction *>(QStringLiteral("action_20"))->trigger();
        QVERIFY(QDir().mkpath(QDir::currentPath() + QStringLiteral("/doc"))); // the folder without the file
        child<QToolButton>(w, "toolButton_6")->click();
        KALIMAR_VERIFY_UI(ui);
        // The check for the file comes before the question about a viewer, so neither list may
        // have an entry after two presses.
        QVERIFY(ui.handlerQueries.isEmpty());
        QVERIFY(ui.urls.isEmpty());
        const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), text, manual,
                                                   {QStringLiteral("03-mainwindow.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // "Справка" opens the manual that the build laid out, at the place in the
    // working folder where the run command puts it.
    void manualIsTheBuiltOne()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        QProcess place;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The script learns from the environment where the build lies; the rest of the environment
        // is passed on, so bash finds its tools.
        env.insert(QStringLiteral("KALIMAR_BUILD"), QStringLiteral(KALIMAR_BUILD_DIR));
        place.setProcessEnvironment(env);
        // With "-c" the first argument after the command becomes $0 and the next $1. The script is
        // therefore sourced by way of $0, and its function gets the working folder as $1.
        place.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral(". \"$0\" && work_folder_manual \"$1\""),
                                             QStringLiteral(KALIMAR_ROOT_DIR "/scripts/common.sh"), dir.path()});
        // Waits at most 30 seconds; a script that hangs fails here, and one that ends with an
        // error fails below with its own error output.
        QVERIFY(place.waitForFinished(30000));
        QVERIFY2(place.exitCode() == 0, place.readAllStandardError().constData());

        CRecordingUi ui;
        MainWindow w;
        // No rights at all: the manual is open to any user who has logged in.
        logIn(w, 0, 0, 0);
        child<QToolButton>(w, "toolButton_6")->click();
        QCOMPARE(ui.urls.size(), 1);
        // Turned back into a path, so that it can be compared with the folder and opened as a
        // file.
        const QString opened = ui.urls[0].toLocalFile();
        QCOMPARE(opened, dir.path() + QStringLiteral("/doc/Руководство_пользователя_Калимар_4_0.pdf"));
        QFile shown(opened), built(QStringLiteral(KALIMAR_BUILD_DIR "/doc/Руководство_пользователя_Калимар_4_0.pdf"));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QVERIFY(built.open(QIODevice::ReadOnly));
        // Read once and kept, since two checks need the bytes and a second readAll() would start
        // at the end of the file.
        const QByteArray bytes = shown.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes == built.readAll());
        KALIMAR_VERIFY_UI(ui);
    }

    void pressOnTheNetworkTitleOpensTheTree()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 0, 0, 0);
        w.configuration->log = true;
        QMenuBar *bar = w.menuBar();
        // This menu has no entries, so its title acts like a button, and the geometry of its
        // action tells where to press.
        QAction *title = w.findChild<QMenu *>(QStringLiteral("menu_substation"))->menuAction();
        QTest::mouseMove(bar, bar->actionGeometry(title).center());
        // Only pressed, not yet released: the form has to be visible already at the next line.
        QTest::mousePress(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QVERIFY(w.substationLineForm->isVisible());
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        // The popup may close a little later, so the check is repeated for a while instead of
        // being made once.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QList<LogRow> rows;
        for (const LogRow &r : logRows())
            if (r.logger == QLatin1String("Kalimar.MainWindow"))
                rows << r;
        // Moving over the title, pressing and releasing together open the form once and log it
        // once.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].message, QStringLiteral("Открытие формы: Подстанции и линии"));

        // A press on another title opens its menu only.
        w.substationLineForm->hide();
        QAction *file = w.findChild<QMenu *>(QStringLiteral("menu_file"))->menuAction();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QVERIFY(!w.substationLineForm->isVisible());
        // The click leaves the file menu open; it is closed so that the popup does not catch the
        // events that follow.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        KALIMAR_VERIFY_UI(ui);
    }

    void closingWithoutSegments_data()
    {
        // Without segments the three settings must behave alike: nothing is saved and nothing is
        // asked.
        QTest::addColumn<int>("saveOnExit");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }

    void closingWithoutSegments()
    {
        QFETCH(int, saveOnExit);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        w.configuration->saveOnExit = saveOnExit;
        w.configuration->log = true;
        // Stands for unfinished input kept by an earlier session; with nothing to keep now,
        // closing has to remove it, or it would be offered again.
        QFile stale(dir.file(QStringLiteral("temporary.xml")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("<NewDataSet/>");
        stale.close();

        // close() returns true only if the window accepted the event.
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("temporary.xml"))));

        // The sections in their order: element, how many, children.
        const struct
        {
            const char *tag;
            int count;
            const char *children;
        } sections[] = {{"sublineTableWidget", 12, "pos,pos_new,size"},
                        {"typeTrosForm_TableWidget", 5, "pos,size"},
                        {"typeTrosForm_Form", 1, "width,height"},
                        {"archiveTaskForm_TableWidget1", 7, "pos,size"},
                        {"archiveTaskForm_Form", 1, "width,height"},
                        {"typeWireForm_TableWidget", 12, "pos,size"},
                        {"typeWireForm_Form", 1, "width,height"}};
        QStringList expected = {QStringLiteral("NewDataSet")};
        // Both lists have 40 entries but differ in the first: here it is the XML declaration, in
        // the other it is the root's tag.
        QStringList shapes = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")};
        for (const auto &section : sections) {
            for (int i = 0; i < section.count; ++i) {
                expected << QString::fromLatin1(section.tag);
                shapes << QStringLiteral("%1(%2)").arg(QLatin1String(section.tag), QLatin1String(section.children));
            }
        }
        QCOMPARE(expected.size(), 1 + 39);
        QCOMPARE(childNames(dir.file(QStringLiteral("gui.ini"))), expected);
        QCOMPARE(elementShapes(dir.file(QStringLiteral("gui.ini"))), shapes);

        const QList<LogRow> rows = logRows();
        QVERIFY(!rows.isEmpty());
        // The exit row is the very last one, so nothing is logged by the main window or the forms
        // after it.
        QCOMPARE(rows.last().level, QStringLiteral("DEBUG"));
        QCOMPARE(rows.last().logger, QStringLiteral("Kalimar.MainWindow"));
        QCOMPARE(rows.last().message, QStringLiteral("Выход из приложения"));
        KALIMAR_VERIFY_UI(ui);
    }

    void closingWithSegmentsFollowsTheSetting_data()
    {
        QTest::addColumn<int>("saveOnExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        // 0 saves without asking and 2 asks; 1 and 5 both discard, so a value outside the known
        // ones counts as discarding. The answer column has no effect in rows where nothing is
        // asked.
        QTest::newRow("0 saves") << 0 << 0 << false << true;
        QTest::newRow("1 discards") << 1 << 0 << false << false;
        QTest::newRow("5 discards") << 5 << 0 << false << false;
        QTest::newRow("2 yes") << 2 << int(QMessageBox::Yes) << true << true;
        QTest::newRow("2 no") << 2 << int(QMessageBox::No) << true << false;
        // Closing the box without a button counts as No.
        QTest::newRow("2 box closed") << 2 << int(QMessageBox::NoButton) << true << false;
    }

    void closingWithSegmentsFollowsTheSetting()
    {
        QFETCH(int, saveOnExit);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        ButtonNotingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        w.configuration->saveOnExit = saveOnExit;
        // This one segment is what makes the setting matter.
        w.newTask->listSubline << oneSegment();
        // What the save writes is checked with the file's own tests; here a
        // file from before stands for it.
        QFile earlier(dir.file(QStringLiteral("temporary.xml")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("<NewDataSet/>");
        earlier.close();
        // In the rows that are not asked no box is expected, and the shapes checked later must be
        // empty.
        if (asked)
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Сохранить данные?"), kSaveQuestion,
                         QMessageBox::StandardButton(answer));

        QVERIFY(w.close());
        // The file existed before the close, so "not kept" shows that it was removed, not merely
        // left unwritten.
        QCOMPARE(QFile::exists(dir.file(QStringLiteral("temporary.xml"))), kept);
        // The layouts are written whatever happens to the input.
        QVERIFY(QFile::exists(dir.file(QStringLiteral("gui.ini"))));
        // The question belongs to the main window and offers Yes and No
        // without a default.
        QCOMPARE(ui.shapes.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(ui.shapes[0].parent, static_cast<QWidget *>(&w));
            QCOMPARE(ui.shapes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
            // With no default button, pressing Enter is not wired to either choice by the program.
            QCOMPARE(ui.shapes[0].defaultButton, QMessageBox::NoButton);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // The layouts cannot be written: told once with the reason, and the
    // program closes all the same.
    void unwritableLayoutFileIsTold()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        // The warning's full text depends on the system's reason, so the box is let through and
        // examined afterwards.
        ui.setLenient(QMessageBox::Ok);
        // A folder of that name blocks the file, which cannot then be opened for writing. It is
        // there before the window is built, so the single box counted below also shows that
        // start-up raised none about it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gui.ini")));
        MainWindow w;
        logIn(w, 1, 1, 1);
        QVERIFY(w.close());
        QVERIFY(QFileInfo(dir.file(QStringLiteral("gui.ini"))).isDir());
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("warning"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Внимание"));
        const QString told = QStringLiteral("Не удалось сохранить расположение таблиц и окон: %1: ")
                                 .arg(dir.file(QStringLiteral("gui.ini")));
        // The text has to go on after the last colon, where the reason stands.
        QVERIFY2(ui.boxes()[0].text.startsWith(told) && ui.boxes()[0].text.size() > told.size(),
                 qPrintable(ui.boxes()[0].text));
    }

    // The unfinished input the user keeps cannot be saved (the working
    // folder full or read-only): he is told why, the window stays open and
    // the file of an earlier close stays as it was. The next close asks
    // whatever the setting; without saving the window closes (the layouts'
    // failure told once), and only a folder that nothing can be removed
    // from keeps the older file.
    void exitSaveThatFailsKeepsTheWindowOpen_data()
    {
        // True limits the size of files, false makes the folder read-only. Both are combined with
        // the settings that lead to a save: 0 does it directly, 2 after a Yes.
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("saveOnExit");
        QTest::newRow("full, saved without asking") << true << 0;
        QTest::newRow("full, asked") << true << 2;
        QTest::newRow("read-only, saved without asking") << false << 0;
        QTest::newRow("read-only, asked") << false << 2;
    }
    void exitSaveThatFailsKeepsTheWindowOpen()
    {
        QFETCH(bool, full);
        QFETCH(int, saveOnExit);
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        logIn(w, 1, 1, 1);
        w.configuration->saveOnExit = saveOnExit;
        w.newTask->listSubline << oneSegment();
        const QString temporary = dir.file(QStringLiteral("temporary.xml"));
        // Valid content that the test can recognise: it must come through the failed save byte for
        // byte, so a half-written file in its place would be noticed.
        const QByteArray older = "<NewDataSet><Data><SelectedLineId>4</SelectedLineId></Data></NewDataSet>";
        QFile earlier(temporary);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(older);
        earlier.close();
        // True only if something follows the prefix, that is, if the reason is really given.
        const auto toldWith = [](const CRecordingUi::Call &box, const QString &kind, const QString &title,
                                 const QString &prefix) {
            return box.kind == kind && box.title == title && box.text.startsWith(prefix)
                   && box.text.size() > prefix.size();
        };
        {
            // Just one of the two is filled. They hold the restriction for the length of this
            // block and are created after the older file has been written; leaving the block ends
            // it, so the folder can be cleaned up later.
            std::unique_ptr<FileSizeLimit> limit;
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (full)
                limit = std::make_unique<FileSizeLimit>(64);
            else
                readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
            if (saveOnExit == 2)
                ui.expectBox(QStringLiteral("question"), QStringLiteral("Сохранить данные?"), kSaveQuestion,
                             QMessageBox::Yes);
            // The error box cannot be announced word for word, as its end is the system's reason;
            // it is allowed here and checked by its beginning.
            ui.setLenient(QMessageBox::Ok);
            QVERIFY(!w.close());
            QVERIFY(w.isVisible());
            QVERIFY2(ui.clean(), qPrintable(ui.report()));
            // With setting 2 the question comes first and the error second; with 0 there is only
            // the error. The error is the last box in both cases.
            QCOMPARE(ui.boxes().size(), saveOnExit == 2 ? 2 : 1);
            QVERIFY2(toldWith(ui.boxes().last(), QStringLiteral("critical"), QStringLiteral("Ошибка"),
                              QStringLiteral("Не удалось сохранить данные: %1: ").arg(temporary)),
                     qPrintable(ui.boxes().last().text));
            QFile kept(temporary);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), older);

            // Forgets the boxes of the first attempt, so the count below belongs to the second one
            // alone.
            ui.reset();
            // Expected with setting 0 too: after a failed save the window asks before it drops the
            // input, although the setting says to save silently.
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Сохранить данные?"), kSaveQuestion,
                         QMessageBox::No);
            QVERIFY(w.close());
            QVERIFY2(ui.clean(), qPrintable(ui.report()));
            // The question and then the warning about the layouts, which the same restriction
            // keeps from being written.
            QCOMPARE(ui.boxes().size(), 2);
            QVERIFY2(toldWith(ui.boxes().last(), QStringLiteral("warning"), QStringLiteral("Внимание"),
                              QStringLiteral("Не удалось сохранить расположение таблиц и окон: %1: ")
                                  .arg(dir.file(QStringLiteral("gui.ini")))),
                     qPrintable(ui.boxes().last().text));
        }
        // A size limit does not hinder removing a file, so the discarded input is gone. In the
        // read-only folder the removal fails too, and the older file remains.
        QCOMPARE(QFile::exists(temporary), !full);
    }

    void layoutsSurviveARestart()
    {
        TestDb::Scope db(QStringLiteral("log.sql"));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        {
            // The first window lives in its own block, so it is closed and destroyed before the
            // second one reads the file.
            MainWindow w;
            logIn(w, 1, 1, 1);
            auto *segments = w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
            // Differs from this column's default of 100, so finding 133 later cannot come from the
            // defaults. Widths belong to the logical column and are not affected by the move
            // below.
            segments->setColumnWidth(3, 133);
            // Column 5 dragged to the third place.
            segments->horizontalHeader()->moveSection(5, 2);
            w.typeWireForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->setColumnWidth(2, 222);
            w.typeWireForm->resize(780, 400); // within the test screen of 800 × 600
            w.typeTrosForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->setColumnWidth(3, 99);
            w.typeTrosForm->resize(650, 500);
            w.archiveTaskForm->findChild<QTableView *>(QStringLiteral("tableWidget1"))->setColumnWidth(3, 150);
            w.archiveTaskForm->resize(800, 450);
            // Closing is what writes the layouts; without it there would be no file to read.
            QVERIFY(w.close());
        }
        QFile file(dir.file(QStringLiteral("gui.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&file));
        // The elements are in logical column order, so index 5 is the moved column: its "pos" is
        // still 5, while "pos_new" holds its place on screen, 2.
        const QDomElement moved = doc.elementsByTagName(QStringLiteral("sublineTableWidget")).at(5).toElement();
        QCOMPARE(moved.firstChildElement(QStringLiteral("pos")).text(), QStringLiteral("5"));
        QCOMPARE(moved.firstChildElement(QStringLiteral("pos_new")).text(), QStringLiteral("2"));

        // No login here: the constructor alone has to restore the layouts.
        MainWindow again;
        auto *segments = again.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        QCOMPARE(segments->columnWidth(3), 133);
        // Asked by logical index: column 5 stands at place 2, so columns 2, 3 and 4 have each
        // moved one place to the right.
        QCOMPARE(segments->horizontalHeader()->visualIndex(5), 2);
        QCOMPARE(again.typeWireForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->columnWidth(2), 222);
        QCOMPARE(again.typeWireForm->size(), QSize(780, 400));
        QCOMPARE(again.typeTrosForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->columnWidth(3), 99);
        QCOMPARE(again.typeTrosForm->size(), QSize(650, 500));
        QCOMPARE(again.archiveTaskForm->findChild<QTableView *>(QStringLiteral("tableWidget1"))->columnWidth(3), 150);
        QCOMPARE(again.archiveTaskForm->size(), QSize(800, 450));
        KALIMAR_VERIFY_UI(ui);
    }

    void archiveCommentClickOpensTheEditor()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        // A user who may change calculations.
        User.IsCalcEdit = 1;
        MainWindow w;
        // Two rows, an empty one and a task with the id 42. The comment has quotes, a semicolon
        // and Cyrillic letters, so any change on its way to the editor would show.
        ArchiveWindow::list(w, {{QString(), QString()},
                                {QStringLiteral("42"), QStringLiteral("после \"ремонта\"; 2-я очередь")}});

        // Column 2 is not the comment, so the click opens nothing and commentRow keeps its -1 for
        // "no row".
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 2);
        QVERIFY(!w.editCommentDBForm->isVisible());
        QCOMPARE(w.archiveTaskForm->commentRow, -1);

        // Column 3 holds the comment. The click remembers the row and passes the task's id and
        // present text to the editor.
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 3);
        QVERIFY(w.editCommentDBForm->isVisible());
        QCOMPARE(w.archiveTaskForm->commentRow, 1);
        QCOMPARE(w.editCommentDBForm->taskId, QStringLiteral("42"));
        QCOMPARE(w.editCommentDBForm->commentText, QStringLiteral("после \"ремонта\"; 2-я очередь"));

        // Writes into the comment cell of the given row; the id in column 7 must stay, as the row
        // is tied to its task by it.
        w.archiveTaskForm->UpdateComment(1, QStringLiteral("новый"));
        QCOMPARE(ArchiveWindow::text(w, 1, 3), QStringLiteral("новый"));
        QCOMPARE(ArchiveWindow::text(w, 1, 7), QStringLiteral("42"));
        KALIMAR_VERIFY_UI(ui);
    }

    void menuTreeAndButtonsAreTheProgramsOwn()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(w.size(), QSize(928, 548));
        QCOMPARE(w.iconSize(), QSize(32, 32));
        QCOMPARE(w.styleSheet(), QStringLiteral("font-size: 15px;"));
        // The requested family; the drawn one is a substitute, as the test of the tool button font
        // shows.
        QCOMPARE(w.font().family(), QStringLiteral("Microsoft Sans Serif"));
        QVERIFY(w.statusBar()->currentMessage().isEmpty());

        // Each menu as "object name|title", then its entries: "object name|text",
        // a submenu as its menu, a separator as "-".
        const auto entries = [](const QList<QAction *> &actions) {
            QStringList out;
            for (QAction *a : actions) {
                // Checked first, because a separator has neither a text nor a menu worth naming.
                if (a->isSeparator())
                    out << QStringLiteral("-");
                else if (a->menu())
                    out << a->menu()->objectName() + QLatin1Char('|') + a->menu()->title();
                else
                    out << a->objectName() + QLatin1Char('|') + a->text();
                // An extra entry follows a disabled one, so the lists below, which have none, also
                // prove that the actions are enabled.
                if (!a->isEnabled())
                    out << QStringLiteral("(disabled)");
            }
            return out;
        };
        QCOMPARE(entries(w.menuBar()->actions()),
                 QStringList({"menu_file|Файл", "menu_2|Плавка", "menu_substation|Подстанции и линии электропередачи",
                              "menu_handbook|Справочники", "menu_config|Настройки", "menu_admin|Администрирование",
                              "menu_7|Помощь"}));
        // An unknown menu gives a marker instead of a null access, so the comparison names the
        // problem.
        const auto menu = [&w, &entries](const char *name) {
            auto *m = w.findChild<QMenu *>(QLatin1String(name));
            return m ? entries(m->actions()) : QStringList{QStringLiteral("(missing)")};
        };
        QCOMPARE(menu("menu_file"), QStringList({"menu|Экспорт", "menu_3|Импорт", "action_3|Выход"}));
        // The space at the end of the first entry belongs to its text and is compared as well.
        QCOMPARE(menu("menu"), QStringList({"action_27|Из БД MS SQL ПК Калимар 3 ",
                                            "action_MS_SQL_CE_3|Из БД MS SQL CE ПК Калимар 3",
                                            "action_28|Из БД ПК Калимар 4"}));
        QCOMPARE(menu("menu_3"), QStringList({"action_23|Из архива старого формата", "action_24|Из архива ПК Калимар 4",
                                              "action_26|Из архива ПК Калимар 3"}));
        QCOMPARE(menu("menu_2"), QStringList({"action_4|Новый расчет", "action_5|Архив расчетов"}));
        // Empty on purpose of its use: a press on the title opens the network tree directly.
        QCOMPARE(menu("menu_substation"), QStringList());
        QCOMPARE(menu("menu_handbook"),
                 QStringList({"action_6|Классы напряжений ВЛ", "action_7|Классы проводов", "action_8|Марки проводов",
                              "action_9|Температурные коэффициенты", "action_10|Типы проводов", "action_11|Типы тросов",
                              "action_2|Типы трансформаторов", "action_25|Типы опор", "action_12|Скорости ветра", "-",
                              "action_13|Схемы плавки", "action_14|Нормативно-справочная информация"}));
        QCOMPARE(menu("menu_config"), QStringList({"action_15|Общие", "action_16|Диапазоны"}));
        QCOMPARE(menu("menu_admin"), QStringList({"action_17|Пользователи", "action_18|Роли", "action_19|Журнал"}));
        QCOMPARE(menu("menu_7"), QStringList({"action_20|Справка", "action_22|О программе"}));

        // The row of tool buttons, then a spacer.
        const struct
        {
            // In the order on screen, which is not that of the numbers: "toolButton_8" comes
            // first. Line breaks and the blanks before them are part of the texts.
            const char *name, *text, *icon;
        } tools[] = {{"toolButton_8", "Новый\nрасчет", ":/libreoffice.png"},
                     {"toolButton", "Архив \nрасчетов", ":/upload.png"},
                     {"toolButton_2", "Подстанции\nи линии", ":/tree.png"},
                     {"toolButton_3", "Расчет", ":/lightning.png"},
                     {"toolButton_4", "Настройки", ":/wrench.png"},
                     {"toolButton_5", "Диапазоны", ":/settings.png"},
                     {"toolButton_6", "Справка", ":/support.png"}};
        auto *row = w.findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
        QVERIFY(row);
        QCOMPARE(row->spacing(), 0);
        // Seven buttons and the spacer that keeps them to the left.
        QCOMPARE(row->count(), 8);
        for (int i = 0; i < 7; ++i) {
            auto *b = qobject_cast<QToolButton *>(row->itemAt(i)->widget());
            QVERIFY(b);
            QCOMPARE(b->objectName(), QString::fromLatin1(tools[i].name));
            QCOMPARE(b->text(), QString::fromUtf8(tools[i].text));
            QCOMPARE(b->minimumSize(), QSize(80, 62));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(b->autoRaise());
            // Icons cannot be compared directly, so both are drawn at 32 × 32, the window's icon
            // size, and their images compared.
            QCOMPARE(b->icon().pixmap(QSize(32, 32)).toImage(),
                     QIcon(QString::fromLatin1(tools[i].icon)).pixmap(QSize(32, 32)).toImage());
        }
        QVERIFY(row->itemAt(7)->spacerItem());

        // The column of page buttons, then a spacer; the pages beside it.
        const struct
        {
            const char *name, *text;
        } pages[] = {{"pushButton", "Выбор\nпараметров\nлинии"},
                     {"pushButton_2", "Схема плавки"},
                     {"pushButton_5", "Параметры"},
                     {"pushButton_6", "Расчет \nтемпературы \nпровода"}};
        auto *column = w.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_2"));
        QVERIFY(column);
        // Four buttons and the spacer below them.
        QCOMPARE(column->count(), 5);
        for (int i = 0; i < 4; ++i) {
            auto *b = qobject_cast<QPushButton *>(column->itemAt(i)->widget());
            QVERIFY(b);
            QCOMPARE(b->objectName(), QString::fromLatin1(pages[i].name));
            QCOMPARE(b->text(), QString::fromUtf8(pages[i].text));
            QCOMPARE(b->minimumSize(), QSize(120, 60));
            // Equal minimum and maximum fix the buttons at 120 × 60, so the column does not change
            // with the texts.
            QCOMPARE(b->maximumSize(), QSize(120, 60));
            QVERIFY(!b->isDefault());
        }
        QVERIFY(column->itemAt(4)->spacerItem());
        auto *area = w.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_3"));
        QVERIFY(area);
        QCOMPARE(area->count(), 4);
        // The order in the layout is not that of the page numbers: the series page, number 4,
        // comes before the settings page, number 3. Only one is visible at a time, so this does
        // not show on screen.
        QCOMPARE(area->itemAt(0)->widget(), static_cast<QWidget *>(w.newTask));
        QCOMPARE(area->itemAt(1)->widget(), static_cast<QWidget *>(w.schemeSlipTabPage));
        QCOMPARE(area->itemAt(2)->widget(), static_cast<QWidget *>(w.seriesTabPage));
        QCOMPARE(area->itemAt(3)->widget(), static_cast<QWidget *>(w.settingsTabPage));
        KALIMAR_VERIFY_UI(ui);
    }

    void windowsAreBuiltInTheirOrderWithTheirTitles()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        QCOMPARE(w.configuration->windowTitle(), QStringLiteral("Авторизация"));
        // A parent lists its children in the order they were given to it, so
        // the main window's own windows come in the order they were built
        // (the pages have moved into the central widget; the schema builder
        // has no window).
        QStringList built;
        // Only direct children are visited. isWindow() leaves out widgets embedded in the main
        // window, such as the menu bar and the central widget.
        for (QObject *o : w.children()) {
            auto *form = qobject_cast<QWidget *>(o);
            if (form && form->isWindow())
                built << QString::fromLatin1(form->metaObject()->className()) + QLatin1Char('|') + form->windowTitle();
        }
        // The list has 39 windows, which with the four pages makes the 43 forms counted in the
        // constructor's test. Class name, title and position must all match, including the blank
        // at the end of "Исходные данные ". A new window has to be entered here at the place where
        // it is built.
        QCOMPARE(built, QStringList({"CclassUVlForm|Классы напряжения ВЛ",
                                     "CclassWireForm|Классы проводов",
                                     "CmarkWiresForm|Марки проводов",
                                     "CbetaForm|Температурные коэффициенты",
                                     "CtypeWireForm|Типы проводов",
                                     "CtypeTrosForm|Типы тросов",
                                     "CwindSpeedForm|Скорости ветра",
                                     "CfusionSchemeForm|Схемы плавки",
                                     "CnormDoc|Справочные и нормативные документы",
                                     "CTypeTransformator|Типы трансформаторов",
                                     "CTypeOpory|Типы опор",
                                     "CsubstationLineForm|Подстанции и линии электропередачи",
                                     "CaddStationForm|Добавить эл.сеть",
                                     "CaddSubstationForm|Добавить подстанцию",
                                     "CaddLineForm|Добавить линию",
                                     "CaddSublineForm|Добавить новый участок",
                                     "CconfigurationForm|Общие",
                                     "CrangesForm|Диапазоны",
                                     "CAdministrationUsers|Пользователи",
                                     "CAdministrationRoles|Роли",
                                     "CLogsFile|Журнал",
                                     "CResultForm|Результат",
                                     "CxydForm|Расчет Xуд",
                                     "CeditLineOnMainForm|Редактирование параметров плавки линии",
                                     "CAngleForm|Направление ветра",
                                     "CSourceData|Исходные данные ",
                                     "CarchiveTaskForm|Архив расчетов",
                                     "CEditCommentDBForm|Редактировать комментарий",
                                     "CExportFromDb|Экспорт",
                                     "CExportFromKalimar3|Экспорт БД MS SQL из ПК Калимар 3",
                                     "CImportFromDb|Импорт",
                                     "CimportCfg|Импорт конфигурационного файла",
                                     "CImportFromK3|Импорт БД из ПК Калимар 3",
                                     "CaboutForm|О программе",
                                     "CCheckComboSPG|Комбинированная плавка",
                                     "CCheckAutoSPG|Автоматический выбор схемы плавки",
                                     "CCalcParamSys|Параметры системы",
                                     "CLoadArchiveTask_AddData|Загрузка расчета",
                                     "CEdit_Bg|Толщина стенки гололеда"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void withoutLayoutFileTheFormsKeepTheirDefaults()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        auto *segments = w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        // One default width per column of the segment table, in logical order.
        const int widths[] = {50, 300, 80, 100, 80, 100, 80, 60, 100, 100, 80, 100};
        for (int c = 0; c < 12; ++c)
            QCOMPARE(segments->columnWidth(c), widths[c]);
        // The size set by the form itself; the restart test above shows a stored size taking its
        // place.
        QCOMPARE(w.typeWireForm->size(), QSize(1280, 488));
        QCOMPARE(w.typeWireForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->columnWidth(2), 135);
        KALIMAR_VERIFY_UI(ui);
    }
};

// Provides main() with the QApplication that the widgets need. The moc include after it supplies
// the meta-object code for the test class defined in this source file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
