#include "exchange/CExportFromKalimar3.h"
#include "ui_CExportFromKalimar3.h"

#include "exchange/k3export.h"
#include "shell/cui.h"

#include <QCloseEvent>
#include <QDir>
#include <QSettings>

namespace {

const QString kOpening = QStringLiteral("Открытие базы данных...");

QString settingsPath()
{
    return QDir::current().filePath(QStringLiteral("settings_k3.ini"));
}

} // namespace

CExportFromKalimar3::CExportFromKalimar3(QWidget *parent) : QWidget(parent), ui(new Ui::CExportFromKalimar3)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    loadSettings();
    ui->loginText->setEnabled(false);
    ui->passwordText->setEnabled(false);
}

CExportFromKalimar3::~CExportFromKalimar3()
{
    delete ui;
}

void CExportFromKalimar3::loadSettings()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("CONNECT/host"))) {
        // A local instance under the name SQL Server gives it by default.
        settings.setValue(QStringLiteral("CONNECT/host"), QStringLiteral("localhost\\SQLEXPRESS"));
        settings.setValue(QStringLiteral("CONNECT/dbName"), QStringLiteral("Kalimar"));
        settings.setValue(QStringLiteral("CONNECT/Port"), QStringLiteral("5432"));
        settings.setValue(QStringLiteral("CONNECT/loginText"), QStringLiteral("postgres"));
        settings.sync();
    }
    ui->serverNameText->setText(settings.value(QStringLiteral("CONNECT/host")).toString());
    ui->databaseNameText->setText(settings.value(QStringLiteral("CONNECT/dbName")).toString());
    ui->PortText->setText(settings.value(QStringLiteral("CONNECT/Port")).toString());
    ui->loginText->setText(settings.value(QStringLiteral("CONNECT/loginText")).toString());
}

void CExportFromKalimar3::Save()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("CONNECT/host"), ui->serverNameText->text());
    settings.setValue(QStringLiteral("CONNECT/dbName"), ui->databaseNameText->text());
    settings.setValue(QStringLiteral("CONNECT/Port"), ui->PortText->text());
    settings.setValue(QStringLiteral("CONNECT/loginText"), ui->loginText->text());
    settings.sync();
}

void CExportFromKalimar3::BdToXML()
{
    QListWidget *list = ui->listWidget;
    list->clear();
    const K3Export::Connection fields = connection();
    list->addItem(kOpening);
    const QString refused = K3Export::refusedField(fields);
    if (!refused.isEmpty()) {
        list->item(0)->setText(kOpening + QStringLiteral("Ошибка:") + refused);
        return;
    }

    QList<int> counts;
    bool written = false;
    {
        // The connection lives for this export only: closed and removed
        // however it ends, before any box is shown.
        K3Export::Source source(fields);
        QString error;
        if (!source.open(&error)) {
            list->item(0)->setText(kOpening + QStringLiteral("Ошибка:") + error);
            return;
        }
        list->item(0)->setText(kOpening + QStringLiteral("OK"));
        Save();
        const QString path = CUi::getSaveFileName(
            this, QStringLiteral("Сохранить"), QDir::currentPath() + QStringLiteral("/output/ExportKalimar.xmlk3"),
            QStringLiteral("Export files (*.xmlk3)|*.xmlk3"));
        if (path.isEmpty())
            return;
        written = source.writeFile(path, &counts);
    }
    if (!written) {
        CUi::critical(this, QStringLiteral("Экспорт"), QStringLiteral("Ошибка экспортирования"));
        return;
    }
    const QList<K3Export::Table> &tables = K3Export::tables();
    for (int k = 0; k < tables.size(); ++k)
        list->addItem(QStringLiteral("Талица '%1'. Сохранено записей: %2").arg(tables.at(k).element).arg(counts.value(k)));
    CUi::information(this, QStringLiteral("Экспорт"), QStringLiteral("Экспорт успешно завершен"));
}

K3Export::Connection CExportFromKalimar3::connection() const
{
    K3Export::Connection c;
    c.server = ui->serverNameText->text();
    c.database = ui->databaseNameText->text();
    c.windowsAuthentication = ui->checkBox->isChecked();
    if (!c.windowsAuthentication) {
        c.login = ui->loginText->text();
        c.password = ui->passwordText->text();
    }
    return c;
}

void CExportFromKalimar3::on_checkBox_stateChanged(int state)
{
    ui->loginText->setEnabled(state == 0);
    ui->passwordText->setEnabled(state == 0);
}

void CExportFromKalimar3::on_pushButton_clicked()
{
    BdToXML();
}

void CExportFromKalimar3::on_CloseButton_clicked()
{
    hide();
}

void CExportFromKalimar3::closeEvent(QCloseEvent *event)
{
    ui->listWidget->clear();
    QWidget::closeEvent(event);
}
