/*
 * Joins the reading of a typed number to the window that shows the field. Both forms of take end
 * in told, which completes the rule's name, has TypedNumber read the text, and then either reports
 * the refusal and returns the user to the field or fills the outputs.
 */
#include "common/typedfield.h"

#include "common/cui.h"

#include <QLabel>
#include <QLineEdit>

namespace TypedField {

namespace {

bool told(QWidget *window, QWidget *field, const QString &text, TypedNumber::Rule rule, double *value, bool *empty)
{
    // rule is a copy, so the name filled in here does not reach the caller's rule.
    if (rule.name.isEmpty())
        rule.name = labelOf(field);
    const TypedNumber::Reading r = TypedNumber::read(text, rule);
    // A refusal leaves *value and *empty as the caller set them.
    if (!r.ok) {
        CUi::warning(window, QStringLiteral("Внимание"), r.refusal);
        field->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        return false;
    }
    if (value)
        *value = r.value;
    if (empty)
        *empty = r.empty;
    return true;
}

} // namespace

bool take(QWidget *window, QLineEdit *field, const TypedNumber::Rule &rule, double *value, bool *empty)
{
    return told(window, field, field->text(), rule, value, empty);
}

bool take(QWidget *window, QWidget *field, const QString &text, const TypedNumber::Rule &rule, double *value)
{
    return told(window, field, text, rule, value, nullptr);
}

QString labelOf(const QWidget *field)
{
    if (const QWidget *top = field->window())
        for (const QLabel *label : top->findChildren<QLabel *>())
            if (label->buddy() == field)
                return labelWords(label);
    return field->objectName();
}

QString labelWords(const QLabel *label)
{
    QString words = label->text().simplified();
    if (words.endsWith(QLatin1Char(':')))
        words.chop(1);
    // A label such as "Name :" still ends in a blank once its colon is gone.
    return words.trimmed();
}

} // namespace TypedField
