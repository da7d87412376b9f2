/*
 * Turns the values of an archived calculation into the separator-delimited texts of its row and
 * takes such texts apart again. The writers join fields in a fixed order that the readers repeat
 * by index, so both sides of a pair must change together. Readers tell a field that is absent,
 * which stays empty, from one that is present but unreadable. A third group swaps only the ids
 * inside a stored text, cutting and joining strings so that no stored value passes through a
 * double. Nothing is kept between calls.
 */
#include "task/archiverow.h"

#include "common/textutil.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace ArchiveRow {

namespace {

std::optional<double> number(const QStringList &pieces, int k)
{
    if (k < 0 || k >= pieces.size())
        return std::nullopt;
    return Text::toDouble(pieces.at(k));
}

// A stored number cut to a whole one; out of range reads as the nearest end.
int truncated(const QString &text)
{
    // The limits are compared as doubles before the cast, because converting a double outside the
    // range of int is undefined. "12.9" gives 12 and "-3.7" gives -3.
    const double v = std::trunc(Text::toDouble(text));
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

// The item with its id replaced: "id" + sep + the text after the first sep
// up to a second one. An item without sep stays.
QString replacedId(const QString &item, QChar sep, const QString &id)
{
    const int first = item.indexOf(sep);
    if (first < 0)
        return item;
    // With sep "-" and id "1007", "7-0.42-9" has its separators at 1 and 6, so four characters
    // from 2 are kept and the result is "1007-0.42". Without a second separator the length -1
    // takes the whole rest.
    const int second = item.indexOf(sep, first + 1);
    return id + sep + item.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

// Fields of a ";" text with field k replaced, the fourth the last kept.
QString withField(const QString &text, int k, const QString &value)
{
    // Field k must exist, since the list is indexed unchecked. Field 0 always does, as split
    // returns at least one piece; withTransformerId looks for a separator before it asks for field
    // 1.
    QStringList fields = text.split(QLatin1Char(';'));
    fields[k] = value;
    return fields.mid(0, 4).join(QLatin1Char(';'));
}

// X_уд as number writes it, except that a negative exponent ("1e-05")
// is written out in full ("0.00001"): its "-" would end the item's number.
QString xudNumber(double v, NumberText number)
{
    const QString t = number(v);
    const int e = t.indexOf(QLatin1String("e-"));
    if (e < 0)
        return t;
    QString digits = t.left(e);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    digits.remove(QLatin1Char('.'));
    // For "1.5e-05" the digits are "15" and the exponent 5 leaves four zeros after the point,
    // giving "0.000015". One zero fewer than the exponent is right because the mantissa has one
    // digit before its point.
    const int leadingZeros = t.mid(e + 2).toInt() - 1;
    return (negative ? QStringLiteral("-0.") : QStringLiteral("0.")) + QString(leadingZeros, QLatin1Char('0')) + digits;
}

} // namespace

QString segmentsText(const QList<SegmentValues> &segments, NumberText number)
{
    QString out;
    for (const SegmentValues &s : segments) {
        out += QString::number(s.t_w_id) + QLatin1Char(':');
        // This order is the one segments() reads by index. Wire type 7 with 10, 90, 5, 1, 0.9 and
        // -5 becomes "7:10;90;5;1;0.9;-5;|".
        for (double v : {s.Vv, s.Ang, s.Lgu, s.bg, s.gamma, s.T})
            out += number(v) + QLatin1Char(';');
        out += QLatin1Char('|');
    }
    return out;
}

QList<ArchivedSegment> segments(const QString &text)
{
    QList<ArchivedSegment> out;
    const QStringList parts = text.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QStringList items = parts.at(i).split(QLatin1Char(';'));
        const QStringList first = items.first().split(QLatin1Char(':'));
        ArchivedSegment s;
        s.wireType = first.first();
        // The wire type and Vv share the first ";" item, split by ":", so Vv comes from that inner
        // split while the other values start at item 1.
        s.Vv = number(first, 1);
        s.Ang = number(items, 1);
        s.Lgu = number(items, 2);
        s.bg = number(items, 3);
        s.gamma = number(items, 4);
        s.T = number(items, 5);
        out.append(s);
    }
    return out;
}

QString xydText(const QList<XydItem> &items, NumberText number)
{
    QString out;
    for (const XydItem &item : items)
        out += QString::number(item.t_w_id) + QLatin1Char('-') + xudNumber(item.xud, number) + QLatin1Char(';');
    return out;
}

QList<std::optional<double>> xydValues(const QString &text)
{
    QList<std::optional<double>> out;
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        // An empty piece still takes a place in the list, so later values keep the index of their
        // segment: "7-0.4;;9-0.3" gives 0.4, none, 0.3.
        if (piece.isEmpty()) {
            out.append(std::nullopt);
            continue;
        }
        out.append(number(piece.split(QLatin1Char('-')), 1));
    }
    return out;
}

QString schemesText(const QList<int> &checked1, const QList<int> &checked2)
{
    QString out;
    // The two lists run on without a mark between them, so schemeIds() returns one list and cannot
    // tell where the first ended.
    for (const QList<int> *ids : {&checked1, &checked2})
        for (int id : *ids)
            out += QString::number(id) + QLatin1Char(';');
    return out;
}

QList<int> schemeIds(const QString &text)
{
    QList<int> out;
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (int k = 0; k + 1 < pieces.size(); ++k)
        out.append(Text::toInt(pieces.at(k)));
    return out;
}

QString oporyText(int towerId, double ab, double bc, double ca, NumberText number)
{
    return QString::number(towerId) + QLatin1Char(';') + number(ab) + QLatin1Char(';') + number(bc)
           + QLatin1Char(';') + number(ca);
}

ArchivedTower tower(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    ArchivedTower t;
    // An empty text still splits into one empty piece, so it reads as id 0 with no distances.
    t.id = truncated(pieces.first());
    t.ab = number(pieces, 1);
    t.bc = number(pieces, 2);
    t.ca = number(pieces, 3);
    return t;
}

QString paramSysText(int uclass, int transId, const QString &xras, const QString &rras)
{
    QString x = xras;
    QString r = rras;
    x.replace(QLatin1Char(','), QLatin1Char('.'));
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return QString::number(uclass) + QLatin1Char(';') + QString::number(transId) + QLatin1Char(';') + x
           + QLatin1Char(';') + r;
}

ArchivedParamSys paramSys(const QString &text)
{
    ArchivedParamSys p;
    // Without this return the single empty piece of an empty text would set uclass to 0 instead of
    // leaving it unset.
    if (text.isEmpty())
        return p;
    const QStringList pieces = text.split(QLatin1Char(';'));
    p.uclass = truncated(pieces.at(0));
    if (pieces.size() > 1)
        p.transId = truncated(pieces.at(1));
    if (pieces.size() > 2)
        p.xras = pieces.at(2);
    if (pieces.size() > 3)
        p.rras = pieces.at(3);
    return p;
}

QString interfaceText(bool rectifiers)
{
    return rectifiers ? QStringLiteral("1") : QStringLiteral("0");
}

bool rectifiers(const QString &interfaceText, double i_pt)
{
    if (interfaceText.isEmpty())
        return i_pt != 0;
    // Only a first field of exactly "0" means unticked; other non-empty texts count as ticked,
    // whatever the current is.
    return interfaceText.section(QLatin1Char(';'), 0, 0) != QLatin1String("0");
}

SegmentTexts withWireTypes(const QString &l_segment, const QString &xyd, const IdRewrite &newId)
{
    // With 7 becoming 1007, "7:5;0;|8:3;|" and "7-0.4;8-0.3;" come back as "1007:5;0;|8:3;|" and
    // "1007-0.4;8-0.3;". The empty piece after each last separator stays in its list, and joining
    // it restores that separator.
    QStringList items = l_segment.split(QLatin1Char('|'));
    QStringList xydItems = xyd.split(QLatin1Char(';'));
    for (int k = 0; k < items.size(); ++k) {
        const QString &item = items.at(k);
        // Without a ":" indexOf gives -1, and left(-1) returns the whole item.
        const QString id = item.left(item.indexOf(QLatin1Char(':')));
        if (id.isEmpty())
            continue;
        const QString changed = newId(id);
        if (changed.isNull())
            continue;
        items[k] = replacedId(item, QLatin1Char(':'), changed);
        if (k < xydItems.size())
            xydItems[k] = replacedId(xydItems.at(k), QLatin1Char('-'), changed);
    }
    return {items.join(QLatin1Char('|')), xydItems.mid(0, items.size()).join(QLatin1Char(';'))};
}

QString towerId(const QString &opory)
{
    return opory.section(QLatin1Char(';'), 0, 0);
}

QString withTowerId(const QString &opory, const QString &id)
{
    return withField(opory, 0, id);
}

QString transformerId(const QString &paramSys)
{
    const QStringList fields = paramSys.split(QLatin1Char(';'));
    return fields.size() < 2 ? QString() : fields.at(1);
}

QString withTransformerId(const QString &paramSys, const QString &id)
{
    if (paramSys.count(QLatin1Char(';')) < 1)
        return paramSys;
    return withField(paramSys, 1, id);
}

} // namespace ArchiveRow
