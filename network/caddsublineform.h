#pragma once

#include <QWidget>

namespace Ui {
class CaddSublineForm;
}

// "Добавить новый участок": window, built once by the main window.
class CaddSublineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddSublineForm(QWidget *parent = nullptr);
    ~CaddSublineForm() override;

    QString mode;

private:
    Ui::CaddSublineForm *ui;
};
