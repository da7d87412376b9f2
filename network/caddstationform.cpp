#include "network/caddstationform.h"
#include "ui_caddstationform.h"

CaddStationForm::CaddStationForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddStationForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CaddStationForm::~CaddStationForm()
{
    delete ui;
}
