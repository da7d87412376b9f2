#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "tests/support/networkprogram.h"
#include "tests/support/newlogs.h"
#include "tests/support/recordingui.h"
#include "tests/support/refusalwords.h"
#include "tests/support/workpages.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/cxydform.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kEastWest = QStringLiteral("Восточная-Западная 220 кВ");
const QString kFillError = QStringLiteral("Ошибка в заполнении полей");
// The reactance window's own spelling: "Рас", a Latin "c", "читать".
const QString kSolve = QStringLiteral("Рас") + QLatin1Char('c') + QStringLiteral("читать");
const QString kXydLog = QStringLiteral("Kalimar.xydForm");

// Pages 2 and 3 with the two calculators they open.
struct Calculators : WorkPages
{
    CCalcParamSys *feeding() const { return w->calcParamSys; }
    CxydForm *reactance() const { return w->xydForm; }
    QPushButton *pageButton(const char *name) const { return child<QPushButton>(settings(), name); }
    QLineEdit *feedingField(const char *name) const { return child<QLineEdit>(feeding(), name); }
    QComboBox *feedingBox(const char *name) const { return child<QComboBox>(feeding(), name); }
    QLineEdit *xydField(const char *name) const { return child<QLineEdit>(reactance(), name); }
    QPushButton *xydButton(const char *name) const { return child<QPushButton>(reactance(), name); }

    // A transformer of the catalogue; its id.
    static int transformer(const QString &name, double usn, double ussn, double unn, double ukzSn, double ukzNn,
                           double pkz)
    {
        return TestDb::scalar(QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, unn, usnn, "
                                             "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES ($1, 40, 115, 110, $2, $3, "
                                             "$4, 10, 10.5, $5, $6, $7, 30, 0.6) RETURNING id"),
                              {name, QString::number(usn), QString::number(ussn), QString::number(unn),
                               QString::number(ukzSn), QString::number(ukzNn), QString::number(pkz)})
            .toInt();
    }
    // The two-winding transformer several cases feed from: 40 MVA, 170 kW,
    // uk 10.5 %, its low winding 10.5 kV.
    static int twoWinding()
    {
        return transformer(QStringLiteral("ТРДН-40000/110 проба"), 0, 0, 10.5, 0, 0, 170);
    }

    // The line with an alternating- or direct-current scheme chosen.
    void prepare(const QString &type, const QString &scheme)
    {
        chooseLine(kEastWest);
        pick("typeschemeComboBox", type);
        pick("schemeComboBox", scheme);
    }

    // Substation 1's calculator opened from the page with these values.
    void openFeeding(const QString &x, const QString &r, const QString &u)
    {
        field("xSys1TextBox")->setText(x);
        field("rSys1TextBox")->setText(r);
        field("uLin1TextBox")->setText(u);
        pageButton("CalcTransButton1")->click();
    }

    // An alternating-current scheme, substation 1's calculator opened with
    // these values, the 110 kV class and the two-winding transformer
    // chosen; the transformer's id.
    int feedFromTwoWinding(const QString &x, const QString &r, const QString &u)
    {
        const int id = twoWinding();
        prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        openFeeding(x, r, u);
        chooseTransformer(QStringLiteral("110"), id);
        return id;
    }

    void chooseTransformer(const QString &voltage, int id)
    {
        QComboBox *classes = feedingBox("Uclass_comboBox");
        classes->setCurrentIndex(classes->findText(voltage));
        QComboBox *trans = feedingBox("Trans_comboBox");
        trans->setCurrentIndex(trans->findData(id));
    }

    QString pageFields(const char *r, const char *x, const char *u, const char *xs, const char *rs) const
    {
        return QStringList({field(r)->text(), field(x)->text(), field(u)->text(), field(xs)->text(),
                            field(rs)->text()})
            .join(QLatin1Char('|'));
    }

    // The reactance window opened from a row's "Рассчитать".
    void openReactance(int row)
    {
        qobject_cast<QPushButton *>(table()->cellWidget(row, 5))->click();
    }
    // The distances A-B, B-C and C-A as the window shows them.
    QStringList distancesShown() const
    {
        return {xydField("aTextBox")->text(), xydField("bTextBox")->text(), xydField("cTextBox")->text()};
    }
    void distances(const QString &a, const QString &b, const QString &c, const QString &depth = QStringLiteral("1000"))
    {
        xydField("aTextBox")->setText(a);
        xydField("bTextBox")->setText(b);
        xydField("cTextBox")->setText(c);
        xydField("dPrTextBox")->setText(depth);
    }
    QString tower() const
    {
        return QStringLiteral("%1|%2|%3").arg(w->raschet.Opora.ab).arg(w->raschet.Opora.bc).arg(w->raschet.Opora.ca);
    }
    // The distances held, every digit.
    QString wholeTower() const
    {
        const tTYPE_Opory &t = w->raschet.Opora;
        return QStringList({Text::exact(t.ab), Text::exact(t.bc), Text::exact(t.ca)}).join(QLatin1Char('|'));
    }

    // This logger's rows ("level|message") since the last call.
    QStringList newLogs(const QString &logger) { return logs.next(logger); }
    NewLogs logs;
};

} // namespace

// The two calculators of page 3 on the built database, opened from the page:
// the feeding-system parameters and the specific reactance X_уд.
class TestCalculators : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    // ---- feeding-system parameters

    void feedingSystemFormulas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("usn");
        QTest::addColumn<double>("ussn");
        QTest::addColumn<double>("unn");
        QTest::addColumn<double>("ukzSn");
        QTest::addColumn<double>("ukzNn");
        QTest::addColumn<double>("pkz");
        QTest::addColumn<QString>("melting");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("kv");
        // 40 MVA, uk 10.5 %, system 115 kV with X 5 and R 1 Ohm. Two windings:
        // k = (10.5/115)², z = 10.5²/40 = 2.75625; R = k + 0.17/40·z,
        // X = 5k + 0.105·z.
        QTest::newRow("two windings") << QStringLiteral("ТРДН-40000/110 проба") << 0.0 << 0.0 << 10.5 << 0.0 << 0.0
                                      << 170.0 << QStringLiteral("10.5") << QStringLiteral("0.0200505")
                                      << QStringLiteral("0.331089") << QStringLiteral("10.5");
        // "О" in the name: three single-phase units, S = 120 MVA.
        QTest::newRow("single-phase group") << QStringLiteral("ОРДН-40000/110 проба") << 0.0 << 0.0 << 10.5 << 0.0
                                            << 0.0 << 170.0 << QStringLiteral("10,5") << QStringLiteral("0.00963805")
                                            << QStringLiteral("0.138151") << QStringLiteral("10.5");
        // Three windings 115/38.5/11, uk 10.5/17/6 %, 200 kW. At 35 kV (28 to
        // 42) from the medium winding: z = 35²/40 = 30.625, k = (35/115)²,
        // R = k + 0.2/40·z = 0.245753; u1 = (10.5 + 17 − 6)/200 = 0.1075,
        // u2 = (10.5 − 17 + 6)/200 = −0.0025, X = 5k + 0.105·z = 3.67876.
        QTest::newRow("three windings, medium") << QStringLiteral("ТДТН-40000/110 проба") << 38.5 << 35.0 << 11.0
                                                << 17.0 << 6.0 << 200.0 << QStringLiteral("35")
                                                << QStringLiteral("0.245753") << QStringLiteral("3.67876")
                                                << QStringLiteral("35");
        // At 10.5 kV from the low winding: z = 2.75625, R = k + 0.005·z =
        // 0.0221177; u2 = (17 − 10.5 + 6)/200 = 0.0625, X = 5k + 0.17·z = 0.510245.
        QTest::newRow("three windings, low") << QStringLiteral("ТДТН-40000/110 проба") << 38.5 << 35.0 << 11.0
                                             << 17.0 << 6.0 << 200.0 << QStringLiteral("10.5")
                                             << QStringLiteral("0.0221177") << QStringLiteral("0.510245")
                                             << QStringLiteral("10.5");
    }

    void feedingSystemFormulas()
    {
        QFETCH(QString, name);
        QFETCH(double, usn);
        QFETCH(double, ussn);
        QFETCH(double, unn);
        QFETCH(double, ukzSn);
        QFETCH(double, ukzNn);
        QFETCH(double, pkz);
        QFETCH(QString, melting);
        QFETCH(QString, r);
        QFETCH(QString, x);
        QFETCH(QString, kv);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        const int id = Calculators::transformer(name, usn, ussn, unn, ukzSn, ukzNn, pkz);
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.openFeeding(QStringLiteral("0.5"), QStringLiteral("0.25"), QStringLiteral("11"));
        CCalcParamSys *f = p.feeding();
        QVERIFY(f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Параметры системы подстанции 1"));
        QCOMPARE(p.feedingField("Xsys_Edit")->text(), QStringLiteral("0.5"));
        QCOMPARE(p.feedingField("Rsys_Edit")->text(), QStringLiteral("0.25"));
        QCOMPARE(p.feedingField("Upl_Edit")->text(), QStringLiteral("11"));

        p.chooseTransformer(QStringLiteral("110"), id);
        QCOMPARE(p.feedingField("Usys_Edit")->text(), QStringLiteral("110"));
        QCOMPARE(p.w->raschet.Uclass1, 4);
        p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
        p.feedingField("Xsys_Edit")->setText(QStringLiteral("5"));
        p.feedingField("Rsys_Edit")->setText(QStringLiteral("1"));
        p.feedingField("Upl_Edit")->setText(melting);
        p.child<QPushButton>(f, "SaveButton")->click();
        QCOMPARE(p.feedingField("Rras_Edit")->text(), r);
        QCOMPARE(p.feedingField("Xras_Edit")->text(), x);
        QCOMPARE(p.w->raschet.Trans1.id, id);
        QCOMPARE(p.w->raschet.Trans1.name, name);
        QCOMPARE(p.w->raschet.Trans2.id, -1);

        // "Закрыть" hands the results to substation 1 of the page.
        p.child<QPushButton>(f, "CancelButton")->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox"),
                 QStringList({r, x, kv, QStringLiteral("0"), QStringLiteral("0")}).join(QLatin1Char('|')));
        KALIMAR_VERIFY_UI(ui);
    }

    // A value outside its range, typed before, shows red; the calculator's
    // 11 kV within the range (7 to 40 here) turns Uлин1 black at once,
    // without a box: the colour follows every value put into the field.
    void feedingSystemValueTakesTheRangeColour()
    {
        Calculators p;
        QVERIFY(p.ok());
        QVERIFY(p.conf()->ranges);
        CRecordingUi ui;
        TestDb::run(QStringLiteral("UPDATE RANGES SET minZnach = 7, maxZnach = 40 WHERE sname = 'uLin1'"));
        p.conf()->loadRanges();
        const int id = Calculators::twoWinding();
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        QLineEdit *uLin1 = p.field("uLin1TextBox");
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Число не входит в диапазон допустимых значений: от 7 до 40"));
        p.visit("uLin1TextBox", QStringLiteral("50"));
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(uLin1->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));

        p.pageButton("CalcTransButton1")->click();
        p.chooseTransformer(QStringLiteral("110"), id);
        p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
        p.feedingField("Xsys_Edit")->setText(QStringLiteral("5"));
        p.feedingField("Rsys_Edit")->setText(QStringLiteral("1"));
        p.feedingField("Upl_Edit")->setText(QStringLiteral("11"));
        p.child<QPushButton>(p.feeding(), "SaveButton")->click();
        p.child<QPushButton>(p.feeding(), "CancelButton")->click();
        QCOMPARE(uLin1->text(), QStringLiteral("11"));
        QCOMPARE(uLin1->styleSheet(), QString());
        KALIMAR_VERIFY_UI(ui);
    }

    void feedingSystemOffersTheTransformersOfTheClass()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        CCalcParamSys *f = p.feeding();
        QCOMPARE(f->size(), QSize(623, 383));
        QVERIFY(f->isWindow());
        QCOMPARE(f->windowModality(), Qt::ApplicationModal);
        p.openFeeding(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10"));
        QStringList classes;
        for (int i = 0; i < p.feedingBox("Uclass_comboBox")->count(); ++i)
            classes << p.feedingBox("Uclass_comboBox")->itemText(i);
        QCOMPARE(classes, QStringList({"0.4", "6", "10", "35", "110", "150", "220", "330", "500", "750", "1150"}));
        QCOMPARE(p.feedingBox("Uclass_comboBox")->currentIndex(), -1);

        // 110 kV: a high or medium winding of 88 to 132 kV, in catalogue order.
        p.feedingBox("Uclass_comboBox")->setCurrentIndex(4);
        QComboBox *trans = p.feedingBox("Trans_comboBox");
        QStringList offered;
        for (int i = 0; i < trans->count(); ++i)
            offered << trans->itemData(i).toString();
        QCOMPARE(offered, TestDb::column(QStringLiteral("SELECT id FROM transformator WHERE usvn BETWEEN 88 AND 132 "
                                                        "OR ussn BETWEEN 88 AND 132 ORDER BY id")));
        // Texts: the name, four blanks, the windings' voltages.
        const int twoWinding = trans->findText(QStringLiteral("ТДН-10000/110    115/11"));
        QVERIFY(twoWinding >= 0);
        QVERIFY(trans->findText(QStringLiteral("ТДТН-10000/110    115/38.5/11")) >= 0);

        // The choice stays for the next opening of the bus; bus 2 has its own.
        trans->setCurrentIndex(twoWinding);
        p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
        p.child<QPushButton>(f, "SaveButton")->click();
        const int chosen = p.w->raschet.Trans1.id;
        QCOMPARE(trans->itemData(twoWinding).toInt(), chosen);
        f->close();
        p.openFeeding(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10"));
        QCOMPARE(p.feedingBox("Uclass_comboBox")->currentText(), QStringLiteral("110"));
        QCOMPARE(trans->currentData().toInt(), chosen);
        f->hide();
        p.pageButton("CalcTransButton2")->setEnabled(true);
        p.pageButton("CalcTransButton2")->click();
        QCOMPARE(f->windowTitle(), QStringLiteral("Параметры системы подстанции 2"));
        // Bus 2 has no class of its own yet: the last choice is offered and taken.
        QCOMPARE(p.feedingBox("Uclass_comboBox")->currentText(), QStringLiteral("110"));
        QCOMPARE(p.w->raschet.Uclass2, 4);
        QCOMPARE(p.w->raschet.Trans2.id, -1);
        f->hide();

        // "Новый расчет" forgets the choice.
        f->clearAllForm();
        QCOMPARE(p.feedingBox("Uclass_comboBox")->count(), 0);
        QCOMPARE(trans->count(), 0);
        QCOMPARE(f->uclassIndex, -1);
        QCOMPARE(f->transIndex, -1);
        KALIMAR_VERIFY_UI(ui);
    }

    void feedingSystemDirectCurrent()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        const int id = Calculators::twoWinding();
        p.prepare(QStringLiteral("Постоянный ток"), QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        p.field("Rras1TextBox")->setText(QStringLiteral("7"));
        p.openFeeding(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("10.5"));
        QVERIFY(!p.feedingField("Rsys_Edit")->isEnabled());
        QVERIFY(!p.feedingField("Rras_Edit")->isEnabled());
        QCOMPARE(p.feedingField("Rsys_Edit")->text(), QString());
        p.chooseTransformer(QStringLiteral("110"), id);
        p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
        p.child<QPushButton>(p.feeding(), "SaveButton")->click();
        // R computed with Rsys 0, not shown: k + 0.17/40·2.75625 = 0.0117141.
        QCOMPARE(p.feedingField("Rras_Edit")->text(), QString());
        QCOMPARE(p.feedingField("Xras_Edit")->text(), QStringLiteral("0.331089"));
        QCOMPARE(QString::number(p.feeding()->rRas, 'g', 6), QStringLiteral("0.0117141"));
        // Closing the window hands it back as "Закрыть" does; the page's
        // resistances stay.
        const QString rSys = p.field("rSys1TextBox")->text();
        p.feeding()->close();
        QVERIFY(!p.feeding()->isVisible());
        QCOMPARE(p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox"),
                 QStringLiteral("7|0.331089|10.5|0|") + rSys);
        KALIMAR_VERIFY_UI(ui);
    }

    // The page's values have more digits than the window shows: left as
    // shown, each is taken whole (a typed one as typed), and the melting
    // voltage comes back to the page whole.
    void feedingSystemTakesTheValuesLeftAsShown()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.feedFromTwoWinding(QStringLiteral("0.812345678"), QStringLiteral("0.123456789"), QStringLiteral("10.5123456"));
        QCOMPARE(QStringList({p.feedingField("Usys_Edit")->text(), p.feedingField("Xsys_Edit")->text(),
                              p.feedingField("Rsys_Edit")->text(), p.feedingField("Upl_Edit")->text()}),
                 QStringList({"110", "0.812346", "0.123457", "10.5123"}));
        QPushButton *calculate = p.child<QPushButton>(p.feeding(), "SaveButton");
        calculate->click();
        // 40 MVA, 170 kW, uk 10.5 %, 110 kV: k = (10.5123456/110)²,
        // z = 10.5123456²/40; R = 0.123456789·k + 0.17/40·z,
        // X = 0.812345678·k + 0.105·z (of the six digits shown: 0.012869,
        // 0.297504).
        QCOMPARE(p.feeding()->rRas, 0.012869156790383085);
        QCOMPARE(p.feeding()->xRas, 0.2975063617493922);
        QCOMPARE(p.feedingField("Rras_Edit")->text(), QStringLiteral("0.0128692"));
        QCOMPARE(p.feedingField("Xras_Edit")->text(), QStringLiteral("0.297506"));

        // One field typed: that one as typed, the others still whole.
        p.feedingField("Xsys_Edit")->setText(QStringLiteral("0,5"));
        calculate->click();
        QCOMPARE(p.feeding()->rRas, 0.012869156790383085);
        QCOMPARE(p.feeding()->xRas, 0.2946537058323548);
        p.child<QPushButton>(p.feeding(), "CancelButton")->click();
        QCOMPARE(p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox"),
                 QStringLiteral("0.0128692|0.294654|10.5123456|0|0"));
        KALIMAR_VERIFY_UI(ui);
    }

    // Whatever would divide by zero, or is missing, stores nothing.
    void feedingSystemRefusals()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        const int id = Calculators::twoWinding();
        const int noPower = TestDb::scalar(QStringLiteral("INSERT INTO transformator (name, snom, uvn, usvn, usn, ussn, "
                                                          "unn, usnn, ukz_vn, pkz, pxx, ixx) VALUES ('Без мощности', 0, "
                                                          "115, 110, 0, 0, 11, 10, 10.5, 170, 30, 0.6) RETURNING id"))
                                .toInt();
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.openFeeding(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("10.5"));
        const QString before = p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox",
                                            "rSys1TextBox");
        QPushButton *calculate = p.child<QPushButton>(p.feeding(), "SaveButton");

        // No class, no transformer.
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        calculate->click();
        p.feedingBox("Uclass_comboBox")->setCurrentIndex(p.feedingBox("Uclass_comboBox")->findText(QStringLiteral("0.4")));
        QCOMPARE(p.feedingBox("Trans_comboBox")->count(), 0);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        calculate->click();

        p.chooseTransformer(QStringLiteral("110"), id);
        struct Case
        {
            const char *field;
            QString text;
            QString words;
        };
        using namespace RefusalWords;
        for (const Case &c : {Case{"Usys_Edit", QStringLiteral("0"), notAboveZero("Uсис, кВ")},
                              Case{"Usys_Edit", QStringLiteral("-115"), notAboveZero("Uсис, кВ")},
                              Case{"Usys_Edit", QString(), noNumber("Uсис, кВ")},
                              Case{"Upl_Edit", QStringLiteral("abc"), noNumber("Uплавки, кВ")},
                              Case{"Upl_Edit", QStringLiteral("0"), notAboveZero("Uплавки, кВ")},
                              Case{"Xsys_Edit", QString(), noNumber("Xсис, Ом")},
                              Case{"Rsys_Edit", QString(), noNumber("Rсис, Ом")}}) {
            p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
            p.feedingField("Upl_Edit")->setText(QStringLiteral("10.5"));
            p.feedingField("Xsys_Edit")->setText(QStringLiteral("5"));
            p.feedingField("Rsys_Edit")->setText(QStringLiteral("1"));
            p.feedingField(c.field)->setText(c.text);
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), c.words);
            calculate->click();
            QVERIFY2(p.feedingField("Xras_Edit")->text().isEmpty(), c.field);
            QCOMPARE(p.w->raschet.Trans1.id, -1);
            QCOMPARE(p.feeding()->isCalculated, 0);
        }
        // A rated power of 0.
        p.feedingField("Usys_Edit")->setText(QStringLiteral("115"));
        p.feedingField("Rsys_Edit")->setText(QStringLiteral("1"));
        p.feedingBox("Trans_comboBox")->setCurrentIndex(p.feedingBox("Trans_comboBox")->findData(noPower));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        calculate->click();
        QCOMPARE(p.w->raschet.Trans1.id, -1);

        // Closing without a calculation writes nothing into the page.
        p.child<QPushButton>(p.feeding(), "CancelButton")->click();
        QVERIFY(!p.feeding()->isVisible());
        QCOMPARE(p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox"),
                 before);
        KALIMAR_VERIFY_UI(ui);
    }

    // Every typed field of the calculator is read by one rule: a text that
    // is no number or a negative system value is refused with the field's
    // name, the field in focus; nothing is computed, stored or handed to
    // page 3. Xсис «0,8 Ом», «abc» or «1e400» once ran as 0, «-0.8» as
    // typed. A good value is taken as read.
    void feedingSystemReadsEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: computed
        QTest::addColumn<double>("x");      // Xсис, Rсис taken
        QTest::addColumn<double>("r");
        using namespace RefusalWords;
        for (const char *text : {"0,8 Ом", "abc", "1e400", ""})
            QTest::addRow("Xсис «%s»", text) << "Xsys_Edit" << text << noNumber("Xсис, Ом") << 0.0 << 0.0;
        QTest::newRow("Xсис -0.8") << "Xsys_Edit" << "-0.8" << belowZero("Xсис, Ом") << 0.0 << 0.0;
        QTest::newRow("Xсис 0,8") << "Xsys_Edit" << "0,8" << "" << 0.8 << 1.0;
        QTest::newRow("Xсис 0") << "Xsys_Edit" << "0" << "" << 0.0 << 1.0;
        for (const char *text : {"0,1 Ом", "1e400"})
            QTest::addRow("Rсис «%s»", text) << "Rsys_Edit" << text << noNumber("Rсис, Ом") << 0.0 << 0.0;
        QTest::newRow("Rсис -3") << "Rsys_Edit" << "-3" << belowZero("Rсис, Ом") << 0.0 << 0.0;
        QTest::newRow("Rсис 6,5") << "Rsys_Edit" << "6,5" << "" << 5.0 << 6.5;
        QTest::newRow("Uплавки «16 km»") << "Upl_Edit" << "16 km" << noNumber("Uплавки, кВ") << 0.0 << 0.0;
        QTest::newRow("Uсис -3") << "Usys_Edit" << "-3" << notAboveZero("Uсис, кВ") << 0.0 << 0.0;
    }
    void feedingSystemReadsEveryField()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(double, x);
        QFETCH(double, r);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        const int id = p.feedFromTwoWinding(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("10.5"));
        const QString page = p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox");
        QLineEdit *typed = p.feedingField(qPrintable(field));
        typed->setText(text);
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.child<QPushButton>(p.feeding(), "SaveButton")->click();
        KALIMAR_VERIFY_UI(ui);
        if (!words.isEmpty()) {
            QCOMPARE(p.feeding()->focusWidget(), typed);
            QVERIFY(p.feedingField("Xras_Edit")->text().isEmpty());
            QCOMPARE(p.feeding()->isCalculated, 0);
            QCOMPARE(p.w->raschet.Trans1.id, -1);
            p.child<QPushButton>(p.feeding(), "CancelButton")->click();
            QCOMPARE(p.pageFields("Rras1TextBox", "Xras1TextBox", "uLin1TextBox", "xSys1TextBox", "rSys1TextBox"),
                     page);
            return;
        }
        // 40 MVA, 170 kW, uk 10.5 %, 110 kV to 10.5 kV: k = (10.5/110)²,
        // z = 10.5²/40; R = Rсис·k + 0.17/40·z, X = Xсис·k + 0.105·z.
        const double k = (10.5 / 110) * (10.5 / 110);
        const double z = 10.5 * 10.5 / 40;
        QCOMPARE(p.feeding()->xRas, x * k + 0.105 * z);
        QCOMPARE(p.feeding()->rRas, r * k + 0.17 / 40 * z);
        QCOMPARE(p.w->raschet.Trans1.id, id);
        p.child<QPushButton>(p.feeding(), "CancelButton")->click();
        QCOMPARE(p.field("Xras1TextBox")->text(), Text::num(x * k + 0.105 * z));
    }

    // The calculator starts from page 3's open fields, each read by the
    // page's rule: a text that is no number, or a value below zero, is
    // told with the page field's name, the field in focus, and the
    // calculator does not open; a decimal comma reads as a point. Хсис1
    // «16 km» once opened the calculator with 0.
    void feedingSystemStartsFromThePageFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: opened
        QTest::addColumn<QString>("shown"); // the calculator's field of it
        using namespace RefusalWords;
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("Хсис1 «%s»", text) << "xSys1TextBox" << text << noNumber("Хсис1,Ом") << "";
        QTest::newRow("Rсис1 -3") << "rSys1TextBox" << "-3" << belowZero("Rсис1,Ом") << "";
        QTest::newRow("Uлин1 «16 km»") << "uLin1TextBox" << "16 km" << noNumber("Uлин1,кВ") << "";
        QTest::newRow("Хсис1 6,5") << "xSys1TextBox" << "6,5" << "" << "6.5";
        QTest::newRow("Rсис1 6,5") << "rSys1TextBox" << "6,5" << "" << "6.5";
        QTest::newRow("Uлин1 6,5") << "uLin1TextBox" << "6,5" << "" << "6.5";
    }
    void feedingSystemStartsFromThePageFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(QString, shown);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.w->SetControl(3);
        p.w->show();
        QVERIFY(QTest::qWaitForWindowActive(p.w.get()));
        QLineEdit *typed = p.field(qPrintable(field));
        const QMap<QString, const char *> calculatorField{
            {QStringLiteral("xSys1TextBox"), "Xsys_Edit"},
            {QStringLiteral("rSys1TextBox"), "Rsys_Edit"},
            {QStringLiteral("uLin1TextBox"), "Upl_Edit"}};
        for (const QString &name : calculatorField.keys())
            p.field(qPrintable(name))->setText(QStringLiteral("1"));
        typed->setText(text);
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.pageButton("CalcTransButton1")->click();
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(p.feeding()->isVisible(), words.isEmpty());
        if (!words.isEmpty()) {
            QCOMPARE(typed->text(), text);
            QCOMPARE(p.w->focusWidget(), typed);
            return;
        }
        QCOMPARE(p.feedingField(calculatorField.value(field))->text(), shown);
        p.child<QPushButton>(p.feeding(), "CancelButton")->click();
    }

    // ---- specific reactance

    // A distance or the depth typed as no number, or not above zero, is
    // refused with the field's name; nothing is stored and the row keeps
    // its X_уд. A decimal comma reads as a point (it once made the
    // distance 0).
    void reactanceReadsEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // empty: taken
        using namespace RefusalWords;
        const QString depth = QStringLiteral("Эквивалентная глубина возврата тока через землю, м");
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("A-B «%s»", text) << "aTextBox" << text << noNumber("A-B, м");
        QTest::newRow("A-B -3") << "aTextBox" << "-3" << notAboveZero("A-B, м");
        QTest::newRow("A-B 6,5") << "aTextBox" << "6,5" << "";
        for (const char *text : {"16 km", "", "1e400"})
            QTest::addRow("depth «%s»", text) << "dPrTextBox" << text << noNumber(depth);
        QTest::newRow("depth -3") << "dPrTextBox" << "-3" << notAboveZero(depth);
        QTest::newRow("depth 6,5") << "dPrTextBox" << "6,5" << "";
    }
    void reactanceReadsEveryField()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, words);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.w->raschet.Xud = 0.5;
        p.settings()->Set_xud(2);
        p.openReactance(2);
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        p.xydField(qPrintable(field))->setText(text);
        if (!words.isEmpty())
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), words);
        p.xydButton("solvButton")->click();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.reactance()->isVisible());
        if (!words.isEmpty()) {
            QCOMPARE(p.reactance()->focusWidget(), p.xydField(qPrintable(field)));
            QCOMPARE(p.tower(), QStringLiteral("9|5.39|8.6"));
            QCOMPARE(p.xud().at(2), QStringLiteral("0.50000"));
            return;
        }
        QCOMPARE(p.wholeTower(), field == QLatin1String("aTextBox") ? QStringLiteral("6.5|5.39|8.6")
                                                                    : QStringLiteral("9|5.39|8.6"));
        QVERIFY(p.xud().at(2) != QStringLiteral("0.50000"));
    }

    // Distances each a number above zero whose reactance is none (their
    // product overflows a double, so its logarithm is infinite) are refused
    // as any input without a finite result: nothing is stored, the row
    // keeps its X_уд. Once the distances were stored and X_уд became 0.
    void reactanceWithoutAFiniteValueStoresNothing_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("depth");
        QTest::newRow("three-phase, A-B 1e308") << "3-х фазное КЗ" << "1e308" << "1000";
        QTest::newRow("phase-earth, depth 1e308")
            << "Однофазное КЗ (фаза-земля) на фазном напряжении" << "9" << "1e308";
    }
    void reactanceWithoutAFiniteValueStoresNothing()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, a);
        QFETCH(QString, depth);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), scheme);
        p.w->raschet.Xud = 0.5;
        p.settings()->Set_xud(2);
        p.openReactance(2);
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        const QString tower = p.wholeTower();
        p.distances(a, QStringLiteral("5.39"), QStringLiteral("8.6"), depth);
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        p.xydButton("solvButton")->click();
        KALIMAR_VERIFY_UI(ui);
        QVERIFY(p.reactance()->isVisible());
        QCOMPARE(p.wholeTower(), tower);
        QCOMPARE(p.xud().at(2), QStringLiteral("0.50000"));
    }

    void reactanceOfAnAlternatingCurrentScheme()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        CxydForm *f = p.reactance();
        QCOMPARE(f->size(), QSize(262, 367));
        QCOMPARE(f->windowTitle(), QStringLiteral("Расчет ") + QLatin1Char('X') + QStringLiteral("уд"));
        QVERIFY(f->isWindow());
        QCOMPARE(f->windowModality(), Qt::ApplicationModal);
        QCOMPARE(p.child<QLabel>(f, "label_9")->text(), QStringLiteral("A-B, м:"));
        QCOMPARE(p.child<QLabel>(f, "label_11")->text(), QStringLiteral("B-") + QChar(0x0421) + QStringLiteral(", м:"));
        QCOMPARE(p.child<QLabel>(f, "label_15")->text(), QChar(0x0421) + QStringLiteral("-A, м:"));
        QCOMPARE(p.xydField("dPrTextBox")->text(), QStringLiteral("1000"));

        p.conf()->log = true;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.newLogs(kXydLog);
        // Row 2: АС-300/39, 2.4 cm, one wire.
        p.w->raschet.Opora.ab = 7.123;
        p.openReactance(2);
        QVERIFY(f->isVisible());
        QCOMPARE(f->rowIndex, 2);
        QCOMPARE(p.xydButton("solvButton")->text(), kSolve);
        QCOMPARE(p.xydField("aTextBox")->text(), QStringLiteral("7.12"));
        QCOMPARE(p.xydField("zTextBox")->text(), QString::number(p.settings()->listXud.at(2).xud, 'g', 6));
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        const QString shownZ = p.xydField("zTextBox")->text();
        p.xydButton("solvButton")->click();
        // X = 0.144·lg(200·∛(9·5.39·8.6)/2.4) + 0.016.
        QCOMPARE(p.xydField("zTextBox")->text(), QStringLiteral("0.41837"));
        QCOMPARE(p.xud().at(2), QStringLiteral("0.41837"));
        QCOMPARE(p.tower(), QStringLiteral("9|5.39|8.6"));
        QVERIFY(f->isVisible());
        QCOMPARE(p.newLogs(kXydLog),
                 QStringList({"INFO|Расчет Худ: Установлено в компоненте: a, значение: 9",
                              "INFO|Расчет Худ: Установлено в компоненте: b, значение: 5.39",
                              "INFO|Расчет Худ: Установлено в компоненте: c, значение: 8.6",
                              "INFO|Расчет Худ: Установлено в компоненте: dPr, значение: 1000",
                              "INFO|Расчет Худ: Установлено в компоненте: z, значение: " + shownZ,
                              "INFO|Расчет Худ: Класс напряжения: U220", "INFO|Расчет Худ: Имя схемы c3FKz"}));
        p.xydButton("closeButton")->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(p.newLogs(kXydLog), QStringList({"INFO|Закрытие формы расчета Худ"}));

        // Two wires per phase: the bundle's radius √(40·1.2) cm.
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET p_count = 2 WHERE l_s_id = 25"));
        p.settings()->updateChange();
        p.openReactance(2);
        QCOMPARE(p.xydField("aTextBox")->text(), QStringLiteral("9.00"));
        QCOMPARE(p.xydField("dPrTextBox")->text(), QStringLiteral("1000"));
        p.xydButton("solvButton")->click();
        QCOMPARE(p.xydField("zTextBox")->text(), QStringLiteral("0.30873"));
        QCOMPARE(p.xud().at(2), QStringLiteral("0.30873"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The window shows the tower's distances with two decimals. A field left
    // as shown keeps the tower's distance whole: X_уд is the one page 3
    // computes of that tower, and the tower stays the catalogue's row. A
    // typed field is the user's, and so are the distances then.
    void reactanceOfTheDistancesLeftAsShown_data()
    {
        QTest::addColumn<QStringList>("typed"); // A-B, B-C, C-A; empty: left as shown
        QTest::addColumn<QString>("tower");     // the distances held afterwards
        QTest::addColumn<double>("xud");
        QTest::addColumn<bool>("towerRow"); // still the catalogue's row
        // П110-1: 5.65685424949238, 6.1 and 4.51774279923061 m, shown 5.66,
        // 6.10 and 4.52. Row 2: 2.4 cm, one wire, depth 1000 m:
        // X = 0.144·lg(200·∛(ab·bc·ca)/2.4) + 0.016 (0.39788 of the shown ones).
        QTest::newRow("all left as shown") << QStringList({"", "", ""})
                                           << "5.65685424949238|6.1|4.51774279923061" << 0.3978535642425223 << true;
        QTest::newRow("typed as shown") << QStringList({"5.66", "", ""}) << "5.65685424949238|6.1|4.51774279923061"
                                        << 0.3978535642425223 << true;
        QTest::newRow("C-A typed") << QStringList({"", "", "4.5"}) << "5.65685424949238|6.1|4.5"
                                   << 0.39777153279055305 << false;
        QTest::newRow("all typed") << QStringList({"7", "7", "7"}) << "7|7|7" << 0.41429201833119494 << false;
    }
    void reactanceOfTheDistancesLeftAsShown()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, tower);
        QFETCH(double, xud);
        QFETCH(bool, towerRow);
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.pick("OporaComboBox", QStringLiteral("П110-1"));
        QVERIFY(!p.w->raschet.OporaRow.isEmpty());
        QCOMPARE(p.settings()->listXud.at(2).xud, 0.3978535642425223);

        p.openReactance(2);
        const char *names[] = {"aTextBox", "bTextBox", "cTextBox"};
        QCOMPARE(p.distancesShown(), QStringList({"5.66", "6.10", "4.52"}));
        for (int k = 0; k < 3; ++k)
            if (!typed.at(k).isEmpty())
                p.xydField(names[k])->setText(typed.at(k));
        // Pressed twice: the second press takes what the first did.
        for (int press = 0; press < 2; ++press) {
            p.xydButton("solvButton")->click();
            QCOMPARE(p.wholeTower(), tower);
            QCOMPARE(p.settings()->listXud.at(2).xud, xud);
            QCOMPARE(p.w->raschet.OporaRow.isEmpty(), !towerRow);
        }
        QCOMPARE(p.xydField("zTextBox")->text(), QString::number(xud, 'f', 5));

        // Shown again: the distances held, two decimals.
        p.xydButton("closeButton")->click();
        p.openReactance(2);
        QStringList again;
        for (const QString &d : tower.split(QLatin1Char('|')))
            again << QString::number(d.toDouble(), 'f', 2);
        QCOMPARE(p.distancesShown(), again);
        KALIMAR_VERIFY_UI(ui);
    }

    void reactanceUnderOtherSchemes()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        CxydForm *f = p.reactance();

        // No scheme chosen yet: nothing stored.
        p.chooseLine(kEastWest);
        p.w->raschet.NameScheme.clear();
        p.openReactance(0);
        p.distances(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Не выбрана схема плавки"));
        p.xydButton("solvButton")->click();
        QCOMPARE(p.tower(), QStringLiteral("9|5.39|8.6"));
        QVERIFY(f->isVisible());
        f->hide();

        // Direct current: the distances are stored, X_уд is 0.
        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        p.openReactance(1);
        QCOMPARE(p.xydButton("solvButton")->text(), kSolve);
        p.distances(QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("9.5"));
        p.xydButton("solvButton")->click();
        QCOMPARE(p.xydField("zTextBox")->text(), QStringLiteral("0.00000"));
        QCOMPARE(p.xud().at(1), QStringLiteral("0.00000"));
        QCOMPARE(p.tower(), QStringLiteral("10|6|9.5"));
        f->hide();

        // The automatic choice only stores the distances.
        p.pick("schemeComboBox", QStringLiteral("Автоматический выбор схемы плавки"));
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cAuto_DC"));
        p.w->raschet.Xud = 0.25;
        p.settings()->Set_xud(1);
        const QStringList rows = p.xud();
        p.openReactance(1);
        QCOMPARE(p.xydButton("solvButton")->text(), QStringLiteral("Сохранить"));
        QCOMPARE(p.xydField("aTextBox")->text(), QStringLiteral("10.00"));
        p.distances(QStringLiteral("11"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("0"));
        p.xydButton("solvButton")->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(p.tower(), QStringLiteral("11|7|8"));
        QCOMPARE(p.xud(), rows);
        QCOMPARE(p.settings()->listXud.at(1).xud, 0.25);
        KALIMAR_VERIFY_UI(ui);
    }

    // A segment whose wire type no catalogue holds has no diameter: the
    // refusal names the segment and its type, as a run's does, not a field
    // typed wrong.
    void reactanceOfASegmentWithoutItsWireType()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        TestDb::run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1999 WHERE l_s_id = 8"));
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.openReactance(1);
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                     QStringLiteral("X_уд не рассчитан: типа провода участка нет в справочнике.\n"
                                    "Участок 2 «Завод-Песчанка»: тип провода 1999\n"
                                    "Выберите участку тип провода на странице «Выбор параметров линии»."));
        p.xydButton("solvButton")->click();
        QVERIFY(p.reactance()->isVisible());
        QCOMPARE(p.xud().at(1), QStringLiteral("0.00000"));
        p.reactance()->hide();
        // Its neighbour computes as ever.
        p.openReactance(0);
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        p.xydButton("solvButton")->click();
        QVERIFY(p.xud().at(0) != QStringLiteral("0.00000"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A zero, negative or unreadable distance, depth, diameter or wire count
    // gives no reactance: refused before anything is stored.
    void reactanceRefusesWhatHasNoValue()
    {
        Calculators p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        p.prepare(QStringLiteral("Переменный ток"), QStringLiteral("3-х фазное КЗ"));
        p.w->raschet.Xud = 0.5;
        p.settings()->Set_xud(2);
        struct Case
        {
            QString a, b, c, depth, words;
        };
        using namespace RefusalWords;
        const QString depth = QStringLiteral("Эквивалентная глубина возврата тока через землю, м");
        for (const Case &c : {Case{"9", "5.39", "8.6", "0", notAboveZero(depth)},
                              Case{"9", "5.39", "8.6", "9,5 м", noNumber(depth)},
                              Case{"9 м", "5.39", "8.6", "1000", noNumber("A-B, м")},
                              Case{"9", "0", "8.6", "1000", notAboveZero("B-С, м")},
                              Case{"9", "5.39", "-8.6", "1000", notAboveZero("С-A, м")},
                              Case{"9", "5.39", "", "1000", noNumber("С-A, м")},
                              Case{"9", "5.39", "8.6", "-1", notAboveZero(depth)}}) {
            p.openReactance(2);
            p.distances(c.a, c.b, c.c, c.depth);
            ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), c.words);
            p.xydButton("solvButton")->click();
            QVERIFY(p.reactance()->isVisible());
            QCOMPARE(p.tower(), QStringLiteral("9|5.39|8.6"));
            QCOMPARE(p.xud().at(2), QStringLiteral("0.50000"));
            QCOMPARE(p.w->raschet.Xud, 0.5);
        }
        // The row's diameter and wires as the page handed them over.
        p.openReactance(2);
        p.distances(QStringLiteral("9"), QStringLiteral("5.39"), QStringLiteral("8.6"));
        p.w->raschet.dpr = 0;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        p.xydButton("solvButton")->click();
        p.w->raschet.dpr = 2.4;
        p.w->raschet.p_count = 0;
        ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), kFillError);
        p.xydButton("solvButton")->click();
        QCOMPARE(p.xud().at(2), QStringLiteral("0.50000"));
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestCalculators)
#include "test_calculators.moc"
