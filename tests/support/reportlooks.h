#pragma once

#include "reports/cworkbook.h"
#include "tests/support/reportbook.h"

#include <QJsonObject>
#include <QStringList>
#include <QtTest>

// What the report tests ask of a workbook read back with ReportBook beyond
// its cells: a cell's look against the table of thirty formats, typed
// checks of a cell's value and format, and the extent of a sheet.
namespace ReportLooks {

// "AB3" from a 1-based column and a row.
inline QString ref(int column, int row)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The letters of a 1-based column.
inline QString column(int c)
{
    return ref(c, 1).chopped(1);
}

// A cell's borders as "top right bottom left", "-" for none.
inline QString borders(const QJsonObject &s)
{
    QStringList out;
    for (const char *side : {"top", "right", "bottom", "left"}) {
        const QString b = s[QLatin1String(side)].toString();
        out << (b.isEmpty() ? QStringLiteral("-") : b);
    }
    return out.join(QLatin1Char(' '));
}

// What openpyxl reads of a cell's look, in one line.
inline QString look(const QJsonObject &s)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(s[QStringLiteral("bold")].toBool() ? QStringLiteral("bold") : QString(), s[QStringLiteral("h")].toString(),
             s[QStringLiteral("v")].toString(), s[QStringLiteral("wrap")].toBool() ? QStringLiteral("wrap") : QString(),
             borders(s), s[QStringLiteral("fill")].toString(), s[QStringLiteral("numfmt")].toString());
}

// The look of a format as the table of thirty gives it (those the report
// tests meet); -1 is a cell without a format.
inline QString formatLook(int k)
{
    const QString thin4 = QStringLiteral("thin thin thin thin"), none = QStringLiteral("- - - -");
    switch (k) {
    case 0: return QStringLiteral("bold|center|||") + none + QStringLiteral("||General");
    case 3: return QStringLiteral("||||") + none + QStringLiteral("|FF0000|General");
    case 4: return QStringLiteral("||||") + none + QStringLiteral("|00FF00|General");
    case 6: return QStringLiteral("|right|||") + none + QStringLiteral("||General");
    case 8: return QStringLiteral("|right|center|wrap|") + none + QStringLiteral("||General");
    case 9: return QStringLiteral("|center|center|wrap|medium thin thin -||General");
    case 10: return QStringLiteral("|center|||medium thin thin thin||General");
    case 11: return QStringLiteral("|center||wrap|medium thin thin medium||General");
    case 13: return QStringLiteral("|center|center|wrap|medium medium thin -||General");
    case 14: return QStringLiteral("|right|||") + thin4 + QStringLiteral("||General");
    case 15: return QStringLiteral("|center|center|wrap|- thin medium -||General");
    case 16: return QStringLiteral("|center|center|wrap|- thin medium medium||General");
    case 17: return QStringLiteral("|left|||") + thin4 + QStringLiteral("||General");
    case 18:
    case 19: return QStringLiteral("|center|||") + thin4 + QStringLiteral("||#0.00");
    case 20: return QStringLiteral("|center|||") + thin4 + QStringLiteral("||#0.0");
    case 21: return QStringLiteral("|center|center|wrap|- medium medium -||General");
    case 22: return QStringLiteral("||||thin thin thin -||#0.00");
    case 23: return QStringLiteral("||||thin thin thin medium||#0.0");
    case 24: return QStringLiteral("||||thin medium thin medium||#0.00");
    case 25: return QStringLiteral("||||thin medium thin thin||#0.00");
    case 26: return QStringLiteral("||||thin thin medium -||#0.00");
    case 27: return QStringLiteral("||||thin medium medium -||#0.00");
    case 28: return QStringLiteral("||||") + none + QStringLiteral("||#0.00");
    case 29: return QStringLiteral("||||") + none + QStringLiteral("||#0.0");
    default: return QStringLiteral("||||") + none + QStringLiteral("||General");
    }
}

// The last row of the sheet that holds a cell.
inline int lastRow(const ReportBook &book, const QString &sheet = QString())
{
    int last = 0;
    const QJsonObject cells = book.cells(sheet);
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        int row = 0, c = 0;
        CWorkbook::parseCell(it.key(), &row, &c);
        last = qMax(last, row);
    }
    return last;
}

// The cells of a column that hold a value.
inline QStringList filledInColumn(const ReportBook &book, int column, const QString &sheet = QString())
{
    QStringList out;
    const QJsonObject cells = book.cells(sheet);
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        int row = 0, c = 0;
        CWorkbook::parseCell(it.key(), &row, &c);
        if (c == column && !it.value().toObject().value(QStringLiteral("value")).isNull())
            out << it.key();
    }
    return out;
}

} // namespace ReportLooks

// A cell's format, text or number with its format; a sheet may follow the
// format number (none: "Отчет").
#define CHECK_FORMAT(book, cell, k, ...)                                                                           \
    QVERIFY2(ReportLooks::look((book).style(cell, ##__VA_ARGS__)) == ReportLooks::formatLook(k),                  \
             qPrintable(QStringLiteral("%1: %2, expected format %3")                                               \
                            .arg(cell, ReportLooks::look((book).style(cell, ##__VA_ARGS__)))                        \
                            .arg(k)))

#define CHECK_TEXT(book, cell, expected, k, ...)                                                                   \
    do {                                                                                                           \
        QCOMPARE((book).type(cell, ##__VA_ARGS__), QStringLiteral("s"));                                          \
        QCOMPARE((book).text(cell, ##__VA_ARGS__), QString(expected));                                            \
        CHECK_FORMAT(book, cell, k, ##__VA_ARGS__);                                                                \
    } while (0)

#define CHECK_NUMBER(book, cell, expected, k, ...)                                                                 \
    do {                                                                                                           \
        QVERIFY2((book).type(cell, ##__VA_ARGS__) == QStringLiteral("n") && !(book).isEmptyCell(cell, ##__VA_ARGS__), \
                 qPrintable(cell));                                                                                \
        QVERIFY2(qAbs((book).number(cell, ##__VA_ARGS__) - (expected)) < 1e-9,                                     \
                 qPrintable(QStringLiteral("%1: %2, expected %3")                                                  \
                                .arg(cell)                                                                         \
                                .arg((book).number(cell, ##__VA_ARGS__))                                           \
                                .arg(expected)));                                                                  \
        CHECK_FORMAT(book, cell, k, ##__VA_ARGS__);                                                                \
    } while (0)
