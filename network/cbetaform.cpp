#include "network/cbetaform.h"
#include "ui_cbetaform.h"

CbetaForm::CbetaForm(QWidget *parent) : QWidget(parent), ui(new Ui::CbetaForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CbetaForm::~CbetaForm()
{
    delete ui;
}
