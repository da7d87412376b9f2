#pragma once

#include <QWidget>

namespace Ui {
class CEdit_Bg;
}

// "Толщина стенки гололеда": window, built once by the main window.
class CEdit_Bg : public QWidget
{
    Q_OBJECT

public:
    explicit CEdit_Bg(QWidget *parent = nullptr);
    ~CEdit_Bg() override;

    // Back to the initial state: choices reset, fields emptied.
    void Clear();

private:
    Ui::CEdit_Bg *ui;
};
