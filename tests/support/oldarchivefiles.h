#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstring>

// Files of the previous generation's three calculation layouts, written byte
// by byte from their record tables, for the reader tests and the fuzzing
// seeds. Every byte that a layout leaves unused holds kFiller, so a reader
// that takes a field from the wrong place reads a value nobody wrote.
// Texts are given as the Windows-1251 bytes the old program stored.
namespace OldArchiveFiles {

constexpr char kFiller = 0x5A;

// A buffer written at absolute offsets; it grows as needed.
class Bytes
{
public:
    QByteArray data;

    void reserve(qint64 end)
    {
        if (data.size() < end)
            data.append(QByteArray(int(end - data.size()), kFiller));
    }
    void i32(qint64 at, qint32 value)
    {
        reserve(at + 4);
        qToLittleEndian<qint32>(value, data.data() + at);
    }
    void f32(qint64 at, float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        reserve(at + 4);
        qToLittleEndian<quint32>(bits, data.data() + at);
    }
    void s8(qint64 at, int value)
    {
        reserve(at + 1);
        data[int(at)] = char(value);
    }
    // A text block as the old program wrote it: a length byte, the text,
    // NULs up to the block's end (a text of size - 1 bytes has no NUL).
    void text(qint64 at, int size, const QByteArray &text)
    {
        reserve(at + size);
        data[int(at)] = char(text.size());
        for (int i = 1; i < size; ++i)
            data[int(at + i)] = i - 1 < text.size() ? text[i - 1] : '\0';
    }
    // A block of exactly these bytes (tests of the decoders).
    void raw(qint64 at, const QByteArray &bytes)
    {
        reserve(at + bytes.size());
        data.replace(int(at), bytes.size(), bytes);
    }
};

// One segment with everything any layout can carry; each layout writes the
// fields it has. Values are exact in single precision unless a test wants
// otherwise.
struct Segment
{
    QByteArray first = "\xcf\xf1 \xc0";   // "Пс А"
    QByteArray second = "\xcf\xf1 \xc1";  // "Пс Б"
    QByteArray wire = "\xc0\xd1" "120";   // "АС120": fills its block, no NUL
    qint32 line = 1;
    qint8 classU = 3;
    qint8 kind = 0;
    float length = 12.5f;
    float T = -5, Vv = 5, Ang = 90, bg = 1.5f, gamma = 0.875f, Lgu = 4.5f;
    float SAl = 120, Sst = 19.5f, d = 1.5f, r20 = 0.25f, beta = 0.00390625f, mAl = 330, mst = 150.5f;
    qint32 wires = 1;
    float Xsys1 = 1.5f, Xsys2 = 2.5f, Rsys1 = 0.5f, Rsys2 = 0.75f, Rzaz1 = 0.125f, Rzaz2 = 0.375f, Rzem = 100;
    float U1 = 110;
};

struct Block
{
    qint8 kind = 0;
    float Xreac1 = 3.5f, Xsys1 = 4.5f, Rzaz1 = 0.625f, U1 = 35;
    float Xreac2 = 5.5f, Xsys2 = 6.5f, Rzaz2 = 0.875f, U2 = 36;
    QList<Segment> segments;
    qint64 offset = 0; // written by dcFile
};

struct Line
{
    QByteArray name = "\xcb\xe8\xed\xe8\xff";  // "Линия"
    QList<Block> blocks;
    // Which of the ten offset offsetSlots the blocks take, in order (default: the first ones).
    QList<int> offsetSlots;
    // Twenty 21-byte caption blocks; missing ones are written as a caption "Kb".
    QList<QByteArray> captions;
};

inline QByteArray acFile(const QList<Segment> &segments)
{
    Bytes b;
    b.i32(0, segments.size());
    b.i32(4, 77);
    for (int i = 0; i < 20; ++i)
        b.text(8 + 21 * i, 21, "hdr");
    for (int k = 0; k < segments.size(); ++k) {
        const Segment &s = segments[k];
        const qint64 r = 428 + 493LL * k;
        b.text(r + 0, 26, s.first);
        b.text(r + 26, 26, s.second);
        b.i32(r + 52, s.line);
        b.f32(r + 56, s.length);
        b.s8(r + 64, s.classU);
        b.s8(r + 69, s.kind);
        b.f32(r + 70, s.Xsys1);
        b.f32(r + 74, s.Xsys2);
        b.f32(r + 78, s.Rsys1);
        b.f32(r + 82, s.Rsys2);
        b.f32(r + 86, s.Rzaz1);
        b.f32(r + 90, s.Rzaz2);
        b.f32(r + 94, s.Rzem);
        b.f32(r + 103, s.T);
        b.f32(r + 107, s.Vv);
        b.f32(r + 111, s.Ang);
        b.f32(r + 119, s.bg);
        b.f32(r + 127, s.gamma);
        b.f32(r + 131, s.Lgu);
        b.text(r + 135, 6, s.wire.left(5));
        b.f32(r + 141, s.SAl);
        b.f32(r + 145, s.Sst);
        b.f32(r + 149, s.d);
        b.f32(r + 157, s.r20);
        b.f32(r + 161, s.beta);
        b.f32(r + 165, s.mAl);
        b.f32(r + 169, s.mst);
        for (int g = 0; g < 80; ++g)
            b.f32(r + 173 + 4 * g, 1000.0f + g);
        b.f32(r + 173 + 8, s.U1);
        b.reserve(r + 493);
    }
    return b.data;
}

inline QByteArray trosFile(const QList<Segment> &segments)
{
    Bytes b;
    b.i32(0, segments.size());
    for (int k = 0; k < segments.size(); ++k) {
        const Segment &s = segments[k];
        const qint64 r = 4 + 748LL * k;
        b.text(r + 0, 26, s.first);
        b.text(r + 26, 26, s.second);
        b.i32(r + 52, s.line);
        b.s8(r + 56, s.classU);
        b.f32(r + 61, s.length);
        b.f32(r + 65, s.T);
        b.f32(r + 69, s.Vv);
        b.f32(r + 73, s.Ang);
        b.f32(r + 81, s.bg);
        b.f32(r + 89, s.gamma);
        b.f32(r + 93, s.Lgu);
        b.text(r + 97, 6, s.wire.left(5));
        b.f32(r + 103, s.Sst);
        b.f32(r + 107, s.d);
        b.f32(r + 111, s.mst);
        b.s8(r + 723, s.kind);
        b.f32(r + 724, s.U1);
        b.f32(r + 728, s.Xsys1);
        b.f32(r + 732, s.Rsys1);
        b.f32(r + 740, s.Rzaz1);
        b.f32(r + 744, s.Rzem);
        b.reserve(r + 748);
    }
    return b.data;
}

// The directory first, then the blocks one after another in line order; each
// block's offset is written back into lines.
inline QByteArray dcFile(QList<Line> &lines)
{
    Bytes b;
    b.i32(5, lines.size());
    qint64 next = 9 + 565LL * lines.size();
    for (Line &line : lines)
        for (Block &block : line.blocks) {
            block.offset = next;
            next += 164 + 163LL * block.segments.size();
        }
    for (int l = 0; l < lines.size(); ++l) {
        const Line &line = lines[l];
        const qint64 e = 9 + 565LL * l;
        b.i32(e, line.blocks.size());
        b.text(e + 4, 21, line.name);
        for (int slot = 0; slot < 10; ++slot)
            b.i32(e + 25 + 4 * slot, 0);
        for (int k = 0; k < line.blocks.size(); ++k)
            b.i32(e + 25 + 4 * (k < line.offsetSlots.size() ? line.offsetSlots[k] : k), qint32(line.blocks[k].offset));
        for (int c = 0; c < 20; ++c) {
            if (c < line.captions.size())
                b.raw(e + 145 + 21 * c, line.captions[c].leftJustified(21, '\0', true));
            else
                b.text(e + 145 + 21 * c, 21, "K" + QByteArray::number(c));
        }
    }
    for (const Line &line : lines)
        for (const Block &block : line.blocks) {
            const qint64 h = block.offset;
            b.i32(h, block.segments.size());
            b.s8(h + 8, block.kind);
            b.f32(h + 66, block.Xreac1);
            b.f32(h + 74, block.Xsys1);
            b.f32(h + 78, block.Rzaz1);
            b.f32(h + 82, block.U1);
            b.f32(h + 141, block.Xreac2);
            b.f32(h + 149, block.Xsys2);
            b.f32(h + 153, block.Rzaz2);
            b.f32(h + 157, block.U2);
            for (int k = 0; k < block.segments.size(); ++k) {
                const Segment &s = block.segments[k];
                const qint64 r = h + 164 + 163LL * k;
                b.text(r + 0, 6, s.wire.left(5));
                b.f32(r + 6, s.SAl);
                b.f32(r + 10, s.Sst);
                b.f32(r + 14, s.d);
                b.f32(r + 22, s.r20);
                b.f32(r + 26, s.beta);
                b.f32(r + 30, s.mAl);
                b.f32(r + 34, s.mst);
                b.text(r + 38, 26, s.first);
                b.text(r + 64, 26, s.second);
                b.f32(r + 90, s.length);
                b.i32(r + 94, s.wires);
                b.f32(r + 106, s.T);
                b.f32(r + 110, s.Vv);
                b.f32(r + 114, s.Ang);
                b.f32(r + 139, s.bg);
                b.f32(r + 147, s.gamma);
                b.f32(r + 151, s.Lgu);
                b.reserve(r + 163);
            }
            b.reserve(h + 164 + 163LL * block.segments.size());
        }
    return b.data;
}

// A direct-current line of blocks with n segments each.
inline Line dcLine(const QByteArray &name, const QList<int> &segmentsPerBlock)
{
    Line line;
    line.name = name;
    for (int n : segmentsPerBlock) {
        Block block;
        for (int k = 0; k < n; ++k) {
            Segment s;
            s.first = name + "-" + QByteArray::number(line.blocks.size()) + "-" + QByteArray::number(k);
            block.segments << s;
        }
        line.blocks << block;
    }
    return line;
}

// Offsets of the fields that the hostile cases rewrite.
constexpr qint64 kDcLineCount = 5;
inline qint64 dcEntry(int line) { return 9 + 565LL * line; }
inline qint64 dcSlot(int line, int slot) { return dcEntry(line) + 25 + 4 * slot; }

} // namespace OldArchiveFiles
