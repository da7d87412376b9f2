#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EditedRow;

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

    // A field's line in the log of a save: the field's place among the
    // texts the save compared (as EditedRow keeps them) and its words.
    struct FieldLine
    {
        int field;
        QString line;
    };
    // The lines of the fields a save wrote, in the order given, while the
    // setting is on: every field of an add (`edited` opened on no row), only
    // the fields an edit changed (`now` as the save compared it with what
    // the window showed). Call it once the write was done: the log tells
    // what the database now holds.
    void InfoWrittenIfOn(const EditedRow &edited, const QStringList &now, const QList<FieldLine> &lines);
    // One line for several fields: `head`, then the words of each field the
    // save wrote, as above.
    static QString writtenLine(const QString &head, const EditedRow &edited, const QStringList &now,
                               const QList<FieldLine> &parts);

    const QString &name() const { return loggerName; }

    // The configuration holder owns the setting; the loggers read it through
    // this pointer so there is one copy of it. Unbound means off.
    static void bindSwitch(const bool *logSetting);
    static bool switchedOn();

private:
    QString loggerName;
};
