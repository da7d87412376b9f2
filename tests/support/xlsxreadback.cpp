#include "tests/support/xlsxreadback.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace XlsxReadBack {

QJsonObject load(const QString &path, QString *err)
{
    // openpyxl is Debian's package: the system interpreter has it, one found
    // first on PATH (a virtual environment) may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral(KALIMAR_XLSX_DUMP), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return QJsonObject();
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
    if (!doc.isObject()) {
        if (err)
            *err = pe.errorString();
        return QJsonObject();
    }
    return doc.object();
}

} // namespace XlsxReadBack
