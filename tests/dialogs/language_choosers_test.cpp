/*
 * Checks the two popups that offer languages, one for the interface and one for dictionaries. A
 * fill function adds the rows and selects the one for a language code, and RetourneCodeLangue()
 * turns the selection back into a code.
 */
#include "dialogs/language_choosers.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "i18n/language_tables.h"

TEST(LanguageChoosers, InterfacePopup) {
    // Several codes without a row of their own fall back to English, among them 0 and 25.
    const std::pair<qint64, const char *> cases[] = {{9, "русски"},   {1, "Français"}, {13, "English"},
                                                     {14, "English"}, {15, "English"}, {17, "English"},
                                                     {0, "English"},  {25, "English"}};
    for (const auto &[code, text] : cases) {
        QComboBox popup;
        AjouteLangues(&popup, code);
        EXPECT_EQ(popup.count(), 14);
        EXPECT_EQ(popup.currentText(), QString::fromUtf8(text)) << code;
    }
    // Japanese has no row: nothing is selected and the code is kept.
    QComboBox popup;
    AjouteLangues(&popup, 19);
    EXPECT_EQ(popup.currentIndex(), -1);
    // With no selection to read, the code given when the popup was filled comes back.
    EXPECT_EQ(RetourneCodeLangue(&popup), 19);
}

TEST(LanguageChoosers, DictionaryPopup) {
    // The lists differ: 15 has its own row here but falls back to English in the interface popup.
    const std::pair<qint64, const char *> cases[] = {
        {19, "日本語"}, {0, "English"}, {20, "English"}, {15, "болгарська"}};
    for (const auto &[code, text] : cases) {
        QComboBox popup;
        AjouteLanguesDico(&popup, code);
        EXPECT_EQ(popup.count(), 19);
        EXPECT_EQ(popup.currentText(), QString::fromUtf8(text)) << code;
    }
}

TEST(LanguageChoosers, RoundTripsAndExistingRows) {
    for (qint64 code : i18n::InterfaceChooserCodes()) {
        QComboBox popup;
        AjouteLangues(&popup, code);
        EXPECT_EQ(RetourneCodeLangue(&popup), code);
    }
    for (qint64 code : i18n::DictionaryChooserCodes()) {
        QComboBox popup;
        AjouteLanguesDico(&popup, code);
        EXPECT_EQ(RetourneCodeLangue(&popup), code);
    }
    QComboBox popup;
    // Qt selects the first row added to an empty popup, so index 0 is current before the languages
    // are appended: 1 + 14 = 15 rows.
    popup.addItem(QStringLiteral("Klingon"));
    AjouteLangues(&popup, 19);
    EXPECT_EQ(popup.itemText(0), QStringLiteral("Klingon"));
    EXPECT_EQ(popup.count(), 15);
    EXPECT_EQ(popup.currentIndex(), 0) << "no row for the code: the selection stays";
    // Here a row is selected, so the kept code 19 is not used; an unknown name gives 1, the code
    // of Français.
    EXPECT_EQ(RetourneCodeLangue(&popup), 1) << "a row that names no language";
    popup.setCurrentIndex(popup.findText(QStringLiteral("Srpski")));
    EXPECT_EQ(RetourneCodeLangue(&popup), 12);
}
