#include "shell/startup.h"

#include "shell/csingleinstance.h"
#include "shell/cui.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QFont>

static void initImages()
{
    Q_INIT_RESOURCE(images);
}

namespace Startup {

void mapFonts()
{
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"));
}

void initResources()
{
    initImages();
}

int run(QApplication &app)
{
    mapFonts();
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
