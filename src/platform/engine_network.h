#pragma once
// What keeps the HTML engine's pages off the network beyond the request guard: a page's script
// may open a peer connection (STUN over UDP, TURN over TCP to any host and port, name lookups),
// which is no URL request and which no interceptor sees. The engine is started with switches
// that leave such a connection no road: UDP only through a proxy, a proxy that cannot be
// reached (a closed privileged port of the loopback address, loopback itself not exempted), and
// every host name lookup answered "not found". Page scripts cannot change engine switches.
#include <QString>
#include <QStringList>

namespace platform {

// The switches of that wall, in the engine's command-line form.
QStringList engineNetworkWall();

// The engine's command line given by the user (the QTWEBENGINE_CHROMIUM_FLAGS text) with the
// wall's switches added last, where they win: the user's own switches are kept, except the ones
// that would open a road again (another proxy or none, a proxy script, other lookup rules or
// peer connection policy, and a "--" after which the wall would count as no switch).
QString walledEngineFlags(const QString &userFlags);

// Sets QTWEBENGINE_CHROMIUM_FLAGS to the walled flags: call before the application object, so
// that every web engine page of the process starts behind the wall.
void wallOffEngineNetwork();

}  // namespace platform
