/*
 * Writes log messages as rows of table Log through the shared database connection. The level
 * methods all end in Save(), which does the insert; the *IfOn variants first ask one switch common
 * to all loggers. Two helpers pick out the fields a save changed, giving either a row for each or
 * one joined line.
 */
#include "database/clog4net.h"

#include "common/editedrow.h"
#include "database/cdatabase.h"

#include <QDateTime>

namespace {
// Holds the address of the setting, not a copy, so a change of the setting counts from the next
// call. The bool pointed to must outlive all logging.
const bool *logSwitch = nullptr;
}

CLog4net::CLog4net(const QString &name) : loggerName(name) {}

void CLog4net::Info(const QString &message)
{
    Save(QStringLiteral("INFO"), message);
}

void CLog4net::Debug(const QString &message)
{
    Save(QStringLiteral("DEBUG"), message);
}

void CLog4net::Error(const QString &message)
{
    Save(QStringLiteral("ERROR"), message);
}

void CLog4net::Save(const QString &level, const QString &message)
{
    const QByteArray user = qgetenv("USER");
    // Without USER the name is an empty string, not a null one: the log window lists only names
    // that are not NULL, so a NULL would hide these rows.
    const QString userName = user.isNull() ? QString(QLatin1String("")) : QString::fromUtf8(user);
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString err;
    // A lost row is acceptable; logging must never disturb the caller. Inside
    // the caller's transaction a refused row would abort that transaction, so
    // the insert then gets a savepoint of its own.
    const bool guarded = DataBase.TransactionDepth() > 0 && DataBase.Begin(err);
    const int status =
        DataBase.SendSqlQuery(QStringLiteral("INSERT INTO Log (Date, Thread, Level, Logger, Message, Exception, UserName) "
                                             "VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                              {date, QStringLiteral("1"), level, loggerName, message, QLatin1String(""), userName}, err);
    // Closes only the level opened above, so the caller's transaction keeps its depth whether or
    // not the row was taken.
    if (guarded) {
        if (status == PGRES_COMMAND_OK)
            DataBase.Commit(err); // a refused release undoes the savepoint itself
        else
            DataBase.Rollback();
    }
}

void CLog4net::InfoIfOn(const QString &message)
{
    if (switchedOn())
        Info(message);
}

void CLog4net::DebugIfOn(const QString &message)
{
    if (switchedOn())
        Debug(message);
}

void CLog4net::ErrorIfOn(const QString &message)
{
    if (switchedOn())
        Error(message);
}

void CLog4net::InfoWrittenIfOn(const EditedRow &edited, const QStringList &now, const QList<FieldLine> &lines)
{
    // value() gives an empty text for a field number beyond the list, where at() would assert.
    for (const FieldLine &l : lines)
        if (edited.changed(l.field, now.value(l.field)))
            InfoIfOn(l.line);
}

QString CLog4net::writtenLine(const QString &head, const EditedRow &edited, const QStringList &now,
                              const QList<FieldLine> &parts)
{
    // If only field 1 of three changed, the result is `head` plus the words of field 1; if none
    // changed, it is `head` alone.
    QString line = head;
    for (const FieldLine &p : parts)
        if (edited.changed(p.field, now.value(p.field)))
            line += p.line;
    return line;
}

void CLog4net::bindSwitch(const bool *logSetting)
{
    logSwitch = logSetting;
}

bool CLog4net::switchedOn()
{
    return logSwitch && *logSwitch;
}
