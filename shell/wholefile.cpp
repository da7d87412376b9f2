#include "shell/wholefile.h"

#include <QSaveFile>

#include <unistd.h>

namespace WholeFile {

bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // commit() misses a write refused when the buffer is flushed on closing
    // (and ignores the sync): both are checked here, so a full disk never
    // replaces the previous file with a cut-off one.
    const bool given = write(&file);
    if (!given || !file.flush() || file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0) {
        if (error)
            *error = given ? file.errorString() : QString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace WholeFile
