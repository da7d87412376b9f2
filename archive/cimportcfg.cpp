/*
 * Lets the user pick a file kind and a path, reads that file and passes the parsed arrays to the
 * preview window. The radio buttons go through setKind, which drops the path and disables the
 * import button until a file is picked again. That button dispatches on the kind to schemeAc,
 * schemeDc or schemeTros, which all end in importFile. When the file cannot be opened or parsed, a
 * warning is shown and the preview keeps its earlier data.
 */
#include "archive/cimportcfg.h"
#include "ui_cimportcfg.h"

#include "archive/cpreviewimport.h"
#include "archive/oldarchivefile.h"
#include "common/cui.h"
#include "common/regularfile.h"

#include <QDir>

CimportCfg::CimportCfg(QWidget *parent) : QWidget(parent), ui(new Ui::CimportCfg)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    previewImport = new CpreviewImport(this);
}

CimportCfg::~CimportCfg()
{
    delete ui;
}

void CimportCfg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ui->radioButton->setChecked(true);
    // Set by hand because setChecked emits no clicked signal, so on_radioButton_clicked does not
    // run here.
    kind = OldArchive::AcFile;
    ui->importButton->setEnabled(false);
}

void CimportCfg::setKind(int value)
{
    kind = value;
    // The path belongs to the kind it was picked for; clicking the already selected radio button
    // drops it too.
    ui->pathBox->clear();
    ui->importButton->setEnabled(false);
}

void CimportCfg::on_radioButton_clicked()
{
    setKind(OldArchive::AcFile);
}

void CimportCfg::on_radioButton_2_clicked()
{
    setKind(OldArchive::DcFile);
}

void CimportCfg::on_radioButton_3_clicked()
{
    setKind(OldArchive::TrosFile);
}

void CimportCfg::on_openFile_clicked()
{
    const QString filter = kind == OldArchive::DcFile ? QStringLiteral("Конфигурационные файлы (*.gld)|*.gld")
                                                      : QStringLiteral("Конфигурационные файлы (*.dat)|*.dat");
    const QString path = CUi::getOpenFileName(this, QStringLiteral("Открыть"), QDir::currentPath(), filter);
    // A cancelled dialog leaves the earlier path and the button as they were.
    if (path.isEmpty())
        return;
    ui->pathBox->setText(path);
    ui->importButton->setEnabled(true);
}

void CimportCfg::on_importButton_clicked()
{
    switch (kind) {
    case OldArchive::DcFile:
        schemeDc();
        break;
    case OldArchive::TrosFile:
        schemeTros();
        break;
    default:
        schemeAc();
        break;
    }
}

void CimportCfg::on_closeButton_clicked()
{
    hide();
}

void CimportCfg::schemeAc()
{
    importFile(OldArchive::AcFile, QStringLiteral("AC"));
}

void CimportCfg::schemeDc()
{
    importFile(OldArchive::DcFile, QStringLiteral("DC"));
}

void CimportCfg::schemeTros()
{
    importFile(OldArchive::TrosFile, QStringLiteral("Tros"));
}

void CimportCfg::importFile(int fileKind, const QString &kindText)
{
    // Only a regular file of the format's size is read: a device or a FIFO
    // chosen in the dialog would never end or never answer.
    QByteArray bytes;
    const RegularFile::Outcome outcome = RegularFile::read(ui->pathBox->text(), OldArchive::kMaxFileBytes, &bytes);
    if (outcome == RegularFile::NotOpened) {
        CUi::warning(this, QStringLiteral("Ошибка файла"), QStringLiteral("Не удалось открыть файл"));
        return;
    }
    // Outcomes other than Read skip the parser and share the format warning below; NotOpened has
    // already returned with its own.
    OldArchive::Result data =
        outcome == RegularFile::Read ? OldArchive::read(fileKind, bytes) : OldArchive::Result{};
    if (outcome != RegularFile::Read || data.error) {
        CUi::warning(this, QStringLiteral("Ошибка файла"), QStringLiteral("Неверный формат файла"));
        return;
    }
    // Taken before the vectors are moved out of data, because the evaluation order of call
    // arguments is unspecified.
    const int count = data.count();
    previewImport->SetData(std::move(data.lines), std::move(data.ulin), count, std::move(data.pg), kindText,
                           data.lineNames, data.captions, data.blockSegmentCounts, data.lineBlockCounts);
    previewImport->show();
}
