#pragma once

#include "engine/craspg.h"
#include "engine/progresssink.h"

#include <QList>
#include <QString>

// Records every progress report of a run and can press the result window's
// buttons from inside a report, as the event-loop pass after it would:
// "interrupt" (ResetToLine) or "close" (Exit) at the k-th report, counted from
// 1 over all reports (START, SUCCESS, END and the updates alike).
class CRecordingSink : public CProgressSink
{
public:
    struct Report
    {
        QString text;       // "START", "SUCCESS", "END" or "UPDATE"
        int item = -1;
        double time = 0;
        double current = 0;
    };

    explicit CRecordingSink(CRasPG *engine = nullptr, const QString &kind = QString())
        : engine(engine), kind(kind)
    {
        if (engine)
            engine->setProgressSink(this);
    }

    void interruptAt(int k) { interruptReport = k; }
    void closeAt(int k) { closeReport = k; }

    // How a direct-current cycle ended, and after how many reports.
    struct CycleEnd
    {
        int item = -1;
        bool melted = false;
        int reportsBefore = 0;
    };

    void onResult(const QString &text, int item) override { reports.append({text, item, 0, 0}); }
    void onUpdate(double time, double current, int item) override
    {
        reports.append({QStringLiteral("UPDATE"), item, time, current});
    }
    void onCycleEnd(int item, bool melted) override { cycleEnds.append({item, melted, int(reports.size())}); }
    void afterReport() override
    {
        ++passes;
        if (!engine)
            return;
        if (reports.size() == interruptReport)
            engine->ResetToLine();
        if (reports.size() == closeReport)
            engine->Exit();
    }
    QString calculationKind() const override { return kind; }

    // The texts of the START, SUCCESS and END reports, in order.
    QStringList results() const
    {
        QStringList out;
        for (const Report &r : reports)
            if (r.text != QLatin1String("UPDATE"))
                out << r.text;
        return out;
    }
    QList<Report> updates() const
    {
        QList<Report> out;
        for (const Report &r : reports)
            if (r.text == QLatin1String("UPDATE"))
                out << r;
        return out;
    }
    // The reports with this text, in order.
    QList<Report> withText(const QString &text) const
    {
        QList<Report> out;
        for (const Report &r : reports)
            if (r.text == text)
                out << r;
        return out;
    }

    QList<Report> reports;
    QList<CycleEnd> cycleEnds;
    int passes = 0;         // event-loop passes given after reports

private:
    CRasPG *engine;
    QString kind;
    int interruptReport = 0;
    int closeReport = 0;
};

// Takes every report and does nothing with it, not even the event-loop pass:
// for timings, and for calls that need only the calculation kind.
class CSilentSink : public CProgressSink
{
public:
    explicit CSilentSink(const QString &kind = QString()) : kind(kind) {}

    void onResult(const QString &, int) override {}
    void onUpdate(double, double, int) override {}
    void afterReport() override {}
    QString calculationKind() const override { return kind; }

private:
    QString kind;
};

// Counts what a run too long to record step by step reports: its updates
// and START reports, and the other reports in order.
class CCountingSink : public CSilentSink
{
public:
    void onUpdate(double, double, int) override { ++updates; }
    void onResult(const QString &text, int) override
    {
        if (text == QLatin1String(kStart))
            ++starts;
        else
            others << text;
    }

    long long updates = 0;
    long long starts = 0;
    QStringList others; // SUCCESS and END
};
