#include "exchange/k3export.h"

#include "common/wholefile.h"
#include "exchange/exchangefile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>

namespace K3Export {

namespace {

const QString kDriver = QStringLiteral("QODBC3");

Table table(const QString &element, const QString &source, const QStringList &children, QList<int> positions = {})
{
    if (positions.isEmpty())
        for (int i = 0; i < children.size(); ++i)
            positions << i;
    return Table{element, QStringLiteral("SELECT * FROM ") + source, children, positions};
}

// A table whose rows the K3 import reads back through the exchange file's
// description of its element: written with that element, table and children.
Table table(const Exchange::RowKind &kind)
{
    return table(kind.element, kind.table, kind.children);
}

// The previous generation's wire types end before the temperature limit.
Table k3TypeWires()
{
    const Exchange::RowKind &kind = Exchange::typeWires();
    return table(kind.element, kind.table, kind.children.mid(0, kind.indexOf(QStringLiteral("maxtempinlongtime"))));
}

// A cell as the file carries it. Qt gives a NULL number as "0" and warns
// about a column the row does not have, so both are asked first; a float
// that is not finite has no text the merge could take.
QString cellText(const QSqlQuery &query, int position, int columns)
{
    if (position == Table::kFixedZero)
        return QStringLiteral("0");
    if (position >= columns || query.isNull(position))
        return QString();
    const QVariant value = query.value(position);
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        if (!std::isfinite(value.toDouble()))
            return QString();
    }
    return value.toString();
}

// Rows of one table written as elements; 0 when the query was refused.
int writeTable(QSqlDatabase &db, const Table &t, Exchange::Writer &writer)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(t.query))
        return 0;
    int count = 0;
    while (query.next()) {
        const int columns = query.record().count();
        QStringList values;
        for (int position : t.positions)
            values << cellText(query, position, columns);
        writer.write(t.element, t.children, values);
        ++count;
    }
    return count;
}

} // namespace

const QList<Table> &tables()
{
    static const QList<Table> all = {
        table(Exchange::betaTable()),
        table(Exchange::classWires()),
        table(Exchange::line()),
        table(Exchange::lineSegment()),
        table(Exchange::markWires()),
        table(QStringLiteral("SCHEME"), QStringLiteral("SCHEME"),
              {"scheme_id", "name", "description", "img", "t_sc_id", "numPosition"},
              {0, 1, 2, Table::kFixedZero, 4, 5}),
        table(Exchange::station()),
        table(Exchange::substation()),
        table(Exchange::k3Task()),
        table(QStringLiteral("TROSWIRE"), QStringLiteral("TROSWIRE"), {"id", "t_w_id", "I", "X", "R", "R1", "R2"}),
        k3TypeWires(),
        table(Exchange::voltage()),
    };
    return all;
}

QString connectionString(const Connection &connection)
{
    const QString text = connection.windowsAuthentication
                             ? QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=%1;DATABASE=%2;"
                                              "Trusted_Connection=Yes;")
                             : QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=%1;DATABASE=%2;");
    return text.arg(connection.server, connection.database);
}

QString quotedValue(const QString &value)
{
    static const QString special = QStringLiteral(";{}=");
    for (const QChar c : value) {
        if (special.contains(c)) {
            QString inner = value;
            inner.replace(QLatin1Char('}'), QLatin1String("}}"));
            return QLatin1Char('{') + inner + QLatin1Char('}');
        }
    }
    return value;
}

QString refusedField(const Connection &connection)
{
    const auto refused = [](const QString &text) {
        return text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'));
    };
    const QString message = QStringLiteral("Поле \"%1\" содержит недопустимые символы ; { }");
    if (refused(connection.server))
        return message.arg(QStringLiteral("Адрес сервера"));
    if (refused(connection.database))
        return message.arg(QStringLiteral("База данных"));
    return QString();
}

Source::Source(const Connection &connection)
{
    // Registering under the default name replaces the handle of an earlier
    // export; there is none left, each export removes its own.
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver);
    db.setDatabaseName(connectionString(connection));
    if (!connection.windowsAuthentication) {
        // Qt appends them to the string as ";UID=...;PWD=..." without quoting.
        db.setUserName(quotedValue(connection.login));
        db.setPassword(quotedValue(connection.password));
    }
}

Source::~Source()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

bool Source::open(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

bool Source::write(QIODevice *device, QList<int> *counts)
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    Exchange::Writer writer(device);
    QList<int> written;
    for (const Table &t : tables())
        written << writeTable(db, t, writer);
    if (counts)
        *counts = written;
    return writer.finish();
}

bool Source::writeFile(const QString &path, QList<int> *counts, QString *error)
{
    QString unwritten;
    const bool written = WholeFile::save(path, [&](QIODevice *file) { return write(file, counts); }, &unwritten);
    if (!written && error)
        *error = WholeFile::failure(path, unwritten);
    return written;
}

} // namespace K3Export
