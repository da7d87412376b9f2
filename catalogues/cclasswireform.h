#pragma once

#include <QWidget>

namespace Ui {
class CclassWireForm;
}

// "Классы проводов": window, built once by the main window.
class CclassWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CclassWireForm(QWidget *parent = nullptr);
    ~CclassWireForm() override;

private:
    Ui::CclassWireForm *ui;
};
