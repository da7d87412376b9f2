#include "archive/cimportcfg.h"
#include "ui_cimportcfg.h"

CimportCfg::CimportCfg(QWidget *parent) : QWidget(parent), ui(new Ui::CimportCfg)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CimportCfg::~CimportCfg()
{
    delete ui;
}
