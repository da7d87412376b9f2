#include <QApplication>
#include <QLabel>

// Until the main window lands the program shows only its name.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ПК Калимар-4"));
    label.setWindowTitle(QStringLiteral("ПК Калимар-4"));
    label.resize(400, 100);
    label.show();
    return app.exec();
}
