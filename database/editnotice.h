#pragma once

#include <QObject>

// The one notice of a write to the database made in a window of this
// program (the network windows, the catalogues, the cable windows, the
// imports): the writers send it, the work pages listen and follow what they
// hold of the database. The writers so need not know the pages, and the
// pages hear of every writer, a new one included.
class EditNotice : public QObject
{
    Q_OBJECT

public:
    static EditNotice &instance();

    // After a completed write (or one whose answer came late): `window` is
    // the window that wrote, over which a listener tells what it had to
    // change. Nothing happens while nobody listens.
    static void send(QObject *window);

signals:
    void edited(QObject *window);

private:
    EditNotice() = default;
};
