#pragma once

#include <QWidget>

namespace Ui {
class CwindSpeedForm;
}

// "Скорости ветра": window, built once by the main window.
class CwindSpeedForm : public QWidget
{
    Q_OBJECT

public:
    explicit CwindSpeedForm(QWidget *parent = nullptr);
    ~CwindSpeedForm() override;

private:
    Ui::CwindSpeedForm *ui;
};
