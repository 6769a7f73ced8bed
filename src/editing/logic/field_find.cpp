/*
 * Each search step looks through the field's text as it stands now and reports what to select in a
 * FindStep. FindState is passed by value, but its members are references, so every assignment
 * writes straight into the window's own fields. No positions are kept between steps: going forward
 * relies on the caret, and going back on the count in order.
 */
#include "editing/logic/field_find.h"

namespace editing {

qsizetype occurrenceFrom(const QString &text, const QString &needle, qsizetype from) {
    if (needle.isEmpty() || from < 0 || from > text.size()) return -1;
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}

FindStep findFirst(FindState state, const QString &text, const QString &answer) {
    FindStep step;
    if (!answer.isEmpty()) {
        state.searchText = answer;
        step.select = occurrenceFrom(text, answer, 0);
        if (step.select >= 0) {
            step.length = answer.size();
            state.found = true;
            state.nextAvailable = true;
            state.order = 1;
            return step;
        }
        step.noneFound = true;
    }
    state.searchText.clear();
    state.found = false;
    state.nextAvailable = false;
    state.previousAvailable = false;
    return step;
}

FindStep findNext(FindState state, const QString &text, qsizetype caret) {
    FindStep step;
    if (state.searchText.isEmpty()) return step;
    // The search starts at the selection's end, so occurrences never overlap: "aa" in "aaaa" is
    // found at 0, then at 2.
    step.select = occurrenceFrom(text, state.searchText, caret);
    if (step.select < 0) {
        step.noneFound = true;
        state.nextAvailable = false;
        return step;
    }
    step.length = state.searchText.size();
    state.found = true;
    state.previousAvailable = true;
    ++state.order;
    return step;
}

FindStep findPrevious(FindState state, const QString &text) {
    FindStep step;
    const QString &needle = state.searchText;
    if (needle.isEmpty()) return step;
    const qsizetype first = occurrenceFrom(text, needle, 0);
    if (first < 0) {
        // Nothing left to find: nothing is selected and neither direction is offered.
        step.noneFound = true;
        state.found = false;
        state.nextAvailable = false;
        state.previousAvailable = false;
        return step;
    }
    state.found = true;
    step.length = needle.size();
    const qint64 n = state.order;
    // Stepping back from the second occurrence lands on the first, so nothing earlier is left to
    // offer.
    if (n == 2) {
        step.select = first;
        state.previousAvailable = false;
        state.nextAvailable = true;
        state.order = 1;
        return step;
    }
    qsizetype at = first;
    for (qint64 k = 2; k <= n - 1; ++k) {
        // Steps over the whole match, as findNext does, so both directions count alike. In "ab ab
        // ab" with order 3, one step goes from 0 to 3, and order becomes 2.
        const qsizetype p = occurrenceFrom(text, needle, at + needle.size());
        if (p < 0) {
            // The text holds fewer occurrences than counted: stay on the last one reached.
            step.select = at;
            step.noneFound = true;
            state.found = false;
            // Occurrence k is missing, so the one held in at is number k - 1.
            state.order = k - 1;
            state.nextAvailable = true;
            return step;
        }
        at = p;
    }
    step.select = at;
    state.order = n > 1 ? n - 1 : 1;
    state.nextAvailable = true;
    return step;
}

}  // namespace editing
