/*
 * Decides whether a typed text is an acceptable number and words the refusal when it is not. read
 * asks in a fixed order: emptiness, whole number, number at all, sign, range. The first check that
 * fails gives the only message.
 */
#include "common/typednumber.h"

#include "common/textutil.h"

#include <cmath>
#include <limits>

namespace TypedNumber {

QString noNumberText(const QString &name)
{
    return QStringLiteral("В поле \"%1\" должно быть число").arg(name);
}

namespace {

Reading refused(const QString &why)
{
    Reading r;
    r.refusal = why;
    return r;
}

} // namespace

Reading read(const QString &text, const Rule &rule)
{
    const QString typed = Text::normalized(text);
    // An allowed empty field leaves before the sign and range checks; its value is 0, so only the
    // empty flag tells it from a typed 0.
    if (typed.isEmpty() && rule.emptyAllowed) {
        Reading r;
        r.ok = true;
        r.empty = true;
        return r;
    }
    bool ok = false;
    const double value = Text::toDouble(typed, &ok);
    // "2,0" is the count 2; one an int cannot hold is no count either.
    if (rule.whole
        && (!ok || value != std::trunc(value) || std::fabs(value) > std::numeric_limits<int>::max()))
        return refused(QStringLiteral("В поле \"%1\" должно быть целое число").arg(rule.name));
    // An unparsable count has already been refused above with the words for whole numbers.
    if (!ok)
        return refused(noNumberText(rule.name));
    const QString kind = rule.whole ? QStringLiteral("целое число") : QStringLiteral("число");
    if (rule.sign == Sign::Positive && !(value > 0))
        return refused(QStringLiteral("В поле \"%1\" должно быть %2 больше 0").arg(rule.name, kind));
    if (rule.sign == Sign::NotNegative && value < 0)
        return refused(QStringLiteral("В поле \"%1\" должно быть %2 не меньше 0").arg(rule.name, kind));
    // Both bounds pass: with a range of 1 to 5, 5 is taken and 5.01 refused.
    if (rule.range && (value < rule.range->min || value > rule.range->max))
        return refused(QStringLiteral("Поле \"%1\": Число не входит в диапазон допустимых значений: от %2 до %3")
                           .arg(rule.name, Text::num(rule.range->min), Text::num(rule.range->max)));
    Reading r;
    r.ok = true;
    r.value = value == 0 ? 0.0 : value; // "-0" is stored as 0
    return r;
}

} // namespace TypedNumber
