#include "exchange/exchangefile.h"

#include "shell/textutil.h"

#include <QDomNodeList>
#include <QIODevice>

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

QString field(const QDomElement &row, const QString &child)
{
    return row.firstChildElement(child).text();
}

Row readRow(const QDomElement &element, const RowKind &kind)
{
    if (element.firstChildElement().isNull())
        return Row::empty(kind);
    QStringList values;
    for (const QString &child : kind.children)
        values << field(element, child);
    return Row(kind, values);
}

bool Document::load(QIODevice *device, QString *message, int *line, int *column)
{
    dom.clear();
    if (!dom.setContent(device, message, line, column)) {
        dom.clear();
        return false;
    }
    return true;
}

bool Document::load(const QByteArray &data, QString *message, int *line, int *column)
{
    dom.clear();
    if (!dom.setContent(data, message, line, column)) {
        dom.clear();
        return false;
    }
    return true;
}

QList<QDomElement> Document::elements(const QString &element) const
{
    QList<QDomElement> out;
    const QDomNodeList nodes = dom.documentElement().elementsByTagName(element);
    out.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement();
    return out;
}

QList<Row> Document::rows(const RowKind &kind) const
{
    QList<Row> out;
    for (const QDomElement &e : elements(kind.element))
        out << readRow(e, kind);
    return out;
}

} // namespace Exchange
