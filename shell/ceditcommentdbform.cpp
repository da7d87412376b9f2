#include "shell/ceditcommentdbform.h"
#include "ui_ceditcommentdbform.h"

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
