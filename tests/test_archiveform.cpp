#include "archive/carchivetaskform.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"
#include "tests/support/archivewindow.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/manualwords.h"
#include "tests/support/modalbox.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "task/cnewtask.h"
#include "workspace/cxydform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace ArchiveWindow;

namespace {

// Seeded lines: two of substation "Восточная", one of "Западная".
const int kEastWest = 4;  // "Восточная-Западная 220 кВ"
const int kEastNorth = 5; // "Восточная-Северная 110 кВ"
const int kWestSouth = 12; // "Западная-Южная 330 кВ"
const int kSchemeAc = 21; // c2FKz "2-х фазное КЗ"
const int kSchemeDc = 1;  // cF_F10 "Фаза-фаза 1ВУ со стороны 1ПС"
// Line 4's three segments in the order of their ids, as archived.
const QString kSegments = QStringLiteral("1:4;30;5;1;0.9;-4;|2:4;30;5;1;0.9;-4;|24:4;30;5;1;0.9;-4;|");
const QString kDefaultTower = QStringLiteral("0;9;5.39;8.6");
const QString kManual = QStringLiteral("Ручной выбор параметров опоры");
const QString kWarning = QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                        "Проверьте восстановленные из архива параметры расчета.");

// The delete question with the number of ticked calculations.
const QString kAskDelete = QStringLiteral("Удалить запись?\nОтмечено расчетов: %1");

const QString kArchiveLogger = QStringLiteral("Kalimar.archiveTaskForm");

tUser rights(int calcDelete = 1, int userLan = 0)
{
    tUser u;
    u.IsCalcRead = 1;
    // A repeat writes the tower into the row, a comment is changed.
    u.IsCalcEdit = 1;
    u.IsCalcDelete = calcDelete;
    u.UserLan = userLan;
    return u;
}

QStringList archiveLog()
{
    return TestDb::column(QStringLiteral("SELECT Level || ' ' || Message FROM Log WHERE Logger = $1 ORDER BY Id"),
                          {kArchiveLogger});
}

bool painted(const MainWindow &w, int row, int column)
{
    return background(w, row, column).style() != Qt::NoBrush;
}

} // namespace

class TestArchiveForm : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

    static void showArchive(LoggedInProgram &p)
    {
        p.w->archiveTaskForm->hide();
        p.w->archiveTaskForm->show();
    }
    static void search(LoggedInProgram &p, const QString &text)
    {
        child<QLineEdit>(*p.w, "Find_lineEdit")->setText(text);
        child<QPushButton>(*p.w, "FindButton")->click();
    }
    static int currentRow(LoggedInProgram &p)
    {
        const QTableView *t = table(*p.w);
        return t->selectionModel()->selectedRows().isEmpty() ? -1 : t->currentIndex().row();
    }
    static void tick(LoggedInProgram &p, const QString &id)
    {
        setTick(*p.w, rowOf(*p.w, id), Qt::Checked);
    }
    static QStringList remaining()
    {
        return TestDb::column(QStringLiteral("SELECT task_id::text FROM TASK ORDER BY task_id"));
    }
    static QString storedOpory(const QString &id)
    {
        return TestDb::scalar(QStringLiteral("SELECT coalesce(opory, '<null>') FROM TASK WHERE task_id = $1"), {id});
    }
    // A calculation of line 4 that the task page can take back.
    static QString addRepeatable(int scheme, const QString &date, const QString &opory = QString())
    {
        return addTask(kEastWest, scheme, date, opory, QString(), QStringLiteral("notsave"), kSegments);
    }
    // "Повторить" of the listed row of that calculation.
    static void clickRepeat(LoggedInProgram &p, const QString &id)
    {
        const int row = rowOf(*p.w, id);
        QVERIFY2(row >= 0, qPrintable(id));
        button(*p.w, row, 6)->click();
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

    void layoutAsBuilt()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        CarchiveTaskForm *form = p.w->archiveTaskForm;
        QCOMPARE(form->windowTitle(), QStringLiteral("Архив расчетов"));
        QCOMPARE(form->size(), QSize(927, 538));
        QVERIFY(form->isWindow());
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        QCOMPARE(child<QPushButton>(*p.w, "FindButton")->text(), QStringLiteral("Поиск"));
        QCOMPARE(child<QCheckBox>(*p.w, "checkBox")->text(), QStringLiteral("Сгруппировать"));
        QComboBox *combo = child<QComboBox>(*p.w, "comboBox");
        QCOMPARE(combo->count(), 4);
        QCOMPARE(QStringList({combo->itemText(0), combo->itemText(1), combo->itemText(2), combo->itemText(3)}),
                 QStringList({"Дата расчета", "Линия", "Подстанция", "Схема"}));
        QVERIFY(combo->minimumWidth() >= 200);
        for (const char *name : {"deleteButton", "closeButton"}) {
            QVERIFY(child<QPushButton>(*p.w, name)->minimumWidth() >= 100);
            QVERIFY(child<QPushButton>(*p.w, name)->minimumHeight() >= 45);
        }
        QTableView *t = table(*p.w);
        QCOMPARE(t->model()->columnCount(), 11);
        QStringList headers;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            headers << t->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"ID", "Дата расчета", "Линия", "Комментарий", "Схема",
                                       "Открыть\nрезультат \nрасчета .xls", "Повторить\nрасчет", "task_id",
                                       "culc_rezalt", "substation", "onlyDate"}));
        const QList<int> widths = {30, -1, 195, 212, 100, 100, 100};
        for (int c = 0; c < widths.size(); ++c)
            if (widths.at(c) > 0)
                QCOMPARE(t->columnWidth(c), widths.at(c));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        for (int c = 0; c < 11; ++c)
            QCOMPARE(t->isColumnHidden(c), c >= 7);
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t->textElideMode(), Qt::ElideNone);
        QVERIFY(t->wordWrap());
        QCOMPARE(t->gridStyle(), Qt::SolidLine);
        QVERIFY(t->verticalHeader()->isHidden());
        QVERIFY(t->styleSheet().contains(QLatin1String("rgb(220, 220, 220)")));

        // The header shows again at every show; delete only with the right.
        t->horizontalHeader()->hide();
        p.conf()->log = true;
        showArchive(p);
        QVERIFY(t->horizontalHeader()->isVisible());
        QVERIFY(child<QPushButton>(*p.w, "deleteButton")->isVisible());
        QCOMPARE(archiveLog(), QStringList({"INFO Архив задач: Инициализация компонентов"}));
        User.IsCalcDelete = 0;
        showArchive(p);
        QVERIFY(!child<QPushButton>(*p.w, "deleteButton")->isVisible());

        child<QPushButton>(*p.w, "closeButton")->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(archiveLog().last(), QStringLiteral("INFO Архив задач: Закрытие формы"));
        KALIMAR_VERIFY_UI(ui);
    }

    void listNewestFirstWithOldRowsPainted()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString january = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 08:00:00"), QString(),
                                        QStringLiteral("без опоры"));
        const QString march = addTask(kEastNorth, kSchemeDc, QStringLiteral("2024-03-01 09:30:00"),
                                      QStringLiteral(""), QString(), QStringLiteral("/tmp/март.xlsx"));
        const QString february = addTask(kWestSouth, kSchemeAc, QStringLiteral("2024-02-01 10:00:00"),
                                         QStringLiteral("0;9;5.39;8.6"), QStringLiteral("с опорой"));
        // A calculation whose scheme is gone is not listed.
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE TASK DROP CONSTRAINT FK_TASK_SCHEME")));
        const QString orphan = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-04-01 00:00:00"));
        TestDb::run(QStringLiteral("UPDATE TASK SET scheme_id = 999 WHERE task_id = $1"), {orphan});
        showArchive(p);

        QCOMPARE(rowCount(*p.w), 3);
        QCOMPARE(column(*p.w, 7), QStringList({march, february, january}));
        QCOMPARE(column(*p.w, 1),
                 QStringList({"2024-03-01 09:30:00", "2024-02-01 10:00:00", "2024-01-01 08:00:00"}));
        QCOMPARE(column(*p.w, 2), QStringList({"Восточная-Северная 110 кВ", "Западная-Южная 330 кВ",
                                               "Восточная-Западная 220 кВ"}));
        QCOMPARE(column(*p.w, 3), QStringList({"", "с опорой", "без опоры"}));
        QCOMPARE(column(*p.w, 4), QStringList({"Фаза-фаза 1ВУ со стороны 1ПС", "2-х фазное КЗ", "2-х фазное КЗ"}));
        QCOMPARE(column(*p.w, 8), QStringList({"/tmp/март.xlsx", "notsave", "notsave"}));
        QCOMPARE(column(*p.w, 9), QStringList({"Восточная", "Западная", "Восточная"}));
        QCOMPARE(column(*p.w, 10), QStringList({"<none>", "<none>", "<none>"}));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(tickOf(*p.w, r), Qt::Unchecked);
            QCOMPARE(button(*p.w, r, 5)->text(), QStringLiteral("Открыть"));
            QCOMPARE(button(*p.w, r, 6)->text(), QStringLiteral("Повторить"));
            QCOMPARE(button(*p.w, r, 5)->property(kPathProperty).toString(), column(*p.w, 8).at(r));
            QCOMPARE(button(*p.w, r, 6)->property(kTaskIdProperty).toString(), column(*p.w, 7).at(r));
        }
        // "" (March) and NULL (January) alike: columns 0 to 4 yellow, the rest not.
        for (int r : {0, 2}) {
            for (int c = 0; c <= 4; ++c) {
                QVERIFY2(painted(*p.w, r, c), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
                QCOMPARE(background(*p.w, r, c).color(), QColor(Qt::yellow));
            }
            for (int c = 7; c <= 9; ++c)
                QVERIFY(!painted(*p.w, r, c));
        }
        for (int c = 0; c <= 9; ++c)
            QVERIFY(!painted(*p.w, 1, c));

        // Ticks are gone at the next show.
        setTick(*p.w, 1, Qt::Checked);
        showArchive(p);
        QCOMPARE(tickOf(*p.w, 1), Qt::Unchecked);
        KALIMAR_VERIFY_UI(ui);
    }

    // Newest first to the millisecond, of one time the later saved first,
    // whatever the time: before 1970 or infinite (an exchange file may carry
    // any time the server takes).
    void newestFirstWhateverTheTime()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        QStringList ids;
        for (const char *date : {"2024-01-01 08:00:00", "-infinity", "2024-01-01 08:00:00.002", "infinity",
                                 "1969-07-20 20:17:40", "2024-01-01 08:00:00", "2024-01-01 08:00:00.001"})
            ids << addTask(kEastWest, kSchemeAc, QLatin1String(date), kDefaultTower);
        showArchive(p);
        QCOMPARE(column(*p.w, 7), QStringList({ids[3], ids[2], ids[6], ids[5], ids[0], ids[4], ids[1]}));
        QCOMPARE(column(*p.w, 1).first(), QStringLiteral("infinity"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Dates order by their time in every order of the list: the first one,
    // grouping by date (either way round) and the date order that unticking
    // leaves. Their texts would not: a year past 9999 (an exchange file may
    // carry one) has five digits, a year before Christ ends in "BC". Rows of
    // one time keep their order in each: the first order puts the later
    // saved first, and every sort after it is stable, in both directions
    // (past 16 rows, the library's unstable sort mixes equal rows up).
    void datesOrderByTheirTime_data()
    {
        QTest::addColumn<QStringList>("dates");        // in the order saved
        QTest::addColumn<QList<int>>("newestFirst");   // positions in the order saved
        QTest::addColumn<QList<int>>("oldestFirst");
        // Saved out of time order.
        QTest::newRow("times of their own")
            << QStringList({"2024-01-01 08:00:00", "10000-01-01 00:00:00", "infinity", "-infinity",
                            "0044-03-15 12:00:00 BC", "1969-07-20 20:17:40"})
            << QList<int>{2, 1, 0, 5, 4, 3} << QList<int>{3, 4, 5, 0, 1, 2};
        const QString a = QStringLiteral("2024-01-01 08:00:00"), b = QStringLiteral("infinity"),
                      c = QStringLiteral("1969-07-20 20:17:40");
        QTest::newRow("equal times keep their order")
            << QStringList({a, b, a, c, a, a, b, c, a, a, a, a, a, a, a, a, a})
            << QList<int>{6, 1, 16, 15, 14, 13, 12, 11, 10, 9, 8, 5, 4, 2, 0, 7, 3}
            << QList<int>{7, 3, 16, 15, 14, 13, 12, 11, 10, 9, 8, 5, 4, 2, 0, 6, 1};
    }
    void datesOrderByTheirTime()
    {
        QFETCH(QStringList, dates);
        QFETCH(QList<int>, newestFirst);
        QFETCH(QList<int>, oldestFirst);
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        QStringList saved;
        for (const QString &date : dates)
            saved << addTask(kEastWest, kSchemeAc, date, kDefaultTower);
        // The task ids and the dates of the rows in an order given by positions.
        const auto ids = [&](const QList<int> &order) {
            QStringList out;
            for (int k : order)
                out << saved.at(k);
            return out;
        };
        QStringList newestDates;
        for (int k : newestFirst)
            newestDates << dates.at(k);

        showArchive(p);
        QCOMPARE(column(*p.w, 7), ids(newestFirst));
        QCOMPARE(column(*p.w, 1), newestDates);
        QCheckBox *group = child<QCheckBox>(*p.w, "checkBox");
        group->setChecked(true);
        QCOMPARE(child<QComboBox>(*p.w, "comboBox")->currentIndex(), 0);
        QCOMPARE(column(*p.w, 7), ids(oldestFirst));
        // The header's second click: the other way round.
        QHeaderView *header = table(*p.w)->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(column(*p.w, 7), ids(newestFirst));
        group->setChecked(false);
        QCOMPARE(column(*p.w, 7), ids(oldestFirst));
        // Shown grouped by date.
        group->setChecked(true);
        showArchive(p);
        QCOMPARE(column(*p.w, 7), ids(oldestFirst));
        KALIMAR_VERIFY_UI(ui);
    }

    // Every row is as tall as its cells' texts need in their columns,
    // whether it needs one line, two or more, also once the list is sorted
    // and after a comment is changed. The program's own font is far smaller
    // than the list's (its style sheet sets 15 px), so a text measured in
    // any other font than the list's comes out short.
    void rowsShowTheirWholeTexts_data()
    {
        const QString shortOne = QStringLiteral("коротко");
        const QString two = QStringLiteral("Плавка по схеме трёхфазного КЗ, Uпл = 12 кВ");
        const QString several = QStringLiteral("Плавка по схеме трёхфазного КЗ, Uпл = 12 кВ, гололед на участках "
                                               "1–3, ветер 5 м/с, температура −5 °C, повтор после замены "
                                               "трансформатора");
        QTest::addColumn<QStringList>("comments"); // oldest first
        // Rows of the list (newest first) of which the first is the shorter.
        QTest::addColumn<int>("shorter");
        QTest::addColumn<int>("taller");
        QTest::newRow("one, two and several lines") << QStringList({shortOne, two, several}) << 2 << 0;
        // Short, but on three lines (the line and the scheme take two).
        QTest::newRow("a short comment with line breaks")
            << QStringList({shortOne, QStringLiteral("КЗ\nна\nземлю")}) << 1 << 0;
        // The height most rows need is the default; the short row keeps its own.
        QTest::newRow("most rows tall") << QStringList({several, several, shortOne, several}) << 1 << 0;
    }

    void rowsShowTheirWholeTexts()
    {
        QFETCH(QStringList, comments);
        QFETCH(int, shorter);
        QFETCH(int, taller);
        const QFont appFont = QApplication::font();
        QApplication::setFont(QFont(appFont.family(), 6));
        const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        for (int i = 0; i < comments.size(); ++i)
            addTask(kEastNorth, kSchemeAc, QStringLiteral("2024-01-0%1 08:00:00").arg(i + 1), QStringLiteral("1"),
                    comments.at(i));
        showArchive(p);
        QTableView *t = table(*p.w);
        QCOMPARE(rowCount(*p.w), comments.size());
        const QAbstractItemView *view = t;
        // The first row whose height is not what the view asks for it.
        const auto misfit = [&] {
            for (int r = 0; r < rowCount(*p.w); ++r)
                if (t->rowHeight(r) != view->sizeHintForRow(r))
                    return QStringLiteral("row %1: %2, not %3").arg(r).arg(t->rowHeight(r)).arg(view->sizeHintForRow(r));
            return QString();
        };
        QVERIFY2(misfit().isEmpty(), qPrintable(misfit()));
        QVERIFY2(t->rowHeight(shorter) < t->rowHeight(taller),
                 qPrintable(QStringLiteral("%1 and %2").arg(t->rowHeight(shorter)).arg(t->rowHeight(taller))));

        // Grouped by date: oldest first, each row keeps its height.
        child<QCheckBox>(*p.w, "checkBox")->setChecked(true);
        QCOMPARE(text(*p.w, 0, 3), comments.first());
        QVERIFY2(misfit().isEmpty(), qPrintable(QStringLiteral("grouped, ") + misfit()));
        child<QCheckBox>(*p.w, "checkBox")->setChecked(false);

        // A comment changed in the editor: its row grows with it.
        p.w->archiveTaskForm->UpdateComment(0, comments.join(QLatin1Char('\n')));
        QVERIFY2(misfit().isEmpty(), qPrintable(QStringLiteral("comment changed, ") + misfit()));
        KALIMAR_VERIFY_UI(ui);
    }

    void stationOfTheUser_data()
    {
        QTest::addColumn<QString>("station"); // "" for every station
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all stations") << "" << QStringList({"Северная-Озерная", "Восточная-Западная 220 кВ"});
        QTest::newRow("second station") << "Вторые сети" << QStringList({"Северная-Озерная"});
        QTest::newRow("first station") << "Региональные электрические сети"
                                       << QStringList({"Восточная-Западная 220 кВ"});
    }

    void stationOfTheUser()
    {
        QFETCH(QString, station);
        QFETCH(QStringList, lines);
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString second =
            TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Вторые сети') RETURNING id"));
        const QString substation = TestDb::scalar(
            QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ('Северная', $1) RETURNING sbs_id"), {second});
        const QString line = TestDb::scalar(
            QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ('Северная-Озерная', $1, 0, 4) "
                           "RETURNING l_id"),
            {substation});
        addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("0;9;5.39;8.6"));
        addTask(line.toInt(), kSchemeAc, QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("0;9;5.39;8.6"));
        if (!station.isEmpty())
            User.UserLan = TestDb::scalar(QStringLiteral("SELECT id FROM STATION WHERE name = $1"), {station}).toInt();
        QVERIFY(User.UserLan != 0 || station.isEmpty());
        showArchive(p);
        QCOMPARE(column(*p.w, 2), lines);
        KALIMAR_VERIFY_UI(ui);
    }

    void emptyArchiveShowsNoRowsAndNoBox()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        showArchive(p);
        QCOMPARE(rowCount(*p.w), 0);
        QCOMPARE(archiveLog(), QStringList({"INFO Архив задач: Инициализация компонентов"}));
        KALIMAR_VERIFY_UI(ui);
    }

    // A refused query and a lost connection are no empty archive.
    void refusedArchiveQueryIsReported_data()
    {
        QTest::addColumn<bool>("lostConnection");
        QTest::newRow("refused query") << false;
        QTest::newRow("no connection") << true;
    }

    void refusedArchiveQueryIsReported()
    {
        QFETCH(bool, lostConnection);
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"));
        showArchive(p);
        QCOMPARE(rowCount(*p.w), 1);
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE SCHEME RENAME COLUMN description TO descr")));
        if (lostConnection)
            DataBase.Close();
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Возникла ошибка при загрузки из БД, обратитесь в службу технической поддержки"));
        showArchive(p);
        QCOMPARE(rowCount(*p.w), 0);
        KALIMAR_VERIFY_UI(ui);
        if (lostConnection)
            return; // the log goes to the database too
        QCOMPARE(archiveLog(), QStringList({"INFO Архив задач: Инициализация компонентов",
                                            "INFO Архив задач: Инициализация компонентов",
                                            "ERROR Архив задач: Ошибка при загрузке БД."}));
    }

    void groupingAndSearch()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        // Date order: South, North, West-East; line order: East-West, East-North, West-South.
        const QString eastWest = addTask(kEastWest, kSchemeDc, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("x"));
        const QString eastNorth = addTask(kEastNorth, kSchemeAc, QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("x"));
        const QString westSouth = addTask(kWestSouth, kSchemeAc, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("x"));
        QTableView *t = table(*p.w);
        QCheckBox *group = child<QCheckBox>(*p.w, "checkBox");
        QComboBox *combo = child<QComboBox>(*p.w, "comboBox");
        showArchive(p);
        QCOMPARE(column(*p.w, 7), QStringList({westSouth, eastNorth, eastWest}));

        // Grouping off: the search looks in the dates.
        search(p, QStringLiteral("западная"));
        QCOMPARE(currentRow(p), -1);

        combo->setCurrentIndex(1);
        QCOMPARE(column(*p.w, 7), QStringList({westSouth, eastNorth, eastWest})); // not sorted yet
        group->setChecked(true);
        QCOMPARE(column(*p.w, 2), QStringList({"Восточная-Западная 220 кВ", "Восточная-Северная 110 кВ",
                                               "Западная-Южная 330 кВ"}));
        // The same text again searches on from the row after the miss: the top.
        search(p, QStringLiteral("западная"));
        QCOMPARE(currentRow(p), 0);
        QCOMPARE(t->currentIndex().column(), 2);
        search(p, QStringLiteral("западная"));
        QCOMPARE(currentRow(p), 2); // the last row: the next click starts at the top
        search(p, QStringLiteral("западная"));
        QCOMPARE(currentRow(p), 0);
        // Another text restarts at the top; a miss keeps the selection.
        search(p, QStringLiteral("СЕВЕР"));
        QCOMPARE(currentRow(p), 1);
        search(p, QStringLiteral("Северная")); // not the same text: from the top
        QCOMPARE(currentRow(p), 1);
        t->clearSelection();
        search(p, QStringLiteral("Северная")); // a miss below row 1
        QCOMPARE(currentRow(p), -1);
        search(p, QStringLiteral("Северная")); // after the miss, from the top again
        QCOMPARE(currentRow(p), 1);
        search(p, QStringLiteral("нет такой"));
        QCOMPARE(currentRow(p), 1);

        // "Подстанция": the hidden column 9 sorts and is searched.
        combo->setCurrentIndex(2);
        QCOMPARE(column(*p.w, 9), QStringList({"Восточная", "Восточная", "Западная"}));
        search(p, QStringLiteral("запад"));
        QCOMPARE(currentRow(p), 2);
        QCOMPARE(column(*p.w, 7).at(2), westSouth);
        QCOMPARE(t->currentIndex().column(), 9);

        // Header clicks sort and bring the combo in line; columns without a
        // grouping entry leave it.
        QHeaderView *header = t->horizontalHeader();
        const auto click = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                     header->height() / 2));
        };
        click(4);
        QCOMPARE(combo->currentIndex(), 3);
        QCOMPARE(header->sortIndicatorSection(), 4);
        QCOMPARE(column(*p.w, 4),
                 QStringList({"2-х фазное КЗ", "2-х фазное КЗ", "Фаза-фаза 1ВУ со стороны 1ПС"}));
        click(4);
        QCOMPARE(column(*p.w, 4).first(), QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        click(3);
        QCOMPARE(combo->currentIndex(), 3);
        click(2);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(column(*p.w, 7), QStringList({eastWest, eastNorth, westSouth}));
        click(2);
        QCOMPARE(column(*p.w, 7), QStringList({westSouth, eastNorth, eastWest}));

        // Unticked: dates, oldest first; header clicks change nothing.
        group->setChecked(false);
        QCOMPARE(column(*p.w, 7), QStringList({eastWest, eastNorth, westSouth}));
        QCOMPARE(header->sortIndicatorSection(), 1);
        click(2);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(column(*p.w, 7), QStringList({eastWest, eastNorth, westSouth}));
        search(p, QStringLiteral("2024-02"));
        QCOMPARE(currentRow(p), 1);
        QCOMPARE(t->currentIndex().column(), 1);

        // Shown again with grouping off: newest first.
        showArchive(p);
        QCOMPARE(column(*p.w, 7), QStringList({westSouth, eastNorth, eastWest}));
        // Shown with grouping on: sorted by the combo's column.
        combo->setCurrentIndex(1);
        group->setChecked(true);
        showArchive(p);
        QCOMPARE(column(*p.w, 7), QStringList({eastWest, eastNorth, westSouth}));
        // The search starts at the top after every show.
        search(p, QStringLiteral("восточная"));
        QCOMPARE(currentRow(p), 0);
        showArchive(p);
        search(p, QStringLiteral("восточная"));
        QCOMPARE(currentRow(p), 0);
        KALIMAR_VERIFY_UI(ui);
    }

    void deleteTickedRows()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        const QString a = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"));
        const QString b = addTask(kEastNorth, kSchemeAc, QStringLiteral("2024-02-01 00:00:00"));
        const QString c = addTask(kWestSouth, kSchemeAc, QStringLiteral("2024-03-01 00:00:00"));
        showArchive(p);
        QPushButton *remove = child<QPushButton>(*p.w, "deleteButton");

        // No: nothing deleted, the archive id cleared all the same.
        p.w->raschet.task_id = b.toInt();
        tick(p, a);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), kAskDelete.arg(1),
                     QMessageBox::No);
        remove->click();
        QCOMPARE(remaining(), QStringList({a, b, c}));
        QCOMPARE(p.w->raschet.task_id, 0);
        QCOMPARE(tickOf(*p.w, rowOf(*p.w, a)), Qt::Checked);

        // Yes: exactly the ticked rows, one log line each.
        p.w->raschet.task_id = b.toInt();
        tick(p, c);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), kAskDelete.arg(2),
                     QMessageBox::Yes);
        remove->click();
        QCOMPARE(remaining(), QStringList({b}));
        QCOMPARE(column(*p.w, 7), QStringList({b}));
        QCOMPARE(p.w->raschet.task_id, 0);
        // List order, newest first.
        QCOMPARE(archiveLog(), QStringList({"INFO Архив задач: Инициализация компонентов",
                                            "INFO Архив задач: Удалена запись id=" + c,
                                            "INFO Архив задач: Удалена запись id=" + a}));

        // Nothing ticked: Yes only reloads; the last row deleted leaves no rows.
        addTask(kEastWest, kSchemeAc, QStringLiteral("2025-01-01 00:00:00"));
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), kAskDelete.arg(0),
                     QMessageBox::Yes);
        remove->click();
        QCOMPARE(column(*p.w, 7).size(), 2);
        QCOMPARE(remaining().size(), 2);
        for (int r = 0; r < 2; ++r)
            setTick(*p.w, r, Qt::Checked);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), kAskDelete.arg(2),
                     QMessageBox::Yes);
        remove->click();
        QCOMPARE(rowCount(*p.w), 0);
        QVERIFY(remaining().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void refusedDeleteKeepsEveryRow()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.db.exec(QStringLiteral(
            "CREATE FUNCTION keep_task() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF OLD.createComment = 'хранить' THEN RAISE EXCEPTION 'расчет под защитой'; END IF; RETURN OLD; END $$; "
            "CREATE TRIGGER keep_task BEFORE DELETE ON TASK FOR EACH ROW EXECUTE FUNCTION keep_task();")));
        // The refused row comes second: the first delete must not stay.
        const QString free = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-02-01 00:00:00"));
        const QString kept = addTask(kEastNorth, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"), QString(),
                                     QStringLiteral("хранить"));
        showArchive(p);
        QCOMPARE(column(*p.w, 7), QStringList({free, kept}));
        tick(p, free);
        tick(p, kept);
        p.w->raschet.task_id = kept.toInt();
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), kAskDelete.arg(2),
                     QMessageBox::Yes);
        ui.setLenient(QMessageBox::Ok);
        child<QPushButton>(*p.w, "deleteButton")->click();
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(1).text.contains(QStringLiteral("расчет под защитой")), qPrintable(ui.boxes().at(1).text));
        QCOMPARE(remaining(), QStringList({free, kept}));
        QCOMPARE(column(*p.w, 7), QStringList({free, kept}));
        QCOMPARE(p.w->raschet.task_id, 0);
        for (const QString &line : archiveLog())
            QVERIFY2(!line.contains(QStringLiteral("Удалена")), qPrintable(line));
        // The reload unticked them.
        QCOMPARE(tickOf(*p.w, 0), Qt::Unchecked);
    }

    // Enter on the delete question, as the user meets it (the program's own
    // box), answers its default button: «Нет». The question names how many
    // calculations a «Да» deletes.
    void enterOnTheDeleteQuestionDeletesNothing()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        const QString a = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"));
        const QString b = addTask(kEastNorth, kSchemeAc, QStringLiteral("2024-02-01 00:00:00"));
        const QString c = addTask(kWestSouth, kSchemeAc, QStringLiteral("2024-03-01 00:00:00"));
        showArchive(p);
        tick(p, a);
        tick(p, c);
        p.w->raschet.task_id = b.toInt();
        QString asked;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        pressWhenShown(Qt::Key_Return, &asked, &defaultButton);
        child<QPushButton>(*p.w, "deleteButton")->click();
        QCOMPARE(asked, kAskDelete.arg(2));
        QCOMPARE(defaultButton, QMessageBox::No);
        QCOMPARE(remaining(), QStringList({a, b, c}));
        QCOMPARE(tickOf(*p.w, rowOf(*p.w, a)), Qt::Checked);
        QCOMPARE(p.w->raschet.task_id, 0);
    }

    void deleteNeedsTheRight()
    {
        LoggedInProgram p(rights(0));
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString a = addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"));
        showArchive(p);
        tick(p, a);
        p.w->raschet.task_id = a.toInt();
        p.w->archiveTaskForm->on_deleteButton_clicked();
        QCOMPARE(remaining(), QStringList({a}));
        QCOMPARE(p.w->raschet.task_id, a.toInt());
        KALIMAR_VERIFY_UI(ui);
    }

    void openWorkbook_data()
    {
        QTest::addColumn<QString>("stored"); // "@" stands for the working folder
        QTest::addColumn<bool>("opens");
        QTest::newRow("xlsx") << "@/output/report.xlsx" << true;
        QTest::newRow("xls in capitals") << "@/output/OLD.XLS" << true;
        QTest::newRow("notsave") << "notsave" << false;
        QTest::newRow("missing xls") << "none.xls" << false;
        QTest::newRow("other installation") << "C:\\Kalimar\\output\\report.xlsx" << false;
        QTest::newRow("not a workbook") << "@/output/script.sh" << false;
        QTest::newRow("folder") << "@/output/folder.xlsx" << false;
        QTest::newRow("link to a program") << "@/output/link.xlsx" << false;
        QTest::newRow("empty") << "" << false;
    }

    void openWorkbook()
    {
        QFETCH(QString, stored);
        QFETCH(bool, opens);
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        const QString out = p.dir.file(QStringLiteral("output"));
        QVERIFY(QDir().mkpath(out + QStringLiteral("/folder.xlsx")));
        for (const char *name : {"report.xlsx", "OLD.XLS", "script.sh"}) {
            QFile f(out + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK");
        }
        QVERIFY(QFile::link(out + QStringLiteral("/script.sh"), out + QStringLiteral("/link.xlsx")));
        stored.replace(QLatin1Char('@'), p.dir.path());
        addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"), QString(), QString(), stored);
        showArchive(p);
        if (!opens)
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Файл отсутствует"));
        button(*p.w, 0, 5)->click();
        KALIMAR_VERIFY_UI(ui);
        if (opens) {
            QCOMPARE(ui.urls, QList<QUrl>({QUrl::fromLocalFile(stored)}));
            QCOMPARE(archiveLog(), QStringList({"INFO Архив задач: Инициализация компонентов"}));
        } else {
            QVERIFY(ui.urls.isEmpty());
            QCOMPARE(archiveLog().last(), "ERROR Архив задач: Ошибка открытия файла:" + stored);
        }
    }

    // A workbook the desktop does not open: refused by its program (the
    // user is told and it is logged), or no program for it at all (told,
    // the workbook stays, nothing logged as an error).
    void unopenedWorkbookIsReported_data()
    {
        QTest::addColumn<bool>("program");
        QTest::newRow("refused") << true;
        QTest::newRow("no program") << false;
    }
    void unopenedWorkbookIsReported()
    {
        QFETCH(bool, program);
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        const QString path = p.dir.file(QStringLiteral("report.xlsx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        addTask(kEastWest, kSchemeAc, QStringLiteral("2024-01-01 00:00:00"), QString(), QString(), path);
        showArchive(p);
        const QStringList logBefore = archiveLog();
        const QString title = program ? QStringLiteral("Ошибка") : QStringLiteral("Внимание");
        const QString text = program ? QStringLiteral("Файл отсутствует")
                                     : QStringLiteral("Не найдена программа для открытия файла ")
                                           + QFileInfo(path).absoluteFilePath();
        if (program)
            ui.urlResult = false;
        else
            ui.handler.clear();
        ui.expectBox(program ? QStringLiteral("critical") : QStringLiteral("warning"), title, text);
        button(*p.w, 0, 5)->click();
        if (program) {
            QCOMPARE(ui.urls, QList<QUrl>({QUrl::fromLocalFile(path)}));
            QCOMPARE(archiveLog().last(), "ERROR Архив задач: Ошибка открытия файла:" + path);
        } else {
            QVERIFY(ui.urls.isEmpty());
            QCOMPARE(archiveLog(), logBefore);
        }
        QVERIFY(QFileInfo::exists(path));
        KALIMAR_VERIFY_UI(ui);
        const QString said = ManualWords::unquoted(title, text, QFileInfo(path).absoluteFilePath(),
                                                   {QStringLiteral("13-archive.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    void layoutKeptInGuiIni()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.w->archiveTaskForm->resize(780, 470); // within the test screen of 800 × 600
        table(*p.w)->setColumnWidth(2, 240);
        table(*p.w)->setColumnWidth(6, 88);
        p.w->SaveGui();
        {
            MainWindow again;
            QCOMPARE(again.archiveTaskForm->size(), QSize(780, 470));
            QCOMPARE(table(again)->columnWidth(2), 240);
            QCOMPARE(table(again)->columnWidth(6), 88);
            QCOMPARE(table(again)->columnWidth(3), 212);
        }

        // A column the list does not have is passed over.
        QFile file(p.dir.file(QStringLiteral("gui.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<NewDataSet>"
                   "<archiveTaskForm_TableWidget1><pos>15</pos><size>300</size></archiveTaskForm_TableWidget1>"
                   "<archiveTaskForm_TableWidget1><pos>3</pos><size>150</size></archiveTaskForm_TableWidget1>"
                   "</NewDataSet>");
        file.close();
        MainWindow third;
        QCOMPARE(table(third)->columnWidth(3), 150);
        QCOMPARE(table(third)->columnWidth(2), 195);
        QCOMPARE(third.archiveTaskForm->size(), QSize(927, 538));
        KALIMAR_VERIFY_UI(ui);
    }
    // "Повторить" from the list. A direct-current row without a tower asks
    // nothing and keeps the default tower text; an alternating-current one
    // asks, and the manual entry with the X_уд window closed unused keeps
    // the default too. Both rows are no longer painted afterwards.
    void repeatFromTheList()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        const QString direct = addRepeatable(kSchemeDc, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral(""));
        const QString alternating = addRepeatable(kSchemeAc, QStringLiteral("2024-02-01 00:00:00"));
        showArchive(p);
        QVERIFY(painted(*p.w, rowOf(*p.w, direct), 0));

        int repeatFlag = -1;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        clickRepeat(p, direct);
        KALIMAR_VERIFY_UI(ui); // no dialog ran
        QCOMPARE(storedOpory(direct), kDefaultTower);
        QCOMPARE(p.w->raschet.task_id, direct.toInt());
        QCOMPARE(p.w->archiveRepeat, 0);
        QVERIFY(!p.w->archiveTaskForm->isVisible());
        QCOMPARE(p.w->newTask->listSubline.size(), 3);
        QVERIFY(archiveLog().contains("INFO Архив задач: Для повторного расчета Id=" + direct));

        showArchive(p);
        bool xydShown = false;
        ui.answerExec([&](QDialog *d) {
            repeatFlag = p.w->archiveRepeat;
            auto *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
            box->setCurrentIndex(box->findText(kManual));
            xydShown = p.w->xydForm->isVisible();
            p.w->xydForm->close();
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        });
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        clickRepeat(p, alternating);
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(xydShown);
        QCOMPARE(repeatFlag, 1);
        QCOMPARE(storedOpory(alternating), kDefaultTower);
        QCOMPARE(p.w->raschet.task_id, alternating.toInt());
        QVERIFY(!p.w->archiveTaskForm->isVisible());

        showArchive(p);
        for (const QString &id : {direct, alternating})
            for (int c = 0; c <= 4; ++c)
                QVERIFY(!painted(*p.w, rowOf(*p.w, id), c));
    }

    // Two rows without a tower in one run: the second dialog lists the
    // manual entry and each tower once, and entry k is still tower k - 1.
    void secondDialogListsEachTowerOnce()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString first = addRepeatable(kSchemeAc, QStringLiteral("2024-01-01 00:00:00"));
        const QString second = addRepeatable(kSchemeAc, QStringLiteral("2024-02-01 00:00:00"));
        QList<QStringList> offered;
        const auto choose = [&](int entry) {
            ui.answerExec([&, entry](QDialog *d) {
                auto *box = d->findChild<QComboBox *>(QStringLiteral("OporaComboBox"));
                QStringList names;
                for (int k = 0; k < box->count(); ++k)
                    names << box->itemText(k);
                offered << names;
                box->setCurrentIndex(entry);
                d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
                return int(QDialog::Accepted);
            });
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        };
        showArchive(p);
        choose(3);
        clickRepeat(p, first);
        showArchive(p);
        choose(5);
        clickRepeat(p, second);
        KALIMAR_VERIFY_UI(ui);

        const QList<tTYPE_Opory> &towers = p.conf()->oporyList;
        QStringList expected = {kManual};
        for (const tTYPE_Opory &t : towers)
            expected << t.name;
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered.at(0), expected);
        QCOMPARE(offered.at(1), expected);
        // The chosen tower's distances as they are, not cut to six digits.
        const auto towerText = [](const tTYPE_Opory &t) {
            return QStringLiteral("%1;%2;%3;%4").arg(t.id).arg(Text::exact(t.ab), Text::exact(t.bc), Text::exact(t.ca));
        };
        QCOMPARE(storedOpory(first), towerText(towers.at(2)));
        QCOMPARE(storedOpory(second), towerText(towers.at(4)));
        QCOMPARE(p.w->raschet.Opora.id, towers.at(4).id);
    }

    // A line that has gained a segment since: page 1 refuses, every page is
    // cleared, no warning, the window hides.
    void repeatRefusedByTheTaskPage()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString id = addRepeatable(kSchemeDc, QStringLiteral("2024-01-01 00:00:00"), kDefaultTower);
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                   "VALUES ('Западная-Отпайка', 4, 5, 1, 1)"));
        showArchive(p);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("Восстановление из архива невозможно"));
        clickRepeat(p, id);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->raschet.task_id, 0);
        QCOMPARE(p.w->archiveRepeat, 0);
        QVERIFY(p.w->newTask->listSubline.isEmpty());
        QCOMPARE(p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
        QVERIFY(!p.w->archiveTaskForm->isVisible());
    }

    // The archive of a large utility: fifty thousand calculations. The
    // oldest, the list's last row, is reached by scrolling to the end, shows
    // its own texts and repeats its own calculation.
    void lastOfFiftyThousandRowsRepeats()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        const QString oldest = addTask(kEastWest, kSchemeDc, QStringLiteral("2019-12-31 23:59:00"), kDefaultTower,
                                       QStringLiteral("самый старый"), QStringLiteral("notsave"),
                                       QString(kSegments).replace(QStringLiteral("-4;"), QStringLiteral("-7;")));
        TestDb::run(QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, "
                                   "user_who_calc, opory, createComment) "
                                   "SELECT $1::int, $2, $3::int, (SELECT vlt_id FROM LINE WHERE l_id = $1::int), "
                                   "'notsave', timestamp '2020-01-01' + k * interval '1 minute', 'user', $4, "
                                   "'Расчет ' || k FROM generate_series(1, 49999) k"),
                    {QString::number(kEastNorth), kSegments, QString::number(kSchemeAc), kDefaultTower});
        showArchive(p);
        QCOMPARE(rowCount(*p.w), 50000);

        // The list laid out as shown, and its scroll bar pulled to the end.
        QVERIFY(QTest::qWaitForWindowExposed(p.w->archiveTaskForm));
        QCoreApplication::processEvents();
        QTableView *t = table(*p.w);
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        const int last = 49999;
        const QRect shown = t->visualRect(t->model()->index(last, 3));
        QVERIFY2(t->viewport()->rect().contains(shown), qPrintable(QStringLiteral("row at %1, %2 high")
                                                                        .arg(shown.top())
                                                                        .arg(shown.height())));
        QCOMPARE(QStringList({text(*p.w, last, 1), text(*p.w, last, 2), text(*p.w, last, 3), text(*p.w, last, 4),
                              text(*p.w, last, 7)}),
                 QStringList({"2019-12-31 23:59:00", "Восточная-Западная 220 кВ", "самый старый",
                              "Фаза-фаза 1ВУ со стороны 1ПС", oldest}));

        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"), kWarning);
        button(*p.w, last, 6)->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->raschet.task_id, oldest.toInt());
        QCOMPARE(p.w->newTask->listSubline.size(), 3);
        QCOMPARE(p.w->newTask->listSubline.at(0).ulin.T, -7.0);

        // Shown again, the list starts at the newest.
        showArchive(p);
        QCOMPARE(t->verticalScrollBar()->value(), 0);
        QCOMPARE(t->rowAt(0), 0);
    }

    // A calculation deleted since the list was loaded restores nothing and
    // says so; the list is reloaded. A task id that is no number only hides.
    void repeatOfADeletedRow()
    {
        LoggedInProgram p(rights());
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.conf()->log = true;
        const QString kept = addRepeatable(kSchemeDc, QStringLiteral("2024-01-01 00:00:00"), kDefaultTower);
        const QString gone = addRepeatable(kSchemeDc, QStringLiteral("2024-02-01 00:00:00"), kDefaultTower);
        showArchive(p);
        const int row = rowOf(*p.w, gone);
        TestDb::run(QStringLiteral("DELETE FROM TASK WHERE task_id = $1"), {gone});
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Расчет не найден в архиве."));
        button(*p.w, row, 6)->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->raschet.task_id, 0);
        QVERIFY(p.w->newTask->listSubline.isEmpty());
        QVERIFY(p.w->archiveTaskForm->isVisible());
        QCOMPARE(column(*p.w, 7), QStringList({kept}));
        for (const QString &line : archiveLog())
            QVERIFY2(!line.contains(QStringLiteral("повторного")), qPrintable(line));

        const auto repeat = button(*p.w, 0, 6);
        repeat->setProperty(kTaskIdProperty, QStringLiteral("abc"));
        repeat->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.w->raschet.task_id, 0);
        QCOMPARE(p.w->archiveRepeat, 0);
        QVERIFY(p.w->newTask->listSubline.isEmpty());
        QVERIFY(!p.w->archiveTaskForm->isVisible());
        QCOMPARE(archiveLog().last(), QStringLiteral("INFO Архив задач: Для повторного расчета Id=abc"));
    }
};

QTEST_MAIN(TestArchiveForm)
#include "test_archiveform.moc"
