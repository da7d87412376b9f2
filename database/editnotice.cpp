/*
 * Passes the writing window to listeners through one shared signal object.
 */
#include "database/editnotice.h"

EditNotice &EditNotice::instance()
{
    static EditNotice notice;
    return notice;
}

void EditNotice::send(QObject *window)
{
    emit instance().edited(window);
}
