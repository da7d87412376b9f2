#include "archive/cpreviewimport.h"
#include "ui_cpreviewimport.h"

#include <utility>

CpreviewImport::CpreviewImport(QWidget *parent) : QWidget(parent), ui(new Ui::CpreviewImport)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CpreviewImport::~CpreviewImport()
{
    delete ui;
}

void CpreviewImport::SetData(QVector<TLine> lines, QVector<TULin> ulin, int count, QVector<TPG> pg,
                             const QString &kind, const QStringList &lineNames, const QList<QStringList> &captions,
                             const QList<int> &blockSegmentCounts, const QList<int> &lineBlockCounts)
{
    tLine = std::move(lines);
    tULin = std::move(ulin);
    tPG = std::move(pg);
    // Whoever reads the arrays by index stops at the count: never past one of them.
    segmentCount = qBound(0, count, qMin(tLine.size(), qMin(tULin.size(), tPG.size())));
    kindText = kind;
    dcLineNames = lineNames;
    dcCaptions = captions;
    dcBlockSegmentCounts = blockSegmentCounts;
    dcLineBlockCounts = lineBlockCounts;
}
