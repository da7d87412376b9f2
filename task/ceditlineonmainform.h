#pragma once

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

private:
    Ui::CeditLineOnMainForm *ui;
};
