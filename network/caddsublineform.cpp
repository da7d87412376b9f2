#include "network/caddsublineform.h"
#include "ui_caddsublineform.h"

CaddSublineForm::CaddSublineForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddSublineForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CaddSublineForm::~CaddSublineForm()
{
    delete ui;
}
