/*
 * Builds an xlsx workbook in memory and turns it into a file in one go. Sheets hold their cells,
 * sizes, merges and pictures under 1-based coordinates; the editing calls act on the selected
 * sheet, so one has to be added first, and they return false on bad input. Nothing touches the
 * disk before saveAs, which replays the sheets into libxlsxwriter, where FormatCache turns cell
 * looks into shared styles. The result goes to a temporary file, is read back by partsComplete,
 * flushed, given its mode and renamed over the target. A failure at any of these steps leaves an
 * existing target alone.
 */
#include "reports/cworkbook.h"

#include "common/systemerror.h"
#include "common/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

// ---------------------------------------------------------------- CCellFormat

bool CCellFormat::operator==(const CCellFormat &o) const
{
    // The fill colour counts only when there is a fill, so two formats without one are equal
    // whatever colour value they still carry. key follows the same rule; a new field has to go
    // into both, or FormatCache would hand one style to different looks.
    return bold == o.bold && size == o.size && hAlign == o.hAlign && vAlign == o.vAlign && wrap == o.wrap
        && top == o.top && right == o.right && bottom == o.bottom && left == o.left && hasFill == o.hasFill
        && (!hasFill || fill == o.fill) && numberFormat == o.numberFormat;
}

QString CCellFormat::key() const
{
    // A bold format of size 12 starts with "1|12|", and a fill of 0xFFCC00 adds "ffcc00". The
    // number format is free text that may itself contain a bar, so it comes last, where it cannot
    // be mistaken for another field.
    return QStringLiteral("%1|%2|%3|%4|%5|%6%7%8%9|%10|")
               .arg(int(bold))
               .arg(size)
               .arg(int(hAlign))
               .arg(int(vAlign))
               .arg(int(wrap))
               .arg(int(top))
               .arg(int(right))
               .arg(int(bottom))
               .arg(int(left))
               .arg(hasFill ? QString::number(fill, 16) : QString())
        + numberFormat;
}

// ---------------------------------------------------------------- files

namespace {

// The file-creation mask of the process, read once at start. The system call
// that reads it sets it too: done while other threads create files, theirs
// would get the mask 0 for that moment.
mode_t readUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The kernel prints the mask in octal: "0022" is read as 18, the bits taken from group
            // and others.
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    // Without /proc: at start the program has no other thread yet.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Setting the mask is the only way to read it with this call, so the old value has just been
    // put back.
    return mask;
}

// Initialised before main runs, so a mask changed later in the process is not noticed by saveAs.
const mode_t startUmask = readUmask();

} // namespace

// ---------------------------------------------------------------- sheets

CWorkbook::Cell CWorkbook::Sheet::cell(int row, int column) const
{
    // A position that was never written gives a default cell, and the lookup does not create an
    // entry for it.
    return cellMap.value(qMakePair(row, column));
}

bool CWorkbook::isValidSheetName(const QString &name)
{
    // These are the limits of the xlsx format: 1 to 31 characters, none of the listed signs and no
    // apostrophe at either end. Checking here refuses a bad name when the sheet is added, not when
    // the workbook is saved.
    if (name.isEmpty() || name.size() > 31)
        return false;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    return !name.startsWith(QLatin1Char('\'')) && !name.endsWith(QLatin1Char('\''));
}

int CWorkbook::indexOf(const QString &name) const
{
    // Case is ignored because spreadsheet programs treat "Data" and "data" as the same sheet name.
    // Callers that look up an existing sheet compare the exact spelling as well.
    for (int i = 0; i < sheets.size(); ++i)
        if (sheets[i].sheetName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool CWorkbook::addSheet(const QString &name)
{
    if (!isValidSheetName(name) || indexOf(name) >= 0)
        return false;
    Sheet s;
    s.sheetName = name;
    sheets.append(s);
    // The new sheet becomes the target of the writes that follow. A refused name leaves the
    // previous selection standing, so a caller that ignores the result would write into the wrong
    // sheet.
    selected = sheets.size() - 1;
    return true;
}

bool CWorkbook::selectSheet(const QString &name)
{
    const int i = indexOf(name);
    // With a sheet "Data" present, "data" is found by indexOf but refused here, and the selection
    // stays as it was.
    if (i < 0 || sheets[i].sheetName != name)
        return false;
    selected = i;
    return true;
}

bool CWorkbook::renameSheet(const QString &oldName, const QString &newName)
{
    const int i = indexOf(oldName);
    if (i < 0 || sheets[i].sheetName != oldName || !isValidSheetName(newName))
        return false;
    // A match with the sheet itself is allowed, so "data" can be renamed to "Data"; a match with
    // another sheet would make a duplicate.
    const int other = indexOf(newName);
    if (other >= 0 && other != i)
        return false;
    sheets[i].sheetName = newName;
    return true;
}

QStringList CWorkbook::sheetNames() const
{
    QStringList out;
    for (const Sheet &s : sheets)
        out << s.sheetName;
    return out;
}

QString CWorkbook::currentSheetName() const
{
    return selected >= 0 ? sheets[selected].sheetName : QString();
}

const CWorkbook::Sheet *CWorkbook::sheet(const QString &name) const
{
    const int i = indexOf(name);
    // The pointer leads into the workbook's own list; fetch it again after adding sheets instead
    // of keeping it.
    return i >= 0 && sheets[i].sheetName == name ? &sheets[i] : nullptr;
}

const CWorkbook::Sheet *CWorkbook::currentSheet() const
{
    return selected >= 0 ? &sheets[selected] : nullptr;
}

CWorkbook::Sheet *CWorkbook::current()
{
    // Null while no sheet is selected; the editing methods turn that into a false result.
    return selected >= 0 ? &sheets[selected] : nullptr;
}

// ---------------------------------------------------------------- cells

bool CWorkbook::validCell(int row, int column)
{
    return row >= 1 && row <= MaxRows && column >= 1 && column <= MaxColumns;
}

CWorkbook::Cell *CWorkbook::cellFor(int row, int column)
{
    Sheet *s = current();
    if (!s || !validCell(row, column))
        return nullptr;
    // The subscript creates the cell if it is missing, so the checks have to come first; a refused
    // position leaves no entry behind.
    return &s->cellMap[qMakePair(row, column)];
}

bool CWorkbook::write(int row, int column, const QString &text, const CCellFormat &format)
{
    Cell *c = cellFor(row, column);
    if (!c)
        return false;
    QString t = text;
    // Too long a text is cut, not refused, and the call still succeeds. If the last unit kept
    // would be the first half of a surrogate pair, one unit more is dropped, since half a pair is
    // not a valid character.
    if (t.size() > MaxTextLength) {
        int cut = MaxTextLength;
        if (t.at(cut - 1).isHighSurrogate())
            --cut;
        t.truncate(cut);
    }
    c->kind = Cell::Text;
    c->text = t;
    c->number = 0;
    // A plain format means "keep the look the cell has": writing a new value into a bordered cell
    // leaves its border. It also means that a write cannot take a format away.
    if (!format.isPlain())
        c->format = format;
    return true;
}

bool CWorkbook::write(int row, int column, double number, const CCellFormat &format)
{
    // NaN and infinity have no form as a number in a sheet, so the cell becomes blank and keeps
    // its look.
    if (!std::isfinite(number))
        return writeBlank(row, column, format);
    Cell *c = cellFor(row, column);
    if (!c)
        return false;
    c->kind = Cell::Number;
    c->text.clear();
    c->number = number;
    if (!format.isPlain())
        c->format = format;
    return true;
}

bool CWorkbook::writeBlank(int row, int column, const CCellFormat &format)
{
    Sheet *s = current();
    if (!s || !validCell(row, column))
        return false;
    const auto key = qMakePair(row, column);
    Cell &c = s->cellMap[key];
    c.kind = Cell::Empty;
    c.text.clear();
    c.number = 0;
    if (!format.isPlain())
        c.format = format;
    // A cell with neither value nor look is dropped from the map, so blanking an unformatted cell
    // leaves no trace, while a bordered one stays as an empty cell. The reference c is dead after
    // the removal and must not be used below it.
    if (c.format.isPlain())
        s->cellMap.remove(key);
    return true;
}

bool CWorkbook::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn, const CCellFormat &format)
{
    Sheet *s = current();
    // Corners must be given from top left to bottom right, and a single cell is no merge.
    if (!s || !validCell(firstRow, firstColumn) || !validCell(lastRow, lastColumn) || firstRow > lastRow
        || firstColumn > lastColumn || (firstRow == lastRow && firstColumn == lastColumn))
        return false;
    const Range range{firstRow, firstColumn, lastRow, lastColumn};
    // Merging the same range again is accepted, so a caller can repeat it to change the format,
    // but it is not listed twice. Any other overlap is refused, before anything has been changed,
    // because merged ranges in a sheet may not intersect.
    bool again = false;
    for (const Range &r : s->merges) {
        if (r == range)
            again = true;
        else if (r.intersects(range))
            return false;
    }
    if (!again)
        s->merges.append(range);
    // The look is given to each covered cell, not just the first, so that borders run round the
    // whole merged area. saveAs relies on this: it passes no format to the merge itself.
    if (!format.isPlain())
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = firstColumn; col <= lastColumn; ++col)
                s->cellMap[qMakePair(row, col)].format = format;
    return true;
}

bool CWorkbook::mergeCells(const QString &range, const CCellFormat &format)
{
    Range r;
    return parseRange(range, &r) && mergeCells(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn, format);
}

bool CWorkbook::setColumnWidth(int column, double width)
{
    return setColumnWidth(column, column, width);
}

bool CWorkbook::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    Sheet *s = current();
    if (!s || firstColumn < 1 || lastColumn > MaxColumns || firstColumn > lastColumn || !std::isfinite(width)
        || width < 0 || width > 255)
        return false;
    // Widths are kept per column, so ranges may overlap and the later call wins: columns 1 to 5 at
    // 10 and then column 3 at 20 leaves the other four at 10.
    for (int c = firstColumn; c <= lastColumn; ++c)
        s->widths[c] = width;
    return true;
}

bool CWorkbook::setRowHeight(int row, double height)
{
    Sheet *s = current();
    // The format limits a row to 409 points, as it limits a column to 255 characters above. Zero
    // is accepted and hides the row.
    if (!s || row < 1 || row > MaxRows || !std::isfinite(height) || height < 0 || height > 409)
        return false;
    s->heights[row] = height;
    return true;
}

// A PNG file starts with its signature followed by the IHDR chunk.
static bool looksLikePng(const QByteArray &data)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the signature (8), the chunk length (4), the chunk name at offset 12 (4),
    // and the width and height (4 each). Only this start is checked, not the picture data behind
    // it.
    return data.size() >= 24 && data.startsWith(QByteArray::fromRawData(signature, 8)) && data.mid(12, 4) == "IHDR";
}

bool CWorkbook::insertImage(int row, int column, const QByteArray &png)
{
    Sheet *s = current();
    if (!s || !validCell(row, column) || !looksLikePng(png))
        return false;
    // The bytes are kept in the sheet until saveAs hands them to the library.
    s->pictures.append(Image{row, column, png});
    return true;
}

bool CWorkbook::insertImageFile(int row, int column, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return insertImage(row, column, f.readAll());
}

// ---------------------------------------------------------------- references

bool CWorkbook::parseCell(const QString &ref, int *row, int *column)
{
    int i = 0, col = 0, r = 0;
    const QString t = ref.trimmed().toUpper();
    while (i < t.size() && t[i] >= QLatin1Char('A') && t[i] <= QLatin1Char('Z')) {
        // Letters are digits of base 26 with A as 1, so "AB" gives 1 * 26 + 2 = 28. The limit is
        // tested after each letter, which also keeps a long run of letters from overflowing the
        // int.
        col = col * 26 + (t[i].unicode() - 'A' + 1);
        if (col > MaxColumns)
            return false;
        ++i;
    }
    const int letters = i;
    // isDigit is also true for digits of other scripts, for which subtracting '0' would give
    // nonsense, hence the ASCII test.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        r = r * 10 + (t[i].unicode() - '0');
        if (r > MaxRows)
            return false;
        ++i;
    }
    // There must be letters, then digits, then nothing more: "A", "12", "$A$1" and "A1x" are
    // refused, and "A0" fails on the row range. The outputs are set only after this, so a refusal
    // leaves them as they were.
    if (letters == 0 || i == letters || i != t.size() || !validCell(r, col))
        return false;
    *row = r;
    *column = col;
    return true;
}

bool CWorkbook::parseRange(const QString &ref, Range *range)
{
    const QStringList parts = ref.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    Range r;
    // The order of the corners is not checked: "C3:A1" parses, and mergeCells refuses it.
    if (!parseCell(parts[0], &r.firstRow, &r.firstColumn) || !parseCell(parts[1], &r.lastRow, &r.lastColumn))
        return false;
    *range = r;
    return true;
}

// ---------------------------------------------------------------- saving

namespace {

// Builds the file's styles from our formats, one per distinct look.
class FormatCache
{
public:
    // The formats belong to the workbook and are freed when it is closed, so the cache must not be
    // asked for one after workbook_close.
    explicit FormatCache(lxw_workbook *wb) : wb(wb) {}

    lxw_format *get(const CCellFormat &f)
    {
        // A null format is the library's default look, so plain cells need no style at all.
        if (f.isPlain())
            return nullptr;
        const QString key = f.key();
        auto it = made.constFind(key);
        if (it != made.constEnd())
            return it.value();
        lxw_format *x = workbook_add_format(wb);
        if (f.fontBold())
            format_set_bold(x);
        // A size of zero means none was chosen and leaves the library's default font size.
        if (f.fontSize() > 0)
            format_set_font_size(x, f.fontSize());
        switch (f.horizontalAlignment()) {
        case CCellFormat::HLeft: format_set_align(x, LXW_ALIGN_LEFT); break;
        case CCellFormat::HCenter: format_set_align(x, LXW_ALIGN_CENTER); break;
        case CCellFormat::HRight: format_set_align(x, LXW_ALIGN_RIGHT); break;
        case CCellFormat::HGeneral: break;
        }
        switch (f.verticalAlignment()) {
        case CCellFormat::VTop: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
        case CCellFormat::VCenter: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        case CCellFormat::VBottom: break;
        }
        if (f.textWrap())
            format_set_text_wrap(x);
        format_set_top(x, border(f.topBorderStyle()));
        format_set_right(x, border(f.rightBorderStyle()));
        format_set_bottom(x, border(f.bottomBorderStyle()));
        format_set_left(x, border(f.leftBorderStyle()));
        if (f.hasPatternBackground()) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, f.patternBackgroundColor());
        }
        if (!f.numberFormatCode().isEmpty())
            format_set_num_format(x, f.numberFormatCode().toUtf8().constData());
        made.insert(key, x);
        return x;
    }

private:
    static uint8_t border(CCellFormat::Border b)
    {
        switch (b) {
        case CCellFormat::BorderThin: return LXW_BORDER_THIN;
        case CCellFormat::BorderMedium: return LXW_BORDER_MEDIUM;
        case CCellFormat::BorderNone: break;
        }
        return LXW_BORDER_NONE;
    }

    lxw_workbook *wb;
    QHash<QString, lxw_format *> made;
};

// libxlsxwriter's failures in Russian.
QString workbookError(lxw_error rc)
{
    // Groups the codes by what the user can make of them; those without a text of their own are
    // shown by number.
    switch (rc) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return SystemError::text(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("ошибка записи книги");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("недопустимое имя листа");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("текст длиннее, чем вмещает ячейка");
    case LXW_ERROR_IMAGE_DIMENSIONS:
        return QStringLiteral("недопустимый размер рисунка");
    default:
        return QStringLiteral("книга не составлена (код ошибки %1)").arg(int(rc));
    }
}

// Reads back the file the library wrote: every part unpacks to the size
// the file gives it, and every XML part reads to its end. The library writes
// the parts through temporary files of its own and does not check those
// writes, so a full disk there gives a file that packs cut-off sheets
// although every call succeeded.
bool partsComplete(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = SystemError::russian(file.errorString());
        return false;
    }
    const QByteArray zip = file.readAll();
    const qint64 size = zip.size();
    // Both readers give 0 when the field would lie outside the file. A cut-off file thus fails the
    // signature checks below instead of being read past its end.
    auto u16 = [&](qint64 at) -> quint32 {
        return at >= 0 && at + 2 <= size ? qFromLittleEndian<quint16>(zip.constData() + at) : 0;
    };
    auto u32 = [&](qint64 at) -> quint32 {
        return at >= 0 && at + 4 <= size ? qFromLittleEndian<quint32>(zip.constData() + at) : 0;
    };
    const QString broken = QStringLiteral("Файл записан не полностью");
    // A zip archive is read from its end: the closing record gives the number of entries at offset
    // 10 and the start of the central directory at offset 16. Without that record the file was cut
    // short.
    const qint64 end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0) {
        *why = broken;
        return false;
    }
    qint64 entry = u32(end + 16);
    for (quint32 k = 0, entries = u16(end + 10); k < entries; ++k) {
        if (u32(entry) != 0x02014b50) {
            *why = broken;
            return false;
        }
        const quint32 method = u16(entry + 10);
        const quint32 packed = u32(entry + 20);
        const quint32 unpacked = u32(entry + 24);
        const quint32 nameLength = u16(entry + 28);
        const QString name = QString::fromUtf8(zip.mid(int(entry + 46), int(nameLength)));
        const qint64 local = u32(entry + 42);
        // A directory entry has 46 fixed bytes followed by its name, extra field and comment, so
        // this steps to the next one. The fields of the current entry have to be read before it.
        entry += 46 + nameLength + u16(entry + 30) + u16(entry + 32);
        // The data follows the part's local header: 30 fixed bytes, name and extra field. The
        // lengths are taken from that header, as its extra field may differ from the directory's.
        // For a part at offset 0 with the 19-letter name "[Content_Types].xml" and no extra field,
        // the data starts at 49.
        const qint64 data = local + 30 + u16(local + 26) + u16(local + 28);
        // The sum is 64-bit, so large values cannot wrap round and pass the size test. Method 0 is
        // stored and 8 is deflated; other methods are not handled.
        if (u32(local) != 0x04034b50 || data + packed > size || (method != 0 && method != 8)) {
            *why = broken;
            return false;
        }
        QByteArray content(int(unpacked), '\0');
        if (method == 0) {
            content = zip.mid(int(data), int(packed));
        } else {
            z_stream z{};
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef *>(content.data());
            z.avail_out = unpacked;
            // The negative window size tells zlib that the data is raw deflate without its own
            // header, as zip stores it. The buffer has exactly the announced size and everything
            // must unpack in one call: a stream that is longer, shorter or cut off fails one of
            // the three conditions.
            const bool whole = inflateInit2(&z, -MAX_WBITS) == Z_OK && inflate(&z, Z_FINISH) == Z_STREAM_END
                && z.total_out == unpacked;
            inflateEnd(&z);
            if (!whole) {
                *why = broken;
                return false;
            }
        }
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            // The sizes alone do not show a part that was already cut off when it was packed,
            // since they then describe the cut-off text correctly. Such a part ends inside an open
            // element, which the reader reports as an error.
            QXmlStreamReader xml(content);
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError()) {
                *why = broken;
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool CWorkbook::saveAs(const QString &path, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Не задано имя файла"));
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        return fail(QStringLiteral("Папка не найдена: %1").arg(QDir::toNativeSeparators(folder.path())));
    if (target.isDir())
        return fail(QStringLiteral("Это папка: %1").arg(QDir::toNativeSeparators(path)));

    // Written beside the target and moved over it at the end, so a failure
    // leaves an earlier file of that name as it was.
    QTemporaryFile tmp(folder.filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    // The temporary file has to be in the target's folder, because a rename works in one step only
    // within a file system. On the failing returns below, tmp deletes it when it goes out of
    // scope.
    if (!tmp.open())
        return fail(QStringLiteral("Нельзя создать файл в папке %1: %2")
                        .arg(QDir::toNativeSeparators(folder.path()), SystemError::russian(tmp.errorString())));
    const QString tmpName = tmp.fileName();
    // Closed so that the library can open the file by its name; the file itself stays until tmp is
    // destroyed.
    tmp.close();

    lxw_workbook *wb = workbook_new(QFile::encodeName(tmpName).constData());
    if (!wb)
        return fail(QStringLiteral("Недостаточно памяти"));
    FormatCache formats(wb);
    lxw_error rc = LXW_NO_ERROR;
    // Keeps the first error and lets the work go on, so that the workbook is still closed and its
    // memory freed.
    auto keep = [&rc](lxw_error e) {
        if (rc == LXW_NO_ERROR && e != LXW_NO_ERROR)
            rc = e;
    };

    // The worksheets stand in the same order as sheets, so selected is valid as an index into
    // both.
    QList<lxw_worksheet *> made;
    for (const Sheet &s : sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, s.sheetName.toUtf8().constData());
        if (!ws) {
            // This code has no text of its own in workbookError, so the user sees it by number.
            // The break still leads to workbook_close.
            rc = LXW_ERROR_PARAMETER_VALIDATION;
            break;
        }
        made << ws;
        // The library counts rows and columns from 0, hence the -1 here and in the calls below.
        for (auto it = s.widths.constBegin(); it != s.widths.constEnd(); ++it)
            keep(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr));
        for (auto it = s.heights.constBegin(); it != s.heights.constEnd(); ++it)
            keep(worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr));
        // Merges first: they write empty cells, which the cells below replace.
        for (const Range &r : s.merges)
            keep(worksheet_merge_range(ws, lxw_row_t(r.firstRow - 1), lxw_col_t(r.firstColumn - 1),
                                       lxw_row_t(r.lastRow - 1), lxw_col_t(r.lastColumn - 1), "", nullptr));
        for (auto it = s.cellMap.constBegin(); it != s.cellMap.constEnd(); ++it) {
            const lxw_row_t row = lxw_row_t(it.key().first - 1);
            const lxw_col_t col = lxw_col_t(it.key().second - 1);
            const Cell &c = it.value();
            lxw_format *f = formats.get(c.format);
            switch (c.kind) {
            case Cell::Text:
                // An empty text is written as a blank cell, which keeps its format.
                if (c.text.isEmpty())
                    keep(worksheet_write_blank(ws, row, col, f));
                else
                    keep(worksheet_write_string(ws, row, col, Text::xmlSafe(c.text).toUtf8().constData(), f));
                break;
            case Cell::Number:
                keep(worksheet_write_number(ws, row, col, c.number, f));
                break;
            case Cell::Empty:
                keep(worksheet_write_blank(ws, row, col, f));
                break;
            }
        }
        for (const Image &img : s.pictures)
            keep(worksheet_insert_image_buffer(ws, lxw_row_t(img.row - 1), lxw_col_t(img.column - 1),
                                               reinterpret_cast<const unsigned char *>(img.png.constData()),
                                               size_t(img.png.size())));
    }
    // An xlsx file must contain a sheet, so an empty workbook gets one under the library's default
    // name.
    if (made.isEmpty() && rc == LXW_NO_ERROR)
        made << workbook_add_worksheet(wb, nullptr);
    // After a break above, made is shorter than sheets, so the index is tested against made.
    if (selected >= 0 && selected < made.size())
        worksheet_activate(made[selected]);

    // The file is closed (and the workbook freed) whatever happened above;
    // a write it could not make leaves the system's reason in errno.
    errno = 0;
    // This writes the file and frees the workbook with its sheets and formats, so wb, made and
    // formats must not be used from here on.
    const lxw_error closed = workbook_close(wb);
    const int closeErrno = errno;
    keep(closed);
    // errno is meaningful only if the failure came from closing. An error kept from an earlier
    // step gets the library's text, as does a failed close that left errno at 0.
    if (rc != LXW_NO_ERROR)
        return fail(rc == closed && closeErrno != 0 ? SystemError::text(closeErrno) : workbookError(rc));
    QString incomplete;
    if (!partsComplete(tmpName, &incomplete))
        return fail(incomplete);
    // On the disk before it takes the old file's place.
    {
        // The library's descriptor is closed by now. fsync works on the file, not on the
        // descriptor that wrote it, so opening it again for reading is enough.
        QFile written(tmpName);
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
            return fail(SystemError::text(errno));
    }

    // A file of the user's that the report replaces keeps its mode; any
    // other gets the mode of a new file. Never a mode read through a link:
    // in a shared folder another account's link could lend the report the
    // mode of a file open to all.
    struct stat standing;
    // lstat looks at the name itself, so a link is no regular file here and counts as absent. An
    // own file with mode 0640 passes 0640 on. Otherwise a mask of 022 gives 0644, and a mask of
    // 0277 would leave 0400, which the last term raises to 0600.
    const bool ownFile = ::lstat(QFile::encodeName(path).constData(), &standing) == 0 && S_ISREG(standing.st_mode)
                         && standing.st_uid == ::geteuid();
    // A new file: read and write for all that the umask leaves, always for the user.
    const mode_t mode = ownFile ? (standing.st_mode & 0777) : ((0666 & ~startUmask) | 0600);
    // QTemporaryFile creates its file for the owner alone, so without this step others could not
    // read the report. It comes before the rename, so the target name never shows the wrong mode.
    if (::chmod(QFile::encodeName(tmpName).constData(), mode) != 0)
        return fail(SystemError::text(errno));

    // The rename swaps the files in one step: a reader finds either the old workbook or the
    // complete new one. If path is a link, the link itself is replaced, not the file it leads to.
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(SystemError::text(errno));
    // Set only after the rename has succeeded, when the temporary name no longer exists and there
    // is nothing left to clean up.
    tmp.setAutoRemove(false);
    return true;
}
