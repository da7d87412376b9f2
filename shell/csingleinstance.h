#pragma once

#include <QString>

// One running copy per user. A running instance holds a lock on the file
// "Kalimar4SM"; a starting process looks at it while holding the lock on
// "Kalimar4Sem", so that of two simultaneous starts exactly one takes it.
// Both files live in a folder of the user's own (see folder()), so neither
// another user nor another program's objects can take the guard, and the
// system releases the locks of a process that ends, however it ends.
class CSingleInstance
{
public:
    // waitMs: how long a start waits for another start to finish its check
    // before it gives up as if an instance ran.
    CSingleInstance(const QString &semaphoreKey = QStringLiteral("Kalimar4Sem"),
                    const QString &memoryKey = QStringLiteral("Kalimar4SM"), int waitMs = 5000);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance &) = delete;
    CSingleInstance &operator=(const CSingleInstance &) = delete;

    // True when another instance of this user runs, or when the check could
    // not be made in time. Otherwise this process holds the guard for as long
    // as the object lives (or runs without one when its folder cannot be had).
    bool anotherInstanceRuns();

    // The folder of the two files: XDG_RUNTIME_DIR when it is the user's own,
    // else "kalimar-<uid>" in the temporary folder, else "kalimar" in the
    // user's cache folder; only a real folder of the user that no one else
    // may enter counts. Empty when none can be had.
    static QString folder();

private:
    QString semaphoreKey, memoryKey;
    int waitMs;
    int markFd = -1;
};
