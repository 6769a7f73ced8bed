#pragma once
// A web address about to be pasted into a definition, references or notes field, made into a
// link: an ordinary one, or one that always opens in the browser (its scheme written "ext"
// for "http", "exts" for "https").
#include <QString>

namespace editing {

// True when the whole text is one "http://" or "https://" address (scheme in any letter case):
// no space and no line end of any kind.
bool isOneWebAddress(const QString &text);

// The browser-only form of an address: "ext" in place of its first four characters.
QString browserOnlyAddress(const QString &address);

// "<a href='A'>A</a>": the target with the characters that would end or break the attribute
// percent-encoded and "&" written as an entity; the visible text HTML-escaped.
QString linkTo(const QString &address);

}  // namespace editing
