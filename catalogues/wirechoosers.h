#pragma once

#include "common/referencetypes.h"
#include "common/textutil.h"

#include <QList>

#include <functional>

class QComboBox;

// The class, mark and temperature-coefficient choosers that the wire-type
// and cable edit windows share, with the ids of the offered marks and
// coefficients kept beside them in the choosers' order. The lists come from
// the configuration (classes, marks, coefficients as last loaded).
struct WireChoosers
{
    QComboBox *classes;
    QComboBox *marks;
    QComboBox *coefficients;
    QList<int> *markIds;
    QList<double> *coefficientIds;

    // Which classes the window lets the user choose; the others are listed
    // but disabled.
    std::function<bool(int classId)> selectable;

    // The class chooser refilled with every class, in list order. Filling
    // makes its first entry current (a class change); the caller sets the
    // entry it wants.
    void fillClasses() const;

    // A new current entry of the class chooser: the marks of that class and
    // every coefficient whose `name` lists it (once per listing); none for -1.
    void classChanged(int index) const;

    // What an edit window shows of a row: the class of its mark (no entry
    // when it is not listed), that class's marks with the row's own current,
    // and the class's coefficients with the row's `b` current. A mark or
    // coefficient not offered (deleted, or of other classes) is added as an
    // entry of its own, so that a save keeps it.
    void showRow(const tTYPEWIRE &row) const;

    // Whether the current mark is one showRow kept: its name is not known.
    bool markKept() const;

    // Nothing chosen yet: classes listed, none current, no marks or
    // coefficients offered.
    void showEmpty() const;

private:
    // No marks or coefficients offered, no ids kept.
    void clearOffers() const;
    void offer(int classId) const;
};

// The eight numbers of a wire or cable type shown in an edit window's fields
// of the same names, in the general format.
template <typename Layout>
void showWireNumbers(Layout *ui, const tTYPEWIRE &row)
{
    ui->SAl->setText(Text::num(row.SAl));
    ui->Sst->setText(Text::num(row.Sst));
    ui->dpr->setText(Text::num(row.dpr));
    ui->dst->setText(Text::num(row.dst));
    ui->mAl->setText(Text::num(row.mAl));
    ui->mst->setText(Text::num(row.mst));
    ui->r20->setText(Text::num(row.r20));
    ui->maxTempInLongTime->setText(Text::num(row.maxTempInLongTime));
}
