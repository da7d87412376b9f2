#include "archive/oldarchivefile.h"

#include "engine/craspg.h"

#include <QTextCodec>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace OldArchive {

namespace {

// Phase distances (m) and earth-return depth (m) with which the old program
// gave every imported alternating-current segment its X_уд.
constexpr double kImportAB = 9.0;
constexpr double kImportBC = 5.39;
constexpr double kImportCA = 8.6;
constexpr double kImportDepth = 1000.0;

// The first scheme kinds of the direct-current and ground-wire layouts: their
// files count scheme codes from there.
constexpr int kDcKindBase = CRasPG::cF_F10;
constexpr int kTrosKindBase = CRasPG::cTZW;

QTextCodec *cp1251()
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}

QString decode(const char *bytes, int size)
{
    return size > 0 ? cp1251()->toUnicode(bytes, size) : QString();
}

// Fields of a record at a base offset of the file. Every position is 64-bit:
// a base comes from a 32-bit count or offset and the file, and their sum must
// not wrap. What lies past the end reads as 0, a text block past it as the
// part still inside the file.
class View
{
public:
    View(const QByteArray &file, qint64 base) : file(file), base(base) {}

    qint32 i32(int offset) const
    {
        const char *p = at(offset, 4);
        return p ? qFromLittleEndian<qint32>(p) : 0;
    }
    double f32(int offset) const
    {
        const char *p = at(offset, 4);
        if (!p)
            return 0;
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    int s8(int offset) const
    {
        const char *p = at(offset, 1);
        return p ? static_cast<qint8>(*p) : 0;
    }
    // Up to size bytes from offset, as many as the file still holds.
    QByteArray bytes(int offset, int size) const
    {
        const qint64 pos = base + offset;
        if (pos < 0 || pos >= file.size())
            return QByteArray();
        return file.mid(static_cast<int>(pos), static_cast<int>(qMin<qint64>(size, file.size() - pos)));
    }
    QString text(int offset, int size) const
    {
        const QByteArray block = bytes(offset, size);
        return getStringToBinary(block.constData(), block.size());
    }

private:
    const char *at(int offset, int size) const
    {
        const qint64 pos = base + offset;
        return pos >= 0 && pos <= file.size() - size ? file.constData() + pos : nullptr;
    }

    const QByteArray &file;
    qint64 base;
};

// Every record handed on starts from zero, the keys of its schemes included:
// the readers fill what the layouts carry and nothing else.
TPG zeroPg()
{
    TPG pg;
    pg.classU = 0;
    pg.kind = 0;
    pg.kind2 = 0;
    return pg;
}

bool finite(const TLine &line, const TULin &u, const TPG &pg)
{
    for (double v : {line.length, u.SAl, u.Sst, u.dpr, u.mAl, u.mst, u.r20, u.beta, u.maxTempInLongTime, u.length,
                     u.Lgu, u.T, u.Vv, u.Ang, u.bg, u.gamma, u.Xyd, pg.Xsys1, pg.Xsys2, pg.Rsys1, pg.Rsys2, pg.Rzaz1,
                     pg.Rzaz2, pg.Rzem, pg.U1, pg.U2, pg.Xreac1, pg.Xreac2})
        if (!std::isfinite(v))
            return false;
    return true;
}

Result refused()
{
    Result r;
    r.error = true;
    return r;
}

// count records of recordSize after a header of headerSize: each must start
// inside the file (the last one may be cut short, it then reads zeros).
bool recordsStartInside(qint64 count, qint64 headerSize, qint64 recordSize, qint64 fileSize)
{
    return count >= 0 && (count == 0 || headerSize + (count - 1) * recordSize < fileSize);
}

// False for a segment with a real that is not finite: it would reach the
// segment rows, the archive texts and the engine.
bool append(Result &r, const TLine &line, const TULin &u, const TPG &pg)
{
    if (!finite(line, u, pg))
        return false;
    r.lines.append(line);
    r.ulin.append(u);
    r.pg.append(pg);
    return true;
}

void reserve(Result &r, qint64 count)
{
    // Callers have held count to what the file can hold.
    r.lines.reserve(static_cast<int>(count));
    r.ulin.reserve(static_cast<int>(count));
    r.pg.reserve(static_cast<int>(count));
}

// The weather and ice of a segment; the two layouts with a record per
// segment keep them at the same distances from the air temperature.
void readWeather(const View &v, int airTemp, TULin &u)
{
    u.T = v.f32(airTemp);
    u.Vv = v.f32(airTemp + 4);
    u.Ang = v.f32(airTemp + 8);
    u.bg = v.f32(airTemp + 16);
    u.gamma = v.f32(airTemp + 24);
    u.Lgu = v.f32(airTemp + 28);
}

} // namespace

QString getStringToBinary(const char *block, int size)
{
    if (size <= 0 || block[0] == '\0')
        return QString();
    const char *end = static_cast<const char *>(std::memchr(block, '\0', size));
    const int length = end ? static_cast<int>(end - block) : size;
    return decode(block + 1, length - 1);
}

QStringList getStringToBinaryDC(const char *field)
{
    static const ushort drop[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};
    QStringList texts;
    for (int i = 0; i < kCaptionCount; ++i) {
        const char *text = field + i * kCaptionBlock + 1;
        const char *end = static_cast<const char *>(std::memchr(text, '\0', kCaptionBlock - 1));
        QString caption = decode(text, end ? static_cast<int>(end - text) : kCaptionBlock - 1);
        for (ushort c : drop)
            caption.remove(QChar(c));
        texts << caption;
    }
    return texts;
}

namespace {

// The two layouts of a header with the count N first and then N records of
// one size, each starting with the segment's two names and its line number.
template <typename Fill>
Result readRecords(const QByteArray &file, int headerSize, int recordSize, Fill fill)
{
    const qint64 n = View(file, 0).i32(0);
    if (!recordsStartInside(n, headerSize, recordSize, file.size()))
        return refused();
    Result r;
    reserve(r, n);
    for (qint64 k = 0; k < n; ++k) {
        const View v(file, headerSize + k * recordSize);
        TLine line;
        TULin u;
        TPG pg = zeroPg();
        line.firstName = v.text(0, 26);
        line.secondName = v.text(26, 26);
        line.lineNumber = v.i32(52);
        u.p_count = 1;
        fill(v, line, u, pg);
        u.length = line.length;
        if (!append(r, line, u, pg))
            return refused();
    }
    return r;
}

} // namespace

Result readAc(const QByteArray &file)
{
    return readRecords(file, kAcHeader, kAcRecord, [](const View &v, TLine &line, TULin &u, TPG &pg) {
        line.length = v.f32(56);
        pg.classU = v.s8(64);
        pg.kind = v.s8(69);
        pg.Xsys1 = v.f32(70);
        pg.Xsys2 = v.f32(74);
        pg.Rsys1 = v.f32(78);
        pg.Rsys2 = v.f32(82);
        pg.Rzaz1 = v.f32(86);
        pg.Rzaz2 = v.f32(90);
        pg.Rzem = v.f32(94);
        readWeather(v, 103, u);
        u.name = v.text(135, 6);
        u.SAl = v.f32(141);
        u.Sst = v.f32(145);
        u.dpr = v.f32(149);
        u.r20 = v.f32(157);
        u.beta = v.f32(161);
        u.mAl = v.f32(165);
        u.mst = v.f32(169);
        // Twenty groups of four reals; only the third of the first is used.
        pg.U1 = v.f32(173 + 8);
        CRasPG::Ras_Xud(pg, kImportAB, kImportBC, kImportCA, kImportDepth, u.dpr, &u.Xyd, 1);
    });
}

Result readTros(const QByteArray &file)
{
    return readRecords(file, kTrosHeader, kTrosRecord, [](const View &v, TLine &line, TULin &u, TPG &pg) {
        pg.classU = v.s8(56);
        line.length = v.f32(61);
        readWeather(v, 65, u);
        u.name = v.text(97, 6);
        u.Sst = v.f32(103);
        u.dpr = v.f32(107);
        u.mst = v.f32(111);
        pg.kind = v.s8(723) + kTrosKindBase;
        pg.U1 = v.f32(724);
        pg.Xsys1 = v.f32(728);
        pg.Rsys1 = v.f32(732);
        pg.Rzaz1 = v.f32(740);
        pg.Rzem = v.f32(744);
    });
}

Result readDc(const QByteArray &file)
{
    const qint64 size = file.size();
    const qint64 lineCount = View(file, 0).i32(5);
    if (!recordsStartInside(lineCount, kDcHead, kDcEntry, size))
        return refused();

    Result r;
    QList<qint64> offsets;
    for (qint64 l = 0; l < lineCount; ++l) {
        const View entry(file, kDcHead + l * kDcEntry);
        const int blocks = entry.i32(0);
        r.lineNames << entry.text(4, 21);
        int given = 0;
        for (int b = 0; b < kDcBlocksPerLine; ++b) {
            const qint32 offset = entry.i32(25 + 4 * b);
            if (offset != 0) {
                offsets << offset;
                ++given;
            }
        }
        // The preview hands each line its B blocks in reading order: a B that
        // disagrees with the directory would give blocks to the wrong line.
        if (blocks < 0 || blocks > kDcBlocksPerLine || blocks != given)
            return refused();
        r.lineBlockCounts << blocks;
        QByteArray captions = entry.bytes(145, kCaptionField);
        captions.append(QByteArray(kCaptionField - captions.size(), '\0'));
        r.captions << getStringToBinaryDC(captions.constData());
    }

    // First pass: the segment counts, checked before anything is allocated.
    // A block outside the file reads n = 0. Blocks may share an offset, so
    // the total is held to what the file could hold at all.
    qint64 total = 0;
    for (qint64 offset : offsets) {
        const qint64 n = View(file, offset).i32(0);
        if (!recordsStartInside(n, offset + kDcBlockHeader, kDcSegment, size))
            return refused();
        total += n;
        if (total > size / kDcSegment)
            return refused();
    }
    reserve(r, total);

    for (qint64 offset : offsets) {
        const View block(file, offset);
        const int n = block.i32(0);
        r.blockSegmentCounts << n;
        TPG pg = zeroPg();
        pg.kind = block.s8(8) + kDcKindBase;
        pg.Xreac1 = block.f32(66);
        pg.Xsys1 = block.f32(74);
        pg.Rzaz1 = block.f32(78);
        pg.U1 = block.f32(82);
        pg.Xreac2 = block.f32(141);
        pg.Xsys2 = block.f32(149);
        pg.Rzaz2 = block.f32(153);
        pg.U2 = block.f32(157);
        for (int k = 0; k < n; ++k) {
            const View v(file, offset + kDcBlockHeader + qint64(k) * kDcSegment);
            TLine line;
            TULin u;
            u.name = v.text(0, 6);
            u.SAl = v.f32(6);
            u.Sst = v.f32(10);
            u.dpr = v.f32(14);
            u.r20 = v.f32(22);
            u.beta = v.f32(26);
            u.mAl = v.f32(30);
            u.mst = v.f32(34);
            line.firstName = v.text(38, 26);
            line.secondName = v.text(64, 26);
            line.length = v.f32(90);
            u.length = line.length;
            u.p_count = v.i32(94);
            u.T = v.f32(106);
            u.Vv = v.f32(110);
            u.Ang = v.f32(114);
            u.bg = v.f32(139);
            u.gamma = v.f32(147);
            u.Lgu = v.f32(151);
            // The calculator writes nothing for a direct-current kind: X_уд stays 0.
            CRasPG::Ras_Xud(pg, kImportAB, kImportBC, kImportCA, kImportDepth, u.dpr, &u.Xyd, u.p_count);
            if (!append(r, line, u, pg))
                return refused();
        }
    }
    return r;
}

Result read(int kind, const QByteArray &file)
{
    switch (kind) {
    case AcFile:
        return readAc(file);
    case DcFile:
        return readDc(file);
    case TrosFile:
        return readTros(file);
    default:
        return refused();
    }
}

} // namespace OldArchive
