/*
 * Lists the temperature coefficients in a table, passes adding and editing to a child dialog and
 * leaves deleting to the shared catalogue helpers. Showing the window reloads the list, and a
 * delete is given the same reload as a callback. The rows read are copied into `listed`, and Edit
 * and Delete take their records from that copy, not from the table's text.
 */
#include "network/cbetaform.h"
#include "ui_cbetaform.h"

#include "catalogues/cataloguewindow.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/caddbetaform.h"
#include "shell/mainwindow.h"

CbetaForm::CbetaForm(QWidget *parent) : QWidget(parent), ui(new Ui::CbetaForm)
{
    ui->setupUi(this);
    addBetaForm = new CaddBetaForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 50, Catalogue::kHeaderLeft);
}

CbetaForm::~CbetaForm()
{
    delete ui;
}

void CbetaForm::showEvent(QShowEvent *event)
{
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CbetaForm::LoadContent()
{
    // Made before the load so that it covers the read; its failure is passed on once the table is
    // filled.
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadBeta_table();
    listed = c->betaList;
    QList<QStringList> rows;
    for (const tBeta_table &b : listed)
        rows << QStringList{b.val};
    Catalogue::fillList(Catalogue::listUi(this, ui), rows);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CbetaForm::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CbetaForm::on_closeButton_clicked()
{
    hide();
}

void CbetaForm::on_editButton_clicked()
{
    const QList<tBeta_table> &list = listed;
    // Stops Edit when no row is chosen, or when index lies past the end of a list that has become
    // shorter.
    if (index < 0 || index >= list.size())
        return;
    addBetaForm->row = list.at(index);
    addBetaForm->mode = Catalogue::kEdit;
    if (addBetaForm->readStored())
        addBetaForm->show();
}

void CbetaForm::on_addButton_clicked()
{
    addBetaForm->mode = Catalogue::kAdd;
    addBetaForm->show();
}

void CbetaForm::on_deleteButton_clicked()
{
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::beta(),
                            Catalogue::keysOf(listed, &tBeta_table::id),
                            [this] { LoadContent(); });
}
