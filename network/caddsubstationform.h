#pragma once

#include <QWidget>

namespace Ui {
class CaddSubstationForm;
}

// "Добавить подстанцию": window, built once by the main window.
class CaddSubstationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddSubstationForm(QWidget *parent = nullptr);
    ~CaddSubstationForm() override;

    QString mode;

private:
    Ui::CaddSubstationForm *ui;
};
