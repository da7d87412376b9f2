#pragma once

#include <QWidget>

namespace Ui {
class CxydForm;
}

// "Расчет Xуд": window, built once by the main window.
class CxydForm : public QWidget
{
    Q_OBJECT

public:
    explicit CxydForm(QWidget *parent = nullptr);
    ~CxydForm() override;

    // The row of the parameter page's segment table the window works for;
    // set by the page before it shows the window.
    int rowIndex = 0;

private:
    Ui::CxydForm *ui;
};
