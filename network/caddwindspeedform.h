#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddWindSpeedForm;
}

class QShowEvent;

// Adds a wind-speed grade or changes the one copied by the list's Edit; the
// list window sets mode ("add" or "edit") and shows it.
class CaddWindSpeedForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddWindSpeedForm(QWidget *parent = nullptr);
    ~CaddWindSpeedForm() override;

    QString mode;
    // The grade copied by the last Edit; Save changes the row of its w_s_id.
    tWINDSPEED row;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    CLog4net logger;
    Ui::CaddWindSpeedForm *ui;
};
