#include "shell/connectionlost.h"

#include "common/cui.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

#include <QObject>
#include <QPointer>

namespace ConnectionLost {

namespace {

// Lives until control returns to the event loop that ran the action which
// found the connection lost: a deferred delete waits for that loop, not for
// the box's own. Further failures of the same action are not told again.
QPointer<QObject> action;

void tell(const QString &text)
{
    if (action)
        return;
    action = new QObject;
    action->deleteLater();
    CUi::critical(mainForm, QStringLiteral("Ошибка"), text);
}

} // namespace

void install()
{
    DataBase.setConnectionLostHandler(tell);
}

void uninstall()
{
    DataBase.setConnectionLostHandler(nullptr);
    delete action;
}

} // namespace ConnectionLost
