#include "exchange/cimportfromdb.h"
#include "ui_cimportfromdb.h"

#include "exchange/checktree.h"
#include "exchange/cmerge.h"
#include "exchange/mergeview.h"

#include <QFile>
#include <QSignalBlocker>

CImportFromDb::CImportFromDb(QWidget *parent) : QWidget(parent), ui(new Ui::CImportFromDb)
{
    ui->setupUi(this);
    ui->substationLineTreeWidget->hideColumn(1);
    ui->substationLineTreeWidget->hideColumn(2);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CImportFromDb::~CImportFromDb()
{
    delete ui;
}

void CImportFromDb::showEvent(QShowEvent *event)
{
    // The document, the result list and the box stay for the next import.
    ui->substationLineTreeWidget->clear();
    ui->pushButton->setEnabled(false);
    QWidget::showEvent(event);
}

void CImportFromDb::on_pushButton_3_clicked()
{
    QFile file;
    if (!MergeView::openChosenFile(this, QStringLiteral("Xml files (*.xml)"), &file))
        return;
    Merge::ParseError parse;
    {
        const QSignalBlocker block(ui->substationLineTreeWidget);
        ui->substationLineTreeWidget->clear();
        parse.failed = !document.load(&file, &parse.message, &parse.line, &parse.column);
        if (!parse.failed)
            buildTree();
        else
            document.clear(); // nothing of it is kept: an import then merges nothing
    }
    file.close();
    ui->pushButton->setEnabled(true);
    if (parse.failed)
        MergeView::notParsed(this, parse);
}

void CImportFromDb::buildTree()
{
    using Exchange::Row;
    QTreeWidget *tree = ui->substationLineTreeWidget;
    const QList<Row> substations = document.rows(Exchange::substation());
    const QList<Row> lines = document.rows(Exchange::line());
    // An empty row element is the export's mark for a row it did not find.
    for (const Row &station : document.rows(Exchange::station())) {
        if (station.isEmpty())
            continue;
        const QString stationId = station.value(QStringLiteral("id"));
        QTreeWidgetItem *stationItem = CheckTree::newItem(station.value(QStringLiteral("name")), stationId);
        tree->addTopLevelItem(stationItem);
        for (const Row &substation : substations) {
            if (substation.isEmpty() || substation.value(QStringLiteral("bs_id")) != stationId)
                continue;
            const QString substationId = substation.value(QStringLiteral("sbs_id"));
            QTreeWidgetItem *substationItem =
                CheckTree::newItem(substation.value(QStringLiteral("name")), substationId);
            stationItem->addChild(substationItem);
            for (const Row &line : lines)
                if (!line.isEmpty() && line.value(QStringLiteral("sbs_id")) == substationId)
                    substationItem->addChild(
                        CheckTree::newItem(line.value(QStringLiteral("name")), line.value(QStringLiteral("l_id"))));
        }
    }
}

void CImportFromDb::on_pushButton_clicked()
{
    MergeView::importExchange(this, ui->listWidget, document, ui->substationLineTreeWidget,
                              ui->checkBox->isChecked());
}

void CImportFromDb::on_pushButton_2_clicked()
{
    hide();
}

void CImportFromDb::on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column)
{
    CheckTree::changed(ui->substationLineTreeWidget, item, column, ui->pushButton);
}

void CImportFromDb::AddOpory(const QString &opory, Merge::IdMap &towers)
{
    Merge::AddOpory(document, opory, towers);
}

void CImportFromDb::AddTrans(const QString &paramSys, Merge::IdMap &transformers)
{
    Merge::AddTrans(document, paramSys, transformers);
}
