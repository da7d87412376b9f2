#include "network/caddwindspeedform.h"
#include "network/cwindspeedform.h"
#include "tests/support/catalogueclicks.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace CatalogueClicks;
using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

tUser allRights()
{
    tUser u;
    u.IsCalcRead = u.IsCalcCreate = u.IsCalcEdit = u.IsCalcDelete = 1;
    return u;
}

QTableWidget *tableOf(QWidget *w)
{
    return w->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

void press(QWidget *w, const char *button)
{
    QPushButton *b = w->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

QLineEdit *field(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QLatin1String(name));
}

bool enabled(QWidget *w, const char *button)
{
    return w->findChild<QPushButton *>(QLatin1String(button))->isEnabled();
}

// "LEVEL message" of each Log row of one logger, in order.
QStringList logOf(const QString &logger)
{
    return column(QStringLiteral("SELECT Level || ' ' || Message FROM Log WHERE Logger = $1 ORDER BY Id"), {logger});
}

QStringList headers(const QTableWidget *t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}

const QString kQuestion = QStringLiteral("question");
const QString kAsk = QStringLiteral("Удалить запись?");

struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(allRights()) {}

    CwindSpeedForm *wind() const { return w->windSpeedForm; }
    CaddWindSpeedForm *windEditor() const { return w->windSpeedForm->addWindSpeedForm; }

    // Shows a list window and waits until it can be clicked.
    static bool open(QWidget *list)
    {
        list->show();
        return QTest::qWaitForWindowExposed(list);
    }
    // The row of the list whose column `c` reads text.
    static int rowOf(QWidget *list, int c, const QString &text)
    {
        return columnTexts(tableOf(list), c).indexOf(text);
    }
};

} // namespace

class TestClimateCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    // --- wind speeds ---------------------------------------------------

    void windListShowsTheGradesByMeanSpeed()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("UPDATE WINDSPEED SET min = 12.3456789, max = 1234567, avg = 0.00001 WHERE w_s_id = 11"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        QCOMPARE(p.wind()->size(), QSize(1008, 400));
        QCOMPARE(headers(t), (QStringList{"", "Балл", "Наименование", "Скорость от, м/с", "Скорость до, м/с",
                                          "Средняя скорость, м/с"}));
        QVERIFY(t->horizontalHeader()->isVisible());
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 40);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(5), QHeaderView::Stretch);
        QCOMPARE(t->rowCount(), 13);
        // Ascending mean speed: the changed grade comes second now.
        QCOMPARE(rows(t).mid(0, 3), (QStringList{"0|Штиль|0|0.2|0", "6|Сильный ветер|12.3457|1.23457e+06|1e-05",
                                                 "1|Тихий ветер|0.3|1.5|1"}));
        QCOMPARE(rows(t).last(), QStringLiteral("12|Ураган|32|90|61"));
        for (int c = 1; c < 6; ++c)
            QCOMPARE(t->item(1, c)->textAlignment(), 132);
        QCOMPARE(t->item(0, 0)->checkState(), Qt::Unchecked);
        QVERIFY(t->item(0, 0)->text().isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void windEmptyTableKeepsEditAndDeleteDisabled()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("DELETE FROM WINDSPEED"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        QCOMPARE(t->rowCount(), 0);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(!enabled(p.wind(), "editButton"));
        QVERIFY(!enabled(p.wind(), "deleteButton"));
        QVERIFY(enabled(p.wind(), "addButton"));
        KALIMAR_VERIFY_UI(ui);
    }

    void windAddStoresTheTextsAsTypedAndLogs()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "addButton");
        CaddWindSpeedForm *e = p.windEditor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Добавить новую скорость ветра"));
        QCOMPARE(e->size(), QSize(550, 251));
        const char *names[] = {"name", "ball", "min", "max", "avg"};
        const QStringList labels = {"Наименование:", "Балл:", "Скорость от (м/с):", "Скорость до (м/с):",
                                    "Средняя скорость (м/с):"};
        const QStringList typed = {"Бриз", "3", "4.5", "1", "7"}; // min above max: stored as typed
        for (int i = 0; i < 5; ++i) {
            QVERIFY(field(e, names[i])->text().isEmpty());
            QCOMPARE(e->findChild<QLabel *>(i ? QStringLiteral("label_%1").arg(i + 1) : QStringLiteral("label"))->text(),
                     labels.at(i));
            field(e, names[i])->setText(typed.at(i));
        }
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED "
                                       "WHERE name = 'Бриз'")),
                 QStringLiteral("Бриз|3|4.5|1|7"));
        QCOMPARE(tableOf(p.wind())->rowCount(), 14);
        QVERIFY(rows(tableOf(p.wind())).contains(QStringLiteral("3|Бриз|4.5|1|7")));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")),
                 (QStringList{"DEBUG Скорость ветра: Инициализация компонентов",
                              "INFO Открыта форма добавления новой скорости ветра"}));
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.addWindSpeedForm")),
                 (QStringList{"INFO Инициализация формы", "INFO Имя: Бриз", "INFO Балл: 3", "INFO Минимум: 4.5",
                              "INFO Максимум: 1", "INFO Средняя скорость (м/с): 7", "INFO Данные добавлены"}));
        KALIMAR_VERIFY_UI(ui);
    }

    void windEditWritesBackTheShownNumbers()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        run(QStringLiteral("UPDATE WINDSPEED SET min = 12.3456789 WHERE w_s_id = 11"));
        QVERIFY(p.open(p.wind()));
        clickText(tableOf(p.wind()), p.rowOf(p.wind(), 2, QStringLiteral("Сильный ветер")));
        press(p.wind(), "editButton");
        CaddWindSpeedForm *e = p.windEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Изменить скорость ветра"));
        QCOMPARE(field(e, "min")->text(), QStringLiteral("12.3457"));
        QCOMPARE(field(e, "name")->text(), QStringLiteral("Сильный ветер"));
        press(e, "pushButton");
        QVERIFY(!e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT min::text FROM WINDSPEED WHERE w_s_id = 11")), QStringLiteral("12.3457"));

        // Add after Edit: empty fields, and the copied row stays for the next Edit.
        press(p.wind(), "addButton");
        QCOMPARE(field(e, "name")->text(), QString());
        QCOMPARE(e->row.w_s_id, 11);
        KALIMAR_VERIFY_UI(ui);
    }

    void windBadNumbersAreReportedAndKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal comma, add") << "add" << "min" << "12,5";
        QTest::newRow("decimal comma, edit") << "edit" << "avg" << "12,5";
        QTest::newRow("letters in the grade") << "add" << "ball" << "три";
        QTest::newRow("blank number") << "edit" << "max" << " ";
        QTest::newRow("NaN") << "add" << "avg" << "NaN";
    }

    void windBadNumbersAreReportedAndKeepTheWindowOpen()
    {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        if (mode == QLatin1String("edit")) {
            clickText(tableOf(p.wind()), 0);
            press(p.wind(), "editButton");
        } else {
            press(p.wind(), "addButton");
            const QStringList typed = {"Бриз", "3", "1", "2", "1.5"};
            const char *names[] = {"name", "ball", "min", "max", "avg"};
            for (int i = 0; i < 5; ++i)
                ::field(p.windEditor(), names[i])->setText(typed.at(i));
        }
        CaddWindSpeedForm *e = p.windEditor();
        ::field(e, field.toLatin1().constData())->setText(text);
        const QStringList before = column(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED "
                                                         "ORDER BY w_s_id"));
        press(e, "pushButton");
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY(!ui.boxes().at(0).text.isEmpty());
        QVERIFY(e->isVisible());
        QCOMPARE(::field(e, field.toLatin1().constData())->text(), text);
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', name, ball, min, max, avg) FROM WINDSPEED ORDER BY w_s_id")),
                 before);
        const QStringList log = logOf(QStringLiteral("Kalimar.handbook.addWindSpeedForm"));
        QVERIFY(!log.contains(QStringLiteral("INFO Данные добавлены")));
        QVERIFY(!log.contains(QStringLiteral("INFO Данные изменены")));
    }

    void windEmptyFieldWarnsAndCancelHides()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "addButton");
        CaddWindSpeedForm *e = p.windEditor();
        field(e, "name")->setText(QStringLiteral("  "));
        field(e, "ball")->setText(QStringLiteral("3"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        press(e, "pushButton");
        QVERIFY(e->isVisible());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM WINDSPEED")), QStringLiteral("13"));
        // Cancel: hidden, the list not reloaded (a row added meanwhile stays unseen).
        run(QStringLiteral("INSERT INTO WINDSPEED (name, ball, min, max, avg) VALUES ('Новый', 1, 1, 1, 1)"));
        press(e, "pushButton_2");
        QVERIFY(!e->isVisible());
        QCOMPARE(tableOf(p.wind())->rowCount(), 13);
        KALIMAR_VERIFY_UI(ui);
    }

    void windDeleteAnsweredNoChangesNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        clickBox(t, 0);
        clickBox(t, 2);
        run(QStringLiteral("DELETE FROM WINDSPEED WHERE w_s_id = 17"));
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::No);
        press(p.wind(), "deleteButton");
        // Not reloaded: the row deleted meanwhile is still listed, the ticks stay.
        QCOMPARE(t->rowCount(), 13);
        QCOMPARE(ticked(t), (QList<int>{0, 2}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM WINDSPEED")), QStringLiteral("12"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Three ticked rows, the second refused by the database: the other two
    // go, one "Ошибка" after the walk, two log lines.
    void windDeleteReportsARefusedRowAndGoesOn()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'строка нужна'; END $$"));
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON WINDSPEED FOR EACH ROW "
                           "WHEN (OLD.w_s_id = 3) EXECUTE FUNCTION keep_row()"));
        QVERIFY(p.open(p.wind()));
        QTableWidget *t = tableOf(p.wind());
        // Rows 1, 2, 4: ids 2, 3, 9 (by mean speed); the last ticked with the keyboard.
        clickBox(t, 1);
        clickBox(t, 2);
        spaceOnBox(t, 4);
        ui.expectBox(kQuestion, QStringLiteral("Вопрос"), kAsk, QMessageBox::Yes);
        ui.setLenient(QMessageBox::Ok);
        press(p.wind(), "deleteButton");
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(1).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(1).text.contains(QStringLiteral("строка нужна")), qPrintable(ui.boxes().at(1).text));
        QCOMPARE(column(QStringLiteral("SELECT w_s_id FROM WINDSPEED WHERE w_s_id IN (2, 3, 9)")), QStringList{"3"});
        QCOMPARE(t->rowCount(), 11);
        QVERIFY(ticked(t).isEmpty());
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")).mid(1),
                 (QStringList{"INFO Удаление строки скорости ветра id:2", "INFO Удаление строки скорости ветра id:9"}));
    }

    void windCloseLogsAndHides()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.conf()->log = true;
        QVERIFY(p.open(p.wind()));
        press(p.wind(), "closeButton");
        QVERIFY(!p.wind()->isVisible());
        QCOMPARE(logOf(QStringLiteral("Kalimar.handbook.CwindSpeedForm")).last(),
                 QStringLiteral("INFO Закрыта форма скорость ветра"));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestClimateCatalogues)
#include "test_climatecatalogues.moc"
