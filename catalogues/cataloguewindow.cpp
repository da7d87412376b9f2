/*
 * Gives the list windows and add/edit windows of the catalogues their shared behaviour, as free
 * functions that keep no state of their own. A list is filled with an unticked box in each row;
 * clicks turn the boxes into the enabled state of Edit and Delete, and a delete maps ticked rows
 * to list ids, list ids to database keys, and hands those to deleteRows. An editor reads its row,
 * checks for empty fields and typed numbers, then writes through save. Both paths end by telling
 * the user the outcome, sending EditNotice where stored rows may differ, and choosing whether the
 * list is read again now, later or not at all.
 */
#include "catalogues/cataloguewindow.h"

#include "common/cui.h"
#include "common/typedfield.h"
#include "common/textutil.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/clog4net.h"
#include "database/editnotice.h"
#include "database/openedrowtold.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace Catalogue {

namespace {

const QString kError = QStringLiteral("Ошибка");

void enableEditDelete(const ListUi &ui, bool edit, bool remove)
{
    ui.edit->setEnabled(edit);
    ui.remove->setEnabled(remove);
}

} // namespace

void setUpRows(QTableWidget *t)
{
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection is only a highlight: deletes go by the ticked boxes in column 0, which is why
    // several rows can be deleted although one can be selected.
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    QHeaderView *h = t->horizontalHeader();
    h->setStretchLastSection(false);
    h->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(220, 220, 220); font-size: 15px; }"));
    h->setSectionResizeMode(QHeaderView::Stretch);
}

void setUpTable(QTableWidget *t, int column0Width, int headerAlignment)
{
    setUpRows(t);
    QHeaderView *h = t->horizontalHeader();
    h->setDefaultSectionSize(20);
    h->setMinimumSectionSize(20);
    // Has to follow setUpRows, whose Stretch applies to all sections at once and would override
    // this one. The table must already have its columns, because a mode can be set only for a
    // section that exists.
    h->setSectionResizeMode(0, QHeaderView::Interactive);
    h->resizeSection(0, column0Width);
    if (headerAlignment != 0)
        h->setDefaultAlignment(Qt::Alignment(headerAlignment));
}

void setUpList(const ListUi &ui, int column0Width, int headerAlignment)
{
    setUpTable(ui.table, column0Width, headerAlignment);
    ui.table->horizontalHeader()->hide(); // until the first show
    setUpEditor(ui.window);
    enableEditDelete(ui, false, false);
}

void hideByRights(const ListUi &ui)
{
    // Rights do not change while the program runs: hidden stays hidden.
    if (User.IsCalcCreate == 0)
        ui.add->hide();
    if (User.IsCalcDelete == 0)
        ui.remove->hide();
    if (User.IsCalcEdit == 0)
        ui.edit->hide();
}

void sizeColumns(QTableWidget *t, const QList<int> &widths)
{
    QHeaderView *h = t->horizontalHeader();
    for (int i = 0; i < widths.size(); ++i) {
        // Column 0 holds the boxes and keeps the width given by setUpTable, so widths[0] belongs
        // to column 1. For example {0, 120} fits column 1 to its contents and starts column 2 at
        // 120; columns past the end of the list keep their mode.
        const int column = i + 1;
        if (widths.at(i) == 0) {
            h->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        } else {
            // The mode comes first: a section still set to Stretch takes its size from the free
            // space and ignores resizeSection.
            h->setSectionResizeMode(column, QHeaderView::Interactive);
            h->resizeSection(column, widths.at(i));
        }
    }
}

void showList(const ListUi &ui)
{
    ui.table->horizontalHeader()->show();
    hideByRights(ui);
    enableEditDelete(ui, false, false);
}

bool listRead(const ListUi &ui, const QString &failure)
{
    // Set on both outcomes, so a successful load turns Add back on after a failed one had turned
    // it off.
    ui.add->setEnabled(failure.isEmpty());
    if (!UnreadNote::over(ui.table)->follow(failure))
        return true;
    ui.table->clearContents();
    ui.table->setRowCount(0);
    enableEditDelete(ui, false, false);
    return false;
}

QTableWidgetItem *checkItem()
{
    // The caller owns the item until setItem hands it to a table. Setting a check state, even
    // Unchecked, is what makes the cell show a box at all.
    auto *item = new QTableWidgetItem;
    item->setCheckState(Qt::Unchecked);
    return item;
}

void fillList(const ListUi &ui, const QList<QStringList> &rows, int alignment, int alignedFrom)
{
    QTableWidget *t = ui.table;
    t->clearContents();
    t->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        t->setItem(i, 0, checkItem());
        for (int c = 0; c < rows.at(i).size(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(i).at(c));
            // Text c stands in table column c + 1, and alignedFrom counts table columns. With
            // alignedFrom 2, text 0 (column 1) keeps the default and text 1 onwards is aligned.
            if (alignment != 0 && c + 1 >= alignedFrom)
                item->setTextAlignment(alignment);
            t->setItem(i, c + 1, item);
        }
    }
    enableEditDelete(ui, false, false);
}

// Colours existing items only, so it must run after fillList, which replaces every item and with
// it the tint.
void tintShipped(QTableWidget *table, int row)
{
    const QBrush tint(QColor(240, 240, 210));
    for (int c = 0; c < table->columnCount(); ++c)
        if (QTableWidgetItem *item = table->item(row, c))
            item->setBackground(tint);
}

// Rows come in ascending order; cellClicked relies on this when it takes the last entry as the
// lowest ticked row of the table. A row without a box item counts as unticked.
QList<int> tickedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (int i = 0; i < table->rowCount(); ++i) {
        const QTableWidgetItem *box = table->item(i, 0);
        if (box && box->checkState() != Qt::Unchecked)
            rows << i;
    }
    return rows;
}

void cellClicked(const ListUi &ui, int row, int column, int &index, const Writable &writable)
{
    // The i >= 0 test stands first because index is -1 when nothing is ticked, and writable must
    // not be asked about such a row.
    auto mayChange = [&writable](int i) { return i >= 0 && (!writable || writable(i)); };
    QTableWidget *t = ui.table;
    if (column != 0) {
        for (int i = 0; i < t->rowCount(); ++i)
            if (QTableWidgetItem *box = t->item(i, 0))
                box->setCheckState(i == row ? Qt::Checked : Qt::Unchecked);
        enableEditDelete(ui, mayChange(row), mayChange(row));
        index = row;
        return;
    }
    const QList<int> ticked = tickedRows(t);
    // With rows 2 and 5 ticked, index is 5, Edit is off and Delete depends on row 5. Unticking row
    // 5 leaves index 2, and both buttons then depend on row 2.
    index = ticked.isEmpty() ? -1 : ticked.last();
    enableEditDelete(ui, ticked.size() == 1 && mayChange(index), mayChange(index));
}

bool confirmDelete(QWidget *parent)
{
    return CUi::question(parent, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                         QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

DeleteWalk deleteListed(QWidget *parent, const Table &t, const QStringList &listIds, CLog4net *logger,
                        const QString &deletedLog)
{
    // Converts between list ids and keys in both directions. With an offset of 1000, list id 1003
    // is deleted as key 3 and logged as 1003 again, while id 7 is dropped. With offset 0 the text
    // passes through unconverted.
    auto shifted = [&t](const QString &key, int by) { return t.listOffset == 0 ? key : QString::number(key.toInt() + by); };
    QStringList keys;
    for (const QString &id : listIds)
        if (id.toInt() >= t.listOffset)
            keys << shifted(id, -t.listOffset);
    const DeleteWalk walk = deleteRows(t, keys);
    if (logger && !deletedLog.isEmpty())
        for (const QString &key : walk.deleted)
            logger->InfoIfOn(deletedLog + shifted(key, t.listOffset));
    if (!walk.stoppedBy.isEmpty())
        CUi::critical(parent, kError, walk.stoppedBy);
    if (!walk.refused.isEmpty()) {
        // A lost connection fails every row after it with the same text.
        QStringList refused = walk.refused;
        refused.removeDuplicates();
        CUi::critical(parent, kError, refused.join(QLatin1Char('\n')));
    }
    // What the user wanted is done, but not by this delete: said, not logged.
    if (!walk.gone.isEmpty())
        CUi::warning(parent, QStringLiteral("Внимание"), CDataBase::alreadyGoneText(walk.gone.size()));
    // A deleted tower or transformer may be one the work pages hold.
    if (!walk.deleted.isEmpty() || !walk.gone.isEmpty())
        EditNotice::send(parent);
    // The caller needs the whole walk, since reloadAfter decides from its flags and key lists.
    return walk;
}

bool deleteTicked(QWidget *parent, const QTableWidget *table, const Table &t, const QStringList &listIds,
                  std::function<void()> reload, CLog4net *logger, const QString &deletedLog)
{
    if (!confirmDelete(parent))
        return false;
    QStringList ticked;
    for (int row : tickedRows(table))
        if (row < listIds.size())
            ticked << listIds.at(row);
    // The delete and its message boxes are finished before reloadAfter starts, because its
    // arguments are evaluated first.
    reloadAfter(parent, deleteListed(parent, t, ticked, logger, deletedLog), std::move(reload));
    return true;
}

void reloadAfter(QWidget *window, const DeleteWalk &walk, std::function<void()> reload)
{
    // Doubt is tested first and outweighs the rest, even when some keys are listed as deleted.
    // Otherwise a walk that removed one row and then met a lock still reloads, since the list
    // shows a row that is gone.
    if (walk.inDoubt)
        DataBase.rereadWhenBack(window, std::move(reload));
    else if (!walk.bound || !walk.deleted.isEmpty() || !walk.gone.isEmpty())
        reload();
}

void setUpEditor(QWidget *window)
{
    // Call this before the window is shown: changing the window flag can hide a visible widget,
    // and a new modality does not take effect until the next show.
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
}

bool openRow(QWidget *parent, const Table &t, const QString &key, const QStringList &columns, QStringList &out,
             const std::function<void()> &reread)
{
    if (!OpenedRow::read(parent, selectSql(t, columns), {key}, &out, reread))
        return false;
    // Columns are matched by name, so an expression in columns is left as read unless its exact
    // text is listed in finiteFields.
    for (int c = 0; c < columns.size() && c < out.size(); ++c)
        if (t.finiteFields.contains(columns.at(c)))
            out[c] = OpenedRow::number(out.at(c));
    return true;
}

bool filled(QWidget *parent, const QStringList &texts, const QList<const QComboBox *> &choosers,
            const QStringList &shown)
{
    bool all = true;
    // With shown {"5", ""} and texts {"", ""}, field 0 fails because the user emptied it, while
    // field 1 passes. An add gives no shown texts, so each empty text fails.
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i).isEmpty() && !(i < shown.size() && shown.at(i).isEmpty()))
            all = false;
    for (const QComboBox *box : choosers)
        all = all && box->currentIndex() >= 0;
    if (!all)
        CUi::warning(parent, QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
    return all;
}

bool numbersTaken(QWidget *window, const Table &t, const QList<QLineEdit *> &fields, const QStringList &texts,
                  const EditedRow &edited, const QMap<QString, TypedNumber::Rule> &rules)
{
    for (int i = 0; i < t.fields.size() && i < fields.size() && i < texts.size(); ++i) {
        const NumberField *n = numberField(t, t.fields.at(i));
        // Unchanged fields are skipped, so a stored value that the rule would not take cannot
        // block a change to another field.
        if (!n || !fields.at(i) || !edited.changed(i, texts.at(i)))
            continue;
        // The number read is not kept here (nullptr): this is only the check, and write reads the
        // typed texts itself.
        if (!TypedField::take(window, fields.at(i), rules.value(n->field, n->rule), nullptr))
            return false;
    }
    return true;
}

Write save(QWidget *parent, const Table &t, const QString &mode, const QString &key, const QStringList &values,
           std::function<void()> reread, const EditedRow &edited)
{
    QString err;
    // Taken before write, because closedInDoubt recognises an unanswered write only by this count
    // having moved.
    const int doubts = DataBase.writesInDoubt();
    const Write result = write(t, mode, key, values, err, nullptr, edited);
    if (result == Write::Refused) {
        CUi::critical(parent, kError, err);
        // For an ordinary refusal the count has not moved, so this does nothing and the user can
        // correct the fields. This is the only path that uses reread; after other results the
        // caller reloads the list.
        closedInDoubt(parent, doubts, std::move(reread));
    } else if (result != Write::Untouched) {
        // A row found gone also leads to the notice below, since the pages may still hold it.
        if (result == Write::Gone)
            CUi::critical(parent, kError, CDataBase::goneText());
        // A wire type, mark or class of the pages' line, their tower or a
        // transformer: the pages follow it.
        EditNotice::send(parent);
    }
    return result;
}

bool closedInDoubt(QWidget *window, int doubtsBefore, std::function<void()> reread)
{
    if (DataBase.writesInDoubt() == doubtsBefore)
        return false;
    // Hidden, not destroyed: the window is still passed on with the pending reread.
    window->hide();
    DataBase.rereadWhenBack(window, std::move(reread));
    return true;
}

void logSaved(CLog4net &logger, Write result)
{
    if (result == Write::Added)
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    else if (result == Write::Changed)
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
}

void logSaved(CLog4net &logger, Write result, const EditedRow &edited, const QStringList &now,
              const QList<CLog4net::FieldLine> &lines)
{
    if (result == Write::Added || result == Write::Changed)
        logger.InfoWrittenIfOn(edited, now, lines);
    logSaved(logger, result);
}

QString labelled(const QLabel *label, const QString &value)
{
    return TypedField::labelWords(label) + QStringLiteral(": ") + value;
}

QList<CLog4net::FieldLine> labelledLines(const QList<QPair<int, const QLabel *>> &labels, const QStringList &values)
{
    QList<CLog4net::FieldLine> lines;
    // The number in each pair is both the index into values and the field number of the log line.
    // Pair {2, label "Length"} with values[2] "1,5" gives field 2 the line "Length: 1.5"; an index
    // past the end gives an empty value.
    for (const auto &l : labels)
        lines << CLog4net::FieldLine{l.first, labelled(l.second, Text::normalized(values.value(l.first)))};
    return lines;
}

} // namespace Catalogue
