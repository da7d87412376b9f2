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
    ui->pushButton->setEnabled(false);
    QWidget::showEvent(event);
}

void CExportFromDb::UpdateTreeView()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadSTATION();
    conf->loadSUBSTATION();
    conf->loadLINE();

    QTreeWidget *tree = ui->substationLineTreeWidget;
    const QSignalBlocker block(tree);
    tree->clear();
    for (const tSTATION &station : conf->stationList) {
        QTreeWidgetItem *stationItem = CheckTree::newItem(station.name, QString::number(station.id));
        tree->addTopLevelItem(stationItem);
        for (const tSUBSTATION &substation : conf->substationList) {
            if (substation.bs_id != station.id)
                continue;
            QTreeWidgetItem *substationItem =
                CheckTree::newItem(substation.name, QString::number(substation.sbs_id));
            stationItem->addChild(substationItem);
            for (const tLINE &line : conf->lineList)
                if (line.sbs_id == substation.sbs_id)
                    substationItem->addChild(CheckTree::newItem(line.name, QString::number(line.l_id)));
        }
    }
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
    hide();
}
