#pragma once

#include <QWidget>

namespace Ui {
class CAdministrationUsers;
}

// "Пользователи": window, built once by the main window.
class CAdministrationUsers : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationUsers(QWidget *parent = nullptr);
    ~CAdministrationUsers() override;

private:
    Ui::CAdministrationUsers *ui;
};
