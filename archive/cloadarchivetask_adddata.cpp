/*
 * Asks for a tower and writes the choice into mainForm->raschet as soon as the combo box changes,
 * not when the dialog is accepted. LoadContent has to run before the dialog is shown: it fills the
 * list and leaves nothing selected. Until an entry is picked, OK, Escape and the close button
 * leave the dialog open. Entry 0 stands for manual distances, and the later entries follow the
 * order of the configuration's oporyList.
 */
#include "archive/cloadarchivetask_adddata.h"
#include "ui_cloadarchivetask_adddata.h"

#include "database/cconfiguration.h"
#include "shell/mainwindow.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/cxydform.h"

#include <QCloseEvent>
#include <QSignalBlocker>

CLoadArchiveTask_AddData::CLoadArchiveTask_AddData(QWidget *parent)
    : QDialog(parent), ui(new Ui::CLoadArchiveTask_AddData)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CLoadArchiveTask_AddData::~CLoadArchiveTask_AddData()
{
    delete ui;
}

void CLoadArchiveTask_AddData::LoadContent()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadOpory();
    // Adding the first item to an empty combo box selects it; unblocked, that signal would run the
    // manual branch, overwriting the tower and possibly opening the X_уд window.
    const QSignalBlocker quiet(ui->OporaComboBox);
    ui->OporaComboBox->clear();
    ui->OporaComboBox->addItem(QStringLiteral("Ручной выбор параметров опоры"), 0);
    for (const tTYPE_Opory &tower : conf->oporyList)
        ui->OporaComboBox->addItem(tower.name, tower.id);
    ui->OporaComboBox->setCurrentIndex(-1);
}

bool CLoadArchiveTask_AddData::chosen() const
{
    return ui->OporaComboBox->currentIndex() >= 0;
}

void CLoadArchiveTask_AddData::on_OporaComboBox_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    tRaschet &raschet = mainForm->raschet;
    CsettingsTabPage *settings = mainForm->settingsTabPage;
    if (index > 0) {
        const QList<tTYPE_Opory> &towers = mainForm->configuration->oporyList;
        // Entry 0 is the manual one, so entry 3 takes oporyList.at(2) and the matching oporyRows
        // value.
        if (index - 1 < towers.size()) {
            raschet.Opora = towers.at(index - 1);
            raschet.OporaRow = mainForm->configuration->oporyRows.value(index - 1);
        }
    } else {
        raschet.OporaRow.clear();
        raschet.Opora.id = 0;
        raschet.Opora.ab = kDefaultOporaAB;
        raschet.Opora.bc = kDefaultOporaBC;
        raschet.Opora.ca = kDefaultOporaCA;
        mainForm->schemeSlipTabPage->SetOporaComboBox_Index(0);
        // The real distances are typed in the X_уд window of the first
        // segment; a line without segments has no row to compute for.
        if (!settings->listXud.isEmpty()) {
            const txUdDataTableWidgetData &first = settings->listXud.first();
            raschet.dpr = first.dpr;
            raschet.Xud = first.xud;
            raschet.p_count = first.p_count;
            mainForm->xydForm->rowIndex = 0;
            mainForm->xydForm->show();
        }
    }
    settings->SetSwitchTextBox(raschet.NameScheme, 0);
}

void CLoadArchiveTask_AddData::on_OkButton_clicked()
{
    if (chosen())
        accept();
}

void CLoadArchiveTask_AddData::reject()
{
    // Leaving this way undoes nothing: the tower is already in raschet, and only the dialog's
    // result code differs from OK.
    if (chosen())
        QDialog::reject();
}

void CLoadArchiveTask_AddData::closeEvent(QCloseEvent *event)
{
    if (!chosen()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
