#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// The exchange file of chosen lines: the ticked stations, substations and
// lines with every network, voltage-class and wire-catalogue row they
// reference and, on request, the lines' archived calculations with the
// towers, transformers and wire types (with their catalogue rows) these
// name. Reads through DataBase; no widgets.
namespace LineExport {

// The ticked tree items' ids as the tree holds them, in tree order.
struct Choice
{
    QStringList stations;
    QStringList substations;
    QStringList lines;
    bool withCalculations = false;
};

// Writes the whole document on an open device. False, with the reason in
// *error, when a query was refused, the connection is gone or a write failed;
// the device then holds an unfinished document.
bool write(QIODevice *device, const Choice &choice, QString *error = nullptr);

// Writes the file at path through a temporary file that takes its place
// only when everything was written: after a failure the path holds what it
// held before (or nothing).
bool writeFile(const QString &path, const Choice &choice, QString *error = nullptr);

} // namespace LineExport
