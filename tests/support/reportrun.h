#pragma once

#include "engine/calcrecords.h"
#include "reports/creport_ac.h"
#include "reports/creport_tr.h"
#include "reports/creportcontext.h"

#include <QStringList>

// The records of a hand-filled run as the parameter page would hold them
// (room for the ten segments of a run) and the context the result window
// would gather for its report: the line "Восточная-Северная 110 кВ",
// maxTime 240, no interrupt, no mechanical sheet.
struct ReportRun
{
    TULin lin[kMaxLineSegments];
    TPG pg[kMaxLineSegments];
    TREZ_PG_AC rez;
    CReportContext ctx;

    ReportRun(int kind, int n, const QString &path)
    {
        ctx.path = path;
        ctx.lineVoltage = QStringLiteral("110");
        ctx.lineName = QStringLiteral("Восточная-Северная 110 кВ");
        ctx.schemeText = QStringLiteral("Описание схемы плавки");
        ctx.interruptFlags = QVector<int>(400, 0);
        ctx.maxTime = 240;
        ctx.spanLength = 250.5;
        ctx.sag = 3.25;
        for (TPG &p : pg) {
            p.kind = kind;
            p.U1 = 10;
            p.Xsys1 = 1.25;
            p.Rsys1 = 0.35;
            p.Rzaz1 = 0.5;
            p.Rzaz2 = 0.75;
            p.U2 = 6;
            p.Xsys2 = 2.25;
            p.Rsys2 = 0.45;
        }
        for (int i = 0; i < n; ++i)
            segment(i);
    }

    // Segment i with values of its own, all of them melted within maxTime
    // below the permissible current.
    void segment(int i)
    {
        TULin &s = lin[i];
        s.name = QStringLiteral("АС-240/32");
        s.p_count = 2;
        s.dpr = 2.16;
        s.length = 20 + i;
        s.Lgu = 10.5 + i;
        s.T = -5 - i;
        s.Vv = 2 + i;
        s.Ang = 45 + i;
        s.bg = 1.2;
        s.gamma = 0.9;
        ctx.segmentNames << QStringLiteral("Участок %1-%2").arg(i + 1).arg(i + 2);
        rez.time[i] = 60 + 10 * i;
        rez.temp[i] = 40 + i;
        rez.current[i] = 800 + i;
        rez.iceCurrent[i] = 300 + i;
        rez.maxCurrent[i] = 850 + i;
        rez.P[i] = 1.5 + i;
        rez.Q[i] = 2.5 + i;
        rez.S[i] = 3.5 + i;
    }

    void interrupt(int position) { ctx.interruptFlags[position] = 1; }

    // The report of the first n segments, as the result window calls it.
    CReportOutcome writeAc(int n)
    {
        CReport_AC writer;
        return writer.CreateOutXls(ctx, n, lin, pg, rez.time, rez.temp, rez.current, rez.iceCurrent,
                                   rez.maxCurrent, rez.P, rez.Q, rez.S);
    }
    CReportOutcome writeTr(int n)
    {
        CReport_TR writer;
        return writer.CreateOutXls_TR(ctx, n, lin, pg, rez.time, rez.temp, rez.current, rez.iceCurrent,
                                      rez.maxCurrent);
    }
};
