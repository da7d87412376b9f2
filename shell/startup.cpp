#include "shell/startup.h"

#include "common/cui.h"
#include "database/cmigration.h"
#include "shell/csingleinstance.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

static void initImages()
{
    Q_INIT_RESOURCE(images);
}

namespace Startup {

void mapFonts()
{
    const QString family = QStringLiteral("Microsoft Sans Serif");
    QFont::insertSubstitution(family, QStringLiteral("Liberation Sans"));
    // A widget with a style sheet passes no font to its children, so the
    // forms' family reaches their buttons and fields only as the default.
    QFont font = QApplication::font();
    font.setFamily(family);
    QApplication::setFont(font);
}

bool loadQtTranslation()
{
    // One translator for the whole run, owned by the application.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void initResources()
{
    initImages();
}

int run(QApplication &app)
{
    // Before anything can start another program that would inherit it.
    CMigration::keepAdminPasswordFromEnvironment();
    mapFonts();
    loadQtTranslation();
    initResources();
    CSingleInstance guard;
    if (guard.anotherInstanceRuns()) {
        CUi::warning(nullptr, QString(),
                     QObject::tr("ПК Калимар 4.0 уже запущен.\nВы можете запустить только один экземпляр приложения."));
        return 1;
    }
    MainWindow window;
    return app.exec();
}

} // namespace Startup
