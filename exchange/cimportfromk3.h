#pragma once

#include "exchange/exchangefile.h"

#include <QWidget>

namespace Ui {
class CImportFromK3;
}

// "Импорт БД из ПК Калимар 3": merges a file written by the export of the
// previous generation's database, every row of it, calculations included.
// Built once by the main window; the chosen path and the enabled "Импорт"
// stay for the rest of the run.
class CImportFromK3 : public QWidget
{
    Q_OBJECT

public:
    explicit CImportFromK3(QWidget *parent = nullptr);
    ~CImportFromK3() override;

    // The merge of the file named in the path field now, its result lines
    // in the list.
    void ImportFromXML();

    // The number of user wire types of that name (the merge's only question
    // of this kind); any other table or column gives 0.
    static int CheckStringData(QString table, QString column, QString value);

protected:
    void closeEvent(QCloseEvent *event) override;
    // "Импорт" is offered only to a user who may add to the network.
    void showEvent(QShowEvent *event) override;

private slots:
    void on_openFile_clicked();
    void on_importButton_clicked();
    void on_closeButton_clicked();

private:
    Exchange::Document document;
    Ui::CImportFromK3 *ui;
};
