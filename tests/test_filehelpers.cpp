#include "common/regularfile.h"
#include "common/systemerror.h"
#include "common/wholefile.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

// Files read and written whole at their edges: what stands at the path is
// not what a regular file would be, the file changes while it is read, the
// disk fills in the last write, the system's words are not in the table.
class TestFileHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString file(const QString &name) const { return dir.filePath(name); }

    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QFile plain(file(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(plain.write("0123456789"), qint64(10));
        plain.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(file(QStringLiteral("plain")), file(QStringLiteral("link"))));
        QVERIFY(QFile::link(file(QStringLiteral("gone")), file(QStringLiteral("dangling"))));
        // One that points at itself, and two that point at each other.
        QVERIFY(QFile::link(file(QStringLiteral("self")), file(QStringLiteral("self"))));
        QVERIFY(QFile::link(file(QStringLiteral("loop-b")), file(QStringLiteral("loop-a"))));
        QVERIFY(QFile::link(file(QStringLiteral("loop-a")), file(QStringLiteral("loop-b"))));
        // Without a writer: a blocking open would wait for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(file(QStringLiteral("fifo"))).constData(), 0600), 0);
    }

    // A file read whole: a link loop and a link where none is allowed are
    // refused like anything else that is no regular file, not taken for a
    // file that could not be opened; a file that reports no size (as /proc's
    // do) and holds more than the bound is refused while it is read.
    void readOutcomes_data()
    {
        QTest::addColumn<QString>("path"); // a name in the folder, or an absolute path
        QTest::addColumn<int>("links");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("read");   // RegularFile::read's outcome
        QTest::addColumn<int>("opened"); // RegularFile::open's outcome: it bounds no size
        QTest::addColumn<QByteArray>("begins"); // what a read file begins with
        QTest::addColumn<QString>("why"); // why RegularFile::open did not open it
        const int follow = RegularFile::FollowLinks;
        const int noLinks = RegularFile::NoLinks;
        const int read = RegularFile::Read;
        const int refused = RegularFile::Refused;
        const int notOpened = RegularFile::NotOpened;
        const QString loop = QStringLiteral("Слишком много уровней символических ссылок");
        const QString aLink = QStringLiteral("это символическая ссылка");
        const QString missing = QStringLiteral("Нет такого файла или папки");
        QTest::newRow("a plain file") << "plain" << follow << qint64(100) << read << read << QByteArray("0123456789")
                                      << QString();
        QTest::newRow("exactly the bound") << "plain" << noLinks << qint64(10) << read << read << QByteArray("0123456789")
                                           << QString();
        QTest::newRow("a byte over the bound") << "plain" << follow << qint64(9) << refused << read << QByteArray()
                                               << QString();
        QTest::newRow("missing") << "gone" << follow << qint64(100) << notOpened << notOpened << QByteArray() << missing;
        QTest::newRow("a folder") << "folder" << follow << qint64(100) << refused << refused << QByteArray()
                                  << QStringLiteral("Это папка");
        QTest::newRow("a link followed") << "link" << follow << qint64(100) << read << read << QByteArray("0123456789")
                                         << QString();
        QTest::newRow("a link where none is allowed") << "link" << noLinks << qint64(100) << refused << refused
                                                      << QByteArray() << aLink;
        QTest::newRow("a dangling link followed") << "dangling" << follow << qint64(100) << notOpened << notOpened
                                                  << QByteArray() << missing;
        QTest::newRow("a dangling link where none is allowed") << "dangling" << noLinks << qint64(100) << refused
                                                               << refused << QByteArray() << aLink;
        QTest::newRow("a link to itself") << "self" << follow << qint64(100) << refused << refused << QByteArray()
                                          << loop;
        QTest::newRow("two links in a loop") << "loop-a" << follow << qint64(100) << refused << refused << QByteArray()
                                             << loop;
        QTest::newRow("a link loop where none is allowed") << "loop-a" << noLinks << qint64(100) << refused << refused
                                                           << QByteArray() << aLink;
        QTest::newRow("a FIFO") << "fifo" << follow << qint64(100) << refused << refused << QByteArray()
                                << QStringLiteral("это не обычный файл (канал или устройство)");
        // Size 0 by fstat, some 1 kB when read.
        QTest::newRow("a file of no size that holds more than the bound")
            << "/proc/self/status" << follow << qint64(64) << refused << read << QByteArray() << QString();
        QTest::newRow("a file of no size within the bound")
            << "/proc/self/status" << follow << qint64(1024 * 1024) << read << read << QByteArray("Name:") << QString();
    }
    void readOutcomes()
    {
        QFETCH(QString, path);
        QFETCH(int, links);
        QFETCH(qint64, maxBytes);
        QFETCH(int, read);
        QFETCH(int, opened);
        QFETCH(QByteArray, begins);
        if (!path.startsWith(QLatin1Char('/')))
            path = file(path);
        QByteArray bytes("left from before");
        QCOMPARE(int(RegularFile::read(path, maxBytes, &bytes, RegularFile::Links(links))), read);
        if (read == RegularFile::Read) {
            QVERIFY2(bytes.startsWith(begins), bytes.left(40).constData());
            QVERIFY(bytes.size() <= maxBytes);
        } else {
            QCOMPARE(bytes, QByteArray());
        }
        QFETCH(QString, why);
        QFile stream;
        QString reason = QStringLiteral("left from before");
        QCOMPARE(int(RegularFile::open(path, &stream, RegularFile::Links(links), &reason)), opened);
        if (opened != RegularFile::Read)
            QCOMPARE(reason, why);
        QCOMPARE(stream.isOpen(), opened == RegularFile::Read);
        if (opened == RegularFile::Read)
            QVERIFY(stream.read(begins.size()) == begins);
    }

    // A file written whole on a disk that fills: wherever the room ends,
    // in the first write, in the last one given to the file directly (a
    // write cut short, or one refused outright), or in the tail that only
    // reaches the file when it is closed, the save fails with the reason
    // and the path keeps the file it held.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("chunk");  // bytes given in one write
        QTest::addColumn<int>("chunks"); // writes
        QTest::addColumn<int>("room");   // bytes a file may hold
        QTest::addColumn<bool>("saved");
        // Writes above 16 kB go to the file at once, smaller ones into a buffer.
        QTest::newRow("room for a tenth") << 40000 << 3 << 12000 << false;
        QTest::newRow("the last write cut short") << 40000 << 3 << 100000 << false;
        QTest::newRow("the last write refused whole") << 40000 << 3 << 80000 << false;
        QTest::newRow("the buffered tail cut short") << 100 << 100 << 9990 << false;
        QTest::newRow("room for exactly the file") << 40000 << 3 << 120000 << true;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, chunk);
        QFETCH(int, chunks);
        QFETCH(int, room);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("export.xml"));
        const QByteArray old = "старый файл";
        const QByteArray piece(chunk, 'x');
        for (const WholeFile::Kind kind : {WholeFile::UserFile, WholeFile::OwnFile}) {
            QFile previous(path);
            QVERIFY(previous.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(previous.write(old), qint64(old.size()));
            previous.close();
            QString error = QStringLiteral("не тронут");
            bool done = false;
            {
                const FileSizeLimit full{rlim_t(room)};
                done = WholeFile::save(path, [&](QIODevice *device) {
                    for (int k = 0; k < chunks; ++k)
                        device->write(piece); // unchecked: the save notices by itself
                    return true;
                }, &error, kind);
            }
            QCOMPARE(done, saved);
            QCOMPARE(contentOf(path), saved ? piece.repeated(chunks) : old);
            if (!saved)
                QCOMPARE(error, QStringLiteral("Файл слишком велик"));
            // Nothing written is left beside it.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList{QStringLiteral("export.xml")});
        }
    }

    // Every reason a user reads is Russian: also the system's words for a
    // code the table does not hold, and a message that says nothing.
    void reasonsAreRussian_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("expected"); // empty: any Russian text
        QTest::newRow("a code of the table") << SystemError::text(ENOSPC) << "Нет места на устройстве";
        QTest::newRow("a code outside the table") << SystemError::text(EPIPE) << "";
        QTest::newRow("a code of no words") << SystemError::text(99999) << "";
        QTest::newRow("an empty message") << SystemError::russian(QString()) << "системная ошибка";
        QTest::newRow("a blank message") << SystemError::russian(QStringLiteral(" \n")) << "системная ошибка";
        QTest::newRow("the system's words for a code of the table")
            << SystemError::russian(QStringLiteral("No space left on device")) << "Нет места на устройстве";
        QTest::newRow("the system's words for a code outside the table")
            << SystemError::russian(QStringLiteral("Broken pipe")) << "системная ошибка: Broken pipe";
        QTest::newRow("Qt's words for a write cut short")
            << SystemError::russian(QStringLiteral("Unknown error")) << "системная ошибка: Unknown error";
        QTest::newRow("Qt's own words") << SystemError::russian(QStringLiteral("Writing canceled by application"))
                                        << "Запись прервана";
        QTest::newRow("Russian already") << SystemError::russian(QStringLiteral(" Диск заполнен ")) << "Диск заполнен";
        QTest::newRow("a write failure without a reason")
            << WholeFile::failure(QStringLiteral("/tmp/a.xml"), QString())
            << "Не удалось записать файл /tmp/a.xml: ошибка записи";
    }
    void reasonsAreRussian()
    {
        QFETCH(QString, reason);
        QFETCH(QString, expected);
        QVERIFY2(SystemError::isRussian(reason), qPrintable(reason));
        if (!expected.isEmpty())
            QCOMPARE(reason, expected);
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "test_filehelpers.moc"
