#pragma once

#include <QWidget>

namespace Ui {
class CAngleForm;
}

// "Направление ветра": window, built once by the main window.
class CAngleForm : public QWidget
{
    Q_OBJECT

public:
    explicit CAngleForm(QWidget *parent = nullptr);
    ~CAngleForm() override;

private:
    Ui::CAngleForm *ui;
};
