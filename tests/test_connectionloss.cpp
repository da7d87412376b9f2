#include "archive/carchivetaskform.h"
#include "catalogues/caddtypetros.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/ceditrangesform.h"
#include "database/clogsfile.h"
#include "database/crangesform.h"
#include "network/caddclassuvlform.h"
#include "network/caddstationform.h"
#include "network/cclassuvlform.h"
#include "network/cfusionschemeform.h"
#include "network/cnormdoc.h"
#include "network/cwindspeedform.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/cadministrationusersedit.h"
#include "shell/connectionlost.h"
#include "shell/startup.h"
#include "task/ceditlineonmainform.h"
#include "tests/support/archivewindow.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/silentproxy.h"
#include "tests/support/taskpage.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace CatalogueUser;
using TestDb::run;
using TestDb::scalar;

namespace {

const QString kLost = QStringLiteral("Нет соединения с базой данных: ");

// The windows' show of a user action is over: control is back in the main
// event loop, where the next action may tell a lost connection again.
void actionEnds()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The one box a lost connection gives, with the server's reason after the
// fixed text.
bool toldLost(const CRecordingUi &ui)
{
    const QList<CRecordingUi::Call> boxes = ui.boxes();
    return boxes.size() == 1 && boxes.first().kind == QLatin1String("critical")
        && boxes.first().title == QStringLiteral("Ошибка") && boxes.first().text.startsWith(kLost)
        && boxes.first().text.size() > kLost.size();
}

// A new network "Новая сеть" saved through its window.
void addNetwork(NetworkProgram &p)
{
    p.w->addStationForm->mode = QStringLiteral("add");
    p.w->addStationForm->show();
    NetworkProgram::child<QLineEdit>(p.w->addStationForm, "substationTextBox")->setText(QStringLiteral("Новая сеть"));
    QTest::mouseClick(NetworkProgram::child<QPushButton>(p.w->addStationForm, "pushButton"), Qt::LeftButton);
}

// How many networks of that name the database holds.
const QString kNewNetworkRows = QStringLiteral("SELECT count(*) FROM STATION WHERE name = 'Новая сеть'");

// Row 5 of the ranges window's first tab: the ice's weight.
QStringList iceWeightRange(TaskPage &p)
{
    const QTableWidget *t = p.w->rangesForm->findChild<QTableWidget *>(QStringLiteral("tableWidget1"));
    QStringList cells;
    for (int c = 3; c < t->columnCount(); ++c)
        cells << (t->item(5, c) ? t->item(5, c)->text() : QString());
    return cells;
}

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");

// A write of a window that the server can leave unanswered: the steps to it
// (boxes the user answers included), the press that sends it after the
// request holding `marker`, the add or edit window that made it (none for a
// delete of a list), whether the window shows what the database holds after
// it, and the count of `rows` the write leaves there.
struct DoubtfulWrite
{
    QByteArray marker;
    std::function<void(TaskPage &, CRecordingUi &)> prepare;
    std::function<void(TaskPage &)> write;
    std::function<QWidget *(TaskPage &)> editor;
    std::function<bool(TaskPage &)> readAgain;
    QString rows, expected;
};

// The network tree's delete of the segment "Лесхоз-Северная"; with a
// `line`, page 1 holds that line (the segment's) first.
DoubtfulWrite treeDelete(const QString &line)
{
    const QString segment = QStringLiteral("Лесхоз-Северная");
    return {"COMMIT",
            [line, segment](TaskPage &p, CRecordingUi &ui) {
                if (!line.isEmpty()) {
                    p.choose(line);
                    QVERIFY(p.names().contains(segment));
                }
                p.tree()->show();
                p.click(segment);
                ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                             QStringLiteral("Вы действительно хотите удалить запись?\nУчасток: ") + segment,
                             QMessageBox::Yes);
            },
            [](TaskPage &p) {
                QTest::mouseClick(NetworkProgram::child<QPushButton>(p.tree(), "deleteButton"), Qt::LeftButton);
            },
            nullptr, [segment](TaskPage &p) { return !p.item(segment) && !p.names().contains(segment); },
            QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE name = 'Лесхоз-Северная'"), QStringLiteral("0")};
}

// Pages 1 to 3 as one text: page 1's rows as "name|length|wire|iced
// length", page 3's rows as "name:wire", then the type and scheme page 2
// shows and the types it offers.
QString pagesOf(TaskPage &p)
{
    QStringList one, three, types;
    for (int r = 0; r < p.table()->rowCount(); ++r)
        one << p.cell(r, 1) + QLatin1Char('|') + p.cell(r, 2) + QLatin1Char('|')
                   + (p.wireBox(r) ? p.wireBox(r)->currentText() : QString()) + QLatin1Char('|') + p.cell(r, 8);
    for (const txUdDataTableWidgetData &r : p.w->settingsTabPage->listXud)
        three << r.name + QLatin1Char(':') + r.wireName;
    const auto *type = NetworkProgram::child<QComboBox>(p.w->schemeSlipTabPage, "typeschemeComboBox");
    const auto *scheme = NetworkProgram::child<QComboBox>(p.w->schemeSlipTabPage, "schemeComboBox");
    for (int i = 0; i < type->count(); ++i)
        types << type->itemText(i);
    return one.join(QLatin1Char(';')) + QStringLiteral(" | ") + three.join(QLatin1Char(';')) + QStringLiteral(" | ")
           + type->currentText() + QLatin1Char('/') + scheme->currentText() + QStringLiteral(" of ")
           + types.join(QLatin1Char(','));
}

const QString kDroppedScheme = QStringLiteral(
    "Провода линии «Восточная-Северная 110 кВ» теперь другого класса: схема плавки сброшена, выберите её заново.");

// An entry of page 2 picked as a user picks it.
void pickOnPageTwo(TaskPage &p, const char *box, const QString &text)
{
    auto *b = NetworkProgram::child<QComboBox>(p.w->schemeSlipTabPage, box);
    const int index = b->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    b->setCurrentIndex(index);
    emit b->activated(index);
}

// The wire type of page 1's segment editor picked by name.
void pickWire(TaskPage &p, const QString &name)
{
    auto *box = NetworkProgram::child<QComboBox>(p.w->editLineOnMainForm, "comboBox1");
    const int index = box->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    box->setCurrentIndex(index);
}

// A user's click on the text of the first row showing `text` in column c.
void clickRow(QTableWidget *t, int c, const QString &text)
{
    const int row = columnTexts(t, c).indexOf(text);
    QVERIFY2(row >= 0, qPrintable(text));
    t->scrollToItem(t->item(row, c));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, c));
}

QMap<QString, DoubtfulWrite> doubtfulWrites()
{
    QMap<QString, DoubtfulWrite> all;
    all[QStringLiteral("network add")] = {
        "INSERT INTO STATION", [](TaskPage &p, CRecordingUi &) { p.tree()->show(); },
        [](TaskPage &p) { addNetwork(p); }, [](TaskPage &p) { return p.w->addStationForm; },
        [](TaskPage &p) { return p.item(QStringLiteral("Новая сеть")) != nullptr; }, kNewNetworkRows,
        QStringLiteral("1")};
    all[QStringLiteral("network edit")] = {
        "UPDATE STATION",
        [](TaskPage &p, CRecordingUi &) {
            p.tree()->show();
            p.click(QStringLiteral("Региональные электрические сети"));
            p.w->addStationForm->mode = QStringLiteral("edit");
            p.w->addStationForm->show();
            NetworkProgram::child<QLineEdit>(p.w->addStationForm, "substationTextBox")
                ->setText(QStringLiteral("Переименованная сеть"));
        },
        [](TaskPage &p) {
            QTest::mouseClick(NetworkProgram::child<QPushButton>(p.w->addStationForm, "pushButton"), Qt::LeftButton);
        },
        [](TaskPage &p) { return p.w->addStationForm; },
        [](TaskPage &p) { return p.item(QStringLiteral("Переименованная сеть")) != nullptr; },
        QStringLiteral("SELECT count(*) FROM STATION WHERE name = 'Переименованная сеть'"), QStringLiteral("1")};
    all[QStringLiteral("tree delete")] = treeDelete(QString());
    // The segment is one of page 1's line: page 1 follows the database too.
    all[QStringLiteral("tree delete of page 1's segment")] = treeDelete(QStringLiteral("Восточная-Северная 110 кВ"));
    all[QStringLiteral("archive delete")] = {
        "COMMIT",
        [](TaskPage &p, CRecordingUi &ui) {
            const QString id = ArchiveWindow::addTask(scalar(QStringLiteral("SELECT min(l_id) FROM LINE")).toInt(),
                                                      scalar(QStringLiteral("SELECT min(scheme_id) FROM SCHEME")).toInt(),
                                                      QStringLiteral("2024-01-01 10:00:00"));
            p.w->archiveTaskForm->show();
            ArchiveWindow::setTick(*p.w, ArchiveWindow::rowOf(*p.w, id), Qt::Checked);
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                         QStringLiteral("Удалить запись?\nОтмечено расчетов: 1"), QMessageBox::Yes);
        },
        [](TaskPage &p) { ArchiveWindow::child<QPushButton>(*p.w, "deleteButton")->click(); }, nullptr,
        [](TaskPage &p) { return ArchiveWindow::rowCount(*p.w) == 0; }, QStringLiteral("SELECT count(*) FROM TASK"),
        QStringLiteral("0")};
    all[QStringLiteral("voltage class add")] = {
        "INSERT INTO VOLTAGE",
        [](TaskPage &p, CRecordingUi &) {
            p.w->classUVlForm->show();
            press(p.w->classUVlForm, "addButton");
            CaddClassUVlForm *e = p.w->classUVlForm->addClassUVlForm;
            field(e, QStringLiteral("name"))->setText(QStringLiteral("999"));
            e->findChild<QTextEdit *>(QStringLiteral("description"))->setPlainText(QStringLiteral("Проба"));
        },
        [](TaskPage &p) { press(p.w->classUVlForm->addClassUVlForm, "pushButton"); },
        [](TaskPage &p) { return p.w->classUVlForm->addClassUVlForm; },
        [](TaskPage &p) { return rows(tableOf(p.w->classUVlForm)).contains(QStringLiteral("999|Проба")); },
        QStringLiteral("SELECT count(*) FROM VOLTAGE WHERE name = '999'"), QStringLiteral("1")};
    // A cable and its table in one transaction: its COMMIT is in doubt.
    all[QStringLiteral("cable add")] = {
        "COMMIT",
        [](TaskPage &p, CRecordingUi &) {
            p.w->typeTrosForm->show();
            press(p.w->typeTrosForm, "addButton");
            CaddTypeTros *e = p.w->typeTrosForm->addTypeTros;
            QComboBox *c = chooser(e, QStringLiteral("comboBox_classwire"));
            c->setCurrentIndex(c->findText(QStringLiteral("Трос")));
            chooser(e, QStringLiteral("comboBox_markwire"))->setCurrentIndex(0);
            chooser(e, QStringLiteral("comboBox_b"))->setCurrentIndex(0);
            const QStringList fields = {"Name", "SAl", "Sst", "dpr", "mAl", "mst", "r20", "X200", "maxTempInLongTime"};
            const QStringList values = {"С-35 проба", "0", "35", "0,78", "0", "272", "4.75", "1,4", "250"};
            for (int i = 0; i < fields.size(); ++i)
                field(e, fields.at(i))->setText(values.at(i));
        },
        [](TaskPage &p) { press(p.w->typeTrosForm->addTypeTros, "pushButton"); },
        [](TaskPage &p) { return p.w->typeTrosForm->addTypeTros; },
        [](TaskPage &p) {
            return columnTexts(tableOf(p.w->typeTrosForm), 0).contains(QStringLiteral("С-35 проба"));
        },
        QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER WHERE name = 'С-35 проба'"), QStringLiteral("1")};
    // A catalogue's delete runs in one transaction: its COMMIT is in doubt.
    // The list is not read back from the silent server at once (that would
    // wait again and tell a lost connection after the doubt): the ticked
    // rows, and the cables window's chosen one.
    all[QStringLiteral("wind speed delete")] = {
        "COMMIT",
        [](TaskPage &p, CRecordingUi &ui) {
            run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                               "(901, 'Проба', 13, 1, 2, 1.5)"));
            p.w->windSpeedForm->show();
            clickRow(tableOf(p.w->windSpeedForm), 2, QStringLiteral("Проба"));
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        },
        [](TaskPage &p) { press(p.w->windSpeedForm, "deleteButton"); },
        nullptr,
        [](TaskPage &p) { return !columnTexts(tableOf(p.w->windSpeedForm), 2).contains(QStringLiteral("Проба")); },
        QStringLiteral("SELECT count(*) FROM WINDSPEED WHERE w_s_id = 901"), QStringLiteral("0")};
    all[QStringLiteral("cable delete")] = {
        "COMMIT",
        [](TaskPage &p, CRecordingUi &ui) {
            run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, "
                               "dst, maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                               "(1, 'ТК-50 своя', 14, 0, 50, 0, 389, 0.92, 3.2, 1, 0, 250)"));
            run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, '20', '0.66', '3.2')"));
            p.w->typeTrosForm->show();
            clickRow(tableOf(p.w->typeTrosForm), 0, QStringLiteral("ТК-50 своя"));
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        },
        [](TaskPage &p) {
            press(p.w->typeTrosForm, "deleteButton");
            QCOMPARE(NetworkProgram::child<QTableWidget>(p.w->typeTrosForm, "tableWidget_2")->rowCount(), 0);
        },
        nullptr,
        [](TaskPage &p) {
            return !columnTexts(tableOf(p.w->typeTrosForm), 0).contains(QStringLiteral("ТК-50 своя"));
        },
        QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER WHERE t_w_id = 1"), QStringLiteral("0")};
    all[QStringLiteral("user add")] = {
        "INSERT INTO Users",
        [](TaskPage &p, CRecordingUi &) {
            p.w->administrationUsers->show();
            NetworkProgram::child<QPushButton>(p.w->administrationUsers, "addButton")->click();
            CAdministrationUsersEdit *e = p.w->administrationUsers->editWindow;
            const char *names[] = {"textBox1", "textBox4", "textBox5", "textBox6", "textBox2", "textBox3"};
            const QStringList values = {"Сидорова", "Анна", "Павловна", "Технолог", "sidorova", "пароль"};
            for (int i = 0; i < 6; ++i)
                NetworkProgram::child<QLineEdit>(e, names[i])->setText(values.at(i));
        },
        [](TaskPage &p) {
            NetworkProgram::child<QPushButton>(p.w->administrationUsers->editWindow, "pushButton")->click();
        },
        [](TaskPage &p) { return p.w->administrationUsers->editWindow; },
        [](TaskPage &p) {
            return columnTexts(NetworkProgram::child<QTableWidget>(p.w->administrationUsers, "tableWidget1"), 4)
                .contains(QStringLiteral("sidorova"));
        },
        QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'sidorova'"), QStringLiteral("1")};
    all[QStringLiteral("range edit")] = {
        "UPDATE RANGES",
        [](TaskPage &p, CRecordingUi &) {
            p.w->rangesForm->show();
            QTableWidget *t = NetworkProgram::child<QTableWidget>(p.w->rangesForm, "tableWidget1");
            t->setCurrentCell(5, 2);
            NetworkProgram::child<QPushButton>(p.w->rangesForm, "pushButton")->click();
            CeditRangesForm *e = p.w->rangesForm->editForm();
            QCOMPARE(NetworkProgram::child<QLineEdit>(e, "parametrTextBox")->text(),
                     QStringLiteral("Удельный вес гололеда, грамм/см3"));
            NetworkProgram::child<QLineEdit>(e, "defaultTextBox")->setText(QStringLiteral("0,5"));
            NetworkProgram::child<QLineEdit>(e, "minZnachTextBox")->setText(QStringLiteral("0,1"));
            NetworkProgram::child<QLineEdit>(e, "maxZnachTextBox")->setText(QStringLiteral("2"));
        },
        [](TaskPage &p) { NetworkProgram::child<QPushButton>(p.w->rangesForm->editForm(), "button1")->click(); },
        [](TaskPage &p) { return p.w->rangesForm->editForm(); },
        [](TaskPage &p) { return iceWeightRange(p) == QStringList({"0.5", "0.1", "2"}); },
        QStringLiteral("SELECT count(*) FROM RANGES WHERE sname = 'gamma' AND minZnach = 0.1"), QStringLiteral("1")};
    all[QStringLiteral("user delete")] = {
        "DELETE FROM Users",
        [](TaskPage &p, CRecordingUi &ui) {
            run(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, Password, "
                               "UserRole, UserLan) VALUES ('petrov', 'Иван', 'Петров', 'Сергеевич', 'Диспетчер', "
                               "$1, 3, 1)"),
                {CConfiguration::hashPassword(QStringLiteral("x"))});
            p.w->administrationUsers->show();
            CatalogueUser::pickUser(p.w->administrationUsers, QStringLiteral("petrov"));
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        },
        [](TaskPage &p) { NetworkProgram::child<QPushButton>(p.w->administrationUsers, "deleteButton")->click(); },
        nullptr,
        [](TaskPage &p) {
            return !columnTexts(NetworkProgram::child<QTableWidget>(p.w->administrationUsers, "tableWidget1"), 4)
                        .contains(QStringLiteral("petrov"));
        },
        QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'petrov'"), QStringLiteral("0")};
    all[QStringLiteral("page 1 segment add")] = {
        "INSERT INTO LINESEGMENT",
        [](TaskPage &p, CRecordingUi &) {
            p.choose(kEastWest);
            p.button("button3")->click();
            QWidget *e = p.w->editLineOnMainForm;
            NetworkProgram::child<QLineEdit>(e, "textBox1")->setText(QStringLiteral("Новый участок"));
            NetworkProgram::child<QLineEdit>(e, "textBox2")->setText(QStringLiteral("5"));
            NetworkProgram::child<QLineEdit>(e, "textBox3")->setText(QStringLiteral("1"));
        },
        [](TaskPage &p) { NetworkProgram::child<QPushButton>(p.w->editLineOnMainForm, "button2")->click(); },
        [](TaskPage &p) { return p.w->editLineOnMainForm; },
        [](TaskPage &p) { return p.names().contains(QStringLiteral("Новый участок")); },
        QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE name = 'Новый участок'"), QStringLiteral("1")};
    all[QStringLiteral("page 1 segment delete")] = {
        "DELETE FROM LINESEGMENT",
        [](TaskPage &p, CRecordingUi &ui) {
            p.choose(kEastWest);
            emit p.table()->cellClicked(1, 3);
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        },
        [](TaskPage &p) { p.button("button2")->click(); }, nullptr,
        [](TaskPage &p) { return p.segmentIds() == QList<int>({7, 25}); },
        QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_s_id = 8"), QStringLiteral("0")};
    return all;
}

} // namespace

// The program's session ends under a logged-in user (a restarted server, an
// administrator): windows read again on a new connection; a database that
// cannot be reached is told, never shown as an empty one; a change broken
// in the middle is told and not done half on the new connection.
class TestConnectionLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    void treeAndCatalogueReadAgainAfterTheSessionEnded()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(TestDb::endSession());
        p.tree()->show();
        QVERIFY(p.item(QStringLiteral("Восточная")));
        QVERIFY(p.item(QStringLiteral("Западная-Южная 330 кВ")));
        p.tree()->hide();

        QVERIFY(TestDb::endSession());
        p.w->windSpeedForm->show();
        QCOMPARE(tableOf(p.w->windSpeedForm)->rowCount(), 13);
        KALIMAR_VERIFY_UI(ui);
    }

    void unreachableDatabaseIsToldNotShownEmpty()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        QVERIFY(p.item(QStringLiteral("Восточная")));
        p.tree()->hide();
        p.w->windSpeedForm->show();
        p.w->windSpeedForm->hide();

        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        QVERIFY(TestDb::endSession());
        ui.setLenient(QMessageBox::Ok);
        p.tree()->show();
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        // Nothing of the earlier show stays, and the window says why.
        QCOMPARE(p.treeWidget()->topLevelItemCount(), 0);
        QVERIFY(p.tree()->findChild<UnreadNote *>(QStringLiteral("unreadNote"))->isVisibleTo(p.tree()));
        actionEnds();

        ui.reset();
        ui.setLenient(QMessageBox::Ok);
        p.w->windSpeedForm->show();
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        QCOMPARE(tableOf(p.w->windSpeedForm)->rowCount(), 0);
        p.w->windSpeedForm->hide();
        p.tree()->hide();
        actionEnds();

        // The server is back: the next show reads it.
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        ui.reset();
        p.w->windSpeedForm->show();
        QCOMPARE(tableOf(p.w->windSpeedForm)->rowCount(), 13);
        KALIMAR_VERIFY_UI(ui);
    }

    // Lists read before the connection was lost would show part of a
    // network: the session ends while the substations are read (and no
    // reconnect is possible); the tree shows nothing.
    void treeOfAConnectionLostMidwayShowsNothing()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("CREATE FUNCTION end_session() RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN true; END $$"));
        run(QStringLiteral("ALTER TABLE SUBSTATION RENAME TO substation_rows"));
        run(QStringLiteral("CREATE VIEW SUBSTATION AS SELECT * FROM substation_rows WHERE end_session()"));
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        ui.setLenient(QMessageBox::Ok);
        p.tree()->show();
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        QCOMPARE(p.treeWidget()->topLevelItemCount(), 0);
        actionEnds();
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
    }

    // Each of these actions with the server out of reach tells it once:
    // opening the archive, the log viewer, saving a new network.
    void actionsOfAnUnreachableServerTellOnce()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.tree()->show();
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        QVERIFY(TestDb::endSession());

        for (QWidget *window : {static_cast<QWidget *>(p.w->archiveTaskForm), static_cast<QWidget *>(p.w->logsFile)}) {
            ui.reset();
            ui.setLenient(QMessageBox::Ok);
            window->show();
            QVERIFY2(toldLost(ui), qPrintable(window->metaObject()->className() + ui.report()));
            if (window == p.w->archiveTaskForm) {
                // An archive opened empty would pass for an empty archive.
                const UnreadNote *note = window->findChild<UnreadNote *>(QStringLiteral("unreadNote"));
                QVERIFY(note && note->isVisibleTo(window));
                QCOMPARE(note->text(), QStringLiteral("Список не прочитан из базы данных. ") + ui.boxes().first().text);
            }
            window->hide();
            actionEnds();
        }

        ui.reset();
        ui.setLenient(QMessageBox::Ok);
        addNetwork(p);
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        QVERIFY(p.w->addStationForm->isVisible());
        actionEnds();
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        QCOMPARE(scalar(kNewNetworkRows), QStringLiteral("0"));
    }

    // A server that stops answering (its host hangs): the tree is not held
    // without end; after the bound the user reads why, once, the windows
    // having repainted under a busy cursor meanwhile. Once the server
    // answers again the next show works.
    void silentServerIsToldAfterTheBound()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(p.db.name(), &err), qPrintable(err));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        // Run by the event loop while the statement waits.
        bool ran = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        QTimer::singleShot(0, [&] {
            ran = true;
            if (const QCursor *c = QApplication::overrideCursor())
                cursor = c->shape();
        });
        // The log's rows are the action's first statements: their failures
        // are not told, but the action waits for the server once.
        p.conf()->log = true;
        const int reconnects = DataBase.reconnects();
        proxy.freeze();
        p.tree()->show();
        QVERIFY2(!proxy.thawedByWatch(), "the tree waited until the server answered again");
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        QCOMPARE(ui.boxes()[0].text, QStringLiteral("Нет соединения с базой данных: сервер не ответил за 1 с"));
        QCOMPARE(DataBase.reconnects(), reconnects + 1);
        QCOMPARE(p.treeWidget()->topLevelItemCount(), 0);
        QVERIFY(ran);
        QCOMPARE(cursor, Qt::WaitCursor);
        QVERIFY(!QApplication::overrideCursor());
        p.tree()->hide();
        actionEnds();

        proxy.thaw();
        ui.reset();
        p.tree()->show();
        QVERIFY(p.item(QStringLiteral("Восточная")));
        KALIMAR_VERIFY_UI(ui);
    }

    // Another engineer's session holds the table a window reads (a long
    // merge), or the read runs too long: the server gives the read up by
    // itself, the user reads one box with that reason, the window shows no
    // half of its lists, the session stays, and the next show works at once
    // once the table is free.
    void serverThatCannotDoTheReadInTimeIsToldOnce_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("text");
        const QString busy = QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
        const QString overtime = QStringLiteral("Сервер не выполнил запрос за 2 с");
        QTest::newRow("network window, lock") << "tree" << "LINE" << true << busy;
        QTest::newRow("archive, lock") << "archive" << "TASK" << true << busy;
        QTest::newRow("network window, slow read") << "tree" << "LINE" << false << overtime;
        QTest::newRow("archive, slow read") << "archive" << "TASK" << false << overtime;
    }

    void serverThatCannotDoTheReadInTimeIsToldOnce()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(bool, locked);
        QFETCH(QString, text);
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        ArchiveWindow::addTask(scalar(QStringLiteral("SELECT min(l_id) FROM LINE")).toInt(),
                               scalar(QStringLiteral("SELECT min(scheme_id) FROM SCHEME")).toInt(),
                               QStringLiteral("2024-01-01 10:00:00"));
        TestDb::AnswerBound lowered(2);
        const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
        const int reconnects = DataBase.reconnects();
        QWidget *shown = window == QLatin1String("tree") ? static_cast<QWidget *>(p.tree())
                                                         : static_cast<QWidget *>(p.w->archiveTaskForm);
        const auto rows = [&] {
            return window == QLatin1String("tree") ? p.treeWidget()->topLevelItemCount() : ArchiveWindow::rowCount(*p.w);
        };
        TestDb::TableLock lock(p.db.name(), table);
        if (locked) {
            QVERIFY2(lock.ok(), qPrintable(lock.error()));
        } else {
            lock.release();
            run(QStringLiteral("ALTER TABLE %1 RENAME TO slow_rows").arg(table));
            run(QStringLiteral("CREATE VIEW %1 AS SELECT r.* FROM slow_rows r, pg_sleep(30) s").arg(table));
        }
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        shown->show();
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QVERIFY2(boxes.size() == 1, qPrintable(ui.report()));
        QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
        QCOMPARE(boxes.first().text, text);
        QCOMPARE(rows(), 0);
        // The empty list says why in the window, too.
        const UnreadNote *note = shown->findChild<UnreadNote *>(QStringLiteral("unreadNote"));
        QVERIFY(note);
        QVERIFY(note->isVisibleTo(shown));
        QCOMPARE(note->text(), QStringLiteral("Список не прочитан из базы данных. ") + text);
        shown->hide();
        actionEnds();

        if (locked) {
            lock.release();
        } else {
            run(QStringLiteral("DROP VIEW %1").arg(table));
            run(QStringLiteral("ALTER TABLE slow_rows RENAME TO %1").arg(table));
        }
        ui.reset();
        shown->show();
        QVERIFY(rows() > 0);
        QVERIFY(!note->isVisibleTo(shown));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(scalar(QStringLiteral("SELECT pg_backend_pid()")), pid);
        QCOMPARE(DataBase.reconnects(), reconnects);
        shown->hide();
    }

    // A list the server could not read (another session holds its table):
    // besides the one box the window says so over its empty list, in the
    // program's words and never the statement, and what needs the list is
    // off; the next show once the table is free reads it and turns them on.
    void listThatCouldNotBeReadSaysSo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("actions"); // the buttons that need the list
        const QStringList catalogue = {"addButton", "editButton", "deleteButton"};
        QTest::newRow("wire types") << "wire types" << "TYPEWIRES_USER" << catalogue;
        QTest::newRow("wire types, marks") << "wire types" << "MARKWIRES" << catalogue;
        QTest::newRow("voltage classes") << "voltage classes" << "VOLTAGE" << catalogue;
        QTest::newRow("ground wires") << "ground wires" << "TYPEWIRES_USER" << catalogue;
        QTest::newRow("users") << "users" << "Users" << catalogue;
        QTest::newRow("roles") << "roles" << "UsersRole" << QStringList{"pushButton"};
        QTest::newRow("ranges") << "ranges" << "RANGES" << QStringList{"pushButton"};
        QTest::newRow("schemes") << "schemes" << "SCHEME" << QStringList();
        QTest::newRow("documents") << "documents" << "NomDoc"
                                   << QStringList{"addButton", "openButton", "editButton", "deleteButton"};
    }

    void listThatCouldNotBeReadSaysSo()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QStringList, actions);
        tUser rights = NetworkProgram::calcRights();
        rights.IsAdmin = 1;
        rights.IsSysRead = 1;
        rights.IsSysEdit = 1;
        NetworkProgram p(rights);
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        const QMap<QString, QWidget *> windows = {
            {"wire types", p.w->typeWireForm},    {"voltage classes", p.w->classUVlForm},
            {"ground wires", p.w->typeTrosForm},  {"users", p.w->administrationUsers},
            {"roles", p.w->administrationRoles}, {"ranges", p.w->rangesForm},
            {"schemes", p.w->fusionSchemeForm},   {"documents", p.w->normDoc}};
        QWidget *shown = windows.value(window);
        QVERIFY(shown);
        // The window's own lists (its add and edit windows are windows of
        // their own).
        const auto rows = [shown] {
            int n = 0;
            for (const QTableWidget *t : shown->findChildren<QTableWidget *>())
                n += t->window() == shown ? t->rowCount() : 0;
            for (const QComboBox *c : shown->findChildren<QComboBox *>())
                n += c->window() == shown ? c->count() : 0;
            for (const QTreeWidget *t : shown->findChildren<QTreeWidget *>())
                n += t->window() == shown ? t->topLevelItemCount() : 0;
            return n;
        };
        const auto enabled = [&] {
            QStringList on;
            for (const QString &name : actions)
                if (button(shown, qPrintable(name))->isEnabled())
                    on << name;
            return on;
        };
        TestDb::AnswerBound lowered(2);
        TestDb::TableLock lock(p.db.name(), table);
        QVERIFY2(lock.ok(), qPrintable(lock.error()));
        const QString busy = QStringLiteral("Данные заняты другим пользователем: повторите действие позже");
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        shown->show();
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QVERIFY2(boxes.size() == 1, qPrintable(ui.report()));
        QCOMPARE(boxes.first().text, busy);
        const UnreadNote *note = shown->findChild<UnreadNote *>();
        QVERIFY(note);
        QVERIFY(note->isVisibleTo(shown));
        QCOMPARE(note->text(), QStringLiteral("Список не прочитан из базы данных. ") + busy);
        QCOMPARE(rows(), 0);
        QCOMPARE(enabled(), QStringList());
        shown->hide();
        actionEnds();

        lock.release();
        ui.reset();
        shown->show();
        QVERIFY(rows() > 0);
        QVERIFY(!note->isVisibleTo(shown));
        // Edit and Delete wait for a row to be picked.
        QCOMPARE(enabled(), actions.mid(0, 1));
        KALIMAR_VERIFY_UI(ui);
        shown->hide();
    }

    // A list the server refuses to read (a column renamed): the note gives
    // the server's first line, never the statement it quotes ("LINE 1: …")
    // nor the lines after it (the HINT of the column's new name), and the
    // actions stay off.
    void unreadNoteNeverQuotesTheStatement_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("renamed"); // table.column
        QTest::addColumn<QString>("reason");
        QTest::newRow("archive") << "archive" << "TASK.data_calc" << "ERROR:  column t.data_calc does not exist";
        QTest::newRow("wire types") << "wire types" << "MARKWIRES.c_w_id" << "ERROR:  column \"c_w_id\" does not exist";
    }
    void unreadNoteNeverQuotesTheStatement()
    {
        QFETCH(QString, window);
        QFETCH(QString, renamed);
        QFETCH(QString, reason);
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        run(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %2x")
                .arg(renamed.section(QLatin1Char('.'), 0, 0), renamed.section(QLatin1Char('.'), 1)));
        QWidget *shown = window == QLatin1String("archive") ? static_cast<QWidget *>(p.w->archiveTaskForm)
                                                            : static_cast<QWidget *>(p.w->typeWireForm);
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        shown->show();
        const UnreadNote *note = shown->findChild<UnreadNote *>();
        QVERIFY(note);
        QVERIFY(note->isVisibleTo(shown));
        QCOMPARE(note->text(), QStringLiteral("Список не прочитан из базы данных. ") + reason);
        for (const CRecordingUi::Call &box : ui.boxes())
            QVERIFY2(!box.text.contains(QLatin1String("LINE")) && !box.text.contains(QLatin1String("SELECT")),
                     qPrintable(box.text));
        if (window == QLatin1String("wire types")) {
            QCOMPARE(tableOf(shown)->rowCount(), 0);
            QVERIFY(!button(shown, "addButton")->isEnabled());
        }
        shown->hide();
    }

    // A write of a window whose request reached the server but whose answer
    // never came: the user reads that the outcome is unknown; an add or edit
    // window closes (a second press would write the row twice); the window
    // behind shows what the database holds once the server answers again,
    // and at once when the connection is back by the time the write is told.
    void writeWithoutAnswerIsToldInDoubtAndReadAgain_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("backAtOnce");
        for (const QString &write : doubtfulWrites().keys())
            QTest::newRow(qPrintable(write)) << write << false;
        // Writes outside a transaction try a reconnect of their own.
        for (const char *write : {"voltage class add", "user delete", "page 1 segment delete"})
            QTest::newRow(qPrintable(QStringLiteral("%1, server back at once").arg(QLatin1String(write))))
                << QString::fromLatin1(write) << true;
    }

    void writeWithoutAnswerIsToldInDoubtAndReadAgain()
    {
        QFETCH(QString, write);
        QFETCH(bool, backAtOnce);
        const DoubtfulWrite d = doubtfulWrites().value(write);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(p.db.name(), &err), qPrintable(err));
        CRecordingUi ui;
        d.prepare(p, ui);
        ui.setLenient(QMessageBox::Ok);
        if (backAtOnce) {
            // The server answers again as soon as the write has been given
            // up: its reconnect finds it.
            DataBase.setWaitHandler([&proxy](bool waiting) {
                if (!waiting && proxy.frozen())
                    proxy.thaw();
            });
        }
        struct Restore
        {
            ~Restore() { ConnectionLost::install(); }
        } restore;
        proxy.freezeAfter(d.marker);
        d.write(p);
        QVERIFY2(!proxy.thawedByWatch(), "the write waited until the server answered again");
        QVERIFY2(backAtOnce || proxy.frozen(), "the write was not sent");
        QList<CRecordingUi::Call> boxes = ui.boxes();
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [](const CRecordingUi::Call &c) { return c.kind == QLatin1String("question"); }),
                    boxes.end());
        QString shown;
        for (const CRecordingUi::Call &c : ui.boxes())
            shown += c.kind + QLatin1Char(' ') + c.text + QLatin1Char('\n');
        QVERIFY2(boxes.size() == 1, qPrintable(shown + ui.report()));
        QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка"));
        QVERIFY2(boxes.first().text
                     == QStringLiteral("Сервер не ответил за 1 с: сохранены ли изменения, неизвестно. "
                                       "Проверьте данные после восстановления соединения."),
                 qPrintable(boxes.first().text));
        if (d.editor)
            QVERIFY2(!d.editor(p)->isVisible(), "the window of a save in doubt stays open");
        if (!backAtOnce) {
            QVERIFY(!d.readAgain(p));
            actionEnds();
            proxy.thaw();
            // The next statement finds the server answering.
            QCOMPARE(scalar(d.rows), d.expected);
        }
        const int told = ui.boxes().size();
        QTRY_VERIFY2(d.readAgain(p), "the window was not read again");
        QCOMPARE(scalar(d.rows), d.expected);
        QCOMPARE(ui.boxes().size(), told);
    }

    // Page 1's own writes: a segment's delete, and an add or an edit in
    // its segment editor. One whose answer never came leaves the pages as
    // the answered write does once the server answers: page 1's rows with
    // the ice typed, page 3's rows, and page 2's scheme, which stays unless
    // the wires changed between phase wires and cables (then it is dropped
    // and that is told).
    void pageOneWritesInDoubtLeaveThePagesAsAnswered_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("inDoubt");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<bool>("dropped");
        const QString ac = QStringLiteral(" | Переменный ток/3-х фазное КЗ of Постоянный ток,Переменный ток");
        const QString cables = QStringLiteral(" | / of Трос");
        const QString first = QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27|10");
        const QString second = QStringLiteral("Лесхоз-Северная|22.4|АС-120/19|8");
        const struct
        {
            const char *write;
            QString one, three;
            bool dropped;
        } rows[] = {
            {"segment deleted", second, QStringLiteral("Лесхоз-Северная:АС-120/19") + ac, false},
            {"cable segment added", first + ';' + second + QStringLiteral(";Новый участок|5|С-50|0"),
             QStringLiteral("Восточная-Лесхоз:АС-120/27;Лесхоз-Северная:АС-120/19;Новый участок:С-50") + cables, true},
            {"wire made a cable", first + QStringLiteral(";Лесхоз-Северная|22.4|С-50|8"),
             QStringLiteral("Восточная-Лесхоз:АС-120/27;Лесхоз-Северная:С-50") + cables, true},
            {"length edited", first + QStringLiteral(";Лесхоз-Северная|12|АС-120/19|8"),
             QStringLiteral("Восточная-Лесхоз:АС-120/27;Лесхоз-Северная:АС-120/19") + ac, false},
        };
        for (const auto &r : rows)
            for (bool doubt : {false, true})
                QTest::newRow(qPrintable(QLatin1String(r.write) + (doubt ? QStringLiteral(", in doubt") : QString())))
                    << QString::fromLatin1(r.write) << doubt << r.one + QStringLiteral(" | ") + r.three << r.dropped;
    }

    void pageOneWritesInDoubtLeaveThePagesAsAnswered()
    {
        QFETCH(QString, write);
        QFETCH(bool, inDoubt);
        QFETCH(QString, pages);
        QFETCH(bool, dropped);
        TaskPage p(NetworkProgram::allRights());
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(p.db.name(), &err), qPrintable(err));
        struct Restore
        {
            ~Restore() { ConnectionLost::install(); }
        } restore;
        CRecordingUi ui;
        p.choose(QStringLiteral("Восточная-Северная 110 кВ"));
        pickOnPageTwo(p, "typeschemeComboBox", QStringLiteral("Переменный ток"));
        pickOnPageTwo(p, "schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        p.type(0, 8, QStringLiteral("10"));
        p.type(1, 8, QStringLiteral("8"));

        QWidget *editor = p.w->editLineOnMainForm;
        QByteArray marker = "UPDATE LINESEGMENT";
        if (write == QLatin1String("segment deleted")) {
            marker = "DELETE FROM LINESEGMENT";
            emit p.table()->cellClicked(0, 3);
            ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes);
        } else if (write == QLatin1String("cable segment added")) {
            marker = "INSERT INTO LINESEGMENT";
            p.button("button3")->click();
            NetworkProgram::child<QLineEdit>(editor, "textBox1")->setText(QStringLiteral("Новый участок"));
            NetworkProgram::child<QLineEdit>(editor, "textBox2")->setText(QStringLiteral("5"));
            NetworkProgram::child<QLineEdit>(editor, "textBox3")->setText(QStringLiteral("1"));
            NetworkProgram::child<QLineEdit>(editor, "textBox7")->setText(QStringLiteral("0"));
            pickWire(p, QStringLiteral("С-50"));
        } else {
            emit p.table()->cellClicked(1, 3);
            p.button("button1")->click();
            if (write == QLatin1String("wire made a cable"))
                pickWire(p, QStringLiteral("С-50"));
            else
                NetworkProgram::child<QLineEdit>(editor, "textBox2")->setText(QStringLiteral("12"));
        }
        if (inDoubt) {
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                         QStringLiteral("Сервер не ответил за 1 с: сохранены ли изменения, неизвестно. "
                                        "Проверьте данные после восстановления соединения."));
            proxy.freezeAfter(marker);
        } else if (dropped) {
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kDroppedScheme);
        }
        if (write == QLatin1String("segment deleted"))
            p.button("button2")->click();
        else
            NetworkProgram::child<QPushButton>(editor, "button2")->click();
        QVERIFY(!editor->isVisible());
        if (inDoubt) {
            QVERIFY2(proxy.frozen(), "the write was not sent");
            KALIMAR_VERIFY_UI(ui);
            // Nothing is read while the server is silent: the pages stay.
            QVERIFY(pagesOf(p) != pages);
            actionEnds();
            proxy.thaw();
            QCOMPARE(scalar(QStringLiteral("SELECT 'back'")), QStringLiteral("back"));
            if (dropped)
                ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), kDroppedScheme);
            QTRY_VERIFY2(pagesOf(p) == pages, qPrintable(QStringLiteral("pages: ") + pagesOf(p)));
            // Read once: nothing is told a second time.
            QCoreApplication::processEvents();
        }
        QVERIFY2(pagesOf(p) == pages, qPrintable(QStringLiteral("pages: ") + pagesOf(p)));
        KALIMAR_VERIFY_UI(ui);
    }

    // The busy cursor: off for a statement shorter than the quiet period
    // (the windows are not even repainted), on for a longer one, and off
    // again after it.
    void busyCursorOnlyForALongerWait()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        bool busy = false;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&busy] {
            if (const QCursor *c = QApplication::overrideCursor())
                busy = busy || c->shape() == Qt::WaitCursor;
        });
        probe.start();
        struct Restore
        {
            ~Restore() { DataBase.setQuietPeriod(CDataBase::kQuietMs); }
        } restore;
        DataBase.setQuietPeriod(60000);
        QCOMPARE(scalar(QStringLiteral("SELECT 'short' FROM pg_sleep(0.3)")), QStringLiteral("short"));
        QCoreApplication::processEvents();
        QVERIFY(!busy);
        DataBase.setQuietPeriod(CDataBase::kQuietMs);
        QCOMPARE(scalar(QStringLiteral("SELECT 'long' FROM pg_sleep(0.6)")), QStringLiteral("long"));
        QVERIFY(busy);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A new network whose insert loses the session: the box names the lost
    // connection and its reason, and nothing is added.
    void addBrokenByALostSessionIsTold()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        run(QStringLiteral("CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$"));
        run(QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT ON STATION FOR EACH ROW "
                           "EXECUTE FUNCTION end_session()"));
        CRecordingUi ui;
        p.tree()->show();
        ui.setLenient(QMessageBox::Ok);
        addNetwork(p);
        QVERIFY2(toldLost(ui), qPrintable(ui.report()));
        QVERIFY(p.w->addStationForm->isVisible());
        QCOMPARE(scalar(kNewNetworkRows), QStringLiteral("0"));
    }

    // The delete of two ticked rows runs in one transaction; the session
    // ends while the second is deleted. The user is told, and the first
    // row, deleted before the loss, is not deleted again on the new
    // connection: both rows stay.
    void changeBrokenInTheMiddleIsToldNotRetried()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES "
                           "(901, 'Проба 1', 13, 1, 2, 1.5), (902, 'Проба 2', 14, 3, 4, 3.5)"));
        run(QStringLiteral("CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF OLD.w_s_id = 902 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                           "RETURN OLD; END $$"));
        run(QStringLiteral("CREATE TRIGGER end_session BEFORE DELETE ON WINDSPEED FOR EACH ROW "
                           "EXECUTE FUNCTION end_session()"));
        CRecordingUi ui;
        CwindSpeedForm *wind = p.w->windSpeedForm;
        wind->show();
        QVERIFY(QTest::qWaitForWindowExposed(wind));
        QTableWidget *t = tableOf(wind);
        for (const QString &name : {QStringLiteral("Проба 1"), QStringLiteral("Проба 2")})
            clickBox(t, columnTexts(t, 2).indexOf(name));
        QCOMPARE(ticked(t).size(), 2);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                     QMessageBox::Yes);
        ui.setLenient(QMessageBox::Ok);
        press(wind, "deleteButton");
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(1).kind, QStringLiteral("critical"));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(boxes.at(1).text.startsWith(kLost), qPrintable(boxes.at(1).text));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY w_s_id) FROM WINDSPEED "
                                       "WHERE w_s_id IN (901, 902)")),
                 QStringLiteral("Проба 1,Проба 2"));
        // The list shows what the database holds.
        QVERIFY(columnTexts(t, 2).contains(QStringLiteral("Проба 1")));
    }
};

QTEST_MAIN(TestConnectionLoss)
#include "test_connectionloss.moc"
