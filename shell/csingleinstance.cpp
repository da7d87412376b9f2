#include "shell/csingleinstance.h"

CSingleInstance::CSingleInstance(const QString &semaphoreKey, const QString &memoryKey)
    : semaphore(semaphoreKey, 1, QSystemSemaphore::Open), memoryKey(memoryKey), mark(memoryKey)
{
}

bool CSingleInstance::anotherInstanceRuns()
{
    semaphore.acquire();
    {
        // A segment left by an instance that ended abnormally has no process
        // attached: attaching and detaching again destroys it. A running
        // instance stays attached, so its segment survives this.
        QSharedMemory probe(memoryKey);
        if (probe.attach(QSharedMemory::ReadWrite))
            probe.detach();
    }
    bool running = mark.attach(QSharedMemory::ReadWrite);
    if (!running)
        mark.create(1, QSharedMemory::ReadWrite);
    semaphore.release();
    return running;
}
