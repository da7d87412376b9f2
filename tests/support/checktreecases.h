#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVector>
#include <QWindow>
#include <QtTest>

// The rules of the check tree of the export and import windows as a table of
// clicks on one small network, for both windows to run on their own tree:
//   Сеть 1: ПС 1 (Л 11, Л 12), ПС 2 (Л 21), ПС 3 (no line)
//   Сеть 2: ПС 4 (Л 41)
// Each case starts with nothing ticked; after each click the ticked items,
// the action button, no item partly ticked, one run of the window's
// handler for the click (a run per item the rules reach made a tick of a
// large network cost the square of its items), and the screen showing every
// tick the rules set once the click's own repaint is done.
namespace CheckTreeCases {

struct Click
{
    QString item;
    bool on;
};

struct Case
{
    const char *name;
    QVector<Click> clicks;
    QStringList ticked; // after the last click, in tree order
};

inline QStringList network1()
{
    return {"Сеть 1", "ПС 1", "Л 11", "Л 12", "ПС 2", "Л 21", "ПС 3"};
}

inline const QVector<Case> &cases()
{
    static const QVector<Case> all = {
        {"a line ticks its substation and network", {{"Л 11", true}}, {"Сеть 1", "ПС 1", "Л 11"}},
        {"the last line unticked unticks them", {{"Л 11", true}, {"Л 11", false}}, {}},
        {"one line of two unticked keeps them", {{"Л 11", true}, {"Л 12", true}, {"Л 11", false}}, {"Сеть 1", "ПС 1", "Л 12"}},
        {"another substation's line keeps the network",
         {{"Л 11", true}, {"Л 21", true}, {"Л 11", false}},
         {"Сеть 1", "ПС 2", "Л 21"}},
        {"a network takes all below it", {{"Сеть 1", true}}, network1()},
        {"a network unticked takes all below it", {{"Сеть 1", true}, {"Сеть 1", false}}, {}},
        {"a network unticked leaves the other network",
         {{"Л 11", true}, {"Л 41", true}, {"ПС 3", true}, {"Сеть 1", false}},
         {"Сеть 2", "ПС 4", "Л 41"}},
        {"a substation takes its lines and network", {{"ПС 1", true}}, {"Сеть 1", "ПС 1", "Л 11", "Л 12"}},
        {"a substation without lines", {{"ПС 3", true}}, {"Сеть 1", "ПС 3"}},
        {"the last substation unticked unticks the network", {{"ПС 3", true}, {"ПС 3", false}}, {}},
        {"a substation unticked beside a ticked one",
         {{"ПС 1", true}, {"ПС 2", true}, {"ПС 1", false}},
         {"Сеть 1", "ПС 2", "Л 21"}},
        {"a substation ticked leaves its siblings", {{"Л 21", true}, {"ПС 1", true}}, {"Сеть 1", "ПС 1", "Л 11", "Л 12", "ПС 2", "Л 21"}},
        {"the only line of a ticked network unticked",
         {{"Сеть 1", true}, {"Л 21", false}},
         {"Сеть 1", "ПС 1", "Л 11", "Л 12", "ПС 3"}},
        {"every line unticked keeps the substation without lines",
         {{"Сеть 1", true}, {"Л 11", false}, {"Л 12", false}, {"Л 21", false}},
         {"Сеть 1", "ПС 3"}},
        {"every substation unticked unticks the network",
         {{"Сеть 1", true}, {"ПС 1", false}, {"ПС 2", false}, {"ПС 3", false}},
         {}},
        {"a line ticked again after its network was unticked",
         {{"Сеть 1", true}, {"Сеть 1", false}, {"Л 12", true}},
         {"Сеть 1", "ПС 1", "Л 12"}},
    };
    return all;
}

inline QTreeWidgetItem *find(QTreeWidget *tree, const QString &name)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.size() == 1 ? found.first() : nullptr;
}

// The names of the ticked items in tree order; an item partly ticked is
// named with a "~".
inline QStringList tickedNames(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->checkState(0) != Qt::Unchecked)
            out << ((*it)->checkState(0) == Qt::Checked ? QString() : QStringLiteral("~")) + (*it)->text(0);
    return out;
}

// The tree's viewport as the screen shows it: the window's backing store as
// the paints so far left it (QWidget::grab would paint it anew).
inline QImage onScreen(QTreeWidget *tree)
{
    QWidget *viewport = tree->viewport();
    QWidget *window = viewport->window();
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    return window->windowHandle()
        ->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage();
}

// The items whose rows the screen shows otherwise than a repaint of the
// whole tree does, after the repaints the last change asked for: the rules
// write the items with the model quiet, so no item tells the view it
// changed, and a tick the view is not asked to paint stays unseen.
inline QStringList staleOnScreen(QTreeWidget *tree)
{
    QCoreApplication::processEvents();
    const QImage shown = onScreen(tree);
    tree->viewport()->repaint();
    const QImage painted = onScreen(tree);
    QStringList stale;
    if (shown.isNull() || shown.size() != painted.size())
        return {QStringLiteral("no picture of the tree")};
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect row = tree->visualItemRect(*it) & tree->viewport()->rect();
        if (!row.isEmpty() && shown.copy(row) != painted.copy(row))
            stale << (*it)->text(0);
    }
    return stale;
}

// Every case on the window's tree; reset() empties the ticks between cases
// (as showing the window again does).
template <class Reset>
void run(QTreeWidget *tree, QAbstractButton *button, Reset reset)
{
    for (const Case &c : cases()) {
        reset();
        QVERIFY2(tickedNames(tree).isEmpty(), c.name);
        QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
        // Every branch open, the screen up to date.
        tree->expandAll();
        QVERIFY2(staleOnScreen(tree).isEmpty(), c.name);
        for (const Click &click : c.clicks) {
            QTreeWidgetItem *item = find(tree, click.item);
            QVERIFY2(item, qPrintable(click.item));
            QSignalSpy handler(tree, &QTreeWidget::itemChanged);
            // As the view's click does: the state changes with notifications on.
            item->setCheckState(0, click.on ? Qt::Checked : Qt::Unchecked);
            QVERIFY2(handler.count() == 1, qPrintable(QStringLiteral("%1: %2 runs of the handler for %3")
                                                          .arg(QLatin1String(c.name))
                                                          .arg(handler.count())
                                                          .arg(click.item)));
            const QStringList now = tickedNames(tree);
            QVERIFY2(button->isEnabled() == !now.isEmpty(), c.name);
            const QStringList stale = staleOnScreen(tree);
            QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("%1: after the click on %2 the screen shows old boxes of %3")
                                                     .arg(QLatin1String(c.name), click.item, stale.join(", "))));
        }
        QVERIFY2(tickedNames(tree) == c.ticked,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), tickedNames(tree).join(", "))));
    }
}

} // namespace CheckTreeCases
