#include "network/cfusionschemeform.h"
#include "ui_cfusionschemeform.h"

CfusionSchemeForm::CfusionSchemeForm(QWidget *parent) : QWidget(parent), ui(new Ui::CfusionSchemeForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CfusionSchemeForm::~CfusionSchemeForm()
{
    delete ui;
}
