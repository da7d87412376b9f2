#pragma once

#include "database/clog4net.h"
#include "engine/calcrecords.h"
#include "task/linestate.h"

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
    // After a write of the page or its segment editor to the chosen line's
    // segments: pages 1 and 3 rebuilt (what was typed for a segment goes
    // through listEditMain), and page 2 emptied, and told, when the wires
    // changed between cables and phase wires.
    // One the server left unanswered is followed as the network windows'
    // writes are (NetworkEdit: followLine once the server answers).
    void segmentsChanged();
    // What a comparison of the chosen line with the database found.
    enum class LineCheck {
        Same,          // the pages hold the line as the database does
        Followed,      // they held an older copy and now show the database's
        SchemeDropped, // followed, and page 2 emptied: the wires changed class
        Gone,          // the line was deleted: the pages are cleared
        Unread,        // the database could not be read: nothing changed
    };
    // A row that followLine found changed in the database and followed (of
    // the line: the line itself, its substation, voltage class, wire types
    // and marks; besides it: the tower, a melting transformer): the sentence
    // that tells it, and whether the user hears it after an edit in this
    // program too (a scheme dropped, a tower gone, values computed from an
    // old transformer) or only at a run (the pages rebuilt, X_уд recomputed).
    struct RowFollowed
    {
        QString text;
        bool alwaysTold = false;
    };
    // The chosen line compared with the database; a changed line is
    // followed: names, class and segments as the database holds them, page 3
    // rebuilt, what was typed for a segment that stays kept (by l_s_id). In
    // the same query the tower and the transformers the pages hold: a changed
    // one is taken as stored (*rows tells which). Tells nothing; *error gets
    // the reason of Unread.
    LineCheck followLine(QString *error = nullptr, QList<RowFollowed> *rows = nullptr);
    // At the start of a calculation: true when the pages hold the chosen line,
    // its tower and transformers as the database does (or no line is chosen)
    // and the run reads no Храсч or Rрасч computed from a transformer that
    // has changed since. Otherwise the pages follow the database (or are
    // cleared), the user is told in one box, naming each row that changed,
    // and false; stale Храсч and Rрасч refuse every press until computed
    // again (CsettingsTabPage::staleSystems).
    bool lineCurrentForRun(QWidget *parent);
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
    // Nothing for a user without the right to create calculations.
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
    // The chosen line's LineState as the last rebuild of the table found it
    // before reading the segments; empty when none is chosen.
    QString heldLineState;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    // The notice of a write in a window of this program (EditNotice): the
    // pages follow (followLine), the wire lists of the table and the tower
    // list of page 2 offer what is stored; what the user must act on is told
    // over `window`.
    void followEdit(QObject *window);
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
    // followLine's follow of a line the database holds otherwise.
    LineCheck followChangedLine();
    // The held tower and transformers whose stored texts differ followed.
    void followRows(const LineState::HeldRows &held, const LineState::HeldRows &stored, QList<RowFollowed> *rows);
    // Page 2 emptied when the line's wires are no longer of the kind
    // (cables or phase wires) they were: true then.
    bool followWireKind(bool cablesBefore);
    // Both boxes refilled from the database, the chosen substation selected
    // and the line box without selection, all without their signals; the
    // index of the chosen line in the line box, -1 when it is gone.
    int fillBoxes();
    // The names in the boxes (and which substation) read again; the table
    // and the other pages stay.
    void refreshNames();
    // raschet's voltage class of the chosen line, its id from the line box's
    // row lineIndex of the configuration's line list.
    void readVoltage(int lineIndex);
    // Range check of a typed cell: warning only, the value stays.
    void checkValueInRanges(const QString &key, double value, int row, int column);
    // The segment's own cells of a row (length, wire type, wire count) back
    // to what the page holds, without a read: after a write refused for a
    // lock or the server's time, a read now would wait for the same lock
    // again and tell it a second time.
    void showHeldSegment(int row);
    // How a write of one of a segment's own cells ended.
    enum class CellWrite { Written, Refused, Held };
    // `sql` ($1 the value, $2 the row's l_s_id) written by NetworkEdit::write.
    // Held: refused for a lock or the server's time, and the row shows what
    // the page holds again (showHeldSegment): the caller reads nothing more.
    CellWrite writeSegmentCell(int row, const QString &sql, const QString &value);
    void openSegmentEditor(const QString &mode);
    // Fills the weather and ice of the rows from the archived calculation;
    // false when a repeat's segment count does not match (all pages reset).
    bool applyArchive(QList<TULin> &values);

    Ui::CNewTask *ui;
    CLog4net logger;
    QDomDocument guiDoc;
    QSignalMapper *wireMapper;
};
