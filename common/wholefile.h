#pragma once

#include <QString>

#include <functional>

class QIODevice;

// A file written as a whole: through a temporary file in the same folder
// that takes the path's place only once every byte of it is on the disk.
namespace WholeFile {

// An export or report the user places keeps the user's umask (or the mode
// of the file it replaces), and a link at its path is written through, as
// QSaveFile does. The program's own files in its working folder are the
// user's alone (mode 600), and a link at their path is replaced by the file:
// what it points at is not touched.
enum Kind { UserFile, OwnFile };

// write fills the device and returns false to give up. False, with the
// reason in *error (in Russian; empty when write gave up of itself, with no
// write to the file refused), when the file could not be written
// completely, a full disk included: the path then holds what it held
// before.
bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error = nullptr,
          Kind kind = UserFile);

// The words for a file that could not be written, as every window tells
// it: "Не удалось записать файл <path>: <reason>".
QString failure(const QString &path, const QString &reason);

} // namespace WholeFile
