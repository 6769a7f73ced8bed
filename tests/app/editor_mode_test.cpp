/*
 * Switches the editor mode through a static call and checks that the live object's flag and its
 * signal both follow.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QObject>

#include "app/verbaro.h"

TEST(EditorMode, SwitchSetsTheFlagAndTellsTheWindows) {
    Verbaro app;
    QList<bool> told;
    QObject::connect(&app, &Verbaro::editorModeChanged, [&told](bool on) { told << on; });
    const bool steps[] = {true, false, false, true};
    for (const bool on : steps) {
        Verbaro::EnModeAdmin(on);
        EXPECT_EQ(app.Redacteur, on);
    }
    EXPECT_EQ(told, QList<bool>({true, false, false, true}));  // every call, also without a change
}
