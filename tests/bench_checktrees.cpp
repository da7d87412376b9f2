// Figures of ticking and unticking in the check trees of the import and
// export windows of exchange files: a network ticked and unticked as a
// whole, a substation, one line, on trees of many items of the shapes that
// cost a tree most (many substations, many lines under one substation,
// substations and lines sharing one id, a network of the database). For
// every shape the time and the peak resident memory of each action, in a
// process of its own per shape, the window shown and the network opened as
// a user has it. Nothing is compared with a goal: the figures are read by a
// person. The suite runs small trees; by hand:
//     KALIMAR_BENCH=1 bash scripts/test.sh -R bench_checktrees
// gives trees of about 1 000 000 items. KALIMAR_BENCH_SHAPES=import-lines,...
// chooses the shapes, KALIMAR_BENCH_CAP=300 gives up an action after 300 s.

#include "exchange/cexportfromdb.h"
#include "exchange/cimportfromdb.h"
#include "shell/startup.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/peakrss.h"
#include "tests/support/recordingui.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

[[maybe_unused]] const bool kLongFunctionTimeout =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");

const bool kFull = qEnvironmentVariableIsSet("KALIMAR_BENCH");

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// An exchange file of one network: substations of the given ids (each
// listed once), lines under the substation ids given.
bool writeNetwork(const QString &path, const QVector<qint64> &substationIds, const QVector<qint64> &lineParents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n"
                     "<STATION><id>1</id><name>Сеть</name></STATION>\n";
    for (int i = 0; i < substationIds.size(); ++i)
        out += "<SUBSTATION><sbs_id>" + number(substationIds.at(i)) + "</sbs_id><name>ПС " + number(i + 1)
               + "</name><bs_id>1</bs_id></SUBSTATION>\n";
    for (int i = 0; i < lineParents.size(); ++i) {
        out += "<LINE><l_id>" + number(i + 1) + "</l_id><name>Л " + number(i + 1) + "</name><sbs_id>"
               + number(lineParents.at(i)) + "</sbs_id><vlt_id>5</vlt_id></LINE>\n";
        if (out.size() > (4 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    out += "</NewDataSet>\n";
    return file.write(out) == out.size() && file.flush();
}

struct Shape
{
    QString key;
    QString title;
    bool import; // a file in the import window, else the database in the export window
    int substations;
    int linesEach;
    bool sharedId = false; // every substation and line under one id (import only)
};

const QList<Shape> &shapes()
{
    static const QList<Shape> all = {
        {"import-substations", kFull ? "import: one network, 499 999 substations of one line each" : "import: 2 000 substations of one line each",
         true, kFull ? 499999 : 2000, 1},
        {"import-lines", kFull ? "import: one substation of 999 998 lines" : "import: one substation of 4 000 lines",
         true, 1, kFull ? 999998 : 4000},
        {"import-shared-id", kFull ? "import: 999 substations and 999 lines of one id (999 001 items)" : "import: 63 substations and 63 lines of one id",
         true, kFull ? 999 : 63, kFull ? 999 : 63, true},
        {"export-20000", kFull ? "export: one network of 200 substations of 100 lines" : "export: one network of 20 substations of 100 lines",
         false, kFull ? 200 : 20, 100},
        {"export-lines", kFull ? "export: one network of 1 000 substations of 999 lines" : "export: one network of 100 substations of 40 lines",
         false, kFull ? 1000 : 100, kFull ? 999 : 40},
    };
    return all;
}

const char kFigureLine[] = "FIGURE";

QString ticked(QTreeWidget *tree, QPushButton *button)
{
    qint64 on = 0, all = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        ++all;
        if ((*it)->checkState(0) == Qt::Checked)
            ++on;
    }
    return QStringLiteral("%1 of %2 items ticked, button %3").arg(on).arg(all).arg(button->isEnabled() ? "on" : "off");
}

// Runs the action with the peak set back first and prints its figure. An
// action that takes more than KALIMAR_BENCH_CAP seconds (quadratic work on
// a large tree) is given up: its figure says so and the process ends.
void measure(const QString &action, const std::function<QString()> &body)
{
    PeakRss::reset();
    const int cap = qEnvironmentVariableIntValue("KALIMAR_BENCH_CAP");
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watch;
    if (cap > 0)
        watch = std::thread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(cap), [&] { return done; })) {
                std::printf("%s %s %d %lld stopped: not finished after %d s\n", kFigureLine, qPrintable(action), cap,
                            PeakRss::kilobytes(), cap);
                std::fflush(stdout);
                std::_Exit(0);
            }
        });
    QElapsedTimer timer;
    timer.start();
    const QString outcome = body();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (watch.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        watch.join();
    }
    std::printf("%s %s %.6f %lld %s\n", kFigureLine, qPrintable(action), seconds, PeakRss::kilobytes(),
                outcome.simplified().left(200).toUtf8().constData());
    std::fflush(stdout);
}

// The ticks of a user on the tree of the shown window: each action one
// change of one item's box, as a click makes it, with the repaint after it.
void tickAround(QTreeWidget *tree, QTreeWidgetItem *network, QPushButton *button)
{
    if (!network || network->childCount() == 0)
        qFatal("no network in the tree");
    tree->expandItem(network);
    QTreeWidgetItem *substation = network->child(network->childCount() / 2);
    tree->expandItem(substation);
    QApplication::processEvents();
    QTreeWidgetItem *line = substation->childCount() ? substation->child(substation->childCount() / 2) : substation;
    const auto set = [&](const QString &action, QTreeWidgetItem *item, Qt::CheckState state) {
        measure(action, [&] {
            item->setCheckState(0, state);
            QApplication::processEvents();
            return ticked(tree, button);
        });
    };
    set(QStringLiteral("tick-network"), network, Qt::Checked);
    set(QStringLiteral("untick-network"), network, Qt::Unchecked);
    set(QStringLiteral("tick-substation"), substation, Qt::Checked);
    set(QStringLiteral("untick-substation"), substation, Qt::Unchecked);
    set(QStringLiteral("tick-line"), line, Qt::Checked);
    set(QStringLiteral("untick-line"), line, Qt::Unchecked);
    // The last line of a full substation: its siblings are looked at.
    set(QStringLiteral("tick-network"), network, Qt::Checked);
    QTreeWidgetItem *last = substation->childCount() ? substation->child(substation->childCount() - 1) : substation;
    set(QStringLiteral("untick-last-line"), last, Qt::Unchecked);
}

void runShape(const Shape &s, const QString &file)
{
    CRecordingUi ui;
    ui.setLenient(QMessageBox::Ok);
    LoggedInProgram p{tUser()};
    if (!p.ok())
        qFatal("no program");
    QWidget *window = nullptr;
    if (s.import) {
        window = p.w->importFromDb;
        window->show();
        QApplication::processEvents();
        measure(QStringLiteral("load"), [&] {
            ui.answerFile(file);
            window->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
            QApplication::processEvents();
            return QString();
        });
    } else {
        QString err;
        if (!TestDb::execOn(p.db.name(),
                                   QStringLiteral("INSERT INTO STATION (name) VALUES ('Сеть большая');"
                                                  "INSERT INTO SUBSTATION (name, bs_id) SELECT 'ПС ' || k, "
                                                  "(SELECT max(id) FROM STATION) FROM generate_series(1, %1) k;"
                                                  "INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) SELECT 'Л ' || "
                                                  "s.sbs_id || '-' || j, s.sbs_id, s.sbs_id, (SELECT min(vlt_id) FROM "
                                                  "VOLTAGE) FROM SUBSTATION s, generate_series(1, %2) j WHERE s.bs_id = "
                                                  "(SELECT max(id) FROM STATION) ORDER BY s.sbs_id, j;")
                                       .arg(s.substations)
                                       .arg(s.linesEach),
                                   &err))
            qFatal("%s", qPrintable(err));
        window = p.w->exportFromDb;
        measure(QStringLiteral("show"), [&] {
            window->show();
            QApplication::processEvents();
            return QString();
        });
    }
    auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("substationLineTreeWidget"));
    auto *button = window->findChild<QPushButton *>(QStringLiteral("pushButton"));
    // The export window lists the seeded networks too: the big one where
    // its name puts it.
    QTreeWidgetItem *network = tree->topLevelItem(0);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->childCount() > network->childCount())
            network = tree->topLevelItem(i);
    tickAround(tree, network, button);
}

} // namespace

class BenchCheckTrees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initResources(); }

    void figures()
    {
        const QString key = QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_SHAPE"));
        if (!key.isEmpty()) {
            for (const Shape &s : shapes())
                if (s.key == key)
                    runShape(s, QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_FILE")));
            return;
        }
        const QStringList chosen =
            QString::fromLocal8Bit(qgetenv("KALIMAR_BENCH_SHAPES")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList table;
        for (const Shape &s : shapes()) {
            if (!chosen.isEmpty() && !chosen.contains(s.key))
                continue;
            const QString path = dir.filePath(s.key + QStringLiteral(".xml"));
            if (s.import) {
                QVector<qint64> substationIds, lineParents;
                for (int i = 1; i <= s.substations; ++i) {
                    substationIds << (s.sharedId ? 1 : i);
                    if (!s.sharedId)
                        for (int j = 0; j < s.linesEach; ++j)
                            lineParents << i;
                }
                if (s.sharedId)
                    lineParents.fill(1, s.linesEach);
                QVERIFY2(writeNetwork(path, substationIds, lineParents), qPrintable(path));
            }
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KALIMAR_BENCH_SHAPE"), s.key);
            env.insert(QStringLiteral("KALIMAR_BENCH_FILE"), path);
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
                table << QStringLiteral("%1: %2 %3 s, peak %4 MB, %5")
                             .arg(s.title)
                             .arg(QString::fromUtf8(w.value(1)), -17)
                             .arg(w.value(2).toDouble(), 7, 'f', 2)
                             .arg(w.value(3).toLongLong() / 1024)
                             .arg(QString::fromUtf8(w.mid(4).join(' ')));
                std::printf("%s\n", qPrintable(table.last()));
                std::fflush(stdout);
            }
            QFile::remove(path);
        }
        std::printf("\n%s\n", qPrintable(table.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(BenchCheckTrees)
#include "bench_checktrees.moc"
