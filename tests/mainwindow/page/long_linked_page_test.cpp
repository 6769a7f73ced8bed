// A long definition whose words are headwords, in the real main window with the real viewer and
// the links between entries on: with its links the page would pass the bound of its parse, so it
// shows with the definition's own markup, every paragraph of it, and a line at its top says the
// links were left out; a short entry keeps its links.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

using testsupport::ViewerWindowTest;

const QStringList kHeadwords = {"acception",  "entrée",    "vedette", "lexique", "dictionnaire", "article",
                                "définition", "glossaire", "renvoi",  "notice",  "rubrique",     "synonyme"};
constexpr int kParagraphs = 8777;

// Paragraphs of twelve headwords each, about a million characters for the long entry.
QString paragraphsOfHeadwords(int paragraphs) {
    QString def;
    const QString words = kHeadwords.join(QLatin1Char(' '));
    for (int n = 1; n <= paragraphs; ++n) def += QStringLiteral("<p>%1. %2</p>").arg(n).arg(words);
    return def;
}

class LongLinkedPage : public ViewerWindowTest {
protected:
    void SetUp() override {
        std::vector<dico::EntryValues> entries;
        for (const QString &headword : kHeadwords)
            entries.push_back(
                {headword, QStringLiteral("<p>") + headword + QStringLiteral("</p>"), "", "", 0, 1});
        entries.push_back({"mmcourt", paragraphsOfHeadwords(3), "", "", 0, 1});
        entries.push_back({"mmlong", paragraphsOfHeadwords(kParagraphs), "", "", 0, 1});
        openDictionaryFile("liens.dico", entries);
        app.Dico_Hyperlien = true;
        showWindow();
    }
    // Shows the entry as a followed link does and waits for its page, however long it takes to
    // prepare.
    bool show(const QString &headword) {
        w.RefreshDico(idOf(headword));
        // (its heading shows before the end of a long page is parsed)
        return testsupport::waitForShownPage(w) &&
               waitUntil(
                   [&] { return shownHeadword() == headword && js("document.readyState") == "complete"; },
                   kSlowWaitMs);
    }
    int count(const char *selector) {
        return js(QStringLiteral("document.querySelectorAll(\"%1\").length").arg(QLatin1String(selector)))
            .toInt();
    }
    QString topLine() {
        return js(QStringLiteral("(function () { var l = document.getElementById('idleftout');"
                                 " return l ? l.textContent : ''; })()"))
            .toString();
    }
};

TEST_F(LongLinkedPage, ALongPageShowsItsOwnMarkupWithoutItsLinksAndSaysSo) {
    ASSERT_GT(paragraphsOfHeadwords(kParagraphs).size(), 1'000'000);
    // A short entry: its links, and no line.
    ASSERT_TRUE(show("mmcourt"));
    EXPECT_GT(count("a#idlink"), 0);
    EXPECT_EQ(topLine(), QString());

    ASSERT_TRUE(show("mmlong"));
    EXPECT_GE(count("#iddef p"), kParagraphs);
    EXPECT_EQ(count("a#idlink"), 0);
    EXPECT_EQ(topLine(), app.Msg_PageSansLiens);
    EXPECT_FALSE(app.Msg_PageSansLiens.isEmpty());
    const QString last = QStringLiteral("%1. %2").arg(kParagraphs).arg(kHeadwords.join(QLatin1Char(' ')));
    EXPECT_TRUE(
        js(QStringLiteral("document.getElementById('iddef').textContent.indexOf('%1') >= 0").arg(last))
            .toBool());
    // The line is in the interface's language: in English, the English text.
    i18n::SwitchLanguage(app, 2);
    ASSERT_TRUE(show("mmcourt"));
    ASSERT_TRUE(show("mmlong"));
    EXPECT_EQ(topLine(), app.Msg_PageSansLiens);
    EXPECT_TRUE(topLine().startsWith(QLatin1String("The links")));
}

}  // namespace
