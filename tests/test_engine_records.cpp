/*
 * Pins down what other code relies on in the engine's records and names: enumerator keys and their
 * numeric values, the grouping of schemes, starting values, and the order of fields in
 * brace-initialised records. The later tests follow a report from the engine to its sink and back:
 * Result or Update calls the sink, a pass for pending events follows, and a stop or exit request
 * made in that pass shows up in the engine's stopLine or exitFlag once the report returns.
 */
#include "engine/calcrecords.h"
#include "engine/craspg.h"
#include "engine/progresssink.h"
#include "tests/support/recordingsink.h"

#include <QMetaEnum>
#include <QTimer>
#include <QtTest>

class TestEngineRecords : public QObject
{
    Q_OBJECT

private slots:
    void classKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("U500") << "U500" << 0;
        QTest::newRow("U330") << "U330" << 1;
        QTest::newRow("U220") << "U220" << 2;
        QTest::newRow("U110") << "U110" << 3;
        QTest::newRow("U35") << "U35" << 4;
        QTest::newRow("U10") << "U10" << 5;
        QTest::newRow("750 kV") << "U750" << -1;
        QTest::newRow("bare name") << "110" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("lower case") << "u110" << -1;
        // QMetaEnum::keyToValue accepts a name qualified by its own class and would return 3 here,
        // so just passing the key on to it is not enough.
        QTest::newRow("scoped") << "CRasPG::U110" << -1;
    }

    void classKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        QCOMPARE(CRasPG::classUByKey(key), value);
        // Only rows with a real class can make the way back from value to key.
        if (value >= 0)
            QCOMPARE(CRasPG::classUKey(value), key);
    }

    void schemeKeys()
    {
        // Every key in the order of its value, as table SCHEME codes them.
        const QStringList keys = {
            "c3FKz", "c2FKz", "cZmY", "cZmD", "cF_ZY", "cF_ZD", "c3F_ZY", "c3F_ZD", "cVstr",
            "cF_F10", "cF_F20", "cF_F11", "cF_F22", "cF_FZ10", "cF_FZ11", "cF_2F10", "cF_2F20",
            "cF_2F11", "cF_2F22", "cF_2FZ10", "cF_2FZ11", "cF_Z10",
            "cTZW", "cTZW_UF", "c2TZW", "c2TZW_UF", "cTTW", "cTZD", "c2TZD", "cTTD"};
        // The loop below checks the listed keys alone; this count is what notices an enumerator
        // that was added without being listed here.
        QCOMPARE(QMetaEnum::fromType<CRasPG::TCxPG>().keyCount(), keys.size());
        for (int v = 0; v < keys.size(); ++v) {
            QCOMPARE(CRasPG::schemeByKey(keys[v]), v);
            QCOMPARE(CRasPG::schemeKey(v), keys[v]);
        }
        // The enumerators are found by name in the meta-object, as callers look them up.
        const QMetaObject &mo = CRasPG::staticMetaObject;
        // indexOfEnumerator gives -1 for an enum the meta-object does not know, for example when
        // its registration is dropped.
        QVERIFY(mo.indexOfEnumerator("TCxPG") >= 0);
        QVERIFY(mo.indexOfEnumerator("TClassU") >= 0);
    }

    void pseudoSchemesHaveNoValue_data()
    {
        // These keys stand for choices that are not enumerators, so callers have to handle them
        // before they ask for a value.
        QTest::addColumn<QString>("key");
        QTest::newRow("automatic choice") << "cAuto_DC";
        QTest::newRow("combined dc") << "cCombo_DC";
        QTest::newRow("combined ac") << "cCombo_AC";
        QTest::newRow("empty") << "";
    }

    void pseudoSchemesHaveNoValue()
    {
        QFETCH(QString, key);
        QCOMPARE(CRasPG::schemeByKey(key), -1);
    }

    void valuesOutsideHaveNoKey()
    {
        // The last scheme has the value 29 and the last class 5, so 30 and 6 are the first values
        // past the end.
        QVERIFY(CRasPG::schemeKey(-1).isEmpty());
        QVERIFY(CRasPG::schemeKey(30).isEmpty());
        QVERIFY(CRasPG::classUKey(6).isEmpty());
    }

    void schemeGroups()
    {
        // Runs one step past both ends. From 0 to 29 exactly one of the three groups holds, and
        // for -1 and 30 none does.
        for (int k = -1; k <= 30; ++k) {
            QCOMPARE(CRasPG::isPhaseScheme(k), k >= 0 && k <= 8);
            QCOMPARE(CRasPG::isRectifierScheme(k), k >= 9 && k <= 21);
            QCOMPARE(CRasPG::isGroundWireScheme(k), k >= 22 && k <= 29);
        }
    }

    void recordsStartEmpty()
    {
        const TPG pg;
        // "Not set" has to be -1 for both codes, because 0 already means something: c3FKz as a
        // scheme and U500 as a class.
        QCOMPARE(pg.kind, -1);
        QCOMPARE(pg.classU, -1);
        QCOMPARE(pg.U1, 0.0);
        const Ttros tros;
        QCOMPARE(tros.I[18], 0.0);
        QCOMPARE(tros.mode, 0);
        const TREZ_PG_AC rez;
        QCOMPARE(int(sizeof(rez.time) / sizeof(double)), kMaxLineSegments);
        QCOMPARE(rez.S[kMaxLineSegments - 1], 0.0);
        const CRasPG engine;
        QVERIFY(!engine.stopLine);
        QVERIFY(!engine.exitFlag);
        // Looks at the last segment of a row, so an engine that cleared only the front of its
        // table would be noticed.
        QCOMPARE(engine.wireTemp[5][kMaxEngineSegments - 1], 0.0);
    }

    // The fields keep their order: brace-initialised records fill them by position.
    void recordFieldOrder()
    {
        // Each number equals the position of its field after the name. Two exchanged fields would
        // still compile, as nearly all are numbers, but would show up as a wrong value in the loop
        // below.
        const TULin lin{"AC-70/11", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
        QCOMPARE(lin.name, QString("AC-70/11"));
        const double linValues[] = {lin.SAl, lin.Sst, lin.dpr, lin.mAl, lin.mst, lin.r20, lin.beta,
                                    double(lin.p_count), lin.maxTempInLongTime, lin.length, lin.Lgu, lin.T,
                                    lin.Vv, lin.Ang, lin.bg, lin.gamma, lin.Xyd};
        for (int i = 0; i < 17; ++i)
            QCOMPARE(linValues[i], double(i + 1));

        const TPG pg{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        const double pgValues[] = {double(pg.classU), double(pg.kind), double(pg.kind2), pg.Xsys1, pg.Xsys2,
                                   pg.Rsys1, pg.Rsys2, pg.Rzaz1, pg.Rzaz2, pg.Rzem, pg.U1, pg.U2, pg.Xreac1,
                                   pg.Xreac2};
        for (int i = 0; i < 14; ++i)
            QCOMPARE(pgValues[i], double(i + 1));

        // Flags cannot carry their position, so they alternate: exchanging two neighbours changes
        // what is read back.
        const TConfig cfg{1, 2, 3, 4, 5, true, false, true, 9};
        QCOMPARE(cfg.presision, 1.0);
        QCOMPARE(cfg.maxTime, 2.0);
        QCOMPARE(cfg.nominTime, 3.0);
        QCOMPARE(cfg.maxInTime, 4.0);
        QCOMPARE(cfg.maxInRepit, 5.0);
        QVERIFY(cfg.fullResult);
        QVERIFY(!cfg.stopAt240);
        QVERIFY(cfg.givenCurrentMode);
        QCOMPARE(cfg.givenCurrent, 9.0);

        // Each inner brace fills the first element of one array and zeroes the rest, so the
        // numbers 1 to 4 tell the arrays and the mode apart.
        const Ttros tros{{1}, {2}, {3}, 4};
        QCOMPARE(tros.I[0], 1.0);
        QCOMPARE(tros.R[0], 2.0);
        QCOMPARE(tros.X[0], 3.0);
        QCOMPARE(tros.mode, 4);

        const TREZ_PG_AC rez{{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}};
        const double rezValues[] = {rez.time[0], rez.temp[0], rez.current[0], rez.iceCurrent[0],
                                    rez.maxCurrent[0], rez.P[0], rez.Q[0], rez.S[0]};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(rezValues[i], double(i + 1));

        const TWightLoadIn in{1, 2, 3, 4, 5, 6, 7};
        const double inValues[] = {in.L, in.S, in.mass, in.d, in.gamma, in.b, in.f};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(inValues[i], double(i + 1));
        const TWightLoadOut out{1, 2, 3, 4, 5, 6};
        const double outValues[] = {out.Lw, out.mw, out.mi, out.mt, out.Mspan, out.p};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(outValues[i], double(i + 1));
    }

    void provTakesTheWirePart()
    {
        TULin lin;
        lin.name = "AC-70/11";
        lin.SAl = 68;
        lin.Sst = 11.3;
        lin.dpr = 1.14;
        lin.mAl = 188;
        lin.mst = 88;
        lin.r20 = 0.4218;
        lin.beta = 0.00403;
        lin.p_count = 2;
        lin.maxTempInLongTime = 70;
        lin.length = 12; // not part of the wire
        // Every source field holds a different number, so a value copied into the wrong field
        // cannot go unnoticed.
        const TProv p = provOf(lin);
        QCOMPARE(p.name, QString("AC-70/11"));
        QCOMPARE(p.SAl, 68.0);
        QCOMPARE(p.Sst, 11.3);
        QCOMPARE(p.dpr, 1.14);
        QCOMPARE(p.mAl, 188.0);
        QCOMPARE(p.mst, 88.0);
        QCOMPARE(p.r20, 0.4218);
        QCOMPARE(p.beta, 0.00403);
        QCOMPARE(p.p_count, 2);
        QCOMPARE(p.maxTempInLongTime, 70.0);
    }

    // Without a sink the reports go nowhere and nothing breaks.
    void reportsWithoutSink()
    {
        CRasPG engine;
        engine.Result("START");
        engine.Update(1, 2);
        QVERIFY(!engine.stopLine);
    }

    void reportsReachTheSinkWithTheirItem()
    {
        CRasPG engine;
        // The sink registers itself with the engine when it is built, as the next check shows, so
        // no setProgressSink is needed here.
        CRecordingSink sink(&engine, "COMBO");
        QCOMPARE(engine.progressSink(), &sink);
        engine.Result("START", 2);
        engine.Update(1.5, 250.25, 2);
        // Without an item the report carries -1, which the record of the third report confirms.
        engine.Result("END");
        QCOMPARE(sink.reports.size(), 3);
        QCOMPARE(sink.reports[0].text, QString("START"));
        QCOMPARE(sink.reports[0].item, 2);
        QCOMPARE(sink.reports[1].text, QString("UPDATE"));
        QCOMPARE(sink.reports[1].time, 1.5);
        QCOMPARE(sink.reports[1].current, 250.25);
        QCOMPARE(sink.reports[1].item, 2);
        QCOMPARE(sink.reports[2].item, -1);
        // One pass over pending events per report, whether it came from Result or from Update.
        QCOMPARE(sink.passes, 3);
        QCOMPARE(sink.calculationKind(), QString(CProgressSink::kKindCombo));
    }

    // The buttons act from the event-loop pass after a report.
    void buttonsPressedInsideAReport()
    {
        CRasPG engine;
        CRecordingSink sink(&engine);
        // The numbers count reports from 1: the second one triggers the interrupt and the third
        // the close, so the flags have to change one after the other.
        sink.interruptAt(2);
        sink.closeAt(3);
        engine.Result("START");
        QVERIFY(!engine.stopLine);
        engine.Update(0, 0);
        QVERIFY(engine.stopLine);
        QVERIFY(!engine.exitFlag);
        engine.Update(0, 0);
        QVERIFY(engine.exitFlag);
    }

    // The default pass after a report runs the pending events, so queued
    // button clicks act before the engine goes on.
    void defaultPassRunsPendingEvents()
    {
        struct Plain : CProgressSink
        {
            // Only the two report functions and no pass are overridden, so the base class version
            // is the one under test.
            void onResult(const QString &, int) override {}
            void onUpdate(double, double, int) override {}
        } sink;
        QCOMPARE(sink.calculationKind(), QString());
        CRasPG engine;
        engine.setProgressSink(&sink);
        // A timer of 0 ms fires only when events are processed. Nothing else in this test runs the
        // event loop, so a set exitFlag proves that the pass happened inside Update. It also means
        // the lambda has run while the engine it refers to still exists.
        QTimer::singleShot(0, [&engine] { engine.Exit(); });
        engine.Update(0, 0);
        QVERIFY(engine.exitFlag);
        QTimer::singleShot(0, [&engine] { engine.ResetToLine(); });
        // The same check for the other kind of report and the other request: Result has to process
        // events too.
        engine.Result("START");
        QVERIFY(engine.stopLine);
    }
};

// The application object created here is needed by the timer test, as events are delivered through
// it.
QTEST_GUILESS_MAIN(TestEngineRecords)
#include "test_engine_records.moc"
