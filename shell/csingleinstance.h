#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// One running copy per machine. A running instance keeps a one-byte shared
// memory segment attached; a starting process looks for it under a system
// semaphore, so that of two simultaneous starts exactly one creates it. The
// keys are fixed: every copy of the program must agree on them.
class CSingleInstance
{
public:
    CSingleInstance(const QString &semaphoreKey = QStringLiteral("Kalimar4Sem"),
                    const QString &memoryKey = QStringLiteral("Kalimar4SM"));
    CSingleInstance(const CSingleInstance &) = delete;
    CSingleInstance &operator=(const CSingleInstance &) = delete;

    // True when another instance runs. Otherwise this process now holds the
    // segment for as long as the object lives.
    bool anotherInstanceRuns();

private:
    QSystemSemaphore semaphore;
    QString memoryKey;
    QSharedMemory mark;
};
