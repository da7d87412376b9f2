#pragma once

#include <QString>

// A named logger writing one row of table Log per call. It never tests the
// setting `log` itself; callers do, or use the *IfOn helpers below.
class CLog4net
{
public:
    explicit CLog4net(const QString &name);

    void Info(const QString &message);
    void Debug(const QString &message);
    void Error(const QString &message);
    void Save(const QString &level, const QString &message);

    // The same, only while the setting `log` is on.
    void InfoIfOn(const QString &message);
    void DebugIfOn(const QString &message);
    void ErrorIfOn(const QString &message);

    const QString &name() const { return loggerName; }

    // The configuration holder owns the setting; the loggers read it through
    // this pointer so there is one copy of it. Unbound means off.
    static void bindSwitch(const bool *logSetting);
    static bool switchedOn();

private:
    QString loggerName;
};
