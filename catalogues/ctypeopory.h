#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CTypeOpory;
}

class CAddTypeOpory;
class QShowEvent;

// "Типы опор": the tower types (opory) in ascending voltage-class id, built
// once by the main window. Table row i shows element i of `listed`, as read from the configuration's
// tower list; the class column shows the kV of the class the tower names.
class CTypeOpory : public QWidget
{
    Q_OBJECT

public:
    explicit CTypeOpory(QWidget *parent = nullptr);
    ~CTypeOpory() override;

    // Reloads the tower and voltage-class lists and rebuilds the table.
    void LoadContent();

    CAddTypeOpory *addTypeOpory = nullptr; // a child of this window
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
    CLog4net logger;
    // The rows the table shows, as this window read them: the rows and their
    // boxes stand for these by position, and the configuration's list is
    // read again by other windows while this one stays open.
    QList<tTYPE_Opory> listed;
    Ui::CTypeOpory *ui;
};
