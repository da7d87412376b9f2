#include "task/archiverow.h"

#include "shell/textutil.h"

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
    const double v = std::trunc(Text::toDouble(text));
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

} // namespace

QString segmentsText(const QList<SegmentValues> &segments)
{
    QString out;
    for (const SegmentValues &s : segments) {
        out += QString::number(s.t_w_id) + QLatin1Char(':');
        for (double v : {s.Vv, s.Ang, s.Lgu, s.bg, s.gamma, s.T})
            out += Text::num(v) + QLatin1Char(';');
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

QString xydText(const QList<XydItem> &items)
{
    QString out;
    for (const XydItem &item : items)
        out += QString::number(item.t_w_id) + QLatin1Char('-') + Text::num(item.xud) + QLatin1Char(';');
    return out;
}

QList<std::optional<double>> xydValues(const QString &text)
{
    QList<std::optional<double>> out;
    for (const QString &piece : text.split(QLatin1Char(';'))) {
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

QString oporyText(int towerId, double ab, double bc, double ca)
{
    return QString::number(towerId) + QLatin1Char(';') + Text::num(ab) + QLatin1Char(';') + Text::num(bc)
           + QLatin1Char(';') + Text::num(ca);
}

ArchivedTower tower(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    ArchivedTower t;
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
    return interfaceText.section(QLatin1Char(';'), 0, 0) != QLatin1String("0");
}

} // namespace ArchiveRow
