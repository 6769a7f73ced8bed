/*
 * Chooses by the dictionary's language number which letter pairs serve as examples and which
 * interface text introduces them, and joins them into a bracketed note for the end of the search
 * question.
 */
#include "mainwindow/list/logic/search_prompt.h"

namespace mainwindow {

QString searchPromptNote(qint64 dicoLangue, const QString &attention, const QString &caseSensitive,
                         const QString &colon) {
    const QString open = QStringLiteral(" (");
    switch (dicoLangue) {
        // Here the literal has no colon, so the caller's closes the note: "attention" and ":" give
        // " (attention à≠a, é≠e...):". Where the literal begins with its own colon, `colon` is not
        // used.
        case 1:
        case 5:
            return open + attention + QStringLiteral(" à≠a, é≠e...)") + colon;
        case 3:
            return open + attention + QStringLiteral(": Ä≠ä Ö≠ö Ü≠ü)...");
        case 4:
            return open + attention + QStringLiteral(": Ñ≠ñ, í≠i...)");
        case 6:
            return open + attention + QStringLiteral(" á≠a, Ó≠O...)") + colon;
        case 7:
            return open + attention + QStringLiteral(" ë≠e, Ó≠O...)") + colon;
        case 8:
            return open + attention + QStringLiteral(" : Ą≠ą, Ć≠ć, Ę≠ę...)");
        case 9:
        case 14:
        case 15:
        case 16:
            return open + caseSensitive + QStringLiteral(": А≠а, Б≠б...)");
        case 10:
        case 11:
        case 12:
            return open + caseSensitive + QStringLiteral(": A≠a, Đ≠đ...)");
        case 13:
            return open + caseSensitive + QStringLiteral(": Α≠α, Β≠β...)");
        case 17:
            return open + attention + QStringLiteral(": Ð≠ð, Ž≠ž, Ǉ≠ǉ...)");
        case 18:
            return open + attention + QStringLiteral(": Å≠å Ä≠ä Ö≠ö)...");
        // A number without a case still ends the question, with no examples.
        default:
            return QStringLiteral("...");
    }
}

}  // namespace mainwindow
