// Times the direct-current runs of a 10-segment line at a 0.1-minute step
// with progress reports going nowhere: one uncontrolled and one controlled
// run, and the workload of the automatic choice (every direct-current scheme
// under a normal and a worst cooling regime, each uncontrolled, then
// controlled at the current chosen from it, then the supply regime). Each
// iteration uses a new engine, so it also pays for the minimal melting
// currents that an engine works out once per line; the "again" case repeats
// the automatic choice on one engine, as a second calculation of the same
// line in a session does.

#include "engine/ccalcupg.h"
#include "engine/craspg.h"
#include "tests/support/recordingsink.h"

#include <benchmark/benchmark.h>

namespace {

// The calculation kind of the automatic choice.
const char *const kAuto = "AUTO";

const int kSegments = kMaxLineSegments;

// A 110 kV line of AC-120/19 and AC-150/24 spans, glaze or rime on most of
// each segment. Regime 1 is the worst cooling: colder and windier.
struct BenchLine
{
    TULin lin[kSegments];
    TPG pg[kSegments];
    TConfig cfg;

    explicit BenchLine(int regime = 0)
    {
        for (int j = 0; j < kSegments; ++j) {
            TULin &s = lin[j];
            const bool thick = j % 2;
            s.name = thick ? "AC-150/24" : "AC-120/19";
            s.dpr = thick ? 1.71 : 1.52;
            s.mAl = thick ? 434 : 332;
            s.mst = thick ? 188 : 139;
            s.r20 = thick ? 0.198 : 0.244;
            s.beta = 0.00403;
            s.p_count = 1;
            s.maxTempInLongTime = 70;
            s.length = 3 + j % 4;
            s.Lgu = s.length - 0.5 * (j % 3);
            s.T = regime == 0 ? -3 - j % 3 : -8 - j % 3;
            s.Vv = regime == 0 ? 2 + j % 3 : 8 + j % 3;
            s.Ang = 40 + 5 * j;
            s.bg = 0.5 + 0.05 * j;
            s.gamma = j % 3 ? 0.9 : 0.25;
            TPG &p = pg[j];
            p.classU = CRasPG::U110;
            p.Xsys1 = 1.2;
            p.Xsys2 = 1.5;
            p.Rzaz1 = 0.5;
            p.Rzaz2 = 0.6;
            p.U1 = 3.5;
            p.U2 = 3.7;
            p.Xreac1 = 0.5;
            p.Xreac2 = 0.5;
        }
        setKind(CRasPG::cF_F22);
        cfg.presision = 0.1;
        cfg.maxTime = 120;
        cfg.nominTime = 40;
    }
    void setKind(int kind)
    {
        for (TPG &p : pg)
            p.kind = p.kind2 = kind;
    }
};

void rasTRpTenSegments(benchmark::State &state)
{
    BenchLine line;
    CSilentSink sink(kAuto);
    TREZ_PG rez;
    TREZ_PG_POLN poln;
    for (auto _ : state) {
        CRasPG engine;
        engine.setProgressSink(&sink);
        engine.RasTRp(line.lin, kSegments, line.pg, &rez, &poln, line.cfg);
        benchmark::DoNotOptimize(rez.time[0][0]);
    }
    state.counters["cycle1_melt_min"] = CRasPG::MaxValue(rez.time[0], kSegments);
}

void upgTenSegments(benchmark::State &state)
{
    BenchLine line;
    CSilentSink sink(kAuto);
    CRasPG engine;
    engine.setProgressSink(&sink);
    TREZ_PG rez;
    TREZ_PG_POLN poln;
    engine.RasTRp(line.lin, kSegments, line.pg, &rez, &poln, line.cfg);
    const double current = CRasPG::UpgCurrent(line.lin, kSegments, rez, poln);
    QList<double> P, Q, S;
    for (auto _ : state) {
        P.clear();
        Q.clear();
        S.clear();
        CRasPG fresh;
        fresh.setProgressSink(&sink);
        fresh.upg(line.lin, kSegments, line.pg, &rez, &poln, line.cfg, current, &P, &Q, &S);
        benchmark::DoNotOptimize(rez.time[0][0]);
    }
    state.counters["current_A"] = current;
    state.counters["cycle1_melt_min"] = CRasPG::MaxValue(rez.time[0], kSegments);
}

double chooseAutomatically(CRasPG &engine, BenchLine *lines)
{
    double checksum = 0;
    for (int kind = CRasPG::cF_F10; kind <= CRasPG::cF_Z10; ++kind) {
        for (int regime = 0; regime < 2; ++regime) {
            BenchLine &line = lines[regime];
            line.setKind(kind);
            TREZ_PG rez;
            TREZ_PG_POLN poln;
            engine.RasTRp(line.lin, kSegments, line.pg, &rez, &poln, line.cfg);
            const double current = CRasPG::UpgCurrent(line.lin, kSegments, rez, poln);
            QList<double> P, Q, S;
            engine.upg(line.lin, kSegments, line.pg, &rez, &poln, line.cfg, current, &P, &Q, &S);
            tTYPE_Regim r1, r2;
            QString message;
            CCalcUPG::CalcShema(kSegments, line.lin, line.pg, poln, current, tTYPE_Transformator(),
                                tTYPE_Transformator(), &r1, &r2, &message);
            checksum += rez.pSteady + r1.Uac + CRasPG::MaxValue(rez.time[0], kSegments);
        }
    }
    return checksum;
}

void automaticChoice(benchmark::State &state)
{
    BenchLine lines[2] = {BenchLine(0), BenchLine(1)};
    CSilentSink sink(kAuto);
    double checksum = 0;
    for (auto _ : state) {
        CRasPG engine;
        engine.setProgressSink(&sink);
        checksum = chooseAutomatically(engine, lines);
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = checksum;
}

void automaticChoiceAgain(benchmark::State &state)
{
    BenchLine lines[2] = {BenchLine(0), BenchLine(1)};
    CSilentSink sink(kAuto);
    CRasPG engine;
    engine.setProgressSink(&sink);
    double checksum = chooseAutomatically(engine, lines);
    for (auto _ : state) {
        checksum = chooseAutomatically(engine, lines);
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = checksum;
}

} // namespace

BENCHMARK(rasTRpTenSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(upgTenSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(automaticChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(automaticChoiceAgain)->Unit(benchmark::kMillisecond);
