#pragma once

#include "task/cnewtask.h"
#include "tests/support/networkprogram.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The program after a login with every right on calculations, seen from work
// page 1: its widgets by object name, the line chosen as a user chooses it,
// cells typed as a user types them.
struct TaskPage : NetworkProgram
{
    using NetworkProgram::NetworkProgram;

    CNewTask *page() const { return w->newTask; }
    QTableWidget *table() const { return child<QTableWidget>(page(), "sublineTableWidget"); }
    QComboBox *lineBox() const { return child<QComboBox>(page(), "lineComboBox"); }
    QComboBox *substationBox() const { return child<QComboBox>(page(), "oneSubstationComboBox"); }
    QLabel *totals() const { return child<QLabel>(page(), "label2"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(page(), name); }

    // A press on the line box opens the tree as chooser; the line is clicked
    // there and handed over with "Выбрать\nлинию".
    void choose(const QString &line) const
    {
        QTest::mouseClick(lineBox(), Qt::LeftButton);
        click(line);
        child<QPushButton>(tree(), "button1")->click();
    }

    // The text of a cell; "<none>" for a cell without an item.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // Columns from..to of a row, joined with "|".
    QString cells(int row, int from = 5, int to = 11) const
    {
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << cell(row, c);
        return out.join(QLatin1Char('|'));
    }

    // The names in column 1, top to bottom.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << cell(r, 1);
        return out;
    }

    QList<int> segmentIds() const
    {
        QList<int> out;
        for (const tSublineTableWidgetData &r : page()->listSubline)
            out << r.l_s_id;
        return out;
    }

    // A user's edit of a cell: the table reports it as changed.
    void type(int row, int column, const QString &text) const
    {
        QTableWidgetItem *item = table()->item(row, column);
        if (!item)
            qFatal("no cell %d, %d", row, column);
        item->setText(text);
    }

    QComboBox *wireBox(int row) const { return qobject_cast<QComboBox *>(table()->cellWidget(row, 3)); }

    // A user's pick of a row's wire type: the list opened, the entry of that
    // type id clicked.
    void pickWire(int row, int typeId) const
    {
        QComboBox *box = wireBox(row);
        const int index = box->findData(typeId);
        if (index < 0)
            qFatal("no wire type %d", typeId);
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QModelIndex entry = view->model()->index(index, box->modelColumn());
        view->scrollTo(entry);
        const QPoint at = view->visualRect(entry).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};
