#include "exchange/exchangefile.h"
#include "tests/support/peakrss.h"
#include "tests/support/refusingdevice.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/xmlreadback.h"

#include <QBuffer>
#include <QJsonArray>
#include <QtTest>

#include <cstring>

using namespace Exchange;

namespace {

QByteArray written(const QList<Row> &rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer w(&buffer);
    for (const Row &r : rows)
        w.write(r);
    if (!w.finish())
        return QByteArray();
    return buffer.data();
}

// A network whose name pads the file to exactly `size` bytes.
QByteArray fileOfSize(qint64 size)
{
    const QByteArray head = "<NewDataSet><STATION><id>1</id><name>", tail = "</name></STATION></NewDataSet>";
    return head + QByteArray(int(size - head.size() - tail.size()), 'x') + tail;
}

// A lower size limit for one test, the default back whatever the test did.
struct LoweredLimit
{
    explicit LoweredLimit(qint64 bytes) { Document::setSizeLimit(bytes); }
    ~LoweredLimit() { Document::setSizeLimit(kMaxFileSize); }
};

// A stream: no size known before it is read, every byte handed on counted
// (unbuffered, so what the reader asks for is what it gets).
class StreamDevice : public QIODevice
{
public:
    // With `most`, no read hands on more bytes than that, as a pipe may not.
    explicit StreamDevice(const QByteArray &bytes, qint64 most = 0) : bytes(bytes), most(most)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 consumed() const { return at; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 n = qMin<qint64>(most > 0 ? qMin(most, maxlen) : maxlen, bytes.size() - at);
        std::memcpy(data, bytes.constData() + at, size_t(n));
        at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 most = 0;
    qint64 at = 0;
};

// A file that grows while it is read: every read hands on what is asked
// and appends as much again behind it.
class GrowingDevice : public QBuffer
{
public:
    explicit GrowingDevice(const QByteArray &bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 furthest = 0; // the furthest byte read

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        buffer().append(QByteArray(int(maxlen), ' '));
        const qint64 n = QBuffer::readData(data, maxlen);
        furthest = qMax(furthest, pos() + qMax<qint64>(n, 0));
        return n;
    }
};

} // namespace

// The exchange file's writer and reader, checked against each other and
// against Python's parser.
class TestExchangeFile : public QObject
{
    Q_OBJECT

    // The file refused for reason at byte at (where the reader counts lines
    // and columns: UTF-16 units), or read when at is -1; handed on whole,
    // and three bytes at a time (a character of four split between pieces
    // shorter than itself, every name split too).
    void refusedAt(const QByteArray &file, int at, const QString &reason)
    {
        // Where the byte stands, worked out from the bytes before it.
        const QByteArray before = file.left(qMax(at, 0));
        const int expectedLine = before.count('\n') + 1;
        const int expectedColumn = QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size();
        for (const qint64 most : {0, 3}) {
            StreamDevice stream(file, most);
            Document doc;
            QString message;
            int line = 0, column = -1;
            const bool loaded = doc.load(&stream, &message, &line, &column);
            if (at < 0) {
                QVERIFY2(loaded, qPrintable(message));
                continue;
            }
            QVERIFY(!loaded);
            QCOMPARE(message, reason);
            QCOMPARE(line, expectedLine);
            QCOMPARE(column, expectedColumn);
            QVERIFY(doc.isNull());
        }
    }

private slots:
    void layoutOfTheFile()
    {
        const QByteArray file =
            written({Row(station(), {QStringLiteral("1"), QString()}), Row::empty(station()),
                     Row(classWires(), {QStringLiteral("2"), QStringLiteral("Фазный провод")})});
        QCOMPARE(QString::fromUtf8(file), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                        "<NewDataSet>\n"
                                                        "    <STATION>\n"
                                                        "        <id>1</id>\n"
                                                        "        <name></name>\n"
                                                        "    </STATION>\n"
                                                        "    <STATION/>\n"
                                                        "    <CLASSWIRES>\n"
                                                        "        <id>2</id>\n"
                                                        "        <name>Фазный провод</name>\n"
                                                        "    </CLASSWIRES>\n"
                                                        "</NewDataSet>\n"));
    }

    void rowKindsNameTheirChildren_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("columns");
        auto row = [](const RowKind &k) {
            QTest::newRow(qPrintable(k.element)) << k.element << k.children.join(QLatin1Char(',')) << k.selectList();
        };
        row(station());
        row(substation());
        row(line());
        row(voltage());
        row(lineSegment());
        row(typeWires());
        row(betaTable());
        row(markWires());
        row(classWires());
        row(task());
        row(transformator());
        row(opory());
    }

    void rowKindsNameTheirChildren()
    {
        QFETCH(QString, element);
        QFETCH(QString, children);
        QFETCH(QString, columns);
        static const QHash<QString, QPair<QString, QString>> expected = {
            {"STATION", {"id,name", "id, name"}},
            {"SUBSTATION", {"sbs_id,name,bs_id", "sbs_id, name, bs_id"}},
            {"LINE", {"l_id,name,sbs_id,sbs_id_2,vlt_id", "l_id, name, sbs_id, sbs_id_2, vlt_id"}},
            {"VOLTAGE", {"vlt_id,name,description", "vlt_id, name, description"}},
            {"LINESEGMENT", {"l_s_id,name,l_id,length,p_count,t_w_id", "l_s_id, name, l_id, length, p_count, t_w_id"}},
            {"TYPEWIRES",
             {"t_w_id,name,mk_w_id,sal,sst,mal,mst,dpr,r20,b,dst,maxtempinlongtime",
              "t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime"}},
            {"BETA_TABLE", {"id,name,val", "id, name, val"}},
            {"MARKWIRES", {"mk_w_id,name,description,c_w_id", "mk_w_id, name, description, c_w_id"}},
            {"CLASSWIRES", {"id,name", "id, name"}},
            {"TASK",
             {"task_id,l_id,l_segment,scheme_id,list_schemes_id,opory,vlt_id,i_pt,Xsys1,Xsys2,Rsys1,Rsys2,Rzaz1,"
              "Rzaz2,Rzem,Upg1,Upg2,Xyd,culc_rezalt,data_calc,user_who_calc,Xpeak1,Xpeak2,currentFusion,comment,"
              "ParamSys1,ParamSys2,interface",
              "task_id, l_id, l_segment, scheme_id, list_schemes_id, opory, vlt_id, i_pt, Xsys1, Xsys2, Rsys1, "
              "Rsys2, Rzaz1, Rzaz2, Rzem, Upg1, Upg2, Xyd, culc_rezalt, data_calc, user_who_calc, Xpeak1, Xpeak2, "
              "currentFusion, createComment, ParamSys1, ParamSys2, Interface"}},
            {"TRANSFORMATOR",
             {"id,delrecord_id,name,snom,uvn,usvn,usn,ussn,unn,usnn,krpn_minus,krpn_plus,drpn,ukz_vn,ukz_sn,ukz_nn,"
              "pkz,pxx,ixx",
              "id, delrecord_id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, ukz_vn, "
              "ukz_sn, ukz_nn, pkz, pxx, ixx"}},
            {"OPORY",
             {"id,delrecord_id,name,us_id,cep,ab,bc,ca,a0,b0,c0,hab,hac",
              "id, delrecord_id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac"}},
        };
        QVERIFY(expected.contains(element));
        QCOMPARE(children, expected.value(element).first);
        QCOMPARE(columns, expected.value(element).second);
    }

    // Values that must come back exactly, through our reader and Python's.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("markup") << "a & b <c>" << "a & b <c>";
        QTest::newRow("two lines") << "первая строка\nвторая строка" << "первая строка\nвторая строка";
        QTest::newRow("windows line end") << "первая\r\nвторая\r" << "первая\r\nвторая\r";
        QTest::newRow("blanks kept") << "  два  пробела  " << "  два  пробела  ";
        QTest::newRow("quotes and tab") << "\"ПС-2\"\t'Л-1'; ]]>" << "\"ПС-2\"\t'Л-1'; ]]>";
        QTest::newRow("NULL cell") << QString() << "";
        QTest::newRow("control characters") << QStringLiteral("a\x01" "b\x0B" "c\x1F" "d") << "a\uFFFDb\uFFFDc\uFFFDd";
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        TempWorkDir dir;
        const Row row(task(), {QStringLiteral("7"), QStringLiteral("4")});
        Row commented = row;
        commented.setValue(QStringLiteral("comment"), value);
        const QByteArray file = written({commented});
        QVERIFY(!file.isEmpty());
        // Cyrillic travels as UTF-8 characters, never as references; a
        // carriage return is the one character written as a reference.
        QVERIFY(!QByteArray(file).replace("&#13;", "").contains("&#"));

        Document doc;
        QVERIFY(doc.load(file));
        const QList<Row> rows = doc.rows(task());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("comment")), readBack);
        QCOMPARE(rows.first().value(QStringLiteral("task_id")), QStringLiteral("7"));

        QFile out(dir.file(QStringLiteral("f.xml")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QString err;
        const QJsonObject py = XmlReadBack::load(out.fileName(), &err);
        QVERIFY2(!py.isEmpty(), qPrintable(err));
        QCOMPARE(py.value("attributes").toInt(), 0);
        QCOMPARE(py.value("others").toInt(), 0);
        const QJsonArray children = py.value("rows").toArray().at(0).toObject().value("children").toArray();
        QCOMPARE(children.size(), 28);
        QCOMPARE(children.at(24).toArray().at(0).toString(), QStringLiteral("comment"));
        QCOMPARE(children.at(24).toArray().at(1).toString(), readBack);
    }

    void readerFindsRowsAndFieldsByName()
    {
        // Hand-written: children in another order, one missing, one
        // repeated, a childless row, a nested element named like a row.
        const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<NewDataSet>\n"
                                "  <STATION/>\n"
                                "  <STATION><name>Сеть</name><id>3</id><id>9</id></STATION>\n"
                                "  <TASK><task_id>1</task_id><opory>15;9;5.39;8.6</opory><name>x</name></TASK>\n"
                                "  <SUBSTATION><sbs_id>2</sbs_id><name>A</name></SUBSTATION>\n"
                                "  <SUBSTATION><sbs_id>2</sbs_id><name>A</name></SUBSTATION>\n"
                                "</NewDataSet>\n";
        Document doc;
        QVERIFY(doc.load(file));
        const QList<Row> stations = doc.rows(station());
        QCOMPARE(stations.size(), 2);
        QVERIFY(stations.at(0).isEmpty());
        QCOMPARE(stations.at(0).value(QStringLiteral("id")), QString());
        QCOMPARE(stations.at(0).value(QStringLiteral("name")), QString());
        QCOMPARE(stations.at(1).values(), QStringList({"3", "Сеть"}));
        // The same row twice is two rows; a missing child is empty.
        const QList<Row> substations = doc.rows(substation());
        QCOMPARE(substations.size(), 2);
        QCOMPARE(substations.at(1).values(), QStringList({"2", "A", ""}));
        // Names are case-sensitive: a calculation's tower text is no tower row,
        // and a child "name" is no row of any kind.
        QCOMPARE(doc.rows(opory()).size(), 0);
        QCOMPARE(doc.rows(task()).first().value(QStringLiteral("opory")), QStringLiteral("15;9;5.39;8.6"));
        QCOMPARE(doc.rows(task()).size(), 1);
        // A childless row written back stays an empty element.
        QVERIFY(written({stations.at(0)}).contains("<STATION/>"));
    }

    void notXmlIsRefusedWithItsPlace()
    {
        Document doc;
        QString message;
        int line = 0, column = 0;
        QVERIFY(!doc.load(QByteArray("<NewDataSet>\n<STATION>\n</NewDataSet>"), &message, &line, &column));
        QVERIFY(!message.isEmpty());
        QCOMPARE(line, 3);
        QVERIFY(doc.isNull());
        QVERIFY(doc.rows(station()).isEmpty());
    }

    // Files built to hurt a reader: refused with a reason, read no further,
    // and nothing of them kept.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        const QByteArray station = "<STATION><id>1</id><name>Сеть</name></STATION>";
        QTest::newRow("40 000 nested elements")
            << head + "<NewDataSet>" + station + QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000)
                   + "</NewDataSet>"
            << "вложенность элементов больше 32";
        QTest::newRow("33 levels")
            << head + "<NewDataSet>" + QByteArray("<a>").repeated(32) + QByteArray("</a>").repeated(32) + "</NewDataSet>"
            << "вложенность элементов больше 32";
        QTest::newRow("an entity of 50 000 characters referenced 20 000 times")
            << head + "<!DOCTYPE NewDataSet [<!ENTITY e \"" + QByteArray(50000, 'x') + "\">]>\n<NewDataSet>"
                   + "<STATION><id>1</id><name>" + QByteArray("&e;").repeated(20000) + "</name></STATION></NewDataSet>"
            << "объявление сущности";
        QTest::newRow("a document type")
            << head + "<!DOCTYPE NewDataSet>\n<NewDataSet>" + station + "</NewDataSet>"
            << "объявление типа документа (DTD)";
        QTest::newRow("NUL as a reference")
            << head + "<NewDataSet><STATION><id>1</id><name>&#0;bad</name></STATION></NewDataSet>" << QString();
        QTest::newRow("NUL as a byte")
            << head + "<NewDataSet><STATION><id>1</id><name>" + QByteArray(1, '\0') + "bad</name></STATION></NewDataSet>"
            << "недопустимый символ U+0000";
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        for (bool fromDevice : {false, true}) {
            Document doc;
            QVERIFY(doc.load(written({Row(station(), {QStringLiteral("7"), QStringLiteral("Прежняя")})})));
            QString message;
            int line = -1, column = -1;
            device.seek(0);
            QVERIFY(!(fromDevice ? doc.load(&device, &message, &line, &column)
                                 : doc.load(file, &message, &line, &column)));
            QVERIFY2(reason.isEmpty() ? !message.isEmpty() : message == reason, qPrintable(message));
            QVERIFY(line > 0);
            QVERIFY(doc.isNull());
            QVERIFY(doc.rows(station()).isEmpty());
        }
    }

    void theSizeLimitIsOneGibibyteAndRefusesBeforeReading()
    {
        QCOMPARE(kMaxFileSize, qint64(1024) * 1024 * 1024);
        QCOMPARE(Document::sizeLimit(), kMaxFileSize);
        // A lower limit stands in for the gigabyte.
        Document::setSizeLimit(1024 * 1024);
        QByteArray file = written({Row(station(), {QStringLiteral("1"), QString(1024 * 1024, QLatin1Char('x'))})});
        QString message;
        int line = -1;
        Document doc;
        const bool fromBytes = doc.load(file, &message, &line);
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        QString fromDeviceMessage;
        const bool fromDevice = doc.load(&device, &fromDeviceMessage);
        // Refused on its size alone: nothing of it was read.
        const qint64 read = device.pos();
        Document::setSizeLimit(kMaxFileSize);
        QVERIFY(!fromBytes);
        QVERIFY(!fromDevice);
        QCOMPARE(message, QStringLiteral("размер файла больше 1 МБ"));
        QCOMPARE(fromDeviceMessage, message);
        QCOMPARE(line, 0);
        QCOMPARE(read, qint64(0));
        QVERIFY(doc.load(file));
        QCOMPARE(doc.rows(station()).size(), 1);
    }

    // The limit itself: a file of exactly the limit is read, one byte more
    // is refused, from a file as from a stream whose size nobody knows.
    void aFileOfTheLimitIsReadAndOneByteMoreIsNot()
    {
        const qint64 limit = 256 * 1024;
        const LoweredLimit lowered(limit);
        TempWorkDir dir;
        for (const qint64 size : {limit, limit + 1}) {
            const QByteArray bytes = fileOfSize(size);
            QCOMPARE(bytes.size(), int(size));
            const QString path = dir.file(QStringLiteral("file.xml"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == size);
            out.close();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            StreamDevice stream(bytes);
            for (QIODevice *device : {static_cast<QIODevice *>(&file), static_cast<QIODevice *>(&stream)}) {
                Document doc;
                QString message;
                const bool loaded = doc.load(device, &message);
                if (size == limit) {
                    QVERIFY2(loaded, qPrintable(message));
                    QCOMPARE(doc.rows(station()).first().value(QStringLiteral("name")).size(), int(size) - 67);
                } else {
                    QVERIFY(!loaded);
                    QCOMPARE(message, QStringLiteral("размер файла больше 0 МБ"));
                    QVERIFY(doc.isNull());
                    // Read no further than one byte past the limit.
                    QVERIFY(device != &stream || stream.consumed() <= limit + 1);
                }
            }
        }
        // A stream far longer than the limit: refused at the limit.
        StreamDevice endless(QByteArray("<NewDataSet><STATION><id>1</id><name>") + QByteArray(8 * limit, 'x'));
        Document doc;
        QString message;
        QVERIFY(!doc.load(&endless, &message));
        QCOMPARE(message, QStringLiteral("размер файла больше 0 МБ"));
        QVERIFY2(endless.consumed() <= limit + 1, qPrintable(QString::number(endless.consumed())));
    }

    // A file that grows while it is read is read no further than the size
    // it had when its size was checked, and refused.
    void aFileGrownDuringTheReadIsNotReadPastItsSize()
    {
        const QByteArray bytes = fileOfSize(300 * 1024);
        GrowingDevice device(bytes);
        Document doc;
        QString message;
        QVERIFY(!doc.load(&device, &message));
        QCOMPARE(message, QStringLiteral("файл изменился во время чтения"));
        QVERIFY(doc.isNull());
        QVERIFY2(device.furthest <= bytes.size() + 1, qPrintable(QString::number(device.furthest)));
    }

    // No kept value is longer than 1 MiB: one character more is refused,
    // with the place, and the earlier document is gone; text outside any
    // kept value longer than four times that is refused before the reader
    // holds more of it.
    void aValueOfMoreThanOneMebibyteIsRefused()
    {
        QCOMPARE(kMaxValueLength, 1024 * 1024);
        for (const int length : {kMaxValueLength, kMaxValueLength + 1}) {
            Document doc;
            QVERIFY(doc.load(written({Row(station(), {QStringLiteral("7"), QStringLiteral("Прежняя")})})));
            QString message;
            int line = 0;
            // The value in two texts, so that no one piece is over the limit.
            const QByteArray file = "<NewDataSet>\n<TASK><task_id>1</task_id><comment>" + QByteArray(length / 2, 'a')
                                    + "<![CDATA[" + QByteArray(length - length / 2, 'b')
                                    + "]]></comment></TASK></NewDataSet>";
            const bool loaded = doc.load(file, &message, &line);
            if (length == kMaxValueLength) {
                QVERIFY2(loaded, qPrintable(message));
                QCOMPARE(doc.rows(task()).first().value(QStringLiteral("comment")).size(), length);
            } else {
                QVERIFY(!loaded);
                QCOMPARE(message, QStringLiteral("значение длиннее 1048576 символов"));
                QCOMPARE(line, 2);
                QVERIFY(doc.isNull());
                QVERIFY(doc.rows(station()).isEmpty());
            }
        }
        for (const QByteArray &piece : {QByteArray("<!--") + QByteArray(5 * kMaxValueLength, 'c') + "-->",
                                        QByteArray("<x>") + QByteArray(5 * kMaxValueLength, 'c') + "</x>"}) {
            StreamDevice stream("<NewDataSet>" + piece + "</NewDataSet>");
            Document doc;
            QString message;
            QVERIFY(!doc.load(&stream, &message));
            QCOMPARE(message, QStringLiteral("значение или разметка длиннее 4 МБ"));
            QVERIFY(stream.consumed() <= 4 * kMaxValueLength + 128 * 1024);
        }
    }

    // Networks, substations and lines beyond what the import windows can
    // show: refused as they are read.
    void moreNetworkRowsThanAWindowShowsAreRefused()
    {
        QCOMPARE(kMaxNetworkRows, 1000000);
        const QByteArray row = "<LINE/>";
        Document doc;
        QVERIFY(doc.load("<NewDataSet><STATION/>" + row.repeated(kMaxNetworkRows - 1) + "<TASK/></NewDataSet>"));
        QCOMPARE(doc.count(line()), kMaxNetworkRows - 1);
        QString message;
        QVERIFY(!doc.load("<NewDataSet><STATION/>" + row.repeated(kMaxNetworkRows) + "</NewDataSet>", &message));
        QCOMPARE(message, QStringLiteral("в файле больше 1000000 сетей, подстанций и линий"));
    }

    // Rows inside a row's values, level within level: every level's value
    // holds the text, which the document keeps once. Memory grows with the
    // file, not with the file times its levels.
    void rowsNestedInRowsKeepTheirTextOnce()
    {
        const int levels = 15, repeats = 4;
        const QByteArray text = QByteArray(1024 * 1024 - 100, 'x') + "\xd0\xaf"; // near 1 MiB, a Cyrillic letter last
        QByteArray file = "<NewDataSet>";
        for (int r = 0; r < repeats; ++r) {
            for (int l = 0; l < levels; ++l)
                file += "<TASK><task_id>" + QByteArray::number(l) + "</task_id><comment>";
            file += text;
            for (int l = 0; l < levels; ++l)
                file += "</comment></TASK>";
        }
        file += "</NewDataSet>";
        Document doc;
        QVERIFY(PeakRss::reset());
        const qint64 before = PeakRss::residentKilobytes();
        QString message;
        QVERIFY2(doc.load(file, &message), qPrintable(message));
        const qint64 grown = PeakRss::kilobytes() - before;
        // The text is kept in UTF-16, twice its bytes; a copy per level
        // would take 15 times that.
        QVERIFY2(grown < (4 * file.size() + 16 * 1024 * 1024) / 1024,
                 qPrintable(QStringLiteral("%1 kB more for a file of %2 kB").arg(grown).arg(file.size() / 1024)));
        QCOMPARE(doc.count(task()), levels * repeats);
        // Rows stand in the order they open; a level's comment holds the
        // ids of the levels inside it and the text.
        for (int i = 0; i < doc.count(task()); ++i) {
            const int level = i % levels;
            QString expected;
            for (int inner = level + 1; inner < levels; ++inner)
                expected += QString::number(inner);
            expected += QString::fromUtf8(text);
            QCOMPARE(doc.value(task(), i, QStringLiteral("task_id")), QString::number(level));
            QVERIFY(doc.value(task(), i, QStringLiteral("comment")) == expected);
        }
        // Around the inner rows, an outer value holds their texts too.
        QVERIFY(doc.load("<NewDataSet><TASK><comment>a<TASK><task_id>1</task_id><comment>b</comment>c</TASK>"
                         "<x>d</x></comment><task_id>2</task_id></TASK></NewDataSet>"));
        const QList<Row> rows = doc.rows(task());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(QStringLiteral("task_id")), QStringLiteral("2"));
        QCOMPARE(rows.at(0).value(QStringLiteral("comment")), QStringLiteral("a1bcd"));
        QCOMPARE(rows.at(1).value(QStringLiteral("task_id")), QStringLiteral("1"));
        QCOMPARE(rows.at(1).value(QStringLiteral("comment")), QStringLiteral("b"));
    }

    // Qt's reader checks a start tag's attributes pairwise once the tag
    // ends, and a document type's attribute list declarations alike: a tag
    // with more than 64 is refused while the reader still waits for its end,
    // and a declaration is not read past 64 KiB (it is refused anyway).
    void manyAttributesAreRefusedBeforeTheTagIsRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("line");
        const auto attributes = [](int n, const char *quote) {
            QByteArray out;
            for (int i = 0; i < n; ++i)
                out += " a" + QByteArray::number(i) + "=" + quote + quote;
            return out;
        };
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n";
        const QByteArray station = "<STATION><id>1</id><name>Сеть</name></STATION>\n";
        // Sizes at which today's reader needs seconds: 5 s for 40 000.
        QTest::newRow("65 attributes") << head + "<STATION" + attributes(65, "'") + "/></NewDataSet>"
                                       << "у элемента больше 64 атрибутов" << 3;
        QTest::newRow("40 000 attributes, the tag longer than a piece")
            << head + station + "<TASK" + attributes(40000, "\"") + "/></NewDataSet>" << "у элемента больше 64 атрибутов"
            << 4;
        QTest::newRow("on the root") << "<NewDataSet" + attributes(100, "'") + "/>" << "у элемента больше 64 атрибутов"
                                     << 1;
        QTest::newRow("a tag begun a piece before, after Cyrillic")
            << head + "<STATION b='" + QByteArray("Ёё").repeated(20000) + "\xf0\x9f\x8c\xb2'" + attributes(64, "'")
                   + "/></NewDataSet>"
            << "у элемента больше 64 атрибутов" << 3;
        QTest::newRow("after Cyrillic and a character beyond 16 bits")
            << head + "<STATION b='Ёлка \xf0\x9f\x8c\xb2'" + attributes(64, "'") + "/></NewDataSet>"
            << "у элемента больше 64 атрибутов" << 3;
        QByteArray declarations;
        for (int i = 0; i < 40000; ++i)
            declarations += "<!ATTLIST NewDataSet b" + QByteArray::number(i) + " CDATA #IMPLIED>";
        QTest::newRow("40 000 attribute list declarations")
            << "<!DOCTYPE NewDataSet [" + declarations + "]>" + head.mid(head.indexOf('\n') + 1) + "</NewDataSet>"
            << "объявление типа документа (DTD)" << 1;
        // Read as UTF-8 as the scan does, or not at all: in UTF-7 the
        // reader would see a start tag where the bytes show text.
        QTest::newRow("UTF-7")
            << "<?xml version='1.0' encoding='UTF-7'?><NewDataSet>+ADw-STATION" + attributes(100, "'")
                   + "/+AD4-</NewDataSet>"
            << "кодировка «UTF-7» не поддерживается" << 1;
        QByteArray utf16("\xff\xfe", 2);
        for (char c : QByteArray("<NewDataSet/>"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("UTF-16") << utf16 << "файл не в кодировке UTF-8" << 1;
    }

    void manyAttributesAreRefusedBeforeTheTagIsRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QFETCH(int, line);
        StreamDevice stream(file);
        Document doc;
        QVERIFY(doc.load(written({Row(station(), {QStringLiteral("7"), QStringLiteral("Прежняя")})})));
        QString message;
        int at = 0;
        int column = -1;
        QVERIFY(!doc.load(&stream, &message, &at, &column));
        QCOMPARE(message, reason);
        QCOMPARE(at, line);
        // The column as the reader counts it: UTF-16 units before the
        // 65th '=' of the line.
        if (reason == QLatin1String("у элемента больше 64 атрибутов")) {
            const QList<QByteArray> lines = file.split('\n');
            QByteArray before = lines.at(line - 1);
            int equals = 0, i = 0;
            for (; i < before.size() && equals < 65; ++i)
                equals += before.at(i) == '=' ? 1 : 0;
            before.truncate(i - 1);
            QCOMPARE(column, QString::fromUtf8(before).size());
        }
        QVERIFY(doc.isNull());
        // No further than the piece after the one that showed it.
        QVERIFY2(stream.consumed() <= 3 * 64 * 1024, qPrintable(QString::number(stream.consumed())));
    }

    // Qt's reader looks every element up among all the namespace
    // declarations in scope: more than 64 at once are refused where the
    // element that brings them ends its start tag, and nothing after it is
    // read, however many elements follow. Up to 64 read as ever, the rows
    // by their local names.
    void namespaceDeclarationsInScopeAreBounded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("refusedAt"); // the byte after the refused tag, -1: read
        const auto declarations = [](int level, int n) {
            QByteArray out;
            for (int i = 0; i < n; ++i)
                out += " xmlns:p" + QByteArray::number(level) + "_" + QByteArray::number(i) + "=\"u:"
                       + QByteArray::number(level) + ":" + QByteArray::number(i) + "\"";
            return out;
        };
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NewDataSet>";
        const QByteArray station = "<STATION><id>1</id><name>Сеть</name></STATION>";
        // Thirty levels of 64 around many small elements: the second level
        // is refused.
        QByteArray shape = head;
        int refused = -1;
        for (int level = 0; level < 30; ++level) {
            shape += "<w" + declarations(level, 64) + ">";
            if (level == 1)
                refused = shape.size();
        }
        shape += QByteArray("<a/>").repeated(200000) + QByteArray("</w>").repeated(30) + "</NewDataSet>";
        QTest::newRow("30 levels of 64 around 200 000 elements") << shape << refused;
        QByteArray spread = head + "<w" + declarations(0, 32) + ">\n<v" + declarations(1, 32) + ">";
        QTest::newRow("64 on two levels") << spread + station + "</v></w></NewDataSet>" << -1;
        const QByteArray third = "<u xmlns:q='u:q'>";
        QTest::newRow("65 on three levels")
            << spread + third + station + "</u></v></w></NewDataSet>" << int(spread.size() + third.size());
        QTest::newRow("a default namespace as the 65th")
            << spread + "<STATION xmlns='urn:x'><id>1</id><name>Сеть</name></STATION></v></w></NewDataSet>"
            << int(spread.size() + QByteArray("<STATION xmlns='urn:x'>").size());
        QTest::newRow("64 on each of many siblings")
            << head + QByteArray("<w" + declarations(0, 64) + ">" + station + "</w>").repeated(100) + "</NewDataSet>"
            << -1;
        // A default namespace on the root and a schema of prefixed elements
        // before the rows, as other programs write a data set.
        QTest::newRow("a default namespace and a schema")
            << "<?xml version='1.0' standalone='yes'?>\n<NewDataSet xmlns='urn:example:set'>\n"
               "<xs:schema id='NewDataSet' xmlns='' xmlns:xs='http://www.w3.org/2001/XMLSchema' "
               "xmlns:d='urn:example:data'><xs:element name='NewDataSet' d:IsDataSet='true'><xs:complexType>"
               "<xs:choice minOccurs='0' maxOccurs='unbounded'><xs:element name='STATION'><xs:complexType>"
               "<xs:sequence><xs:element name='id' type='xs:int' minOccurs='0'/><xs:element name='name' "
               "type='xs:string' minOccurs='0'/></xs:sequence></xs:complexType></xs:element></xs:choice>"
               "</xs:complexType></xs:element></xs:schema>\n"
                   + station + "\n</NewDataSet>\n"
            << -1;
    }

    void namespaceDeclarationsInScopeAreBounded()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, refusedAt);
        QCOMPARE(kMaxNamespaceDeclarations, 64);
        StreamDevice stream(file);
        Document doc;
        QString message;
        int line = 0, column = -1;
        const bool loaded = doc.load(&stream, &message, &line, &column);
        if (refusedAt < 0) {
            QVERIFY2(loaded, qPrintable(message));
            QVERIFY(doc.count(station()) >= 1);
            QCOMPARE(doc.rows(station()).first().values(), QStringList({"1", "Сеть"}));
            return;
        }
        QVERIFY(!loaded);
        QCOMPARE(message, QStringLiteral("действующих объявлений пространств имен больше 64"));
        const QByteArray before = file.left(refusedAt);
        QCOMPARE(line, before.count('\n') + 1);
        QCOMPARE(column, QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size());
        QVERIFY(doc.isNull());
        // The elements after it are not read: the work stays that of the
        // declarations, not of them times what follows.
        QVERIFY2(stream.consumed() <= 2 * 64 * 1024, qPrintable(QString::number(stream.consumed())));
    }

    // A byte that no UTF-8 XML text holds is refused where it stands, as
    // the reader counts lines and columns (UTF-16 units), also in a later
    // piece than the first, on a line begun in an earlier one, and right
    // after a character of four bytes or one split between two pieces. A
    // NUL is told as the character it is; 0xFE and 0xFF as another
    // encoding, whichever comes first in the piece.
    void bytesOfNoUtf8TextAreRefusedAtTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("at"); // the refused byte
        QTest::addColumn<QString>("reason");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n";
        const QByteArray tree = "\xf0\x9f\x8c\xb2"; // four bytes, two UTF-16 units
        const QByteArray nul(1, '\0'), fe("\xfe"), ff("\xff");
        const QString notUtf8 = QStringLiteral("файл не в кодировке UTF-8");
        const QString nulText = QStringLiteral("недопустимый символ U+0000");
        // Whole lines of a station each, past the first piece of 64 KiB.
        QByteArray lines;
        while (lines.size() < 100 * 1024)
            lines += "<STATION><id>1</id><name>Сеть " + tree + "</name></STATION>\n";
        // One line of Cyrillic across the first piece's end.
        const QByteArray longLine = "<STATION><id>1</id><name>" + QByteArray("Ёё").repeated(20000);
        const auto row = [&](const char *name, const QByteArray &before, const QByteArray &bad, const QString &why,
                             const QByteArray &after = "</name></STATION></NewDataSet>") {
            QTest::newRow(name) << before + bad + after << int(before.size()) << why;
        };
        row("0xFE in the first piece after a four-byte character", "<NewDataSet><ab>" + tree, fe, notUtf8, "</ab>");
        row("NUL in the first piece after a four-byte character", "<NewDataSet><ab>" + tree, nul, nulText, "</ab>");
        row("0xFE in a later piece, on a line of its own", head + lines + "<STATION><id>1</id><name>" + tree, fe,
            notUtf8);
        row("NUL in a later piece, on a line of its own", head + lines + "<STATION><id>1</id><name>" + tree, nul,
            nulText);
        row("0xFF in a later piece, on a line of its own", head + lines + "<STATION><id>1</id><name>" + tree, ff,
            notUtf8);
        row("0xFE in a later piece, on a line begun in the first", head + longLine + tree, fe, notUtf8);
        row("NUL in a later piece, on a line begun in the first", head + longLine + tree, nul, nulText);
        row("0xFE before a NUL in the same piece", head + lines + "<STATION><id>1</id><name>" + tree, fe, notUtf8,
            nul + "</name></STATION></NewDataSet>");
        row("NUL before 0xFE in the same piece", head + lines + "<STATION><id>1</id><name>" + tree, nul, nulText,
            fe + "</name></STATION></NewDataSet>");
        // The pieces are 64 KiB: a four-byte character split by the first
        // piece's end, on the line of the refused byte.
        QByteArray split = head + "<STATION><id>1</id><name>";
        split += QByteArray(64 * 1024 - 2 - split.size(), 'x') + tree + "xx";
        row("0xFE on the line of a character split between pieces", split, fe, notUtf8);
        row("NUL on the line of a character split between pieces", split, nul, nulText);
    }

    void bytesOfNoUtf8TextAreRefusedAtTheirPlace()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, at);
        QFETCH(QString, reason);
        refusedAt(file, at, reason);
    }

    // A name longer than the reader takes (4096 UTF-16 units, a prefix and
    // its colon included) is refused as what it names, at its first
    // character: an element's (in a start or an end tag), an attribute's (a
    // namespace declaration included), a processing instruction's; also when
    // it is split between pieces, or after characters of two or four bytes.
    // Long values, texts, comments and instructions are no names.
    void longNamesAreNamedAtTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("at"); // the name's first byte, -1: read
        QTest::addColumn<QString>("reason");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n";
        const QByteArray tail = "\n</NewDataSet>";
        const QByteArray tree = "\xf0\x9f\x8c\xb2"; // four bytes, two UTF-16 units
        const QByteArray ya = "я";                  // two bytes, one unit
        const QByteArray name(5000, 'a'), longest(4096, 'a');
        const QString element = QStringLiteral("имя элемента длиннее 4096 символов");
        const QString attribute = QStringLiteral("имя атрибута длиннее 4096 символов");
        const QString instruction = QStringLiteral("имя инструкции обработки длиннее 4096 символов");
        const auto row = [](const char *title, const QByteArray &before, const QByteArray &rest, const QString &why) {
            QTest::newRow(title) << before + rest << int(before.size()) << why;
        };
        const auto read = [&](const char *title, const QByteArray &inside) {
            QTest::newRow(title) << head + inside + tail << -1 << QString();
        };
        row("the root element", "<", name + "/>", element);
        row("an element", head + "<", name + "/>" + tail, element);
        row("an element of 4097 Cyrillic letters", head + "<", ya.repeated(4097) + "/>" + tail, element);
        row("4095 units and a character of two", head + "<", QByteArray(4095, 'a') + tree + "/>" + tail, element);
        row("an element with a prefix", head + "<", QByteArray(3000, 'p') + ":" + QByteArray(3000, 'e') + "/>" + tail,
            element);
        row("an end tag", head + "<a></", name + ">" + tail, element);
        row("an attribute", head + "<STATION\n ", name + "='1'/>" + tail, attribute);
        row("an attribute after another", head + "<STATION a=\"x\" ", name + "=\"1\"/>" + tail, attribute);
        row("a namespace declaration", head + "<STATION ", "xmlns:" + name + "='u:x'/>" + tail, attribute);
        row("an instruction", head + "<?", name + " x?>" + tail, instruction);
        // The pieces are 64 KiB: a name begun in the first and ended in the
        // second, on a line of Cyrillic text begun earlier.
        QByteArray split = head + "<STATION><id>1</id><name>" + ya.repeated(30000);
        split += QByteArray(64 * 1024 - 100 - split.size(), 'x') + "</name></STATION><";
        row("across the first piece's end", split, name + "/>" + tail, element);
        const QByteArray splitTree = head + "<STATION b='" + QByteArray(64 * 1024 - 2 - head.size() - 12, 'b');
        row("after a four-byte character split between pieces", splitTree + tree + tree + "' ",
            name + "='1'/>" + tail, attribute);
        row("of Cyrillic letters, one split between pieces",
            head + QByteArray(64 * 1024 - 1001 - head.size() - 1, ' ') + "<", ya.repeated(4097) + "/>" + tail, element);
        read("an element of 4096 units", "<" + longest + "/>");
        read("an element of 4096 Cyrillic letters", "<" + ya.repeated(4096) + "/>");
        read("an attribute of 4096 units", "<STATION " + longest + "='1'/>");
        read("a long value", "<STATION a='" + name + "'/>");
        read("a long text, comment and instruction",
             "<STATION><id>1</id><name>" + name + "</name></STATION><!--" + name + "--><?pi " + name + "?>");
        read("a long character data", "<STATION><id>1</id><name><![CDATA[" + name + "]]></name></STATION>");
    }

    void longNamesAreNamedAtTheirPlace()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, at);
        QFETCH(QString, reason);
        refusedAt(file, at, reason);
    }

    // What only looks like attributes is none: '=' in a value, a comment,
    // character data, a processing instruction or text; '>' in a value.
    void attributesAreCountedInStartTagsOnly()
    {
        QByteArray equals(200, '=');
        QByteArray attributes;
        for (int i = 0; i < 64; ++i)
            attributes += " a" + QByteArray::number(i) + "='" + equals + "'";
        const QByteArray file = "<?xml version='1.0' encoding='utf-8'?>\n<NewDataSet" + attributes + ">\n<!-- " + equals
                                + " --><?pi " + equals + "?>\n<STATION x=\"> " + equals + "\" y='\"?>'><id>1</id><name>"
                                + equals + "<![CDATA[" + equals + "<a b=c>]]]]>" + equals
                                + "</name></STATION><STATION" + attributes + "/></NewDataSet>";
        Document doc;
        QString message;
        QVERIFY2(doc.load(file, &message), qPrintable(message));
        QCOMPARE(doc.count(station()), 2);
        QCOMPARE(doc.rows(station()).first().value(QStringLiteral("name")),
                 QString(equals + equals + "<a b=c>]]" + equals));
    }

    // The reader's own reasons in Russian, whatever Qt speaks.
    void theReadersReasonsAreRussian_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("character reference") << QByteArray("<NewDataSet>&#xZZ;</NewDataSet>")
                                             << "неверная ссылка на символ";
        QTest::newRow("tags") << QByteArray("<NewDataSet><a></b></NewDataSet>")
                              << "открывающий и закрывающий теги не совпадают";
        QTest::newRow("cut short") << QByteArray("<NewDataSet><STATION>") << "файл обрывается раньше конца документа";
        QTest::newRow("an empty file") << QByteArray() << "файл обрывается раньше конца документа";
        QTest::newRow("expected") << QByteArray("<NewDataSet =/>") << "ожидалось '>' или '/', а встретилось «=»";
        QTest::newRow("unexpected") << QByteArray("<NewDataSet a=\"<\"/>") << "неожиданное «<»";
        QTest::newRow("attribute name") << "<NewDataSet " + QByteArray(5000, 'a') + "=\"1\"/>"
                                        << "имя атрибута длиннее 4096 символов";
        // A name that no tag or instruction holds: the reader's words.
        QTest::newRow("entity name") << "<NewDataSet>&" + QByteArray(5000, 'a') + ";</NewDataSet>"
                                     << "имя длиннее 4096 символов";
        QTest::newRow("encoding") << QByteArray("<?xml version='1.0' encoding='foo'?><NewDataSet/>")
                                  << "кодировка «foo» не поддерживается";
    }

    void theReadersReasonsAreRussian()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        Document doc;
        QString message;
        QVERIFY(!doc.load(file, &message));
        QCOMPARE(message, reason);
    }

    void blanksAndNestingWithinTheLimitReadAsWritten()
    {
        // A value of blanks and line breaks is a value; 32 levels are read.
        const QString blanks = QStringLiteral("  \n\t \r\n ");
        Row commented(task(), {QStringLiteral("1")});
        commented.setValue(QStringLiteral("comment"), blanks);
        Document doc;
        QVERIFY(doc.load(written({commented})));
        QCOMPARE(doc.rows(task()).first().value(QStringLiteral("comment")), blanks);

        QByteArray deep = "<NewDataSet><STATION><id>5</id><name>" + QByteArray("<a>").repeated(29) + "Сеть"
                          + QByteArray("</a>").repeated(29) + "</name></STATION></NewDataSet>";
        QVERIFY(doc.load(deep));
        QCOMPARE(doc.rows(station()).first().values(), QStringList({"5", "Сеть"}));
    }

    void aDeviceThatRefusesWritesIsAFailure()
    {
        RefusingDevice device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        Writer w(&device);
        w.write(Row(station(), {QStringLiteral("1"), QStringLiteral("Сеть")}));
        QVERIFY(w.hasError());
        QVERIFY(!w.finish());
    }
};

QTEST_GUILESS_MAIN(TestExchangeFile)
#include "test_exchangefile.moc"
