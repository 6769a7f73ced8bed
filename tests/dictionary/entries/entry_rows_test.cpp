/*
 * Opens a dictionary built by the fixture and reads its rows back: the line break is stored as a
 * br tag, the sort key has lost its accent, and null tag and visible values stay NULL.
 */
#include "dictionary/entries/entry_rows.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

TEST(EntryRows, EntriesAreStoredWithSortKeyAndStoredFormAndOpen) {
    testsupport::TempFolder dir;
    const QString path = testsupport::makeDictionary(
        dir.path(), "t.dico",
        {{"Étage", "un\r\ndeux", "", "", 3, 1}, {"zèbre", "", "", "", QVariant(), QVariant()}});
    Verbaro app;
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    // ID 1 is the properties row, so the entries begin after it.
    auto st =
        app.DB->prepare("SELECT mot, def, mot_ascii, tag, visible FROM Verbaro WHERE ID > 1 ORDER BY ID");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(1), "un<br />deux");
    EXPECT_EQ(st.text(2), "Etage");
    EXPECT_EQ(st.int64(3), 3);
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(st.isNull(3));
    EXPECT_TRUE(st.isNull(4));
    EXPECT_EQ(app.Dico_Titre, "Test");
}
