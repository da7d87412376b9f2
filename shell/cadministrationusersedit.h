#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace Ui {
class CAdministrationUsersEdit;
}

class QShowEvent;

// Adds a user or changes one: names, login, password, role and the network
// the user is bound to. The list window sets mode ("add" or "edit") and, for
// "edit", the user before it shows this window. An edit opens on the account
// as the database holds it then; its save writes the password typed anew and
// only those of the other fields that were changed.
class CAdministrationUsersEdit : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationUsersEdit(QWidget *parent = nullptr);
    ~CAdministrationUsersEdit() override;

    QString mode;
    // The user being edited: its Id picked in the list, the rest as read
    // when the window opened; its stored password is never read.
    tUsers user;

    // Showing the window fills it; an edit whose account is gone (told, the
    // list read again) or could not be read leaves it hidden.
    void setVisible(bool visible) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // True when another account already has this login; empty when the
    // accounts could not be read (the user has been told): a login not
    // checked is not taken as free.
    std::optional<bool> loginTaken(const QString &login);
    bool fill();
    // Login, first name, last name, patronymic, position, role, network and
    // the password typed (shown empty), as EditedRow compares them.
    QStringList fields() const;

    CLog4net logger;
    Ui::CAdministrationUsersEdit *ui;
    EditedRow shown;
};
