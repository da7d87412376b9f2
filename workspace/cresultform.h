#pragma once

#include "engine/calcrecords.h"
#include "engine/craspg.h"
#include "engine/dcrecords.h"
#include "engine/progresssink.h"
#include "reports/creportcontext.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidgetItem;

namespace Ui {
class CResultForm;
}

// "Результат": the window in which every melting calculation runs. The runs
// of the parameter page clear and show it and call one of its drivers; the
// engine reports its progress back here and, in the event-loop pass after
// each report, the buttons can end the line or cycle in progress or stop the
// whole calculation. After the end the report buttons write the workbook of
// the calculation kind from the records the drivers kept pointers to.
class CResultForm : public QWidget, public CProgressSink
{
    Q_OBJECT

public:
    explicit CResultForm(QWidget *parent = nullptr);
    ~CResultForm() override;

    // A new run: an empty list and count, empty fields in black; the
    // captions and buttons stay.
    void Clear();
    // What a run lists, and the captions and interrupt button that say so:
    // the segments of the line (alternating current, ground wires) or the
    // cycles of a direct-current melting.
    enum class Items { Segments, Cycles };
    void listItems(Items items);
    void AddToList(const QString &text);
    // Progress texts of the engine: "START", "SUCCESS", "END".
    void OnResult(const QString &message);
    // Time (min) and current (A) of the running step.
    void Update(double time, double current);

    // The drivers. Each keeps pointers to the records it is given for the
    // report (Calculation reads tros, the impedance table of each segment's
    // cable, only during the run; null for phase wires) and returns true
    // when the engine ran to its end with results;
    // false when it refused the inputs or diverged (the user is told and the
    // report buttons stay off) or when "Закрыть" stopped the calculation.
    bool Calculation(TULin *lin, int n, TPG *pg, double *time, double *temperature, double *current,
                     double *icePrevent, double *maxCurrent, double *p, double *q, double *s, TConfig config,
                     const Ttros *tros);
    bool CalculationUPG(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig config,
                        QList<double> *p, QList<double> *q, QList<double> *s);
    bool CalculationDC(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig config);

    // The workbook a report is to be written to: a new temporary file in
    // "output" for viewing (created when missing; empty after telling the
    // user it cannot be), or the file chosen in the save dialog
    // (CReportContext::kNotSave when cancelled).
    QString CreateFile();

    // One calculation from the start to its end, however many engine calls
    // it makes. begin clears the interrupt flags of the main window and
    // refuses while a calculation runs; "Закрыть" ends the calculation, after
    // which no driver calls the engine until the next begin.
    bool beginCalculation();
    void endCalculation();
    bool calculating() const { return inCalculation; }
    bool stopped() const { return closed; }
    // The last alternating-current engine call was interrupted within the
    // time limit while the segment (counted from 0) was still iced.
    bool leftIcedByInterrupt(int segment) const;
    // A calculation that computed nothing: no report to view or save (the
    // buttons the previous run left would write one of empty lists), only
    // "Закрыть".
    void nothingToReport();

    // Tests put a writer of their own in place of the one of a calculation
    // kind; an empty function gives the kind its writer back.
    using ReportWriter = std::function<CReportOutcome(const CReportContext &)>;
    static void setReportWriter(const QString &kind, ReportWriter writer);

    // The engine's progress sink.
    void onResult(const QString &text, int item) override;
    void onUpdate(double time, double current, int item) override;
    void onCycleEnd(int item, bool melted) override;
    void afterReport() override;
    QString calculationKind() const override;

    int resultCount = 0;
    double limitTime = 0;
    CRasPG engine;
    bool overTime = false;
    TULin *runLin = nullptr;
    int segCount = 0;
    TPG *runPG = nullptr;
    // Melting time, wire temperature, melting current, ice-preventing
    // current, maximal permissible current, P, Q, S.
    double *runArrays[8] = {};
    TREZ_PG *runRezPG = nullptr;
    TREZ_PG_POLN *runRezPGPoln = nullptr;
    QList<double> powerP, powerQ, powerS;
    QString tempPath;
    QString linePrefix;

protected:
    // Closed from its title bar: as "Закрыть".
    void closeEvent(QCloseEvent *event) override;

public slots:
    void on_button1_clicked();
    void on_button5_clicked();
    void on_button2_clicked();
    void on_button3_clicked();

private:
    // The pointers and limit a direct-current driver keeps for the report.
    void keepDirectCurrentRun(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, const TConfig &config);
    // The thermal process without the supply regime, unless the calculation
    // was closed; true when the engine ran to its end (the segments it left
    // unmelted are flagged).
    bool directCurrentPass(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, const TConfig &config);
    // Before an engine call: nothing interrupted yet.
    void startEngineCall();
    // The user is told why the engine gave no results; the report buttons
    // stay off, so the previous run's records cannot be reported.
    void engineFailed(const QString &message);
    // After an interrupted engine call: the flags of the segments it left
    // unmelted, at their own positions.
    // An alternating-current segment still iced when an interrupt within
    // the time limit ended the line is cut short, not beyond the limit; the
    // direct-current record marks its interrupted cycles.
    void flagUnmeltedAC(const TULin *lin, int n, const double *time);
    void flagUnmeltedDC(const TULin *lin, int n, TREZ_PG &rez);

    void setTimeColour(const QString &styleSheet);
    void setFieldText(QLineEdit *field, const QString &text);
    // Both fields empty and black: nothing computed yet.
    void clearFields();
    // A line of the list; one of a time beyond the limit is red.
    QListWidgetItem *addLine(const QString &text, bool beyondLimit);
    // The maximal time as the lines give it: whole minutes.
    QString limitText() const;
    // The line the time limit gives: one per segment of the line still
    // iced, or the item in progress.
    void listOverTime();
    // A segment melted; the segments an interrupt left iced.
    void listMelted(int item);
    void listInterrupted();
    // The end of an alternating-current run that was not interrupted: why
    // it melted nothing more, never only the end line.
    void listEndWithoutMelting();
    CReportContext reportContext(const QString &path) const;
    CReportOutcome writeReport(const CReportContext &context) const;

    // The last step the engine reported, until the fields show it.
    void showPendingUpdate();
    static constexpr qint64 kUpdateInterval = 40;
    QElapsedTimer shownUpdate;
    bool pendingUpdate = false;
    double pendingTime = 0;
    double pendingCurrent = 0;
    // The report was the START the controlled run repeats at every step.
    bool startOfStep = false;

    bool inCalculation = false;
    bool closed = false;
    // Progress of the engine call in progress: the segment or cycle of the
    // last report, whether the time loop has begun and the end was reported,
    // and what was interrupted.
    int currentItem = -1;
    bool timeLoop = false;
    bool endSeen = false;
    bool cycleOver = false;
    bool lineInterrupted = false;
    QSet<int> interruptedCycles;
    // Alternating current: the segments the interrupt left iced within the
    // time limit (flagged).
    QSet<int> leftIced;
    // The engine's items are the segments of the line (an alternating-current
    // run), not cycles.
    bool segmentItems = true;
    // Alternating current: the iced segments not melted yet, in line order,
    // and the current of each segment's last step.
    QList<int> unmelted;
    double segmentCurrent[kMaxLineSegments] = {};
    // No segment had ice to melt; the time limit named the segments still
    // iced; the time step of the run, min.
    bool nothingIced = false;
    bool overTimeListed = false;
    // The lines of the engine call in progress that name items beyond the
    // time limit: a call that fails takes them back.
    QList<QListWidgetItem *> overTimeLines;
    double runStep = 0;
    // The item of the last step reported: a cycle interrupted at its start
    // has none of its own.
    int steppedItem = -1;

    Ui::CResultForm *ui;
};
