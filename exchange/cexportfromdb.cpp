/*
 * Lets the user pick part of the stored network and write it to an XML file. Showing the window
 * reloads the lists held by the main window's configuration and builds a fresh tree from them.
 * Ticks pass through CheckTree, which spreads them between levels and switches the export button.
 * The button's handler turns the ticked rows into id lists for LineExport and reports the outcome.
 */
#include "exchange/cexportfromdb.h"
#include "ui_cexportfromdb.h"

#include "common/cui.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "exchange/checktree.h"
#include "exchange/lineexport.h"
#include "shell/mainwindow.h"

#include <QDir>
#include <QSignalBlocker>

CExportFromDb::CExportFromDb(QWidget *parent) : QWidget(parent), ui(new Ui::CExportFromDb)
{
    ui->setupUi(this);
    // Column 1 holds each row's id, which CheckTree::ticked reads back on export, so it is hidden
    // rather than dropped.
    ui->substationLineTreeWidget->hideColumn(1);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CExportFromDb::~CExportFromDb()
{
    delete ui;
}

void CExportFromDb::showEvent(QShowEvent *event)
{
    UpdateTreeView();
    // The rebuild runs with the tree's signals blocked, so the itemChanged slot never gets to
    // switch the button off for the unticked tree.
    ui->pushButton->setEnabled(false);
    QWidget::showEvent(event);
}

void CExportFromDb::UpdateTreeView()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadSTATION();
    conf->loadSUBSTATION();
    conf->loadLINE();

    // Each level grouped by its parent once, in list order: a utility's
    // network has a million lines, never to be scanned once per substation.
    QHash<int, QVector<int>> substationsOf, linesOf;
    for (int i = 0; i < conf->substationList.size(); ++i)
        substationsOf[conf->substationList.at(i).bs_id] << i;
    // Rows are kept as list indexes, so the lists must not be reloaded before the tree is built. A
    // line whose sbs_id matches no listed substation never appears.
    for (int i = 0; i < conf->lineList.size(); ++i)
        linesOf[conf->lineList.at(i).sbs_id] << i;

    QTreeWidget *tree = ui->substationLineTreeWidget;
    const QSignalBlocker block(tree);
    tree->clear();
    QList<QTreeWidgetItem *> stationItems;
    for (const tSTATION &station : conf->stationList) {
        QTreeWidgetItem *stationItem = CheckTree::newItem(station.name, QString::number(station.id));
        QList<QTreeWidgetItem *> substationItems;
        for (int s : substationsOf.value(station.id)) {
            const tSUBSTATION &substation = conf->substationList.at(s);
            QTreeWidgetItem *substationItem =
                CheckTree::newItem(substation.name, QString::number(substation.sbs_id));
            QList<QTreeWidgetItem *> lineItems;
            for (int l : linesOf.value(substation.sbs_id)) {
                const tLINE &line = conf->lineList.at(l);
                lineItems << CheckTree::newItem(line.name, QString::number(line.l_id));
            }
            substationItem->addChildren(lineItems);
            substationItems << substationItem;
        }
        stationItem->addChildren(substationItems);
        stationItems << stationItem;
    }
    // Subtrees are assembled detached and attached in one call, sparing the view an insertion per
    // row.
    tree->addTopLevelItems(stationItems);
}

void CExportFromDb::on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column)
{
    CheckTree::changed(ui->substationLineTreeWidget, item, column, ui->pushButton);
}

void CExportFromDb::on_pushButton_clicked()
{
    const CheckTree::Ticked ticked = CheckTree::ticked(ui->substationLineTreeWidget);
    const QString path =
        CUi::getSaveFileName(this, QStringLiteral("Сохранить"),
                             QDir::currentPath() + QStringLiteral("/output/ExportKalimar.xml"),
                             QStringLiteral("Xml files (*.xml)|*.xml"));
    if (path.isEmpty())
        return;
    LineExport::Choice choice{ticked.stations, ticked.substations, ticked.lines, ui->checkBox->isChecked()};
    // The counter is compared across the write: 2 before and 3 after means the connection dropped
    // meanwhile, so the box omits the reason.
    const int losses = DataBase.connectionLosses();
    QString error;
    if (!LineExport::writeFile(path, choice, &error)) {
        // A lost connection has been told already; any other reason follows.
        const bool told = DataBase.connectionLosses() != losses;
        CUi::critical(this, QStringLiteral("Экспорт"),
                      told || error.isEmpty() ? QStringLiteral("Ошибка экспортирования")
                                              : QStringLiteral("Ошибка экспортирования\n") + error);
        return;
    }
    CUi::information(this, QStringLiteral("Экспорт"), QStringLiteral("Экспорт успешно завершен"));
}

void CExportFromDb::on_pushButton_2_clicked()
{
    // Only hidden, so the next showing rebuilds the tree and the ticks are lost.
    hide();
}
