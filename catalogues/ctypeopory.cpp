#include "catalogues/ctypeopory.h"
#include "ui_ctypeopory.h"

CTypeOpory::CTypeOpory(QWidget *parent) : QWidget(parent), ui(new Ui::CTypeOpory)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CTypeOpory::~CTypeOpory()
{
    delete ui;
}
