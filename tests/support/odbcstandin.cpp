/*
 * Runs SQL on SQLite databases through Qt's ODBC driver. registerDriver has to succeed before run,
 * whose connection string finds its driver by the section name written to odbcinst.ini; the
 * statements from fixture can be passed to run.
 */
#include "tests/support/odbcstandin.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace OdbcStandIn {

bool registerDriver(QString *error)
{
    // Static because ODBCSYSINI still names this folder after the return. A failed call leaves
    // done false, so the next one tries again.
    static QTemporaryDir folder; // lives as long as the process
    static bool done = false;
    if (done)
        return true;
    QFile ini(folder.filePath(QStringLiteral("odbcinst.ini")));
    if (!folder.isValid() || !ini.open(QIODevice::WriteOnly)
        || ini.write("[ODBC Driver 17 for SQL Server]\nDriver = libsqlite3odbc.so\n") < 0 || !ini.flush()) {
        if (error)
            *error = ini.errorString();
        return false;
    }
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(folder.path()));
    done = true;
    return true;
}

QStringList fixture()
{
    QFile file(QStringLiteral(KALIMAR_TEST_FIXTURES "/k3source.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    // Comment lines go before the split, so one ending in a semicolon cannot cut a statement. Only
    // a "--" in the first column counts.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    QStringList statements;
    for (const QString &s : text.split(QStringLiteral(";\n")))
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    return statements;
}

QString run(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("k3standin");
    QString error;
    {
        // db and query live in this inner scope because removeDatabase needs every copy of the
        // connection gone first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC3"), name);
        db.setDatabaseName(
            QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=localhost;DATABASE=%1;").arg(path));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            for (const QString &s : statements) {
                if (!query.exec(s)) {
                    error = s + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
            query.clear();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace OdbcStandIn
