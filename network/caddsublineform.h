#pragma once

#include "common/editedrow.h"
#include "common/rangewarnings.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui {
class CaddSublineForm;
}

// "Добавить новый участок" / "Изменить выбранный участок": one row of
// LINESEGMENT of the tree's currentLineId. Both modes start from the segment
// of the tree's currentSegmentId (its wire type is proposed when adding).
// Built once by the main window, opened with mode "add" or "edit". An edit
// opens on the row as the database holds it then (the length to its last
// digit), and its save writes only the fields that were changed.
class CaddSublineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaddSublineForm(QWidget *parent = nullptr);
    ~CaddSublineForm() override;

    QString mode;

    // Leaving the length or the wire count checks it against its range (a
    // text that is no number is told so).
    bool eventFilter(QObject *obj, QEvent *event) override;

    // Showing the window fills it; an edit whose row is gone or could not be
    // read leaves it hidden (NetworkEdit::opened).
    void setVisible(bool visible) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    void checkLeftField(QLineEdit *field);
    // With checking on, the length or the wire count shows whether its
    // value lies outside its range (or is no number), whoever put it in:
    // the segment at the showing or the user, whose typing turns red only
    // when the field is left. An empty field holds none.
    void showRangeColour(QLineEdit *field);
    // The field the user is in, or none.
    QLineEdit *visited = nullptr;
    // The warnings of the fields left out of their ranges: once per value.
    RangeWarnings rangeWarnings{this};
    bool fill();
    // Name, length, wire count and the wire type's id, as EditedRow compares
    // them.
    QStringList fields() const;

    CLog4net logger;
    EditedRow shown;
    Ui::CaddSublineForm *ui;
};
