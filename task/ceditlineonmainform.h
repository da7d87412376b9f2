#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class CeditLineOnMainForm;
}

// "Редактирование параметров плавки линии": window, built once by the main window.
class CeditLineOnMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit CeditLineOnMainForm(QWidget *parent = nullptr);
    ~CeditLineOnMainForm() override;

    // "add" for a new segment of the chosen line, "edit" for the task
    // page's current row; set by the opener before it shows the window.
    QString mode;

private:
    Ui::CeditLineOnMainForm *ui;
};
