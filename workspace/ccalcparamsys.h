#pragma once

#include "common/typednumber.h"

#include <QWidget>

class QCloseEvent;
class QLineEdit;
class QShowEvent;

namespace Ui {
class CCalcParamSys;
}

// "Параметры системы": the resistance and reactance of the feeding system of
// substation 1 or 2 together with its melting transformer, referred to the
// melting voltage. The parameter page presets the values and shows it; the
// chosen voltage class and transformer go into the calculation input at
// once, the results back to the page when the window is closed. The values
// are shown with six digits; a field the user leaves as shown is taken as
// the value it showed, every digit of it. Built once by the main window,
// only shown and hidden.
class CCalcParamSys : public QWidget
{
    Q_OBJECT

public:
    explicit CCalcParamSys(QWidget *parent = nullptr);
    ~CCalcParamSys() override;

    // "Новый расчет": both choosers emptied and nothing chosen, the values 0.
    void clearAllForm();
    // Called by the parameter page after it has set the values below,
    // before it shows the window: no result yet.
    void clear();
    // Voltage classes and transformers reloaded, the page's values shown.
    void LoadContent();

    int uclassIndex = -1;  // entry of "Uclass_comboBox"; -1 = none
    int transIndex = -1;   // entry of "Trans_comboBox"; -1 = none
    double xSys = 0;       // Ohm
    double rSys = 0;       // Ohm
    double uSys = 0;       // kV
    // Uсис the page's answer was computed with, shown in place of the
    // voltage class's own (kV); 0: none.
    double heldUSys = 0;
    double uPl = 0;        // melting voltage: kV as preset, V after a calculation
    double rRas = 0;       // Ohm, referred to the melting voltage
    double xRas = 0;       // Ohm, referred to the melting voltage
    // 1 or 2: the substation whose feeding system is computed.
    int busNumber = 1;
    // 1 after a successful "Рассчитать".
    int isCalculated = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_Uclass_comboBox_currentIndexChanged(int index);
    void on_Trans_comboBox_currentIndexChanged(int index);
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

private:
    // The fields the window fills with a number.
    enum Field { Usys, Rsys, Xsys, Upl, FieldCount };

    // The scheme page shows an alternating-current scheme type.
    static bool alternatingCurrent();
    // The results handed to the parameter page, once calculated.
    void handBack();
    QLineEdit *edit(Field field) const;
    // The field shows the value; its text is remembered with it.
    void showNumber(Field field, double value);
    // What the calculation takes of the field: the value it showed while its
    // text is the one shown, else the number typed. False, told with the
    // field's name, for a text that is no number or a value of that sign.
    bool taken(Field field, TypedNumber::Sign sign, double *value);

    Ui::CCalcParamSys *ui;
    QString shownTexts[FieldCount];
    double shownValues[FieldCount] = {};
    // The melting voltage the last calculation took, kV, as it was shown or
    // typed (uPl / 1000 may differ from it in the last digit).
    double meltingKv = 0;
};
