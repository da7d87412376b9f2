#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reading a file whole without trusting what stands at its path: a FIFO
// would block for ever, a device (/dev/zero) never ends, and a huge file
// would take the memory. Only a regular file of at most a given size is read.
namespace RegularFile {

enum Outcome {
    Read,      // bytes hold the whole file
    NotOpened, // missing or not readable
    Refused    // not a regular file, a link where none is followed, or larger than allowed
};

enum Links { FollowLinks, NoLinks };

// The file at path into *bytes (emptied unless Read). Never waits on a FIFO;
// a file that grows past maxBytes while it is read is refused too.
// maxBytes stays below 2 GiB.
Outcome read(const QString &path, qint64 maxBytes, QByteArray *bytes, Links links = FollowLinks);

// The file at path opened in *file for reading as a stream (nothing of it
// read yet), with the same checks: never waits on a FIFO, and only a
// regular file is opened. The caller bounds what it reads. Not Read: why,
// in Russian, in *reason when given (the system's words, "Это папка", "это
// не обычный файл (канал или устройство)", "это символическая ссылка").
Outcome open(const QString &path, QFile *file, Links links = FollowLinks, QString *reason = nullptr);

// The words for a file that could not be opened, as every window tells it:
// "Не удалось открыть файл <path>: <reason>".
QString failure(const QString &path, const QString &reason);

} // namespace RegularFile
