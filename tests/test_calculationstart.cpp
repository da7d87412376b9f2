// The start of a calculation on page 3 and the single-scheme run, end to
// end on the built database: pages 1 to 3 chosen as a user chooses them,
// the result window, Report, the report workbook and the archive row.

#include "database/cconfiguration.h"
#include "engine/ccalcwightload.h"
#include "exchange/cimportfromdb.h"
#include "exchange/lineexport.h"
#include "engine/craspg.h"
#include "archive/carchivetaskform.h"
#include "catalogues/caddtypewireform.h"
#include "catalogues/ctypewireform.h"
#include "network/caddlineform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "tests/support/calculationpages.h"
#include "tests/support/archivewindow.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/enginetest.h"
#include "tests/support/manualwords.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"
#include "tests/support/reportbook.h"
#include "tests/support/resultwindow.h"
#include "tests/support/workpages.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace ResultWindow;

namespace {

const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
const QString kCableLine = QStringLiteral("Восточная-Северная Трос");
const QString kEnd = QStringLiteral("---------- Расчет линии окончен ----------");
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kNoTransformer1 = CalculationPages::kNoTransformer1;
const QString kNoTransformer2 = CalculationPages::kNoTransformer2;
const QString kSupplyTitle = CalculationPages::kSupplyTitle;

// One TROSWIRE row's lists as a table, read here on their own.
Ttros trosTable(int id, int mode)
{
    const QStringList row = TestDb::scalar(QStringLiteral("SELECT I || '|' || R || '|' || X FROM TROSWIRE WHERE id = $1"),
                                           {QString::number(id)})
                                .split(QLatin1Char('|'));
    Ttros t;
    const QStringList I = row.value(0).split(';'), R = row.value(1).split(';'), X = row.value(2).split(';');
    for (int j = 0; j < I.size() && j < kTrosSlots; ++j) {
        t.I[j] = I[j].toDouble();
        t.R[j] = R[j].toDouble();
        t.X[j] = X[j].toDouble();
    }
    t.mode = mode;
    return t;
}

struct Calc : CalculationPages
{
    // The seeded 110 kV line, iced along 10 and 8 km, a three-phase short
    // circuit fed at 10.5 kV through 0.8 + j... Ohm.
    void acLine()
    {
        chooseLine(kEastNorth);
        ice({10, 8});
        pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        field("uLin1TextBox")->setText(QStringLiteral("10.5"));
    }
    void dcLine(bool rectifiers)
    {
        chooseLine(kEastNorth);
        ice({4, 3});
        scheme()->SetChecked(QStringLiteral("UPGCheckBox"), rectifiers);
        pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        directCurrentFields();
    }
    // A press of «Рассчитать» that the check of the chosen line stops: the
    // one box expected, and nothing runs.
    void pressStopped(const QString &kind, const QString &title, const QString &text)
    {
        ui.expectBox(kind, title, text);
        start();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(!result()->isVisible());
    }
    // The boxes a run without transformers gives; the second repeats the first.
    void expectTransformerBoxes(const QString &warning, const QString &supply = QString())
    {
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        ui.expectBox(QStringLiteral("warning"), kSupplyTitle, warning + supply);
    }
    // Report as an automatic choice of two schemes leaves it.
    static void fillAsAutomaticChoice()
    {
        Report = CReport();
        for (int k = 0; k < 2; ++k) {
            Report.listTULin << QList<TULin>{TULin(), TULin(), TULin(), TULin()};
            Report.listNames << QStringLiteral("cF_F10") << QStringLiteral("Фаза-фаза");
        }
        for (int k = 0; k < 8; ++k) {
            Report.listRezPG << TREZ_PG();
            Report.listRezPGPoln << TREZ_PG_POLN();
            Report.listRegim1 << tTYPE_Regim();
            Report.listRegim2 << tTYPE_Regim();
            Report.listErrors << QString();
        }
        Report.listRezPGAC << TREZ_PG_AC();
    }
};


// The seeded 110 kV line with its first segment on a user wire type
// "А-125" (user key 1), which the wire-type catalogue may change.
void userWireUnderTheFirstSegment()
{
    TestDb::run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                               "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES "
                               "(1, 'А-125', 3, 125, 0, 325, 0, 1.4, 0.245, 2, NULL, 90)"));
    TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 28"));
}

// The warning of a press that found the chosen line changed and followed it.
QString followedText(const QString &line)
{
    return QStringLiteral("Линия «%1» изменена в базе данных: страницы показывают её такой, какая она теперь. "
                          "Расчет не выполнен. Проверьте данные и нажмите «Рассчитать» снова.")
        .arg(line);
}

// Page 1's rows as "name|length|wire" joined by ";".
QString pageOneRows(const Calc &p)
{
    QStringList rows;
    QTableWidget *t = p.segments();
    for (int r = 0; r < t->rowCount(); ++r) {
        const auto *wire = qobject_cast<QComboBox *>(t->cellWidget(r, 3));
        rows << t->item(r, 1)->text() + QLatin1Char('|') + t->item(r, 2)->text() + QLatin1Char('|')
                    + (wire ? wire->currentText() : QString());
    }
    return rows.join(QLatin1Char(';'));
}

// Page 3's rows as "name|length|wire" joined by ";", a cable's wire with
// ":" and the first resistance of its impedance table.
QString pageThreeRows(const Calc &p)
{
    QStringList rows;
    for (const txUdDataTableWidgetData &r : p.settings()->listXud)
        rows << r.name + QLatin1Char('|') + Text::num(r.length) + QLatin1Char('|') + r.wireName
                    + (r.R.isEmpty() ? QString() : QLatin1Char(':') + r.R.section(QLatin1Char(';'), 0, 0));
    return rows.join(QLatin1Char(';'));
}

// The iced length and air temperature page 1 shows for a segment, by name.
QString typedIce(const Calc &p, const QString &segment)
{
    QTableWidget *t = p.segments();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 1)->text() == segment)
            return t->item(r, 8)->text() + QLatin1Char('|') + t->item(r, 5)->text();
    return QStringLiteral("no row");
}

// What the last run handed the engine per segment: "wire|length|dpr|p_count".
QString runInputs(const Calc &p, int n)
{
    QStringList out;
    for (int k = 0; k < n; ++k) {
        const TULin &u = p.settings()->arrULin[k];
        out << QStringLiteral("%1|%2|%3|%4").arg(u.name, Text::num(u.length), Text::num(u.dpr)).arg(u.p_count);
    }
    return out.join(QLatin1Char(';'));
}

// The segments a saved report names, in the order of the sheet's rows.
QString reportBlocks(const ReportBook &book)
{
    QMap<int, QString> byRow;
    const QJsonObject cells = book.cells();
    const QString head = QStringLiteral("Наименование участка: ");
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString text = it.value().toObject().value(QStringLiteral("value")).toString();
        if (text.startsWith(head))
            byRow.insert(QString(it.key()).remove(QRegularExpression(QStringLiteral("^[A-Z]+"))).toInt(),
                         text.mid(head.size()));
    }
    return QStringList(byRow.values()).join(QLatin1Char(';'));
}

bool finite(const double *values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// A report writer whose workbook is refused: the disk is full.
CReportOutcome writeFails(const CReportContext &context)
{
    CReportOutcome out;
    out.result = CReportOutcome::Failed;
    out.path = context.path;
    out.error = QStringLiteral("нет места");
    return out;
}

} // namespace

class TestCalculationStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { Report = CReport(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    // Nothing chosen: the box lists all five, the span load still follows
    // and no report is opened.
    void requiredFields_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing chosen") << false
                                        << "Ошибка в заполнении полей:\nПодстанция 1 \nЛиния \nКласс напряжения ВЛ \nТип схемы \nСхема";
        QTest::newRow("no scheme") << true << "Ошибка в заполнении полей:\nТип схемы \nСхема";
    }
    void requiredFields()
    {
        QFETCH(bool, line);
        QFETCH(QString, text);
        Calc p;
        QVERIFY(p.ok());
        if (line)
            p.chooseLine(kEastNorth);
        p.settings()->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        p.field("L_TextBox")->setText(QStringLiteral("200"));
        p.w->raschet.wightLoadOut << TWightLoadOut() << TWightLoadOut() << TWightLoadOut();
        QVERIFY(p.conf()->openXls);
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), text);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.w->raschet.wightLoadOut.size(), line ? 2 : 0);
        QVERIFY(p.ui.urls.isEmpty());
        QVERIFY(!p.result()->isVisible());
        QVERIFY(p.w->calcKind.isEmpty());
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
    }

    // A line of eleven segments is refused before any record is built.
    void tooManySegments()
    {
        Calc p;
        QVERIFY(p.ok());
        for (int k = 0; k < 9; ++k)
            TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) "
                                       "VALUES ($1, $2, 5, 2, 1, 12)"),
                        {QString::number(100 + k), QStringLiteral("Участок %1").arg(k)});
        p.acLine();
        QCOMPARE(p.w->newTask->listSubline.size(), 11);
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Число участков линии (11) больше допустимого (10)"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(p.w->calcKind.isEmpty());
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(p.settings()->arrULin[0].length, 0.0);
        QVERIFY(p.ui.urls.isEmpty());
    }

    // Segments whose wire type is in no catalogue (an older database,
    // another program's delete) are named with their type: nothing runs.
    void segmentsWithoutTheirWireTypeAreNotRun()
    {
        Calc p;
        QVERIFY(p.ok());
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1999 WHERE l_s_id = 29"));
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) VALUES ('', 5, 2, 1, 87)"));
        // A name of 256 characters is quoted cut short.
        TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                   "VALUES (repeat('Ш', 256), 5, 2, 1, 1998)"));
        p.acLine();
        p.pressStopped(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Расчет не выполнен: типов провода этих участков нет в справочнике.\n"
                                      "Участок 2 «Лесхоз-Северная»: тип провода 1999\n"
                                      "Участок 3: тип провода 87\n"
                                      "Участок 4 «%1…»: тип провода 1998\n"
                                      "Выберите участкам тип провода на странице «Выбор параметров линии».")
                           .arg(QString(40, QChar(0x0428))));
        QVERIFY(p.w->calcKind.isEmpty());
        QVERIFY(p.ui.urls.isEmpty());
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
    }

    // The pages hold every segment of a line, more than the ten a
    // calculation covers; the press names the segments without their wire
    // type before it counts them: ten named by their place on the line, the
    // rest counted.
    void moreThanTenSegmentsWithoutTheirWireType_data()
    {
        QTest::addColumn<int>("added");      // segments added after the line's two, without their type
        QTest::addColumn<int>("typed");      // the place (from 1) of the one added with its type; 0: none
        QTest::addColumn<QString>("rest");   // the last line of the list, if any
        QTest::newRow("ten, all named") << 8 << 0 << QString();
        QTest::newRow("eleven") << 9 << 0 << QStringLiteral("… и ещё участков: 1");
        QTest::newRow("thirteen of fourteen") << 12 << 5 << QStringLiteral("… и ещё участков: 3");
    }
    void moreThanTenSegmentsWithoutTheirWireType()
    {
        QFETCH(int, added);
        QFETCH(int, typed);
        QFETCH(QString, rest);
        Calc p;
        QVERIFY(p.ok());
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1999 WHERE l_id = 5"));
        QStringList named = {QStringLiteral("Участок 1 «Восточная-Лесхоз»: тип провода 1999"),
                             QStringLiteral("Участок 2 «Лесхоз-Северная»: тип провода 1999")};
        for (int k = 0; k < added; ++k) {
            const int place = k + 3;
            const QString type = place == typed ? QStringLiteral("12") : QStringLiteral("1999");
            TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) "
                                       "VALUES ($1, $2, 5, 2, 1, $3)"),
                        {QString::number(100 + k), QStringLiteral("П%1").arg(place), type});
            if (place != typed && named.size() < 10)
                named << QStringLiteral("Участок %1 «П%1»: тип провода 1999").arg(place);
        }
        if (!rest.isEmpty())
            named << rest;
        p.acLine();
        QCOMPARE(p.w->newTask->listSubline.size(), added + 2);
        p.pressStopped(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Расчет не выполнен: типов провода этих участков нет в справочнике.\n")
                           + named.join(QLatin1Char('\n'))
                           + QStringLiteral("\nВыберите участкам тип провода на странице «Выбор параметров линии»."));
        QVERIFY(p.w->calcKind.isEmpty());
    }

    // A wire type whose temperature coefficient is gone (another program's
    // delete, an older database) or is no number: the press names the
    // segments with their types and coefficients, and nothing runs on one
    // made up in its place. With the coefficients back the run takes them.
    void segmentsWithoutTheirCoefficientAreNotRun()
    {
        Calc p;
        QVERIFY(p.ok());
        userWireUnderTheFirstSegment();
        TestDb::run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (9, '1', 'нет')"));
        TestDb::run(QStringLiteral("UPDATE TYPEWIRES_USER SET b = 9 WHERE t_w_id = 1"));
        p.acLine();
        // The coefficient of АС-120/19 deleted by another program.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM beta_table WHERE id = 2")));
        p.pressStopped(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Расчет не выполнен: у типов провода этих участков нет температурного "
                                      "коэффициента.\n"
                                      "Участок 1 «Восточная-Лесхоз»: тип провода «А-125», коэффициент 9 «нет» не число\n"
                                      "Участок 2 «Лесхоз-Северная»: тип провода «АС-120/19», коэффициента 2 нет в "
                                      "справочнике\n"
                                      "Выберите своему типу провода коэффициент в справочнике «Типы проводов» или "
                                      "«Типы тросов» либо участку другой тип провода на странице «Выбор параметров "
                                      "линии»."));
        QVERIFY(p.w->calcKind.isEmpty());
        QCOMPARE(p.settings()->arrULin[0].length, 0.0);
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());

        QVERIFY(p.db.exec(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (2, '1;2', '0,00403'); "
                                         "UPDATE beta_table SET val = '0,0045' WHERE id = 9")));
        p.expectTransformerBoxes(kNoTransformer1);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        QCOMPARE(p.settings()->arrULin[0].beta, 0.0045);
        QCOMPARE(p.settings()->arrULin[1].beta, 0.00403);
    }

    // «Повторить» of a calculation whose line has since lost a segment's
    // type: the pages say so as after a choice of the line, and the press is
    // refused the same way.
    void repeatOfALineWithoutAWireType()
    {
        Calc p;
        QVERIFY(p.ok());
        const QString task = ArchiveWindow::addTask(5, 13, QStringLiteral("2024-01-01 10:00"),
                                                    QStringLiteral("0;9;5.39;8.6"), QString(),
                                                    QStringLiteral("notsave"),
                                                    QStringLiteral("12:1;90;10;0.5;0.9;-2;|87:1;90;8;0.5;0.9;-2;|"));
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1999 WHERE l_s_id = 29"));
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"),
                       QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                      "Проверьте восстановленные из архива параметры расчета."));
        p.w->archiveTaskForm->RepeatTask(task);
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|22.4|нет в "
                                                "справочнике (1999)"));
        QCOMPARE(p.table()->item(1, 2)->text(), QStringLiteral("нет в справочнике (1999)"));
        p.pressStopped(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Расчет не выполнен: типов провода этих участков нет в справочнике.\n"
                                      "Участок 2 «Лесхоз-Северная»: тип провода 1999\n"
                                      "Выберите участкам тип провода на странице «Выбор параметров линии»."));
        QVERIFY(p.w->calcKind.isEmpty());
    }

    // Ten segments, the most a calculation covers, run like two: the tenth
    // segment's records are built and its results computed.
    void tenSegments()
    {
        Calc p;
        QVERIFY(p.ok());
        for (int k = 0; k < 8; ++k)
            TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) "
                                       "VALUES ($1, $2, 5, 2, 1, 12)"),
                        {QString::number(100 + k), QStringLiteral("Участок %1").arg(k)});
        p.acLine();
        QCOMPARE(p.w->newTask->listSubline.size(), kMaxLineSegments);
        p.ice({10, 8, 0, 0, 0, 0, 0, 0, 0, 1});
        // A line three times as long as the seeded one, fed at 35 kV.
        p.field("uLin1TextBox")->setText(QStringLiteral("35"));
        p.expectTransformerBoxes(kNoTransformer1);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.w->calcKind, QStringLiteral("AC"));
        CsettingsTabPage *s = p.settings();
        QCOMPARE(p.result()->segCount, kMaxLineSegments);
        QCOMPARE(s->arrULin[9].length, 2.0);
        QCOMPARE(s->arrULin[9].Lgu, 1.0);
        QVERIFY(s->arrMaxCurrent[9] > 0);
        QVERIFY(s->arrTime[9] > 0);
        // The tenth segment melts on its own line, under its own number.
        QCOMPARE(lines(p.result()).filter(QStringLiteral("(Участок 10) Время плавки, минут: ")).size(), 1);
    }

    // The seeded line with an alternating-current scheme: the records from
    // pages 1 to 3, results for both segments, the report opened at once.
    void acRunOfSeededLine()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->config.stopAt240 = false;
        p.expectTransformerBoxes(kNoTransformer1);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);

        CsettingsTabPage *s = p.settings();
        QCOMPARE(p.w->calcKind, QStringLiteral("AC"));
        QVERIFY(p.conf()->config.stopAt240);
        QCOMPARE(lines(p.result()).last(), kEnd);
        QCOMPARE(lines(p.result()).size(), 3);
        for (int k = 0; k < 2; ++k) {
            QVERIFY(s->arrTime[k] > 0);
            QVERIFY(s->arrCurrent[k] > 0);
            QVERIFY(s->arrMaxCurrent[k] > 0);
        }
        for (const double *a : {s->arrTime, s->arrTemp, s->arrCurrent, s->arrIcePrevent, s->arrMaxCurrent, s->arrP,
                                s->arrQ, s->arrS})
            QVERIFY(finite(a, 2));

        // The records, field by field, from the pages.
        const TULin &a = s->arrULin[0];
        QCOMPARE(a.name, QStringLiteral("АС-120/27"));
        QCOMPARE(a.SAl, 120.0);
        QCOMPARE(a.Sst, 27.0);
        QCOMPARE(a.dpr, 1.54);
        QCOMPARE(a.mAl, 320.0);
        QCOMPARE(a.mst, 208.0);
        QCOMPARE(a.r20, 0.2531);
        QCOMPARE(a.beta, 0.00403);
        QCOMPARE(a.p_count, 1);
        QCOMPARE(a.maxTempInLongTime, 90.0);
        QCOMPARE(a.length, 15.7);
        QCOMPARE(a.Lgu, 10.0);
        QCOMPARE(a.T, -2.0);
        QCOMPARE(a.Vv, 1.0);
        QCOMPARE(a.Ang, 45.0);
        QCOMPARE(a.bg, 1.5);
        QCOMPARE(a.gamma, 0.5);
        QCOMPARE(a.Xyd, s->listXud[0].xud);
        QVERIFY(a.Xyd > 0);
        QCOMPARE(s->arrULin[1].name, QStringLiteral("АС-120/19"));
        QCOMPARE(s->arrULin[1].Lgu, 8.0);
        const TPG &g = s->arrPG[1];
        QCOMPARE(g.classU, int(CRasPG::U110));
        QCOMPARE(g.kind, int(CRasPG::c3FKz));
        QCOMPARE(g.kind2, -1);
        QCOMPARE(g.Xsys1, 0.8);
        QCOMPARE(g.Rsys1, 0.1);
        QCOMPARE(g.U1, 10.5);

        // openXls: the report of this run, in a temporary workbook.
        QCOMPARE(p.ui.urls.size(), 1);
        const QString book = p.result()->tempPath;
        QCOMPARE(p.ui.urls[0], QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/output/")
                                                   + QFileInfo(book).fileName()));
        QVERIFY(QRegularExpression(QStringLiteral("^tmp\\d+\\.xlsx$")).match(QFileInfo(book).fileName()).hasMatch());
        ReportBook opened(book);
        QVERIFY2(opened.loaded(), qPrintable(opened.error()));
        QCOMPARE(opened.text(QStringLiteral("A2")), QStringLiteral("ВЛ 110 кВ ") + kEastNorth);

        // "Просмотреть\nотчет" writes another.
        button(p.result(), 1)->click();
        QCOMPARE(p.ui.urls.size(), 2);
        QVERIFY(p.ui.urls[1].toLocalFile() != book);
        QVERIFY(ReportBook(p.ui.urls[1].toLocalFile()).loaded());

        // A desktop without a spreadsheet program: the user hears of it and
        // the workbook stays for another program.
        KALIMAR_VERIFY_UI(p.ui);
        p.ui.reset();
        p.ui.handler.clear();
        p.ui.setLenient(QMessageBox::Ok); // the name of the workbook is made by the click
        button(p.result(), 1)->click();
        const QString unopened = QFileInfo(p.result()->tempPath).absoluteFilePath();
        QVERIFY(unopened != QFileInfo(book).absoluteFilePath());
        QCOMPARE(p.ui.boxes().size(), 1);
        QCOMPARE(p.ui.boxes()[0].kind, QStringLiteral("warning"));
        QCOMPARE(p.ui.boxes()[0].title, QStringLiteral("Внимание"));
        QCOMPARE(p.ui.boxes()[0].text, QStringLiteral("Не найдена программа для открытия файла ") + unopened);
        QVERIFY(p.ui.urls.isEmpty());
        QVERIFY(ReportBook(unopened).loaded());
        const QString said = ManualWords::unquoted(p.ui.boxes()[0].title, p.ui.boxes()[0].text, unopened,
                                                   {QStringLiteral("10-result.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // The feeding system: a computed value where there is one.
    void computedSystemValues_data()
    {
        QTest::addColumn<QString>("computed");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("r");
        QTest::newRow("zero") << "0" << 0.8 << 0.1;
        QTest::newRow("empty") << "" << 0.8 << 0.1;
        QTest::newRow("comma") << "12,5" << 12.5 << 12.5;
        QTest::newRow("point") << "1.25" << 1.25 << 1.25;
    }
    void computedSystemValues()
    {
        QFETCH(QString, computed);
        QFETCH(double, x);
        QFETCH(double, r);
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        for (const char *name : {"Xras1TextBox", "Rras1TextBox", "Xras2TextBox", "Rras2TextBox"})
            p.field(name)->setText(computed);
        p.field("xSys2TextBox")->setText(QStringLiteral("0.9"));
        p.field("rSys2TextBox")->setText(QStringLiteral("0.2"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        const TPG &g = p.settings()->arrPG[0];
        QCOMPARE(g.Xsys1, x);
        QCOMPARE(g.Rsys1, r);
        QCOMPARE(g.Xsys2, computed == "0" || computed.isEmpty() ? 0.9 : x);
        QCOMPARE(g.Rsys2, computed == "0" || computed.isEmpty() ? 0.2 : r);
    }

    // Coefficients come from beta_table at every start.
    void temperatureCoefficients()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.start();
        QCOMPARE(p.settings()->listXud[0].beta, 0.00403);
        QCOMPARE(p.settings()->arrULin[1].beta, 0.00403);
        TestDb::run(QStringLiteral("UPDATE beta_table SET val = '0,0051' WHERE id = 2"));
        p.start();
        QCOMPARE(p.settings()->arrULin[0].beta, 0.0051);
        KALIMAR_VERIFY_UI(p.ui);
    }

    // The span load of every segment, with the typed span.
    void spanLoad()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.settings()->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        p.field("L_TextBox")->setText(QStringLiteral("250,5"));
        p.field("S_TextBox")->setText(QStringLiteral("3"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        const tRaschet &r = p.w->raschet;
        QCOMPARE(r.wightLoadOut.size(), 2);
        QCOMPARE(r.wightLoadIn.L, 250.5);
        QCOMPARE(r.wightLoadIn.f, 3.0);
        // The last segment's inputs stay: АС-120/19 with 1.5 cm of ice.
        QCOMPARE(r.wightLoadIn.S, 139.0);
        QCOMPARE(r.wightLoadIn.mass, 471.0);
        QCOMPARE(r.wightLoadIn.d, 1.52);
        QCOMPARE(r.wightLoadIn.b, 1.5);
        QCOMPARE(r.wightLoadIn.gamma, 0.5);
        TWightLoadIn first = r.wightLoadIn;
        first.S = 147;
        first.mass = 528;
        first.d = 1.54;
        TWightLoadOut expected;
        CCalcWightLoad::WightLoad(first, &expected);
        QCOMPARE(r.wightLoadOut[0].Mspan, expected.Mspan);
        QVERIFY(r.wightLoadOut[0].Mspan != r.wightLoadOut[1].Mspan);
    }

    // Rectifiers at both substations without transformers: both warnings;
    // the controlled run's entries in Report.
    void controlledRunAfterAutomaticChoice()
    {
        Calc p;
        QVERIFY(p.ok());
        p.dcLine(true);
        p.conf()->openXls = false;
        Calc::fillAsAutomaticChoice();
        p.ui.setLenient(QMessageBox::Ok);
        p.start();
        const QList<CRecordingUi::Call> boxes = p.ui.boxes();
        QVERIFY(boxes.size() >= 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Внимание"));
        QCOMPARE(boxes[0].text, kNoTransformer1 + QStringLiteral("\n") + kNoTransformer2);
        QCOMPARE(p.w->calcKind, QStringLiteral("UP"));
        QVERIFY(p.settings()->upgRun);
        QCOMPARE(Report.listRezPG.size(), 9);
        QCOMPARE(Report.listRezPGPoln.size(), 9);
        QCOMPARE(Report.listTULin.size(), 2);
        QCOMPARE(Report.listNames.size(), 4);
        QCOMPARE(Report.listRezPGAC.size(), 1);
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listRegim2.size(), 2);
        QCOMPARE(Report.listErrors.size(), 2);
        QCOMPARE(Report.listErrors[0], QString());
        QCOMPARE(lines(p.result()).last(), Report.listErrors[1]);
        QCOMPARE(boxes.last().title, kSupplyTitle);
        QCOMPARE(boxes.last().text, kNoTransformer1 + QStringLiteral("\n") + kNoTransformer2 + Report.listErrors[1]);
        QCOMPARE(caption(p.result())->text(), QStringLiteral("По циклам:"));
        // Its report, with the sheet of supply powers.
        button(p.result(), 1)->click();
        QCOMPARE(p.ui.urls.size(), 1);
        const ReportBook controlled(p.ui.urls[0].toLocalFile());
        QVERIFY2(controlled.loaded(), qPrintable(controlled.error()));
        QCOMPARE(controlled.sheets(), (QStringList{QStringLiteral("Отчет"), QStringLiteral("Таблица")}));

        // Without rectifiers: two zero regimes, no message.
        p.ui.reset();
        p.ui.setLenient(QMessageBox::Ok);
        p.scheme()->SetChecked(QStringLiteral("UPGCheckBox"), false);
        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        p.start();
        QCOMPARE(p.w->calcKind, QStringLiteral("DC"));
        QVERIFY(!p.settings()->upgRun);
        QCOMPARE(Report.listRezPG.size(), 9);
        QCOMPARE(Report.listRegim1.size(), 2);
        QCOMPARE(Report.listRegim1[1].P, 0.0);
        QVERIFY(Report.listErrors.isEmpty());
        button(p.result(), 1)->click();
        QCOMPARE(p.ui.urls.size(), 1);
        const ReportBook plain(p.ui.urls[0].toLocalFile());
        QVERIFY2(plain.loaded(), qPrintable(plain.error()));
        QCOMPARE(plain.sheets(), QStringList{QStringLiteral("Отчет")});
        QCOMPARE(plain.text(QStringLiteral("A2")), QStringLiteral("ВЛ 110 кВ ") + kEastNorth);
    }

    void acRunAfterAutomaticChoice()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        Calc::fillAsAutomaticChoice();
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(Report.listTULin.size(), 2);
        QCOMPARE(Report.listNames.size(), 4);
        QCOMPARE(Report.listRezPG.size(), 8);
        QCOMPARE(Report.listRezPGPoln.size(), 8);
        QCOMPARE(Report.listRezPGAC.size(), 1);
        QVERIFY(Report.listRegim1.isEmpty());
        QVERIFY(Report.listRegim2.isEmpty());
        QVERIFY(Report.listErrors.isEmpty());
    }

    // The ground-wire line: each segment's own table reaches the engine. A
    // row whose lists are missing or cannot be read takes the reference
    // lists of its steel section (50 mm²: every row, the last by id) for
    // this run and the next; without any, the run is refused.
    void groundWireTable_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("tableRow"); // of segment 2; 0: refused
        QTest::newRow("both filled") << "" << 2;
        QTest::newRow("second empty") << "empty" << 14;
        QTest::newRow("second not a number") << "text" << 14;
        QTest::newRow("second unequal") << "unequal" << 14;
        QTest::newRow("second too long") << "long" << 14;
        QTest::newRow("second empty, no reference") << "none" << 0;
    }
    void groundWireTable()
    {
        QFETCH(QString, change);
        QFETCH(int, tableRow);
        Calc p;
        QVERIFY(p.ok());
        // No reference cable's sections take in 50 mm².
        if (change == "none")
            TestDb::run(QStringLiteral("UPDATE TROSWIRE SET R1 = 0, R2 = 0"));
        p.chooseLine(kCableLine);
        QCOMPARE(p.w->lineWireClass, QStringLiteral("4"));
        p.ice({10, 8});
        p.pick("typeschemeComboBox", QStringLiteral("Трос"));
        p.pick("schemeComboBox", QStringLiteral("Трос-земля переменный ток (плавка на линейном напряжении)"));
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(QStringLiteral("10"));
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        txUdDataTableWidgetData &second = p.settings()->listXud[1];
        QCOMPARE(second.trosMode, 2);
        if (change == "empty" || change == "none")
            second.I.clear();
        else if (change == "text")
            second.R.replace(QStringLiteral("3.35"), QStringLiteral("3.3x"));
        else if (change == "unequal")
            second.X = QStringLiteral("0.66;0.77");
        else if (change == "long")
            second.I = second.R = second.X = QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20");
        if (tableRow == 0)
            p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                           QStringLiteral("Расчет не выполнен: у тросов этих участков нет таблицы сопротивлений, и по "
                                          "сечению стали ее не подобрать.\n"
                                          "Участок 2 «Лесхоз-Северная Трос»: трос «С-50»\n"
                                          "Задайте тросу таблицу в справочнике «Типы тросов»."));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        if (tableRow == 0) {
            QVERIFY(!p.result()->isVisible());
            const QString said = ManualWords::unquoted(p.ui.boxes()[0].title, p.ui.boxes()[0].text.section('\n', 0, 0)
                                                           + QStringLiteral(" …"),
                                                       QString(), {QStringLiteral("08-parameters.md")});
            QVERIFY2(said.isEmpty(), qPrintable(said));
            return;
        }
        QCOMPARE(p.w->calcKind, QStringLiteral("TR"));

        // The same records through the engine with the tables expected.
        CsettingsTabPage *s = p.settings();
        TREZ_PG_AC expected;
        CRasPG engine;
        TConfig cfg = p.conf()->config;
        const Ttros tables[2] = {trosTable(1, 2), trosTable(tableRow, 2)};
        QVERIFY(engine.RasCxPG(s->arrULin, 2, s->arrPG, expected.time, expected.temp, expected.current,
                               expected.iceCurrent, expected.maxCurrent, expected.P, expected.Q, expected.S, cfg,
                               tables));
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(s->arrMaxCurrent[k], expected.maxCurrent[k]);
            QCOMPARE(s->arrTime[k], expected.time[k]);
        }
        // The row keeps the reference lists for the next run.
        if (!change.isEmpty()) {
            const QString last = TestDb::scalar(QStringLiteral("SELECT I || '|' || X || '|' || R FROM TROSWIRE "
                                                               "ORDER BY id DESC LIMIT 1"));
            QCOMPARE(second.I + '|' + second.X + '|' + second.R, last);
        }
    }

    // The shipped line of two cables, С-35 and С-50, melted on cable and
    // earth: each segment with its own cable's table, as the reference
    // model works it out (each cable's TROSWIRE lists), and the same line
    // with its segments stored the other way round lists the same lines
    // with the segments' numbers swapped.
    void cablesOfTwoTypesInEitherOrder()
    {
        QStringList firstLines;
        for (const bool swapped : {false, true}) {
            Calc p;
            QVERIFY(p.ok());
            if (swapped)
                TestDb::run(QStringLiteral(
                    "UPDATE LINESEGMENT s SET name = o.name, length = o.length, t_w_id = o.t_w_id "
                    "FROM LINESEGMENT o WHERE (s.l_s_id, o.l_s_id) IN ((30, 31), (31, 30))"));
            p.chooseLine(kCableLine);
            p.ice(swapped ? QList<double>{8, 10} : QList<double>{10, 8});
            p.pick("typeschemeComboBox", QStringLiteral("Трос"));
            p.pick("schemeComboBox", QStringLiteral("Трос-земля переменный ток (плавка на линейном напряжении)"));
            p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
            p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
            p.field("uLin1TextBox")->setText(QStringLiteral("10"));
            p.conf()->openXls = false;
            p.w->raschet.Trans1.id = 3;
            p.start();
            KALIMAR_VERIFY_UI(p.ui);
            const CsettingsTabPage *s = p.settings();
            const int c35 = swapped ? 1 : 0, c50 = 1 - c35;
            // SAMPLE of engine_reference.py: С-35 15.7 km iced along 10,
            // С-50 22.4 km along 8, -2 °C, 1 m/s, 1.5 cm of ice at 0.5 g/cm³.
            VERIFY_NEAR(s->arrTime[c35], 106.39999999999823);
            VERIFY_NEAR(s->arrTime[c50], 66.60000000000049);
            VERIFY_NEAR(s->arrCurrent[c35], 68.21373936884473);
            VERIFY_NEAR(s->arrCurrent[c50], 68.21373936884473);
            VERIFY_NEAR(s->arrMaxCurrent[c35], 181.94415728236226);
            VERIFY_NEAR(s->arrMaxCurrent[c50], 176.47813750083665);
            QStringList shown = lines(p.result());
            if (!swapped) {
                firstLines = shown;
                QCOMPARE(shown, (QStringList{QStringLiteral("(Участок 2) Время плавки, минут: 67; Ток  плавки, ампер: 69.78"),
                                             QStringLiteral("(Участок 1) Время плавки, минут: 106; Ток  плавки, ампер: 68.21"),
                                             kEnd}));
            } else {
                shown.replaceInStrings(QStringLiteral("(Участок 1)"), QStringLiteral("(Участок x)"));
                shown.replaceInStrings(QStringLiteral("(Участок 2)"), QStringLiteral("(Участок 1)"));
                shown.replaceInStrings(QStringLiteral("(Участок x)"), QStringLiteral("(Участок 2)"));
                QCOMPARE(shown, firstLines);
            }
        }
    }

    // The reference lists by steel cross-section.
    void referenceLists_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("where");
        QTest::newRow("76") << "76" << "id <> 1";
        QTest::newRow("60") << "60" << "id <> 1";
        QTest::newRow("29") << "29" << "id <> 3";
        QTest::newRow("42") << "42" << "id <> 3";
        QTest::newRow("50 in R1..R2") << "50" << "R1 <= 50 AND R2 >= 50";
        QTest::newRow("35 outside every R1..R2") << "35" << "false";
        QTest::newRow("not an integer") << "48.5" << "id <> 3";
    }
    void referenceLists()
    {
        QFETCH(QString, section);
        QFETCH(QString, where);
        Calc p;
        QVERIFY(p.ok());
        TestDb::run(QStringLiteral("UPDATE TROSWIRE SET X = 'x' || id, R = 'r' || id, I = 'i' || id"));
        TestDb::run(QStringLiteral("UPDATE TROSWIRE SET R1 = 60, R2 = 60 WHERE id = 14"));
        p.chooseLine(kEastNorth);
        txUdDataTableWidgetData &row = p.settings()->listXud[1];
        row.I = row.X = row.R = QStringLiteral("before");
        row.trosMode = 2;
        p.settings()->loadTrosInfo(section, 1);
        const QString id = TestDb::scalar(QStringLiteral("SELECT max(id) FROM TROSWIRE WHERE ") + where);
        if (id.isEmpty()) {
            QCOMPARE(row.I + row.X + row.R, QStringLiteral("beforebeforebefore"));
        } else {
            QCOMPARE(row.I, QStringLiteral("i") + id);
            QCOMPARE(row.X, QStringLiteral("x") + id);
            QCOMPARE(row.R, QStringLiteral("r") + id);
        }
        QCOMPARE(row.trosMode, 2);
        QCOMPARE(p.settings()->listXud[0].I, QString());
    }

    // The given current: the box decides the mode at every start.
    void givenCurrentFollowsTheBox()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.check("currentSetCheckBox")->setChecked(true);
        p.field("currentSetFusionTextBox")->setText(QStringLiteral("700,5"));
        p.conf()->config.givenCurrentMode = false;
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(p.conf()->config.givenCurrentMode);
        QCOMPARE(p.conf()->config.givenCurrent, 700.5);
        QCOMPARE(p.settings()->arrCurrent[0], 700.5);
        QCOMPARE(p.settings()->arrCurrent[1], 700.5);
    }

    // An interrupt after the first update: both iced segments unmelted and
    // flagged; the flags of the previous calculation are gone. A start
    // during the run does nothing, and both starts are off meanwhile.
    void interruptAndNestedStart()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.w->raschet.Trans1.id = 3;
        p.w->interruptFlags[9] = 1;
        CResultForm *f = p.result();
        currentField(f)->clear();
        QString during;
        PressWhen press(button(f, 2), [&] {
            if (currentField(f)->text().isEmpty())
                return false;
            during = QStringLiteral("%1%2").arg(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled())
                         .arg(p.w->findChild<QToolButton *>(QStringLiteral("toolButton_3"))->isEnabled());
            f->AddToList(QStringLiteral("marker"));
            p.start();
            return true;
        });
        p.start();
        QVERIFY(press.pressed);
        QCOMPARE(during, QStringLiteral("00"));
        // The nested start cleared nothing: the list goes on.
        QCOMPARE(lines(f).at(0), QStringLiteral("marker"));
        QCOMPARE(p.w->calcKind, QStringLiteral("AC"));
        QCOMPARE(p.flagged(), (QList<int>{1, 2}));
        QCOMPARE(p.settings()->arrTime[0], 0.0);
        QCOMPARE(p.settings()->arrTime[1], 0.0);
        QVERIFY2(lines(f).at(1).startsWith(QStringLiteral("(Участок 1) Расчет прерван пользователем: время, минут: 0;")),
                 qPrintable(lines(f).at(1)));
        QCOMPARE(lines(f).last(), kEnd);
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
        QVERIFY(p.w->findChild<QToolButton *>(QStringLiteral("toolButton_3"))->isEnabled());
        // The run reached its end: its report opened.
        QCOMPARE(p.ui.urls.size(), 1);
        KALIMAR_VERIFY_UI(p.ui);
    }

    // "Закрыть" during the run: the engine stops, nothing is reported.
    void closeDuringRun()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.w->raschet.Trans1.id = 3;
        p.settings()->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        CResultForm *f = p.result();
        currentField(f)->clear();
        PressWhen press(button(f, 3), [&] { return !currentField(f)->text().isEmpty(); });
        p.start();
        QVERIFY(press.pressed);
        QVERIFY(!f->isVisible());
        QVERIFY(!lines(f).contains(kEnd));
        QCOMPARE(buttons(f), QStringLiteral("0011"));
        QVERIFY(p.ui.urls.isEmpty());
        QCOMPARE(p.w->raschet.wightLoadOut.size(), 2);
        KALIMAR_VERIFY_UI(p.ui);
    }

    // The maximal time passes while segment 1 is still iced and after
    // segment 2 has melted: the line names segment 1, in red.
    void overTimeNamesTheSegmentStillIced()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        // Segment 1 under thicker ice in a stronger wind, at a given 290 A.
        p.segments()->item(0, 10)->setText(QStringLiteral("3"));
        p.segments()->item(0, 6)->setText(QStringLiteral("5"));
        p.check("currentSetCheckBox")->setChecked(true);
        p.field("currentSetFusionTextBox")->setText(QStringLiteral("290"));
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        QCOMPARE(p.conf()->config.maxTime, 120.0);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        const double *time = p.settings()->arrTime;
        QVERIFY2(time[1] > 0 && time[1] < 120 && time[0] > 120, qPrintable(QStringLiteral("%1 %2").arg(time[0]).arg(time[1])));
        CResultForm *f = p.result();
        QCOMPARE(lines(f), (QStringList{QStringLiteral("(Участок 2) Время плавки, минут: %1; Ток  плавки, ампер: 290.00")
                                            .arg(qRound(time[1])),
                                        QStringLiteral("(Участок 1) Время плавки более 120 минут"),
                                        QStringLiteral("(Участок 1) Время плавки, минут: %1; Ток  плавки, ампер: 290.00")
                                            .arg(qRound(time[0])),
                                        kEnd}));
        QCOMPARE(list(f)->item(1)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(list(f)->item(0)->foreground().style(), Qt::NoBrush);
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QCOMPARE(caption(f)->text(), QStringLiteral("По участкам:"));
    }

    // A line with nothing iced melts nothing: the window says so and shows
    // no figure, and the saved report gives each segment «Плавки нет» with
    // the scheme's own current and powers at the start temperatures (what a
    // first step works out), worked out here from the run's records: never
    // the 100 A a ground-wire iteration starts from, nor a 0 no formula gave.
    void runWithNothingIcedReportsTheSchemesStartFigures_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("voltage");
        QTest::newRow("alternating current") << QStringLiteral("Восточная-Западная 220 кВ") << kAlternating
                                             << QStringLiteral("3-х фазное КЗ") << QStringLiteral("35");
        QTest::newRow("ground wires") << kCableLine << QStringLiteral("Трос")
                                      << QStringLiteral("Трос-земля переменный ток (плавка на линейном напряжении)")
                                      << QStringLiteral("10");
    }
    void runWithNothingIcedReportsTheSchemesStartFigures()
    {
        QFETCH(QString, line);
        QFETCH(QString, type);
        QFETCH(QString, scheme);
        QFETCH(QString, voltage);
        Calc p;
        QVERIFY(p.ok());
        p.chooseLine(line);
        const int n = p.segments()->rowCount();
        QVERIFY(n >= 2);
        p.ice(QVector<double>(n, 0.0).toList());
        p.pick("typeschemeComboBox", type);
        p.pick("schemeComboBox", scheme);
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(voltage);
        p.conf()->openXls = false;
        p.conf()->createComment = true;
        p.w->raschet.Trans1.id = 3;
        p.start();
        KALIMAR_VERIFY_UI(p.ui);

        CResultForm *f = p.result();
        QCOMPARE(lines(f), (QStringList{QStringLiteral("Гололеда на участках нет (длина гололедного участка или "
                                                       "толщина стенки гололеда равна 0): плавить нечего"),
                                        kEnd}));
        QCOMPARE(timeField(f)->text(), QString());
        QCOMPARE(currentField(f)->text(), QString());

        // The scheme's loop at the start: every wire at the air's -2 °C.
        const CsettingsTabPage *s = p.settings();
        const TPG &g = s->arrPG[0];
        const bool cables = type == QStringLiteral("Трос");
        QCOMPARE(g.kind, int(cables ? CRasPG::cTZW : CRasPG::c3FKz));
        double R = 0, X = 0;
        for (int j = 0; j < n; ++j) {
            const TULin &a = s->arrULin[j];
            QCOMPARE(a.T, -2.0);
            QCOMPARE(a.Lgu, 0.0);
            if (cables) {
                // The cable's own table looked up at the 100 A the run
                // starts from; the earth under every kilometre.
                const Ttros table = trosTable(j + 1, 2);
                R += CRasPG::Rtr(100, a.T, provOf(a), table) * a.length + s->arrPG[j].Rzem * a.length;
                X += CRasPG::Xtr(100, g.kind, s->arrPG[j].classU, provOf(a), table) * a.length;
            } else {
                R += a.r20 / a.p_count * (1 + a.beta * (a.T - 20)) * a.length;
                X += a.length * a.Xyd;
            }
        }
        const double loopR = R + g.Rsys1 + (cables ? g.Rzaz1 : 0.0);
        const double loopX = X + g.Xsys1;
        const double z2 = loopR * loopR + loopX * loopX;
        const double I = 1000 * g.U1 / std::sqrt((cables ? 1 : 3) * z2);
        if (cables)
            QVERIFY2(I > 60 && I < 90, qPrintable(QString::number(I)));

        const QString path = QDir::current().absoluteFilePath(QStringLiteral("без гололеда.xlsx"));
        p.ui.answerFile(path);
        button(f, 5)->click();
        KALIMAR_VERIFY_UI(p.ui);
        const ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        for (int j = 0; j < n; ++j) {
            const int row = cables ? 14 + 3 * j : 15 + 4 * j;
            const QString current = QStringLiteral("C%1").arg(row);
            const QString time = QStringLiteral("%1%2").arg(cables ? 'F' : 'G').arg(row);
            QCOMPARE(book.text(time), QStringLiteral("Плавки нет"));
            QVERIFY2(std::fabs(book.number(current) - I / s->arrULin[j].p_count) < 1e-6 * I,
                     qPrintable(QStringLiteral("%1: %2, expected %3").arg(current).arg(book.number(current))
                                    .arg(I / s->arrULin[j].p_count)));
            if (cables)
                continue;
            // S, P, Q of the feeding network in MVA, MW, Mvar.
            const double u2 = g.U1 * g.U1;
            const double powers[3] = {u2 / std::sqrt(z2), u2 * loopR / z2, u2 * loopX / z2};
            const char columns[3] = {'B', 'D', 'F'};
            for (int k = 0; k < 3; ++k) {
                const QString cell = QStringLiteral("%1%2").arg(columns[k]).arg(row + 1);
                QVERIFY2(std::fabs(book.number(cell) - powers[k]) < 1e-6 * powers[k],
                         qPrintable(QStringLiteral("%1: %2, expected %3").arg(cell).arg(book.number(cell)).arg(powers[k])));
            }
        }
    }

    // A direct-current run without controlled rectifiers on a line of three
    // segments lists its two cycles as cycles; neither melts within the
    // maximal time, so neither shows a melting time. An alternating-current
    // run after it starts from empty fields under the captions of segments.
    void directCurrentCyclesThenAlternatingCurrent()
    {
        Calc p;
        QVERIFY(p.ok());
        p.chooseLine(QStringLiteral("Восточная-Западная 220 кВ"));
        QCOMPARE(p.w->newTask->listSubline.size(), 3);
        p.ice({4, 3, 2});
        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        p.directCurrentFields();
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.w->calcKind, QStringLiteral("DC"));
        CResultForm *f = p.result();
        QCOMPARE(caption(f)->text(), QStringLiteral("По циклам:"));
        QCOMPARE(button(f, 2)->text(), QStringLiteral("Прервать\nрасчет цикла"));
        const QStringList l = lines(f);
        QCOMPARE(l.size(), 3);
        for (int c = 0; c < 2; ++c) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\(Цикл %1\\) Время плавки, минут: Более 120; Ток  плавки, ампер: \\d+\\.\\d\\d$")
                                            .arg(c + 1))
                         .match(l[c])
                         .hasMatch(),
                     qPrintable(l[c]));
            QCOMPARE(list(f)->item(c)->foreground().color(), QColor(255, 0, 0));
            // The report agrees: no segment melted in either cycle.
            for (int s = 0; s < 3; ++s)
                QCOMPARE(p.settings()->rezPG.time[c][s], -1.0);
        }
        QCOMPARE(l.last(), kEnd);
        QCOMPARE(timeField(f)->text(), QStringLiteral("Более 120"));
        QCOMPARE(timeField(f)->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));

        // The next run, of alternating current: what the window shows at its
        // first report, before any step.
        p.pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        p.field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        p.field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        p.field("uLin1TextBox")->setText(QStringLiteral("10.5"));
        QStringList atStart;
        PressWhen look([&] {
            atStart << timeField(f)->text() << currentField(f)->text() << timeField(f)->styleSheet()
                    << caption(f)->text() << button(f, 2)->text() << QString::number(list(f)->count());
        }, [] { return true; });
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(look.pressed);
        QCOMPARE(atStart, (QStringList{QString(), QString(), QStringLiteral("color: rgb(0, 0, 0);"),
                                       QStringLiteral("По участкам:"), QStringLiteral("Прервать\nрасчет"),
                                       QStringLiteral("0")}));
        QCOMPARE(p.w->calcKind, QStringLiteral("AC"));
        QCOMPARE(lines(f).filter(QStringLiteral("(Участок ")).size(), 3);
        QCOMPARE(caption(f)->text(), QStringLiteral("По участкам:"));
    }

    // What the feeding-system calculator left on page 3 (Храсч1, Rрасч1, the
    // transformer) and what the user typed stay while the user only moves
    // through the fields, a warning names another field or the pages follow
    // their line; a new system value typed for the substation drops them
    // (the fields show 0, as on a new calculation). The window is shown and
    // active: the focus moves as a user's clicks and keys move it.
    void computedValuesStayUntilTheSystemChanges_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("fields"); // Храсч1|Rрасч1|Хсис1|Rсис1|Uлин1|transformer
        const QString kept = QStringLiteral("0.3|0.2|0|0|11|3");
        QTest::newRow("a look into Хсис1 and Rсис1") << "look" << kept;
        QTest::newRow("Tab from Хсис1 to Rсис1") << "tab" << kept;
        QTest::newRow("a warning about Uлин1 on the way into Хсис1") << "warning" << "0.3|0.2|0|0|500|3";
        QTest::newRow("the pages follow a line changed meanwhile") << "followed" << kept;
        QTest::newRow("a new Хсис1") << "typed" << "0|0|0.9|0|11|-1";
    }
    void computedValuesStayUntilTheSystemChanges()
    {
        QFETCH(QString, step);
        QFETCH(QString, fields);
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.settings()->SetParamSys(1, 0.2, 0.3, 11);
        p.w->raschet.Trans1.id = 3;
        p.w->SetControl(3);
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        QLineEdit *xSys1 = p.field("xSys1TextBox");
        QLineEdit *rSys1 = p.field("rSys1TextBox");
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        if (step == QLatin1String("look")) {
            QTest::mouseClick(xSys1, Qt::LeftButton);
            QTest::mouseClick(rSys1, Qt::LeftButton);
            QTest::mouseClick(uLin1, Qt::LeftButton);
        } else if (step == QLatin1String("tab")) {
            QTest::mouseClick(xSys1, Qt::LeftButton);
            QTest::keyClick(xSys1, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), rSys1);
            QTest::mouseClick(uLin1, Qt::LeftButton);
        } else if (step == QLatin1String("warning")) {
            p.conf()->ranges = true;
            QTest::mouseClick(uLin1, Qt::LeftButton);
            uLin1->selectAll();
            QTest::keyClicks(uLin1, QStringLiteral("500"));
            p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                           QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14"));
            QTest::mouseClick(xSys1, Qt::LeftButton);
            // The warning comes in the event loop's pass after the click,
            // the focus in the field clicked.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), xSys1);
            QTest::mouseClick(uLin1, Qt::LeftButton);
        } else if (step == QLatin1String("followed")) {
            QVERIFY(p.db.exec(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 28")));
            p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), followedText(kEastNorth));
            QTest::mouseClick(p.child<QPushButton>(p.settings(), "SolvButton"), Qt::LeftButton);
            QVERIFY(!p.result()->isVisible());
        } else {
            QTest::mouseClick(xSys1, Qt::LeftButton);
            QTest::keyClicks(xSys1, QStringLiteral("0.9"));
            QTest::mouseClick(uLin1, Qt::LeftButton);
        }
        KALIMAR_VERIFY_UI(p.ui);
        QStringList shown;
        for (const char *name : {"Xras1TextBox", "Rras1TextBox", "xSys1TextBox", "rSys1TextBox", "uLin1TextBox"})
            shown << p.field(name)->text();
        shown << QString::number(p.w->raschet.Trans1.id);
        QCOMPARE(shown.join(QLatin1Char('|')), fields);
    }

    // Whatever the setting `ranges` says, a field the run reads whose text
    // is no number (a restore or another window may put any text in; an
    // emptied field, a lone separator) is refused at the press with its
    // name, page 3 shown and the field in focus: nothing runs. Such a text
    // once ran as 0.
    void fieldsThatAreNoNumberStopTheRun_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: the run goes
        using namespace RefusalWords;
        for (const char *text : {"16 km", "", "1e400", "."})
            QTest::addRow("Хсис1 «%s»", text) << "xSys1TextBox" << text << noNumber("Хсис1,Ом");
        QTest::newRow("Хсис1 -3") << "xSys1TextBox" << "-3" << belowZero("Хсис1,Ом");
        QTest::newRow("Uлин1 «,»") << "uLin1TextBox" << "," << noNumber("Uлин1,кВ");
        QTest::newRow("span «.»") << "L_TextBox" << "." << noNumber("L, м. (расстояние между опорами)");
        QTest::newRow("given current «.»") << "currentSetFusionTextBox" << "." << noNumber("I пл., А");
        QTest::newRow("Rсис1 6,5") << "rSys1TextBox" << "6,5" << "";
    }
    void fieldsThatAreNoNumberStopTheRun()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        Calc p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.acLine();
        p.settings()->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        p.field("L_TextBox")->setText(QStringLiteral("250"));
        p.field("S_TextBox")->setText(QStringLiteral("3"));
        if (field == QLatin1String("currentSetFusionTextBox"))
            p.giveCurrent(QStringLiteral("500"));
        p.field(qPrintable(field))->setText(text);
        p.w->SetControl(1);
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        if (words.isEmpty())
            p.expectTransformerBoxes(kNoTransformer1);
        else
            p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        const bool ran = words.isEmpty();
        QCOMPARE(p.result()->isVisible(), ran);
        QCOMPARE(p.w->calcKind, ran ? QStringLiteral("AC") : QString());
        QCOMPARE(p.w->raschet.wightLoadOut.size(), ran ? 2 : 0);
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
        if (ran) {
            QCOMPARE(p.settings()->arrPG[0].Rsys1, 6.5);
            return;
        }
        QCOMPARE(p.field(qPrintable(field))->text(), text);
        QVERIFY(p.settings()->isVisibleTo(p.w.get()));
        QCOMPARE(p.w->focusWidget(), p.field(qPrintable(field)));
        // The page's chapter quotes the refusal with the field's name left out.
        const QString name = words.section(QLatin1Char('"'), 1, 1);
        const QString said =
            ManualWords::unquoted(QStringLiteral("Внимание"), words, name, {QStringLiteral("08-parameters.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // A number page 1 refused changes nothing of the next run: the run
    // after the refused edit of the segment editor and of a cell is the
    // run before it, to the last digit. Once «-5 C» ran as 0 °C.
    void runAfterARefusedEditIsTheRunBefore()
    {
        Calc p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.acLine();
        // The run's results, or what it showed besides its two boxes.
        const auto run = [&p]() -> QString {
            p.expectTransformerBoxes(kNoTransformer1);
            p.start();
            if (!p.ui.clean())
                return p.ui.report();
            p.result()->hide();
            const CsettingsTabPage *s = p.settings();
            QStringList out;
            for (int k = 0; k < 2; ++k)
                for (const double *a : {s->arrTime, s->arrTemp, s->arrCurrent, s->arrIcePrevent, s->arrMaxCurrent})
                    out << Text::exact(a[k]);
            return out.join(QLatin1Char('|'));
        };
        const QString before = run();
        QVERIFY(!before.isEmpty());

        QTableWidget *table = p.segments();
        emit table->cellClicked(0, 1);
        p.child<QPushButton>(p.w->newTask, "button1")->click();
        CeditLineOnMainForm *editor = p.w->editLineOnMainForm;
        QVERIFY(editor->isVisible());
        p.child<QLineEdit>(editor, "textBox4")->setText(QStringLiteral("-5 C"));
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       RefusalWords::noNumber(QStringLiteral("Температура воздуха °С")));
        p.child<QPushButton>(editor, "button2")->click();
        p.child<QPushButton>(editor, "button1")->click();
        QVERIFY(!editor->isVisible());
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       RefusalWords::noCount(QStringLiteral("Проводов в фазе")));
        table->item(0, 4)->setText(QStringLiteral("0"));
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(run(), before);
    }

    // With the setting `ranges` on, every field the run reads is checked,
    // touched or not: the first one outside its range refuses the run with
    // its name and range, turns red and takes the focus; nothing runs, not
    // even the span load. Inside the ranges, or with the setting off, the
    // run goes.
    void rangesCheckedBeforeTheRun_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("xSys1");     // empty: as the scheme opened it
        QTest::addColumn<QString>("uLin1");
        QTest::addColumn<QString>("span");      // empty: no span load
        QTest::addColumn<QString>("refused");   // the field, or empty
        QTest::addColumn<QString>("warning");
        const QString range = QStringLiteral("Число не входит в диапазон допустимых значений: от %1 до %2");
        QTest::newRow("Uлин1 never touched") << kAlternating << true << QString() << QString() << QString()
                                             << "uLin1TextBox" << "Поле \"Uлин1,кВ\": " + range.arg(7).arg(14);
        QTest::newRow("Хреак1 never touched") << kDirect << true << QString() << "10" << QString() << "xReak1TextBox"
                                              << "Поле \"Хреак1,Ом\": " + range.arg(0.1).arg(1);
        QTest::newRow("Хсис1 beside computed values") << kAlternating << true << "5" << "10.5" << QString()
                                                      << "xSys1TextBox" << "Поле \"Хсис1,Ом\": " + range.arg(0).arg(2);
        QTest::newRow("span of the load") << kAlternating << true << QString() << "10.5" << "0" << "L_TextBox"
                                          << "Поле \"L, м. (расстояние между опорами)\": Число должно быть больше 0";
        QTest::newRow("inside the ranges") << kAlternating << true << QString() << "10.5" << "250" << QString()
                                           << QString();
        QTest::newRow("ranges off") << kAlternating << false << QString() << QString() << "0" << QString() << QString();
    }
    void rangesCheckedBeforeTheRun()
    {
        QFETCH(QString, type);
        QFETCH(bool, ranges);
        QFETCH(QString, xSys1);
        QFETCH(QString, uLin1);
        QFETCH(QString, span);
        QFETCH(QString, refused);
        QFETCH(QString, warning);
        Calc p;
        QVERIFY(p.ok());
        p.conf()->ranges = ranges;
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.chooseLine(kEastNorth);
        p.ice({10, 8});
        p.pick("typeschemeComboBox", type);
        p.pick("schemeComboBox", type == kDirect ? QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС")
                                                 : QStringLiteral("3-х фазное КЗ"));
        QCOMPARE(p.field("uLin1TextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.field("xReak1TextBox")->text(), QStringLiteral("0"));
        if (!xSys1.isEmpty())
            p.field("xSys1TextBox")->setText(xSys1);
        if (!uLin1.isEmpty())
            p.field("uLin1TextBox")->setText(uLin1);
        // What the feeding-system calculator left.
        p.field("Xras1TextBox")->setText(QStringLiteral("0.7"));
        if (!span.isEmpty()) {
            p.settings()->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
            p.field("L_TextBox")->setText(span);
            p.field("S_TextBox")->setText(QStringLiteral("3"));
        }
        p.w->SetControl(1);
        // Shown and active, so the focus the refusal gives the field arrives
        // as a user's would: it is no visit of the user's (no second
        // warning, the field and the calculator's values as they were).
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        if (!refused.isEmpty())
            p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), warning);
        const QString typed = refused.isEmpty() ? QString() : p.field(qPrintable(refused))->text();
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        if (!refused.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), p.field(qPrintable(refused)));
            QCOMPARE(p.field(qPrintable(refused))->text(), typed);
        }

        const bool ran = refused.isEmpty();
        QCOMPARE(p.result()->isVisible(), ran);
        QCOMPARE(p.w->calcKind, ran ? (type == kDirect ? QStringLiteral("DC") : QStringLiteral("AC")) : QString());
        QCOMPARE(p.w->raschet.wightLoadOut.size(), ran && !span.isEmpty() ? 2 : 0);
        QVERIFY(p.child<QPushButton>(p.settings(), "SolvButton")->isEnabled());
        QVERIFY(p.w->findChild<QToolButton *>(QStringLiteral("toolButton_3"))->isEnabled());
        if (ran) {
            QCOMPARE(lines(p.result()).last(), kEnd);
            return;
        }
        // The manual says so where it speaks of ranges: the page's chapter
        // and the settings' one quote this box as the run's refusal.
        if (refused == QLatin1String("uLin1TextBox")) {
            const QString said = ManualWords::unquoted(QStringLiteral("Внимание"), warning, QString(),
                                                       {QStringLiteral("08-parameters.md"),
                                                        QStringLiteral("15-settings.md")});
            QVERIFY2(said.isEmpty(), qPrintable(said));
        }
        // Page 3 shows the field, in red and with the focus.
        QLineEdit *field = p.field(qPrintable(refused));
        QVERIFY(p.settings()->isVisibleTo(p.w.get()));
        QCOMPARE(field->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QCOMPARE(p.w->focusWidget(), field);
        // Not a visit of the user's: the calculator's values stay.
        QCOMPARE(p.w->raschet.Trans1.id, 3);
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0.7"));
        QVERIFY(lines(p.result()).isEmpty());
    }

    // The refused press warned of Uлин1 and gave it the focus. The user's
    // click into Хсис1 then warns of nothing more, and what is typed lands
    // in Хсис1; a new value outside the range is warned once, after the
    // focus went to the field clicked, which then takes what is typed.
    void aFieldIsWarnedOnceAndTheNextClickKeepsTheTyping()
    {
        Calc p;
        QVERIFY(p.ok());
        p.conf()->ranges = true;
        p.conf()->openXls = false;
        p.w->raschet.Trans1.id = 3;
        p.chooseLine(kEastNorth);
        p.ice({10, 8});
        p.pick("typeschemeComboBox", kAlternating);
        p.pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        QLineEdit *xSys1 = p.field("xSys1TextBox");
        QLineEdit *rSys1 = p.field("rSys1TextBox");
        QCOMPARE(uLin1->text(), QStringLiteral("0"));
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        const QString range = QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 14");
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       QStringLiteral("Поле \"Uлин1,кВ\": ") + range);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(QApplication::focusWidget(), uLin1);
        // A user's click into another field and the keys typed there, each
        // after the event loop's pass (a box put off to it comes first).
        const auto clickAndType = [&p](QLineEdit *into, const QString &text) {
            QTest::mouseClick(into, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), into);
            QTest::keyClicks(QApplication::focusWidget(), text);
            QCoreApplication::processEvents();
        };

        clickAndType(xSys1, QStringLiteral("1.2"));
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(xSys1->text(), QStringLiteral("1.2"));
        QCOMPARE(uLin1->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));

        // Back into Uлин1 and out again with its value: nothing more.
        clickAndType(uLin1, QString());
        clickAndType(rSys1, QStringLiteral("0.3"));
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(rSys1->text(), QStringLiteral("0.3"));

        // Another value outside the range: warned once, as the field is left.
        QTest::mouseClick(uLin1, Qt::LeftButton);
        uLin1->selectAll();
        QTest::keyClicks(uLin1, QStringLiteral("20"));
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), range);
        clickAndType(xSys1, QStringLiteral("5"));
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(xSys1->text(), QStringLiteral("1.25"));
        clickAndType(uLin1, QString());
        clickAndType(rSys1, QStringLiteral("5"));
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(uLin1->text(), QStringLiteral("20"));
        QCOMPARE(rSys1->text(), QStringLiteral("0.35"));
    }

    // A field left with a lone separator holds no number, so no value
    // outside its range: leaving it warns of nothing and does not turn it
    // red, and the press names the field, once. It was warned of as 0
    // outside 7–14, then refused in other words.
    void aFieldLeftWithNoNumberIsToldOnceByThePress()
    {
        Calc p;
        QVERIFY(p.ok());
        p.conf()->ranges = true;
        p.conf()->openXls = false;
        p.acLine();
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        QLineEdit *xSys1 = p.field("xSys1TextBox");
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        QTest::mouseClick(uLin1, Qt::LeftButton);
        uLin1->selectAll();
        QTest::keyClicks(uLin1, QStringLiteral(","));
        QTest::mouseClick(xSys1, Qt::LeftButton);
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(uLin1->text(), QStringLiteral(","));
        QVERIFY(uLin1->styleSheet() != QStringLiteral("color: rgb(255, 0, 0);"));

        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), RefusalWords::noNumber("Uлин1,кВ"));
        p.start();
        QCoreApplication::processEvents();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(p.w->focusWidget(), uLin1);
    }

    // Every field is judged against its own range: with a distinct range
    // per field, a value inside another field's range is refused, once,
    // naming the field and its range.
    void eachFieldAgainstItsOwnRange_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value"); // inside another field's range
        QTest::newRow("Хсис1") << kDirect << "xSys1TextBox" << "Хсис1,Ом" << "8";
        QTest::newRow("Хсис2") << kDirect << "xSys2TextBox" << "Хсис2,Ом" << "7";
        QTest::newRow("Uлин1") << kDirect << "uLin1TextBox" << "Uлин1,кВ" << "12";
        QTest::newRow("Uлин2") << kDirect << "uLin2TextBox" << "Uлин2,кВ" << "11";
        QTest::newRow("Хреак1") << kDirect << "xReak1TextBox" << "Хреак1,Ом" << "14";
        QTest::newRow("Хреак2") << kDirect << "xReak2TextBox" << "Хреак2,Ом" << "13";
        QTest::newRow("Rсис1") << kAlternating << "rSys1TextBox" << "Rсис1,Ом" << "7";
    }
    void eachFieldAgainstItsOwnRange()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, value);
        Calc p;
        QVERIFY(p.ok());
        p.conf()->ranges = true;
        p.conf()->openXls = false;
        // Range [id, id + 0.5] for the fields' keys: no two alike.
        const QStringList keys = {"xSys1", "xSys2", "rSys1", "uLin1", "uLin2", "xReak1", "xReak2"};
        TestDb::run(QStringLiteral("UPDATE RANGES SET minZnach = id, maxZnach = id + 0.5 WHERE sname = ANY($1::text[])"),
                    {QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}')});
        p.conf()->loadRanges();
        p.chooseLine(kEastNorth);
        p.ice({10, 8});
        p.pick("typeschemeComboBox", type);
        p.pick("schemeComboBox", type == kDirect ? QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС")
                                                 : QStringLiteral("3-х фазное КЗ"));
        // Every open field inside its own range, then the one under test not.
        for (const QString &key : keys) {
            QLineEdit *f = p.field(qPrintable(key + QStringLiteral("TextBox")));
            if (f->isEnabled())
                f->setText(TestDb::scalar(QStringLiteral("SELECT minZnach FROM RANGES WHERE sname = $1"), {key}));
        }
        QVERIFY(p.field(qPrintable(field))->isEnabled());
        p.field(qPrintable(field))->setText(value);
        const QString own = TestDb::scalar(QStringLiteral("SELECT minZnach || ' до ' || maxZnach FROM RANGES WHERE sname = $1"),
                                           {field.chopped(7)});
        p.w->SetControl(1);
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       QStringLiteral("Поле \"%1\": Число не входит в диапазон допустимых значений: от %2").arg(label, own));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(p.w->focusWidget(), p.field(qPrintable(field)));
    }

    // Inputs the engine refuses: told before anything runs, no result
    // window, no report.
    void engineRefuses()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.w->raschet.Trans1.id = 3;
        p.w->newTask->listSubline[1].p_count = 0;
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Участок 2: число проводов в фазе должно быть больше нуля"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(!p.result()->isVisible());
        QVERIFY(p.ui.urls.isEmpty());
    }

    // A save archives the calculation once the writer has returned.
    void saveArchivesTheCalculation()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = true;
        p.w->raschet.Trans1.id = 3;
        p.start();
        CResultForm *f = p.result();
        auto archived = [] {
            return TestDb::scalar(QStringLiteral("SELECT culc_rezalt FROM TASK ORDER BY task_id DESC LIMIT 1"));
        };
        auto rows = [] { return TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")).toInt(); };
        const int before = rows();

        // Cancelled: a row with "notsave" and no workbook.
        p.ui.answerFile(QString());
        button(f, 5)->click();
        QCOMPARE(p.w->reportAction, QStringLiteral("save"));
        QCOMPARE(rows(), before + 1);
        QCOMPARE(archived(), QStringLiteral("notsave"));
        const CRecordingUi::Call dialog = p.ui.calls.last();
        QCOMPARE(dialog.kind, QStringLiteral("save"));
        QCOMPARE(dialog.title, QStringLiteral("Сохранить расчеты"));
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QDir::currentPath())
                                    + QStringLiteral("/output/\\d{4}_\\d\\d_\\d\\d \\d\\d_\\d\\d_\\d\\d\\.xlsx\\|\\*\\.xlsx$"))
                     .match(dialog.text)
                     .hasMatch(),
                 qPrintable(dialog.text));
        QVERIFY(QDir(QStringLiteral("output")).entryList(QDir::Files).isEmpty());

        // Accepted: the workbook, then its path in the row.
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("расчет.xlsx"));
        p.ui.answerFile(path);
        button(f, 5)->click();
        QCOMPARE(archived(), path);
        QVERIFY(ReportBook(path).loaded());

        // A writer that fails: the box, a "notsave" row, nothing opened.
        CResultForm::setReportWriter(QStringLiteral("AC"), writeFails);
        p.ui.answerFile(QDir::current().absoluteFilePath(QStringLiteral("второй.xlsx")));
        p.ui.setLenient(QMessageBox::Ok);
        button(f, 5)->click();
        button(f, 1)->click();
        CResultForm::setReportWriter(QStringLiteral("AC"), {});
        QCOMPARE(archived(), QStringLiteral("notsave"));
        QCOMPARE(rows(), before + 3);
        QCOMPARE(p.ui.boxes().size(), 2);
        QCOMPARE(p.ui.boxes()[0].title, QStringLiteral("Ошибка файла"));
        QVERIFY(p.ui.urls.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("второй.xlsx")));
    }

    // A role that may change calculations but not create them saves the
    // workbook as everyone does, and the archive keeps nothing of it: the
    // user is told so once, naming the right, or would take the calculation
    // for archived. No comment is asked for a row that is not written.
    void saveWithoutTheRightToCreate_data()
    {
        QTest::addColumn<QString>("answer"); // the save dialog's file; empty: cancelled
        QTest::addColumn<bool>("writerFails");
        QTest::newRow("saved") << QStringLiteral("расчет.xlsx") << false;
        QTest::newRow("cancelled") << QString() << false;
        QTest::newRow("not written") << QStringLiteral("второй.xlsx") << true;
    }
    void saveWithoutTheRightToCreate()
    {
        QFETCH(QString, answer);
        QFETCH(bool, writerFails);
        Calc p;
        QVERIFY(p.ok());
        User = NetworkProgram::calcRights(0, 1, 1);
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = false;
        p.w->raschet.Trans1.id = 3;
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        const QMap<QString, QStringList> before = TestDb::snapshot();

        const QString path = answer.isEmpty() ? QString() : QDir::current().absoluteFilePath(answer);
        if (writerFails)
            CResultForm::setReportWriter(QStringLiteral("AC"), writeFails);
        p.ui.answerFile(path);
        const bool written = !path.isEmpty() && !writerFails;
        if (writerFails) {
            CReportContext context;
            context.path = path;
            p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка файла"), writeFails(context).failureText());
        }
        const QString title = QStringLiteral("Сохранение отчета");
        const QString why = QStringLiteral("у роли пользователя нет права «Создание» в «Параметрах расчетов».");
        const QString text = written ? QStringLiteral("Отчет сохранен в файл %1, но расчет не записан в архив: ").arg(path) + why
                                     : QStringLiteral("Расчет не записан в архив: ") + why;
        p.ui.expectBox(QStringLiteral("information"), title, text);
        button(p.result(), 5)->click();
        CResultForm::setReportWriter(QStringLiteral("AC"), {});
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(TestDb::snapshot(), before);
        QCOMPARE(ReportBook(path).loaded(), written);
        QVERIFY(p.ui.urls.isEmpty());
        const QString said = ManualWords::unquoted(title, text, path,
                                                   {QStringLiteral("10-result.md"), QStringLiteral("18-messages.md")});
        QVERIFY2(said.isEmpty(), qPrintable(said));
    }

    // The chosen line and its substation renamed in the network window:
    // page 1 shows the names the database now holds, and the next report and
    // archive row carry them; what the pages hold for the run stays.
    void renameInTheNetworkWindow()
    {
        Calc p;
        QVERIFY(p.ok());
        User = NetworkProgram::calcRights(); // the network window edits
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = true;
        QComboBox *lineBox = Calc::child<QComboBox>(p.w->newTask, "lineComboBox");
        QComboBox *substationBox = Calc::child<QComboBox>(p.w->newTask, "oneSubstationComboBox");
        QCOMPARE(lineBox->currentText(), kEastNorth);
        QCOMPARE(substationBox->currentText(), QStringLiteral("Восточная"));

        CsubstationLineForm *tree = p.w->substationLineForm;
        QTreeWidget *items = Calc::child<QTreeWidget>(tree, "substationLineTreeWidget");
        const auto rename = [&](const QString &from, QWidget *form, const char *field, const QString &to) {
            tree->show();
            NetworkProgram::clickIn(items, from);
            QTest::mouseClick(Calc::child<QPushButton>(tree, "editButton"), Qt::LeftButton);
            QVERIFY(form->isVisible());
            Calc::child<QLineEdit>(form, field)->setText(to);
            QTest::mouseClick(Calc::child<QPushButton>(form, "pushButton"), Qt::LeftButton);
            QVERIFY(!form->isVisible());
            tree->hide();
        };
        const QString renamed = QStringLiteral("Восточная-Северная 110 кВ (новая)");
        rename(kEastNorth, p.w->addLineForm, "nameTextBox", renamed);
        QCOMPARE(lineBox->currentText(), renamed);
        rename(QStringLiteral("Восточная"), p.w->addSubstationForm, "substationTextBox", QStringLiteral("Восточная-2"));
        QCOMPARE(substationBox->currentText(), QStringLiteral("Восточная-2"));
        QCOMPARE(lineBox->currentText(), renamed);
        // The renames changed no input of the run.
        QCOMPARE(p.segments()->item(0, 8)->text(), QStringLiteral("10"));
        QCOMPARE(p.segments()->item(1, 8)->text(), QStringLiteral("8"));
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));
        QCOMPARE(p.settings()->GetTextBox_Text(QStringLiteral("xSys1TextBox")), QStringLiteral("0.8"));

        p.expectTransformerBoxes(kNoTransformer1);
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("переименованная.xlsx"));
        p.ui.answerFile(path);
        button(p.result(), 5)->click();
        ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(QStringLiteral("A2")), QStringLiteral("ВЛ 110 кВ ") + renamed);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT l.name || '|' || s.name FROM TASK t JOIN LINE l ON l.l_id = t.l_id "
                                               "JOIN SUBSTATION s ON s.sbs_id = l.sbs_id ORDER BY t.task_id DESC LIMIT 1")),
                 renamed + QStringLiteral("|Восточная-2"));
        p.w->archiveTaskForm->show();
        QVERIFY2(ArchiveWindow::text(*p.w, 0, 2).contains(renamed), qPrintable(ArchiveWindow::text(*p.w, 0, 2)));
        KALIMAR_VERIFY_UI(p.ui);
    }

    // Another program deletes the first segment between the choice and the
    // run: the press refuses once and page 1 shows the line as it now is,
    // the typed ice of the other segment kept; the next press runs on it, and
    // the report, the archive row and its repeat are of the one segment.
    void segmentDeletedInAnotherSession()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = true;
        p.w->raschet.Trans1.id = 3;
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|22.4|АС-120/19"));
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = 28")));

        p.pressStopped(QStringLiteral("warning"), QStringLiteral("Внимание"), followedText(kEastNorth));
        QCOMPARE(pageOneRows(p), QStringLiteral("Лесхоз-Северная|22.4|АС-120/19"));
        QCOMPARE(typedIce(p, QStringLiteral("Лесхоз-Северная")), QStringLiteral("8|-2"));
        QCOMPARE(p.settings()->listXud.size(), 1);
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("3-х фазное КЗ"));

        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        QCOMPARE(runInputs(p, 1), QStringLiteral("АС-120/19|22.4|1.52|1"));
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("без участка.xlsx"));
        p.ui.answerFile(path);
        button(p.result(), 5)->click();
        ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(reportBlocks(book), QStringLiteral("Лесхоз-Северная"));
        const QString task = TestDb::scalar(QStringLiteral("SELECT max(task_id) FROM TASK"));
        QCOMPARE(ArchiveRow::segments(TestDb::scalar(QStringLiteral("SELECT l_segment FROM TASK WHERE task_id = $1"),
                                                     {task}))
                     .size(),
                 1);
        p.result()->hide();

        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"),
                       QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                      "Проверьте восстановленные из архива параметры расчета."));
        p.w->archiveTaskForm->RepeatTask(task);
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(pageOneRows(p), QStringLiteral("Лесхоз-Северная|22.4|АС-120/19"));
        QCOMPARE(typedIce(p, QStringLiteral("Лесхоз-Северная")), QStringLiteral("8|-2"));
    }

    // The whole line deleted by another program: the pages are cleared and
    // the press says why, once; nothing runs.
    void lineDeletedInAnotherSession()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id = 5; DELETE FROM LINE WHERE l_id = 5")));
        p.pressStopped(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Линия «%1» удалена из базы данных: выберите линию заново. Расчет не выполнен.")
                           .arg(kEastNorth));
        QVERIFY(p.w->newTask->listSubline.isEmpty());
        QCOMPARE(p.w->newTask->chosenLineId, 0);
        QCOMPARE(p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
        // The emptied pages show no rows.
        QCOMPARE(WorkPages::tableRows(p.w.get()), QStringLiteral("1: 0, 3: 0"));
        QVERIFY(p.settings()->listXud.isEmpty());
    }

    // Another program puts the line's segments on ground-wire cables: the
    // alternating-current scheme no longer applies. The press follows the
    // line, empties the scheme page (which now offers the cables' type) and
    // says so once; nothing runs.
    void wiresOfAnotherClassDropTheScheme()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 5 WHERE l_id = 5")));
        p.pressStopped(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       QStringLiteral("Линия «%1» изменена в базе данных: страницы показывают её такой, какая она "
                                      "теперь.\nПровода линии «%1» теперь другого класса: схема плавки сброшена, "
                                      "выберите её заново.\nРасчет не выполнен.")
                           .arg(kEastNorth));
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|С-50;Лесхоз-Северная|22.4|С-50"));
        QCOMPARE(typedIce(p, QStringLiteral("Лесхоз-Северная")), QStringLiteral("8|-2"));
        QCOMPARE(p.scheme()->GetComboBoxText(QStringLiteral("schemeComboBox")), QString());
        QCOMPARE(CatalogueUser::entries(Calc::child<QComboBox>(p.scheme(), "typeschemeComboBox")),
                 QStringList{QStringLiteral("Трос")});
        QCOMPARE(p.w->lineWireClass, QStringLiteral("4"));
    }

    // The line cannot be compared with the database: nothing runs on a copy
    // that may be stale, and the lost connection is told once, by its handler.
    void unreadLineRunsNothing()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.ui.reset();
        p.ui.setLenient(QMessageBox::Ok);
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        QVERIFY(TestDb::endSession());
        p.start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        const QList<CRecordingUi::Call> boxes = p.ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, QStringLiteral("critical"));
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Нет соединения с базой данных: ")), qPrintable(boxes[0].text));
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|22.4|АС-120/19"));
    }

    // The impedance table of a cable of the chosen line changed by another
    // program: the press follows it (page 3's row takes the new table) and
    // says so once; the next press goes on to the run's own checks.
    void cableTableChangedInAnotherSession()
    {
        Calc p;
        QVERIFY(p.ok());
        p.chooseLine(kCableLine);
        const QString table = QStringLiteral("1;2;3;4;5;6;7;8;9;10");
        QVERIFY(p.db.exec(QStringLiteral("UPDATE TROSWIRE SET R = '%1' WHERE t_w_id = 5").arg(table)));
        QVERIFY(p.settings()->listXud.value(1).R != table);
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                       QStringLiteral("Трос «С-50» линии «%1» изменен в базе данных: страницы показывают его таким, "
                                      "какой он теперь. Расчет не выполнен. Проверьте данные и нажмите «Рассчитать» "
                                      "снова.")
                           .arg(kCableLine));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(p.settings()->listXud.value(1).R, table);
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Ошибка в заполнении полей:\nТип схемы \nСхема"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
    }

    // Each page keeps the line as it read it. A line taken over is read by
    // page 3 (when page 1's box takes it) and then by page 1; an edit of
    // page 1 (typed ice) rebuilds page 1 and then page 3. Another program's
    // change landing between the two reads leaves one page with the line
    // as it was. So does one landing within the first page's rebuild, once
    // it has read its rows: what it holds to compare is as old as its rows.
    // The press finds it all the same, refuses once and brings both pages
    // up to date; the next press goes on to the run's own checks.
    void changeBetweenThePagesReadsIsFoundAtThePress_data()
    {
        QTest::addColumn<bool>("takenOver");
        QTest::addColumn<bool>("amidFirst"); // within the first page's rebuild, after its rows
        QTest::newRow("line taken over: page 3, then page 1") << true << false;
        QTest::newRow("ice typed: page 1, then page 3") << false << false;
        QTest::newRow("line taken over: page 3 has read its rows") << true << true;
        QTest::newRow("ice typed: page 1 has read its rows") << false << true;
    }

    void changeBetweenThePagesReadsIsFoundAtThePress()
    {
        QFETCH(bool, takenOver);
        QFETCH(bool, amidFirst);
        Calc p;
        QVERIFY(p.ok());
        if (!takenOver)
            p.chooseLine(kEastNorth);
        bool changed = false;
        const auto change = [&p, &changed] {
            if (!changed)
                changed = p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET length = 12 WHERE l_s_id = 28"));
        };
        // Connected after the page's own slot, the box's signal comes once
        // page 3 has read; page 3 empties its table before it reads. A page
        // sizes its table for the rows it has read.
        const QMetaObject::Connection between =
            amidFirst ? QObject::connect((takenOver ? p.table() : p.segments())->model(),
                                         &QAbstractItemModel::rowsInserted, change)
            : takenOver ? QObject::connect(Calc::child<QComboBox>(p.w->newTask, "lineComboBox"),
                                           QOverload<int>::of(&QComboBox::currentIndexChanged), change)
                        : QObject::connect(p.table()->model(), &QAbstractItemModel::rowsRemoved, change);
        if (takenOver)
            p.chooseLine(kEastNorth);
        else
            p.segments()->item(0, 8)->setText(QStringLiteral("10"));
        QObject::disconnect(between);
        QVERIFY(changed);
        const QString was = QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|22.4|АС-120/19");
        const QString is = QStringLiteral("Восточная-Лесхоз|12|АС-120/27;Лесхоз-Северная|22.4|АС-120/19");
        QCOMPARE(pageOneRows(p), takenOver ? is : was);
        QCOMPARE(pageThreeRows(p), takenOver ? was : is);

        p.pressStopped(QStringLiteral("warning"), QStringLiteral("Внимание"), followedText(kEastNorth));
        QCOMPARE(pageOneRows(p), is);
        QCOMPARE(pageThreeRows(p), is);
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                       QStringLiteral("Ошибка в заполнении полей:\nТип схемы \nСхема"));
        p.start();
        KALIMAR_VERIFY_UI(p.ui);
    }

    // Changes of the chosen line that no window of this program heard of
    // (another user's): the press refuses once, naming the line as the
    // pages now show it, and the pages hold what the database holds; the
    // next press is not stopped by the line again.
    void changesNoWindowHeardOfStopThePress_data()
    {
        QTest::addColumn<QString>("before"); // the database before the line is chosen
        QTest::addColumn<QString>("line");   // the 110 kV line with its scheme, or the cables' without
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("shown"); // line box | wire class | page 3's rows

        // A user ground-wire cable of its own impedance table.
        const QString userCable = QStringLiteral(
            "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
            "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'ТК-50 своя', 14, 0, 50, 0, 389, 0.92, 3.2, 1, 0, "
            "250); INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, '20;40;60;80;100;120;140;160;180;200', "
            "'0.66;0.77;0.89;1.03;1.21;1.3;1.19;1.12;1.07;1.04', '3.2;3.35;3.5;3.7;3.9;4;3.75;3.6;3.52;3.4');");
        const QString renamed = QStringLiteral("Восточная-Северная 110 кВ (новая)");
        const QString rename = QStringLiteral("UPDATE LINE SET name = '%1' WHERE l_id = 5;").arg(renamed);
        // The sentences name what changed, then the scheme the wires' new
        // class dropped.
        const auto dropped = [](const QString &changed, const QString &line) {
            return changed
                   + QStringLiteral("\nПровода линии «%1» теперь другого класса: схема плавки сброшена, выберите её "
                                    "заново.\nРасчет не выполнен.")
                         .arg(line);
        };
        const auto notRun = [](const QString &changed) {
            return changed + QStringLiteral(" Расчет не выполнен. Проверьте данные и нажмите «Рассчитать» снова.");
        };
        const QString ofLine = QStringLiteral(" линии «%1»").arg(kEastNorth);
        const QString nowHim = QStringLiteral(" изменен в базе данных: страницы показывают его таким, какой он теперь.");
        const QString nowHer = QStringLiteral(" изменена в базе данных: страницы показывают её такой, какая она теперь.");
        const QString markMoved = QStringLiteral("Марка провода «АС»") + ofLine
                                  + QStringLiteral(" отнесена в базе данных к другому классу проводов: страницы "
                                                   "показывают её такой, какая она теперь.");
        const QString phaseRows = QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|22.4|АС-120/19");

        QTest::newRow("line renamed") << QString() << kEastNorth << rename << followedText(renamed)
                                      << renamed + QStringLiteral("|2|") + phaseRows;
        QTest::newRow("line renamed, its wires made cables")
            << userCable << kEastNorth << rename + QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_id = 5")
            << dropped(QStringLiteral("Линия «%1»").arg(renamed) + nowHer, renamed)
            << renamed + QStringLiteral("|4|Восточная-Лесхоз|15.7|ТК-50 своя:3.2;Лесхоз-Северная|22.4|ТК-50 своя:3.2");
        // The wires' mark moved to the ground-wire cables' class: the
        // wire types themselves are as they were (with impedance tables of
        // their own, so that no page asks for one).
        QTest::newRow("mark of the wires moved to the cables")
            << QStringLiteral("INSERT INTO TROSWIRE (t_w_id, I, X, R, R1, R2) SELECT t_w_id, '20;40', '0.5;0.6', "
                              "'2.5;2.6', 0, 0 FROM TYPEWIRES WHERE mk_w_id = 5")
            << kEastNorth << QStringLiteral("UPDATE MARKWIRES SET c_w_id = 4 WHERE mk_w_id = 5")
            << dropped(markMoved, kEastNorth)
            << kEastNorth
                   + QStringLiteral("|4|Восточная-Лесхоз|15.7|АС-120/27:2.5;Лесхоз-Северная|22.4|АС-120/19:2.5");
        // The same mark under a user wire type of the line: its class is
        // reached through the user type as through a shipped one.
        QTest::newRow("mark of a user type's wires moved to the cables")
            << QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                              "maxTempInLongTime) OVERRIDING SYSTEM VALUE SELECT 1, 'АС-120/19 своя', mk_w_id, SAl, Sst, "
                              "mAl, mst, dpr, r20, b, dst, maxTempInLongTime FROM TYPEWIRES WHERE name = 'АС-120/19'; "
                              "INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, '20;40', '0.5;0.6', '2.5;2.6'); "
                              "UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_id = 5")
            << kEastNorth << QStringLiteral("UPDATE MARKWIRES SET c_w_id = 4 WHERE mk_w_id = 5")
            << dropped(markMoved, kEastNorth)
            << kEastNorth
                   + QStringLiteral("|4|Восточная-Лесхоз|15.7|АС-120/19 своя:2.5;Лесхоз-Северная|22.4|АС-120/19 своя:2.5");
        QTest::newRow("user cable's impedance table")
            << userCable + QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 31") << kCableLine
            << QStringLiteral("UPDATE TROSWIRE_USER SET R = '1.5;2;3;4;5;6;7;8;9;10' WHERE t_w_id = 1")
            << notRun(QStringLiteral("Трос «ТК-50 своя» линии «%1»").arg(kCableLine) + nowHim)
            << kCableLine + QStringLiteral("|4|Восточная-Лесхоз Трос|15.7|С-35:2.25;Лесхоз-Северная Трос|22.4|ТК-50 своя:1.5");
        // Rows the line names by id, each named as the pages held it.
        QTest::newRow("voltage class changed")
            << QString() << kEastNorth << QStringLiteral("UPDATE VOLTAGE SET description = 'Сто десять' WHERE vlt_id = 4")
            << notRun(QStringLiteral("Класс напряжения «110»") + ofLine + nowHim)
            << kEastNorth + QStringLiteral("|2|") + phaseRows;
        QTest::newRow("substation renamed")
            << QString() << kEastNorth << QStringLiteral("UPDATE SUBSTATION SET name = 'Восточная-2' WHERE sbs_id = 3")
            << notRun(QStringLiteral("Подстанция «Восточная»") + ofLine + nowHer)
            << kEastNorth + QStringLiteral("|2|") + phaseRows;
        QTest::newRow("mark renamed")
            << QString() << kEastNorth << QStringLiteral("UPDATE MARKWIRES SET description = 'Сталеалюминиевый' "
                                                         "WHERE mk_w_id = 5")
            << notRun(QStringLiteral("Марка провода «АС»") + ofLine + nowHer)
            << kEastNorth + QStringLiteral("|2|") + phaseRows;
        QTest::newRow("wire type and voltage class changed")
            << QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                              "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'А-125', 3, 125, 0, 325, 0, 1.4, "
                              "0.245, 2, NULL, 90); UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_id = 5")
            << kEastNorth
            << QStringLiteral("UPDATE TYPEWIRES_USER SET name = 'А-125 новый', r20 = 0.25 WHERE t_w_id = 1; "
                              "UPDATE VOLTAGE SET description = 'Сто десять' WHERE vlt_id = 4")
            << QStringLiteral("Класс напряжения «110»") + ofLine + nowHim + QLatin1Char('\n')
                   + QStringLiteral("Тип провода «А-125»") + ofLine + nowHim
                   + QStringLiteral("\nРасчет не выполнен. Проверьте данные и нажмите «Рассчитать» снова.")
            << kEastNorth + QStringLiteral("|1|Восточная-Лесхоз|15.7|А-125 новый;Лесхоз-Северная|22.4|А-125 новый");
        // The line named by other rows now: a change of the line, not of
        // the substation or class it named before (those are as they were).
        QTest::newRow("line moved to another substation")
            << QString() << kEastNorth << QStringLiteral("UPDATE LINE SET sbs_id = 2 WHERE l_id = 5")
            << followedText(kEastNorth) << kEastNorth + QStringLiteral("|2|") + phaseRows;
        QTest::newRow("line moved to another voltage class")
            << QString() << kEastNorth << QStringLiteral("UPDATE LINE SET vlt_id = 5 WHERE l_id = 5")
            << followedText(kEastNorth) << kEastNorth + QStringLiteral("|2|") + phaseRows;
        // A segment and the wire type of both changed: each told.
        QTest::newRow("a segment and its wire type changed")
            << QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, "
                              "maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'А-125', 3, 125, 0, 325, 0, 1.4, "
                              "0.245, 2, NULL, 90); UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_id = 5")
            << kEastNorth
            << QStringLiteral("UPDATE LINESEGMENT SET length = 16 WHERE l_s_id = 28; "
                              "UPDATE TYPEWIRES_USER SET name = 'А-125 новый', r20 = 0.25 WHERE t_w_id = 1")
            << QStringLiteral("Линия «%1»").arg(kEastNorth) + nowHer + QLatin1Char('\n')
                   + QStringLiteral("Тип провода «А-125»") + ofLine + nowHim
                   + QStringLiteral("\nРасчет не выполнен. Проверьте данные и нажмите «Рассчитать» снова.")
            << kEastNorth + QStringLiteral("|1|Восточная-Лесхоз|16|А-125 новый;Лесхоз-Северная|22.4|А-125 новый");
    }

    void changesNoWindowHeardOfStopThePress()
    {
        QFETCH(QString, before);
        QFETCH(QString, line);
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QString, shown);

        Calc p;
        QVERIFY(p.ok());
        if (!before.isEmpty()) {
            QString err;
            QVERIFY2(p.db.exec(before, &err), qPrintable(err));
        }
        if (line == kEastNorth) {
            p.acLine();
            p.w->raschet.Trans1.id = 3;
        } else {
            p.chooseLine(line);
        }
        QString err;
        QVERIFY2(p.db.exec(change, &err), qPrintable(err));
        p.pressStopped(QStringLiteral("warning"), QStringLiteral("Внимание"), told);
        const QString shownNow = p.w->newTask->GetComboBoxText(QStringLiteral("lineComboBox")) + QLatin1Char('|')
                                 + p.w->lineWireClass + QLatin1Char('|') + pageThreeRows(p);
        QVERIFY2(shownNow == shown, qPrintable(QStringLiteral("pages: %1\nexpected: %2").arg(shownNow, shown)));

        // Followed once: the next press goes on to the run's own checks.
        p.ui.reset();
        p.ui.setLenient(QMessageBox::Ok);
        p.start();
        for (const CRecordingUi::Call &box : p.ui.boxes())
            QVERIFY2(!box.text.contains(QStringLiteral("в базе данных")), qPrintable(box.text));
    }

    // A cable of the chosen line without its impedance table: page 3's
    // rebuild asks for it and stores it. That write of this program is
    // followed as the cable windows' are, so the press that comes after it
    // is not stopped by the line, and the run takes the stored table.
    void tableAskedForByPageThreeIsFollowed()
    {
        Calc p;
        QVERIFY(p.ok());
        QString err;
        QVERIFY2(p.db.exec(QStringLiteral(
                               "INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, "
                               "dst, maxTempInLongTime) OVERRIDING SYSTEM VALUE VALUES (1, 'ТК-50 своя', 14, 0, 50, 0, "
                               "389, 0.92, 3.2, 1, 0, 250); UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 31"),
                           &err),
                 qPrintable(err));
        int asked = 0;
        p.ui.answerExec([&asked](QDialog *d) {
            ++asked;
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0,85"));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return d->result();
        });
        p.chooseLine(kCableLine);
        QCOMPARE(asked, 1);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TROSWIRE_USER WHERE t_w_id = 1")),
                 QStringLiteral("1"));
        // The user's next click comes through the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(asked, 1);
        p.ui.reset();
        p.ui.setLenient(QMessageBox::Ok);
        p.start();
        for (const CRecordingUi::Call &box : p.ui.boxes())
            QVERIFY2(!box.text.contains(QStringLiteral("в базе данных")), qPrintable(box.text));
        QCOMPARE(asked, 1);
    }

    // An import that adds a segment to the chosen line: page 1 shows it at
    // once, and the run takes it.
    void importAddsASegmentOfTheChosenLine()
    {
        Calc p;
        QVERIFY(p.ok());
        const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
        QString err;
        QVERIFY2(LineExport::writeFile(path, LineExport::Choice{{"1"}, {"3"}, {"5"}, false}, &err), qPrintable(err));
        // The file's segment no longer matches the database's: the merge adds it.
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET length = 30 WHERE l_s_id = 29"));
        p.acLine();
        p.w->raschet.Trans1.id = 3;
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|30|АС-120/19"));

        CImportFromDb *import = p.w->importFromDb;
        import->show();
        p.ui.answerFile(path);
        Calc::child<QPushButton>(import, "pushButton_3")->click();
        auto *tree = Calc::child<QTreeWidget>(import, "substationLineTreeWidget");
        const QList<QTreeWidgetItem *> line = tree->findItems(kEastNorth, Qt::MatchExactly | Qt::MatchRecursive, 0);
        QCOMPARE(line.size(), 1);
        line.first()->setCheckState(0, Qt::Checked);
        p.ui.expectBox(QStringLiteral("information"), QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
        Calc::child<QPushButton>(import, "pushButton")->click();
        import->hide();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|АС-120/27;Лесхоз-Северная|30|АС-120/19;"
                                                "Лесхоз-Северная|22.4|АС-120/19"));
        QCOMPARE(typedIce(p, QStringLiteral("Восточная-Лесхоз")), QStringLiteral("10|-2"));

        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        QCOMPARE(runInputs(p, 3), QStringLiteral("АС-120/27|15.7|1.54|1;АС-120/19|30|1.52|1;АС-120/19|22.4|1.52|1"));
    }

    // Edits of the chosen line in the program's own windows: page 1 follows
    // at once (the typed ice of a segment that stays is kept), and the run,
    // the report, the archive row and its repeat are of the line as the
    // database holds it.
    void editsOfTheChosenLine_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("a2");
        QTest::addColumn<int>("voltage");

        const QString first = QStringLiteral("Восточная-Лесхоз|15.7|А-125");
        const QString second = QStringLiteral("Лесхоз-Северная|22.4|АС-120/19");
        const QString firstRun = QStringLiteral("А-125|15.7|1.4|1");
        const QString secondRun = QStringLiteral("АС-120/19|22.4|1.52|1");
        const QString a2 = QStringLiteral("ВЛ 110 кВ ") + kEastNorth;
        QTest::newRow("voltage class") << "class" << first + ';' + second << firstRun + ';' + secondRun
                                       << QStringLiteral("ВЛ 220 кВ ") + kEastNorth << 5;
        QTest::newRow("segment deleted") << "delete" << second << secondRun << a2 << 4;
        QTest::newRow("segment added") << "add" << first + ';' + second + QStringLiteral(";Северная-Отпайка|5|АС-120/27")
                                       << firstRun + ';' + secondRun + QStringLiteral(";АС-120/27|5|1.54|2") << a2 << 4;
        QTest::newRow("length changed") << "length" << QStringLiteral("Восточная-Лесхоз|12|А-125;") + second
                                        << QStringLiteral("А-125|12|1.4|1;") + secondRun << a2 << 4;
        QTest::newRow("wire count changed") << "count" << first + ';' + second
                                            << firstRun + QStringLiteral(";АС-120/19|22.4|1.52|2") << a2 << 4;
        QTest::newRow("wire changed") << "wire" << first + QStringLiteral(";Лесхоз-Северная|22.4|АС-120/27")
                                      << firstRun + QStringLiteral(";АС-120/27|22.4|1.54|1") << a2 << 4;
        QTest::newRow("wire type changed in the catalogue")
            << "catalogue" << QStringLiteral("Восточная-Лесхоз|15.7|А-150;") + second
            << QStringLiteral("А-150|15.7|1.6|1;") + secondRun << a2 << 4;
    }

    void editsOfTheChosenLine()
    {
        QFETCH(QString, edit);
        QFETCH(QString, rows);
        QFETCH(QString, inputs);
        QFETCH(QString, a2);
        QFETCH(int, voltage);

        Calc p;
        QVERIFY(p.ok());
        User = NetworkProgram::calcRights(); // the network window and the catalogue edit
        userWireUnderTheFirstSegment();
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = true;
        p.w->raschet.Trans1.id = 3;
        QCOMPARE(pageOneRows(p), QStringLiteral("Восточная-Лесхоз|15.7|А-125;Лесхоз-Северная|22.4|АС-120/19"));

        CsubstationLineForm *tree = p.w->substationLineForm;
        QTreeWidget *items = Calc::child<QTreeWidget>(tree, "substationLineTreeWidget");
        const auto open = [&](const QString &item, const char *button) {
            tree->show();
            NetworkProgram::clickIn(items, item);
            QTest::mouseClick(Calc::child<QPushButton>(tree, button), Qt::LeftButton);
        };
        const auto pick = [](QComboBox *box, const QString &text) {
            const int index = box->findText(text);
            QVERIFY2(index >= 0, qPrintable(text));
            box->setCurrentIndex(index);
        };
        QWidget *segmentForm = p.w->addSublineForm;
        if (edit == QLatin1String("class")) {
            open(kEastNorth, "editButton");
            pick(Calc::child<QComboBox>(p.w->addLineForm, "comboBox1"), QStringLiteral("220"));
            QTest::mouseClick(Calc::child<QPushButton>(p.w->addLineForm, "pushButton"), Qt::LeftButton);
            QVERIFY(!p.w->addLineForm->isVisible());
        } else if (edit == QLatin1String("delete")) {
            p.ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"),
                           QStringLiteral("Вы действительно хотите удалить запись?\nУчасток: Восточная-Лесхоз"),
                           QMessageBox::Yes);
            open(QStringLiteral("Восточная-Лесхоз"), "deleteButton");
        } else if (edit != QLatin1String("catalogue")) {
            if (edit == QLatin1String("add")) {
                open(kEastNorth, "addSubButton");
                Calc::child<QLineEdit>(segmentForm, "nameTextBox")->setText(QStringLiteral("Северная-Отпайка"));
                Calc::child<QLineEdit>(segmentForm, "lengthTextBox")->setText(QStringLiteral("5"));
                Calc::child<QLineEdit>(segmentForm, "numberWiresTextBox")->setText(QStringLiteral("2"));
                pick(Calc::child<QComboBox>(segmentForm, "typeWiresComboBox"), QStringLiteral("АС-120/27"));
            } else if (edit == QLatin1String("length")) {
                open(QStringLiteral("Восточная-Лесхоз"), "editButton");
                Calc::child<QLineEdit>(segmentForm, "lengthTextBox")->setText(QStringLiteral("12"));
            } else if (edit == QLatin1String("count")) {
                open(QStringLiteral("Лесхоз-Северная"), "editButton");
                Calc::child<QLineEdit>(segmentForm, "numberWiresTextBox")->setText(QStringLiteral("2"));
            } else {
                open(QStringLiteral("Лесхоз-Северная"), "editButton");
                pick(Calc::child<QComboBox>(segmentForm, "typeWiresComboBox"), QStringLiteral("АС-120/27"));
            }
            QVERIFY(segmentForm->isVisible());
            QTest::mouseClick(Calc::child<QPushButton>(segmentForm, "pushButton"), Qt::LeftButton);
            QVERIFY(!segmentForm->isVisible());
        } else {
            CtypeWireForm *list = p.w->typeWireForm;
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
            QTableWidget *t = CatalogueUser::tableOf(list);
            const int row = CatalogueUser::columnTexts(t, 1).indexOf(QStringLiteral("А-125"));
            QVERIFY(row >= 0);
            t->scrollToItem(t->item(row, 1));
            CatalogueUser::clickText(t, row);
            CatalogueUser::press(list, "editButton");
            CaddTypeWireForm *editor = list->addTypeWireForm;
            QVERIFY(editor->isVisible());
            CatalogueUser::field(editor, QStringLiteral("SAl"))->setText(QStringLiteral("150"));
            CatalogueUser::field(editor, QStringLiteral("dpr"))->setText(QStringLiteral("1.6"));
            CatalogueUser::press(editor, "pushButton");
            QVERIFY(!editor->isVisible());
            list->hide();
        }
        tree->hide();
        KALIMAR_VERIFY_UI(p.ui);

        // Page 1 follows at once; the ice typed for the segment that stays too.
        QCOMPARE(pageOneRows(p), rows);
        QCOMPARE(typedIce(p, QStringLiteral("Лесхоз-Северная")), QStringLiteral("8|-2"));
        const int n = rows.count(QLatin1Char(';')) + 1;
        QCOMPARE(p.settings()->listXud.size(), n);

        p.start();
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(lines(p.result()).last(), kEnd);
        QCOMPARE(runInputs(p, n), inputs);
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("после правки.xlsx"));
        p.ui.answerFile(path);
        button(p.result(), 5)->click();
        ReportBook book(path);
        QVERIFY2(book.loaded(), qPrintable(book.error()));
        QCOMPARE(book.text(QStringLiteral("A2")), a2);
        QStringList names;
        for (const QString &row : rows.split(QLatin1Char(';')))
            names << row.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(reportBlocks(book), names.join(QLatin1Char(';')));
        const QString task = TestDb::scalar(QStringLiteral("SELECT max(task_id) FROM TASK"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT vlt_id FROM TASK WHERE task_id = $1"), {task}).toInt(), voltage);
        QCOMPARE(ArchiveRow::segments(TestDb::scalar(QStringLiteral("SELECT l_segment FROM TASK WHERE task_id = $1"),
                                                     {task}))
                     .size(),
                 n);
        p.result()->hide();

        // The row just saved repeats: the same rows, the typed ice back.
        p.ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание!"),
                       QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                      "Проверьте восстановленные из архива параметры расчета."));
        p.w->archiveTaskForm->RepeatTask(task);
        KALIMAR_VERIFY_UI(p.ui);
        QCOMPARE(pageOneRows(p), rows);
        QCOMPARE(typedIce(p, QStringLiteral("Лесхоз-Северная")), QStringLiteral("8|-2"));
        QCOMPARE(p.w->raschet.lineVoltageId, voltage);
    }

    // With the server out of reach the workbook is saved all the same; its
    // archive row is not, and the user reads why once, with no comment
    // asked for a row that cannot be written.
    void saveWithTheServerUnreachableTellsOnce()
    {
        Calc p;
        QVERIFY(p.ok());
        p.acLine();
        p.conf()->openXls = false;
        p.conf()->createComment = false;
        p.w->raschet.Trans1.id = 3;
        p.start();
        p.ui.reset();
        QVERIFY(TestDb::allowConnections(p.db.name(), false));
        QVERIFY(TestDb::endSession());
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("расчет.xlsx"));
        p.ui.answerFile(path);
        p.ui.setLenient(QMessageBox::Ok);
        button(p.result(), 5)->click();
        const QList<CRecordingUi::Call> boxes = p.ui.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes[0].title, QStringLiteral("Ошибка"));
        const QString lost = QStringLiteral("Нет соединения с базой данных: ");
        QVERIFY2(boxes[0].text.startsWith(lost) && boxes[0].text.size() > lost.size(), qPrintable(boxes[0].text));
        for (const CRecordingUi::Call &call : p.ui.calls)
            QVERIFY2(call.kind != QLatin1String("exec"), qPrintable(call.title));
        QVERIFY(ReportBook(path).loaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(TestDb::allowConnections(p.db.name(), true));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestCalculationStart)
#include "test_calculationstart.moc"
