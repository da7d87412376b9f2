#include "shell/cadministrationroles.h"
#include "ui_cadministrationroles.h"

#include "common/cui.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

#include <QCheckBox>

namespace {

// The ten rights of the window, in the order the update names their columns.
struct Right
{
    QCheckBox *Ui::CAdministrationRoles::*box;
    int tUser::*flag;
    const char *column;
};

const Right kRights[] = {
    {&Ui::CAdministrationRoles::cSysCreate, &tUser::IsSysCreate, "IsSysCreate"},
    {&Ui::CAdministrationRoles::cSysEdit, &tUser::IsSysEdit, "IsSysEdit"},
    {&Ui::CAdministrationRoles::cSysPrint, &tUser::IsSysPrint, "IsSysPrint"},
    {&Ui::CAdministrationRoles::cSysRead, &tUser::IsSysRead, "IsSysRead"},
    {&Ui::CAdministrationRoles::cSysDelete, &tUser::IsSysDelete, "IsSysDelete"},
    {&Ui::CAdministrationRoles::cCalcCreate, &tUser::IsCalcCreate, "IsCalcCreate"},
    {&Ui::CAdministrationRoles::cCalcEdit, &tUser::IsCalcEdit, "IsCalcEdit"},
    {&Ui::CAdministrationRoles::cCalcPrint, &tUser::IsCalcPrint, "IsCalcPrint"},
    {&Ui::CAdministrationRoles::cCalcRead, &tUser::IsCalcRead, "IsCalcRead"},
    {&Ui::CAdministrationRoles::cCalcDelete, &tUser::IsCalcDelete, "IsCalcDelete"},
};

} // namespace

CAdministrationRoles::CAdministrationRoles(QWidget *parent) : QWidget(parent), ui(new Ui::CAdministrationRoles)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->verticalLayout->insertWidget(0, new UnreadNote(this));
}

CAdministrationRoles::~CAdministrationRoles()
{
    delete ui;
}

void CAdministrationRoles::showEvent(QShowEvent *event)
{
    LoadContent();
    ui->comboBox1->setCurrentIndex(0);
    QWidget::showEvent(event);
}

void CAdministrationRoles::LoadContent()
{
    CConfiguration *config = mainForm->configuration;
    CDataBase::ReadWatch watch(DataBase);
    if (User.IsAdmin != 0)
        config->loadUsersRole();
    else
        config->rolesList.clear();
    // Rights shown for no role would be saved over one.
    const bool read = !findChild<UnreadNote *>()->follow(watch.failure());
    ui->pushButton->setEnabled(read);
    if (!read)
        config->rolesList.clear();
    ui->comboBox1->clear();
    for (const tUser &role : config->rolesList)
        ui->comboBox1->addItem(role.Name, role.Id);
}

void CAdministrationRoles::on_comboBox1_currentIndexChanged(int index)
{
    const QList<tUser> &roles = mainForm->configuration->rolesList;
    if (index < 0 || index >= roles.size())
        return;
    for (const Right &r : kRights)
        (ui->*r.box)->setChecked(roles.at(index).*r.flag == 1);
}

void CAdministrationRoles::on_pushButton_clicked()
{
    if (ui->comboBox1->currentIndex() < 0 || User.IsAdmin == 0)
        return;
    const int roleId = ui->comboBox1->currentData().toInt();
    QStringList columns;
    QStringList params;
    for (const Right &r : kRights) {
        columns << QStringLiteral("%1 = $%2").arg(QLatin1String(r.column)).arg(columns.size() + 1);
        params << CDataBase::IntToBool((ui->*r.box)->isChecked() ? 1 : 0);
    }
    params << QString::number(roleId);
    QString err;
    const int changed = DataBase.Change(QStringLiteral("UPDATE UsersRole SET %1 WHERE Id = $%2")
                                            .arg(columns.join(QStringLiteral(", ")))
                                            .arg(params.size()),
                                        params, err);
    if (changed < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        return;
    }
    if (changed == 0) {
        // Deleted meanwhile: the chooser offers the roles that are left.
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        LoadContent();
        return;
    }
    // The chooser shows what is stored now, so a later save of this role
    // starts from it and not from the rights loaded when the window opened.
    LoadContent();
    const int index = ui->comboBox1->findData(roleId);
    ui->comboBox1->setCurrentIndex(index);
    on_comboBox1_currentIndexChanged(index);
}

void CAdministrationRoles::on_pushButton_2_clicked()
{
    hide();
}
