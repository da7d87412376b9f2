/*
 * Compares an edit window's present texts with those shown at opening, matched by position, and
 * builds the UPDATE text for a list of columns.
 */
#include "common/editedrow.h"

EditedRow::EditedRow(const QStringList &shown) : shown_(shown), opened_(true)
{
}

bool EditedRow::changed(int field, const QString &now) const
{
    if (!opened_ || field < 0 || field >= shown_.size())
        return true;
    return shown_.at(field) != now;
}

QList<int> EditedRow::changedFields(const QStringList &now) const
{
    QList<int> out;
    for (int i = 0; i < now.size(); ++i)
        if (changed(i, now.at(i)))
            out << i;
    return out;
}

bool EditedRow::untouched(const QStringList &now) const
{
    return opened_ && changedFields(now).isEmpty();
}

QString updateOfColumns(const QString &table, const QString &key, const QStringList &columns)
{
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets << QStringLiteral("%1 = $%2").arg(columns.at(i)).arg(i + 1);
    // The names go in by one arg() call and the key's number by the next: columns "name" and "dst"
    // take $1 and $2, the key $3.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
        .arg(table, sets.join(QStringLiteral(", ")), key)
        .arg(columns.size() + 1);
}
