#pragma once

#include <QWidget>

namespace Ui {
class CAdministrationRoles;
}

// "Роли": window, built once by the main window.
class CAdministrationRoles : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationRoles(QWidget *parent = nullptr);
    ~CAdministrationRoles() override;

private:
    Ui::CAdministrationRoles *ui;
};
