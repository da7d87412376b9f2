// Times one alternating-current melting run of a 10-segment line at a
// 0.1-minute step, with progress reports going nowhere.

#include "engine/craspg.h"
#include "tests/support/recordingsink.h"

#include <benchmark/benchmark.h>

namespace {

// Inputs, engine and result arrays are built once before the timed loop, so an iteration measures
// RasCxPG alone and later iterations reuse the same engine and arrays.
void acRunTenSegments(benchmark::State &state)
{
    TULin lin[kMaxLineSegments];
    TPG pg[kMaxLineSegments];
    for (int j = 0; j < kMaxLineSegments; ++j) {
        TULin &s = lin[j];
        s.name = "AC-70/11";
        s.dpr = 1.14;
        s.mAl = 188;
        s.mst = 88;
        s.r20 = 0.4218;
        s.beta = 0.00403;
        s.p_count = 1;
        s.maxTempInLongTime = 70;
        s.length = 2;
        s.Lgu = 1.5;
        // The differing periods vary the weather along the line: segment 5 gets T = -7, Vv = 4,
        // Ang = 70, bg = 0.85 and gamma = 0.9.
        s.T = -5 - j % 3;
        s.Vv = 3 + j % 4;
        s.Ang = 45 + 5 * j;
        s.bg = 0.6 + 0.05 * j;
        s.gamma = j % 2 ? 0.9 : 0.25;
        s.Xyd = 0.42;
        TPG &p = pg[j];
        p.classU = CRasPG::U110;
        p.kind = CRasPG::c3FKz;
        p.Rsys1 = 0.1;
        p.Xsys1 = 0.8;
        p.U1 = 6.3;
    }
    TConfig cfg;
    cfg.presision = 0.1;
    cfg.maxTime = 60;
    cfg.nominTime = 30;
    cfg.stopAt240 = true;
    // Declared before the engine, which is given its address, so the sink is destroyed after it.
    CSilentSink sink;
    CRasPG engine;
    engine.setProgressSink(&sink);
    TREZ_PG_AC rez;
    for (auto _ : state) {
        engine.RasCxPG(lin, kMaxLineSegments, pg, rez.time, rez.temp, rez.current, rez.iceCurrent, rez.maxCurrent,
                       rez.P, rez.Q, rez.S, cfg, nullptr);
        benchmark::DoNotOptimize(rez.time[0]);
    }
    // Read after the loop, so it costs no measured time and reflects the last iteration.
    state.counters["last_melt_min"] = CRasPG::MaxValue(rez.time, kMaxLineSegments);
}

} // namespace

BENCHMARK(acRunTenSegments)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
