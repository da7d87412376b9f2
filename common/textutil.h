#pragma once

#include <QString>

// Number texts as the program writes and reads them everywhere: stored,
// shown and exported numbers use a point; users may type a decimal comma.
// And how a text from the database, a file or the user is shown.
namespace Text {

// Shortest form with up to 6 significant digits ('g'), always with a point,
// whatever the locale. A non-finite value gives "0": no NaN or infinity may
// reach a record, a stored text or a workbook.
QString num(double value);
// The shortest text that reads back as the same double (1234567,
// 0.1234567, 0.30000000000000004), point, exponent as num writes it; "0" for
// NaN and infinities. For stored values that must come back as they were.
QString exact(double value);

// Reads a typed or stored number; a decimal comma is taken as a point,
// surrounding blanks are ignored, and unparsable text reads 0.
double toDouble(const QString &text, bool *ok = nullptr);
int toInt(const QString &text, bool *ok = nullptr);

// Whether the database server's floating-point input would read the text as
// NaN or an infinity ("NaN", "-inf", "Infinity", "nan(1)", ...; blanks
// around ignored): such a text must never reach a number column.
bool nonFiniteNumber(const QString &text);

// The typed text with its decimal comma turned into a point, as stored.
QString normalized(const QString &text);

// The text with every character that XML 1.0 cannot carry (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF)
// replaced by U+FFFD, so a file written from it always parses.
QString xmlSafe(const QString &text);

// The text with a zero-width space after every 32 characters of a longer
// word: Qt breaks the lines of a tooltip or a message box only between
// words, and a long name without blanks would run beyond the screen.
QString breakableWords(const QString &plain);

// The text cut to its first `most` characters, "…" after them, when it is
// longer (a character of two code units is never cut in half).
QString shortened(const QString &plain, int most);
// How much of a name a box that lists many names quotes: ten names of 256
// characters, each wrapped over five lines, would push the box and its
// button beyond the screen.
inline constexpr int kListedName = 40;

// A tooltip that shows the plain text as it stands. Qt takes a tooltip for
// rich text as soon as it looks like markup, and would then draw a name
// such as <img src="/dev/zero"> by reading that file: the text goes
// escaped into a paragraph of its own (blanks and line breaks kept, long
// words breakable).
QString toolTip(const QString &plain);

} // namespace Text
