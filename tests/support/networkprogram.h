#pragma once

#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "tests/support/loggedinprogram.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The program after a login of a user with every right on calculations, and
// the network tree window's widgets by object name.
struct NetworkProgram : LoggedInProgram
{
    // Every right: calculations, the settings and the administration.
    static tUser allRights()
    {
        tUser u = calcRights();
        u.IsAdmin = 1;
        u.UserRole = 1;
        u.IsSysRead = 1;
        u.IsSysEdit = 1;
        return u;
    }

    explicit NetworkProgram(const tUser &rights = calcRights()) : LoggedInProgram(rights) {}

    CsubstationLineForm *tree() const { return w->substationLineForm; }
    QTreeWidget *treeWidget() const { return child<QTreeWidget>(tree(), "substationLineTreeWidget"); }

    // The first item of that name, in tree order; null when there is none.
    QTreeWidgetItem *item(const QString &name) const { return itemIn(treeWidget(), name); }
    static QTreeWidgetItem *itemIn(QTreeWidget *t, const QString &name)
    {
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }

    // A user's click on the item's name: its branch opened to reach it, the
    // mouse pressed on it (which selects it, as Edit and Delete need).
    void click(const QString &name) const { clickIn(treeWidget(), name); }
    void clickItem(QTreeWidgetItem *i) const { clickItemIn(treeWidget(), i); }
    // The same in any program's tree (a program of another kind of test).
    static void clickIn(QTreeWidget *t, const QString &name)
    {
        QTreeWidgetItem *i = itemIn(t, name);
        if (!i)
            qFatal("no tree item %s", qPrintable(name));
        clickItemIn(t, i);
    }
    static void clickItemIn(QTreeWidget *t, QTreeWidgetItem *i)
    {
        for (QTreeWidgetItem *p = i->parent(); p; p = p->parent())
            p->setExpanded(true);
        t->scrollToItem(i);
        const QRect r = t->visualItemRect(i);
        if (!t->isVisible() || !r.isValid())
            qFatal("tree item %s is not on the screen", qPrintable(i->text(0)));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // "level|logger|message" of every log row, oldest first.
    static QStringList logRows()
    {
        QStringList out;
        pg_result *res = nullptr;
        const int n = DataBase.Read(QStringLiteral("SELECT Level, Logger, Message FROM Log ORDER BY Id"), res);
        for (int i = 0; i < n; ++i)
            out << CDataBase::Cell(res, i, 0) + QLatin1Char('|') + CDataBase::Cell(res, i, 1) + QLatin1Char('|')
                       + CDataBase::Cell(res, i, 2);
        CDataBase::Clear(res);
        return out;
    }
};
