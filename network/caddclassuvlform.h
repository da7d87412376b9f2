#pragma once

#include "common/editedrow.h"
#include "common/referencetypes.h"
#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CaddClassUVlForm;
}

class QShowEvent;

// Adds a voltage class or changes the one picked by the list's Edit; the
// list window sets mode ("add" or "edit"), for an edit reads the row
// (readStored) and shows it.
class CaddClassUVlForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddClassUVlForm(QWidget *parent = nullptr);
    ~CaddClassUVlForm() override;

    QString mode;
    // The class picked by the last Edit; Save changes the row of its vlt_id.
    tVOLTAGE row;

    // The row of `row`'s vlt_id as the database holds it now, for the edit
    // show: false when the window must not open (the row deleted meanwhile,
    // told and the list read again; a read that failed, told).
    bool readStored();

    // The text as stored: without "  +" runs, tabs, line feeds and carriage
    // returns; nothing put in their place, blanks not trimmed.
    QString clearString(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    QStringList texts() const;

    CLog4net logger;
    Ui::CaddClassUVlForm *ui;
    QStringList stored;
    EditedRow edited;
};
