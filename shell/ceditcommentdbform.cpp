#include "shell/ceditcommentdbform.h"
#include "ui_ceditcommentdbform.h"

#include "archive/carchivetaskform.h"
#include "common/cui.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/caddcommentdbdialog.h"
#include "shell/mainwindow.h"

CEditCommentDBForm::CEditCommentDBForm(QWidget *parent) : QWidget(parent), ui(new Ui::CEditCommentDBForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CEditCommentDBForm::~CEditCommentDBForm()
{
    delete ui;
}

void CEditCommentDBForm::showEvent(QShowEvent *event)
{
    ui->textEdit->setPlainText(commentText);
    QWidget::showEvent(event);
}

// The archive window's cell shows the new text only once TASK holds it.
void CEditCommentDBForm::on_pushButton_clicked()
{
    // The archive window opens the form only for a user who may change
    // calculations; shown otherwise, it writes nothing.
    if (User.IsCalcEdit == 0) {
        hide();
        return;
    }
    QString comment = ui->textEdit->toPlainText();
    if (comment.isNull())
        comment = QStringLiteral(""); // an empty comment, not a missing one
    if (!CAddCommentDBDialog::commentFits(this, comment))
        return;

    pg_result *res = nullptr;
    const int rows = DataBase.Read(
        QStringLiteral("UPDATE TASK SET createComment = $1 WHERE task_id = $2 RETURNING task_id"), {comment, taskId}, res);
    const bool failed = rows < 0 || PQresultStatus(res) != PGRES_TUPLES_OK;
    CDataBase::Clear(res);
    if (failed) {
        CUi::critical(this, QStringLiteral("Ошибка"), DataBase.LastError());
        // A change without an answer: the archive reads its list again once
        // the server answers.
        if (mainForm) {
            CarchiveTaskForm *archive = mainForm->archiveTaskForm;
            DataBase.rereadWhenBack(archive, [archive] {
                if (archive->isVisible())
                    archive->CleanUpdateDataBase();
            });
        }
        return;
    }
    if (rows == 0) {
        // Deleted meanwhile: nothing to keep the text in; the archive shows
        // what is left.
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        hide();
        if (mainForm && mainForm->archiveTaskForm->isVisible())
            mainForm->archiveTaskForm->CleanUpdateDataBase();
        return;
    }

    if (mainForm)
        mainForm->archiveTaskForm->UpdateComment(mainForm->archiveTaskForm->commentRow, comment);
    hide();
}

void CEditCommentDBForm::on_pushButton_2_clicked()
{
    hide();
}
