#pragma once

#include "archive/archivelistmodel.h"
#include "archive/buttondelegate.h"
#include "archive/carchivetaskform.h"
#include "shell/mainwindow.h"
#include "tests/support/testdb.h"

#include <QBrush>
#include <QTableView>
#include <QtTest>

// The archive window of a program after a login: archived calculations
// written straight into TASK, the list's cells and the buttons of its rows.
namespace ArchiveWindow {

template <class T> T *child(const MainWindow &w, const char *name)
{
    T *widget = w.archiveTaskForm->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

inline QTableView *table(const MainWindow &w)
{
    return child<QTableView>(w, "tableWidget1");
}

// The rows behind the list.
inline ArchiveListModel *rows(const MainWindow &w)
{
    auto *model = qobject_cast<ArchiveListModel *>(table(w)->model());
    if (!model)
        qFatal("the archive list has no rows of its own");
    return model;
}

inline int rowCount(const MainWindow &w)
{
    return rows(w)->rowCount();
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

// The text a cell shows; "<none>" for a cell that shows none.
inline QString text(const MainWindow &w, int row, int column)
{
    const QVariant shown = rows(w)->index(row, column).data(Qt::DisplayRole);
    return shown.isValid() ? shown.toString() : QStringLiteral("<none>");
}

// The texts of one column, row by row.
inline QStringList column(const MainWindow &w, int c)
{
    QStringList out;
    for (int r = 0; r < rowCount(w); ++r)
        out << text(w, r, c);
    return out;
}

// The box of column 0 of a row, and ticking it as its item did.
inline Qt::CheckState tickOf(const MainWindow &w, int row)
{
    return Qt::CheckState(rows(w)->index(row, 0).data(Qt::CheckStateRole).toInt());
}
inline void setTick(const MainWindow &w, int row, Qt::CheckState state)
{
    if (!rows(w)->setData(rows(w)->index(row, 0), state, Qt::CheckStateRole))
        qFatal("no box in row %d", row);
}

// The background a cell is painted with (Qt::NoBrush when none).
inline QBrush background(const MainWindow &w, int row, int column)
{
    return rows(w)->index(row, column).data(Qt::BackgroundRole).value<QBrush>();
}

// Rows put straight into the list, without the database: each a task id
// (column 7) and a comment (column 3).
inline void list(const MainWindow &w, const QList<QPair<QString, QString>> &taskIdAndComment)
{
    QVector<ArchiveListModel::Row> planted;
    for (const auto &row : taskIdAndComment) {
        ArchiveListModel::Row r;
        r.taskId = row.first;
        r.comment = row.second;
        planted << r;
    }
    rows(w)->setRows(planted);
}

// The names of the values the two buttons of a row carry: the path and the
// task id.
inline const char *const kPathProperty = "culc_rezalt";
inline const char *const kTaskIdProperty = "task_id";

// The button of a row as the list draws it: column 5 "Открыть", column 6
// "Повторить". Its text is the one drawn, its property (kPathProperty in
// column 5, kTaskIdProperty in column 6) the value it carries (the row's
// hidden column 8 or 7), and click() presses it with the mouse. Used like
// the widget it stands for: button(w, row, 6)->click().
class CellButton
{
public:
    CellButton(QTableView *table, int row, int column) : table(table), row(row), column(column) {}

    QString text() const
    {
        const auto *d = qobject_cast<const CButtonDelegate *>(table->itemDelegateForColumn(column));
        return d && row >= 0 && row < table->model()->rowCount() ? d->text() : QString();
    }
    QVariant property(const char *name) const
    {
        const QModelIndex value = table->model()->index(row, valueColumn());
        return value.isValid() && qstrcmp(name, propertyName()) == 0 ? value.data() : QVariant();
    }
    void setProperty(const char *name, const QString &value) const
    {
        if (qstrcmp(name, propertyName()) != 0
            || !table->model()->setData(table->model()->index(row, valueColumn()), value))
            qFatal("no button property %s in column %d", name, column);
    }
    void click() const
    {
        if (row < 0 || row >= table->model()->rowCount())
            qFatal("no button in row %d", row);
        const QModelIndex index = table->model()->index(row, column);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
    }
    const CellButton *operator->() const { return this; }

private:
    int valueColumn() const { return column == 5 ? 8 : 7; }
    const char *propertyName() const
    {
        return column == 5 ? kPathProperty : kTaskIdProperty;
    }

    QTableView *table;
    int row, column;
};

inline CellButton button(const MainWindow &w, int row, int c)
{
    return CellButton(table(w), row, c);
}

// The row whose hidden task id column holds id; -1 for none.
inline int rowOf(const MainWindow &w, const QString &id)
{
    return column(w, 7).indexOf(id);
}

} // namespace ArchiveWindow
