#pragma once

#include "database/clog4net.h"

#include <QHeaderView>
#include <QWidget>

namespace Ui {
class CCheckAutoSPG;
}

// Horizontal header of the automatic list: section 0 carries a check box
// that ticks or unticks every row. Its state is the header data of section 0
// under the check-state role (none yet reads as unticked); nothing derives
// it from the rows, so it keeps its state across showings.
class MyHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit MyHeader(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~MyHeader() override;

    // The state of the box as the header data holds it.
    bool boxTicked() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// "Автоматический выбор схемы плавки": the direct-current schemes the
// automatic choice is to try, ticked in the scheme page's listScheme
// (checked1) from its third record on. Built once by the main window;
// every showing starts again from the flags.
class CCheckAutoSPG : public QWidget
{
    Q_OBJECT

public:
    explicit CCheckAutoSPG(QWidget *parent = nullptr);
    ~CCheckAutoSPG() override;

    // One row per record of listScheme from the third on, ticked by its flag.
    void LoadContent();
    // `ticked` is the header box's state before the click: a ticked box
    // unticks every row, an unticked one ticks them.
    void SetAllCheck(bool ticked);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_AutoSchem_cellClicked(int row, int column);
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

private:
    CLog4net logger;
    Ui::CCheckAutoSPG *ui;
};
