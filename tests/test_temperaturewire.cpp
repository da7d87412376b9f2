/*
 * Checks the heating and sag study of a power-line wire and the ice-load calculation of a span
 * against numbers worked out beforehand. wire() and settings() give one standard case, a test
 * changes the few values it is about, and run() carries them through CTemperatureWire::Calculate
 * into a Study with legend, graph and table. Other tests skip Calculate: they read what the
 * constructor derived, or set tw and v by hand before asking for stress and sag. The ice-load rows
 * go straight through CCalcWightLoad and do not touch the study.
 */
#include "engine/ccalcwightload.h"
#include "engine/ctemperaturewire.h"
#include "engine/engineconst.h"
#include "tests/support/enginetest.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Expected numbers are worked out by hand or with
// tests/fixtures/temperaturewire_reference.py.
namespace {

// A steel-aluminium wire of 95/16 mm² in a 250 m span, as the curve page
// passes it (wind family by 1 m/s, air family by 2 °C).
QMap<QString, double> wire()
{
    // Mt 4 and dI 50 give four current levels, 10, 60, 110 and 160 A above the permissible
    // current: 646, 696, 746 and 796 A for 636 A. sAl and sSt add up to 111.3 mm², the
    // cross-section by which the sag tests divide the load.
    return {{"dPr", 1.35}, {"sAl", 95.4},  {"sSt", 15.9}, {"mAl", 261.0}, {"mSt", 124.0}, {"r20", 0.3046},
            {"b", 0.00403}, {"Lpr", 250.0}, {"Tv", -5.0}, {"v", 2.0},     {"AngV", 90.0},  {"dI", 50.0},
            {"dP1", 2.0},   {"dP2", 1.0},   {"tmax", 60.0}, {"Mt", 4.0},  {"sigmn", 5.5}};
}

// presision carries the time step in minutes and maxInTime, despite its name, a temperature limit
// in °C, which the graph repeats as tmaxLine.
TConfig settings(double step = 1.0, double maxTemp = 70.0)
{
    TConfig c;
    c.presision = step;
    c.maxInTime = maxTemp;
    return c;
}

// The order is relied upon: curves() takes positions 0 to 7 as the sag series and 10 to 17 as the
// temperature series, with timeAll and tmaxLine between them. A series added in the middle would
// shift those slices.
QList<const QVector<double> *> allSeries(const tGraphData &g)
{
    return {&g.sagTime1,  &g.sagVal1,  &g.sagTime2,  &g.sagVal2,  &g.sagTime3,  &g.sagVal3,  &g.sagTime4,
            &g.sagVal4,   &g.timeAll,  &g.tmaxLine,  &g.tempTime1, &g.tempVal1, &g.tempTime2, &g.tempVal2,
            &g.tempTime3, &g.tempVal3, &g.tempTime4, &g.tempVal4, &g.famX1,     &g.famY1,    &g.famX2,
            &g.famY2,     &g.famX3,    &g.famY3,    &g.famX4,    &g.famY4};
}

bool allFinite(const tGraphData &g)
{
    for (const QVector<double> *s : allSeries(g))
        for (double x : *s)
            if (!std::isfinite(x))
                return false;
    return true;
}

// Every text of a table row that should hold a number reads as a finite one.
bool rowsFinite(const QList<QStringList> &table)
{
    for (int i = 1; i < table.size(); ++i) {
        for (QString cell : table[i]) {
            if (cell == " ")
                continue;
            // A level's cell holds two numbers: "646(101)" becomes "646 101" and is split into 646
            // and 101, each checked by itself.
            cell.replace('(', ' ').remove(')');
            for (const QString &part : cell.split(' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                const double x = part.toDouble(&ok);
                if (!ok || !std::isfinite(x))
                    return false;
            }
        }
    }
    return true;
}

const QStringList kHeader = {"Темп.воздуха", "Ск.ветра", "Iмакс.доп.", "I,А(%)", "Tмд,мин"};
// Closes the rows of each variant, so a table has 1 + variants·(levels + 1) rows: 1 + 2·5 = 11 for
// two variants of four levels.
const QStringList kBlank = {" ", " ", " ", " ", " "};

struct Study
{
    QList<QString> legend;
    tGraphData graph;
    QList<QStringList> table;
};

// Mode 0 raises the wind from variant to variant by dP2, mode 1 the air temperature by dP1. The
// three output pointers point into the local Study, which is then returned by value.
Study run(const QMap<QString, double> &values, const TConfig &cfg, int variants, int mode)
{
    Study s;
    CTemperatureWire study(values, cfg);
    study.Calculate(variants, &s.legend, &s.graph, mode, &s.table);
    return s;
}

TWightLoadIn span(double L, double S, double mass, double d, double gamma, double b, double f)
{
    TWightLoadIn in;
    in.L = L;
    in.S = S;
    in.mass = mass;
    in.d = d;
    in.gamma = gamma;
    in.b = b;
    in.f = f;
    return in;
}

} // namespace

// Lets a TWightLoadIn travel through a QtTest data column. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TWightLoadIn)

class TestTemperatureWire : public QObject
{
    Q_OBJECT

private slots:
    void spanFactor_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("factor");
        QTest::newRow("below 50") << 30.0 << 1.2;
        QTest::newRow("50") << 50.0 << 1.2;
        QTest::newRow("75") << 75.0 << 1.15;
        QTest::newRow("110") << 110.0 << 1.075;
        QTest::newRow("200") << 200.0 << 1.0;
        QTest::newRow("250") << 250.0 << 1.0;
    }
    void spanFactor()
    {
        QFETCH(double, span);
        QFETCH(double, factor);
        QMap<QString, double> values = wire();
        values["Lpr"] = span;
        CTemperatureWire study(values, settings());
        VERIFY_NEAR(study.Kpr, factor);
    }

    void windFactor_data()
    {
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("factor");
        QTest::newRow("below 20") << 10.0 << 1.0;
        QTest::newRow("20") << 20.0 << 1.0;
        QTest::newRow("22") << 22.0 << 0.94;
        QTest::newRow("32.5") << 32.5 << 0.725;
        QTest::newRow("40") << 40.0 << 0.7;
    }
    void windFactor()
    {
        QFETCH(double, wind);
        QFETCH(double, factor);
        CTemperatureWire study(wire(), settings());
        VERIFY_NEAR(study.WindFactor(wind), factor);
    }

    // Both rows follow E = (20000 + 6300·n)/(1 + n) with n = sAl/sSt: for 95/16, 6300·5.9375 +
    // 20000 = 57406.25, divided by 6.9375. The numerator of E is also the denominator of alpha.
    void compositeWire_data()
    {
        QTest::addColumn<double>("sAl");
        QTest::addColumn<double>("sSt");
        QTest::addColumn<double>("E");
        QTest::addColumn<double>("alpha");
        // n = 95/16 = 5.9375: E = 57406.25/6.9375, α = 1.10034375/57406.25.
        QTest::newRow("95/16") << 95.0 << 16.0 << 8274.774774774774 << 1.9167664670658683e-05;
        // No steel counts as 0.01 mm²: n = 9500, E = 59870000/9501, α = 1376.79/59870000.
        QTest::newRow("95/0") << 95.0 << 0.0 << 6301.441953478581 << 2.299632537163855e-05;
    }
    void compositeWire()
    {
        QFETCH(double, sAl);
        QFETCH(double, sSt);
        QFETCH(double, E);
        QFETCH(double, alpha);
        QMap<QString, double> values = wire();
        values["sAl"] = sAl;
        values["sSt"] = sSt;
        CTemperatureWire study(values, settings());
        VERIFY_NEAR(study.E, E);
        VERIFY_NEAR(study.alpha, alpha);
        // The replacement is kept in the field itself, so n = 95/0.01 = 9500 stays finite where a
        // zero would have been the divisor.
        if (sSt == 0)
            VERIFY_NEAR(study.sSt, 0.01);
    }

    void inputs()
    {
        // Odd input is turned into something usable on construction: a missing key and a NaN both
        // read as 0, and a fractional level count is cut, not rounded, so 10.9 gives 10.
        QMap<QString, double> values = wire();
        values.remove("dI");
        values["Mt"] = 10.9;
        values["AngV"] = std::numeric_limits<double>::quiet_NaN();
        CTemperatureWire study(values, settings());
        QCOMPARE(study.Mt, 10);
        QCOMPARE(study.dI, 0.0);
        QCOMPARE(study.AngV, 0.0);
        VERIFY_NEAR(study.m, 0.385);
        QCOMPARE(study.Cx, 1.2);
        QCOMPARE(study.t0, 20);

        // Cx depends on the diameter: 1.35 cm gave 1.2, 2 cm gives 1.1. A negative level count
        // becomes 0.
        values["dPr"] = 2.0;
        values["Mt"] = -3;
        CTemperatureWire thick(values, settings());
        QCOMPARE(thick.Cx, 1.1);
        QCOMPARE(thick.Mt, 0);
    }

    // Unheated and without wind the state equation holds at the initial
    // stress at once, though the bracket is still wide: the stress is kept
    // and the sag is γ0·L²/8/σ = (0.385/111.3)·62500/8/5.5.
    void sagAtReferenceState()
    {
        // tw is set to t0, which inputs() finds to be 20, so there is no heating to balance; v has
        // to be cleared because wire() gives 2 m/s. gamma is then the dead weight alone,
        // 0.385/111.3 = 0.003459.
        CTemperatureWire study(wire(), settings());
        study.tw = 20;
        study.v = 0;
        VERIFY_NEAR(study.Gn(5.5), 0.0);
        VERIFY_NEAR(study.Sigma(), 5.5);
        VERIFY_NEAR(study.Proves(), 4.913522012578616);
        VERIFY_NEAR(study.gamma, 0.0034591194968553456);
    }

    void sagHeatedInWind()
    {
        // tw and v are assigned after construction, so the wind's share of gamma can only come
        // from the calls below; gamma is therefore read after Proves. The three results belong
        // together: 0.00539398·62500/8/6.3248 = 6.6627 m.
        CTemperatureWire study(wire(), settings());
        study.tw = 60;
        study.v = 22;
        VERIFY_NEAR(study.Proves(), 6.662735688793454);
        VERIFY_NEAR(study.gamma, 0.005393984245254961);
        VERIFY_NEAR(study.Sigma(), 6.3248046875);
    }

    void noInitialStress()
    {
        // An initial stress of 0 leaves the stress at 0 even for a heated wire, and the sag, which
        // divides by it, becomes infinite. Calculate must keep such points out of the graph.
        QMap<QString, double> values = wire();
        values["sigmn"] = 0;
        CTemperatureWire study(values, settings());
        study.tw = 60;
        QCOMPARE(study.Sigma(), 0.0);
        QVERIFY(std::isinf(study.Proves()));

        // The sag curves stay empty, the temperature curves do not.
        const Study s = run(values, settings(), 1, 0);
        QVERIFY(s.graph.sagTime1.isEmpty());
        QVERIFY(s.graph.sagVal4.isEmpty());
        QCOMPARE(s.graph.tempVal1.size(), 61);
        QCOMPARE(s.graph.tempVal4.size(), 61);
        QVERIFY(allFinite(s.graph));
    }

    void tableByWind()
    {
        // Percentages and currents are cut, not rounded: the permissible current is about 636.14
        // A, the first level 646.14 A, and 101.57 % is shown as 101. The next variant, at 3 m/s,
        // has about 698.5 A and shows 698.
        const Study s = run(wire(), settings(), 2, 0);
        const QList<QStringList> expected = {
            kHeader,
            {"-5", "2", "636", "646(101)", "9.0"},
            {"-5", "2", "636", "696(109)", "5.0"},
            {"-5", "2", "636", "746(117)", "4.0"},
            {"-5", "2", "636", "796(125)", "3.0"},
            kBlank,
            {"-5", "3", "698", "708(101)", "8.0"},
            {"-5", "3", "698", "758(108)", "4.0"},
            {"-5", "3", "698", "808(115)", "3.0"},
            {"-5", "3", "698", "858(122)", "3.0"},
            kBlank,
        };
        QCOMPARE(s.table, expected);
    }

    void tableByAirTemperature()
    {
        const Study s = run(wire(), settings(), 2, 1);
        // Rows 1 to 4 belong to −5 °C, row 5 is blank, and the −3 °C variant starts at row 6.
        // Warmer air cools less, so the permissible current drops from 636 to 627 A while the wind
        // stays at 2 m/s.
        QCOMPARE(s.table.size(), 11);
        QCOMPARE(s.table[1], QStringList({"-5", "2", "636", "646(101)", "9.0"}));
        QCOMPARE(s.table[6], QStringList({"-3", "2", "627", "637(101)", "9.0"}));
        QCOMPARE(s.table[9], QStringList({"-3", "2", "627", "787(125)", "3.0"}));
        QCOMPARE(s.table[10], kBlank);
    }

    void curves()
    {
        const Study s = run(wire(), settings(), 2, 0);
        QCOMPARE(s.legend, QList<QString>({"I = 101 %", "I = 109 %", "I = 117 %", "I = 125 %"}));

        // 61 steps per level (τ = 1 … 61), level curves of the first member only.
        const tGraphData &g = s.graph;
        // timeAll gathers the points of both variants and all four levels, 2·4·61 = 488, and
        // tmaxLine gets one value for each of them.
        QCOMPARE(g.timeAll.size(), 2 * 4 * 61);
        QCOMPARE(g.tmaxLine.size(), g.timeAll.size());
        QVERIFY(std::all_of(g.tmaxLine.begin(), g.tmaxLine.end(), [](double t) { return t == 70.0; }));
        for (const QVector<double> *series : allSeries(g).mid(0, 8) + allSeries(g).mid(10, 8))
            QCOMPARE(series->size(), 61);
        QCOMPARE(g.tempTime1.first(), 1.0);
        QCOMPARE(g.tempTime1.last(), 61.0);
        // The first point is the state after one full step, so it is 18.87 °C and not the −5 °C of
        // the air.
        VERIFY_NEAR(g.tempVal1.first(), 18.873999824794776);
        VERIFY_NEAR(g.tempVal1.last(), 73.07402169927455);
        VERIFY_NEAR(g.sagVal1.first(), 4.8961028722235325);
        VERIFY_NEAR(g.sagVal1.last(), 6.638637241781055);
        VERIFY_NEAR(g.tempVal4.first(), 31.24520103707257);
        VERIFY_NEAR(g.tempVal4.last(), 133.41847432114352);
        VERIFY_NEAR(g.sagVal4.last(), 8.27474983025989);

        // Time to reach 70 °C against the current in % of the permissible one.
        QCOMPARE(g.famX1.size(), 4);
        VERIFY_NEAR(g.famX1[0], 101.5719780087805);
        VERIFY_NEAR(g.famX1[3], 125.15164814048791);
        QCOMPARE(g.famY1, QVector<double>({9, 5, 4, 3}));
        VERIFY_NEAR(g.famX2[1], 108.58965017251538);
        QCOMPARE(g.famY2, QVector<double>({8, 4, 3, 3}));
        QVERIFY(g.famX3.isEmpty());
        QVERIFY(g.famY4.isEmpty());
    }

    // Levels 1, (Mt/4)·2, (Mt/4)·3 and Mt, the first match counting.
    void curveChoice_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QList<QString>>("legend");
        QTest::addColumn<QList<int>>("filled");
        // Mt/4 is an integer division: 10/4 = 2, hence levels 4 and 6. Level 6 carries 636 + 10 +
        // 5·10 = 696 A, or 109 %.
        QTest::newRow("10: levels 1, 4, 6, 10")
            << 10 << QList<QString>({"I = 101 %", "I = 106 %", "I = 109 %", "I = 115 %"}) << QList<int>({1, 2, 3, 4});
        // 3/4 = 0, so the second and third choice ask for level 0, which does not exist, and only
        // the first and the fourth curve are filled.
        QTest::newRow("3: levels 1 and 3") << 3 << QList<QString>({"I = 101 %", "I = 104 %"}) << QList<int>({1, 4});
        // Level 1 matches the first and the last choice; taking the first match leaves the fourth
        // curve empty.
        QTest::newRow("1: one curve") << 1 << QList<QString>({"I = 101 %"}) << QList<int>({1});
    }
    void curveChoice()
    {
        QFETCH(int, levels);
        QFETCH(QList<QString>, legend);
        QFETCH(QList<int>, filled);
        QMap<QString, double> values = wire();
        values["Mt"] = levels;
        values["dI"] = 10;
        const Study s = run(values, settings(), 1, 0);
        QCOMPARE(s.legend, legend);
        const QVector<double> *temp[4] = {&s.graph.tempVal1, &s.graph.tempVal2, &s.graph.tempVal3, &s.graph.tempVal4};
        const QVector<double> *sag[4] = {&s.graph.sagVal1, &s.graph.sagVal2, &s.graph.sagVal3, &s.graph.sagVal4};
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(temp[c - 1]->size(), filled.contains(c) ? 61 : 0);
            QCOMPARE(sag[c - 1]->size(), filled.contains(c) ? 61 : 0);
        }
        QCOMPARE(s.table.size(), 1 + levels + 1);
    }

    // Within 5 minutes the first level stays below 70 °C.
    void levelNotReached()
    {
        QMap<QString, double> values = wire();
        // Five minutes give 6 points (τ = 1 … 6). The first level would need 9 minutes and so
        // shows 0.0, which means not reached; it also has no point in famY1, which starts with the
        // second level.
        values["tmax"] = 5;
        const Study s = run(values, settings(), 1, 0);
        QCOMPARE(s.table[1], QStringList({"-5", "2", "636", "646(101)", "0.0"}));
        QCOMPARE(s.table[2][4], QString("5.0"));
        QCOMPARE(s.graph.famY1, QVector<double>({5, 4, 3}));
        QCOMPARE(s.graph.tempVal1.size(), 6);
    }

    // No cooling at or above the maximal temperature, or no resistance: no
    // permissible current. The study still heats the wire at 10, 60, … A but
    // gives no percentages and no family points.
    void noPermissibleCurrent_data()
    {
        QTest::addColumn<double>("air");
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("r20");
        QTest::addColumn<QString>("airText");
        QTest::addColumn<QString>("windText");
        QTest::newRow("air at the maximum, still") << 70.0 << 0.0 << 0.3046 << "70" << "0";
        QTest::newRow("air above the maximum, windy") << 80.0 << 3.0 << 0.3046 << "80" << "3";
        QTest::newRow("no resistance") << -5.0 << 2.0 << 0.0 << "-5" << "2";
    }
    void noPermissibleCurrent()
    {
        QFETCH(double, air);
        QFETCH(double, wind);
        QFETCH(double, r20);
        QFETCH(QString, airText);
        QFETCH(QString, windText);
        QMap<QString, double> values = wire();
        values["Tv"] = air;
        values["v"] = wind;
        values["r20"] = r20;
        const Study s = run(values, settings(), 2, 0);
        QCOMPARE(s.legend, QList<QString>({"I = 0 %", "I = 0 %", "I = 0 %", "I = 0 %"}));
        // The percentage would divide by a permissible current of 0; it is given as 0 instead. The
        // levels still start 10 A above the permissible current, so the first is 10 A and the
        // fourth 10 + 3·50 = 160 A.
        QCOMPARE(s.table[1].mid(0, 4), QStringList({airText, windText, "0", "10(0)"}));
        QCOMPARE(s.table[4][3], QString("160(0)"));
        QVERIFY(s.graph.famX1.isEmpty());
        QVERIFY(s.graph.famX2.isEmpty());
        QCOMPARE(s.graph.tempVal1.size(), 61);
        QVERIFY(allFinite(s.graph));
        QVERIFY(rowsFinite(s.table));
    }

    // A time step that does not advance, or a wire without heat capacity,
    // cannot be stepped: rows without a time, no points, and no hang.
    void cannotStep_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("massAl");
        QTest::addColumn<double>("massSt");
        QTest::newRow("step 0") << 0.0 << 261.0 << 124.0;
        QTest::newRow("step -1") << -1.0 << 261.0 << 124.0;
        QTest::newRow("step NaN") << std::numeric_limits<double>::quiet_NaN() << 261.0 << 124.0;
        // 60 minutes in steps of 1e-9 would take 6·10^10 steps. The level is dropped whole, not
        // cut at some limit, since even timeAll must stay empty.
        QTest::newRow("step 1e-9") << 1e-9 << 261.0 << 124.0;
        QTest::newRow("massless wire") << 1.0 << 0.0 << 0.0;
    }
    void cannotStep()
    {
        QFETCH(double, step);
        QFETCH(double, massAl);
        QFETCH(double, massSt);
        QMap<QString, double> values = wire();
        values["mAl"] = massAl;
        values["mSt"] = massSt;
        const Study s = run(values, settings(step), 2, 1);
        QCOMPARE(s.table.size(), 11);
        QCOMPARE(s.legend.size(), 4);
        for (int row : {1, 2, 3, 4, 6, 9})
            QCOMPARE(s.table[row][4], QString("0.0"));
        for (const QVector<double> *series : allSeries(s.graph))
            QVERIFY(series->isEmpty());
    }

    // A step far too long for a light wire makes the explicit heating
    // oscillate ever wider; the level ends before a number overflows.
    void runawayStep()
    {
        QMap<QString, double> values = wire();
        values["mAl"] = 1;
        values["mSt"] = 0;
        values["tmax"] = 100000;
        // A full run would take 100000/50 = 2000 steps and one more, just as 60 minutes give 61
        // points; fewer than 2001 points show that the level was stopped early.
        const Study s = run(values, settings(50), 1, 0);
        QVERIFY(!s.graph.tempVal1.isEmpty());
        QVERIFY(s.graph.tempVal1.size() < 2001);
        QVERIFY(allFinite(s.graph));
        QVERIFY(rowsFinite(s.table));
    }

    // A heating time without limit: all curves together take no more steps
    // than a study may, and the study ends.
    void endlessHeatingTimeIsCapped()
    {
        QMap<QString, double> values = wire();
        values["tmax"] = 1e300;
        const Study s = run(values, settings(1), 1, 0);
        QCOMPARE(s.graph.timeAll.size(), int(EngineConst::kMaxStudySteps));
        // The first level took them all; the others got their rows only.
        QCOMPARE(s.graph.tempVal1.size(), int(EngineConst::kMaxStudySteps));
        QVERIFY(s.graph.tempVal4.isEmpty());
        QVERIFY(rowsFinite(s.table));
    }

    // A second study into the same outputs replaces everything.
    void repeatedStudy()
    {
        // The first study leaves two variants in the outputs, so old rows, points or a filled
        // famX2 would show up after the second one, which has a single variant.
        Study s = run(wire(), settings(), 2, 0);
        CTemperatureWire again(wire(), settings());
        again.Calculate(1, &s.legend, &s.graph, 1, &s.table);
        QCOMPARE(s.table.size(), 1 + 4 + 1);
        QCOMPARE(s.table[0], kHeader);
        QCOMPARE(s.legend.size(), 4);
        QCOMPARE(s.graph.timeAll.size(), 4 * 61);
        QCOMPARE(s.graph.famX1.size(), 4);
        QVERIFY(s.graph.famX2.isEmpty());

        // Outputs the caller does not want are skipped.
        CTemperatureWire bare(wire(), settings());
        bare.Calculate(1, nullptr, nullptr, 0, nullptr);
    }

    // L 250 m, f 5 m, 111.3 mm², 385 kg/km, d 1.35 cm, glaze 0.9 g/cm³ 1 cm thick:
    // Lw = 8·25/750 + 250, mi = 900·π·0.01·0.0235.
    void wightLoad_data()
    {
        QTest::addColumn<TWightLoadIn>("in");
        QTest::addColumn<QVector<double>>("out");  // Lw, mw, mi, mt, Mspan, p
        // Lw is L + 8·f²/(3·L), mt the sum of mw and mi, Mspan = mt·Lw = 1.04945·250.267 = 262.64,
        // and p = mt·1000/S = 1049.45/111.3 = 9.429.
        QTest::newRow("iced span") << span(250, 111.3, 385, 1.35, 0.9, 1.0, 5.0)
                                   << QVector<double>({250.26666666666668, 0.385, 0.6644468462342412,
                                                       1.0494468462342412, 262.64156405088943, 9.428992329148619});
        // No sag: the wire is as long as the span; no ice: no ice mass.
        QTest::newRow("no sag, no ice") << span(250, 111.3, 385, 1.35, 0.9, 0.0, 0.0)
                                        << QVector<double>({250, 0.385, 0, 0.385, 96.25, 3.459119496855346});
        // No span: no wire in it, whatever the sag.
        QTest::newRow("no span") << span(0, 111.3, 385, 1.35, 0.9, 1.0, 5.0)
                                 << QVector<double>({0, 0.385, 0.6644468462342412, 1.0494468462342412, 0, 9.428992329148619});
        // No cross-section: no load per mm².
        QTest::newRow("no cross-section") << span(250, 0, 385, 1.35, 0.9, 1.0, 5.0)
                                          << QVector<double>({250.26666666666668, 0.385, 0.6644468462342412,
                                                              1.0494468462342412, 262.64156405088943, 0});
        // An infinite sag gives no wire length, hence no mass in the span, while the values per
        // metre and p, which do not depend on the sag, are kept.
        QTest::newRow("infinite sag") << span(250, 111.3, 385, 1.35, 0.9, 0.0, std::numeric_limits<double>::infinity())
                                      << QVector<double>({0, 0.385, 0, 0.385, 0, 3.459119496855346});
    }
    void wightLoad()
    {
        QFETCH(TWightLoadIn, in);
        QFETCH(QVector<double>, out);
        TWightLoadOut r;
        // Start values that no row expects, so an output the call leaves unwritten cannot pass as
        // an expected 0.
        r.Lw = r.mw = r.mi = r.mt = r.Mspan = r.p = -1;
        CCalcWightLoad().WightLoad(in, &r);
        VERIFY_NEAR(r.Lw, out[0]);
        VERIFY_NEAR(r.mw, out[1]);
        VERIFY_NEAR(r.mi, out[2]);
        VERIFY_NEAR(r.mt, out[3]);
        VERIFY_NEAR(r.Mspan, out[4]);
        VERIFY_NEAR(r.p, out[5]);
    }
};

QTEST_APPLESS_MAIN(TestTemperatureWire)
#include "test_temperaturewire.moc"
