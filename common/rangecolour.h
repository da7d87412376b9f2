#pragma once

#include <QString>

class QLineEdit;

// The colour of a field whose number has a permitted range: red while its
// value lies outside, black inside. The window keeps it with every value
// the field takes, typed or put in by the program (a calculator, a restore,
// a default), so a valid value is never shown red nor one outside black.
namespace RangeColour {

// "color: rgb(255, 0, 0);" and "color: rgb(0, 0, 0);", the style sheets of
// the two.
QString outsideStyle();
QString insideStyle();

// Shows on `field` whether its value lies outside its range: red, or the
// field's own colours (black, grey while the field is closed), where a
// check the user's leaving it made set black. While the user is typing in
// it (`typing`), red waits until the field is left, when the range warning
// comes with it; a value back inside clears red at once. A field that shows
// its colour already is left alone: a new style sheet repolishes it.
void show(QLineEdit *field, bool outside, bool typing = false);

} // namespace RangeColour
