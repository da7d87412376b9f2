#pragma once

#include "engine/calcrecords.h"

#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Shared by the engine tests: a relative comparison of computed numbers and
// the impedance table of a steel ground-wire cable.
namespace EngineTest {

inline bool near(double actual, double expected, double tol = 1e-9)
{
    return std::fabs(actual - expected) <= tol * std::max(1.0, std::fabs(expected));
}

// Current points 50 to 500 A in steps of 50, with resistance and reactance.
inline Ttros cableTable(int mode = 2)
{
    Ttros t;
    const double I[10] = {50, 100, 150, 200, 250, 300, 350, 400, 450, 500};
    const double R[10] = {3.0, 3.2, 3.5, 3.9, 4.2, 4.4, 4.5, 4.55, 4.6, 4.62};
    const double X[10] = {1.0, 1.3, 1.7, 2.0, 2.2, 2.3, 2.35, 2.4, 2.42, 2.43};
    for (int i = 0; i < 10; ++i) {
        t.I[i] = I[i];
        t.R[i] = R[i];
        t.X[i] = X[i];
    }
    t.mode = mode;
    return t;
}

// The two phase wires the run tests use (the python reference models carry the
// same data): the wire part only, one wire per phase.
inline void setWireAC70(TULin &s)
{
    s.name = "AC-70/11";
    s.dpr = 1.14;
    s.mAl = 188;
    s.mst = 88;
    s.r20 = 0.4218;
    s.beta = 0.00403;
    s.p_count = 1;
    s.maxTempInLongTime = 70;
}

inline void setWireAC120(TULin &s)
{
    setWireAC70(s);
    s.name = "AC-120/19";
    s.dpr = 1.52;
    s.mAl = 332;
    s.mst = 139;
    s.r20 = 0.244;
}

// The first segment of the alternating-current run tests: glaze 1 cm thick
// on 8 of 12 km of AC-70/11 at -5 °C in a wind of 5 m/s across the line.
inline void setGlazedAC70(TULin &a)
{
    setWireAC70(a);
    a.length = 12;
    a.Lgu = 8;
    a.T = -5;
    a.Vv = 5;
    a.Ang = 90;
    a.bg = 1.0;
    a.gamma = 0.9;
    a.Xyd = 0.42;
}

// The three segments of the direct-current run tests: glaze on 4 of 6 km of
// AC-70/11 at -5 °C; rime all along 4 km of AC-120/19 at -3 °C in a weak
// wind; 3 km of AC-70/11 without ice.
inline void setDcSegments(TULin *lin)
{
    TULin &a = lin[0];
    setWireAC70(a);
    a.length = 6;
    a.Lgu = 4;
    a.T = -5;
    a.Vv = 5;
    a.Ang = 90;
    a.bg = 0.6;
    a.gamma = 0.9;
    TULin &b = lin[1];
    b = a;
    setWireAC120(b);
    b.length = 4;
    b.Lgu = 4;
    b.T = -3;
    b.Vv = 1;
    b.Ang = 45;
    b.bg = 0.4;
    b.gamma = 0.25;
    TULin &c = lin[2];
    c = a;
    c.length = 3;
    c.Lgu = 0;
    c.bg = 0;
}

// Their feeding network at both substations: 1.0 and 1.1 kV with reactors.
inline void setDcNetwork(TPG &p)
{
    p.Xsys1 = 0.8;
    p.Xsys2 = 0.9;
    p.Rzaz1 = 0.5;
    p.Rzaz2 = 0.6;
    p.U1 = 1.0;
    p.U2 = 1.1;
    p.Xreac1 = 0.5;
    p.Xreac2 = 0.4;
}

// Two segments of a direct-current line at -4 °C in a 2 m/s wind across it:
// 5 km of 2 x АС-120/27 iced all along with 0.5 cm of glaze, then 10 km of
// 1 x АС-120/19 without ice, whose one wire carries the whole leg current.
// Fed through cF_F10 at 4.665 kV (FEWER_LINE of engine_dc_reference.py).
inline void setFewerWiresLine(TULin *lin, TPG *pg)
{
    TULin &a = lin[0];
    a = TULin();
    a.name = QStringLiteral("АС-120/27");
    a.dpr = 1.54;
    a.mAl = 320;
    a.mst = 208;
    a.r20 = 0.2531;
    a.beta = 0.00403;
    a.p_count = 2;
    a.maxTempInLongTime = 90;
    a.length = 5;
    a.Lgu = 5;
    a.T = -4;
    a.Vv = 2;
    a.Ang = 90;
    a.bg = 0.5;
    a.gamma = 0.9;
    TULin &b = lin[1];
    b = a;
    b.name = QStringLiteral("АС-120/19");
    b.dpr = 1.52;
    b.mAl = 324;
    b.mst = 147;
    b.r20 = 0.244;
    b.p_count = 1;
    b.length = 10;
    b.Lgu = 0;
    b.bg = 0;
    for (int s = 0; s < 2; ++s) {
        TPG &p = pg[s];
        p = TPG();
        setDcNetwork(p);
        p.kind = p.kind2 = 9; // cF_F10
        p.U1 = 4.665;
    }
}

} // namespace EngineTest

#define VERIFY_NEAR(actual, expected)                                                                   \
    QVERIFY2(EngineTest::near((actual), (expected)),                                                    \
             qPrintable(QString("%1 != %2").arg((actual), 0, 'g', 17).arg((expected), 0, 'g', 17)))
