#include "database/clogsfile.h"
#include "ui_clogsfile.h"

CLogsFile::CLogsFile(QWidget *parent) : QWidget(parent), ui(new Ui::CLogsFile)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CLogsFile::~CLogsFile()
{
    delete ui;
}
