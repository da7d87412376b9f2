#include "network/cclassuvlform.h"
#include "ui_cclassuvlform.h"

CclassUVlForm::CclassUVlForm(QWidget *parent) : QWidget(parent), ui(new Ui::CclassUVlForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CclassUVlForm::~CclassUVlForm()
{
    delete ui;
}
