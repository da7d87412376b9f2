#pragma once

#include "common/editedrow.h"
#include "database/clog4net.h"

#include <QWidget>

class QShowEvent;

namespace Ui {
class CxydForm;
}

// "Расчет Xуд": the specific inductive reactance of one segment row of the
// parameter page from the tower's phase distances, the depth of the earth
// return, the wire's diameter and wires per phase. The opener sets rowIndex
// and puts the row's diameter, X_уд and wire count into the calculation
// input, then shows it; the window stores the distances in the tower and
// hands the result to the row. The distances are shown rounded; a field the
// user leaves as shown keeps the distance it showed, every digit of it.
// Built once by the main window.
class CxydForm : public QWidget
{
    Q_OBJECT

public:
    explicit CxydForm(QWidget *parent = nullptr);
    ~CxydForm() override;

    // The row of the parameter page's segment table the window works for;
    // set by the page before it shows the window.
    int rowIndex = 0;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_solvButton_clicked();
    void on_closeButton_clicked();

private:
    // The scheme page shows the automatic choice or a combined melting.
    static bool pseudoScheme();

    CLog4net logger;
    Ui::CxydForm *ui;
    // The distance fields' texts at the last showing, and the distances
    // they showed.
    EditedRow shown;
    double shownDistances[3] = {0, 0, 0};
};
