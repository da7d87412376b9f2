// The program's start-up as main runs it, for the tests of the single-instance
// guard: message boxes are printed instead of waiting for a person, and the
// process ends by itself. KALIMAR_PROBE selects how:
//   "stay:MS"    print "running" once the event loop runs, quit after MS ms;
//   "closelogin" close the login window once the event loop runs.
#include "common/cui.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

class PrintingUi : public CUiBackend
{
public:
    QMessageBox::StandardButton message(Box kind, QWidget *, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        const char *name = kind == Box::Warning ? "warning" : kind == Box::Critical ? "critical" : "box";
        std::printf("%s|%s|%s\n", name, title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, QString *) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    QString fileHandler(const QString &) override { return {}; }
    int exec(QDialog *) override { return 0; }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrintingUi ui;
    CUi::setBackend(&ui);
    const QString mode = QString::fromLocal8Bit(qgetenv("KALIMAR_PROBE"));
    if (mode.startsWith(QLatin1String("stay:"))) {
        QTimer::singleShot(0, [] {
            std::printf("running\n");
            std::fflush(stdout);
        });
        QTimer::singleShot(mode.mid(5).toInt(), &app, &QCoreApplication::quit);
    } else if (mode == QLatin1String("closelogin")) {
        QTimer::singleShot(0, [] { mainForm->configuration->close(); });
    }
    const int code = Startup::run(app);
    CUi::setBackend(nullptr);
    return code;
}
