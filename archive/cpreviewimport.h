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

// The preview of a file of the previous generation: it owns the segments read
// by the old-archive window until the next file replaces them.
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

private:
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
};
