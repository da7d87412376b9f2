#pragma once

#include <QWidget>

namespace Ui {
class CImportFromK3;
}

// "Импорт БД из ПК Калимар 3": window, built once by the main window.
class CImportFromK3 : public QWidget
{
    Q_OBJECT

public:
    explicit CImportFromK3(QWidget *parent = nullptr);
    ~CImportFromK3() override;

private:
    Ui::CImportFromK3 *ui;
};
