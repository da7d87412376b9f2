#pragma once

#include "common/editedrow.h"
#include "common/typednumber.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct pg_result;

// The database half of the catalogue windows (the list-and-edit pattern):
// one description per catalogue table, the statements derived from it and
// the writes every catalogue makes. No widgets: the windows show what these
// return (cataloguewindow.h).
namespace Catalogue {

// A delete guard: the row may not go while `query` (its key bound as $1)
// returns a row; the user is told `message`, or what `told` makes of the
// rows when it is set (the rows that use the row, named).
struct DeleteGuard
{
    QString query;
    QString message;
    std::function<QString(const pg_result *res, int rows)> told{};
};

// A field the user types a number into: read by its rule (TypedNumber)
// before anything is written, and stored as the number read.
struct NumberField
{
    QString field;
    // The field's name as its window shows it, what its quantity can be.
    TypedNumber::Rule rule;
    // A text column that keeps the number as typed (blanks around it
    // dropped): the stored coefficients of beta_table hold a decimal comma,
    // and files of other databases are matched by that text.
    bool keptAsTyped = false;
};

// What the statements of one catalogue are made of. Names reach statement
// text only from these compiled-in descriptions; values are always bound.
struct Table
{
    QString table;
    QString key;
    // The columns an add/edit window writes, in the order of its texts
    // ($1 … $n of the INSERT and the UPDATE; the UPDATE's key is $n+1).
    QStringList fields;
    // Fields of a floating-point column: the server would take "NaN" or
    // "Infinity" typed there, which no stored number may be.
    QStringList finiteFields;
    // Tested in this order before each delete; the first that holds stops
    // the walk.
    QList<DeleteGuard> guards;
    // Statements deleting the rows that belong to a row ($1 = its key), run
    // with its delete: a cable's impedance table goes with the cable.
    QStringList ownedRows{};
    // Lists show this table's keys raised by this much, because its rows
    // share one id space with rows of another table that the windows never
    // change (user wire types from 1000, the shipped ones below).
    int listOffset = 0;
    // The fields typed as numbers, each with its rule.
    QList<NumberField> numbers{};
};

// The rule of the typed number `field` of t; null for a field that is none.
const NumberField *numberField(const Table &t, const QString &field);

QString insertSql(const Table &t);
QString deleteSql(const Table &t);
// Reads `columns` of the row with key $1.
QString selectSql(const Table &t, const QStringList &columns);

// The add/edit window's mode: only these exact texts add or change a row.
const QString kAdd = QStringLiteral("add");
const QString kEdit = QStringLiteral("edit");

// Untouched: an edit in which the user changed no field; nothing was sent.
enum class Write { Added, Changed, Nothing, Refused, Gone, Untouched };

// Mode "add" inserts `values`, mode "edit" updates the row `key` with them,
// any other mode writes nothing. Refused: err holds why (the server's
// message, or TypedNumber's words, naming the field, for the first typed
// number its rule does not take, before any statement). Gone: the row `key`
// was not there to change (another user deleted it meanwhile). A typed number goes as the
// number read (Text::exact, a count as an integer), never as the typed text
// for the server to read. An add gives the new row's key in *addedKey, as
// the database returned it.
// An edit given `edited` (the texts of the fields, in the fields' order, as
// the window showed them at opening) sets only the columns whose text
// differs from the shown one (OpenedRow::changedOnly), so a column the user
// left alone keeps what the database holds (a colleague's later change, a
// NULL, every digit); with none it sends nothing and gives Untouched.
Write write(const Table &t, const QString &mode, const QString &key, const QStringList &values, QString &err,
            QString *addedKey = nullptr, const EditedRow &edited = EditedRow());

// `columns` of the row `key` as stored (OpenedRow::fetch, a NULL as an
// empty text): false when there is none (deleted meanwhile, or the query
// failed), and `out` is then left as it was. An edit window reads its row
// with openRow (cataloguewindow.h).
bool readRow(const Table &t, const QString &key, const QStringList &columns, QStringList &out);

struct DeleteWalk
{
    QStringList deleted;   // keys whose rows went, in walk order
    QStringList refused;   // the server's messages of rows that stayed
    QStringList gone;      // keys whose rows were gone already (deleted meanwhile)
    QString stoppedBy;     // message of the guard that ended the walk, or empty
    bool inDoubt = false;  // its COMMIT sent and never answered: done or not, unknown
    bool bound = false;    // a statement refused for a lock another session holds or the server's time
};

// Deletes the rows of `keys` in order, one statement each (with the rows it
// owns), in one transaction: a refused row stays and the walk goes on, a
// guard that holds ends it (rows deleted before stay deleted). A row no
// longer there counts as gone, not as deleted by this walk.
DeleteWalk deleteRows(const Table &t, const QStringList &keys);

// The catalogues of this pattern.
const Table &windSpeed();
const Table &voltage();
const Table &beta();
const Table &classWire();
const Table &markWires();
const Table &typeWiresUser();
const Table &typeOpory();
const Table &typeTransformator();
const Table &normDoc();
QList<const Table *> all();

} // namespace Catalogue
