#pragma once

#include <QWidget>

namespace Ui {
class CExportFromDb;
}

// "Экспорт": window, built once by the main window.
class CExportFromDb : public QWidget
{
    Q_OBJECT

public:
    explicit CExportFromDb(QWidget *parent = nullptr);
    ~CExportFromDb() override;

private:
    Ui::CExportFromDb *ui;
};
