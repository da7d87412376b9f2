#pragma once

#include "common/editedrow.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddStationForm;
}

// "Добавить эл.сеть" / "Изменить эл.сеть": one row of STATION, the network
// that the tree's currentStationId names when editing. Built once by the main
// window; the opener sets mode ("add", anything else edits) and shows it. An
// edit opens on the row as the database holds it then, and its save writes
// the name only when it was changed.
class CaddStationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddStationForm(QWidget *parent = nullptr);
    ~CaddStationForm() override;

    QString mode;

    // Showing the window fills it; an edit whose row is gone or could not be
    // read leaves it hidden (NetworkEdit::opened).
    void setVisible(bool visible) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    bool fill();

    CLog4net logger;
    EditedRow shown;
    Ui::CaddStationForm *ui;
};
