#include "shell/workfile.h"

#include "shell/wholefile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkFile {

namespace {

// The bytes of a regular file of at most MaxBytes; false for anything else.
bool readSmallFile(const QString &path, QByteArray &bytes)
{
    // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a FIFO from waiting for a
    // writer (it is then refused as not a regular file).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxBytes;
    if (ok) {
        // One byte more than allowed tells a file that grew meanwhile.
        bytes.resize(int(MaxBytes) + 1);
        qint64 total = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (total > MaxBytes) {
                ok = false;
                break;
            }
        }
        bytes.resize(ok ? int(total) : 0);
    }
    ::close(fd);
    return ok;
}

} // namespace

LoadResult loadXml(const QString &path, QDomDocument &doc)
{
    doc = QDomDocument();
    QByteArray bytes;
    if (!readSmallFile(path, bytes))
        return Unreadable;

    // The tree is built here from the stream: QDomDocument's own parser
    // follows entity declarations and recurses once per nesting level.
    QDomDocument built;
    QDomNode current; // null at the document's own level
    int depth = 0;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return Unreadable;
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxDepth)
                return Unreadable;
            QDomElement e = built.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (current.isNull())
                built.appendChild(e);
            else
                current.appendChild(e);
            current = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            current = current.parentNode();
            if (current.isDocument())
                current = QDomNode();
            break;
        case QXmlStreamReader::Characters:
            // Like QDomDocument's own reading: text of blanks only is layout.
            if (!reader.isWhitespace() && current.isElement())
                current.appendChild(reader.isCDATA() ? QDomNode(built.createCDATASection(reader.text().toString()))
                                                     : QDomNode(built.createTextNode(reader.text().toString())));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return Malformed;
    doc = built;
    return Loaded;
}

bool save(const QString &path, const std::function<bool(QIODevice *)> &write)
{
    // QSaveFile would write to the target of a link; the link itself goes
    // and the new file takes its place.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    return WholeFile::save(path, write);
}

void remove(const QString &path)
{
    QFile::remove(path);
}

} // namespace WorkFile
