#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddWindSpeedForm;
}

class QShowEvent;

// Adds a wind-speed grade or changes the one picked by the list's Edit; the
// list window sets mode ("add" or "edit"), for an edit reads the row
// (readStored) and shows it.
class CaddWindSpeedForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddWindSpeedForm(QWidget *parent = nullptr);
    ~CaddWindSpeedForm() override;

    QString mode;
    // The grade picked by the last Edit; Save changes the row of its w_s_id.
    tWINDSPEED row;

    // The row of `row`'s w_s_id as the database holds it now, for the edit
    // show: false when the window must not open (the row deleted meanwhile,
    // told and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    // The fields' texts, in the table's order.
    QStringList texts() const;

    CLog4net logger;
    Ui::CaddWindSpeedForm *ui;
    QStringList stored;
    EditedRow edited;
};
