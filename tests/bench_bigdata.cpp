// Figures of the network and archive windows, the old-archive preview, the
// exports and the merges on the database of a large utility
// (scripts/bigdb.sql) at several sizes: for every action its time, its peak
// resident memory and the number of statements it sent, so that the growth
// per 10x of data shows. Nothing is compared with a goal: the figures are
// read by a person. The suite runs factor 1 only; by hand:
//     KALIMAR_BENCH=1 bash scripts/test.sh -R bench_bigdata
// gives factors 1, 10 and 100, each measured in a process of its own (so
// that no factor starts with the memory an earlier one left). The figures
// are a row's time, the peak resident memory during it, that peak less the
// memory resident before it (what the row itself took) and its statements.
// KALIMAR_BENCH_FACTORS=1,10 chooses the factors;
// KALIMAR_BENCH_LIMIT=merge-all:10,export-all:10 measures the rows whose
// key starts so only up to that factor.

#include "archive/carchivetaskform.h"
#include "archive/cimportcfg.h"
#include "database/cdatabase.h"
#include "exchange/cimportfromdb.h"
#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"
#include "exchange/lineexport.h"
#include "network/caddstationform.h"
#include "shell/startup.h"
#include "tests/support/exchangedocs.h"
#include "tests/support/previewprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

const QString kBigSql = QStringLiteral(KALIMAR_BIGDB_SQL);

// The slowest rows at factor 100 take longer than the five minutes QtTest
// gives a test function; CTest's own limit still holds.
[[maybe_unused]] const bool kLongFunctionTimeout =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak so far set back to what is resident now, so that the peak after
// an action is the action's own (Linux 4.0 and later).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Figure
{
    double seconds = -1;
    qint64 peakKb = -1;
    qint64 grownKb = -1;
    qint64 rssKb = -1;
    qint64 statements = -1;
};

// How a child process hands a figure to the parent, one line each.
const char kFigureLine[] = "FIGURE";

struct Row
{
    QString key;
    QString title;
};

// The rows in the order of the printed table.
const QList<Row> kRows = {
    {"bigdb", "the database built (scripts/bigdb.sql)"},
    {"tree-first", "network tree window, first open"},
    {"tree-again", "network tree window, again"},
    {"edit", "after an edit in the network windows"},
    {"archive-first", "archive window, open"},
    {"archive-again", "archive window, again"},
    {"archive-group", "archive grouped by line"},
    {"archive-search", "archive search of the last line"},
    {"archive-regroup", "archive regrouped by scheme"},
    {"archive-ungroup", "archive grouping off"},
    {"both", "tree + archive open (resident now)"},
    {"preview", "old-archive preview shown"},
    {"import", "import of one dropped segment"},
    {"close", "closing the main window with both open"},
    {"export-one", "export of one network with its calculations"},
    {"export-all", "export of the whole utility"},
    {"read-all", "the whole utility's export read (no window)"},
    {"open-all", "import window: the whole utility's export loaded"},
    {"merge-one", "merge of one network into the full database"},
    {"merge-all", "merge of the whole utility into an empty database"},
};

class Bench
{
public:
    explicit Bench(int factor) : factor(factor)
    {
        for (const QString &limit : QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_LIMIT")).split(QLatin1Char(','),
                                                                                                  Qt::SkipEmptyParts))
            limits.insert(limit.section(QLatin1Char(':'), 0, 0), limit.section(QLatin1Char(':'), 1).toInt());
    }

    bool wanted(const QString &key) const
    {
        for (auto it = limits.begin(); it != limits.end(); ++it)
            if (key.startsWith(it.key()) && factor > it.value())
                return false;
        return true;
    }

    // Runs the action when its row is wanted and notes its figures.
    void measure(const QString &key, const std::function<void()> &action)
    {
        if (!wanted(key))
            return;
        resetPeak();
        const qint64 residentBefore = statusKb("VmRSS");
        const quint64 before = DataBase.StatementCount();
        QElapsedTimer timer;
        timer.start();
        action();
        Figure f;
        f.seconds = timer.nsecsElapsed() / 1e9;
        f.statements = qint64(DataBase.StatementCount() - before);
        f.peakKb = statusKb("VmHWM");
        f.grownKb = f.peakKb - residentBefore;
        f.rssKb = statusKb("VmRSS");
        note(key, f);
        std::printf("factor %d  %-14s %9.3f s  peak %5lld MB (+%lld)  resident %5lld MB  %8lld statements\n", factor,
                    qPrintable(key), f.seconds, f.peakKb / 1024, f.grownKb / 1024, f.rssKb / 1024, f.statements);
        std::fflush(stdout);
    }

    // Only the memory resident now.
    void resident(const QString &key)
    {
        Figure f;
        f.rssKb = statusKb("VmRSS");
        note(key, f);
        std::printf("factor %d  %-14s resident %lld MB\n", factor, qPrintable(key), f.rssKb / 1024);
    }

    void note(const QString &key, const Figure &f)
    {
        figures.insert(key, f);
        std::printf("%s %d %s %.6f %lld %lld %lld %lld\n", kFigureLine, factor, qPrintable(key), f.seconds, f.peakKb,
                    f.grownKb, f.rssKb, f.statements);
    }

    // The figures a child process printed.
    void read(const QByteArray &output)
    {
        for (const QByteArray &line : output.split('\n')) {
            const QList<QByteArray> w = line.trimmed().split(' ');
            if (w.size() != 8 || w.at(0) != kFigureLine || w.at(1).toInt() != factor)
                continue;
            Figure f;
            f.seconds = w.at(3).toDouble();
            f.peakKb = w.at(4).toLongLong();
            f.grownKb = w.at(5).toLongLong();
            f.rssKb = w.at(6).toLongLong();
            f.statements = w.at(7).toLongLong();
            figures.insert(QString::fromLatin1(w.at(2)), f);
        }
    }

    const int factor;
    QMap<QString, Figure> figures;

private:
    QMap<QString, int> limits;
};

QString bigSql(int factor)
{
    QFile f(kBigSql);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(kBigSql));
    return QStringLiteral("SET kalimar.bigdb_factor = %1;\n").arg(factor) + QString::fromUtf8(f.readAll());
}

QStringList ids(const QString &sql)
{
    return TestDb::column(sql);
}

// The export into *file; a failed one fails the benchmark (its figures
// would measure nothing).
void exported(const LineExport::Choice &choice, QByteArray *file)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString err;
    const bool written = LineExport::write(&buffer, choice, &err);
    QVERIFY2(written, qPrintable(err));
    *file = buffer.data();
}

void merged(const QByteArray &file)
{
    Exchange::Document doc;
    QVERIFY2(doc.load(file), "the exported file does not parse");
    Merge::LinesSink sink;
    QString err;
    QVERIFY2(Merge::runExchange(doc, ExchangeDocs::everything(doc), true, sink, nullptr, &err), qPrintable(err));
}

template <class T> T *child(QWidget *form, const char *name)
{
    return NetworkProgram::child<T>(form, name);
}

// Everything measured on the big database of one factor.
void run(Bench &b)
{
    QByteArray oneNetwork, wholeUtility;
    {
        Preview p;
        QVERIFY(p.ok());
        CRecordingUi ui;
        // The closing box of the import and nothing else is expected.
        ui.setLenient(QMessageBox::Ok);
        const QString sql = bigSql(b.factor);
        b.measure(QStringLiteral("bigdb"), [&] {
            QString err;
            QVERIFY2(p.db.exec(sql, &err), qPrintable(err));
        });
        const QString network = QStringLiteral("Электрические сети 1");
        const QString stationId = TestDb::scalar(QStringLiteral("SELECT id FROM STATION WHERE name = $1"), {network});

        b.measure(QStringLiteral("tree-first"), [&] {
            p.tree()->show();
            QApplication::processEvents();
        });
        p.tree()->hide();
        b.measure(QStringLiteral("tree-again"), [&] {
            p.tree()->show();
            QApplication::processEvents();
        });
        b.measure(QStringLiteral("edit"), [&] {
            p.tree()->currentStationId = stationId.toInt();
            p.w->addStationForm->mode = QStringLiteral("edit");
            p.w->addStationForm->show();
            child<QLineEdit>(p.w->addStationForm, "substationTextBox")->setText(network);
            QTest::mouseClick(child<QPushButton>(p.w->addStationForm, "pushButton"), Qt::LeftButton);
            QApplication::processEvents();
        });
        b.measure(QStringLiteral("archive-first"), [&] {
            p.w->archiveTaskForm->show();
            QApplication::processEvents();
        });
        p.w->archiveTaskForm->hide();
        b.measure(QStringLiteral("archive-again"), [&] {
            p.w->archiveTaskForm->show();
            QApplication::processEvents();
        });
        // The grouping and search a user of a large archive leans on: by
        // line, then the line that sorts last (the search walks the whole
        // list), by scheme, and back to the dates.
        QWidget *archive = p.w->archiveTaskForm;
        auto *group = child<QCheckBox>(archive, "checkBox");
        auto *groupBy = child<QComboBox>(archive, "comboBox");
        groupBy->setCurrentIndex(1);
        b.measure(QStringLiteral("archive-group"), [&] {
            group->setChecked(true);
            QApplication::processEvents();
        });
        const QString lastLine =
            TestDb::scalar(QStringLiteral("SELECT max(l.name COLLATE \"C\") FROM LINE l JOIN TASK t ON t.l_id = l.l_id"));
        child<QLineEdit>(archive, "Find_lineEdit")->setText(lastLine.toLower());
        b.measure(QStringLiteral("archive-search"), [&] {
            child<QPushButton>(archive, "FindButton")->click();
            QApplication::processEvents();
        });
        b.measure(QStringLiteral("archive-regroup"), [&] {
            groupBy->setCurrentIndex(3);
            QApplication::processEvents();
        });
        b.measure(QStringLiteral("archive-ungroup"), [&] {
            group->setChecked(false);
            QApplication::processEvents();
        });
        b.resident(QStringLiteral("both"));

        const QString line = QStringLiteral("ВЛ 1-1");
        Seg segment;
        b.measure(QStringLiteral("preview"), [&] {
            p.hand({segment}, QStringLiteral("AC"), {}, false);
            QApplication::processEvents();
        });
        if (b.wanted(QStringLiteral("import"))) {
            QTreeWidgetItem *target = p.dbItem(line);
            for (QTreeWidgetItem *up = target->parent(); up; up = up->parent())
                up->setExpanded(true);
            p.dbTree()->scrollToItem(target);
            QVERIFY(p.drag(segment.name(), line));
            b.measure(QStringLiteral("import"), [&] {
                p.press("importButton");
                QApplication::processEvents();
            });
            QCOMPARE(Preview::count(QStringLiteral("LINESEGMENT"), QStringLiteral("name = '%1'").arg(segment.name())),
                     QStringLiteral("1"));
        }
        p.preview()->hide();

        // The exports read the database as it stands now.
        const LineExport::Choice one{{stationId},
                                     ids(QStringLiteral("SELECT sbs_id FROM SUBSTATION WHERE bs_id = %1 ORDER BY 1")
                                             .arg(stationId.toInt())),
                                     ids(QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id IN (SELECT sbs_id FROM "
                                                        "SUBSTATION WHERE bs_id = %1) ORDER BY 1")
                                             .arg(stationId.toInt())),
                                     true};
        const LineExport::Choice all{ids(QStringLiteral("SELECT id FROM STATION ORDER BY 1")),
                                     ids(QStringLiteral("SELECT sbs_id FROM SUBSTATION ORDER BY 1")),
                                     ids(QStringLiteral("SELECT l_id FROM LINE ORDER BY 1")), true};
        b.measure(QStringLiteral("export-one"), [&] { exported(one, &oneNetwork); });
        b.measure(QStringLiteral("export-all"), [&] { exported(all, &wholeUtility); });
        if (!wholeUtility.isEmpty() && b.wanted(QStringLiteral("open-all"))) {
            const QString path = p.dir.file(QStringLiteral("ExportKalimar.xml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(wholeUtility) == wholeUtility.size());
            file.close();
            b.measure(QStringLiteral("read-all"), [&] {
                QFile in(path);
                Exchange::Document doc;
                QVERIFY(in.open(QIODevice::ReadOnly) && doc.load(&in));
            });
            CImportFromDb *window = p.w->importFromDb;
            window->show();
            QApplication::processEvents();
            b.measure(QStringLiteral("open-all"), [&] {
                ui.answerFile(path);
                child<QPushButton>(window, "pushButton_3")->click();
                QApplication::processEvents();
            });
            QVERIFY(child<QTreeWidget>(window, "substationLineTreeWidget")->topLevelItemCount() > 0);
            window->hide();
            QFile::remove(path);
        }
        if (!oneNetwork.isEmpty())
            b.measure(QStringLiteral("merge-one"), [&] { merged(oneNetwork); });

        // The user closes the program with both windows open.
        p.tree()->show();
        p.w->archiveTaskForm->show();
        QApplication::processEvents();
        b.measure(QStringLiteral("close"), [&] {
            p.w->close();
            p.w.reset();
        });
    }
    if (!wholeUtility.isEmpty() && b.wanted(QStringLiteral("merge-all"))) {
        TestDb::Scope empty(TestDb::Built);
        QVERIFY2(empty.ok(), qPrintable(empty.error()));
        b.measure(QStringLiteral("merge-all"), [&] { merged(wholeUtility); });
    }
}

void printTable(const QList<Bench *> &benches)
{
    std::printf("\nEach cell: time, peak resident memory (+ grown during the action), statements.\n%-52s", "action");
    for (const Bench *b : benches)
        std::printf(" | factor %-33d", b->factor);
    std::printf("\n");
    for (const Row &row : kRows) {
        std::printf("%-52s", qPrintable(row.title));
        for (const Bench *b : benches) {
            const Figure f = b->figures.value(row.key);
            QString cell;
            if (f.seconds >= 0)
                cell = QStringLiteral("%1 s, %2 MB (+%3), %4 st.")
                           .arg(f.seconds, 0, 'f', 3)
                           .arg(f.peakKb / 1024)
                           .arg(f.grownKb / 1024)
                           .arg(f.statements);
            else if (f.rssKb >= 0)
                cell = QStringLiteral("resident %1 MB").arg(f.rssKb / 1024);
            else
                cell = QStringLiteral("not measured");
            std::printf(" | %-40s", qPrintable(cell));
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

class BenchBigData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }

    void figures()
    {
        QList<int> factors = {1};
        if (qEnvironmentVariableIsSet("KALIMAR_BENCH")) {
            factors = {1, 10, 100};
            const QString chosen = QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_FACTORS"));
            if (!chosen.isEmpty()) {
                factors.clear();
                for (const QString &f : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    factors << f.toInt();
            }
        }
        // A child measures one factor; with several, each runs in a
        // process of its own.
        const bool child = qEnvironmentVariableIsSet("KALIMAR_BENCH_CHILD");
        QList<Bench *> benches;
        for (int factor : factors) {
            auto *b = new Bench(factor);
            benches << b;
            if (child || factors.size() == 1) {
                run(*b);
            } else {
                QProcess process;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("KALIMAR_BENCH_CHILD"), QStringLiteral("1"));
                env.insert(QStringLiteral("KALIMAR_BENCH_FACTORS"), QString::number(factor));
                process.setProcessEnvironment(env);
                process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("figures")});
                QVERIFY(process.waitForFinished(-1));
                const QByteArray output = process.readAllStandardOutput();
                b->read(output);
                for (const QByteArray &line : output.split('\n'))
                    if (line.startsWith("factor "))
                        std::printf("%s\n", line.constData());
                std::fflush(stdout);
                QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                         qPrintable(QString::fromLocal8Bit(output.right(2000))));
            }
            if (QTest::currentTestFailed())
                break;
        }
        printTable(benches);
        qDeleteAll(benches);
    }
};

QTEST_MAIN(BenchBigData)
#include "bench_bigdata.moc"
