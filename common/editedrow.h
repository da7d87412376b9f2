#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an edit window showed of the row it opened on, field by field, so
// that its save writes only the fields whose text the user changed: a field
// left alone keeps what the database holds (every digit, a NULL, a
// colleague's change saved after the window opened) instead of the window's
// copy. The window reads the row by key as it opens and shows each stored
// value in a form that reads back as the same value (`Text::exact`, the
// server's own text, an empty field over a NULL); a value derived from
// other fields is computed again only when one of them changed.
class EditedRow
{
public:
    // An add, or a window not opened on a row: every field counts as changed.
    EditedRow() = default;
    // The texts shown at opening, in the window's field order.
    explicit EditedRow(const QStringList &shown);

    bool opened() const { return opened_; }
    const QStringList &shown() const { return shown_; }

    // Whether the field's text differs from the one shown at opening (always
    // for an add, and for a field the opening did not show).
    bool changed(int field, const QString &now) const;
    // The fields of `now` that changed, in order.
    QList<int> changedFields(const QStringList &now) const;
    // Opened on a row and nothing changed: the save has nothing to write.
    bool untouched(const QStringList &now) const;

private:
    QStringList shown_;
    bool opened_ = false;
};

// "UPDATE table SET c1 = $1, c2 = $2 WHERE key = $3": the columns in order,
// the key bound last. Names come only from compiled-in texts.
QString updateOfColumns(const QString &table, const QString &key, const QStringList &columns);
