#include "tests/support/pythonjson.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace PythonJson {

QJsonObject run(const QString &script, const QStringList &args, QString *err)
{
    // The readers use Debian's packages: the system interpreter has them, one
    // found first on PATH (a virtual environment) may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(python, QStringList{script} + args);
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

} // namespace PythonJson
