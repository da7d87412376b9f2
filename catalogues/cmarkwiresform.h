#pragma once

#include <QWidget>

namespace Ui {
class CmarkWiresForm;
}

// "Марки проводов": window, built once by the main window.
class CmarkWiresForm : public QWidget
{
    Q_OBJECT

public:
    explicit CmarkWiresForm(QWidget *parent = nullptr);
    ~CmarkWiresForm() override;

private:
    Ui::CmarkWiresForm *ui;
};
