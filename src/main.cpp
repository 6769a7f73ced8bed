// Program entry: the Qt application, then the application object and its start-up.
#include <QApplication>

#include "app/verbaro.h"

int main(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Verbaro Reader"));
    Verbaro app;
    return 0;
}
