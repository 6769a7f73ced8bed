/*
 * Answers lookups between language codes and names from constant arrays. Display names are indexed
 * directly by code, while the first-start names are a separate list searched in order, so a name
 * changed in one stays as it was in the other. The chooser functions return views of static
 * arrays, which need no copy and stay valid.
 */
#include "i18n/language_tables.h"

#include <array>

namespace i18n {

namespace {

constexpr qint64 kLastCode = 19;

// Index 0 is the fallback for codes out of range, so the name of code n sits at index n.
constexpr std::array<const char16_t *, kLastCode + 1> kDisplayNames = {
    u"English",    u"Français",   u"English", u"Deutsch",  u"Español",  u"Italiano", u"Português",
    u"Nederlands", u"Polski",     u"русски",  u"Bosanski", u"Hrvatski", u"Srpski",   u"Ελληνικά",
    u"Українська", u"болгарська", u"Српски",  u"Română",   u"Svenska",  u"日本語",
};

constexpr qint64 kInterfaceRows[] = {10, 3, 2, 4, 1, 11, 5, 7, 8, 6, 9, 12, 16, 18};
constexpr qint64 kDictionaryRows[] = {10, 15, 3, 2, 4, 13, 1, 11, 5, 7, 8, 6, 9, 17, 12, 18, 16, 14, 19};
constexpr qint64 kFirstStartRows[] = {10, 3, 2, 4, 1, 11, 5, 7, 8, 6, 12, 16, 18};

// The names the first-start chooser tests, in order; some are no row of its list and some
// differ from the languages' display names.
struct NamedCode {
    const char16_t *name;
    qint64 code;
};
constexpr NamedCode kFirstStartNames[] = {
    {u"Français", 1},     {u"English", 2},    {u"Deutsch", 3},
    {u"Español", 4},      {u"Italiano", 5},   {u"Português (Portugal)", 6},
    {u"Português", 6},    {u"Nederlands", 7}, {u"Polski", 8},
    {u"русски", 9},       {u"Bosanski", 10},  {u"Hrvatski", 11},
    {u"Srpski", 12},      {u"ελληνικά", 13},  {u"Українська", 14},
    {u"Българският", 15}, {u"Српски", 16},    {u"Română", 17},
    {u"Svenska", 18},     {u"日本語", 19},
};

bool inRange(qint64 code) { return code >= 1 && code <= kLastCode; }

}  // namespace

QString DisplayName(qint64 code) { return QString::fromUtf16(kDisplayNames[inRange(code) ? code : 0]); }

qint64 CodeOfDisplayName(QStringView text) {
    // Starts at 1, so "English" gives 2 and not the fallback index 0.
    for (qint64 code = 1; code <= kLastCode; ++code)
        if (text.compare(QStringView(kDisplayNames[code]), Qt::CaseInsensitive) == 0) return code;
    return 1;
}

std::span<const qint64> InterfaceChooserCodes() { return kInterfaceRows; }
std::span<const qint64> DictionaryChooserCodes() { return kDictionaryRows; }
std::span<const qint64> FirstStartChooserCodes() { return kFirstStartRows; }

QString InterfaceChooserText(qint64 code) {
    // These codes are shown under entry 2: code 14 gives "English", not "Українська".
    const bool sharedTable = code == 13 || code == 14 || code == 15 || code == 17;
    return DisplayName(sharedTable ? 2 : code);
}

qint64 FirstStartCodeOfName(QStringView text) {
    // Letter case counts here: "ελληνικά" gives 13, but the display name "Ελληνικά" matches
    // nothing and gives 2.
    for (const NamedCode &n : kFirstStartNames)
        if (text == QStringView(n.name)) return n.code;
    return 2;
}

}  // namespace i18n
