#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the user manual (doc/manual, KALIMAR_MANUAL_SOURCE) says a window
// shows: a chapter that describes a window quotes each box it shows as
// «title» — «text», a path in the text written as "…". The tests that see a
// window show a box hold the manual's words against it, so the manual
// cannot promise words the program does not show.
namespace ManualWords {

// The manual's form of a box; the path, when the text names one, as "…".
inline QString quote(const QString &title, const QString &text, const QString &path = QString())
{
    QString shown = text;
    if (!path.isEmpty())
        shown.replace(path, QStringLiteral("…"));
    return QStringLiteral("«%1» — «%2»").arg(title, shown);
}

// A chapter's text with every run of blanks and line breaks as one blank.
inline QString chapter(const QString &file)
{
    QFile f(QStringLiteral(KALIMAR_MANUAL_SOURCE "/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString::fromUtf8(f.readAll()).replace(blanks, QStringLiteral(" "));
}

// Empty when every chapter quotes the box; else what is missing where.
inline QString unquoted(const QString &title, const QString &text, const QString &path, const QStringList &chapters)
{
    const QString words = quote(title, text, path);
    QStringList silent;
    for (const QString &file : chapters)
        if (!chapter(file).contains(words))
            silent << file;
    return silent.isEmpty() ? QString()
                            : QStringLiteral("the manual does not say %1 in %2").arg(words, silent.join(QStringLiteral(", ")));
}

} // namespace ManualWords
