#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// What the four add/edit windows of the network tree share: the duplicate
// question, a write whose refusal is told to the user, and the end of a save.
namespace NetworkEdit {

// The duplicate check of an add: when the query (the name taken) returns a
// row, asks question ("Вопрос", Yes and No). True to go on with the write. A
// query that fails ends the save: a lost connection has been told once
// already, another refusal is shown as critical "Ошибка" with its reason.
bool duplicateAllowed(QWidget *parent, const QString &sql, const QStringList &params, const QString &question);

// After a write whose outcome is unknown (the server did not answer): the
// network tree reads the network again once the server answers, and the
// pages follow their line as the database then holds it.
void rereadWhenBack();

// Runs one change of one chosen row; a refusal is shown as critical
// "Ошибка" with the server's message and gives false. A change told in doubt
// also closes parent when it is a window of its own (an add/edit window: a
// second press could write the row twice), and the tree reads the network
// again once the server answers. A change that found its row deleted
// meanwhile gives false too, told as critical "Ошибка"
// CDataBase::goneText(); a window of its own then closes, and the tree and
// the pages are read again at once (page 1 rebuilds its rows itself).
bool write(QWidget *parent, const QString &sql, const QStringList &params);

// The delete of one chosen row: as write, but a row gone already counts as
// deleted (true) and is told as the warning "Внимание"
// CDataBase::alreadyGoneText().
bool remove(QWidget *parent, const QString &sql, const QStringList &params);

// An insert ending in "RETURNING <key>": the new row's key into *id. A
// refusal, or an insert in doubt, as write's.
bool insert(QWidget *parent, const QString &sql, const QStringList &params, int *id);

// A name of nothing but blanks would be a blank entry of the tree: warns
// "Все поля должны быть заполнены!" and gives false.
bool named(QWidget *parent, const QString &name);

// A box without a current entry (no network, substation, voltage class or
// wire type to offer): warns "Все поля должны быть заполнены!" and gives false.
bool chosen(QWidget *parent, int currentIndex);

// The network `id` made the current entry of a network chooser: the entry
// of that id, else one added for it, named as the network is named when it
// exists (outside the user's own, say) and as missing when it does not.
void keepNetwork(QComboBox *box, int id);

// The row an edit window opens on (`sql` selects it by the key `id`), read
// as it opens: false, and no window, when it is gone (told as the warning
// "Внимание" CDataBase::alreadyGoneText(), the tree read again) or could not
// be read (told once). See OpenedRow::read.
bool opened(const QString &sql, int id, QStringList *cells);

// After a save: the tree rebuilt with the saved row (of that tree level and
// id) selected, the window hidden. A save that wrote nothing (`written`
// false: no field changed) sends no notice to the pages: nothing of theirs
// changed.
void finish(QWidget *window, int level, int id, bool written = true);

} // namespace NetworkEdit
