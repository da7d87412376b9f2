#pragma once

#include "catalogues/wirechoosers.h"
#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QList>
#include <QWidget>

namespace Ui {
class CaddTypeWireForm;
}

class QShowEvent;

// Adds a user's wire type or changes the one picked by the list's Edit; the
// list window sets mode ("add" or "edit"), for an edit reads the row
// (readStored) and shows it. The type's name is made from the mark and the
// typed sections, anew only when one of them is new or changed.
class CaddTypeWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddTypeWireForm(QWidget *parent = nullptr);
    ~CaddTypeWireForm() override;

    QString mode;
    // The type picked by the last Edit, its id with the user offset (as read
    // by readStored).
    tTYPEWIRE row;
    // Ids of the entries of the mark and coefficient choosers, in their order.
    QList<int> markIds;
    QList<double> coefficientIds;

    // The row of `row`'s id as the database holds it now, for the edit show:
    // false when the window must not open (the row deleted meanwhile, told
    // and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_comboBox_classwire_currentIndexChanged(int index);

private:
    WireChoosers choosers();
    // The texts in the table's order, the name as stored, the numbers as
    // typed, the mark and coefficient as the ids chosen.
    QStringList texts();

    CLog4net logger;
    Ui::CaddTypeWireForm *ui;
    QStringList stored;
    EditedRow edited;
};
