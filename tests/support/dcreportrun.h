#pragma once

#include "engine/dcrecords.h"
#include "reports/creport.h"
#include "reports/creport_dc.h"
#include "reports/creport_dc_combo.h"
#include "tests/support/reportrun.h"

inline tTYPE_Regim dcRegime(double uac, double ud, double p, double q, double s)
{
    tTYPE_Regim r;
    r.Uac = uac;
    r.Ud = ud;
    r.P = p;
    r.Q = q;
    r.S = s;
    return r;
}

// The computed regimes of the controlled runs of the report tests: Ud 10
// and 12 kV, installation 1 P 8, Q 6, S 20, installation 2 P 4, Q 3, S 10;
// U~ 10.5 and 6.3 kV.
inline const tTYPE_Regim kRegime1 = dcRegime(10500, 10, 8, 6, 20);
inline const tTYPE_Regim kRegime2 = dcRegime(6300, 12, 4, 3, 10);

// A hand-filled direct-current run on top of ReportRun (its line, segments
// and context), with values that tell every slot apart:
// - per segment i: maximal wire temperature 90 + i, permissible current
//   900 + i, ice-preventing current 300 + i, nominal-time current 700 + i
//   (first three), time 30 + 10c + i, temperatures 50/60/70 + 10c + i in the
//   phases A/B/C of cycle c;
// - per cycle c: phase current 1000 + 100c, legs A/B/C 1400/1300/1200 + 10c,
//   earth 40 + c; initial legs 1500/1600/1700 (per wire 750/800/850), earth
//   50, phase current 1200; powers 12.345 and 10.5 MW.
// Nothing exceeds what the settings allow. The regimes go into the global
// Report, which the destructor empties again; nominTime is 60.
struct DcReportRun : ReportRun
{
    TREZ_PG dc;
    TREZ_PG_POLN poln;
    QList<double> P, Q, S;
    QStringList messages;
    QList<QList<TULin>> segmentLists;

    DcReportRun(int kind, int n, int cycles, const QString &path) : ReportRun(kind, n, path)
    {
        ctx.nominTime = 60;
        dc.cycles = cycles;
        dc.pMax = 12.345;
        dc.pSteady = 10.5;
        poln.iPhaseStart = 1200;
        const double initial[3] = {1500, 1600, 1700};
        double *legs[3] = {poln.legA, poln.legB, poln.legC};
        for (int leg = 0; leg < 3; ++leg) {
            legs[leg][0] = initial[leg];
            legs[leg][1] = initial[leg] / 2;
            for (int c = 0; c < kMaxCycles; ++c)
                legs[leg][2 + c] = 1400 - 100 * leg + 10 * c;
        }
        poln.earth[0] = 50;
        for (int c = 0; c < kMaxCycles; ++c) {
            dc.iPhase[c] = 1000 + 100 * c;
            poln.earth[1 + c] = 40 + c;
        }
        for (int i = 0; i < n; ++i)
            dcSegment(i);
        Report = CReport();
    }
    ~DcReportRun() { Report = CReport(); }

    void dcSegment(int i)
    {
        lin[i].maxTempInLongTime = 90 + i;
        dc.maxCurrent[i] = 900 + i;
        dc.iceCurrent[i] = 300 + i;
        if (i < 3)
            poln.iNominal[i] = 700 + i;
        for (int c = 0; c < kMaxCycles; ++c) {
            dc.time[c][i] = 30 + 10 * c + i;
            poln.tempA[c][i] = 50 + 10 * c + i;
            poln.tempB[c][i] = 60 + 10 * c + i;
            poln.tempC[c][i] = 70 + 10 * c + i;
        }
    }

    // The regimes of a run with controlled installations: an all-zero entry,
    // then the computed one.
    void regimes(const tTYPE_Regim &first, const tTYPE_Regim &second)
    {
        Report.listRegim1 = {tTYPE_Regim(), first};
        Report.listRegim2 = {tTYPE_Regim(), second};
    }

    CReportOutcome writeDc(int n)
    {
        CReport_DC writer;
        return writer.CreateOutXls(ctx, n, lin, pg, &dc, &poln, P, Q, S, messages);
    }

    // The combined report as the result window calls it after a combined run
    // of the first n segments with the schemes code1 and code2.
    CReportOutcome writeCombo(int n, const QString &code1, const QString &code2)
    {
        ctx.scheme1 = {code1, QStringLiteral("Первая схема ") + code1};
        ctx.scheme2 = {code2, QStringLiteral("Вторая схема ") + code2};
        Report.listRezPG = {dc};
        Report.listRezPGPoln = {poln};
        segmentLists = {QList<TULin>(lin, lin + n)};
        return writeComboAsIs(n);
    }
    // The same with Report and the lists as they are.
    CReportOutcome writeComboAsIs(int n)
    {
        CReport_DC_Combo writer;
        return writer.CreateOutXls(ctx, n, segmentLists, pg, Report.listRezPGAC, Report.listNames, messages);
    }
};
