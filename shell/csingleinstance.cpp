#include "shell/csingleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder, not a link, of this user, closed to everyone else.
bool privateFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The folder, made with mode 700 when missing, if it then is private.
bool makePrivateFolder(const QString &path)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return privateFolder(path);
}

int openLockFile(const QString &path)
{
    // Never through a link; not inherited by the programs the program
    // starts, which would keep the guard after it ended.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

} // namespace

CSingleInstance::CSingleInstance(const QString &semaphoreKey, const QString &memoryKey, int waitMs)
    : semaphoreKey(semaphoreKey), memoryKey(memoryKey), waitMs(waitMs)
{
}

CSingleInstance::~CSingleInstance()
{
    if (markFd >= 0)
        ::close(markFd);
}

QString CSingleInstance::folder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && privateFolder(runtime))
        return runtime;
    const QString temporary = QDir(QDir::tempPath()).filePath(QStringLiteral("kalimar-%1").arg(::getuid()));
    if (makePrivateFolder(temporary))
        return temporary;
    // Someone else took that name first: the home folder is the user's alone.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        const QString own = QDir(cache).filePath(QStringLiteral("kalimar"));
        if (makePrivateFolder(own))
            return own;
    }
    return QString();
}

bool CSingleInstance::anotherInstanceRuns()
{
    const QString dir = folder();
    // Without a folder of its own the program runs unguarded, as when the
    // mark of a running instance cannot be made.
    if (dir.isEmpty())
        return false;
    const int semaphore = openLockFile(QDir(dir).filePath(semaphoreKey));
    if (semaphore < 0)
        return false;

    // A start that cannot make its check in time takes another's for a
    // running instance rather than wait without end.
    QElapsedTimer waited;
    waited.start();
    while (::flock(semaphore, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= waitMs) {
            ::close(semaphore);
            return true;
        }
        QThread::msleep(20);
    }

    // The lock of an instance that ended, however it ended, went with its
    // process: only a running instance still holds it.
    bool running = false;
    markFd = openLockFile(QDir(dir).filePath(memoryKey));
    if (markFd >= 0 && ::flock(markFd, LOCK_EX | LOCK_NB) != 0) {
        // Any other failure leaves this start unguarded, not refused.
        running = errno == EWOULDBLOCK;
        ::close(markFd);
        markFd = -1;
    }
    ::flock(semaphore, LOCK_UN);
    ::close(semaphore);
    return running;
}
