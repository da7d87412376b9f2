#include "catalogues/cmarkwiresform.h"
#include "ui_cmarkwiresform.h"

CmarkWiresForm::CmarkWiresForm(QWidget *parent) : QWidget(parent), ui(new Ui::CmarkWiresForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CmarkWiresForm::~CmarkWiresForm()
{
    delete ui;
}
