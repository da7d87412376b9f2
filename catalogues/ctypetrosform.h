#pragma once

#include "catalogues/trostables.h"

#include <QWidget>

class CaddTypeTros;
class QShowEvent;
class QXmlStreamWriter;

namespace Ui {
class CtypeTrosForm;
}

// "Типы тросов": the ground-wire cables (wire types of class 4), shipped
// ones tinted and read-only, the user's own from id 1000; below the list,
// the impedance table of the selected cable, whose R and X cells of a
// user's cable are edited in place. Row i shows element i of the
// configuration's ground-wire list. Built once by the main window.
class CtypeTrosForm : public QWidget
{
    Q_OBJECT

public:
    explicit CtypeTrosForm(QWidget *parent = nullptr);
    ~CtypeTrosForm() override;

    // Refills the cable list; the selection and the buttons stay.
    void LoadContent();
    // Refills the impedance table for the list's current row (row 0 when
    // there is none). A cable still without its table after the dialog that
    // asks for it is looked for again in the list, read anew: one gone
    // meanwhile leaves no row selected.
    void LoadContent_Info();
    // The cable list's column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);

    // Straight lines through two points of a cable's table, for the
    // parameter page (TrosTables holds them; they keep no state).
    static double Interpol(double x0, double y0, double x1, double y1, double x)
    {
        return TrosTables::Interpol(x0, y0, x1, y1, x);
    }
    static double Exterpol(double x0, double x1, double x, double y0, double y1, int mode)
    {
        return TrosTables::Exterpol(x0, x1, x, y0, y1, mode);
    }

    CaddTypeTros *addTypeTros = nullptr; // a child of this window
    // The selected row of the cable list; -1 = none.
    int selectedRow = -1;

public slots:
    // Row -1 empties the impedance table, disables Edit and Delete and
    // leaves no row of the list selected.
    void on_tableWidget_cellClicked(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_tableWidget_2_cellChanged(int row, int column);
    void on_addButton_clicked();
    void on_editButton_clicked();
    void on_deleteButton_clicked();
    void on_closeButton_clicked();

private:
    // The impedance grid after a write told in doubt.
    void showTableWhenBack();
    void SetGui();

    Ui::CtypeTrosForm *ui;
};
