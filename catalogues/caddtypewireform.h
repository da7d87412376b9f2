#pragma once

#include "catalogues/wirechoosers.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QList>
#include <QWidget>

namespace Ui {
class CaddTypeWireForm;
}

class QShowEvent;

// Adds a user's wire type or changes the one copied by the list's Edit; the
// list window sets mode ("add" or "edit") and shows it. The type's name is
// made from the mark and the typed sections.
class CaddTypeWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddTypeWireForm(QWidget *parent = nullptr);
    ~CaddTypeWireForm() override;

    QString mode;
    // The type copied by the last Edit, its id with the user offset.
    tTYPEWIRE row;
    // Ids of the entries of the mark and coefficient choosers, in their order.
    QList<int> markIds;
    QList<double> coefficientIds;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_comboBox_classwire_currentIndexChanged(int index);

private:
    WireChoosers choosers();

    CLog4net logger;
    Ui::CaddTypeWireForm *ui;
};
