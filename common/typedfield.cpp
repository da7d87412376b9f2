#include "common/typedfield.h"

#include "common/cui.h"

#include <QLineEdit>

namespace TypedField {

bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value, bool *empty)
{
    const TypedNumber::Reading r = TypedNumber::read(field->text(), rule);
    if (!r.ok) {
        CUi::warning(window, QStringLiteral("Внимание"), r.refusal);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return false;
    }
    if (value)
        *value = r.value;
    if (empty)
        *empty = r.empty;
    return true;
}

bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value)
{
    return take(window, field, rule, value, nullptr);
}

} // namespace TypedField
