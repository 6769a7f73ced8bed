/*
 * Checks the note that ends the search prompt for a dictionary language code, built from two words
 * and a colon given by the caller.
 */
#include "mainwindow/list/logic/search_prompt.h"

#include <gtest/gtest.h>

TEST(SearchPromptNote, NamesTheLettersTheDictionaryLanguageTellsApart) {
    const QString a = QStringLiteral("attention"), s = QStringLiteral("sensible"),
                  colon = QStringLiteral(" :");
    // Codes 1 and 5 end with the caller's colon; 2, 19 and 42 get only the dots.
    struct Case {
        qint64 langue;
        const char *note;
    } cases[] = {
        {1, " (attention à≠a, é≠e...) :"},
        {5, " (attention à≠a, é≠e...) :"},
        {3, " (attention: Ä≠ä Ö≠ö Ü≠ü)..."},
        {8, " (attention : Ą≠ą, Ć≠ć, Ę≠ę...)"},
        {9, " (sensible: А≠а, Б≠б...)"},
        {16, " (sensible: А≠а, Б≠б...)"},
        {11, " (sensible: A≠a, Đ≠đ...)"},
        {13, " (sensible: Α≠α, Β≠β...)"},
        {18, " (attention: Å≠å Ä≠ä Ö≠ö)..."},
        {2, "..."},
        {19, "..."},
        {42, "..."},
    };
    // Streaming the code into the failure message tells which row of the table broke.
    for (const Case &c : cases)
        EXPECT_EQ(mainwindow::searchPromptNote(c.langue, a, s, colon), QString::fromUtf8(c.note)) << c.langue;
}
