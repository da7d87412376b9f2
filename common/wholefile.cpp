#include "common/wholefile.h"

#include "common/systemerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// Why a write to file failed. A write cut short (the disk filled in the
// middle of it) leaves Qt without words ("Unknown error"); errno has them
// only until the next call to the system.
QString reasonOf(const QFileDevice &file, int savedErrno)
{
    const QString words = SystemError::russian(file.errorString());
    return savedErrno != 0 && words.startsWith(QStringLiteral("системная ошибка")) ? SystemError::text(savedErrno)
                                                                                   : words;
}

// What write() is handed: every write goes on to the file, and the reason
// of the first one refused is taken the moment it happens.
class Recording : public QIODevice
{
public:
    explicit Recording(QSaveFile &file) : file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    QString reason; // empty while every write went on

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        errno = 0;
        const qint64 written = file.write(data, len);
        if (written == len && file.error() == QFileDevice::NoError)
            return written;
        if (reason.isEmpty())
            reason = reasonOf(file, errno);
        return -1;
    }

private:
    QSaveFile &file;
};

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
            *error = SystemError::russian(file.errorString());
        return false;
    }
    // Closed before a byte is written, whatever mode a file it replaces had.
    if (kind == OwnFile && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        if (error)
            *error = SystemError::text(errno);
        file.cancelWriting();
        file.commit();
        return false;
    }
    // commit() misses a write refused when the buffer is flushed on closing
    // (and ignores the sync): both are checked here, so a full disk never
    // replaces the previous file with a cut-off one.
    Recording device(file);
    const bool given = write(&device);
    errno = 0;
    bool synced = true;
    if (!given || !device.reason.isEmpty() || !file.flush() || file.error() != QFileDevice::NoError
        || !(synced = ::fsync(file.handle()) == 0)) {
        if (error)
            *error = !device.reason.isEmpty() ? device.reason
                     : !given                 ? QString()
                     : synced                 ? reasonOf(file, errno)
                                              : SystemError::text(errno);
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = SystemError::russian(file.errorString());
        return false;
    }
    return true;
}

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось записать файл %1: %2")
        .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? QStringLiteral("ошибка записи") : reason);
}

} // namespace WholeFile
