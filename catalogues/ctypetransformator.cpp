#include "catalogues/ctypetransformator.h"
#include "ui_ctypetransformator.h"

CTypeTransformator::CTypeTransformator(QWidget *parent) : QWidget(parent), ui(new Ui::CTypeTransformator)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CTypeTransformator::~CTypeTransformator()
{
    delete ui;
}
