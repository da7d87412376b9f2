#pragma once

#include "common/editedrow.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddSubstationForm;
}

// "Добавить подстанцию" / "Изменить выбранную подстанцию": one row of
// SUBSTATION with its electric network. Works on the tree's
// currentSubstationId and proposes its currentStationId; the network picked
// in the box stays the window's own (the tree's ids say what the tree shows
// selected). Built once by the main window, opened with mode "add" or
// anything else to edit. An edit opens on the row as the database holds it
// then, and its save writes only the name or network that was changed.
class CaddSubstationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddSubstationForm(QWidget *parent = nullptr);
    ~CaddSubstationForm() override;

    QString mode;

    // Showing the window fills it; an edit whose row is gone or could not be
    // read leaves it hidden (NetworkEdit::opened).
    void setVisible(bool visible) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    bool fill();
    // The name and the network's id, as EditedRow compares them.
    QStringList fields() const;

    CLog4net logger;
    EditedRow shown;
    Ui::CaddSubstationForm *ui;
};
