#pragma once

#include "archive/cimportcfg.h"
#include "archive/cpreviewimport.h"
#include "archive/importedtreewidget.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "tests/support/networkprogram.h"

#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The old-archive preview of a logged-in program: files handed over as the
// readers do, and drops on the database tree as the window system delivers
// them.
// One imported segment as the readers hand it on.
struct Seg
{
    QString first = QStringLiteral("Пс А");
    QString second = QStringLiteral("Пс Б");
    int line = 1;
    double length = 12.5;
    double SAl = 120, Sst = 19;
    int wires = 1;
    double Vv = 5, Ang = 90, Lgu = 4.5, bg = 1.5, gamma = double(0.9f), T = -5, Xyd = 0.4321;
    int classU = 3, kind = 0;
    double Xsys1 = 1.5, Xsys2 = 2.5, Rsys1 = 0.5, Rsys2 = 0.75, Rzaz1 = 0.125, Rzaz2 = 0.375, Rzem = 100;
    double U1 = 110, U2 = 111, Xreac1 = 3.5, Xreac2 = 5.5;

    Seg named(const QString &a, const QString &b) const
    {
        Seg s = *this;
        s.first = a;
        s.second = b;
        return s;
    }
    QString name() const { return first + QLatin1Char('/') + second; }
};

// Direct-current lines of a file: names and the segment count of each block.
struct DcLine
{
    QString name;
    QList<int> blocks;
};

struct Preview : NetworkProgram
{
    using NetworkProgram::NetworkProgram;

    CpreviewImport *preview() const { return w->importCfg->preview(); }
    QTreeWidget *dbTree() const { return child<QTreeWidget>(preview(), "substationLineTreeWidget"); }
    CImportedTreeWidget *imported() const { return child<CImportedTreeWidget>(preview(), "treeView2"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(preview(), name); }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // The file's segments handed over as the old-archive window does; the
    // database tree expanded unless expand is false (as the window shows it).
    void hand(const QList<Seg> &segs, const QString &kind = QStringLiteral("AC"),
              const QList<DcLine> &dc = {}, bool expand = true) const
    {
        QVector<TLine> lines;
        QVector<TULin> ulin;
        QVector<TPG> pg;
        for (const Seg &s : segs) {
            TLine l;
            l.firstName = s.first;
            l.secondName = s.second;
            l.lineNumber = s.line;
            l.length = s.length;
            lines << l;
            TULin u;
            u.SAl = s.SAl;
            u.Sst = s.Sst;
            u.p_count = s.wires;
            u.length = s.length;
            u.Vv = s.Vv;
            u.Ang = s.Ang;
            u.Lgu = s.Lgu;
            u.bg = s.bg;
            u.gamma = s.gamma;
            u.T = s.T;
            u.Xyd = s.Xyd;
            ulin << u;
            TPG p;
            p.classU = s.classU;
            p.kind = s.kind;
            p.kind2 = 0;
            p.Xsys1 = s.Xsys1;
            p.Xsys2 = s.Xsys2;
            p.Rsys1 = s.Rsys1;
            p.Rsys2 = s.Rsys2;
            p.Rzaz1 = s.Rzaz1;
            p.Rzaz2 = s.Rzaz2;
            p.Rzem = s.Rzem;
            p.U1 = s.U1;
            p.U2 = s.U2;
            p.Xreac1 = s.Xreac1;
            p.Xreac2 = s.Xreac2;
            pg << p;
        }
        QStringList names;
        QList<QStringList> captions;
        QList<int> blockCounts, lineBlocks;
        for (const DcLine &l : dc) {
            names << l.name;
            QStringList c;
            for (int k = 0; k < 20; ++k)
                c << QStringLiteral("%1к%2").arg(l.name).arg(k);
            captions << c;
            blockCounts << l.blocks;
            lineBlocks << l.blocks.size();
        }
        preview()->SetData(lines, ulin, segs.size(), pg, kind, names, captions, blockCounts, lineBlocks);
        preview()->show();
        if (expand)
            dbTree()->expandAll();
    }

    // The first item of that name in a tree; null when there is none.
    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &name)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }
    QTreeWidgetItem *dbItem(const QString &name) const
    {
        QTreeWidgetItem *i = find(dbTree(), name);
        if (!i)
            qFatal("no database item %s", qPrintable(name));
        return i;
    }

    // Names with their depth, in tree order.
    static QStringList outline(QTreeWidget *tree)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, QLatin1Char('>')) + (*it)->text(0);
        }
        return out;
    }

    // A drop at a point of the database tree's viewport as the window
    // system delivers one: the drag enters there (which makes the viewport
    // the drag's target) and drops, through the window's event filter; true
    // when the drop was accepted.
    bool dropAt(const QPoint &at, const QMimeData *data) const
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dbTree()->viewport(), &enter);
        if (!enter.isAccepted())
            qFatal("the database tree refused the drag");
        QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dbTree()->viewport(), &drop);
        return drop.isAccepted();
    }

    // The drag of an imported segment as the imported tree starts it: the
    // item pressed becomes current, the tree gives the data of its visible
    // column.
    std::unique_ptr<QMimeData> dragOf(QTreeWidgetItem *item) const
    {
        imported()->setCurrentItem(item);
        return std::unique_ptr<QMimeData>(imported()->model()->mimeData({imported()->currentIndex()}));
    }

    // Drags the imported segment of that name onto the database item of that
    // name, dropping at rowPart of the item's height (0.5: its middle).
    bool drag(const QString &segment, const QString &onto, double rowPart = 0.5) const
    {
        QTreeWidgetItem *s = find(imported(), segment);
        if (!s)
            qFatal("no imported segment %s", qPrintable(segment));
        const std::unique_ptr<QMimeData> data = dragOf(s);
        const QRect r = dbTree()->visualItemRect(dbItem(onto));
        return dropAt(QPoint(r.center().x(), r.top() + int(rowPart * (r.height() - 1))), data.get());
    }

    QList<int> ids() const
    {
        const CsubstationLineForm *t = tree();
        return {t->currentStationId, t->currentSubstationId, t->currentLineId, t->currentSegmentId};
    }

    // The four network buttons as "text" plus " (off)" when disabled, the
    // visible ones only.
    QStringList buttons() const
    {
        QStringList out;
        for (const char *name : {"addButton", "editButton", "deleteButton", "addSubButton"}) {
            QPushButton *b = button(name);
            if (b->isVisible())
                out << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return out;
    }

    // The add/edit windows of the network shown now.
    QStringList shownWindows() const
    {
        QStringList shown;
        for (QWidget *f : {static_cast<QWidget *>(w->addStationForm), static_cast<QWidget *>(w->addSubstationForm),
                           static_cast<QWidget *>(w->addLineForm), static_cast<QWidget *>(w->addSublineForm)})
            if (f->isVisible())
                shown << QString::fromLatin1(f->metaObject()->className());
        return shown;
    }

    static QString count(const QString &table, const QString &where = QString())
    {
        return TestDb::scalar(QStringLiteral("SELECT count(*) FROM ") + table
                              + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    }
};
