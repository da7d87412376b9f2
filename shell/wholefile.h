#pragma once

#include <QString>

#include <functional>

class QIODevice;

// A file written as a whole: through a temporary file in the same folder
// that takes the path's place only once every byte of it is on the disk.
namespace WholeFile {

// write fills the device and returns false to give up. False, with the
// reason in *error (empty when write gave up), when the file could not be
// written completely, a full disk included: the path then holds what it held
// before. A link at path is written through, as QSaveFile does.
bool save(const QString &path, const std::function<bool(QIODevice *)> &write, QString *error = nullptr);

} // namespace WholeFile
