#pragma once

#include <QWidget>

namespace Ui {
class CCheckComboSPG;
}

// "Комбинированная плавка": window, built once by the main window.
class CCheckComboSPG : public QWidget
{
    Q_OBJECT

public:
    explicit CCheckComboSPG(QWidget *parent = nullptr);
    ~CCheckComboSPG() override;

private:
    Ui::CCheckComboSPG *ui;
};
