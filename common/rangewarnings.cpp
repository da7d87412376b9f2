#include "common/rangewarnings.h"

#include "common/cui.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

void RangeWarnings::left(QLineEdit *field, const QString &problem)
{
    if (problem.isEmpty()) {
        toldTexts.remove(field);
        waiting.remove(field);
        return;
    }
    const auto it = toldTexts.constFind(field);
    if (it != toldTexts.constEnd() && *it == field->text())
        return;
    toldTexts[field] = field->text();
    waiting[field] = problem;
    // After the focus change this leaving is part of: the field clicked
    // first takes the focus, and gets it back once the box is closed.
    const QPointer<QLineEdit> guard(field);
    QMetaObject::invokeMethod(
        window,
        [this, guard] {
            // A refused press may have told it meanwhile.
            const QString problem = waiting.take(guard.data());
            if (guard && !problem.isEmpty())
                CUi::warning(window, QStringLiteral("Внимание"), problem);
        },
        Qt::QueuedConnection);
}

void RangeWarnings::told(QLineEdit *field)
{
    toldTexts[field] = field->text();
    waiting.remove(field);
}
