// Figures of reading exchange files of the shapes that cost the reader and
// the import window most: values at the value limit up to the size limit,
// millions of small rows, many substations under one network, rows nested
// in rows, a tag of many attributes, many namespace declarations in
// scope, millions of segments that cannot come over. For every shape the time and the peak
// resident memory of reading the file alone and of loading it in the
// import window, and for some of merging it with their calculations (load,
// tick every network, "Импорт"), each in a process of its own (so that no
// row starts with the memory an earlier one left). Nothing is compared
// with a goal: the figures are read by a person. The suite runs small
// sizes; by hand:
//     KALIMAR_BENCH=1 bash scripts/test.sh -R bench_exchangefiles
// gives the full ones (a file of 1 GiB among them: it needs that much room
// in the temporary folder). KALIMAR_BENCH_SHAPES=rows,substations chooses
// the shapes.

#include "exchange/cimportfromdb.h"
#include "exchange/exchangefile.h"
#include "shell/startup.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/peakrss.h"
#include "tests/support/recordingui.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

[[maybe_unused]] const bool kLongFunctionTimeout =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");

const bool kFull = qEnvironmentVariableIsSet("KALIMAR_BENCH");
const qint64 kMiB = 1024 * 1024;

// Writes a file row by row through a buffer of a few megabytes.
class FileWriter
{
public:
    explicit FileWriter(const QString &path) : file(path) { ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    ~FileWriter() { flush(); }
    void add(const QByteArray &bytes)
    {
        buffer += bytes;
        written += bytes.size();
        if (buffer.size() > 4 * kMiB)
            flush();
    }
    void flush()
    {
        if (ok && !buffer.isEmpty() && file.write(buffer) != buffer.size())
            ok = false;
        buffer.clear();
    }
    bool ok = false;
    qint64 written = 0;

private:
    QFile file;
    QByteArray buffer;
};

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n";
const QByteArray kTail = "</NewDataSet>\n";

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

struct Shape
{
    QString key;
    QString title;
    std::function<bool(const QString &path)> write;
    bool merged = false; // merged too
};

// Networks whose names are values of 1 MiB (each its own text), as many as
// the size limit of 1 GiB takes.
bool valuesAtTheLimit(const QString &path)
{
    const qint64 size = kFull ? 1024 * kMiB : 16 * kMiB;
    FileWriter w(path);
    w.add(kHead);
    QByteArray value(int(kMiB), 'x');
    const QByteArray open = "<STATION><id>", middle = "</id><name>", close = "</name></STATION>\n";
    for (qint64 n = 1;; ++n) {
        const QByteArray id = number(n);
        const qint64 row = open.size() + id.size() + middle.size() + value.size() + close.size();
        if (w.written + row + kTail.size() > size)
            break;
        value.replace(0, id.size(), id);
        w.add(open + id + middle);
        w.add(value);
        w.add(close);
    }
    w.add(kTail);
    return w.ok;
}

// One network whose name is a single text of the given size.
bool oneValue(const QString &path, qint64 bytes)
{
    FileWriter w(path);
    w.add(kHead);
    w.add("<STATION><id>1</id><name>");
    const QByteArray block(int(kMiB), 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        w.add(block.left(int(qMin<qint64>(left, block.size()))));
    w.add("</name></STATION>\n");
    w.add(kTail);
    return w.ok;
}

// Calculation elements without children: the smallest rows a file holds.
bool emptyRows(const QString &path, qint64 rows)
{
    FileWriter w(path);
    w.add(kHead);
    for (qint64 n = 0; n < rows; ++n)
        w.add("<TASK/>\n");
    w.add(kTail);
    return w.ok;
}

// Lines of one substation of one network, n rows in all.
bool smallRows(const QString &path, qint64 rows)
{
    FileWriter w(path);
    w.add(kHead);
    w.add("<STATION><id>1</id><name>Сеть</name></STATION>\n"
          "<SUBSTATION><sbs_id>1</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>\n");
    for (qint64 n = 1; n <= rows - 2; ++n)
        w.add("<LINE><l_id>" + number(n) + "</l_id><name>Л " + number(n)
              + "</name><sbs_id>1</sbs_id><vlt_id>5</vlt_id></LINE>\n");
    w.add(kTail);
    return w.ok;
}

// Segments of small rows, n in all: rows that no tree shows.
bool smallSegments(const QString &path, qint64 rows)
{
    FileWriter w(path);
    w.add(kHead);
    for (qint64 n = 1; n <= rows; ++n)
        w.add("<LINESEGMENT><l_s_id>" + number(n) + "</l_s_id><name>У " + number(n)
              + "</name><l_id>1</l_id><length>1.5</length><p_count>1</p_count><t_w_id>1</t_w_id></LINESEGMENT>\n");
    w.add(kTail);
    return w.ok;
}

// One substation with n lines, under a network the file names again and
// again: every copy of the network is listed with all it holds.
bool repeatedNetwork(const QString &path, int copies, int lines)
{
    FileWriter w(path);
    w.add(kHead);
    for (int c = 0; c < copies; ++c)
        w.add("<STATION><id>1</id><name>Сеть</name></STATION>\n");
    w.add("<SUBSTATION><sbs_id>1</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>\n");
    for (int i = 1; i <= lines; ++i)
        w.add("<LINE><l_id>" + number(i) + "</l_id><sbs_id>1</sbs_id></LINE>\n");
    w.add(kTail);
    return w.ok;
}

// One network with n substations, each with one line.
bool substations(const QString &path, int n)
{
    FileWriter w(path);
    w.add(kHead);
    w.add("<STATION><id>1</id><name>Сеть</name></STATION>\n");
    for (int i = 1; i <= n; ++i)
        w.add("<SUBSTATION><sbs_id>" + number(i) + "</sbs_id><name>ПС " + number(i)
              + "</name><bs_id>1</bs_id></SUBSTATION>\n");
    for (int i = 1; i <= n; ++i)
        w.add("<LINE><l_id>" + number(i) + "</l_id><name>Л " + number(i) + "</name><sbs_id>" + number(i)
              + "</sbs_id><vlt_id>5</vlt_id></LINE>\n");
    w.add(kTail);
    return w.ok;
}

// One network, substation and line.
const QByteArray kOneLine = "<STATION><id>1</id><name>Сеть</name></STATION>\n"
                            "<SUBSTATION><sbs_id>1</sbs_id><name>ПС</name><bs_id>1</bs_id></SUBSTATION>\n"
                            "<LINE><l_id>1</l_id><name>Л</name><sbs_id>1</sbs_id><vlt_id>5</vlt_id></LINE>\n";

// Calculation rows nested in each other's comment, levels deep, around a
// text of 1 MiB, the whole repeated: every level's comment holds the text.
// The innermost calculation names the file's one line.
bool nestedRows(const QString &path, int repeats, int levels)
{
    FileWriter w(path);
    w.add(kHead);
    w.add(kOneLine);
    const QByteArray text(int(kMiB) - 64, 'x');
    for (int r = 0; r < repeats; ++r) {
        for (int l = 0; l < levels; ++l)
            w.add("<TASK><l_id>1</l_id><comment>");
        w.add(text);
        for (int l = 0; l < levels; ++l)
            w.add("</comment></TASK>");
        w.add("\n");
    }
    w.add(kTail);
    return w.ok;
}

// One start tag with n attributes.
bool manyAttributes(const QString &path, int n)
{
    FileWriter w(path);
    w.add(kHead);
    w.add("<STATION");
    for (int i = 0; i < n; ++i)
        w.add(" a" + number(i) + "=\"\"");
    w.add("><id>1</id><name>Сеть</name></STATION>\n");
    w.add(kTail);
    return w.ok;
}

// One network, substation and line, and n calculation elements without
// children.
bool manyTasks(const QString &path, qint64 n)
{
    FileWriter w(path);
    w.add(kHead);
    w.add(kOneLine);
    for (qint64 i = 0; i < n; ++i)
        w.add("<TASK/>");
    w.add("\n");
    w.add(kTail);
    return w.ok;
}

// Levels of wrapper elements, each declaring `declarations` namespace
// prefixes, around n empty elements: Qt's reader looks every element's
// prefix up among all the declarations in scope.
bool namespaces(const QString &path, int levels, int declarations, qint64 n)
{
    FileWriter w(path);
    w.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NewDataSet>");
    for (int l = 0; l < levels; ++l) {
        QByteArray tag = "<w";
        for (int i = 0; i < declarations; ++i)
            tag += " xmlns:p" + number(l) + "_" + number(i) + "=\"u:" + number(l) + ":" + number(i) + "\"";
        w.add(tag + ">");
    }
    for (qint64 i = 0; i < n; ++i)
        w.add("<a/>");
    for (int l = 0; l < levels; ++l)
        w.add("</w>");
    w.add("</NewDataSet>");
    return w.ok;
}

// One element of 64 namespace declarations around elements of 64
// attributes of those prefixes, up to about `bytes`: each attribute is
// looked up among the declarations too.
bool prefixedAttributes(const QString &path, qint64 bytes)
{
    FileWriter w(path);
    w.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NewDataSet><w");
    QByteArray element = "<a";
    for (int i = 0; i < 64; ++i) {
        w.add(" xmlns:p" + number(i) + "=\"u:" + number(i) + "\"");
        element += " p" + number(i) + ":a=\"\"";
    }
    w.add(">");
    element += "/>";
    while (w.written + element.size() < bytes)
        w.add(element);
    w.add("</w></NewDataSet>");
    return w.ok;
}

// One line and a wire type whose mark is nowhere (its class is neither in
// the file nor here), then n segments of that line naming it: none of them
// can come over, and each is told.
bool uncarriedSegments(const QString &path, qint64 n)
{
    FileWriter w(path);
    w.add(kHead);
    w.add(kOneLine);
    w.add("<MARKWIRES><mk_w_id>9999</mk_w_id><name>Нигде</name><description>-</description><c_w_id>9999</c_w_id>"
          "</MARKWIRES>\n");
    w.add("<TYPEWIRES><t_w_id>9001</t_w_id><name>Без марки</name><mk_w_id>9999</mk_w_id><sal>1</sal><sst>1</sst>"
          "<mal>1</mal><mst>1</mst><dpr>1</dpr><r20>1</r20><b>1</b><dst>1</dst>"
          "<maxtempinlongtime>90</maxtempinlongtime></TYPEWIRES>\n");
    for (qint64 i = 1; i <= n; ++i)
        w.add("<LINESEGMENT><l_s_id>" + number(i) + "</l_s_id><name>Участок " + number(i)
              + "</name><l_id>1</l_id><length>1.5</length><p_count>1</p_count><t_w_id>9001</t_w_id>"
                "</LINESEGMENT>\n");
    w.add(kTail);
    return w.ok;
}

const QList<Shape> &shapes()
{
    static const QList<Shape> all = {
        {"values", kFull ? "values of 1 MiB up to 1 GiB (network names)" : "values of 1 MiB up to 16 MiB",
         valuesAtTheLimit},
        {"one-value", kFull ? "one value of 500 MiB (a network's name)" : "one value of 8 MiB",
         [](const QString &p) { return oneValue(p, (kFull ? 500 : 8) * kMiB); }},
        {"empty-rows", kFull ? "10 000 000 empty calculation rows" : "100 000 empty calculation rows",
         [](const QString &p) { return emptyRows(p, kFull ? 10000000 : 100000); }},
        {"rows", kFull ? "5 000 000 small rows of networks, substations, lines" : "20 000 small network rows",
         [](const QString &p) { return smallRows(p, kFull ? 5000000 : 20000); }},
        {"rows-limit", kFull ? "1 000 000 small network rows" : "10 000 small network rows",
         [](const QString &p) { return smallRows(p, kFull ? 1000000 : 10000); }},
        {"repeats", kFull ? "one network 1 000 times over 997 lines (999 000 items)" : "one network 100 times over 97 lines",
         [](const QString &p) { return kFull ? repeatedNetwork(p, 1000, 997) : repeatedNetwork(p, 100, 97); }},
        {"segments", kFull ? "5 000 000 small segment rows" : "20 000 small segment rows",
         [](const QString &p) { return smallSegments(p, kFull ? 5000000 : 20000); }},
        {"substations", kFull ? "one network, 20 000 substations and lines" : "one network, 2 000 substations",
         [](const QString &p) { return substations(p, kFull ? 20000 : 2000); }},
        {"nested", kFull ? "15 levels of calculations around 1 MiB, 50 times" : "15 levels around 1 MiB, twice",
         [](const QString &p) { return nestedRows(p, kFull ? 50 : 2, 15); }, true},
        {"nested-104", kFull ? "15 levels of calculations around 1 MiB, 100 times" : "15 levels around 1 MiB, 4 times",
         [](const QString &p) { return nestedRows(p, kFull ? 100 : 4, 15); }, true},
        {"attributes", kFull ? "one tag of 300 000 attributes" : "one tag of 10 000 attributes",
         [](const QString &p) { return manyAttributes(p, kFull ? 300000 : 10000); }},
        {"tasks", kFull ? "one line and 7 480 000 empty calculation rows" : "one line and 100 000 empty calculation rows",
         [](const QString &p) { return manyTasks(p, kFull ? 7480000 : 100000); }, true},
        {"namespaces",
         kFull ? "30 levels of 64 namespace declarations around 20 000 000 elements"
               : "30 levels of 64 namespace declarations around 200 000 elements",
         [](const QString &p) { return namespaces(p, 30, 64, kFull ? 20000000 : 200000); }},
        {"namespaces-64",
         kFull ? "one level of 64 namespace declarations around 20 000 000 elements"
               : "one level of 64 namespace declarations around 200 000 elements",
         [](const QString &p) { return namespaces(p, 1, 64, kFull ? 20000000 : 200000); }},
        {"namespaces-0", kFull ? "20 000 000 elements, no namespace declaration" : "200 000 elements, no namespace declaration",
         [](const QString &p) { return namespaces(p, 1, 0, kFull ? 20000000 : 200000); }},
        {"namespaces-attributes",
         kFull ? "64 namespace declarations around 80 MB of elements of 64 prefixed attributes"
               : "64 namespace declarations around 1 MB of elements of 64 prefixed attributes",
         [](const QString &p) { return prefixedAttributes(p, (kFull ? 80 : 1) * kMiB); }},
        {"uncarried", kFull ? "one line and 1 000 000 segments on a wire type that cannot come"
                            : "one line and 20 000 segments on a wire type that cannot come",
         [](const QString &p) { return uncarriedSegments(p, kFull ? 1000000 : 20000); }, true},
        {"uncarried-5m", kFull ? "one line and 5 000 000 segments on a wire type that cannot come"
                               : "one line and 100 000 segments on a wire type that cannot come",
         [](const QString &p) { return uncarriedSegments(p, kFull ? 5000000 : 100000); }, true},
    };
    return all;
}

const char kFigureLine[] = "FIGURE";

struct Figure
{
    double seconds = -1;
    qint64 peakKb = -1;
    qint64 grownKb = -1;
    QString outcome;
};

// Runs the action with the peak set back first and prints its figure.
void measure(const QString &shape, const QString &action, const std::function<QString()> &body)
{
    PeakRss::reset();
    const qint64 before = PeakRss::residentKilobytes();
    QElapsedTimer timer;
    timer.start();
    const QString outcome = body();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 peak = PeakRss::kilobytes();
    // What stays resident once it is done (the window still open).
    const qint64 kept = PeakRss::residentKilobytes();
    std::printf("%s %s %s %.6f %lld %lld %lld %s\n", kFigureLine, qPrintable(shape), qPrintable(action), seconds,
                peak, peak - before, kept - before, outcome.simplified().left(200).toUtf8().constData());
    std::fflush(stdout);
}

// The file read into a document, nothing else.
void readOnly(const QString &shape, const QString &path)
{
    measure(shape, QStringLiteral("read"), [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("not opened");
        Exchange::Document doc;
        QString message;
        if (!doc.load(&file, &message))
            return QStringLiteral("refused: ") + message;
        return QStringLiteral("read, %1 networks").arg(doc.count(Exchange::station()));
    });
}

// The file loaded through the import window as a user does, and with
// `merge` every network ticked and imported with its calculations.
void shown(const QString &shape, const QString &path, bool merge)
{
    CRecordingUi ui;
    ui.setLenient(QMessageBox::Ok);
    LoggedInProgram p{tUser()};
    if (!p.ok())
        qFatal("no program");
    CImportFromDb *w = p.w->importFromDb;
    w->show();
    QApplication::processEvents();
    measure(shape, QLatin1String(merge ? "merge" : "show"), [&] {
        ui.answerFile(path);
        w->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
        QApplication::processEvents();
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("substationLineTreeWidget"));
        int items = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++items;
        QString result;
        if (merge) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
            w->findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
            w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
            QApplication::processEvents();
            const auto *list = w->findChild<QListWidget *>(QStringLiteral("listWidget"));
            result = QStringLiteral(", %1 result lines").arg(list->count());
            if (list->count() > 0)
                result += QStringLiteral(", last «%1»").arg(list->item(list->count() - 1)->text());
        }
        const QList<CRecordingUi::Call> boxes = ui.boxes();
        return QStringLiteral("%1 items%2%3")
            .arg(items)
            .arg(result)
            .arg(boxes.isEmpty() ? QString() : QStringLiteral(", ") + boxes.last().text);
    });
}

} // namespace

class BenchExchangeFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }

    void figures()
    {
        const QString shape = QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_SHAPE"));
        if (!shape.isEmpty()) {
            // A child: one action on one file.
            const QString path = QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_FILE"));
            const QByteArray action = qgetenv("KALIMAR_BENCH_ACTION");
            if (action == "read")
                readOnly(shape, path);
            else
                shown(shape, path, action == "merge");
            return;
        }
        QStringList chosen =
            QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_SHAPES")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList table;
        for (const Shape &s : shapes()) {
            if (!chosen.isEmpty() && !chosen.contains(s.key))
                continue;
            const QString path = dir.filePath(s.key + QStringLiteral(".xml"));
            QVERIFY2(s.write(path), qPrintable(path));
            const qint64 size = QFileInfo(path).size();
            for (const char *action : {"read", "show", "merge"}) {
                if (!s.merged && QLatin1String(action) == QLatin1String("merge"))
                    continue;
                QProcess process;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("KALIMAR_BENCH_SHAPE"), s.key);
                env.insert(QStringLiteral("KALIMAR_BENCH_FILE"), path);
                env.insert(QStringLiteral("KALIMAR_BENCH_ACTION"), QLatin1String(action));
                process.setProcessEnvironment(env);
                process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("figures")});
                QVERIFY(process.waitForFinished(-1));
                const QByteArray output = process.readAllStandardOutput();
                QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                         qPrintable(QString::fromLocal8Bit(output.right(2000))));
                for (const QByteArray &line : output.split('\n')) {
                    if (!line.startsWith(kFigureLine))
                        continue;
                    const QList<QByteArray> w = line.split(' ');
                    const QString cell = QStringLiteral("%1 s, peak %2 MB (+%3 MB = %4 x file, kept +%5 MB), %6")
                                             .arg(w.value(3).toDouble(), 0, 'f', 2)
                                             .arg(w.value(4).toLongLong() / 1024)
                                             .arg(w.value(5).toLongLong() / 1024)
                                             .arg(double(w.value(5).toLongLong()) * 1024 / qMax<qint64>(size, 1), 0,
                                                  'f', 2)
                                             .arg(w.value(6).toLongLong() / 1024)
                                             .arg(QString::fromUtf8(line.split(' ').mid(7).join(' ')));
                    table << QStringLiteral("%1 (%2 MB): %3 %4").arg(s.title).arg(size / kMiB).arg(action, -4).arg(cell);
                    std::printf("%s\n", qPrintable(table.last()));
                    std::fflush(stdout);
                }
            }
            QFile::remove(path);
        }
        std::printf("\n%s\n", qPrintable(table.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(BenchExchangeFiles)
#include "bench_exchangefiles.moc"
