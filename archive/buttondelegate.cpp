/*
 * Draws a push button through the widget style in the cells of a column and follows the mouse by
 * filtering the events of the view's viewport. The filter records the pressed cell and requests
 * its repaint; paint compares its own index with that record to draw the button sunken. The filter
 * consumes no event, so the view still handles the mouse itself.
 */
#include "archive/buttondelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The button inside its cell: the cell less a small margin, as a button
// widget placed in the cell looked.
QRect buttonRect(const QRect &cell)
{
    return cell.adjusted(1, 1, -1, -1);
}

} // namespace

CButtonDelegate::CButtonDelegate(const QString &text, QAbstractItemView *view)
    : QStyledItemDelegate(view), view(view), buttonText(text)
{
    // Mouse events of an item view arrive at its viewport, not at the view.
    view->viewport()->installEventFilter(this);
}

void CButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = buttonText;
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    button.state = QStyle::State_Raised;
    if (option.state & QStyle::State_Enabled)
        button.state |= QStyle::State_Enabled;
    if (option.state & QStyle::State_MouseOver)
        button.state |= QStyle::State_MouseOver;
    // Two invalid indexes compare equal, hence the validity check first.
    if (pressed.isValid() && pressed == index) {
        button.state |= QStyle::State_Sunken;
        button.state &= ~QStyle::State_Raised;
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize CButtonDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    // What a push button of this text asks for, as the widgets did.
    QStyleOptionButton button;
    button.text = buttonText;
    button.fontMetrics = option.fontMetrics;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, buttonText);
    // The added 2 by 2 returns the pixel buttonRect takes from each side: a button of 80 by 24
    // asks for a cell of 82 by 26.
    return style->sizeFromContents(QStyle::CT_PushButton, &button, text, widget).expandedTo(QApplication::globalStrut())
        + QSize(2, 2);
}

bool CButtonDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair arrives as a double click instead of a press.
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = view->indexAt(mouse->pos());
            // The viewport is shared by all columns, and by the other delegates filtering it, so
            // each delegate answers only for columns assigned to it.
            if (mouse->button() == Qt::LeftButton && index.isValid() && view->itemDelegateForColumn(index.column()) == this
                && buttonRect(view->visualRect(index)).contains(mouse->pos())) {
                // Kept as a persistent index: it follows its row through a sort and turns invalid
                // on a model reset, after which the release has nothing to restore.
                pressed = index;
                view->viewport()->update(view->visualRect(index));
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (pressed.isValid()) {
                // The rectangle is taken before the index is cleared, as an invalid index has
                // none.
                const QRect cell = view->visualRect(pressed);
                pressed = QPersistentModelIndex();
                view->viewport()->update(cell);
            }
            break;
        default:
            break;
        }
    }
    // The base class would take the viewport for an editor of its own.
    return false;
}
