#include "common/wholefile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// A write cut short (the disk filled in the middle of it) leaves "Unknown
// error" as the file's reason: one more byte into the file, which is thrown
// away anyway, gives the system's own.
QString reasonOf(QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError && file.handle() >= 0 && ::write(file.handle(), "", 1) < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return file.errorString();
}

} // namespace

bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error, Kind kind)
{
    // QSaveFile would write to the target of a link; the link itself goes
    // and the new file takes its place.
    if (kind == OwnFile && QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        if (error)
            *error = QStringLiteral("не удалось заменить ссылку");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Closed before a byte is written, whatever mode a file it replaces had.
    if (kind == OwnFile && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        file.commit();
        return false;
    }
    // commit() misses a write refused when the buffer is flushed on closing
    // (and ignores the sync): both are checked here, so a full disk never
    // replaces the previous file with a cut-off one.
    const bool given = write(&file);
    if (!given || !file.flush() || file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0) {
        if (error)
            *error = given || file.error() != QFileDevice::NoError ? reasonOf(file) : QString();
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
