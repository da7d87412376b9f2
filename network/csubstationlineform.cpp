/*
 * Shows the electrical network as a tree of networks, substations, lines and segments, describes
 * the selected item beside it and starts adding, editing and deleting. An item is known by its
 * level and by the database id in hidden column 1. Selecting an item, by mouse, keyboard or code,
 * ends in the click handler, which records its ids, sets the buttons and reads the details. The
 * slots record the ids again from the selected item before they open another window. A rebuild
 * destroys the items, so what must outlast it is kept as level and id, not as pointers.
 */
#include "network/csubstationlineform.h"
#include "ui_csubstationlineform.h"

#include "common/cui.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/networktree.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"

#include <QHeaderView>
#include <QPair>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <cmath>

// Number of the match the last search stopped at, counted from 1 in tree order; -1 makes the next
// search take the first match.
int Findindex = -1;

namespace {

using namespace NetworkTree;

// Indexed by level, so the order must stay network, substation, line, segment. There is no entry
// past the segment, which is why the click handler caps the level first.
const char *const kGroupTitle[] = {"Информация о электрической сети:", "Информация о подстанции",
                                   "Информация о линии", "Информация об участке"};

// An item by its level and id: what survives a rebuild of the tree.
using ItemKey = QPair<int, int>;

ItemKey keyOf(const QTreeWidgetItem *item, int level)
{
    return {level, item->text(1).toInt()};
}

// What the user sees of the tree, kept across the rebuild after a delete:
// the open branches and the item at the top of the view.
struct TreeView
{
    QSet<ItemKey> open;
    // A level of -1 means no item was at the top, as in an empty tree; restoreTop() then does
    // nothing.
    ItemKey top{-1, 0};
};

// Only open branches are walked: a large network is mostly closed.
void collectOpen(const QTreeWidgetItem *item, int level, QSet<ItemKey> *open)
{
    if (!item->isExpanded())
        return;
    open->insert(keyOf(item, level));
    for (int i = 0; i < item->childCount(); ++i)
        collectOpen(item->child(i), level + 1, open);
}

// Mirrors collectOpen(): an item gets into the set only when all its ancestors are open, so the
// walk can stop at the first one not found. Keys of deleted items simply match nothing.
void reopen(QTreeWidgetItem *item, int level, const QSet<ItemKey> &open)
{
    if (!open.contains(keyOf(item, level)))
        return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        reopen(item->child(i), level + 1, open);
}

TreeView viewOf(const QTreeWidget *tree)
{
    TreeView view;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collectOpen(tree->topLevelItem(i), NetworkLevel, &view.open);
    // The point is in viewport coordinates, so this is the topmost visible item, not the first
    // item of the tree.
    if (const QTreeWidgetItem *top = tree->itemAt(0, 0))
        view.top = keyOf(top, levelOf(top));
    return view;
}

void reopenBranches(QTreeWidget *tree, const TreeView &view)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        reopen(tree->topLevelItem(i), NetworkLevel, view.open);
}

// If the item that was on top has itself been deleted, findItem() has nothing to return and the
// scroll position is left alone.
void restoreTop(QTreeWidget *tree, const TreeView &view)
{
    if (view.top.first >= 0)
        if (QTreeWidgetItem *top = findItem(tree, view.top.first, view.top.second))
            tree->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

} // namespace

CsubstationLineForm::CsubstationLineForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.substationLineForm")), ui(new Ui::CsubstationLineForm)
{
    ui->setupUi(this);
    selectionMode = 0;
    // A widget with a parent would be embedded in it without this flag, and the modality set next
    // applies only to windows.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    // Column 1 holds the database id as text; it is hidden from the user but read throughout this
    // class.
    ui->substationLineTreeWidget->setColumnHidden(1, true);
    unread = new UnreadNote(this);
    ui->verticalLayout_tree->insertWidget(1, unread);
    ui->aboutLineTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->aboutLineTableWidget->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {\n  font-size: 15px;\n  background-color: rgb(220, 220, 220);\n}"));
    ui->addButton->setEnabled(false);
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    ui->addSubButton->setEnabled(false);
    // Arrow keys and selection from code give no itemClicked signal, so the panel and buttons
    // would go stale without this connection.
    connect(ui->substationLineTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &CsubstationLineForm::selectionChanged);
}

CsubstationLineForm::~CsubstationLineForm()
{
    delete ui;
}

QString CsubstationLineForm::lineIcon(double kv)
{
    // NaN fails every comparison below, and infinity is no voltage either; both get the general
    // icon here.
    if (!std::isfinite(kv))
        return QStringLiteral(":/powerlinepole.png");
    // Only the whole part chooses the icon: 0.4 becomes 0 and takes the icon for 1 and below, 10.5
    // becomes 10 and takes the one for 10.
    const double whole = std::trunc(kv);
    if (whole <= 1)
        return QStringLiteral(":/powerlinepole1.png");
    if (whole == 20 || whole == 35)
        return QStringLiteral(":/powerlinepole35.png");
    if (whole == 700 || whole == 800)
        return QStringLiteral(":/powerlinepole800.png");
    // For these values the icon name is built from the number, so 110 gives
    // ":/powerlinepole110.png". A value outside the list, such as 27, falls through to the general
    // icon, so a new entry here needs a picture of that name in the resources.
    for (int own : {6, 10, 110, 150, 220, 330, 400, 500, 1150})
        if (whole == own)
            return QStringLiteral(":/powerlinepole%1.png").arg(own);
    return QStringLiteral(":/powerlinepole.png");
}

void CsubstationLineForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    ui->aboutLineTableWidget->horizontalHeader()->setVisible(true);
    UpdateTreeView();
    ui->button1->setVisible(selectionMode == 1);
    selectFirstNetwork();
    QWidget::showEvent(event);
}

void CsubstationLineForm::selectFirstNetwork()
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    if (tree->topLevelItemCount() == 0) {
        clearPanel();
        offerOnlyANewNetwork();
    } else {
        // Selected as well: Edit and Delete act on what the tree shows selected.
        tree->setCurrentItem(tree->topLevelItem(0), 0);
        // Making the item current has normally described it already through selectionChanged(),
        // and this call then returns at once because the item equals `described`.
        on_substationLineTreeWidget_itemClicked(tree->topLevelItem(0), 0);
    }
    // Each show of the window starts the search from the beginning again.
    Findindex = -1;
}

void CsubstationLineForm::offerOnlyANewNetwork()
{
    ui->addButton->setText(addText(NetworkLevel));
    ui->editButton->setText(editText(NetworkLevel));
    ui->deleteButton->setText(deleteText(NetworkLevel));
    ui->addSubButton->setText(addText(SubstationLevel));
    ui->addButton->setEnabled(true);
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    ui->addSubButton->setEnabled(false);
    ui->button1->setEnabled(false);
    ui->button1->hide();
    // Rights are applied after the buttons are set, because the setEnabled() calls above know
    // nothing of them.
    applyRights(true);
}

// Brings the panel in line with the selection. With no item or several items selected,
// selectedItem() gives null and only adding a network is offered. An item already described is
// skipped, so its details are not read from the database twice.
void CsubstationLineForm::selectionChanged()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item) {
        clearPanel();
        offerOnlyANewNetwork();
    } else if (item != described) {
        on_substationLineTreeWidget_itemClicked(item, 0);
    }
}

void CsubstationLineForm::clearPanel()
{
    // Must be reset before the items are destroyed: a new item could be given the address of an
    // old one, and the click handler would then take it for already described and leave the panel
    // empty.
    described = nullptr;
    // Cleared headers would show as "1 2 3 4".
    ui->aboutLineTableWidget->clear();
    ui->aboutLineTableWidget->setRowCount(0);
    ui->aboutLineTableWidget->setColumnCount(0);
    ui->aboutLineTableWidget->hide();
    for (QLabel *label : {ui->label1, ui->label2, ui->label3, ui->label4})
        label->clear();
}

void CsubstationLineForm::applyRights(bool childLevel)
{
    NetworkTree::applyRights(ui->addButton, ui->addSubButton, ui->editButton, ui->deleteButton, childLevel);
}

void CsubstationLineForm::UpdateTreeView()
{
    logger.InfoIfOn(QStringLiteral("Обновление TreeView"));
    rebuildTree();
}

void CsubstationLineForm::rebuildTree()
{
    // The old items go with the build: the panel describes none of them.
    clearPanel();
    // An empty tree would pass for an empty database.
    if (NetworkTree::build(ui->substationLineTreeWidget))
        unread->clear();
    else
        unread->tell(DataBase.LastError());
    // Nothing is selected: the ids of the last click are no longer shown,
    // so nothing may act on them.
    offerOnlyANewNetwork();
}

// An id the tree does not hold leaves the selection as it is.
void CsubstationLineForm::selectSaved(int level, int id)
{
    if (QTreeWidgetItem *saved = findItem(ui->substationLineTreeWidget, level, id))
        selectAsClicked(saved, QAbstractItemView::EnsureVisible);
}

void CsubstationLineForm::selectAsClicked(QTreeWidgetItem *item, QAbstractItemView::ScrollHint hint)
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    // All ancestors are opened first, since an item inside a closed branch has no place on screen
    // to scroll to.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->setCurrentItem(item, 0);
    tree->scrollToItem(item, hint);
    on_substationLineTreeWidget_itemClicked(item, 0);
}

// Several selected items count as none, so that Edit and Delete cannot act on one of them picked
// by chance.
QTreeWidgetItem *CsubstationLineForm::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = ui->substationLineTreeWidget->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

// Records level, id and parent id for the window opened next. A network has no parent and gets 0;
// anything deeper than a segment is recorded as a segment.
void CsubstationLineForm::takeIds(const QTreeWidgetItem *item)
{
    setCurrentIds(std::min(levelOf(item), int(SegmentLevel)), item->text(1).toInt(),
                  item->parent() ? item->parent()->text(1).toInt() : 0);
}

void CsubstationLineForm::on_substationLineTreeWidget_itemClicked(QTreeWidgetItem *item, int column)
{
    // Ctrl and a click take the selection away: nothing to describe. The
    // press of this click has already described its item.
    if (!item || !item->isSelected() || item == described)
        return;
    described = item;
    const int level = std::min(levelOf(item), int(SegmentLevel));
    const QString name = item->text(level == NetworkLevel ? column : 0);
    const int id = item->text(1).toInt();
    const int parentId = item->parent() ? item->parent()->text(1).toInt() : 0;
    // Levels fill different numbers of labels, one for a network and up to four for a line, so
    // leftovers of the previous item have to go first.
    for (QLabel *label : {ui->label1, ui->label2, ui->label3, ui->label4})
        label->clear();

    setCurrentIds(level, id, parentId);

    if (level <= SubstationLevel) {
        ui->aboutLineTableWidget->hide();
        ui->aboutLineTableWidget->clear();
        ui->aboutLineTableWidget->setRowCount(0);
    } else {
        ui->aboutLineTableWidget->show();
    }
    ui->button1->setEnabled(level == LineLevel);
    ui->button1->setVisible(level == LineLevel && selectionMode == 1);

    ui->infoLineGroupBox->setTitle(QString::fromUtf8(kGroupTitle[level]));
    ui->addButton->setText(addText(level));
    ui->editButton->setText(editText(level));
    ui->deleteButton->setText(deleteText(level));
    // A segment has no level below it: the old text stays on the button, which is disabled a few
    // lines further on.
    if (level < SegmentLevel)
        ui->addSubButton->setText(addText(level + 1));
    ui->addButton->setEnabled(true);
    ui->editButton->setEnabled(true);
    ui->deleteButton->setEnabled(true);
    ui->addSubButton->setEnabled(level < SegmentLevel);
    applyRights(level < SegmentLevel);

    switch (level) {
    case NetworkLevel:
        ui->label1->setText(QStringLiteral("Наименование электрической сети: ") + name);
        break;
    case SubstationLevel:
        ui->label1->setText(QStringLiteral("Наименование подстанции: ") + name);
        break;
    case LineLevel:
        showLineInfo(id);
        break;
    // The level was capped above, so only segments arrive here.
    default:
        showSegmentInfo(id);
        break;
    }
}

// Fills the four labels from three separate reads, then the segment table. A read without rows
// leaves its labels empty, as the click handler cleared them.
void CsubstationLineForm::showLineInfo(int l_id)
{
    const QStringList id = {QString::number(l_id)};
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT l.name, s.name FROM LINE l JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                                     "WHERE l.l_id = $1"),
                      id, res)
        > 0) {
        ui->label1->setText(QStringLiteral("Линия: ") + CDataBase::Cell(res, 0, 0));
        ui->label2->setText(QStringLiteral("Подстанция: ") + CDataBase::Cell(res, 0, 1));
    }
    // Released whether or not a row came, because the next read puts its own result into the same
    // pointer.
    CDataBase::Clear(res);

    double length = 0;
    const int segments = DataBase.Read(QStringLiteral("SELECT ls.length FROM LINESEGMENT ls "
                                                      "JOIN LINE l ON l.l_id = ls.l_id "
                                                      "JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                                                      "WHERE ls.l_id = $1 ORDER BY ls.l_s_id"),
                                       id, res);
    // The line's length is not read from LINE but added up from its segments: 3.2 and 4.8 give 8.
    // Without segments the loop does not run and the sum stays 0.
    for (int r = 0; r < segments; ++r)
        length += CDataBase::CellDouble(res, r, 0);
    CDataBase::Clear(res);
    ui->label3->setText(QStringLiteral("Протяжённость, км:  ") + Text::num(length));

    if (DataBase.Read(QStringLiteral("SELECT v.name FROM VOLTAGE v JOIN LINE l ON l.vlt_id = v.vlt_id "
                                     "WHERE l.l_id = $1"),
                      id, res)
        > 0)
        ui->label4->setText(QStringLiteral("Класс напряжения: ") + CDataBase::Cell(res, 0, 0));
    CDataBase::Clear(res);

    GetDataAboutLine(l_id);
}

void CsubstationLineForm::showSegmentInfo(int l_s_id)
{
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT name, length, p_count, t_w_id FROM LINESEGMENT WHERE l_s_id = $1"),
                      {QString::number(l_s_id)}, res)
        > 0) {
        ui->label1->setText(QStringLiteral("Участок: ") + CDataBase::Cell(res, 0, 0));
        ui->label2->setText(QStringLiteral("Протяжённость: ") + CDataBase::Cell(res, 0, 1));
        ui->label3->setText(QStringLiteral("Кол-во проводов в фазе: ") + CDataBase::Cell(res, 0, 2));
        // Taken out before the result is released, since GetData() needs the wire type for its own
        // query.
        const int wire = CDataBase::CellInt(res, 0, 3);
        CDataBase::Clear(res);
        GetData(wire);
        return;
    }
    CDataBase::Clear(res);
}

// Lists the segments of one line, one per row. The headers are set before the read, so a line
// without segments still shows its columns.
void CsubstationLineForm::GetDataAboutLine(int l_id)
{
    QTableWidget *table = ui->aboutLineTableWidget;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("Наименование участка"), QStringLiteral("Длина"),
                                      QStringLiteral("Тип провода"), QStringLiteral("Количество проводов в фазе")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // In the order of the segments' keys, as every reader of a line's
    // segments takes them.
    pg_result *res = nullptr;
    // One numbering covers two catalogues: ids below $2 belong to TYPEWIRES, the rest to
    // TYPEWIRES_USER, where the key is the id less $2. Were the offset 1000, a stored 1005 would
    // mean user type 5. At most one join can match, so COALESCE picks the name found, and the last
    // column is true when neither catalogue has the type.
    const int rows = DataBase.Read(
        QStringLiteral("SELECT ls.name, ls.length, ls.p_count, COALESCE(tw.name, tu.name, ''), ls.t_w_id, "
                       "tw.t_w_id IS NULL AND tu.t_w_id IS NULL FROM LINESEGMENT ls "
                       "LEFT JOIN TYPEWIRES tw ON ls.t_w_id < $2 AND tw.t_w_id = ls.t_w_id "
                       "LEFT JOIN TYPEWIRES_USER tu ON ls.t_w_id >= $2 AND tu.t_w_id = ls.t_w_id - $2 "
                       "WHERE ls.l_id = $1 ORDER BY ls.l_s_id"),
        {QString::number(l_id), QString::number(WireTypeId::kUserOffset)}, res);
    if (rows > 0) {
        table->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            table->setItem(r, 0, new QTableWidgetItem(CDataBase::Cell(res, r, 0)));
            table->setItem(r, 1, new QTableWidgetItem(Text::num(CDataBase::CellDouble(res, r, 1))));
            // A type no catalogue holds is told, not left blank.
            const QString wire = CDataBase::BoolToInt(CDataBase::Cell(res, r, 5))
                                     ? StoredChoice::missing(CDataBase::CellInt(res, r, 4))
                                     : CDataBase::Cell(res, r, 3);
            table->setItem(r, 2, new QTableWidgetItem(wire));
            table->setItem(r, 3, new QTableWidgetItem(QString::number(CDataBase::CellInt(res, r, 2))));
        }
    }
    CDataBase::Clear(res);
}

// Shows one wire type as a single row of nine columns, replacing whatever the table held. The
// coefficients are loaded first because the last column is looked up among them.
void CsubstationLineForm::GetData(int t_w_id)
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadBeta_table();

    QTableWidget *table = ui->aboutLineTableWidget;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(9);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Тип\nпровода"), QStringLiteral("Марка\nпровода"),
         QStringLiteral("Сечение\nалюминия\n(меди), мм2"), QStringLiteral("Сечение\nстали,\nмм2"),
         QStringLiteral("Диаметр\nпровода,\nсм"), QStringLiteral("Масса\nалюминия,\nкг/км"),
         QStringLiteral("Масса\nстали,\nкг/км"), QStringLiteral("Активное\nсопротивление\nпровода при\n20°С,Ом/км"),
         QStringLiteral("Температурный\nкоэффициент,\n1/°С")});
    table->setWordWrap(true);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The first column takes the width left over; columns 1 to 6 start at 90 pixels, and 7 and 8
    // at 120 for their longer headers. The user can resize all eight.
    for (int column = 1; column <= 8; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        table->setColumnWidth(column, column <= 6 ? 90 : 120);
    }

    const bool user = WireTypeId::isUser(t_w_id);
    // Only the table name, one of two literals, is put into the text; the key goes in as $1. The
    // LEFT JOIN keeps a wire type whose mark is not found, with an empty mark.
    const QString sql = QStringLiteral("SELECT t.name, m.name, t.SAl, t.Sst, t.dpr, t.mAl, t.mst, t.r20, t.b FROM %1 t "
                                       "LEFT JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id WHERE t.t_w_id = $1")
                            .arg(user ? QStringLiteral("TYPEWIRES_USER") : QStringLiteral("TYPEWIRES"));
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, {QString::number(WireTypeId::storedKey(t_w_id))}, res);
    // A negative count would not be a valid table size, so it becomes 0.
    table->setRowCount(std::max(rows, 0));
    for (int r = 0; r < rows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(CDataBase::Cell(res, r, 0)));
        table->setItem(r, 1, new QTableWidgetItem(CDataBase::Cell(res, r, 1)));
        for (int column = 2; column <= 7; ++column)
            table->setItem(r, column, new QTableWidgetItem(Text::num(CDataBase::CellDouble(res, r, column))));
        // Field b holds the id of a coefficient, not its value: the match is made on id and the
        // cell shows that entry's val. Without a match the cell stays empty.
        const double beta = CDataBase::CellDouble(res, r, 8);
        QString coefficient;
        for (const tBeta_table &b : conf->betaList)
            if (b.id == beta) {
                coefficient = b.val;
                break;
            }
        table->setItem(r, 8, new QTableWidgetItem(coefficient));
    }
    // A type no catalogue holds: the row says so instead of staying empty
    // (a read that failed says nothing of the type).
    const bool answered = rows == 0 && PQresultStatus(res) == PGRES_TUPLES_OK;
    // Comes after the status check above, which still needs the result.
    CDataBase::Clear(res);
    if (answered) {
        table->setRowCount(1);
        table->setItem(0, 0, new QTableWidgetItem(StoredChoice::missing(t_w_id)));
    }
}

void CsubstationLineForm::on_addButton_clicked()
{
    // The right is checked here as well, so the slot does not rely on the button being disabled.
    if (!User.IsCalcCreate)
        return;
    // The window proposes the parent of the selected item; with nothing
    // selected only a network, which has none, can be added.
    if (const QTreeWidgetItem *item = selectedItem()) {
        takeIds(item);
        NetworkTree::openByText(addText(std::min(levelOf(item), int(SegmentLevel))));
    } else {
        NetworkTree::openByText(addText(NetworkLevel));
    }
}

void CsubstationLineForm::on_addSubButton_clicked()
{
    const QTreeWidgetItem *item = selectedItem();
    if (!User.IsCalcCreate || !item || levelOf(item) >= SegmentLevel)
        return;
    takeIds(item);
    NetworkTree::openByText(addText(levelOf(item) + 1));
}

void CsubstationLineForm::on_editButton_clicked()
{
    // The selected item, whatever the last click left in the ids.
    const QTreeWidgetItem *item = selectedItem();
    if (!User.IsCalcEdit || !item)
        return;
    takeIds(item);
    NetworkTree::openByText(editText(std::min(levelOf(item), int(SegmentLevel))));
}

void CsubstationLineForm::on_deleteButton_clicked()
{
    const QTreeWidgetItem *item = selectedItem();
    if (!User.IsCalcDelete || !item)
        return;
    const int level = std::min(levelOf(item), int(SegmentLevel));
    // Read now because the rebuild destroys `item`; afterwards the parent can be found only by its
    // level and id.
    const int parentId = item->parent() ? item->parent()->text(1).toInt() : 0;
    takeIds(item);
    // «Нет», and a delete that did not happen, leave the view as it is.
    if (!NetworkTree::confirmDelete(this, level, item->text(1).toInt(), item->text(0))
        || !NetworkTree::deleteCurrent(this, level))
        return;
    // The user goes on where the item was: the branches stay open and its
    // parent is selected as if clicked (a network has none: then nothing
    // is selected).
    QTreeWidget *tree = ui->substationLineTreeWidget;
    // Has to be taken before the rebuild, while the old items and their open state still exist.
    // The deleted item may be in it, which does no harm when the branches are reopened.
    const TreeView view = viewOf(tree);
    UpdateTreeView();
    reopenBranches(tree, view);
    QTreeWidgetItem *parent = level > NetworkLevel ? findItem(tree, level - 1, parentId) : nullptr;
    if (parent) {
        parent->setExpanded(true);
        selectAsClicked(parent, QAbstractItemView::EnsureVisible);
    }
    // The rebuild emptied the panel below the list and the parent's own
    // panel may take rows from it again: the list gets its height before
    // its top is put back (a top put back in a list of another height
    // left a parent that had been in view below it). Then the list moves
    // only when the parent is not (wholly) in view.
    if (layout())
        layout()->activate();
    restoreTop(tree, view);
    if (parent)
        tree->scrollToItem(parent, QAbstractItemView::EnsureVisible);
}

void CsubstationLineForm::on_button1_clicked()
{
    const QTreeWidgetItem *item = selectedItem();
    if (!item || levelOf(item) != LineLevel)
        return;
    // The ids are recorded before updateChange(), so that they name the selected line and not an
    // earlier click. The window is then hidden, as the choice is made.
    takeIds(item);
    mainForm->newTask->updateChange();
    hide();
}

void CsubstationLineForm::on_closeButton_clicked()
{
    hide();
}

// Finds the next item whose name contains the typed text, ignoring case. The walk covers closed
// branches too, and selectAsClicked() opens the way to the item it stops at. With an empty text
// every item matches, so repeated presses step through the whole tree.
void CsubstationLineForm::on_pushButton_clicked()
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    {
        // Without the blocker, clearing the selection would run selectionChanged() and empty the
        // panel before the search has a result.
        const QSignalBlocker quiet(tree->selectionModel());
        tree->clearSelection();
    }
    if (tree->topLevelItemCount() == 0)
        return;

    const QString wanted = ui->textBox1->text().toLower();
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *found = nullptr;
    int ordinal = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->text(0).toLower().contains(wanted))
            continue;
        ++ordinal;
        if (!first)
            first = *it;
        // With three matches and Findindex at -1, the first press stops at match 1, the next two
        // at 2 and 3. On the fourth no ordinal exceeds 3, so `found` stays null.
        if (ordinal > Findindex) {
            found = *it;
            Findindex = ordinal;
            break;
        }
    }
    // Past the last match the search wraps round to the first, and Findindex becomes 1 so that the
    // following press goes on to the second.
    if (!found && first) {
        found = first;
        Findindex = 1;
    }
    // When nothing matches, selectionChanged() is called by hand, because the signal for the
    // cleared selection was blocked; it empties the panel and leaves only adding a network.
    if (found)
        selectAsClicked(found, QAbstractItemView::PositionAtCenter);
    else
        selectionChanged();
}

// The count belongs to the old text: kept for a new one, it would skip that text's first matches.
void CsubstationLineForm::on_textBox1_textChanged(const QString &text)
{
    Q_UNUSED(text)
    Findindex = -1;
}
