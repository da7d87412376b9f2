#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CAddTypeOpory;
}

class QShowEvent;

// Adds a tower type or changes the one copied by the list's Edit. The class
// chooser offers the voltage classes by their kV, each item's data its
// vlt_id.
class CAddTypeOpory : public QWidget
{
    Q_OBJECT

public:
    explicit CAddTypeOpory(QWidget *parent = nullptr);
    ~CAddTypeOpory() override;

    QString mode;
    // The tower copied by the last Edit; Save changes the row of its id.
    tTYPE_Opory row;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_comboBox_us_id_currentIndexChanged(int index);

private:
    CLog4net logger;
    Ui::CAddTypeOpory *ui;
};
