/*
 * Checks the calculation of resistance and reactance tables for steel and steel-aluminium cables
 * over a grid of currents in 20 A steps. It first tests the small helpers that find a grid point
 * and draw a line through two points, then the two table builders CalcTrosFe and CalcTrosFeAl, and
 * last trosXR, which fills three plain arrays by spline. Functions ending in _data supply the rows
 * for the test of the same name, which Qt Test runs once per row. Most results are compared as
 * text made by listText, so the tests fix both the numbers and their printed form. No state is
 * shared between tests; each builds its own tables and arrays.
 */
#include "catalogues/trostables.h"
#include "common/textutil.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace TrosTables;

namespace {

// Both lists must match listText character for character: semicolons between values, no spaces,
// none at the end. The ten currents here are the first ten of kI18, so index 9 means 200 A in
// either table.
const QString kI10 = QStringLiteral("20;40;60;80;100;120;140;160;180;200");
const QString kI18 = QStringLiteral("20;40;60;80;100;120;140;160;180;200;220;240;260;280;300;320;340;360");

// Builds the complete message that trosXR must report. The argument is the name of the quantity or
// curve that failed, such as "X.35", and it follows the fixed text directly, so the space at the
// end of that text is part of the comparison.
QString failureText(const char *what)
{
    return QStringLiteral("Ошибка расчёта пропорционального значения ") + QString::fromUtf8(what);
}

// Tells whether a formatted list is free of non-numbers. An empty text passes, which is what a
// refused section gives; "1;nan;3" does not.
bool storable(const QString &text)
{
    // A substring search is enough because a printed number holds no letters other than an
    // exponent's "e", so a finite value cannot match by accident.
    return !text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
           && !text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace

// Expected texts are the worked examples of the cable catalogue, a few hand
// calculations marked as such, and the tables of the blends between reference
// sections worked out with tests/fixtures/trostables_reference.py; none is
// read back from the code.
class TestTrosTables : public QObject
{
    Q_OBJECT

private slots:
    // The index counts from 1 and names the first grid current not below x, held within 1 to 18.
    // So 20.5 A gives 2 (the 40 A point), 340 A gives exactly 340/20 = 17, and 1000 A stops at 18.
    void bracketOfACurrent_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("j");
        QTest::newRow("below the grid") << -5.0 << 1;
        QTest::newRow("0 A") << 0.0 << 1;
        QTest::newRow("20 A") << 20.0 << 1;
        QTest::newRow("20.5 A") << 20.5 << 2;
        QTest::newRow("340 A") << 340.0 << 17;
        QTest::newRow("340.1 A") << 340.1 << 18;
        QTest::newRow("1000 A") << 1000.0 << 18;
    }

    void bracketOfACurrent()
    {
        // QFETCH looks a column up by name and type, so the variable must match its addColumn call
        // in both.
        QFETCH(double, x);
        QFETCH(int, j);
        QCOMPARE(fIs(x), j);
    }

    void straightLine()
    {
        // The wanted abscissa stands in the middle, between the two points: (x1, y1, x, x2, y2).
        QCOMPARE(fLin(0, 0, 5, 10, 100), 50.0);
        // Here x = 40 lies beyond the second point at 20, and the line simply goes on: 1.45 +
        // 0.11*40/20 = 1.67.
        QVERIFY(qAbs(fLin(0, 1.45, 40, 20, 1.56) - 1.67) < 1e-12);
    }

    // The parameter page's lines through two table points: Exterpol takes
    // the abscissas first and the ordinates after them.
    void linesThroughTwoPoints_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<double>("value");
        QTest::newRow("Interpol inside") << "I 0 0 10 100 5" << 50.0;
        // Interpol takes its points as pairs and x last. Past the second point it extrapolates:
        // 4.75 + 0.75*(60-20)/20 = 6.25.
        QTest::newRow("Interpol beyond") << "I 20 4.75 40 5.5 60" << 6.25;
        QTest::newRow("Exterpol mode 0") << "E 0 10 20 0 100 0" << 200.0;
        QTest::newRow("Exterpol mode 1") << "E 0 10 20 0 100 1" << 200.0;
        QTest::newRow("Exterpol mode 2") << "E 0 10 20 0 100 2" << 0.0;
        // Reads before the first point: the slope is (1.4-1.46)/20 = -0.003 per ampere, so at 10 A
        // the line gives 1.46 + 0.003*170 = 1.97.
        QTest::newRow("Exterpol backwards") << "E 180 200 10 1.46 1.4 0" << 1.97;
        // A table that repeats a current has no slope there: the first
        // ordinate, never a NaN.
        QTest::newRow("Interpol equal abscissas") << "I 200 1.4 200 1.5 210" << 1.4;
        QTest::newRow("Interpol one point") << "I 200 1.4 200 1.4 200" << 1.4;
        QTest::newRow("Exterpol equal abscissas, mode 0") << "E 200 200 210 1.4 1.5 0" << 1.4;
        QTest::newRow("Exterpol equal abscissas, mode 1") << "E 200 200 200 1.4 1.5 1" << 1.4;
        QTest::newRow("Exterpol equal abscissas, mode 2") << "E 200 200 200 1.4 1.5 2" << 0.0;
    }

    void linesThroughTwoPoints()
    {
        QFETCH(QString, call);
        QFETCH(double, value);
        const QStringList a = call.split(QLatin1Char(' '));
        auto d = [&a](int i) { return a.at(i).toDouble(); };
        // Only the Exterpol rows carry a seventh word, the mode. The conditional evaluates one
        // branch, so a.at(6) is not reached for an "I" row, where it would be out of range.
        const double got = a.at(0) == QLatin1String("I") ? Interpol(d(1), d(2), d(3), d(4), d(5))
                                                          : Exterpol(d(1), d(2), d(3), d(4), d(5), a.at(6).toInt());
        QVERIFY2(std::isfinite(got), qPrintable(call));
        // The tolerance is absolute because some rows expect 0, where a relative comparison would
        // accept nothing but an exact zero.
        QVERIFY2(qAbs(got - value) < 1e-12, qPrintable(QStringLiteral("%1 gives %2").arg(call).arg(got, 0, 'g', 17)));
    }

    void gridTables_data()
    {
        QTest::addColumn<bool>("steel");
        QTest::addColumn<double>("S");
        QTest::addColumn<double>("r20");
        QTest::addColumn<double>("X200");
        QTest::addColumn<QString>("I");
        QTest::addColumn<QString>("R");
        QTest::addColumn<QString>("X");

        // r20 and X200 are the curve's own anchors here, the first R and the last X, so scaling
        // changes nothing and the reference curve comes back as it is.
        QTest::newRow("steel 35 reproduces its curves")
            << true << 35.0 << 4.75 << 1.4 << kI10
            << "4.75;5.5;6;5.9;5.7;5.5;5.3;5.15;5;4.85"
            << "1.05;1.6;1.95;1.88;1.75;1.67;1.6;1.53;1.46;1.4";
        // In the 18-point rows X200 still belongs to 200 A. It is therefore the tenth X value,
        // 0.78 here, and not the last one.
        QTest::newRow("steel 70 reproduces its curves")
            << true << 70.0 << 2.25 << 0.78 << kI18
            << "2.25;2.35;2.45;2.55;2.7;2.85;3;2.97;2.95;2.93;2.88;2.84;2.79;2.75;2.72;2.71;2.7;2.69"
            << "0.47;0.51;0.57;0.67;0.8;0.91;0.96;0.92;0.85;0.78;0.71;0.65;0.6;0.56;0.53;0.5;0.47;0.45";
        QTest::newRow("steel 101.7")
            << true << 101.7 << 0.849 << 0.98 << kI18
            << "0.849;0.872884;0.899147;0.92541;0.951673;0.980412;1.01981;1.0592;1.09859;1.13799;"
               "1.13815;1.13126;1.12601;1.12075;1.11179;1.0987;1.0882;1.07621"
            << "0.469928;0.498206;0.527817;0.570233;0.630788;0.705482;0.797386;0.878886;0.944653;0.98;"
               "0.962538;0.926262;0.876776;0.827289;0.777803;0.728448;0.686031;0.647614";
        QTest::newRow("steel-aluminium 72.6")
            << false << 72.6 << 1.188 << 0.91 << kI18
            << "1.188;1.29441;1.40083;1.50724;1.65896;1.81858;1.9782;1.99607;1.97163;1.95035;"
               "1.909;1.86208;1.81362;1.76592;1.72846;1.70596;1.69532;1.68468"
            << "0.646949;0.646949;0.656262;0.693143;0.733387;0.790016;0.811288;0.836239;0.866422;0.91;"
               "0.935009;0.94507;0.960707;0.986032;1.01622;1.0464;1.07658;1.10676";
        // Reference model: the blends and the thin steel-aluminium branch.
        QTest::newRow("steel 40, blend of 35 and 50")
            << true << 40.0 << 4.0 << 1.2 << kI10
            << "4;4.44491;4.82316;5.00466;4.94871;4.74064;4.58509;4.40689;4.33192;4.25695"
            << "0.811293;1.11111;1.36746;1.50227;1.48096;1.38095;1.31584;1.26633;1.23316;1.2";
        QTest::newRow("steel 60, blend of 50 and 70")
            << true << 60.0 << 2.8 << 0.9 << kI10
            << "2.8;2.92337;3.0504;3.20535;3.38674;3.56812;3.58419;3.50381;3.4105;3.33387"
            << "0.583216;0.655064;0.754938;0.890233;1.03121;1.13828;1.13417;1.05553;0.971446;0.9";
        // A thin cable reads the 50 mm² curve at I*50/36.1. The grid current 140 A reads it at
        // 193.9 A, but 160 A would need 221.6 A, past the curve's end at 200 A, so R and X stay
        // constant from the eighth value on. For R that constant is 2.444 * 2.49/(1.45 +
        // 0.11*27.70/20) = 3.79789.
        QTest::newRow("steel-aluminium 36.1, 50 mm² curves alone")
            << false << 36.1 << 2.444 << 1.35 << kI18
            << "2.444;2.66463;2.89114;3.10239;3.32776;3.54016;3.75141;3.79789;3.79789;3.79789;"
               "3.79789;3.79789;3.79789;3.79789;3.79789;3.79789;3.79789;3.79789"
            << "0.98251;1.09632;1.22552;1.34015;1.19882;1.20386;1.31781;1.35;1.35;1.35;"
               "1.35;1.35;1.35;1.35;1.35;1.35;1.35;1.35";
        QTest::newRow("steel-aluminium 52.3, blend of 50 and 70")
            << false << 52.3 << 1.648 << 1.09 << kI10
            << "1.648;1.7694;1.88279;2.01433;2.1398;2.23211;2.3237;2.40808;2.48806;2.56698"
            << "0.783536;0.842574;0.906547;0.979912;1.05922;1.10651;1.03182;0.996844;1.02493;1.09";
    }

    void gridTables()
    {
        QFETCH(bool, steel);
        QFETCH(double, S);
        QFETCH(double, r20);
        QFETCH(double, X200);
        QFETCH(QString, I);
        QFETCH(QString, R);
        QFETCH(QString, X);
        const VectIRX t = steel ? CalcTrosFe(S, r20, X200) : CalcTrosFeAl(S, r20, X200);
        // Comparing texts hides differences beyond the six significant digits printed, but a
        // change in number formatting would fail all these rows at once.
        QCOMPARE(listText(t.I), I);
        QCOMPARE(listText(t.R), R);
        QCOMPARE(listText(t.X), X);
        // One separator fewer than values, hence the + 1. The count n is checked apart from the
        // lists because callers use it as their loop bound.
        QCOMPARE(t.n, quint64(I.count(QLatin1Char(';')) + 1));
    }

    // Which branch a section takes shows in the point count; from 50 mm² up
    // the table starts at r20, and a ten-point one ends at X200.
    void branchesAndAnchors_data()
    {
        QTest::addColumn<bool>("steel");
        QTest::addColumn<double>("S");
        QTest::addColumn<int>("points");
        // Steel changes from 10 to 18 points at 70 mm². Steel-aluminium has 18 below 50, 10 from
        // 50 to just under 70, and 18 again from 70. The rows at 49.9, 50, 69.9 and 70 pin these
        // limits: a section equal to a limit belongs to the upper branch.
        QTest::newRow("steel 20") << true << 20.0 << 10;
        QTest::newRow("steel 49.9") << true << 49.9 << 10;
        QTest::newRow("steel 50") << true << 50.0 << 10;
        QTest::newRow("steel 60") << true << 60.0 << 10;
        QTest::newRow("steel 70") << true << 70.0 << 18;
        QTest::newRow("steel 150") << true << 150.0 << 18;
        QTest::newRow("steel-aluminium 36.1") << false << 36.1 << 18;
        QTest::newRow("steel-aluminium 50") << false << 50.0 << 10;
        QTest::newRow("steel-aluminium 69.9") << false << 69.9 << 10;
        QTest::newRow("steel-aluminium 70") << false << 70.0 << 18;
        QTest::newRow("steel-aluminium 150") << false << 150.0 << 18;
    }

    void branchesAndAnchors()
    {
        QFETCH(bool, steel);
        QFETCH(double, S);
        QFETCH(int, points);
        // Arbitrary anchors, unlike any curve's own values, so finding them in the result shows
        // that the curves were really scaled to them.
        const double r20 = 1.234, X200 = 0.567;
        const VectIRX t = steel ? CalcTrosFe(S, r20, X200) : CalcTrosFeAl(S, r20, X200);
        QCOMPARE(t.n, quint64(points));
        QCOMPARE(int(t.I.size()), points);
        QCOMPARE(int(t.R.size()), points);
        QCOMPARE(int(t.X.size()), points);
        QCOMPARE(listText(t.I), points == 10 ? kI10 : kI18);
        if (S >= 50)
            QVERIFY(qAbs(t.R[0] - r20) < 1e-12);
        if (S >= 50 && points == 10)
            QVERIFY(qAbs(t.X[9] - X200) < 1e-12);
    }

    // The 35 and 50 mm² curves end at 200 A; thin cables read them further
    // out, where the last measured value holds (hand calculation: R of a
    // 25 mm² steel cable at 200 A, r20 = 1, is (25*4.85/5.05 - 10)/15; the
    // steel-aluminium 40 mm² cable at 360 A gives 2.49 / (1.45 + 0.11*25/20)).
    void shortCurvesHoldTheirLastValue()
    {
        // The 35 mm² curve is read at I*35/25: 20 A becomes 28 A, where R is 4.75 + 0.75*8/20 =
        // 5.05, and 200 A becomes 280 A, where the last value 4.85 holds. The result is (24.0099 -
        // 10)/15 = 0.933993.
        const VectIRX fe = CalcTrosFe(25, 1, 1);
        QCOMPARE(fe.n, quint64(10));
        QCOMPARE(Text::num(fe.R[9]), QStringLiteral("0.933993"));
        QCOMPARE(Text::num(fe.X[9]), QStringLiteral("1"));

        const VectIRX al = CalcTrosFeAl(40, 1, 0.7);
        QCOMPARE(al.n, quint64(18));
        QCOMPARE(Text::num(al.R[17]), QStringLiteral("1.5685"));
        // At 40 mm² even 200 A reads the curve at 250 A, beyond its end. The values for 200 A and
        // 360 A are then the same held one, their ratio is 1, and X equals X200.
        QCOMPARE(Text::num(al.X[17]), QStringLiteral("0.7"));
    }

    void refusedInputGivesAnEmptyTable_data()
    {
        QTest::addColumn<double>("S");
        QTest::addColumn<double>("r20");
        QTest::addColumn<double>("X200");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Each row spoils one argument and leaves the other two usable, so the refusal can be
        // traced to that argument.
        QTest::newRow("section 0") << 0.0 << 1.0 << 1.0;
        QTest::newRow("negative section") << -35.0 << 1.0 << 1.0;
        QTest::newRow("section nan") << nan << 1.0 << 1.0;
        QTest::newRow("section inf") << inf << 1.0 << 1.0;
        QTest::newRow("r20 nan") << 70.0 << nan << 1.0;
        QTest::newRow("X200 inf") << 70.0 << 1.0 << inf;
    }

    void refusedInputGivesAnEmptyTable()
    {
        QFETCH(double, S);
        QFETCH(double, r20);
        QFETCH(double, X200);
        // Both builders must refuse the same input, and they do so by returning an empty table,
        // with no exception or message.
        for (const VectIRX &t : {CalcTrosFe(S, r20, X200), CalcTrosFeAl(S, r20, X200)}) {
            QCOMPARE(t.n, quint64(0));
            QVERIFY(t.I.empty() && t.R.empty() && t.X.empty());
            QCOMPARE(listText(t.I), QString());
        }
    }

    // Whatever the section, a table either is empty or holds finite numbers.
    void extremeSectionsNeverStoreNonNumbers()
    {
        // The ends of the range strain the arithmetic: 50/1e-320 overflows to infinity, and so
        // does 1e308*20. The values 34.999, 49.999 and 69.999 sit just under the reference
        // sections, where the branch changes.
        for (double S : {1e-320, 1e-300, 1e-9, 0.5, 34.999, 49.999, 69.999, 1e6, 1e308}) {
            for (const VectIRX &t : {CalcTrosFe(S, 1, 1), CalcTrosFeAl(S, 1, 1)}) {
                for (const QString &text : {listText(t.I), listText(t.R), listText(t.X)})
                    QVERIFY2(storable(text), qPrintable(QString::number(S)));
                // An empty table has n = 0, so this loop passes over it without indexing.
                for (quint64 k = 0; k < t.n; ++k)
                    QVERIFY(std::isfinite(t.R[k]) && std::isfinite(t.X[k]));
            }
            double I[10], X[10], R[10];
            // trosXR takes X before R, the reverse of the order in VectIRX, and the compiler
            // cannot catch a swap because all three are double arrays. They are read only after
            // success, since they start uninitialised.
            if (trosXR(S, 1, 1, I, X, R)) {
                for (int k = 0; k < 10; ++k)
                    QVERIFY(std::isfinite(R[k]) && std::isfinite(X[k]));
            }
        }
    }

    void copiesAreIndependent()
    {
        VectIRX a = CalcTrosFe(35, 4.75, 1.4);
        VectIRX b = a;
        b.R[0] = 99;
        QCOMPARE(a.R[0], 4.75);
        QCOMPARE(b.n, quint64(10));
        // Shortening X makes the lists unequal in length. Copying such a table must give an empty
        // one, so that no loop over n can run past the shorter list.
        VectIRX broken(3);
        broken.X.pop_back();
        const VectIRX c(broken);
        QCOMPARE(c.n, quint64(0));
        // Assigning the empty table must also drop the ten rows b held before.
        b = c;
        QCOMPARE(b.n, quint64(0));
        QVERIFY(b.I.empty());
    }

    void splineTables_data()
    {
        QTest::addColumn<double>("S");
        QTest::addColumn<double>("r20");
        QTest::addColumn<double>("X200");
        QTest::addColumn<QString>("R");
        QTest::addColumn<QString>("X");
        // R and X scale independently: 9.5/4.75 = 2 doubles the R curve (5.5 becomes 11), while
        // 0.7/1.4 = 0.5 halves the X curve (1.05 becomes 0.525).
        QTest::newRow("35 scales its curve")
            << 35.0 << 9.5 << 0.7 << "9.5;11;12;11.8;11.4;11;10.6;10.3;10;9.7"
            << "0.525;0.8;0.975;0.94;0.875;0.835;0.8;0.765;0.73;0.7";
        QTest::newRow("50 scales its curve")
            << 50.0 << 1.6 << 2.08 << "1.6;1.675;1.75;1.85;1.95;2;1.875;1.8;1.76;1.7"
            << "1.32;1.54;1.78;2.06;2.42;2.6;2.38;2.24;2.14;2.08";
        // This 70 mm² curve differs from the one CalcTrosFe uses: X at 200 A is 0.85 here and 0.78
        // there, and R at 160 A is 2.95 against 2.97. Expected texts cannot be moved between the
        // two tests.
        QTest::newRow("70 with its own anchors")
            << 70.0 << 2.25 << 0.85 << "2.25;2.35;2.45;2.55;2.7;2.85;3;2.95;2.8;2.7"
            << "0.47;0.51;0.57;0.67;0.8;0.91;0.98;0.92;0.87;0.85";
        // Reference model: the three ways of stretching the curves.
        QTest::newRow("25, 35 mm² curves stretched")
            << 25.0 << 0.849 << 0.98
            << "0.849;0.943471;1.02778;1.07446;1.06371;1.03736;1.01348;0.988742;0.963027;0.94047"
            << "0.64965;0.890776;1.09952;1.21131;1.18533;1.12189;1.07357;1.03991;1.00993;0.98";
        QTest::newRow("52, blend of 50 and 70")
            << 52.0 << 0.849 << 0.98
            << "0.849;0.885765;0.921853;0.968459;1.01713;1.05786;1.02488;0.980169;0.963229;0.939088"
            << "0.604035;0.694567;0.793442;0.906312;1.05631;1.17324;1.13054;1.05794;1.01788;0.98";
        // The cable's 20, 80, 140 and 200 A fall on the curve's 20, 60, 100 and 140 A. At 80 A
        // this gives R = 0.849*2.45/2.25 = 0.924467. X needs no scaling, because the curve's value
        // at 140 A is already 0.98.
        QTest::newRow("100, 70 mm² curves read closer")
            << 100.0 << 0.849 << 0.98
            << "0.849;0.874012;0.899626;0.924467;0.947932;0.979744;1.0188;1.05538;1.0978;1.132"
            << "0.47;0.495496;0.526649;0.57;0.631743;0.71266;0.8;0.875206;0.943549;0.98";
    }

    void splineTables()
    {
        QFETCH(double, S);
        QFETCH(double, r20);
        QFETCH(double, X200);
        QFETCH(QString, R);
        QFETCH(QString, X);
        double i[10], x[10], r[10];
        QVERIFY(trosXR(S, r20, X200, i, x, r));
        // The arguments go in as i, x, r, but the checks follow the column order, R before X.
        QCOMPARE(listText(i, 10), kI10);
        QCOMPARE(listText(r, 10), R);
        QCOMPARE(listText(x, 10), X);
    }

    // Sections between the references: the table starts at r20 and ends at
    // X200 whenever the stretched curves cover the cable's currents.
    void splineBlends_data()
    {
        QTest::addColumn<double>("S");
        QTest::newRow("25") << 25.0;
        QTest::newRow("52") << 52.0;
        QTest::newRow("54.88") << 54.88;
        QTest::newRow("100") << 100.0;
        QTest::newRow("700") << 700.0;
    }

    void splineBlends()
    {
        QFETCH(double, S);
        const double r20 = 0.849, X200 = 0.98;
        double i[10], x[10], r[10];
        // A marker text: a successful call must leave the caller's message alone.
        QString message = QStringLiteral("untouched");
        QVERIFY(trosXR(S, r20, X200, i, x, r, &message));
        QCOMPARE(message, QStringLiteral("untouched"));
        QCOMPARE(listText(i, 10), kI10);
        QVERIFY(qAbs(r[0] - r20) < 1e-9);
        QVERIFY(qAbs(x[9] - X200) < 1e-9);
    }

    void splineFailures_data()
    {
        QTest::addColumn<double>("S");
        QTest::addColumn<QString>("message");
        // Sections between the references fail when a stretched curve falls short, and the message
        // names that curve. The limit above 50 mm² is narrow: 54.88 succeeds in splineBlends,
        // while 55 fails here.
        QTest::newRow("40") << 40.0 << failureText("X.35");
        QTest::newRow("49") << 49.0 << failureText("X.35");
        QTest::newRow("60") << 60.0 << failureText("X.50");
        QTest::newRow("55") << 55.0 << failureText("X.50");
        QTest::newRow("above 700") << 800.0 << failureText("X");
        QTest::newRow("0") << 0.0 << failureText("X");
        QTest::newRow("negative") << -10.0 << failureText("X");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << failureText("X");
    }

    void splineFailures()
    {
        QFETCH(double, S);
        QFETCH(QString, message);
        // Only the currents start at zero, because only they are checked after the failure; x and
        // r are not read.
        double i[10] = {}, x[10], r[10];
        QString got;
        QVERIFY(!trosXR(S, 1, 1, i, x, r, &got));
        QCOMPARE(got, message);
        // The currents are written whatever follows.
        QCOMPARE(listText(i, 10), kI10);
    }

    void splineRefusesNonNumbers()
    {
        double i[10], x[10], r[10];
        QString got;
        // Sections 100 and 35 both succeed in splineTables, so only the bad anchor can cause the
        // refusal. A bad r20 is reported as "R" and a bad X200 as "X"; the second call must
        // replace the message left by the first.
        QVERIFY(!trosXR(100, std::numeric_limits<double>::quiet_NaN(), 1, i, x, r, &got));
        QCOMPARE(got, failureText("R"));
        QVERIFY(!trosXR(35, 1, std::numeric_limits<double>::infinity(), i, x, r, &got));
        QCOMPARE(got, failureText("X"));
    }
};

QTEST_GUILESS_MAIN(TestTrosTables)
#include "test_trostables.moc"
