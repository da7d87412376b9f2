/*
 * Checks that the OldArchive readers turn the bytes of three binary layouts, for alternating
 * current, direct current and ground wire, into parallel lists of TLine, TULin and TPG records. A
 * test builds a file in memory from Segment, Block and Line values, may then overwrite or cut
 * bytes at fixed offsets, and passes it to OldArchive::read or to one layout's own reader. Where
 * whole records are compared, the result and a hand-filled Expected both go through dump, so a
 * value in the wrong field shows as a text difference. The text and caption decoders are also
 * tested directly on raw byte blocks.
 */
#include "archive/oldarchivefile.h"
#include "engine/craspg.h"
#include "tests/support/oldarchivefiles.h"

#include <QtTest>

#include <limits>

using namespace OldArchiveFiles;

namespace {

QString num(double v)
{
    // Seventeen significant digits tell any two different doubles apart, so comparing the texts is
    // as strict as comparing the numbers.
    return QString::number(v, 'g', 17);
}

// Every field of the three records of a segment, so that one comparison also
// shows the fields that must have stayed 0. X_уд is computed, not read: six
// digits, as the program shows it.
QString dump(const TLine &l, const TULin &u, const TPG &pg)
{
    // Each value carries its field's name, so a failed comparison shows which field differs. A
    // field added to one of the three structs goes unchecked until it is listed here.
    QStringList f;
    f << "first=" + l.firstName << "second=" + l.secondName << "line=" + QString::number(l.lineNumber)
      << "length=" + num(l.length);
    f << "wire=" + u.name << "SAl=" + num(u.SAl) << "Sst=" + num(u.Sst) << "d=" + num(u.dpr) << "mAl=" + num(u.mAl)
      << "mst=" + num(u.mst) << "r20=" + num(u.r20) << "beta=" + num(u.beta) << "wires=" + QString::number(u.p_count)
      << "maxTemp=" + num(u.maxTempInLongTime) << "ulength=" + num(u.length) << "Lgu=" + num(u.Lgu)
      << "T=" + num(u.T) << "Vv=" + num(u.Vv) << "Ang=" + num(u.Ang) << "bg=" + num(u.bg)
      << "gamma=" + num(u.gamma) << "Xyd=" + QString::number(u.Xyd, 'g', 6);
    f << "classU=" + QString::number(pg.classU) << "kind=" + QString::number(pg.kind)
      << "kind2=" + QString::number(pg.kind2) << "Xsys1=" + num(pg.Xsys1) << "Xsys2=" + num(pg.Xsys2)
      << "Rsys1=" + num(pg.Rsys1) << "Rsys2=" + num(pg.Rsys2) << "Rzaz1=" + num(pg.Rzaz1)
      << "Rzaz2=" + num(pg.Rzaz2) << "Rzem=" + num(pg.Rzem) << "U1=" + num(pg.U1) << "U2=" + num(pg.U2)
      << "Xreac1=" + num(pg.Xreac1) << "Xreac2=" + num(pg.Xreac2);
    return f.join(QLatin1Char(' '));
}

// Indexes all three lists up to r.count(), so a caller has to check that ulin and pg have that
// size first.
QStringList dumps(const OldArchive::Result &r)
{
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out << dump(r.lines[i], r.ulin[i], r.pg[i]);
    return out;
}

// The records a segment hands on, filled field by field from the layouts'
// table; everything not named stays 0.
struct Expected
{
    TLine l;
    TULin u;
    TPG pg;
    // Sets only the integer codes of pg; every other member relies on the start values its own
    // type gives it.
    Expected()
    {
        pg.classU = 0;
        pg.kind = 0;
        pg.kind2 = 0;
    }
    QString text() const { return dump(l, u, pg); }
};

// Names, weather and ice, as all three layouts carry them; the test's two
// segments are told apart by their line number.
Expected common(const Segment &s)
{
    Expected e;
    e.l.firstName = s.line == 7 ? QStringLiteral("Пс А") : QStringLiteral("Вл-2");
    e.l.secondName = s.line == 7 ? QStringLiteral("Пс Б") : QString();
    e.l.length = s.length;
    e.u.length = s.length;
    e.u.name = QStringLiteral("АС120");
    e.u.Lgu = s.Lgu;
    e.u.T = s.T;
    e.u.Vv = s.Vv;
    e.u.Ang = s.Ang;
    e.u.bg = s.bg;
    e.u.gamma = s.gamma;
    return e;
}

// Kept apart from common() because the ground-wire layout fills only Sst, dpr and mst; its
// expectation must leave SAl, mAl, r20 and beta at 0.
void wireOf(const Segment &s, Expected &e)
{
    e.u.SAl = s.SAl;
    e.u.Sst = s.Sst;
    e.u.dpr = s.d;
    e.u.mAl = s.mAl;
    e.u.mst = s.mst;
    e.u.r20 = s.r20;
    e.u.beta = s.beta;
}

// Overwrites a 32-bit integer at byte offset at in a copy, so one well-formed file can serve as
// the base for many broken ones.
QByteArray patched(const QByteArray &bytes, qint64 at, qint32 value)
{
    Bytes b;
    b.data = bytes;
    b.i32(at, value);
    return b.data;
}

// The same for a single-precision real, the way to plant a NaN or an infinity in one chosen field.
QByteArray patchedReal(const QByteArray &bytes, qint64 at, float value)
{
    Bytes b;
    b.data = bytes;
    b.f32(at, value);
    return b.data;
}

// QCOMPARE is a macro that needs two operands of the same type. A bare {1, 2} has no type and its
// comma would split the macro's arguments; the call's parentheses prevent both.
QList<int> ints(std::initializer_list<int> values)
{
    return QList<int>(values);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data first fills the rows for the
// test of the same name. The class holds no data, so tests can be added, removed or reordered
// freely.
class TestOldArchiveReaders : public QObject
{
    Q_OBJECT

private slots:
    // One row per layout. A field the layout doesn't carry is left unset in Expected, so a reader
    // that fills it from stray bytes fails as surely as one that misses a field.
    void fieldsLandInTheirRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");

        // Two records each, the second unlike the first, so that a record
        // read from a wrong stride shows.
        Segment a;
        a.line = 7;
        a.kind = 1; // c2FKz: X_уд from the A-B distance only
        Segment b;
        b.first = "\xc2\xeb-2";  // "Вл-2"
        b.second = "";
        b.line = 3;
        b.classU = 2;
        b.kind = 9;
        b.length = 3.25f;
        b.T = -10;
        b.Vv = 7;
        b.Ang = 45;
        b.bg = 2;
        b.gamma = 0.5f;
        b.Lgu = 3;
        b.SAl = 240;
        b.Sst = 32;
        b.d = 2.25f;
        b.r20 = 0.125f;
        b.beta = 0.0078125f;
        b.mAl = 660;
        b.mst = 250;
        // Seven neighbouring values that all differ, so that two fields read in swapped order
        // can't cancel out.
        b.Xsys1 = 11;
        b.Xsys2 = 12;
        b.Rsys1 = 13;
        b.Rsys2 = 14;
        b.Rzaz1 = 15;
        b.Rzaz2 = 16;
        b.Rzem = 17;
        b.U1 = 220;

        {
            QStringList expected;
            for (const Segment &s : {a, b}) {
                Expected e = common(s);
                wireOf(s, e);
                e.l.lineNumber = s.line;
                e.u.p_count = 1;
                e.pg.classU = s.classU;
                e.pg.kind = s.kind;
                e.pg.Xsys1 = s.Xsys1;
                e.pg.Xsys2 = s.Xsys2;
                e.pg.Rsys1 = s.Rsys1;
                e.pg.Rsys2 = s.Rsys2;
                e.pg.Rzaz1 = s.Rzaz1;
                e.pg.Rzaz2 = s.Rzaz2;
                e.pg.Rzem = s.Rzem;
                e.pg.U1 = s.U1;
                // 0.144·lg(200·9 m / 1.5 cm) + 0.016 for the two-phase short
                // circuit; the direct-current kind 9 gets none.
                e.u.Xyd = s.kind == 1 ? 0.459402 : 0;
                expected << e.text();
            }
            // The casts to int are needed: the column was declared as int, and Qt Test rejects row
            // data of another type, an enum included.
            QTest::newRow("alternating current") << int(OldArchive::AcFile) << acFile({a, b}) << expected;
        }
        {
            QStringList expected;
            Segment ta = a, tb = b;
            ta.kind = 1;
            tb.kind = 4;
            for (const Segment &s : {ta, tb}) {
                Expected e = common(s);
                e.l.lineNumber = s.line;
                e.u.Sst = s.Sst;
                e.u.dpr = s.d;
                e.u.mst = s.mst;
                e.u.p_count = 1;
                e.pg.classU = s.classU;
                // Ground-wire codes are stored from 0 and shifted by 22 on reading: the stored 1
                // and 4 become 23 and 26.
                e.pg.kind = s.kind + 22;
                e.pg.U1 = s.U1;
                e.pg.Xsys1 = s.Xsys1;
                e.pg.Rsys1 = s.Rsys1;
                e.pg.Rzaz1 = s.Rzaz1;
                e.pg.Rzem = s.Rzem;
                expected << e.text();
            }
            QTest::newRow("ground wire") << int(OldArchive::TrosFile) << trosFile({ta, tb}) << expected;
        }
        {
            Segment da = a, db = b;
            da.wires = 2;
            db.wires = 3;
            // In the direct-current layout the kind and the network values belong to the block,
            // not the segment. That is why both expected records below take them from block, and
            // why lineNumber and classU stay 0.
            Block block;
            block.kind = 2;
            block.segments = {da, db};
            Line line;
            line.blocks = {block};
            QList<Line> lines = {line};
            const QByteArray file = dcFile(lines);
            QStringList expected;
            for (const Segment &s : {da, db}) {
                Expected e = common(s);
                wireOf(s, e);
                e.u.p_count = s.wires;
                // Block kinds are shifted by 9, so the stored 2 becomes 11.
                e.pg.kind = 11;
                e.pg.Xsys1 = block.Xsys1;
                e.pg.Xsys2 = block.Xsys2;
                e.pg.Rzaz1 = block.Rzaz1;
                e.pg.Rzaz2 = block.Rzaz2;
                e.pg.U1 = block.U1;
                e.pg.U2 = block.U2;
                e.pg.Xreac1 = block.Xreac1;
                e.pg.Xreac2 = block.Xreac2;
                expected << e.text();
            }
            QTest::newRow("direct current") << int(OldArchive::DcFile) << file << expected;
        }
    }

    void fieldsLandInTheirRecords()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        const OldArchive::Result r = OldArchive::read(kind, file);
        QVERIFY(!r.error);
        // These two size checks must come before dumps(), which indexes ulin and pg by the count
        // of lines.
        QCOMPARE(r.ulin.size(), r.count());
        QCOMPARE(r.pg.size(), r.count());
        const QStringList got = dumps(r);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got[i], expected[i]);
        // Names, captions and the two count lists describe the line and block structure that only
        // direct-current files have; the other readers must leave them empty.
        if (kind != OldArchive::DcFile) {
            QVERIFY(r.lineNames.isEmpty() && r.captions.isEmpty());
            QVERIFY(r.blockSegmentCounts.isEmpty() && r.lineBlockCounts.isEmpty());
        }
    }

    void singleRealsWidenToDouble()
    {
        Segment s;
        s.Vv = 5.0f;
        s.Ang = 0.1f;
        const OldArchive::Result r = OldArchive::readAc(acFile({s}));
        QCOMPARE(r.ulin[0].Vv, 5.0);
        // The float nearest to 0.1, written out as a double. QCOMPARE on doubles allows a relative
        // difference of about 1e-12, while this value is about 1.5e-8 away from 0.1, so a reader
        // that rounded to 0.1 would still fail.
        QCOMPARE(r.ulin[0].Ang, 0.100000001490116119384765625);
        QCOMPARE(QString::number(r.ulin[0].Ang, 'g', 15), QStringLiteral("0.100000001490116"));
    }

    void codesAreSignedBytes()
    {
        Segment s;
        s.classU = qint8(-1);  // stored byte 255
        s.kind = qint8(-1);
        const OldArchive::Result ac = OldArchive::readAc(acFile({s}));
        QCOMPARE(ac.pg[0].classU, -1);
        // A class code outside the known ones has to give an empty key, not an index into some
        // table.
        QCOMPARE(CRasPG::classUKey(ac.pg[0].classU), QString());
        QCOMPARE(ac.pg[0].kind, -1);
        const OldArchive::Result tros = OldArchive::readTros(trosFile({s}));
        QCOMPARE(tros.pg[0].classU, -1);
        // 22 + (-1) = 21. Read as an unsigned byte, the code would come out as 22 + 255 = 277.
        QCOMPARE(tros.pg[0].kind, 21);  // counted from the first ground-wire kind
    }

    void textBlocks_data()
    {
        // The rule behind the rows: the first byte is skipped, and the text runs to the next NUL
        // or the end of the block. The first byte's value matters only when it is 0, which makes
        // the whole text empty.
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("text");
        // The size is passed explicitly because a QByteArray built from a bare literal would stop
        // at its first NUL.
        QTest::newRow("length byte, text, NULs") << QByteArray("\x03\xcf\xf1\xc0\0\0", 6) << QStringLiteral("ПсА");
        QTest::newRow("first byte 0 hides what follows") << QByteArray("\0ABCDE", 6) << QString();
        // The literal is split because a hex escape takes every hex digit that follows; unsplit, A
        // to E would become part of the \x05 escape.
        QTest::newRow("no NUL: up to the last byte") << QByteArray("\x05" "ABCDE", 6) << QStringLiteral("ABCDE");
        QTest::newRow("length byte is not a length") << QByteArray("\x01" "ABC\0Z", 6) << QStringLiteral("ABC");
        QTest::newRow("NUL right after the first byte") << QByteArray("\x09\0ABCD", 6) << QString();
        QTest::newRow("only the first byte") << QByteArray("\x09", 1) << QString();
        QTest::newRow("nothing") << QByteArray() << QString();
    }

    void textBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, text);
        QCOMPARE(OldArchive::getStringToBinary(block.constData(), block.size()), text);
    }

    void captionBlocks()
    {
        // Twenty blocks of 21 bytes: one leading byte and up to twenty bytes of text. Blocks that
        // are not filled stay all NUL and must decode to an empty string.
        QByteArray field(420, '\0');
        // Replaces as many bytes as it inserts, so the field keeps its 420 bytes and later blocks
        // don't move.
        auto put = [&field](int block, const QByteArray &bytes) { field.replace(block * 21, bytes.size(), bytes); };
        // Here the captions differ from getStringToBinary, where a leading 0 empties the text.
        put(0, QByteArray("\0AB", 3));                    // taken whatever the first byte says
        put(1, QByteArray("\x07\xc1\xeb\xee\xea 1"));     // "Блок 1"
        QByteArray controls(1, 'x');
        for (char c = 1; c <= 0x14; ++c)
            controls += c;                                // 20 text bytes, no NUL
        put(2, controls);
        // The codes just below the space, 0x15 to 0x1f, lie above the filtered range and must come
        // through unchanged.
        QByteArray kept(1, 'x');
        for (char c = 0x15; c <= 0x1f; ++c)
            kept += c;
        kept += "end";
        put(3, kept);
        put(4, QByteArray("x") + QByteArray(20, 'Z'));   // no NUL: all twenty
        // The last block starts at byte 19·21 = 399, so this also checks that the loop reaches the
        // end of the field. Both 0x0a bytes are dropped, while the 0x0d between them stays.
        put(19, QByteArray("\x02" "\x0a" "C\x0d\x0a"));
        const QStringList texts = OldArchive::getStringToBinaryDC(field.constData());
        QCOMPARE(texts.size(), 20);
        QCOMPARE(texts[0], QStringLiteral("AB"));
        QCOMPARE(texts[1], QStringLiteral("Блок 1"));
        // Of the codes 1 to 0x14 only 4 and 0x0d survive.
        QCOMPARE(texts[2], QString(QChar(4)) + QChar(0x0d));
        QString stays;
        for (ushort c = 0x15; c <= 0x1f; ++c)
            stays += QChar(c);
        QCOMPARE(texts[3], stays + QStringLiteral("end"));
        QCOMPARE(texts[4], QString(20, QLatin1Char('Z')));
        QCOMPARE(texts[5], QString());
        QCOMPARE(texts[19], QStringLiteral("C\r"));
    }

    void acReactance_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("xyd");
        // 0.144·lg(200·∛(9·5.39·8.6) / 2.4) + 0.016 = 0.418374 Ohm/km
        QTest::newRow("three-phase short circuit") << 0 << "0.418374";
        QTest::newRow("direct-current kind 9") << 9 << "0";
        QTest::newRow("negative code") << -1 << "0";
    }

    void acReactance()
    {
        QFETCH(int, code);
        QFETCH(QString, xyd);
        Segment s;
        s.kind = qint8(code);
        s.d = 2.4f;
        const OldArchive::Result r = OldArchive::readAc(acFile({s}));
        QVERIFY(!r.error);
        // Six digits hide the difference between 2.4f and 2.4, which widening to double makes
        // visible from about the eighth digit on.
        QCOMPARE(QString::number(r.ulin[0].Xyd, 'g', 6), xyd);
    }

    void dcTakesTheNonZeroOffsetsInOrder()
    {
        Line line = dcLine("L", {1, 2, 1});
        // The three blocks sit in slots 1, 4 and 9 with zeros between them. The reader has to skip
        // the gaps instead of stopping at the first zero, and number the blocks in slot order.
        line.offsetSlots = {1, 4, 9};
        QList<Line> lines = {line};
        const OldArchive::Result r = OldArchive::readDc(dcFile(lines));
        QVERIFY(!r.error);
        QCOMPARE(r.lineBlockCounts, ints({3}));
        QCOMPARE(r.blockSegmentCounts, ints({1, 2, 1}));
        QCOMPARE(r.count(), 4);
        QStringList names;
        for (const TLine &l : r.lines)
            names << l.firstName;
        // The names encode line, block and segment, so their order shows that segments are laid
        // out block after block.
        QCOMPARE(names, QStringList({"L-0-0", "L-1-0", "L-1-1", "L-2-0"}));
    }

    void dcSegmentsTakeTheirBlocksHeader()
    {
        QList<Line> lines = {dcLine("A", {4, 1})};
        Block &first = lines[0].blocks[0];
        // Eight different header values, so a swapped pair shows. The block has four segments, and
        // each must receive the same header.
        first.kind = 3;
        first.Xsys1 = 21;
        first.Xsys2 = 22;
        first.Rzaz1 = 23;
        first.Rzaz2 = 24;
        first.U1 = 25;
        first.U2 = 26;
        first.Xreac1 = 27;
        first.Xreac2 = 28;
        lines[0].blocks[1].kind = 0;
        const OldArchive::Result r = OldArchive::readDc(dcFile(lines));
        QVERIFY(!r.error);
        QCOMPARE(r.count(), 5);
        for (int i = 0; i < 4; ++i) {
            const TPG &pg = r.pg[i];
            // 3 + 9 = 12.
            QCOMPARE(pg.kind, 12);
            QCOMPARE(CRasPG::schemeKey(pg.kind), QStringLiteral("cF_F22"));
            const QList<double> got = {pg.Xsys1, pg.Xsys2, pg.Rzaz1, pg.Rzaz2, pg.U1, pg.U2, pg.Xreac1, pg.Xreac2};
            QCOMPARE(got, QList<double>({21, 22, 23, 24, 25, 26, 27, 28}));
            QCOMPARE(r.ulin[i].Xyd, 0.0);
        }
        // The second block has kind 0, giving 0 + 9 = 9, and its own untouched Xsys1. Values of
        // the first block must not carry over.
        QCOMPARE(r.pg[4].kind, 9);
        QCOMPARE(r.pg[4].Xsys1, 4.5);
    }

    void dcListsOfTwoLinesOfTwoBlocks()
    {
        QList<Line> lines = {dcLine("\xcb\x31", {2, 2}), dcLine("\xcb\x32", {2, 2})};
        const OldArchive::Result r = OldArchive::readDc(dcFile(lines));
        QVERIFY(!r.error);
        // Blocks are listed flat across all lines; lineBlockCounts tells how many of them belong
        // to each line. Here the first two entries are Л1's and the last two Л2's.
        QCOMPARE(r.blockSegmentCounts, ints({2, 2, 2, 2}));
        QCOMPARE(r.lineBlockCounts, ints({2, 2}));
        QCOMPARE(r.lineNames, QStringList({"Л1", "Л2"}));
        QCOMPARE(r.captions.size(), 2);
        QStringList captions;
        for (int c = 0; c < 20; ++c)
            captions << QStringLiteral("K%1").arg(c);
        QCOMPARE(r.captions[0], captions);
        QCOMPARE(r.captions[1], captions);
        QCOMPARE(r.count(), 8);
        // Л1 takes indexes 0 to 3 and the first block of Л2 takes 4 and 5, so index 6 is the first
        // segment of its second block.
        QCOMPARE(r.lines[6].firstName, QStringLiteral("Л2-1-0"));
    }

    void dcBlockOutsideTheFileIsEmpty_data()
    {
        QTest::addColumn<qint32>("offset");
        QTest::newRow("past the end") << qint32(1000000);
        // Adding even the header's length to this offset overflows 32 bits, so a bounds check done
        // in qint32 would wrap to a negative number and pass.
        QTest::newRow("largest offset") << std::numeric_limits<qint32>::max();
        // A block header is 164 bytes long, so the segments of this block would seem to start at
        // byte 0. Checking only where the segments begin would not catch it.
        QTest::newRow("negative") << qint32(-164);
    }

    void dcBlockOutsideTheFileIsEmpty()
    {
        QFETCH(qint32, offset);
        QList<Line> lines = {dcLine("A", {2, 3, 1})};
        const QByteArray file = patched(dcFile(lines), dcSlot(0, 1), offset);
        const OldArchive::Result r = OldArchive::readDc(file);
        QVERIFY(!r.error);
        QCOMPARE(r.lineBlockCounts, ints({3}));
        // The block that can't be reached keeps its place with a count of 0. Leaving it out would
        // shift the third block's segment to the wrong block, as the flat lists are matched by
        // position.
        QCOMPARE(r.blockSegmentCounts, ints({2, 0, 1}));
        QCOMPARE(r.count(), 3);
        QCOMPARE(r.lines[2].firstName, QStringLiteral("A-2-0"));
    }

    void cutInsideTheLastRecordReadsZeros_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("first");
        QTest::addColumn<double>("length");
        Segment s;
        // Both records use this name. The alternating-current file is cut to 428 header bytes, one
        // record of 493 and 6 bytes of the next: the skipped first byte and five letters, hence
        // "ABCDE".
        s.first = "ABCDEFGHIJ";
        // The second record keeps its first name (cut inside it after five
        // letters) and nothing more.
        QTest::newRow("alternating current") << int(OldArchive::AcFile) << acFile({s, s}).left(428 + 493 + 6)
                                             << "ABCDE" << 0.0;
        // The same cut in the ground-wire layout: a 4-byte count, one whole record of 748 bytes
        // and 6 bytes of the second.
        QTest::newRow("ground wire") << int(OldArchive::TrosFile) << trosFile({s, s}).left(4 + 748 + 6) << "ABCDE"
                                     << 0.0;
        // Cut after the length of the second segment of the block.
        QList<Line> lines = {dcLine("A", {2})};
        lines[0].blocks[0].segments[1].first = "ABCDEFGHIJ";
        const QByteArray dc = dcFile(lines);
        // A segment takes 163 bytes, of which 94 are kept. The length is a 4-byte real at offset
        // 90, so it is the last value to survive.
        QTest::newRow("direct current") << int(OldArchive::DcFile) << dc.left(dc.size() - 163 + 94) << "ABCDEFGHIJ"
                                        << 12.5;
    }

    void cutInsideTheLastRecordReadsZeros()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, first);
        QFETCH(double, length);
        const OldArchive::Result r = OldArchive::read(kind, file);
        QVERIFY(!r.error);
        QCOMPARE(r.count(), 2);
        QCOMPARE(r.lines[0].length, 12.5);
        QCOMPARE(r.ulin[0].Vv, 5.0);
        const TLine &l = r.lines[1];
        const TULin &u = r.ulin[1];
        const TPG &pg = r.pg[1];
        QCOMPARE(l.firstName, first);
        QCOMPARE(l.secondName, kind == OldArchive::DcFile ? QStringLiteral("Пс Б") : QString());
        QCOMPARE(l.length, length);
        QCOMPARE(u.name, kind == OldArchive::DcFile ? QStringLiteral("АС120") : QString());
        const QList<double> weather = {u.T, u.Vv, u.Ang, u.bg, u.gamma, u.Lgu, u.Xyd};
        // Xyd is computed rather than read. In the cut alternating-current record the kind is 0,
        // which normally gives a reactance, but the diameter is 0 too and the formula divides by
        // it; the result has to be a plain 0.
        QCOMPARE(weather, QList<double>({0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(pg.U1, kind == OldArchive::DcFile ? 35.0 : 0.0);  // a block's values stand before the cut
        if (kind != OldArchive::DcFile) {
            QCOMPARE(pg.classU, 0);
            // A missing ground-wire code reads as 0 and is still shifted: 0 + 22.
            QCOMPARE(pg.kind, kind == OldArchive::TrosFile ? 22 : 0);
            QCOMPARE(u.Sst, 0.0);
        } else {
            QCOMPARE(u.p_count, 0);
        }
    }

    void emptyFilesHoldNoSegments()
    {
        for (int kind : {1, 2, 3}) {
            const OldArchive::Result r = OldArchive::read(kind, QByteArray());
            QVERIFY(!r.error);
            QCOMPARE(r.count(), 0);
        }
        QCOMPARE(OldArchive::readAc(acFile({})).count(), 0);
        // The file itself is well formed, so the refusal can only come from the unknown kind 4.
        QVERIFY(OldArchive::read(4, acFile({Segment()})).error);
    }

    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        const qint32 maxInt = std::numeric_limits<qint32>::max();
        const QByteArray ac = acFile({Segment(), Segment()});
        const QByteArray tros = trosFile({Segment(), Segment()});
        QList<Line> lines = {dcLine("A", {2, 1}), dcLine("B", {1})};
        const QByteArray dc = dcFile(lines);
        // Taken after dcFile() has run on the same list, so that the patches below count from the
        // block's place in this very file.
        const qint64 block0 = lines[0].blocks[0].offset;

        QTest::newRow("N -1") << 1 << patched(ac, 0, -1);
        QTest::newRow("N 2^31-1") << 1 << patched(ac, 0, maxInt);
        // Two records are present and no byte of a third, so the count is refused. This marks the
        // border with cutInsideTheLastRecordReadsZeros, where the last counted record has at least
        // begun and is accepted.
        QTest::newRow("N one record more than the file") << 1 << patched(ac, 0, 3);
        QTest::newRow("ground wire N -1") << 3 << patched(tros, 0, -1);
        QTest::newRow("ground wire N 2^31-1") << 3 << patched(tros, 0, maxInt);
        QTest::newRow("L 10^9") << 2 << patched(dc, kDcLineCount, 1000000000);
        QTest::newRow("L -1") << 2 << patched(dc, kDcLineCount, -1);
        // A line has ten offset slots, so 11 blocks can't be right whatever the slots hold.
        QTest::newRow("B 11") << 2 << patched(dc, dcEntry(1), 11);
        QTest::newRow("B -1") << 2 << patched(dc, dcEntry(1), -1);
        // The block count must equal the number of non-zero slots: line A has two filled slots but
        // claims one block, and in the next row line B has one and claims two.
        QTest::newRow("B below the offsets") << 2 << patched(dc, dcEntry(0), 1);
        QTest::newRow("B above the offsets") << 2 << patched(dc, dcEntry(1), 2);
        QTest::newRow("n -5") << 2 << patched(dc, block0, -5);
        QTest::newRow("n 2^31-1") << 2 << patched(dc, block0, maxInt);
        QTest::newRow("n one segment more than the file") << 2 << patched(dc, lines[1].blocks[0].offset, 2);
        {
            // One block named by all ten slots of a line: each n fits, their
            // total does not.
            QList<Line> shared = {dcLine("S", {3})};
            Bytes b;
            b.data = dcFile(shared);
            // The block count agrees with the ten filled slots, so that check passes. What remains
            // is the total: ten times 3 segments make 30, while the file holds 3.
            b.i32(dcEntry(0), 10);
            for (int slot = 0; slot < 10; ++slot)
                b.i32(dcSlot(0, slot), qint32(shared[0].blocks[0].offset));
            QTest::newRow("total n beyond the file") << 2 << b.data;
        }
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // The NaN sits in the second record, after a good first one, so this also shows that
        // records already read are thrown away.
        QTest::newRow("NaN length") << 1 << patchedReal(ac, 428 + 493 + 56, nan);
        QTest::newRow("infinite wind") << 1 << patchedReal(ac, 428 + 107, -inf);
        QTest::newRow("NaN diameter") << 1 << patchedReal(ac, 428 + 149, nan);
        QTest::newRow("infinite U1") << 1 << patchedReal(ac, 428 + 173 + 8, inf);
        QTest::newRow("ground wire NaN ice") << 3 << patchedReal(tros, 4 + 748 + 81, nan);
        QTest::newRow("ground wire NaN Rzem") << 3 << patchedReal(tros, 4 + 744, nan);
        QTest::newRow("direct current NaN Xsys1") << 2 << patchedReal(dc, block0 + 74, nan);
        // The bad value lies in the last line's only segment: 164 bytes of block header, then the
        // length at offset 90.
        QTest::newRow("direct current NaN length")
            << 2 << patchedReal(dc, lines[1].blocks[0].offset + 164 + 90, nan);
    }

    void hostileFilesAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        const OldArchive::Result r = OldArchive::read(kind, file);
        QVERIFY(r.error);
        // A refused file must hand on nothing, not even the records read before the fault, so that
        // a caller never sees half an archive.
        QVERIFY(r.lines.isEmpty() && r.ulin.isEmpty() && r.pg.isEmpty());
        QVERIFY(r.lineNames.isEmpty() && r.captions.isEmpty());
        QVERIFY(r.blockSegmentCounts.isEmpty() && r.lineBlockCounts.isEmpty());
    }

    void unusedRealsMayHoldAnything()
    {
        // The counterpart to the refusals above: a NaN matters only in a real that the reader
        // hands on. Checking every real in the record would turn away files whose unused bytes
        // hold garbage.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QVERIFY(!OldArchive::readAc(patchedReal(acFile({Segment()}), 428 + 98, nan)).error);
        QVERIFY(!OldArchive::readAc(patchedReal(acFile({Segment()}), 428 + 173 + 12, nan)).error);
        QVERIFY(!OldArchive::readTros(patchedReal(trosFile({Segment()}), 4 + 119, nan)).error);
        QList<Line> lines = {dcLine("A", {1})};
        const QByteArray dc = dcFile(lines);
        // Two places for direct current: one in the block's header, one in its first segment,
        // which starts 164 bytes further on.
        QVERIFY(!OldArchive::readDc(patchedReal(dc, lines[0].blocks[0].offset + 4, nan)).error);
        QVERIFY(!OldArchive::readDc(patchedReal(dc, lines[0].blocks[0].offset + 164 + 18, nan)).error);
    }
};

// Runs the tests without creating an application object, so a test added here can't rely on one.
// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_APPLESS_MAIN(TestOldArchiveReaders)
#include "test_oldarchive_readers.moc"
