#pragma once

#include <QWidget>

namespace Ui {
class CaddLineForm;
}

// "Добавить линию": window, built once by the main window.
class CaddLineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddLineForm(QWidget *parent = nullptr);
    ~CaddLineForm() override;

    QString mode;

private:
    Ui::CaddLineForm *ui;
};
