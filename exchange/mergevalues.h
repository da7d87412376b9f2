#pragma once

#include "common/textutil.h"
#include "exchange/exchangefile.h"

#include <QHash>
#include <QString>
#include <QStringList>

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

// The server reads "NaN", "-nan", "Infinity" and the like as floating-point
// numbers; no such value may reach a row, so they are bound as a text it
// refuses.
inline QString finite(const QString &v)
{
    return Text::nonFiniteNumber(v) ? QStringLiteral("not a finite number") : v;
}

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
