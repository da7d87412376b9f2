#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CwindSpeedForm;
}

class CaddWindSpeedForm;
class QShowEvent;

// "Скорости ветра": the grades of the wind-force scale (WINDSPEED), built
// once by the main window. Table row i shows element i of `listed`, as read from the configuration's
// wind list.
class CwindSpeedForm : public QWidget
{
    Q_OBJECT

public:
    explicit CwindSpeedForm(QWidget *parent = nullptr);
    ~CwindSpeedForm() override;

    // Reloads the wind list and rebuilds the table from it.
    void LoadContent();

    CaddWindSpeedForm *addWindSpeedForm = nullptr; // a child of this window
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
    QList<tWINDSPEED> listed;
    Ui::CwindSpeedForm *ui;
};
