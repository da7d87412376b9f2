#include "archive/cloadarchivetask_adddata.h"
#include "ui_cloadarchivetask_adddata.h"

CLoadArchiveTask_AddData::CLoadArchiveTask_AddData(QWidget *parent) : QDialog(parent), ui(new Ui::CLoadArchiveTask_AddData)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CLoadArchiveTask_AddData::~CLoadArchiveTask_AddData()
{
    delete ui;
}
