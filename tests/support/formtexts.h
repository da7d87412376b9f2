#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>

// What a user reads on the widgets of a form and where each stands, for tests
// that hold a form's layout to its fixed texts and object names.
namespace FormTexts {

// The tab widget whose page w is, or null.
inline QTabWidget *tabWidgetOf(QWidget *w)
{
    QWidget *stack = w ? w->parentWidget() : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

// A label's or button's text, a group box's title, a tab page's tab title.
inline QString textOf(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (QTabWidget *tabs = tabWidgetOf(w))
        return tabs->tabText(tabs->indexOf(w));
    return QString();
}

// The object name of the nearest group box or tab page holding w, else of
// its window.
inline QString placeOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QGroupBox *>(p) || tabWidgetOf(p) || p->isWindow())
            return p->objectName();
    return QString();
}

// "object name: title" of each page, in tab order.
inline QStringList tabsOf(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->widget(i)->objectName() + QStringLiteral(": ") + tabs->tabText(i);
    return out;
}

} // namespace FormTexts
