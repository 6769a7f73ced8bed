#include "platform/user_gestures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr qint64 kWindow = platform::UserGestures::kWindowMs;
}

// Each input of the user allows one action, soon after it, and a new page forgets it.
TEST(UserGestures, OneInputAllowsOneActionSoonAfter) {
    const struct {
        const char *name;
        std::function<void(platform::UserGestures &)> before;
        qint64 at;
        bool allowed;
    } cases[] = {
        {"no input", [](platform::UserGestures &) {}, 100, false},
        {"at once", [](platform::UserGestures &g) { g.noteInput(100); }, 100, true},
        {"at the window's end", [](platform::UserGestures &g) { g.noteInput(100); }, 100 + kWindow, true},
        {"past the window", [](platform::UserGestures &g) { g.noteInput(100); }, 101 + kWindow, false},
        {"before the input", [](platform::UserGestures &g) { g.noteInput(100); }, 99, false},
        {"the latest input counts",
         [](platform::UserGestures &g) {
             g.noteInput(100);
             g.noteInput(100 + kWindow);
         },
         100 + 2 * kWindow, true},
        {"spent",
         [](platform::UserGestures &g) {
             g.noteInput(100);
             g.take(110);
         },
         120, false},
        {"spent even when too late",
         [](platform::UserGestures &g) {
             g.noteInput(100);
             g.take(200 + kWindow);
         },
         210 + kWindow, false},
        {"forgotten by a new page",
         [](platform::UserGestures &g) {
             g.noteInput(100);
             g.forget();
         },
         110, false},
        {"an input after the new page",
         [](platform::UserGestures &g) {
             g.forget();
             g.noteInput(100);
         },
         110, true},
    };
    for (const auto &c : cases) {
        platform::UserGestures gestures;
        c.before(gestures);
        EXPECT_EQ(gestures.take(c.at), c.allowed) << c.name;
    }
}
