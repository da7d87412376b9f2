#include "reports/cseriestabpage.h"
#include "ui_cseriestabpage.h"

CseriesTabPage::CseriesTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CseriesTabPage)
{
    ui->setupUi(this);
}

CseriesTabPage::~CseriesTabPage()
{
    delete ui;
}
