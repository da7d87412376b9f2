#pragma once

#include <QDialog>

namespace Ui {
class CLoadArchiveTask_AddData;
}

// "Загрузка расчета": dialog, built once by the main window.
class CLoadArchiveTask_AddData : public QDialog
{
    Q_OBJECT

public:
    explicit CLoadArchiveTask_AddData(QWidget *parent = nullptr);
    ~CLoadArchiveTask_AddData() override;

private:
    Ui::CLoadArchiveTask_AddData *ui;
};
