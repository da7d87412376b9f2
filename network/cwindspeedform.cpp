#include "network/cwindspeedform.h"
#include "ui_cwindspeedform.h"

CwindSpeedForm::CwindSpeedForm(QWidget *parent) : QWidget(parent), ui(new Ui::CwindSpeedForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CwindSpeedForm::~CwindSpeedForm()
{
    delete ui;
}
