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
};
