#include "catalogues/wirechoosers.h"

#include "common/storedchoice.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"

#include <QComboBox>
#include <QStandardItemModel>

void WireChoosers::fillClasses() const
{
    classes->clear();
    const QList<tClasswire> &list = mainForm->configuration->classwireList;
    for (const tClasswire &c : list)
        classes->addItem(c.name);
    // The default model of a combo box: an item disabled there cannot be
    // chosen by mouse or keys.
    if (auto *model = qobject_cast<QStandardItemModel *>(classes->model()))
        for (int i = 0; i < list.size(); ++i)
            model->item(i)->setEnabled(!selectable || selectable(list.at(i).id));
}

void WireChoosers::clearOffers() const
{
    marks->clear();
    coefficients->clear();
    markIds->clear();
    coefficientIds->clear();
}

void WireChoosers::classChanged(int index) const
{
    clearOffers();
    const QList<tClasswire> &list = mainForm->configuration->classwireList;
    if (index < 0 || index >= list.size())
        return;
    offer(list.at(index).id);
}

void WireChoosers::offer(int classId) const
{
    const CConfiguration *c = mainForm->configuration;
    for (const tMARKWIRE &m : c->markwireList)
        if (m.c_w_id == classId) {
            marks->addItem(m.name);
            *markIds << m.mk_w_id;
        }
    for (const tBeta_table &b : c->betaList)
        for (const QString &part : b.name.split(QLatin1Char(';')))
            if (!part.trimmed().isEmpty() && part.trimmed().toInt() == classId) {
                coefficients->addItem(b.val);
                *coefficientIds << b.id;
            }
}

void WireChoosers::showEmpty() const
{
    fillClasses();
    classes->setCurrentIndex(-1);
}

void WireChoosers::showRow(const tTYPEWIRE &row) const
{
    const CConfiguration *c = mainForm->configuration;
    int classId = 0;
    for (const tMARKWIRE &m : c->markwireList)
        if (m.mk_w_id == row.mk_w_id) {
            classId = m.c_w_id;
            break;
        }
    fillClasses();
    int classIndex = -1;
    for (int i = 0; i < c->classwireList.size() && classIndex < 0; ++i)
        if (c->classwireList.at(i).id == classId)
            classIndex = i;
    classes->setCurrentIndex(classIndex);
    // The class change has offered the class's lists already unless the
    // entry was current before; offered anew, they match the row's class
    // whatever the chooser shows.
    clearOffers();
    offer(classId);
    // A mark or coefficient the class does not offer (gone from its
    // catalogue, or listed for other classes only) stays the row's until
    // another is picked: a save writes it back.
    const int mark = markIds->indexOf(row.mk_w_id);
    if (mark < 0)
        *markIds << row.mk_w_id;
    StoredChoice::select(marks, mark, StoredChoice::missing(row.mk_w_id), QVariant());
    const int coefficient = coefficientIds->indexOf(row.b);
    if (coefficient < 0)
        *coefficientIds << row.b;
    QString value = StoredChoice::missing(Text::num(row.b));
    for (const tBeta_table &b : c->betaList)
        if (b.id == row.b)
            value = b.val;
    StoredChoice::select(coefficients, coefficient, value, QVariant());
}

bool WireChoosers::markKept() const
{
    return StoredChoice::kept(marks, marks->currentIndex());
}

QString WireChoosers::markText() const
{
    return QString::number(markIds->value(marks->currentIndex()));
}

QString WireChoosers::coefficientText() const
{
    return Text::exact(coefficientIds->value(coefficients->currentIndex()));
}

tTYPEWIRE wireTypeOf(int listId, const QStringList &stored)
{
    tTYPEWIRE t;
    t.t_w_id = listId;
    t.name = stored.value(0);
    t.mk_w_id = stored.value(1).toInt();
    t.SAl = Text::toDouble(stored.value(2));
    t.Sst = Text::toDouble(stored.value(3));
    t.mAl = Text::toDouble(stored.value(4));
    t.mst = Text::toDouble(stored.value(5));
    t.dpr = Text::toDouble(stored.value(6));
    t.r20 = Text::toDouble(stored.value(7));
    t.b = Text::toDouble(stored.value(8));
    t.dst = Text::toDouble(stored.value(9));
    t.maxTempInLongTime = Text::toDouble(stored.value(10));
    return t;
}
