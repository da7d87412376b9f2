/*
 * Lists the transformer types with fourteen values each and leads to the form that adds or edits
 * one. Every show goes through LoadContent, which has the configuration read its list, copies it
 * to `listed` and builds the rows in the same order. That shared order is what lets Edit take an
 * element by `index` and Delete find the ids of ticked rows. After a delete the same LoadContent
 * serves as the reload.
 */
#include "catalogues/ctypetransformator.h"
#include "ui_ctypetransformator.h"

#include "catalogues/caddtypetransformator.h"
#include "catalogues/cataloguewindow.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

CTypeTransformator::CTypeTransformator(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.TypeTransformator")), ui(new Ui::CTypeTransformator)
{
    ui->setupUi(this);
    addTypeTransformator = new CAddTypeTransformator(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 40);
    // Fourteen entries for the fourteen cells of a row: seven from the first list in LoadContent's
    // loop and seven from the loop over doubles.
    Catalogue::sizeColumns(ui->tableWidget, {0, 80, 100, 100, 100, 120, 120, 90, 100, 100, 100, 90, 80, 80});
}

CTypeTransformator::~CTypeTransformator()
{
    // Frees only the struct of widget pointers; the widgets and the child form belong to this
    // window and go with the QWidget base.
    delete ui;
}

void CTypeTransformator::showEvent(QShowEvent *event)
{
    logger.InfoIfOn(QStringLiteral("Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CTypeTransformator::LoadContent()
{
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadTransformator();
    listed = c->transformatorList;
    QList<QStringList> rows;
    for (const tTYPE_Transformator &t : listed) {
        // The order here is the column order. The two krpn values go through QString::number, the
        // other numbers through Text::num.
        rows << QStringList{t.name, Text::num(t.snom), Text::num(t.uvn), Text::num(t.usn), Text::num(t.unn),
                            QString::number(t.krpn_minus), QString::number(t.krpn_plus)};
        // Appends to the row just added, giving columns 7 to 13 counted from 0. The braced list
        // compiles only while all its fields share one type, so a field of another type needs its
        // own line.
        for (double d : {t.drpn, t.ukz_vn, t.ukz_sn, t.ukz_nn, t.pkz, t.pxx, t.ixx})
            rows.last() << Text::num(d);
    }
    Catalogue::fillList(Catalogue::listUi(this, ui), rows, Catalogue::kCentred, 2);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CTypeTransformator::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CTypeTransformator::on_closeButton_clicked()
{
    hide();
}

void CTypeTransformator::on_editButton_clicked()
{
    const QList<tTYPE_Transformator> &list = listed;
    // The click rule sets `index` separately from the reload of `listed`, so it is checked against
    // the current size before at() is used.
    if (index < 0 || index >= list.size())
        return;
    addTypeTransformator->row = list.at(index);
    addTypeTransformator->mode = Catalogue::kEdit;
    // Mode and row must be in place before this call; if it returns false the form is not shown.
    if (!addTypeTransformator->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открытие формы изменения типа трансформатора"));
    addTypeTransformator->show();
}

void CTypeTransformator::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открытие формы добавления типа трансформатора"));
    addTypeTransformator->mode = Catalogue::kAdd;
    addTypeTransformator->show();
}

void CTypeTransformator::on_deleteButton_clicked()
{
    // LoadContent is passed as the reload, so rows and `listed` are rebuilt together and positions
    // match again before the next click.
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::typeTransformator(),
                            Catalogue::keysOf(listed, &tTYPE_Transformator::id),
                            [this] { LoadContent(); }, &logger,
                            QStringLiteral("Тип трансформатора: Удаление строки с id:"));
}
