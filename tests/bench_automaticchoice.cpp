// Times an automatic choice of all thirteen direct-current schemes on a
// 10-segment line at a 0.1-minute step as the user starts it: through the
// parameter page and the result window, with every progress report shown.
// The same workload then runs on the engine alone, with its reports going
// nowhere, on the records the run left in Report. Skipped unless
// KALIMAR_BENCH is set:
//     KALIMAR_BENCH=1 ctest -R bench_automaticchoice -V

#include "database/cconfiguration.h"
#include "engine/ccalcupg.h"
#include "engine/craspg.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/recordingsink.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"
#include "workspace/ccheckautospg.h"
#include "workspace/cresultform.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kLine = QStringLiteral("Эталонная 110 кВ");

// The engine's part of the choice on the records the run used.
double engineAlone(const WorkPages &p)
{
    const int n = p.w->newTask->listSubline.size();
    CSilentSink sink(QStringLiteral("AUTO"));
    CRasPG engine;
    engine.setProgressSink(&sink);
    const TConfig cfg = p.conf()->config;
    double checksum = 0;
    for (int k = 0; k < Report.listTULin.size(); ++k) {
        TPG pg = p.settings()->arrPG[0];
        pg.kind = CRasPG::schemeByKey(Report.listNames[2 * k]);
        for (int regime = 0; regime < 2; ++regime) {
            TULin lin[kMaxLineSegments];
            TPG pgs[kMaxLineSegments];
            for (int i = 0; i < n; ++i) {
                lin[i] = Report.listTULin[k][regime * n + i];
                pgs[i] = pg;
            }
            TREZ_PG rez;
            TREZ_PG_POLN poln;
            engine.RasTRp(lin, n, pgs, &rez, &poln, cfg);
            const double current = CRasPG::UpgCurrent(lin, n, rez, poln);
            QList<double> P, Q, S;
            engine.upg(lin, n, pgs, &rez, &poln, cfg, current, &P, &Q, &S);
            tTYPE_Regim r1, r2;
            QString message;
            CCalcUPG::CalcShema(n, lin, pgs, poln, current, tTYPE_Transformator(), tTYPE_Transformator(), &r1, &r2,
                                &message);
            checksum += rez.pSteady + r1.Uac + CRasPG::MaxValue(rez.time[0], n);
        }
    }
    return checksum;
}

} // namespace

class BenchAutomaticChoice : public QObject
{
    Q_OBJECT

private slots:
    void allDirectCurrentSchemes()
    {
        if (!qEnvironmentVariableIsSet("KALIMAR_BENCH"))
            QSKIP("set KALIMAR_BENCH to time the automatic choice");
        WorkPages p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        // A 110 kV line of ten segments of АС-120/19 and АС-150/24.
        TestDb::run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES (90, $1, 3, 0, 4)"),
                    {kLine});
        for (int j = 0; j < kMaxLineSegments; ++j)
            TestDb::run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) "
                                       "VALUES ($1, $2, 90, $3, 1, $4)"),
                        {QString::number(900 + j), QStringLiteral("Пролет %1").arg(j + 1), QString::number(3 + j % 4),
                         j % 2 ? QStringLiteral("111") : QStringLiteral("12")});
        p.chooseLine(kLine);
        QCOMPARE(p.w->newTask->listSubline.size(), kMaxLineSegments);
        TConfig &cfg = p.conf()->config;
        cfg.presision = 0.1;
        cfg.maxTime = 120;
        cfg.nominTime = 40;
        p.conf()->openXls = false;
        // The rectifiers are fed a few kV, outside the shipped ranges.
        p.conf()->ranges = false;

        p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        p.pick("schemeComboBox", QStringLiteral("Автоматический выбор схемы плавки"));
        QTableWidget *list = p.child<QTableWidget>(p.w->checkAutoSPG, "AutoSchem");
        p.w->checkAutoSPG->SetAllCheck(false);
        QCOMPARE(list->rowCount(), 13);
        p.child<QPushButton>(p.w->checkAutoSPG, "SaveButton")->click();
        for (const char *name : {"xSys1TextBox", "xSys2TextBox"})
            p.field(name)->setText(QStringLiteral("1.2"));
        p.field("uLin1TextBox")->setText(QStringLiteral("3.5"));
        p.field("uLin2TextBox")->setText(QStringLiteral("3.7"));
        p.field("xReak1TextBox")->setText(QStringLiteral("0.5"));
        p.field("xReak2TextBox")->setText(QStringLiteral("0.5"));

        // The best of three of each, taken in turn, against the noise of a
        // shared machine.
        qint64 window = std::numeric_limits<qint64>::max(), engine = window;
        for (int k = 0; k < 3; ++k) {
            QElapsedTimer clock;
            clock.start();
            p.settings()->on_SolvButton_clicked();
            window = std::min(window, clock.elapsed());
            QCOMPARE(Report.listRezPG.size(), 4 * 13);
            QCOMPARE(Report.listTULin.size(), 13);

            clock.restart();
            const double checksum = engineAlone(p);
            engine = std::min(engine, clock.elapsed());
            QVERIFY(std::isfinite(checksum));
        }
        qInfo("automatic choice of 13 schemes, 10 segments, step 0.1 min: through the result window %lld ms, "
              "engine alone %lld ms, ratio %.2f",
              window, engine, engine > 0 ? double(window) / engine : 0.0);
    }
};

QTEST_MAIN(BenchAutomaticChoice)
#include "bench_automaticchoice.moc"
