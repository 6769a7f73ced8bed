#pragma once
// The rules of the links between entries.
#include <QString>

namespace links {

// What decides which entries take part, and how their links read. The entry on screen, never
// linked to itself, is given with each text linked.
struct LinkRules {
    bool editorMode = false;  // hidden entries take part in editor mode only
    qint64 minLength = 4;     // shortest headword linked, in characters
    QString title;            // the title every link carries (plain text)
    bool operator==(const LinkRules &) const = default;
};

}  // namespace links
