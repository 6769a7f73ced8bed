/*
 * Find and replace work on a copy of the text within a scope, a half-open range of character
 * positions. Both replacing functions clamp the scope, collect matches through occurrences, and
 * return the new text together with the adjusted scope and the selection to set. When nothing
 * matches, the text comes back unchanged with a count of zero.
 */
#include "editing/logic/replace_engine.h"

#include <QList>
#include <algorithm>

namespace editing {

namespace {

bool isPunctuationAfterWord(QChar c) {
    static const QString kSeparators = QStringLiteral(" .,!?:;/=+");
    return kSeparators.contains(c);
}

// A word may start here: the scope's start, or a space or a line end just before.
bool wordStartsAt(const QString &text, Scope scope, qsizetype at) {
    // The scope's start counts as a boundary even when it falls in the middle of a word, and text
    // before it is never looked at.
    if (at <= scope.start) return true;
    const QChar before = text.at(at - 1);
    return before == QLatin1Char(' ') || before == QLatin1Char('\n');
}

// A word may end here: the scope's end, a line end ("\n" or "\r\n") or a separator just after.
bool wordEndsAt(const QString &text, Scope scope, qsizetype at) {
    if (at >= scope.end) return true;
    const QChar after = text.at(at);
    if (after == QLatin1Char('\n') || isPunctuationAfterWord(after)) return true;
    return after == QLatin1Char('\r') && at + 1 < scope.end && text.at(at + 1) == QLatin1Char('\n');
}

Scope clamped(const QString &text, Scope scope) {
    const qsizetype size = text.size();
    // The start is clamped first because it is the lower bound for the end. A reversed scope
    // therefore becomes empty, and later indexing stays inside the text.
    scope.start = std::clamp<qsizetype>(scope.start, 0, size);
    scope.end = std::clamp<qsizetype>(scope.end, scope.start, size);
    return scope;
}

// Every occurrence inside the scope from `from`, left to right, none overlapping the one before.
QList<qsizetype> occurrences(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype from,
                             bool firstOnly) {
    QList<qsizetype> found;
    const qsizetype length = options.find.size();
    if (length == 0) return found;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = std::max(from, scope.start);
    while (at + length <= scope.end) {
        const qsizetype hit = text.indexOf(options.find, at, cs);
        // A match that runs past the scope's end is refused, and later ones would end further
        // still, so the search stops.
        if (hit < 0 || hit + length > scope.end) break;
        if (options.wholeWord && !(wordStartsAt(text, scope, hit) && wordEndsAt(text, scope, hit + length))) {
            // Only one character is skipped after a rejected match, since a whole-word match may
            // overlap it. Looking for "a a" in "ba a a", the hit at 1 fails but the one at 3
            // succeeds; skipping the full length would miss it.
            at = hit + 1;
            continue;
        }
        found << hit;
        if (firstOnly) break;
        at = hit + length;
    }
    return found;
}

}  // namespace

Scope wholeText(const QString &text) { return {0, text.size()}; }

qsizetype findOccurrence(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype from) {
    const QList<qsizetype> found = occurrences(text, options, clamped(text, scope), from, true);
    return found.isEmpty() ? -1 : found.first();
}

Replacement replaceNext(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype from,
                        bool keepScopeSelected) {
    scope = clamped(text, scope);
    Replacement r{text, 0, scope, from, 0, {}};
    const qsizetype at = findOccurrence(text, options, scope, from);
    if (at < 0) return r;
    const qsizetype findLength = options.find.size();
    // Negative when the replacement is shorter, in which case the scope shrinks.
    const qsizetype grown = options.replacement.size() - findLength;
    r.text = QString(text).replace(at, findLength, options.replacement);
    r.count = 1;
    r.scope.end += grown;
    // Continuing from here keeps the inserted text from being searched again, even when it
    // contains the searched text. Replacing "cat" with "horse" in "a cat" gives 2 + 5 = 7, also
    // the new scope end.
    const qsizetype after = at + options.replacement.size();
    r.selectionStart = after;
    // The selection covers only the part of the scope still to be searched.
    r.selectionLength = keepScopeSelected ? r.scope.end - after : 0;
    r.positions = {at};
    return r;
}

Replacement replaceAll(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype caret,
                       bool keepScopeSelected) {
    scope = clamped(text, scope);
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    Replacement r{text, 0, scope, caret, 0, {}};
    const QList<qsizetype> found = occurrences(text, options, scope, scope.start, false);
    if (found.isEmpty()) return r;
    const qsizetype findLength = options.find.size();
    const qsizetype grown = options.replacement.size() - findLength;

    // The result is built in one pass from the untouched stretches and the replacements, so the
    // positions found in the original text stay valid throughout.
    QString replaced;
    replaced.reserve(text.size() + grown * found.size());
    qsizetype copied = 0;
    for (qsizetype at : found) {
        replaced += QStringView(text).mid(copied, at - copied);
        replaced += options.replacement;
        copied = at + findLength;
    }
    replaced += QStringView(text).mid(copied);
    r.text = replaced;
    r.count = found.size();
    r.scope.end += grown * r.count;
    // These positions refer to the text before replacement; in the new text, each later one is
    // displaced by the growth of those before it.
    r.positions = found;
    if (keepScopeSelected) {
        r.selectionStart = r.scope.start;
        r.selectionLength = r.scope.end - r.scope.start;
    } else {
        // Each occurrence wholly before the caret moves it by the growth; one it stood inside
        // puts it just after that occurrence's replacement.
        qsizetype moved = caret;
        qsizetype shift = 0;
        for (qsizetype at : found) {
            if (at >= caret) break;
            // With "aa" replaced by "cccc" in "aa b aa" and the caret at 6, the first match gives
            // a shift of 2. The second, at 5, contains the caret, which moves to 5 + 2 + 4 = 11.
            if (at + findLength > caret) {
                moved = at + shift + options.replacement.size();
                // The shift is already included in moved and would otherwise be added twice below.
                shift = 0;
                break;
            }
            shift += grown;
        }
        r.selectionStart = moved + shift;
        r.selectionLength = 0;
    }
    return r;
}

}  // namespace editing
