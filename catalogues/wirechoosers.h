#pragma once

#include "common/referencetypes.h"
#include "common/textutil.h"

#include <QList>
#include <QStringList>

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

    // The ids of the current mark and coefficient as a save writes them.
    QString markText() const;
    QString coefficientText() const;

    // Nothing chosen yet: classes listed, none current, no marks or
    // coefficients offered.
    void showEmpty() const;

private:
    // No marks or coefficients offered, no ids kept.
    void clearOffers() const;
    void offer(int classId) const;
};

// The eight numbers of a wire or cable type shown in an edit window's fields
// of the same names, from its row as read (`stored`, in the fields' order of
// Catalogue::typeWiresUser(): numbers exact, a NULL empty).
template <typename Layout>
void showWireNumbers(Layout *ui, const QStringList &stored)
{
    ui->SAl->setText(stored.value(2));
    ui->Sst->setText(stored.value(3));
    ui->mAl->setText(stored.value(4));
    ui->mst->setText(stored.value(5));
    ui->dpr->setText(stored.value(6));
    ui->r20->setText(stored.value(7));
    ui->dst->setText(stored.value(9));
    ui->maxTempInLongTime->setText(stored.value(10));
}

// The texts of a wire or cable type's window in the fields' order of
// Catalogue::typeWiresUser(): `name` and `dst` as the window has them, the
// numbers as typed, the mark and coefficient as the ids chosen.
template <typename Layout>
QStringList wireTexts(Layout *ui, const WireChoosers &choosers, const QString &name, const QString &dst)
{
    return {name,           choosers.markText(), ui->SAl->text(), ui->Sst->text(),
            ui->mAl->text(), ui->mst->text(),    ui->dpr->text(), ui->r20->text(),
            choosers.coefficientText(), dst,     ui->maxTempInLongTime->text()};
}

// The user type of a row as read (the fields' order of
// Catalogue::typeWiresUser()), under its list id; a NULL reads 0.
tTYPEWIRE wireTypeOf(int listId, const QStringList &stored);
