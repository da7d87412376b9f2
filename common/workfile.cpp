/*
 * Reads the program's XML files under limits of size and depth, and passes writing and removal on
 * to WholeFile and QFile. loadXml takes the bytes in one bounded read, then turns the token stream
 * into a tree, with current as the open element and depth as its level. The caller's document
 * receives that tree only after the reader has ended without an error.
 */
#include "common/workfile.h"

#include "common/regularfile.h"
#include "common/wholefile.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace WorkFile {

LoadResult loadXml(const QString &path, QDomDocument &doc)
{
    // Every early return below thus leaves the caller an empty document, not its previous content.
    doc = QDomDocument();
    QByteArray bytes;
    if (RegularFile::read(path, MaxBytes, &bytes, RegularFile::NoLinks) != RegularFile::Read)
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
            // The root is level 1, so with a limit of 32 an element at level 33 ends the load.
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
            // The root's parent is the document node; null replaces it, because the start branch
            // tests for null to tell the top level.
            if (current.isDocument())
                current = QDomNode();
            break;
        case QXmlStreamReader::Characters:
            // Like QDomDocument's own reading: text of blanks only is layout.
            if (!reader.isWhitespace() && current.isElement())
                current.appendChild(reader.isCDATA() ? QDomNode(built.createCDATASection(reader.text().toString()))
                                                     : QDomNode(built.createTextNode(reader.text().toString())));
            break;
        // Comments and processing instructions end here and do not enter the tree.
        default:
            break;
        }
    }
    // The loop also ends on an error, so a file cut off halfway gets here with a partial tree,
    // which is dropped.
    if (reader.hasError())
        return Malformed;
    doc = built;
    return Loaded;
}

bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error)
{
    return WholeFile::save(path, write, error, WholeFile::OwnFile);
}

void remove(const QString &path)
{
    QFile::remove(path);
}

} // namespace WorkFile
