/*
 * Turns errno values and English error messages into Russian words for the user. text() starts
 * from a number, while russian() has only a message and finds its number by comparing it with the
 * system's words for each row of kWords. What neither table knows is still shown, behind a Russian
 * prefix if it is not Russian itself.
 */
#include "common/systemerror.h"

#include <QRegularExpression>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace SystemError {

namespace {

struct Words
{
    int errnum;
    const char *russian;
};

// The failures a file can meet while it is opened, written or renamed.
const Words kWords[] = {
    {ENOSPC, "Нет места на устройстве"},
    {EDQUOT, "Превышена дисковая квота"},
    {EFBIG, "Файл слишком велик"},
    {EIO, "Ошибка ввода-вывода"},
    {EACCES, "Нет доступа"},
    {EPERM, "Действие не разрешено"},
    {EROFS, "Файловая система только для чтения"},
    {ENOENT, "Нет такого файла или папки"},
    {EISDIR, "Это папка"},
    {ENOTDIR, "Часть пути не является папкой"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {EEXIST, "Файл уже существует"},
    {EMFILE, "Слишком много открытых файлов"},
    {ENFILE, "Слишком много открытых файлов в системе"},
    {ENOMEM, "Недостаточно памяти"},
    {EBUSY, "Устройство или ресурс заняты"},
    {ETXTBSY, "Файл занят"},
    {ELOOP, "Слишком много уровней символических ссылок"},
    {EXDEV, "Ссылка между разными файловыми системами"},
    {EINVAL, "Недопустимый аргумент"},
    {ESTALE, "Устаревший дескриптор файла"},
    {ENXIO, "Нет такого устройства или адреса"},
};

// The system's words for errnum in English, whatever the locale.
QString english(int errnum)
{
    // Made once and kept for the life of the process. Should it fail, the empty string returned
    // matches no message, since russian() has dealt with empty ones before it compares.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c ? QString::fromLocal8Bit(strerror_l(errnum, c)) : QString();
}

// Qt's own words for a few failures of its file classes.
const struct
{
    // A regular expression, not literal text: ".*" stands for the part that varies, such as a file
    // name.
    const char *english;
    const char *russian;
} kQtWords[] = {
    {"Filename refers to a directory", "Это папка"},
    {"Existing file .* is not writable", "Файл недоступен для записи"},
    {"Writing canceled by application", "Запись прервана"},
    {"Unable to create temporary file.*", "Не удалось создать временный файл"},
};

} // namespace

bool isRussian(const QString &message)
{
    // Ё and ё lie outside the range А-я in Unicode, so they are listed separately. One Cyrillic
    // letter anywhere is enough.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return message.contains(cyrillic);
}

QString text(int errnum)
{
    // The table comes before strerror(), so these errors read the same under any locale.
    for (const Words &w : kWords)
        if (w.errnum == errnum)
            return QString::fromUtf8(w.russian);
    const QString system = QString::fromLocal8Bit(std::strerror(errnum));
    return isRussian(system) ? system : QStringLiteral("системная ошибка: %1").arg(system);
}

QString russian(const QString &message)
{
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("системная ошибка");
    // Lets a result of text() pass through unchanged instead of gaining a second prefix.
    if (isRussian(trimmed))
        return trimmed;
    // The message may be in the C locale's words or the current locale's, so both are tried: "No
    // space left on device" finds ENOSPC and gives "Нет места на устройстве".
    for (const Words &w : kWords)
        if (trimmed.compare(english(w.errnum), Qt::CaseInsensitive) == 0
            || trimmed.compare(QString::fromLocal8Bit(std::strerror(w.errnum)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(w.russian);
    // Anchored at both ends, so a longer message that merely contains the phrase is not replaced
    // and keeps its details.
    for (const auto &q : kQtWords)
        if (QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(q.english))).match(trimmed).hasMatch())
            return QString::fromUtf8(q.russian);
    return QStringLiteral("системная ошибка: %1").arg(trimmed);
}

} // namespace SystemError
