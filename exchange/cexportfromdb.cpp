#include "exchange/cexportfromdb.h"
#include "ui_cexportfromdb.h"

CExportFromDb::CExportFromDb(QWidget *parent) : QWidget(parent), ui(new Ui::CExportFromDb)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CExportFromDb::~CExportFromDb()
{
    delete ui;
}
