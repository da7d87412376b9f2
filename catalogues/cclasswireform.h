#pragma once

#include "common/referencetypes.h"

#include <QWidget>

namespace Ui {
class CclassWireForm;
}

class CaddClassWireForm;
class QShowEvent;

// "Классы проводов": the conductor classes (classwires), built once by the
// main window. Table row i shows element i of `listed`, as read from the configuration's
// wire-class list. Nothing here is logged.
class CclassWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CclassWireForm(QWidget *parent = nullptr);
    ~CclassWireForm() override;

    // Reloads the wire-class list and rebuilds the table from it.
    void LoadContent();

    CaddClassWireForm *addClassWireForm = nullptr; // a child of this window
    // The row Edit works on: set by the click rule only, -1 for none.
    int index = -1;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_tableWidget_cellClicked(int row, int column);
    void on_addButton_clicked();
    void on_editButton_clicked();
    void on_deleteButton_clicked();
    void on_closeButton_clicked();

private:
    // The rows the table shows, as this window read them: the rows and their
    // boxes stand for these by position, and the configuration's list is
    // read again by other windows while this one stays open.
    QList<tClasswire> listed;
    Ui::CclassWireForm *ui;
};
