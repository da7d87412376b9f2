#pragma once

#include <QHash>
#include <QString>

class QLineEdit;
class QWidget;

// The range warning of the fields of one window that the user leaves with
// a value outside its range. A value is warned of once: leaving the field
// again with it, or after a refused press told it (`told`), says nothing
// more; another value is warned of anew. The box ("Внимание", over the
// window) comes once the focus has gone where the user sent it: a modal box
// opened while the focus moves from one field to the next would keep the
// focus from the field clicked and take what the user types there.
class RangeWarnings
{
public:
    explicit RangeWarnings(QWidget *window) : window(window) {}

    // The field was left with its present text; `problem` says why it lies
    // outside its range (empty: it lies inside).
    void left(QLineEdit *field, const QString &problem);
    // Its present text was told otherwise (a press refused on it).
    void told(QLineEdit *field);

private:
    QWidget *window;
    // The text each field was last warned of, while it stays outside.
    QHash<const QLineEdit *, QString> toldTexts;
    // Fields whose warning waits for the focus to settle.
    QHash<const QLineEdit *, QString> waiting;
};
