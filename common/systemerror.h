#pragma once

#include <QString>

// The reason of a failed file operation as the user reads it: in Russian,
// whatever language the system's own messages are in.
namespace SystemError {

// What errno says ("Нет места на устройстве" for ENOSPC); a code without
// words of its own gives the system's text after "системная ошибка".
QString text(int errnum);

// The same for a message the system or Qt gave for such a failure (a
// QFile's errorString): a text already in Russian stays as it is, a known
// one is put into Russian, any other follows "системная ошибка: ".
QString russian(const QString &message);

// Whether a message is in Russian already (it holds a Cyrillic letter):
// Qt's translation, or the server's own words in a Russian locale.
bool isRussian(const QString &message);

} // namespace SystemError
