#pragma once

#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CAdministrationUsers;
}

class CAdministrationUsersEdit;
class QShowEvent;

// "Пользователи": the program's accounts with their roles. Built once by the
// main window, shown from its administration menu; every show reloads the
// list. Only an administrator sees or changes anything here.
class CAdministrationUsers : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationUsers(QWidget *parent = nullptr);
    ~CAdministrationUsers() override;

    // Refills the table from the database; table row i shows usersList[i].
    void LoadContent();

    // The add/edit window, a child of this one.
    CAdministrationUsersEdit *editWindow = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_addButton_clicked();
    void on_editButton_clicked();
    void on_deleteButton_clicked();
    void on_tableWidget1_cellClicked(int row, int column);
    void on_closeButton_clicked();

private:
    // The row index last acted on.
    int currentRow = -1;
    CLog4net logger;
    Ui::CAdministrationUsers *ui;
};
