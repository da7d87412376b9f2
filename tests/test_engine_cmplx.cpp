/*
 * Tests complex division, the conversion to polar form and the angle function behind the [0, 2π)
 * convention. Polar cases come from a data table, while the division tests also check what reaches
 * standard error, by redirecting its descriptor to a temporary file for the length of one call.
 */
#include "engine/cmplx.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs f with the standard error stream sent to a file and returns what it wrote.
template <typename F>
QByteArray captureStderr(F f)
{
    QTemporaryFile file;
    if (!file.open())
        return "cannot capture";
    // Text already buffered must go to the real stream before the descriptor is swapped, or it
    // would land in the capture.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    f();
    // Flush again while the descriptor still points at the file, otherwise late output would
    // escape to the restored stream.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file, so reading has to restart from
    // the beginning.
    file.seek(0);
    return file.readAll();
}

} // namespace

class TestEngineCmplx : public QObject
{
    Q_OBJECT

private slots:
    void polarForm_data()
    {
        QTest::addColumn<double>("re");
        QTest::addColumn<double>("im");
        QTest::addColumn<double>("modulus");
        QTest::addColumn<double>("degrees");
        QTest::newRow("origin") << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative real") << -1.0 << 0.0 << 1.0 << 180.0;
        QTest::newRow("positive real") << 2.0 << 0.0 << 2.0 << 0.0;
        QTest::newRow("negative imaginary") << 0.0 << -2.0 << 2.0 << 270.0;
        QTest::newRow("positive imaginary") << 0.0 << 3.0 << 3.0 << 90.0;
        QTest::newRow("fourth quadrant") << 1.0 << -1.0 << std::sqrt(2.0) << 315.0;
        QTest::newRow("third quadrant") << -1.0 << -1.0 << std::sqrt(2.0) << 225.0;
        // Left of the axis the angle is 180 − 53.13 = 126.87 degrees.
        QTest::newRow("second quadrant") << -3.0 << 4.0 << 5.0 << 126.86989764584402;
        QTest::newRow("first quadrant") << 3.0 << 4.0 << 5.0 << 53.13010235415598;
    }

    void polarForm()
    {
        QFETCH(double, re);
        QFETCH(double, im);
        QFETCH(double, modulus);
        QFETCH(double, degrees);
        // The result reuses cmplx: re carries the modulus and im the angle in degrees.
        const cmplx p = rf(cmplx{re, im});
        QVERIFY(std::fabs(p.re - modulus) < 1e-12);
        QVERIFY2(std::fabs(p.im - degrees) < 1e-9, qPrintable(QString::number(p.im, 'g', 17)));
    }

    // The angle lies in [0, 2π): atan plus π to the left of the axis, plus 2π below it.
    void angle()
    {
        const double pi = 3.141592653589793;
        QCOMPARE(Ugol(-1, -1), pi + pi / 4);
        QCOMPARE(Ugol(1, -1), 2 * pi - pi / 4);
        QCOMPARE(Ugol(0, 0), 0.0);
        QCOMPARE(Ugol(0, 1), pi / 2);
        QCOMPARE(Ugol(0, -1), 3 * pi / 2);
        QCOMPARE(Ugol(-2, 0), pi);
        // With a zero real part, a NaN imaginary part is expected to give the same angle as a
        // positive one.
        QCOMPARE(Ugol(0, std::nan("")), pi / 2);
    }

    void division()
    {
        const cmplx a = cmplx{3, 4} / 2.0;
        QCOMPARE(a.re, 1.5);
        QCOMPARE(a.im, 2.0);
        // (1 + 2i)/(3 − 4i) = (−5 + 10i)/25
        const cmplx b = cmplx{1, 2} / cmplx{3, -4};
        QVERIFY(std::fabs(b.re + 0.2) < 1e-15);
        QVERIFY(std::fabs(b.im - 0.4) < 1e-15);
        // A tiny but nonzero divisor must divide normally and print nothing.
        QByteArray err = captureStderr([] {
            const cmplx c = cmplx{1, 1} / 1e-300;
            QCOMPARE(c.re, 1e300);
        });
        QVERIFY(err.isEmpty());
    }

    void divisionByZero()
    {
        // Starting from 7 shows that the zeros below come from the division.
        cmplx r{7, 7};
        QByteArray err = captureStderr([&r] { r = cmplx{3, 4} / 0.0; });
        QCOMPARE(r.re, 0.0);
        QCOMPARE(r.im, 0.0);
        // The quoted signature tells which overload reported the error.
        QCOMPARE(err, QByteArray("\nerror - devide by zero\ncmplx operator/(const cmplx& z,const double& a=0)\n"));

        r = cmplx{7, 7};
        err = captureStderr([&r] { r = cmplx{3, 4} / cmplx{0, 0}; });
        QCOMPARE(r.re, 0.0);
        QCOMPARE(r.im, 0.0);
        QCOMPARE(err, QByteArray("\nerror - devide by zero\ncmplx operator/(const cmplx& a,const cmplx& b=0)\n"));
    }
};

QTEST_GUILESS_MAIN(TestEngineCmplx)
#include "test_engine_cmplx.moc"
