#pragma once

#include "database/clog4net.h"

#include <QString>
#include <QWidget>

class ArchiveListModel;
class QCloseEvent;
class QHideEvent;
class QShowEvent;
class QXmlStreamWriter;
class UnreadNote;

namespace Ui {
class CarchiveTaskForm;
}

// "Архив расчетов": the list of archived calculations (TASK), built once by
// the main window and rebuilt from the database at every show.
class CarchiveTaskForm : public QWidget
{
    Q_OBJECT

public:
    explicit CarchiveTaskForm(QWidget *parent = nullptr);
    ~CarchiveTaskForm() override;

    // Rebuilds the list: the calculations the user's station may see, newest
    // first, then the grouping of the check box and the combo.
    void CleanUpdateDataBase();
    // Column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);
    // Puts text into the comment column of that row and makes the row as
    // tall as its texts; touches nothing else.
    void UpdateComment(int row, const QString &text);

    // Column 3 remembers the row and opens the comment editor with the row's
    // task id (column 7) and comment; columns 5 and 6 are the row's buttons;
    // other columns do nothing. A click on a cell of the list.
    void on_tableWidget1_cellClicked(int row, int column);

    // The row whose comment is being edited.
    int commentRow = -1;

    // "Повторить" of the row whose task id the button carries: the archived
    // calculation back into work pages 1 to 3, then the window hides.
    void RepeatTask(const QString &taskId);

public slots:
    void on_FindButton_clicked();
    void on_checkBox_stateChanged(int state);
    void on_comboBox_currentIndexChanged(int index);
    void sectionClicked(int idx);
    // "Открыть" of that row: the workbook of its path.
    void Open_Button_cellClicked(int row);
    // "Повторить" of that row: RepeatTask for its task id, once the row is
    // found still archived (a deleted one is reported and the list reloaded).
    void Calc_Button_cellClicked(int row);
    void on_deleteButton_clicked();
    void on_closeButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetGui();
    // Every row as tall as its texts need in their columns (what the
    // view's sizeHintForRow gives).
    void fitRowHeights();
    // The value the button of that row and column carries. The buttons of
    // a row are drawn (a list of tens of thousands of rows would hold as
    // many widgets otherwise): "Открыть" in column 5 carries the row's path,
    // "Повторить" in column 6 its task id, both read from the row's hidden
    // columns 8 and 7.
    QString buttonValue(int row, int column) const;
    // Deletes the calculations of these ids in one transaction; false (with
    // the server's message in *error) when anything was refused. The ids
    // whose rows were gone already (deleted meanwhile) go into *gone.
    static bool deleteTasks(const QStringList &ids, QString *error, QStringList *gone);

    CLog4net logger;
    // The list's rows.
    ArchiveListModel *list = nullptr;
    // Says so above the list when it could not be read.
    UnreadNote *unread = nullptr;
    // Where the next search starts, and the text it looked for last.
    int searchStartRow = 0;
    QString previousSearch;

    Ui::CarchiveTaskForm *ui;
};
