#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The previous generation's database read over ODBC and written as an
// exchange file of twelve tables: every row of each, its cells taken as text
// by column position. No widgets; the window collects the fields and shows
// the outcome.
namespace K3Export {

// The connection fields of the export window.
struct Connection
{
    QString server;
    QString database;
    QString login;
    QString password;
    bool windowsAuthentication = true;
};

// One table of the file: its row element, the statement that reads it and
// its children with the column position each is taken from (kFixedZero: the
// child always holds "0", its column is not read).
struct Table
{
    static constexpr int kFixedZero = -1;

    QString element;
    QString query;
    QStringList children;
    QList<int> positions;
};

// The twelve tables in the order the file holds them.
const QList<Table> &tables();

// The ODBC connection string the database layer is given as the database
// name: the server and database spliced in, Windows authentication asked
// for when the box is ticked.
QString connectionString(const Connection &connection);

// A user name or password as a connection string carries it: in braces,
// with "}" doubled, when it holds a character that would end the value or
// start another attribute; unchanged otherwise.
QString quotedValue(const QString &value);

// Why the server or database field cannot go into the connection string
// (they are spliced in as typed, so a ";" would add attributes of its own);
// empty when both can.
QString refusedField(const Connection &connection);

// One export's handle to the source database: Qt's ODBC driver under the
// default connection name, replacing any earlier handle; the connection is
// closed and the handle removed when this goes.
class Source
{
public:
    explicit Source(const Connection &connection);
    ~Source();
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    // Opens the connection; false with the database layer's error text.
    bool open(QString *error);

    // Writes the whole file on an open device: for each table its rows, and
    // its count in counts (0 when its query was refused: that table is
    // passed over and the next one read). False when a write failed.
    bool write(QIODevice *device, QList<int> *counts);

    // The same into the file at path through a temporary file that takes its
    // place only when everything was written; after a failure the path holds
    // what it held before (or nothing).
    bool writeFile(const QString &path, QList<int> *counts, QString *error = nullptr);
};

} // namespace K3Export
