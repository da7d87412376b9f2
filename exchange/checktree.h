#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The tree of stations, substations and lines with check boxes shared by the
// export and import windows of exchange files: column 0 the name with the
// check box, column 1 the row's id. The window's itemChanged slot hands every
// change to changed(), which writes the items the rules reach itself,
// without a notification for each: one change of a tree of a million items
// costs one walk of it, never one per item.
namespace CheckTree {

// A new item, selectable, user-checkable and unticked; the caller adds it
// (with the tree's notifications blocked while building).
QTreeWidgetItem *newItem(const QString &name, const QString &id);

// Applies the propagation rules to the item whose check state changed and
// enables button exactly while something in the tree is ticked.
void changed(QTreeWidget *tree, QTreeWidgetItem *item, int column, QWidget *button);

bool anyTicked(const QTreeWidget *tree);

// The ids (column 1) of the ticked items of each level, in tree order, and
// the names (column 0) of the ticked stations beside their ids.
struct Ticked
{
    QStringList stations;
    QStringList stationNames;
    QStringList substations;
    QStringList lines;
};
Ticked ticked(const QTreeWidget *tree);

} // namespace CheckTree
