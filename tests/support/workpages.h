#pragma once

#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/testdb.h"
#include "workspace/ccheckcombospg.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The program after a login of a user with every right on calculations, with
// the scheme page (2) and the parameter page (3) at hand: their widgets by
// object name, and the choices a user makes there.
struct WorkPages : LoggedInProgram
{
    WorkPages() : LoggedInProgram(calcRights()) {}

    // The eleven feeding-network fields of page 3 in the order of the
    // scheme field table's columns.
    static constexpr const char *kFeedingFields[] = {"xSys1TextBox", "rSys1TextBox", "uLin1TextBox", "xReak1TextBox",
                                                     "rZaz1TextBox", "xSys2TextBox", "rSys2TextBox", "uLin2TextBox",
                                                     "xReak2TextBox", "rZaz2TextBox", "rUdTextBox"};

    CschemeSlipTabPage *scheme() const { return w->schemeSlipTabPage; }
    CsettingsTabPage *settings() const { return w->settingsTabPage; }

    QComboBox *box(const char *name) const { return child<QComboBox>(scheme(), name); }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(settings(), name); }

    // A user's visit of a field of page 3: in, the text typed, out (the
    // range check comes when the field is left, its warning in the event
    // loop's pass after it).
    void visit(const char *name, const QString &text) const
    {
        QLineEdit *f = field(name);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f, &in);
        f->setText(text);
        QCoreApplication::sendEvent(f, &out);
        QCoreApplication::processEvents();
    }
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

    // Page 3 as a scheme lays it out: "1" for an open field, "0" for a
    // closed one, in kFeedingFields order, then "|" and the segment table
    // shown, "|" and "CalcTransButton2" enabled.
    QString layout() const
    {
        QString out;
        for (const char *name : kFeedingFields)
            out += field(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        out += QLatin1Char('|') + QString::number(int(table()->isVisibleTo(settings())));
        out += QLatin1Char('|')
               + QString::number(int(child<QPushButton>(settings(), "CalcTransButton2")->isEnabled()));
        return out;
    }
    // The layout with the given-current field and the scheme's caption.
    QString pageThree() const
    {
        return layout() + QLatin1Char('|')
               + QString::number(int(field("currentSetFusionTextBox")->isEnabled())) + QLatin1Char('|')
               + child<QLabel>(settings(), "label28")->text();
    }
    void giveCurrent(const QString &amperes) const
    {
        child<QCheckBox>(settings(), "currentSetCheckBox")->setChecked(true);
        field("currentSetFusionTextBox")->setText(amperes);
    }

    // "Комбинированная плавка" of the type page 2 shows, with this pair (by
    // code) clicked in the chooser and saved.
    void pickPair(const QString &first, const QString &second)
    {
        pick("schemeComboBox", QStringLiteral("Комбинированная плавка"));
        for (const char *name : {"ComboSchem1", "ComboSchem2"}) {
            QTableWidget *t = child<QTableWidget>(w->checkComboSPG, name);
            const QString code = name == QLatin1String("ComboSchem1") ? first : second;
            for (int r = 0; r < t->rowCount(); ++r) {
                if (t->item(r, 2)->text() != code)
                    continue;
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                  t->visualRect(t->model()->index(r, 1)).center());
            }
        }
        child<QPushButton>(w->checkComboSPG, "SaveButton")->click();
        QVERIFY(!w->checkComboSPG->isVisible());
    }

    // The rows of the segment tables of page 1 and page 3: "1: n, 3: m".
    static QString tableRows(const MainWindow *w)
    {
        return QStringLiteral("1: %1, 3: %2")
            .arg(child<QTableWidget>(w->newTask, "sublineTableWidget")->rowCount())
            .arg(child<QTableWidget>(w->settingsTabPage, "xUdDataTableWidget")->rowCount());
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
