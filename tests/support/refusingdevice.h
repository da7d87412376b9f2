#pragma once

#include <QIODevice>

// A device that takes no byte: a full disk as a writer sees it.
class RefusingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};
