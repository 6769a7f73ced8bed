// Entry point of the widget test programs: a real QApplication with the HTML engine,
// headless (offscreen platform unless a display was chosen), user folders redirected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "platform/resources_folder.h"
#include "support/modal_watch.h"
#include "support/test_support.h"

int main(int argc, char **argv) {
    // (Qt's own file dialogs: the tests answer them)
    testsupport::prepareWidgetProgram();
    QApplication app(argc, argv);
    // The rich-text editor and the gauge scripts copied beside the program by the build, one
    // folder above the tests.
    platform::setResourcesFolder(testsupport::binaryDir());
    ::testing::InitGoogleTest(&argc, argv);
    // A modal window no test answers fails that test by name instead of holding it.
    const testsupport::ModalWatch unexpectedWindows = testsupport::ModalWatch::watchWholeProgram();
    const int rc = RUN_ALL_TESTS();
    QDir(testsupport::isolatedHome()).removeRecursively();
    return rc;
}
