#pragma once

#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/testdb.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

// The program after a login with the scheme page (2) and the parameter page
// (3) at hand: their widgets by object name, and the choices a user makes
// there.
struct WorkPages : LoggedInProgram
{
    WorkPages() : LoggedInProgram(tUser()) {}

    CschemeSlipTabPage *scheme() const { return w->schemeSlipTabPage; }
    CsettingsTabPage *settings() const { return w->settingsTabPage; }

    QComboBox *box(const char *name) const { return child<QComboBox>(scheme(), name); }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(settings(), name); }
    QTableWidget *table() const { return child<QTableWidget>(settings(), "xUdDataTableWidget"); }

    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // The line handed over to page 1 as the tree's "Выбрать\nлинию" does:
    // page 1 takes it with its voltage class, empties page 2 and reloads
    // pages 3 and 2.
    void chooseLine(const QString &name)
    {
        const QString lineId = TestDb::scalar(QStringLiteral("SELECT l_id FROM LINE WHERE name = $1"), {name});
        w->substationLineForm->currentLineId = lineId.toInt();
        w->substationLineForm->currentSubstationId =
            TestDb::scalar(QStringLiteral("SELECT sbs_id FROM LINE WHERE l_id = $1"), {lineId}).toInt();
        w->newTask->updateChange();
    }

    // Picks an entry as a user does: by its text, then activated.
    void pick(const char *boxName, const QString &text)
    {
        QComboBox *b = box(boxName);
        const int index = b->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        b->setCurrentIndex(index);
        emit b->activated(index);
    }

    // Column 4 (X_уд) of every row.
    QStringList xud() const
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << (table()->item(r, 4) ? table()->item(r, 4)->text() : QStringLiteral("<none>"));
        return out;
    }
};
