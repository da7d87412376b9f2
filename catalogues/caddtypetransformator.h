#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CAddTypeTransformator;
}

class QShowEvent;

// Adds a transformer type or changes the one copied by the list's Edit. The
// network voltage class of each winding is not typed: Save derives it from
// the voltage classes.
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
    // The type copied by the last Edit; Save changes the row of its id.
    tTYPE_Transformator row;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    CLog4net logger;
    Ui::CAddTypeTransformator *ui;
};
