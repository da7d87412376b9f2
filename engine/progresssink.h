#pragma once

#include <QString>

// Where a run's progress goes: the result window implements it. The runs
// report "START", "SUCCESS" and "END" and, every time step, the simulated time
// and a current; after each report they give the event loop one pass, which is
// when the window's interrupt and close buttons can reach the engine
// (CRasPG::ResetToLine and CRasPG::Exit).
class CProgressSink
{
public:
    // Report texts, compared exactly by the window.
    static const char *const kStart;
    static const char *const kSuccess;
    static const char *const kEnd;
    // The calculation kind of a combined direct-current melting.
    static const char *const kKindCombo;

    virtual ~CProgressSink() = default;

    // text is one of the three report texts. item tells what the report
    // belongs to: the segment (alternating-current and ground-wire run) or the
    // cycle (direct-current runs), counted from 0; -1 for the run as a whole.
    virtual void onResult(const QString &text, int item) = 0;
    // time in minutes; current in A (per wire in the alternating-current and
    // ground-wire run, the loop current in the direct-current runs).
    virtual void onUpdate(double time, double current, int item) = 0;
    // The end of a direct-current cycle, before its SUCCESS when it has one:
    // whether every iced segment of the line has melted in it (not when the
    // time limit, the interrupt or the run's own limits ended it first). No
    // event-loop pass follows.
    virtual void onCycleEnd(int item, bool melted)
    {
        (void)item;
        (void)melted;
    }

    // Follows every report. By default the event loop runs once, processing
    // all pending events.
    virtual void afterReport();

    // The calculation kind the window runs ("AC", "TR", "DC", "UP", "AUTO",
    // "COMBO", ...). The direct-current runs compare it with kKindCombo.
    virtual QString calculationKind() const { return QString(); }
};
