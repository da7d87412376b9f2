/*
 * Turns numbers into text and back independently of the locale, and prepares arbitrary text for
 * XML, message boxes and tooltips. Decimal reading runs through normalized first, so a typed comma
 * and a stored point reach one parser; a failed parse yields 0 with the flag false. toolTip is
 * built on breakableWords.
 */
#include "common/textutil.h"

#include <QLocale>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Text {

QString num(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // QString::number always formats in the C locale.
    return QString::number(value, 'g', 6);
}

QString exact(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString normalized(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

bool nonFiniteNumber(const QString &text)
{
    // Any other text starting so is refused by the server.
    static const QRegularExpression re(QStringLiteral("^[+-]?(nan|inf)"), QRegularExpression::CaseInsensitiveOption);
    return re.match(text.trimmed()).hasMatch();
}

QString xmlSafe(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            c = QChar(0xFFFD);
    }
    return out;
}

double toDouble(const QString &text, bool *ok)
{
    bool good = false;
    double v = normalized(text).toDouble(&good);
    if (!good || !std::isfinite(v)) {
        v = 0;
        good = false;
    }
    if (ok)
        *ok = good;
    return v;
}

// Takes no decimal form: "2,0" and "2.0" both fail and give 0.
int toInt(const QString &text, bool *ok)
{
    bool good = false;
    int v = text.trimmed().toInt(&good);
    if (!good)
        v = 0;
    if (ok)
        *ok = good;
    return v;
}

QString breakableWords(const QString &plain)
{
    constexpr int kWordPart = 32;
    QString out;
    out.reserve(plain.size() + plain.size() / kWordPart);
    int run = 0;
    for (const QChar c : plain) {
        if (c.isSpace()) {
            run = 0;
        } else if (run >= kWordPart && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            // This character already counts as the first of the next stretch, so 70 letters get
            // breaks after the 32nd and the 64th.
            run = 1;
        } else {
            ++run;
        }
        out += c;
    }
    return out;
}

QString shortened(const QString &plain, int most)
{
    if (plain.size() <= most)
        return plain;
    int cut = std::max(most, 0);
    // With most = 5 and a pair at positions 4 and 5, the cut moves to 4 and drops the whole pair.
    if (cut > 0 && plain.at(cut).isLowSurrogate())
        --cut;
    return plain.left(cut) + QChar(0x2026);
}

QString toolTip(const QString &plain)
{
    if (plain.isEmpty())
        return plain;
    // The breaks go in before the escaping, so none lands inside the entity of an escaped
    // character.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + breakableWords(plain).toHtmlEscaped()
           + QStringLiteral("</p>");
}

} // namespace Text
