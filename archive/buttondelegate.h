#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

// A column of push buttons drawn by the view instead of one button widget
// per row: a list of tens of thousands of rows would otherwise hold as many
// widgets. Every cell of the column shows the same text; the press is drawn
// while the mouse button is down on the cell, and the view's click on the
// cell is the button's click (the window connects its own slot to it).
class CButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CButtonDelegate(const QString &text, QAbstractItemView *view);

    const QString &text() const { return buttonText; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *view;
    QString buttonText;
    QPersistentModelIndex pressed;
};
