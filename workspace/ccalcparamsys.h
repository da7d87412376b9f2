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
    // Called by the parameter page after it has set the values below,
    // before it shows the window.
    void clear();

    // Preset by the parameter page from its fields of the substation.
    double xSys = 0; // Ohm
    double rSys = 0; // Ohm
    double uPl = 0;  // melting voltage, kV
    // 1 or 2: the substation whose feeding system is computed.
    int busNumber = 1;

private:
    Ui::CCalcParamSys *ui;
};
