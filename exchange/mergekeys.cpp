/*
 * Turns the key columns of a table's rows, and the values a lookup would bind, into one shared
 * canonical text, so that a hash lookup can stand in for a statement. One side runs from
 * canonicalSql through the query in load to canonicalStored, the other from canonicalValue through
 * key; both join the parts with their lengths and hash them. The two sides must change together,
 * or equal keys stop meeting. The cache answers lookups while its loaded flag is set, which load
 * or start does; add extends it, and truncate takes back what add put in, newest first.
 */
#include "exchange/mergekeys.h"

#include "database/cdatabase.h"

#include <QCryptographicHash>
#include <QDate>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>

namespace Merge {

namespace {

// Marks of the kind of each part, so that no text of one kind equals
// another's, and a NULL that the comparison never matches ("N") stands
// apart from every value.
const QChar kNever = QLatin1Char('N');
// Unlike kNever this mark is meant to match: canonicalValue gives it for an empty nullable number,
// and canonicalSql spells the same 'Z' for a NULL.
const QChar kNull = QLatin1Char('Z');

QByteArray digest(const QString &key)
{
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
}

// Seventeen significant digits tell any two doubles apart, and different spellings of one number
// meet: "1.50" and "15e-1" both become "F1.5".
QString canonicalDouble(double v)
{
    // -0 equals 0 for the server.
    return QLatin1Char('F') + QString::number(v == 0 ? 0.0 : v, 'g', 17);
}

} // namespace

namespace {

// ASCII digits only; QChar::isDigit would also take the decimal digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits from i on: how many, and whether one of them is not 0.
int digits(const QString &v, int &i, bool *nonZero = nullptr)
{
    const int from = i;
    while (i < v.size() && isDigit(v.at(i))) {
        if (nonZero && v.at(i) != QLatin1Char('0'))
            *nonZero = true;
        // The caller's i moves on past the digits, so the caller goes on parsing from there.
        // nonZero is only ever set, never cleared, which lets plainDecimal gather it over both
        // sides of the point.
        ++i;
    }
    return i - from;
}

// A plain decimal number: sign, digits with an optional point, an
// exponent of at most two digits. Blanks, "inf", hexadecimal and the like
// are left to the server, and so are exponents that could leave the range.
bool plainDecimal(const QString &v, bool *nonZero)
{
    int i = 0;
    if (i < v.size() && (v.at(i) == QLatin1Char('+') || v.at(i) == QLatin1Char('-')))
        ++i;
    int mantissa = digits(v, i, nonZero);
    if (i < v.size() && v.at(i) == QLatin1Char('.')) {
        ++i;
        mantissa += digits(v, i, nonZero);
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass, while a lone "." or a
    // bare sign has none and fails.
    if (mantissa == 0 || mantissa > 300)
        return false;
    if (i < v.size() && (v.at(i) == QLatin1Char('e') || v.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < v.size() && (v.at(i) == QLatin1Char('+') || v.at(i) == QLatin1Char('-')))
            ++i;
        const int exponent = digits(v, i);
        if (exponent < 1 || exponent > 2)
            return false;
    }
    return i == v.size();
}

// Two digits at i as a number, or -1.
int twoDigits(const QString &v, int i)
{
    // Reads two characters without a bounds check: the caller must have made sure that i + 1 lies
    // inside the text, as the Time case does with its size check.
    return isDigit(v.at(i)) && isDigit(v.at(i + 1)) ? (v.at(i).unicode() - '0') * 10 + (v.at(i + 1).unicode() - '0')
                                                    : -1;
}

} // namespace

bool canonicalValue(KeyType type, const QString &value, QString *out)
{
    switch (type) {
    case KeyType::NullableInt:
        if (value.isEmpty()) {
            *out = kNull;
            return true;
        }
        Q_FALLTHROUGH();
    case KeyType::Int: {
        int i = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-')) ? 1 : 0;
        const int n = digits(value, i);
        // At most ten digits cannot overflow the 64-bit parse, so the range check after it is
        // exact: "2147483648" parses but is left to the server, while "+007" becomes "I7".
        if (n < 1 || n > 10 || i != value.size())
            return false;
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < INT_MIN || v > INT_MAX)
            return false;
        *out = QLatin1Char('I') + QString::number(v);
        return true;
    }
    case KeyType::NullableFloat:
        if (value.isEmpty()) {
            *out = kNull;
            return true;
        }
        Q_FALLTHROUGH();
    case KeyType::Float: {
        bool nonZero = false;
        if (!plainDecimal(value, &nonZero))
            return false;
        bool ok = false;
        const double v = value.toDouble(&ok);
        // Non-zero digits that round to zero are out of the server's range.
        if (!ok || !std::isfinite(v) || (v == 0 && nonZero))
            return false;
        *out = canonicalDouble(v);
        return true;
    }
    case KeyType::Text:
    case KeyType::NullableText:
        *out = QLatin1Char('T') + value;
        return true;
    case KeyType::Time: {
        // "YYYY-MM-DD HH:MI:SS" (or a "T" between), at most three digits of
        // a second's fraction: the form the server writes and reads alike.
        const int size = value.size();
        // A size of 20 would be a point with no digits after it and is left to the server. This
        // check also has to precede the fixed positions read below.
        if (size != 19 && (size < 21 || size > 23))
            return false;
        const QChar sep = value.at(10);
        if (value.at(4) != QLatin1Char('-') || value.at(7) != QLatin1Char('-')
            || (sep != QLatin1Char(' ') && sep != QLatin1Char('T')) || value.at(13) != QLatin1Char(':')
            || value.at(16) != QLatin1Char(':') || (size > 19 && value.at(19) != QLatin1Char('.')))
            return false;
        const int century = twoDigits(value, 0), year = twoDigits(value, 2), month = twoDigits(value, 5),
                  day = twoDigits(value, 8), hour = twoDigits(value, 11), minute = twoDigits(value, 14),
                  second = twoDigits(value, 17);
        int i = 20;
        if (size > 19 && digits(value, i) != size - 20)
            return false;
        // A century below 10 leaves years before 1000 to the server. A month or day that is not
        // two digits arrives as -1, which QDate finds invalid. The fraction is then padded to the
        // six digits that to_char's US writes: "2024-02-03T04:05:06.7" becomes "D2024-02-03
        // 04:05:06.700000".
        if (century < 10 || year < 0 || !QDate(century * 100 + year, month, day).isValid() || hour < 0
            || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return false;
        *out = QLatin1Char('D') + value.left(10) + QLatin1Char(' ') + value.mid(11, 8) + QLatin1Char('.')
               + value.mid(20).leftJustified(6, QLatin1Char('0'));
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
        // Joining 'I' to a NULL gives NULL, so coalesce replaces the whole part with the mark and
        // not just the number.
        return QStringLiteral("coalesce('I' || (%1)::int::text, 'N')").arg(col);
    case KeyType::NullableInt:
        return QStringLiteral("coalesce('I' || (%1)::int::text, 'Z')").arg(col);
    // The double's own bits: its text would follow the session's
    // extra_float_digits, and below 1 it drops digits that tell values apart.
    case KeyType::Float:
        return QStringLiteral("coalesce('F' || encode(float8send((%1)::float8), 'hex'), 'N')").arg(col);
    case KeyType::NullableFloat:
        return QStringLiteral("coalesce('F' || encode(float8send((%1)::float8), 'hex'), 'Z')").arg(col);
    case KeyType::Text:
        return QStringLiteral("coalesce('T' || (%1)::text, 'N')").arg(col);
    case KeyType::NullableText:
        // Here the 'T' stands outside the coalesce, so a NULL and an empty text both give "T", the
        // same as canonicalValue gives for an empty value.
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
    // float8send writes the eight bytes with the highest first, hence the big-endian read:
    // "F3ff0000000000000" is 1.0 and becomes "F1". The marks 'N' and 'Z' do not begin with 'F' and
    // have already been returned unchanged.
    const QByteArray bits = QByteArray::fromHex(cell.mid(1).toLatin1());
    if (bits.size() != int(sizeof(double)))
        return QString(kNever);
    const quint64 raw = qFromBigEndian<quint64>(bits.constData());
    double v = 0;
    std::memcpy(&v, &raw, sizeof v);
    // NaN and the infinities match no finite value of a file.
    return std::isfinite(v) ? canonicalDouble(v) : QString(kNever);
}

bool KeyCache::load(const QString &table, const QString &idColumn, const QString &where, const QStringList &params,
                    QString *bound)
{
    if (bound)
        bound->clear();
    ids.clear();
    journal.clear();
    // Cleared before the query, so a failed load leaves find answering Ask rather than Absent.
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
        if (bound && n >= 0)
            *bound = DataBase.boundText(res);
        CDataBase::Clear(res);
        return false;
    }
    ids.reserve(n);
    for (int r = 0; r < n; ++r) {
        QString k;
        for (int c = 0; c < keyColumns.size(); ++c) {
            // Cell 0 is the row's id, so key column c is read from cell c + 1.
            const QString part = canonicalStored(keyColumns.at(c).type, CDataBase::Cell(res, r, c + 1));
            // The length before each part keeps the borders between columns: the texts "a", "bc"
            // give "2:Ta3:Tbc", and "ab", "c" give "3:Tab2:Tc". KeyCache::key must build the same
            // form.
            k += QString::number(part.size()) + QLatin1Char(':') + part;
        }
        // Rows that share a key gather in one list, which find answers with Ask. They are not put
        // in the journal, so truncate never removes a loaded row.
        ids[digest(k)] << CDataBase::Cell(res, r, 0);
    }
    CDataBase::Clear(res);
    isLoaded = true;
    return true;
}

void KeyCache::start()
{
    ids.clear();
    journal.clear();
    // Empty yet loaded: a key that was not added is answered Absent, not Ask.
    isLoaded = true;
}

bool KeyCache::key(const QStringList &values, QByteArray *out) const
{
    // Emptied first, so a failure never leaves an earlier digest in *out.
    out->clear();
    if (values.size() != keyColumns.size())
        return false;
    QString k;
    for (int c = 0; c < keyColumns.size(); ++c) {
        QString part;
        if (!canonicalValue(keyColumns.at(c).type, values.at(c), &part))
            return false;
        k += QString::number(part.size()) + QLatin1Char(':') + part;
    }
    *out = digest(k);
    return true;
}

KeyCache::Answer KeyCache::find(const QStringList &values, QString *id) const
{
    QByteArray k;
    if (!isLoaded || !key(values, &k))
        return Answer::Ask;
    // constFind leaves the hash as it is, so looking up an unknown key adds no empty entry.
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
    QByteArray k;
    // Tells whether a key can be made from the values, not whether a row with them is present.
    return isLoaded && key(values, &k);
}

void KeyCache::add(const QStringList &values, const QString &id)
{
    QByteArray k;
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
        // add appends to the list and to the journal together, so going back from the journal's
        // end, the last id of the list is the one to drop. Loaded ids stand before it and remain.
        list.removeLast();
        if (list.isEmpty())
            ids.remove(journal.last());
        // The journal entry goes last because its key is still needed to remove an emptied list;
        // once that list is removed, the reference to it must not be used.
        journal.removeLast();
    }
}

} // namespace Merge
