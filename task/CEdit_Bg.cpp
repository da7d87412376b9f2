#include "task/CEdit_Bg.h"
#include "ui_CEdit_Bg.h"

CEdit_Bg::CEdit_Bg(QWidget *parent) : QWidget(parent), ui(new Ui::CEdit_Bg)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CEdit_Bg::~CEdit_Bg()
{
    delete ui;
}

void CEdit_Bg::Clear() {}
