#pragma once

#include <QWidget>

namespace Ui {
class CaddClassWireForm;
}

class QShowEvent;

// Adds a conductor class or renames the one picked by the list's Edit.
class CaddClassWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddClassWireForm(QWidget *parent = nullptr);
    ~CaddClassWireForm() override;

    QString mode;
    // The class picked by the last Edit; its name is re-read when shown.
    int classId = 0;
    QString className;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CaddClassWireForm *ui;
};
