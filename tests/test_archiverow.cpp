/*
 * Checks how the text columns of an archived calculation are built from values, split back into
 * values, and rewritten when ids change. Most tests pair a writer with its reader: known values go
 * in, the exact stored text is compared, and the text is parsed again to show what survives the
 * rounding. The rest feed short, empty or non-numeric text to the readers, or pass stored text
 * through the id rewriters. The data-driven tests take their rows from the slot with the same name
 * plus _data. No state is shared between tests, so they can run in any order.
 */
#include "task/archiverow.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace ArchiveRow;

namespace {

// The optional value as text, "-" when missing.
QString shown(const std::optional<double> &v)
{
    // QString::number keeps six significant digits by default, so comparisons made through this
    // helper don't see finer differences.
    return v ? QString::number(*v) : QStringLiteral("-");
}

// Flattens a segment to one line, so a single string comparison covers the id and all six numbers.
// A missing number shows as "-", which keeps it distinct from a stored 0.
QString shown(const ArchivedSegment &s)
{
    return s.wireType + QLatin1Char(':')
           + QStringList({shown(s.Vv), shown(s.Ang), shown(s.Lgu), shown(s.bg), shown(s.gamma), shown(s.T)})
                 .join(QLatin1Char(' '));
}

} // namespace

// The text columns of an archived calculation, written and read back.
class TestArchiveRow : public QObject
{
    Q_OBJECT

private slots:
    void segmentsRoundTrip()
    {
        SegmentValues a;
        a.t_w_id = 12;
        a.Vv = 5;
        a.Ang = 90;
        a.Lgu = 3;
        a.bg = 1.5;
        a.gamma = 0.9;
        a.T = -5;
        SegmentValues b = a;
        b.t_w_id = 1003;
        b.Lgu = 0.5;
        // A ";" follows each number, the last one included, and a "|" closes each segment, so the
        // text of two segments ends in ";|".
        const QString text = segmentsText({a, b});
        QCOMPARE(text, QStringLiteral("12:5;90;3;1.5;0.9;-5;|1003:5;90;0.5;1.5;0.9;-5;|"));

        const QList<ArchivedSegment> back = segments(text);
        QCOMPARE(back.size(), 2);
        QCOMPARE(shown(back.at(0)), QStringLiteral("12:5 90 3 1.5 0.9 -5"));
        QCOMPARE(shown(back.at(1)), QStringLiteral("1003:5 90 0.5 1.5 0.9 -5"));
    }

    // Six significant digits with a point; nothing that is no number.
    void segmentNumbersAreFormatted()
    {
        SegmentValues s;
        s.t_w_id = 7;
        s.Vv = 12.3456789;
        // NaN and infinity are written as 0, which keeps the field in place and the later numbers
        // at their positions.
        s.Ang = std::numeric_limits<double>::quiet_NaN();
        s.Lgu = std::numeric_limits<double>::infinity();
        s.bg = 0.000012345678;
        s.gamma = 1234567;
        s.T = -0.5;
        QCOMPARE(segmentsText({s}), QStringLiteral("7:12.3457;0;0;1.23457e-05;1.23457e+06;-0.5;|"));
        QCOMPARE(segmentsText({}), QString());
    }

    void segmentsParsedByPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("empty") << "" << QStringList();
        // A segment counts once its "|" is there. The piece after the last bar is dropped, here
        // the whole text.
        QTest::newRow("no closing bar") << "12:5;90;3;1.5;0.9;-5;" << QStringList();
        // Numbers are assigned from the left, so two of them fill Vv and Ang and the other four
        // stay missing.
        QTest::newRow("short part") << "12:5;90|" << QStringList({"12:5 90 - - - -"});
        QTest::newRow("no colon") << "12|" << QStringList({"12:- - - - - -"});
        // An empty part still yields a segment, with an empty id and no numbers, so the segment
        // after it keeps its index 1.
        QTest::newRow("empty part") << "|7:1;2;3;4;5;6;|" << QStringList({":- - - - - -", "7:1 2 3 4 5 6"});
        // A decimal comma is accepted, so "1,5" reads as 1.5. A field that is present but holds no
        // number, "abc" or nothing at all, reads as 0 and not as missing.
        QTest::newRow("comma and words")
            << "12:1,5;abc;;0,25;0.9;-5;|" << QStringList({"12:1.5 0 0 0.25 0.9 -5"});
        QTest::newRow("three of three") << "1:1;1;1;1;1;1;|2:2;2;2;2;2;2;|3:3;3;3;3;3;3;|"
                                        << QStringList({"1:1 1 1 1 1 1", "2:2 2 2 2 2 2", "3:3 3 3 3 3 3"});
    }

    void segmentsParsedByPosition()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QStringList got;
        for (const ArchivedSegment &s : segments(text))
            got << shown(s);
        QCOMPARE(got, parts);
    }

    void xydRoundTrip()
    {
        const QString text = xydText({{12, 0.418110123}, {1003, 0.4}});
        QCOMPARE(text, QStringLiteral("12-0.41811;1003-0.4;"));
        QStringList got;
        for (const std::optional<double> &v : xydValues(text))
            got << shown(v);
        // Unlike the segments reader, this one keeps the empty piece after the last ";", so two
        // stored items give three entries, the last one missing.
        QCOMPARE(got, QStringList({"0.41811", "0.4", "-"}));

        got.clear();
        // Split at ";" this gives five pieces: an empty one, "12" without a "-", "7-0,3", "8-x"
        // and an empty one. A piece without a "-" has no value, while "x" after the "-" counts as
        // 0.
        for (const std::optional<double> &v : xydValues(QStringLiteral(";12;7-0,3;8-x;")))
            got << shown(v);
        QCOMPARE(got, QStringList({"-", "-", "0.3", "0", "-"}));
        QCOMPARE(xydText({}), QString());
    }

    // A small X_уд reads back as the number it was, also through a merge's
    // rewrite of the wire-type id; ordinary values keep their text.
    void xydNumbersRoundTrip_data()
    {
        QTest::addColumn<double>("xud");
        QTest::addColumn<QString>("text");
        // Small numbers are written out without an exponent because "-" also separates the id from
        // the number. In "12-1e-05" the rewrite of the id would stop at the second "-" and leave
        // "1e".
        QTest::newRow("exponent") << 1e-05 << "0.00001";
        QTest::newRow("six digits") << 1.234567e-05 << "0.0000123457";
        QTest::newRow("far below") << 3.5e-12 << "0.0000000000035";
        QTest::newRow("boundary") << 0.0001 << "0.0001";
        QTest::newRow("just below") << 9.99999e-05 << "0.0000999999";
        QTest::newRow("ordinary") << 0.418110123 << "0.41811";
        QTest::newRow("zero") << 0.0 << "0";
        // A large number may keep its exponent, since "e+06" brings no second "-" into the item.
        QTest::newRow("large") << 1234567.0 << "1.23457e+06";
    }

    void xydNumbersRoundTrip()
    {
        QFETCH(double, xud);
        QFETCH(QString, text);
        const QString stored = xydText({{12, xud}});
        QCOMPARE(stored, QStringLiteral("12-") + text + QLatin1Char(';'));
        const QList<std::optional<double>> back = xydValues(stored);
        // value(0) gives an empty optional when the list is empty, so a failed parse ends here,
        // before the dereferences below.
        QVERIFY(back.value(0));
        QCOMPARE(*back.value(0), text.toDouble());
        // Rounding to six significant digits moves a number by at most 5e-6 of its size:
        // 1.234567e-05 becomes 1.23457e-05, about 2.4e-6 off. The comparison is <= so that the
        // zero row passes as 0 <= 0.
        QVERIFY(std::abs(*back.value(0) - xud) <= 5e-6 * xud);

        const SegmentTexts merged = withWireTypes(QStringLiteral("12:1;2;3;4;5;6;|"), stored,
                                                  [](const QString &) { return QStringLiteral("1040"); });
        QCOMPARE(merged.xyd, QStringLiteral("1040-") + text + QLatin1Char(';'));
    }

    void schemesRoundTrip()
    {
        // The ids of both lists go into one text, the first list ahead of the second, and nothing
        // in the text marks where one ends.
        QCOMPARE(schemesText({7}, {12}), QStringLiteral("7;12;"));
        QCOMPARE(schemesText({3, 5, 9}, {}), QStringLiteral("3;5;9;"));
        QCOMPARE(schemesText({}, {}), QString());
        QCOMPARE(schemeIds(QStringLiteral("7;12;")), QList<int>({7, 12}));
        QCOMPARE(schemeIds(QStringLiteral("3;5;9;")), QList<int>({3, 5, 9}));
        // The piece after the last ";" is no id.
        QCOMPARE(schemeIds(QStringLiteral("3;5")), QList<int>({3}));
        QCOMPARE(schemeIds(QString()), QList<int>());
        // An id that is no number reads as 0 and is not skipped, so the ids after it keep their
        // positions.
        QCOMPARE(schemeIds(QStringLiteral("x;4;")), QList<int>({0, 4}));
    }

    void towerRoundTrip()
    {
        // Here ";" separates the four fields and does not close the last one, unlike in the scheme
        // list.
        QCOMPARE(oporyText(0, 9, 5.39, 8.6), QStringLiteral("0;9;5.39;8.6"));
        QCOMPARE(oporyText(900, 6.5, 6.6, 13.1), QStringLiteral("900;6.5;6.6;13.1"));

        const ArchivedTower t = tower(QStringLiteral("0;9;5.39;8.6"));
        QCOMPARE(t.id, 0);
        // The three distances are joined without a gap: "9", "5.39" and "8.6" make "95.398.6".
        QCOMPARE(shown(t.ab) + shown(t.bc) + shown(t.ca), QStringLiteral("95.398.6"));

        const ArchivedTower shortOne = tower(QStringLiteral("901;4,2"));
        QCOMPARE(shortOne.id, 901);
        QCOMPARE(shown(shortOne.ab), QStringLiteral("4.2"));
        QVERIFY(!shortOne.bc && !shortOne.ca);

        // An empty text gives id 0, the same as a stored id 0. The missing distances are what tell
        // the two apart.
        const ArchivedTower empty = tower(QString());
        QCOMPARE(empty.id, 0);
        QVERIFY(!empty.ab);
    }

    void paramSysRoundTrip()
    {
        // The decimal comma becomes a point, and the empty last field leaves the text ending in
        // ";". Read back, that field is present but empty, which differs from a missing one.
        const QString text = paramSysText(3, 5, QStringLiteral("2,25"), QString());
        QCOMPARE(text, QStringLiteral("3;5;2.25;"));
        const ArchivedParamSys p = paramSys(text);
        QCOMPARE(*p.uclass, 3);
        QCOMPARE(*p.transId, 5);
        QCOMPARE(*p.xras, QStringLiteral("2.25"));
        QCOMPARE(*p.rras, QString());
        QCOMPARE(paramSysText(-1, -1, QStringLiteral("0"), QStringLiteral("0")), QStringLiteral("-1;-1;0;0"));

        const ArchivedParamSys none = paramSys(QString());
        QVERIFY(!none.uclass && !none.transId && !none.xras && !none.rras);

        // Whole numbers cut from what is stored; missing fields stay missing.
        const ArchivedParamSys cut = paramSys(QStringLiteral("2.7;-1.5"));
        // The fraction is cut toward zero, so -1.5 gives -1 and not -2.
        QCOMPARE(*cut.uclass, 2);
        QCOMPARE(*cut.transId, -1);
        QVERIFY(!cut.xras && !cut.rras);
        // A number beyond the range of int stops at the largest int, and a word reads as 0.
        QCOMPARE(*paramSys(QStringLiteral("1e30;x")).uclass, std::numeric_limits<int>::max());
        QCOMPARE(*paramSys(QStringLiteral("1e30;x")).transId, 0);
    }

    void rectifierBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("i_pt");
        QTest::addColumn<bool>("ticked");
        // The first piece of the text decides when it holds something: "1" ticks the box and "0"
        // clears it, whatever the current. With an empty text the current decides, so 450 ticks it
        // and 0 does not.
        QTest::newRow("1, no current") << "1" << 0.0 << true;
        QTest::newRow("empty, 450 A") << "" << 450.0 << true;
        QTest::newRow("empty, no current") << "" << 0.0 << false;
        QTest::newRow("0, 450 A") << "0" << 450.0 << false;
        QTest::newRow("first piece 0") << "0;1" << 0.0 << false;
    }

    void rectifierBox()
    {
        QFETCH(QString, text);
        QFETCH(double, i_pt);
        QFETCH(bool, ticked);
        QCOMPARE(rectifiers(text, i_pt), ticked);
        // With a current of 0 the tick has to come from the written text alone.
        QCOMPARE(rectifiers(interfaceText(ticked), 0), ticked);
    }

    // The wire-type ids of a row from another database, rewritten in the
    // texts; "12=1005,13=1006" is the map, every other id has no entry.
    void wireTypesRewrittenInPlace_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("segments");
        QTest::addColumn<QString>("xyd");
        QTest::addColumn<QString>("newSegments");
        QTest::addColumn<QString>("newXyd");
        const QString seg = QStringLiteral("3;90;1.5;2;0.9;-5;|");
        QTest::newRow("one item") << "12=1005" << "12:" + seg << "12-0.42;" << "1005:" + seg << "1005-0.42;";
        QTest::newRow("mapped to itself, empty Xyd") << "7=7" << "7:" + seg << "" << "7:" + seg << "";
        QTest::newRow("an unmapped item between mapped ones")
            << "12=1005,13=1006" << "12:" + seg + "99:" + seg + "13:" + seg << "12-0.4;99-0.3;13-0.2;"
            << "1005:" + seg + "99:" + seg + "1006:" + seg << "1005-0.4;99-0.3;1006-0.2;";
        // The id inside the Xyd item is not looked up. Item 0 takes the new id of segment 0, so
        // "7-0.4" becomes "1005-0.4".
        QTest::newRow("Xyd takes the id at its position")
            << "12=1005" << "12:" + seg << "7-0.4;" << "1005:" + seg << "1005-0.4;";
        // Split at "|", the segment text has two pieces, the segment and the empty rest, so two
        // Xyd pieces stay. The second faces the empty piece and keeps its id 13, and no ";"
        // follows it.
        QTest::newRow("a longer Xyd is cut to the segments")
            << "12=1005" << "12:" + seg << "12-0.4;13-0.5;14-0.6;" << "1005:" + seg << "1005-0.4;13-0.5";
        QTest::newRow("a shorter Xyd keeps its own")
            << "12=1005,13=1006" << "12:" + seg + "13:" + seg << "12-0.4;" << "1005:" + seg + "1006:" + seg
            << "1005-0.4;";
        // What follows a second ":" or "-" within an item is dropped, so "12:1;2:3;" shrinks to
        // "1005:1;2".
        QTest::newRow("up to a second separator")
            << "12=1005" << "12:1;2:3;|" << "12-0.4-9;" << "1005:1;2|" << "1005-0.4;";
        // Without its separator an item has no id to replace and stays as it is, even where the
        // map knows "12".
        QTest::newRow("items without their separator")
            << "12=1005" << "12|" << "0.4;" << "12|" << "0.4;";
        QTest::newRow("empty items and texts") << "12=1005" << "|12:1;|" << ";12-0.4;" << "|1005:1;|" << ";1005-0.4;";
        QTest::newRow("nothing mapped") << "" << "12:" + seg << "12-0.42;" << "12:" + seg << "12-0.42;";
        // An empty segment text still splits into one empty piece, so one Xyd piece stays and
        // loses its closing ";".
        QTest::newRow("no segments") << "12=1005" << "" << "12-0.4;" << "" << "12-0.4";
    }

    void wireTypesRewrittenInPlace()
    {
        QFETCH(QString, map);
        QFETCH(QString, segments);
        QFETCH(QString, xyd);
        QHash<QString, QString> ids;
        for (const QString &pair : map.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        // ids.value returns a null string for an id without an entry, which tells the rewrite to
        // leave that id alone.
        const SegmentTexts out = withWireTypes(segments, xyd, [&](const QString &id) { return ids.value(id); });
        QTEST(out.l_segment, "newSegments");
        QTEST(out.xyd, "newXyd");
    }

    void towerAndTransformerIds()
    {
        QCOMPARE(towerId(QStringLiteral("15;9;5.39;8.6")), QStringLiteral("15"));
        QCOMPARE(towerId(QStringLiteral("15")), QStringLiteral("15"));
        QCOMPARE(towerId(QString()), QString());
        QCOMPARE(withTowerId(QStringLiteral("15;9;5.39;8.6"), QStringLiteral("3")), QStringLiteral("3;9;5.39;8.6"));
        // The rewritten text is limited to four fields, so "x" and "y" are dropped.
        QCOMPARE(withTowerId(QStringLiteral("15;9;5.39;8.6;x;y"), QStringLiteral("3")), QStringLiteral("3;9;5.39;8.6"));
        QCOMPARE(withTowerId(QStringLiteral("15;9"), QStringLiteral("0")), QStringLiteral("0;9"));
        QCOMPARE(withTowerId(QStringLiteral("15"), QStringLiteral("3")), QStringLiteral("3"));

        QCOMPARE(transformerId(QStringLiteral("1;4;2.5;0.3")), QStringLiteral("4"));
        // An empty second field gives an empty id, while a text with no second field gives a null
        // one. QCOMPARE treats the two as equal, hence the isNull checks below.
        QCOMPARE(transformerId(QStringLiteral("1;")), QStringLiteral(""));
        QVERIFY(transformerId(QStringLiteral("1")).isNull());
        QVERIFY(transformerId(QString()).isNull());
        QCOMPARE(withTransformerId(QStringLiteral("1;4;2.5;0.3"), QStringLiteral("10")), QStringLiteral("1;10;2.5;0.3"));
        QCOMPARE(withTransformerId(QStringLiteral("1;6;2.1;0.2;;"), QStringLiteral("11")),
                 QStringLiteral("1;11;2.1;0.2"));
        QCOMPARE(withTransformerId(QStringLiteral("1;6"), QStringLiteral("11")), QStringLiteral("1;11"));
        // Without a second field there is nothing to replace, and the id is not appended.
        QCOMPARE(withTransformerId(QStringLiteral("1"), QStringLiteral("11")), QStringLiteral("1"));
        QCOMPARE(withTransformerId(QString(), QStringLiteral("11")), QString());
    }
};

QTEST_APPLESS_MAIN(TestArchiveRow)
#include "test_archiverow.moc"
