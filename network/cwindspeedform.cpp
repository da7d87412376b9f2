/*
 * Shows the wind-force grades in a table and starts their adding, editing and deleting. Showing
 * the window runs LoadContent, which reloads the configuration's list, copies it into `listed` and
 * fills the table from that copy in the same order. Edit and delete find their grade by its
 * position in `listed`, so the table and the copy must change together.
 */
#include "network/cwindspeedform.h"
#include "ui_cwindspeedform.h"

#include "catalogues/cataloguewindow.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/caddwindspeedform.h"
#include "shell/mainwindow.h"

CwindSpeedForm::CwindSpeedForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.CwindSpeedForm")), ui(new Ui::CwindSpeedForm)
{
    ui->setupUi(this);
    addWindSpeedForm = new CaddWindSpeedForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 40);
}

CwindSpeedForm::~CwindSpeedForm()
{
    // The add/edit window needs no delete here: it is a child of this widget, and Qt destroys it
    // with its parent.
    delete ui;
}

void CwindSpeedForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Скорость ветра: Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CwindSpeedForm::LoadContent()
{
    // Created before the load, so that the failure passed to listRead at the end covers this read.
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadWINDSPEED();
    listed = c->windspeedList;
    QList<QStringList> rows;
    for (const tWINDSPEED &w : listed)
        rows << QStringList{QString::number(w.ball), w.name, Text::num(w.min), Text::num(w.max), Text::num(w.avg)};
    Catalogue::fillList(Catalogue::listUi(this, ui), rows, Catalogue::kCentred);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CwindSpeedForm::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CwindSpeedForm::on_closeButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Закрыта форма скорость ветра"));
    hide();
}

void CwindSpeedForm::on_editButton_clicked()
{
    const QList<tWINDSPEED> &list = listed;
    // With 5 grades, indexes 0 to 4 pass; -1 (no row) and 5 end here, as list.at() needs an index
    // in range.
    if (index < 0 || index >= list.size())
        return;
    addWindSpeedForm->row = list.at(index);
    addWindSpeedForm->mode = Catalogue::kEdit;
    // When this gives false, the window is not shown and no opening is logged.
    if (!addWindSpeedForm->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открыта форма изменить скорость ветра"));
    addWindSpeedForm->show();
}

void CwindSpeedForm::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открыта форма добавления новой скорости ветра"));
    addWindSpeedForm->mode = Catalogue::kAdd;
    addWindSpeedForm->show();
}

void CwindSpeedForm::on_deleteButton_clicked()
{
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::windSpeed(),
                            Catalogue::keysOf(listed, &tWINDSPEED::w_s_id),
                            [this] { LoadContent(); }, &logger, QStringLiteral("Удаление строки скорости ветра id:"));
}
