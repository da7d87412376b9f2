#pragma once

#include "common/plainlabel.h"

// The line a window shows above a list that could not be read from the
// database (a lost connection, a busy server): an empty list must not pass
// for an empty table. Hidden until told; red, wrapped, plain text.
class UnreadNote : public PlainLabel
{
    Q_OBJECT

public:
    explicit UnreadNote(QWidget *parent = nullptr);

    // «Список не прочитан из базы данных. <reason>»
    static QString noteText(const QString &reason);
    void tell(const QString &reason);
    void clear();
    // tell for a reason, clear for none; true when told.
    bool follow(const QString &reason);
    // The note over the list `above` (or the page that holds the lists):
    // made the first time, just above it in the box layout that holds it
    // (or in its cell of a grid), and found again after that (one note per
    // parent widget).
    static UnreadNote *over(QWidget *above);
};
