#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddSubstationForm;
}

// "Добавить подстанцию" / "Изменить выбранную подстанцию": one row of
// SUBSTATION with its electric network. Works on the tree's
// currentSubstationId and proposes its currentStationId; the network picked
// in the box stays the window's own (the tree's ids say what the tree shows
// selected). Built once by the main window, opened with mode "add" or
// anything else to edit.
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

private:
    CLog4net logger;
    Ui::CaddSubstationForm *ui;
};
