#include "network/csubstationlineform.h"
#include "ui_csubstationlineform.h"

CsubstationLineForm::CsubstationLineForm(QWidget *parent) : QWidget(parent), ui(new Ui::CsubstationLineForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CsubstationLineForm::~CsubstationLineForm()
{
    delete ui;
}
