#pragma once

#include <QDir>
#include <QString>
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

private:
    QString old;
    QTemporaryDir dir;
};
