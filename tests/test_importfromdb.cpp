/*
 * Runs the exchange file import window against a real test database, from the file dialog through
 * the tree of networks, substations and lines to the rows the merge stores. A test starts a
 * LoggedInProgram, writes a file into its folder, loads it, ticks items by name, presses the
 * import button and reads back the result list and the tables. The load has to come after the
 * window is shown, because showing empties the tree. Message boxes go to a CRecordingUi, where the
 * expected box is registered before the press that raises it. Refusals are followed by a forced
 * press, which shows that nothing of a refused or earlier file can still be imported.
 */
#include "database/cdatabase.h"
#include "exchange/cimportfromdb.h"
#include "exchange/cimportfromk3.h"
#include "exchange/cmerge.h"
#include "exchange/lineexport.h"
#include "tests/support/checktreecases.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/nofiles.h"
#include "tests/support/peakrss.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/workpages.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <sys/fsuid.h>
#include <unistd.h>

// The import window of exchange files on the built database: its states,
// the tree of a loaded file, and the merge it starts.
class TestImportFromDb : public QObject
{
    Q_OBJECT

private:
    // A member, so it lasts as long as the test object and covers each program started by the
    // tests.
    TempSettingsDir settingsDir;

    static CImportFromDb *window(LoggedInProgram &p) { return p.w->importFromDb; }
    // Looked up by object name on each call, so no pointer outlives the program p it belongs to.
    static QTreeWidget *tree(LoggedInProgram &p)
    {
        return window(p)->findChild<QTreeWidget *>(QStringLiteral("substationLineTreeWidget"));
    }
    // The object names do not tell the buttons apart: "pushButton" imports, "pushButton_2" closes
    // and "pushButton_3" loads a file. An unknown name gives null.
    static QPushButton *button(LoggedInProgram &p, const char *name)
    {
        return window(p)->findChild<QPushButton *>(QLatin1String(name));
    }
    static QPushButton *importButton(LoggedInProgram &p) { return button(p, "pushButton"); }
    static QCheckBox *archiveBox(LoggedInProgram &p)
    {
        return window(p)->findChild<QCheckBox *>(QStringLiteral("checkBox"));
    }
    static QListWidget *list(LoggedInProgram &p) { return window(p)->findChild<QListWidget *>(QStringLiteral("listWidget")); }

    // The tree as "name/id" lines, indented two blanks per level.
    static QStringList shown(LoggedInProgram &p)
    {
        QStringList out;
        // The iterator goes depth first, so a parent stands directly before its children and the
        // indentation is enough to read the structure.
        for (QTreeWidgetItemIterator it(tree(p)); *it; ++it) {
            int depth = 0;
            // Depth is the number of ancestors. A line has two, its substation and its network,
            // and so gets four blanks, as in "    Л 1/100".
            for (QTreeWidgetItem *i = (*it)->parent(); i; i = i->parent())
                ++depth;
            out << QString(2 * depth, QLatin1Char(' ')) + (*it)->text(0) + QLatin1Char('/') + (*it)->text(1);
        }
        return out;
    }
    static QStringList listLines(LoggedInProgram &p)
    {
        QStringList out;
        for (int i = 0; i < list(p)->count(); ++i)
            out << list(p)->item(i)->text();
        return out;
    }
    // Gives null unless the name occurs exactly once in the tree. Items under a network that the
    // file repeats are therefore out of reach here: "Л 1" of network() is listed twice, "Л 2"
    // once.
    static QTreeWidgetItem *item(LoggedInProgram &p, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = tree(p)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Setting the state emits itemChanged just as a mouse click does, so the window's own rules
    // for parents, children and the button run. The check inside leaves this helper alone: the
    // failure is recorded, but the calling test goes on.
    static void tick(LoggedInProgram &p, const QString &name, bool on = true)
    {
        QTreeWidgetItem *i = item(p, name);
        QVERIFY2(i, qPrintable(name));
        i->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    static QString writeFile(LoggedInProgram &p, const QString &name, const QByteArray &content)
    {
        const QString path = p.dir.file(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        // The file is closed on return, so the window that gets this path reads the complete
        // content.
        return path;
    }
    // Presses "Загрузить\n экспорт" answering the open dialog with path.
    static void load(LoggedInProgram &p, CRecordingUi &ui, const QString &path)
    {
        // Queued first, because the click runs the dialog and the reading of the file before it
        // returns. An empty path is a cancelled dialog.
        ui.answerFile(path);
        button(p, "pushButton_3")->click();
    }
    // Six row counts joined by slashes, used to compare the database before and after. It notices
    // added and removed rows, not values changed inside a row.
    static QString database()
    {
        return TestDb::scalar(QStringLiteral(
            "SELECT (SELECT count(*) FROM STATION) || '/' || (SELECT count(*) FROM SUBSTATION) || '/' || "
            "(SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || "
            "(SELECT count(*) FROM TASK) || '/' || (SELECT count(*) FROM opory)"));
    }

    // Two stations (one repeated), substations under them, a substation of
    // no listed station, a line of no listed substation and a line whose
    // second substation is another one.
    static QByteArray network()
    {
        return ExchangeDocs::xml(QStringLiteral(
            "<STATION><id>1</id><name>Сети А</name></STATION>"
            "<SUBSTATION><sbs_id>10</sbs_id><name>ПС 1</name><bs_id>1</bs_id></SUBSTATION>"
            "<SUBSTATION><sbs_id>11</sbs_id><name>ПС 2</name><bs_id>2</bs_id></SUBSTATION>"
            "<LINE><l_id>100</l_id><name>Л 1</name><sbs_id>10</sbs_id><sbs_id_2>11</sbs_id_2><vlt_id>5</vlt_id></LINE>"
            "<STATION><id>2</id><name>Сети Б</name></STATION>"
            "<SUBSTATION><sbs_id>12</sbs_id><name>ПС 3</name><bs_id>1</bs_id></SUBSTATION>"
            "<SUBSTATION><sbs_id>13</sbs_id><name>ПС без сети</name><bs_id>9</bs_id></SUBSTATION>"
            "<LINE><l_id>101</l_id><name>Л 2</name><sbs_id>11</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>5</vlt_id></LINE>"
            "<LINE><l_id>102</l_id><name>Л 3</name><sbs_id>10</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>5</vlt_id></LINE>"
            "<LINE><l_id>103</l_id><name>Л без ПС</name><sbs_id>99</sbs_id><sbs_id_2>10</sbs_id_2><vlt_id>5</vlt_id></LINE>"
            "<SUBSTATION/>"
            "<STATION><id>1</id><name>Сети А</name></STATION>"
            "<STATION/>"));
    }
    static QStringList networkTree()
    {
        const QStringList stationA = {"Сети А/1", "  ПС 1/10", "    Л 1/100", "    Л 3/102", "  ПС 3/12"};
        return stationA + QStringList({"Сети Б/2", "  ПС 2/11", "    Л 2/101"}) + stationA;
    }

    // The press of "Импорт" with the button off, as a stray signal would
    // make it: no line, no box, nothing in the database.
    static void pressForced(LoggedInProgram &p, CRecordingUi &ui)
    {
        const QString before = database();
        // The archive box is ticked so that the step for calculations would have its chance to run
        // as well.
        archiveBox(p)->setChecked(true);
        list(p)->clear();
        // Empties the record, so that the calls checked below come from this press alone. Callers
        // must have checked their own boxes before, as those are gone afterwards.
        ui.reset();
        // click() does nothing on a disabled button, so the slot is called by name. invokeMethod
        // returns false if there is no such slot, which keeps a renamed slot from passing as a
        // press without effect.
        QVERIFY(QMetaObject::invokeMethod(window(p), "on_pushButton_clicked"));
        QCOMPARE(list(p)->count(), 0);
        QVERIFY(ui.calls.isEmpty());
        QCOMPARE(database(), before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
    }

    void cleanup()
    {
        LoggedInProgram::hideAll();
    }

    void windowAsBuilt()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        CImportFromDb *w = window(p);
        QCOMPARE(w->windowTitle(), QStringLiteral("Импорт"));
        QCOMPARE(w->size(), QSize(500, 465));
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Подстанции и линии:"));
        QCOMPARE(tree(p)->columnCount(), 3);
        QVERIFY(!tree(p)->isColumnHidden(0));
        // Column 1 carries the id, which the helpers read through text(1) although the user does
        // not see it.
        QVERIFY(tree(p)->isColumnHidden(1));
        QVERIFY(tree(p)->isColumnHidden(2));
        QVERIFY(tree(p)->header()->isHidden());
        QCOMPARE(archiveBox(p)->text(), QStringLiteral("Импортировать архивы расчетов доступные для линии"));
        QVERIFY(!archiveBox(p)->isChecked());
        QCOMPARE(list(p)->count(), 0);
        const QList<QPair<const char *, QString>> buttons = {
            {"pushButton_3", "Загрузить\n экспорт"}, {"pushButton", "Импорт"}, {"pushButton_2", "Закрыть"}};
        for (const auto &b : buttons) {
            QCOMPARE(button(p, b.first)->text(), b.second);
            QCOMPARE(button(p, b.first)->minimumSize(), QSize(100, 45));
        }
        QVERIFY(!importButton(p)->isEnabled());
        QCOMPARE(w->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(w->styleSheet(), QStringLiteral("font-size: 15px;"));

        // Opens the window the way the menu does, so the connection of the action is covered too.
        p.w->findChild<QAction *>(QStringLiteral("action_24"))->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(tree(p)->topLevelItemCount(), 0);
        QVERIFY(!importButton(p)->isEnabled());
        button(p, "pushButton_2")->click();
        QVERIFY(!w->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // Every state of the window and how it is left.
    void statesOfTheWindow()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // QSignalSpy stores the arguments of the signal as variants and needs the pointer type
        // registered for that.
        qRegisterMetaType<QTreeWidgetItem *>("QTreeWidgetItem*");
        // Counts the emissions of itemChanged. The window's tick handler hangs on this signal, so
        // a count of zero after a load shows that filling the tree did not set it off.
        QSignalSpy handler(tree(p), &QTreeWidget::itemChanged);

        // A load: the file's network in file order, repeats listed again,
        // nothing ticked, collapsed, the button on; the handler never ran.
        const QString path = writeFile(p, QStringLiteral("network.xml"), network());
        load(p, ui, path);
        // The record begins with this load, since nothing before it opened a dialog. A copy is
        // kept because later loads add to the record.
        const CRecordingUi::Call dialog = ui.calls.first();
        QCOMPARE(dialog.kind, QStringLiteral("open"));
        QCOMPARE(dialog.title, QStringLiteral("Открыть"));
        // Nothing stands before the bar: the dialog is opened without a start folder.
        QCOMPARE(dialog.text, QStringLiteral("|Xml files (*.xml)"));
        QCOMPARE(shown(p), networkTree());
        QCOMPARE(handler.count(), 0);
        for (QTreeWidgetItemIterator it(tree(p)); *it; ++it) {
            QCOMPARE((*it)->checkState(0), Qt::Unchecked);
            QVERIFY(!(*it)->isExpanded());
            QVERIFY((*it)->flags() & Qt::ItemIsUserCheckable);
            QVERIFY((*it)->text(2).isEmpty());
        }
        // A fresh load switches the button on although nothing is ticked yet. Later on it follows
        // the ticks, and goes off when the last one is removed.
        QVERIFY(importButton(p)->isEnabled());

        // Ticking follows the export window's rules, the button with it.
        tick(p, QStringLiteral("Л 2"));
        // "Л 2" is the only line under "ПС 2", and that the only substation under "Сети Б", so the
        // tick travels up two levels.
        QCOMPARE(item(p, QStringLiteral("Сети Б"))->checkState(0), Qt::Checked);
        QVERIFY(importButton(p)->isEnabled());
        tick(p, QStringLiteral("Л 2"), false);
        QVERIFY(!importButton(p)->isEnabled());
        // Ticked again, so that the cancelled dialog below has a tick it could lose.
        tick(p, QStringLiteral("Л 2"));

        // Cancelling the dialog keeps the tree, its ticks and the list (a
        // file that is refused does not: noFileLeavesTheLoadedOne).
        list(p)->addItem(QStringLiteral("строка прошлого импорта"));
        load(p, ui, QString());
        QCOMPARE(shown(p), networkTree());
        QVERIFY(item(p, QStringLiteral("Л 2"))->checkState(0) == Qt::Checked);
        QVERIFY(importButton(p)->isEnabled());
        QCOMPARE(list(p)->count(), 1);
        list(p)->clear();

        // "Закрыть" keeps everything; showing again empties the tree.
        archiveBox(p)->setChecked(true);
        list(p)->addItem(QStringLiteral("строка прошлого импорта"));
        button(p, "pushButton_2")->click();
        QVERIFY(!window(p)->isVisible());
        QCOMPARE(shown(p), networkTree());
        // Showing drops the tree and with it the chance to import, but leaves the archive box and
        // the result list as they were.
        window(p)->show();
        QCOMPARE(tree(p)->topLevelItemCount(), 0);
        QVERIFY(!importButton(p)->isEnabled());
        QVERIFY(archiveBox(p)->isChecked());
        QCOMPARE(list(p)->count(), 1);

        // A file without stations: an empty tree, the button on; the list
        // starts empty for the file.
        handler.clear();
        // The substation names network 1, which the file does not contain, so it has no place in
        // the tree. The file is still a good one: the button goes on, and the planted row
        // disappears from the list.
        load(p, ui, writeFile(p, QStringLiteral("lines.xml"), ExchangeDocs::xml(QStringLiteral(
                                  "<SUBSTATION><sbs_id>10</sbs_id><name>ПС 1</name><bs_id>1</bs_id></SUBSTATION>"))));
        QCOMPARE(tree(p)->topLevelItemCount(), 0);
        QVERIFY(importButton(p)->isEnabled());
        QCOMPARE(list(p)->count(), 0);
        QCOMPARE(handler.count(), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    // The table of clicks shared with the export window, on a network of
    // a file.
    void checkTreeCases()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // The shape gives the shared cases the different kinds of parents: "ПС 1" with two lines,
        // "ПС 2" with one, "ПС 3" with none, and "Сеть 2" as a single chain down to "Л 41". The
        // lines have neither a second substation nor a voltage class, because the tree needs
        // neither.
        const QString path = writeFile(p, QStringLiteral("network.xml"), ExchangeDocs::xml(QStringLiteral(
            "<STATION><id>1</id><name>Сеть 1</name></STATION><STATION><id>2</id><name>Сеть 2</name></STATION>"
            "<SUBSTATION><sbs_id>1</sbs_id><name>ПС 1</name><bs_id>1</bs_id></SUBSTATION>"
            "<SUBSTATION><sbs_id>2</sbs_id><name>ПС 2</name><bs_id>1</bs_id></SUBSTATION>"
            "<SUBSTATION><sbs_id>3</sbs_id><name>ПС 3</name><bs_id>1</bs_id></SUBSTATION>"
            "<SUBSTATION><sbs_id>4</sbs_id><name>ПС 4</name><bs_id>2</bs_id></SUBSTATION>"
            "<LINE><l_id>11</l_id><name>Л 11</name><sbs_id>1</sbs_id></LINE>"
            "<LINE><l_id>12</l_id><name>Л 12</name><sbs_id>1</sbs_id></LINE>"
            "<LINE><l_id>21</l_id><name>Л 21</name><sbs_id>2</sbs_id></LINE>"
            "<LINE><l_id>41</l_id><name>Л 41</name><sbs_id>4</sbs_id></LINE>")));
        // The callback loads the file anew, which gives the shared cases a fresh tree without
        // ticks whenever they ask for one.
        CheckTreeCases::run(tree(p), importButton(p), [&] { load(p, ui, path); });
        KALIMAR_VERIFY_UI(ui);
    }

    // A file that is not XML: the warning with the parser's words, an empty
    // tree, the button off, and a press forced all the same changes nothing.
    void fileThatDoesNotParse()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // A good file goes first, so that the empty tree and the disabled button below are the
        // work of the refusal and not the state the window began with.
        load(p, ui, writeFile(p, QStringLiteral("network.xml"), network()));
        QCOMPARE(tree(p)->topLevelItemCount(), 3);
        QVERIFY(importButton(p)->isEnabled());

        // STATION is still open when the root is closed. The mismatch is found in the third line,
        // and the closing tag there is 13 characters long, which gives the column in the message.
        load(p, ui, writeFile(p, QStringLiteral("bad.xml"), "<NewDataSet>\n<STATION><id>1</id>\n</NewDataSet>\n"));
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка файла"));
        QCOMPARE(boxes.first().text,
                 QStringLiteral("Файл не является файлом экспорта: открывающий и закрывающий теги не совпадают "
                                "(строка 3, столбец 13)"));
        QCOMPARE(tree(p)->topLevelItemCount(), 0);
        QVERIFY(!importButton(p)->isEnabled());
        pressForced(p, ui);
        KALIMAR_VERIFY_UI(ui);
    }

    // A file refused at open after a loaded and ticked one (no regular
    // file, never opened in a way that waits or read to its end; a file
    // that does not open): the warning, and nothing of the earlier file
    // is left to import: the tree empty, "Импорт" off, the list of its
    // import emptied, and a press forced all the same changes nothing.
    void noFileLeavesTheLoadedOne()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        const QString notAFile =
            QStringLiteral("Файл не является файлом экспорта: это не обычный файл (канал, устройство или папка)");
        const QString notOpened = QStringLiteral("Не удалось открыть файл");
        // The list holds pairs of a label and a path to something that is not a regular file. It
        // must not be empty, or the loop would pass having tested little.
        QList<QPair<QString, QString>> paths = noFiles(p.dir.path(), QStringLiteral("xml"));
        QVERIFY(!paths.isEmpty());
        // These two are ordinary files that do not open and get the other message. The second path
        // is just a marker: the loop creates that file itself when its turn comes.
        paths << qMakePair(QStringLiteral("missing file"), p.dir.file(QStringLiteral("missing.xml")))
              << qMakePair(QStringLiteral("unreadable file"), QStringLiteral("unreadable"));
        for (const auto &path : paths) {
            // Each round loads and ticks the good network again, since the refusal of the round
            // before has emptied the window.
            load(p, ui, writeFile(p, QStringLiteral("network.xml"), network()));
            tick(p, QStringLiteral("Л 2"));
            QVERIFY(importButton(p)->isEnabled());
            list(p)->addItem(QStringLiteral("Не перенесено записей: 5"));
            ui.reset();
            // The label decides which message is expected: the two added above end in "file". A
            // new label with that ending would be taken for a file that fails to open.
            const bool opens = path.first.endsWith(QLatin1String("file"));
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Ошибка файла"), opens ? notOpened : notAFile);
            if (path.second == QLatin1String("unreadable")) {
                const QString file = writeFile(p, QStringLiteral("unreadable.xml"), network());
                // An empty set of permissions is mode 0, which nobody but root can read.
                QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
                // Root reads whatever the mode says: the open is checked as
                // another user's meanwhile.
                const bool root = ::geteuid() == 0;
                // On Linux, moving the filesystem user id away from 0 also drops root's right to
                // pass over file modes, while the process otherwise stays root. It is set back
                // straight after the load, because the next rounds write into the same folder.
                if (root)
                    ::setfsuid(65534);
                load(p, ui, file);
                if (root)
                    ::setfsuid(0);
            } else {
                load(p, ui, path.second);
            }
            // Checked in each round, so that the message names the path at fault. It also has to
            // come before pressForced, which resets the record.
            QVERIFY2(ui.clean(), qPrintable(path.first + QLatin1Char(' ') + ui.report()));
            QVERIFY2(tree(p)->topLevelItemCount() == 0, qPrintable(path.first));
            QVERIFY2(!importButton(p)->isEnabled(), qPrintable(path.first));
            QVERIFY2(list(p)->count() == 0, qPrintable(path.first));
            pressForced(p, ui);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // The result list starts empty for each file chosen: a good import
    // after one that left things behind lists its own lines alone.
    void twoImportsInOneWindow()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // A line of a voltage class nowhere, then a network that is there.
        load(p, ui, writeFile(p, QStringLiteral("refused.xml"), ExchangeDocs::xml(QStringLiteral(
            "<STATION><id>1</id><name>Сеть</name></STATION>"
            "<SUBSTATION><sbs_id>10</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>"
            "<LINE><l_id>100</l_id><name>Линия без класса</name><sbs_id>10</sbs_id><vlt_id>99</vlt_id></LINE>"))));
        tick(p, QStringLiteral("Линия без класса"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Импорт"),
                     QStringLiteral("Импорт завершен не полностью: не перенесено записей: 1. Они названы в списке "
                                    "результатов."));
        importButton(p)->click();
        // The list begins with nine lines, one for each table, so mid(9) is what follows them: the
        // refused line with its reason, then the total.
        QCOMPARE(listLines(p).mid(9), QStringList({"Не перенесено: линия «Линия без класса» (не найден ее класс "
                                                   "напряжения)",
                                                   "Не перенесено записей: 1"}));

        load(p, ui, writeFile(p, QStringLiteral("good.xml"), ExchangeDocs::xml(QStringLiteral(
            "<STATION><id>1</id><name>Сеть</name></STATION>"
            "<SUBSTATION><sbs_id>10</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>"))));
        // Loading already empties the list. Without that the refusal from the first file would
        // still stand there beside the result of the second.
        QCOMPARE(list(p)->count(), 0);
        tick(p, QStringLiteral("ПС"));
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        importButton(p)->click();
        // Zeros throughout, because the network and the substation are in the database by the time
        // of the second import. There are nine lines and none for TASK, as the archive box is not
        // ticked.
        QCOMPARE(listLines(p),
                 QStringList({"Таблица 'STATION'. Добавлено записей: 0", "Таблица 'SUBSTATION'. Добавлено записей: 0",
                              "Таблица 'VOLTAGE'. Добавлено записей: 0", "Таблица 'LINE'. Добавлено записей: 0",
                              "Таблица 'CLASSWIRES'. Добавлено записей: 0", "Таблица 'MARKWIRES'. Добавлено записей: 0",
                              "Таблица 'BETA_TABLE'. Добавлено записей: 0", "Таблица 'TYPEWIRES'. Добавлено записей: 0",
                              "Таблица 'LINESEGMENT'. Добавлено записей: 0"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // The seed's line 4 with a calculation, exported, taken out of the
    // database and imported through the window.
    // Files built to hurt the reader, each generated here: refused with its
    // reason, the program goes on with its memory bounded, and an import
    // pressed afterwards changes nothing.
    void hostileFilesAreRefused()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        const QByteArray station = "<STATION><id>1</id><name>Сеть</name></STATION>";
        // Each file comes with a regular expression for the reason, since the column depends on
        // where the parser stops. The first nests 40000 elements where 32 are allowed. The second
        // would expand 50000 characters 20000 times, to a thousand million, from a file of little
        // more than 100 kB. Both stay below the lowered size limit, so they are refused for their
        // structure and not for their size.
        const QList<QPair<QByteArray, QString>> files = {
            {head + "<NewDataSet>" + station + QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000)
                 + "</NewDataSet>",
             QStringLiteral("вложенность элементов больше 32 \\(строка 2, столбец \\d+\\)")},
            {head + "<!DOCTYPE NewDataSet [<!ENTITY e \"" + QByteArray(50000, 'x') + "\">]>\n<NewDataSet>"
                 + "<STATION><id>1</id><name>" + QByteArray("&e;").repeated(20000) + "</name></STATION></NewDataSet>",
             QStringLiteral("объявление сущности \\(строка \\d+, столбец \\d+\\)")},
            {head + "<NewDataSet>" + station + "<STATION><id>2</id><name>&#0;bad</name></STATION></NewDataSet>",
             QStringLiteral(".+ \\(строка 2, столбец \\d+\\)")},
            // Over the size limit, lowered to 1 MB for the test.
            {head + "<NewDataSet>" + station.repeated(30000) + "</NewDataSet>", QStringLiteral("размер файла больше 1 МБ")},
        };
        const QString before = database();
        // One limit for the whole process, and so put back after the loop for the tests that
        // follow. The station element takes 50 bytes in UTF-8, and 30000 of them make 1500000
        // bytes, above the 1048576 set here.
        Exchange::Document::setSizeLimit(1024 * 1024);
        for (const auto &f : files) {
            // A good network is loaded before each bad file, so there is something that the
            // refusal must clear away.
            load(p, ui, writeFile(p, QStringLiteral("good.xml"), network()));
            QCOMPARE(tree(p)->topLevelItemCount(), 3);
            ui.reset();
            const QString path = writeFile(p, QStringLiteral("hostile.xml"), f.first);
            // The peak is reset after the good load, so the memory that one needed does not count.
            QVERIFY(PeakRss::reset());
            const qint64 resident = PeakRss::residentKilobytes();
            load(p, ui, path);
            // The highest use since the reset, less what was resident just before the load. It
            // also catches memory that was taken and given back while reading, which a measurement
            // afterwards would miss. The allowance is 20 MB.
            const qint64 grown = PeakRss::kilobytes() - resident;
            QVERIFY2(grown < 20 * 1024, qPrintable(QStringLiteral("%1 kB more while reading").arg(grown)));
            const QList<CRecordingUi::Call> boxes = ui.boxes();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
            QCOMPARE(boxes.first().title, QStringLiteral("Ошибка файла"));
            // Anchored at both ends, so the box must hold the fixed opening and the one reason,
            // with nothing before or after.
            QVERIFY2(QRegularExpression(QStringLiteral("^Файл не является файлом экспорта: ") + f.second + "$")
                         .match(boxes.first().text)
                         .hasMatch(),
                     qPrintable(boxes.first().text));
            QCOMPARE(tree(p)->topLevelItemCount(), 0);
            QVERIFY(!importButton(p)->isEnabled());
            pressForced(p, ui);
            KALIMAR_VERIFY_UI(ui);
            QCOMPARE(database(), before);
        }
        Exchange::Document::setSizeLimit(Exchange::kMaxFileSize);
    }

    // A network the file repeats is listed again with all it holds, so a
    // small file can expand to a tree of any size: the tree takes exactly
    // its limit of items and refuses one more, counting every copy.
    void treeSizeLimit_data()
    {
        QTest::addColumn<int>("lone");       // networks of their own without substations
        QTest::addColumn<QString>("refusal"); // the warning; empty: accepted
        // 1 000 copies of a network with one substation of 998 lines: 1 000 000 items.
        QTest::newRow("exactly the limit") << 0 << QString();
        // A single extra network without substations brings the tree to 1000001 items.
        QTest::newRow("one item over") << 1
                                       << QStringLiteral("Файл не является файлом экспорта: в файле больше 1000000 "
                                                         "сетей, подстанций и линий");
    }

    void treeSizeLimit()
    {
        QFETCH(int, lone);
        QFETCH(QString, refusal);
        // The file below is built to meet this number exactly, so a changed limit should fail here
        // and not as a puzzling count further down.
        QCOMPARE(Exchange::kMaxNetworkRows, 1000000);
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // All copies carry id 1, so each of them shows the one substation with its 998 lines. The
        // file has 1000 + 1 + 998 = 1999 elements, while the tree needs 1000 × (1 + 1 + 998) =
        // 1000000 items.
        QByteArray body = QByteArray("<STATION><id>1</id><name>Сеть</name></STATION>").repeated(1000)
                          + "<SUBSTATION><sbs_id>1</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>";
        for (int l = 1; l <= 998; ++l)
            body += "<LINE><l_id>" + QByteArray::number(l) + "</l_id><name>Л</name><sbs_id>1</sbs_id></LINE>";
        // Ids from 2 on belong to no substation in the file, so each of these networks adds one
        // item and nothing below it.
        for (int n = 0; n < lone; ++n)
            body += "<STATION><id>" + QByteArray::number(2 + n) + "</id><name>Своя сеть</name></STATION>";
        const QString path = writeFile(p, QStringLiteral("repeated.xml"), ExchangeDocs::xml(QString::fromUtf8(body)));
        if (!refusal.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Ошибка файла"), refusal);
        load(p, ui, path);
        KALIMAR_VERIFY_UI(ui);
        qint64 items = 0;
        for (QTreeWidgetItemIterator it(tree(p)); *it; ++it)
            ++items;
        // Walks the complete tree, nested items included. A refused file must leave zero items,
        // not a tree cut off at the limit.
        QCOMPARE(items, refusal.isEmpty() ? qint64(Exchange::kMaxNetworkRows) : qint64(0));
        QCOMPARE(importButton(p)->isEnabled(), refusal.isEmpty());
        if (refusal.isEmpty())
            QCOMPARE(tree(p)->topLevelItemCount(), 1000);
        else
            pressForced(p, ui);
    }

    void importOfATickedLine()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        // The id of the new tower is kept, because the calculation inserted next begins its opory
        // field with it and the row has to be deleted by it later.
        const QString tower = TestDb::scalar(QStringLiteral(
            "INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
            "VALUES ('Опора экспорта', 5, 1, 6, 6.5, 7, 2, 2, 4, 4, 4) RETURNING id"));
        TestDb::run(QStringLiteral(
            "INSERT INTO TASK (l_id, l_segment, scheme_id, opory, vlt_id, Xyd, culc_rezalt, data_calc, user_who_calc, "
            "createComment, ParamSys1, ParamSys2, Interface) VALUES (4, '1:0;90;11.67;10;0.9;-5;|2:0;90;20;10;0.9;-5;|"
            "24:0;90;10;10;0.9;-5;|', 1, $1, 5, '1-0.4;2-0.4;24-0.4;', 'notsave', '2024-01-15 10:30:00', 'engineer', "
            "'', '1;4;2.5;0.3', '', '1')"),
            {tower + QStringLiteral(";9;5.39;8.6")});
        const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QString err;
        QVERIFY2(LineExport::writeFile(path, LineExport::Choice{{"1"}, {"3"}, {"4", "5"}, true}, &err), qPrintable(err));
        // What the file now holds is taken out of the database: the calculation, its line and its
        // tower. The network and the substation stay, and the import has to find them rather than
        // add them.
        TestDb::run(QStringLiteral("DELETE FROM TASK"));
        TestDb::run(QStringLiteral("DELETE FROM LINE WHERE l_id = 4"));
        TestDb::run(QStringLiteral("DELETE FROM opory WHERE id = $1"), {tower});

        window(p)->show();
        load(p, ui, path);
        QCOMPARE(shown(p), QStringList({"Региональные электрические сети/1", "  Восточная/3",
                                        "    Восточная-Западная 220 кВ/4", "    Восточная-Северная 110 кВ/5"}));
        // Just one of the two lines is ticked, which is why the LINE step below reports a single
        // record.
        tick(p, QStringLiteral("Восточная-Западная 220 кВ"));
        archiveBox(p)->setChecked(true);
        // Stands at the bottom of the expected list: the lines of a new import are put above those
        // already there.
        list(p)->addItem(QStringLiteral("строка прошлого импорта"));
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        importButton(p)->click();
        QCOMPARE(listLines(p),
                 QStringList({"Таблица 'STATION'. Добавлено записей: 0", "Таблица 'SUBSTATION'. Добавлено записей: 0",
                              "Таблица 'VOLTAGE'. Добавлено записей: 0", "Таблица 'LINE'. Добавлено записей: 1",
                              "Таблица 'CLASSWIRES'. Добавлено записей: 0", "Таблица 'MARKWIRES'. Добавлено записей: 0",
                              "Таблица 'BETA_TABLE'. Добавлено записей: 0", "Таблица 'TYPEWIRES'. Добавлено записей: 0",
                              "Таблица 'LINESEGMENT'. Добавлено записей: 3", "Таблица 'TASK'. Добавлено записей: 1",
                              "строка прошлого импорта"}));
        const QString line = TestDb::scalar(QStringLiteral("SELECT l_id FROM LINE WHERE name = 'Восточная-Западная 220 кВ'"));
        const QString newTower = TestDb::scalar(QStringLiteral("SELECT id FROM opory WHERE name = 'Опора экспорта'"));
        // The line and the tower may have new ids after the import. The calculation has to point
        // to both, so its l_id and the first field of its opory are translated, while the
        // remaining fields, ";9;5.39;8.6", arrive unchanged.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT l_id || ' ' || opory FROM TASK")),
                 line + QLatin1Char(' ') + newTower + QStringLiteral(";9;5.39;8.6"));
        // The window keeps its state after the import.
        QVERIFY(importButton(p)->isEnabled());
        QVERIFY(item(p, QStringLiteral("Восточная-Западная 220 кВ"))->checkState(0) == Qt::Checked);

        // Without the box: nine lines above, no calculation step.
        archiveBox(p)->setChecked(false);
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        importButton(p)->click();
        // The first import left ten step lines and the planted row, 11 in all, and this one puts
        // nine on top: 9 + 11 = 20. Item 8 is thus the last line of the new block and item 9 the
        // first of the older one.
        QCOMPARE(list(p)->count(), 20);
        QCOMPARE(list(p)->item(8)->text(), QStringLiteral("Таблица 'LINESEGMENT'. Добавлено записей: 0"));
        QCOMPARE(list(p)->item(9)->text(), QStringLiteral("Таблица 'STATION'. Добавлено записей: 0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // An import that adds a segment to the line of the work pages, from an
    // exchange file or a «Калимар 3» file: pages 1 and 3, whose rows the run
    // reads, show it at once, before any press of «Рассчитать» (as after the
    // old-archive import, test_previewimport).
    void importToThePagesLineIsFollowedAtOnce_data()
    {
        QTest::addColumn<bool>("exchange");
        QTest::newRow("exchange file") << true;
        QTest::newRow("«Калимар 3» file") << false;
    }
    void importToThePagesLineIsFollowedAtOnce()
    {
        QFETCH(bool, exchange);
        CRecordingUi ui;
        WorkPages p;
        QVERIFY(p.ok());
        const QString line = QStringLiteral("Восточная-Северная 110 кВ");
        // The line must be on the pages before the import, since the test is about pages already
        // filled being refreshed.
        p.chooseLine(line);
        // Reads the data behind the two pages and joins the segment names of each with semicolons,
        // page 1 before the bar and page 3 after it. Calling it does not refresh anything, so it
        // shows what the pages hold at that moment.
        const auto pages = [&p] {
            QStringList one, three;
            for (const tSublineTableWidgetData &r : p.w->newTask->listSubline)
                one << r.name;
            for (const txUdDataTableWidgetData &r : p.settings()->listXud)
                three << r.name;
            return one.join(QLatin1Char(';')) + QStringLiteral(" | ") + three.join(QLatin1Char(';'));
        };
        const QString before = QStringLiteral("Восточная-Лесхоз;Лесхоз-Северная");
        QCOMPARE(pages(), before + QStringLiteral(" | ") + before);

        // The pages' line as the other database holds it, with a segment
        // more; the previous generation knew no networks.
        const QString network = exchange ? QStringLiteral("<STATION><id>1</id><name>Региональные электрические сети</name>"
                                                          "</STATION>")
                                         : QString();
        // One body serves both kinds of file. For the older format the network element is left
        // empty and the substation has no bs_id. The line keeps the id and name it has in the
        // database, so its one segment must join the line that is there.
        const QString body =
            network + QStringLiteral("<SUBSTATION><sbs_id>3</sbs_id><name>Восточная</name>%1</SUBSTATION>"
                                     "<VOLTAGE><vlt_id>4</vlt_id><name>110</name><description>-</description></VOLTAGE>"
                                     "<LINE><l_id>5</l_id><name>%2</name><sbs_id>3</sbs_id><sbs_id_2>0</sbs_id_2>"
                                     "<vlt_id>4</vlt_id></LINE>"
                                     "<LINESEGMENT><l_s_id>90</l_s_id><name>Северная-Новая</name><l_id>5</l_id>"
                                     "<length>5</length><p_count>1</p_count><t_w_id>13</t_w_id></LINESEGMENT>")
                          .arg(exchange ? QStringLiteral("<bs_id>1</bs_id>") : QString(), line);
        // The two formats share the XML built here, and the extension follows the window that will
        // read it.
        const QString path = writeFile(p, exchange ? QStringLiteral("line.xml") : QStringLiteral("line.xmlk3"),
                                       ExchangeDocs::xml(body));
        // The exchange window needs its line ticked and closes with a box. The other window is
        // driven by its two buttons alone, and no box is expected from it.
        if (exchange) {
            window(p)->show();
            load(p, ui, path);
            tick(p, line);
            ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
            importButton(p)->click();
        } else {
            CImportFromK3 *k3 = p.w->importFromK3;
            k3->show();
            ui.answerFile(path);
            LoggedInProgram::child<QPushButton>(k3, "openFile")->click();
            LoggedInProgram::child<QPushButton>(k3, "importButton")->click();
        }
        KALIMAR_VERIFY_UI(ui);
        // Two segments were there and one came. The count is taken under l_id 5, so it also shows
        // that no second line was created for the new segment.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_id = 5")), QStringLiteral("3"));
        const QString after = before + QStringLiteral(";Северная-Новая");
        // Nothing is pressed between the import and this reading, so a page that waits for the
        // next calculation to refresh itself fails here.
        QVERIFY2(pages() == after + QStringLiteral(" | ") + after, qPrintable(QStringLiteral("pages: ") + pages()));
    }

    // Hostile values through the window, read back from the database: the
    // seeded network exported, one thing of it spoilt, the network taken
    // out of the database and the file imported with every network ticked.
    // What could arrive arrives; every other element is named with its
    // reason and counted, and the closing box says so.
    void hostileValuesThroughTheWindow_data()
    {
        // Written as a word, a colon and a value, such as "voltage:99". The word picks the place
        // in the exported file and the value replaces what stands there. An empty string leaves
        // the file as exported.
        QTest::addColumn<QString>("spoil");        // what of the file is changed, and to what
        QTest::addColumn<QStringList>("notCarried"); // the result lines below the steps'
        QTest::addColumn<QString>("segments");     // segments per line in the database afterwards

        const QString line4 = QStringLiteral("Восточная-Западная 220 кВ");
        // Each line with its number of segments, in the order of the query that reads them back.
        const QString all = QStringLiteral("Восточная-Западная 220 кВ:3 Восточная-Северная 110 кВ:2 "
                                           "Восточная-Северная Трос:2 Западная-Южная 330 кВ:1");
        // A copy is made first because replace() changes the string it is called on. The spoilt
        // length belongs to one segment of this line, so 3 becomes 2 and the other lines keep
        // theirs.
        const QString without1 = QString(all).replace(line4 + ":3", line4 + ":2");
        QTest::newRow("good rows only") << QString() << QStringList() << all;
        // Blanks around a number are no fault: the segment arrives, and the test reads its length
        // back as 12.
        QTest::newRow("blanks around a length") << "length:  12  " << QStringList() << all;
        // Several of these are accepted by common number parsers, as NaN or as an infinity, and
        // 1e400 is beyond the range of a double. The decimal comma and the plain word are no
        // numbers in this format. Each costs the one segment and leaves its line in place.
        for (const char *length : {"NaN", "Infinity", "-inf", "1e400", "nan(1)", "1,5", "abc"})
            QTest::newRow(qPrintable(QStringLiteral("length %1").arg(QLatin1String(length))))
                << QStringLiteral("length:") + QLatin1String(length)
                << QStringList({QStringLiteral("участок «Восточная-Завод» линии «%1» (поле length «%2» не является "
                                               "конечным числом)")
                                    .arg(line4, QLatin1String(length))})
                << without1;

        // A network the column cannot hold takes everything below it.
        for (const int n : {257, 10000}) {
            // Longer than any column: cut to 300 characters.
            const QString name = n > 300 ? QString(300, QChar(0x416)) + QChar(0x2026) : QString(n, QChar(0x416));
            // The column takes 256 characters, so 257 is the first length that fails, and it is
            // quoted in full. Of the 10000 characters the result list shows 300 and an ellipsis.
            QStringList lines = {QStringLiteral("сеть «%1» (значение длиннее, чем вмещает столбец: value too long "
                                                "for type character varying(256))")
                                     .arg(name),
                                 QStringLiteral("подстанция «Западная» (не перенесена ее сеть)"),
                                 QStringLiteral("подстанция «Восточная» (не перенесена ее сеть)")};
            const QList<QPair<QString, QStringList>> lineSegments = {
                {line4, {"Восточная-Завод", "Завод-Песчанка", "Песчанка-Западная"}},
                {"Восточная-Северная 110 кВ", {"Восточная-Лесхоз", "Лесхоз-Северная"}},
                {"Восточная-Северная Трос", {"Восточная-Лесхоз Трос", "Лесхоз-Северная Трос"}},
                {"Западная-Южная 330 кВ", {"ПС Западная - ПС Южная"}}};
            // The refusals come level by level: the network, its substations, all the lines, then
            // all the segments. Hence two loops and not one nested pair. Together that is 1 + 2 +
            // 4 + 8 = 15 entries, the number the closing box must give.
            for (const auto &l : lineSegments)
                lines << QStringLiteral("линия «%1» (не перенесена ее подстанция)").arg(l.first);
            for (const auto &l : lineSegments)
                for (const QString &segment : l.second)
                    lines << QStringLiteral("участок «%1» линии «%2» (не перенесена его линия)").arg(segment, l.first);
            // The expected segments are empty because without the network not a single line gets
            // into the database.
            QTest::newRow(qPrintable(QStringLiteral("a network name of %1 characters").arg(n)))
                << QStringLiteral("network:%1").arg(n) << lines << QString();
        }
        // Only the first line refers to the spoilt class. It takes its three segments with it, and
        // the other three lines arrive complete.
        QTest::newRow("a voltage class nowhere")
            << "voltage:99"
            << QStringList({QStringLiteral("линия «%1» (не найден ее класс напряжения)").arg(line4),
                            QStringLiteral("участок «Восточная-Завод» линии «%1» (не перенесена его линия)").arg(line4),
                            QStringLiteral("участок «Завод-Песчанка» линии «%1» (не перенесена его линия)").arg(line4),
                            QStringLiteral("участок «Песчанка-Западная» линии «%1» (не перенесена его линия)")
                                .arg(line4)})
            << QString(all).remove(line4 + ":3 ");
        // Substation 3 cannot be stored, and three of the four lines start from it. They fall with
        // their seven segments, which makes 1 + 3 + 7 = 11 entries. The line from the other
        // substation is untouched.
        QTest::newRow("a substation that cannot come")
            << "substation:10000"
            << QStringList({QStringLiteral("подстанция «%1» (значение длиннее, чем вмещает столбец: value too long "
                                           "for type character varying(300))")
                                .arg(QString(300, QChar(0x416)) + QChar(0x2026)),
                            QStringLiteral("линия «%1» (не перенесена ее подстанция)").arg(line4),
                            QStringLiteral("линия «Восточная-Северная 110 кВ» (не перенесена ее подстанция)"),
                            QStringLiteral("линия «Восточная-Северная Трос» (не перенесена ее подстанция)"),
                            QStringLiteral("участок «Восточная-Завод» линии «%1» (не перенесена его линия)").arg(line4),
                            QStringLiteral("участок «Завод-Песчанка» линии «%1» (не перенесена его линия)").arg(line4),
                            QStringLiteral("участок «Песчанка-Западная» линии «%1» (не перенесена его линия)").arg(line4),
                            QStringLiteral("участок «Восточная-Лесхоз» линии «Восточная-Северная 110 кВ» (не "
                                           "перенесена его линия)"),
                            QStringLiteral("участок «Лесхоз-Северная» линии «Восточная-Северная 110 кВ» (не "
                                           "перенесена его линия)"),
                            QStringLiteral("участок «Восточная-Лесхоз Трос» линии «Восточная-Северная Трос» (не "
                                           "перенесена его линия)"),
                            QStringLiteral("участок «Лесхоз-Северная Трос» линии «Восточная-Северная Трос» (не "
                                           "перенесена его линия)")})
            << QStringLiteral("Западная-Южная 330 кВ:1");
    }

    void hostileValuesThroughTheWindow()
    {
        QFETCH(QString, spoil);
        QFETCH(QStringList, notCarried);
        QFETCH(QString, segments);
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        QByteArray exported;
        {
            // The inner block ends the buffer before its bytes are used.
            QBuffer buffer(&exported);
            buffer.open(QIODevice::WriteOnly);
            QString err;
            // The calculations are left out, as the test is about networks, lines and segments.
            QVERIFY2(LineExport::write(&buffer, LineExport::Choice{{"1"}, {"2", "3"}, {"4", "5", "6", "12"}, false},
                                       &err),
                     qPrintable(err));
        }
        QString text = QString::fromUtf8(exported);
        // Everything after the first colon is the value, kept with its blanks, which the row about
        // a length with blanks depends on.
        const QString what = spoil.section(QLatin1Char(':'), 0, 0), to = spoil.section(QLatin1Char(':'), 1);
        // Replaces the first capture group of the first match and nothing around it. The result
        // tells whether the pattern was found, so a change in the export's layout fails the test
        // instead of leaving the file unspoilt.
        const auto replace = [&text](const QString &pattern, const QString &by) {
            const QRegularExpressionMatch m =
                QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text);
            if (m.hasMatch())
                text.replace(m.capturedStart(1), m.capturedLength(1), by);
            return m.hasMatch();
        };
        // The patterns tie the value to one element by its neighbours, such as the segment's name
        // and line id before its length. The one for the voltage class steps forward only while no
        // closing LINE tag begins, so it cannot run on into the class of the next line. For names
        // the value is a length, and that many copies of one letter are put in.
        if (what == QLatin1String("length"))
            QVERIFY(replace(QStringLiteral("<name>Восточная-Завод</name>\\s*<l_id>4</l_id>\\s*<length>([^<]*)<"), to));
        else if (what == QLatin1String("network"))
            QVERIFY(replace(QStringLiteral("<STATION>\\s*<id>1</id>\\s*<name>([^<]*)<"), QString(to.toInt(), QChar(0x416))));
        else if (what == QLatin1String("substation"))
            QVERIFY(replace(QStringLiteral("<sbs_id>3</sbs_id>\\s*<name>([^<]*)<"), QString(to.toInt(), QChar(0x416))));
        else if (what == QLatin1String("voltage"))
            QVERIFY(replace(QStringLiteral("<LINE>\\s*<l_id>4</l_id>(?:(?!</LINE>).)*<vlt_id>(\\d+)<"), to));
        const QString path = writeFile(p, QStringLiteral("spoilt.xml"), text.toUtf8());
        // The export was taken before this, so the file is now the one place that has the network.
        // The lines must be gone as well, since the rows with a refused network expect an empty
        // LINE table at the end.
        TestDb::run(QStringLiteral("DELETE FROM STATION"));
        TestDb::run(QStringLiteral("DELETE FROM SUBSTATION"));

        window(p)->show();
        load(p, ui, path);
        // Ticking a network carries the tick down to its substations and lines, so the top level
        // is enough.
        for (int i = 0; i < tree(p)->topLevelItemCount(); ++i)
            tree(p)->topLevelItem(i)->setCheckState(0, Qt::Checked);
        if (notCarried.isEmpty())
            ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"),
                         QStringLiteral("Импорт успешно завершен"));
        else
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Импорт"),
                         QStringLiteral("Импорт завершен не полностью: не перенесено записей: %1. Они названы в "
                                        "списке результатов.")
                             .arg(notCarried.size()));
        importButton(p)->click();
        KALIMAR_VERIFY_UI(ui);
        QStringList expected;
        for (const QString &l : notCarried)
            expected << QStringLiteral("Не перенесено: ") + l;
        if (!expected.isEmpty())
            expected << QStringLiteral("Не перенесено записей: %1").arg(notCarried.size());
        // Skips the nine table lines. For a good file nothing may follow them, and otherwise the
        // refusals stand in exactly this order with their total last.
        QCOMPARE(listLines(p).mid(9), expected);
        // The left join keeps a line that lost all its segments, which would show as ":0" and not
        // vanish from the result.
        QCOMPARE(TestDb::column(QStringLiteral("SELECT l.name || ':' || count(g.l_s_id) FROM LINE l "
                                               "LEFT JOIN LINESEGMENT g ON g.l_id = l.l_id GROUP BY l.name ORDER BY 1"))
                     .join(QLatin1Char(' ')),
                 segments);
        // Nothing that is no finite number was stored.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE length IN ('NaN', 'Infinity', "
                                               "'-Infinity') OR length <> length")),
                 QStringLiteral("0"));
        if (spoil.startsWith(QLatin1String("length:  12")))
            QCOMPARE(TestDb::scalar(QStringLiteral("SELECT length FROM LINESEGMENT WHERE name = 'Восточная-Завод'")),
                     QStringLiteral("12"));
    }

    // The window's own tower and transformer operations on its document.
    void towerAndTransformerOfTheLoadedFile()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        // One tower and one transformer, with some of their values left empty. The queries below
        // look for NULL in those columns, so an empty element must not become a zero.
        load(p, ui, writeFile(p, QStringLiteral("equipment.xml"), ExchangeDocs::xml(QStringLiteral(
            "<OPORY><id>7</id><delrecord_id>0</delrecord_id><name>Своя опора</name><us_id></us_id><cep>1</cep>"
            "<ab>1</ab><bc>2</bc><ca>3</ca><a0>0</a0><b0>0</b0><c0>0</c0><hab>0</hab><hac>0</hac></OPORY>"
            "<TRANSFORMATOR><id>8</id><delrecord_id>0</delrecord_id><name>Свой ТМ</name><snom>1</snom><uvn>35</uvn>"
            "<usvn>35</usvn><usn>0</usn><ussn>0</ussn><unn>10</unn><usnn>10</usnn><krpn_minus>2</krpn_minus>"
            "<krpn_plus>2</krpn_plus><drpn>2.5</drpn><ukz_vn>6.5</ukz_vn><ukz_sn></ukz_sn><ukz_nn></ukz_nn>"
            "<pkz>10</pkz><pxx>2</pxx><ixx>1.5</ixx></TRANSFORMATOR>"))));
        Merge::IdMap towers, transformers;
        // The tower's id is the first field of the text, and the rest is ignored for the lookup,
        // so "7;1;2;3" and "7" both find it. An empty text and the id 8, which the file has for a
        // transformer but not for a tower, add no pair.
        window(p)->AddOpory(QStringLiteral("7;1;2;3"), towers);
        window(p)->AddOpory(QStringLiteral("7"), towers);
        window(p)->AddOpory(QStringLiteral(""), towers);
        window(p)->AddOpory(QStringLiteral("8;1;2;3"), towers);
        // For a transformer the id is the second field. "1;8;0.1;0.2" and "2;8" both name number
        // 8, while a bare "8" has no second field and adds nothing.
        window(p)->AddTrans(QStringLiteral("1;8;0.1;0.2"), transformers);
        window(p)->AddTrans(QStringLiteral("8"), transformers);
        window(p)->AddTrans(QStringLiteral("2;8"), transformers);
        const QString tower = TestDb::scalar(QStringLiteral("SELECT id FROM opory WHERE name = 'Своя опора' AND us_id IS NULL"));
        const QString transformer = TestDb::scalar(QStringLiteral(
            "SELECT id FROM transformator WHERE name = 'Свой ТМ' AND ukz_sn IS NULL AND ukz_nn IS NULL"));
        QVERIFY(!tower.isEmpty() && !transformer.isEmpty());
        // Each successful call appends a pair of file id and database id, even when the same pair
        // is there already. The row itself is stored once, so both entries lead to the same
        // database id.
        QCOMPARE(towers.fileIds(), QStringList({"7", "7"}));
        QCOMPARE(towers.dbIds(), QStringList({tower, tower}));
        QCOMPARE(transformers.fileIds(), QStringList({"8", "8"}));
        QCOMPARE(transformers.dbIds(), QStringList({transformer, transformer}));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM transformator WHERE name = 'Свой ТМ'")), "1");
        // Each operation has to close the transaction it works in, as the window calls it here
        // outside an import.
        QCOMPARE(DataBase.TransactionDepth(), 0);

        // Towers held by another session: the lookup is given up, nothing
        // is paired and no transaction stays open behind the operation.
        {
            // Lowers the time allowed for an answer, so the blocked lookup gives up soon. Both
            // objects end with this block: the lock is released first, then the usual bound
            // returns.
            TestDb::AnswerBound lowered(2);
            TestDb::TableLock lock(TestDb::scalar(QStringLiteral("SELECT current_database()")), QStringLiteral("opory"));
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
            window(p)->AddOpory(QStringLiteral("7;1;2;3"), towers);
            QCOMPARE(DataBase.TransactionDepth(), 0);
            QCOMPARE(towers.size(), 2);
        }
        // With the lock gone the same call works again and finds the tower stored earlier, so a
        // third pair with the same id is added. The abandoned lookup has left the connection
        // usable.
        window(p)->AddOpory(QStringLiteral("7;1;2;3"), towers);
        QCOMPARE(towers.dbIds(), QStringList({tower, tower, tower}));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestImportFromDb)
#include "test_importfromdb.moc"
