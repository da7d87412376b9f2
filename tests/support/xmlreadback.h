#pragma once

#include <QJsonObject>
#include <QString>

// Reads an exchange file back with Python's xml.dom.minidom
// (tests/support/xml_rows.py), a parser that shares nothing with the
// program's writer and reader:
//   {"declaration": first line, "root": name, "attributes": n, "others": n,
//    "rows": [{"element": name, "children": [[name, text], ...]}, ...]}
// Empty object (and the reason in *err) when the file does not parse.
namespace XmlReadBack {
QJsonObject load(const QString &path, QString *err = nullptr);
}
