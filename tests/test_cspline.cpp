/*
 * Checks that CSpline builds a natural cubic spline from unsorted points and evaluates it, against
 * values computed by hand. Each test constructs a spline from parallel x and y arrays and reads it
 * through f, which returns the value and reports through its second argument. That flag has three
 * outcomes here: 1 inside the table's range, 0 outside it, and untouched when the spline is empty.
 * Create may be called again on a live object; it returns 0 and replaces the table, or returns -1
 * and leaves the spline empty.
 */
#include "engine/cspline.h"

#include <QtTest>

#include <vector>

// Reference values are worked out by hand from the natural-spline equations.
class TestCSpline : public QObject
{
    Q_OBJECT

private slots:
    // Through (0,0) (1,1) (2,8) (3,27): 4*M1 + M2 = 36, M1 + 4*M2 = 72, so
    // M1 = 4.8, M2 = 16.8; the spline is the same whatever the input order.
    void anyOrderGivesTheSameSpline_data()
    {
        // Each row is a permutation of indices into px and py, so x and y move together as pairs.
        QTest::addColumn<std::vector<int>>("order");
        QTest::newRow("ascending") << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("descending") << std::vector<int>{3, 2, 1, 0};
        QTest::newRow("shuffled") << std::vector<int>{2, 0, 3, 1};
    }

    void anyOrderGivesTheSameSpline()
    {
        QFETCH(std::vector<int>, order);
        const double px[] = {0, 1, 2, 3};
        const double py[] = {0, 1, 8, 27};
        std::vector<double> x, y;
        for (int i : order) {
            x.push_back(px[i]);
            y.push_back(py[i]);
        }
        CSpline s(x.data(), y.data(), 4);
        // The midpoints are the chord's mean minus (M_left + M_right) / 16, for a step of 1. At
        // 1.5: 4.5 - (4.8 + 16.8) / 16 = 3.15; at 0.5, where the end M is 0: 0.5 - 4.8 / 16 = 0.2.
        const struct { double x, y; } expected[] = {
            {0, 0}, {0.5, 0.2}, {1, 1}, {1.5, 3.15}, {2, 8}, {2.5, 16.45}, {3, 27},
        };
        for (const auto &e : expected) {
            int ok = -1;
            QVERIFY2(qAbs(s.f(e.x, ok) - e.y) < 1e-12, qPrintable(QString::number(e.x)));
            QCOMPARE(ok, 1);
        }
    }

    void collinearPointsGiveTheLine()
    {
        // y = 2x + 1 at unevenly spaced points: every second derivative is 0.
        const double x[] = {4, 0, 1.5, 2.5, 7};
        const double y[] = {9, 1, 4, 6, 15};
        CSpline s(x, y, 5);
        for (double t : {0.0, 0.7, 1.5, 2.0, 3.1, 5.25, 7.0}) {
            int ok = 0;
            QVERIFY(qAbs(s.f(t, ok) - (2 * t + 1)) < 1e-12);
            QCOMPARE(ok, 1);
        }
        // Rebuilds the five-point spline with three points on the same line, the smallest table
        // that has an inner node; 2 * 2.2 + 1 = 5.4.
        const double x3[] = {0, 1, 3};
        const double y3[] = {1, 3, 7};
        QCOMPARE(s.Create(x3, y3, 3), 0);
        int ok = 0;
        QVERIFY(qAbs(s.f(2.2, ok) - 5.4) < 1e-12);
    }

    void twoPointsGiveTheLine()
    {
        // Descending input with slope (4 - -4) / (2 - 10) = -1, so the line is y = 6 - x: 0 at 6
        // and 3 at 3.
        const double x[] = {10, 2};
        const double y[] = {-4, 4};
        CSpline s(x, y, 2);
        int ok = 0;
        QVERIFY(qAbs(s.f(6, ok) - 0) < 1e-12);
        QCOMPARE(ok, 1);
        QVERIFY(qAbs(s.f(3, ok) - 3) < 1e-12);
    }

    void threePointsAndInnerNode()
    {
        // (0,0) (1,1) (2,0): 4*M1 = -12, M1 = -3; at 0.5 and 1.5: 0.6875.
        const double x[] = {0, 1, 2};
        const double y[] = {0, 1, 0};
        CSpline s(x, y, 3);
        int ok = 0;
        QVERIFY(qAbs(s.f(0.5, ok) - 0.6875) < 1e-12);
        QVERIFY(qAbs(s.f(1.5, ok) - 0.6875) < 1e-12);
        // The inner node belongs to the left interval; both cubics meet there.
        QVERIFY(qAbs(s.f(1, ok) - 1) < 1e-12);
        QVERIFY(qAbs(s.f(1 - 1e-9, ok) - s.f(1 + 1e-9, ok)) < 1e-8);
    }

    void rangeEnds()
    {
        const double x[] = {20, 40, 60};
        const double y[] = {1, 2, 5};
        CSpline s(x, y, 3);
        int ok = 0;
        QCOMPARE(s.f(20, ok), 1.0);
        QCOMPARE(ok, 1);
        // Reset so that the 1 checked below must come from the call at the upper end, not from the
        // one at 20.
        ok = 0;
        QVERIFY(qAbs(s.f(60, ok) - 5) < 1e-12);
        QCOMPARE(ok, 1);
        QCOMPARE(s.f(19.999, ok), 0.0);
        QCOMPARE(ok, 0);
        ok = 1;
        QCOMPARE(s.f(60.001, ok), 0.0);
        QCOMPARE(ok, 0);
    }

    void refusedPointsLeaveTheSplineEmpty_data()
    {
        QTest::addColumn<std::vector<double>>("x");
        QTest::addColumn<std::vector<double>>("y");
        // The two equal abscissas are not neighbours in the input, so comparing adjacent input
        // points alone would not find them.
        QTest::newRow("equal abscissas") << std::vector<double>{1, 2, 3, 2} << std::vector<double>{1, 2, 3, 4};
        QTest::newRow("one point") << std::vector<double>{1} << std::vector<double>{1};
        QTest::newRow("no point") << std::vector<double>{} << std::vector<double>{};
        QTest::newRow("infinite abscissa") << std::vector<double>{1, qInf(), 3} << std::vector<double>{1, 2, 3};
        QTest::newRow("nan abscissa") << std::vector<double>{1, qQNaN(), 3} << std::vector<double>{1, 2, 3};
    }

    void refusedPointsLeaveTheSplineEmpty()
    {
        QFETCH(std::vector<double>, x);
        QFETCH(std::vector<double>, y);
        // A working spline first, so that the refusal has something to drop.
        const double gx[] = {0, 1, 2};
        const double gy[] = {0, 1, 4};
        CSpline s(gx, gy, 3);
        QCOMPARE(s.Create(x.data(), y.data(), int(x.size())), -1);
        // 7 is a value f does not write in these tests, so finding it afterwards proves the flag
        // was left alone. The argument 1 lies inside the dropped table, where the old spline would
        // have given 1.
        int ok = 7;
        QCOMPARE(s.f(1, ok), 0.0);
        QCOMPARE(ok, 7);

        // The constructor returns no status, so its refusal shows only in how f behaves.
        CSpline fresh(x.data(), y.data(), int(x.size()));
        QCOMPARE(fresh.f(1, ok), 0.0);
        QCOMPARE(ok, 7);
    }

    void rebuildReplacesTheTable()
    {
        const double x[] = {0, 1, 2};
        const double y[] = {0, 1, 0};
        CSpline s(x, y, 3);
        const double x2[] = {10, 20};
        const double y2[] = {1, 3};
        QCOMPARE(s.Create(x2, y2, 2), 0);
        int ok = 1;
        // 1 was a node of the first table with value 1; getting 0 and a cleared flag shows that no
        // old interval remains.
        QCOMPARE(s.f(1, ok), 0.0);
        QCOMPARE(ok, 0);
        QVERIFY(qAbs(s.f(15, ok) - 2) < 1e-12);
        QCOMPARE(ok, 1);
    }
};

QTEST_GUILESS_MAIN(TestCSpline)
#include "test_cspline.moc"
