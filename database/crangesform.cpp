#include "database/crangesform.h"
#include "ui_crangesform.h"

CrangesForm::CrangesForm(QWidget *parent) : QWidget(parent), ui(new Ui::CrangesForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CrangesForm::~CrangesForm()
{
    delete ui;
}
