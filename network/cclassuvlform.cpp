/*
 * Lists the voltage classes, value and description, for adding, editing and deleting. Each show
 * reloads them through the shared configuration, and a copy in `listed` stays paired with the
 * table rows by position. Edit fills the child dialog with one copied record, Add only switches
 * its mode, and Delete passes on the keys of the whole copied list together with a reload
 * callback.
 */
#include "network/cclassuvlform.h"
#include "ui_cclassuvlform.h"

#include "catalogues/cataloguewindow.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/caddclassuvlform.h"
#include "shell/mainwindow.h"

CclassUVlForm::CclassUVlForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.classUVlForm")), ui(new Ui::CclassUVlForm)
{
    ui->setupUi(this);
    addClassUVlForm = new CaddClassUVlForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 50, Catalogue::kHeaderLeft);
}

CclassUVlForm::~CclassUVlForm()
{
    delete ui;
}

void CclassUVlForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CclassUVlForm::LoadContent()
{
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadVOLTAGE();
    // Copied so that a later load of the configuration's list cannot shift the records under the
    // rows: row i has to go on meaning element i.
    listed = c->voltageList;
    QList<QStringList> rows;
    for (const tVOLTAGE &v : listed)
        rows << QStringList{Text::num(v.value), v.description};
    Catalogue::fillList(Catalogue::listUi(this, ui), rows);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CclassUVlForm::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CclassUVlForm::on_closeButton_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие окна"));
    hide();
}

void CclassUVlForm::on_editButton_clicked()
{
    const QList<tVOLTAGE> &list = listed;
    // An index of -1, or one past the last element, names no record to edit.
    if (index < 0 || index >= list.size())
        return;
    addClassUVlForm->row = list.at(index);
    addClassUVlForm->mode = Catalogue::kEdit;
    // Row and mode are set before this call; a false result leaves the dialog closed and nothing
    // logged.
    if (!addClassUVlForm->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открытие окна изменения класса напряжения ВЛ"));
    addClassUVlForm->show();
}

void CclassUVlForm::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открытие окна добавления класса напряжения ВЛ"));
    addClassUVlForm->mode = Catalogue::kAdd;
    addClassUVlForm->show();
}

void CclassUVlForm::on_deleteButton_clicked()
{
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::voltage(),
                            Catalogue::keysOf(listed, &tVOLTAGE::vlt_id),
                            [this] { LoadContent(); }, &logger, QStringLiteral("Удаление записи с id:"));
}
