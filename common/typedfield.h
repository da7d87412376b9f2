#pragma once

#include "common/typednumber.h"

class QLabel;
class QLineEdit;
class QWidget;

// The typed number of a field, taken by TypedNumber's rule: a refusal is
// told as the warning "Внимание" with its words over `window`, and the field
// gets the focus with its text selected, so the user corrects it at once.
// The caller then writes, hands on and computes nothing. A rule without a
// name is named as the field's label names it (labelOf).
namespace TypedField {

// For a field that may stay empty, `*empty` (when given) tells that it did.
bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value, bool *empty = nullptr);
// The same for a value a field shows without holding it as typed text (a
// chooser's entry): `text` is read, the field takes the focus.
bool take(QWidget *window, QWidget *field, const QString &text, const TypedNumber::Rule &rule, double *value);

// The name the label of a field gives it: the text of the label whose buddy
// it is, on one line and without its colon («Протяжённость, км» of
// "Протяжённость, км:"); the object name when no label names it.
QString labelOf(const QWidget *field);
// The words of a label so: on one line, without its colon.
QString labelWords(const QLabel *label);

} // namespace TypedField
