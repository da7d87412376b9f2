#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CTypeTransformator;
}

class CAddTypeTransformator;
class QShowEvent;

// "Типы трансформаторов": the transformer types (transformator), built once
// by the main window. Table row i shows element i of `listed`, as read from the configuration's
// transformer list; the derived voltage classes are not shown.
class CTypeTransformator : public QWidget
{
    Q_OBJECT

public:
    explicit CTypeTransformator(QWidget *parent = nullptr);
    ~CTypeTransformator() override;

    // Reloads the transformer list and rebuilds the table from it.
    void LoadContent();

    CAddTypeTransformator *addTypeTransformator = nullptr; // a child of this window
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
    CLog4net logger;
    // The rows the table shows, as this window read them: the rows and their
    // boxes stand for these by position, and the configuration's list is
    // read again by other windows while this one stays open.
    QList<tTYPE_Transformator> listed;
    Ui::CTypeTransformator *ui;
};
