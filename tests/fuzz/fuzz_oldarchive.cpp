// Fuzzing harness of the old calculation file readers: the same bytes go to
// all three layouts. Besides not crashing, hanging or leaking, every result
// must keep the shape the preview relies on, and hold no more segments than
// the file has room for.
#include "archive/oldarchivefile.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkShape(int kind, const OldArchive::Result &r, qint64 size)
{
    check(r.lines.size() == r.ulin.size() && r.ulin.size() == r.pg.size());
    if (r.error) {
        check(r.lines.isEmpty() && r.lineNames.isEmpty() && r.captions.isEmpty() && r.blockSegmentCounts.isEmpty()
              && r.lineBlockCounts.isEmpty());
        return;
    }
    for (const TULin &u : r.ulin)
        check(std::isfinite(u.length) && std::isfinite(u.Xyd) && std::isfinite(u.Vv));
    const qint64 n = r.lines.size();
    switch (kind) {
    case OldArchive::AcFile:
        check(n == 0 || OldArchive::kAcHeader + (n - 1) * OldArchive::kAcRecord < size);
        break;
    case OldArchive::TrosFile:
        check(n == 0 || OldArchive::kTrosHeader + (n - 1) * OldArchive::kTrosRecord < size);
        break;
    default: {
        check(n <= size / OldArchive::kDcSegment);
        check(r.lineNames.size() == r.captions.size() && r.captions.size() == r.lineBlockCounts.size());
        qint64 blocks = 0, segments = 0;
        for (const QStringList &c : r.captions)
            check(c.size() == OldArchive::kCaptionCount);
        for (int b : r.lineBlockCounts) {
            check(b >= 0 && b <= OldArchive::kDcBlocksPerLine);
            blocks += b;
        }
        for (int s : r.blockSegmentCounts) {
            check(s >= 0);
            segments += s;
        }
        check(blocks == r.blockSegmentCounts.size() && segments == n);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(std::numeric_limits<int>::max()))
        return 0;
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    for (int kind : {OldArchive::AcFile, OldArchive::DcFile, OldArchive::TrosFile})
        checkShape(kind, OldArchive::read(kind, file), qint64(size));
    return 0;
}
