#include "network/caddnomdoc.h"
#include "ui_caddnomdoc.h"

#include "catalogues/cataloguetable.h"
#include "catalogues/cataloguewindow.h"
#include "catalogues/documentfolder.h"
#include "common/cui.h"
#include "database/cdatabase.h"
#include "network/cnormdoc.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

#include <QDir>

CaddNomDoc::CaddNomDoc(QWidget *parent) : QWidget(parent), ui(new Ui::CaddNomDoc)
{
    ui->setupUi(this);
    ui->textBox1->setMaxLength(ColumnSize::NomDoc::discription);
    Catalogue::setUpEditor(this);
}

CaddNomDoc::~CaddNomDoc()
{
    delete ui;
}

bool CaddNomDoc::readStored()
{
    QStringList stored;
    if (!Catalogue::openRow(parentWidget(), Catalogue::normDoc(), id, Catalogue::normDoc().fields, stored,
                            [] {
                                mainForm->normDoc->LoadContent();
                                mainForm->normDoc->DisableButton();
                            }))
        return false;
    name = stored.at(0);
    fileName = stored.at(1);
    return true;
}

void CaddNomDoc::showEvent(QShowEvent *event)
{
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить нормативный документ"));
        ui->textBox1->clear();
        ui->textBox2->clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить нормативный документ"));
        ui->textBox1->setText(name);
        // No file stored (NULL): no path either.
        ui->textBox2->setText(fileName.isEmpty() ? QString() : DocumentFolder::target(fileName));
        ui->textBox1->setCursorPosition(0);
        ui->textBox2->setCursorPosition(0);
        edited = EditedRow({ui->textBox1->text(), fileName});
    }
    shownPath = ui->textBox2->text();
    QWidget::showEvent(event);
}

void CaddNomDoc::on_pushButton_3_clicked()
{
    const QString path = CUi::getOpenFileName(this, QStringLiteral("Открыть"), QDir::currentPath());
    if (!path.isEmpty())
        ui->textBox2->setText(path);
}

void CaddNomDoc::on_pushButton_clicked()
{
    const QString title = QStringLiteral("Внимание");
    const QString docName = ui->textBox1->text();
    const QString path = ui->textBox2->text();
    // A field empty at opening (nothing stored) and left so is no missing one.
    if (docName.isEmpty() && edited.changed(0, docName)) {
        CUi::warning(this, title, QStringLiteral("Задайте наименование"));
        return;
    }
    const bool newPath = !edited.opened() || path != shownPath;
    if (path.isEmpty() && newPath) {
        CUi::warning(this, title, QStringLiteral("Задайте путь к файлу"));
        return;
    }
    // The file as stored stays, copied nowhere, while its path is as shown.
    QString file = fileName;
    if (newPath) {
        // A path ending in "/" names no file the folder could hold.
        file = DocumentFolder::fileNameOf(path);
        if (!DocumentFolder::isBareName(file)) {
            copyFailed(DocumentFolder::noFileName(path));
            return;
        }
        if (!DocumentFolder::isTarget(path, file)) {
            // The folder holds one file per name: another document's file is
            // not replaced under it; a document may replace its own.
            QString unknown;
            const int losses = DataBase.connectionLosses();
            if (DocumentFolder::usedByOther(file, mode == Catalogue::kEdit ? id : QString(), &unknown)) {
                CUi::warning(this, title, QStringLiteral("Файл с таким именем уже используется другим документом"));
                return;
            }
            // Unchecked, the copy could replace the file of another document. A
            // lost connection has been told.
            if (!unknown.isEmpty()) {
                if (DataBase.connectionLosses() == losses)
                    CUi::critical(this, QStringLiteral("Ошибка"), unknown);
                return;
            }
            QString why;
            if (!DocumentFolder::copyIn(path, file, &why)) {
                copyFailed(why);
                return;
            }
        }
    }
    if (Catalogue::save(this, Catalogue::normDoc(), mode, id, {docName, file},
                        [] { mainForm->normDoc->LoadContent(); }, edited) == Catalogue::Write::Refused)
        return;
    mainForm->normDoc->LoadContent();
    hide();
}

void CaddNomDoc::copyFailed(const QString &why)
{
    CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Копирование не удалось\n") + why);
}

void CaddNomDoc::on_pushButton_2_clicked()
{
    hide();
}
