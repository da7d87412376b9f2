#pragma once

#include <QString>
#include <QStringList>

// The previous generation's SQL Server stood in for by SQLite over unixODBC:
// the SQLite ODBC driver registered under the name the export's connection
// string asks for, and source databases built through Qt's ODBC driver, so
// the export runs its own code path against them.
namespace OdbcStandIn {

// Registers the driver for this process: an odbcinst.ini in a temporary
// folder named by ODBCSYSINI. unixODBC reads it once, at the first ODBC call
// of the process, so call this before any. False with the reason when the
// file could not be written.
bool registerDriver(QString *error = nullptr);

// The statements of tests/fixtures/k3source.sql, one per entry.
QStringList fixture();

// Creates the SQLite file at path through Qt's ODBC driver (a connection of
// its own, removed again) and runs statements on it, one per exec. Empty
// when all ran; otherwise the refused statement and the driver's text.
QString run(const QString &path, const QStringList &statements);

} // namespace OdbcStandIn
