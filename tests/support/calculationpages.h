#pragma once

#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"

#include <QCheckBox>
#include <QList>
#include <QTableWidget>

// The positions of the main window's interrupt flags that are set.
inline QList<int> flaggedPositions(const MainWindow *w)
{
    QList<int> out;
    for (int k = 0; k < kInterruptFlagCount; ++k)
        if (w->interruptFlags[k])
            out << k;
    return out;
}

// The pages of a calculation with what its start shows: the boxes
// recorded, the result window, "Рассчитать".
struct CalculationPages : WorkPages
{
    // The warnings of a run without melting transformers.
    static inline const QString kNoTransformer1 = QStringLiteral(
        "Внимание! Не задан трансформатор плавки гололеда для питания ВУПГ1. Рассчет будет производиться с учетом "
        "указанного значения Rсис1 и Xсис1.\n");
    static inline const QString kNoTransformer2 = QStringLiteral(
        "Внимание! Не задан трансформатор плавки гололеда для питания ВУПГ2. Рассчет будет производиться с учетом "
        "указанного значения Rсис2 и Xсис2.\n");
    static inline const QString kSupplyTitle = QStringLiteral("Ошибка вычисления параметров ТПГ");

    CRecordingUi ui;

    // The runs here are about the runs: the feeding values of their fixtures
    // (a few kV for direct current) lie outside the shipped ranges, whose
    // check before a run has tests of its own.
    CalculationPages()
    {
        if (ok())
            conf()->ranges = false;
    }

    CResultForm *result() const { return w->resultForm; }
    QCheckBox *check(const char *name) const { return child<QCheckBox>(settings(), name); }
    QTableWidget *segments() const { return child<QTableWidget>(w->newTask, "sublineTableWidget"); }
    void start() const { settings()->on_SolvButton_clicked(); }
    QList<int> flagged() const { return flaggedPositions(w.get()); }

    // Page 1 as a user edits it: the iced length in km of each row, and the
    // melting weather -2 °C in a wind of 1 m/s, with light ice.
    void ice(const QList<double> &km) const
    {
        for (int r = 0; r < km.size(); ++r) {
            segments()->item(r, 8)->setText(QString::number(km[r]));
            segments()->item(r, 5)->setText(QStringLiteral("-2"));
            segments()->item(r, 6)->setText(QStringLiteral("1"));
            segments()->item(r, 11)->setText(QStringLiteral("0,5"));
        }
    }
    // The feeding network of a direct-current scheme fed from both
    // substations, with reactors.
    void directCurrentFields() const
    {
        for (const char *name : {"xSys1TextBox", "xSys2TextBox"})
            field(name)->setText(QStringLiteral("0.8"));
        field("uLin1TextBox")->setText(QStringLiteral("2"));
        field("uLin2TextBox")->setText(QStringLiteral("2.2"));
        field("xReak1TextBox")->setText(QStringLiteral("0.5"));
        field("xReak2TextBox")->setText(QStringLiteral("0.4"));
    }
};
