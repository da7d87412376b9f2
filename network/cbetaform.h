#pragma once

#include "common/referencetypes.h"

#include <QWidget>

namespace Ui {
class CbetaForm;
}

class CaddBetaForm;
class QShowEvent;

// "Температурные коэффициенты": the temperature coefficients of resistance
// (beta_table), built once by the main window. Table row i shows element i
// of `listed`, as read from the configuration's coefficient list. Nothing
// here is logged.
class CbetaForm : public QWidget
{
    Q_OBJECT

public:
    explicit CbetaForm(QWidget *parent = nullptr);
    ~CbetaForm() override;

    // Reloads the coefficient list and rebuilds the table from it.
    void LoadContent();

    CaddBetaForm *addBetaForm = nullptr; // a child of this window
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
    // The rows the table shows, as this window read them: the rows and their
    // boxes stand for these by position, and the configuration's list is
    // read again by other windows while this one stays open.
    QList<tBeta_table> listed;
    Ui::CbetaForm *ui;
};
