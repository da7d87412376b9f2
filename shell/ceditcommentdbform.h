#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class CEditCommentDBForm;
}

class QShowEvent;

// "Редактировать комментарий": changes the comment of an archived
// calculation. The archive window sets taskId and commentText and shows it;
// a save writes TASK and the archive window's comment cell.
class CEditCommentDBForm : public QWidget
{
    Q_OBJECT

public:
    explicit CEditCommentDBForm(QWidget *parent = nullptr);
    ~CEditCommentDBForm() override;

    // The archived calculation and its comment, set by the archive window.
    QString taskId;
    QString commentText;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CEditCommentDBForm *ui;
};
