#pragma once

#include <QWidget>

namespace Ui {
class CCalcParamSys;
}

// "Параметры системы": window, built once by the main window.
class CCalcParamSys : public QWidget
{
    Q_OBJECT

public:
    explicit CCalcParamSys(QWidget *parent = nullptr);
    ~CCalcParamSys() override;

    // Empties the voltage-class and transformer choosers.
    void clearAllForm();

private:
    Ui::CCalcParamSys *ui;
};
