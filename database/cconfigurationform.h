#pragma once

#include <QWidget>

namespace Ui {
class CconfigurationForm;
}

// "Общие": window, built once by the main window.
class CconfigurationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CconfigurationForm(QWidget *parent = nullptr);
    ~CconfigurationForm() override;

private:
    Ui::CconfigurationForm *ui;
};
