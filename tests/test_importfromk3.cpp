#include "exchange/CExportFromKalimar3.h"
#include "exchange/cimportfromk3.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/nofiles.h"
#include "tests/support/odbcstandin.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The import window of the previous generation's files on the built
// database: choosing a file, and the merge of a file that the export of the
// previous generation's database wrote (SQLite over unixODBC in place of its
// SQL Server).
class TestImportFromK3 : public QObject
{
    Q_OBJECT

private:
    const QString kNotAFile =
        QStringLiteral("Файл не является файлом экспорта: это не обычный файл (канал, устройство или папка)");
    TempSettingsDir settingsDir;

    static CImportFromK3 *window(LoggedInProgram &p) { return p.w->importFromK3; }
    static QLineEdit *pathBox(LoggedInProgram &p) { return window(p)->findChild<QLineEdit *>(QStringLiteral("pathBox")); }
    static QPushButton *button(LoggedInProgram &p, const char *name)
    {
        return window(p)->findChild<QPushButton *>(QLatin1String(name));
    }
    static QPushButton *importButton(LoggedInProgram &p) { return button(p, "importButton"); }
    static QListWidget *list(LoggedInProgram &p) { return window(p)->findChild<QListWidget *>(QStringLiteral("listWidget")); }
    static QStringList lines(LoggedInProgram &p)
    {
        QStringList out;
        for (int i = 0; i < list(p)->count(); ++i)
            out << list(p)->item(i)->text();
        return out;
    }
    static void choose(LoggedInProgram &p, CRecordingUi &ui, const QString &path)
    {
        ui.answerFile(path);
        button(p, "openFile")->click();
    }
    static QString writeFile(LoggedInProgram &p, const QString &name, const QByteArray &content)
    {
        const QString path = p.dir.file(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }
    static QStringList mergeLines(const QList<int> &counts)
    {
        const QStringList tables = {"STATION",   "SUBSTATION", "VOLTAGE",   "LINE",        "CLASSWIRES",
                                    "MARKWIRES", "BETA_TABLE", "TYPEWIRES", "LINESEGMENT", "TASK"};
        QStringList out = {QStringLiteral("Открытие файла экспорта...OK")};
        for (int k = 0; k < tables.size(); ++k)
            out << QStringLiteral("Таблица '%1'. Добавлено записей: %2").arg(tables.at(k)).arg(counts.at(k));
        return out;
    }
    static QString database()
    {
        return TestDb::scalar(QStringLiteral(
            "SELECT (SELECT count(*) FROM STATION) || '/' || (SELECT count(*) FROM SUBSTATION) || '/' || "
            "(SELECT count(*) FROM LINE) || '/' || (SELECT count(*) FROM LINESEGMENT) || '/' || "
            "(SELECT count(*) FROM TASK) || '/' || (SELECT count(*) FROM TYPEWIRES_USER)"));
    }

    // The previous generation's database as it was (no networks: no STATION
    // table, substations of two columns) exported by the program's own
    // export window into output/ExportKalimar.xmlk3.
    static QString exportedFile(LoggedInProgram &p, CRecordingUi &ui)
    {
        QDir(p.dir.path()).mkpath(QStringLiteral("k3"));
        QDir(p.dir.path()).mkpath(QStringLiteral("output"));
        const QString source = p.dir.file(QStringLiteral("k3/Kalimar.db"));
        const QString error = OdbcStandIn::run(
            source, OdbcStandIn::fixture() + QStringList({"DROP TABLE STATION", "ALTER TABLE SUBSTATION DROP COLUMN bs_id"}));
        if (!error.isEmpty())
            return error;
        CExportFromKalimar3 *exporter = p.w->exportFromKalimar3;
        exporter->findChild<QLineEdit *>(QStringLiteral("databaseNameText"))->setText(source);
        const QString path = p.dir.file(QStringLiteral("output/ExportKalimar.xmlk3"));
        ui.answerFile(path);
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт успешно завершен"));
        exporter->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        exporter->hide();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        QString error;
        QVERIFY2(OdbcStandIn::registerDriver(&error), qPrintable(error));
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
        CImportFromK3 *w = window(p);
        QCOMPARE(w->windowTitle(), QStringLiteral("Импорт БД из ПК Калимар 3"));
        QCOMPARE(w->size(), QSize(513, 500));
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->font().family(), QStringLiteral("Microsoft Sans Serif"));
        QCOMPARE(w->styleSheet(), QStringLiteral("font-size: 15px;"));
        QCOMPARE(pathBox(p)->styleSheet(), QStringLiteral("font-size: 15px;"));
        QVERIFY(!pathBox(p)->isReadOnly());
        QVERIFY(pathBox(p)->text().isEmpty());
        const QList<QPair<const char *, QString>> buttons = {
            {"openFile", "Выбрать"}, {"importButton", "Импорт"}, {"closeButton", "Закрыть"}};
        for (const auto &b : buttons) {
            QCOMPARE(button(p, b.first)->text(), b.second);
            QCOMPARE(button(p, b.first)->minimumSize(), QSize(100, 45));
        }
        QVERIFY(!importButton(p)->isEnabled());
        QCOMPARE(list(p)->count(), 0);

        // One grid: the path and its button, the two buttons after a
        // spacer, the list below.
        auto *grid = qobject_cast<QGridLayout *>(w->layout());
        QVERIFY(grid);
        const auto rowOf = [grid](QWidget *widget) {
            int row = -1, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            return row;
        };
        QCOMPARE(rowOf(pathBox(p)), 0);
        QCOMPARE(rowOf(button(p, "openFile")), 0);
        QCOMPARE(rowOf(importButton(p)), 1);
        QCOMPARE(rowOf(button(p, "closeButton")), 1);
        QCOMPARE(rowOf(list(p)), 2);
        QVERIFY(grid->itemAtPosition(1, 0)->spacerItem());

        p.w->findChild<QAction *>(QStringLiteral("action_26"))->trigger();
        QVERIFY(w->isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    // Choosing a file, every way it can end, and how hiding and closing
    // leave the window.
    void choosingAFile()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        const QString first = writeFile(p, QStringLiteral("first.xmlk3"), "<NewDataSet/>");
        choose(p, ui, first);
        const CRecordingUi::Call dialog = ui.calls.first();
        QCOMPARE(dialog.kind, QStringLiteral("open"));
        QCOMPARE(dialog.title, QStringLiteral("Открыть"));
        QCOMPARE(dialog.text, QStringLiteral("|Файлы БД Калимар 3 (*.xmlk3)"));
        QCOMPARE(pathBox(p)->text(), first);
        QVERIFY(importButton(p)->isEnabled());

        // Cancelled: nothing changes.
        choose(p, ui, QString());
        QCOMPARE(pathBox(p)->text(), first);
        QVERIFY(importButton(p)->isEnabled());

        // A missing name, and names of no regular file (refused at once,
        // never waited on): the warning, the earlier path kept.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Ошибка файла"), QStringLiteral("Не удалось открыть файл"));
        choose(p, ui, p.dir.file(QStringLiteral("gone.xmlk3")));
        QCOMPARE(pathBox(p)->text(), first);
        const QList<QPair<QString, QString>> noFilesHere = noFiles(p.dir.path(), QStringLiteral("xmlk3"));
        QVERIFY(!noFilesHere.isEmpty());
        for (const auto &bad : noFilesHere) {
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Ошибка файла"), kNotAFile);
            choose(p, ui, bad.second);
            QVERIFY2(ui.clean(), qPrintable(bad.first + QLatin1Char(' ') + ui.report()));
            QCOMPARE(pathBox(p)->text(), first);
            QVERIFY(importButton(p)->isEnabled());
        }

        // "Закрыть" empties the list and hides; showing again keeps the path
        // and the button.
        list(p)->addItem(QStringLiteral("строка прошлого импорта"));
        button(p, "closeButton")->click();
        QVERIFY(!window(p)->isVisible());
        QCOMPARE(list(p)->count(), 0);
        window(p)->show();
        QCOMPARE(pathBox(p)->text(), first);
        QVERIFY(importButton(p)->isEnabled());

        // Closed through its frame: the list emptied too.
        list(p)->addItem(QStringLiteral("строка прошлого импорта"));
        QVERIFY(window(p)->close());
        QVERIFY(!window(p)->isVisible());
        QCOMPARE(list(p)->count(), 0);
        QCOMPARE(pathBox(p)->text(), first);
        KALIMAR_VERIFY_UI(ui);
    }

    // The previous generation's database exported and imported: its
    // substations under station 1, its calculations without towers, scheme
    // lists and feeding-system texts; a second press adds nothing.
    void importOfTheExport()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        const QString file = exportedFile(p, ui);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const QString tasksBefore = TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK"));
        window(p)->show();
        choose(p, ui, file);
        importButton(p)->click();
        QCOMPARE(lines(p), mergeLines({0, 1, 1, 1, 1, 1, 1, 1, 2, 2}));

        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT bs_id FROM SUBSTATION WHERE name = 'Новая'")), QStringLiteral("1"));
        const QString newLine = TestDb::scalar(QStringLiteral(
            "SELECT l.l_id || '/' || (s.name = 'Новая') || '/' || l.sbs_id_2 || '/' || (v.name = '400') "
            "FROM LINE l JOIN SUBSTATION s ON s.sbs_id = l.sbs_id JOIN VOLTAGE v ON v.vlt_id = l.vlt_id "
            "WHERE l.name = 'Новая-Восточная 400 кВ'"));
        QVERIFY2(newLine.endsWith(QLatin1String("/true/0/true")), qPrintable(newLine));
        const QString lineId = newLine.section(QLatin1Char('/'), 0, 0);
        const QString voltageId = TestDb::scalar(QStringLiteral("SELECT vlt_id FROM VOLTAGE WHERE name = '400'"));
        const QString userType = QString::number(
            1000 + TestDb::scalar(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER WHERE name = 'АБ-120'")).toInt());
        QCOMPARE(TestDb::scalar(QStringLiteral(
                     "SELECT dst IS NULL AND maxtempinlongtime = 90 AND m.name = 'АБ' AND c.name = "
                     "'Фазный провод биметаллический' AND b.val = '0,0041' AND b.name = c.id::text "
                     "FROM TYPEWIRES_USER t JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id "
                     "JOIN classwires c ON c.id = m.c_w_id JOIN beta_table b ON b.id = t.b WHERE t.name = 'АБ-120'")),
                 QStringLiteral("t"));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT name || ' ' || length || ' ' || p_count || ' ' || t_w_id "
                                               "FROM LINESEGMENT WHERE l_id = $1 ORDER BY l_s_id"),
                                {lineId}),
                 QStringList({"Новая-Опора 15 12.5 2 " + userType, "Опора 15-Восточная 8.25 2 1"}));

        const QString kTasks = QStringLiteral(
            "SELECT concat_ws(' # ', l_id, l_segment, scheme_id, coalesce(list_schemes_id, 'NULL'), "
            "coalesce(opory, 'NULL'), vlt_id, i_pt, Xsys1, Xsys2, Rsys1, Rzem, Xyd, culc_rezalt, data_calc, "
            "user_who_calc, coalesce(Xpeak1::text, 'NULL'), coalesce(Xpeak2::text, 'NULL'), "
            "coalesce(currentFusion::text, 'NULL'), coalesce(createComment, 'NULL'), coalesce(ParamSys1, 'NULL'), "
            "coalesce(ParamSys2, 'NULL')) FROM TASK WHERE user_who_calc IN ('Петров', 'Иванов') ORDER BY data_calc DESC");
        QCOMPARE(TestDb::column(kTasks),
                 QStringList({lineId + " # " + userType + ":0;90;12.5;10;0.9;-5;|1:0;90;8.25;10;0.9;-5;| # 1 #  #  # "
                                  + voltageId + " # 0 # 1.5 # 0 # 0.25 # 0 # " + userType
                                  + "-0.42;1-0.4; # notsave # 2019-01-05 13:00:00 # Петров # NULL # NULL # 850.5 # "
                                    "из К3 # NULL # NULL",
                              "4 # 1:2;45;11.67;5;0.9;-2;| # 1 #  #  # 5 # 0.1 # 2 # 2 # 0.5 # 10 # 1-0.41; # "
                              "C:\\Калимар\\output\\r.xls # 2018-12-20 09:30:15.25 # Иванов # 12.5 # NULL # NULL #  # "
                              "NULL # NULL"}));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")).toInt(), tasksBefore.toInt() + 2);

        // Again: every row is found by its key.
        const QString after = database();
        importButton(p)->click();
        QCOMPARE(lines(p), mergeLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(database(), after);
        QVERIFY(importButton(p)->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // One record of the file that cannot come over: it alone stays out,
    // named with its reason, and the import ends with the warning for
    // exactly one record, not in silence.
    void oneRecordNotCarried()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        const QString file = writeFile(
            p, QStringLiteral("one.xmlk3"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n"
            "<SUBSTATION><sbs_id>1</sbs_id><name>К3 ПС</name></SUBSTATION>\n"
            "<VOLTAGE><vlt_id>5</vlt_id><name>220</name><description>-</description></VOLTAGE>\n"
            "<LINE><l_id>1</l_id><name>К3 линия</name><sbs_id>1</sbs_id><sbs_id_2>0</sbs_id_2><vlt_id>5</vlt_id></LINE>\n"
            "<LINESEGMENT><l_s_id>1</l_s_id><name>Целый</name><l_id>1</l_id><length>5</length><p_count>1</p_count>"
            "<t_w_id>1</t_w_id></LINESEGMENT>\n"
            "<LINESEGMENT><l_s_id>2</l_s_id><name>Без длины</name><l_id>1</l_id><length>NaN</length>"
            "<p_count>1</p_count><t_w_id>1</t_w_id></LINESEGMENT>\n"
            "</NewDataSet>\n");
        window(p)->show();
        choose(p, ui, file);
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Импорт"),
                     QStringLiteral("Импорт завершен не полностью: не перенесено записей: 1. Они названы в списке "
                                    "результатов."));
        importButton(p)->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(lines(p), mergeLines({0, 1, 0, 1, 0, 0, 0, 0, 1, 0})
                               + QStringList({"Не перенесено: участок «Без длины» линии «К3 линия» (поле length «NaN» "
                                              "не является конечным числом)",
                                              "Не перенесено записей: 1"}));
        QCOMPARE(TestDb::column(QStringLiteral("SELECT g.name FROM LINESEGMENT g JOIN LINE l ON l.l_id = g.l_id "
                                               "WHERE l.name = 'К3 линия'")),
                 QStringList({"Целый"}));
    }

    // The file named in the path field at the press is the one merged: a
    // missing one gives the opening line only, one that is not XML (or is
    // cut short) the opening line and the parser's words, one that is no
    // regular file the opening line and the warning that says so. The
    // opening line says "OK" only of a file that was read. A file that
    // could not be read leaves "Импорт" off until another is chosen.
    void fileNamedAtThePress()
    {
        CRecordingUi ui;
        LoggedInProgram p{LoggedInProgram::calcRights()};
        QVERIFY(p.ok());
        window(p)->show();
        const QString empty = writeFile(p, QStringLiteral("empty.xmlk3"), "<?xml version=\"1.0\"?>\n<NewDataSet/>\n");
        const QString before = database();
        // A file chosen, another typed over it, "Импорт": the typed one is
        // merged; one that cannot be read turns the button off.
        const auto pressOn = [&](const QString &typed) {
            choose(p, ui, empty);
            QVERIFY(importButton(p)->isEnabled());
            pathBox(p)->setText(typed);
            importButton(p)->click();
            QVERIFY(!importButton(p)->isEnabled());
            QCOMPARE(database(), before);
        };

        pressOn(p.dir.file(QStringLiteral("typed-but-missing.xmlk3")));
        QCOMPARE(lines(p), QStringList({"Открытие файла экспорта...Ошибка"}));
        QVERIFY(ui.boxes().isEmpty());

        pressOn(writeFile(p, QStringLiteral("notxml.xmlk3"), "<NewDataSet>\n<STATION><id>1</id>\n</NewDataSet>\n"));
        QCOMPARE(lines(p), QStringList({"Открытие файла экспорта...Ошибка"}));
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
        QCOMPARE(boxes.first().title, QStringLiteral("Ошибка файла"));
        QCOMPARE(boxes.first().text, QStringLiteral("Файл не является файлом экспорта: открывающий и закрывающий "
                                                    "теги не совпадают (строка 3, столбец 13)"));
        ui.reset();

        // An export cut short (a copy broken off): it opens, and only the
        // reading finds its end missing.
        pressOn(writeFile(p, QStringLiteral("cut.xmlk3"),
                          "<?xml version=\"1.0\"?>\n<NewDataSet>\n<SUBSTATION><sbs_id>50</sbs_id><name>К3"));
        QCOMPARE(lines(p), QStringList({"Открытие файла экспорта...Ошибка"}));
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().first().title, QStringLiteral("Ошибка файла"));
        QVERIFY2(ui.boxes().first().text.startsWith(QStringLiteral("Файл не является файлом экспорта: файл обрывается "
                                                                   "раньше конца документа")),
                 qPrintable(ui.boxes().first().text));
        ui.reset();

        // Names of no regular file typed in: never waited on or read.
        const QList<QPair<QString, QString>> noFilesHere = noFiles(p.dir.path(), QStringLiteral("xmlk3"));
        QVERIFY(!noFilesHere.isEmpty());
        for (const auto &bad : noFilesHere) {
            pressOn(bad.second);
            QCOMPARE(lines(p), QStringList({"Открытие файла экспорта...Ошибка"}));
            QCOMPARE(ui.boxes().size(), 1);
            QCOMPARE(ui.boxes().first().text, kNotAFile);
            ui.reset();
        }

        // Files built to hurt the reader, generated here: refused the same
        // way, and nothing merged.
        const QByteArray head = "<?xml version=\"1.0\"?>\n<NewDataSet>";
        const QList<QPair<QByteArray, QString>> hostile = {
            {head + QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000) + "</NewDataSet>",
             QStringLiteral("вложенность элементов больше 32 \\(строка 2, столбец \\d+\\)")},
            {"<!DOCTYPE NewDataSet [<!ENTITY e \"" + QByteArray(50000, 'x') + "\">]>\n<NewDataSet><SUBSTATION><name>"
                 + QByteArray("&e;").repeated(20000) + "</name></SUBSTATION></NewDataSet>",
             QStringLiteral("объявление сущности \\(строка 1, столбец \\d+\\)")},
            {head + "<SUBSTATION><sbs_id>1</sbs_id><name>&#0;bad</name></SUBSTATION></NewDataSet>",
             QStringLiteral(".+ \\(строка 2, столбец \\d+\\)")},
        };
        for (const auto &f : hostile) {
            pressOn(writeFile(p, QStringLiteral("hostile.xmlk3"), f.first));
            QCOMPARE(lines(p), QStringList({"Открытие файла экспорта...Ошибка"}));
            QCOMPARE(ui.boxes().size(), 1);
            QVERIFY2(QRegularExpression(QStringLiteral("^Файл не является файлом экспорта: ") + f.second + "$")
                         .match(ui.boxes().first().text)
                         .hasMatch(),
                     qPrintable(ui.boxes().first().text));
            ui.reset();
        }

        // A file with no rows: ten lines of 0, and the button stays on.
        choose(p, ui, empty);
        importButton(p)->click();
        QVERIFY(importButton(p)->isEnabled());
        QCOMPARE(lines(p), mergeLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(database(), before);
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestImportFromK3)
#include "test_importfromk3.moc"
