#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CAddTypeOpory;
}

class QShowEvent;

// Adds a tower type or changes the one picked by the list's Edit (which
// reads the row first, readStored). The class chooser offers the voltage
// classes by their kV, each item's data its vlt_id.
class CAddTypeOpory : public QWidget
{
    Q_OBJECT

public:
    explicit CAddTypeOpory(QWidget *parent = nullptr);
    ~CAddTypeOpory() override;

    QString mode;
    // The tower picked by the last Edit; Save changes the row of its id.
    tTYPE_Opory row;

    // The row of `row`'s id as the database holds it now, for the edit show:
    // false when the window must not open (the row deleted meanwhile, told
    // and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_comboBox_us_id_currentIndexChanged(int index);

private:
    // The fields' texts in the table's order, the class as its id (empty for
    // none).
    QStringList texts() const;

    CLog4net logger;
    Ui::CAddTypeOpory *ui;
    QStringList stored;
    EditedRow edited;
};
