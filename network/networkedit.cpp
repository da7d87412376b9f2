#include "network/networkedit.h"

#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "shell/cui.h"
#include "shell/mainwindow.h"
#include "shell/textutil.h"

#include <cmath>
#include <limits>

namespace NetworkEdit {

bool exists(const QString &sql, const QStringList &params)
{
    pg_result *res = nullptr;
    const bool found = DataBase.Read(sql, params, res) > 0;
    CDataBase::Clear(res);
    return found;
}

bool confirmDuplicate(QWidget *parent, const QString &question)
{
    return CUi::question(parent, QStringLiteral("Вопрос"), question, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool wholeNumber(const QString &text, int *value)
{
    bool ok = false;
    const double v = Text::toDouble(text, &ok);
    if (!ok || v != std::trunc(v) || std::fabs(v) > std::numeric_limits<int>::max())
        return false;
    *value = int(v);
    return true;
}

bool write(QWidget *parent, const QString &sql, const QStringList &params)
{
    QString err;
    if (DataBase.SendSqlQuery(sql, params, err) == PGRES_COMMAND_OK)
        return true;
    CUi::critical(parent, QStringLiteral("Ошибка"), err);
    return false;
}

bool chosen(QWidget *parent, int currentIndex)
{
    if (currentIndex >= 0)
        return true;
    CUi::warning(parent, QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
    return false;
}

void finish(QWidget *window)
{
    mainForm->substationLineForm->UpdateTreeView();
    window->hide();
}

} // namespace NetworkEdit
