#include "shell/caddcommentdbdialog.h"
#include "ui_caddcommentdbdialog.h"

#include "common/cui.h"
#include "shell/mainwindow.h"

CAddCommentDBDialog::CAddCommentDBDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CAddCommentDBDialog)
{
    ui->setupUi(this);
}

CAddCommentDBDialog::~CAddCommentDBDialog()
{
    delete ui;
}

bool CAddCommentDBDialog::commentFits(QWidget *parent, const QString &comment)
{
    // The column counts characters, not UTF-16 units.
    if (comment.toUcs4().size() <= MaxCommentLength)
        return true;
    CUi::warning(parent, QStringLiteral("Внимание"),
                 QStringLiteral("Комментарий не может быть длиннее %1 символов.").arg(MaxCommentLength));
    return false;
}

// A comment too long for the archive would cost the whole archive row, so the
// dialog stays open until it is shortened or cancelled.
void CAddCommentDBDialog::on_pushButton_clicked()
{
    const QString comment = ui->textEdit->toPlainText();
    if (!commentFits(this, comment))
        return;
    if (mainForm)
        mainForm->pendingComment = comment.isNull() ? QStringLiteral("") : comment;
    accept();
}

void CAddCommentDBDialog::on_pushButton_2_clicked()
{
    if (mainForm)
        mainForm->pendingComment.clear();
    reject();
}
