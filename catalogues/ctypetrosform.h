#pragma once

#include <QWidget>

class QXmlStreamWriter;

namespace Ui {
class CtypeTrosForm;
}

// "Типы тросов": window, built once by the main window.
class CtypeTrosForm : public QWidget
{
    Q_OBJECT

public:
    explicit CtypeTrosForm(QWidget *parent = nullptr);
    ~CtypeTrosForm() override;

    // The cable list's column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);

public slots:
    // Row -1 empties the cable's data table and disables Edit and Delete.
    void on_tableWidget_cellClicked(int row, int column);

public:
    // The selected row of the cable list; -1 = none.
    int selectedRow = -1;

private:
    void SetGui();
    Ui::CtypeTrosForm *ui;
};
