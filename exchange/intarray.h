#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Exchange {

// The ids that read as integers, each once and in their order, as the text
// of an int[] parameter (`col = ANY($1::int[])`): one statement then reads
// the rows of a whole list of ids. Any other text names no row.
inline QString intArray(const QStringList &ids)
{
    QStringList out;
    QSet<int> seen;
    for (const QString &id : ids) {
        bool ok = false;
        const int n = id.toInt(&ok);
        if (ok && !seen.contains(n)) {
            seen.insert(n);
            out << QString::number(n);
        }
    }
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace Exchange
