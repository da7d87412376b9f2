/*
 * Turns stored document names into paths in one folder and copies new files into it. fileOf and
 * copyIn both check isBareName before joining a name to the folder, because target joins whatever
 * it is given. copyIn asks neither isTarget nor usedByOther, so a caller that must not overwrite
 * another document's file has to ask them beforehand. Failures come back as texts, and nothing is
 * remembered between calls.
 */
#include "catalogues/documentfolder.h"

#include "catalogues/cataloguetable.h"
#include "common/regularfile.h"
#include "common/systemerror.h"
#include "common/wholefile.h"
#include "database/cdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace DocumentFolder {

QString folder()
{
    // Worked out at each call, so a change of the current directory moves the folder.
    return QDir::currentPath() + QStringLiteral("/nomdoc");
}

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString fileOf(const QString &url, QString *failure)
{
    QString why;
    QString path;
    if (url.isEmpty()) {
        why = QStringLiteral("у документа нет файла");
    } else if (!isBareName(url)) {
        why = url + QStringLiteral(": это не имя файла в папке nomdoc");
    } else {
        // Opened as the desktop's program will open it, a FIFO never waited on.
        QFile file;
        QString reason;
        path = target(url);
        // The open is only a test: `file` closes at the end of this block and the caller gets the
        // path, emptied on failure.
        if (RegularFile::open(path, &file, RegularFile::FollowLinks, &reason) != RegularFile::Read) {
            why = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
            path.clear();
        }
    }
    if (failure)
        *failure = why;
    return path;
}

QString fileNameOf(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; "a/new/" gives an
    // empty name, which isBareName refuses.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString target(const QString &fileName)
{
    return folder() + QLatin1Char('/') + fileName;
}

bool isTarget(const QString &source, const QString &fileName)
{
    const QString to = target(fileName);
    if (source == to)
        return true;
    const QString canonical = QFileInfo(source).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; without the first test two
    // missing files would count as the same.
    return !canonical.isEmpty() && canonical == QFileInfo(to).canonicalFilePath();
}

bool usedByOther(const QString &fileName, const QString &id, QString *error)
{
    pg_result *res = nullptr;
    const int rows = DataBase.Read(
        QStringLiteral("SELECT 1 FROM %1 WHERE url = $1 AND %2::text <> $2 LIMIT 1")
            .arg(Catalogue::normDoc().table, Catalogue::normDoc().key),
        {fileName, id}, res);
    *error = DataBase.ReadError(rows < 0 ? nullptr : res);
    // Released only after ReadError, which still needs the result.
    CDataBase::Clear(res);
    return rows > 0;
}

QString noFileName(const QString &source)
{
    return RegularFile::failure(source, QStringLiteral("в пути нет имени файла"));
}

bool copyIn(const QString &source, const QString &fileName, QString *failure)
{
    QString why;
    const bool copied = [&] {
        if (!isBareName(fileName)) {
            why = noFileName(source);
            return false;
        }
        // The folder is not made here: the target cannot be written without it.
        const QFileInfo at(folder());
        if (!at.isDir()) {
            why = WholeFile::failure(target(fileName), SystemError::text(at.exists() ? ENOTDIR : ENOENT));
            return false;
        }
        // Only a regular file, opened without waiting: a FIFO or a device
        // chosen in the dialog would never answer or never end.
        QFile in;
        QString reason;
        if (RegularFile::open(source, &in, RegularFile::FollowLinks, &reason) != RegularFile::Read) {
            why = RegularFile::failure(source, reason);
            return false;
        }
        // Kept apart from `reason` because save learns only that the writer returned false; a text
        // here means that the source failed, not the target.
        QString readFailure;
        const bool saved = WholeFile::save(
            target(fileName),
            [&in, &readFailure](QIODevice *out) {
                char buffer[64 * 1024];
                // A 150 KiB file passes as 64, 64 and 22 KiB, then a read of 0 ends the loop.
                for (;;) {
                    const qint64 got = in.read(buffer, sizeof buffer);
                    if (got == 0)
                        return true;
                    if (got < 0) {
                        readFailure = SystemError::russian(in.errorString());
                        return false;
                    }
                    // A short write counts as a failure, or a truncated copy would be taken for a
                    // complete one.
                    if (out->write(buffer, got) != got)
                        return false;
                }
            },
            &reason);
        if (!saved)
            why = readFailure.isEmpty() ? WholeFile::failure(target(fileName), reason)
                                        : RegularFile::failure(source, readFailure);
        return saved;
    }();
    if (failure)
        *failure = why;
    return copied;
}

} // namespace DocumentFolder
