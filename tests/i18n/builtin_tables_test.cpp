// The interface-text tables compiled into the program: each one that exists reads without a
// fault for every code it serves, and the English and French tables assign every key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "app/verbaro.h"
#include "french_composites.h"
#include "i18n/language_switch.h"
#include "i18n/properties_row_texts.h"

using namespace i18n;

namespace {

QStringList builtInTables() {
    return QDir(BuiltInTableFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

bool hasTable(const QString &name) { return QFile::exists(QDir(BuiltInTableFolder()).filePath(name)); }

QString tableText(const QString &name) {
    QFile file(QDir(BuiltInTableFolder()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const TableFile *knownTable(const QString &name) {
    for (const TableFile &f : TableFiles())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

TEST(BuiltInTables, EveryTableReadsCleanlyForEachOfItsCodes) {
    const QStringList tables = builtInTables();
    if (tables.isEmpty()) GTEST_SKIP() << "no table compiled in yet";
    for (const QString &name : tables) {
        const TableFile *known = knownTable(name);
        ASSERT_TRUE(known) << name.toStdString() << " serves no language code";
        const QString text = tableText(name);
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        for (qint64 code : known->codes) {
            Verbaro app;
            SetPropertiesRowTexts(app, code);
            const TableResult r = ApplyTextTable(app, text, code, QStringLiteral("/dicos"));
            for (const TableIssue &i : r.issues)
                ADD_FAILURE() << name.toStdString() << ":" << i.line << " (code " << code
                              << "): " << i.message.toStdString();
            std::set<const TextKey *> seen;
            for (const TextKey *k : r.assigned) EXPECT_TRUE(seen.insert(k).second) << k->name;
            if (name == QLatin1String("en.txt") || name == QLatin1String("fr.txt")) {
                for (int i = 0; i < kTableKeyCount; ++i)
                    EXPECT_TRUE(seen.count(&AllTextKeys()[i]))
                        << name.toStdString() << " leaves out " << AllTextKeys()[i].name;
            }
        }
    }
}

// Every text of the English table, those the program adds for its own messages included, has
// its own line in every table, for each code the table serves: none falls back to English
// unless the table itself says it in English.
TEST(BuiltInTables, EveryTableGivesEveryEnglishKey) {
    ASSERT_TRUE(hasTable(QStringLiteral("en.txt")));
    std::set<const TextKey *> english;
    {
        Verbaro app;
        SetPropertiesRowTexts(app, 2);
        for (const TextKey *k :
             ApplyTextTable(app, tableText(QStringLiteral("en.txt")), 2, QString()).assigned)
            english.insert(k);
    }
    ASSERT_FALSE(english.empty());
    for (const TableFile &table : TableFiles()) {
        const QString text = tableText(table.name);
        ASSERT_FALSE(text.isEmpty()) << table.name.toStdString();
        for (qint64 code : table.codes) {
            Verbaro app;
            SetPropertiesRowTexts(app, code);
            const TableResult r = ApplyTextTable(app, text, code, QString());
            const std::set<const TextKey *> given(r.assigned.begin(), r.assigned.end());
            for (const TextKey *k : english)
                EXPECT_TRUE(given.count(k))
                    << table.name.toStdString() << " (code " << code << ") leaves out " << k->name;
        }
    }
}

// What the reference tables must give once they are in.
TEST(BuiltInTables, EnglishAndFrenchTexts) {
    if (!hasTable(QStringLiteral("en.txt")) || !hasTable(QStringLiteral("fr.txt")))
        GTEST_SKIP() << "the English or French table is not in yet";
    Verbaro app;
    app.DicosPath = QStringLiteral("/home/u/Dicos");
    EXPECT_TRUE(SwitchLanguage(app, 1).empty());
    ExpectFrenchComposites(app);
    const QString french = app.Str_Dicos;

    for (qint64 code : {0, -3, 20, 1000}) {
        Verbaro english;
        EXPECT_TRUE(SwitchLanguage(english, code).empty());
        EXPECT_EQ(english.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));
        EXPECT_NE(english.Str_Dicos, french);
        Verbaro two;
        SwitchLanguage(two, 2);
        for (const TextKey &k : AllTextKeys()) EXPECT_EQ(english.*(k.member), two.*(k.member)) << k.name;
    }
}

// The shared tables give the same texts for each of their codes (the properties-row texts,
// which differ by code, are held equal so that the texts quoting them compare).
TEST(BuiltInTables, CodesSharingATableGetTheSameTexts) {
    bool any = false;
    for (const TableFile &file : TableFiles()) {
        if (file.codes.size() < 2 || !hasTable(file.name)) continue;
        any = true;
        const QString text = tableText(file.name);
        Verbaro first;
        SetPropertiesRowTexts(first, file.codes.front());
        ApplyTextTable(first, text, file.codes.front(), QStringLiteral("/dicos"));
        for (qint64 code : file.codes) {
            Verbaro other;
            SetPropertiesRowTexts(other, file.codes.front());
            ApplyTextTable(other, text, code, QStringLiteral("/dicos"));
            for (int i = 0; i < kTableKeyCount; ++i) {
                const TextKey &k = AllTextKeys()[i];
                EXPECT_EQ((first.*(k.member)).toStdString(), (other.*(k.member)).toStdString())
                    << k.name << " code " << code;
            }
        }
    }
    if (!any) GTEST_SKIP() << "no shared table compiled in yet";
}
