#include "exchange/CExportFromKalimar3.h"
#include "ui_CExportFromKalimar3.h"

CExportFromKalimar3::CExportFromKalimar3(QWidget *parent) : QWidget(parent), ui(new Ui::CExportFromKalimar3)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CExportFromKalimar3::~CExportFromKalimar3()
{
    delete ui;
}
