#include "shell/cadministrationusers.h"
#include "ui_cadministrationusers.h"

CAdministrationUsers::CAdministrationUsers(QWidget *parent) : QWidget(parent), ui(new Ui::CAdministrationUsers)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CAdministrationUsers::~CAdministrationUsers()
{
    delete ui;
}
