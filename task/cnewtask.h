#pragma once

#include "database/clog4net.h"
#include "engine/calcrecords.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QWidget>

class QSignalMapper;
class QXmlStreamWriter;

namespace Ui {
class CNewTask;
}

// One row of the segment table. Of the embedded segment record only the
// weather and ice of the melting are filled: Lgu, T, Vv, Ang, bg, gamma.
struct tSublineTableWidgetData
{
    int l_s_id = 0;
    QString name;
    int l_id = 0;
    double length = 0;          // km
    unsigned int p_count = 0;   // wires per phase
    int t_w_id = 0;             // wire type, user types + 1000
    TULin ulin;
};

// One segment's weather and ice as texts with a decimal point, carried into
// the next rebuild of the segment table.
struct tEditMain
{
    int flag = 0; // 1 when set in the segment editor or the ice dialog
    int l_s_id = 0;
    QString T;
    QString Vv;
    QString Ang;
    QString Lgu;
    QString bg;
    QString gamma;
};

// Work page 1 "Выбор параметров линии": the substation and line of the
// calculation, chosen through the network tree, and the line's segments with
// the weather and ice of the melting. Built once by the main window. It also
// writes the archive row of a saved calculation and restores itself from one.
class CNewTask : public QWidget
{
    Q_OBJECT

public:
    explicit CNewTask(QWidget *parent = nullptr);
    ~CNewTask() override;

    // Both choosers without selection, the table and the segment list empty.
    void clearAllForm();
    // Refills the substation list and empties page 2.
    void updateFirstSubstation();
    // Takes over the line and substation chosen in the network tree (the
    // chooser, "temporary.xml", an archive repeat) and rebuilds the table.
    void updateChange();
    // The names of the chosen line and its substation (and which substation
    // that is) read again from the database, after an edit in the network
    // window: the table, page 2 and page 3 stay as they are.
    void refreshNames();
    // After a change of the chosen line's segments that the server left
    // unanswered: the table is read again, as after a delete, once the
    // server answers.
    void rereadSegmentsWhenBack();
    // Rebuilds the table and listSubline from the chosen line's segments;
    // weather and ice from listEditMain, else the defaults and the archive.
    void updatesublineTableWidget();
    // The totals line under the segment table.
    void setFullLenghtLineAndKalimar();
    // listEditMain refilled from listSubline, for the next rebuild.
    void SaveDataTable();
    // Current text of "oneSubstationComboBox" or "lineComboBox"; else empty.
    QString GetComboBoxText(const QString &name) const;
    // The segment table's columns in "gui.ini": position, place, width.
    void SaveGui(QXmlStreamWriter *writer);
    // Archive repeat: the archived row's line taken over, page 1 restored.
    void LoadArchiveTask();
    // The archive row of a calculation whose report was asked to be saved:
    // path is the workbook, or "notsave"; the row takes the current time.
    void addArchveTask(const QString &path, const QDateTime &time);

    // One record per row of the segment table, in table order.
    QList<tSublineTableWidgetData> listSubline;
    // Weather and ice waiting for the next rebuild of the table.
    QList<tEditMain> listEditMain;
    // The selected row; -1 = none.
    int currentSublineIndex = -1;

    // The line and substation taken over by updateChange; 0 = none. The
    // tree's current ids follow every click in it, so the page's own
    // rebuilds, page 3 and the segment editor read these.
    int chosenLineId = 0;
    int chosenSubstationId = 0;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_lineComboBox_currentIndexChanged(int index);
    void on_sublineTableWidget_cellChanged(int row, int column);
    void on_sublineTableWidget_cellClicked(int row, int column);
    void on_button3_clicked();
    void on_button1_clicked();
    void on_button2_clicked();

private:
    // A wire type picked in column 3; text is the row, "-" and the column.
    void on_sublineTableWidget_ComboBoxCellChanged(const QString &text);
    void SetHeader_sublineTableWidget();
    // Everything updateChange does after taking over the line.
    void reloadLine();
    // The table and the pages after it rebuilt from the line's segments.
    void segmentsChanged();
    // Both boxes refilled from the database, the chosen substation selected
    // and the line box without selection, all without their signals; the
    // index of the chosen line in the line box, -1 when it is gone.
    int fillBoxes();
    // Range check of a typed cell: warning only, the value stays.
    void checkValueInRanges(const QString &key, double value, int row, int column);
    void openSegmentEditor(const QString &mode);
    // Fills the weather and ice of the rows from the archived calculation;
    // false when a repeat's segment count does not match (all pages reset).
    bool applyArchive(QList<TULin> &values);

    Ui::CNewTask *ui;
    CLog4net logger;
    QDomDocument guiDoc;
    QSignalMapper *wireMapper;
};
