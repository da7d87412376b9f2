#pragma once

#include <QWidget>

namespace Ui {
class CTypeOpory;
}

// "Типы опор": window, built once by the main window.
class CTypeOpory : public QWidget
{
    Q_OBJECT

public:
    explicit CTypeOpory(QWidget *parent = nullptr);
    ~CTypeOpory() override;

private:
    Ui::CTypeOpory *ui;
};
