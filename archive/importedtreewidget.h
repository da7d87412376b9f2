#pragma once

#include <QByteArray>
#include <QString>
#include <QTreeWidget>

// The imported tree of the old-archive preview. A drag out of it carries,
// beside the items, a mark of its own: the preview's token and the index of
// the dragged segment. The database tree pairs only drops with that mark, so
// a drop from another widget or another program pairs nothing, and the mark
// names the segment the drag began with, whatever has happened to the
// tree's current item since.
class CImportedTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CImportedTreeWidget(QWidget *parent = nullptr);

    static QString markFormat() { return QStringLiteral("application/x-kalimar-imported-segment"); }

    // A fresh random token per tree: no other source can know it.
    const QByteArray &token() const { return dragToken; }

    // The segment index a drop's mark names, when the mark is this tree's;
    // an empty text otherwise.
    QString markedIndex(const QMimeData *data) const;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> items) const override;

private:
    QByteArray dragToken;
};
