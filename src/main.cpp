// Program entry: the Qt application, then the application object and its start-up.
#include <QApplication>

#include "app/verbaro.h"
#include "app/widgets/startup.h"

int main(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Verbaro Reader"));
    Verbaro app;
    // The main window plugs in here: its accessor creates and shows it.
    return RunVerbaro(app, {});
}
