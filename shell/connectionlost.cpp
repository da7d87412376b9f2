#include "shell/connectionlost.h"

#include "common/cui.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QObject>
#include <QPointer>

namespace ConnectionLost {

namespace {

// Lives until control returns to the event loop that ran the action which
// found the database out of reach: a deferred delete waits for that loop,
// not for a box's own. Meanwhile further statements fail at once rather
// than wait again for a server that did not answer moments ago, and a
// failed read is told once.
QPointer<QObject> action;
bool told = false;

void unreachable()
{
    if (action)
        return;
    action = new QObject;
    told = false;
    QObject::connect(action, &QObject::destroyed, [] { DataBase.holdReconnects(false); });
    DataBase.holdReconnects(true);
    action->deleteLater();
}

void tell(const QString &text)
{
    unreachable();
    if (told)
        return;
    told = true;
    CUi::critical(mainForm, QStringLiteral("Ошибка"), text);
}

// While a statement waits for the server the windows repaint (a merge's
// lines, a window moved over them) under a busy cursor; what the user
// clicks or types meanwhile waits for the answer, and no window closes.
bool cursorShown = false;

void waiting(bool on)
{
    if (on) {
        if (!cursorShown) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursorShown = true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (cursorShown) {
        QApplication::restoreOverrideCursor();
        cursorShown = false;
    }
}

} // namespace

void install()
{
    DataBase.setConnectionLostHandler(tell);
    DataBase.setUnreachableHandler(unreachable);
    DataBase.setWaitHandler(waiting);
}

void uninstall()
{
    DataBase.setConnectionLostHandler(nullptr);
    DataBase.setUnreachableHandler(nullptr);
    DataBase.setWaitHandler(nullptr);
    delete action;
}

} // namespace ConnectionLost
