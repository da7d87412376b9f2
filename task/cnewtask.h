#pragma once

#include "engine/calcrecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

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

// Work page "Выбор параметров линии", built once by the main window and shown by its page button.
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
    // Takes over the line chosen in the network tree.
    void updateChange();
    // The totals line under the segment table.
    void setFullLenghtLineAndKalimar();
    // The segment table's columns in "gui.ini": position, place, width.
    void SaveGui(QXmlStreamWriter *writer);
    // The archive row of a calculation just saved as a workbook.
    void addArchveTask(const QString &path, const QDateTime &time);

    // One record per row of the segment table, in table order.
    QList<tSublineTableWidgetData> listSubline;
    // Weather and ice waiting for the next rebuild of the table.
    QList<tEditMain> listEditMain;
    // The selected row; -1 = none.
    int currentSublineIndex = -1;

private:
    void SetHeader_sublineTableWidget();
    Ui::CNewTask *ui;
};
