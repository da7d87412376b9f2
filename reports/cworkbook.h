#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The look of a cell. A format with no property set ("plain") stands for "no
// format": writing with it keeps the format the cell already has.
class CCellFormat
{
public:
    enum HAlign { HGeneral, HLeft, HCenter, HRight };
    enum VAlign { VBottom, VTop, VCenter };
    enum Border { BorderNone, BorderThin, BorderMedium };

    CCellFormat &setFontBold(bool on = true) { bold = on; return *this; }
    CCellFormat &setFontSize(double points) { size = points; return *this; }
    CCellFormat &setHorizontalAlignment(HAlign a) { hAlign = a; return *this; }
    CCellFormat &setVerticalAlignment(VAlign a) { vAlign = a; return *this; }
    CCellFormat &setTextWrap(bool on = true) { wrap = on; return *this; }
    CCellFormat &setTopBorderStyle(Border b) { top = b; return *this; }
    CCellFormat &setRightBorderStyle(Border b) { right = b; return *this; }
    CCellFormat &setBottomBorderStyle(Border b) { bottom = b; return *this; }
    CCellFormat &setLeftBorderStyle(Border b) { left = b; return *this; }
    CCellFormat &setBorderStyle(Border b) { top = right = bottom = left = b; return *this; }
    // Solid fill in 0xRRGGBB.
    CCellFormat &setPatternBackgroundColor(quint32 rgb) { fill = rgb & 0xFFFFFF; hasFill = true; return *this; }
    // An xlsx number format code such as "#0.00".
    CCellFormat &setNumberFormat(const QString &code) { numberFormat = code; return *this; }

    bool fontBold() const { return bold; }
    double fontSize() const { return size; }
    HAlign horizontalAlignment() const { return hAlign; }
    VAlign verticalAlignment() const { return vAlign; }
    bool textWrap() const { return wrap; }
    Border topBorderStyle() const { return top; }
    Border rightBorderStyle() const { return right; }
    Border bottomBorderStyle() const { return bottom; }
    Border leftBorderStyle() const { return left; }
    bool hasPatternBackground() const { return hasFill; }
    quint32 patternBackgroundColor() const { return fill; }
    const QString &numberFormatCode() const { return numberFormat; }

    // No property set.
    bool isPlain() const { return *this == CCellFormat(); }
    bool operator==(const CCellFormat &o) const;
    bool operator!=(const CCellFormat &o) const { return !(*this == o); }
    // One text per distinct look, for sharing one style of the file.
    QString key() const;

private:
    bool bold = false;
    double size = 0; // 0: the workbook's default font size
    HAlign hAlign = HGeneral;
    VAlign vAlign = VBottom;
    bool wrap = false;
    Border top = BorderNone, right = BorderNone, bottom = BorderNone, left = BorderNone;
    bool hasFill = false;
    quint32 fill = 0;
    QString numberFormat;
};

// One .xlsx workbook, built in memory and written in one go by saveAs. Rows
// and columns count from 1 (A1 is row 1, column 1). Texts are always stored
// as texts, never as formulas or links: they come from users and imported
// files. Every call that can be refused says so by its result.
class CWorkbook
{
public:
    struct Cell
    {
        enum Kind { Empty, Text, Number };
        Kind kind = Empty;
        QString text;
        double number = 0;
        CCellFormat format;
    };

    struct Range
    {
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        bool contains(int row, int column) const
        {
            return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
        }
        bool intersects(const Range &o) const
        {
            return firstRow <= o.lastRow && o.firstRow <= lastRow && firstColumn <= o.lastColumn
                && o.firstColumn <= lastColumn;
        }
        bool operator==(const Range &o) const
        {
            return firstRow == o.firstRow && firstColumn == o.firstColumn && lastRow == o.lastRow
                && lastColumn == o.lastColumn;
        }
    };

    struct Image
    {
        int row = 0, column = 0;
        QByteArray png;
    };

    class Sheet
    {
    public:
        const QString &name() const { return sheetName; }
        // An unwritten cell reads as an empty cell with a plain format.
        Cell cell(int row, int column) const;
        // Written cells by (row, column), in row order.
        const QMap<QPair<int, int>, Cell> &cells() const { return cellMap; }
        const QList<Range> &mergedRanges() const { return merges; }
        // 0 when not set.
        double columnWidth(int column) const { return widths.value(column, 0); }
        double rowHeight(int row) const { return heights.value(row, 0); }
        const QMap<int, double> &columnWidths() const { return widths; }
        const QMap<int, double> &rowHeights() const { return heights; }
        const QList<Image> &images() const { return pictures; }

    private:
        friend class CWorkbook;
        QString sheetName;
        QMap<QPair<int, int>, Cell> cellMap;
        QList<Range> merges;
        QMap<int, double> widths;
        QMap<int, double> heights;
        QList<Image> pictures;
    };

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;

    // Sheets. A new sheet goes last and becomes the selected one; the sheet
    // selected when saving is the one the workbook opens on. A name must be
    // 1 to 31 characters without []:*?/\, neither begin nor end with an
    // apostrophe, and differ (ignoring case) from every other sheet's name.
    bool addSheet(const QString &name);
    bool selectSheet(const QString &name);
    bool renameSheet(const QString &oldName, const QString &newName);
    QStringList sheetNames() const;
    QString currentSheetName() const;
    const Sheet *sheet(const QString &name) const;
    const Sheet *currentSheet() const;
    static bool isValidSheetName(const QString &name);

    // Writes into the selected sheet and replaces what the cell held. A plain
    // format keeps the cell's format. A non-finite number leaves the cell
    // empty (with its format), since the file has no way to hold it. Texts
    // longer than the file allows are cut to MaxTextLength characters.
    bool write(int row, int column, const QString &text, const CCellFormat &format = CCellFormat());
    bool write(int row, int column, const char *text, const CCellFormat &format = CCellFormat())
    {
        return write(row, column, QString::fromUtf8(text), format);
    }
    bool write(int row, int column, double number, const CCellFormat &format = CCellFormat());
    bool write(int row, int column, int number, const CCellFormat &format = CCellFormat())
    {
        return write(row, column, double(number), format);
    }
    // Empties the cell; a format given is kept on it.
    bool writeBlank(int row, int column, const CCellFormat &format = CCellFormat());

    // Merges a range of at least two cells. A format that is not plain is put
    // on every cell of the range; a plain one changes none. Merging a range
    // again is allowed, a range that overlaps another merged range is refused.
    bool mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn,
                    const CCellFormat &format = CCellFormat());
    // The same with the range as text, "A1:G1".
    bool mergeCells(const QString &range, const CCellFormat &format = CCellFormat());

    // Widths in characters of the default font (0 to 255), heights in points
    // (0 to 409); a tiny height all but hides a row.
    bool setColumnWidth(int column, double width);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);
    bool setRowHeight(int row, double height);

    // A PNG picture with its top left corner at the cell.
    bool insertImage(int row, int column, const QByteArray &png);
    bool insertImageFile(int row, int column, const QString &path);

    // Writes the workbook; an existing file is replaced only when the new one
    // has been written completely. On failure the reason goes to *error.
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // "B3" -> row 3, column 2; false for anything else.
    static bool parseCell(const QString &ref, int *row, int *column);
    static bool parseRange(const QString &ref, Range *range);

private:
    Sheet *current();
    Cell *cellFor(int row, int column);
    static bool validCell(int row, int column);
    int indexOf(const QString &name) const;

    QList<Sheet> sheets;
    int selected = -1;
};
