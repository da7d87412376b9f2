#include "workspace/cxydform.h"
#include "ui_cxydform.h"

CxydForm::CxydForm(QWidget *parent) : QWidget(parent), ui(new Ui::CxydForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CxydForm::~CxydForm()
{
    delete ui;
}
