#pragma once

#include <QWidget>

namespace Ui {
class CimportCfg;
}

// "Импорт конфигурационного файла": the import of old archive files; window, built once by the main window.
class CimportCfg : public QWidget
{
    Q_OBJECT

public:
    explicit CimportCfg(QWidget *parent = nullptr);
    ~CimportCfg() override;

private:
    Ui::CimportCfg *ui;
};
