#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddMarkWiresForm;
}

class QShowEvent;

// Adds a wire mark or changes the one picked by the list's Edit (which
// reads the row first, readStored); the class chooser offers every wire
// class ("Трос" too), entry i being element i of the configuration's
// wire-class list.
class CaddMarkWiresForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddMarkWiresForm(QWidget *parent = nullptr);
    ~CaddMarkWiresForm() override;

    QString mode;
    // The mark picked by the last Edit; Save changes the row of its mk_w_id.
    tMARKWIRE row;

    // The row of `row`'s mk_w_id as the database holds it now, for the edit
    // show: false when the window must not open (the row deleted meanwhile,
    // told and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // Name, description and the chosen class's id (empty for none), in the
    // table's order.
    QStringList texts() const;

    CLog4net logger;
    Ui::CaddMarkWiresForm *ui;
    QStringList stored;
    EditedRow edited;
};
