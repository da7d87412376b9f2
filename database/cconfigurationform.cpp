#include "database/cconfigurationform.h"
#include "ui_cconfigurationform.h"

CconfigurationForm::CconfigurationForm(QWidget *parent) : QWidget(parent), ui(new Ui::CconfigurationForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CconfigurationForm::~CconfigurationForm()
{
    delete ui;
}
