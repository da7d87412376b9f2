#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTextStream;

// Reading the statements of the built-in schema scripts: their words, the
// values of an INSERT, the data lines of a bulk block. No database access.
namespace SeedSql {

struct Value
{
    QString text;        // without the N prefix and the apostrophes, '' undone
    bool null = false;   // written NULL
    bool quoted = false; // written as a text literal
};

// The statement split at single blanks; an empty word stands between two
// blanks. Empty text when there is no such word.
QString word(const QString &statement, int index);

// The values of the VALUES list of an INSERT statement, commas and
// parentheses inside text literals taken as text. False when the statement
// has no complete VALUES list.
bool values(const QString &statement, QList<Value> &out);

// Every value written as a hexadecimal literal ("0x89504E47") becomes the text
// literal of the same characters, so that a text column stores it as written.
QString quoteHexLiterals(const QString &statement);

// The fields of a data line of a bulk block (text format of COPY): tab
// separated, "\N" is NULL (a null QString), backslash escapes undone.
QStringList copyFields(const QString &line);

// The line that ends the data lines of a bulk block.
bool isEndOfBlock(const QString &line);
// Reads the rest of a bulk block up to and including its end line, so that
// the script goes on after it. A null stream reads nothing.
void skipBlock(QTextStream *in);

// A source table of the bulk merge: the columns written (the new id first)
// and which fields of a data line (counted from 0, the old id) identify a row.
struct MergeSource
{
    const char *table;
    QStringList columns;
    QList<QPair<const char *, int>> match;
};
// The source table of that name, exactly as a bulk block names it
// ("public._voltage"); null for any other name.
const MergeSource *mergeSource(const QString &table);

// The tables of the program in lower case, TUNING included (26).
const QStringList &programTables();
// A table name that may go into statement text: a program table in any
// letter case, optionally after "public.", or one of the source tables of
// the bulk merge ("public._voltage" and the like, exactly as listed).
bool isKnownTable(const QString &name);

} // namespace SeedSql
