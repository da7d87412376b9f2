/*
 * Checks the heat, resistance and reactance formulas of CRasPG against numbers fixed in advance.
 * Most tests come in pairs: a slot ending in _data fills a table of rows, and Qt Test then runs
 * the slot of the same name once per row, where QFETCH reads the columns by name. Derived values
 * go through VERIFY_NEAR, while results that have to be exact, such as a zero for "no heat
 * exchange", go through QCOMPARE. Most formulas are called as static functions; those that need
 * beta or iceLambda run on an engine that the test creates and fills first, so the tests share no
 * state.
 */
#include "engine/craspg.h"
#include "tests/support/enginetest.h"

#include <QtTest>

#include <cmath>

// Expected numbers are worked out by hand or with tests/fixtures/engine_reference.py.

namespace {

// The cable's table with slots beyond the tenth that must never be read.
Ttros cableTable(int mode)
{
    Ttros t = EngineTest::cableTable(mode);
    // A lookup at 600 A that ran past the last real point would find 1e6 A as its next point and
    // interpolate towards -1. The rows above the table would then miss their expected values
    // instead of passing by luck.
    for (int i = kTrosPoints; i < kTrosSlots; ++i) {
        t.I[i] = 1e6;
        t.R[i] = -1;
        t.X[i] = -1;
    }
    return t;
}

// Sets just the two wire fields these tests depend on: beta corrects the resistance for
// temperature, and dpr is a diameter in centimetres, so 1.1 becomes the radius of 0.0055 m in the
// earth term.
TProv cable(double beta, double d)
{
    TProv p;
    p.beta = beta;
    p.dpr = d;
    return p;
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test has to be declared in
// this section, and its data slot has to carry exactly the same name plus _data.
class TestEngineHeat : public QObject
{
    Q_OBJECT

private slots:
    void windAngleFactor_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("factor");
        QTest::newRow("0") << 0.0 << 0.55;
        QTest::newRow("20") << 20.0 << 0.55;
        // 25° lies half way between 0.55 at 20° and 0.67 at 30°, so the expected 0.61 tells a
        // straight line between the points from a step.
        QTest::newRow("25") << 25.0 << 0.61;
        QTest::newRow("30") << 30.0 << 0.67;
        QTest::newRow("45") << 45.0 << 0.83;
        QTest::newRow("75") << 75.0 << 0.99;
        QTest::newRow("80") << 80.0 << 1.0;
        QTest::newRow("90") << 90.0 << 1.0;
        // A negative angle is not mirrored: -30° gives the lowest factor, 0.55, and not the 0.67
        // of +30°.
        QTest::newRow("negative") << -30.0 << 0.55;
    }

    void windAngleFactor()
    {
        QFETCH(double, angle);
        QFETCH(double, factor);
        VERIFY_NEAR(CRasPG::Kl(angle), factor);
    }

    void heatTransferPhaseWire_data()
    {
        QTest::addColumn<double>("temp");
        QTest::addColumn<double>("air");
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("expected");
        // 1.1·Kl·√(V·d) + 7.24·Tm³·0.6·d with Tm in thousands of K.
        QTest::newRow("forced from 0.59 m/s") << 50.0 << -5.0 << 0.59 << 90.0 << 1.14 << 1.0299153838181776;
        // 0.16·d^0.75·(θ − T)^0.3 + radiation.
        QTest::newRow("natural below 0.59 m/s") << 50.0 << -5.0 << 0.58 << 90.0 << 1.14 << 0.7151453870959674;
        // With the wire 5 °C colder than the air, (θ − T)^0.3 would be a root of a negative number
        // and give NaN. Convection is therefore left out, and 7.24 · 0.2655³ · 0.6 · 1.14 = 0.0927
        // remains.
        QTest::newRow("wire colder than air: radiation only") << -10.0 << -5.0 << 0.58 << 90.0 << 1.14
                                                              << 0.09268047355482002;
        // Here Kl(45°) = 0.83 enters: 1.1 · 0.83 · √(5 · 2.4) = 3.1627, and radiation at the mean
        // of 287 K adds 0.2465, together 3.4092.
        QTest::newRow("oblique wind") << 30.0 << -2.0 << 5.0 << 45.0 << 2.4 << 3.40918494733757;
    }

    void heatTransferPhaseWire()
    {
        QFETCH(double, temp);
        QFETCH(double, air);
        QFETCH(double, wind);
        QFETCH(double, angle);
        QFETCH(double, d);
        QFETCH(double, expected);
        VERIFY_NEAR(CRasPG::Aa(temp, air, wind, angle, d), expected);
    }

    void heatTransferGroundWire_data()
    {
        QTest::addColumn<double>("temp");
        QTest::addColumn<double>("air");
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("expected");
        // 250° is folded to 70° (factor 0.98); 2 m/s already means forced convection.
        QTest::newRow("forced at 2 m/s, folded angle") << 40.0 << -5.0 << 2.0 << 250.0 << 1.7491483271821935;
        // Same convection and radiation terms as for the phase wire, only with another wind limit:
        // 0.16 · 1.14^0.75 · 25^0.3 = 0.4636 plus 0.1093 of radiation gives 0.5729.
        QTest::newRow("natural below 2 m/s") << 20.0 << -5.0 << 1.0 << 90.0 << 0.5729329390373848;
        QTest::newRow("no exchange at the air temperature") << -5.0 << -5.0 << 1.99 << 90.0 << 0.0;
        // The wire is 0.0005 °C warmer than the air and still counts as equal, so the cut is a
        // small band and not a test for equality.
        QTest::newRow("no exchange just above it") << -4.9995 << -5.0 << 1.0 << 90.0 << 0.0;
        QTest::newRow("no exchange below it") << -30.0 << -5.0 << 1.0 << 90.0 << 0.0;
    }

    void heatTransferGroundWire()
    {
        QFETCH(double, temp);
        QFETCH(double, air);
        QFETCH(double, wind);
        QFETCH(double, angle);
        QFETCH(double, expected);
        const double value = CRasPG::AaDC(temp, air, wind, angle, 1.14);
        // The expected value comes straight from the table as a literal, so comparing it with 0 is
        // exact and picks out just the "no exchange" rows.
        if (expected == 0)
            QCOMPARE(value, 0.0); // exactly: not even the radiation term
        else
            VERIFY_NEAR(value, expected);
    }

    void resistancePerMetre()
    {
        // 0.4218/1000·(50·0.00403 + 1)
        VERIFY_NEAR(CRasPG::R(70, 0.4218, 0.00403), 0.0005067927);
        // The overload without a coefficient takes it from the engine, so beta has to be set
        // before the call. At -5 °C this gives 0.12 / 1000 · (1 − 25 · 0.004) = 0.000108, and at
        // 20 °C the correction drops out.
        CRasPG engine;
        engine.beta = 0.004;
        VERIFY_NEAR(engine.R(-5, 0.12), 0.000108);
        VERIFY_NEAR(engine.R(20, 0.12), 0.00012);
    }

    void iceSleeveResistance()
    {
        CRasPG engine;
        engine.iceLambda = 0.0227;
        // Concentric sleeve: 63 equal terms 10/ln(ρ/r), so ln(ρ/r)/(630·λ).
        VERIFY_NEAR(engine.Rt0e(0.57, 1.14, 1.57), std::log(1.57 / 0.57) / (630 * 0.0227));
        // The front has moved: the wire lies off the sleeve's centre.
        VERIFY_NEAR(engine.Rt0e(0.9, 1.14, 1.57), 0.06767149559785379);
        engine.iceLambda = 0.0015;
        VERIFY_NEAR(engine.Rt0e(1.3, 2.4, 2.2), 0.6386308639844313);
        // Front at or beyond the outer radius: nothing left to melt.
        QCOMPARE(engine.Rt0e(1.57, 1.14, 1.57), 0.0);
        // ln(1.57 / 2.0) is negative, so the comparison with the outer radius has to come before
        // any logarithm of the ratio is used.
        QCOMPARE(engine.Rt0e(2.0, 1.14, 1.57), 0.0);
    }

    void iceConductivity_data()
    {
        QTest::addColumn<double>("gamma");
        QTest::addColumn<double>("lambda");
        // (2.1 + 42γ + 220γ³)·0.0001 up to 0.3, then dense glaze.
        QTest::newRow("0.1") << 0.1 << 0.000652;
        // 2.1 + 12.6 + 5.94 = 20.64, times 0.0001. The limit 0.3 itself still belongs to the
        // polynomial; the next row, a hair above it, jumps to about eleven times this value.
        QTest::newRow("0.3") << 0.3 << 0.002064;
        QTest::newRow("just above 0.3") << 0.30001 << 0.0227;
        QTest::newRow("0.9") << 0.9 << 0.0227;
    }

    // Light ice keeps a positive conductivity (the logarithmic form gave
    // about -0.52 at 0.3).
    void iceConductivity()
    {
        QFETCH(double, gamma);
        QFETCH(double, lambda);
        VERIFY_NEAR(CRasPG::IceLambda(gamma), lambda);
        QVERIFY(CRasPG::IceLambda(gamma) > 0);
    }

    void groundWireResistance_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("temp");
        QTest::addColumn<double>("expected");
        // Table value · (1 + 0.0045·(θ − 20)).
        QTest::newRow("below the first point") << 20.0 << 60.0 << 3.54;
        // At 50 A and 20 °C the table value 3.0 comes out unchanged. The row before holds that
        // same first value for 20 A and only corrects it for temperature: 3.0 · (1 + 0.0045 · 40)
        // = 3.54.
        QTest::newRow("on the first point") << 50.0 << 20.0 << 3.0;
        QTest::newRow("on an inner point") << 100.0 << 20.0 << 3.2;
        // The table part is 3.7, and at -10 °C the factor is 1 − 0.0045 · 30 = 0.865, giving
        // 3.2005.
        QTest::newRow("between points") << 175.0 << -10.0 << 3.2005;
        // Divided by the factor 1.18 for 60 °C this leaves a table part of 4.62, reached without
        // touching the poisoned slots.
        QTest::newRow("above the tenth point") << 600.0 << 60.0 << 5.4516;
    }

    void groundWireResistance()
    {
        QFETCH(double, current);
        QFETCH(double, temp);
        QFETCH(double, expected);
        VERIFY_NEAR(CRasPG::Rtr(current, temp, cable(0.0045, 1.1), cableTable(2)), expected);
    }

    void groundWireReactance_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("classU");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");
        // Table value at 175 A is 1.85; the earth term 0.145·lg(1000/0.0055).
        QTest::newRow("cable-earth") << 175.0 << int(CRasPG::cTZW) << 3 << 2 << 2.612647410023335;
        QTest::newRow("cable-earth, phase voltage") << 175.0 << int(CRasPG::cTZW_UF) << 3 << 2 << 2.612647410023335;
        // The two-cable values fit a second logarithm added to the cable-earth sum: 1.85 + 0.7626
        // + 0.145·lg(1000/20) = 2.8590 for 500 kV, and with 11 in place of 20 they give the 2.8966
        // of 220 kV.
        QTest::newRow("two cables, 500 kV") << 175.0 << int(CRasPG::c2TZW) << 0 << 2 << 2.8589980606520573;
        QTest::newRow("two cables, 220 kV") << 175.0 << int(CRasPG::c2TZW_UF) << 2 << 2 << 2.8966454706753924;
        QTest::newRow("two cables, no class") << 175.0 << int(CRasPG::c2TZW) << -1 << 2 << 2.8966454706753924;
        // Between two cables no earth term is left. The values fit 1.85 + 0.145·lg(D/0.0055) with
        // D = 20, 11 and 4 for the classes 500, 330 and 110 kV.
        QTest::newRow("cable-cable, 500 kV") << 175.0 << int(CRasPG::cTTW) << 0 << 2 << 2.3662967593946123;
        QTest::newRow("cable-cable, 330 kV") << 175.0 << int(CRasPG::cTTW) << 1 << 2 << 2.328649349371277;
        QTest::newRow("cable-cable, 110 kV") << 175.0 << int(CRasPG::cTTW) << 3 << 2 << 2.2649461087658893;
        // A missing class falls back differently in each scheme: here to the 110 kV value, but in
        // the two-cable scheme above to the 220 kV one.
        QTest::newRow("cable-cable, no class") << 175.0 << int(CRasPG::cTTW) << -1 << 2 << 2.2649461087658893;
        QTest::newRow("direct current") << 175.0 << int(CRasPG::cTZD) << 3 << 2 << 0.0;
        QTest::newRow("phase scheme") << 175.0 << int(CRasPG::c3FKz) << 3 << 2 << 0.0;
        // Beyond the table the first or last straight piece goes on.
        QTest::newRow("below the table, mode 0") << 20.0 << int(CRasPG::cTZW) << 3 << 0 << 1.5826474100233345;
        // Without the earth term of 0.7626 the table part is 2.45; the row before it leaves 0.82
        // in the same way.
        QTest::newRow("above the table, mode 1") << 600.0 << int(CRasPG::cTZW) << 3 << 1 << 3.2126474100233353;
        QTest::newRow("unknown mode: earth term only") << 175.0 << int(CRasPG::cTZW) << 3 << 3 << 0.7626474100233346;
    }

    void groundWireReactance()
    {
        QFETCH(double, current);
        QFETCH(int, kind);
        QFETCH(int, classU);
        QFETCH(int, mode);
        QFETCH(double, expected);
        const double x = CRasPG::Xtr(current, kind, classU, cable(0.0045, 1.1), cableTable(mode));
        if (expected == 0)
            QCOMPARE(x, 0.0);
        else
            VERIFY_NEAR(x, expected);
    }

    void extraHeatInput()
    {
        TULin lin;
        lin.dpr = 1.0;
        VERIFY_NEAR(CRasPG::Wc(lin), 0.5415711471164449);
        lin.dpr = 2.4;
        // The extra heat grows in proportion to the diameter, so the value for 1 cm is simply
        // scaled.
        VERIFY_NEAR(CRasPG::Wc(lin), 2.4 * 0.5415711471164449);
    }

    void minimalMeltingCurrent_data()
    {
        QTest::addColumn<double>("gamma");
        QTest::addColumn<double>("bg");
        QTest::addColumn<double>("air");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<double>("nominTime");
        QTest::addColumn<double>("lambda");
        QTest::addColumn<double>("expected");
        QTest::newRow("glaze, 60 min") << 0.9 << 1.0 << -5.0 << 1.0 << 120.0 << 60.0 << 0.0227 << 299.5129940852746;
        // 0.001226 is what IceLambda gives for a density of 0.2: (2.1 + 8.4 + 1.76) · 0.0001.
        QTest::newRow("rime, 30 min") << 0.2 << 0.5 << -10.0 << 0.5 << 90.0 << 30.0 << 0.001226 << 263.4353593804151;
        // No time limit the settings would allow: the same current as with 120 min.
        QTest::newRow("glaze, 60 min, no time limit") << 0.9 << 1.0 << -5.0 << 1.0 << 1e300 << 60.0 << 0.0227
                                                      << 299.5129940852746;
    }

    void minimalMeltingCurrent()
    {
        QFETCH(double, gamma);
        QFETCH(double, bg);
        QFETCH(double, air);
        QFETCH(double, step);
        QFETCH(double, maxTime);
        QFETCH(double, nominTime);
        QFETCH(double, lambda);
        QFETCH(double, expected);
        // The first segment stays as constructed and the call asks for index 1, so an engine that
        // read the wrong segment would not reach the expected current.
        TULin lin[2];
        lin[1].dpr = 1.14;
        lin[1].bg = bg;
        lin[1].gamma = gamma;
        lin[1].Lgu = 5;
        lin[1].T = air;
        lin[1].Vv = 5;
        lin[1].r20 = 0.4218;
        TConfig cfg;
        cfg.presision = step;
        cfg.maxTime = maxTime;
        cfg.nominTime = nominTime;
        CRasPG engine;
        // The segment gets no beta in this test: the temperature coefficient and the ice
        // conductivity are handed over through the engine's fields, which have to be set before
        // Iminp.
        engine.beta = 0.00403;
        engine.iceLambda = lambda;
        VERIFY_NEAR(engine.Iminp(1, lin, cfg), expected);
        // Iminp also leaves the outer ice radius behind in the engine: half the diameter, 1.14 /
        // 2, plus the ice thickness bg.
        VERIFY_NEAR(engine.iceRadius, 0.57 + bg);
    }

    // Goes through the inputs for which no melting current exists. Each block repairs the value
    // the previous one spoiled, so every zero has a single cause.
    void minimalMeltingCurrentZero()
    {
        TULin lin;
        lin.dpr = 1.14;
        lin.bg = 1;
        lin.gamma = 0.9;
        lin.Lgu = 0.0001; // no iced length
        lin.T = -5;
        lin.Vv = 5;
        lin.r20 = 0.4218;
        TConfig cfg;
        cfg.presision = 1;
        cfg.maxTime = 120;
        cfg.nominTime = 60;
        CRasPG engine;
        engine.beta = 0.00403;
        engine.iceLambda = 0.0227;
        QCOMPARE(engine.Iminp(0, &lin, cfg), 0.0);
        lin.Lgu = 5;
        lin.T = 0.5; // air above 0 °C
        QCOMPARE(engine.Iminp(0, &lin, cfg), 0.0);
        // The radius is stored even when the current comes back as 0: 0.57 + 1.
        VERIFY_NEAR(engine.iceRadius, 1.57);
        // A step that never advances the clock (or too short a step for the
        // settings) would loop for ever.
        lin.T = -5;
        // 1e-320 is a subnormal double and still greater than 0, so a check against zero alone
        // would let it through; 0.000999 sits just under 0.001.
        for (double step : {0.0, 1e-9, 1e-320, 0.000999}) {
            cfg.presision = step;
            QCOMPARE(engine.Iminp(0, &lin, cfg), 0.0);
        }
        // A wire without resistance gives no current, not NaN.
        cfg.presision = 1;
        lin.r20 = 0;
        QCOMPARE(engine.Iminp(0, &lin, cfg), 0.0);
    }

    void specificReactance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("wires");
        QTest::addColumn<double>("expected");
        // Tower 9 / 5.39 / 8.6 m, earth-return depth 1000 m, d 2.4 cm.
        QTest::newRow("three-phase, one wire") << int(CRasPG::c3FKz) << 1 << 0.418374;
        QTest::newRow("three-phase, two wires") << int(CRasPG::c3FKz) << 2 << 0.308726;
        QTest::newRow("three-phase, three wires") << int(CRasPG::c3FKz) << 3 << 0.2721773678639719;
        // Two phases use the first distance alone: 0.144·lg(9/0.012) + 0.016 = 0.4300. Three
        // phases put the geometric mean of all three distances, 7.472 m, in its place and get
        // 0.4184.
        QTest::newRow("two-phase") << int(CRasPG::c2FKz) << 1 << 0.4300088219284048;
        QTest::newRow("snake, phase voltage") << int(CRasPG::cZmY) << 1 << 1.5525534052535792;
        QTest::newRow("snake, line voltage") << int(CRasPG::cZmD) << 1 << 1.5525534052535792;
        // With the earth as return the depth of 1000 m replaces the distance: 0.144·lg(1000/0.012)
        // + 0.016 = 0.7246.
        QTest::newRow("phase-earth") << int(CRasPG::cF_ZY) << 1 << 0.724597900569142;
        // Three wires instead of one take off 0.1462, the same as between the three-phase rows
        // (0.4184 to 0.2722).
        QTest::newRow("phase-earth, line voltage") << int(CRasPG::cF_ZD) << 3 << 0.5784015410222296;
        QTest::newRow("three phases-earth") << int(CRasPG::c3F_ZY) << 1 << 1.3166192022308054;
        QTest::newRow("three phases-earth, line voltage") << int(CRasPG::c3F_ZD) << 3 << 1.170422842683893;
        QTest::newRow("counter connection") << int(CRasPG::cVstr) << 1 << 0.4183737274108843;
    }

    void specificReactance()
    {
        QFETCH(int, kind);
        QFETCH(int, wires);
        QFETCH(double, expected);
        TPG pg;
        pg.kind = kind;
        // None of the schemes gives -7, so a call that writes nothing cannot pass.
        double x = -7;
        CRasPG::Ras_Xud(pg, 9, 5.39, 8.6, 1000, 2.4, &x, wires);
        // Some expected values are given to six decimals only, hence the limit of half a unit in
        // the sixth. Seventeen digits in the message show the double in full.
        QVERIFY2(std::fabs(x - expected) < 5e-7, qPrintable(QString::number(x, 'g', 17)));
    }

    // Direct-current, ground-wire and unknown schemes, and inputs that give no
    // finite reactance, leave the caller's value as it was.
    void specificReactanceUntouched_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("d");
        QTest::addColumn<int>("wires");
        QTest::newRow("rectifier scheme") << int(CRasPG::cF_F10) << 2.4 << 1;
        QTest::newRow("ground wire") << int(CRasPG::cTZW) << 2.4 << 1;
        QTest::newRow("no scheme") << -1 << 2.4 << 1;
        QTest::newRow("zero diameter") << int(CRasPG::c3FKz) << 0.0 << 1;
        QTest::newRow("no wires") << int(CRasPG::c3FKz) << 2.4 << 0;
    }

    void specificReactanceUntouched()
    {
        QFETCH(int, kind);
        QFETCH(double, d);
        QFETCH(int, wires);
        TPG pg;
        pg.kind = kind;
        double x = 0.123;
        CRasPG::Ras_Xud(pg, 9, 5.39, 8.6, 1000, d, &x, wires);
        QCOMPARE(x, 0.123);
    }

    void numericHelpers()
    {
        // Interpol takes its points as x1, y1, x2, y2, x, while Exterpol below takes x1, x2, x,
        // y1, y2, mode. Here 1.0 − 0.06 · 3 / 10 = 0.982.
        QCOMPARE(CRasPG::Interpol(10, 1.0, 20, 0.94, 13), 0.982);
        VERIFY_NEAR(CRasPG::Interpol(100, 3.2, 150, 3.5, 175), 3.65); // beyond the points
        // Both modes give the same straight line; other modes give 0.
        VERIFY_NEAR(CRasPG::Exterpol(100, 150, 175, 3.2, 3.5, 0), 3.65);
        VERIFY_NEAR(CRasPG::Exterpol(100, 150, 175, 3.2, 3.5, 1), 3.65);
        // The slope is 0.3 / 50 = 0.006 per unit, so 80 below the first point gives 3.2 − 0.48 =
        // 2.72.
        VERIFY_NEAR(CRasPG::Exterpol(100, 150, 20, 3.2, 3.5, 1), 2.72);
        QCOMPARE(CRasPG::Exterpol(100, 150, 175, 3.2, 3.5, 2), 0.0);
        const double v[5] = {4, -2, 9, 3, 11};
        // The count limits the search: with 4 the closing 11 is not seen. A count of 0 or less
        // still gives the first element, so the array needs at least one.
        QCOMPARE(CRasPG::MaxValue(v, 4), 9.0);
        QCOMPARE(CRasPG::MinValue(v, 4), -2.0);
        QCOMPARE(CRasPG::MaxValue(v, 5), 11.0);
        QCOMPARE(CRasPG::MaxValue(v, 0), 4.0);
        QCOMPARE(CRasPG::MinValue(v, -3), 4.0);
        QCOMPARE(CRasPG::max3(5, 1, 3), 5.0);
        QCOMPARE(CRasPG::max3(1, 5, 3), 5.0);
        QCOMPARE(CRasPG::max3(1, 2, 7), 7.0);
        QCOMPARE(CRasPG::Sqr(-3), 9.0);
        VERIFY_NEAR(CRasPG::Math_Log(std::exp(2.5)), 2.5);
        VERIFY_NEAR(CRasPG::Math_Log10(1000), 3.0);
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc output is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEngineHeat)
#include "test_engine_heat.moc"
