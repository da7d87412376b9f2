#include "network/networktree.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "shell/mainwindow.h"

#include <QHash>
#include <QPair>
#include <QIcon>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace NetworkTree {

namespace {

const char *const kAddText[] = {"Добавить\n эл.сеть", "Добавить\n подстанцию", "Добавить\n линию",
                                "Добавить\n участок"};
const char *const kEditText[] = {"Изменить\n эл.сеть", "Изменить\n подстанцию", "Изменить\n линию",
                                 "Изменить\n участок"};
const char *const kDeleteText[] = {"Удалить\n эл.сеть", "Удалить\n подстанцию", "Удалить\n линию",
                                   "Удалить\n участок"};

QString textOf(const char *const texts[], int level)
{
    return level >= NetworkLevel && level <= SegmentLevel ? QString::fromUtf8(texts[level]) : QString();
}

int levelOfText(const char *const texts[], const QString &text)
{
    for (int level = NetworkLevel; level <= SegmentLevel; ++level)
        if (text == QString::fromUtf8(texts[level]))
            return level;
    return -1;
}

// An item that keeps its name, id and icon itself and gives them as its
// texts and icon: the network of a large utility has tens of thousands of
// items, and the base item stores each value in containers of its own. Any
// other value (the preview's green background) is stored as usual.
class NetworkItem : public QTreeWidgetItem
{
public:
    NetworkItem(const QIcon &icon, const QString &name, int id, bool nameTip)
        : QTreeWidgetItem(UserType), name(name), icon(icon), id(id), nameTip(nameTip)
    {
    }

    QVariant data(int column, int role) const override
    {
        const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
        if (column == 0 && text)
            return name;
        if (column == 1 && text && ownId)
            return QString::number(id);
        if (column == 0 && role == Qt::DecorationRole)
            return icon;
        if (column == 0 && role == Qt::ToolTipRole && nameTip)
            return Text::toolTip(name);
        return QTreeWidgetItem::data(column, role);
    }

    // The base item stores the value too and tells the view, as for any
    // item; an id that is not a number is left to it altogether.
    void setData(int column, int role, const QVariant &value) override
    {
        const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
        if (column == 0 && text)
            name = value.toString();
        else if (column == 0 && role == Qt::DecorationRole)
            icon = qvariant_cast<QIcon>(value);
        else if (column == 0 && role == Qt::ToolTipRole)
            nameTip = false;
        else if (column == 1 && text)
            id = value.toString().toInt(&ownId);
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    QString name;
    QIcon icon;
    int id;
    bool ownId = true;
    bool nameTip;
};

QTreeWidgetItem *newItem(const QIcon &icon, const QString &name, int id, bool nameTip = false)
{
    return new NetworkItem(icon, name, id, nameTip);
}

// One icon per picture, shared by all the items that show it: an icon made
// from a file decodes its own pixmap, and the network of a large utility has
// tens of thousands of items.
class Icons
{
public:
    QIcon of(const QString &file)
    {
        auto it = icons.find(file);
        if (it == icons.end())
            it = icons.insert(file, QIcon(file));
        return *it;
    }

private:
    QHash<QString, QIcon> icons;
};

// The rows of a list grouped by their parent's id, each group in list order:
// one pass over the list, so a level is built in time linear in its rows.
template <class Rows, class ParentOf>
QHash<int, QVector<const typename Rows::value_type *>> byParent(const Rows &rows, ParentOf parentOf)
{
    QHash<int, QVector<const typename Rows::value_type *>> groups;
    for (const auto &row : rows)
        groups[parentOf(row)].append(&row);
    return groups;
}

// The segments of every line as the tree shows them: only the three columns
// it needs, each line's rows together and in the order of the segment list
// (by name, then key). Read for the tree alone: a large utility has tens of
// thousands of segments, and their other columns and a list of them are of
// no use here.
class Segments
{
public:
    Segments()
    {
        // By line first: the server sorts far fewer names against each other.
        const int rows = DataBase.Read(
            QStringLiteral("SELECT l_id, l_s_id, name FROM LINESEGMENT ORDER BY l_id, name, l_s_id"), res);
        for (int r = 0; r < rows;) {
            const int line = CDataBase::CellInt(res, r, 0);
            int end = r + 1;
            while (end < rows && CDataBase::CellInt(res, end, 0) == line)
                ++end;
            ranges.insert(line, {r, end});
            r = end;
        }
    }
    ~Segments() { CDataBase::Clear(res); }
    Segments(const Segments &) = delete;
    Segments &operator=(const Segments &) = delete;

    // Adds the line's segments to its item.
    void addTo(QTreeWidgetItem *line, int l_id, const QIcon &icon) const
    {
        const auto range = ranges.constFind(l_id);
        if (range == ranges.constEnd())
            return;
        QList<QTreeWidgetItem *> items;
        items.reserve(range->second - range->first);
        for (int r = range->first; r < range->second; ++r)
            items.append(newItem(icon, CDataBase::Cell(res, r, 2), CDataBase::CellInt(res, r, 1)));
        line->addChildren(items);
    }

private:
    pg_result *res = nullptr;
    QHash<int, QPair<int, int>> ranges;
};

// What a delete of one level takes: the lines that go (an SQL list of l_id
// with the level's id as $1; empty for a segment) and the statements, children
// first. %1 stands for the list of lines.
struct DeletePlan
{
    QString lines;
    QStringList statements;
};

DeletePlan deletePlan(int level)
{
    const QString segmentsAndLines[] = {QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id IN (%1)"),
                                        QStringLiteral("DELETE FROM LINE WHERE l_id IN (%1)")};
    switch (level) {
    case NetworkLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id IN (SELECT sbs_id FROM SUBSTATION WHERE bs_id = $1)"),
                {segmentsAndLines[0], segmentsAndLines[1], QStringLiteral("DELETE FROM SUBSTATION WHERE bs_id = $1"),
                 QStringLiteral("DELETE FROM STATION WHERE id = $1")}};
    case SubstationLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id = $1"),
                {segmentsAndLines[0], segmentsAndLines[1], QStringLiteral("DELETE FROM SUBSTATION WHERE sbs_id = $1")}};
    case LineLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE l_id = $1"), {segmentsAndLines[0], segmentsAndLines[1]}};
    default:
        return {QString(), {QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = $1")}};
    }
}

int countOf(const QString &sql, const QString &id)
{
    pg_result *res = nullptr;
    const int n = DataBase.Read(sql, {id}, res) > 0 ? CDataBase::CellInt(res, 0, 0) : 0;
    CDataBase::Clear(res);
    return n;
}

} // namespace

QString addText(int level)
{
    return textOf(kAddText, level);
}

QString editText(int level)
{
    return textOf(kEditText, level);
}

QString deleteText(int level)
{
    return textOf(kDeleteText, level);
}

int levelOfAdd(const QString &text)
{
    return levelOfText(kAddText, text);
}

int levelOfEdit(const QString &text)
{
    return levelOfText(kEditText, text);
}

int levelOfDelete(const QString &text)
{
    return levelOfText(kDeleteText, text);
}

int levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

bool build(QTreeWidget *tree)
{
    CConfiguration *conf = mainForm->configuration;
    // The old items go first: the new rows are read without them in memory.
    tree->clear();
    const int losses = DataBase.connectionLosses();
    conf->loadSTATION();
    conf->loadSUBSTATION();
    conf->loadLINE();
    conf->loadSCHEME();
    conf->loadVOLTAGE();
    const Segments segments;
    // Lists read before the connection was lost would make half a network:
    // the user has been told, the tree shows nothing.
    if (DataBase.connectionLosses() != losses)
        return false;

    Icons icons;
    const QIcon substationIcon = icons.of(QStringLiteral(":/powersubstation.png"));
    const QIcon segmentIcon = icons.of(QStringLiteral(":/linedown.png"));
    // A line's icon by its voltage class: the first class of its id counts.
    QHash<int, QString> lineIcons;
    for (const tVOLTAGE &v : conf->voltageList)
        if (!lineIcons.contains(v.vlt_id))
            lineIcons.insert(v.vlt_id, CsubstationLineForm::lineIcon(v.value));
    const auto substationsOf = byParent(conf->substationList, [](const tSUBSTATION &s) { return s.bs_id; });
    const auto linesOf = byParent(conf->lineList, [](const tLINE &l) { return l.sbs_id; });

    // Every network is complete before it joins the tree, so building it
    // changes no item the tree would report. Below it each item joins its
    // parent while still empty: an item joining walks all the items under it.
    for (const tSTATION &station : conf->stationList) {
        QTreeWidgetItem *network = newItem(substationIcon, station.name, station.id, true);
        for (const tSUBSTATION *sub : substationsOf.value(station.id)) {
            QTreeWidgetItem *substation = newItem(substationIcon, sub->name, sub->sbs_id);
            network->addChild(substation);
            for (const tLINE *l : linesOf.value(sub->sbs_id)) {
                const QIcon icon = icons.of(lineIcons.value(l->vlt_id, QStringLiteral(":/powerlinepole.png")));
                QTreeWidgetItem *line = newItem(icon, l->name, l->l_id);
                substation->addChild(line);
                segments.addTo(line, l->l_id, segmentIcon);
            }
        }
        tree->addTopLevelItem(network);
    }
    tree->collapseAll();
    tree->clearSelection();
    return true;
}

QTreeWidgetItem *findItem(QTreeWidget *tree, int level, int id)
{
    const QString key = QString::number(id);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(1) == key && levelOf(*it) == level)
            return *it;
    return nullptr;
}

int currentId(int level)
{
    const CsubstationLineForm *ids = mainForm->substationLineForm;
    switch (level) {
    case NetworkLevel:
        return ids->currentStationId;
    case SubstationLevel:
        return ids->currentSubstationId;
    case LineLevel:
        return ids->currentLineId;
    default:
        return ids->currentSegmentId;
    }
}

void setCurrentIds(int level, int id, int parentId)
{
    CsubstationLineForm *ids = mainForm->substationLineForm;
    switch (level) {
    case NetworkLevel:
        ids->currentStationId = id;
        break;
    case SubstationLevel:
        ids->currentSubstationId = id;
        ids->currentStationId = parentId;
        break;
    case LineLevel:
        ids->currentLineId = id;
        ids->currentSubstationId = parentId;
        break;
    default:
        ids->currentSegmentId = id;
        ids->currentLineId = parentId;
        break;
    }
}

bool openByText(const QString &text)
{
    const bool add = levelOfAdd(text) >= 0;
    const int level = add ? levelOfAdd(text) : levelOfEdit(text);
    const QString mode = add ? QStringLiteral("add") : QStringLiteral("edit");
    switch (level) {
    case NetworkLevel:
        mainForm->addStationForm->mode = mode;
        mainForm->addStationForm->show();
        return true;
    case SubstationLevel:
        mainForm->addSubstationForm->mode = mode;
        mainForm->addSubstationForm->show();
        return true;
    case LineLevel:
        mainForm->addLineForm->mode = mode;
        mainForm->addLineForm->show();
        return true;
    case SegmentLevel:
        mainForm->addSublineForm->mode = mode;
        mainForm->addSublineForm->show();
        return true;
    default:
        return false;
    }
}

void applyRights(QPushButton *add, QPushButton *addChild, QPushButton *edit, QPushButton *remove, bool childLevel)
{
    add->setVisible(User.IsCalcCreate != 0);
    addChild->setVisible(User.IsCalcCreate != 0 && childLevel);
    edit->setVisible(User.IsCalcEdit != 0);
    remove->setVisible(User.IsCalcDelete != 0);
}

bool confirmDelete(QWidget *parent, int level, int id, const QString &name)
{
    if (level < NetworkLevel || level > SegmentLevel)
        return false;
    const QString key = QString::number(id);
    const DeletePlan plan = deletePlan(level);
    // Names go in as the last argument: a "%1" in one stays as typed.
    QString what;
    if (level == SegmentLevel) {
        what = QStringLiteral("Участок: %1").arg(name);
    } else {
        const QString segments = QString::number(
            countOf(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_id IN (%1)").arg(plan.lines), key));
        const QString lines =
            QString::number(countOf(QStringLiteral("SELECT count(*) FROM (%1) AS doomed").arg(plan.lines), key));
        if (level == LineLevel) {
            what = QStringLiteral("Линия: %2 (участков: %1)").arg(segments, name);
        } else if (level == SubstationLevel) {
            what = QStringLiteral("Подстанция: %3 (линий: %1, участков: %2)").arg(lines, segments, name);
        } else {
            const QString substations =
                QString::number(countOf(QStringLiteral("SELECT count(*) FROM SUBSTATION WHERE bs_id = $1"), key));
            what = QStringLiteral("Электрическая сеть: %4 (подстанций: %1, линий: %2, участков: %3)")
                       .arg(substations, lines, segments, name);
        }
    }
    // «Нет» is the default: Enter, pressed out of habit, deletes nothing.
    return CUi::question(parent, QStringLiteral("Вопрос"),
                         QStringLiteral("Вы действительно хотите удалить запись?\n") + what,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool deleteCurrent(QWidget *parent, int level)
{
    if (level < NetworkLevel || level > SegmentLevel)
        return false;
    CsubstationLineForm *tree = mainForm->substationLineForm;
    int *const current[] = {&tree->currentStationId, &tree->currentSubstationId, &tree->currentLineId,
                            &tree->currentSegmentId};
    const QStringList id = {QString::number(*current[level])};
    const DeletePlan plan = deletePlan(level);

    QString err;
    bool done = false;
    // The row was deleted meanwhile by another user, with what it held.
    bool gone = false;
    {
        CTransaction tx;
        err = tx.error();
        if (tx.ok() && !plan.lines.isEmpty()) {
            // The archived calculations of a line hang on it by a cascading
            // key: they are deleted in the archive, never as a side effect here.
            pg_result *res = nullptr;
            const int read = DataBase.Read(
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM TASK WHERE l_id IN (%1))").arg(plan.lines), id, res);
            const bool archived = read > 0 && CDataBase::Cell(res, 0, 0) == QLatin1String("t");
            if (read <= 0)
                err = DataBase.LastError();
            CDataBase::Clear(res);
            if (archived) {
                CUi::critical(parent, QStringLiteral("Ошибка"),
                              QStringLiteral("Удаление невозможно: по удаляемым линиям есть расчеты в архиве. "
                                             "Удалите их в архиве расчетов."));
                return false;
            }
            if (read <= 0) {
                CUi::critical(parent, QStringLiteral("Ошибка"), err);
                return false;
            }
        }
        if (tx.ok() && level == NetworkLevel) {
            // A user bound to the network would log in to an empty tree and
            // archive, with no word why. Only the count is told: which logins
            // exist is for the administrator to know.
            pg_result *res = nullptr;
            const int read =
                DataBase.Read(QStringLiteral("SELECT count(*) FROM Users WHERE UserLan = $1::int"), id, res);
            const int bound = read > 0 ? CDataBase::CellInt(res, 0, 0) : 0;
            if (read <= 0)
                err = DataBase.LastError();
            CDataBase::Clear(res);
            if (read <= 0 || bound > 0) {
                CUi::critical(parent, QStringLiteral("Ошибка"),
                              read <= 0 ? err
                                        : QStringLiteral("Удаление невозможно: к сети привязаны пользователи (%1). "
                                                         "Выберите им другую сеть в окне «Пользователи».")
                                              .arg(bound));
                return false;
            }
        }
        done = tx.ok();
        // The last statement deletes the chosen row itself.
        int chosenRows = 0;
        for (const QString &statement : plan.statements) {
            if (!done)
                break;
            const QString sql = statement.contains(QLatin1String("%1")) ? statement.arg(plan.lines) : statement;
            chosenRows = DataBase.Change(sql, id, err);
            done = chosenRows >= 0;
        }
        // Nothing of a delete whose row was gone is kept: the transaction
        // rolls back at the end of this block.
        gone = done && chosenRows == 0;
        if (done && !gone && !tx.commit()) {
            done = false;
            err = tx.error();
        }
    }
    if (!done) {
        CUi::critical(parent, QStringLiteral("Ошибка"), err);
        NetworkEdit::rereadWhenBack();
        return false;
    }
    // Said, and then the tree is read again as after a delete.
    if (gone)
        CUi::warning(parent, QStringLiteral("Внимание"), CDataBase::alreadyGoneText());
    for (int below = level; below <= SegmentLevel; ++below)
        *current[below] = 0;
    // A delete that took the pages' line clears them; one that took a
    // segment of it takes the segment off them.
    EditNotice::send(parent);
    return true;
}

} // namespace NetworkTree
