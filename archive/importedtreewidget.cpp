/*
 * Marks each drag with this tree's random token and the dragged row's index, and reads the index
 * back only when the token matches.
 */
#include "archive/importedtreewidget.h"

#include <QMimeData>
#include <QUuid>

CImportedTreeWidget::CImportedTreeWidget(QWidget *parent)
    : QTreeWidget(parent), dragToken(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
}

QMimeData *CImportedTreeWidget::mimeData(const QList<QTreeWidgetItem *> items) const
{
    QMimeData *data = QTreeWidget::mimeData(items);
    // Only the first item is named, by its column 1 text.
    if (data && !items.isEmpty() && items.first())
        data->setData(markFormat(), dragToken + '\n' + items.first()->text(1).toUtf8());
    return data;
}

QString CImportedTreeWidget::markedIndex(const QMimeData *data) const
{
    if (!data || !data->hasFormat(markFormat()))
        return QString();
    const QByteArray mark = data->data(markFormat());
    // A UUID holds no newline, so the first one ends the token: token, newline, "7" gives "7".
    const int cut = mark.indexOf('\n');
    if (cut < 0 || mark.left(cut) != dragToken)
        return QString();
    return QString::fromUtf8(mark.mid(cut + 1));
}
