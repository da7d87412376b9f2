#pragma once

#include "database/clog4net.h"

#include <QWidget>

class QTableWidget;

namespace Ui {
class CCheckComboSPG;
}

// "Комбинированная плавка": the first and the second scheme of a combined
// melting, picked side by side from the same rows; only compatible pairs
// can be formed. The selected cell of column 1 is the choice, the hidden
// column 0 remembers the row last picked in its table, the hidden column 2
// holds the code. Save stores the choice in the scheme page's listScheme
// (checked1, checked2) and in the calculation input, and gives page 3 the
// caption of the pair. Built once by the main window.
class CCheckComboSPG : public QWidget
{
    Q_OBJECT

public:
    explicit CCheckComboSPG(QWidget *parent = nullptr);
    ~CCheckComboSPG() override;

    // The offered schemes of the page's list in both tables, the last saved
    // choice selected.
    void LoadContent();
    // A row picked in the first (second) table: selected, and the other table
    // selects its partner (direct current) or offers only what may go with
    // it (alternating current).
    void SetTable1(int row);
    void SetTable2(int row);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_ComboSchem1_cellClicked(int row, int column);
    void on_ComboSchem2_cellClicked(int row, int column);
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

private:
    void setTable(QTableWidget *own, QTableWidget *other, int row);
    void cellClicked(QTableWidget *own, QTableWidget *other, int row, void (CCheckComboSPG::*setTable)(int));

    CLog4net logger;
    Ui::CCheckComboSPG *ui;
};
