/*
 * Renders one worksheet of an xlsx file as an image, with column and row headers, grid, fills,
 * texts and borders. A Python helper turns the workbook into JSON, from which draw takes the
 * sheet's cells, merged ranges, widths and heights. It first settles how many rows and columns to
 * show, then sums their sizes into pixel edges that all later painting uses. Painting goes from
 * back to front: headers and grid, then fills and texts, then borders. Rows and columns count from
 * 1 throughout, and a failure yields a null image.
 */
#include "doc/shots/sheetpicture.h"

#include "tests/support/pythonjson.h"

#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QVector>

#include <cmath>

namespace SheetPicture {

namespace {

// Header sizes are in pixels; the default column width is in character units and the default row
// height in points, both converted in draw.
constexpr int kHeaderWidth = 34, kHeaderHeight = 20;
constexpr double kDefaultWidth = 8.43, kDefaultHeight = 15;

// Both corners belong to the range, so a single cell has r1 == r2 and c1 == c2.
struct Range
{
    int r1, c1, r2, c2;
    bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
};

// Reads the letters as a base 26 number whose digits run from 1 to 26: "AB12" gives 1, then 1 * 26
// + 2 = 28, and row 12. Lower case letters or "$" signs do not match; the outputs are then left
// unset, so callers must test the result before using them.
bool parseCell(const QString &ref, int *row, int *column)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(ref);
    if (!m.hasMatch())
        return false;
    int c = 0;
    for (QChar ch : m.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    *column = c;
    *row = m.captured(2).toInt();
    return true;
}

// Inverse of parseCell's column part. Subtracting 1 before each division is needed because there
// is no zero digit: 28 gives "B", then 27 / 26 = 1 gives "A", so "AB"; 26 gives "Z" and stops.
QString letters(int column)
{
    QString s;
    for (; column > 0; column = (column - 1) / 26)
        s.prepend(QChar('A' + (column - 1) % 26));
    return s;
}

// A number as the cell's format shows it: fixed decimals for "0.00"-like
// codes, otherwise the general form of a spreadsheet (up to ten digits).
QString numberText(double v, const QString &code)
{
    const int point = code.indexOf(QLatin1Char('.'));
    // An empty code, as from a cell without a number format, has no digit placeholder and so falls
    // through to the general form.
    if (code != QLatin1String("General") && (code.contains(QLatin1Char('0')) || code.contains(QLatin1Char('#')))) {
        // Counting stops at the first character that is not a placeholder: "0.00" gives two
        // decimals, "0" has no point and gives none.
        int decimals = 0;
        if (point >= 0)
            for (int i = point + 1; i < code.size() && (code[i] == QLatin1Char('0') || code[i] == QLatin1Char('#')); ++i)
                ++decimals;
        return QString::number(v, 'f', decimals);
    }
    QString s = QString::number(v, 'g', 10);
    return s;
}

// The result is in pixels; 0 means that no line is drawn, which also covers an empty or unlisted
// style.
int penWidth(const QString &style)
{
    if (style == QLatin1String("thin") || style == QLatin1String("hair"))
        return 1;
    if (style == QLatin1String("medium") || style == QLatin1String("thick"))
        return 2;
    return 0;
}

} // namespace

// The error pointer must be valid, since it is written when the sheet is not found. The limits
// must not be negative, because the edge arrays are sized from them.
QImage draw(const QString &xlsx, const QString &sheetName, int maxRows, int maxColumns, QString *error)
{
    const QJsonObject root = PythonJson::run(QStringLiteral(KALIMAR_XLSX_DUMP), {xlsx}, error);
    if (root.isEmpty())
        return QImage();
    const QJsonObject sheet = root.value(QStringLiteral("data")).toObject().value(sheetName).toObject();
    // A missing key and a value that is not an object both come back as an empty object, so this
    // one test covers them.
    if (sheet.isEmpty()) {
        *error = QStringLiteral("no sheet %1").arg(sheetName);
        return QImage();
    }
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    QList<Range> merged;
    for (const QJsonValue &m : sheet.value(QStringLiteral("merged")).toArray()) {
        const QStringList ends = m.toString().split(QLatin1Char(':'));
        Range r{};
        // A range that does not parse is left out, and its cells are then treated as ordinary
        // ones.
        if (ends.size() == 2 && parseCell(ends[0], &r.r1, &r.c1) && parseCell(ends[1], &r.r2, &r.c2))
            merged << r;
    }
    int lastRow = 1, lastColumn = 1;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        int r, c;
        if (!parseCell(it.key(), &r, &c))
            continue;
        const QJsonValue v = it.value().toObject().value(QStringLiteral("value"));
        // Cells that carry only a style do not extend the picture here; an empty string still
        // counts as a value.
        if (!v.isString() && !v.isDouble())
            continue;
        lastRow = std::max(lastRow, r);
        lastColumn = std::max(lastColumn, c);
    }
    // Bordered cells count too (the right half of a merged pair holds no
    // value); a merge alone, such as a wide caption, does not widen the picture.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        int r, c;
        const QJsonObject st = it.value().toObject().value(QStringLiteral("style")).toObject();
        // parseCell has to come first, as it sets r and c. Only left and right borders within the
        // rows already found can widen the picture.
        if (parseCell(it.key(), &r, &c) && r <= std::min(lastRow, maxRows)
            && (penWidth(st.value(QStringLiteral("left")).toString()) || penWidth(st.value(QStringLiteral("right")).toString())))
            lastColumn = std::max(lastColumn, c);
    }
    // One spare row and column follow the last used ones if the limits allow: with values down to
    // row 10, a limit of 40 shows 11 rows and a limit of 8 shows 8.
    lastRow = std::min(lastRow + 1, maxRows);
    lastColumn = std::min(lastColumn + 1, maxColumns);

    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    const QJsonObject heights = sheet.value(QStringLiteral("heights")).toObject();
    // x[c] is the left edge of column c and x[c + 1] its right edge, likewise y for rows. Index 0
    // is not a column, and the last one needs a closing edge, hence two extra entries.
    QVector<int> x(lastColumn + 2), y(lastRow + 2);
    x[1] = kHeaderWidth;
    for (int c = 1; c <= lastColumn; ++c) {
        const double w = widths.value(letters(c)).toDouble(kDefaultWidth);
        // The default width gives 8.43 * 7 + 5 = 64.01, so 64 pixels.
        x[c + 1] = x[c] + int(std::lround(w * 7 + 5));
    }
    y[1] = kHeaderHeight;
    for (int r = 1; r <= lastRow; ++r) {
        const double h = heights.value(QString::number(r)).toDouble(kDefaultHeight);
        // Points become pixels at 96 per inch: 15 * 4 / 3 = 20.
        y[r + 1] = y[r] + int(std::lround(h * 4 / 3));
    }

    // The extra pixel makes room for the closing grid lines at the right and bottom.
    QImage image(x[lastColumn + 1] + 1, y[lastRow + 1] + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    // The end row and column are inclusive and must not exceed lastRow and lastColumn, or the edge
    // lookup runs past the arrays.
    const auto cellRect = [&](int r1, int c1, int r2, int c2) { return QRect(x[c1], y[r1], x[c2 + 1] - x[c1], y[r2 + 1] - y[r1]); };
    const auto hasValue = [&](int r, int c) {
        const QJsonValue v = cells.value(letters(c) + QString::number(r)).toObject().value(QStringLiteral("value"));
        return v.isString() || v.isDouble();
    };
    // The pointer refers into merged, so that list must stay unchanged while it is in use.
    const auto mergeOf = [&](int r, int c) -> const Range * {
        for (const Range &m : merged)
            if (m.contains(r, c))
                return &m;
        return nullptr;
    };

    // Headers and the light grid.
    painter.setPen(QColor(200, 200, 200));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.fillRect(QRect(0, 0, image.width(), kHeaderHeight), QColor(240, 240, 240));
    painter.fillRect(QRect(0, 0, kHeaderWidth, image.height()), QColor(240, 240, 240));
    for (int c = 1; c <= lastColumn; ++c) {
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(x[c], 0, x[c], image.height());
        painter.setPen(QColor(80, 80, 80));
        painter.drawText(QRect(x[c], 0, x[c + 1] - x[c], kHeaderHeight), Qt::AlignCenter, letters(c));
    }
    for (int r = 1; r <= lastRow; ++r) {
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(0, y[r], image.width(), y[r]);
        // Rows under 8 pixels are too low for a legible number and get only their line.
        if (y[r + 1] - y[r] >= 8) {
            painter.setPen(QColor(80, 80, 80));
            painter.drawText(QRect(0, y[r], kHeaderWidth, y[r + 1] - y[r]), Qt::AlignCenter, QString::number(r));
        }
    }
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(x[lastColumn + 1], 0, x[lastColumn + 1], image.height());
    painter.drawLine(0, y[lastRow + 1], image.width(), y[lastRow + 1]);

    // Cells: fills and merged areas cover the grid, then the texts.
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const Range *m = mergeOf(r, c);
            // The top left cell paints for the whole merged area; painting the others would cover
            // it.
            if (m && (m->r1 != r || m->c1 != c))
                continue;
            // A merge may reach beyond the picture, so its end is cut to the last row and column
            // that have edges.
            const QRect rect = m ? cellRect(r, c, std::min(m->r2, lastRow), std::min(m->c2, lastColumn))
                                 : cellRect(r, c, r, c);
            const QJsonObject cell = cells.value(letters(c) + QString::number(r)).toObject();
            const QJsonObject style = cell.value(QStringLiteral("style")).toObject();
            // Both tests are needed: a missing key gives an undefined value, for which isNull() is
            // false. The rectangle starts one pixel in to keep the top and left grid lines.
            if (!style.value(QStringLiteral("fill")).isNull() && style.contains(QStringLiteral("fill")))
                painter.fillRect(rect.adjusted(1, 1, 0, 0), QColor(QStringLiteral("#") + style.value(QStringLiteral("fill")).toString()));
            else if (m)
                painter.fillRect(rect.adjusted(1, 1, 0, 0), Qt::white);
            // The fill is already painted, so a thin coloured row still shows; a height of 4
            // points, for example, gives 5 pixels and no text.
            if (rect.height() < 6)
                continue;
            if (!hasValue(r, c))
                continue;
            const QJsonValue value = cell.value(QStringLiteral("value"));
            const bool number = value.isDouble();
            const QString text = number ? numberText(value.toDouble(), style.value(QStringLiteral("numfmt")).toString())
                                        : value.toString();
            const double points = style.value(QStringLiteral("size")).toDouble(11);
            // The reports' default font is narrower than Liberation Sans.
            font.setPixelSize(int(std::lround((points > 0 ? points : 11) * 1.15)));
            font.setBold(style.value(QStringLiteral("bold")).toBool());
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString h = style.value(QStringLiteral("h")).toString();
            const QString v = style.value(QStringLiteral("v")).toString();
            // Without a recognised horizontal alignment, numbers go to the right and texts to the
            // left.
            int flags = h == QLatin1String("center") || h == QLatin1String("centerContinuous") ? Qt::AlignHCenter
                        : h == QLatin1String("right")                                         ? Qt::AlignRight
                        : h == QLatin1String("left")                                          ? Qt::AlignLeft
                        : number                                                              ? Qt::AlignRight
                                                                                              : Qt::AlignLeft;
            flags |= v == QLatin1String("center") ? Qt::AlignVCenter : v == QLatin1String("top") ? Qt::AlignTop : Qt::AlignBottom;
            if (style.value(QStringLiteral("wrap")).toBool())
                flags |= Qt::TextWordWrap;
            QRect textRect = rect.adjusted(3, 1, -3, -1);
            // A text that does not wrap runs on over empty cells to its right.
            if (!(flags & Qt::TextWordWrap) && !m && !number && (flags & Qt::AlignLeft)) {
                // Stops at the next value or merge, or at lastColumn + 1, which still has an edge
                // in x. A text in B with C and D empty and a value in E ends just before x[5].
                int right = c + 1;
                while (right <= lastColumn && !hasValue(r, right) && !mergeOf(r, right))
                    ++right;
                textRect.setRight(x[right] - 3);
                painter.fillRect(QRect(rect.left() + 1, rect.top() + 1, x[right] - rect.left() - 1, rect.height() - 1), Qt::white);
            }
            // Cuts off text that is too long for its area. The clip must be lifted afterwards, or
            // it would also cut the next cell's fill.
            painter.setClipRect(textRect.adjusted(-2, 0, 2, 0));
            painter.drawText(textRect, flags, text);
            painter.setClipping(false);
        }
    }

    // Borders last, over everything.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        int r, c;
        // Cells beyond the limits are still in the JSON but have no edges to look up.
        if (!parseCell(it.key(), &r, &c) || r > lastRow || c > lastColumn)
            continue;
        const QJsonObject style = it.value().toObject().value(QStringLiteral("style")).toObject();
        const QRect rect = cellRect(r, c, r, c);
        if (rect.height() < 6)
            continue;
        // Inside a merged range only its outer edges are drawn.
        const Range *m = mergeOf(r, c);
        const bool outer[] = {!m || r == m->r1, !m || r == m->r2, !m || c == m->c1, !m || c == m->c2};
        int side = 0;
        // QRect's right() and bottom() lie one pixel inside the far edge, so adding 1 puts these
        // lines on the grid line shared with the next cell.
        const struct
        {
            const char *side;
            QLine line;
        } sides[] = {{"top", QLine(rect.topLeft(), QPoint(rect.right() + 1, rect.top()))},
                     {"bottom", QLine(QPoint(rect.left(), rect.bottom() + 1), QPoint(rect.right() + 1, rect.bottom() + 1))},
                     {"left", QLine(rect.topLeft(), QPoint(rect.left(), rect.bottom() + 1))},
                     {"right", QLine(QPoint(rect.right() + 1, rect.top()), QPoint(rect.right() + 1, rect.bottom() + 1))}};
        for (const auto &s : sides) {
            const int w = penWidth(style.value(QLatin1String(s.side)).toString());
            if (w == 0 || !outer[side++])
                continue;
            painter.setPen(QPen(Qt::black, w));
            painter.drawLine(s.line);
        }
    }
    return image;
}

} // namespace SheetPicture
