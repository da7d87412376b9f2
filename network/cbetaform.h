#pragma once

#include <QWidget>

namespace Ui {
class CbetaForm;
}

// "Температурные коэффициенты": window, built once by the main window.
class CbetaForm : public QWidget
{
    Q_OBJECT

public:
    explicit CbetaForm(QWidget *parent = nullptr);
    ~CbetaForm() override;

private:
    Ui::CbetaForm *ui;
};
