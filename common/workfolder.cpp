/*
 * Checks paths against the file system before they are used. existingFile resolves a stored path
 * and returns it only for a file under the current folder; ownFolder creates a private folder or
 * accepts a suitable one already there, and gives the reason when it refuses.
 */
#include "common/workfolder.h"

#include "common/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace WorkFolder {

// stored is appended without a separator, so it has to begin with a slash, as in "/maps/a.xml". An
// empty result stands for every refusal.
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
    // The added slash keeps a sibling out: "/work-old/a" begins with "/work" but not with
    // "/work/".
    if (!target.startsWith(folder + QLatin1Char('/')))
        return QString();
    return target;
}

bool ownFolder(const QString &path, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat describes a link itself; stat would follow it, and the link check below could never
    // match.
    if (::lstat(name.constData(), &st) != 0) {
        // The umask can take bits from mkdir's mode, so chmod sets 0700 exactly.
        if (errno == ENOENT && ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0700) == 0)
            return true;
        *reason = SystemError::text(errno);
        return false;
    }
    // Mode 0750 leaves 050 under the mask 077 and is refused as "750"; 0700 leaves 0 and passes.
    if (S_ISLNK(st.st_mode))
        *reason = QStringLiteral("это ссылка");
    else if (!S_ISDIR(st.st_mode))
        *reason = QStringLiteral("это не папка");
    else if (st.st_uid != ::geteuid())
        *reason = QStringLiteral("папка принадлежит другому пользователю");
    else if ((st.st_mode & 077) != 0)
        *reason = QStringLiteral("папка открыта другим пользователям (права %1)").arg(st.st_mode & 0777, 3, 8,
                                                                                          QLatin1Char('0'));
    else
        return true;
    return false;
}

} // namespace WorkFolder
