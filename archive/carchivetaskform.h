#pragma once

#include <QString>
#include <QWidget>

class QXmlStreamWriter;

namespace Ui {
class CarchiveTaskForm;
}

// "Архив расчетов": window, built once by the main window.
class CarchiveTaskForm : public QWidget
{
    Q_OBJECT

public:
    explicit CarchiveTaskForm(QWidget *parent = nullptr);
    ~CarchiveTaskForm() override;

    // Column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);
    // Puts text into the comment column of that row; touches nothing else.
    void UpdateComment(int row, const QString &text);

    // The row whose comment is being edited.
    int commentRow = -1;

public slots:
    // Column 3 remembers the row and opens the comment editor with the row's
    // task id (column 7) and comment; other columns do nothing.
    void on_tableWidget1_cellClicked(int row, int column);

private:
    void SetGui();
    Ui::CarchiveTaskForm *ui;
};
