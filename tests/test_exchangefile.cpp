#include "exchange/exchangefile.h"
#include "tests/support/refusingdevice.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/xmlreadback.h"

#include <QBuffer>
#include <QJsonArray>
#include <QtTest>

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

} // namespace

// The exchange file's writer and reader, checked against each other and
// against Python's parser.
class TestExchangeFile : public QObject
{
    Q_OBJECT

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
            << QString();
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
