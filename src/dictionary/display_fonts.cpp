/*
 * Chooses a font that can be shown: the requested family if its exact name is installed, otherwise
 * the first installed candidate, in order.
 */
#include "dictionary/display_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace dico {

bool fontInstalled(const QString &family) {
    if (family.isEmpty()) return false;
    return QFontDatabase::families().contains(family);
}

QString replacementFont() {
    for (const char *candidate : {"Arial", "Verdana", "Georgia"}) {
        const QString name = QString::fromLatin1(candidate);
        if (fontInstalled(name)) return name;
    }
    // Returned even when not installed, so callers always get a name.
    return QStringLiteral("Arial");
}

QString displayFontName(const QString &family) { return fontInstalled(family) ? family : replacementFont(); }

}  // namespace dico
