#pragma once

#include "resources/columnsizes.h"

#include <QDialog>
#include <QString>

namespace Ui {
class CAddCommentDBDialog;
}

// "Комментарий": asks for the comment of a calculation being archived. The
// archive writer builds it for one save, runs it, and stores what it leaves
// in the main window's pendingComment.
class CAddCommentDBDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddCommentDBDialog(QWidget *parent = nullptr);
    ~CAddCommentDBDialog() override;

    // The archive keeps at most this many characters of a comment.
    static constexpr int MaxCommentLength = ColumnSize::TASK::createComment;
    // True when the comment fits the archive; otherwise the user is told so.
    static bool commentFits(QWidget *parent, const QString &comment);

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CAddCommentDBDialog *ui;
};
