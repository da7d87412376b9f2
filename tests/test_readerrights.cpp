// What a user may change of the shared network and archive outside the
// network tree: page 1's segments, the imports, an archived calculation's
// comment and tower, and the archive row of a saved report, each against
// the right on calculations it needs (create, edit, delete), on the built
// database.

#include "archive/carchivetaskform.h"
#include "archive/cloadarchivetask_adddata.h"
#include "exchange/cimportfromdb.h"
#include "exchange/cimportfromk3.h"
#include "shell/ceditcommentdbform.h"
#include "shell/startup.h"
#include "task/archivetask.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "tests/support/archivewindow.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/previewprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");

// The program after a login with the rights of the row, shown as the login
// leaves it (the menus set, page 1 on the screen), with page 1's table and
// the old-archive preview at hand.
struct Rights : Preview
{
    explicit Rights(const tUser &rights) : Preview(rights)
    {
        if (ok())
            w->Init();
    }

    CNewTask *page() const { return w->newTask; }
    QTableWidget *table() const { return child<QTableWidget>(page(), "sublineTableWidget"); }
    QPushButton *pageButton(const char *name) const { return child<QPushButton>(page(), name); }
    CeditLineOnMainForm *editor() const { return w->editLineOnMainForm; }

    // The line chosen as a user chooses it: the line box opens the tree,
    // "Выбрать\nлинию" hands the clicked line over.
    void choose(const QString &line) const
    {
        QTest::mouseClick(child<QComboBox>(page(), "lineComboBox"), Qt::LeftButton);
        click(line);
        child<QPushButton>(tree(), "button1")->click();
    }
    // A click on the segment's name, which selects its row.
    void selectRow(int row) const
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(table()->item(row, 1)).center());
    }
    // A user's edit of a cell: the table reports it changed.
    void type(int row, int column, const QString &text) const { table()->item(row, column)->setText(text); }
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    QComboBox *wireBox(int row) const { return qobject_cast<QComboBox *>(table()->cellWidget(row, 3)); }
    bool importMenuShown() const { return child<QMenu>(w.get(), "menu_3")->menuAction()->isVisible(); }

    // The database before the action: an action that needs rows of its own
    // takes it again once it has written them.
    QMap<QString, QStringList> before;
    // What an action found other than expected, told at the end of the test.
    QStringList wrong;
    template <class T> void expect(const char *what, const T &actual, const T &expected)
    {
        if (!(actual == expected))
            wrong << QStringLiteral("%1: %2 instead of %3").arg(QLatin1String(what), QVariant(actual).toString(),
                                                              QVariant(expected).toString());
    }
    void trigger(const char *action) const { child<QAction>(w.get(), action)->trigger(); }
    // An import window as its menu entry opens it, shown all the same where
    // the entry opens nothing; its import button, and whether the menu and
    // the window offered it.
    QPushButton *openImport(const char *action, QWidget *window, const char *button, bool granted, bool *offered)
    {
        *offered = importMenuShown();
        trigger(action);
        if (!granted) {
            expect("window opened by the menu", window->isVisible(), false);
            window->show();
        }
        auto *import = child<QPushButton>(window, button);
        *offered = *offered && !import->isHidden();
        return import;
    }
};

// Every right on calculations, or all but the one named.
tUser rightsWithout(const QString &right)
{
    tUser u = NetworkProgram::calcRights(right != QLatin1String("create"), right != QLatin1String("edit"),
                                         right != QLatin1String("delete"));
    u.IsCalcPrint = 1;
    return u;
}

QString writeFile(const Rights &p, const QString &name, const QByteArray &content)
{
    const QString path = p.dir.file(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

// One action: done as the user does it where the program offers it, forced
// where it does not (the hidden button's slot, the read-only cell's text);
// true when the program offered it.
using Action = std::function<bool(Rights &p, CRecordingUi &ui, bool granted)>;

QMap<QString, Action> actions()
{
    QMap<QString, Action> a;

    a["add segment"] = [](Rights &p, CRecordingUi &, bool granted) {
        p.choose(kEastWest);
        const bool offered = !p.pageButton("button3")->isHidden();
        if (granted) {
            p.pageButton("button3")->click();
        } else {
            QMetaObject::invokeMethod(p.page(), "on_button3_clicked");
            // The press opened nothing; the editor forced open saves nothing.
            p.expect("editor opened by the press", p.editor()->isVisible(), false);
            p.editor()->mode = QStringLiteral("add");
            p.editor()->show();
        }
        Rights::child<QLineEdit>(p.editor(), "textBox2")->setText(QStringLiteral("5"));
        Rights::child<QLineEdit>(p.editor(), "textBox3")->setText(QStringLiteral("1"));
        Rights::child<QPushButton>(p.editor(), "button2")->click();
        return offered;
    };
    a["delete segment"] = [](Rights &p, CRecordingUi &ui, bool granted) {
        p.choose(kEastWest);
        p.selectRow(0);
        const bool offered = !p.pageButton("button2")->isHidden();
        if (granted) {
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
            p.pageButton("button2")->click();
        } else {
            // Were the question asked, the answer would be «Да».
            ui.setLenient(QMessageBox::Yes);
            QMetaObject::invokeMethod(p.page(), "on_button2_clicked");
        }
        return offered;
    };
    a["length cell"] = [](Rights &p, CRecordingUi &, bool granted) {
        p.choose(kEastWest);
        const QString stored = p.cell(0, 2);
        const bool offered = p.table()->item(0, 2)->flags() & Qt::ItemIsEditable;
        p.type(0, 2, QStringLiteral("15.8"));
        p.expect("length cell", p.cell(0, 2), QString(granted ? QStringLiteral("15.8") : stored));
        return offered;
    };
    a["wire count cell"] = [](Rights &p, CRecordingUi &, bool granted) {
        p.choose(kEastWest);
        const bool offered = p.table()->item(0, 4)->flags() & Qt::ItemIsEditable;
        p.type(0, 4, QStringLiteral("2"));
        p.expect("wire count cell", p.cell(0, 4), QString(granted ? QStringLiteral("2") : QStringLiteral("1")));
        return offered;
    };
    a["wire type cell"] = [](Rights &p, CRecordingUi &, bool) {
        p.choose(kEastWest);
        QComboBox *box = p.wireBox(0);
        const bool offered = box->isEnabled();
        const int other = box->currentIndex() == 0 ? 1 : 0;
        // The entry picked in the opened list; a disabled box opens none,
        // so its pick is forced.
        box->setCurrentIndex(other);
        emit box->activated(other);
        return offered;
    };
    a["segment editor"] = [](Rights &p, CRecordingUi &, bool granted) {
        p.choose(kEastWest);
        p.selectRow(0);
        p.pageButton("button1")->click();
        auto *length = Rights::child<QLineEdit>(p.editor(), "textBox2");
        const bool offered = length->isEnabled();
        // The weather feeds the run only: the page takes it whatever the
        // rights.
        Rights::child<QRadioButton>(p.editor(), "radioButton_weather_user")->click();
        Rights::child<QLineEdit>(p.editor(), "textBox4")->setText(QStringLiteral("-7"));
        length->setText(QStringLiteral("9.5"));
        Rights::child<QPushButton>(p.editor(), "button2")->click();
        p.expect("temperature cell", p.cell(0, 5), QStringLiteral("-7"));
        p.expect("length cell", p.cell(0, 2), QString(granted ? QStringLiteral("9.5") : QStringLiteral("11.67")));
        return offered;
    };
    a["exchange import"] = [](Rights &p, CRecordingUi &ui, bool granted) {
        CImportFromDb *window = p.w->importFromDb;
        bool offered = false;
        QPushButton *import = p.openImport("action_24", window, "pushButton", granted, &offered);
        ui.answerFile(writeFile(p, QStringLiteral("rights.xml"),
                                ExchangeDocs::xml(QStringLiteral(
                                    "<STATION><id>1</id><name>Сети прав</name></STATION>"
                                    "<SUBSTATION><sbs_id>10</sbs_id><name>ПС прав</name><bs_id>1</bs_id></SUBSTATION>"))));
        Rights::child<QPushButton>(window, "pushButton_3")->click();
        auto *tree = Rights::child<QTreeWidget>(window, "substationLineTreeWidget");
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (granted)
            import->click();
        else
            QMetaObject::invokeMethod(window, "on_pushButton_clicked");
        return offered;
    };
    a["Калимар 3 import"] = [](Rights &p, CRecordingUi &ui, bool granted) {
        CImportFromK3 *window = p.w->importFromK3;
        bool offered = false;
        QPushButton *import = p.openImport("action_26", window, "importButton", granted, &offered);
        ui.answerFile(writeFile(
            p, QStringLiteral("rights.xmlk3"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n"
            "<SUBSTATION><sbs_id>1</sbs_id><name>К3 ПС</name></SUBSTATION>\n"
            "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>\n"
            "<LINE><l_id>1</l_id><name>К3 линия</name><sbs_id>1</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>5</vlt_id></LINE>\n"
            "</NewDataSet>\n"));
        Rights::child<QPushButton>(window, "openFile")->click();
        if (granted)
            import->click();
        else
            window->ImportFromXML();
        return offered;
    };
    a["old archive import"] = [](Rights &p, CRecordingUi &, bool granted) {
        bool offered = p.importMenuShown();
        p.trigger("action_23");
        if (!granted)
            p.expect("window opened by the menu", p.w->importCfg->isVisible(), false);
        p.hand({Seg()});
        offered = offered && !p.button("importButton")->isHidden();
        if (!p.drag(Seg().name(), kEastWest))
            qFatal("the segment was not paired");
        if (granted)
            p.press("importButton");
        else
            QMetaObject::invokeMethod(p.preview(), "on_importButton_clicked");
        return offered;
    };
    a["archive comment"] = [](Rights &p, CRecordingUi &, bool granted) {
        const QString id = ArchiveWindow::addTask(4, 1, QStringLiteral("2024-01-15 10:30:00"), QString(),
                                                  QStringLiteral("старый"));
        p.before = TestDb::snapshot();
        p.w->archiveTaskForm->show();
        p.w->archiveTaskForm->on_tableWidget1_cellClicked(0, 3);
        CEditCommentDBForm *form = p.w->editCommentDBForm;
        const bool offered = form->isVisible();
        if (!granted) {
            form->taskId = id;
            form->commentText = QStringLiteral("старый");
            form->show();
        }
        form->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("новый"));
        Rights::child<QPushButton>(form, "pushButton")->click();
        return offered;
    };
    // The tower an archived alternating-current calculation lacks, asked at
    // its repeat: the pages take it, the row keeps it only for an editor.
    a["repeat's tower"] = [](Rights &p, CRecordingUi &ui, bool) {
        const QString id = ArchiveWindow::addTask(
            4, TestDb::scalar(QStringLiteral("SELECT scheme_id FROM SCHEME WHERE name = 'c3FKz'")).toInt(),
            QStringLiteral("2024-01-15 10:30:00"), QString(), QString(), QStringLiteral("notsave"),
            QStringLiteral("1:4;30;5;1;0.9;-4;|2:4;30;5;1;0.9;-4;|24:4;30;5;1;0.9;-4;|"));
        p.before = TestDb::snapshot();
        ui.answerExec([](QDialog *d) {
            auto *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
            box->setCurrentIndex(box->findText(QStringLiteral("П110-3")));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
        p.w->archiveTaskForm->RepeatTask(id);
        p.expect("the tower of the pages", p.w->raschet.Opora.id, 3);
        return true;
    };
    // «Сохранить отчет» writes the workbook for everyone (here the dialog
    // is cancelled: none); the calculation goes into the archive only for a
    // user who may create calculations.
    a["report save"] = [](Rights &p, CRecordingUi &ui, bool) {
        p.w->configuration->createComment = true;
        p.w->settingsTabPage->schemeId = 1;
        p.choose(kEastWest);
        ui.answerFile(QString());
        p.w->resultForm->on_button5_clicked();
        return true;
    };
    return a;
}

} // namespace

class TestReaderRights : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        Startup::initResources();
    }
    void cleanup() { LoggedInProgram::hideAll(); }

    // Each action with every right on calculations, and without the one it
    // needs: offered and written, or not offered and, forced all the same,
    // nothing written and nothing said.
    void writesFollowTheRights_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("offeredWithout"); // offered without the right all the same
        const QList<QPair<QString, QString>> needs = {
            {"add segment", "create"},       {"delete segment", "delete"},     {"length cell", "edit"},
            {"wire count cell", "edit"},     {"wire type cell", "edit"},       {"segment editor", "edit"},
            {"exchange import", "create"},   {"Калимар 3 import", "create"},   {"old archive import", "create"},
            {"archive comment", "edit"},     {"repeat's tower", "edit"},       {"report save", "create"},
        };
        for (const auto &n : needs) {
            const bool offeredWithout = n.first == "repeat's tower" || n.first == "report save";
            QTest::newRow(qPrintable(n.first + ", granted")) << n.first << n.second << true << offeredWithout;
            QTest::newRow(qPrintable(n.first + ", without " + n.second))
                << n.first << n.second << false << offeredWithout;
        }
    }
    void writesFollowTheRights()
    {
        QFETCH(QString, action);
        QFETCH(QString, right);
        QFETCH(bool, granted);
        QFETCH(bool, offeredWithout);
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        Rights p(rightsWithout(granted ? QString() : right));
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.before = TestDb::snapshot();
        const bool offered = actions().value(action)(p, ui, granted);
        const bool written = TestDb::snapshot() != p.before;
        QCOMPARE(written, granted);
        QCOMPARE(offered, granted || offeredWithout);
        QVERIFY2(p.wrong.isEmpty(), qPrintable(p.wrong.join(QLatin1Char('\n'))));
        // Refused where it is not offered: nothing said either.
        if (!granted && !offeredWithout)
            QVERIFY2(ui.boxes().isEmpty(), qPrintable(ui.boxes().value(0).text));
    }

    // The role of the report: «Чтение» and «Печать» only. Page 1 offers no
    // add or delete and keeps the segment's own values read-only, the import
    // menu is hidden; the weather and ice, which only the run reads, are
    // typed as ever and stored nowhere.
    void readerKeepsTheWeather()
    {
        tUser reader;
        reader.IsCalcRead = 1;
        reader.IsCalcPrint = 1;
        CRecordingUi ui;
        Rights p(reader);
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.choose(kEastWest);
        const QMap<QString, QStringList> before = TestDb::snapshot();
        QVERIFY(p.pageButton("button3")->isHidden());
        QVERIFY(p.pageButton("button2")->isHidden());
        QVERIFY(!p.pageButton("button1")->isHidden());
        QVERIFY(!p.importMenuShown());
        for (int row = 0; row < p.table()->rowCount(); ++row) {
            QVERIFY(!(p.table()->item(row, 2)->flags() & Qt::ItemIsEditable));
            QVERIFY(!(p.table()->item(row, 4)->flags() & Qt::ItemIsEditable));
            QVERIFY(!p.wireBox(row)->isEnabled());
            QVERIFY(p.table()->item(row, 5)->flags() & Qt::ItemIsEditable);
        }
        p.type(1, 5, QStringLiteral("-7"));
        p.type(1, 9, QStringLiteral("50"));
        QCOMPARE(p.cell(1, 5), QStringLiteral("-7"));
        QCOMPARE(p.page()->listSubline.at(1).ulin.T, -7.0);
        QCOMPARE(p.cell(1, 9), QStringLiteral("50"));
        QCOMPARE(TestDb::snapshot(), before);
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestReaderRights)
#include "test_readerrights.moc"
