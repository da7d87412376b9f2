#pragma once

#include <QString>

// Files that the database names by a path under the working folder (the
// scheme pictures: "/Image/Schemes/cF_F10.png"). The database is shared by
// every engineer of a utility, so its text decides nothing outside the
// folder the program works in.
namespace WorkFolder {

// The working folder's path followed directly by `stored` (the stored path
// brings its own "/"), canonical, when that names an existing file inside
// the working folder; an empty text when it is missing, empty, or leaves the
// folder ("..", or a link that points elsewhere).
QString existingFile(const QString &stored);

} // namespace WorkFolder
