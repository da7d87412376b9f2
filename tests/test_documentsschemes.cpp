/*
 * Drives the normative documents window, its add and edit dialog, and the fusion scheme handbook
 * through their real widgets, against a test database and a temporary working folder. A test
 * builds its own Program, shows a window, clicks rows and buttons, and then compares what the
 * widgets show with the NomDoc or SCHEME rows and with the files on disk. Where message boxes,
 * file dialogs or opened links are involved, a CRecordingUi stands in for the user: answers and
 * expected boxes have to be set before the press that raises them. The tests rely on the program's
 * folder being the current directory, since some expected paths are built from one and some from
 * the other.
 */
#include "common/workfolder.h"
#include "database/cdatabase.h"
#include "network/caddnomdoc.h"
#include "network/cfusionschemeform.h"
#include "network/cnormdoc.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/manualwords.h"
#include "tests/support/nofiles.h"
#include "tests/support/recordingui.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace CatalogueUser;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

const QString kAttention = QStringLiteral("Внимание");
// This and kNotOpened are the first line of a two-line box; the second line, after a newline,
// names the file and the reason.
const QString kCopyFailed = QStringLiteral("Копирование не удалось");
const QString kNotOpened = QStringLiteral("Не удалось открыть документ");
// Shown alone, with no second line, and as a warning rather than as the critical box of a failed
// copy.
const QString kNameInUse = QStringLiteral("Файл с таким именем уже используется другим документом");

// An existing file is truncated, and the parent folder must already be there, since QFile does not
// create folders. The file is closed by the destructor on return, before the caller's next step.
bool write(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Finds the field by its object name. The result is null if there is no such child, and the
// callers use it without a check, so the names must match those in the form.
QLineEdit *box(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QLatin1String(name));
}

// A logged-in program whose three rights flags are false, so whatever these tests manage to do has
// to work without those rights. The accessors look widgets up by object name at the time of the
// call and own nothing.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(rights(false, false, false)) {}

    CnormDoc *documents() const { return w->normDoc; }
    // The editor hangs on the document window, and the same dialog serves both adding and editing;
    // the tests tell the two uses apart by the window title.
    CaddNomDoc *documentEditor() const { return w->normDoc->addNomDoc; }
    CfusionSchemeForm *schemes() const { return w->fusionSchemeForm; }
    // Column 0 holds the id, column 1 the name and column 2 the url; 0 and 2 are hidden but still
    // readable through their items.
    QTableWidget *documentTable() const { return documents()->findChild<QTableWidget *>(QStringLiteral("tableWidget1")); }
    // With no name this is the folder itself, "<dir>/nomdoc"; with "PUE.pdf" it is
    // "<dir>/nomdoc/PUE.pdf". It just builds the path: tests that need the folder create it
    // themselves.
    QString nomdoc(const QString &name = QString()) const
    {
        return dir.file(QStringLiteral("nomdoc")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    // Waits for the window to be exposed, because the click helpers take their coordinates from
    // the laid-out view. The result is false if that does not happen in time, so callers wrap it
    // in QVERIFY.
    static bool open(QWidget *window)
    {
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }

    // A click on the document row of this url.
    void clickDocument(const QString &url) const
    {
        QTableWidget *t = documentTable();
        // The row is looked up by the hidden url column, but the click lands in column 1: a hidden
        // column has no area to hit. Scrolling comes first, as a row out of view would give a
        // point outside the viewport. A failed QVERIFY2 marks the test as failed but returns from
        // this helper alone.
        const int row = columnTexts(t, 2).indexOf(url);
        QVERIFY2(row >= 0, qPrintable(url));
        t->scrollToItem(t->item(row, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(row, 1)).center());
    }

    // The "documents" rows: name|url in id order.
    static QStringList stored()
    {
        // concat_ws skips nulls, so a null url would give the bare name without a bar, while an
        // empty url keeps it: "name|".
        return column(QStringLiteral("SELECT concat_ws('|', discription, url) FROM NomDoc ORDER BY id"));
    }

    // This is not the opposite of buttonsDisabled(): both look at the same three buttons and ask
    // for full agreement, so with one button out of step both return false.
    bool buttonsEnabled() const
    {
        return button(documents(), "openButton")->isEnabled() && button(documents(), "editButton")->isEnabled()
               && button(documents(), "deleteButton")->isEnabled();
    }
    bool buttonsDisabled() const
    {
        return !button(documents(), "openButton")->isEnabled() && !button(documents(), "editButton")->isEnabled()
               && !button(documents(), "deleteButton")->isEnabled();
    }

    // --- the handbook
    QTreeWidget *tree() const { return schemes()->findChild<QTreeWidget *>(QStringLiteral("treeWidget")); }
    QString label(const char *name) const { return schemes()->findChild<QLabel *>(QLatin1String(name))->text(); }
    // Two states count as no picture: the label has no pixmap at all (null pointer), or it holds a
    // null pixmap.
    bool hasPicture() const
    {
        const QPixmap *p = schemes()->findChild<QLabel *>(QStringLiteral("sheme_img"))->pixmap();
        return p && !p->isNull();
    }
    // A click on the item with this text (a scheme's description or a
    // type's name), its type opened first.
    void clickItem(const QString &text) const
    {
        // The search covers types and schemes alike and takes the first match, so the text must be
        // unique in the tree. A child of a collapsed type has no visible rectangle, which is why
        // the parent is expanded before the position is taken.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        QTreeWidgetItem *item = found.first();
        if (item->parent())
            item->parent()->setExpanded(true);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, tree()->visualItemRect(item).center());
    }
};

} // namespace

// QtTest runs the private slots in the order of their declaration; a slot ending in _data fills
// the table for its namesake, which then runs once per row. Since every test builds a fresh
// Program, changes to rows or files in one are not meant to be seen by the next.
class TestDocumentsSchemes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when a failed check has
    // returned early, so the tidying does not depend on a test reaching its end.
    void cleanup() { LoggedInProgram::hideAll(); }

    // --- normative documents ---------------------------------------------

    // No rights needed; nothing current after a show until a row is clicked.
    void documentList()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Logging is switched on and the table emptied first, so that the count of 0 at the end
        // shows that viewing, selecting and closing write nothing, not that logging was off.
        p.conf()->log = true;
        run(QStringLiteral("DELETE FROM Log"));
        QVERIFY(p.open(p.documents()));
        QTableWidget *t = p.documentTable();
        QCOMPARE(p.documents()->size(), QSize(800, 469));
        QCOMPARE(p.documents()->windowTitle(), QStringLiteral("Справочные и нормативные документы"));
        QVERIFY(t->isColumnHidden(0) && !t->isColumnHidden(1) && t->isColumnHidden(2));
        QVERIFY(!t->horizontalHeader()->isVisible());
        QVERIFY(!t->verticalHeader()->isVisible());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The ids also fix the order of the seven shipped rows; other tests rely on it, such as
        // row 1 being id 2 with PUE.pdf.
        QCOMPARE(columnTexts(t, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(columnTexts(t, 2).at(1), QStringLiteral("PUE.pdf"));
        QCOMPARE(columnTexts(t, 1).at(1), QStringLiteral("Правила устройства электроустановок по состоянию на 1 февраля 2008 года"));
        QCOMPARE(t->rowHeight(6), 50);
        QCOMPARE(t->currentRow(), -1);
        QVERIFY(p.buttonsDisabled());
        for (const char *name : {"openButton", "addButton", "editButton", "deleteButton", "closeButton"})
            QVERIFY2(button(p.documents(), name)->isVisible(), name);
        p.clickDocument(QStringLiteral("PUE.pdf"));
        QVERIFY(p.buttonsEnabled());
        QCOMPARE(t->currentRow(), 1);
        // Hidden with a row selected and shown again: the selection must not survive, or the
        // buttons would act on a row the user has not picked this time.
        p.documents()->hide();
        QVERIFY(p.open(p.documents()));
        QVERIFY(p.buttonsDisabled());
        QCOMPARE(t->currentRow(), -1);
        press(p.documents(), "closeButton");
        QVERIFY(!p.documents()->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Log")), QStringLiteral("0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A file from another folder is copied under its own name and its row
    // comes last. (The shipped PUE.pdf row is gone first: its name would be
    // taken.)
    void documentAdd()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("DELETE FROM NomDoc WHERE url = 'PUE.pdf'"));
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("PUE.pdf"));
        QVERIFY(write(source, "%PDF правила"));
        QVERIFY(p.open(p.documents()));
        // A row is selected first so that the next check means something: pressing Add has to drop
        // the selection and disable the buttons that were just enabled.
        p.clickDocument(QStringLiteral("PD3420511ch1.doc"));
        press(p.documents(), "addButton");
        QVERIFY(p.buttonsDisabled());
        CaddNomDoc *e = p.documentEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить нормативный документ"));
        QCOMPARE(e->size(), QSize(480, 133));
        QVERIFY(box(e, "textBox1")->text().isEmpty() && box(e, "textBox2")->text().isEmpty());

        // The checks run in order, name before path, and a refusal leaves the dialog open. Filling
        // just the name therefore moves the complaint on to the path.
        ui.expectBox(QStringLiteral("warning"), kAttention, QStringLiteral("Задайте наименование"));
        press(e, "pushButton");
        box(e, "textBox1")->setText(QStringLiteral("ПУЭ, 7-е издание"));
        ui.expectBox(QStringLiteral("warning"), kAttention, QStringLiteral("Задайте путь к файлу"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());

        ui.answerFile(QString()); // cancelled: the field stays
        press(e, "pushButton_3");
        QVERIFY(box(e, "textBox2")->text().isEmpty());
        // The answer is queued before the press because the file dialog is asked for, and
        // answered, within that press.
        ui.answerFile(source);
        press(e, "pushButton_3");
        QCOMPARE(box(e, "textBox2")->text(), source);
        QCOMPARE(ui.calls.last().kind, QStringLiteral("open"));
        QCOMPARE(ui.calls.last().title, QStringLiteral("Открыть"));
        QCOMPARE(ui.calls.last().text, QDir::currentPath() + QStringLiteral("|"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // The bytes are compared, not just the existence of the file, so an empty or cut copy
        // would fail.
        QCOMPARE(read(p.nomdoc(QStringLiteral("PUE.pdf"))), QByteArray("%PDF правила"));
        // The row stores the bare file name, not the path the user chose; the folder is added
        // again when the document is edited or opened.
        QCOMPARE(p.stored().last(), QStringLiteral("ПУЭ, 7-е издание|PUE.pdf"));
        QCOMPARE(columnTexts(p.documentTable(), 1).last(), QStringLiteral("ПУЭ, 7-е издание"));
        // The source is copied, not moved.
        QVERIFY(QFile::exists(source));
        KALIMAR_VERIFY_UI(ui);
    }

    // Without the folder nothing is copied or written, and the folder is
    // not made.
    void documentWithoutTheFolder()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("Новый.pdf"));
        QVERIFY(write(source, "x"));
        QVERIFY(p.open(p.documents()));
        press(p.documents(), "addButton");
        CaddNomDoc *e = p.documentEditor();
        box(e, "textBox1")->setText(QStringLiteral("Новый"));
        // The path is typed straight into the field here, without the file dialog, so the source
        // exists and the missing target folder is the one obstacle.
        box(e, "textBox2")->setText(source);
        // The file it could not write, and why.
        const QString why = QStringLiteral("Не удалось записать файл %1: Нет такого файла или папки")
                                .arg(QDir::currentPath() + QStringLiteral("/nomdoc/Новый.pdf"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kCopyFailed + QLatin1Char('\n') + why);
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        // Seven is the number of shipped rows: the failed copy must come before the insert,
        // otherwise a row would name a file that is not there.
        QCOMPARE(p.stored().size(), 7);
        QVERIFY(!QFileInfo::exists(p.nomdoc()));
        KALIMAR_VERIFY_UI(ui);
        // An empty result means the two manual pages agree with the message. The text is passed
        // with a space where the box has a newline, and the variable part is passed separately.
        const QString said = ManualWords::unquoted(QStringLiteral("Ошибка"), kCopyFailed + QLatin1Char(' ') + why, why,
                                                   {QStringLiteral("05-catalogues.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // Edit shows the folder's path; saved untouched nothing is copied (the
    // file need not even be there) and the url stays.
    void documentEditWithoutANewPath()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // The folder is left empty on purpose: an attempt to copy PD3420511ch2.doc onto itself
        // would fail here for want of a source.
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QVERIFY(p.open(p.documents()));
        p.clickDocument(QStringLiteral("PD3420511ch2.doc"));
        press(p.documents(), "editButton");
        // Unlike Add, Edit keeps the selected row, and so its buttons stay enabled.
        QVERIFY(p.buttonsEnabled());
        CaddNomDoc *e = p.documentEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить нормативный документ"));
        // The stored url is the bare name and is shown expanded to a full path. Saving must
        // recognise that path as unchanged, and must not store it in place of the name.
        QCOMPARE(box(e, "textBox2")->text(), QDir::currentPath() + QStringLiteral("/nomdoc/PD3420511ch2.doc"));
        // With the cursor at 0 a long text is shown from its beginning instead of its end.
        QCOMPARE(box(e, "textBox1")->cursorPosition(), 0);
        QCOMPARE(box(e, "textBox2")->cursorPosition(), 0);
        box(e, "textBox1")->setText(QStringLiteral("РД 34.20.511, часть 2"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        // Index 3 is the fourth row by id: the name has changed while the url is still the bare
        // file name.
        QCOMPARE(p.stored().at(3), QStringLiteral("РД 34.20.511, часть 2|PD3420511ch2.doc"));
        QVERIFY(QDir(p.nomdoc()).isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // The stored file is replaced only by a complete copy, and never by
    // itself under another spelling; another row's file is not taken.
    void documentFileIsNotLost_data()
    {
        QTest::addColumn<QString>("url");     // the row edited
        QTest::addColumn<QString>("path");    // typed; "<cwd>" and "<out>" replaced
        // The first word is the kind of box and the rest is its text: "warning Файл с таким
        // именем..." gives a warning with the text from "Файл" on. The placeholders are replaced
        // here as well as in the path.
        QTest::addColumn<QString>("message"); // box, empty for none
        QTest::addColumn<QByteArray>("after"); // nomdoc/PUE.pdf afterwards
        QTest::addColumn<QString>("rowUrl");  // url of the edited row afterwards
        QTest::addColumn<int>("diskBytes");   // room on the disk while saving, 0: no limit
        // A copy refused says which file it could not read or write, and why.
        const QString copyFailed = QStringLiteral("critical ") + kCopyFailed + QLatin1Char('\n');
        // Common start of the refusals on the source side; the file and the reason are appended by
        // each row.
        const QString notRead = copyFailed + QStringLiteral("Не удалось открыть файл ");
        const QString notAFile = QStringLiteral(": это не обычный файл (канал или устройство)");
        QTest::newRow("source missing") << "PUE.pdf" << "<out>/нет/PUE.pdf"
                                        << notRead + "<out>/нет/PUE.pdf: Нет такого файла или папки"
                                        << QByteArray("old") << "PUE.pdf" << 0;
        // The path leads back to the target itself by way of "..", and a doubled slash. A plain
        // text comparison would take it for another file, and writing a file over itself could
        // empty it, so "old" must remain and no box is expected.
        QTest::newRow("the target spelt otherwise") << "PUE.pdf" << "<cwd>/nomdoc/../nomdoc//PUE.pdf" << ""
                                                    << QByteArray("old") << "PUE.pdf" << 0;
        // The test creates a folder called PUE.pdf, so the name looks right and the refusal has to
        // come from the kind of entry found there.
        QTest::newRow("a folder as source") << "PUE.pdf" << "<out>/PUE.pdf" << notRead + "<out>/PUE.pdf: Это папка"
                                            << QByteArray("old") << "PUE.pdf" << 0;
        // The one row where the content changes: the new file has the same name as the row's own,
        // so replacing it is allowed.
        QTest::newRow("the row's own file replaced") << "PUE.pdf" << "<out>/new/PUE.pdf" << "" << QByteArray("new")
                                                     << "PUE.pdf" << 0;
        // Here the row edited is another document's, while PUE.pdf belongs to id 2. The same
        // source as in the row above is refused because of who owns the name.
        QTest::newRow("another row's file") << "PD3420511ch1.doc" << "<out>/new/PUE.pdf" << "warning " + kNameInUse
                                            << QByteArray("old") << "PD3420511ch1.doc" << 0;
        QTest::newRow("a path ending in a slash") << "PUE.pdf" << "<out>/new/"
                                                  << notRead + "<out>/new/: в пути нет имени файла"
                                                  << QByteArray("old") << "PUE.pdf" << 0;
        // What is no regular file is refused at once: never waited on,
        // never read to its end.
        QTest::newRow("a FIFO as source") << "PUE.pdf" << "<out>/fifo.pdf" << notRead + "<out>/fifo.pdf" + notAFile
                                          << QByteArray("old") << "PUE.pdf" << 0;
        // The link itself is an ordinary entry, so the check has to look at what it leads to.
        QTest::newRow("a link to a FIFO") << "PUE.pdf" << "<out>/link.pdf" << notRead + "<out>/link.pdf" + notAFile
                                          << QByteArray("old") << "PUE.pdf" << 0;
        // Reading /dev/zero gives no end of file, so a copy loop that started on it would not
        // finish.
        QTest::newRow("an endless device") << "PUE.pdf" << "/dev/zero" << notRead + "/dev/zero" + notAFile
                                           << QByteArray("old") << "PUE.pdf" << 0;
        QTest::newRow("a link loop") << "PUE.pdf" << "<out>/loop.pdf"
                                     << notRead + "<out>/loop.pdf: Слишком много уровней символических ссылок"
                                     << QByteArray("old") << "PUE.pdf" << 0;
        // The copy's last part only reaches the disk when the file is closed.
        QTest::newRow("a full disk") << "PUE.pdf" << "<out>/big/PUE.pdf"
                                     << copyFailed + "Не удалось записать файл <cwd>/nomdoc/PUE.pdf: Файл слишком велик"
                                     << QByteArray("old") << "PUE.pdf" << 4096;
    }

    void documentFileIsNotLost()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(QByteArray, after);
        QFETCH(QString, rowUrl);
        QFETCH(int, diskBytes);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        // The file at stake: "old" is what must survive a refusal, and "new" below is what an
        // accepted copy brings. The whole layout is built for each data row, which then picks its
        // source by path.
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "old"));
        QTemporaryDir out;
        QVERIFY(QDir(out.path()).mkpath(QStringLiteral("PUE.pdf")));
        QVERIFY(QDir(out.path()).mkpath(QStringLiteral("new")));
        QVERIFY(write(out.filePath(QStringLiteral("new/PUE.pdf")), "new"));
        QVERIFY(QDir(out.path()).mkpath(QStringLiteral("big")));
        // 10000 bytes exceed the limit of 4096 used by the full disk row, so the copy starts but
        // cannot be completed.
        QVERIFY(write(out.filePath(QStringLiteral("big/PUE.pdf")), QByteArray(10000, 'b')));
        // The lines above do not create fifo.pdf, link.pdf or loop.pdf; they come from this call,
        // made with the extension "pdf". An empty result means they could not be set up.
        QVERIFY(!noFiles(out.path(), QStringLiteral("pdf")).isEmpty());
        path.replace(QStringLiteral("<cwd>"), QDir::currentPath()).replace(QStringLiteral("<out>"), out.path());
        message.replace(QStringLiteral("<cwd>"), QDir::currentPath()).replace(QStringLiteral("<out>"), out.path());

        QVERIFY(p.open(p.documents()));
        p.clickDocument(url);
        press(p.documents(), "editButton");
        CaddNomDoc *e = p.documentEditor();
        box(e, "textBox2")->setText(path);
        if (!message.isEmpty()) {
            // Section 0 is the kind, and section 1 up to the end is the text, later spaces
            // included. The title follows from the kind: "Ошибка" for critical, kAttention for the
            // warning.
            const QString kind = message.section(QLatin1Char(' '), 0, 0);
            ui.expectBox(kind, kind == QLatin1String("critical") ? QStringLiteral("Ошибка") : kAttention,
                         message.section(QLatin1Char(' '), 1));
        }
        {
            // The limit is held just for the press: the block ends its life before the checks, so
            // that they and the test's own files are not affected by it. With diskBytes 0 the
            // pointer is null and no limit is set.
            std::unique_ptr<FileSizeLimit> full(diskBytes ? new FileSizeLimit(rlim_t(diskBytes)) : nullptr);
            press(e, "pushButton");
        }
        // The dialog closes on success and stays open after a refusal, so the user can correct the
        // path.
        QCOMPARE(e->isVisible(), !message.isEmpty());
        QCOMPARE(read(p.nomdoc(QStringLiteral("PUE.pdf"))), after);
        // The id is taken from the table row that still shows url after saving. That works because
        // rowUrl equals url in every data row; a case that changes the url would have to fetch the
        // id before the press.
        QCOMPARE(scalar(QStringLiteral("SELECT url FROM NomDoc WHERE id = $1"),
                        {columnTexts(p.documentTable(), 0).at(columnTexts(p.documentTable(), 2).indexOf(url))}),
                 rowUrl);
        // No temporary copy is left behind.
        QCOMPARE(QDir(p.nomdoc()).entryList(QDir::Files | QDir::Hidden), QStringList{"PUE.pdf"});
        KALIMAR_VERIFY_UI(ui);
    }

    // Whether another document names the file cannot be asked: nothing is
    // copied over the folder's file, and the user is told why.
    void documentFileIsNotReplacedUnchecked()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "old"));
        QTemporaryDir out;
        QVERIFY(write(out.filePath(QStringLiteral("PUE.pdf")), "new"));

        QVERIFY(p.open(p.documents()));
        p.clickDocument(QStringLiteral("PD3420511ch1.doc"));
        press(p.documents(), "editButton");
        CaddNomDoc *e = p.documentEditor();
        box(e, "textBox2")->setText(out.filePath(QStringLiteral("PUE.pdf")));
        // Closed after the editor has been filled from the database, so the lookup of who uses
        // PUE.pdf is what fails. With a connection the answer would be kNameInUse; without one,
        // the lack of an answer must not be taken for "nobody".
        DataBase.Close();
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Нет соединения с базой данных"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        QCOMPARE(read(p.nomdoc(QStringLiteral("PUE.pdf"))), QByteArray("old"));
        QCOMPARE(QDir(p.nomdoc()).entryList(QDir::Files | QDir::Hidden), QStringList{"PUE.pdf"});
        KALIMAR_VERIFY_UI(ui);
    }

    // Delete keeps the file; a refused delete is shown after it.
    void documentDelete()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "old"));
        QVERIFY(p.open(p.documents()));
        p.clickDocument(QStringLiteral("PUE.pdf"));
        // Answering No must change nothing: the row stays, and so does the selection, which the
        // second press relies on.
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::No);
        press(p.documents(), "deleteButton");
        QCOMPARE(p.stored().size(), 7);
        QVERIFY(p.buttonsEnabled());
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        press(p.documents(), "deleteButton");
        QCOMPARE(p.stored().size(), 6);
        QVERIFY(!columnTexts(p.documentTable(), 2).contains(QStringLiteral("PUE.pdf")));
        QCOMPARE(read(p.nomdoc(QStringLiteral("PUE.pdf"))), QByteArray("old"));
        // The deleted row was the selected one, so nothing is current and the buttons are disabled
        // until the next click.
        QVERIFY(p.buttonsDisabled());

        // The trigger raises an exception before the delete, which makes the database refuse it.
        // That tests a failure arriving after the user has already said Yes.
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'документ нужен'; END $$"));
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON NomDoc FOR EACH ROW EXECUTE FUNCTION keep_row()"));
        p.clickDocument(QStringLiteral("PD3420511ch1.doc"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        // The full wording of the database error is not spelt out here, so its box is not
        // announced in advance. It is answered with Ok and then searched for the trigger's own
        // phrase.
        ui.setLenient(QMessageBox::Ok);
        press(p.documents(), "deleteButton");
        QCOMPARE(ui.boxes().last().kind, QStringLiteral("critical"));
        QVERIFY2(ui.boxes().last().text.contains(QStringLiteral("документ нужен")), qPrintable(ui.boxes().last().text));
        QCOMPARE(p.stored().size(), 6);
    }

    // The stored name is joined to the nomdoc folder and handed over as a local file URL. The
    // recorder keeps the URL, so the test can compare it exactly and see that it was handed over
    // once.
    void documentOpens()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "%PDF"));
        QVERIFY(p.open(p.documents()));
        p.clickDocument(QStringLiteral("PUE.pdf"));
        press(p.documents(), "openButton");
        QCOMPARE(ui.urls, QList<QUrl>{QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/nomdoc/PUE.pdf"))});
        KALIMAR_VERIFY_UI(ui);
    }

    // A desktop without a program for the document's type: the user is
    // told once, in the manual's words, and nothing is handed over.
    void documentWithoutProgram()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // An empty handler plays the part of a desktop that has no program for this type. The file
        // itself exists, so that is the one reason left for not opening it.
        ui.handler.clear();
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("nomdoc")));
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "%PDF"));
        QVERIFY(p.open(p.documents()));
        p.clickDocument(QStringLiteral("PUE.pdf"));
        const QString path = QDir::currentPath() + QStringLiteral("/nomdoc/PUE.pdf");
        const QString text = QStringLiteral("Не найдена программа для открытия файла ") + path;
        ui.expectBox(QStringLiteral("warning"), kAttention, text);
        press(p.documents(), "openButton");
        QVERIFY(ui.urls.isEmpty());
        KALIMAR_VERIFY_UI(ui);
        const QString said = ManualWords::unquoted(kAttention, text, path,
                                                   {QStringLiteral("05-catalogues.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A url from the shared database opens only a file of the folder; what
    // is not opened is told with the file and why.
    void documentThatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("url");
        // True means the desktop would have accepted the file, so in those rows the refusal has to
        // come from the program's own checks. The last row alone is false: there the file is fine
        // and the desktop declines it.
        QTest::addColumn<bool>("handlerTakesIt");
        QTest::addColumn<QString>("why"); // the line after kNotOpened; "<cwd>" the working folder
        const QString outside = QStringLiteral(": это не имя файла в папке nomdoc");
        QTest::newRow("up and out") << "../x.pdf" << true << "../x.pdf" + outside;
        // This file does exist, as nomdoc/nomdoc/PUE.pdf, and so does ../x.pdf in the row above.
        // The refusal is therefore due to the form of the url and not to a missing file.
        QTest::newRow("a path") << "nomdoc/PUE.pdf" << true << "nomdoc/PUE.pdf" + outside;
        // On Linux a backslash is an ordinary character in a file name, yet it is refused as a
        // separator would be.
        QTest::newRow("a backslash") << "..\\x.pdf" << true << "..\\x.pdf" + outside;
        QTest::newRow("dot dot") << ".." << true << ".." + outside;
        QTest::newRow("dot") << "." << true << "." + outside;
        // Joined to the folder, an empty name would lead to the folder itself; it gets a reason of
        // its own, without a path.
        QTest::newRow("empty") << "" << true << "у документа нет файла";
        QTest::newRow("missing") << "Нет.pdf" << true << "<cwd>/nomdoc/Нет.pdf: Нет такого файла или папки";
        // The inner folder nomdoc/nomdoc is made by the test, so the name is a valid one and the
        // kind of entry is what counts.
        QTest::newRow("a folder") << "nomdoc" << true << "<cwd>/nomdoc/nomdoc: Это папка";
        QTest::newRow("a FIFO") << "fifo.pdf" << true
                                << "<cwd>/nomdoc/fifo.pdf: это не обычный файл (канал или устройство)";
        QTest::newRow("refused by the desktop") << "PUE.pdf" << false
                                                << "<cwd>/nomdoc/PUE.pdf: система не передала файл программе";
    }

    void documentThatDoesNotOpen()
    {
        QFETCH(QString, url);
        QFETCH(bool, handlerTakesIt);
        QFETCH(QString, why);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        ui.urlResult = handlerTakesIt;
        QVERIFY(QDir(p.dir.path()).mkpath(QStringLiteral("nomdoc/nomdoc")));
        QVERIFY(write(p.nomdoc(QStringLiteral("PUE.pdf")), "%PDF"));
        QVERIFY(write(p.nomdoc(QStringLiteral("nomdoc/PUE.pdf")), "%PDF"));
        QVERIFY(write(p.dir.file(QStringLiteral("x.pdf")), "%PDF"));
        // mkfifo returns 0 on success. Opening a FIFO for reading would wait for a writer, so the
        // program has to recognise it before opening it.
        QCOMPARE(::mkfifo(QFile::encodeName(p.nomdoc(QStringLiteral("fifo.pdf"))).constData(), 0600), 0);
        // Id 2 stands in row 1, so the row can be clicked by position below, whatever url it has
        // been given.
        run(QStringLiteral("UPDATE NomDoc SET url = $1 WHERE id = 2"), {url});
        QVERIFY(p.open(p.documents()));
        QTableWidget *t = p.documentTable();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(1, 1)).center());
        why.replace(QStringLiteral("<cwd>"), QDir::currentPath());
        ui.expectBox(QStringLiteral("warning"), kAttention, kNotOpened + QLatin1Char('\n') + why);
        press(p.documents(), "openButton");
        // What is not the folder's file is not offered to the desktop at all.
        QCOMPARE(ui.handlerQueries.size(), handlerTakesIt ? 0 : 1);
        QCOMPARE(ui.urls.size(), handlerTakesIt ? 0 : 1);
        KALIMAR_VERIFY_UI(ui);
        const QString said = ManualWords::unquoted(kAttention, kNotOpened + QLatin1Char(' ') + why, why,
                                                   {QStringLiteral("05-catalogues.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // --- scheme handbook ---------------------------------------------------

    void handbookTree()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.schemes()));
        QCOMPARE(p.schemes()->size(), QSize(836, 571));
        QCOMPARE(p.schemes()->windowTitle(), QStringLiteral("Схемы плавки"));
        QTreeWidget *t = p.tree();
        QVERIFY(t->isHeaderHidden());
        QCOMPARE(t->columnCount(), 1);
        QStringList types;
        // The types must start collapsed; their names are gathered in order because the checks
        // below address them by index, 2 being the cables.
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            types << t->topLevelItem(i)->text(0);
            QVERIFY(!t->topLevelItem(i)->isExpanded());
        }
        QCOMPARE(types, (QStringList{"Постоянный ток", "Переменный ток", "Трос"}));
        QTreeWidgetItem *cables = t->topLevelItem(2);
        QCOMPARE(cables->childCount(), 8);
        QCOMPARE(cables->child(0)->text(0), QStringLiteral("Трос-трос постоянный ток"));
        QCOMPARE(cables->child(1)->text(0), QStringLiteral("Трос-земля постоянный ток"));
        QCOMPARE(cables->child(2)->text(0), QStringLiteral("2 троса-земля постоянный ток"));
        QCOMPARE(t->topLevelItem(0)->child(0)->text(0), QStringLiteral("Автоматический выбор схемы плавки"));
        // The handbook has these buttons, but they are not shown to this user.
        for (const char *name : {"addButton", "editButton", "deleteButton"})
            QVERIFY2(!button(p.schemes(), name)->isVisible(), name);
        QVERIFY(p.label("name").isEmpty() && p.label("description").isEmpty());
        QCOMPARE(p.label("label_6"), QStringLiteral("Обозначение:"));
        QCOMPARE(p.label("label_8"), QStringLiteral("Описание:"));
        QCOMPARE(p.label("label_7"), QStringLiteral("Изображение:"));

        // Shown again: rebuilt collapsed; the labels keep the last click.
        p.clickItem(QStringLiteral("Трос-земля постоянный ток"));
        QCOMPARE(p.label("name"), QStringLiteral("cTZD"));
        p.schemes()->hide();
        QVERIFY(p.open(p.schemes()));
        QVERIFY(!p.tree()->topLevelItem(2)->isExpanded());
        QCOMPARE(p.label("name"), QStringLiteral("cTZD"));
        press(p.schemes(), "closeButton");
        QVERIFY(!p.schemes()->isVisible());
        // Two showings give two initialisation entries and the close button gives one closing
        // entry; the plain hide() in between adds none.
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.fusionSchemeForm")),
                 (QStringList{"DEBUG Инициализация компонентов", "DEBUG Инициализация компонентов",
                              "DEBUG Закрытие окна"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A scheme shows its code, description and the working folder's
    // picture; a pseudo-scheme none; a type item empties all three.
    void handbookClicks()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        // Just this one picture is placed in the working folder, which is what makes cTTD at the
        // end a scheme whose picture is missing.
        QVERIFY(p.dir.addSchemePictures({QStringLiteral("cF_F10")}));
        QVERIFY(p.open(p.schemes()));
        p.clickItem(QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.label("name"), QStringLiteral("cF_F10"));
        QCOMPARE(p.label("description"), QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QVERIFY(p.hasPicture());

        // Clicked straight after a scheme with a picture, so a pixmap left over from the previous
        // click would be noticed.
        p.clickItem(QStringLiteral("Автоматический выбор схемы плавки"));
        QCOMPARE(p.label("name"), QStringLiteral("cAuto_DC"));
        QCOMPARE(p.label("description"), QStringLiteral("Автоматический выбор схемы плавки"));
        QVERIFY(!p.hasPicture());

        // The picture is brought back first; otherwise the type item below would have no picture
        // to clear and the check would prove nothing.
        p.clickItem(QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QVERIFY(p.hasPicture());
        p.clickItem(QStringLiteral("Переменный ток"));
        QVERIFY(p.label("name").isEmpty() && p.label("description").isEmpty());
        QVERIFY(!p.hasPicture());

        // A picture missing from the working folder: the texts, no picture.
        p.clickItem(QStringLiteral("Трос-трос постоянный ток"));
        QCOMPARE(p.label("name"), QStringLiteral("cTTD"));
        QVERIFY(!p.hasPicture());
        KALIMAR_VERIFY_UI(ui);
    }

    // A stored path that leaves the working folder is not read, however it
    // leaves.
    void handbookPictureOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("img");
        // The stored path starts with a slash and is taken relative to the working folder, so
        // "/../<outside>" means a file right beside that folder.
        QTest::newRow("up and out") << "/../<outside>";
        QTest::newRow("down, then up and out") << "/Image/../../<outside>";
        // The path has no ".." in it and looks harmless as text; just following the link shows
        // that it ends outside.
        QTest::newRow("a link that leaves") << "/Image/Schemes/link.png";
        // Shows that a picture does appear after the same update when the path stays inside, so
        // the other rows do not pass merely because nothing is drawn.
        QTest::newRow("the control: inside") << "/Image/Schemes/cF_F10.png";
    }

    void handbookPictureOutsideTheFolder()
    {
        QFETCH(QString, img);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.dir.addSchemePictures({QStringLiteral("cF_F10")}));
        // A real picture beside the working folder.
        QTemporaryFile outside(QDir(p.dir.path()).filePath(QStringLiteral("../XXXXXX.png")));
        // The final name replaces the X's on opening, so fileName() is to be used from here on.
        // The file is a valid image, which leaves its place as the reason for not showing it, and
        // it is removed when the object goes.
        QVERIFY(outside.open());
        outside.write(read(TempWorkDir::schemePicture(QStringLiteral("cTTD"))));
        outside.close();
        // The Image/Schemes folder must exist before the link can be made, so addSchemePictures()
        // has to run earlier.
        QVERIFY(QFile::link(outside.fileName(), p.dir.file(QStringLiteral("Image/Schemes/link.png"))));
        img.replace(QStringLiteral("<outside>"), QFileInfo(outside.fileName()).fileName());
        run(QStringLiteral("UPDATE SCHEME SET img = $1 WHERE name = 'cF_F10'"), {img});
        QVERIFY(p.open(p.schemes()));
        p.clickItem(QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        QCOMPARE(p.label("name"), QStringLiteral("cF_F10"));
        // True just for the control row: the other three paths end in the temporary name or in
        // link.png.
        QCOMPARE(p.hasPicture(), img.endsWith(QLatin1String("cF_F10.png")));
        KALIMAR_VERIFY_UI(ui);
    }

    // The texts of a scheme are shown as they are stored: markup in them
    // draws nothing, so no picture outside the working folder is read that
    // way either.
    void handbookTextsArePlain()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QTemporaryFile outside(QDir(p.dir.path()).filePath(QStringLiteral("../XXXXXX.png")));
        QVERIFY(outside.open());
        outside.write(read(TempWorkDir::schemePicture(QStringLiteral("cTTD"))));
        outside.close();
        // Sets the scale for the size checks below: were this picture drawn, the label would need
        // more than 200 pixels in height.
        QVERIFY(QImage(outside.fileName()).height() > 200);
        const QString description = QStringLiteral("<img src=\"%1\">").arg(outside.fileName());
        run(QStringLiteral("UPDATE SCHEME SET description = $1, name = '<b>c</b>' WHERE name = 'cF_F10'"),
            {description});
        QVERIFY(p.open(p.schemes()));
        // The tree shows the description as the item's text, so the scheme is now found by the
        // markup itself.
        p.clickItem(description);
        for (const char *name : {"description", "name"}) {
            const QLabel *shown = p.schemes()->findChild<QLabel *>(QLatin1String(name));
            // A height below 100 rules out the picture of over 200. The width works the other way:
            // "<b>c</b>" written out takes eight characters, while as markup it would shrink to a
            // single bold letter.
            QVERIFY2(shown->sizeHint().height() < 100, name);
            QVERIFY2(shown->sizeHint().width() > 40, name);
        }
        QCOMPARE(p.label("description"), description);
        KALIMAR_VERIFY_UI(ui);
    }

    // Every shipped scheme with a picture has one in the repository.
    void everyShippedSchemeHasItsPicture()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The condition leaves out schemes with an empty path, such as the pseudo-schemes, and
        // null ones as well, because a comparison with null is not true.
        const QStringList codes = column(QStringLiteral("SELECT name FROM SCHEME WHERE img <> '' ORDER BY name"));
        QCOMPARE(codes.size(), 30);
        QVERIFY(p.dir.addSchemePictures(codes));
        for (const QString &img : column(QStringLiteral("SELECT img FROM SCHEME WHERE img <> ''"))) {
            // The stored path is resolved by WorkFolder and not joined by hand, so a path that is
            // spelt wrongly shows up here even if the picture exists. Loading it as a QImage then
            // proves that it can be decoded.
            const QString file = WorkFolder::existingFile(img);
            QVERIFY2(!file.isEmpty(), qPrintable(img));
            QVERIFY2(!QImage(file).isNull(), qPrintable(img));
        }
        // Counts the files in the folder the pictures come from. With 30 schemes above, a picture
        // added without its scheme, or any other stray file, breaks the equality; adding a scheme
        // means changing both numbers.
        QCOMPARE(QDir(QFileInfo(TempWorkDir::schemePicture(QStringLiteral("cTTD"))).path()).entryList(QDir::Files).size(),
                 30);
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestDocumentsSchemes)
#include "test_documentsschemes.moc"
