#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Runs a reader script of tests/support with the system's Python and takes
// its standard output as one JSON object. Empty object (and the reason in
// *err) when the script fails or prints no object.
namespace PythonJson {
QJsonObject run(const QString &script, const QStringList &args, QString *err = nullptr);
}
