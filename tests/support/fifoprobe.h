#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO that nobody writes, named in a text to find out whether the program
// tries to read what the text names (a picture of <img src="FIFO">): a
// reader would wait on it for ever. A thread of its own looks for a reader
// every millisecond; when one has opened it, it notes that and opens and
// closes the writing end, so the reader reads an empty file and goes on
// instead of hanging the test.
class FifoProbe
{
public:
    explicit FifoProbe(const QString &path) : path(path.toLocal8Bit())
    {
        made = ::mkfifo(this->path.constData(), 0600) == 0;
        if (made)
            watcher = std::thread([this] { watch(); });
    }
    ~FifoProbe()
    {
        stop = true;
        if (watcher.joinable())
            watcher.join();
        if (made)
            ::unlink(path.constData());
    }
    FifoProbe(const FifoProbe &) = delete;
    FifoProbe &operator=(const FifoProbe &) = delete;

    bool ok() const { return made; }
    // Whether anything has opened the FIFO for reading since it was made.
    bool opened() const { return readers > 0; }

private:
    void watch()
    {
        while (!stop) {
            // Without a reader this fails at once (ENXIO).
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++readers;
                ::close(fd);
            }
            ::usleep(1000);
        }
    }

    QByteArray path;
    bool made = false;
    std::atomic<bool> stop{false};
    std::atomic<int> readers{0};
    std::thread watcher;
};
