#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CeditRangesForm;
}

// "Редактирование диапазона": changes the default, minimum and maximum of one
// RANGES row, copied in by the list window before it shows this window.
class CeditRangesForm : public QWidget
{
    Q_OBJECT

public:
    explicit CeditRangesForm(QWidget *parent = nullptr);
    ~CeditRangesForm() override;

    // Fills the fields from the row held.
    void LoadContent();

    int id = 0;
    QString sname;
    QString parametr;
    double defaultZnach = 0;
    double minZnach = 0;
    double maxZnach = 0;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_button1_clicked();
    void on_button2_clicked();

private:
    Ui::CeditRangesForm *ui;
    CLog4net logger;
};
