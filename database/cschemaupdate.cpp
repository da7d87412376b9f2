#include "database/cschemaupdate.h"

#include "common/cui.h"
#include "database/cadminpassworddialog.h"
#include "database/cdatabase.h"
#include "database/cmigration.h"

namespace {

// The closing message waits until the result is checked, so a build that
// left tables missing is not announced as done; the builder's own failure is
// told by the caller once the build's transaction is gone.
class UiMessages final : public CMigrationMessages
{
public:
    void critical(QWidget *parent, const QString &title, const QString &text) override
    {
        if (!building)
            CUi::critical(parent, title, text);
        else if (failure.isEmpty())
            failure = text;
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        closing = true;
        closingTitle = title;
        closingText = text;
    }
    bool building = false;
    QString failure; // the builder's critical text while building
    bool closing = false;
    QString closingTitle, closingText;
};

} // namespace

CSchemaUpdate::Result CSchemaUpdate::run(QWidget *parent, bool *administratorMade)
{
    if (administratorMade)
        *administratorMade = false;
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

    const bool makesAdministrator = builder.needsAdminPassword();
    if (makesAdministrator) {
        QString password = CMigration::adminPasswordFromEnvironment();
        if (password.isEmpty())
            password = CAdminPasswordDialog::ask(parent);
        if (password.isEmpty())
            return Cancelled;
        builder.setAdminPassword(password);
    }

    // The build succeeds as a whole or leaves nothing behind: one
    // transaction, its end checked before it is committed. The boxes come
    // after it, so none waits for the user while the build holds its locks.
    QString failure;
    {
        CDataBase::LongWork longWork(DataBase);
        CTransaction build;
        if (!build.ok()) {
            failure = QStringLiteral("Не удалось построить базу данных: ") + build.error().trimmed();
        } else {
            messages.building = true;
            if (version < 102) {
                builder.CheckBD_Version();
            } else {
                // Version 102 with tables missing: build again over a fresh
                // TUNING, so the version row stays single.
                CTransaction step;
                QString err;
                if (DataBase.SendSqlQuery(QStringLiteral("DROP TABLE TUNING"), err) == PGRES_COMMAND_OK)
                    step.commit();
                builder.Execution();
            }
            messages.building = false;
            if (!messages.failure.isEmpty()) {
                failure = messages.failure; // a refused statement, a script that could not be read
            } else {
                const QStringList left = builder.missingTables();
                if (!left.isEmpty() || builder.Version() < 102) {
                    failure = QStringLiteral("Не удалось восстановить базу данных.");
                    if (!left.isEmpty())
                        failure += QStringLiteral("\nНе созданы таблицы: ") + left.join(QLatin1String(", "));
                } else if (!build.commit()) {
                    failure = QStringLiteral("Не удалось построить базу данных: ") + build.error().trimmed();
                }
            }
        }
    }
    if (!failure.isEmpty()) {
        // A lost connection has been told by the database layer already.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(parent, QStringLiteral("Ошибка"),
                          failure + QStringLiteral("\nБаза данных оставлена без изменений. ")
                              + (builder.tablesFound().isEmpty()
                                     ? QStringLiteral("Устраните причину и нажмите «Запуск» снова.")
                                     : QStringLiteral("Удалите или переименуйте эти объекты (их оставила другая "
                                                      "программа) и нажмите «Запуск» снова.")));
        return Failed;
    }
    CUi::information(parent, messages.closingTitle, messages.closingText);
    if (administratorMade)
        *administratorMade = makesAdministrator;
    return Built;
}
