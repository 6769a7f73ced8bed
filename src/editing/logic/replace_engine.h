#pragma once
// Find and replace in the text of an editing field, without widgets: a text, the stretch of it
// to work in, the options and a starting point give the new text, the new selection and the
// number of replacements. Positions are QString positions, the same as the plain-text field's
// cursor positions.
//
// Whole words: the text found counts as a word when it has, before it, the start of the scope,
// a space or a line end, and after it the end of the scope, a line end or one of the
// separators " . , ! ? : ; / = +". A line end is "\n", also written "\r\n"; a lone "\r" is none.
// The separators are looked at, never taken, so "F F" holds two words.
#include <QList>
#include <QString>

namespace editing {

struct ReplaceOptions {
    QString find;         // never matches when empty
    QString replacement;  // inserted as typed, may be empty
    bool matchCase = false;
    bool wholeWord = false;
};

// The stretch of the text the work is confined to: [start, end).
struct Scope {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Scope &) const = default;
};

// The whole of a text as a scope.
Scope wholeText(const QString &text);

struct Replacement {
    QString text;         // the text afterwards (unchanged when count is 0)
    qsizetype count = 0;  // occurrences replaced
    Scope scope;          // the scope afterwards: its end moved by each replacement
    // What the field selects afterwards (length 0: a bare caret).
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
    // Where each replaced occurrence stood in the old text, left to right.
    QList<qsizetype> positions;
    bool operator==(const Replacement &) const = default;
};

// Position of the first occurrence that starts at or after `from` and lies wholly inside the
// scope; -1 when there is none.
qsizetype findOccurrence(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype from);

// Replaces the first occurrence at or after `from` inside the scope. Afterwards the field
// selects what is left of the scope after the inserted text when keepScopeSelected, else it
// has its caret just after the inserted text. No occurrence: count 0, the selection given
// back as (from, 0).
Replacement replaceNext(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype from,
                        bool keepScopeSelected);

// Replaces every occurrence inside the scope, left to right, none overlapping another and none
// looked for inside an inserted text. Afterwards the field selects the whole new scope when
// keepScopeSelected, else its caret stays where it was, moved along by the replacements before
// it (after the replacement of an occurrence it stood in).
Replacement replaceAll(const QString &text, const ReplaceOptions &options, Scope scope, qsizetype caret,
                       bool keepScopeSelected);

}  // namespace editing
