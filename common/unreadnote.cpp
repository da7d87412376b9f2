/*
 * Shows or hides the warning for a list and finds the note its place in a layout that already
 * exists. A window gets the note from over and can then pass the outcome of a read to follow: a
 * reason shows the note, an empty one hides it. holder walks the nested layouts to find where the
 * list sits.
 */
#include "common/unreadnote.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace {

// The box layout that holds w as an item of its own, searched from `layout`.
QBoxLayout *holder(QLayout *layout, QWidget *w, int *index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        // An item that is a widget or a spacer has no layout, so this call returns null at once
        // and the search goes on with the next item.
        if (QBoxLayout *inner = holder(item->layout(), w, index))
            return inner;
    }
    return nullptr;
}

} // namespace

UnreadNote::UnreadNote(QWidget *parent) : PlainLabel(parent)
{
    setObjectName(QStringLiteral("unreadNote"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    hide();
}

QString UnreadNote::noteText(const QString &reason)
{
    return QStringLiteral("Список не прочитан из базы данных. ") + reason.trimmed();
}

void UnreadNote::tell(const QString &reason)
{
    setText(noteText(reason));
    show();
}

void UnreadNote::clear()
{
    hide();
    setText(QString());
}

bool UnreadNote::follow(const QString &reason)
{
    if (reason.isEmpty()) {
        clear();
        return false;
    }
    tell(reason);
    return true;
}

UnreadNote *UnreadNote::over(QWidget *above)
{
    QWidget *parent = above->parentWidget();
    // Only direct children count, so a note inside a nested page is not taken for this parent's.
    // above must already have a parent widget.
    if (auto *known = parent->findChild<UnreadNote *>(QString(), Qt::FindDirectChildrenOnly))
        return known;
    auto *note = new UnreadNote(parent);
    int index = 0;
    if (QBoxLayout *box = holder(parent->layout(), above, &index)) {
        // Inserting at the list's own index moves the list one place down: at index 2 the note
        // takes 2 and the list 3.
        box->insertWidget(index, note);
    } else if (auto *grid = qobject_cast<QGridLayout *>(parent->layout())) {
        // A cell of a grid: the note and the list share it, one above the other.
        const int at = grid->indexOf(above);
        if (at >= 0) {
            int row = 0, column = 0, rows = 1, columns = 1;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            // The cell is read before this, as the index no longer stands for the list once its
            // item is gone.
            grid->removeWidget(above);
            auto *cell = new QVBoxLayout;
            cell->setContentsMargins(0, 0, 0, 0);
            cell->addWidget(note);
            cell->addWidget(above);
            grid->addLayout(cell, row, column, rows, columns);
        }
    }
    return note;
}
