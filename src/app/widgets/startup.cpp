#include "app/widgets/startup.h"

#include <QApplication>
#include <QWidget>

#include "app/verbaro.h"

namespace {

bool anyWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

int RunVerbaro(Verbaro &app, const std::function<void()> &openMainWindow) {
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(Verbaro::MajorVersion)
                                                .arg(Verbaro::MinorVersion)
                                                .arg(Verbaro::BugVersion));
    if (!app.Event_Open()) return 0;
    if (openMainWindow) openMainWindow();
    int rc = 0;
    if (anyWindowOpen()) rc = QApplication::exec();
    app.Event_Close();
    return rc;
}
