#include "network/caddlineform.h"
#include "ui_caddlineform.h"

CaddLineForm::CaddLineForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddLineForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CaddLineForm::~CaddLineForm()
{
    delete ui;
}
