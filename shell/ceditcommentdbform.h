#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class CEditCommentDBForm;
}

// "Редактировать комментарий": window, built once by the main window.
class CEditCommentDBForm : public QWidget
{
    Q_OBJECT

public:
    explicit CEditCommentDBForm(QWidget *parent = nullptr);
    ~CEditCommentDBForm() override;

    // The archived calculation and its comment, set by the archive window.
    QString taskId;
    QString commentText;

private:
    Ui::CEditCommentDBForm *ui;
};
