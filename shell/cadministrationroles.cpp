#include "shell/cadministrationroles.h"
#include "ui_cadministrationroles.h"

#include "common/cui.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
#include "shell/mainwindow.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

// The ten rights of the window, in the order the update names their columns.
struct Right
{
    QCheckBox *Ui::CAdministrationRoles::*box;
    const char *column;
};

const Right kRights[] = {
    {&Ui::CAdministrationRoles::cSysCreate, "IsSysCreate"},
    {&Ui::CAdministrationRoles::cSysEdit, "IsSysEdit"},
    {&Ui::CAdministrationRoles::cSysPrint, "IsSysPrint"},
    {&Ui::CAdministrationRoles::cSysRead, "IsSysRead"},
    {&Ui::CAdministrationRoles::cSysDelete, "IsSysDelete"},
    {&Ui::CAdministrationRoles::cCalcCreate, "IsCalcCreate"},
    {&Ui::CAdministrationRoles::cCalcEdit, "IsCalcEdit"},
    {&Ui::CAdministrationRoles::cCalcPrint, "IsCalcPrint"},
    {&Ui::CAdministrationRoles::cCalcRead, "IsCalcRead"},
    {&Ui::CAdministrationRoles::cCalcDelete, "IsCalcDelete"},
};

// The rights' columns, in the order of kRights.
const QStringList &rightColumns()
{
    static const QStringList columns = [] {
        QStringList out;
        for (const Right &r : kRights)
            out << QLatin1String(r.column);
        return out;
    }();
    return columns;
}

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
    // The first role is current after the load, its rights read.
    LoadContent();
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
    listRead = !findChild<UnreadNote *>()->follow(watch.failure());
    if (!listRead)
        config->rolesList.clear();
    {
        const QSignalBlocker quiet(ui->comboBox1);
        ui->comboBox1->clear();
        for (const tUser &role : config->rolesList)
            ui->comboBox1->addItem(role.Name, role.Id);
    }
    showRole(ui->comboBox1->currentIndex());
}

QStringList CAdministrationRoles::ticks() const
{
    QStringList out;
    for (const Right &r : kRights)
        out << OpenedRow::ticked((ui->*r.box)->isChecked());
    return out;
}

bool CAdministrationRoles::showRole(int index)
{
    shown = EditedRow();
    ui->pushButton->setEnabled(false);
    if (index < 0 || !listRead)
        return false;
    QStringList row;
    // Gone meanwhile: the roles as they now are (read after the box).
    bool gone = false;
    if (!OpenedRow::read(this,
                         QStringLiteral("SELECT %1 FROM UsersRole WHERE Id = $1").arg(rightColumns().join(QStringLiteral(", "))),
                         {QString::number(ui->comboBox1->itemData(index).toInt())}, &row, [&gone] { gone = true; })) {
        for (const Right &r : kRights)
            (ui->*r.box)->setChecked(false);
        if (gone)
            LoadContent();
        return false;
    }
    for (int i = 0; i < row.size(); ++i)
        (ui->*kRights[i].box)->setChecked(CDataBase::BoolToInt(row.at(i)) == 1);
    shown = EditedRow(ticks());
    ui->pushButton->setEnabled(true);
    return true;
}

void CAdministrationRoles::on_comboBox1_currentIndexChanged(int index)
{
    showRole(index);
}

void CAdministrationRoles::on_pushButton_clicked()
{
    if (ui->comboBox1->currentIndex() < 0 || User.IsAdmin == 0 || !shown.opened())
        return;
    const int roleId = ui->comboBox1->currentData().toInt();
    // Only the rights whose box was changed: a colleague's change of
    // another stays, and a right never set (NULL) stays unset.
    QStringList values;
    for (const Right &r : kRights)
        values << CDataBase::IntToBool((ui->*r.box)->isChecked() ? 1 : 0);
    const OpenedRow::Update u = OpenedRow::changedOnly(shown, QStringLiteral("UsersRole"), QStringLiteral("Id"),
                                                       QString::number(roleId), rightColumns(), ticks(), values);
    if (!u.sql.isEmpty()) {
        QString err;
        const int changed = DataBase.Change(u.sql, u.params, err);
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
    }
    // The chooser shows what is stored now, so a later save of this role
    // starts from it and not from the rights loaded when the window opened.
    LoadContent();
    const int index = ui->comboBox1->findData(roleId);
    ui->comboBox1->setCurrentIndex(index);
}

void CAdministrationRoles::on_pushButton_2_clicked()
{
    hide();
}
