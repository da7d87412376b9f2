#pragma once

#include "database/cconfiguration.h"
#include "shell/mainwindow.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QWidget>

#include <memory>

// The program as after a login: a copy of the built database, a temporary
// working directory, the main window with every form, the user's rights set,
// the settings and ranges loaded and the login window hidden. Check ok()
// first; the rights are reset when it goes.
struct LoggedInProgram
{
    TestDb::Scope db{TestDb::Built};
    TempWorkDir dir;
    std::unique_ptr<MainWindow> w;

    explicit LoggedInProgram(const tUser &rights)
    {
        if (!db.ok())
            return;
        User = rights;
        w = std::make_unique<MainWindow>();
        w->configuration->hide();
        w->configuration->loadConfiguration();
        w->configuration->loadRanges();
    }
    ~LoggedInProgram()
    {
        w.reset();
        User = tUser();
    }
    LoggedInProgram(const LoggedInProgram &) = delete;
    LoggedInProgram &operator=(const LoggedInProgram &) = delete;

    bool ok() const { return db.ok() && w; }

    // A form's widget by object name; a missing one ends the test program.
    template <class T>
    static T *child(QWidget *form, const char *name)
    {
        T *c = form->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no widget %s", name);
        return c;
    }
    CConfiguration *conf() const { return w->configuration; }

    // Rights on calculations: reading, and creating, changing and deleting
    // where given (the network, the archive and the imports follow them).
    static tUser calcRights(int create = 1, int edit = 1, int remove = 1)
    {
        tUser u;
        u.IsCalcRead = 1;
        u.IsCalcCreate = create;
        u.IsCalcEdit = edit;
        u.IsCalcDelete = remove;
        return u;
    }

    // Rights on the settings: reading, and editing too when edit is set.
    static tUser settingsRights(bool edit = true)
    {
        tUser u;
        u.IsSysRead = 1;
        u.IsSysEdit = edit ? 1 : 0;
        return u;
    }

    // For a test's cleanup(): no window stays shown for the next test.
    static void hideAll()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            top->hide();
    }
};
