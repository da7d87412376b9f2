#pragma once

#include "exchange/k3export.h"

#include <QWidget>

namespace Ui {
class CExportFromKalimar3;
}

// "Экспорт БД MS SQL из ПК Калимар 3": the previous generation's database,
// reached over ODBC, written as an exchange file of twelve tables for the
// K3 import. Built once by the main window; its connection fields persist in
// "settings_k3.ini" in the working directory, the password never does.
class CExportFromKalimar3 : public QWidget
{
    Q_OBJECT

public:
    explicit CExportFromKalimar3(QWidget *parent = nullptr);
    ~CExportFromKalimar3() override;

    // The four connection keys of "settings_k3.ini" from their fields.
    void Save();
    // The export: connection, file, the twelve tables, the outcome.
    void BdToXML();
    // The connection the fields describe; login and password only without
    // Windows authentication.
    K3Export::Connection connection() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_checkBox_stateChanged(int state);
    void on_pushButton_clicked();
    void on_CloseButton_clicked();

private:
    void loadSettings();

    Ui::CExportFromKalimar3 *ui;
};
