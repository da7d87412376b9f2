#include "workspace/ccheckautospg.h"
#include "ui_ccheckautospg.h"

CCheckAutoSPG::CCheckAutoSPG(QWidget *parent) : QWidget(parent), ui(new Ui::CCheckAutoSPG)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CCheckAutoSPG::~CCheckAutoSPG()
{
    delete ui;
}
