#include "workspace/ccalcparamsys.h"
#include "ui_ccalcparamsys.h"

CCalcParamSys::CCalcParamSys(QWidget *parent) : QWidget(parent), ui(new Ui::CCalcParamSys)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CCalcParamSys::~CCalcParamSys()
{
    delete ui;
}

void CCalcParamSys::clearAllForm() {}

void CCalcParamSys::clear() {}
