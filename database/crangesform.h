#pragma once

#include <QWidget>

namespace Ui {
class CrangesForm;
}

// "Диапазоны": window, built once by the main window.
class CrangesForm : public QWidget
{
    Q_OBJECT

public:
    explicit CrangesForm(QWidget *parent = nullptr);
    ~CrangesForm() override;

private:
    Ui::CrangesForm *ui;
};
