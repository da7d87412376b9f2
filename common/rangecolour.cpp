/*
 * Turns a field red or clears it again, with the field's own style sheet as the only record of its
 * state.
 */
#include "common/rangecolour.h"

#include <QLineEdit>

namespace RangeColour {

QString outsideStyle()
{
    return QStringLiteral("color: rgb(255, 0, 0);");
}

QString insideStyle()
{
    return QStringLiteral("color: rgb(0, 0, 0);");
}

void show(QLineEdit *field, bool outside, bool typing)
{
    const QString style = field->styleSheet();
    // An exact match: any other sheet counts as not red.
    const bool red = style == outsideStyle();
    if (outside && !red && !typing)
        field->setStyleSheet(outsideStyle());
    else if (!outside && (red || style == insideStyle()))
        field->setStyleSheet(QString());
}

} // namespace RangeColour
