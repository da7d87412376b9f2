#include "common/workfolder.h"

#include <QDir>
#include <QFileInfo>

namespace WorkFolder {

QString existingFile(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    const QString folder = QDir::current().canonicalPath();
    if (folder.isEmpty())
        return QString();
    // The canonical path has every "..", "." and link resolved, so it says
    // where the file really is.
    const QFileInfo info(QDir::currentPath() + stored);
    if (!info.isFile())
        return QString();
    const QString target = info.canonicalFilePath();
    if (!target.startsWith(folder + QLatin1Char('/')))
        return QString();
    return target;
}

} // namespace WorkFolder
