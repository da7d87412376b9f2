#pragma once

#include "engine/calcrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace Ui {
class CpreviewImport;
}

class QTreeWidgetItem;

// The preview of a file of the previous generation: the network of the
// database on the left, the lines read from the file on the right. The user
// drops imported segments on database lines (the pending matches), may
// extend or correct the network through the network tree's add/edit
// windows, and "Импорт" writes the matched segments and their archived
// calculations. It owns the segments read by the old-archive window until
// the next file replaces them.
class CpreviewImport : public QWidget
{
    Q_OBJECT

public:
    explicit CpreviewImport(QWidget *parent = nullptr);
    ~CpreviewImport() override;

    // The hand-off of one file: one element per segment in file order; kind
    // "AC", "DC" or "Tros"; the four lists are filled for "DC" only (line
    // names in directory order, twenty captions per line, the segment count
    // of every block in reading order, the block count of every line).
    // Empties the pending matches and rebuilds both trees.
    void SetData(QVector<TLine> lines, QVector<TULin> ulin, int count, QVector<TPG> pg, const QString &kind,
                 const QStringList &lineNames, const QList<QStringList> &captions,
                 const QList<int> &blockSegmentCounts, const QList<int> &lineBlockCounts);

    const QVector<TLine> &lines() const { return tLine; }
    const QVector<TULin> &ulin() const { return tULin; }
    const QVector<TPG> &pg() const { return tPG; }
    int count() const { return segmentCount; }
    const QString &kind() const { return kindText; }
    const QStringList &lineNames() const { return dcLineNames; }
    const QList<QStringList> &captions() const { return dcCaptions; }
    const QList<int> &blockSegmentCounts() const { return dcBlockSegmentCounts; }
    const QList<int> &lineBlockCounts() const { return dcLineBlockCounts; }

    // The pending matches, one entry per recorded drop in drop order: the
    // database line, the imported segment's index (as text) and its name.
    const QList<int> &matchedLineIds() const { return listLineId; }
    const QStringList &matchedSegmentIds() const { return listSegmentId; }
    const QStringList &matchedNames() const { return listSegmentName; }

    // The imported tree: "Линия <n>" per line number with its segments.
    void buldTreeView();
    // The imported tree of a direct-current file: line, block, segment.
    void buldTreeViewDC();
    // Rebuilds the database tree and empties the pending matches.
    void UpdateTreeView();
    void clearLists();

    // The insert of one archived calculation (statement and its bound
    // values): the two texts, the segment whose feeding-network values it
    // carries (none when the file has no segment), the line, the scheme and
    // the voltage class. The wire type is not used.
    struct Statement
    {
        QString sql;
        QStringList params;
    };
    Statement createSqlQuery(const QString &lSegment, const QString &xyd, int firstSegment, int wireTypeId,
                             int lineId, int schemeId, int vltId) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeView2_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column);
    void on_substationLineTreeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void on_addButton_clicked();
    void on_editButton_clicked();
    void on_addSubButton_clicked();
    void on_deleteButton_clicked();
    void on_clearButton_clicked();
    void on_importButton_clicked();
    void on_closeButton_clicked();

private:
    // A drop on the database tree's viewport; true when it was consumed.
    bool dropOnTree(class QDropEvent *event);
    // The import in one transaction; true once it committed. A refusal is
    // shown and leaves the matches and both trees as they were.
    bool runImport();
    // The statements of the import; false with the server's message when
    // one was refused (everything is then rolled back). withoutScheme counts
    // the lines whose archived calculation names no known scheme.
    bool importInTransaction(QString *error, int *withoutScheme);
    // No matches, every segment of the stored file in the imported tree, the
    // database tree rebuilt.
    void showStoredData();
    // The buttons as built: texts without the blank, so they act on nothing.
    void resetButtons();
    // Whether the segment item may be dragged out of the imported tree.
    bool draggable(const QTreeWidgetItem *item) const;
    QString displayName(int index) const;

    Ui::CpreviewImport *ui;

    QVector<TLine> tLine;
    QVector<TULin> tULin;
    QVector<TPG> tPG;
    int segmentCount = 0;
    QString kindText;
    QStringList dcLineNames;
    QList<QStringList> dcCaptions;
    QList<int> dcBlockSegmentCounts;
    QList<int> dcLineBlockCounts;

    QList<int> listLineId;
    QStringList listSegmentId;
    QStringList listSegmentName;

    // The imported item that may be dragged now (the current one, when it is
    // a segment).
    QTreeWidgetItem *dragItem = nullptr;
    // Set by a recorded drop; the tree's next item change is its copy.
    bool dropFlag = false;
    // Set while the window hands a recorded drop on to the tree itself.
    bool forwardingDrop = false;

    // Working state of an import run.
    int previousLineId = 0;
    QList<int> archiveLines;
};
