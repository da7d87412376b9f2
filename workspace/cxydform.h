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

private:
    Ui::CxydForm *ui;
};
