#include "database/cschemaupdate.h"

#include "database/cadminpassworddialog.h"
#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "shell/cui.h"

namespace {

class UiMessages final : public CMigrationMessages
{
public:
    void critical(QWidget *parent, const QString &title, const QString &text) override
    {
        CUi::critical(parent, title, text);
    }
    void information(QWidget *parent, const QString &title, const QString &text) override
    {
        CUi::information(parent, title, text);
        shown = true;
    }
    bool shown = false;
};

} // namespace

CSchemaUpdate::Result CSchemaUpdate::run(QWidget *parent)
{
    UiMessages messages;
    CMigration builder(parent, &messages);
    const int version = builder.Version();
    const int missing = builder.CheckBD();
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

    if (version < 102) {
        builder.CheckBD_Version();
    } else {
        // Version 102 with tables missing: build again over a fresh TUNING, so
        // the version row stays single.
        QString err;
        DataBase.SendSqlQuery(QStringLiteral("DROP TABLE TUNING"), err);
        builder.Execution();
    }
    return messages.shown ? Built : Failed;
}
