#pragma once

#include "catalogues/wirechoosers.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QList>
#include <QWidget>

namespace Ui {
class CaddTypeTros;
}

class QLineEdit;
class QShowEvent;

// Adds a user's ground-wire cable or changes the one copied by the list's
// Edit, together with its impedance table, computed from the steel section,
// r20 and the reactance at 200 A (TrosTables). The list window sets mode
// ("add" or "edit") and shows it.
class CaddTypeTros : public QWidget
{
    Q_OBJECT

public:
    explicit CaddTypeTros(QWidget *parent = nullptr);
    ~CaddTypeTros() override;

    QString mode;
    // The cable copied by the last Edit, its id with the user offset; an add
    // puts the new cable's id here.
    tTYPEWIRE row;
    // Ids of the entries of the mark and coefficient choosers, in their order.
    QList<int> markIds;
    QList<double> coefficientIds;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_comboBox_classwire_currentIndexChanged(int index);

private:
    WireChoosers choosers();
    // The field's number; otherwise the warning that names its label.
    bool number(QLineEdit *field, const QString &label, double &value);

    CLog4net logger;
    Ui::CaddTypeTros *ui;
};
