#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

class CaddTypeWireForm;
class QShowEvent;
class QXmlStreamWriter;

namespace Ui {
class CtypeWireForm;
}

// "Типы проводов": the shipped wire types (TYPEWIRES, read-only, tinted)
// and the user's own (TYPEWIRES_USER, ids from 1000) in one list; row i
// shows element i of `listed`, as read from the configuration's wire-type list. Ground-wire cables
// are listed but hidden: they have their own window. Built once by the main
// window.
class CtypeWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CtypeWireForm(QWidget *parent = nullptr);
    ~CtypeWireForm() override;

    // Reloads the wire types, marks and coefficients and rebuilds the table.
    void LoadContent();
    // The wire-type table's column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);

    CaddTypeWireForm *addTypeWireForm = nullptr; // a child of this window
    // The row Edit works on: set by the click rule only, -1 for none.
    int index = -1;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_tableWidget_cellClicked(int row, int column);
    void on_closeButton_clicked();
    void on_editButton_clicked();
    void on_addButton_clicked();
    void on_deleteButton_clicked();

private:
    void SetGui();

    CLog4net logger;
    // The rows the table shows, as this window read them: the rows and their
    // boxes stand for these by position, and the configuration's list is
    // read again by other windows while this one stays open.
    QList<tTYPEWIRE> listed;
    Ui::CtypeWireForm *ui;
};
