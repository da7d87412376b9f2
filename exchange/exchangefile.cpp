#include "exchange/exchangefile.h"

#include "common/textutil.h"

#include <QIODevice>
#include <QSet>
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
// that name (a calculation of either generation), in a fixed order.
struct Shape
{
    QStringList children;
};

const QHash<QString, Shape> &shapes()
{
    static const QHash<QString, Shape> all = [] {
        QHash<QString, Shape> out;
        for (const RowKind *k : {&station(), &substation(), &line(), &voltage(), &lineSegment(), &typeWires(),
                                 &betaTable(), &markWires(), &classWires(), &task(), &k3Task(), &transformator(),
                                 &opory()}) {
            Shape &shape = out[k->element];
            for (const QString &c : k->children)
                if (!shape.children.contains(c))
                    shape.children << c;
        }
        return out;
    }();
    return all;
}

QString tooBig(qint64 bytes)
{
    return QStringLiteral("размер файла больше %1 МБ").arg(bytes / (1024 * 1024));
}

// One open element while the stream is read.
struct Open
{
    const Shape *shape = nullptr; // a row element: its shape
    QVector<Document::Stored> *rows = nullptr;
    int slot = -1;                // and its place among its element's rows
    int owner = -1;               // a row's child: the row's level
    int cell = -1;                // and the child's place in the row
};

} // namespace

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
    stored.clear();
    loaded = false;
}

bool Document::load(QIODevice *device, QString *message, int *line, int *column)
{
    QXmlStreamReader xml(device);
    return read(xml, device->isSequential() ? -1 : device->size(), message, line, column);
}

bool Document::load(const QByteArray &data, QString *message, int *line, int *column)
{
    QXmlStreamReader xml(data);
    return read(xml, data.size(), message, line, column);
}

bool Document::read(QXmlStreamReader &xml, qint64 size, QString *message, int *line, int *column)
{
    clear();
    if (line)
        *line = 0;
    if (column)
        *column = 0;
    QString why;
    const qint64 most = sizeLimit();
    if (size > most)
        why = tooBig(most);
    QVector<Open> open;
    QSet<QString> texts;
    while (why.isEmpty() && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are declared only here: refusing the declaration
            // keeps every expansion out.
            why = xml.entityDeclarations().isEmpty() ? QStringLiteral("объявление типа документа (DTD)")
                                                     : QStringLiteral("объявление сущности");
            break;
        case QXmlStreamReader::EntityReference:
            why = QStringLiteral("ссылка на необъявленную сущность");
            break;
        case QXmlStreamReader::StartElement: {
            if (open.size() >= kMaxDepth) {
                why = QStringLiteral("вложенность элементов больше %1").arg(kMaxDepth);
                break;
            }
            Open element;
            const QString name = xml.name().toString();
            if (!open.isEmpty() && open.last().shape) {
                const Open &row = open.last();
                Stored &r = (*row.rows)[row.slot];
                r.empty = false;
                const int cell = row.shape->children.indexOf(name);
                // The first child of a name counts; later ones are ignored.
                if (cell >= 0 && r.cells.at(cell).isNull()) {
                    r.cells[cell] = QStringLiteral("");
                    element.owner = open.size() - 1;
                    element.cell = cell;
                }
            }
            if (!open.isEmpty()) {
                const auto shape = shapes().constFind(name);
                if (shape != shapes().constEnd()) {
                    element.shape = &*shape;
                    element.rows = &stored[name];
                    element.slot = element.rows->size();
                    Stored r;
                    for (int i = 0; i < shape->children.size(); ++i)
                        r.cells << QString();
                    element.rows->append(r);
                }
            }
            open.append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty()) {
                // A file repeats a catalogue row for every row that names
                // it: equal texts share one copy.
                const Open &o = open.last();
                if (o.owner >= 0) {
                    const Open &row = open.at(o.owner);
                    QString &cell = (*row.rows)[row.slot].cells[o.cell];
                    const auto same = texts.constFind(cell);
                    if (same != texts.constEnd())
                        cell = *same;
                    else
                        texts.insert(cell);
                }
                open.removeLast();
            }
            break;
        case QXmlStreamReader::Characters: {
            const QStringRef text = xml.text();
            // libpq takes C strings: a NUL would cut the value short.
            if (text.contains(QChar(0))) {
                why = QStringLiteral("недопустимый символ U+0000");
                break;
            }
            // The text of every child being read, nested elements included;
            // blanks and line breaks are values too.
            for (const Open &o : qAsConst(open))
                if (o.owner >= 0) {
                    const Open &row = open.at(o.owner);
                    (*row.rows)[row.slot].cells[o.cell] += text;
                }
            break;
        }
        default:
            break;
        }
        if (why.isEmpty() && size < 0 && xml.characterOffset() > most)
            why = tooBig(most);
    }
    if (why.isEmpty() && xml.hasError())
        why = xml.errorString();
    if (why.isEmpty()) {
        loaded = true;
        return true;
    }
    if (message)
        *message = why;
    if (xml.lineNumber() > 0 && size <= most) {
        if (line)
            *line = int(xml.lineNumber());
        if (column)
            *column = int(xml.columnNumber());
    }
    clear();
    return false;
}

QList<Row> Document::rows(const RowKind &kind) const
{
    QList<Row> out;
    const auto it = stored.constFind(kind.element);
    if (it == stored.constEnd())
        return out;
    const Shape &shape = shapes().value(kind.element);
    QVector<int> at;
    for (const QString &c : kind.children)
        at << shape.children.indexOf(c);
    out.reserve(it->size());
    for (const Stored &s : *it) {
        if (s.empty) {
            out << Row::empty(kind);
            continue;
        }
        QStringList values;
        for (int i : at)
            values << (i < 0 ? QString() : s.cells.at(i));
        out << Row(kind, values);
    }
    return out;
}

} // namespace Exchange
