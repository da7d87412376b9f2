/*
 * Builds in memory the named byte arrays that the replay program runs or writes out as files. One
 * sound file per layout comes first, and the truncated and single-value seeds are copies derived
 * from those three. Block positions are read from the line lists only after dcFile has been given
 * them, so that order must stay.
 */
#pragma once

#include "tests/support/oldarchivefiles.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <limits>

// The seed corpus of the fuzzing runs: sound files of each layout, the same
// cut short at telling places, and the hostile counts and values that the
// readers refuse. Named so that a failing replay says which one.
namespace OldArchiveSeeds {

using Seed = QPair<QString, QByteArray>;

inline QList<Seed> all()
{
    using namespace OldArchiveFiles;
    QList<Seed> seeds;
    // Names double as file names when the seeds are written out, so a repeated name would
    // overwrite an earlier seed.
    auto add = [&seeds](const QString &name, const QByteArray &bytes) { seeds << Seed(name, bytes); };

    QList<Segment> ac;
    for (int k = 0; k < 3; ++k) {
        Segment s;
        // The line numbers run 7, 3, 7, so one number comes back after a different one.
        s.line = k == 1 ? 3 : 7;
        s.kind = qint8(k);
        ac << s;
    }
    const QByteArray acFileBytes = acFile(ac);
    QList<Segment> tros = ac;
    for (Segment &s : tros)
        s.kind = 1;
    const QByteArray trosFileBytes = trosFile(tros);
    QList<Line> dcLines = {dcLine("L1", {2, 1}), dcLine("L2", {3, 0})};
    dcLines[1].offsetSlots = {2, 7};
    const QByteArray dcFileBytes = dcFile(dcLines);

    add("ac", acFileBytes);
    add("tros", trosFileBytes);
    add("dc", dcFileBytes);
    add("empty", QByteArray());
    for (int cut : {3, 428, 428 + 493 + 60, int(acFileBytes.size()) - 1})
        add(QString("ac-cut-%1").arg(cut), acFileBytes.left(cut));
    for (int cut : {4, 4 + 748 + 100, int(trosFileBytes.size()) - 1})
        add(QString("tros-cut-%1").arg(cut), trosFileBytes.left(cut));
    // The casts keep the whole braced list qint64; mixed integer types would not compile here.
    for (qint64 cut : {qint64(7), dcEntry(1) + 30, dcLines[0].blocks[1].offset + 2, dcLines[1].blocks[0].offset + 164 + 163 + 20,
                       qint64(dcFileBytes.size()) - 1})
        add(QString("dc-cut-%1").arg(cut), dcFileBytes.left(int(cut)));

    // Takes the bytes by value, so each seed differs from the sound file in one number only.
    auto patched = [](QByteArray bytes, qint64 at, qint32 value) {
        Bytes b;
        b.data = bytes;
        b.i32(at, value);
        return b.data;
    };
    const qint32 maxInt = std::numeric_limits<qint32>::max();
    add("ac-n-negative", patched(acFileBytes, 0, -1));
    add("ac-n-max", patched(acFileBytes, 0, maxInt));
    // The sound file holds three segments, so a count of 4 claims just one more.
    add("ac-n-one-too-many", patched(acFileBytes, 0, 4));
    add("tros-n-negative", patched(trosFileBytes, 0, -7));
    add("tros-n-huge", patched(trosFileBytes, 0, 1000000000));
    add("dc-l-huge", patched(dcFileBytes, kDcLineCount, 1000000000));
    add("dc-l-negative", patched(dcFileBytes, kDcLineCount, -1));
    add("dc-b-eleven", patched(dcFileBytes, dcEntry(0), 11));
    // L1 was built with two blocks, so 1 contradicts its directory while staying in range.
    add("dc-b-differs", patched(dcFileBytes, dcEntry(0), 1));
    add("dc-b-negative", patched(dcFileBytes, dcEntry(1), -2));
    add("dc-n-negative", patched(dcFileBytes, dcLines[0].blocks[0].offset, -5));
    add("dc-n-max", patched(dcFileBytes, dcLines[0].blocks[0].offset, maxInt));
    add("dc-offset-past-end", patched(dcFileBytes, dcSlot(0, 1), maxInt));
    add("dc-offset-negative", patched(dcFileBytes, dcSlot(0, 1), -100));
    add("dc-offset-on-directory", patched(dcFileBytes, dcSlot(0, 1), 5));
    // Ten lines whose every block is the same one: the total outgrows the file.
    {
        QList<Line> shared = {dcLine("S", {3})};
        QByteArray bytes = dcFile(shared);
        const qint64 block = shared[0].blocks[0].offset;
        Bytes b;
        b.data = bytes;
        b.i32(kDcLineCount, 1);
        b.i32(dcEntry(0), 10);
        // All ten slots lead to the one block of 3 segments, which adds up to 30 where the bytes
        // hold 3.
        for (int slot = 0; slot < 10; ++slot)
            b.i32(dcSlot(0, slot), qint32(block));
        add("dc-shared-blocks", b.data);
    }
    Segment bad;
    bad.length = std::numeric_limits<float>::quiet_NaN();
    add("ac-nan-length", acFile({bad}));
    // Resets the length to a finite value, so that the infinity is what the next seed tests.
    bad.length = 1;
    bad.Vv = std::numeric_limits<float>::infinity();
    add("tros-infinite-wind", trosFile({bad}));
    return seeds;
}

} // namespace OldArchiveSeeds
