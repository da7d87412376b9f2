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

// A folder the program writes its user's files into ("output" under the
// working folder): made (mode 700) when nothing stands at path. One that
// stands is taken only when it is a real folder of this user that no one
// else may enter; otherwise false with the reason in *reason ("это ссылка",
// "папка открыта другим пользователям (права 755)", ...), and nothing is
// written through it.
bool ownFolder(const QString &path, QString *reason);

} // namespace WorkFolder
