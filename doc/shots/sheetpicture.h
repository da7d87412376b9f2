#pragma once

#include <QImage>
#include <QString>

// A picture of the top of one sheet of a written workbook, drawn as a
// spreadsheet program shows it: column letters and row numbers, the column
// widths and row heights of the file (rows almost hidden stay hidden), merged
// cells, borders, fills, bold texts and the number formats the reports use.
// The workbook is read back with openpyxl (tests/support/xlsx_dump.py), a
// reader independent of the program's writer. A null image when it cannot
// be read.
namespace SheetPicture {

QImage draw(const QString &xlsx, const QString &sheet, int maxRows, int maxColumns, QString *error);

} // namespace SheetPicture
