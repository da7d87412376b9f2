#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddStationForm;
}

// "Добавить эл.сеть" / "Изменить эл.сеть": one row of STATION, the network
// that the tree's currentStationId names when editing. Built once by the main
// window; the opener sets mode ("add", anything else edits) and shows it.
class CaddStationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddStationForm(QWidget *parent = nullptr);
    ~CaddStationForm() override;

    QString mode;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    CLog4net logger;
    Ui::CaddStationForm *ui;
};
