#include "exchange/mergekeys.h"

#include "database/cdatabase.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace Merge {

namespace {

// Marks of the kind of each part, so that no text of one kind equals
// another's, and a NULL that the comparison never matches ("N") stands
// apart from every value.
const QChar kNever = QLatin1Char('N');
const QChar kNull = QLatin1Char('Z');

QString canonicalDouble(double v)
{
    // -0 equals 0 for the server.
    return QLatin1Char('F') + QString::number(v == 0 ? 0.0 : v, 'g', 17);
}

} // namespace

bool canonicalValue(KeyType type, const QString &value, QString *out)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    // Plain decimal forms only: blanks, "inf", hexadecimal and the like are
    // left to the server, and so are exponents that could leave the range.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]{1,300}(\\.[0-9]{0,300})?|\\.[0-9]{1,300})([eE][+-]?[0-9]{1,2})?$"));
    static const QRegularExpression time(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})[ T]([0-9]{2}):([0-9]{2}):([0-9]{2})(\\.([0-9]{1,3}))?$"));
    switch (type) {
    case KeyType::NullableInt:
        if (value.isEmpty()) {
            *out = kNull;
            return true;
        }
        Q_FALLTHROUGH();
    case KeyType::Int: {
        if (!integer.match(value).hasMatch())
            return false;
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX)
            return false;
        *out = QLatin1Char('I') + QString::number(n);
        return true;
    }
    case KeyType::NullableFloat:
        if (value.isEmpty()) {
            *out = kNull;
            return true;
        }
        Q_FALLTHROUGH();
    case KeyType::Float: {
        if (!decimal.match(value).hasMatch())
            return false;
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that rounds to zero from non-zero digits is out of the
        // server's range.
        const QString mantissa = value.section(QLatin1Char('e'), 0, 0, QString::SectionCaseInsensitiveSeps);
        if (!ok || !std::isfinite(v) || (v == 0 && mantissa.contains(QRegularExpression(QStringLiteral("[1-9]")))))
            return false;
        *out = canonicalDouble(v);
        return true;
    }
    case KeyType::Text:
    case KeyType::NullableText:
        *out = QLatin1Char('T') + value;
        return true;
    case KeyType::Time: {
        const QRegularExpressionMatch m = time.match(value);
        if (!m.hasMatch())
            return false;
        const int year = m.captured(1).toInt();
        const QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
        if (year < 1000 || !date.isValid() || m.captured(4).toInt() > 23 || m.captured(5).toInt() > 59
            || m.captured(6).toInt() > 59)
            return false;
        *out = QStringLiteral("D%1-%2-%3 %4:%5:%6.%7")
                   .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6),
                        m.captured(8).leftJustified(6, QLatin1Char('0')));
        return true;
    }
    }
    return false;
}

QString canonicalSql(const KeyColumn &c)
{
    const QString &col = c.column;
    switch (c.type) {
    case KeyType::Int:
        return QStringLiteral("coalesce('I' || (%1)::int::text, 'N')").arg(col);
    case KeyType::NullableInt:
        return QStringLiteral("coalesce('I' || (%1)::int::text, 'Z')").arg(col);
    case KeyType::Float:
        return QStringLiteral("coalesce('F' || (%1)::float8::text, 'N')").arg(col);
    case KeyType::NullableFloat:
        return QStringLiteral("coalesce('F' || (%1)::float8::text, 'Z')").arg(col);
    case KeyType::Text:
        return QStringLiteral("coalesce('T' || (%1)::text, 'N')").arg(col);
    case KeyType::NullableText:
        return QStringLiteral("'T' || coalesce((%1)::text, '')").arg(col);
    case KeyType::Time:
        return QStringLiteral("coalesce('D' || to_char(%1, 'YYYY-MM-DD HH24:MI:SS.US'), 'N')").arg(col);
    }
    return QString();
}

QString canonicalStored(KeyType type, const QString &cell)
{
    if ((type != KeyType::Float && type != KeyType::NullableFloat) || !cell.startsWith(QLatin1Char('F')))
        return cell;
    bool ok = false;
    const double v = cell.mid(1).toDouble(&ok);
    // NaN and the infinities match no finite value of a file.
    return ok && std::isfinite(v) ? canonicalDouble(v) : QString(kNever);
}

bool KeyCache::load(const QString &table, const QString &idColumn, const QString &where, const QStringList &params)
{
    ids.clear();
    journal.clear();
    isLoaded = false;
    QStringList select = {QStringLiteral("(%1)::text").arg(idColumn)};
    for (const KeyColumn &c : qAsConst(keyColumns))
        select << canonicalSql(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, params, res);
    if (n < 0 || !res || PQresultStatus(res) != PGRES_TUPLES_OK) {
        CDataBase::Clear(res);
        return false;
    }
    ids.reserve(n);
    for (int r = 0; r < n; ++r) {
        QString k;
        for (int c = 0; c < keyColumns.size(); ++c) {
            const QString part = canonicalStored(keyColumns.at(c).type, CDataBase::Cell(res, r, c + 1));
            k += QString::number(part.size()) + QLatin1Char(':') + part;
        }
        ids[k] << CDataBase::Cell(res, r, 0);
    }
    CDataBase::Clear(res);
    isLoaded = true;
    return true;
}

void KeyCache::start()
{
    ids.clear();
    journal.clear();
    isLoaded = true;
}

bool KeyCache::key(const QStringList &values, QString *out) const
{
    out->clear();
    if (values.size() != keyColumns.size())
        return false;
    for (int c = 0; c < keyColumns.size(); ++c) {
        QString part;
        if (!canonicalValue(keyColumns.at(c).type, values.at(c), &part))
            return false;
        *out += QString::number(part.size()) + QLatin1Char(':') + part;
    }
    return true;
}

KeyCache::Answer KeyCache::find(const QStringList &values, QString *id) const
{
    QString k;
    if (!isLoaded || !key(values, &k))
        return Answer::Ask;
    const auto it = ids.constFind(k);
    if (it == ids.constEnd() || it->isEmpty())
        return Answer::Absent;
    if (it->size() > 1)
        return Answer::Ask;
    if (id)
        *id = it->first();
    return Answer::Found;
}

bool KeyCache::holds(const QStringList &values) const
{
    QString k;
    return isLoaded && key(values, &k);
}

void KeyCache::add(const QStringList &values, const QString &id)
{
    QString k;
    if (!isLoaded)
        return;
    if (!key(values, &k)) {
        // A row the cache cannot place: from now on the server decides.
        isLoaded = false;
        return;
    }
    ids[k] << id;
    journal << k;
}

void KeyCache::truncate(int n)
{
    while (journal.size() > n) {
        QStringList &list = ids[journal.last()];
        list.removeLast();
        if (list.isEmpty())
            ids.remove(journal.last());
        journal.removeLast();
    }
}

} // namespace Merge
