#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs a test in a temporary working directory and returns to the old one.
class TempWorkDir
{
public:
    TempWorkDir() : old(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~TempWorkDir() { QDir::setCurrent(old); }
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;

    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }

#ifdef KALIMAR_SCHEME_PICTURES
    // The repository's pictures of these scheme codes in "Image/Schemes",
    // where the program finds them; false when one could not be copied.
    bool addSchemePictures(const QStringList &codes) const
    {
        QDir(dir.path()).mkpath(QStringLiteral("Image/Schemes"));
        for (const QString &code : codes)
            if (!QFile::copy(schemePicture(code), file(QStringLiteral("Image/Schemes/%1.png").arg(code))))
                return false;
        return true;
    }

    // The repository's picture of a scheme code.
    static QString schemePicture(const QString &code)
    {
        return QStringLiteral(KALIMAR_SCHEME_PICTURES "/%1.png").arg(code);
    }
#endif

private:
    QString old;
    QTemporaryDir dir;
};
