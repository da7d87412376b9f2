#pragma once

#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the two trees of the network share: the network tree window and the
// database tree of the old-archive preview. Both show electric networks,
// substations, lines and segments, drive the current ids of the network tree
// window (which the four add/edit windows read) and act by button texts.
namespace NetworkTree {

enum Level { NetworkLevel = 0, SubstationLevel = 1, LineLevel = 2, SegmentLevel = 3 };

// The texts a button carries once an item of that level was clicked, with
// the blank after the line break ("Добавить\n линию"); the buttons act on
// these texts only.
QString addText(int level);
QString editText(int level);
QString deleteText(int level);

// The level such a text names; -1 for any other text.
int levelOfAdd(const QString &text);
int levelOfEdit(const QString &text);
int levelOfDelete(const QString &text);

// 0 for a top-level item, 1 for its children and so on.
int levelOf(const QTreeWidgetItem *item);

// Reloads the network lists of the configuration (networks, substations,
// lines, segments, schemes, voltage classes) and fills the tree with them in
// list order: column 0 the name, column 1 the id; lines get the icon of
// their voltage class. False (the tree left empty) when the lists could not
// all be read: the user has been told why.
bool build(QTreeWidget *tree);

// The item of that level whose id (column 1) is id; null when the tree does
// not show it.
QTreeWidgetItem *findItem(QTreeWidget *tree, int level, int id);

// The network tree window's current id of that level.
int currentId(int level);

// A click on an item of that level: the network tree window's current ids
// taken from the item's id and its parent's.
void setCurrentIds(int level, int id, int parentId);

// Opens the add or edit window that an add or edit text names, with its
// mode; false for any other text.
bool openByText(const QString &text);

// The network is the reference data of every calculation: only the rights
// on calculations may change it. Add and add-child need IsCalcCreate, edit
// IsCalcEdit, delete IsCalcDelete; addChild shows only where childLevel.
void applyRights(QPushButton *add, QPushButton *addChild, QPushButton *edit, QPushButton *remove, bool childLevel);

// The question before a delete names what goes: "Вы действительно хотите
// удалить запись?", then the level and the name with the rows under it
// ("Линия: Восточная-Западная 220 кВ (участков: 3)"). True on Yes; "Нет" is
// the default button.
bool confirmDelete(QWidget *parent, int level, int id, const QString &name);

// Deletes the current row of that level with everything under it, in one
// transaction. Refused with a message when a line that would go has
// archived calculations (the schema's cascades would take them); a refusal
// of the server is shown as critical "Ошибка" with its message and deletes
// nothing. A row deleted meanwhile by another user is told as the warning
// "Внимание" CDataBase::alreadyGoneText() and counts as deleted (nothing
// of this delete is kept). After a delete the current ids of that level
// and below are 0,
// and when the work pages' line went with it the pages are cleared as a new
// calculation clears them (a run would read rows that no longer exist).
bool deleteCurrent(QWidget *parent, int level);

} // namespace NetworkTree
