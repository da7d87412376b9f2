#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

// Real processes of the program's start-up on one machine. Every test gets a
// TMPDIR of its own, which holds the keys of the semaphore and the segment,
// so tests running at the same time never see each other's instance.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    const QString warning = QStringLiteral(
        "warning||ПК Калимар 4.0 уже запущен.\nВы можете запустить только один экземпляр приложения.");

    struct Run
    {
        int code = -1;
        QString out;
    };

    QScopedPointer<QTemporaryDir> keyDir, workDir;

    QProcess *start(const QString &program, const QString &mode)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), keyDir->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), keyDir->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KALIMAR_PROBE"), mode);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(workDir->path());
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(program, QStringList());
        return p;
    }

    Run finish(QProcess *p, int ms = 30000)
    {
        Run r;
        if (!p->waitForFinished(ms)) {
            p->kill();
            p->waitForFinished();
            r.out = QStringLiteral("(did not end)");
            return r;
        }
        r.code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
        r.out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        return r;
    }

    Run probe(const QString &mode)
    {
        return finish(start(QStringLiteral(KALIMAR_PROBE), mode));
    }

    bool waitRunning(QProcess *p)
    {
        QElapsedTimer t;
        t.start();
        QByteArray seen;
        while (t.elapsed() < 30000) {
            p->waitForReadyRead(200);
            seen += p->readAllStandardOutput();
            if (seen.contains("running"))
                return true;
            if (p->state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

private slots:
    void init()
    {
        keyDir.reset(new QTemporaryDir);
        workDir.reset(new QTemporaryDir);
        QVERIFY(keyDir->isValid());
        QVERIFY(workDir->isValid());
    }

    void cleanup()
    {
        for (QProcess *p : findChildren<QProcess *>()) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        // A killed instance leaves its segment in the system; a normal start
        // releases it, and a later test must not meet it under a reused key.
        probe(QStringLiteral("stay:0"));
        keyDir.reset();
        workDir.reset();
    }

    void aloneStartsAndEndsWithZero()
    {
        const Run r = probe(QStringLiteral("stay:100"));
        QCOMPARE(r.out, QStringLiteral("running"));
        QCOMPARE(r.code, 0);
    }

    void secondInstanceIsRefusedAndFirstSurvives()
    {
        QProcess *first = start(QStringLiteral(KALIMAR_PROBE), QStringLiteral("stay:60000"));
        QVERIFY(waitRunning(first));

        const Run second = probe(QStringLiteral("stay:100"));
        QCOMPARE(second.out, warning);
        QCOMPARE(second.code, 1);

        // The running instance keeps its segment: a third start is refused too.
        QCOMPARE(first->state(), QProcess::Running);
        const Run third = probe(QStringLiteral("stay:100"));
        QCOMPARE(third.code, 1);
    }

    void theProgramItselfHoldsTheGuard()
    {
        QProcess *program = start(QStringLiteral(KALIMAR_BIN), QString());
        QVERIFY(program->waitForStarted());
        // The program shows only its login window; its guard is up once the
        // key file of its segment exists.
        QElapsedTimer t;
        t.start();
        const QDir dir(keyDir->path());
        while (dir.entryList({QStringLiteral("qipc_sharedmemory_*")}, QDir::Files).isEmpty() && t.elapsed() < 30000)
            QTest::qWait(50);
        const Run second = probe(QStringLiteral("stay:0"));
        QCOMPARE(second.code, 1);
        QCOMPARE(second.out, warning);
        QCOMPARE(program->state(), QProcess::Running);
    }

    void startAfterACrashRuns()
    {
        QProcess *first = start(QStringLiteral(KALIMAR_PROBE), QStringLiteral("stay:60000"));
        QVERIFY(waitRunning(first));
        ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(10000));

        // The killed instance left its segment behind with no one attached.
        const Run next = probe(QStringLiteral("stay:100"));
        QCOMPARE(next.out, QStringLiteral("running"));
        QCOMPARE(next.code, 0);
    }

    void simultaneousStartsGiveOneInstance()
    {
        QList<QProcess *> starts;
        for (int i = 0; i < 4; ++i)
            starts << start(QStringLiteral(KALIMAR_PROBE), QStringLiteral("stay:3000"));
        int running = 0, refused = 0;
        for (QProcess *p : starts) {
            const Run r = finish(p);
            if (r.code == 0 && r.out == QLatin1String("running"))
                ++running;
            else if (r.code == 1 && r.out == warning)
                ++refused;
            else
                QFAIL(qPrintable(QStringLiteral("unexpected end %1: %2").arg(r.code).arg(r.out)));
        }
        QCOMPARE(running, 1);
        QCOMPARE(refused, 3);
    }

    void closingTheLoginWindowEndsWithZeroAndWritesNothing()
    {
        const Run r = probe(QStringLiteral("closelogin"));
        QCOMPARE(r.code, 0);
        QVERIFY(!QFile::exists(QDir(workDir->path()).filePath(QStringLiteral("gui.ini"))));
        QVERIFY(!QFile::exists(QDir(workDir->path()).filePath(QStringLiteral("temporary.xml"))));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
