#pragma once

#include <QWidget>

namespace Ui {
class CAdministrationRoles;
}

class QCheckBox;
class QShowEvent;

// "Роли": the ten rights of each role. Rights are read at login, so a change
// takes effect at the user's next login. The administration right itself is
// never changed here.
class CAdministrationRoles : public QWidget
{
    Q_OBJECT

public:
    explicit CAdministrationRoles(QWidget *parent = nullptr);
    ~CAdministrationRoles() override;

    // Refills the role chooser from the database.
    void LoadContent();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_comboBox1_currentIndexChanged(int index);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CAdministrationRoles *ui;
};
