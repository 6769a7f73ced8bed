#pragma once
// How large a field of an entry the program lays out. A definition, references or notes field
// is stored as HTML of any length; the text fields of the entry editor lay out every character
// of the field they hold (about half a second per million characters here, and the widget
// library fails past some hundreds of millions on one line), and the web engine takes seconds
// per million characters of one paragraph. An entry with a longer field is kept and exchanged
// whole, but it is not shown, held in the text fields or edited: its page, its printed and
// converted copies and its PDF pages say so instead, and the editor refuses it.
#include <QString>

class Verbaro;

namespace pages {

struct EntryRow;

// The most characters of stored HTML that a shown and edited field may hold.
inline constexpr qsizetype kLargestShownField = 2'000'000;

// True when the row's definition, references or notes is longer than kLargestShownField.
bool fieldTooLarge(const QString &def, const QString &ref, const QString &notes);
bool fieldTooLarge(const EntryRow &row);

// The text that tells that an entry is too large, with the limit.
QString entryTooLargeText(const Verbaro &app);
// The same, as the one paragraph shown in place of such an entry's definition.
QString entryTooLargeParagraph(const Verbaro &app);

}  // namespace pages
