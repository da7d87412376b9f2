#include "common/regularfile.h"

#include "common/systemerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// The descriptor of a regular file at path, or -1 with the outcome (and,
// when asked, why). O_NONBLOCK keeps a FIFO without a writer from waiting:
// it is then refused as not a regular file. O_NOFOLLOW refuses a link
// (ELOOP).
int openRegular(const QString &path, Links links, struct stat *st, Outcome *outcome, QString *reason = nullptr)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == NoLinks ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        const int failed = errno;
        *outcome = failed == ELOOP ? Refused : NotOpened;
        if (reason)
            *reason = failed == ELOOP && links == NoLinks ? QStringLiteral("это символическая ссылка")
                                                          : SystemError::text(failed);
        return -1;
    }
    *outcome = Read;
    if (::fstat(fd, st) != 0) {
        *outcome = NotOpened;
        if (reason)
            *reason = SystemError::text(errno);
    } else if (!S_ISREG(st->st_mode)) {
        *outcome = Refused;
        if (reason)
            *reason = S_ISDIR(st->st_mode) ? SystemError::text(EISDIR)
                                           : QStringLiteral("это не обычный файл (канал или устройство)");
    }
    if (*outcome == Read)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

Outcome open(const QString &path, QFile *file, Links links, QString *reason)
{
    struct stat st;
    Outcome outcome = Read;
    const int fd = openRegular(path, links, &st, &outcome, reason);
    if (fd < 0)
        return outcome;
    // Reads of a regular file do not wait; the flag goes all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (reason)
            *reason = SystemError::russian(file->errorString());
        ::close(fd);
        return NotOpened;
    }
    return Read;
}

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось открыть файл %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

Outcome read(const QString &path, qint64 maxBytes, QByteArray *bytes, Links links)
{
    bytes->clear();
    struct stat st;
    Outcome outcome = Read;
    const int fd = openRegular(path, links, &st, &outcome);
    if (fd < 0)
        return outcome;
    if (st.st_size > maxBytes)
        outcome = Refused;
    if (outcome == Read) {
        // One byte more than allowed tells a file that grew meanwhile.
        bytes->resize(int(st.st_size) + 1);
        qint64 total = 0;
        for (;;) {
            if (total == bytes->size()) {
                if (total > maxBytes) {
                    outcome = Refused;
                    break;
                }
                bytes->resize(int(qMin<qint64>(maxBytes + 1, qint64(bytes->size()) * 2)));
            }
            const ssize_t n = ::read(fd, bytes->data() + total, size_t(bytes->size() - total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                outcome = NotOpened;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (total > maxBytes) {
                outcome = Refused;
                break;
            }
        }
        if (outcome == Read)
            bytes->resize(int(total));
    }
    ::close(fd);
    if (outcome != Read)
        bytes->clear();
    return outcome;
}

} // namespace RegularFile
