// Program entry: the Qt application, then the application object and its start-up.
#include <QApplication>
#include <QFontDatabase>

#include "app/verbaro.h"
#include "app/widgets/startup.h"
#include "mainwindow/frmmain.h"
#include "platform/engine_network.h"
#include "platform/widgets/htmlviewer.h"

int main(int argc, char **argv) {
    // No page of the HTML engine reaches the network by a road the request guard cannot see.
    platform::wallOffEngineNetwork();
    // The program's own link schemes, which open in the default browser: known to the HTML
    // engine before it starts.
    platform::HTMLViewer::registerLinkSchemes({QStringLiteral("ext"), QStringLiteral("exts")});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Verbaro Reader"));
    // The windows are laid out for a narrow sans-serif face of Arial's metrics; use it where
    // it is installed rather than the desktop's wider default.
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) {
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("Liberation Sans"));
        QApplication::setFont(font);
    }
    Verbaro app;
    // The main window's opening does the rest of the start-up; it may end the program.
    return RunVerbaro(app, [] { frmmain::instance(); });
}
