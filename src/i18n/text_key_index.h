#pragma once
// The interface-text keys by name: one entry per line of text_keys.def, in the list's order,
// each naming its QString member of Verbaro.
#include <QString>
#include <QStringView>
#include <span>

class Verbaro;

namespace i18n {

using TextMember = QString Verbaro::*;

struct TextKey {
    const char *name;
    TextMember member;
};

// Every key, in the order of text_keys.def.
std::span<const TextKey> AllTextKeys();

// How many keys, from the head of the list, every language table assigns; the keys after
// them belong to the properties-row texts.
constexpr int kTableKeyCount = 386;

// The key of that exact name, or null when the list has none.
const TextKey *FindTextKey(QStringView name);

}  // namespace i18n
