#include "workspace/ccheckcombospg.h"
#include "ui_ccheckcombospg.h"

CCheckComboSPG::CCheckComboSPG(QWidget *parent) : QWidget(parent), ui(new Ui::CCheckComboSPG)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CCheckComboSPG::~CCheckComboSPG()
{
    delete ui;
}
