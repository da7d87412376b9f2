#include "catalogues/cclasswireform.h"
#include "ui_cclasswireform.h"

CclassWireForm::CclassWireForm(QWidget *parent) : QWidget(parent), ui(new Ui::CclassWireForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CclassWireForm::~CclassWireForm()
{
    delete ui;
}
