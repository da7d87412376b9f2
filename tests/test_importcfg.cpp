/*
 * Presses the widgets of the old calculation file window as a user would and checks what the
 * window, its preview and the message boxes show afterwards. Each test gets a fresh logged-in
 * program from init, so the kind, the path and the preview start anew. The usual path is: show the
 * window, press a kind, answer the file dialog, press the import button, then look at the preview.
 * The order matters, because pressing a kind empties the path chosen before it. A CRecordingUi
 * stands in for the dialogs and boxes: answers and expected boxes are given to it before the click
 * that needs them, and KALIMAR_VERIFY_UI closes the account at the end.
 */
#include "archive/cimportcfg.h"
#include "archive/oldarchivefile.h"
#include "archive/cpreviewimport.h"
#include "shell/startup.h"
#include "shell/mainwindow.h"
#include "tests/support/networkprogram.h"
#include "tests/support/nofiles.h"
#include "tests/support/oldarchivefiles.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempworkdir.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>

using namespace OldArchiveFiles;

namespace {

// findChild gives null for an unknown object name or a widget of another type. That ends the whole
// test program here, so callers can use the result without a check.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// A short write is as fatal as a failed open, since a truncated file would make a test about the
// format fail for the wrong reason. The file is closed when f goes out of scope, so its bytes are
// on disk before the window opens the returned path.
QString writeFile(const TempWorkDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// The window that picks an old calculation file and its kind, reads it and
// hands it to the preview.
class TestImportCfg : public QObject
{
    Q_OBJECT

    // The preview builds its database tree from the network, so the window
    // is the one of a logged-in program.
    std::unique_ptr<NetworkProgram> program;
    // Borrowed from the program's main window, which keeps it. Valid from init until cleanup
    // destroys the program.
    CimportCfg *form = nullptr;

    // Kinds count from 1, as fileKind() does, and the object names from 0: kind 1 is names[0],
    // "radioButton". The kind must be 1, 2 or 3, because it indexes the array directly.
    QRadioButton *radio(int kind)
    {
        static const char *names[] = {"radioButton", "radioButton_2", "radioButton_3"};
        return child<QRadioButton>(form, names[kind - 1]);
    }
    QLineEdit *path() { return child<QLineEdit>(form, "pathBox"); }
    QPushButton *button(const char *name) { return child<QPushButton>(form, name); }

    // Chooses path through the file dialog, as a user does.
    void choose(CRecordingUi &ui, const QString &file)
    {
        // The answer has to be waiting before the click, because click() runs the window's slot,
        // dialog included, before it returns. An empty name stands for a cancelled dialog.
        ui.answerFile(file);
        button("openFile")->click();
    }

private slots:
    // Qt Test runs this once, ahead of the first init, so these process-wide steps are done before
    // any window is built.
    void initTestCase()
    {
        Startup::mapFonts();
        Startup::initResources();
    }

    // Runs before each test and each data row, so nothing pressed or chosen in one row reaches the
    // next.
    void init()
    {
        program = std::make_unique<NetworkProgram>();
        // A failed check leaves init at once, so form is not taken from a program that did not
        // come up.
        QVERIFY2(program->ok(), qPrintable(program->db.error()));
        form = program->w->importCfg;
    }

    // The windows are hidden while they still exist. Destroying the program then takes the window
    // with it, so form is cleared last rather than left dangling.
    void cleanup()
    {
        LoggedInProgram::hideAll();
        program.reset();
        form = nullptr;
    }

    void isBuiltAsTheLayoutSays()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Импорт конфигурационного файла"));
        QVERIFY(form->isWindow());
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        QCOMPARE(form->size(), QSize(487, 184));
        QCOMPARE(form->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(form->styleSheet(), QStringLiteral("font-size: 15px;"));
        QCOMPARE(child<QGroupBox>(form, "groupBox")->title(), QStringLiteral("Тип схемы"));
        const QStringList radios = {"Переменный ток", "Постоянный ток", "Трос"};
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(radio(k)->text(), radios[k - 1]);
            QCOMPARE(radio(k)->parentWidget()->objectName(), QStringLiteral("groupBox"));
        }
        QVERIFY(radio(3)->maximumWidth() <= 80);
        QVERIFY(radio(1)->isChecked());
        const QList<QPair<const char *, QString>> buttons = {
            {"openFile", "Открыть"}, {"importButton", "Импорт"}, {"closeButton", "Закрыть"}};
        for (const auto &b : buttons) {
            QCOMPARE(button(b.first)->text(), b.second);
            // Lower bounds rather than exact sizes, as the layout may stretch a button beyond its
            // minimum.
            QVERIFY(button(b.first)->minimumWidth() >= 100 && button(b.first)->minimumHeight() >= 45);
        }
        QVERIFY(!button("importButton")->isEnabled());
        QVERIFY(path()->text().isEmpty());
        CpreviewImport *preview = form->preview();
        // The preview is a child of the form for ownership and still a window of its own, so both
        // the parent and isWindow() are checked.
        QVERIFY(preview && preview->parent() == form);
        QVERIFY(preview->isWindow());
        QCOMPARE(preview->windowModality(), Qt::ApplicationModal);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Form"));
    }

    // Compares positions with each other instead of fixed coordinates, so a change of font metrics
    // does not break it as long as the order of the widgets holds.
    void placesItsWidgetsTopToBottom()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Everything fits the window's starting size: it does not grow when shown.
        QCOMPARE(form->size(), QSize(487, 184));
        // The widgets may sit in different parents, so their corners are brought into the form's
        // coordinates first. The radio buttons below are compared by plain x() because they share
        // the group box as parent.
        auto top = [this](QWidget *w) { return w->mapTo(form, QPoint(0, 0)); };
        const QPoint group = top(child<QGroupBox>(form, "groupBox"));
        const QPoint pathAt = top(path()), open = top(button("openFile"));
        const QPoint import = top(button("importButton")), close = top(button("closeButton"));
        QVERIFY(group.y() < pathAt.y() && pathAt.y() < import.y());
        QVERIFY(open.x() > pathAt.x());
        QVERIFY(import.x() < close.x());
        // The right edge of the close button must lie within the last 20 pixels. At a width of 487
        // that means beyond x = 467.
        QVERIFY(close.x() + button("closeButton")->width() > form->width() - 20);
        QVERIFY(radio(1)->x() < radio(2)->x() && radio(2)->x() < radio(3)->x());
    }

    // Showing the window again is not the same as pressing the first kind. Both leave the import
    // button off, but the press also empties the path, while showing keeps it.
    void showResetsTheKindButKeepsThePath()
    {
        CRecordingUi ui;
        TempWorkDir dir;
        form->show();
        radio(3)->click();
        QCOMPARE(form->fileKind(), 3);
        // The file is not created. Choosing takes just its name, and the file is first opened when
        // the import button is pressed.
        choose(ui, dir.file("cable.dat"));
        QVERIFY(button("importButton")->isEnabled());
        form->hide();
        form->show();
        QVERIFY(radio(1)->isChecked() && !radio(2)->isChecked() && !radio(3)->isChecked());
        QCOMPARE(form->fileKind(), 1);
        QVERIFY(!button("importButton")->isEnabled());
        QCOMPARE(path()->text(), dir.file("cable.dat"));
        KALIMAR_VERIFY_UI(ui);
    }

    void aRadioPressEmptiesThePath_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("to direct current") << 1 << 2;
        QTest::newRow("to ground wire") << 2 << 3;
        QTest::newRow("to alternating current") << 3 << 1;
        // Clicking a radio button that is already checked emits clicked but not toggled. This row
        // therefore holds the window to reacting to the press itself and not to a change of kind.
        QTest::newRow("the same kind again") << 1 << 1;
    }

    void aRadioPressEmptiesThePath()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        CRecordingUi ui;
        form->show();
        radio(from)->click();
        // The same name is chosen whatever the kind, so it also shows that a choice is accepted
        // without a look at the extension or at the disk.
        choose(ui, QStringLiteral("/data/old/line.gld"));
        QCOMPARE(path()->text(), QStringLiteral("/data/old/line.gld"));
        QVERIFY(button("importButton")->isEnabled());
        radio(to)->click();
        QCOMPARE(form->fileKind(), to);
        QVERIFY(path()->text().isEmpty());
        QVERIFY(!button("importButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    void openOffersTheKindsFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        // The form's "Конфигурационные файлы (*.dat)|*.dat" as the seam hands it to Qt's dialog.
        QTest::newRow("alternating current") << 1 << "Конфигурационные файлы (*.dat)";
        QTest::newRow("direct current") << 2 << "Конфигурационные файлы (*.gld)";
        QTest::newRow("ground wire") << 3 << "Конфигурационные файлы (*.dat)";
    }

    void openOffersTheKindsFiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        CRecordingUi ui;
        TempWorkDir dir;
        form->show();
        radio(kind)->click();
        // Cancelled: nothing changes.
        choose(ui, QString());
        QVERIFY(path()->text().isEmpty());
        QVERIFY(!button("importButton")->isEnabled());
        // One call in the record means that the radio press opened nothing. It also makes index 0
        // below the dialog just cancelled.
        QCOMPARE(ui.calls.size(), 1);
        QCOMPARE(ui.calls[0].kind, QStringLiteral("open"));
        QCOMPARE(ui.calls[0].title, QStringLiteral("Открыть"));
        // The recorder joins the start folder and the filter with a bar, so this one comparison
        // covers both.
        QCOMPARE(ui.calls[0].text, QDir::currentPath() + QLatin1Char('|') + filter);
        // A cancel after a choice keeps the choice.
        choose(ui, dir.file("a.dat"));
        choose(ui, QString());
        QCOMPARE(path()->text(), dir.file("a.dat"));
        QVERIFY(button("importButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    void aFileThatWillNotOpenIsReported()
    {
        CRecordingUi ui;
        TempWorkDir dir;
        form->show();
        // A missing file can still be chosen and switches the import button on. The failure shows
        // at the press, and it must leave the window open with the preview hidden.
        choose(ui, dir.file("missing.dat"));
        ui.expectBox("warning", "Ошибка файла", "Не удалось открыть файл");
        button("importButton")->click();
        QVERIFY(!form->preview()->isVisible());
        QVERIFY(form->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void importHandsTheFileToThePreview_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<int>("count");
        Segment s;
        QTest::newRow("alternating current") << 1 << acFile({s, s, s}) << "AC" << 3;
        // The numbers are segments per block: line A has blocks of 2 and 1, line B one block of 3.
        // The expected count is that of segments, 2 + 1 + 3 = 6, and not of lines or blocks.
        QList<Line> lines = {dcLine("A", {2, 1}), dcLine("B", {3})};
        QTest::newRow("direct current") << 2 << dcFile(lines) << "DC" << 6;
        QTest::newRow("ground wire") << 3 << trosFile({s, s}) << "Tros" << 2;
    }

    void importHandsTheFileToThePreview()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, kindText);
        QFETCH(int, count);
        CRecordingUi ui;
        TempWorkDir dir;
        form->show();
        radio(kind)->click();
        choose(ui, writeFile(dir, "old.bin", file));
        button("importButton")->click();
        CpreviewImport *preview = form->preview();
        QVERIFY(preview->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(preview->kind(), kindText);
        QCOMPARE(preview->count(), count);
        // The three lists run in parallel with one entry per segment, so each must be as long as
        // count().
        QCOMPARE(preview->lines().size(), count);
        QCOMPARE(preview->ulin().size(), count);
        QCOMPARE(preview->pg().size(), count);
        QCOMPARE(preview->lines()[0].firstName, kind == 2 ? QStringLiteral("A-0-0") : QStringLiteral("Пс А"));
        if (kind == 2) {
            QCOMPARE(preview->lineNames(), QStringList({"A", "B"}));
            QCOMPARE(preview->captions().size(), 2);
            QCOMPARE(preview->captions()[1].size(), 20);
            // The block sizes of the lines stand in one flat list, and lineBlockCounts tells how
            // to cut it. With {2, 1} the first two entries, 2 and 1, belong to A and the last, 3,
            // to B.
            QCOMPARE(preview->blockSegmentCounts(), QList<int>({2, 1, 3}));
            QCOMPARE(preview->lineBlockCounts(), QList<int>({2, 1}));
        } else {
            QVERIFY(preview->lineNames().isEmpty() && preview->captions().isEmpty());
            QVERIFY(preview->blockSegmentCounts().isEmpty() && preview->lineBlockCounts().isEmpty());
        }
        KALIMAR_VERIFY_UI(ui);
    }

    void aRefusedFileChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        // Overwrites one 32-bit value in a file that is otherwise good, so a refusal can come from
        // that value alone. The bytes are taken by value, which leaves dc intact for the next row.
        auto patched = [](QByteArray bytes, qint64 at, qint32 value) {
            Bytes b;
            b.data = bytes;
            b.i32(at, value);
            return b.data;
        };
        QList<Line> lines = {dcLine("A", {2, 1})};
        const QByteArray dc = dcFile(lines);
        QTest::newRow("N -1") << 1 << patched(acFile({Segment()}), 0, -1);
        QTest::newRow("N 2^31-1") << 3 << patched(trosFile({Segment()}), 0, 2147483647);
        QTest::newRow("L 10^9") << 2 << patched(dc, kDcLineCount, 1000000000);
        QTest::newRow("B 11") << 2 << patched(dc, dcEntry(0), 11);
        // Line A has two blocks. A 3 is a plausible count by itself and is refused because it
        // disagrees with the block offsets in the file.
        QTest::newRow("B differs from the offsets") << 2 << patched(dc, dcEntry(0), 3);
        QTest::newRow("n -5") << 2 << patched(dc, lines[0].blocks[1].offset, -5);
        Segment nan;
        nan.length = std::numeric_limits<float>::quiet_NaN();
        // The first segment is good and the second is not. The file must be refused as a whole,
        // without handing over the good part.
        QTest::newRow("NaN length") << 1 << acFile({Segment(), nan});
    }

    void aRefusedFileChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        CRecordingUi ui;
        TempWorkDir dir;
        form->show();
        // A file read before: the preview keeps it.
        radio(1)->click();
        choose(ui, writeFile(dir, "good.dat", acFile({Segment(), Segment()})));
        button("importButton")->click();
        CpreviewImport *preview = form->preview();
        QCOMPARE(preview->count(), 2);
        // Hidden by hand, so that a visible preview further down could come from nothing but the
        // second import.
        preview->hide();

        // The kind comes before the file, because this press empties the path left by the good
        // import.
        radio(kind)->click();
        const QString bad = writeFile(dir, "bad.bin", file);
        choose(ui, bad);
        ui.expectBox("warning", "Ошибка файла", "Неверный формат файла");
        button("importButton")->click();
        QVERIFY(!preview->isVisible());
        QCOMPARE(preview->kind(), QStringLiteral("AC"));
        QCOMPARE(preview->count(), 2);
        QCOMPARE(preview->lines().size(), 2);
        QVERIFY(form->isVisible());
        QCOMPARE(form->fileKind(), kind);
        // After a refusal the window keeps the kind, the path and the enabled button, so the user
        // can repair the file and press again.
        QCOMPARE(path()->text(), bad);
        QVERIFY(button("importButton")->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // Only a regular file within the format's size is read: a device or a
    // FIFO is refused at once (never read to its end, never waited on), and
    // a link loop as what it is, not as a file that could not be opened.
    void aFileOfNoArchiveShapeIsRefusedBeforeReading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("FIFO without a writer") << "fifo.dat";
        QTest::newRow("a link to a FIFO") << "link.dat";
        QTest::newRow("a link loop") << "loop.dat";
        QTest::newRow("one byte above the bound") << "huge.dat";
        QTest::newRow("folder") << "folder.dat";
    }

    void aFileOfNoArchiveShapeIsRefusedBeforeReading()
    {
        QFETCH(QString, name);
        CRecordingUi ui;
        TempWorkDir dir;
        QString path = name;
        // noFiles puts the FIFO, the link to it and the link loop into the folder under these
        // names. The device row matches none of the branches and uses its name as the path.
        if (name == "fifo.dat" || name == "link.dat" || name == "loop.dat") {
            path = dir.file(name);
            QVERIFY(!noFiles(dir.path(), QStringLiteral("dat")).isEmpty());
        } else if (name == "huge.dat") {
            path = dir.file(name);
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(OldArchive::kMaxFileBytes + 1)); // sparse: nothing is written
        } else if (name == "folder.dat") {
            path = dir.file(name);
            // The folder carries the usual extension, so its name gives no hint that it is no
            // file.
            QVERIFY(QDir().mkdir(path));
        }
        form->show();
        choose(ui, path);
        ui.expectBox("warning", "Ошибка файла", "Неверный формат файла");
        button("importButton")->click();
        QVERIFY(!form->preview()->isVisible());
        QVERIFY(form->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // The bound itself: 16 MiB. A file of exactly that size (a valid file
    // with filler behind it, which the readers leave alone) is read.
    void aFileOfTheBoundIsRead()
    {
        // Pins the constant itself, since the rest of the test is computed from it and would
        // follow a changed bound unnoticed.
        QCOMPARE(OldArchive::kMaxFileBytes, qint64(16) * 1024 * 1024);
        CRecordingUi ui;
        TempWorkDir dir;
        QByteArray bytes = acFile({Segment(), Segment()});
        // The filler is the bound less the size of the valid part, which brings the total to
        // 16777216 bytes. One byte more is the refused huge.dat row above.
        bytes.append(QByteArray(int(OldArchive::kMaxFileBytes) - bytes.size(), '\0'));
        QCOMPARE(qint64(bytes.size()), OldArchive::kMaxFileBytes);
        form->show();
        radio(1)->click();
        choose(ui, writeFile(dir, "bound.dat", bytes));
        button("importButton")->click();
        CpreviewImport *preview = form->preview();
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->count(), 2);
        preview->hide();
        KALIMAR_VERIFY_UI(ui);
    }

    void closeHides()
    {
        form->show();
        button("closeButton")->click();
        QVERIFY(!form->isVisible());
    }
};

// Supplies main() with a QApplication. The class has Q_OBJECT inside a .cpp file, so the moc
// output is included after it.
QTEST_MAIN(TestImportCfg)
#include "test_importcfg.moc"
