#pragma once

#include <QString>

// The folder "nomdoc" under the working folder, which holds one file per
// normative document, named by the `url` of its NomDoc rows. The rows come
// from the shared database, so a stored name reaches no file outside the
// folder; and a file is replaced only once its new content is complete.
namespace DocumentFolder {

QString folder();

// A name the folder can hold as one of its own files: not empty, not "." or
// "..", without "/" or "\".
bool isBareName(const QString &name);

// The file of a stored `url`: the folder's file of that name when the name
// is bare and such a file exists; an empty text otherwise, and in *failure
// which file it is not and why ("<path>: <reason>", the url itself where it
// is no bare name; "у документа нет файла" for none).
QString fileOf(const QString &url, QString *failure = nullptr);

// A typed path's file name: what follows its last "/" (all of it without one).
QString fileNameOf(const QString &path);

// The folder's file called fileName, as a path.
QString target(const QString &fileName);

// Whether `source` already is the folder's file called fileName: the same
// text, or the same file by its canonical path.
bool isTarget(const QString &source, const QString &fileName);

// Whether a NomDoc row other than `id` names fileName (any row when id is
// empty). A query that fails answers nothing: *error then says why, and
// the caller must not take the name for a free one.
bool usedByOther(const QString &fileName, const QString &id, QString *error);

// Copies `source` into the folder as fileName: first into a temporary file
// of the folder, which replaces the target only once it is complete. false
// when the source cannot be read, the folder is missing (it is not created)
// or the copy cannot be written, a full disk included; the target is then as
// it was, and *failure says which file could not be opened or written and
// why (RegularFile::failure, WholeFile::failure).
bool copyIn(const QString &source, const QString &fileName, QString *failure = nullptr);

// A typed path that names no file the folder could hold ("…/new/"), as
// copyIn's failure says it.
QString noFileName(const QString &source);

} // namespace DocumentFolder
