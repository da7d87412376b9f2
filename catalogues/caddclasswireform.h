#pragma once

#include "common/editedrow.h"

#include <QWidget>

namespace Ui {
class CaddClassWireForm;
}

class QShowEvent;

// Adds a conductor class or renames the one picked by the list's Edit
// (which reads the row first, readStored).
class CaddClassWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddClassWireForm(QWidget *parent = nullptr);
    ~CaddClassWireForm() override;

    QString mode;
    // The class picked by the last Edit, and its name as readStored read it.
    int classId = 0;
    QString className;

    // The row of classId as the database holds it now, for the edit show:
    // false when the window must not open (the row deleted meanwhile, told
    // and the list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CaddClassWireForm *ui;
    EditedRow edited;
};
