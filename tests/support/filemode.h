#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of path itself (a link is not followed), -1 when it
// is missing: 0600 is a file of its owner alone.
inline int fileMode(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
