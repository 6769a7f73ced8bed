// What the window gives back of the program's memory once it is idle: the real main window and
// viewer over a real dictionary file.
#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/heap_steps.h"
#include "support/dictionary_fixture.h"
#include "support/idle_loop.h"
#include "support/viewer_window.h"

namespace {

// After an entry's page is shown, and after the dictionary is closed, the heap's free memory
// goes back to the system once the window waits for events again.
TEST(IdleHeapReturn, AShowingAndAClosingGiveTheFreedHeapBackOnceTheWindowIsIdle) {
    testsupport::TempFolder dir;
    Verbaro app;
    app.BackupAuto = false;
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"),
                                    {{QStringLiteral("abricot"), QStringLiteral("<p>un fruit</p>"), {}, {}},
                                     {QStringLiteral("banane"), QStringLiteral("<p>un autre</p>"), {}, {}}});
    auto w = testsupport::windowOpening(path);
    ASSERT_TRUE(testsupport::waitForShownPage(*w));
    const int opened = platform::freedHeapReturns();  // the first page's, shown by the opening
    ASSERT_TRUE(runLoopUntil([&] { return platform::freedHeapReturns() > opened; }));
    const std::function<void()> steps[] = {
        [&] { ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("banane"))); },
        [&] { w->FermeDico(); },
    };
    for (const auto &step : steps) {
        const int before = platform::freedHeapReturns();
        step();
        ASSERT_TRUE(runLoopUntil([&] { return platform::freedHeapReturns() > before; }));
    }
}

}  // namespace
