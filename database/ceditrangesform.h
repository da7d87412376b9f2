#pragma once

#include "common/editedrow.h"
#include "database/clog4net.h"

#include <QString>
#include <QWidget>

namespace Ui {
class CeditRangesForm;
}

// "Редактирование диапазона": changes the default, minimum and maximum of one
// RANGES row, picked by the list window before it shows this window (`id`).
// The window reads the row by its key as it opens and writes back only the
// values that were changed.
class CeditRangesForm : public QWidget
{
    Q_OBJECT

public:
    explicit CeditRangesForm(QWidget *parent = nullptr);
    ~CeditRangesForm() override;

    // Fills the fields from the row held, every number to its last digit.
    void LoadContent();

    // Showing the window reads the row `id` into the members and fills the
    // fields; a row gone (told, the list read again) or not read leaves it
    // hidden.
    void setVisible(bool visible) override;

    // The row: `id` set by the list, the rest as read when the window opened.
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
    // The default, minimum and maximum as typed.
    QStringList fields() const;
    EditedRow shown;

    Ui::CeditRangesForm *ui;
    CLog4net logger;
};
