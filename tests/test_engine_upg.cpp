/*
 * Checks the supply side of direct-current melting, from single parts up to whole schemes.
 * CalcTpgParam turns a transformer record into impedances, the feeding-chain structs work out the
 * voltages behind them, StructUPG finds the reactive power of a rectifier, and CCalcUPG joins
 * these for a given scheme kind. The tables kSupply and kSupplyPowers hold one row per case and
 * run in the same order, since the powers test pairs them by index. Failures are checked as
 * closely as results: the message has to match, and output records have to stay as they were.
 */
#include "engine/ccalcupg.h"
#include "engine/craspg.h"
#include "engine/upgparam.h"
#include "tests/support/enginetest.h"

#include <QtTest>

#include <cmath>
#include <iterator>
#include <limits>

// Expected numbers are worked out by hand or with
// tests/fixtures/engine_dc_reference.py, an independent model of the feeding
// chain with Python's complex numbers.

namespace {

// Outputs are preset to this value to see whether a call wrote them. It is assigned and never
// calculated, so comparing it with == is exact.
const double kUntouched = -12345.0;

// ТДН-16000/110: two windings, 115/11 kV, for melting on a 10 kV bus.
tTYPE_Transformator twoWinding()
{
    // The fields of the medium winding are left at their defaults, which is what makes the record
    // count as a two-winding transformer.
    tTYPE_Transformator t;
    t.id = 7;
    t.name = QString::fromUtf8("ТДН-16000/110");
    t.snom = 16;
    t.uvn = 115;
    t.usvn = 110;
    t.unn = 11;
    t.usnn = 10;
    // Nine tap steps of 1.78 % are allowed in each direction.
    t.krpn_minus = 9;
    t.krpn_plus = 9;
    t.drpn = 1.78;
    t.ukz_vn = 10.5;
    t.pkz = 85;
    return t;
}

// ТДТН-25000/110: three windings, 115/38.5/11 kV.
tTYPE_Transformator threeWinding()
{
    // Keeps the 115 kV high side, the 11 kV low winding with its nominal 10 kV, and the tap range;
    // only what differs is set below.
    tTYPE_Transformator t = twoWinding();
    t.id = 8;
    t.name = QString::fromUtf8("ТДТН-25000/110");
    t.snom = 25;
    t.usn = 38.5;
    t.ussn = 35;
    // Applies when the low winding feeds the rectifier. A melting from the medium winding uses
    // ukz_vn, 10.5 %, instead.
    t.ukz_sn = 17.5;
    t.pkz = 140;
    return t;
}

// A transformer whose windings fit no melting voltage near 10 kV.
tTYPE_Transformator misfit(double usnn)
{
    // With usnn 35 the accepted band is 28 to 42 kV and with 20 it is 16 to 24 kV, so a melting
    // voltage of 10.5 kV fits neither.
    tTYPE_Transformator t = twoWinding();
    t.usnn = usnn;
    return t;
}

// Two segments, with the bare-wire temperatures a melting reached in cycle 1.
struct SupplyLine
{
    TULin lin[2];
    TPG pg[2];
    TREZ_PG_POLN poln;

    // Builds a line whose loop resistance can be followed by hand. Phase A gives 0.4218 · 6 · (1 +
    // 0.00403 · 15) = 2.6838 Ohm for the first segment and 0.244 · 4 / 2 · (1 − 0.00403 · 8) =
    // 0.4723 Ohm for the second, together 3.1561. Phase B gives 3.1004 in the same way.
    explicit SupplyLine(int kind, double Xreac1 = 0, double Xreac2 = 0)
    {
        for (TULin &s : lin) {
            s.dpr = 1.14;
            s.r20 = 0.4218;
            s.beta = 0.00403;
            s.p_count = 1;
            s.length = 6;
        }
        lin[1].dpr = 1.52;
        lin[1].r20 = 0.244;
        lin[1].length = 4;
        // Two wires per phase halve the resistance of this segment, so a loop that ignored p_count
        // would come out too high.
        lin[1].p_count = 2;
        // Every phase has its own temperatures, so taking the wrong phase for the return path
        // changes the loop resistance.
        const double tA[2] = {35, 12}, tB[2] = {28, 20}, tC[2] = {-5, 7};
        for (int s = 0; s < 2; ++s) {
            poln.tempA[0][s] = tA[s];
            poln.tempB[0][s] = tB[s];
            poln.tempC[0][s] = tC[s];
            // Later cycles are not read.
            poln.tempA[1][s] = poln.tempB[1][s] = poln.tempC[1][s] = 500;
        }
        // Both segments carry the same supply data, with U1 and U2 in kV. The two voltages differ
        // on purpose: the loop voltage is shared between the substations in the ratio 10.5 to 10.
        for (TPG &p : pg) {
            p.kind = kind;
            p.U1 = 10.5;
            p.U2 = 10;
            p.Xsys1 = 0.8;
            p.Xsys2 = 1.0;
            p.Rsys1 = 0.05;
            p.Rsys2 = 0.04;
            p.Rzaz1 = 0.5;
            p.Rzaz2 = 0.6;
            p.Xreac1 = Xreac1;
            p.Xreac2 = Xreac2;
        }
    }
};

// One scheme with its expected outcome at 800 A. The reactors and transformers are chosen by the
// middle columns, and the regimes belong to the first and second substation. Units are mixed: Uhv,
// Ubus and Ud in kV, Uac in V, S in MVA, Id in A, P in MW and Q in Mvar.
struct SupplyCase
{
    const char *name;
    int kind;
    double Xreac1;
    double Xreac2;
    int tr1;            // 0 none, 1 two-winding, 2 three-winding
    int tr2;
    // In Ohm, at the temperatures SupplyLine sets.
    double loopR;
    double regime1[8];  // Uhv, Ubus, Uac, S, Ud, Id, P, Q
    double regime2[8];
};

const SupplyCase kSupply[] = {
    // kind9Direct: loop 6.256446732 Ohm
    {"kind9Direct", 9, 0.0, 0.0, 0, 0, 6.256446732, {0.0, 0.0, 8720.17084493516, 19.53063909923958, 5.0051573856, 800.0, 4.00412590848, 19.115774620291617}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind9Reactor: loop 6.256446732 Ohm
    {"kind9Reactor", 9, 0.6, 0.0, 0, 0, 6.256446732, {0.0, 8.737737142610195, 7440.685895453293, 16.504008704398025, 5.0051573856, 800.0, 4.00412590848, 16.01091124901656}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind9Transformer: loop 6.256446732 Ohm
    {"kind9Transformer", 9, 0.6, 0.0, 1, 0, 6.256446732, {97.38771656725521, 7.607731985972801, 6345.780940751451, 13.839022329671856, 5.0051573856, 800.0, 4.00412590848, 13.247094577687418}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind10ThreeWinding: loop 6.256446732 Ohm
    {"kind10ThreeWinding", 10, 0.0, 0.0, 2, 0, 6.256446732, {79.2431690113618, 3.945742512153784, 3945.742512153784, 17.11279047441893, 5.0051573856, 800.0, 2.00206295424, 8.318872723067749}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind11: loop 6.256446732 Ohm
    {"kind11", 11, 0.3, 0.2, 1, 0, 6.256446732, {97.05018819406905, 7.534718549099993, 6879.13859909643, 15.159949961764024, 2.563617197502439, 800.0, 2.0508937580019513, 15.020583132374643}, {0.0, 7.775164645943195, 7332.644073049626, 16.334737197213084, 2.441540188097561, 800.0, 1.9532321504780485, 16.217537527884918}},
    // kind12SecondTransformer: loop 6.256446732 Ohm
    {"kind12SecondTransformer", 12, 0.0, 0.4, 0, 1, 6.256446732, {0.0, 0.0, 6911.305254380763, 30.942988979729225, 1.2818085987512196, 800.0, 1.0254468790009756, 15.4374739011361}, {73.3927000810349, 3.822742483743516, 2233.8487877639154, 9.020858603297748, 1.2207700940487805, 800.0, 0.9766160752390243, 4.403429745863726}},
    // kind13Transformer: loop 3.9679854563168906 Ohm
    {"kind13Transformer", 13, 0.0, 0.0, 1, 0, 3.9679854563168906, {96.96377391396649, 7.5198485386832035, 7519.8485386832035, 16.669045365201324, 3.1743883650535127, 800.0, 2.5395106920428097, 16.47446384050601}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind14: loop 3.9679854563168906 Ohm
    {"kind14", 14, 0.0, 0.0, 0, 0, 3.9679854563168906, {0.0, 0.0, 8701.731192035968, 19.522119754361725, 1.6259062357591163, 800.0, 1.300724988607293, 19.47873903022608}, {0.0, 0.0, 7763.259128084279, 17.357188227223592, 1.5484821292943964, 800.0, 1.2387857034355172, 17.31292560881127}},
    // kind20Both: loop 3.782295785057797 Ohm
    {"kind20Both", 20, 0.2, 0.3, 1, 2, 3.782295785057797, {96.98346541162519, 7.520227926636631, 7079.601175883707, 15.643634179725696, 1.5498187607066094, 800.0, 1.2398550085652873, 15.594423679854849}, {92.5780635227276, 6.99967381263179, 6344.391013959656, 13.903448517399752, 1.4760178673396278, 800.0, 1.1808142938717023, 13.853214727252793}},
    // kind21: loop 4.25605374 Ohm
    {"kind21", 21, 0.0, 0.0, 0, 0, 4.25605374, {0.0, 0.0, 8707.409510839432, 19.5216967020097, 3.404842992, 800.0, 2.7238743936, 19.33073072631106}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
};

// What all installations of a supply case draw at nine tenths of its loop's
// steady voltage (a minute of the melting, its iced lengths colder): Ud (kV)
// and P, Q, S (W, var, VA) summed over the installations.
struct SupplyPowersCase
{
    // Repeats the name of the row at the same index in kSupply, so that the test can notice when
    // the two tables drift apart.
    const char *name;
    double Ud;
    double totals[3];
};

// For kind 9 the voltage is 0.9 · 5.0052 = 4.5046 kV, which at 800 A makes 3603713 W. P depends on
// the loop alone, so the first six rows share it, while Q changes with the feeding chain.
const SupplyPowersCase kSupplyPowers[] = {
    // python3 tests/fixtures/engine_dc_reference.py supplypowers
    {"kind9Direct", 4.50464164704, {3603713.317632, 19191453.471166573, 19526869.590685282}},
    {"kind9Reactor", 4.50464164704, {3603713.317632, 16086251.364920795, 16484969.901431253}},
    {"kind9Transformer", 4.50464164704, {3603713.317632, 13321053.38953798, 13799899.024362447}},
    {"kind10ThreeWinding", 4.50464164704, {3603713.317632, 16676132.473024165, 17061071.007809836}},
    {"kind11", 4.50464164704, {3603713.317632, 31278549.274218634, 31486261.922880944}},
    {"kind12SecondTransformer", 4.50464164704, {3603713.317632, 39685758.38150337, 39914774.99476326}},
    {"kind13Transformer", 2.856949528548161, {2285559.622838529, 16505977.234208738, 16663465.04319456}},
    {"kind14", 2.856949528548161, {2285559.6228385284, 36808656.41158921, 36879630.86787895}},
    {"kind20Both", 2.723252965241614, {2178602.3721932913, 29463530.373782974, 29544062.87439969}},
    {"kind21", 3.0643586928, {2451486.95424, 19366402.67927791, 19520946.212280583}},
};

// Turns the tr1 and tr2 numbers of the tables into records; any other number gives an empty one,
// meaning that no transformer is connected.
tTYPE_Transformator transformer(int which)
{
    if (which == 1)
        return twoWinding();
    if (which == 2)
        return threeWinding();
    return tTYPE_Transformator(); // id 0: none
}

tTYPE_Regim untouchedRegime()
{
    tTYPE_Regim r;
    r.Uhv = r.Ubus = r.Uac = r.S = r.Ud = r.Id = r.P = r.Q = kUntouched;
    return r;
}

// Looks at every field, so a call that writes even one of them before it fails is caught.
bool isUntouched(const tTYPE_Regim &r)
{
    return r.Uhv == kUntouched && r.Ubus == kUntouched && r.Uac == kUntouched && r.S == kUntouched
           && r.Ud == kUntouched && r.Id == kUntouched && r.P == kUntouched && r.Q == kUntouched;
}

// The array follows the column order given in SupplyCase.
void verifyRegime(const tTYPE_Regim &r, const double *e)
{
    VERIFY_NEAR(r.Uhv, e[0]);
    VERIFY_NEAR(r.Ubus, e[1]);
    VERIFY_NEAR(r.Uac, e[2]);
    VERIFY_NEAR(r.S, e[3]);
    VERIFY_NEAR(r.Ud, e[4]);
    VERIFY_NEAR(r.Id, e[5]);
    VERIFY_NEAR(r.P, e[6]);
    VERIFY_NEAR(r.Q, e[7]);
}

// The melting voltage 10.5 is fixed in this text and only the winding's nominal voltage is filled
// in, so every case that uses it has to melt at 10.5 kV.
const QString kTwoWindingMisfit =
    QString::fromUtf8("Напряжение плавки =10.5 не соответствует диапазону напряжения низкой стороны "
                      "двухобмоточного трансформатора ТПГ (%1) +-20%\n");

} // namespace

// Lets a pointer to a table row serve as a test column. The macro has to stand outside any
// namespace, and the pointers stay valid because the tables last as long as the program.
Q_DECLARE_METATYPE(const SupplyCase *)

class TestEngineUpg : public QObject
{
    Q_OBJECT

private slots:
    void range_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("inside");
        // 10 · (1 − 0.2) = 8 and 10 · (1 + 0.2) = 12: both bounds belong to the range.
        QTest::newRow("lower bound") << 8.0 << true;
        QTest::newRow("upper bound") << 12.0 << true;
        QTest::newRow("nominal") << 10.0 << true;
        QTest::newRow("above") << 12.01 << false;
        QTest::newRow("below") << 7.99 << false;
    }

    void range()
    {
        QFETCH(double, value);
        QFETCH(bool, inside);
        QCOMPARE(inDiapazon(value, 10.0, 0.2, 0.2), inside);
        // The two-winding transformer with usnn 10 accepts exactly that band.
        tTYPE_TpgParam out;
        // The preset text shows both sides of the contract: success leaves the caller's message
        // alone, and failure replaces it rather than adding to it.
        QString message = "old";
        QCOMPARE(CalcTpgParam(value, twoWinding(), 0, out, &message), inside);
        if (inside) {
            QCOMPARE(message, QString("old"));
        } else {
            QCOMPARE(message, QString::fromUtf8("Напряжение плавки =%1 не соответствует диапазону напряжения низкой "
                                                "стороны двухобмоточного трансформатора ТПГ (10) +-20%\n")
                                  .arg(value));
        }
    }

    void transformerParameters()
    {
        // Zb = 115000² / 16e6 = 826.5625 Ohm; R = 85e3 / 16e6 · Zb; X = 0.105 · Zb.
        tTYPE_TpgParam out;
        QString message;
        // At tap 0 the low-side voltage is the winding's own 11 kV. R and X are worked out from
        // the 115 kV side, as the base impedance above shows.
        QVERIFY(CalcTpgParam(10.5, twoWinding(), 0, out, &message));
        QCOMPARE(out.S, 16.0);
        QCOMPARE(out.Uhv, 115.0);
        QCOMPARE(out.Ulv, 11.0);
        VERIFY_NEAR(out.R, 4.39111328125);
        VERIFY_NEAR(out.X, 86.7890625);
        QVERIFY(message.isEmpty());

        // A Cyrillic "О" in the name marks a group of three single-phase units.
        tTYPE_Transformator group = twoWinding();
        group.name = QString::fromUtf8("ОДТН-16000/110");
        QVERIFY(CalcTpgParam(10.5, group, 0, out, &message));
        // The rated power of one unit is tripled. The short-circuit losses are not, so R, which
        // has the power twice in its denominator, falls to a ninth, while X falls to a third.
        QCOMPARE(out.S, 48.0);
        VERIFY_NEAR(out.R, 85e3 / 48e6 * (115000.0 * 115000.0 / 48e6));
        VERIFY_NEAR(out.X, 0.105 * (115000.0 * 115000.0 / 48e6));
        // The Latin letter changes nothing.
        group.name = "ODTN-16000/110";
        QVERIFY(CalcTpgParam(10.5, group, 0, out, &message));
        QCOMPARE(out.S, 16.0);

        // A tap step changes the feeding winding's voltage by drpn per step.
        QVERIFY(CalcTpgParam(10.5, twoWinding(), 2, out, &message));
        // 11 · 1.0356 = 11.3916 kV for two steps up. Nine steps down, the last position allowed,
        // give 11 · 0.8398 = 9.2378 kV.
        VERIFY_NEAR(out.Ulv, (2 * 1.78 / 100 + 1) * 11);
        QVERIFY(CalcTpgParam(10.5, twoWinding(), -9, out, &message));
        VERIFY_NEAR(out.Ulv, (-9 * 1.78 / 100 + 1) * 11);
    }

    void threeWindings_data()
    {
        QTest::addColumn<double>("U");
        QTest::addColumn<double>("ussn");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Ulv");
        // Zb = 115000² / 25e6 = 529 Ohm.
        QTest::newRow("low winding") << 10.5 << 35.0 << true << 0.175 * 529 << 11.0;
        // 36 kV lies in the band of 28 to 42 kV around the medium winding's 35 kV, so X comes from
        // ukz_vn and the voltage from usn.
        QTest::newRow("medium winding") << 36.0 << 35.0 << true << 0.105 * 529 << 38.5;
        // With ussn at 11 the medium band is 8.8 to 13.2 kV and the low one 8 to 12 kV. 10.5 fits
        // both, and the medium winding is taken. Ulv remains 38.5 because only the nominal value
        // was changed.
        QTest::newRow("both bands: medium wins") << 10.5 << 11.0 << true << 0.105 * 529 << 38.5;
        QTest::newRow("neither") << 20.0 << 35.0 << false << 0.0 << 0.0;
    }

    void threeWindings()
    {
        QFETCH(double, U);
        QFETCH(double, ussn);
        QFETCH(bool, ok);
        QFETCH(double, X);
        QFETCH(double, Ulv);
        tTYPE_Transformator t = threeWinding();
        t.ussn = ussn;
        tTYPE_TpgParam out;
        QString message;
        QCOMPARE(CalcTpgParam(U, t, 0, out, &message), ok);
        if (ok) {
            VERIFY_NEAR(out.X, X);
            // Tap 0 leaves the winding voltage as it is, so the values have to agree exactly.
            QCOMPARE(out.Ulv, Ulv);
        } else {
            QCOMPARE(message, QString::fromUtf8("Напряжение плавки  =20 не соответствует среднему (35) и низкому (10) "
                                                "напряжению ТПГ\n"));
        }
    }

    void tapOutOfRange_data()
    {
        QTest::addColumn<int>("tap");
        QTest::addColumn<int>("minus");
        QTest::addColumn<int>("plus");
        QTest::addColumn<QString>("message");
        // The message shows the tap without its sign, 3 for -3, next to the number of steps
        // allowed downwards.
        QTest::newRow("down") << -3 << 2 << 9
                              << QString::fromUtf8("Позиция ступени переключения коэффициента трансформации (РПН) =3 "
                                                   "больше количеста ступеней переключения коэффициента трансформации "
                                                   "(РПН) в сторону уменьшения (2)\n");
        QTest::newRow("up") << 4 << 9 << 3
                            << QString::fromUtf8("Позиция ступени переключения коэффициента трансформации (РПН) = 4 "
                                                 "больше количества ступеней переключения коэффициента "
                                                 "трансформации (РПН) в сторону увеличения (3)\n");
        // Tap 0 is checked against the upward limit, so even the middle position is refused when
        // that limit is negative.
        QTest::newRow("tap 0, negative steps up") << 0 << 9 << -1
                                                  << QString::fromUtf8("Позиция ступени переключения коэффициента "
                                                                       "трансформации (РПН) = 0 больше количества "
                                                                       "ступеней переключения коэффициента "
                                                                       "трансформации (РПН) в сторону увеличения (-1)\n");
        // The tap is in order here; the failure comes from a rated power of 0, which the test sets
        // when it recognises this message.
        QTest::newRow("no rated power") << 0 << 9 << 9
                                        << QString::fromUtf8("Номинальная мощность (0) и высшее напряжение (115) ТПГ "
                                                             "должны быть больше нуля\n");
    }

    void tapOutOfRange()
    {
        QFETCH(int, tap);
        QFETCH(int, minus);
        QFETCH(int, plus);
        QFETCH(QString, message);
        tTYPE_Transformator t = twoWinding();
        t.krpn_minus = minus;
        t.krpn_plus = plus;
        if (message.contains(QString::fromUtf8("Номинальная")))
            t.snom = 0;
        tTYPE_TpgParam out;
        QString text = "replaced";
        QVERIFY(!CalcTpgParam(10.5, t, tap, out, &text));
        QCOMPARE(text, message);
        // Even a refused transformer leaves finite numbers behind. With snom = 0 a division made
        // before the check would leave infinity or NaN in the record.
        QVERIFY(std::isfinite(out.R) && std::isfinite(out.X));
    }

    void rectifierOperatingPoint()
    {
        // X 2 Ohm, 1000 A, 10 kV rectified from 10.5 kV, reference 14 kV.
        StructUPG u;
        u.X = 2;
        u.Id = 1000;
        u.Ud = 10000;
        u.Ud0 = 14000;
        double Q = kUntouched;
        QString message;
        // CalcQ works in V, A, Ohm and var, unlike the regimes of the schemes, and keeps the
        // supply voltage it was given in U.
        QVERIFY(u.CalcQ(Q, 10500, &message));
        VERIFY_NEAR(Q, 27102693.33331461);
        QCOMPARE(u.U, 10500.0);
        QVERIFY(message.isEmpty());

        // The rectified voltage above what the angles allow: Q is written.
        u.Ud = 13950;
        Q = kUntouched;
        // A false result does not mean an untouched Q: this failure is found after Q has been
        // worked out, whereas the two angle failures in the next test leave it alone. Callers have
        // to go by the return value.
        QVERIFY(!u.CalcQ(Q, 10500, &message));
        VERIFY_NEAR(Q, 25107650.432564843);
        QCOMPARE(message, QString::fromUtf8("Режим невозможен: Максимальное возможное DC напряжение УПГ = 13662.3 [В] "
                                            "менее требуемого напряжения плавки = 13950 [В]"));
    }

    void rectifierImpossible_data()
    {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Id");
        QTest::addColumn<double>("Ud");
        QTest::addColumn<double>("U");
        QTest::addColumn<QString>("message");
        const QString alpha = QString::fromUtf8("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                                                "вынужденный угол открытия вентилей ВУ <Alpha> имеет недопустимые "
                                                "значения");
        const QString gamma = QString::fromUtf8("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                                                "получающееся значение угла коммутации вентилей ВУ <Gamma> имеет "
                                                "недопустимое значение");
        // 1000 V of alternating voltage cannot be rectified to 10000 V at any firing angle, so the
        // cosine would have to exceed 1.
        QTest::newRow("voltage too low") << 2.0 << 1000.0 << 10000.0 << 1000.0 << alpha.arg(1000);
        QTest::newRow("no voltage") << 2.0 << 1000.0 << 10000.0 << 0.0 << alpha.arg(0);
        // 0 / 0 gives no angle either, never a regime that reads as one.
        QTest::newRow("no voltage, no current") << 2.0 << 0.0 << 0.0 << 0.0 << alpha.arg(0);
        // cos α = 0.1999, cos α − √2·Id·X/U = -1.2143.
        QTest::newRow("commutation") << 1.0 << 1000.0 << -1370.0 << 1000.0 << gamma.arg(1000);
    }

    void rectifierImpossible()
    {
        QFETCH(double, X);
        QFETCH(double, Id);
        QFETCH(double, Ud);
        QFETCH(double, U);
        QFETCH(QString, message);
        StructUPG u;
        u.X = X;
        u.Id = Id;
        u.Ud = Ud;
        u.Ud0 = 14000;
        double Q = kUntouched;
        QString text;
        QVERIFY(!u.CalcQ(Q, U, &text));
        // No angle, no reactive power: the preset value has to survive.
        QCOMPARE(Q, kUntouched);
        QCOMPARE(text, message);
    }

    void feedingChain()
    {
        const double U = 10000, P = 5e6, Q = 3e6;
        StructSysTransReact t;
        t.Rsys = 0.05;
        t.Xsys = 0.8;
        t.Rtr = 0.2;
        t.Xtr = 1.5;
        t.Xreac = 0.6;
        t.E = 11000;
        // Follows the voltage from the source to the rectifier. It falls from 11000 V at the
        // source to 10697 V on the high side, 10110 V on the bus and 9927 V behind the reactor.
        // The last one is returned and the two in between are kept in the struct.
        VERIFY_NEAR(t.CalcUupg(U, P, Q), 9927.221703965928);
        VERIFY_NEAR(t.Ubus, 10110.299003367358);
        VERIFY_NEAR(t.Uhv, 10697.151437509025);

        StructRashReact r;
        r.Rsys = 0.05;
        r.Xsys = 0.8;
        r.Xreac = 0.6;
        r.E = 10500;
        // Without a transformer the bus lies directly behind the system impedance, and the reactor
        // takes the voltage from 10216 down to 10031 V.
        VERIFY_NEAR(r.CalcUupgYesReac(U, P, Q), 10031.108277810501);
        VERIFY_NEAR(r.Ubus, 10216.101447930918);
        // The variant without a reactor has no separate bus voltage to report, so Ubus has to keep
        // what it held before.
        r.Ubus = kUntouched;
        VERIFY_NEAR(r.CalcUupgNoReac(U, P, Q), 10221.74629556251);
        QCOMPARE(r.Ubus, kUntouched);

        // Without impedance and load the source voltage itself comes back.
        StructSysTransReact none;
        none.E = 1050;
        // No load and no impedance mean no voltage drop, so the result is compared exactly at
        // every point of the chain.
        QCOMPARE(none.CalcUupg(1000, 0, 0), 1050.0);
        QCOMPARE(none.Ubus, 1050.0);
        QCOMPARE(none.Uhv, 1050.0);
    }

    void schemes_data()
    {
        QTest::addColumn<const SupplyCase *>("c");
        for (const SupplyCase &c : kSupply)
            QTest::newRow(c.name) << &c;
    }

    void schemes()
    {
        QFETCH(const SupplyCase *, c);
        SupplyLine line(c->kind, c->Xreac1, c->Xreac2);
        // The loop resistance is checked on its own first, because Ud and P of the regimes follow
        // from it and a wrong loop would make them all fail.
        VERIFY_NEAR(CCalcUPG::Calc_Rpetli(2, line.lin, line.pg, line.poln), c->loopR);
        tTYPE_Regim r1, r2;
        QString message;
        CCalcUPG calc;
        QVERIFY(calc.CalcShema(2, line.lin, line.pg, line.poln, 800, transformer(c->tr1), transformer(c->tr2), &r1,
                               &r2, &message));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        verifyRegime(r1, c->regime1);
        // Schemes fed from one substation expect zeros throughout the second regime.
        verifyRegime(r2, c->regime2);
    }

    // What the installations of a scheme draw at a loop voltage of their
    // own, by the regime CalcShema gives: P is the loop's Ud·I, Q and S are
    // those of every installation of both substations.
    void supplyPowersOfAllInstallations_data()
    {
        QTest::addColumn<const SupplyCase *>("c");
        QTest::addColumn<int>("k");
        // The column k carries the index along, so the test can look up the expected powers that
        // belong to this supply case.
        for (int k = 0; k < int(std::size(kSupplyPowers)); ++k)
            QTest::newRow(kSupplyPowers[k].name) << &kSupply[k] << k;
    }
    void supplyPowersOfAllInstallations()
    {
        QFETCH(const SupplyCase *, c);
        QFETCH(int, k);
        const SupplyPowersCase &e = kSupplyPowers[k];
        // Stops at once when a row was added to or moved in only one of the tables.
        QCOMPARE(QString::fromLatin1(c->name), QString::fromLatin1(e.name));
        SupplyLine line(c->kind, c->Xreac1, c->Xreac2);
        double P = 0, Q = 0, S = 0;
        QString message;
        // Takes the supply data of one segment and a loop voltage in kV, so no line or
        // temperatures are needed. The powers come back in W, var and VA, not in the MW and Mvar
        // of the regimes.
        QVERIFY(CCalcUPG::SupplyPowers(line.pg[0], 800, e.Ud, transformer(c->tr1), transformer(c->tr2), &P, &Q, &S,
                                       &message));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        // Ties the result to its own input as well, independently of the table.
        VERIFY_NEAR(P, e.Ud * 1000 * 800);
        VERIFY_NEAR(P, e.totals[0]);
        VERIFY_NEAR(Q, e.totals[1]);
        VERIFY_NEAR(S, e.totals[2]);
    }

    // The minutes of a controlled run in that regime: each at the loop
    // voltage its power gives; a minute whose regime is impossible keeps its
    // power and has no Q or S.
    void supplySeriesOfTheMinutes()
    {
        const SupplyCase &c = kSupply[1]; // kind9Reactor
        const SupplyPowersCase &e = kSupplyPowers[1];
        SupplyLine line(c.kind, c.Xreac1, c.Xreac2);
        // P is the input and the old contents of Q and S are to be overwritten. The first minute
        // gives 3603713 / 800 = 4504.6 V. The second would need 1250 kV, which no regime with a
        // 10.5 kV supply can reach.
        QList<double> P{e.Ud * 1000 * 800, 1e9}, Q{1, 2}, S{3, 4};
        CCalcUPG::SupplySeries(line.pg[0], 800, tTYPE_Transformator(), tTYPE_Transformator(), &P, &Q, &S);
        VERIFY_NEAR(P[0], e.totals[0]);
        VERIFY_NEAR(Q[0], e.totals[1]);
        VERIFY_NEAR(S[0], e.totals[2]);
        QCOMPARE(P[1], 1e9);
        // NaN marks a minute without a regime, so it cannot be mistaken for a real power of 0.
        QVERIFY(std::isnan(Q[1]) && std::isnan(S[1]));
        // Without a current no voltage follows: nothing is known.
        QList<double> none{5};
        QList<double> q{1}, s{2};
        CCalcUPG::SupplySeries(line.pg[0], 0, tTYPE_Transformator(), tTYPE_Transformator(), &none, &q, &s);
        QCOMPARE(none[0], 5.0);
        QVERIFY(std::isnan(q[0]) && std::isnan(s[0]));
    }

    void memberOverloads()
    {
        // The members called directly give what CalcShema gives.
        SupplyLine line(CRasPG::cF_F22, 0, 0.4);
        // The members take the loop voltage in kV, while the resistance times the current gives
        // volts.
        const double Ud = CCalcUPG::Calc_Rpetli(2, line.lin, line.pg, line.poln) * 800 / 1000;
        const TPG &p = line.pg[0];
        tTYPE_Regim a1, a2, b1, b2;
        QString m;
        QVERIFY(CCalcUPG::CalcShema(2, line.lin, line.pg, line.poln, 800, tTYPE_Transformator(), twoWinding(), &a1,
                                    &a2, &m));
        // The arguments go substation by substation: system data, a transformer if there is one,
        // the reactor, then the regime to fill. The first substation has no transformer here, so
        // none appears in its part.
        QVERIFY(CCalcUPG::CalcShema4(p.U1, p.Rsys1, p.Xsys1, p.Xreac1, b1, p.U2, p.Rsys2, p.Xsys2, twoWinding(),
                                     p.Xreac2, b2, 800, Ud, &m));
        // The same calculation reached by two ways has to agree to the last digit, hence no
        // tolerance beyond that of QCOMPARE.
        QCOMPARE(b1.Uac, a1.Uac);
        QCOMPARE(b2.Uhv, a2.Uhv);
        QCOMPARE(b2.Q, a2.Q);

        tTYPE_Regim c1, d1;
        SupplyLine two(CRasPG::cF_F20);
        const double Ud2 = CCalcUPG::Calc_Rpetli(2, two.lin, two.pg, two.poln) * 800 / 1000;
        QVERIFY(CCalcUPG::CalcShema(2, two.lin, two.pg, two.poln, 800, threeWinding(), tTYPE_Transformator(), &c1,
                                    &a2, &m));
        // p still refers to the first line's record. That works because SupplyLine gives both
        // lines the same U1, Rsys1 and Xsys1, and neither has a first reactor.
        QVERIFY(CCalcUPG::CalcShema2(p.U1, p.Rsys1, p.Xsys1, threeWinding(), 0, 800, Ud2, d1, &m));
        QCOMPARE(d1.Uhv, c1.Uhv);
        // Kind 10: the whole rectified voltage, one installation's powers.
        VERIFY_NEAR(d1.Ud, Ud2);
        // Two installations share the voltage, so each one supplies half the power, although Ud is
        // reported whole.
        VERIFY_NEAR(d1.P, Ud2 / 2 * 800 / 1000);
    }

    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("U2");
        QTest::addColumn<double>("I");
        QTest::addColumn<int>("tr1");     // 0 none, 1 fits, 2 fits nothing (usnn 35), 3 fits nothing (usnn 20)
        QTest::addColumn<int>("tr2");
        QTest::addColumn<QString>("message");
        const QString alpha = QString::fromUtf8("Режим невозможен: Из за слишком низкого напряжения питания %1 [В] "
                                                "вынужденный угол открытия вентилей ВУ <Alpha> имеет недопустимые "
                                                "значения");
        // The prefix of each message tells which member refused, and the prefixes differ in
        // wording and spacing, so they are compared literally.
        QTest::newRow("member 1, transformer") << 9 << 10.0 << 800.0 << 2 << 0
                                               << "Error CalcTpgParam : " + kTwoWindingMisfit.arg(35);
        QTest::newRow("member 2, transformer") << 16 << 10.0 << 800.0 << 2 << 0
                                               << "Error CalcTpgParam" + kTwoWindingMisfit.arg(35);
        // Neither transformer fits, and the message names the first one, which fixes the order of
        // the checks.
        QTest::newRow("member 3, transformer 1 before 2") << 11 << 10.0 << 800.0 << 2 << 3
                                                          << "Error Error CalcTpgParam(Tr1)" + kTwoWindingMisfit.arg(35);
        // U2 is 10.5 here and not 10, because the second transformer is checked against the second
        // substation's voltage and the expected text contains 10.5.
        QTest::newRow("member 4, transformer 2") << 18 << 10.5 << 800.0 << 1 << 3
                                                 << "Error CalcTpgParam(Tr2)" + kTwoWindingMisfit.arg(20);
        // At 20000 A the loop of 4.256 Ohm would need about 85 kV, far more than a 10.5 kV supply
        // can give.
        QTest::newRow("member 1, rectifier") << 21 << 10.0 << 20000.0 << 0 << 0 << alpha.arg(10500);
        QTest::newRow("member 3, both rectifiers: the first") << 14 << 10.0 << 20000.0 << 0 << 0
                                                             << "Q1 :" + alpha.arg(10500);
        // Only the second substation is too weak: 0.1 kV is the 100 V in the message. The first
        // regime is possible by itself, and the test below still demands that it is not handed
        // out.
        QTest::newRow("member 4, second rectifier") << 12 << 0.1 << 800.0 << 0 << 0 << "Q2 :" + alpha.arg(100);
        // The loop voltage is shared in proportion to U1 and U2, so a sum of 0 would divide by
        // zero.
        QTest::newRow("member 3, voltages sum to 0") << 17 << -10.5 << 800.0 << 0 << 0
                                                     << QString::fromUtf8("Режим невозможен: сумма напряжений плавки "
                                                                          "подстанций равна нулю");
        // Kinds that are not fed by a rectifier are turned down without a message, so the preset
        // text stays.
        QTest::newRow("alternating-current kind") << 5 << 10.0 << 800.0 << 0 << 0 << "kept";
        QTest::newRow("ground-wire kind") << 27 << 10.0 << 800.0 << 0 << 0 << "kept";
        QTest::newRow("no scheme") << -1 << 10.0 << 800.0 << 0 << 0 << "kept";
    }

    void failures()
    {
        QFETCH(int, kind);
        QFETCH(double, U2);
        QFETCH(double, I);
        QFETCH(int, tr1);
        QFETCH(int, tr2);
        QFETCH(QString, message);
        SupplyLine line(kind);
        // Replaces the voltage in both segments, so it does not matter which record the scheme
        // reads.
        for (TPG &p : line.pg)
            p.U2 = U2;
        auto pick = [](int which) {
            switch (which) {
            case 1: return twoWinding();
            case 2: return misfit(35);
            case 3: return misfit(20);
            default: return tTYPE_Transformator();
            }
        };
        tTYPE_Regim r1 = untouchedRegime(), r2 = untouchedRegime();
        QString text = "kept";
        QVERIFY(!CCalcUPG::CalcShema(2, line.lin, line.pg, line.poln, I, pick(tr1), pick(tr2), &r1, &r2, &text));
        QCOMPARE(text, message);
        // Holds for both regimes in every row, even where just one substation failed: results are
        // handed over together or not at all.
        QVERIFY(isUntouched(r1));
        QVERIFY(isUntouched(r2));
    }

    void loopResistanceOfOtherKinds()
    {
        SupplyLine line(CRasPG::c3FKz);
        // Only the direct-current kinds have such a loop; for the others 0 is the answer and not
        // an error.
        QCOMPARE(CCalcUPG::Calc_Rpetli(2, line.lin, line.pg, line.poln), 0.0);
        // Kinds 13 and 14 put the earth in parallel with phase B alike.
        SupplyLine a(CRasPG::cF_FZ10), b(CRasPG::cF_FZ11);
        QCOMPARE(CCalcUPG::Calc_Rpetli(2, a.lin, a.pg, a.poln), CCalcUPG::Calc_Rpetli(2, b.lin, b.pg, b.poln));
        // Earthing resistances of 0 short phase B: the loop is phase A alone.
        for (TPG &p : a.pg)
            p.Rzaz1 = p.Rzaz2 = 0;
        SupplyLine c(CRasPG::cF_Z10);
        for (TPG &p : c.pg)
            p.Rzaz1 = p.Rzaz2 = 0;
        // Both loops come down to phase A alone, about 3.1561 Ohm. A parallel formula that divided
        // by the earthing resistance would fail here.
        QCOMPARE(CCalcUPG::Calc_Rpetli(2, a.lin, a.pg, a.poln), CCalcUPG::Calc_Rpetli(2, c.lin, c.pg, c.poln));
    }

    // Phases B, C and the earth in parallel as RB·RC·Rz / (RB·Rz + RB·RC + Rz·RC),
    // to the last digit: summing the conductances gives 2.880571584905869.
    void loopResistanceTwoPhasesAndEarth()
    {
        // These kinds share the return path. With one segment the numbers are A 2.2758, B 2.5512,
        // C 2.8368 and earth 0.5 + 0.6 = 1.1 Ohm. The three parallel branches make 0.6047, and
        // with A the loop is 2.8806. The form of the formula matters, as another order of
        // operations rounds differently.
        for (int kind : {CRasPG::cF_2FZ10, CRasPG::cF_2FZ11}) {
            SupplyLine line(kind);
            // Only the first segment is changed, because the call below passes a count of 1 and
            // the second is left out.
            line.poln.tempA[0][0] = -5;
            line.poln.tempB[0][0] = 22;
            line.poln.tempC[0][0] = 50;
            // QCOMPARE would allow for the last digits.
            QVERIFY(CCalcUPG::Calc_Rpetli(1, line.lin, line.pg, line.poln) == 2.8805715849058684);
        }
    }
};

// No windows are needed, so a core application is enough to run the slots.
QTEST_GUILESS_MAIN(TestEngineUpg)
#include "test_engine_upg.moc"
