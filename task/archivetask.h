#pragma once

#include <QDateTime>
#include <QString>

// One archived calculation, a row of TASK, columns in table order. The text
// columns follow the formats of task/archiverow.h; NULL reads as an empty
// text or 0.
struct tTask
{
    int task_id = 0;
    int l_id = 0;
    QString l_segment;
    int scheme_id = 0;
    QString list_schemes_id;
    QString opory;
    int vlt_id = 0;
    double i_pt = 0;
    double Xsys1 = 0, Xsys2 = 0;
    double Rsys1 = 0, Rsys2 = 0;
    double Rzaz1 = 0, Rzaz2 = 0;
    double Rzem = 0;
    double Upg1 = 0, Upg2 = 0;
    QString Xyd;
    QString culc_rezalt; // the saved workbook, or "notsave"
    QDateTime data_calc;
    QString user_who_calc;
    double Xpeak1 = 0, Xpeak2 = 0;
    double currentFusion = 0;
    QString createComment;
    QString ParamSys1, ParamSys2;
    QString Interface;
};

// Reading and adding archived calculations through DataBase; no widgets.
namespace ArchiveTask {

// The row with that id; false when there is none or the query failed.
bool read(int taskId, tTask *row);

// The line's newest row: the latest data_calc, of equal times the highest
// task_id; 0 when the line has none.
int newest(int l_id);

// True when the line is known to be gone: the read answered and found no
// such line (a failed read tells nothing of it).
bool lineGone(int l_id);

// The same of the archived calculation with that id.
bool taskGone(int taskId);

// Adds the row with columns 1 to 27 (task_id is the database's; data_calc is
// stored to the second). The new task_id, or 0 with the server's message in
// *error.
int insert(const tTask &row, QString *error);

// Rewrites the tower text (opory) of the row with that id: Done, Gone when
// the row was deleted meanwhile, or Refused with the server's message in
// *error.
enum class Rewrite { Done, Gone, Refused };
Rewrite writeOpory(int taskId, const QString &opory, QString *error);

} // namespace ArchiveTask
