#include "task/cangleform.h"
#include "ui_cangleform.h"

CAngleForm::CAngleForm(QWidget *parent) : QWidget(parent), ui(new Ui::CAngleForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CAngleForm::~CAngleForm()
{
    delete ui;
}
