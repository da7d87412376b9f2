/*
 * Hands the workbook's path to the dump script and returns its JSON.
 */
#include "tests/support/xlsxreadback.h"

#include "tests/support/pythonjson.h"

namespace XlsxReadBack {

QJsonObject load(const QString &path, QString *err)
{
    return PythonJson::run(QStringLiteral(KALIMAR_XLSX_DUMP), {path}, err);
}

} // namespace XlsxReadBack
