#pragma once

#include <QString>

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

// A server host that stops answering, for one test: a TCP port on 127.0.0.1
// that passes everything on to the test cluster until it is frozen. Frozen,
// it neither reads nor writes nor accepts (a host that hangs, a network that
// drops packets); thawed, it goes on where it stopped. Only the test's own
// connections go through it: the cluster itself is never stopped.
class SilentProxy
{
public:
    // To the cluster of TestDb (its socket folder, or host, and port).
    SilentProxy();
    ~SilentProxy();
    SilentProxy(const SilentProxy &) = delete;
    SilentProxy &operator=(const SilentProxy &) = delete;

    bool ok() const { return listening >= 0; }
    QString port() const { return QString::number(portNumber); }
    // Reopens DataBase on the test cluster's database dbName through the
    // proxy, with an answer bound of one second for as long as the proxy
    // lives; false with libpq's message in *err.
    bool reopenDataBase(const QString &dbName, QString *err);

    void freeze();
    // Freezes as soon as the program has sent a request holding marker
    // (after passing it on): the server does the statement, its answer
    // never comes. A write whose outcome the program cannot know.
    void freezeAfter(const QByteArray &marker);
    void thaw();
    // While set, a new connection is taken and closed at once, frozen or
    // not (a server that refuses a reconnect).
    void refuseConnections(bool refuse) { refusing = refuse; wake(); }
    bool frozen() const { return isFrozen; }
    // A frozen proxy thaws itself after this long, so that a wait without
    // end fails its test instead of holding it; thawedByWatch() then says so.
    static constexpr int kWatchSeconds = 60;
    bool thawedByWatch() const { return watchThawed; }

private:
    void run();
    void wake();

    int listening = -1;
    int wakeRead = -1, wakeWrite = -1;
    quint16 portNumber = 0;
    bool boundLowered = false;
    std::atomic<bool> isFrozen{false}, stopping{false}, watchThawed{false}, refusing{false};
    std::mutex markerLock;
    QByteArray freezeMarker;
    std::thread worker;
};
