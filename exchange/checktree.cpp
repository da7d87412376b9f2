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

void set(QTreeWidgetItem *item, Qt::CheckState state)
{
    item->setCheckState(kCheckColumn, state);
}

// The item's substations and lines, or lines.
void setBelow(QTreeWidgetItem *item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        set(child, state);
        for (int j = 0; j < child->childCount(); ++j)
            set(child->child(j), state);
    }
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
        {
            // Each item the rules reach is written once, with the model
            // quiet: a notification per item would run this handler again
            // for it and have the view look the item up among its rows, so
            // a tick of a network of a million items would never end. The
            // view is repainted once instead.
            const QSignalBlocker quiet(tree->model());
            if (!parent) {
                // A station: everything below it.
                setBelow(item, state);
            } else if (!grandParent) {
                // A substation: its lines, then its station.
                setBelow(item, state);
                if (state == Qt::Checked || !anyChildTicked(parent))
                    set(parent, state);
            } else if (state == Qt::Checked) {
                set(parent, Qt::Checked);
                set(grandParent, Qt::Checked);
            } else if (!anyChildTicked(parent)) {
                // The substation's own rule: its lines are all unticked
                // already, and its station goes when no substation is left.
                set(parent, Qt::Unchecked);
                if (!anyChildTicked(grandParent))
                    set(grandParent, Qt::Unchecked);
            }
        }
        tree->viewport()->update();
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
