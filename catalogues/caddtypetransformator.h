#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CAddTypeTransformator;
}

class QShowEvent;

// Adds a transformer type or changes the one picked by the list's Edit
// (which reads the row first, readStored). The network voltage class of each
// winding is not typed: Save derives it from the voltage classes when the
// winding's voltage is new or changed.
class CAddTypeTransformator : public QWidget
{
    Q_OBJECT

public:
    explicit CAddTypeTransformator(QWidget *parent = nullptr);
    ~CAddTypeTransformator() override;

    // The network voltage class (kV) of a winding of U kV, from the classes
    // as they are now: 0.4 up to 0.4 kV, else the smallest class v with
    // v <= U <= 1.1 v, else 1150.
    double UtoUseti(double U);

    QString mode;
    // The type picked by the last Edit; Save changes the row of its id.
    tTYPE_Transformator row;

    // The row of `row`'s id as the database holds it now, for the edit show:
    // false when the window must not open (the row deleted meanwhile, told
    // and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    // The texts in the table's order, the classes of the windings as stored.
    QStringList texts() const;

    CLog4net logger;
    Ui::CAddTypeTransformator *ui;
    QStringList stored;
    EditedRow edited;
};
