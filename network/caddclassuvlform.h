#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddClassUVlForm;
}

class QShowEvent;

// Adds a voltage class or changes the one copied by the list's Edit; the
// list window sets mode ("add" or "edit") and shows it.
class CaddClassUVlForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddClassUVlForm(QWidget *parent = nullptr);
    ~CaddClassUVlForm() override;

    QString mode;
    // The class copied by the last Edit; the edit show re-reads its texts.
    tVOLTAGE row;

    // The text as stored: without "  +" runs, tabs, line feeds and carriage
    // returns; nothing put in their place, blanks not trimmed.
    QString clearString(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    CLog4net logger;
    Ui::CaddClassUVlForm *ui;
};
