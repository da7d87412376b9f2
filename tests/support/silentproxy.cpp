/*
 * Relays TCP connections from a loopback port to the test cluster and can stall them on demand. A
 * single worker thread accepts clients, opens one upstream socket for each and copies bytes both
 * ways. The test's thread steers it through atomic flags and a mutex-guarded marker, then writes a
 * byte to a pipe where a waiting poll must notice the change at once. While frozen, the worker
 * leaves the paired sockets unread, so pending bytes stay in the kernel's buffers until a thaw.
 */
#include "tests/support/silentproxy.h"

#include "database/cdatabase.h"
#include "tests/support/testdb.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Returns a connected descriptor that the caller must close, or -1. A host starting with "/" is a
// socket folder: "/tmp" with port "5432" gives "/tmp/.s.PGSQL.5432".
int connectUpstream()
{
    const QByteArray host = TestDb::host().toLocal8Bit(), port = TestDb::port().toLocal8Bit();
    if (host.startsWith('/')) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = host + "/.s.PGSQL." + port;
        // Equality is refused too, since the terminating zero needs a byte of sun_path.
        if (path.size() >= int(sizeof address.sun_path))
            return -1;
        qstrcpy(address.sun_path, path.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.isEmpty() ? "localhost" : host.constData(), port.constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address in turn; a failed connect puts fd back to -1, which keeps the
    // loop going.
    for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed peer
// into an error return instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

// Any failure returns before listening is set, so ok() stays false and no thread starts; the
// destructor still closes the pipe.
SilentProxy::SilentProxy()
{
    int wakePipe[2];
    if (::pipe2(wakePipe, O_CLOEXEC) != 0)
        return;
    wakeRead = wakePipe[0];
    wakeWrite = wakePipe[1];
    // The address keeps port 0, so the system picks a free port and getsockname reads it back.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Set before the thread starts, because run() reads it without a lock.
    listening = fd;
    portNumber = ntohs(address.sin_port);
    worker = std::thread([this] { run(); });
}

SilentProxy::~SilentProxy()
{
    if (boundLowered)
        DataBase.setAnswerTimeout(CDataBase::kAnswerSeconds);
    // The flag goes up before the wake, so the worker sees it on its next round; the descriptors
    // are closed only after the join, when nothing polls them.
    stopping = true;
    wake();
    if (worker.joinable())
        worker.join();
    for (int fd : {listening, wakeRead, wakeWrite})
        if (fd >= 0)
            ::close(fd);
}

bool SilentProxy::reopenDataBase(const QString &dbName, QString *err)
{
    DataBase.Close();
    if (DataBase.Open(QStringLiteral("127.0.0.1"), dbName, TestDb::user(), QString(), port(), *err) != 0)
        return false;
    // Lowered only once Open has succeeded; boundLowered tells the destructor to restore the usual
    // bound.
    DataBase.setAnswerTimeout(1);
    boundLowered = true;
    return true;
}

void SilentProxy::freeze()
{
    isFrozen = true;
    wake();
}

void SilentProxy::freezeAfter(const QByteArray &marker)
{
    std::lock_guard<std::mutex> hold(markerLock);
    freezeMarker = marker;
}

void SilentProxy::thaw()
{
    isFrozen = false;
    wake();
}

void SilentProxy::wake()
{
    if (wakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
}

void SilentProxy::run()
{
    struct Pair
    {
        int client, server;
    };
    std::vector<Pair> pairs;
    QDeadlineTimer watch(QDeadlineTimer::Forever);
    bool wasFrozen = false;
    while (!stopping) {
        const bool frozenNow = isFrozen;
        // The watch starts only on the change to frozen, so later rounds of the same freeze wait
        // for the remaining time, not a full period again.
        if (frozenNow && !wasFrozen)
            watch.setRemainingTime(qint64(kWatchSeconds) * 1000);
        wasFrozen = frozenNow;
        std::vector<pollfd> fds = {{wakeRead, POLLIN, 0}};
        if (frozenNow && refusing)
            fds.push_back({listening, POLLIN, 0});
        // Slot 0 is the wake pipe, slot 1 the listener, and pair i takes slots 2+2i (client) and
        // 3+2i (server).
        if (!frozenNow) {
            fds.push_back({listening, POLLIN, 0});
            for (const Pair &p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
        }
        ::poll(fds.data(), nfds_t(fds.size()), frozenNow ? int(std::max<qint64>(watch.remainingTime(), 0)) : -1);
        if (fds[0].revents & POLLIN) {
            char drain[64];
            [[maybe_unused]] const ssize_t n = ::read(wakeRead, drain, sizeof drain);
            // Starts over to read the flags afresh; sockets that were also ready are reported
            // again by the next poll.
            continue;
        }
        // Stands before the frozen branch so that refusal works in both states. Frozen without
        // refusing, only the pipe is polled, hence the size check.
        if (fds.size() > 1 && (fds[1].revents & POLLIN) && refusing) {
            const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                ::close(client);
            continue;
        }
        if (frozenNow) {
            if (watch.hasExpired()) {
                watchThawed = true;
                isFrozen = false;
            }
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectUpstream() : -1;
            if (server >= 0)
                pairs.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        // Pairs added above are polled from the next round on.
        const size_t polled = (fds.size() - 2) / 2;
        // With six slots polled is 2; a pair accepted this round has index 2 and no slot yet.
        std::vector<bool> closed(polled, false);
        for (size_t i = 0; i < polled; ++i) {
            const Pair &p = pairs[i];
            for (int side = 0; side < 2 && !closed[i]; ++side) {
                // Takes hang-ups and errors as well as data: recv then returns 0 or less and the
                // pair is marked closed.
                if (!fds[2 + 2 * i + size_t(side)].revents)
                    continue;
                const int from = side == 0 ? p.client : p.server, to = side == 0 ? p.server : p.client;
                char buffer[65536];
                const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(to, buffer, n)) {
                    closed[i] = true;
                } else if (side == 0) {
                    // Reached after sendAll, so the server already has the request. Clearing the
                    // marker makes it work once, and the break below leaves the answer unread.
                    std::lock_guard<std::mutex> hold(markerLock);
                    if (!freezeMarker.isEmpty()
                        && QByteArray::fromRawData(buffer, int(n)).contains(freezeMarker)) {
                        freezeMarker.clear();
                        isFrozen = true;
                    }
                }
                if (isFrozen)
                    break;
            }
            if (isFrozen)
                break;
        }
        // Goes backwards so that an erase moves only pairs already handled: with 0 and 2 closed,
        // erasing 0 first would shift 2 to index 1.
        for (size_t i = polled; i-- > 0;) {
            if (!closed[i])
                continue;
            ::close(pairs[i].client);
            ::close(pairs[i].server);
            pairs.erase(pairs.begin() + long(i));
        }
    }
    for (const Pair &p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}
