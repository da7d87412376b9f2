#include "network/caddsubstationform.h"
#include "ui_caddsubstationform.h"

CaddSubstationForm::CaddSubstationForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddSubstationForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CaddSubstationForm::~CaddSubstationForm()
{
    delete ui;
}
