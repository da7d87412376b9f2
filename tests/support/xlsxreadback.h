#pragma once

#include <QJsonObject>
#include <QString>

// Reads a saved workbook back with openpyxl (tests/support/xlsx_dump.py), so a
// test checks the file with a reader that shares nothing with the writer.
//   {"sheets": [...], "active": name,
//    "data": {sheet: {"cells": {"A1": {"type", "value", "style": {...}}},
//                     "merged": ["A1:G1"], "widths": {"A": w}, "heights": {"1": h},
//                     "images": [{"row", "column", "width", "height"}], "links": n}}}
// Empty object (and the reason in *err) when the file does not load.
namespace XlsxReadBack {
QJsonObject load(const QString &path, QString *err = nullptr);
}
