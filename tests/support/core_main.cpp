// Entry point of the widget-free test programs: a GUI application on the offscreen
// platform (fonts and colours need one) with the user's folders redirected.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include "support/test_support.h"

int main(int argc, char **argv) {
    testsupport::isolateUserFolders();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(false);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    QDir(testsupport::isolatedHome()).removeRecursively();
    return rc;
}
