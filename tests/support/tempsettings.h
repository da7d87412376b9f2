#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Points the user's settings files (the login window keeps its connection
// settings there, the file dialog its history) at a temporary folder, so that a test neither reads nor
// changes the settings of the person running it. Hold one for the whole test
// object; check isValid() in initTestCase().
class TempSettingsDir
{
public:
    // Both formats: Qt's file dialog keeps its history in native settings.
    TempSettingsDir()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    TempSettingsDir(const TempSettingsDir &) = delete;
    TempSettingsDir &operator=(const TempSettingsDir &) = delete;

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};
