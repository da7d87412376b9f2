#pragma once

#include <QString>

#include <optional>

// A number the user typed, read once by one rule for every window: the whole
// text must be a finite number (a decimal comma taken as a point, blanks
// around it ignored, nothing after it), and then lie within what the field's
// quantity can be. A text that is no such number is never taken as 0: the
// window refuses it with the words this gives, naming the field, and writes,
// hands on and computes nothing.
//
// Texts the program wrote itself (stored values, its own files) keep
// Text::toDouble.
namespace TypedNumber {

// What a value of the field's quantity can be, whatever the ranges table
// says: a length, a section or a time is above zero, an ice wall may be zero.
enum class Sign { Any, NotNegative, Positive };

struct Rule
{
    // The field as the window names it: «Протяжённость, км».
    QString name;
    Sign sign = Sign::Any;
    // A count: a whole number an int holds ("2" or "2,0").
    bool whole = false;
    // An empty field is no value and passes (a column that may stay NULL).
    bool emptyAllowed = false;
    // The permitted range of the ranges table, both bounds inside; set only
    // while checking against the ranges is on.
    struct Range
    {
        double min = 0;
        double max = 0;
    };
    std::optional<Range> range;
};

// A rule of that sign, a count when whole, its name left to the field's
// label (TypedField) or set by the caller.
inline Rule rule(Sign sign, bool whole = false)
{
    Rule r;
    r.sign = sign;
    r.whole = whole;
    return r;
}

struct Reading
{
    bool ok = false;
    // An allowed empty field: ok, and no value.
    bool empty = false;
    double value = 0;
    // Why the text was refused, in the user's words; empty when ok.
    QString refusal;
};

Reading read(const QString &text, const Rule &rule);

// «В поле "<name>" должно быть число», the words of every field whose text
// is no number.
QString noNumberText(const QString &name);

} // namespace TypedNumber
