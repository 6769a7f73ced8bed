#pragma once
// What a link of the definition viewer leads to, read from the address the viewer reports
// for the link under the pointer.
#include <QString>

namespace links {

// HyperLInk_ID values for addresses that lead out of the viewer.
inline constexpr qint64 kExtLink = -1;   // "ext://": opened as http:// in the browser
inline constexpr qint64 kExtsLink = -2;  // "exts://": opened as https:// in the browser
inline constexpr qint64 kWebLink = -3;   // http(s):// while web links go to the browser

struct LinkState {
    qint64 id = 0;  // 0 nothing to follow, > 0 an entry ID, < 0 one of the values above
    QString url;    // the address for the browser while id < 0, else empty
};

// Classifies the address of a link: an entry link is a local file address whose part after
// "#" (up to a further "#") is a number that truncates to a positive entry ID; "ext://" and
// "exts://" are rewritten to "http://" and "https://" (the scheme only); an http or https
// address goes to the browser only when webLinksToBrowser is on. Any other address (another
// scheme, a file, an anchor name) gives the cleared state.
LinkState classifyLink(const QString &address, bool webLinksToBrowser);

// Whether the address may be handed to the desktop's browser: http or https with a host.
bool isBrowserAddress(const QString &address);

}  // namespace links
