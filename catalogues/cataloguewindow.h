#pragma once

#include "catalogues/cataloguetable.h"
#include "database/clog4net.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The widget half of the catalogue pattern: what every list window and
// add/edit window of a catalogue does alike, as free functions over the
// widgets of its generated layout. The windows keep their fixed members and
// slots and call these; what differs (texts, columns, log lines) stays in
// the window.
namespace Catalogue {

// Text alignment of the cells of a catalogue whose values are centred
// (horizontal and vertical centre, 132).
constexpr int kCentred = 132;
// Header alignment of the catalogues whose headers read from the left
// (left and vertical centre, 129).
constexpr int kHeaderLeft = 129;

// The list window's widgets; every list layout names them alike.
struct ListUi
{
    QWidget *window;
    QTableWidget *table;
    QPushButton *add;
    QPushButton *edit;
    QPushButton *remove;
};

template <typename Layout>
ListUi listUi(QWidget *window, Layout *ui)
{
    return {window, ui->tableWidget, ui->addButton, ui->editButton, ui->deleteButton};
}

// A catalogue's table: whole rows selected one at a time, no in-place
// editing, no row header, grey header sections, every section stretching.
void setUpRows(QTableWidget *table);

// A table of rows with a check-box column: setUpRows, but the box column,
// which the user may resize, `column0Width` wide. headerAlignment 0 keeps
// the default.
void setUpTable(QTableWidget *table, int column0Width, int headerAlignment = 0);

// Construction of a list window: its table as above with the column header
// hidden until the first show, a top-level application-modal window, Edit
// and Delete disabled.
void setUpList(const ListUi &ui, int column0Width, int headerAlignment = 0);

// Widths of columns 1, 2, … of a list whose columns do not share its width:
// 0 fits a column to its contents, any other width is the column's first,
// which the user may change.
void sizeColumns(QTableWidget *table, const QList<int> &widths);

// Add, Edit and Delete hidden for good by the user's rights (hidden ones are
// never shown again).
void hideByRights(const ListUi &ui);

// Every show: the header made visible, hideByRights, Edit and Delete
// disabled. The window then reloads.
void showList(const ListUi &ui);

// Rebuilds the table, row i from rows[i] (the texts of columns 1 …) with an
// unticked box in column 0, and disables Edit and Delete. Columns from
// `alignedFrom` on get `alignment`; 0 keeps the cells' default.
void fillList(const ListUi &ui, const QList<QStringList> &rows, int alignment = 0, int alignedFrom = 1);

// After a list window's load: true when its reads succeeded (`failure`
// empty, as CDataBase::ReadWatch gives it). Otherwise the list is emptied,
// the note over it says why («Список не прочитан из базы данных. …») and
// Add, Edit and Delete are off until a show reads the list.
bool listRead(const ListUi &ui, const QString &failure);

// An unticked check box cell without text.
QTableWidgetItem *checkItem();

// Shipped rows, which the windows show but never change, are tinted
// RGB(240, 240, 210): every cell of the row.
void tintShipped(QTableWidget *table, int row);

// Whether the window may change row i (false for shipped rows); an empty
// function lets it change every row.
using Writable = std::function<bool(int row)>;

// The click rule. A click on a row's text ticks that row alone and enables
// Edit and Delete; a click in the box column (whose box a click has already
// toggled) counts the ticked rows: none disables both, one enables both,
// more enable Delete only. Both stay disabled where the row that decides (the
// clicked one, or the last ticked) is not writable. `index` becomes the
// clicked row, or the last ticked one (-1 for none).
void cellClicked(const ListUi &ui, int row, int column, int &index, const Writable &writable = {});

// Rows whose box is ticked, in table order.
QList<int> tickedRows(const QTableWidget *table);

// The question "Удалить запись?" (Yes, No); true for Yes.
bool confirmDelete(QWidget *parent);

// Deletes the rows of these list ids (the keys raised by t.listOffset; ids
// below it are passed over) through deleteRows, tells the user what stopped
// the walk and, after it, which rows were refused and (warning "Внимание",
// CDataBase::alreadyGoneText) how many were gone already, and logs
// `deletedLog` followed by the list id for each row this walk deleted (none
// when logger is null).
DeleteWalk deleteListed(QWidget *parent, const Table &t, const QStringList &listIds, CLog4net *logger = nullptr,
                        const QString &deletedLog = QString());

// Delete of the ticked rows, row i standing for list id listIds[i]:
// confirmDelete, then deleteListed, then `reload` of the window's list as
// reloadAfter says. false when the user did not answer Yes: nothing
// changed, nothing reloaded.
bool deleteTicked(QWidget *parent, const QTableWidget *table, const Table &t, const QStringList &listIds,
                  std::function<void()> reload, CLog4net *logger = nullptr, const QString &deletedLog = QString());

// `reload` of a window's list after the walk: at once; once the server
// answers again when the walk was told in doubt; not at all when a lock or
// the server's time refused it and it changed nothing (the list stands as
// it was). Read now, the list would wait for the silent server or the same
// lock again and tell it a second time.
void reloadAfter(QWidget *window, const DeleteWalk &walk, std::function<void()> reload);

// An add/edit window: top-level and application-modal.
void setUpEditor(QWidget *window);

// The row an edit window opens on, read by key as it opens (the list only
// picks it): true with its texts in `out` (`columns`, names or expressions,
// in one statement: OpenedRow::read; the columns of t.finiteFields in
// OpenedRow::number's form, a NULL empty). Otherwise the window must not
// open: a row deleted meanwhile is told as the warning "Внимание"
// CDataBase::alreadyGoneText() and `reread` (the list) runs; a read that
// failed is told once (a lost or busy server by the handler already, any
// other failure as critical "Ошибка" with its reason). `parent` owns the
// boxes: the list window.
bool openRow(QWidget *parent, const Table &t, const QString &key, const QStringList &columns, QStringList &out,
             const std::function<void()> &reread);

// True when no text is empty and every chooser has a current entry;
// otherwise the warning "Все поля должны быть заполнены!" and false. Blanks
// are text. `shown` holds the texts of the same fields as an edit window
// showed them at opening: a field empty then (a NULL) and left empty is no
// missing one; a field the user emptied is.
bool filled(QWidget *parent, const QStringList &texts, const QList<const QComboBox *> &choosers = {},
            const QStringList &shown = {});

// The typed numbers of an add/edit window, read by the rules of t.numbers
// before anything is derived from them or written. `fields` are the
// window's line edits in the fields' order (null for a field it does not
// type: a chooser, a derived or hidden value); `texts` what they held when
// the save began, `edited` what the window showed at opening (an add:
// EditedRow()), so only changed fields are read. `rules` replace the
// table's rule of a field where this window's differs (its label, a bound
// of its own). The first refused is told as TypedField tells it (the
// warning "Внимание" naming the field, which takes the focus with its text
// selected) and false: the caller writes nothing.
bool numbersTaken(QWidget *window, const Table &t, const QList<QLineEdit *> &fields, const QStringList &texts,
                  const EditedRow &edited, const QMap<QString, TypedNumber::Rule> &rules = {});

// write() for an add/edit window: a refused write is shown as critical
// "Ошибка" with the reason, and the window stays as it is; one told in doubt
// closes it (closedInDoubt) and runs `reread` once the server answers. An
// edit of a row deleted meanwhile (Gone) is shown as critical "Ошибка" with
// CDataBase::goneText(); the window then closes and reads its list again as
// after a save, and logSaved logs nothing for it. An edit given what the
// window showed at opening (`edited`, the fields' order) writes only the
// fields changed since; none changed: nothing sent, no notice (Untouched),
// and the window closes and reads its list again as after a save.
Write save(QWidget *parent, const Table &t, const QString &mode, const QString &key, const QStringList &values,
           std::function<void()> reread, const EditedRow &edited = EditedRow());

// A save's write that the server left unanswered may have been done, and a
// second press of the window's save would add the row again. When a write
// was told in doubt since `doubtsBefore` (DataBase.writesInDoubt() taken
// before the save), the window closes and `reread` (the list behind it)
// runs once the server answers again (at once when it answers already);
// true then. Call it after the box that told the failure.
bool closedInDoubt(QWidget *window, int doubtsBefore, std::function<void()> reread);

// The log lines of a save that the catalogues share: "Данные добавлены" or
// "Данные изменены", only for a completed write.
void logSaved(CLog4net &logger, Write result);
// The same after the lines of the fields the write set
// (CLog4net::InfoWrittenIfOn): an untouched, refused or gone save logs
// nothing.
void logSaved(CLog4net &logger, Write result, const EditedRow &edited, const QStringList &now,
              const QList<CLog4net::FieldLine> &lines);

// A field's line in a log as the window names it: its label's words (one
// line, without the colon), ": " and the value.
QString labelled(const QLabel *label, const QString &value);
// The lines of number fields so: field i of `values` (a decimal comma as
// the point it is stored as) by its label.
QList<CLog4net::FieldLine> labelledLines(const QList<QPair<int, const QLabel *>> &labels, const QStringList &values);

// The keys of a configuration list, in list order.
template <typename Row, typename Key>
QStringList keysOf(const QList<Row> &list, Key Row::*key)
{
    QStringList out;
    for (const Row &r : list)
        out << QString::number(r.*key);
    return out;
}

} // namespace Catalogue
