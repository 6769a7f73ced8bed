/*
 * Runs the application object from its open event to its close event, with the main window and the
 * event loop between them.
 */
#include "app/widgets/startup.h"

#include <QApplication>
#include <QWidget>

#include "app/verbaro.h"
#include "platform/widgets/builtin_pictures.h"

namespace {

bool anyWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

int RunVerbaro(Verbaro &app, const std::function<void()> &openMainWindow) {
    // Every window carries the program's own icon, from its first box on.
    QApplication::setWindowIcon(platform::programIcon());
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(Verbaro::MajorVersion)
                                                .arg(Verbaro::MinorVersion)
                                                .arg(Verbaro::BugVersion));
    // A refused opening returns before the loop, and Event_Close is not called for it.
    if (!app.Event_Open()) return 0;
    if (openMainWindow) openMainWindow();
    int rc = 0;
    // With no window visible, closing the last one could not end the loop, so it is not entered.
    if (anyWindowOpen()) rc = QApplication::exec();
    app.Event_Close();
    return rc;
}
