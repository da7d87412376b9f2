#pragma once

#include <QWidget>

namespace Ui {
class CImportFromDb;
}

// "Импорт": window, built once by the main window.
class CImportFromDb : public QWidget
{
    Q_OBJECT

public:
    explicit CImportFromDb(QWidget *parent = nullptr);
    ~CImportFromDb() override;

private:
    Ui::CImportFromDb *ui;
};
