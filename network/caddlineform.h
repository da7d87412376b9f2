#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddLineForm;
}

// "Добавить линию" / "Изменить выбранную линию": one row of LINE with its
// substation and voltage class. Works on the tree's currentSubstationId and,
// when editing, currentLineId; built once by the main window, opened with
// mode "add" or "edit".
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
    // A substation picked by the user becomes the tree's current one.
    void on_oneSubstationComboBox_activated(int index);

private:
    CLog4net logger;
    Ui::CaddLineForm *ui;
};
