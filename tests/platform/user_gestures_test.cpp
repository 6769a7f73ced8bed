#include "platform/user_gestures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr qint64 kWindow = platform::UserGestures::kWindowMs;
const QString kLink = QStringLiteral("https://example.org/seen?a=1");
const QUrl kSeen(kLink);
const QUrl kOther(QStringLiteral("https://example.org/hidden"));

// A press whose link the page has told.
void pressOn(platform::UserGestures &g, const QString &link, qint64 at) {
    g.notePress(at);
    g.tellLink(link);
}
}  // namespace

// Each input of the user allows one action, soon after it, on the link the input was on, as the
// page tells it: the link seen under the pointer at a press, the focused link at Enter. Another
// key is on no link. A new page forgets it.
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
        {"a press, its link not told yet", [](G &g) { g.notePress(100); }, kSeen, 100, false},
        {"a press on the link", [](G &g) { pressOn(g, kLink, 100); }, kSeen, 100, true},
        {"a press on the link, another link handed over", [](G &g) { pressOn(g, kLink, 100); }, kOther, 100,
         false},
        {"a press told to be over no link", [](G &g) { pressOn(g, QString(), 100); }, kSeen, 100, false},
        {"another key", [](G &g) { g.noteKey(100); }, kSeen, 100, false},
        {"at the window's end", [](G &g) { pressOn(g, kLink, 100); }, kSeen, 100 + kWindow, true},
        {"past the window", [](G &g) { pressOn(g, kLink, 100); }, kSeen, 101 + kWindow, false},
        {"before the input", [](G &g) { pressOn(g, kLink, 100); }, kSeen, 99, false},
        {"another link first spends nothing",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.take(kOther, 105);
         },
         kSeen, 110, true},
        {"spent",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.take(kSeen, 110);
         },
         kSeen, 120, false},
        {"spent when too late",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.take(kSeen, 200 + kWindow);
         },
         kSeen, 210 + kWindow, false},
        {"the latest input counts",
         [](G &g) {
             pressOn(g, kLink, 100);
             pressOn(g, kOther.toString(), 110);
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
             pressOn(g, kOther.toString(), 100);
             g.tellLink(kLink);
         },
         kSeen, 110, false},
        {"forgotten by a new page",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.forget();
         },
         kSeen, 110, false},
        {"an input after the new page",
         [](G &g) {
             g.forget();
             pressOn(g, kLink, 100);
         },
         kSeen, 110, true},
    };
    for (const auto &c : cases) {
        G gestures;
        c.before(gestures);
        EXPECT_EQ(gestures.take(c.link, c.at), c.allowed) << c.name;
    }
}

// An action of the page's own that is not a link (a dialog, printing) is allowed by any input of
// the user's, soon before and not spent, which it spends.
TEST(UserGestures, AnyInputAllowsOnePageActionSoonAfter) {
    using G = platform::UserGestures;
    const struct {
        const char *name;
        std::function<void(G &)> before;
        qint64 at;
        bool allowed;
    } cases[] = {
        {"no input", [](G &) {}, 100, false},
        {"a press over no link", [](G &g) { pressOn(g, QString(), 100); }, 110, true},
        {"Enter", [](G &g) { g.noteEnter(100); }, 100 + kWindow, true},
        {"another key", [](G &g) { g.noteKey(100); }, 110, true},
        {"a press whose link is not told yet", [](G &g) { g.notePress(100); }, 110, true},
        {"past the window", [](G &g) { pressOn(g, QString(), 100); }, 101 + kWindow, false},
        {"before the input", [](G &g) { pressOn(g, QString(), 100); }, 99, false},
        {"spent by its link",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.take(kSeen, 105);
         },
         110, false},
        {"spent by an action",
         [](G &g) {
             pressOn(g, QString(), 100);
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

// A window of the page's opens only soon after an input of the user's, one for each input; it
// spends nothing else of the input, whose link may still be followed.
TEST(UserGestures, EachInputOpensOneWindowSoonAfter) {
    using G = platform::UserGestures;
    const struct {
        const char *name;
        std::function<void(G &)> before;
        qint64 at;
        bool allowed;
    } cases[] = {
        {"no input", [](G &) {}, 100, false},
        {"a press", [](G &g) { g.notePress(100); }, 110, true},
        {"Enter", [](G &g) { g.noteEnter(100); }, 100 + kWindow, true},
        {"another key", [](G &g) { g.noteKey(100); }, 110, true},
        {"past the window", [](G &g) { g.notePress(100); }, 101 + kWindow, false},
        {"before the input", [](G &g) { g.notePress(100); }, 99, false},
        {"a second window of the same input",
         [](G &g) {
             pressOn(g, kLink, 100);
             g.takeWindow(105);
         },
         110, false},
        {"a new input after a window",
         [](G &g) {
             g.notePress(100);
             g.takeWindow(105);
             g.noteKey(200);
         },
         210, true},
        {"spent by an action",
         [](G &g) {
             g.notePress(100);
             g.takeAny(105);
         },
         110, false},
        {"forgotten by a new page",
         [](G &g) {
             g.notePress(100);
             g.forget();
         },
         110, false},
    };
    for (const auto &c : cases) {
        G gestures;
        c.before(gestures);
        EXPECT_EQ(gestures.takeWindow(c.at), c.allowed) << c.name;
    }
    // The window spends nothing of its input's link.
    G gestures;
    pressOn(gestures, kLink, 100);
    ASSERT_TRUE(gestures.takeWindow(105));
    EXPECT_TRUE(gestures.take(kSeen, 110));
}
