#include "exchange/exchangefile.h"

#include "common/systemerror.h"
#include "exchange/markupscan.h"
#include "common/textutil.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace Exchange {

namespace {

// Catalogue children are the column names in lower case.
RowKind lowerCaseKind(const char *element, const char *table, const QStringList &columns)
{
    RowKind k{QString::fromLatin1(element), QString::fromLatin1(table), {}, columns};
    for (const QString &c : columns)
        k.children << c.toLower();
    return k;
}

QStringList list(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}

const char kRoot[] = "NewDataSet";

} // namespace

const RowKind &station()
{
    static const RowKind k = lowerCaseKind("STATION", "STATION", list({"id", "name"}));
    return k;
}

const RowKind &substation()
{
    static const RowKind k = lowerCaseKind("SUBSTATION", "SUBSTATION", list({"sbs_id", "name", "bs_id"}));
    return k;
}

const RowKind &line()
{
    static const RowKind k = lowerCaseKind("LINE", "LINE", list({"l_id", "name", "sbs_id", "sbs_id_2", "vlt_id"}));
    return k;
}

const RowKind &voltage()
{
    static const RowKind k = lowerCaseKind("VOLTAGE", "VOLTAGE", list({"vlt_id", "name", "description"}));
    return k;
}

const RowKind &lineSegment()
{
    static const RowKind k =
        lowerCaseKind("LINESEGMENT", "LINESEGMENT", list({"l_s_id", "name", "l_id", "length", "p_count", "t_w_id"}));
    return k;
}

const RowKind &typeWires()
{
    static const RowKind k = lowerCaseKind("TYPEWIRES", "TYPEWIRES",
                                           list({"t_w_id", "name", "mk_w_id", "SAl", "Sst", "mAl", "mst", "dpr", "r20",
                                                 "b", "dst", "maxTempInLongTime"}));
    return k;
}

const RowKind &betaTable()
{
    static const RowKind k = lowerCaseKind("BETA_TABLE", "beta_table", list({"id", "name", "val"}));
    return k;
}

const RowKind &markWires()
{
    static const RowKind k =
        lowerCaseKind("MARKWIRES", "MARKWIRES", list({"mk_w_id", "name", "description", "c_w_id"}));
    return k;
}

const RowKind &classWires()
{
    static const RowKind k = lowerCaseKind("CLASSWIRES", "classwires", list({"id", "name"}));
    return k;
}

const RowKind &task()
{
    static const RowKind k = [] {
        // Spelled as the columns are, but for the comment and the rectifier flag.
        RowKind t{QStringLiteral("TASK"), QStringLiteral("TASK"),
                  list({"task_id", "l_id", "l_segment", "scheme_id", "list_schemes_id", "opory", "vlt_id", "i_pt",
                        "Xsys1", "Xsys2", "Rsys1", "Rsys2", "Rzaz1", "Rzaz2", "Rzem", "Upg1", "Upg2", "Xyd",
                        "culc_rezalt", "data_calc", "user_who_calc", "Xpeak1", "Xpeak2", "currentFusion",
                        "comment", "ParamSys1", "ParamSys2", "interface"}),
                  {}};
        t.columns = t.children;
        t.columns[t.indexOf(QStringLiteral("comment"))] = QStringLiteral("createComment");
        t.columns[t.indexOf(QStringLiteral("interface"))] = QStringLiteral("Interface");
        return t;
    }();
    return k;
}

const RowKind &k3Task()
{
    static const RowKind k = [] {
        RowKind t{QStringLiteral("TASK"), QStringLiteral("TASK"),
                  list({"task_id", "l_id", "l_segment", "scheme_id", "vlt_id", "i_pt", "Xsys1", "Xsys2", "Rsys1",
                        "Rsys2", "Rzaz1", "Rzaz2", "Rzem", "Upg1", "Upg2", "Xyd", "culc_rezalt", "data_calc",
                        "user_who_calc", "Xpeak1", "Xpeak2", "currentFusion", "createComment"}),
                  {}};
        t.columns = t.children;
        return t;
    }();
    return k;
}

const RowKind &transformator()
{
    static const RowKind k = lowerCaseKind(
        "TRANSFORMATOR", "transformator",
        list({"id", "delrecord_id", "name", "snom", "uvn", "usvn", "usn", "ussn", "unn", "usnn", "krpn_minus",
              "krpn_plus", "drpn", "ukz_vn", "ukz_sn", "ukz_nn", "pkz", "pxx", "ixx"}));
    return k;
}

const RowKind &opory()
{
    static const RowKind k = lowerCaseKind(
        "OPORY", "opory",
        list({"id", "delrecord_id", "name", "us_id", "cep", "ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac"}));
    return k;
}

Row::Row(const RowKind &kind, const QStringList &values) : rowKind(&kind), cells(values.mid(0, kind.children.size()))
{
    while (cells.size() < kind.children.size())
        cells << QString();
}

Row Row::empty(const RowKind &kind)
{
    Row r(kind, {});
    r.emptyElement = true;
    return r;
}

QString Row::value(const QString &child) const
{
    const int i = rowKind ? rowKind->indexOf(child) : -1;
    return i < 0 ? QString() : cells.at(i);
}

void Row::setValue(const QString &child, const QString &text)
{
    const int i = rowKind ? rowKind->indexOf(child) : -1;
    if (i < 0)
        return;
    cells[i] = text;
    emptyElement = false;
}

Writer::Writer(QIODevice *device) : xml(device)
{
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(kRoot));
}

void Writer::write(const Row &row)
{
    writeRow(xml, row);
}

void Writer::write(const QString &element, const QStringList &children, const QStringList &values)
{
    writeRow(xml, Row(RowKind{element, QString(), children, children}, values));
}

bool Writer::finish()
{
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

void writeRow(QXmlStreamWriter &xml, const Row &row)
{
    const RowKind *kind = row.kind();
    if (!kind)
        return;
    if (row.isEmpty()) {
        xml.writeEmptyElement(kind->element);
        return;
    }
    xml.writeStartElement(kind->element);
    for (int i = 0; i < kind->children.size(); ++i) {
        xml.writeStartElement(kind->children.at(i));
        // A carriage return written as it is would come back from any parser
        // as a line feed: it goes as a character reference.
        const QStringList parts = Text::xmlSafe(row.values().at(i)).split(QLatin1Char('\r'));
        for (int p = 0; p < parts.size(); ++p) {
            if (p > 0)
                xml.writeEntityReference(QStringLiteral("#13"));
            xml.writeCharacters(parts.at(p));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

namespace {

qint64 limit = kMaxFileSize;

// The row elements a reader keeps, each with the children of every kind of
// that name (a calculation of either generation), in a fixed order: a
// document's tables stand in the order of their shapes.
struct Shape
{
    QString element;
    QStringList children;
    bool network = false; // a network, substation or line: counted
};

const QVector<Shape> &shapes()
{
    static const QVector<Shape> all = [] {
        QVector<Shape> out;
        for (const RowKind *k : {&station(), &substation(), &line(), &voltage(), &lineSegment(), &typeWires(),
                                 &betaTable(), &markWires(), &classWires(), &task(), &k3Task(), &transformator(),
                                 &opory()}) {
            int at = 0;
            while (at < out.size() && out.at(at).element != k->element)
                ++at;
            if (at == out.size())
                out.append(Shape{k->element, {}, false});
            Shape &shape = out[at];
            shape.network = k == &station() || k == &substation() || k == &line();
            for (const QString &c : k->children)
                if (!shape.children.contains(c))
                    shape.children << c;
        }
        return out;
    }();
    return all;
}

// The place among the shapes of the one of an element's name, -1 for none.
int shapeOf(const QStringRef &element)
{
    const QVector<Shape> &all = shapes();
    for (int i = 0; i < all.size(); ++i)
        if (element == all.at(i).element)
            return i;
    return -1;
}

int shapeOf(const QString &element)
{
    return shapeOf(QStringRef(&element));
}

// The children a document keeps of a kind's elements (none of a kind it
// does not keep).
const QStringList &childrenOf(const RowKind &kind)
{
    static const QStringList none;
    const int shape = shapeOf(kind.element);
    return shape < 0 ? none : shapes().at(shape).children;
}

// The kept texts stand in blocks of this many characters.
constexpr int kBlock = 1 << 20;
// A text's place is 32 bits: the file holds no more characters than bytes.
static_assert(kMaxFileSize <= qint64(1) << 32, "text positions are 32 bits");
static_assert(kMaxValueLength < 1 << 24, "text lengths are 24 bits");
// The reader is handed the file in pieces of this size; a piece of the file
// longer than this without a token ends (a text, a comment, a name) is
// refused before the reader holds more of it.
constexpr int kPiece = 64 * 1024;
constexpr qint64 kMaxTokenBytes = 4 * qint64(kMaxValueLength);

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

QString tooBig(qint64 bytes)
{
    return QStringLiteral("размер файла больше %1 МБ").arg(megabytes(bytes));
}

// The reader's own words in Russian, whatever language Qt speaks: its
// messages by their English text, else by the kind of error.
QString russian(const QXmlStreamReader &xml)
{
    const QString text = xml.errorString();
    // Qt's translation, when one is installed, is Russian already.
    if (SystemError::isRussian(text))
        return text;
    struct Phrase
    {
        const char *english; // a regular expression over Qt's text
        const char *russian; // %1, %2: what the expression captured
    };
    static const Phrase table[] = {
        {"Extra content at end of document\\.", "лишнее содержимое после конца документа"},
        {"Invalid entity value\\.", "неверное значение сущности"},
        {"Invalid XML character\\.", "недопустимый символ XML"},
        {"Sequence '\\]\\]>' not allowed in content\\.", "последовательность «]]>» недопустима в тексте"},
        {"Encountered incorrectly encoded content\\.", "текст в неверной кодировке"},
        {"Namespace prefix '(.*)' not declared", "не объявлен префикс пространства имен «%1»"},
        {"Illegal namespace declaration\\.", "неверное объявление пространства имен"},
        {"Attribute '(.*)' redefined\\.", "атрибут «%1» задан дважды"},
        {"Unexpected character '(.*)' in public id literal\\.", "недопустимый символ «%1» в публичном идентификаторе"},
        {"Invalid XML version string\\.", "неверная строка версии XML"},
        {"Unsupported XML version\\.", "неподдерживаемая версия XML"},
        {"The standalone pseudo attribute must appear after the encoding\\.",
         "псевдоатрибут standalone должен стоять после encoding"},
        {"(.*) is an invalid encoding name\\.", "«%1» не является именем кодировки"},
        {"Encoding (.*) is unsupported", "кодировка «%1» не поддерживается"},
        {"Standalone accepts only yes or no\\.", "standalone допускает только yes или no"},
        {"Invalid attribute in XML declaration\\.", "неверный атрибут в объявлении XML"},
        {"Premature end of document\\.", "файл обрывается раньше конца документа"},
        {"Invalid document\\.", "неверный документ"},
        {"Expected (.*), but got '(.*)'\\.", "ожидалось %1, а встретилось «%2»"},
        {"Unexpected '(.+)'\\.", "неожиданное «%1»"},
        {"Unexpected ''\\.", "неожиданный конец текста или недопустимый символ"},
        {"Expected character data\\.", "ожидался текст"},
        {"Recursive entity detected\\.", "рекурсивная сущность"},
        {"Start tag expected\\.", "ожидался открывающий тег"},
        {"NDATA in parameter entity declaration\\.", "NDATA в объявлении параметрической сущности"},
        {"XML declaration not at start of document\\.", "объявление XML не в начале документа"},
        {"(.*) is an invalid processing instruction name\\.", "«%1» не является именем инструкции обработки"},
        {"Invalid processing instruction name\\.", "неверное имя инструкции обработки"},
        {"(.*) is an invalid PUBLIC identifier\\.", "«%1» не является идентификатором PUBLIC"},
        {"Entity '(.*)' not declared\\.", "сущность «%1» не объявлена"},
        {"Reference to unparsed entity '(.*)'\\.", "ссылка на неразбираемую сущность «%1»"},
        {"Reference to external entity '(.*)' in attribute value\\.",
         "ссылка на внешнюю сущность «%1» в значении атрибута"},
        {"Invalid character reference\\.", "неверная ссылка на символ"},
        {"Opening and ending tag mismatch\\.", "открывающий и закрывающий теги не совпадают"},
        // Said of every name (an entity's, one in a declaration); those of
        // elements, attributes and instructions the scan refuses first.
        {"Length of XML attribute name exceeds implementation limits.*", "имя длиннее 4096 символов"},
        {"Invalid XML name\\.", "неверное имя XML"},
    };
    for (const Phrase &p : table) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(p.english))).match(text);
        if (!m.hasMatch())
            continue;
        QString out = QString::fromUtf8(p.russian);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            out = out.arg(QString(m.captured(i)).replace(QStringLiteral("' or '"), QStringLiteral("' или '")));
        return out;
    }
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("файл обрывается раньше конца документа");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("неожиданный элемент");
    default:
        return QStringLiteral("нарушена разметка XML");
    }
}

} // namespace

// One reading of a device into a document: the file handed to the XML
// reader piece by piece, the rows kept as they close.
class Document::Reader
{
public:
    Reader(Document &doc, QIODevice *device) : doc(doc), device(device) {}

    // False with the reason and, where it has one, the place in the file.
    bool run(QString *message, int *line, int *column);

private:
    // One open element while the stream is read.
    struct Open
    {
        int table = -1;      // a row element: its table
        int slot = -1;       // and its place among the table's rows
        QVector<Cell> cells; // its values so far
        quint64 taken = 0;   // its children read so far, a bit each
        bool hasChild = false;
        int owner = -1; // a row's child: the row's level
        int child = -1; // and the child's place in the row
        quint32 from = 0; // and where its text begins among the kept texts
        int namespaces = 0; // the namespace declarations it makes
    };

    // Hands the reader the next piece (only reads it when !parse): false
    // when the file is refused.
    bool feed(bool parse = true);
    // Goes through a piece before the XML reader does: false when the file
    // is refused on it.
    bool scanned(const char *data, int size);
    void start();
    void end();
    void characters();

    Document &doc;
    QIODevice *device;
    QXmlStreamReader xml;
    MarkupScan scan;
    // The open elements, the innermost last: slots kept from element to
    // element, so their buffers are not made anew for each.
    Open open[kMaxDepth + 1];
    int depth = 0;
    int namespaces = 0; // declarations in scope: of all open elements
    // Open children whose text is kept, and where the outermost one's
    // begins: they all hold the text that arrives, which is kept once.
    int keeping = 0;
    quint32 keptFrom = 0;
    qint64 checked = 0;    // bytes the file may hold
    qint64 fed = 0;        // bytes handed to the XML reader
    bool finished = false; // nothing more to hand
    int networkRows = 0;
    QString why;
    bool placed = true; // the refusal has a place in the file
    qint64 refusedLine = 0; // the place the scan found, else the reader's
    qint64 refusedColumn = 0;
};

bool Document::Reader::run(QString *message, int *line, int *column)
{
    const qint64 most = sizeLimit();
    checked = device->isSequential() ? most : device->size();
    if (checked > most) {
        why = tooBig(most);
        placed = false;
    }
    qint64 fedAtToken = 0;
    while (why.isEmpty()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !finished) {
            // The reader waits for the end of a token: it holds all of it.
            if (fed - fedAtToken > kMaxTokenBytes) {
                why = QStringLiteral("значение или разметка длиннее %1 МБ").arg(megabytes(kMaxTokenBytes));
                break;
            }
            if (!feed())
                break;
            continue;
        }
        if (xml.hasError())
            break;
        fedAtToken = fed;
        switch (token) {
        case QXmlStreamReader::StartDocument: {
            // Read as UTF-8 whatever it says, the file would hold other
            // characters than the scan saw.
            const QStringRef encoding = xml.documentEncoding();
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                why = QStringLiteral("кодировка «%1» не поддерживается").arg(encoding);
            break;
        }
        case QXmlStreamReader::DTD:
            // Entities are declared only here: refusing the declaration
            // keeps every expansion out.
            why = xml.entityDeclarations().isEmpty() ? QStringLiteral("объявление типа документа (DTD)")
                                                     : QStringLiteral("объявление сущности");
            break;
        case QXmlStreamReader::EntityReference:
            why = QStringLiteral("ссылка на необъявленную сущность");
            break;
        case QXmlStreamReader::StartElement:
            start();
            break;
        case QXmlStreamReader::EndElement:
            end();
            break;
        case QXmlStreamReader::Characters:
            characters();
            break;
        default:
            break;
        }
        if (token == QXmlStreamReader::EndDocument)
            break;
    }
    // What follows the document's end is not parsed, but no more of it than
    // the size checked is read either.
    while (why.isEmpty() && !xml.hasError() && !finished && feed(false)) {
    }
    if (why.isEmpty() && xml.hasError())
        why = russian(xml);
    if (why.isEmpty())
        return true;
    if (message)
        *message = why;
    if (placed && refusedLine > 0) {
        if (line)
            *line = int(refusedLine);
        if (column)
            *column = int(refusedColumn);
    } else if (placed && xml.lineNumber() > 0) {
        if (line)
            *line = int(xml.lineNumber());
        if (column)
            *column = int(xml.columnNumber());
    }
    return false;
}

bool Document::Reader::feed(bool parse)
{
    QByteArray piece(int(qMin<qint64>(kPiece, checked - fed)), Qt::Uninitialized);
    const qint64 got = piece.isEmpty() ? 0 : device->read(piece.data(), piece.size());
    if (got < 0) {
        why = QStringLiteral("файл не читается: %1").arg(SystemError::russian(device->errorString()));
        placed = false;
        return false;
    }
    if (got == 0 || fed + got == checked) {
        // Nothing past the size checked is read: one byte more tells a file
        // larger than that (a stream) or one grown meanwhile.
        char more;
        if (fed + got == checked && device->read(&more, 1) == 1) {
            why = device->isSequential() ? tooBig(checked) : QStringLiteral("файл изменился во время чтения");
            placed = false;
            return false;
        }
        finished = true;
    }
    fed += got;
    if (got > 0 && parse) {
        if (!scanned(piece.constData(), int(got)))
            return false;
        piece.resize(int(got));
        xml.addData(piece);
    }
    return true;
}

bool Document::Reader::scanned(const char *data, int size)
{
    // The reader is refused the rest of a declaration that is refused
    // anyway once it has read it.
    if (scan.inDeclaration() && fed - size - scan.declarationStart() > kMaxDeclarationBytes) {
        why = QStringLiteral("объявление типа документа (DTD)");
        return false;
    }
    int at = 0;
    switch (scan.scan(data, size, &at)) {
    case MarkupScan::Verdict::Fine:
        return true;
    case MarkupScan::Verdict::TooManyAttributes:
        why = QStringLiteral("у элемента больше %1 атрибутов").arg(kMaxAttributes);
        break;
    case MarkupScan::Verdict::Nul:
        why = QStringLiteral("недопустимый символ U+0000");
        break;
    case MarkupScan::Verdict::NotUtf8:
        why = QStringLiteral("файл не в кодировке UTF-8");
        break;
    case MarkupScan::Verdict::LongElementName:
        why = QStringLiteral("имя элемента длиннее %1 символов").arg(kMaxNameUnits);
        break;
    case MarkupScan::Verdict::LongAttributeName:
        why = QStringLiteral("имя атрибута длиннее %1 символов").arg(kMaxNameUnits);
        break;
    case MarkupScan::Verdict::LongInstructionName:
        why = QStringLiteral("имя инструкции обработки длиннее %1 символов").arg(kMaxNameUnits);
        break;
    }
    // The reader has read every earlier piece: its place is where this one
    // begins, and the place refused is counted on from there.
    const bool first = fed == size;
    refusedLine = first ? 1 : xml.lineNumber();
    refusedColumn = first ? 0 : xml.columnNumber();
    int lineStart = 0;
    for (int i = 0; i < at; ++i) {
        if (data[i] == '\n') {
            ++refusedLine;
            lineStart = i + 1;
        }
    }
    // On the line the reader stands on, a character begun in the last
    // piece and ended in this one is not yet among its columns; a name
    // begun in an earlier piece stands on it too, before the piece.
    refusedColumn = lineStart > 0 ? utf16Units(data, lineStart, at)
                                  : refusedColumn + scan.unfinishedUnits() + utf16Units(data, 0, at)
                                        - scan.nameUnitsBefore();
    return false;
}

void Document::Reader::start()
{
    if (depth >= kMaxDepth) {
        why = QStringLiteral("вложенность элементов больше %1").arg(kMaxDepth);
        return;
    }
    // Every element is looked up among the declarations in scope: bounded,
    // reading stays linear in the file's size.
    const int declared = xml.namespaceDeclarations().size();
    if (namespaces + declared > kMaxNamespaceDeclarations) {
        why = QStringLiteral("действующих объявлений пространств имен больше %1").arg(kMaxNamespaceDeclarations);
        return;
    }
    namespaces += declared;
    Open &element = open[depth];
    element.namespaces = declared;
    element.table = element.slot = element.owner = element.child = -1;
    element.cells.clear();
    element.taken = 0;
    element.hasChild = false;
    // Compared in place: a file has millions of elements, and a copy of
    // each name would cost more than the reading.
    const QStringRef name = xml.name();
    if (depth > 0 && open[depth - 1].table >= 0) {
        Open &row = open[depth - 1];
        row.hasChild = true;
        const QStringList &children = shapes().at(row.table).children;
        int cell = -1;
        for (int c = 0; c < children.size() && cell < 0; ++c)
            if (name == children.at(c))
                cell = c;
        // The first child of a name counts; later ones are ignored.
        if (cell >= 0 && !(row.taken & (quint64(1) << cell))) {
            row.taken |= quint64(1) << cell;
            element.owner = depth - 1;
            element.child = cell;
            element.from = quint32(doc.blocksUsed);
            if (keeping++ == 0)
                keptFrom = element.from;
        }
    }
    if (depth > 0 && element.owner < 0) {
        const int table = shapeOf(name);
        if (table >= 0) {
            if (shapes().at(table).network && ++networkRows > kMaxNetworkRows) {
                why = QStringLiteral("в файле больше %1 сетей, подстанций и линий").arg(kMaxNetworkRows);
                return;
            }
            element.table = table;
            QVector<Stored> &rows = doc.tables[table].rows;
            element.slot = rows.size();
            rows.append(Stored());
        }
    }
    ++depth;
}

void Document::Reader::end()
{
    if (depth == 0)
        return;
    Open &closed = open[--depth];
    namespaces -= closed.namespaces;
    if (closed.owner >= 0) {
        // A finished value: the texts kept since it opened.
        Cell cell;
        cell.at = closed.from;
        cell.length = quint32(doc.blocksUsed - closed.from);
        cell.child = quint32(closed.child);
        open[closed.owner].cells.append(cell);
        --keeping;
    }
    if (closed.table >= 0) {
        Table &table = doc.tables[closed.table];
        Stored &row = table.rows[closed.slot];
        row.first = quint32(table.cells.size());
        row.count = quint32(closed.cells.size());
        row.empty = !closed.hasChild;
        table.cells += closed.cells;
    }
}

void Document::Reader::characters()
{
    // The text of every child being read, nested elements included; blanks
    // and line breaks are values too. Text between rows goes nowhere.
    if (keeping == 0)
        return;
    const QStringRef text = xml.text();
    // libpq takes C strings: a NUL would cut the value short.
    if (text.contains(QChar(0))) {
        why = QStringLiteral("недопустимый символ U+0000");
        return;
    }
    // The outermost open value holds all the others.
    if (doc.blocksUsed - keptFrom + text.size() > kMaxValueLength) {
        why = QStringLiteral("значение длиннее %1 символов").arg(kMaxValueLength);
        return;
    }
    doc.append(text.constData(), text.size());
}

void Document::setSizeLimit(qint64 bytes)
{
    limit = bytes;
}

qint64 Document::sizeLimit()
{
    return limit;
}

void Document::clear()
{
    tables.clear();
    blocks.clear();
    blocksUsed = 0;
    loaded = false;
}

bool Document::load(QIODevice *device, QString *message, int *line, int *column)
{
    clear();
    if (line)
        *line = 0;
    if (column)
        *column = 0;
    tables.resize(shapes().size());
    Reader reader(*this, device);
    if (reader.run(message, line, column)) {
        tables.squeeze();
        if (!blocks.isEmpty())
            blocks.last().squeeze();
        for (Table &t : tables) {
            t.rows.squeeze();
            t.cells.squeeze();
        }
        loaded = true;
        return true;
    }
    clear();
    return false;
}

bool Document::load(const QByteArray &data, QString *message, int *line, int *column)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return load(&buffer, message, line, column);
}

void Document::append(const QChar *text, int size)
{
    while (size > 0) {
        if (blocks.isEmpty() || blocks.last().size() == kBlock) {
            blocks.append(QString());
            blocks.last().reserve(kBlock);
        }
        QString &block = blocks.last();
        const int n = qMin(size, kBlock - block.size());
        block.append(text, n);
        blocksUsed += n;
        text += n;
        size -= n;
    }
}

QString Document::text(const Cell &cell) const
{
    if (cell.length == 0)
        return QStringLiteral("");
    const int first = int(cell.at / kBlock), offset = int(cell.at % kBlock);
    const int length = int(cell.length);
    if (offset + length <= kBlock)
        return QString(blocks.at(first).constData() + offset, length);
    QString out;
    out.reserve(length);
    out.append(blocks.at(first).constData() + offset, kBlock - offset);
    for (int b = first + 1; out.size() < length; ++b)
        out.append(blocks.at(b).constData(), qMin(kBlock, length - out.size()));
    return out;
}

const Document::Table *Document::table(const RowKind &kind) const
{
    const int shape = shapeOf(kind.element);
    if (shape < 0 || shape >= tables.size())
        return nullptr;
    return &tables.at(shape);
}

int Document::count(const RowKind &kind) const
{
    const Table *t = table(kind);
    return t ? t->rows.size() : 0;
}

bool Document::isEmptyRow(const RowKind &kind, int i) const
{
    const Table *t = table(kind);
    return !t || t->rows.at(i).empty;
}

QString Document::value(const RowKind &kind, int i, const QString &child) const
{
    const Table *t = table(kind);
    if (!t)
        return QString();
    const int at = childrenOf(kind).indexOf(child);
    const Stored &row = t->rows.at(i);
    for (quint32 c = row.first; c < row.first + row.count; ++c)
        if (int(t->cells.at(int(c)).child) == at)
            return text(t->cells.at(int(c)));
    return QString();
}

namespace {

// The kind's place of each child of the element's shape (-1: none).
QVector<int> placesOf(const RowKind &kind)
{
    const QStringList &children = childrenOf(kind);
    QVector<int> places;
    places.reserve(children.size());
    for (const QString &c : children)
        places << kind.indexOf(c);
    return places;
}

} // namespace

Row Document::row(const RowKind &kind, int i, const QVector<int> &places) const
{
    const Table *t = table(kind);
    if (!t)
        return Row();
    const Stored &stored = t->rows.at(i);
    if (stored.empty)
        return Row::empty(kind);
    QStringList values;
    values.reserve(kind.children.size());
    for (int k = 0; k < kind.children.size(); ++k)
        values << QString();
    for (quint32 c = stored.first; c < stored.first + stored.count; ++c) {
        const Cell &cell = t->cells.at(int(c));
        const int k = places.value(cell.child, -1);
        if (k >= 0)
            values[k] = text(cell);
    }
    return Row(kind, values);
}

Row Document::row(const RowKind &kind, int i) const
{
    return row(kind, i, placesOf(kind));
}

QList<Row> Document::rows(const RowKind &kind) const
{
    QList<Row> out;
    const int n = count(kind);
    const QVector<int> places = placesOf(kind);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << row(kind, i, places);
    return out;
}

Rows::Rows(const Document &document, const RowKind &kind)
    : doc(&document), kind(&kind), table(document.table(kind)), places(placesOf(kind))
{
}

Row Rows::at(int i) const
{
    return doc->row(*kind, i, places);
}

int Rows::field(const QString &child) const
{
    return childrenOf(*kind).indexOf(child);
}

QString Rows::value(int i, int field) const
{
    if (!table || field < 0)
        return QString();
    const Document::Stored &row = table->rows.at(i);
    for (quint32 c = row.first; c < row.first + row.count; ++c)
        if (int(table->cells.at(int(c)).child) == field)
            return doc->text(table->cells.at(int(c)));
    return QString();
}

} // namespace Exchange
