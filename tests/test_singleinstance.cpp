#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <QSharedMemory>
#include <QSystemSemaphore>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Real processes of the program's start-up on one machine. Every test gets a
// folder of its own (XDG_RUNTIME_DIR, and TMPDIR), which holds the guard's two
// files, so tests running at the same time never see each other's instance.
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

    QProcess *start(const QString &program, const QString &mode,
                    const QProcessEnvironment &extra = QProcessEnvironment())
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), keyDir->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), keyDir->path());
        for (const QString &name : extra.keys()) {
            if (extra.value(name).isEmpty())
                env.remove(name);
            else
                env.insert(name, extra.value(name));
        }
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

    Run probe(const QString &mode, const QProcessEnvironment &extra = QProcessEnvironment())
    {
        return finish(start(QStringLiteral(KALIMAR_PROBE), mode, extra));
    }

    // Whether process pid holds a lock on the file, as the system lists it.
    static bool holdsLock(qint64 pid, const QString &file)
    {
        struct stat st;
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            return false;
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino)) + ' ';
        const QByteArray owner = ' ' + QByteArray::number(pid) + ' ';
        for (const QByteArray &line : locks.readAll().split('\n'))
            if (line.contains("FLOCK") && line.contains(owner) && line.contains(inode))
                return true;
        return false;
    }

    // The key files the Qt objects of these names derive their system keys
    // from are found through TMPDIR: this process makes them in the tests'
    // folder, as another program there would.
    struct TempDirOf
    {
        QByteArray old = qgetenv("TMPDIR");
        explicit TempDirOf(const QString &path) { qputenv("TMPDIR", QFile::encodeName(path)); }
        ~TempDirOf() { old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
    };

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
        // The program shows only its login window; its guard is up once it
        // holds the lock of the mark.
        QElapsedTimer t;
        t.start();
        const QString mark = QDir(keyDir->path()).filePath(QStringLiteral("Kalimar4SM"));
        while (!holdsLock(program->processId(), mark) && t.elapsed() < 30000)
            QTest::qWait(50);
        QVERIFY(holdsLock(program->processId(), mark));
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

    // Other programs' objects under the same names neither hold the start
    // up nor pass for a running instance: a Qt semaphore of that name at 0,
    // which would make a waiting start wait for ever, and a held segment.
    void foreignObjectsOfTheSameNamesNeitherBlockNorRefuse()
    {
        TempDirOf tmp(keyDir->path());
        QSystemSemaphore semaphore(QStringLiteral("Kalimar4Sem"), 0, QSystemSemaphore::Create);
        QCOMPARE(semaphore.error(), QSystemSemaphore::NoError);
        QSharedMemory segment(QStringLiteral("Kalimar4SM"));
        QVERIFY2(segment.create(1), qPrintable(segment.errorString()));

        // A start held by the semaphore would not end at all (finish gives
        // "(did not end)").
        const Run r = probe(QStringLiteral("stay:100"));
        QCOMPARE(r.out, QStringLiteral("running"));
        QCOMPARE(r.code, 0);
    }

    // A check that another start never finishes is not waited for without
    // end: after a few seconds the start gives the warning and ends.
    void aGuardThatCannotBeTakenGivesTheWarning()
    {
        const QString path = QDir(keyDir->path()).filePath(QStringLiteral("Kalimar4Sem"));
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        const Run r = probe(QStringLiteral("stay:100"));
        // Given while the guard was still held: the start gave up by itself.
        ::close(fd);
        QCOMPARE(r.out, warning);
        QCOMPARE(r.code, 1);
        // Released, the guard works as before.
        QCOMPARE(probe(QStringLiteral("stay:0")).code, 0);
    }

    // Without a runtime folder the guard lives in a folder of the user's own
    // in the temporary folder; one that someone else planted there (open to
    // all) is passed over for the user's cache folder, and the guard holds.
    void aPlantedFolderIsPassedOver()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString planted = QDir(keyDir->path()).filePath(QStringLiteral("kalimar-%1").arg(::getuid()));
        QVERIFY(QDir().mkdir(planted));
        QVERIFY(QFile::setPermissions(planted, QFileDevice::Permissions(0x7777)));
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QString());
        env.insert(QStringLiteral("HOME"), home.path());

        QProcess *first = start(QStringLiteral(KALIMAR_PROBE), QStringLiteral("stay:60000"), env);
        QVERIFY(waitRunning(first));
        const Run second = probe(QStringLiteral("stay:100"), env);
        QCOMPARE(second.out, warning);
        QCOMPARE(second.code, 1);
        QVERIFY(QDir(planted).entryList(QDir::Files).isEmpty());
        const QString own = QDir(home.path()).filePath(QStringLiteral(".cache/kalimar"));
        QVERIFY(QFileInfo::exists(QDir(own).filePath(QStringLiteral("Kalimar4SM"))));
        QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // The administrator password of a scripted set-up is taken out of the
    // environment at start: neither a program started later nor a look into
    // the process finds it.
    void theAdministratorPasswordLeavesTheEnvironment()
    {
        const QByteArray secret = "secret-of-the-set-up-4711";
        QProcessEnvironment env;
        env.insert(QStringLiteral("KALIMAR_ADMIN_PASSWORD"), QString::fromLatin1(secret));
        QProcess *program = start(QStringLiteral(KALIMAR_PROBE), QStringLiteral("stay:60000"), env);
        QVERIFY(waitRunning(program));
        QFile environ(QStringLiteral("/proc/%1/environ").arg(program->processId()));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        const QByteArray seen = environ.readAll();
        QVERIFY(seen.contains("XDG_RUNTIME_DIR="));
        QVERIFY(!seen.contains(secret));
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
