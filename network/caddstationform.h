#pragma once

#include <QWidget>

namespace Ui {
class CaddStationForm;
}

// "Добавить эл.сеть": window, built once by the main window.
class CaddStationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddStationForm(QWidget *parent = nullptr);
    ~CaddStationForm() override;

    QString mode;

private:
    Ui::CaddStationForm *ui;
};
