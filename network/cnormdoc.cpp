#include "network/cnormdoc.h"
#include "ui_cnormdoc.h"

CnormDoc::CnormDoc(QWidget *parent) : QWidget(parent), ui(new Ui::CnormDoc)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CnormDoc::~CnormDoc()
{
    delete ui;
}
