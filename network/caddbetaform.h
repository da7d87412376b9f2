#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"

#include <QWidget>

namespace Ui {
class CaddBetaForm;
}

class QShowEvent;

// Adds a temperature coefficient or changes the one picked by the list's
// Edit (which reads the row first, readStored), with the wire classes it
// applies to ticked in a check list (row i is element i of the
// configuration's wire-class list).
class CaddBetaForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddBetaForm(QWidget *parent = nullptr);
    ~CaddBetaForm() override;

    QString mode;
    // The coefficient picked by the last Edit; Save changes the row of its id.
    tBeta_table row;

    // The row of `row`'s id as the database holds it now, for the edit show:
    // false when the window must not open (the row deleted meanwhile, told
    // and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    // The class list of the ticked boxes and the value, in the table's order.
    QStringList texts() const;

    Ui::CaddBetaForm *ui;
    QStringList stored;
    EditedRow edited;
};
