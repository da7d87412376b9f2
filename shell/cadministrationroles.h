#pragma once

#include "common/editedrow.h"

#include <QWidget>

namespace Ui {
class CAdministrationRoles;
}

class QCheckBox;
class QShowEvent;

// "Роли": the ten rights of each role. Rights are read at login, so a change
// takes effect at the user's next login. The administration right itself is
// never changed here. A role picked is read by its key at the pick, and a
// save writes only the rights whose box was changed.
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
    // The rights of the role at index, read by its key; false (nothing to
    // save) when gone (told, the roles read again) or not read (told).
    bool showRole(int index);
    // The ten boxes as EditedRow compares them.
    QStringList ticks() const;

    Ui::CAdministrationRoles *ui;
    bool listRead = false;
    EditedRow shown;
};
