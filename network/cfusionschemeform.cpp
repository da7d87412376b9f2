/*
 * Shows scheme types as top-level tree items with their schemes beneath, and fills in a name, a
 * description and a picture for a clicked scheme. The items carry no ids: a click is traced back
 * to its record by position, so the tree has to follow the order of the configuration's two lists.
 */
#include "network/cfusionschemeform.h"
#include "ui_cfusionschemeform.h"

#include "catalogues/cataloguewindow.h"
#include "common/unreadnote.h"
#include "common/workfolder.h"
#include "database/cdatabase.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"

#include <QPixmap>
#include <QTreeWidgetItem>

CfusionSchemeForm::CfusionSchemeForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.fusionSchemeForm")), ui(new Ui::CfusionSchemeForm)
{
    ui->setupUi(this);
    Catalogue::setUpEditor(this);
    // The handbook only reads.
    ui->addButton->hide();
    ui->editButton->hide();
    ui->deleteButton->hide();
}

CfusionSchemeForm::~CfusionSchemeForm()
{
    delete ui;
}

void CfusionSchemeForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    LoadContent();
    QWidget::showEvent(event);
}

void CfusionSchemeForm::LoadContent()
{
    CConfiguration *c = mainForm->configuration;
    CDataBase::ReadWatch watch(DataBase);
    c->loadSCHEME();
    // Emptied before the outcome is checked, so a failed read leaves no old schemes on display.
    ui->treeWidget->clear();
    // Half of the kinds and schemes would pass for all of them.
    if (UnreadNote::over(ui->treeWidget)->follow(watch.failure()))
        return;
    for (const tTYPE_SCHEME &type : c->typeSchemeList) {
        auto *typeItem = new QTreeWidgetItem(ui->treeWidget, {type.name});
        // Children are added in list order, which the click handler counts on.
        for (const tSCHEME &s : c->schemeList)
            if (s.t_sc_id == type.t_sc_id)
                new QTreeWidgetItem(typeItem, {s.description});
    }
    ui->treeWidget->collapseAll();
}

void CfusionSchemeForm::on_treeWidget_itemClicked(QTreeWidgetItem *item, int)
{
    ui->name->clear();
    ui->description->clear();
    ui->sheme_img->clear();
    QTreeWidgetItem *typeItem = item ? item->parent() : nullptr;
    if (!typeItem)
        return; // a scheme type: nothing of its own to show
    const CConfiguration *c = mainForm->configuration;
    const int typeIndex = ui->treeWidget->indexOfTopLevelItem(typeItem);
    if (typeIndex < 0 || typeIndex >= c->typeSchemeList.size())
        return;
    const int typeId = c->typeSchemeList.at(typeIndex).t_sc_id;
    int k = typeItem->indexOfChild(item);
    for (const tSCHEME &s : c->schemeList) {
        // The type test comes first, so k counts down only over schemes of this type. For the
        // third child k starts at 2: two matches are passed over with k at 2 and 1, and the next
        // one is shown at 0.
        if (s.t_sc_id != typeId || k-- > 0)
            continue;
        ui->name->setText(s.name);
        ui->description->setText(s.description);
        // The stored path comes from the shared database: only a picture of
        // the working folder is read.
        const QString file = WorkFolder::existingFile(s.img);
        // A path that gives no file, or a file that does not load, leaves the picture cleared.
        QPixmap picture;
        if (!file.isEmpty() && picture.load(file))
            ui->sheme_img->setPixmap(picture);
        return;
    }
}

void CfusionSchemeForm::on_closeButton_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие окна"));
    hide();
}
