// The repeat of an archived calculation: the three pages restore themselves
// from the row, page 1 first (it takes over the line), then the parameter
// page and the scheme page, whose tower dialog needs the parameter page's
// rows.

#include "archive/carchivetaskform.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "shell/mainwindow.h"
#include "task/archivetask.h"
#include "task/cnewtask.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

void CarchiveTaskForm::RepeatTask(const QString &taskId)
{
    tRaschet &raschet = mainForm->raschet;
    raschet.task_id = Text::toInt(taskId);
    logger.InfoIfOn(QStringLiteral("Архив задач: Для повторного расчета Id=") + taskId);
    if (raschet.task_id != 0) {
        mainForm->archiveRepeat = 1;
        CNewTask *task = mainForm->newTask;
        task->updateFirstSubstation();
        task->LoadArchiveTask();
        mainForm->settingsTabPage->LoadArchiveTask();
        mainForm->schemeSlipTabPage->LoadArchiveTask();
        // A refused restore has cleared every page and the id with them.
        if (raschet.task_id != 0) {
            task->setFullLenghtLineAndKalimar();
            CUi::warning(this, QStringLiteral("Внимание!"),
                         QStringLiteral("С момента сохранения архива информация в базе данных могла измениться. "
                                        "Проверьте восстановленные из архива параметры расчета."));
            // Another user may have deleted the row while the pages were
            // restored or the box was up: the pages keep what they took from
            // it, but no longer stand for an archived row.
            if (ArchiveTask::taskGone(raschet.task_id)) {
                CUi::warning(this, QStringLiteral("Внимание!"),
                             QStringLiteral("Запись архива удалена другим пользователем."));
                raschet.task_id = 0;
            }
        }
        mainForm->archiveRepeat = 0;
    }
    hide();
}
