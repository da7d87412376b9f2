#pragma once

#include "archive/carchivetaskform.h"
#include "shell/mainwindow.h"
#include "tests/support/testdb.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The archive window of a program after a login: archived calculations
// written straight into TASK, the list's cells and per-row buttons.
namespace ArchiveWindow {

template <class T> T *child(const MainWindow &w, const char *name)
{
    T *widget = w.archiveTaskForm->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

inline QTableWidget *table(const MainWindow &w)
{
    return child<QTableWidget>(w, "tableWidget1");
}

// A calculation of that line and scheme, saved at date ("yyyy-MM-dd ..."),
// with its tower text (a null text is NULL), comment, workbook path and
// segment text; its task_id.
inline QString addTask(int lineId, int schemeId, const QString &date, const QString &opory = QString(),
                       const QString &comment = QString(), const QString &path = QStringLiteral("notsave"),
                       const QString &segments = QStringLiteral(""))
{
    return TestDb::scalar(
        QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc, "
                       "opory, createComment) "
                       "VALUES ($1, $2, $3, (SELECT vlt_id FROM LINE WHERE l_id = $1::int), $4, $5, 'user', $6, $7) "
                       "RETURNING task_id"),
        {QString::number(lineId), segments, QString::number(schemeId), path, date, opory, comment});
}

// The texts of one column, row by row (a missing cell reads "<none>").
inline QStringList column(const MainWindow &w, int c)
{
    QStringList out;
    const QTableWidget *t = table(w);
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
    return out;
}

// The button of a row: column 5 "Открыть", column 6 "Повторить".
inline QPushButton *button(const MainWindow &w, int row, int c)
{
    return qobject_cast<QPushButton *>(table(w)->cellWidget(row, c));
}

// The row whose hidden task id column holds id; -1 for none.
inline int rowOf(const MainWindow &w, const QString &id)
{
    return column(w, 7).indexOf(id);
}

} // namespace ArchiveWindow
