/*
 * Decides whether a restricted field refuses a key. The list of allowed characters is tested
 * first, with editing keys exempt; a restriction that amounts to a number then limits "." and "-"
 * further, judged from the field's current text and selection start.
 */
#include "app/prompt_key_filter.h"

#include <algorithm>

namespace inputbox {

namespace {

bool isEditingKey(QChar key) {
    const char16_t c = key.unicode();
    return c == kBackspaceKey || c == kLeftKey || c == kRightKey || c == kUpKey || c == kDeleteKey;
}

bool isNumberRestriction(const QString &allowed) {
    const bool numberCharsOnly = std::all_of(allowed.begin(), allowed.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-');
    });
    // At least one digit is required, so an allowed set of just ".-" is not treated as a number.
    return numberCharsOnly &&
           std::any_of(allowed.begin(), allowed.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

bool RefusesKey(QChar key, const QString &allowed, const QString &text, qsizetype selectionStart) {
    if (allowed.isEmpty()) return false;
    if (!isEditingKey(key) && !allowed.contains(key, Qt::CaseInsensitive)) return true;
    if (!isNumberRestriction(allowed)) return false;
    if (key == QLatin1Char('.')) return text.contains(QLatin1Char('.'));
    // In "12" a "-" is taken at position 0 and refused at position 1.
    if (key == QLatin1Char('-')) return text.contains(QLatin1Char('-')) || selectionStart != 0;
    return false;
}

}  // namespace inputbox
