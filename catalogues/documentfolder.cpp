#include "catalogues/documentfolder.h"

#include "catalogues/cataloguetable.h"
#include "common/regularfile.h"
#include "common/wholefile.h"
#include "database/cdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DocumentFolder {

QString folder()
{
    return QDir::currentPath() + QStringLiteral("/nomdoc");
}

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString fileOf(const QString &url)
{
    if (!isBareName(url))
        return QString();
    const QString path = target(url);
    return QFileInfo(path).isFile() ? path : QString();
}

QString fileNameOf(const QString &path)
{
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
    CDataBase::Clear(res);
    return rows > 0;
}

bool copyIn(const QString &source, const QString &fileName)
{
    if (!isBareName(fileName) || !QFileInfo(folder()).isDir())
        return false;
    // Only a regular file, opened without waiting: a FIFO or a device
    // chosen in the dialog would never answer or never end.
    QFile in;
    if (RegularFile::open(source, &in) != RegularFile::Read)
        return false;
    return WholeFile::save(target(fileName), [&in](QIODevice *out) {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 got = in.read(buffer, sizeof buffer);
            if (got == 0)
                return true;
            if (got < 0 || out->write(buffer, got) != got)
                return false;
        }
    });
}

} // namespace DocumentFolder
