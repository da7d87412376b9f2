#pragma once

#include <QWidget>

namespace Ui {
class CclassUVlForm;
}

// "Классы напряжения ВЛ": window, built once by the main window.
class CclassUVlForm : public QWidget
{
    Q_OBJECT

public:
    explicit CclassUVlForm(QWidget *parent = nullptr);
    ~CclassUVlForm() override;

private:
    Ui::CclassUVlForm *ui;
};
