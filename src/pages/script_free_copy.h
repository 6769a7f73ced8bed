#pragma once
// Copies of a page handed to another program (the desktop browser, the browser's print) carry no
// script of the dictionary's and can run none, while they show what the page shows.
#include <QString>

namespace pages {

// The page without what could run a script, found by a full HTML parse (the one browsers make,
// frames, foreign content and broken markup included): script and noscript elements; the tags of
// embedded documents and plug-ins (iframe, frame, frameset, object, embed, applet), base and
// refresh meta tags; event attributes (on...), srcdoc, and attributes whose address or value
// is a script (javascript:, vbscript:) or a document in data: (other than a picture). The
// rest of the text is kept byte for byte; what is removed is removed again from the result
// until its parse finds nothing left.
QString withoutScripts(const QString &html);

// The policy put in the head of such a copy: no script (but the inline script whose text is
// ownScript, when given, such as the copy's own print call), no connection, no frame, no form
// or plug-in; pictures, styles, fonts and media only from files and data: addresses.
QString scriptFreePolicy(const QString &ownScript = {});

// withoutScripts(html) with the policy as the first tag of its head.
QString scriptFreeCopy(const QString &html, const QString &ownScript = {});

}  // namespace pages
