#pragma once
// How large a field of an entry the program lays out. A definition, references or notes field
// is stored as HTML of any length; the text fields of the entry editor lay out every character
// of the field they hold (about half a second per million characters here, and the widget
// library fails past some hundreds of millions on one line), and the web engine takes seconds
// per million characters of one paragraph. An entry with a longer field is kept and exchanged
// whole, but it is not shown, held in the text fields or edited: its page, its printed and
// converted copies and its PDF pages say so instead, and the editor refuses it.
//
// A headword is laid out in many more places (the list, the headword field, the page's heading,
// the menus of favourites and viewed entries, boxes), each of them at every paint: past its own
// smaller limit it is shown by its first characters only, and its entry is refused by the
// editor like an entry with a field too large, though it is kept and exchanged whole too.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class Verbaro;

namespace pages {

struct EntryRow;

// The most characters of stored HTML that a shown and edited field may hold.
inline constexpr qsizetype kLargestShownField = 2'000'000;
// The most characters of a headword that is shown whole and edited.
inline constexpr qsizetype kLargestShownHeadword = 100'000;
// The characters shown of a longer headword, before an ellipsis.
inline constexpr qsizetype kShortenedHeadword = 200;

// True when the row's definition, references or notes is longer than kLargestShownField.
bool fieldTooLarge(const QString &def, const QString &ref, const QString &notes);

// True when the headword is longer than kLargestShownHeadword characters (UTF-16 units, as
// the text fields count them); the UTF-8 form answers as its decoded text does.
bool headwordTooLarge(QStringView mot);
bool headwordTooLarge(QByteArrayView utf8);
// The headword as it is shown: itself, or past the limit its first kShortenedHeadword
// characters and an ellipsis (of the UTF-8 form only those are decoded).
QString shownHeadword(const QString &mot);
QString shownHeadword(QByteArrayView utf8);

// Why an entry is not shown or edited: nothing, a field, or (with no field too large) the headword.
enum class Oversize { None, Field, Headword };
Oversize oversize(const QString &mot, const QString &def, const QString &ref, const QString &notes);
Oversize oversize(const EntryRow &row);
inline bool fieldTooLarge(const EntryRow &row) { return oversize(row) != Oversize::None; }

// The text that tells that an entry is too large, with the limit (a field's by default).
QString entryTooLargeText(const Verbaro &app, Oversize why = Oversize::Field);
// The same, as the one paragraph shown in place of such an entry's definition.
QString entryTooLargeParagraph(const Verbaro &app, Oversize why = Oversize::Field);

}  // namespace pages
