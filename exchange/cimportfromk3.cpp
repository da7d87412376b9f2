#include "exchange/cimportfromk3.h"
#include "ui_cimportfromk3.h"

#include "database/cconfiguration.h"
#include "exchange/cmerge.h"
#include "exchange/mergeview.h"

#include <QCloseEvent>
#include <QFile>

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

void CImportFromK3::on_openFile_clicked()
{
    // The file is opened only to see that it can be read.
    QFile file;
    QString path;
    if (!MergeView::openChosenFile(this, QStringLiteral("Файлы БД Калимар 3 (*.xmlk3)"), &file, &path))
        return;
    file.close();
    ui->importButton->setEnabled(true);
    ui->pathBox->setText(path);
}

void CImportFromK3::ImportFromXML()
{
    // The import adds to the network and the archive: never for a user who
    // may not (the button is hidden then).
    if (User.IsCalcCreate == 0)
        return;
    // A file that could not be read leaves nothing to import until another
    // is chosen.
    if (MergeView::importK3(this, ui->listWidget, ui->pathBox->text(), document) == MergeView::K3Outcome::Refused)
        ui->importButton->setEnabled(false);
}

void CImportFromK3::on_importButton_clicked()
{
    ImportFromXML();
}

void CImportFromK3::showEvent(QShowEvent *event)
{
    ui->importButton->setVisible(User.IsCalcCreate != 0);
    QWidget::showEvent(event);
}

void CImportFromK3::on_closeButton_clicked()
{
    ui->listWidget->clear();
    hide();
}

void CImportFromK3::closeEvent(QCloseEvent *event)
{
    ui->listWidget->clear();
    QWidget::closeEvent(event);
}

int CImportFromK3::CheckStringData(QString table, QString column, QString value)
{
    return Merge::CheckStringData(table, column, value);
}
