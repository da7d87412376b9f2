/*
 * Lists the tower types, each with the voltage of its class and nine numeric fields. LoadContent
 * joins two lists of the configuration, towers and voltage classes, and runs at every show and as
 * the reload callback of a delete. The towers are kept in `listed`, through which the slots get
 * from a row number to a tower; the voltage is only looked up for display.
 */
#include "catalogues/ctypeopory.h"
#include "ui_ctypeopory.h"

#include "catalogues/caddtypeopory.h"
#include "catalogues/cataloguewindow.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

CTypeOpory::CTypeOpory(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.typeOpory")), ui(new Ui::CTypeOpory)
{
    ui->setupUi(this);
    addTypeOpory = new CAddTypeOpory(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 40);
    // Eleven entries, as many as the cells LoadContent puts into a row: name, voltage and nine
    // numbers. A new column needs a change in both places.
    Catalogue::sizeColumns(ui->tableWidget, {0, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130});
}

CTypeOpory::~CTypeOpory()
{
    delete ui;
}

void CTypeOpory::showEvent(QShowEvent *event)
{
    logger.InfoIfOn(QStringLiteral("Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CTypeOpory::LoadContent()
{
    // One watch spans both loads below, and its result is passed on once the table is filled.
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadOpory();
    listed = c->oporyList;
    // Has to come before the loop, which searches voltageList for every tower.
    c->loadVOLTAGE();
    QList<QStringList> rows;
    for (const tTYPE_Opory &o : listed) {
        QString voltage; // empty when no class has the tower's us_id
        for (const tVOLTAGE &v : c->voltageList)
            if (v.vlt_id == o.us_id) {
                // The first class whose vlt_id equals the tower's us_id wins. A tower without a
                // match still gets its cell, left empty, so the nine numbers after it stay in
                // their columns.
                voltage = Text::num(v.value);
                break;
            }
        rows << QStringList{o.name, voltage};
        for (double d : {o.cep, o.ab, o.bc, o.ca, o.a0, o.b0, o.c0, o.hab, o.hac})
            rows.last() << Text::num(d);
    }
    Catalogue::fillList(Catalogue::listUi(this, ui), rows, Catalogue::kCentred, 2);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CTypeOpory::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CTypeOpory::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открытие формы добавления типа опоры"));
    addTypeOpory->mode = Catalogue::kAdd;
    addTypeOpory->show();
}

void CTypeOpory::on_editButton_clicked()
{
    const QList<tTYPE_Opory> &list = listed;
    if (index < 0 || index >= list.size())
        return;
    addTypeOpory->row = list.at(index);
    addTypeOpory->mode = Catalogue::kEdit;
    if (!addTypeOpory->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открытие формы изменения типа опоры"));
    addTypeOpory->show();
}

void CTypeOpory::on_deleteButton_clicked()
{
    // The keys are the ids of `listed` in row order, so a ticked row 2 stands for the id of
    // element 2.
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::typeOpory(),
                            Catalogue::keysOf(listed, &tTYPE_Opory::id),
                            [this] { LoadContent(); }, &logger, QStringLiteral("Тип опоры: Удаление строки с id:"));
}

void CTypeOpory::on_closeButton_clicked()
{
    hide();
}
