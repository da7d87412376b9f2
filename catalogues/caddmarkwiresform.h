#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddMarkWiresForm;
}

class QShowEvent;

// Adds a wire mark or changes the one copied by the list's Edit; the class
// chooser offers every wire class ("Трос" too), entry i being element i of
// the configuration's wire-class list.
class CaddMarkWiresForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddMarkWiresForm(QWidget *parent = nullptr);
    ~CaddMarkWiresForm() override;

    QString mode;
    // The mark copied by the last Edit; the edit show re-reads its texts.
    tMARKWIRE row;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    CLog4net logger;
    Ui::CaddMarkWiresForm *ui;
};
