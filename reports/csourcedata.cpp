#include "reports/csourcedata.h"
#include "ui_csourcedata.h"

CSourceData::CSourceData(QWidget *parent) : QWidget(parent), ui(new Ui::CSourceData)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CSourceData::~CSourceData()
{
    delete ui;
}
