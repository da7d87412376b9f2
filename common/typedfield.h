#pragma once

#include "common/typednumber.h"

class QLineEdit;
class QWidget;

// The typed number of a field, taken by TypedNumber's rule: a refusal is
// told as the warning "Внимание" with its words over `window`, and the field
// gets the focus with its text selected, so the user corrects it at once.
// The caller then writes, hands on and computes nothing.
namespace TypedField {

bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value);
// The same for a field that may stay empty: `*empty` tells that it did.
bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value, bool *empty);

} // namespace TypedField
