#pragma once

#include <QString>

#include <functional>

class QDomDocument;
class QIODevice;

// The program's own files in the working folder ("gui.ini", "temporary.xml").
// The folder may hold anything by the time the program reads or writes them:
// a huge or endless file, a FIFO, a link to someone else's file, XML built to
// exhaust memory or the stack. What is not a plain, small file of plain XML
// counts as a file that cannot be read; a write never goes through a link and
// never leaves a half-written file in place of the previous one.
namespace WorkFile {

// Larger files are not read back.
constexpr qint64 MaxBytes = 1024 * 1024;
// Deeper element nesting is not read back; the program's files have three levels.
constexpr int MaxDepth = 32;

enum LoadResult {
    Unreadable, // missing, not a regular file, a link, too large, or XML with a DTD or nested too deep
    Malformed,  // a plain file whose content is not well-formed XML
    Loaded      // doc holds the content
};

// Reads the XML file at path into doc (emptied first), without a DTD and
// with no entity beyond the five of XML itself. Never blocks on a FIFO.
LoadResult loadXml(const QString &path, QDomDocument &doc);

// Writes the file through a temporary file in the same folder that replaces
// it once complete: write fills the device and returns false to give up. A
// failed write or a full disk leaves the previous file as it was; a link at
// path is replaced by the new file, and what it points at is not touched.
// The file is the user's alone (mode 600). False, with the reason in *error
// (empty when write gave up on its own), when it was not written.
bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error = nullptr);

// Removes the file (a link itself, not what it points at); a missing file is fine.
void remove(const QString &path);

} // namespace WorkFile
