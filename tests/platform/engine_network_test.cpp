/*
 * Checks how the web engine's command-line switches are rewritten to cut it off from the network.
 * walledEngineFlags is tested on plain strings, and wallOffEngineNetwork on the environment
 * variable that Qt WebEngine reads its switches from.
 */
#include "platform/engine_network.h"

#include <gtest/gtest.h>

using platform::walledEngineFlags;

namespace {

// Names resolve to nothing, WebRTC may not send UDP around the proxy, and <-loopback> takes away
// Chromium's built-in proxy exemption for local addresses. The last switch is quoted whole because
// its value contains spaces.
const QString kWall = QStringLiteral(
    "--force-webrtc-ip-handling-policy=disable_non_proxied_udp --proxy-server=http://127.0.0.1:1 "
    "--proxy-bypass-list=<-loopback> \"--host-resolver-rules=MAP * ~NOTFOUND\"");

}  // namespace

// The user's own switches stay, before the wall; those that would open a road again go, in any
// spelling the engine reads.
TEST(EngineNetwork, TheWallComesLastAndTheUsersOtherSwitchesStay) {
    // Each kept switch is followed by one space, so kept joins directly to the wall, and an empty
    // kept gives the wall alone. In the last case "--" goes too: Chromium reads no switches after
    // it, so a wall added behind it would have no effect.
    struct Case {
        const char *user, *kept;
    } cases[] = {
        {"", ""},
        {"--disable-gpu --no-sandbox --disable-background-networking",
         "--disable-gpu --no-sandbox --disable-background-networking "},
        {"  --disable-gpu   --lang=fr ", "--disable-gpu --lang=fr "},
        {"\"--user-agent=a b\" --disable-gpu", "\"--user-agent=a b\" --disable-gpu "},
        {"--no-proxy-server --disable-gpu", "--disable-gpu "},
        {"-no-proxy-server --Proxy-Server=http://x:8080 --proxy-bypass-list=* --proxy-pac-url=file:///p "
         "--proxy-auto-detect --host-resolver-rules=\"MAP * 127.0.0.1\" "
         "--force-webrtc-ip-handling-policy=default "
         "--webrtc-ip-handling-policy=default --host-rules=x --winhttp-proxy-resolver",
         ""},
        {"--disable-gpu -- --no-proxy-server", "--disable-gpu "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walledEngineFlags(QString::fromLatin1(c.user)), QString::fromLatin1(c.kept) + kWall)
            << c.user;
}

TEST(EngineNetwork, TheVariableGetsTheWalledFlags) {
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-proxy-server");
    platform::wallOffEngineNetwork();
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), "--disable-gpu " + kWall);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again instead of being set to nothing.
    if (before.isNull())
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    else
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
}
