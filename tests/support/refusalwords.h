#pragma once

#include <QString>

// The words a window says when it refuses a typed number, as the user reads
// them (the reader of typed numbers, common/typednumber.h), written out here
// so that the tests hold the program to them.
namespace RefusalWords {

inline QString noNumber(const QString &field)
{
    return QStringLiteral("В поле \"%1\" должно быть число").arg(field);
}
inline QString noWholeNumber(const QString &field)
{
    return QStringLiteral("В поле \"%1\" должно быть целое число").arg(field);
}
inline QString notAboveZero(const QString &field)
{
    return QStringLiteral("В поле \"%1\" должно быть число больше 0").arg(field);
}
inline QString belowZero(const QString &field)
{
    return QStringLiteral("В поле \"%1\" должно быть число не меньше 0").arg(field);
}
inline QString noCount(const QString &field)
{
    return QStringLiteral("В поле \"%1\" должно быть целое число больше 0").arg(field);
}
inline QString outside(const QString &field, const QString &min, const QString &max)
{
    return QStringLiteral("Поле \"%1\": Число не входит в диапазон допустимых значений: от %2 до %3").arg(field, min, max);
}

} // namespace RefusalWords
