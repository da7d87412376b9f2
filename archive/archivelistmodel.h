#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The rows of the archive window's list, one per archived calculation, in
// the list's columns. The view asks only for the cells it draws: an archive
// of fifty thousand calculations is one row of texts each, never an item
// per cell.
class ArchiveListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColTick = 0,
        ColDate = 1,
        ColLine = 2,
        ColComment = 3,
        ColScheme = 4,
        ColOpen = 5,   // the drawn button "Открыть"
        ColRepeat = 6, // the drawn button "Повторить"
        ColTaskId = 7,
        ColPath = 8,
        ColSubstation = 9,
        ColOnlyDate = 10, // never filled
        ColumnCount = 11,
    };

    struct Row
    {
        QString date, line, comment, scheme, taskId, path, substation;
        // The calculation's time in milliseconds since 1970, the infinite
        // times at the ends: what orders the dates (their texts do not: a
        // year past 9999 has five digits, one before Christ ends in "BC").
        qint64 time = 0;
        // A calculation of the previous generation, which stored no tower:
        // columns 0 to 4 are painted yellow.
        bool noTower = false;
        bool ticked = false;
    };

    explicit ArchiveListModel(QObject *parent = nullptr);

    // Every row replaced, in this order.
    void setRows(QVector<Row> rows);

    // The text of a cell: empty for the tick, the buttons and "onlyDate".
    const QString &text(int row, int column) const;
    bool ticked(int row) const { return rows.at(row).ticked; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The texts (a cell without one has no display value), the tick of
    // column 0 and the yellow of a row without a tower.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A tick of column 0, or the text of a text column.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A stable sort by the column's text, compared as the table widget did
    // (case and code points, no locale), the dates by their time: rows of
    // equal texts (times) keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // The member of a row that holds the column's text; null for a column
    // without one.
    static QString Row::*textMember(int column);

    QVector<Row> rows;
};
