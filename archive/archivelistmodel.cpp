/*
 * Serves the archive list from one vector of row structs. Display, edits and sorting of texts all
 * find their field through textMember, so that switch alone decides which columns carry a text.
 * Loading replaces the whole vector under a model reset, while sorting reorders the vector itself
 * and remaps the persistent indexes. A plain row number kept elsewhere may therefore name another
 * calculation after either of them.
 */
#include "archive/archivelistmodel.h"

#include <QBrush>

#include <algorithm>
#include <numeric>

namespace {

// text() returns a reference, so its empty answer must be an object that outlives the call.
const QString kNoText;

} // namespace

ArchiveListModel::ArchiveListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ArchiveListModel::setRows(QVector<Row> newRows)
{
    // The reset invalidates the persistent indexes, so selection and current cell go with the old
    // rows.
    beginResetModel();
    rows = std::move(newRows);
    endResetModel();
}

QString ArchiveListModel::Row::*ArchiveListModel::textMember(int column)
{
    switch (column) {
    case ColDate:
        return &Row::date;
    case ColLine:
        return &Row::line;
    case ColComment:
        return &Row::comment;
    case ColScheme:
        return &Row::scheme;
    case ColTaskId:
        return &Row::taskId;
    case ColPath:
        return &Row::path;
    case ColSubstation:
        return &Row::substation;
    default:
        return nullptr;
    }
}

const QString &ArchiveListModel::text(int row, int column) const
{
    QString Row::*const member = textMember(column);
    // The row is not checked here: it must be in range whenever the column has a text.
    return member ? rows.at(row).*member : kNoText;
}

int ArchiveListModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a table have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : rows.size();
}

int ArchiveListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const int column = index.column();
    const Row &row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textMember(column) ? QVariant(text(index.row(), column)) : QVariant();
    case Qt::CheckStateRole:
        return column == ColTick ? QVariant(row.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::BackgroundRole:
        return row.noTower && column <= ColScheme ? QVariant(QBrush(Qt::yellow)) : QVariant();
    default:
        return QVariant();
    }
}

bool ArchiveListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    if (role == Qt::CheckStateRole && index.column() == ColTick) {
        // Only Qt::Checked (2) ticks the row; a partial state (1) or a value that is no number (0)
        // unticks it.
        rows[index.row()].ticked = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole || role == Qt::DisplayRole) {
        QString Row::*const member = textMember(index.column());
        if (!member)
            return false;
        rows[index.row()].*member = value.toString();
    } else {
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ArchiveListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No column is marked editable, so the view opens no editor and texts change by setData calls
    // from code.
    return index.column() == ColTick ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order must match Column, since the section number is the index.
    static const char *const kHeaders[ColumnCount] = {
        "ID", "Дата расчета", "Линия", "Комментарий", "Схема", "Открыть\nрезультат \nрасчета .xls",
        "Повторить\nрасчет", "task_id", "culc_rezalt", "substation", "onlyDate"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}

void ArchiveListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Positions in the new order of the rows now at them.
    QVector<int> sorted(rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    // Descending swaps the comparison instead of negating it: a negated "less" would call equal
    // rows smaller than each other, which the sort does not allow.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        if (column == ColDate) {
            const qint64 ta = rows.at(a).time, tb = rows.at(b).time;
            return ascending ? ta < tb : ta > tb;
        }
        // In a column without texts every comparison is 0, so the order stays and the function
        // ends at the check below.
        const int c = text(a, column).compare(text(b, column));
        return ascending ? c < 0 : c > 0;
    });
    bool moved = false;
    for (int i = 0; i < sorted.size() && !moved; ++i)
        moved = sorted.at(i) != i;
    if (!moved)
        return;

    // The view's selection and current cell and its rows' heights follow
    // their rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of sorted: times 30, 10, 20 ascending give sorted 1, 2, 0 and newRowOf 2, 0, 1,
    // so old row 0 is now row 2.
    QVector<int> newRowOf(rows.size());
    QVector<Row> reordered;
    reordered.reserve(rows.size());
    for (int i = 0; i < sorted.size(); ++i) {
        newRowOf[sorted.at(i)] = i;
        reordered.append(std::move(rows[sorted.at(i)]));
    }
    rows = std::move(reordered);
    // Read after layoutAboutToBeChanged, because views may create persistent indexes in answer to
    // it. The two lists are matched by position, so "to" keeps the order of "from".
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(this->index(newRowOf.at(index.row()), index.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
