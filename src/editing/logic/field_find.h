#pragma once
// Find, next and previous in one of the entry editor's text fields. Each field keeps its own
// find state; occurrences are found in the field's plain text, letter case ignored, and the
// search never wraps round to the start.
#include <QString>

namespace editing {

// The find state of one field, held by the window under the field's own names.
struct FindState {
    QString &searchText;      // the text searched for, as typed; empty when none
    qint64 &order;            // number of the selected occurrence
    bool &found;              // the field's selection is an occurrence found here
    bool &nextAvailable;      // find next is offered
    bool &previousAvailable;  // find previous is offered
};

// What the window does after a step: select `length` characters at `select` (when it is not
// negative), and tell the user that nothing (further) was found.
struct FindStep {
    qsizetype select = -1;
    qsizetype length = 0;
    bool noneFound = false;
};

// The first occurrence of `needle` that begins at or after `from`, letter case ignored; -1
// when there is none (and always for an empty needle).
qsizetype occurrenceFrom(const QString &text, const QString &needle, qsizetype from);

// A new search for `answer` from the start of the text. An empty answer (prompt cancelled)
// clears the state quietly.
FindStep findFirst(FindState state, const QString &text, const QString &answer);

// The next occurrence that begins at or after `caret`, the end of the field's selection: just
// after a selected occurrence, or right at the caret when the user has moved it.
FindStep findNext(FindState state, const QString &text, qsizetype caret);

// The occurrence before the one counted by `order`, found by walking forwards from the first
// occurrence. When the text now holds fewer occurrences, the last one reached is selected,
// the count follows it and the user is told.
FindStep findPrevious(FindState state, const QString &text);

}  // namespace editing
