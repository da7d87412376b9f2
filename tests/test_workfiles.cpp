/*
 * Checks how the main window reads and writes its two files in the working folder, the layout in
 * gui.ini and the unsaved input in temporary.xml. Each test makes a temporary working folder, puts
 * a file there and only then builds a MainWindow, whose constructor already applies the layout;
 * the input file is dealt with at login. What the program took from a file shows in column widths,
 * window sizes and the scheme name. The other direction goes through saveFile() and
 * clearTemporaryData(), followed by a look at content, mode and links. WorkFile::loadXml() is also
 * tested directly, for its limits and its three results.
 */
#include "catalogues/ctypewireform.h"
#include "common/guilayout.h"
#include "common/workfile.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/filemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// "gui.ini" and "temporary.xml" as the working folder may hold them: built to
// crash or hang the reader, not plain files, links to other files; and
// writes that fail half-way.
class TestWorkFiles : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test shares it.
    TempSettingsDir settingsDir;
    // Holds the targets of links, outside the working folder of the test. It outlives the single
    // tests, and write() truncates, so a target used by an earlier row is simply overwritten.
    QTemporaryDir elsewhere;

    // What each file would give the program if it were read: a wider
    // column of the segment table, a chosen scheme.
    static QByteArray payload(const QString &file)
    {
        // The width 133 differs from the built-in 100 of column 3, and an unread scheme name is
        // empty, so one look tells whether the file was used.
        return file == QLatin1String("gui.ini")
                   ? QByteArray("<sublineTableWidget><pos>3</pos><pos_new>3</pos_new><size>133</size></sublineTableWidget>")
                   : QByteArray("<Data><NameScheme>cF_F10</NameScheme></Data>");
    }

    // The prolog goes between the XML declaration and the root element, the only place where a
    // DOCTYPE is allowed.
    static QByteArray document(const QByteArray &inner, const QByteArray &prolog = QByteArray())
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog + "<NewDataSet>" + inner + "</NewDataSet>\n";
    }

    // A failing check here returns from this helper and not from the test that called it: the test
    // is marked as failed but runs on. The same holds for plant().
    static void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        QCOMPARE(f.write(content), qint64(content.size()));
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives a text of its own, so a comparison can tell it from
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Puts a hostile file of the given kind at path. The target of the link
    // kind is a good file elsewhere, returned in *target.
    void plant(const QString &kind, const QString &path, const QByteArray &good, QString *target)
    {
        if (kind == QLatin1String("deep nesting")) {
            // The good part first: a reader that gets past the depth uses it.
            write(path, document(good + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000)));
        } else if (kind == QLatin1String("entity expansion")) {
            // Each entity ten of the one before: the last is 10^8 characters.
            QByteArray dtd = "<!DOCTYPE NewDataSet [\n<!ENTITY e0 \"xxxxxxxxxx\">\n";
            // The first turn defines e1 as ten times &e0;, which is 100 characters, and the last
            // one e7. The file itself stays below a kilobyte, so a limit on its size cannot catch
            // this kind.
            for (int i = 1; i <= 7; ++i)
                dtd += "<!ENTITY e" + QByteArray::number(i) + " \""
                       + QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
            dtd += "]>\n";
            write(path, document(good + "<Data><v>&e7;</v></Data>", dtd));
        } else if (kind == QLatin1String("2 MB")) {
            // Spaces between elements are valid XML. The size is the one thing wrong with this
            // file, twice the 1 MB that loadXml() accepts.
            write(path, document(good + QByteArray(2 * 1024 * 1024, ' ')));
        } else if (kind == QLatin1String("FIFO")) {
            // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody
            // does here, so a reader that just opens the path would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link")) {
            *target = elsewhere.filePath(QFileInfo(path).fileName());
            // The target is a good file with the payload, so following the link would show as a
            // changed width or scheme. It also lets the caller check that the target was not
            // touched.
            write(*target, document(good));
            QVERIFY(QFile::link(*target, path));
        } else {
            // Stops a misspelt kind from passing as a test with no file at all.
            QFAIL(qPrintable(QStringLiteral("unknown kind ") + kind));
        }
    }

    static void hostileKinds()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"deep nesting", "entity expansion", "2 MB", "FIFO", "link"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    // Fills in the login form and clicks its button. The fields are found by their object names,
    // so the names here must be the ones the form uses.
    static void press(CConfiguration *w, const QString &dbName)
    {
        auto field = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); };
        field("serverNameText")->setText(TestDb::host());
        field("databaseNameText")->setText(dbName);
        field("PortText")->setText(TestDb::port());
        field("loginText")->setText(TestDb::user());
        field("UserLogin")->setText(QStringLiteral("admin"));
        field("UserPassword")->setText(TestDb::adminPassword());
        w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    }

    // Saves one of the two files the way the closing main window does.
    static void saveFile(MainWindow &w, const QString &file)
    {
        if (file == QLatin1String("gui.ini")) {
            w.SaveGui();
        } else {
            // The list is replaced by a single row, so there is input to save. Without the main
            // window's close event, saveFile() calls the same two save methods on their own.
            tSublineTableWidgetData row;
            row.l_s_id = 5;
            w.newTask->listSubline = {row};
            w.saveTemporaryData();
        }
    }

    static void bothFiles()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("gui.ini") << QStringLiteral("gui.ini");
        QTest::newRow("temporary.xml") << QStringLiteral("temporary.xml");
    }

private slots:
    // Qt Test runs this first, and no test runs if it fails. Every later test relies on both
    // folders.
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        QVERIFY(elsewhere.isValid());
    }

    void hostileLayoutFileLeavesTheBuiltInLayouts_data() { hostileKinds(); }
    void hostileLayoutFileLeavesTheBuiltInLayouts()
    {
        QFETCH(QString, kind);
        TempWorkDir dir;
        QString target;
        // Planted before the window is built, because the layout is read while the constructor
        // runs. The same order holds in the tests below.
        plant(kind, dir.file(QStringLiteral("gui.ini")), payload(QStringLiteral("gui.ini")), &target);
        CRecordingUi ui;
        MainWindow w;
        auto *segments = w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        // The built-in width; 133 would mean that the payload got through.
        QCOMPARE(segments->columnWidth(3), 100);
        QCOMPARE(w.typeWireForm->size(), QSize(1280, 488));
        KALIMAR_VERIFY_UI(ui);
        if (!target.isEmpty())
            QCOMPARE(read(target), document(payload(QStringLiteral("gui.ini"))));
    }

    // The same files read well when they are plain: the refusals above are
    // the hostile parts', not the payload's.
    void plainLayoutFileIsRead()
    {
        TempWorkDir dir;
        // The comment holds an entity and a CDATA mark. Neither counts inside a comment, so the
        // file must be read like any other.
        write(dir.file(QStringLiteral("gui.ini")), document("<!-- a note &amp; a <![CDATA[x]]> -->" + payload(QStringLiteral("gui.ini"))));
        CRecordingUi ui;
        MainWindow w;
        QCOMPARE(w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"))->columnWidth(3), 133);
        KALIMAR_VERIFY_UI(ui);
    }

    // A file of the largest size read, full of segment-table elements: read
    // a few times over (once per column place), not once per element for
    // every element, which took a minute.
    void layoutOfThousandsOfElements()
    {
        TempWorkDir dir;
        const QByteArray element = "<sublineTableWidget><pos>3</pos><pos_new>3</pos_new><size>133</size></sublineTableWidget>";
        // One element is 89 bytes, so 11235 of them fit into a million bytes, which leaves the
        // whole document just under the limit of 1 MB.
        const int elements = 1000 * 1000 / element.size();
        write(dir.file(QStringLiteral("gui.ini")), document(element.repeated(elements)));
        // The counter runs on for the whole program, so only the difference over the building of
        // one window is compared.
        const quint64 before = GuiLayout::childReads();
        CRecordingUi ui;
        MainWindow w;
        const quint64 reads = GuiLayout::childReads() - before;
        // The bound is 100 * 11235, about 1.1 million reads. Reading once per element for every
        // element would take about 126 million. Counting reads instead of time keeps the result
        // independent of the machine.
        QVERIFY2(reads < quint64(100) * elements, qPrintable(QStringLiteral("%1 reads of %2 elements").arg(reads).arg(elements)));
        QCOMPARE(w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"))->columnWidth(3), 133);
        KALIMAR_VERIFY_UI(ui);
    }

    // Sizes no close ever writes: a window or a column far beyond the desktop
    // opens at the desktop's size instead of being drawn at gigabytes.
    void layoutSizesBeyondTheScreen()
    {
        TempWorkDir dir;
        // 2000000000 still fits into a 32-bit int, so the number is read without error and only a
        // limit on the size itself can stop it.
        write(dir.file(QStringLiteral("gui.ini")),
              document("<sublineTableWidget><pos>0</pos><pos_new>0</pos_new><size>2000000000</size></sublineTableWidget>"
                       "<typeWireForm_TableWidget><pos>1</pos><size>2000000000</size></typeWireForm_TableWidget>"
                       "<typeWireForm_Form><width>2000000000</width><height>2000000000</height></typeWireForm_Form>"));
        CRecordingUi ui;
        MainWindow w;
        const QSize screen = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
        // A window cannot become smaller than its own minimum, so on a small screen that minimum
        // is the bound and not the desktop.
        const QSize least = w.typeWireForm->minimumSizeHint().expandedTo(w.typeWireForm->minimumSize());
        QVERIFY2(w.typeWireForm->width() <= std::max(screen.width(), least.width())
                     && w.typeWireForm->height() <= std::max(screen.height(), least.height()),
                 qPrintable(QStringLiteral("%1 x %2").arg(w.typeWireForm->width()).arg(w.typeWireForm->height())));
        // Columns have no such minimum to respect, so they must come out at exactly the width of
        // the desktop.
        QCOMPARE(w.typeWireForm->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->columnWidth(1), screen.width());
        QCOMPARE(w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"))->columnWidth(0), screen.width());
        KALIMAR_VERIFY_UI(ui);
    }

    // A layout file that says nothing of the segment table, or is no XML,
    // leaves the table its built-in widths.
    void layoutWithoutTheSegmentTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("other tables only")
            << document("<typeWireForm_TableWidget><pos>3</pos><size>77</size></typeWireForm_TableWidget>");
        // Names the segment table but is cut off before the end, so nothing of it may be applied.
        QTest::newRow("not XML") << QByteArray("<NewDataSet><sublineTableWidget>");
        QTest::newRow("no file") << QByteArray();
    }
    void layoutWithoutTheSegmentTable()
    {
        QFETCH(QByteArray, content);
        TempWorkDir dir;
        // Empty content stands for no file: nothing is written, and the window starts in an empty
        // working folder.
        if (!content.isEmpty())
            write(dir.file(QStringLiteral("gui.ini")), content);
        CRecordingUi ui;
        MainWindow w;
        auto *segments = w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        QCOMPARE(segments->columnWidth(0), 50);
        QCOMPARE(segments->columnWidth(2), 80);
        QCOMPARE(segments->columnWidth(7), 60);
        KALIMAR_VERIFY_UI(ui);
    }

    void hostileInputFileIsDroppedAtLogin_data() { hostileKinds(); }
    void hostileInputFileIsDroppedAtLogin()
    {
        QFETCH(QString, kind);
        TempWorkDir dir;
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString path = dir.file(QStringLiteral("temporary.xml"));
        QString target;
        // The file must be in place before the login, which is when it is looked at and removed.
        plant(kind, path, payload(QStringLiteral("temporary.xml")), &target);
        CRecordingUi ui;
        MainWindow main;
        press(main.configuration, db.name());
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(main.isVisible());
        // Counted as a file that cannot be read: removed, nothing restored.
        QCOMPARE(main.raschet.NameScheme, QString());
        // exists() follows links and is false for one whose target is gone. The second check makes
        // sure that the link itself was removed.
        QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
        if (!target.isEmpty())
            QCOMPARE(read(target), document(payload(QStringLiteral("temporary.xml"))));
    }

    void wellFormedDistinctFromUnreadable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("plain") << document("<Data><NameScheme>a &lt;&amp;&gt; b</NameScheme></Data>")
                               << int(WorkFile::Loaded) << QStringLiteral("a <&> b");
        QTest::newRow("cdata") << document("<Data><NameScheme><![CDATA[x<y]]></NameScheme></Data>")
                               << int(WorkFile::Loaded) << QStringLiteral("x<y");
        // The root element counts as the first level, so 31 nested elements make 32 levels, the
        // deepest that is still read. The next row has one more.
        QTest::newRow("32 levels") << document(QByteArray("<a>").repeated(31) + QByteArray("</a>").repeated(31))
                                   << int(WorkFile::Loaded) << QString();
        QTest::newRow("33 levels") << document(QByteArray("<a>").repeated(32) + QByteArray("</a>").repeated(32))
                                   << int(WorkFile::Unreadable) << QString();
        // A DOCTYPE alone is enough for a refusal, even if it declares nothing. Entities such as
        // &lt; need none, as the first row shows.
        QTest::newRow("empty DTD") << document("", "<!DOCTYPE NewDataSet>") << int(WorkFile::Unreadable) << QString();
        // The file could be read but is no XML, which is a result of its own. Unreadable stands
        // for files refused for their size, depth or DOCTYPE, and for missing ones.
        QTest::newRow("not XML") << QByteArray("Ceci n'est pas XML") << int(WorkFile::Malformed) << QString();
        QTest::newRow("unclosed") << QByteArray("<NewDataSet><Data>") << int(WorkFile::Malformed) << QString();
        QTest::newRow("undeclared entity") << document("<Data>&nope;</Data>") << int(WorkFile::Malformed) << QString();
        // Padded with spaces after the root element, where XML allows them, to 1048576 bytes
        // exactly. One byte more is refused.
        QTest::newRow("exactly 1 MB") << document("").leftJustified(1024 * 1024, ' ') << int(WorkFile::Loaded) << QString();
        QTest::newRow("1 MB and a byte") << document("").leftJustified(1024 * 1024 + 1, ' ') << int(WorkFile::Unreadable)
                                         << QString();
    }
    void wellFormedDistinctFromUnreadable()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, scheme);
        TempWorkDir dir;
        write(dir.file(QStringLiteral("f.xml")), content);
        QDomDocument doc;
        QCOMPARE(int(WorkFile::loadXml(dir.file(QStringLiteral("f.xml")), doc)), result);
        // A missing element gives a null element whose text is empty, so this line also holds for
        // the files that were refused.
        QCOMPARE(doc.documentElement().firstChildElement(QStringLiteral("Data"))
                     .firstChildElement(QStringLiteral("NameScheme")).text(), scheme);
        // The same document object is passed again, so after a row that loaded well the next check
        // shows that a failed load leaves no old content in it.
        QCOMPARE(int(WorkFile::loadXml(dir.file(QStringLiteral("missing.xml")), doc)), int(WorkFile::Unreadable));
        QVERIFY(doc.isNull() || doc.documentElement().isNull());
    }

    void savingReplacesALinkNotItsTarget_data() { bothFiles(); }
    void savingReplacesALinkNotItsTarget()
    {
        QFETCH(QString, file);
        TempWorkDir dir;
        const QString target = elsewhere.filePath(QStringLiteral("someone-elses-") + file);
        write(target, "not yours");
        QVERIFY(QFile::link(target, dir.file(file)));
        CRecordingUi ui;
        MainWindow w;
        saveFile(w, file);
        QCOMPARE(read(target), QByteArray("not yours"));
        const QFileInfo saved(dir.file(file));
        // isFile() follows links and would be true for the link as well, so both checks are needed
        // to know that a real file has taken its place.
        QVERIFY(saved.isFile() && !saved.isSymLink());
        QVERIFY(read(dir.file(file)).contains("<NewDataSet>"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The program's own files are its user's alone, also where an earlier
    // run left them readable to every account; building the main window
    // writes no other file.
    void ownFilesAreTheUsersAlone_data() { bothFiles(); }
    void ownFilesAreTheUsersAlone()
    {
        QFETCH(QString, file);
        TempWorkDir dir;
        write(dir.file(file), document(payload(file)));
        // Mode 0644, as an earlier run could have left it. The save has to narrow it to the owner
        // and not take it over.
        QVERIFY(QFile::setPermissions(dir.file(file),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        CRecordingUi ui;
        MainWindow w;
        // A mode of -1 stands for a file that does not exist.
        QCOMPARE(fileMode(dir.file(QStringLiteral("settings_k3.ini"))), -1);
        saveFile(w, file);
        QCOMPARE(fileMode(dir.file(file)), 0600);
        // The first save replaced a file, the second one creates it. Both ways must end in the
        // same mode.
        QFile::remove(dir.file(file));
        saveFile(w, file);
        QCOMPARE(fileMode(dir.file(file)), 0600);
        KALIMAR_VERIFY_UI(ui);
    }

    void clearingRemovesALinkNotItsTarget()
    {
        TempWorkDir dir;
        const QString target = elsewhere.filePath(QStringLiteral("kept.xml"));
        write(target, "kept");
        QVERIFY(QFile::link(target, dir.file(QStringLiteral("temporary.xml"))));
        CRecordingUi ui;
        MainWindow w;
        w.clearTemporaryData();
        QVERIFY(!QFileInfo(dir.file(QStringLiteral("temporary.xml"))).isSymLink());
        QCOMPARE(read(target), QByteArray("kept"));
        // The second call finds no file, which is no error and must not bring up a message.
        w.clearTemporaryData(); // nothing there: nothing happens
        KALIMAR_VERIFY_UI(ui);
    }

    void failedWriteKeepsThePreviousFile_data() { bothFiles(); }
    void failedWriteKeepsThePreviousFile()
    {
        QFETCH(QString, file);
        TempWorkDir dir;
        const QByteArray previous = document(payload(file));
        write(dir.file(file), previous);
        CRecordingUi ui;
        MainWindow w;
        {
            // Room for far less than either file needs.
            FileSizeLimit full(64);
            // The window was built before the limit began, so only this save runs under it.
            saveFile(w, file);
        }
        QCOMPARE(read(dir.file(file)), previous);
        // No half-written temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{file});
        KALIMAR_VERIFY_UI(ui);

        // The same save succeeds once the limit is gone and changes the file. The equality above
        // was therefore due to the failed write and not to a save that would have written the same
        // bytes.
        saveFile(w, file);
        QVERIFY(read(dir.file(file)) != previous);
    }
};

// The tests build real windows, so this needs the main function with a full application object,
// unlike the workbook tests.
QTEST_MAIN(TestWorkFiles)
#include "test_workfiles.moc"
