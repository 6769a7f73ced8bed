/*
 * Swaps a font family the application does not report as available for a fixed fallback, asking
 * again on each call since nothing is cached.
 */
#include "dictionary/entries/display_fonts.h"

#include "app/verbaro.h"

namespace dico {

QString replacementFont() {
    for (const char *candidate : {"Arial", "Verdana", "Georgia"}) {
        const QString name = QString::fromLatin1(candidate);
        if (App()->FontAvailable(name)) return name;
    }
    return QStringLiteral("Arial");
}

QString displayFontName(const QString &family) {
    return App()->FontAvailable(family) ? family : replacementFont();
}

}  // namespace dico
