// The texts the program adds to the interface for its own messages, in every language: no
// translated table leaves one of them in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/verbaro.h"
#include "first_table_keys.h"
#include "i18n/language_switch.h"
#include "i18n/text_key_index.h"

using namespace i18n;

namespace {

// The added keys a table may give in English words because they are the same in that
// language (a name, a code, a format); each with its reason. Keep it short.
struct SameByNature {
    std::string_view table;
    std::string_view key;
    std::string_view why;
};
const std::vector<SameByNature> kSameByNature = {};

bool isFirstTableKey(std::string_view name) {
    return std::find(std::begin(i18n_test::kFirstTableKeys), std::end(i18n_test::kFirstTableKeys), name) !=
           std::end(i18n_test::kFirstTableKeys);
}

bool sameByNature(std::string_view table, std::string_view key) {
    return std::any_of(kSameByNature.begin(), kSameByNature.end(),
                       [&](const SameByNature &s) { return s.table == table && s.key == key; });
}

// The tables that speak English by design: the English table and the shared one of the codes
// that have no translation.
bool englishByDesign(const QString &table) {
    return table == QLatin1String("en.txt") || table == QLatin1String("el-uk-bg-ro.txt");
}

}  // namespace

TEST(AddedTexts, EveryTranslatedTableSaysThemInItsOwnLanguage) {
    Verbaro english;
    ASSERT_TRUE(SwitchLanguage(english, 2).empty());
    int added = 0;
    for (const TextKey &k : AllTextKeys())
        if (!isFirstTableKey(k.name)) ++added;
    ASSERT_GT(added, 0);
    for (const TableFile &table : TableFiles()) {
        if (englishByDesign(table.name)) continue;
        const std::string tableName = table.name.toStdString();
        for (qint64 code : table.codes) {
            Verbaro app;
            ASSERT_TRUE(SwitchLanguage(app, code).empty()) << tableName;
            for (const TextKey &k : AllTextKeys()) {
                if (isFirstTableKey(k.name) || sameByNature(tableName, k.name)) continue;
                EXPECT_NE((app.*(k.member)).toStdString(), (english.*(k.member)).toStdString())
                    << tableName << " (code " << code << ") gives " << k.name << " in English";
            }
        }
    }
}

// The first tables' keys are all still keys: a key renamed or removed leaves this list.
TEST(AddedTexts, TheFirstTablesKeysAreKeys) {
    for (std::string_view name : i18n_test::kFirstTableKeys)
        EXPECT_TRUE(FindTextKey(QString::fromLatin1(name.data(), qsizetype(name.size()))))
            << std::string(name);
}

// A table names one thing in one way in all its texts: the Serbian Cyrillic table writes the
// document format and the click in its own letters, the Polish one the pictures folder with
// the word its other texts use.
TEST(AddedTexts, ATableNamesAThingTheSameWayInEveryText) {
    const struct {
        qint64 code;
        const char *word;    // the table's word, in some of its texts
        const char *unlike;  // the same thing written otherwise, in none
    } cases[] = {
        {16, "ПДФ", "PDF"},
        {16, "Кликните", "Kliknite"},
        {8, "obrazków", "obrazów"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        Verbaro app;
        ASSERT_TRUE(SwitchLanguage(app, c.code).empty());
        int uses = 0;
        for (const TextKey &k : AllTextKeys()) {
            const QString text = app.*(k.member);
            uses += text.contains(QString::fromUtf8(c.word));
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.unlike))) << k.name << ": " << text.toStdString();
        }
        EXPECT_GT(uses, 1);
    }
}
