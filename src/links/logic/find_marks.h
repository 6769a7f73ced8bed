#pragma once
// Find in the shown definition: the occurrences of a word in the page body, marked on a
// yellow background. Only the text of the page is searched (never markup), letter case is
// ignored, and each mark holds the text as the page writes it.
//
// An occurrence counts after a space, where it follows ".", ",", a space, a tag, or one of
// ";", "!", "?", ":" with a space after it; or at the start of a text (after a tag), where it
// is followed by a space, "&" or a closing tag.
#include <QString>

namespace links {

inline constexpr char kFindMarkOpen[] = "<span style='background-color : yellow;'>";

// The body with every occurrence of word marked; the body unchanged when word is empty.
QString markFoundText(const QString &body, const QString &word);

}  // namespace links
