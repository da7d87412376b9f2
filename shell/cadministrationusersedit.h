#pragma once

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
// "edit", the user before it shows this window.
class CAdministrationUsersEdit : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationUsersEdit(QWidget *parent = nullptr);
    ~CAdministrationUsersEdit() override;

    QString mode;
    // The user being edited, as listed; its stored password is never shown.
    tUsers user;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // True when another account already has this login; empty when the
    // accounts could not be read (the user has been told): a login not
    // checked is not taken as free.
    std::optional<bool> loginTaken(const QString &login);

    CLog4net logger;
    Ui::CAdministrationUsersEdit *ui;
};
