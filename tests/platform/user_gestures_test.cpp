#include "platform/user_gestures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr qint64 kWindow = platform::UserGestures::kWindowMs;
const QString kLink = QStringLiteral("https://example.org/seen?a=1");
const QUrl kSeen(kLink);
const QUrl kOther(QStringLiteral("https://example.org/hidden"));
}  // namespace

// Each input of the user allows one action, soon after it, on the link the input was on: the
// link under the pointer at a press, the focused link at Enter (told by the page when the view
// knows no link). A new page forgets it.
TEST(UserGestures, OneInputAllowsItsOwnLinkOnceSoonAfter) {
    using G = platform::UserGestures;
    const struct {
        const char *name;
        std::function<void(G &)> before;
        QUrl link;
        qint64 at;
        bool allowed;
    } cases[] = {
        {"no input", [](G &) {}, kSeen, 100, false},
        {"a press on the link", [](G &g) { g.notePress(kLink, 100); }, kSeen, 100, true},
        {"a press on the link, another link handed over", [](G &g) { g.notePress(kLink, 100); }, kOther, 100,
         false},
        {"a press over no link known, not told yet", [](G &g) { g.notePress(QString(), 100); }, kSeen, 100,
         false},
        {"a press over no link known, told by the page",
         [](G &g) {
             g.notePress(QString(), 100);
             g.tellLink(kLink);
         },
         kSeen, 100, true},
        {"a press told to be over no link",
         [](G &g) {
             g.notePress(QString(), 100);
             g.tellLink(QString());
         },
         kSeen, 100, false},
        {"at the window's end", [](G &g) { g.notePress(kLink, 100); }, kSeen, 100 + kWindow, true},
        {"past the window", [](G &g) { g.notePress(kLink, 100); }, kSeen, 101 + kWindow, false},
        {"before the input", [](G &g) { g.notePress(kLink, 100); }, kSeen, 99, false},
        {"another link first spends nothing",
         [](G &g) {
             g.notePress(kLink, 100);
             g.take(kOther, 105);
         },
         kSeen, 110, true},
        {"spent",
         [](G &g) {
             g.notePress(kLink, 100);
             g.take(kSeen, 110);
         },
         kSeen, 120, false},
        {"spent when too late",
         [](G &g) {
             g.notePress(kLink, 100);
             g.take(kSeen, 200 + kWindow);
         },
         kSeen, 210 + kWindow, false},
        {"the latest input counts",
         [](G &g) {
             g.notePress(kLink, 100);
             g.notePress(kOther.toString(), 110);
         },
         kSeen, 120, false},
        {"Enter before its focused link is told", [](G &g) { g.noteEnter(100); }, kSeen, 110, false},
        {"Enter on the focused link",
         [](G &g) {
             g.noteEnter(100);
             g.tellLink(kLink);
         },
         kSeen, 110, true},
        {"Enter on another focused link",
         [](G &g) {
             g.noteEnter(100);
             g.tellLink(kOther.toString());
         },
         kSeen, 110, false},
        {"Enter with no link focused",
         [](G &g) {
             g.noteEnter(100);
             g.tellLink(QString());
         },
         QUrl(), 110, false},
        {"a link told to an input that knows its own",
         [](G &g) {
             g.notePress(kOther.toString(), 100);
             g.tellLink(kLink);
         },
         kSeen, 110, false},
        {"forgotten by a new page",
         [](G &g) {
             g.notePress(kLink, 100);
             g.forget();
         },
         kSeen, 110, false},
        {"an input after the new page",
         [](G &g) {
             g.forget();
             g.notePress(kLink, 100);
         },
         kSeen, 110, true},
    };
    for (const auto &c : cases) {
        G gestures;
        c.before(gestures);
        EXPECT_EQ(gestures.take(c.link, c.at), c.allowed) << c.name;
    }
}

// An action of the page's own that is not a link (printing) is allowed by any input of the
// user's, soon before and not spent, which it spends.
TEST(UserGestures, AnyInputAllowsOnePageActionSoonAfter) {
    using G = platform::UserGestures;
    const struct {
        const char *name;
        std::function<void(G &)> before;
        qint64 at;
        bool allowed;
    } cases[] = {
        {"no input", [](G &) {}, 100, false},
        {"a press over no link", [](G &g) { g.notePress(QString(), 100); }, 110, true},
        {"Enter", [](G &g) { g.noteEnter(100); }, 100 + kWindow, true},
        {"past the window", [](G &g) { g.notePress(QString(), 100); }, 101 + kWindow, false},
        {"before the input", [](G &g) { g.notePress(QString(), 100); }, 99, false},
        {"spent by its link",
         [](G &g) {
             g.notePress(kLink, 100);
             g.take(kSeen, 105);
         },
         110, false},
        {"spent by an action",
         [](G &g) {
             g.notePress(QString(), 100);
             g.takeAny(105);
         },
         110, false},
        {"forgotten by a new page",
         [](G &g) {
             g.noteEnter(100);
             g.forget();
         },
         110, false},
    };
    for (const auto &c : cases) {
        G gestures;
        c.before(gestures);
        EXPECT_EQ(gestures.takeAny(c.at), c.allowed) << c.name;
    }
}
