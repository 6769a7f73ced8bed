#pragma once
// For widget tests of hostile pages: whether a script of the viewer's page ran, told by the
// page's top.ran, after everything that can be clicked (links, buttons, fields, summaries) was
// clicked and the page's pending tasks and a frame have gone by. The page tells the end of the
// probe through its title.
#include <gtest/gtest.h>

#include <QString>

#include "platform/widgets/htmlviewer.h"
#include "support/wait_until.h"

namespace testsupport {

inline bool pageScriptRan(platform::HTMLViewer *viewer) {
    static int probe = 0;
    const QString end = QStringLiteral("probe%1:").arg(++probe);
    viewer->runJavaScript(
        QStringLiteral("document.querySelectorAll('a, button, input, area, summary').forEach(function (e) {"
                       "  e.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true})); });"
                       "setTimeout(function () { requestAnimationFrame(function () { setTimeout(function () {"
                       "  document.title = '%1' + (window.ran ? 1 : 0); }, 100); }); }, 100);")
            .arg(end));
    EXPECT_TRUE(waitUntil([&] { return viewer->title().startsWith(end); }, kSlowWaitMs));
    return viewer->title() == end + QLatin1Char('1');
}

}  // namespace testsupport
