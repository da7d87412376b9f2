/*
 * Checks how WorkFolder::existingFile resolves a stored path against the current directory.
 * storedPaths runs once per data row: it builds a fresh temporary tree, makes its "work" folder
 * current for the single call, and compares the result with a canonical path or with an empty
 * string. The second test asks the same function for a picture that TempWorkDir put in place.
 */
#include "common/workfolder.h"
#include "tests/support/tempworkdir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Parent folders are not created by opening a file, so mkpath has to run before this.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

// A path from the shared database opens a file only inside the working
// folder.
class TestWorkFolder : public QObject
{
    Q_OBJECT

private slots:
    void storedPaths_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("found"); // relative to the folder, empty for none
        QTest::newRow("a picture") << "/Image/Schemes/cF_F10.png" << "Image/Schemes/cF_F10.png";
        QTest::newRow("a detour that stays inside") << "/Image/../Image/Schemes/./cF_F10.png"
                                                    << "Image/Schemes/cF_F10.png";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("missing") << "/Image/Schemes/cTTD.png" << "";
        QTest::newRow("a folder") << "/Image/Schemes" << "";
        QTest::newRow("up and out") << "/../outside.png" << "";
        // The path climbs out and returns by the folder's own name, so it counts by where it ends,
        // not by its "..".
        QTest::newRow("out and back in") << "/../work/Image/Schemes/cF_F10.png" << "Image/Schemes/cF_F10.png";
        // Glued straight onto the folder's path this gives <tmp>/workside.png, a file that does
        // exist, so a plain comparison of path beginnings would accept it.
        QTest::newRow("without its slash: a sibling") << "side.png" << "";
        QTest::newRow("a link that leaves") << "/Image/away.png" << "";
        // "elsewhere" links to <tmp>, so the path leaves the folder without containing any "..".
        QTest::newRow("a folder link that leaves") << "/Image/elsewhere/outside.png" << "";
        QTest::newRow("a link that stays") << "/Image/same.png" << "Image/Schemes/cF_F10.png";
    }

    void storedPaths()
    {
        QFETCH(QString, stored);
        QFETCH(QString, found);
        // <tmp>/outside.png, <tmp>/workside.png and the working folder <tmp>/work.
        QTemporaryDir top;
        QDir base(top.path());
        QVERIFY(base.mkpath(QStringLiteral("work/Image/Schemes")));
        QVERIFY(touch(base.filePath(QStringLiteral("work/Image/Schemes/cF_F10.png"))));
        QVERIFY(touch(base.filePath(QStringLiteral("outside.png"))));
        QVERIFY(touch(base.filePath(QStringLiteral("workside.png"))));
        QVERIFY(QFile::link(base.filePath(QStringLiteral("outside.png")),
                            base.filePath(QStringLiteral("work/Image/away.png"))));
        QVERIFY(QFile::link(top.path(), base.filePath(QStringLiteral("work/Image/elsewhere"))));
        QVERIFY(QFile::link(base.filePath(QStringLiteral("work/Image/Schemes/cF_F10.png")),
                            base.filePath(QStringLiteral("work/Image/same.png"))));
        const QString old = QDir::currentPath();
        QDir::setCurrent(base.filePath(QStringLiteral("work")));
        const QString got = WorkFolder::existingFile(stored);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later rows running in a deleted directory.
        QDir::setCurrent(old);
        // Canonical, since the temporary directory may itself be reached through a link.
        const QString expected =
            found.isEmpty() ? QString() : QDir(base.filePath(QStringLiteral("work"))).canonicalPath() + "/" + found;
        QCOMPARE(got, expected);
    }

    // The repository's picture of a code, copied where the program looks.
    void testsGetThePictures()
    {
        TempWorkDir dir;
        QVERIFY(dir.addSchemePictures({QStringLiteral("cF_F10"), QStringLiteral("cTTD")}));
        QVERIFY(!WorkFolder::existingFile(QStringLiteral("/Image/Schemes/cTTD.png")).isEmpty());
        QVERIFY(!dir.addSchemePictures({QStringLiteral("cAuto_DC")}));
    }
};

QTEST_GUILESS_MAIN(TestWorkFolder)
#include "test_workfolder.moc"
