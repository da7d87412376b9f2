#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamWriter>

class QIODevice;

// The exchange file: an XML 1.0 document in UTF-8 whose root "NewDataSet"
// holds one row element per table row, named after its table, with one child
// per column holding the cell's text. Every writer and reader of exchange
// files goes through this one description, so the shape is defined once.
namespace Exchange {

// One kind of row element: its name, the table it comes from and, in file
// order, its children with the column each one carries.
struct RowKind
{
    QString element;      // "LINE"
    QString table;        // the table as statements name it
    QStringList children; // child names in file order
    QStringList columns;  // the column each child carries, same order

    // "col1, col2, ..." for a SELECT that reads a row in file order.
    QString selectList() const { return columns.join(QStringLiteral(", ")); }
    int indexOf(const QString &child) const { return children.indexOf(child); }
};

// The row kinds that the line export writes and the merge reads. The first
// child of each is the row's id in the writing database.
const RowKind &station();
const RowKind &substation();
const RowKind &line();
const RowKind &voltage();
const RowKind &lineSegment();
const RowKind &typeWires();
const RowKind &betaTable();
const RowKind &markWires();
const RowKind &classWires();
const RowKind &task();
// The calculation element of the previous generation's files: 23 children,
// without the tower, scheme list, ParamSys and rectifier texts, and its
// comment child named after the column, createComment.
const RowKind &k3Task();
const RowKind &transformator();
const RowKind &opory();

// One row as a file carries it: a text per child of its kind, in the kind's
// order. A NULL cell, a missing child and the children of an empty row
// element are all the empty text. An empty row (no children at all) is
// written as an empty element.
class Row
{
public:
    Row() = default;
    // A row with these values (missing ones empty); values beyond the kind's
    // children are dropped.
    Row(const RowKind &kind, const QStringList &values);
    // The empty row element of this kind.
    static Row empty(const RowKind &kind);

    const RowKind *kind() const { return rowKind; }
    bool isEmpty() const { return emptyElement; }
    const QStringList &values() const { return cells; }
    // The text of a child by name; empty for a name the kind does not have.
    QString value(const QString &child) const;
    void setValue(const QString &child, const QString &text);

private:
    const RowKind *rowKind = nullptr;
    QStringList cells;
    bool emptyElement = false;
};

// Writes an exchange file on an open device: the declaration and the root
// when built, row after row, and the end of the document in finish(). Four
// spaces of indent per level, one line per element, a text-only element on
// one line, a childless row as an empty element, an empty value as an empty
// text between start and end tag.
class Writer
{
public:
    explicit Writer(QIODevice *device);
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void write(const Row &row);
    // A row of a kind that no RowKind describes (the previous generation's
    // tables): children and values in the same order.
    void write(const QString &element, const QStringList &children, const QStringList &values);
    // Closes the root and the document; false when any write failed.
    bool finish();
    bool hasError() const { return xml.hasError(); }

private:
    void writeValue(const QString &text);

    QXmlStreamWriter xml;
};

// The same as Writer::write for one row: open the element, one child per
// column in order, close the element.
void writeRow(QXmlStreamWriter &xml, const Row &row);

// The largest file a reader takes (1 GiB): a bigger one is refused before
// anything of it is read, and no reader goes past the size it checked.
constexpr qint64 kMaxFileSize = qint64(1) << 30;
// Deeper nesting is refused; the format itself needs three levels.
constexpr int kMaxDepth = 32;
// The longest value a reader keeps, in characters (1 MiB): every column of
// the program's tables is far shorter.
constexpr int kMaxValueLength = 1 << 20;
// The most namespace declarations in scope at once: the format uses none,
// and Qt's reader looks every element's prefix (and every prefixed
// attribute's) up among all the declarations in scope, so thirty levels of
// 64 made reading a file of small elements some 75 times slower. A file
// another program wrote may carry a few (a default namespace on the root,
// the prefixes of a schema inside it), which are read past.
constexpr int kMaxNamespaceDeclarations = 64;
// The most elements of networks, substations and lines a file may hold: the
// import windows could not show more (a whole utility has some 12 000).
constexpr int kMaxNetworkRows = 1000000;

// A whole exchange file read into memory: the rows of the kinds above, each
// as its texts, nothing else of the file. The file is read as a stream, in
// pieces, never further than the size it was checked at: a document type
// declaration (and with it any entity declaration), more than kMaxDepth
// levels of nesting, a file above the size limit, one that grows while it
// is read, a value longer than kMaxValueLength (or any other piece of the
// file longer than four times that), more than kMaxNetworkRows networks,
// substations and lines, a value holding U+0000, an element with more than
// kMaxAttributes attributes (see MarkupScan), more than
// kMaxNamespaceDeclarations namespace declarations in scope and a file in
// another encoding than UTF-8 are refused like a file that is not
// well-formed XML, with the reason in Russian. A document takes
// about twice the file's size at most: every text of the file is kept once,
// whatever the levels of rows that hold it.
class Document
{
public:
    // Reads the device's content; false with the reason, and for a file
    // that does not parse its line and column, when it is refused. A
    // refused document is empty.
    bool load(QIODevice *device, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    bool load(const QByteArray &data, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    bool isNull() const { return !loaded; }
    void clear();

    // The rows of a kind: every element of its name below the root, in
    // document order. A field is the text of the element's first child of
    // that name (a missing one reads empty); an element without child
    // elements reads as the empty row.
    QList<Row> rows(const RowKind &kind) const;
    // The same one at a time: how many there are, and the i-th.
    int count(const RowKind &kind) const;
    Row row(const RowKind &kind, int i) const;
    // One field of the i-th row, without the row's other texts.
    QString value(const RowKind &kind, int i, const QString &child) const;
    bool isEmptyRow(const RowKind &kind, int i) const;

    // The size limit of every load; tests lower it instead of writing a
    // file of a gigabyte. The default is kMaxFileSize.
    static void setSizeLimit(qint64 bytes);
    static qint64 sizeLimit();

    // One kept value: its child among the element's, and where its text is.
    struct Cell
    {
        quint32 at = 0;          // position of its first character in the texts
        quint32 length : 24;     // characters (at most kMaxValueLength)
        quint32 child : 8;       // index among the element's children (see shapes)
    };
    // One row element: its cells, which stand together in its table.
    struct Stored
    {
        quint32 first = 0;
        quint32 count = 0;
        bool empty = true;
    };
    // The row elements of one name and their cells, in document order.
    struct Table
    {
        QVector<Stored> rows;
        QVector<Cell> cells;
    };

private:
    class Reader;
    friend class Reader;
    friend class Rows;
    QString text(const Cell &cell) const;
    void append(const QChar *text, int size);
    Row row(const RowKind &kind, int i, const QVector<int> &places) const;
    const Table *table(const RowKind &kind) const;

    QVector<Table> tables; // by element name, in the order of the shapes
    // Every kept text once, one after another in document order, in blocks
    // of fixed capacity that a text may run across: a value holding a row
    // whose values are kept too (a row inside a comment) is the stretch
    // that holds theirs.
    QVector<QString> blocks;
    qint64 blocksUsed = 0; // characters in them
    bool loaded = false;
};

// The rows of one kind of a document, walked one at a time: a row's texts
// are made when it is asked for, so a walk over millions of rows holds one
// at a time. The document must stay as it is while a walk reads it.
class Rows
{
public:
    Rows(const Document &document, const RowKind &kind);

    int count() const { return table ? table->rows.size() : 0; }
    bool isEmpty(int i) const { return table->rows.at(i).empty; }
    // The i-th row, as Document::row gives it.
    Row at(int i) const;
    // A field by its place, field(child) (faster than by its name for a
    // walk): the text of the i-th row's child, empty when it has none.
    int field(const QString &child) const;
    QString value(int i, int field) const;
    QString value(int i, const QString &child) const { return value(i, field(child)); }

private:
    const Document *doc;
    const RowKind *kind;
    const Document::Table *table = nullptr;
    QVector<int> places; // the kind's place of each child of the shape
};

} // namespace Exchange

Q_DECLARE_TYPEINFO(Exchange::Document::Cell, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(Exchange::Document::Stored, Q_PRIMITIVE_TYPE);
