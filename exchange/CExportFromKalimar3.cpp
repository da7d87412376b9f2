#include "exchange/CExportFromKalimar3.h"
#include "ui_CExportFromKalimar3.h"

#include "common/cui.h"
#include "common/regularfile.h"
#include "common/workfile.h"
#include "exchange/k3export.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString kOpening = QStringLiteral("Открытие базы данных...");

QString settingsPath()
{
    return QDir::current().filePath(QStringLiteral("settings_k3.ini"));
}

// Far more than four connection fields take.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// The settings file goes by the rules of the program's other files in the
// working folder: read only as a plain small file (never through a link, a
// FIFO or a device), written whole in place of a link, the user's alone.
// QSettings itself would follow a link both ways, so it works on a private
// copy that the file is read into and written from.
class K3Settings
{
public:
    K3Settings() : copy(folder.filePath(QStringLiteral("settings_k3.ini")))
    {
        QByteArray bytes;
        if (RegularFile::read(settingsPath(), kMaxSettingsBytes, &bytes, RegularFile::NoLinks) == RegularFile::Read
            && !bytes.isEmpty()) {
            QFile file(copy);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    }

    bool contains(const char *key) const { return QSettings(copy, QSettings::IniFormat).contains(QLatin1String(key)); }
    QString value(const char *key) const
    {
        return QSettings(copy, QSettings::IniFormat).value(QLatin1String(key)).toString();
    }

    bool save(const QList<QPair<const char *, QString>> &values) const
    {
        {
            QSettings settings(copy, QSettings::IniFormat);
            for (const auto &v : values)
                settings.setValue(QLatin1String(v.first), v.second);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return false;
        }
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        return WorkFile::save(settingsPath(),
                              [&bytes](QIODevice *out) { return out->write(bytes) == bytes.size(); });
    }

private:
    QTemporaryDir folder;
    QString copy;
};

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
    // A file without a server gives the presets (a local instance under the
    // name SQL Server gives it), whatever else it holds; nothing is written
    // until an export saves the fields.
    const K3Settings settings;
    const bool given = settings.contains("CONNECT/host");
    ui->serverNameText->setText(given ? settings.value("CONNECT/host") : QStringLiteral("localhost\\SQLEXPRESS"));
    ui->databaseNameText->setText(given ? settings.value("CONNECT/dbName") : QStringLiteral("Kalimar"));
    ui->PortText->setText(given ? settings.value("CONNECT/Port") : QStringLiteral("5432"));
    ui->loginText->setText(given ? settings.value("CONNECT/loginText") : QStringLiteral("postgres"));
}

void CExportFromKalimar3::Save()
{
    K3Settings().save({{"CONNECT/host", ui->serverNameText->text()},
                       {"CONNECT/dbName", ui->databaseNameText->text()},
                       {"CONNECT/Port", ui->PortText->text()},
                       {"CONNECT/loginText", ui->loginText->text()}});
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
    QString unwritten;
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
        written = source.writeFile(path, &counts, &unwritten);
    }
    if (!written) {
        CUi::critical(this, QStringLiteral("Экспорт"), QStringLiteral("Ошибка экспортирования\n") + unwritten);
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
