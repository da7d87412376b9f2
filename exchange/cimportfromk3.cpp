#include "exchange/cimportfromk3.h"
#include "ui_cimportfromk3.h"

#include "exchange/cmerge.h"

CImportFromK3::CImportFromK3(QWidget *parent) : QWidget(parent), ui(new Ui::CImportFromK3)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CImportFromK3::~CImportFromK3()
{
    delete ui;
}

int CImportFromK3::CheckStringData(QString table, QString column, QString value)
{
    return Merge::CheckStringData(table, column, value);
}
