#pragma once

#include "catalogues/wirechoosers.h"
#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QList>
#include <QWidget>

namespace Ui {
class CaddTypeTros;
}

class QLineEdit;
class QShowEvent;

// Adds a user's ground-wire cable or changes the one picked by the list's
// Edit, together with its impedance table, computed from the steel section,
// r20 and the reactance at 200 A (TrosTables) when one of them (or the
// name's kind, steel or steel-aluminium) is new or changed; otherwise an
// edit leaves the stored table, typed or computed, as it is. The list window
// sets mode ("add" or "edit"), for an edit reads the row (readStored) and
// shows it.
class CaddTypeTros : public QWidget
{
    Q_OBJECT

public:
    explicit CaddTypeTros(QWidget *parent = nullptr);
    ~CaddTypeTros() override;

    QString mode;
    // The cable picked by the last Edit, its id with the user offset (as read
    // by readStored); an add puts the new cable's id here.
    tTYPEWIRE row;
    // Ids of the entries of the mark and coefficient choosers, in their order.
    QList<int> markIds;
    QList<double> coefficientIds;

    // The row of `row`'s id and the X list of its table as the database
    // holds them now (one statement), for the edit show: false when the
    // window must not open (the cable deleted meanwhile, told and the list
    // read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_comboBox_classwire_currentIndexChanged(int index);

private:
    WireChoosers choosers();
    // The log lines of the fields of `values` (an add: the name alone).
    QList<CLog4net::FieldLine> wroteLines(bool edit, const QStringList &values) const;
    // The texts in the fields' order of Catalogue::typeWiresUser(), `dst`
    // as stored (the window shows none), the mark and coefficient as the
    // ids chosen.
    QStringList texts();

    CLog4net logger;
    Ui::CaddTypeTros *ui;
    // The row as read, the table's X list last.
    QStringList stored;
    EditedRow edited;
    QString shownX200;
};
