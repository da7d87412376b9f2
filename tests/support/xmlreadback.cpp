/*
 * Hands the exchange file's path to the row script and returns its JSON.
 */
#include "tests/support/xmlreadback.h"

#include "tests/support/pythonjson.h"

namespace XmlReadBack {

QJsonObject load(const QString &path, QString *err)
{
    return PythonJson::run(QStringLiteral(KALIMAR_XML_ROWS), {path}, err);
}

} // namespace XmlReadBack
