#pragma once

#include <QString>
#include <QStringList>

class QTextStream;
class QWidget;

// Where the schema builder's messages go. The builder has no widgets of its
// own; the program hands it the UI seam (database/cschemaupdate.h), tests a
// recorder.
class CMigrationMessages
{
public:
    virtual ~CMigrationMessages() = default;
    virtual void critical(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &title, const QString &text) = 0;
};

// The schema builder: creates the program's tables in the database that the
// global DataBase is connected to, seeds them from the two built-in scripts
// and brings an older database up to schema version "102". Statements run one
// by one, each at a savepoint of its own, so the caller may hold the whole
// build in one transaction. A statement refused because what it makes is
// there already (a rebuild over the schema) and the upgrade ladder's steps
// are skipped; any other refusal makes the build a failure (failureText),
// which ends with a critical box instead of "База данных восстановлена".
class CMigration
{
public:
    // parent: the window the builder's message boxes belong to.
    explicit CMigration(QWidget *parent = nullptr, CMigrationMessages *messages = nullptr);

    // The number of the program's 25 tables (TUNING not counted) that the
    // database lacks; when the server cannot be asked, every one.
    int CheckBD();
    // The same tables by name, in lower case.
    QStringList missingTables();
    // The same, asked of the server's catalogue, which lists every table
    // whatever the role's rights on it: the tables the session finds on its
    // search path. False with the server's message when the question fails
    // (a lost connection): then nothing is known.
    bool missingTables(QStringList &missing, QString &err);
    // Reads the schema version and upgrades: runs Execution for a version
    // below 102 (after the steps of the older versions). Leaves the database
    // untouched when a script cannot be opened.
    void CheckBD_Version();
    // Runs both scripts, resets the id sequences, reports the end.
    void Execution();
    // Writes the picture paths of the first script into SCHEME.img.
    void ToVersion_100();

    // The schema version in TUNING; 0 when there is none or it cannot be read.
    int Version();
    // The same, where only a missing TUNING ("table does not exist") or a
    // table without rows reads 0; any other failure gives false with the
    // server's message.
    bool readVersion(int &version, QString &err);

    // The initial administrator password, given to the builder before it
    // builds: the account is created with its stored form. Without one (empty)
    // the builder creates no account.
    void setAdminPassword(const QString &password) { adminPassword = password; }
    // The login of the account the builder creates.
    static QString adminLogin();
    // The setting of scripted set-ups and tests: KALIMAR_ADMIN_PASSWORD. It
    // is taken out of the environment (its text there wiped), so no program
    // started later inherits it, and given once, to the build that needs it;
    // empty when not set or already given.
    static QString adminPasswordFromEnvironment();
    // Takes the setting out of the environment now and keeps it for
    // adminPasswordFromEnvironment: the program does this at start.
    static void keepAdminPasswordFromEnvironment();
    // True when the database has no administrator account yet, so a build
    // would create it and needs the password.
    bool needsAdminPassword();

    // The scripts (the built-in resources unless a test points elsewhere).
    void setScripts(const QString &ceScript, const QString &migrationScript);
    // Both scripts can be opened. With report, an unreadable script is
    // reported as Execution reports it, and an unreadable first script closes
    // the connection as there.
    bool scriptsReadable(bool report);

    // The statements the server refused in this object's runs, each followed
    // by " -- " and the server's message: tests check that only the refusals
    // expected by design happen.
    const QStringList &refused() const { return refusals; }
    // Why the build failed: "Не удалось построить базу данных: " with the
    // first line of the server's message for the first refusal that is not
    // "there already", and the objects under the program's table names
    // that the build found in place, each with its kind and schema
    // («представление other.voltage»); empty when no such refusal happened.
    QString failureText() const;
    bool failed() const { return !firstFailure.isEmpty(); }
    // The program's table names, in lower case, under which a CREATE TABLE
    // found an object in place (a table, a view, a sequence, a type, …).
    const QStringList &tablesFound() const { return presentTables; }

    // The builder's reading of a line of the first script, for tests: whether
    // it is dropped, and what it becomes.
    static bool dropsLine(const QString &line, bool firstScript);
    static QString convertLine(const QString &line);

    static const char *const ScriptCeMissing;
    static const char *const ScriptMigrationMissing;
    static const char *const Rebuilt;

private:
    class Reader;
    bool runStep(const QString &sql, QString &err, QString &code);
    void refuse(const QString &statement, const QString &err, const QString &code, bool mayBeThere);
    // A step of the upgrade ladder: refused harmlessly on a new database.
    void attempt(const QString &sql);
    // A statement of the scripts.
    void run(const QString &sql);
    void seed(const QString &statement);
    void bulk(QTextStream &in, const QString &statement);
    void seedAdministrator(const QString &statement);
    void resetSequences();

    QWidget *parent;
    CMigrationMessages *messages;
    QString ceScript, migrationScript;
    QString adminPassword;
    QStringList refusals;
    void checkFoundTables();

    QString firstFailure;
    QStringList presentTables;
    // The same objects as the user reads them: «представление other.voltage».
    QStringList presentObjects;
    struct FoundTable
    {
        QString schema, table, refusal;
        QStringList columns;
    };
    QList<FoundTable> foundTables;
};
