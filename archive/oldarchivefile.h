#pragma once

#include "engine/calcrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// Readers of the calculation files of the previous generation: alternating
// current and ground wire ("*.dat", two layouts) and direct current ("*.gld",
// a line directory and blocks at absolute offsets). Little-endian i32, single
// reals widened to double, signed byte codes and fixed Windows-1251 text
// blocks whose first byte is a length byte that nobody ever used as one.
//
// The readers take the file's bytes and no widget, so the import window, the
// tests and the fuzzing harness share them. A number read past the end of
// the file is 0 and a text block past it is empty, as the old program read
// them. What the old program trusted and we do not: counts that would make
// us allocate or loop beyond what the file holds, block counts that disagree
// with the directory, and reals that are not finite. Such a file is refused
// as a whole (Result::error), nothing of it is handed on.
namespace OldArchive {

// The file kinds of the import window, in its radio buttons' order.
enum Kind { AcFile = 1, DcFile = 2, TrosFile = 3 };

// Layout sizes, bytes.
constexpr int kAcHeader = 428;
constexpr int kAcRecord = 493;
constexpr int kDcHead = 9;          // 5 unused bytes and L
constexpr int kDcEntry = 565;
constexpr int kDcBlockHeader = 164;
constexpr int kDcSegment = 163;
constexpr int kDcBlocksPerLine = 10;
constexpr int kTrosHeader = 4;
constexpr int kTrosRecord = 748;
constexpr int kCaptionBlock = 21;
constexpr int kCaptionCount = 20;
constexpr int kCaptionField = kCaptionBlock * kCaptionCount; // 420
// The largest file read at all: some 34 000 alternating-current or 100 000
// direct-current segments, far beyond the set-ups the old program kept and
// the preview can show. A larger file is refused before it is read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// What a file hands on to the preview: three arrays of equal length, one
// element per segment in file order, and for a direct-current file its lines
// (names, twenty captions each, block count each) and the segment count of
// every block in reading order.
struct Result
{
    QVector<TLine> lines;
    QVector<TULin> ulin;
    QVector<TPG> pg;
    QStringList lineNames;
    QList<QStringList> captions;
    QList<int> blockSegmentCounts;
    QList<int> lineBlockCounts;
    bool error = false;  // the file was refused; everything above is empty

    int count() const { return lines.size(); }
};

Result readAc(const QByteArray &file);
Result readDc(const QByteArray &file);
Result readTros(const QByteArray &file);
// By the window's kind; any other kind is refused.
Result read(int kind, const QByteArray &file);

// One text block of size bytes: the bytes after the first up to the first
// NUL, Windows-1251; a block starting with NUL is empty whatever follows.
QString getStringToBinary(const char *block, int size);
// The twenty 21-byte caption blocks of a direct-current line (a 420-byte
// field): each from its second byte up to the first NUL, whatever the first
// byte holds, without the control characters the old program wrote as
// formatting (U+0001..U+0003, U+0005..U+000C, U+000E..U+0014).
QStringList getStringToBinaryDC(const char *field);

} // namespace OldArchive
