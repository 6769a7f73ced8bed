// The codes that name an interface language outside the program: the folder of its help
// pages, its HTML language tag, and its segment of the web site's paths.
#include "app/verbaro.h"

QString Verbaro::CodeAide(qint64 code) {
    switch (code) {
        case 1:
            return QStringLiteral("fr");
        case 3:
            return QStringLiteral("de");
        case 4:
            return QStringLiteral("es");
        case 5:
            return QStringLiteral("it");
        case 6:
            return QStringLiteral("pt");
        case 10:
        case 11:
        case 12:
        case 16:
            return QStringLiteral("sr");
        default:
            return QStringLiteral("en");
    }
}

QString Verbaro::CodeAideCkEditor(qint64 code) {
    static const char *const kTags[] = {"fr", "en",      "de", "es", "it", "pt", "nl", "pl", "ru", "hr",
                                        "hr", "sr-latn", "el", "uk", "bg", "sr", "ro", "sv", "ja"};
    if (code < 1 || code > 19) return QStringLiteral("en");
    return QString::fromLatin1(kTags[code - 1]);
}

QString Verbaro::CodeWeb(qint64 code) { return code == 12 ? QStringLiteral("sr") : CodeAideCkEditor(code); }
