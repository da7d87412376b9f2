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
inline QString orEmpty(const QString &v)
{
    return v.isNull() ? QStringLiteral("") : v;
}

inline QString text(const Exchange::Row &r, const char *child)
{
    return orEmpty(r.value(QLatin1String(child)));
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
    return Text::shortened(v, 300);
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
// element's id (its first child): what a result line names a row by. Only
// the place of each id's element is kept; its text is read when asked for.
class NamesById
{
public:
    NamesById(const Exchange::Document &doc, const Exchange::RowKind &kind, const char *column = "name")
        : rows(doc, kind), field(rows.field(QLatin1String(column)))
    {
        const int id = rows.field(kind.children.first());
        for (int i = 0; i < rows.count(); ++i) {
            if (rows.isEmpty(i))
                continue;
            const QString v = orEmpty(rows.value(i, id));
            if (!first.contains(v))
                first.insert(v, i);
        }
    }
    // The text of the first element of that id; empty for none.
    QString value(const QString &id) const
    {
        const auto it = first.constFind(id);
        return it == first.constEnd() ? QString() : orEmpty(rows.value(*it, field));
    }

private:
    Exchange::Rows rows;
    int field;
    QHash<QString, int> first;
};

} // namespace Values
} // namespace Merge
