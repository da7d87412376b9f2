#include "engine/craspg.h"
#include "engine/engineconst.h"
#include "tests/support/enginetest.h"
#include "tests/support/recordingsink.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

// Expected numbers are worked out with tests/fixtures/engine_reference.py, an
// independent model of the run, on the same two-segment lines.
using EngineTest::cableTable;

namespace {

const double kUntouched = -12345.0;

// A 110 kV line: AC-70/11 with glaze on 8 of 12 km at -5 °C, then AC-120/19
// with rime all along at +0.5 °C.
struct PhaseLine
{
    TULin lin[2];
    TPG pg[2];

    PhaseLine()
    {
        TULin &a = lin[0];
        EngineTest::setGlazedAC70(a);
        TULin &b = lin[1];
        b = a;
        EngineTest::setWireAC120(b);
        b.length = 7;
        b.Lgu = 7;
        b.T = 0.5;
        b.Vv = 3;
        b.Ang = 45;
        b.bg = 0.6;
        b.gamma = 0.25;
        b.Xyd = 0.41;
        for (TPG &p : pg) {
            p.classU = CRasPG::U110;
            p.kind = CRasPG::c3FKz;
            p.Rsys1 = 0.1;
            p.Rsys2 = 0.2;
            p.Xsys1 = 0.8;
            p.Xsys2 = 0.9;
            p.Rzaz1 = 0.5;
            p.Rzaz2 = 0.6;
            p.Rzem = 0.05;
            p.U1 = 10.5;
            p.U2 = 11;
            p.Xreac1 = 1.5;
        }
        // The powers use each element's own network.
        pg[1].U1 = 11;
        pg[1].Rsys1 = 0.4;
        pg[1].Xsys1 = 1.2;
        pg[1].classU = CRasPG::U500;
    }
    void setKind(int kind)
    {
        pg[0].kind = pg[1].kind = kind;
    }
};

// Two spans of a steel ground-wire cable (0.92 cm, 417 kg/km).
struct CableLine : PhaseLine
{
    CableLine()
    {
        for (TULin &s : lin) {
            s.name = "TK-50";
            s.dpr = 0.92;
            s.mAl = 0;
            s.mst = 417;
            s.r20 = 3.0;
            s.beta = 0.0045;
            s.maxTempInLongTime = 100;
            s.Xyd = 0;
            s.Vv = 4;
            s.Ang = 90;
        }
        lin[0].length = 10;
        lin[0].Lgu = 10;
        lin[0].T = -5;
        lin[0].bg = 0.5;
        lin[0].gamma = 0.9;
        lin[1].length = 6;
        lin[1].Lgu = 3;
        lin[1].T = -2;
        lin[1].Vv = 6;
        lin[1].Ang = 30;
        lin[1].bg = 0.3;
        lin[1].gamma = 0.5;
        pg[0].U1 = 10;
        pg[1].U1 = 10;
        pg[1].Rsys1 = 0.1;
        pg[1].Xsys1 = 0.8;
    }
};

// The cable line with a second, thicker cable on its second segment
// (1.1 cm, 545 kg/km; GW_TWO of the reference), each with its own table, on
// one feeding network.
struct TwoCableLine : CableLine
{
    Ttros tables[2] = {cableTable(), secondCableTable()};

    TwoCableLine()
    {
        TULin &b = lin[1];
        b.dpr = 1.1;
        b.mst = 545;
        b.r20 = 2.25;
        b.beta = 0.006;
        pg[1] = pg[0];
    }
    static Ttros secondCableTable()
    {
        Ttros t = cableTable();
        const double R[10] = {2.2, 2.3, 2.45, 2.6, 2.7, 2.75, 2.78, 2.8, 2.81, 2.82};
        const double X[10] = {0.5, 0.6, 0.75, 0.9, 0.95, 0.9, 0.85, 0.8, 0.78, 0.76};
        std::copy(std::begin(R), std::end(R), t.R);
        std::copy(std::begin(X), std::end(X), t.X);
        return t;
    }
    // The same segments stored the other way round, each with its table.
    void swap()
    {
        std::swap(lin[0], lin[1]);
        std::swap(tables[0], tables[1]);
    }
};

// Melting time, bare-wire temperature, current, ice-preventing and maximal
// permissible current of two segments: one row of a _data table.
struct SegmentResults
{
    double values[5][2];
};

TConfig config(double step)
{
    TConfig c;
    c.presision = step;
    c.maxTime = 60;
    c.nominTime = 30;
    c.stopAt240 = true;
    return c;
}

// The eight output arrays, filled with a sentinel to see what a run writes.
struct Outputs : TREZ_PG_AC
{
    Outputs()
    {
        for (double *a : arrays())
            std::fill(a, a + kMaxLineSegments, kUntouched);
    }
    std::array<double *, 8> arrays() { return {time, temp, current, iceCurrent, maxCurrent, P, Q, S}; }
};

bool run(CRasPG &engine, const TULin *lin, int n, const TPG *pg, Outputs &o, const TConfig &cfg,
         const Ttros *tables, QString *error = nullptr)
{
    return engine.RasCxPG(lin, n, pg, o.time, o.temp, o.current, o.iceCurrent, o.maxCurrent, o.P, o.Q, o.S, cfg,
                          tables, error);
}

// A line of one cable: every segment with the same table.
bool run(CRasPG &engine, const TULin *lin, int n, const TPG *pg, Outputs &o, const TConfig &cfg,
         const Ttros &table = Ttros(), QString *error = nullptr)
{
    const std::vector<Ttros> tables(std::max(n, 0), table);
    return run(engine, lin, n, pg, o, cfg, tables.data(), error);
}

} // namespace

Q_DECLARE_METATYPE(SegmentResults)

class TestEngineAcRun : public QObject
{
    Q_OBJECT

private slots:
    // All segments at 20 °C: the three-phase short circuit is
    // U / √(3·((Σ r20·L/p_count + Rsys1)² + (Σ L·Xyd + Xsys1)²)).
    void schemeCurrentAt20Degrees()
    {
        PhaseLine line;
        line.lin[0].p_count = 2;
        line.pg[0].U1 = 10;
        const double t[2] = {20, 20};
        double I = 0;
        QVERIFY(CRasPG::SchemeCurrent(line.lin, 2, line.pg, t, t, nullptr, nullptr, I));
        // R = 0.4218·12/2 + 0.244·7 = 4.2388, X = 12·0.42 + 7·0.41 = 7.91
        VERIFY_NEAR(I, 10000 / std::sqrt(3 * (std::pow(4.2388 + 0.1, 2) + std::pow(7.91 + 0.8, 2))));
        VERIFY_NEAR(I, 593.3199521533437);
    }

    void schemeCurrent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("expected");
        // Bare wires at 35 and 12 °C, under the ice -2 and 1.5 °C; ground
        // wires looked up at 180 and 220 A.
        QTest::newRow("c3FKz") << int(CRasPG::c3FKz) << 529.9197566676377;
        QTest::newRow("c2FKz") << int(CRasPG::c2FKz) << 474.0622416523617;
        QTest::newRow("cZmY") << int(CRasPG::cZmY) << 249.0339293854695;
        QTest::newRow("cZmD") << int(CRasPG::cZmD) << 431.3394185041533;
        QTest::newRow("cF_ZY") << int(CRasPG::cF_ZY) << 471.81447201308157;
        QTest::newRow("cF_ZD") << int(CRasPG::cF_ZD) << 817.2066372729415;
        QTest::newRow("c3F_ZY") << int(CRasPG::c3F_ZY) << 594.4173257516583;
        QTest::newRow("c3F_ZD") << int(CRasPG::c3F_ZD) << 1029.5610091010922;
        QTest::newRow("cVstr") << int(CRasPG::cVstr) << 851.7252206621812;
        QTest::newRow("cTZW") << int(CRasPG::cTZW) << 137.16212869683534;
        QTest::newRow("cTZW_UF") << int(CRasPG::cTZW_UF) << 137.16212869683534;
        QTest::newRow("c2TZW") << int(CRasPG::c2TZW) << 130.56164470840883;
        QTest::newRow("c2TZW_UF") << int(CRasPG::c2TZW_UF) << 130.56164470840883;
        QTest::newRow("cTTW") << int(CRasPG::cTTW) << 72.8269002799959;
        QTest::newRow("cTZD") << int(CRasPG::cTZD) << 225.4672885002995;
        QTest::newRow("c2TZD") << int(CRasPG::c2TZD) << 215.75127852793594;
        QTest::newRow("cTTD") << int(CRasPG::cTTD) << 117.43736737605312;
    }

    void schemeCurrent()
    {
        QFETCH(int, kind);
        QFETCH(double, expected);
        const bool cable = CRasPG::isGroundWireScheme(kind);
        PhaseLine phase;
        CableLine cables;
        PhaseLine &line = cable ? cables : phase;
        line.setKind(kind);
        line.pg[0].U1 = 10;
        const double temp[2] = {35, 12};
        const double ice[2] = {-2, 1.5};
        const double current[2] = {180, 220};
        Outputs o;
        double I = -1;
        const Ttros tables[2] = {cableTable(), cableTable()};
        QVERIFY(CRasPG::SchemeCurrent(line.lin, 2, line.pg, temp, ice, current, tables, I, o.P, o.Q, o.S));
        // Without the cable's reactance (logarithms) the current is sums, products
        // and one square root: summed segment by segment as the schemes form their
        // terms, it is the reference value to the last bit.
        if (kind < CRasPG::cTZW || kind > CRasPG::cTTW)
            QVERIFY2(I == expected, qPrintable(QString::number(I, 'g', 17)));
        else
            VERIFY_NEAR(I, expected);
        if (kind == CRasPG::c3FKz) {
            VERIFY_NEAR(o.P[0], 5.513866378812151);
            VERIFY_NEAR(o.P[1], 6.378685485329276);
            VERIFY_NEAR(o.Q[0], 7.337694604479766);
            VERIFY_NEAR(o.Q[1], 8.489287235966351);
            VERIFY_NEAR(o.S[0], 9.178479424828847);
            VERIFY_NEAR(o.S[1], 10.618645219400241);
        } else if (kind == CRasPG::c2FKz) {
            VERIFY_NEAR(o.P[0], 2.9193423737899042);
            VERIFY_NEAR(o.P[1], 3.4485931778228687);
            VERIFY_NEAR(o.Q[0], 3.735095848922882);
            VERIFY_NEAR(o.Q[1], 4.416431587013715);
            VERIFY_NEAR(o.S[0], 4.740622416523617);
            VERIFY_NEAR(o.S[1], 5.603361747103154);
        } else {
            QCOMPARE(o.P[0], kUntouched);
            QCOMPARE(o.S[1], kUntouched);
        }
    }

    void schemeWithoutFormulaKeepsTheCurrent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("rectifier scheme") << int(CRasPG::cF_F11);
        QTest::newRow("no scheme") << -1;
        QTest::newRow("beyond the enumeration") << 30;
    }

    void schemeWithoutFormulaKeepsTheCurrent()
    {
        QFETCH(int, kind);
        PhaseLine line;
        line.setKind(kind);
        const double t[2] = {20, 20};
        double I = 77;
        const Ttros tables[2] = {cableTable(), cableTable()};
        QVERIFY(!CRasPG::SchemeCurrent(line.lin, 2, line.pg, t, t, t, tables, I));
        QCOMPARE(I, 77.0);
    }

    void phaseWireRun()
    {
        PhaseLine line;
        line.pg[0].U1 = 6.3;
        line.pg[1].U1 = 6.6;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5)));

        const QStringList order = {"START", "START", "SUCCESS", "SUCCESS", "END"};
        QCOMPARE(sink.results(), order);
        // The rime melts first; the reports name their segment.
        QCOMPARE(sink.withText("SUCCESS")[0].item, 1);
        QCOMPARE(sink.withText("SUCCESS")[1].item, 0);
        QCOMPARE(sink.withText("START")[1].item, 1);
        // Melting time is the start of the step in which the front passed.
        QCOMPARE(o.time[0], 41.0);
        QCOMPARE(o.time[1], 10.0);
        VERIFY_NEAR(o.temp[0], 11.682766451343864);
        VERIFY_NEAR(o.temp[1], 13.16059154320504);
        VERIFY_NEAR(o.current[0], 334.2892181024559);
        VERIFY_NEAR(o.current[1], 334.2892181024559);
        VERIFY_NEAR(o.iceCurrent[0], 204.8734235218831);
        QCOMPARE(o.iceCurrent[1], 0.0); // air above 0 °C
        VERIFY_NEAR(o.maxCurrent[0], 639.9593089301057);
        VERIFY_NEAR(o.maxCurrent[1], 712.7702402474287);
        VERIFY_NEAR(o.P[0], 2.18621499309511);
        VERIFY_NEAR(o.P[1], 2.294080903709501);
        VERIFY_NEAR(o.Q[0], 2.9200087214024752);
        VERIFY_NEAR(o.Q[1], 3.0638460549756674);
        VERIFY_NEAR(o.S[0], 3.647737234108341);
        VERIFY_NEAR(o.S[1], 3.8275265957736417);
        QCOMPARE(o.time[2], kUntouched); // nothing beyond n

        // One update per segment and step, from t = 0 to the last step 41.
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 2 * 83);
        QCOMPARE(updates.first().time, 0.0);
        QCOMPARE(updates.last().time, 41.0);
        QCOMPARE(updates.last().item, 1);
        VERIFY_NEAR(updates.last().current, o.current[1]);
        QCOMPARE(sink.passes, sink.reports.size());
    }

    void groundWireRun_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("time0");
        QTest::addColumn<double>("time1");
        QTest::addColumn<double>("current");
        QTest::newRow("cTZW") << int(CRasPG::cTZW) << 8.0 << 2.5 << 145.312;
        QTest::newRow("cTZW_UF") << int(CRasPG::cTZW_UF) << 33.5 << 8.5 << 96.725;
        QTest::newRow("c2TZW") << int(CRasPG::c2TZW) << 9.0 << 3.0 << 140.233;
        QTest::newRow("c2TZW_UF") << int(CRasPG::c2TZW_UF) << 42.0 << 9.5 << 92.224;
        QTest::newRow("cTTW") << int(CRasPG::cTTW) << 45.0 << 10.0 << 90.996;
        QTest::newRow("cTZD") << int(CRasPG::cTZD) << 3.5 << 1.5 << 195.155;
        QTest::newRow("c2TZD") << int(CRasPG::c2TZD) << 4.0 << 1.5 << 190.341;
        QTest::newRow("cTTD") << int(CRasPG::cTTD) << 12.0 << 3.5 << 127.313;
    }

    // The phase-voltage schemes melt at U1/√3 without changing the caller's
    // records, so the same records run twice give the same result.
    void groundWireRun()
    {
        QFETCH(int, kind);
        QFETCH(double, time0);
        QFETCH(double, time1);
        QFETCH(double, current);
        CableLine line;
        line.setKind(kind);
        for (int pass = 0; pass < 2; ++pass) {
            CRasPG engine;
            CRecordingSink sink(&engine);
            Outputs o;
            QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5), cableTable()));
            QCOMPARE(o.time[0], time0);
            QCOMPARE(o.time[1], time1);
            QVERIFY2(std::fabs(o.current[0] - current) < 0.001, qPrintable(QString::number(o.current[0], 'g', 12)));
            QCOMPARE(line.pg[0].U1, 10.0);
            QCOMPARE(line.pg[1].U1, 10.0);
            QCOMPARE(o.P[0], kUntouched);
            QCOMPARE(sink.results().last(), QString("END"));
        }
    }

    // A line of one cable, every segment with the same table, gives the
    // numbers the engine gave when one table served the whole line, to the
    // last digit (before), and those of the reference (reference).
    void oneCableLineAsBefore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SegmentResults>("before");
        QTest::addColumn<SegmentResults>("reference");
        QTest::newRow("cTZW") << int(CRasPG::cTZW)
                            << SegmentResults{{{8.0, 2.5}, {29.795413471078668, 42.029912325584078}, {145.31175909362304, 145.31175909362304}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{8.0, 2.5}, {29.795413471078668, 42.02991232558408}, {145.31175909362304, 145.31175909362304}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("cTZW_UF") << int(CRasPG::cTZW_UF)
                            << SegmentResults{{{33.5, 8.5}, {7.8541368267353073, 13.950947099722445}, {96.72486986882187, 96.72486986882187}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{33.5, 8.5}, {7.854136826735307, 13.950947099722447}, {96.72486986882187, 96.72486986882187}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("c2TZW") << int(CRasPG::c2TZW)
                            << SegmentResults{{{9.0, 3.0}, {26.69591753655547, 38.018268757928297}, {140.23348436414997, 140.23348436414997}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{9.0, 3.0}, {26.69591753655547, 38.0182687579283}, {140.23348436414997, 140.23348436414997}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("c2TZW_UF") << int(CRasPG::c2TZW_UF)
                            << SegmentResults{{{42.0, 9.5}, {6.5507602235553399, 12.316127309022441}, {92.224304251453347, 92.224304251453347}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{42.0, 9.5}, {6.55076022355534, 12.316127309022441}, {92.22430425145335, 92.22430425145335}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("cTTW") << int(CRasPG::cTTW)
                            << SegmentResults{{{45.0, 10.0}, {6.2100659082151664, 11.889441555054802}, {90.99566642420595, 90.99566642420595}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{45.0, 10.0}, {6.210065908215166, 11.889441555054802}, {90.99566642420595, 90.99566642420595}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("cTZD") << int(CRasPG::cTZD)
                            << SegmentResults{{{3.5, 1.5}, {80.405937303792598, 105.68160580149653}, {195.15487032286791, 195.15487032286791}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{3.5, 1.5}, {80.4059373037926, 105.68160580149653}, {195.1548703228679, 195.1548703228679}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("c2TZD") << int(CRasPG::c2TZD)
                            << SegmentResults{{{4.0, 1.5}, {73.361564349758481, 97.666319168006865}, {190.34121934536589, 190.34121934536589}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{4.0, 1.5}, {73.36156434975848, 97.66631916800686}, {190.3412193453659, 190.3412193453659}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
        QTest::newRow("cTTD") << int(CRasPG::cTTD)
                            << SegmentResults{{{12.0, 3.5}, {19.783123120198965, 29.100756887642461}, {127.31262186508712, 127.31262186508712}, {69.201583610744279, 44.518271050838408}, {209.18591752247622, 191.12312239968134}}}
                            << SegmentResults{{{12.0, 3.5}, {19.783123120198965, 29.10075688764246}, {127.31262186508712, 127.31262186508712}, {69.20158361074428, 44.51827105083841}, {209.18591752247622, 191.12312239968136}}};
    }
    void oneCableLineAsBefore()
    {
        QFETCH(int, kind);
        QFETCH(SegmentResults, before);
        QFETCH(SegmentResults, reference);
        CableLine line;
        line.setKind(kind);
        CRasPG engine;
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5), cableTable()));
        const double *outputs[5] = {o.time, o.temp, o.current, o.iceCurrent, o.maxCurrent};
        for (int k = 0; k < 5; ++k) {
            for (int s = 0; s < 2; ++s) {
                QVERIFY2(outputs[k][s] == before.values[k][s],
                         qPrintable(QString::number(outputs[k][s], 'g', 17)));
                VERIFY_NEAR(outputs[k][s], reference.values[k][s]);
            }
        }
    }

    // Two cables on one line: each segment is computed with its own cable's
    // table (the reference's loop of GW_TWO with TROS and TROS2), and the
    // segments stored the other way round give the same results, swapped.
    void twoCablesEachWithItsOwnTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SegmentResults>("expected");
        QTest::newRow("cTZW") << int(CRasPG::cTZW) << SegmentResults{{{6.0, 4.0}, {42.96428998623434, 33.043900973703}, {162.7913072636215, 162.7913072636215}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("cTZW_UF") << int(CRasPG::cTZW_UF) << SegmentResults{{{21.5, 13.5}, {11.367883491308046, 10.656594469835659}, {107.32371802891767, 107.32371802891767}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("c2TZW") << int(CRasPG::c2TZW) << SegmentResults{{{7.0, 4.0}, {37.11574930480814, 29.358642149665013}, {155.66737850396547, 155.66737850396547}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("c2TZW_UF") << int(CRasPG::c2TZW_UF) << SegmentResults{{{26.5, 16.5}, {9.448836856223402, 9.20286922297695}, {101.7974207589982, 101.7974207589982}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("cTTW") << int(CRasPG::cTTW) << SegmentResults{{{26.0, 16.0}, {9.64129172347997, 9.348880096140572}, {102.3732920946497, 102.3732920946497}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("cTZD") << int(CRasPG::cTZD) << SegmentResults{{{2.5, 2.0}, {125.23962130857511, 73.39196218202285}, {230.42074335992717, 230.42074335992717}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("c2TZD") << int(CRasPG::c2TZD) << SegmentResults{{{3.0, 2.0}, {114.04128599545695, 70.04263901239452}, {220.15420286774702, 220.15420286774702}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
        QTest::newRow("cTTD") << int(CRasPG::cTTD) << SegmentResults{{{8.5, 5.5}, {28.06996027103325, 23.117074728741187}, {142.2080477732873, 142.2080477732873}, {69.20158361074428, 54.72521665154626}, {209.18591752247622, 230.5800589614746}}};
    }
    void twoCablesEachWithItsOwnTable()
    {
        QFETCH(int, kind);
        QFETCH(SegmentResults, expected);
        for (const bool swapped : {false, true}) {
            TwoCableLine line;
            line.setKind(kind);
            if (swapped)
                line.swap();
            CRasPG engine;
            CRecordingSink sink(&engine);
            Outputs o;
            QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5), line.tables));
            const double *outputs[5] = {o.time, o.temp, o.current, o.iceCurrent, o.maxCurrent};
            for (int k = 0; k < 5; ++k) {
                for (int s = 0; s < 2; ++s) {
                    const double value = outputs[k][swapped ? 1 - s : s];
                    if (k == 0)
                        QCOMPARE(value, expected.values[k][s]);
                    else
                        VERIFY_NEAR(value, expected.values[k][s]);
                }
            }
            // The segment that melts first is the same cable either way.
            QCOMPARE(sink.withText("SUCCESS").size(), 2);
            QCOMPARE(sink.withText("SUCCESS")[0].item, swapped ? 0 : 1);
        }
    }

    void groundWireCurrents()
    {
        CableLine line;
        line.setKind(CRasPG::cTZW);
        CRasPG engine;
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5), cableTable()));
        VERIFY_NEAR(o.maxCurrent[0], 209.18591752247622);
        VERIFY_NEAR(o.maxCurrent[1], 191.12312239968136);
        VERIFY_NEAR(o.iceCurrent[0], 69.20158361074428);
        VERIFY_NEAR(o.iceCurrent[1], 44.51827105083841);
        VERIFY_NEAR(o.temp[0], 29.795413471078668);
        VERIFY_NEAR(o.temp[1], 42.02991232558408);
    }

    // No ice anywhere: n START reports, then END, no step; the permissible
    // and ice-preventing currents are computed, the temperature is the
    // air's, and the melting current and powers are the scheme's at the
    // start temperatures (what a first step would work out), never the
    // start of the ground wire's iteration nor a value left untouched.
    void lineWithoutIce()
    {
        PhaseLine line;
        line.lin[0].bg = 0;
        line.lin[1].Lgu = 0;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1)));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        QVERIFY(sink.updates().isEmpty());
        QCOMPARE(o.time[0], 0.0);
        QCOMPARE(o.time[1], 0.0);
        QCOMPARE(o.temp[0], -5.0);
        QCOMPARE(o.temp[1], 0.5);
        VERIFY_NEAR(o.maxCurrent[0], 639.9593089301057);
        VERIFY_NEAR(o.iceCurrent[0], 204.8734235218831);
        // Bare and iced wire at the air's -5 °C and (segment 2, bare) 0.5 °C:
        // R = 0.4218·12·(1 + 0.00403·(-25)) + 0.244·7·(1 + 0.00403·(-19.5))
        //   = 6.12542062, X = 12·0.42 + 7·0.41 = 7.91;
        // I = 10500 / √(3·((R + 0.1)² + (X + 0.8)²)).
        VERIFY_NEAR(o.current[0], 566.2373878683087);
        VERIFY_NEAR(o.current[1], 566.2373878683087);
        // Each element's own network: U1² (R + Rsys1) / z², U1² (X + Xsys1) / z².
        VERIFY_NEAR(o.P[0], 5.988072339251268);
        VERIFY_NEAR(o.Q[0], 8.377925486242654);
        VERIFY_NEAR(o.S[0], 10.297895211796455);
        VERIFY_NEAR(o.P[1], 6.287773229531041);
        VERIFY_NEAR(o.Q[1], 8.778225566864343);
        VERIFY_NEAR(o.S[1], 10.797839426883417);

        // The cables looked up at the 100 A the run starts from, the first
        // one's iced length at 0 °C as a run starts it: R = 2·(3.2·0.91·10 +
        // 3.2·0.901·3 + 3.2·0.91·3) = 93.0112; X = 2·(10·x110 + 6·x500) with
        // x = 1.3 + 0.145·lg(1000 / 0.0046) - 0.145·lg(250 at 110 kV, 50 at
        // 500 kV) = 56.4545698; I = 10000 / √((R + 0.1)² + (X + 0.8)²).
        CableLine cables;
        cables.setKind(CRasPG::cTTW);
        cables.lin[0].bg = 0;
        cables.lin[1].bg = 0;
        Outputs oc;
        QVERIFY(run(engine, cables.lin, 2, cables.pg, oc, config(1), cableTable()));
        VERIFY_NEAR(oc.current[0], 91.48636394261987);
        VERIFY_NEAR(oc.current[1], 91.48636394261987);
    }

    // A current that never melts the ice: the step t = 240 is the last one
    // reported, then the clock reads 241 > 240 and the run ends.
    void stopAfter240Minutes()
    {
        PhaseLine line;
        line.pg[0].U1 = 0;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1)));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 2 * 241);
        QCOMPARE(updates.last().time, 240.0);
        QCOMPARE(o.time[0], 0.0);
        QCOMPARE(o.time[1], 0.0);
        QCOMPARE(o.temp[0], -5.0);
        QVERIFY(engine.stopLine);
    }

    void givenCurrent()
    {
        PhaseLine line;
        line.lin[0].p_count = 2;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        TConfig cfg = config(0.5);
        cfg.givenCurrentMode = true;
        cfg.givenCurrent = 600;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, cfg));
        QCOMPARE(o.P[0], kUntouched);
        QCOMPARE(o.Q[1], kUntouched);
        QCOMPARE(o.S[0], kUntouched);
        for (const CRecordingSink::Report &u : sink.updates())
            QCOMPARE(u.current, u.item == 0 ? 300.0 : 600.0);
        QCOMPARE(o.current[0], 300.0);
        QCOMPARE(o.current[1], 600.0);
    }

    void givenCurrentMeltingTimes()
    {
        PhaseLine line;
        CRasPG engine;
        Outputs o;
        TConfig cfg = config(0.5);
        cfg.givenCurrentMode = true;
        cfg.givenCurrent = 300;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, cfg));
        QCOMPARE(o.time[0], 60.5);
        QCOMPARE(o.time[1], 13.5);
        VERIFY_NEAR(o.temp[0], 8.25310986620867);
        VERIFY_NEAR(o.temp[1], 10.597748137739481);
    }

    // Close during the START reports: the initial pass finishes, then the run
    // returns before its first step without END.
    void abortDuringStart()
    {
        PhaseLine line;
        CRasPG engine;
        CRecordingSink sink(&engine);
        sink.closeAt(1);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1)));
        QCOMPARE(sink.results(), QStringList({"START", "START"}));
        QVERIFY(sink.updates().isEmpty());
        VERIFY_NEAR(o.maxCurrent[1], 712.7702402474287);
        QCOMPARE(o.current[0], kUntouched);
    }

    // An interrupt during the START reports is forgotten.
    void interruptDuringStartIsForgotten()
    {
        PhaseLine line;
        line.pg[0].U1 = 6.3;
        CRasPG engine;
        CRecordingSink sink(&engine);
        sink.interruptAt(2);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5)));
        QCOMPARE(sink.results(), QStringList({"START", "START", "SUCCESS", "SUCCESS", "END"}));
        QCOMPARE(o.time[0], 41.0);
    }

    // The buttons act at the end of the step in which they were pressed.
    void interruptAndCloseDuringTheRun_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("interrupt") << false;
        QTest::newRow("close") << true;
    }

    void interruptAndCloseDuringTheRun()
    {
        QFETCH(bool, close);
        PhaseLine line;
        line.pg[0].U1 = 6.3;
        CRasPG engine;
        CRecordingSink sink(&engine);
        // Report 7: two START reports, two steps of two updates, then the
        // update of segment 0 in the third step (t = 1).
        if (close)
            sink.closeAt(7);
        else
            sink.interruptAt(7);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5)));
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 6);
        QCOMPARE(updates.last().time, 1.0);
        QCOMPARE(updates.last().item, 1);
        QCOMPARE(sink.results(), close ? QStringList({"START", "START"}) : QStringList({"START", "START", "END"}));
        QCOMPARE(o.time[0], 0.0); // not melted
        QCOMPARE(engine.stopLine, !close);
        QCOMPARE(engine.exitFlag, close);
    }

    // A run clears the abort of the previous one at its start.
    void nextRunClearsTheAbort()
    {
        PhaseLine line;
        line.pg[0].U1 = 6.3;
        CRasPG engine;
        engine.Exit();
        engine.ResetToLine();
        CRecordingSink sink(&engine);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(0.5)));
        QCOMPARE(sink.results().last(), QString("END"));
        QCOMPARE(o.time[0], 41.0);
    }

    void noSegments()
    {
        CRasPG engine;
        CRecordingSink sink(&engine);
        engine.ResetToLine();
        Outputs o;
        QVERIFY(run(engine, nullptr, 0, nullptr, o, config(1)));
        QCOMPARE(sink.results(), QStringList({"END"}));
        QVERIFY(!engine.stopLine);
    }

    // A wire allowed no warmer than the air may carry no current (not NaN);
    // the ground wire's iteration still ends.
    void maxTemperatureBelowAir_data()
    {
        QTest::addColumn<bool>("cable");
        QTest::newRow("phase wire") << false;
        QTest::newRow("ground wire") << true;
    }

    void maxTemperatureBelowAir()
    {
        QFETCH(bool, cable);
        PhaseLine phase;
        CableLine cables;
        PhaseLine &line = cable ? cables : phase;
        line.setKind(cable ? CRasPG::cTZW : CRasPG::c3FKz);
        line.lin[0].maxTempInLongTime = -10;
        line.lin[0].bg = 0;
        line.lin[1].bg = 0;
        CRasPG engine;
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1), cableTable()));
        QCOMPARE(o.maxCurrent[0], 0.0);
        VERIFY_NEAR(o.iceCurrent[0], cable ? 69.20158361074428 : 204.8734235218831);
    }

    // A scheme outside the enumeration computes no currents and never heats;
    // the 240-minute limit ends the run.
    void unknownScheme()
    {
        PhaseLine line;
        line.setKind(-1);
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(2)));
        QCOMPARE(o.maxCurrent[0], kUntouched);
        QCOMPARE(o.iceCurrent[0], kUntouched);
        QCOMPARE(o.current[0], 0.0);
        QCOMPARE(o.temp[0], -5.0);
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        QCOMPARE(sink.updates().last().time, 240.0);
    }

    // Ten segments, the most a calculation covers: the tenth melts and its
    // results are written like the others'; the segments are the line's two
    // in turn, so each melts when its like does.
    void tenSegments()
    {
        PhaseLine base;
        TULin lin[kMaxLineSegments];
        TPG pg[kMaxLineSegments];
        for (int j = 0; j < kMaxLineSegments; ++j) {
            lin[j] = base.lin[j % 2];
            pg[j] = base.pg[0];
            pg[j].U1 = 35; // a line five times as long
        }
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QString error;
        QVERIFY2(run(engine, lin, kMaxLineSegments, pg, o, config(0.5), Ttros(), &error), qPrintable(error));
        QCOMPARE(sink.withText("SUCCESS").size(), kMaxLineSegments);
        for (int j = 0; j < kMaxLineSegments; ++j) {
            QVERIFY(o.time[j] > 0);
            QCOMPARE(o.time[j], o.time[j % 2]);
            QCOMPARE(o.P[j], o.P[0]);
        }
        QVERIFY(o.maxCurrent[9] > 0 && o.maxCurrent[9] != kUntouched);
    }

    void refusedInputs_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero step") << "presision" << 0.0 << "Точность расчета (шаг по времени) должна быть больше нуля";
        QTest::newRow("negative step") << "presision" << -1.0 << "Точность расчета (шаг по времени) должна быть больше нуля";
        QTest::newRow("step 1e-9") << "presision" << 1e-9 << "Точность расчета (шаг по времени) должна быть не меньше 0.001 мин";
        QTest::newRow("step 1e-320") << "presision" << 1e-320 << "Точность расчета (шаг по времени) должна быть не меньше 0.001 мин";
        QTest::newRow("no wires") << "p_count" << 0.0 << "Участок 2: число проводов в фазе должно быть больше нуля";
        QTest::newRow("zero diameter") << "dpr" << 0.0 << "Участок 2: диаметр провода должен быть больше нуля";
        QTest::newRow("no mass") << "mass" << 0.0 << "Участок 2: масса провода должна быть больше нуля";
        QTest::newRow("no ice weight") << "gamma" << 0.0 << "Участок 2: удельный вес гололеда должен быть больше нуля";
        QTest::newRow("negative ice weight") << "gamma" << -0.5 << "Участок 2: удельный вес гололеда должен быть больше нуля";
        QTest::newRow("negative wind") << "Vv" << -1.0 << "Участок 2: скорость ветра не может быть отрицательной";
        QTest::newRow("eleven segments") << "n" << 11.0 << "Число участков линии (11) больше допустимого (10)";
    }

    // Inputs that would hang the run or give NaN: nothing starts, nothing is
    // reported or written, and the reason comes back.
    void refusedInputs()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        PhaseLine base;
        TULin lin[11];
        TPG pg[11];
        for (int j = 0; j < 11; ++j) {
            lin[j] = base.lin[j % 2];
            pg[j] = base.pg[j % 2];
        }
        int n = 2;
        TConfig cfg = config(1);
        if (field == "presision")
            cfg.presision = value;
        else if (field == "p_count")
            lin[1].p_count = int(value);
        else if (field == "dpr")
            lin[1].dpr = value;
        else if (field == "mass")
            lin[1].mAl = lin[1].mst = value;
        else if (field == "gamma")
            lin[1].gamma = value;
        else if (field == "Vv")
            lin[1].Vv = value;
        else if (field == "n")
            n = int(value);
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        double big[11];
        std::fill(big, big + 11, kUntouched);
        QString error;
        QVERIFY(!engine.RasCxPG(lin, n, pg, big, o.temp, o.current, o.iceCurrent, o.maxCurrent, o.P, o.Q, o.S, cfg,
                                nullptr, &error));
        QCOMPARE(error, message);
        QVERIFY(sink.reports.isEmpty());
        for (double *a : o.arrays())
            QCOMPARE(a[0], kUntouched);
        QCOMPARE(big[0], kUntouched);
    }

    // Ice that the current cannot melt, and no 240-minute limit: the run
    // does not wait for the user without end but stops after the most steps
    // a run may take, as at the limit; the smallest accepted step runs.
    void runThatNeverMeltsEnds()
    {
        PhaseLine line;
        TConfig cfg = config(EngineConst::kMinTimeStep);
        cfg.stopAt240 = false;
        cfg.givenCurrentMode = true;
        cfg.givenCurrent = 1;
        CRasPG engine;
        CCountingSink sink;
        engine.setProgressSink(&sink);
        Outputs o;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, cfg));
        QCOMPARE(sink.updates, 2 * EngineConst::kMaxTimeSteps);
        QCOMPARE(sink.starts, 2LL);
        QCOMPARE(sink.others, QStringList({"END"}));
        QCOMPARE(o.time[0], 0.0);
        QCOMPARE(o.time[1], 0.0);
    }

    // The ice's weight matters only where there is ice; a cable needs its steel.
    void acceptedInputs()
    {
        PhaseLine line;
        line.lin[1].gamma = 0;
        line.lin[1].bg = 0;
        CRasPG engine;
        Outputs o;
        QString error;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1), Ttros(), &error));
        QVERIFY(error.isEmpty());

        CableLine cables;
        cables.setKind(CRasPG::cTZW);
        cables.lin[0].mst = 0;
        cables.lin[0].mAl = 300;
        QVERIFY(!run(engine, cables.lin, 2, cables.pg, o, config(1), cableTable(), &error));
        QCOMPARE(error, QString("Участок 1: масса провода должна быть больше нуля"));

        // A segment without a scheme never heats, so its mass does not matter.
        line.setKind(-1);
        line.lin[0].mAl = line.lin[0].mst = 0;
        QVERIFY(run(engine, line.lin, 2, line.pg, o, config(10), Ttros(), &error));
    }

    // A step far too long for the wire's heat capacity: the temperatures
    // overshoot without bound; the run stops without END (it did not end)
    // and keeps finite values.
    void runawayTemperatures()
    {
        PhaseLine line;
        line.pg[0].U1 = 6.3;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QString error;
        QVERIFY(!run(engine, line.lin, 2, line.pg, o, config(5), Ttros(), &error));
        QCOMPARE(error, QString("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)"));
        QVERIFY(!sink.results().contains(QString("END")));
        for (double *a : o.arrays())
            for (int j = 0; j < 2; ++j)
                QVERIFY(std::isfinite(a[j]));
        QVERIFY(std::fabs(o.temp[0]) > 1000); // it did run away before the end
    }

    // An air temperature no wire can take (a typed 1e308 kept after its
    // range warning): the balance overflows at once. The run stops with the
    // error; no segment is reported melted in no time, no END follows.
    void airBeyondAnyWireStopsTheRun_data()
    {
        QTest::addColumn<int>("segment");
        QTest::newRow("first segment") << 0;
        QTest::newRow("second segment") << 1;
    }
    void airBeyondAnyWireStopsTheRun()
    {
        QFETCH(int, segment);
        PhaseLine line;
        line.lin[segment].T = 1e308;
        CRasPG engine;
        CRecordingSink sink(&engine);
        Outputs o;
        QString error;
        QVERIFY(!run(engine, line.lin, 2, line.pg, o, config(1), Ttros(), &error));
        QCOMPARE(error, QString("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)"));
        QVERIFY2(!sink.results().contains(QString("SUCCESS")), qPrintable(sink.results().join(' ')));
        QVERIFY(!sink.results().contains(QString("END")));
        for (double *a : o.arrays())
            for (int j = 0; j < 2; ++j)
                QVERIFY(std::isfinite(a[j]) || a[j] == kUntouched);
    }

    // No output of a completed run is NaN or infinite, whatever the scheme.
    void outputsAreFinite()
    {
        for (int kind = -1; kind <= 30; ++kind) {
            const bool cable = CRasPG::isGroundWireScheme(kind);
            PhaseLine phase;
            CableLine cables;
            PhaseLine &line = cable ? cables : phase;
            line.setKind(kind);
            CRasPG engine;
            Outputs o;
            QVERIFY(run(engine, line.lin, 2, line.pg, o, config(1), cableTable()));
            for (double *a : o.arrays())
                for (int j = 0; j < 2; ++j)
                    QVERIFY2(std::isfinite(a[j]), qPrintable(QString("kind %1").arg(kind)));
        }
    }
};

QTEST_GUILESS_MAIN(TestEngineAcRun)
#include "test_engine_acrun.moc"
