#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Paths in dir that name no regular file, as a user might pick them in a
// file dialog, by a name of the window's extension: a FIFO without a
// writer (a blocking open would wait for ever), an endless device, a folder,
// a link to a FIFO and a link that points at itself (refused as what it is,
// not taken for a file that could not be opened). Each with what it is; an
// empty list when one could not be made.
inline QList<QPair<QString, QString>> noFiles(const QString &dir, const QString &extension)
{
    const QString fifo = dir + QStringLiteral("/fifo.") + extension;
    const QString folder = dir + QStringLiteral("/folder.") + extension;
    const QString link = dir + QStringLiteral("/link.") + extension;
    const QString loop = dir + QStringLiteral("/loop.") + extension;
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0 || !QDir().mkpath(folder)
        || ::symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(link).constData()) != 0
        || ::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()) != 0)
        return {};
    return {{QStringLiteral("FIFO"), fifo},
            {QStringLiteral("endless device"), QStringLiteral("/dev/zero")},
            {QStringLiteral("folder"), folder},
            {QStringLiteral("link to a FIFO"), link},
            {QStringLiteral("link loop"), loop}};
}
