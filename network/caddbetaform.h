#pragma once

#include "common/referencetypes.h"

#include <QWidget>

namespace Ui {
class CaddBetaForm;
}

class QShowEvent;

// Adds a temperature coefficient or changes the one copied by the list's
// Edit, with the wire classes it applies to ticked in a check list (row i is
// element i of the configuration's wire-class list).
class CaddBetaForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddBetaForm(QWidget *parent = nullptr);
    ~CaddBetaForm() override;

    QString mode;
    // The coefficient copied by the last Edit.
    tBeta_table row;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::CaddBetaForm *ui;
};
