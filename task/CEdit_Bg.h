#pragma once

#include <QString>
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

    // Who opened the dialog and gets its result: "CNewTask" (the task
    // page's current row) or "CeditLineOnMainForm" (the segment editor).
    QString caller;

private:
    Ui::CEdit_Bg *ui;
};
