#pragma once

#include <QWidget>

class QTreeWidgetItem;

namespace Ui {
class CExportFromDb;
}

// "Экспорт": the user ticks stations, substations and lines and writes them,
// with everything they reference, to an exchange file. Built once by the
// main window; the tree is rebuilt from the database at every showing.
class CExportFromDb : public QWidget
{
    Q_OBJECT

public:
    explicit CExportFromDb(QWidget *parent = nullptr);
    ~CExportFromDb() override;

    // Refills the station, substation and line lists and builds the tree
    // from them, nothing ticked.
    void UpdateTreeView();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CExportFromDb *ui;
};
