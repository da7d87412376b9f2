#pragma once

#include "reports/creport_ac_combo.h"
#include "reports/creport_dc_auto.h"
#include "tests/support/dcreportrun.h"

#include <QList>
#include <QStringList>

// An automatic choice as the run leaves it, made of DcReportRun's records:
// per scheme the n segments under normal cooling (iced 10.5 + i km), then
// under worst cooling (iced 18 + i km); variant j of a scheme melts each
// segment j + 1 minutes later than DcReportRun's times (30 + 10c + i), the
// controlled variants with the regimes kRegime1 and kRegime2.
struct AutoRun : DcReportRun
{
    QList<QList<TULin>> lists;
    QList<TREZ_PG> results;
    QList<TREZ_PG_POLN> full;
    QStringList names, messages;
    int n;

    AutoRun(int n, const QString &path) : DcReportRun(CRasPG::cF_F10, n, 2, path), n(n) {}

    void addScheme(const QString &code)
    {
        QList<TULin> records(lin, lin + n);
        for (int i = 0; i < n; ++i) {
            TULin worst = lin[i];
            worst.Lgu = 18 + i;
            records << worst;
        }
        lists << records;
        names << code << QStringLiteral("Описание ") + code;
        for (int j = 0; j < 4; ++j) {
            TREZ_PG r = dc;
            for (int c = 0; c < kMaxCycles; ++c)
                for (int i = 0; i < n; ++i)
                    r.time[c][i] += j + 1;
            results << r;
            full << poln;
            const bool controlled = j % 2 == 1;
            Report.listRegim1 << (controlled ? kRegime1 : tTYPE_Regim());
            Report.listRegim2 << (controlled ? kRegime2 : tTYPE_Regim());
            messages << QString();
        }
    }
    TREZ_PG &variant(int k, int j) { return results[4 * k + j]; }
    // Variant time: the longest cycle is cycle 2, its slowest segment n - 1.
    double time(int j) const { return 40 + (n - 1) + j + 1; }

    CReportOutcome write()
    {
        CReport_DC_Auto writer;
        return writer.CreateOutXls(ctx, n, lists, pg, results, full, names, messages);
    }
};

// A combined alternating-current run of ReportRun's segments: pass 0 with
// ReportRun's results, pass 1 with each current 100 A higher and the times
// 5 minutes longer.
struct ComboRun : ReportRun
{
    QList<QList<TULin>> lists;
    QList<TREZ_PG_AC> passes;
    QStringList names;
    int n;

    ComboRun(int n, const QString &code1, const QString &code2, const QString &path)
        : ReportRun(CRasPG::cF_ZY, n, path), n(n)
    {
        ctx.schemeText = QStringLiteral("Комбинированная плавка");
        ctx.scheme1 = {code1, QStringLiteral("Первая ") + code1};
        ctx.scheme2 = {code2, QStringLiteral("Вторая ") + code2};
        names << code1 << ctx.scheme1.description << code2 << ctx.scheme2.description;
        QList<TULin> second(lin, lin + n);
        for (TULin &s : second)
            s.Lgu += 100;
        lists << QList<TULin>(lin, lin + n) << second;
        TREZ_PG_AC other = rez;
        for (int i = 0; i < n; ++i) {
            other.current[i] += 100;
            other.time[i] += 5;
        }
        passes << rez << other;
    }
    CReportOutcome write()
    {
        CReport_AC_Combo writer;
        return writer.CreateOutXls(ctx, n, lists, pg, passes, names);
    }
};
