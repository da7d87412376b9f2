#pragma once

#include "common/textutil.h"
#include "exchange/exchangefile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cmath>

// How the merge's steps bind a file's texts: the rules every step shares.
namespace Merge {
namespace Values {

// A file's text as a bound value: never NULL, so an empty text reaches the
// server as the empty text (and an empty number fails its statement).
inline QString text(const Exchange::Row &r, const char *child)
{
    const QString v = r.value(QLatin1String(child));
    return v.isNull() ? QStringLiteral("") : v;
}

// The value of a column that may hold NULL: a NULL cell travels as the empty
// text, so the empty text is bound as NULL.
inline QString nullable(const QString &v)
{
    return v.isEmpty() ? QString() : v;
}

// A text of the file as a result line quotes it: one longer than any
// column of the tables (a name of 10 000 characters) cut short.
inline QString shown(const QString &v)
{
    constexpr int kMost = 300;
    return v.size() > kMost ? v.left(kMost) + QChar(0x2026) : v;
}

// The numbers of one element checked before any statement: a number that
// is not finite or does not parse never reaches the server (which would
// store "NaN" or "-inf" and refuse "1,5" or "1e400"). A good number is bound
// without the blanks around it; the first bad one is told by why().
class Numbers
{
public:
    // A floating-point column; a nullable one takes the empty text as NULL.
    QString real(const char *child, const QString &v, bool isNullable = false)
    {
        if (isNullable && v.isEmpty())
            return QString();
        bool ok = false;
        const QString t = v.trimmed();
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d) && !Text::nonFiniteNumber(t))
            return t;
        refuse(child, v, "не является конечным числом");
        return v;
    }
    // An integer column (ids, counts).
    QString integer(const char *child, const QString &v, bool isNullable = false)
    {
        if (isNullable && v.isEmpty())
            return QString();
        bool ok = false;
        const QString t = v.trimmed();
        t.toInt(&ok);
        if (ok)
            return t;
        refuse(child, v, "не является целым числом");
        return v;
    }
    bool ok() const { return problem.isEmpty(); }
    const QString &why() const { return problem; }

private:
    void refuse(const char *child, const QString &v, const char *what)
    {
        if (problem.isEmpty())
            problem = QStringLiteral("поле %1 «%2» %3").arg(QLatin1String(child), shown(v), QString::fromUtf8(what));
    }
    QString problem;
};

// The first text of child `column` of each element of a kind, by the
// element's id (its first child): what a result line names a row by.
inline QHash<QString, QString> namesById(const Exchange::Document &doc, const Exchange::RowKind &kind,
                                         const char *column = "name")
{
    QHash<QString, QString> out;
    for (const Exchange::Row &r : doc.rows(kind))
        if (!r.isEmpty() && !out.contains(r.values().first()))
            out.insert(r.values().first(), text(r, column));
    return out;
}

} // namespace Values
} // namespace Merge
