#pragma once

#include "archive/buttondelegate.h"
#include "archive/carchivetaskform.h"
#include "shell/mainwindow.h"
#include "tests/support/testdb.h"

#include <QTableWidget>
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
    CellButton(QTableWidget *table, int row, int column) : table(table), row(row), column(column) {}

    QString text() const
    {
        const auto *d = qobject_cast<const CButtonDelegate *>(table->itemDelegateForColumn(column));
        return d && row >= 0 && row < table->rowCount() ? d->text() : QString();
    }
    QVariant property(const char *name) const
    {
        const QTableWidgetItem *i = table->item(row, valueColumn());
        return i && qstrcmp(name, propertyName()) == 0 ? QVariant(i->text()) : QVariant();
    }
    void setProperty(const char *name, const QString &value) const
    {
        QTableWidgetItem *i = table->item(row, valueColumn());
        if (!i || qstrcmp(name, propertyName()) != 0)
            qFatal("no button property %s in column %d", name, column);
        i->setText(value);
    }
    void click() const
    {
        if (row < 0 || row >= table->rowCount())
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

    QTableWidget *table;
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
