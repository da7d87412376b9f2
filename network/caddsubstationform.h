#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddSubstationForm;
}

// "Добавить подстанцию" / "Изменить выбранную подстанцию": one row of
// SUBSTATION with its electric network. Works on the tree's
// currentSubstationId and currentStationId; built once by the main window,
// opened with mode "add" or anything else to edit.
class CaddSubstationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddSubstationForm(QWidget *parent = nullptr);
    ~CaddSubstationForm() override;

    QString mode;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    // A network picked by the user becomes the tree's current one.
    void on_comboBox1_activated(int index);

private:
    CLog4net logger;
    Ui::CaddSubstationForm *ui;
};
