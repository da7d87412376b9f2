#pragma once

#include <QWidget>

namespace Ui {
class CExportFromKalimar3;
}

// "Экспорт БД MS SQL из ПК Калимар 3": window, built once by the main window.
class CExportFromKalimar3 : public QWidget
{
    Q_OBJECT

public:
    explicit CExportFromKalimar3(QWidget *parent = nullptr);
    ~CExportFromKalimar3() override;

private:
    Ui::CExportFromKalimar3 *ui;
};
