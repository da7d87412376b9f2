#include "task/ceditlineonmainform.h"
#include "ui_ceditlineonmainform.h"

CeditLineOnMainForm::CeditLineOnMainForm(QWidget *parent) : QWidget(parent), ui(new Ui::CeditLineOnMainForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CeditLineOnMainForm::~CeditLineOnMainForm()
{
    delete ui;
}
