/*
 * Checks an export window from the outside: it fills the fields, presses the buttons and compares
 * list rows, dialogs, settings file and written XML with expected values. A typical test builds a
 * Window in its own temporary folder, calls source() to make the database and point the field at
 * it, queues dialog answers in a CRecordingUi and then clicks. The export runs inside that click,
 * so answers and expected boxes have to be queued first. Expected file contents come from
 * fixtureFile() and expected list rows from tableRows(). The tests share the collected warnings
 * and Qt's process-wide list of connections, which is why so many end by checking that both are
 * empty.
 */
#include "exchange/CExportFromKalimar3.h"
#include "exchange/k3export.h"
#include "shell/startup.h"
#include "tests/support/filemode.h"
#include "tests/support/odbcstandin.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusingdevice.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/xmlreadback.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QtTest>

#include <memory>

namespace {

// Qt's warnings while an export runs: it warns about a handle still in use,
// a duplicate connection name or a column a row does not have.
QStringList warnings;
// Set by initTestCase and reinstated by cleanupTestCase. recordWarnings hands messages on through
// it, so collecting them does not swallow them.
QtMessageHandler previousHandler = nullptr;

// Debug and info messages are passed on without being collected, so a test that expects an empty
// list is not upset by ordinary logging.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        warnings << text;
    previousHandler(type, context, text);
}

// The start of list row 0. The tests append "OK" when the connection opened, or "Ошибка:" and the
// reason when it did not.
const QString kOpening = QStringLiteral("Открытие базы данных...");

// A file that cannot be opened gives "<missing>", which keeps it distinct from an empty file.
// Comparing the bytes before and after an action therefore also catches a file that was created:
// "<missing>" then no longer equals the new content.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The export of the previous generation's database: SQLite over unixODBC
// stands in for its SQL Server, reached through Qt's ODBC driver as the
// program reaches the real one. The written file is read back by Python's
// parser.
class TestExportFromK3 : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and so spans all the tests. initTestCase checks it first,
    // and a failure there makes QtTest skip the test functions.
    TempSettingsDir settingsDir;

    // The window built in a temporary working directory (with its
    // settings_k3.ini as left by settings, when given).
    struct Window
    {
        // Declared before w, so it is constructed first and destroyed last: the folder is there
        // for the whole life of the window.
        TempWorkDir dir;
        std::unique_ptr<CExportFromKalimar3> w;

        // Null and empty differ here: QByteArray() leaves the folder without a settings file,
        // while QByteArray("") creates one of zero bytes. settingsFileWhenBuilt_data has a row for
        // both.
        explicit Window(const QByteArray &settings = QByteArray())
        {
            if (!settings.isNull()) {
                // The file object ends with this block, which closes and flushes it before the
                // window is built and reads the settings.
                QFile f(dir.file(QStringLiteral("settings_k3.ini")));
                if (f.open(QIODevice::WriteOnly))
                    f.write(settings);
            }
            // Built in the body rather than in an initializer, because the settings file has to be
            // in place before the window's constructor runs.
            w = std::make_unique<CExportFromKalimar3>();
        }
        // Finds the child by its object name and gives null for an unknown one. Callers
        // dereference the result directly, so renaming a widget in the window means changing the
        // names used here.
        QLineEdit *field(const char *name) const { return w->findChild<QLineEdit *>(QLatin1String(name)); }
        QCheckBox *box() const { return w->findChild<QCheckBox *>(QStringLiteral("checkBox")); }
        QPushButton *button(const char *name) const { return w->findChild<QPushButton *>(QLatin1String(name)); }
        QListWidget *list() const { return w->findChild<QListWidget *>(QStringLiteral("listWidget")); }
        QStringList rows() const
        {
            QStringList out;
            for (int i = 0; i < list()->count(); ++i)
                out << list()->item(i)->text();
            return out;
        }
        QString settingsFile() const { return dir.file(QStringLiteral("settings_k3.ini")); }
        // The keys of settings_k3.ini as "key=value", sorted.
        QStringList settings() const
        {
            // QSettings returns a key together with its section, so host under [CONNECT] comes out
            // as "CONNECT/host=...".
            QSettings s(settingsFile(), QSettings::IniFormat);
            QStringList out;
            for (const QString &k : s.allKeys())
                out << k + QLatin1Char('=') + s.value(k).toString();
            // The sort is case-sensitive, with capitals before small letters. That is why expected
            // lists begin with "CONNECT/Port" and only then have "CONNECT/dbName" and
            // "CONNECT/host".
            out.sort();
            return out;
        }
        // A source database in its own folder, built from the fixture and
        // then changed by extra; the database field names it.
        QString source(const QStringList &extra = {}) const
        {
            // SQLite creates a database file but not the folder it lies in, so the folder has to
            // be made first.
            QDir(dir.path()).mkpath(QStringLiteral("k3"));
            const QString path = dir.file(QStringLiteral("k3/Kalimar.db"));
            // The extra statements come after the fixture's, so they can drop or alter tables
            // which the fixture has created.
            const QString error = OdbcStandIn::run(path, OdbcStandIn::fixture() + extra);
            // Only why: every caller compares the error returned with none.
            if (!error.isEmpty())
                qWarning("source not built: %s", qPrintable(error));
            // Replaces the preset or loaded database name, so a test that wants another value in
            // this field must set it after calling source().
            field("databaseNameText")->setText(path);
            return error;
        }
        QString output() const
        {
            // Makes the folder but not the file, so a file found there later was written by the
            // test or by the export.
            QDir(dir.path()).mkpath(QStringLiteral("output"));
            return dir.file(QStringLiteral("output/ExportKalimar.xmlk3"));
        }
        // "Экспорт" pressed, the save dialog answered with path.
        void exportTo(CRecordingUi &ui, const QString &path) const
        {
            // Queued before the click because click() runs the connected slot at once and returns
            // after it. An empty path stands for a cancelled dialog.
            ui.answerFile(path);
            button("pushButton")->click();
        }
    };

    // The rows of a written file, each as its element followed by
    // "child=text" lines.
    static QStringList fileRows(const QString &path)
    {
        QString err;
        const QJsonObject doc = XmlReadBack::load(path, &err);
        // An unreadable file becomes a single row holding the parser's reason. The comparison in
        // the test then fails and shows that reason instead of an empty list.
        if (doc.isEmpty())
            return {QStringLiteral("<unreadable: %1>").arg(err)};
        QStringList out;
        for (const QJsonValue &row : doc.value(QStringLiteral("rows")).toArray()) {
            QStringList lines = {row.toObject().value(QStringLiteral("element")).toString()};
            // A child is a pair of name and text kept in an array, so the order of the children is
            // part of what gets compared. A child without text becomes "name=".
            for (const QJsonValue &child : row.toObject().value(QStringLiteral("children")).toArray())
                lines << child.toArray().at(0).toString() + QLatin1Char('=') + child.toArray().at(1).toString();
            out << lines.join(QLatin1Char('\n'));
        }
        return out;
    }
    static QString row(const char *element, const QStringList &children)
    {
        // Builds the same form as fileRows(): row("STATION", {"id=1", "name=A"}) gives "STATION",
        // "id=1" and "name=A" joined by line breaks.
        return (QStringList{QLatin1String(element)} + children).join(QLatin1Char('\n'));
    }
    static QStringList tableRows(const QList<int> &counts)
    {
        // The position in this list ties a table to its entry in counts: index 3 is LINESEGMENT, 6
        // is STATION and 8 is TASK. Tests change counts by these indexes, so a table added or
        // moved here shifts them too.
        const QStringList names = {"BETA_TABLE", "CLASSWIRES", "LINE",    "LINESEGMENT", "MARKWIRES", "SCHEME",
                                   "STATION",    "SUBSTATION", "TASK",    "TROSWIRE",    "TYPEWIRES", "VOLTAGE"};
        QStringList out;
        // counts needs an entry for each of the twelve names, since at() does not allow an index
        // past the end. With the fixture's counts the first row reads "Талица 'BETA_TABLE'.
        // Сохранено записей: 3".
        for (int k = 0; k < names.size(); ++k)
            out << QStringLiteral("Талица '%1'. Сохранено записей: %2").arg(names.at(k)).arg(counts.at(k));
        return out;
    }
    // Follows the order of names in tableRows(). A change to the fixture's rows has to be made
    // here and in fixtureFile() alike, because completedExport compares the list with one and the
    // file with the other.
    static const QList<int> kFixtureCounts;

    // The whole file the fixture gives, worked out from its statements.
    static QStringList fixtureFile(const QString &station, const QStringList &substationBs)
    {
        // The order of rows counts, as the whole list is compared at once: the MARKWIRES rows are
        // expected as 5, 2, 20 and not sorted by id. Texts are expected unchanged, so "0,006"
        // keeps its comma while the length 11.67 has a point. An entry such as "description="
        // means that the element is present but has no text.
        QStringList out = {
            row("BETA_TABLE", {"id=1", "name=4;2", "val=0,006"}),
            row("BETA_TABLE", {"id=2", "name=1;2", "val=0,00403"}),
            row("BETA_TABLE", {"id=5", "name=6", "val=0,0041"}),
            row("CLASSWIRES", {"id=1", "name=Фазный провод алюминиевый"}),
            row("CLASSWIRES", {"id=2", "name=Фазный провод сталеалюминиевый"}),
            row("CLASSWIRES", {"id=4", "name=Трос"}),
            row("CLASSWIRES", {"id=6", "name=Фазный провод биметаллический"}),
            row("LINE", {"l_id=1", "name=Восточная-Западная 220 кВ", "sbs_id=1", "sbs_id_2=0", "vlt_id=5"}),
            row("LINE", {"l_id=2", "name=Новая-Восточная 400 кВ", "sbs_id=2", "sbs_id_2=1", "vlt_id=9"}),
            row("LINESEGMENT", {"l_s_id=1", "name=Восточная-Завод", "l_id=1", "length=11.67", "p_count=1", "t_w_id=1"}),
            row("LINESEGMENT", {"l_s_id=2", "name=Новая-Опора 15", "l_id=2", "length=12.5", "p_count=2", "t_w_id=30"}),
            row("LINESEGMENT",
                {"l_s_id=3", "name=Опора 15-Восточная", "l_id=2", "length=8.25", "p_count=2", "t_w_id=1"}),
            row("MARKWIRES",
                {"mk_w_id=5", "name=АС", "description=Алюминиевый провод со стальным сердечником", "c_w_id=2"}),
            row("MARKWIRES", {"mk_w_id=2", "name=С", "description=Трос стальной", "c_w_id=4"}),
            row("MARKWIRES", {"mk_w_id=20", "name=АБ", "description=", "c_w_id=6"}),
            row("SCHEME", {"scheme_id=1", "name=cF_F10", "description=Фаза-фаза 1ВУ со стороны 1ПС", "img=0",
                           "t_sc_id=1", "numPosition=3"}),
            row("SCHEME", {"scheme_id=2", "name=cVstr", "description=Встречное включение фаз", "img=0", "t_sc_id=2",
                           "numPosition="}),
        };
        // An empty station name means that no STATION row is expected at all, as for a source
        // without that table.
        if (!station.isEmpty())
            out << row("STATION", {"id=1", "name=" + station});
        // substationBs must hold two texts, for substations 1 and 2 in that order. An empty text
        // still expects the bs_id element, only without content.
        out << row("SUBSTATION", {"sbs_id=1", "name=Восточная", "bs_id=" + substationBs.at(0)})
            << row("SUBSTATION", {"sbs_id=2", "name=Новая", "bs_id=" + substationBs.at(1)})
            << row("TASK", {"task_id=1", "l_id=2", "l_segment=30:0;90;12.5;10;0.9;-5;|1:0;90;8.25;10;0.9;-5;|",
                            "scheme_id=1", "vlt_id=9", "i_pt=0", "Xsys1=1.5", "Xsys2=0", "Rsys1=0.25", "Rsys2=0",
                            "Rzaz1=0", "Rzaz2=0", "Rzem=0", "Upg1=0", "Upg2=0", "Xyd=30-0.42;1-0.4;",
                            "culc_rezalt=notsave", "data_calc=2019-01-05T13:00:00.000", "user_who_calc=Петров",
                            "Xpeak1=", "Xpeak2=", "currentFusion=850.5", "createComment=из К3"})
            << row("TASK", {"task_id=2", "l_id=1", "l_segment=1:2;45;11.67;5;0.9;-2;|", "scheme_id=1", "vlt_id=5",
                            "i_pt=0.1", "Xsys1=2", "Xsys2=2", "Rsys1=0.5", "Rsys2=0.5", "Rzaz1=1", "Rzaz2=1",
                            "Rzem=10", "Upg1=0", "Upg2=0", "Xyd=1-0.41;", "culc_rezalt=C:\\Калимар\\output\\r.xls",
                            "data_calc=2018-12-20T09:30:15.250", "user_who_calc=Иванов", "Xpeak1=12.5", "Xpeak2=",
                            "currentFusion=", "createComment="})
            << row("TROSWIRE",
                   {"id=1", "t_w_id=5", "I=50;100;150", "X=0,1;0,2;0,3", "R=3,2;3,3;3,5", "R1=0", "R2=1"})
            << row("TYPEWIRES", {"t_w_id=1", "name=АС-300/48", "mk_w_id=5", "sal=300", "sst=48", "mal=812", "mst=374",
                                 "dpr=2.41", "r20=0.099", "b=2", "dst=0.89"})
            << row("TYPEWIRES", {"t_w_id=30", "name=АБ-120", "mk_w_id=20", "sal=120", "sst=0", "mal=330", "mst=0",
                                 "dpr=1.42", "r20=0.25", "b=5", "dst="})
            << row("VOLTAGE", {"vlt_id=5", "name=220", "description=-"})
            << row("VOLTAGE", {"vlt_id=9", "name=400", "description="});
        return out;
    }

private slots:
    void initTestCase()
    {
        // A failed check in this function stops the run before the first test, so missing
        // preconditions show up once and not as a failure in each test.
        QVERIFY(settingsDir.isValid());
        Startup::initResources();
        QString error;
        // The driver must be registered before a test opens a connection, as the connection string
        // refers to it by name.
        QVERIFY2(OdbcStandIn::registerDriver(&error), qPrintable(error));
        QVERIFY(!OdbcStandIn::fixture().isEmpty());
        // Installed last, after the checks above. If one of them fails, previousHandler is still
        // null.
        previousHandler = qInstallMessageHandler(recordWarnings);
    }

    void cleanupTestCase()
    {
        // Puts back the handler that was in place before initTestCase. With a null pointer, left
        // by a failed set-up, Qt returns to its default handler.
        qInstallMessageHandler(previousHandler);
    }

    void init()
    {
        // QtTest calls init before each test function and each data row, so a test sees only the
        // warnings raised since its own start.
        warnings.clear();
    }

    void windowAsBuilt()
    {
        CRecordingUi ui;
        Window win;
        CExportFromKalimar3 *w = win.w.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Экспорт БД MS SQL из ПК Калимар 3"));
        QCOMPARE(w->size(), QSize(490, 600));
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(w->styleSheet(), QStringLiteral("font-size: 15px;"));
        QGroupBox *group = w->findChild<QGroupBox *>(QStringLiteral("groupBox_2"));
        QCOMPARE(group->title(), QStringLiteral("Настройки базы"));
        QCOMPARE(group->maximumHeight(), 210);

        // Labels and fields side by side in the group's grid.
        auto *grid = qobject_cast<QGridLayout *>(group->layout());
        // The cast gives null for any other kind of layout. Stopping here keeps the loop below
        // from using a null pointer.
        QVERIFY(grid);
        const QList<QPair<QString, const char *>> rows = {{"Адрес сервера", "serverNameText"},
                                                          {"База данных", "databaseNameText"},
                                                          {"Порт", "PortText"},
                                                          {"Логин", "loginText"},
                                                          {"Пароль", "passwordText"}};
        // The index in the list is also the grid row. The field is compared by pointer, which
        // proves that the label stands beside that very widget and not beside one that looks the
        // same.
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(r, 0)->widget())->text(), rows.at(r).first);
            QCOMPARE(grid->itemAtPosition(r, 1)->widget(), win.field(rows.at(r).second));
        }
        QCOMPARE(grid->itemAtPosition(5, 1)->widget(), win.box());
        QCOMPARE(win.box()->text(), QStringLiteral("Использовать Windows аутентификацию"));
        // Windows authentication is the starting state, so login and password begin disabled while
        // the server field can be edited.
        QVERIFY(win.box()->isChecked());
        QCOMPARE(win.field("passwordText")->echoMode(), QLineEdit::Password);
        QVERIFY(win.field("passwordText")->text().isEmpty());
        QVERIFY(!win.field("loginText")->isEnabled());
        QVERIFY(!win.field("passwordText")->isEnabled());
        QVERIFY(win.field("serverNameText")->isEnabled());

        const QList<QPair<const char *, QString>> buttons = {{"pushButton", "Экспорт"}, {"CloseButton", "Закрыть"}};
        for (const auto &b : buttons) {
            QCOMPARE(win.button(b.first)->text(), b.second);
            QCOMPARE(win.button(b.first)->minimumSize(), QSize(100, 45));
        }
        QCOMPARE(win.list()->count(), 0);

        // No settings file: the presets are shown, and no file is made.
        QVERIFY(!QFileInfo::exists(win.settingsFile()));
        QCOMPARE(win.field("serverNameText")->text(), QStringLiteral("localhost\\SQLEXPRESS"));
        QCOMPARE(win.field("databaseNameText")->text(), QStringLiteral("Kalimar"));
        QCOMPARE(win.field("PortText")->text(), QStringLiteral("5432"));
        // The preset login is shown although its field is disabled: the box governs whether the
        // login is used, not what the field displays.
        QCOMPARE(win.field("loginText")->text(), QStringLiteral("postgres"));
        KALIMAR_VERIFY_UI(ui);
    }

    void settingsFileWhenBuilt_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("fields"); // host, dbName, Port, login

        const QStringList presets = {"localhost\\SQLEXPRESS", "Kalimar", "5432", "postgres"};
        // A null array: Window writes no file, and the test then expects to find none.
        QTest::newRow("no file: presets") << QByteArray() << presets;
        // host decides whether the file counts. Without it the other keys are ignored, so
        // "Старая", 1433 and "sa" give way to the presets.
        QTest::newRow("no host: presets over the other keys")
            << QByteArray("[CONNECT]\ndbName=Старая\nPort=1433\nloginText=sa\n") << presets;
        QTest::newRow("empty file") << QByteArray("") << presets;
        // Once host is present, a missing key gives an empty field and not its preset. The file
        // itself holds srv\\K3 with two backslashes, which the INI format reads as one.
        QTest::newRow("host present, the other keys missing")
            << QByteArray("[CONNECT]\nhost=srv\\\\K3\nloginText=sa\n") << QStringList({"srv\\K3", "", "", "sa"});
        QTest::newRow("all four kept as they are")
            << QByteArray("[CONNECT]\nhost=srv\ndbName=K3\nPort=1433\nloginText=sa\n")
            << QStringList({"srv", "K3", "1433", "sa"});
    }

    // The file is only read when the window is built (at every start,
    // before any login): it is written when an export saves the fields.
    void settingsFileWhenBuilt()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, fields);
        CRecordingUi ui;
        Window win(file);
        QCOMPARE(QStringList({win.field("serverNameText")->text(), win.field("databaseNameText")->text(),
                              win.field("PortText")->text(), win.field("loginText")->text()}),
                 fields);
        // A null array has no file behind it, so "<missing>" is expected. Otherwise the bytes must
        // be exactly those that were put there, which shows that building the window rewrites
        // nothing.
        QCOMPARE(fileBytes(win.settingsFile()), file.isNull() ? QByteArray("<missing>") : file);
        QVERIFY(win.field("passwordText")->text().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // A link at the file's place is neither read nor written through: the
    // window shows the presets, and the export's save puts a file of the
    // user's alone in the link's place, the linked file untouched.
    void settingsFileIsNoLinkToFollow()
    {
        CRecordingUi ui;
        TempWorkDir elsewhere;
        const QString target = elsewhere.file(QStringLiteral("other.ini"));
        const QByteArray other("[CONNECT]\nhost=theirs\n");
        {
            // The block closes the file, so its content is on disk before it is read through the
            // link or compared.
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(other) == other.size());
        }
        // This first window only supplies the working folder. The link can be made once that
        // folder exists, and a second window is then built to meet it.
        Window win;
        QVERIFY(QFile::link(target, win.settingsFile()));
        win.w = std::make_unique<CExportFromKalimar3>();
        QCOMPARE(win.field("serverNameText")->text(), QStringLiteral("localhost\\SQLEXPRESS"));
        QCOMPARE(fileBytes(target), other);
        // Building the window must leave the link in place; it is the later save that replaces it.
        QVERIFY(QFileInfo(win.settingsFile()).isSymLink());

        QCOMPARE(win.source(), QString());
        win.field("serverNameText")->setText(QStringLiteral("k3-server"));
        win.exportTo(ui, QString()); // opened, fields saved, dialog cancelled
        QCOMPARE(fileBytes(target), other);
        const QFileInfo saved(win.settingsFile());
        // contains() below would also hold if the save had gone through the link, so the file is
        // first shown to be no link. Mode 0600 gives its owner reading and writing, and group and
        // others nothing.
        QVERIFY(!saved.isSymLink());
        QCOMPARE(fileMode(saved.filePath()), 0600);
        QVERIFY(win.settings().contains(QStringLiteral("CONNECT/host=k3-server")));
        KALIMAR_VERIFY_UI(ui);
    }

    // The box decides whether login and password take part, whatever the
    // fields hold; unticking brings the typed texts back.
    void windowsAuthenticationBox()
    {
        Window win;
        // setText works on a disabled field, so login and password hold texts here although the
        // box is ticked. That makes their absence from the connection below meaningful.
        win.field("serverNameText")->setText(QStringLiteral("srv"));
        win.field("databaseNameText")->setText(QStringLiteral("K3"));
        win.field("loginText")->setText(QStringLiteral("sa"));
        win.field("passwordText")->setText(QStringLiteral("secret"));
        // connection() only collects what the window holds at this moment; nothing has to be
        // reachable at "srv". It is called again after each change of the box.
        K3Export::Connection c = win.w->connection();
        QVERIFY(c.windowsAuthentication);
        QVERIFY(c.login.isEmpty());
        QVERIFY(c.password.isEmpty());
        QCOMPARE(K3Export::connectionString(c),
                 QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=srv;DATABASE=K3;Trusted_Connection=Yes;"));

        win.box()->click();
        QVERIFY(win.field("loginText")->isEnabled());
        QVERIFY(win.field("passwordText")->isEnabled());
        QCOMPARE(win.field("loginText")->text(), QStringLiteral("sa"));
        QCOMPARE(win.field("passwordText")->text(), QStringLiteral("secret"));
        c = win.w->connection();
        QVERIFY(!c.windowsAuthentication);
        QCOMPARE(c.login, QStringLiteral("sa"));
        QCOMPARE(c.password, QStringLiteral("secret"));
        // Unticking removes Trusted_Connection but adds no login to the string. Login and password
        // travel separately, as loginWithSpecialCharacters shows on the handle.
        QCOMPARE(K3Export::connectionString(c),
                 QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=srv;DATABASE=K3;"));

        win.box()->click();
        QVERIFY(!win.field("loginText")->isEnabled());
        QVERIFY(!win.field("passwordText")->isEnabled());
        QCOMPARE(win.field("loginText")->text(), QStringLiteral("sa"));
    }

    void quotedLoginAndPassword_data()
    {
        // A text containing ";", "=" or a brace is wrapped in braces, and a closing brace inside
        // it is doubled. Blanks and Cyrillic letters alone cause no quoting.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("passed");
        QTest::newRow("plain") << "sa" << "sa";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank and cyrillic") << "Иван Петров" << "Иван Петров";
        QTest::newRow("semicolon") << "a;DATABASE=other" << "{a;DATABASE=other}";
        QTest::newRow("equals sign") << "x=y" << "{x=y}";
        QTest::newRow("closing brace doubled") << "p}w" << "{p}}w}";
        // An opening brace causes quoting but is not doubled: "{pw" only gains the outer pair and
        // becomes "{{pw}".
        QTest::newRow("opening brace") << "{pw" << "{{pw}";
        // The closing brace of "{a}" is doubled to give "{a}}", and the outer pair then makes it
        // "{{a}}}".
        QTest::newRow("both braces") << "{a}" << "{{a}}}";
    }

    void quotedLoginAndPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, passed);
        QCOMPARE(K3Export::quotedValue(typed), passed);
    }

    // A completed export: thirteen rows, the settings written, the file
    // read back as the fixture holds it, the handle gone.
    void completedExport()
    {
        CRecordingUi ui;
        Window win;
        QCOMPARE(win.source(), QString());
        const QString path = win.output();
        {
            // If any of the old bytes survived behind the new content, the x's after the root
            // element would make the file unreadable for the XML parser.
            QFile old(path); // an earlier file is replaced entirely
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100000, 'x'));
        }
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"),
                     QStringLiteral("Экспорт успешно завершен"));
        win.exportTo(ui, path);
        // Row 0 reports the connection and the twelve table rows follow, which makes the thirteen.
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}) + tableRows(kFixtureCounts));
        // The save dialog is expected as the first recorded call, ahead of the box that reports
        // success.
        const CRecordingUi::Call dialog = ui.calls.first();
        QCOMPARE(dialog.kind, QStringLiteral("save"));
        QCOMPARE(dialog.title, QStringLiteral("Сохранить"));
        // The recorder joins the offered path and the file filter with "|". The path lies in the
        // output folder of the window's working directory.
        QCOMPARE(dialog.text, win.dir.path() + QStringLiteral("/output/ExportKalimar.xmlk3|Export files (*.xmlk3)"));
        QCOMPARE(fileRows(path), fixtureFile(QStringLiteral("Региональные электрические сети"), {"1", ""}));
        QVERIFY(fileBytes(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n"));
        // These four keys are the whole file, so the comparison also shows that no password is
        // stored.
        QCOMPARE(win.settings(), QStringList({"CONNECT/Port=5432", "CONNECT/dbName=" + win.dir.file("k3/Kalimar.db"),
                                              "CONNECT/host=localhost\\SQLEXPRESS", "CONNECT/loginText=postgres"}));
        // Connection names belong to the whole process. One left behind here would cause a
        // duplicate-name warning in a later export.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QCOMPARE(warnings, QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // The previous generation as it was: no STATION table, substations of
    // two columns. The other tables still go; a non-finite float goes as an
    // empty text.
    void sourceWithoutStationsAndNetworks()
    {
        CRecordingUi ui;
        Window win;
        QCOMPARE(win.source({"DROP TABLE STATION", "ALTER TABLE SUBSTATION DROP COLUMN bs_id"}), QString());
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"),
                     QStringLiteral("Экспорт успешно завершен"));
        win.exportTo(ui, win.output());
        QList<int> counts = kFixtureCounts;
        // Index 6 is STATION. A table that is missing from the source still has its list row, with
        // a count of 0.
        counts[6] = 0;
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}) + tableRows(counts));
        // The bs_id elements are expected even though the column is gone, only empty; the STATION
        // rows are left out altogether.
        QCOMPARE(fileRows(win.output()), fixtureFile(QString(), {"", ""}));
        QCOMPARE(warnings, QStringList());

        // A second export in the same run: the list starts afresh and the
        // handle of the first is gone, with nothing to warn about.
        QCOMPARE(OdbcStandIn::run(win.dir.file("k3/Kalimar.db"),
                                  {"UPDATE TYPEWIRES SET r20 = 9e999, dst = -9e999 WHERE t_w_id = 30",
                                   "DELETE FROM LINESEGMENT WHERE l_s_id > 1", "DELETE FROM TASK"}),
                 QString());
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"),
                     QStringLiteral("Экспорт успешно завершен"));
        win.exportTo(ui, win.output());
        // Indexes 3 and 8 are LINESEGMENT and TASK. Index 6 stays 0 from the first export, as the
        // source still has no STATION table.
        counts[3] = 1;
        counts[8] = 0;
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}) + tableRows(counts));
        const QStringList file = fileRows(win.output());
        // r20 was 0.25 in the first export, so its empty text here comes from the infinite value.
        // The remaining columns of the row must be unaffected.
        QVERIFY(file.contains(row("TYPEWIRES", {"t_w_id=30", "name=АБ-120", "mk_w_id=20", "sal=120", "sst=0",
                                                "mal=330", "mst=0", "dpr=1.42", "r20=", "b=5", "dst="})));
        // The pattern is tied to the start of the row and to the line break after the element
        // name, so it cannot match the word inside some other text.
        QCOMPARE(file.filter(QRegularExpression(QStringLiteral("^TASK\n"))).size(), 0);
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QCOMPARE(warnings, QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // A connection that fails: only row 0 with the driver's words; no box,
    // no dialog, the settings file as it was.
    void connectionFails()
    {
        CRecordingUi ui;
        Window win(QByteArray("[CONNECT]\nhost=srv\ndbName=K3\nPort=1433\nloginText=sa\n"));
        // Taken before the attempt. The database field is changed afterwards, so saving the fields
        // in spite of the failure would show as a difference.
        const QByteArray settings = fileBytes(win.settingsFile());
        // The folder "missing" is never made, so SQLite can neither open nor create the file and
        // the connection has to fail.
        win.field("databaseNameText")->setText(win.dir.file(QStringLiteral("missing/Kalimar.db")));
        // Clicked directly, without a queued file answer, because the export should stop before it
        // asks for one.
        win.button("pushButton")->click();
        QCOMPARE(win.rows(), QStringList({kOpening + "Ошибка:[SQLite]connect failed QODBC3: Unable to connect"}));
        QCOMPARE(fileBytes(win.settingsFile()), settings);
        QVERIFY(ui.calls.isEmpty());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QCOMPARE(warnings, QStringList());

        // The next export starts with an empty list.
        win.button("pushButton")->click();
        // A second failure gives one row again, not two, so the list was cleared at the start.
        QCOMPARE(win.rows().size(), 1);
        KALIMAR_VERIFY_UI(ui);
    }

    // Server and database are spliced into the connection string: a ";"
    // or a brace there is refused before anything is opened.
    void fieldsThatWouldAddAttributes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database"); // "<other>": the path of the other database
        QTest::addColumn<QString>("refused");
        // The message names the field at fault, so a data row also tells which of the two checks
        // refused the input.
        const QString server = QStringLiteral("Поле \"Адрес сервера\" содержит недопустимые символы ; { }");
        const QString database = QStringLiteral("Поле \"База данных\" содержит недопустимые символы ; { }");
        // Spliced in as typed, this would read "SERVER=x;DATABASE=<other>;DATABASE=Kalimar", with
        // a second database attribute smuggled in through the server field.
        QTest::newRow("another database through the server") << "x;DATABASE=<other>" << "Kalimar" << server;
        QTest::newRow("brace in the server") << "{srv" << "Kalimar" << server;
        QTest::newRow("closing brace in the server") << "srv}" << "Kalimar" << server;
        QTest::newRow("semicolon in the database") << "srv" << "<other>;UID=sa" << database;
        QTest::newRow("braces in the database") << "srv" << "{<other>}" << database;
        // Both fields are invalid here. The expected message shows that the server is checked
        // first and that one reason is reported.
        QTest::newRow("both: the server is named") << "a;b" << "c;d" << server;
    }

    void fieldsThatWouldAddAttributes()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, refused);
        CRecordingUi ui;
        Window win;
        // The other database really exists, so a row that reports a refusal cannot be mistaken for
        // a connection that failed for want of a file. source() also fills the database field,
        // which is overwritten below.
        QCOMPARE(win.source(), QString());
        const QString other = win.dir.file(QStringLiteral("k3/Kalimar.db"));
        // No settings file was given to this window, so this is "<missing>" and the comparison
        // below shows that a refused export does not create one.
        const QByteArray settings = fileBytes(win.settingsFile());
        // replace() changes the string in place, hence the copy. The real path is known only at
        // run time, so the data rows carry a marker for it.
        win.field("serverNameText")->setText(QString(server).replace(QLatin1String("<other>"), other));
        win.field("databaseNameText")->setText(QString(database).replace(QLatin1String("<other>"), other));
        win.button("pushButton")->click();
        QCOMPARE(win.rows(), QStringList({kOpening + "Ошибка:" + refused}));
        QVERIFY(ui.calls.isEmpty());
        QCOMPARE(fileBytes(win.settingsFile()), settings);
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // Login and password typed with the box unticked reach the driver
    // quoted; the export reads the database the field names.
    void loginWithSpecialCharacters()
    {
        CRecordingUi ui;
        Window win;
        QCOMPARE(win.source(), QString());
        win.box()->click();
        // Unquoted, this login would carry a DATABASE attribute naming a file in a folder that
        // does not exist.
        win.field("loginText")->setText(QStringLiteral("sa;DATABASE=") + win.dir.file("missing/x.db"));
        win.field("passwordText")->setText(QStringLiteral("p}w;{x=y"));
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"),
                     QStringLiteral("Экспорт успешно завершен"));
        win.exportTo(ui, win.output());
        QCOMPARE(win.rows().first(), kOpening + "OK");
        QCOMPARE(win.rows().size(), 13);
        // The password is looked for in all the saved entries, and the count of four below rules
        // out an extra key for it.
        QVERIFY(!win.settings().join(QLatin1Char('\n')).contains(QLatin1String("p}w")));
        QCOMPARE(win.settings().size(), 4);

        // What the handle is given (the stand-in's driver ignores both).
        const auto handle = [](const K3Export::Connection &c) {
            K3Export::Source source(c);
            const QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            return QStringList({db.driverName(), db.databaseName(), db.userName(), db.password()});
        };
        const QString odbc = QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=localhost\\SQLEXPRESS;"
                                            "DATABASE=%1;")
                                 .arg(win.dir.file("k3/Kalimar.db"));
        // In the password "p}w;{x=y" the closing brace is doubled and the whole text wrapped,
        // which gives "{p}}w;{x=y}". The login has no closing brace and is just wrapped.
        QCOMPARE(handle(win.w->connection()),
                 QStringList({"QODBC3", odbc, "{sa;DATABASE=" + win.dir.file("missing/x.db") + "}", "{p}}w;{x=y}"}));
        win.box()->click();
        // Ticking the box again adds Trusted_Connection and leaves user name and password empty on
        // the handle, although the fields still hold the typed texts.
        QCOMPARE(handle(win.w->connection()),
                 QStringList({"QODBC3", odbc + "Trusted_Connection=Yes;", QString(), QString()}));
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // After the connection the settings are written even when the dialog
    // is then cancelled; nothing else happens.
    void dialogCancelled()
    {
        CRecordingUi ui;
        Window win;
        QCOMPARE(win.source(), QString());
        // Server, port and login are changed from their presets, so the saved values can only have
        // come from the fields.
        win.field("serverNameText")->setText(QStringLiteral("k3-server"));
        win.field("PortText")->setText(QStringLiteral("1433"));
        win.box()->click();
        win.field("loginText")->setText(QStringLiteral("sa"));
        win.field("passwordText")->setText(QStringLiteral("secret"));
        win.exportTo(ui, QString());
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}));
        QCOMPARE(win.settings(),
                 QStringList({"CONNECT/Port=1433", "CONNECT/dbName=" + win.dir.file("k3/Kalimar.db"),
                              "CONNECT/host=k3-server", "CONNECT/loginText=sa"}));
        QVERIFY(!fileBytes(win.settingsFile()).contains("secret"));
        // Checked by its full path rather than through output(), which would create the folder.
        QVERIFY(!QFile::exists(win.dir.file(QStringLiteral("output/ExportKalimar.xmlk3"))));
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QCOMPARE(warnings, QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // A file that cannot be written: the critical box, row 0 only, and an
    // existing file left as it was.
    void fileThatCannotBeWritten()
    {
        CRecordingUi ui;
        Window win;
        QCOMPARE(win.source(), QString());
        const QString missing = win.dir.file(QStringLiteral("no folder/ExportKalimar.xmlk3"));
        // The reason after the path is the system's own text, so it differs for the three failures
        // tried here: no such folder, a folder in place of the file, and a file that grows too
        // large.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Экспорт"),
                     QStringLiteral("Ошибка экспортирования\nНе удалось записать файл %1: Нет такого файла или папки")
                         .arg(missing));
        win.exportTo(ui, missing);
        // The connection did open, so row 0 says "OK"; the rows for the tables are added only when
        // the file has been written.
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}));
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());

        // A folder where the file should be.
        QVERIFY(QDir(win.dir.path()).mkpath(QStringLiteral("taken.xmlk3")));
        // The folder bears the very name the export is told to write, and it must still be a
        // folder afterwards.
        const QString taken = win.dir.file(QStringLiteral("taken.xmlk3"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Экспорт"),
                     QStringLiteral("Ошибка экспортирования\nНе удалось записать файл %1: Это папка").arg(taken));
        win.exportTo(ui, taken);
        QCOMPARE(win.rows(), QStringList({kOpening + "OK"}));
        QVERIFY(QFileInfo(taken).isDir());

        // A full disk: the system's reason, and no file left.
        const QString full = win.dir.file(QStringLiteral("full.xmlk3"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Экспорт"),
                     QStringLiteral("Ошибка экспортирования\nНе удалось записать файл %1: Файл слишком велик").arg(full));
        {
            // The limit is kept in a block of its own so that its object is gone before anything
            // else in the run writes a file.
            const FileSizeLimit limit(64);
            win.exportTo(ui, full);
        }
        // Writing began and then failed part way, so a remaining file would be a truncated export
        // that could pass for a whole one.
        QVERIFY(!QFileInfo::exists(full));
        KALIMAR_VERIFY_UI(ui);
    }

    // A device that takes nothing (a full disk): the write is a failure.
    void writeErrorIsAFailure()
    {
        // Works on Source directly, without button or dialog, since the window offers no way to
        // hand in a device. open() has to succeed before write(), otherwise the failure could stem
        // from the connection.
        Window win;
        QCOMPARE(win.source(), QString());
        K3Export::Source source(win.w->connection());
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        RefusingDevice device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        QList<int> counts;
        QVERIFY(!source.write(&device, &counts));
    }

    // "Закрыть" only hides; closing the window empties the list.
    void closing()
    {
        CRecordingUi ui;
        Window win;
        win.w->show();
        // Put in by hand so that there is something to lose without running an export.
        win.list()->addItem(QStringLiteral("строка прошлого экспорта"));
        win.button("CloseButton")->click();
        QVERIFY(!win.w->isVisible());
        QCOMPARE(win.list()->count(), 1);
        win.w->show();
        QCOMPARE(win.list()->count(), 1);
        // close() goes through the window's close handling, which the button does not: the list
        // survives the button and a new show(), but not this call.
        QVERIFY(win.w->close());
        QVERIFY(!win.w->isVisible());
        QCOMPARE(win.list()->count(), 0);
        KALIMAR_VERIFY_UI(ui);
    }
};

// BETA_TABLE … VOLTAGE as the fixture fills them.
const QList<int> TestExportFromK3::kFixtureCounts = {3, 4, 2, 3, 3, 2, 1, 2, 2, 1, 2, 2};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestExportFromK3)
#include "test_exportfromk3.moc"
