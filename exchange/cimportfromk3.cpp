#include "exchange/cimportfromk3.h"
#include "ui_cimportfromk3.h"

#include "exchange/cmerge.h"
#include "exchange/mergeview.h"
#include "shell/cui.h"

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
    const QString path = CUi::getOpenFileName(this, QStringLiteral("Открыть"), QString(),
                                              QStringLiteral("Файлы БД Калимар 3 (*.xmlk3)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CUi::warning(this, QStringLiteral("Ошибка файла"), QStringLiteral("Не удалось открыть файл"));
        return;
    }
    file.close();
    ui->importButton->setEnabled(true);
    ui->pathBox->setText(path);
}

void CImportFromK3::ImportFromXML()
{
    MergeView::importK3(this, ui->listWidget, ui->pathBox->text(), document);
}

void CImportFromK3::on_importButton_clicked()
{
    ImportFromXML();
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
