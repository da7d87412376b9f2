#include "database/cschemaupdate.h"

#include "common/cui.h"
#include "database/cadminpassworddialog.h"
#include "database/cdatabase.h"
#include "database/cmigration.h"

namespace {

// Errors are shown at once; the closing message waits until the result is
// checked, so a build that left tables missing is not announced as done.
class UiMessages final : public CMigrationMessages
{
public:
    void critical(QWidget *parent, const QString &title, const QString &text) override
    {
        CUi::critical(parent, title, text);
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        closing = true;
        closingTitle = title;
        closingText = text;
    }
    bool closing = false;
    QString closingTitle, closingText;
};

} // namespace

CSchemaUpdate::Result CSchemaUpdate::run(QWidget *parent)
{
    if (!DataBase.IsOpen())
        return Failed;
    UiMessages messages;
    CMigration builder(parent, &messages);
    // Only a table the server says is not there counts as missing: a lost
    // connection or a refused read is no empty database to build.
    int version = 0;
    QStringList tables;
    QString err;
    const int losses = DataBase.connectionLosses();
    if (!builder.readVersion(version, err) || !builder.missingTables(tables, err)) {
        // A lost connection has been told by the database layer already.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(parent, QStringLiteral("Ошибка"), QStringLiteral("Не удается прочитать базу данных: ") + err);
        return Failed;
    }
    const int missing = int(tables.size());
    if (missing == 0 && version >= 102)
        return UpToDate;
    // A database of a later version is left to the program that made it.
    if (version > 102)
        return UpToDate;
    if (!builder.scriptsReadable(true))
        return Failed;

    if (builder.needsAdminPassword()) {
        QString password = CMigration::adminPasswordFromEnvironment();
        if (password.isEmpty())
            password = CAdminPasswordDialog::ask(parent);
        if (password.isEmpty())
            return Cancelled;
        builder.setAdminPassword(password);
    }

    CDataBase::LongWork longWork(DataBase);
    if (version < 102) {
        builder.CheckBD_Version();
    } else {
        // Version 102 with tables missing: build again over a fresh TUNING, so
        // the version row stays single.
        QString err;
        DataBase.SendSqlQuery(QStringLiteral("DROP TABLE TUNING"), err);
        builder.Execution();
    }
    if (!messages.closing)
        return Failed; // a script could not be read; its message was shown

    const QStringList left = builder.missingTables();
    if (!left.isEmpty() || builder.Version() < 102) {
        QString text = QStringLiteral("Не удалось восстановить базу данных.");
        if (!left.isEmpty())
            text += QStringLiteral("\nНе созданы таблицы: ") + left.join(QLatin1String(", "));
        CUi::critical(parent, QStringLiteral("Ошибка"), text);
        return Failed;
    }
    CUi::information(parent, messages.closingTitle, messages.closingText);
    return Built;
}
