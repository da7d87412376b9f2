/*
 * Lists the wire classes by name and opens one reused child form to add or edit them. Each show
 * reads the classes again through LoadContent, which keeps its own copy in `listed`. A click
 * leaves a row number in `index`, and Edit and Delete turn row positions back into ids through
 * that copy.
 */
#include "catalogues/cclasswireform.h"
#include "ui_cclasswireform.h"

#include "catalogues/caddclasswireform.h"
#include "catalogues/cataloguewindow.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

CclassWireForm::CclassWireForm(QWidget *parent) : QWidget(parent), ui(new Ui::CclassWireForm)
{
    ui->setupUi(this);
    addClassWireForm = new CaddClassWireForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 50, Catalogue::kHeaderLeft);
}

CclassWireForm::~CclassWireForm()
{
    delete ui;
}

void CclassWireForm::showEvent(QShowEvent *event)
{
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CclassWireForm::LoadContent()
{
    // Created before the load and asked for its failure only after the table is filled, so that
    // listRead learns how this read went.
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadClasswire();
    // Must be the list the rows below are built from: Edit and Delete find their ids in it by row
    // number.
    listed = c->classwireList;
    QList<QStringList> rows;
    for (const tClasswire &w : listed)
        rows << QStringList{w.name};
    Catalogue::fillList(Catalogue::listUi(this, ui), rows);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CclassWireForm::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CclassWireForm::on_addButton_clicked()
{
    addClassWireForm->mode = Catalogue::kAdd;
    addClassWireForm->show();
}

void CclassWireForm::on_editButton_clicked()
{
    const QList<tClasswire> &list = listed;
    // Covers both no row chosen (-1) and a list that has become shorter: with 4 classes, index 4
    // is refused.
    if (index < 0 || index >= list.size())
        return;
    // Only the id is handed over; the form stays hidden unless its readStored succeeds.
    addClassWireForm->classId = list.at(index).id;
    addClassWireForm->mode = Catalogue::kEdit;
    if (addClassWireForm->readStored())
        addClassWireForm->show();
}

void CclassWireForm::on_deleteButton_clicked()
{
    // Guarded: a class with marks, and the classes the program relies on.
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::classWire(),
                            Catalogue::keysOf(listed, &tClasswire::id),
                            [this] { LoadContent(); });
}

void CclassWireForm::on_closeButton_clicked()
{
    hide();
}
