/*
 * Checks a new password before its window may close: a failed check in accept() warns and returns
 * with the window still open, so ask() gets either a refusal or a text that passed.
 */
#include "database/cadminpassworddialog.h"
#include "ui_cadminpassworddialog.h"

#include "common/cui.h"

#include <QPushButton>

CAdminPasswordDialog::CAdminPasswordDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CAdminPasswordDialog)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &CAdminPasswordDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &CAdminPasswordDialog::reject);
}

CAdminPasswordDialog::~CAdminPasswordDialog()
{
    delete ui;
}

QString CAdminPasswordDialog::password() const
{
    return ui->passwordEdit->text();
}

void CAdminPasswordDialog::accept()
{
    if (ui->passwordEdit->text().isEmpty()) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Введите пароль администратора"));
        return;
    }
    // Compared exactly, without trimming: "abc" and "abc " differ. Only the repeat is cleared
    // below; the first entry stays.
    if (ui->passwordEdit->text() != ui->repeatEdit->text()) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Пароли не совпадают"));
        ui->repeatEdit->clear();
        return;
    }
    QDialog::accept();
}

QString CAdminPasswordDialog::ask(QWidget *parent)
{
    CAdminPasswordDialog dialog(parent);
    // An empty text can stand for cancelling because accept() lets no empty password through.
    if (CUi::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.password();
}
