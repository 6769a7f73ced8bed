#pragma once
// Fixed tables of the language codes: each language's own name, the rows of the language
// choosers, and the names the first-start chooser knows.
#include <QString>
#include <QStringView>
#include <span>

namespace i18n {

// The language's own name in its own script ("Français", "日本語"); "English" for a code
// outside 1-19.
QString DisplayName(qint64 code);

// The code whose own name equals the text, letter case ignored; 1 when no name does.
qint64 CodeOfDisplayName(QStringView text);

// The rows of the preferences window's interface-language chooser (14) and of the dictionary
// properties window's language chooser (19), as codes in row order.
std::span<const qint64> InterfaceChooserCodes();
std::span<const qint64> DictionaryChooserCodes();

// The row text the interface-language chooser selects for a code: the language's own name,
// or "English" for the codes it has no interface table row for (13-15, 17, any code outside
// 1-19). Code 19 names "日本語", which is no row of that chooser.
QString InterfaceChooserText(qint64 code);

// The rows of the first-start interface-language chooser (13), as codes in row order.
std::span<const qint64> FirstStartChooserCodes();

// The code the first-start chooser gives for a row text (exact match); 2 for any other text.
qint64 FirstStartCodeOfName(QStringView text);

}  // namespace i18n
