#pragma once

#include <QFile>
#include <QString>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder at path is read-only to this thread while it lives: mode 555,
// and for root, whom no mode stops, the thread's file access is checked as
// an unprivileged user's ("nobody") meanwhile.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : path(QFile::encodeName(path))
    {
        struct stat st;
        if (::stat(this->path.constData(), &st) == 0)
            mode = st.st_mode & 07777;
        ::chmod(this->path.constData(), 0555);
        if (root) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~ReadOnlyFolder()
    {
        if (root) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        ::chmod(path.constData(), mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    const QByteArray path;
    const bool root = ::geteuid() == 0;
    mode_t mode = 0700;
};
