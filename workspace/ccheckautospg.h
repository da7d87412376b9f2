#pragma once

#include <QWidget>

namespace Ui {
class CCheckAutoSPG;
}

// "Автоматический выбор схемы плавки": window, built once by the main window.
class CCheckAutoSPG : public QWidget
{
    Q_OBJECT

public:
    explicit CCheckAutoSPG(QWidget *parent = nullptr);
    ~CCheckAutoSPG() override;

private:
    Ui::CCheckAutoSPG *ui;
};
