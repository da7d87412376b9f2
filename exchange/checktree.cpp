#include "exchange/checktree.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

namespace CheckTree {

namespace {

constexpr int kCheckColumn = 0;
constexpr int kIdColumn = 1;

bool anyChildTicked(const QTreeWidgetItem *parent)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->checkState(kCheckColumn) == Qt::Checked)
            return true;
    return false;
}

// With notifications on, the item's own rule runs when its state changes.
void setNotified(QTreeWidgetItem *item, Qt::CheckState state)
{
    item->setCheckState(kCheckColumn, state);
}

void setQuiet(QTreeWidget *tree, QTreeWidgetItem *item, Qt::CheckState state)
{
    const QSignalBlocker block(tree);
    item->setCheckState(kCheckColumn, state);
}

} // namespace

QTreeWidgetItem *newItem(const QString &name, const QString &id)
{
    auto *item = new QTreeWidgetItem(QStringList{name, id});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(kCheckColumn, Qt::Unchecked);
    return item;
}

void changed(QTreeWidget *tree, QTreeWidgetItem *item, int column, QWidget *button)
{
    if (item && column == kCheckColumn) {
        const Qt::CheckState state = item->checkState(kCheckColumn);
        QTreeWidgetItem *parent = item->parent();
        QTreeWidgetItem *grandParent = parent ? parent->parent() : nullptr;
        if (!parent) {
            // A station: everything below it.
            for (int i = 0; i < item->childCount(); ++i)
                setNotified(item->child(i), state);
        } else if (!grandParent) {
            // A substation: its lines, then its station.
            for (int i = 0; i < item->childCount(); ++i)
                setNotified(item->child(i), state);
            if (state == Qt::Checked || !anyChildTicked(parent))
                setQuiet(tree, parent, state);
        } else if (state == Qt::Checked) {
            setQuiet(tree, parent, Qt::Checked);
            setQuiet(tree, grandParent, Qt::Checked);
        } else if (!anyChildTicked(parent)) {
            // Unticking the substation runs its own rule, which may untick the station.
            setNotified(parent, Qt::Unchecked);
            if (!anyChildTicked(grandParent))
                setNotified(grandParent, Qt::Unchecked);
        }
    }
    if (button)
        button->setEnabled(anyTicked(tree));
}

bool anyTicked(const QTreeWidget *tree)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if ((*it)->checkState(kCheckColumn) == Qt::Checked)
            return true;
    return false;
}

Ticked ticked(const QTreeWidget *tree)
{
    Ticked t;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree), QTreeWidgetItemIterator::Checked); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        QStringList &list = !item->parent()           ? t.stations
                            : !item->parent()->parent() ? t.substations
                                                        : t.lines;
        list << item->text(kIdColumn);
        if (!item->parent())
            t.stationNames << item->text(0);
    }
    return t;
}

} // namespace CheckTree
