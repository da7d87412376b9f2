#include "shell/cadministrationroles.h"
#include "ui_cadministrationroles.h"

CAdministrationRoles::CAdministrationRoles(QWidget *parent) : QWidget(parent), ui(new Ui::CAdministrationRoles)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CAdministrationRoles::~CAdministrationRoles()
{
    delete ui;
}
