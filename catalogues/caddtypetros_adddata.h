#pragma once

#include "common/referencetypes.h"

#include <QDialog>

namespace Ui {
class CAddTypeTros_AddData;
}

// Asks for the internal reactance at 200 A of a ground-wire cable that has no
// current-dependent data yet (cables taken over from the previous
// generation's database) and stores the cable's impedance table.
class CAddTypeTros_AddData : public QDialog
{
    Q_OBJECT

public:
    explicit CAddTypeTros_AddData(QWidget *parent = nullptr);
    ~CAddTypeTros_AddData() override;

    // Reads the cable's type row (user types from 1000 up) and shows its
    // name; the rows found: 0 when there is no such type, -1 when the query
    // could not be run.
    int LoadContent(int id);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_OkButton_clicked();

private:
    tTYPEWIRE cable;
    Ui::CAddTypeTros_AddData *ui;
};
