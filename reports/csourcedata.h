#pragma once

#include <QWidget>

namespace Ui {
class CSourceData;
}

// "Исходные данные ": window, built once by the main window.
class CSourceData : public QWidget
{
    Q_OBJECT

public:
    explicit CSourceData(QWidget *parent = nullptr);
    ~CSourceData() override;

private:
    Ui::CSourceData *ui;
};
