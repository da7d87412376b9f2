#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddLineForm;
}

// "Добавить линию" / "Изменить выбранную линию": one row of LINE with its
// substation and voltage class. Proposes the tree's currentSubstationId and,
// when editing, works on currentLineId; the substation picked in the box stays
// the window's own. Built once by the main window, opened with mode "add" or
// "edit".
class CaddLineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddLineForm(QWidget *parent = nullptr);
    ~CaddLineForm() override;

    QString mode;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    CLog4net logger;
    Ui::CaddLineForm *ui;
};
