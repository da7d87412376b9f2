#include "common/unreadnote.h"

UnreadNote::UnreadNote(QWidget *parent) : PlainLabel(parent)
{
    setObjectName(QStringLiteral("unreadNote"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    hide();
}

QString UnreadNote::noteText(const QString &reason)
{
    return QStringLiteral("Список не прочитан из базы данных. ") + reason.trimmed();
}

void UnreadNote::tell(const QString &reason)
{
    setText(noteText(reason));
    show();
}

void UnreadNote::clear()
{
    hide();
    setText(QString());
}
