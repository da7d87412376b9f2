/*
 * Splits the text of seed scripts into usable pieces without running any SQL: the value list of a
 * statement, unquoted hex values, and the tab-separated lines of a data block. The statement
 * parsers share skipLiteral, so commas, brackets and keywords inside apostrophes are not taken for
 * syntax. A data block is read line by line up to its closing mark, or passed over whole with
 * skipBlock. Two constant tables, built on first use, hold the known table names and the merge
 * sources, and isKnownTable consults both.
 */
#include "database/cseedsql.h"

#include <QTextStream>

namespace SeedSql {

// Counts from zero, so index 2 of "INSERT INTO users" is "users". Empty parts are kept: a second
// space in a row adds an empty word and shifts the later ones. An index out of range gives a null
// string.
QString word(const QString &statement, int index)
{
    const QStringList words = statement.split(QLatin1Char(' '));
    return index >= 0 && index < words.size() ? words.at(index) : QString();
}

namespace {

// Index just past the text literal that opens at `from` (at the apostrophe),
// or -1 when it is not closed. Two apostrophes stand for one.
int skipLiteral(const QString &s, int from, QString *text)
{
    // For 'a''b' opened at 0 the doubled apostrophe at 2 and 3 is stepped over as one character,
    // the text becomes a'b and the result is 6.
    int i = from + 1;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char('\'')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                if (text)
                    *text += QLatin1Char('\'');
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (text)
            *text += s.at(i);
        ++i;
    }
    return -1;
}

// The underscore counts as part of a word, so findValues does not match inside a name such as
// old_values.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Position of the keyword VALUES outside text literals, or -1.
int findValues(const QString &s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\'')) {
            i = skipLiteral(s, i, nullptr);
            if (i < 0)
                return -1;
            // The result is already past the literal; stepping back lets the loop's own increment
            // land on the first character after it.
            --i;
            continue;
        }
        if (s.midRef(i, 6).compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0
            && (i == 0 || !isWordChar(s.at(i - 1))) && (i + 6 >= s.size() || !isWordChar(s.at(i + 6))))
            return i;
    }
    return -1;
}

// Turns one raw item of the list into a Value: bare NULL in any case sets null, while 'NULL' in
// apostrophes stays a text. Both 'abc' and N'abc' give abc with quoted set.
Value makeValue(const QString &raw)
{
    Value v;
    const QString t = raw.trimmed();
    if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        v.null = true;
        return v;
    }
    int start = -1;
    if (t.startsWith(QLatin1Char('\'')))
        start = 0;
    else if ((t.startsWith(QLatin1Char('N')) || t.startsWith(QLatin1Char('n'))) && t.size() > 1
             && t.at(1) == QLatin1Char('\''))
        start = 1;
    if (start >= 0) {
        QString text(QLatin1String("")); // an empty literal is an empty text, not NULL
        // The literal must fill the whole item. An expression such as 'a' || 'b' ends its first
        // literal early, so it falls through and is kept as written.
        if (skipLiteral(t, start, &text) == t.size()) {
            v.text = text;
            v.quoted = true;
            return v;
        }
    }
    v.text = t;
    return v;
}

} // namespace

// Reads only the first bracketed list after VALUES: "VALUES (1, f(2, 3), 'a,b')" gives the three
// values 1, f(2, 3) and a,b. The contents of out count only when the result is true.
bool values(const QString &statement, QList<Value> &out)
{
    out.clear();
    const int kw = findValues(statement);
    if (kw < 0)
        return false;
    int i = statement.indexOf(QLatin1Char('('), kw + 6);
    if (i < 0)
        return false;
    int depth = 0;
    int start = i + 1;
    for (++i; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('\'')) {
            i = skipLiteral(statement, i, nullptr);
            if (i < 0)
                return false;
            --i;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // At depth 0 this bracket closes the list itself, so the last value, which no comma
            // follows, is added here.
            if (depth == 0) {
                out << makeValue(statement.mid(start, i - start));
                return true;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << makeValue(statement.mid(start, i - start));
            start = i + 1;
        }
    }
    out.clear();
    return false;
}

// Wraps bare hex values in apostrophes: "(1, 0xAB, '0x1')" becomes "(1, '0xAB', '0x1')". Existing
// literals are copied untouched.
QString quoteHexLiterals(const QString &statement)
{
    if (!statement.contains(QLatin1String("0x")))
        return statement;
    QString out;
    out.reserve(statement.size() + 8);
    int i = 0;
    while (i < statement.size()) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('\'')) {
            const int end = skipLiteral(statement, i, nullptr);
            // An unclosed literal is copied through to the end of the statement, so no text is
            // lost and the loop still ends.
            const int stop = end < 0 ? statement.size() : end;
            out += statement.midRef(i, stop - i);
            i = stop;
            continue;
        }
        const bool startsValue = statement.midRef(i, 2) == QLatin1String("0x")
                                 && (i == 0 || !isWordChar(statement.at(i - 1)));
        // The value runs to the next comma or closing bracket, and neither is consumed; the loop
        // copies it afterwards.
        if (startsValue) {
            int end = i;
            while (end < statement.size() && statement.at(end) != QLatin1Char(',')
                   && statement.at(end) != QLatin1Char(')'))
                ++end;
            out += QLatin1Char('\'') + statement.midRef(i, end - i).trimmed() + QLatin1Char('\'');
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Decodes one line of PostgreSQL's COPY text format. A null string stands for NULL and an empty
// one for empty text, so callers must tell them apart with isNull.
QStringList copyFields(const QString &line)
{
    QStringList out;
    for (const QString &raw : line.split(QLatin1Char('\t'))) {
        // Compared before the escapes are decoded: an escaped backslash followed by N is then the
        // two-character text, not NULL.
        if (raw == QLatin1String("\\N")) {
            out << QString();
            continue;
        }
        QString f(QLatin1String("")); // not null: an empty field is an empty text
        for (int i = 0; i < raw.size(); ++i) {
            QChar c = raw.at(i);
            // A backslash that ends the field has nothing to escape and is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar e = raw.at(++i);
                switch (e.unicode()) {
                case 't': c = QLatin1Char('\t'); break;
                case 'n': c = QLatin1Char('\n'); break;
                case 'r': c = QLatin1Char('\r'); break;
                case 'b': c = QLatin1Char('\b'); break;
                case 'f': c = QLatin1Char('\f'); break;
                case 'v': c = QLatin1Char('\v'); break;
                default: c = e; break;
                }
            }
            f += c;
        }
        out << f;
    }
    return out;
}

bool isEndOfBlock(const QString &line)
{
    return line == QLatin1String("\\.");
}

// Consumes the closing mark too, leaving the stream at the line after the block. Without a mark it
// reads to the end; a null stream does nothing.
void skipBlock(QTextStream *in)
{
    while (in && !in->atEnd()) {
        if (isEndOfBlock(in->readLine()))
            return;
    }
}

// The names must stay in lower case, since isKnownTable lowers its argument before looking here.
const QStringList &programTables()
{
    static const QStringList tables = {
        QStringLiteral("beta_table"), QStringLiteral("classwires"),     QStringLiteral("config"),
        QStringLiteral("line"),       QStringLiteral("linesegment"),    QStringLiteral("log"),
        QStringLiteral("maps"),       QStringLiteral("markwires"),      QStringLiteral("nomdoc"),
        QStringLiteral("opory"),      QStringLiteral("ranges"),         QStringLiteral("scheme"),
        QStringLiteral("station"),    QStringLiteral("substation"),     QStringLiteral("task"),
        QStringLiteral("transformator"), QStringLiteral("troswire"),    QStringLiteral("type_scheme"),
        QStringLiteral("typewires"),  QStringLiteral("users"),          QStringLiteral("usersrole"),
        QStringLiteral("voltage"),    QStringLiteral("windspeed"),      QStringLiteral("typewires_user"),
        QStringLiteral("troswire_user"), QStringLiteral("tuning")};
    return tables;
}

namespace {

// The number beside each key column is its zero-based position in the same entry's column list:
// upg1 of public._task is 13. Inserting or reordering columns means renumbering these pairs.
const QList<MergeSource> &mergeSources()
{
    static const QList<MergeSource> list = {
        {"public._beta_table", {"id", "name", "val"}, {{"name", 1}, {"val", 2}}},
        {"public._classwires", {"id", "name"}, {{"name", 1}}},
        {"public._markwires", {"mk_w_id", "name", "description", "c_w_id"},
         {{"name", 1}, {"description", 2}, {"c_w_id", 3}}},
        {"public._typewires", {"t_w_id", "name", "mk_w_id", "sal", "sst", "mal", "mst", "dpr", "r20", "b", "dst"},
         {{"name", 1}}},
        {"public._voltage", {"vlt_id", "name", "description"}, {{"name", 1}}},
        {"public._windspeed", {"w_s_id", "name", "ball", "min", "max", "avg"}, {{"name", 1}}},
        {"public._line", {"l_id", "name", "sbs_id", "sbs_id_2", "vlt_id"}, {{"name", 1}, {"sbs_id", 2}}},
        {"public._linesegment", {"l_s_id", "name", "l_id", "length", "p_count", "t_w_id"},
         {{"name", 1}, {"length", 3}}},
        {"public._task",
         {"task_id", "l_id", "l_segment", "scheme_id", "vlt_id", "i_pt", "xsys1", "xsys2", "rsys1", "rsys2",
          "rzaz1", "rzaz2", "rzem", "upg1", "upg2", "xyd", "culc_rezalt", "data_calc", "user_who_calc", "xpeak1",
          "xpeak2", "currentfusion", "createcomment"},
         {{"l_id", 1}, {"upg1", 13}, {"scheme_id", 3}}},
    };
    return list;
}

} // namespace

// The match is exact, with the schema prefix and in lower case. The pointer leads into the static
// list, so it stays valid and the caller must not delete it.
const MergeSource *mergeSource(const QString &table)
{
    for (const MergeSource &m : mergeSources()) {
        if (table == QLatin1String(m.table))
            return &m;
    }
    return nullptr;
}

bool isKnownTable(const QString &name)
{
    if (mergeSource(name))
        return true;
    QString bare = name;
    // "public.USERS" and "users" are both known, but "_voltage" without its prefix is not: the
    // merge sources match only by full name.
    if (bare.startsWith(QLatin1String("public."), Qt::CaseInsensitive))
        bare = bare.mid(7);
    return programTables().contains(bare.toLower());
}

} // namespace SeedSql
