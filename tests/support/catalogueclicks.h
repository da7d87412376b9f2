#pragma once

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QtTest>

// A user's mouse and keys on the table of a catalogue window: clicks land
// where a person's would, so only what reaches the table's signals counts.
namespace CatalogueClicks {

// Centre of the cell (row, column).
inline QPoint cellCentre(QTableWidget *t, int row, int column)
{
    return t->visualItemRect(t->item(row, column)).center();
}

// Centre of the check box drawn in column 0 of row, as the item delegate
// places it.
inline QPoint boxCentre(QTableWidget *t, int row)
{
    QStyleOptionViewItem opt;
    opt.initFrom(t->viewport());
    opt.rect = t->visualItemRect(t->item(row, 0));
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    opt.widget = t;
    return t->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, t).center();
}

// A click on the text of row (its column 1).
inline void clickText(QTableWidget *t, int row)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, 1));
}

// A click on the box of row: toggles it, then the table reports the click.
inline void clickBox(QTableWidget *t, int row)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, boxCentre(t, row));
}

// The space key on the box cell of row: toggles the box without a click.
inline void spaceOnBox(QTableWidget *t, int row)
{
    t->setCurrentCell(row, 0);
    QTest::keyClick(t, Qt::Key_Space);
}

inline QList<int> ticked(const QTableWidget *t)
{
    QList<int> rows;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->checkState() != Qt::Unchecked)
            rows << r;
    return rows;
}

// The texts of every row, columns 1 … joined by "|".
inline QStringList rows(const QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Column c of every row.
inline QStringList columnTexts(const QTableWidget *t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

} // namespace CatalogueClicks
