#pragma once

#include "common/referencetypes.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QtTest>

// A user at a catalogue window: clicks land where a person's would, so only
// what reaches the table's signals counts; and what the tests read back.
namespace CatalogueUser {

// The rights of the catalogues: reading, and creating, editing, deleting
// as given.
inline tUser rights(bool create, bool edit, bool remove)
{
    tUser u;
    u.IsCalcRead = 1;
    u.IsCalcCreate = create ? 1 : 0;
    u.IsCalcEdit = edit ? 1 : 0;
    u.IsCalcDelete = remove ? 1 : 0;
    return u;
}

inline QTableWidget *tableOf(QWidget *window)
{
    return window->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

inline QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

// A window's one-line field and chooser of this object name.
inline QLineEdit *field(QWidget *window, const QString &name)
{
    return window->findChild<QLineEdit *>(name);
}

inline QComboBox *chooser(QWidget *window, const QString &name)
{
    return window->findChild<QComboBox *>(name);
}

// The texts of a chooser's entries, in order.
inline QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline void press(QWidget *window, const char *name)
{
    QPushButton *b = button(window, name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QStringList headers(const QTableWidget *t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}

// "LEVEL message" of each Log row of one logger, in order.
inline QStringList logOf(const QString &logger)
{
    return TestDb::column(QStringLiteral("SELECT Level || ' ' || Message FROM Log WHERE Logger = $1 ORDER BY Id"),
                          {logger});
}

// Centre of the cell (row, column).
inline QPoint cellCentre(QTableWidget *t, int row, int column)
{
    return t->visualItemRect(t->item(row, column)).center();
}

// Centre of the check box drawn in column 0 of row, as the item delegate
// places it.
inline QPoint boxCentre(QTableWidget *t, int row)
{
    QStyleOptionViewItem opt;
    opt.initFrom(t->viewport());
    opt.rect = t->visualItemRect(t->item(row, 0));
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    opt.widget = t;
    return t->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, t).center();
}

// A click on the text of row (its column 1).
inline void clickText(QTableWidget *t, int row)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, 1));
}

// A click on the box of row: toggles it, then the table reports the click.
inline void clickBox(QTableWidget *t, int row)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, boxCentre(t, row));
}

// The space key on the box cell of row: toggles the box without a click.
inline void spaceOnBox(QTableWidget *t, int row)
{
    t->setCurrentCell(row, 0);
    QTest::keyClick(t, Qt::Key_Space);
}

inline QList<int> ticked(const QTableWidget *t)
{
    QList<int> rows;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->checkState() != Qt::Unchecked)
            rows << r;
    return rows;
}

// The texts of every row, columns 1 … joined by "|".
inline QStringList rows(const QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Column c of every row.
inline QStringList columnTexts(const QTableWidget *t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// A user's typing into a cell of an editable table: a click, a double
// click, the new text, Enter.
inline void typeInto(QTableWidget *t, int row, int column, const QString &text)
{
    t->scrollToItem(t->item(row, column));
    const QPoint at = cellCentre(t, row, column);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    auto *editor = t->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits a typed text on its next pass of the event loop.
    QTRY_VERIFY(!t->viewport()->findChild<QLineEdit *>());
}

// A user's pick of the row of that login in a users window (its list
// "tableWidget1", logins in column 4).
inline void pickUser(QWidget *users, const QString &login)
{
    auto *t = users->findChild<QTableWidget *>(QStringLiteral("tableWidget1"));
    QVERIFY(t);
    const int row = columnTexts(t, 4).indexOf(login);
    QVERIFY2(row >= 0, qPrintable(login));
    t->setCurrentCell(row, 1);
    QMetaObject::invokeMethod(users, "on_tableWidget1_cellClicked", Q_ARG(int, row), Q_ARG(int, 1));
}

} // namespace CatalogueUser
