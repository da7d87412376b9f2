#include "exchange/cimportfromdb.h"
#include "ui_cimportfromdb.h"

CImportFromDb::CImportFromDb(QWidget *parent) : QWidget(parent), ui(new Ui::CImportFromDb)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CImportFromDb::~CImportFromDb()
{
    delete ui;
}
