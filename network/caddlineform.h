#pragma once

#include "common/editedrow.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CaddLineForm;
}

// "Добавить линию" / "Изменить выбранную линию": one row of LINE with its
// substation and voltage class. Proposes the tree's currentSubstationId and,
// when editing, works on currentLineId; the substation picked in the box stays
// the window's own. Built once by the main window, opened with mode "add" or
// "edit". An edit opens on the row as the database holds it then, and its
// save writes only the name, substation or class that was changed.
class CaddLineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddLineForm(QWidget *parent = nullptr);
    ~CaddLineForm() override;

    QString mode;

    // Showing the window fills it; an edit whose row is gone or could not be
    // read leaves it hidden (NetworkEdit::opened).
    void setVisible(bool visible) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    bool fill();
    // The name, the substation's id and the class's id (empty for none), as
    // EditedRow compares them.
    QStringList fields() const;

    CLog4net logger;
    EditedRow shown;
    Ui::CaddLineForm *ui;
};
