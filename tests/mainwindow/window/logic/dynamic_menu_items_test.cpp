/*
 * Checks how recent dictionary paths, viewed entries and favourite rows become menu items carrying
 * a text, a tag and a shortcut, with no window open. The text is what the menu shows, while the
 * tag keeps the path or the entry's number, so a shortened or escaped caption still leads to its
 * entry. History and favourites are held to the same rules for long headwords, and entryCaption is
 * tried directly on awkward characters. The last test ties the places where such items are
 * inserted to the fixed menu table.
 */
#include "mainwindow/window/logic/dynamic_menu_items.h"

#include <gtest/gtest.h>

#include "mainwindow/window/logic/menu_table.h"
#include "pages/field_limits.h"

using namespace mainwindow::menus;

// The blank path is dropped without ending the list, unlike a blank row of the viewed history.
// Text and tag are both the full path, and these items get no shortcut.
TEST(DynamicMenuItems, RecentDictionariesKeepListOrderAndSkipBlanks) {
    const auto items = recentDictionaryItems({"/d/b.dico", "", "/d/a.dico"});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, "/d/b.dico");
    EXPECT_EQ(items[0].tag, "/d/b.dico");
    EXPECT_EQ(items[1].text, "/d/a.dico");
    EXPECT_TRUE(items[1].shortcut.isEmpty());
}

// Row 0 of the array holds entry numbers and row 1 the headwords, with up to nine entries side by
// side. The first one gets no shortcut, so index n answers to Ctrl+n and the last to Ctrl+8.
TEST(DynamicMenuItems, ViewedEntriesStopAtTheFirstBlankRow) {
    std::array<std::array<QString, 9>, 2> history;
    for (int row = 0; row < 9; ++row) {
        history[0][row] = QString::number(100 + row);
        history[1][row] = QStringLiteral("mot %1").arg(row);
    }
    auto items = viewedEntryItems(history);
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[0].shortcut, QString());  // the entry on screen
    for (int row = 1; row < 9; ++row) EXPECT_EQ(items[row].shortcut, QStringLiteral("Ctrl+%1").arg(row));
    EXPECT_EQ(items[3].text, "mot 3");
    EXPECT_EQ(items[3].tag, "103");

    // A number made of blanks ends the list even though indexes 5 to 8 are still filled: 0 to 3
    // remain, hence four items. Clearing index 0 therefore leaves none.
    history[0][4] = QStringLiteral("  ");
    items = viewedEntryItems(history);
    EXPECT_EQ(items.size(), 4);
    history[0][0].clear();
    EXPECT_TRUE(viewedEntryItems(history).isEmpty());
}

// The rows go in from position 10 down to 1, so the ascending result proves that favouriteItems
// sorts them. The tags are position * 7, which keeps them distinct from the positions: position 10
// must give "70".
TEST(DynamicMenuItems, FavouritesInAscendingPositionWithAltDigits) {
    QList<FavouriteRow> rows;
    for (int position = 10; position >= 1; --position)
        rows.append({position, QStringLiteral("mot %1").arg(position), QString::number(position * 7)});
    const auto items = favouriteItems(rows);
    ASSERT_EQ(items.size(), 10);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(items[i].shortcut, QStringLiteral("Alt+%1").arg(i + 1));
    // Position 10 takes the digit 0, as Alt has no single digit for ten. Position 0 is no place
    // and gets an empty shortcut.
    EXPECT_EQ(items[9].shortcut, "Alt+0");
    EXPECT_EQ(items[9].text, "mot 10");
    EXPECT_EQ(items[9].tag, "70");
    EXPECT_EQ(items[0].text, "mot 1");
    EXPECT_EQ(favouriteShortcut(0), QString());
}

// A headword too long to be shown whole, kept in the history or the favourites from before,
// gives an item of its first characters; its tag is the entry's as usual.
TEST(DynamicMenuItems, AHeadwordPastTheShownLimitGivesAShortenedCaption) {
    // 3,000,003 characters, so a caption built from the whole headword would show at once in the
    // size check below.
    const QString huge = QStringLiteral("mot") + QString(3'000'000, QLatin1Char('m'));
    std::array<std::array<QString, 9>, 2> history;
    history[0][0] = QStringLiteral("50");
    history[1][0] = huge;
    history[0][1] = QStringLiteral("51");
    history[1][1] = QStringLiteral("court");
    const auto viewed = viewedEntryItems(history);
    const auto favourites =
        favouriteItems({{1, huge, QStringLiteral("50")}, {2, "court", QStringLiteral("51")}});
    for (const auto &items : {viewed, favourites}) {
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].text, pages::shownHeadword(huge));
        EXPECT_LE(items[0].text.size(), pages::kShortenedHeadword + 1);
        EXPECT_EQ(items[0].tag, "50");
        EXPECT_EQ(items[1].text, "court");
    }
}

// A headword an author chose is shown as one line of its own: no TAB that the menu takes for
// a shortcut, no separator that splits the item, no direction mark that turns what follows.
TEST(DynamicMenuItems, AHeadwordIsCaptionedAsOneIsolatedLine) {
    // Qt needs a QGuiApplication before font metrics can be made, so this test cannot run in a
    // bare process.
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QFontMetrics metrics(font);
    // U+2068 and U+2069 open and close a Unicode isolate, which keeps the direction of the text
    // between them from reordering what stands around it.
    const QString isolate(QChar(0x2068)), popIsolate(QChar(0x2069));
    // Each control character or separator becomes one blank, with no merging: "\r\n" gives two,
    // and so does U+0085 followed by U+001B, hence "a  b  c". Hebrew letters or a U+202E override
    // bring the isolate pair, while the left-to-right cases stay unwrapped. "&" is doubled because
    // Qt takes a single one for an access key.
    const struct {
        QString headword, caption;
    } cases[] = {
        {QStringLiteral("mot\tCtrl+Q"), QStringLiteral("mot Ctrl+Q")},
        {QStringLiteral("deux") + QChar(0x2028) + QStringLiteral("lignes"), QStringLiteral("deux lignes")},
        {QStringLiteral("par") + QChar(0x2029) + QStringLiteral("agraphe"), QStringLiteral("par agraphe")},
        {QStringLiteral("a\r\nb") + QChar(0x0085) + QChar(0x001B) + QStringLiteral("c"), QStringLiteral("a  b  c")},
        {QChar(0x202E) + QStringLiteral("txet"), isolate + QChar(0x202E) + QStringLiteral("txet") + popIsolate},
        {QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), isolate + QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD") + popIsolate},
        {QStringLiteral("R&D"), QStringLiteral("R&&D")},
    };
    for (const auto &c : cases) {
        const QString caption = entryCaption(c.headword, metrics);
        EXPECT_EQ(caption, c.caption) << qPrintable(c.headword);
        // The override and the isolates are format characters, not control characters, so they may
        // stay in the caption without failing here.
        for (const QChar ch : caption) {
            EXPECT_NE(ch.category(), QChar::Other_Control) << qPrintable(c.headword);
            EXPECT_NE(ch.category(), QChar::Separator_Line);
            EXPECT_NE(ch.category(), QChar::Separator_Paragraph);
        }
    }
}

// Recent dictionaries go before their anchor, viewed entries and favourites after theirs. Renaming
// or moving an anchor in the menu table breaks this test.
TEST(DynamicMenuItems, AnchorsAreFixedItemsOfTheirMenus) {
    EXPECT_STREQ(findMenuEntry(QString::fromLatin1(kRecentItemsBefore))->parent, "MIHistoriqueDico");
    EXPECT_STREQ(findMenuEntry(QString::fromLatin1(kViewedItemsAfter))->parent, "MnuNavigation");
    EXPECT_STREQ(findMenuEntry(QString::fromLatin1(kFavouriteItemsAfter))->parent, "MnuDefinitions");
    // Viewed entries start at position 6 of the navigation menu, favourites at 14 of the entries menu.
    const auto index = [](const char *parent, const char *name) {
        const auto children = menuChildren(QString::fromLatin1(parent));
        for (qsizetype i = 0; i < children.size(); ++i)
            if (qstrcmp(children[i]->name, name) == 0) return i;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires. A missing anchor yields -1, so the sums below become 0 and fail.
        return qsizetype(-1);
    };
    EXPECT_EQ(index("MnuNavigation", kViewedItemsAfter) + 1, 6);
    EXPECT_EQ(index("MnuDefinitions", kFavouriteItemsAfter) + 1, 14);
}
