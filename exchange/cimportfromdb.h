#pragma once

#include "exchange/exchangefile.h"

#include <QWidget>

class QTreeWidgetItem;

namespace Merge {
class IdMap;
}

namespace Ui {
class CImportFromDb;
}

// "Импорт": the user loads an exchange file, ticks its stations,
// substations and lines and merges them into the database, on request with
// their archived calculations. Built once by the main window; showing it
// empties the tree, and a file's content appears only after a load.
class CImportFromDb : public QWidget
{
    Q_OBJECT

public:
    explicit CImportFromDb(QWidget *parent = nullptr);
    ~CImportFromDb() override;

    // The tower and a transformer that a calculation of the loaded file
    // names, brought into the database and appended to the map (the merge's
    // own operations on this window's document).
    void AddOpory(const QString &opory, Merge::IdMap &towers);
    void AddTrans(const QString &paramSys, Merge::IdMap &transformers);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column);

private:
    // The stations of the document with their substations and lines; false
    // (with the reason) when there are more than the window can show.
    bool buildTree(QString *why);
    // An empty tree and document, "Импорт" off.
    void forgetFile();

    Exchange::Document document;
    Ui::CImportFromDb *ui;
};
