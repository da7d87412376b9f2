#pragma once

#include <QWidget>

namespace Ui {
class CfusionSchemeForm;
}

// "Схемы плавки": window, built once by the main window.
class CfusionSchemeForm : public QWidget
{
    Q_OBJECT

public:
    explicit CfusionSchemeForm(QWidget *parent = nullptr);
    ~CfusionSchemeForm() override;

private:
    Ui::CfusionSchemeForm *ui;
};
