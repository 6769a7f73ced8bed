// Favourite entries in the Definitions menu, the recall of an entry from a favourite or a
// viewed-history item, and the emptying of the recent-dictionaries list, in the real window
// over a real dictionary.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "dictionary/file/recent_dictionaries.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "pages/field_limits.h"
#include "platform/database.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

class FavouritesWindow : public testsupport::ViewerWindowTest {
protected:
    void SetUp() override {
        std::vector<dico::EntryValues> entries;
        for (const char *mot : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota",
                                "kappa", "lambda", "l'eau & R&D"})
            entries.push_back(
                {QString::fromUtf8(mot), QStringLiteral("Définition de %1.").arg(mot), "", "", 0, 1});
        openDictionaryFile(QStringLiteral("fav.dico"), entries);
        app.ChoixDefSansClic = true;
        app.ShowHistoriqueDefs = true;
        showWindow();
        w.AfficheFavorisDefs();
    }

    void makeFavourite(const QString &headword) {
        ASSERT_TRUE(showEntry(headword));
        w._MIDefinirCommeFavori_Action();
    }

    // "caption shortcut" of each favourite item, in menu order.
    QStringList favouriteItems() {
        QStringList out;
        for (QAction *a : w.MnuDefinitions()->actions())
            if (a->property("OpenRecentFavMenuItem").toBool())
                out << a->text() + " " + a->shortcut().toString(QKeySequence::PortableText);
        return out;
    }
    QAction *favouriteItem(const QString &caption) {
        for (QAction *a : w.MnuDefinitions()->actions())
            if (a->property("OpenRecentFavMenuItem").toBool() && a->text() == caption) return a;
        return nullptr;
    }
    QAction *viewedItem(const QString &caption) {
        for (QAction *a : w.MnuNavigation()->actions())
            if (a->property("OpenRecentDefMenuItem").toBool() && a->text() == caption) return a;
        return nullptr;
    }
    bool groupEnabled() {
        return w.SeparatorFavorisDefs()->isEnabled() && w.SeparatorEffacerDef()->isEnabled() &&
               w.MIEffacerFavoris()->isEnabled();
    }
};

}  // namespace

TEST_F(FavouritesWindow, ThreeFavouritesAreRecalledFromTheMenuAndByTheirKeys) {
    EXPECT_TRUE(favouriteItems().isEmpty());
    // An "&" of a headword is shown as it is in both menus, never taken as an access key.
    for (const char *mot : {"gamma", "l'eau & R&D", "alpha"}) makeFavourite(QString::fromUtf8(mot));
    EXPECT_EQ(favouriteItems(), (QStringList{"gamma Alt+1", "l'eau && R&&D Alt+2", "alpha Alt+3"}));
    EXPECT_TRUE(groupEnabled());
    // Right below the command that sets them.
    const QList<QAction *> items = w.MnuDefinitions()->actions();
    EXPECT_EQ(items.at(items.indexOf(w.MIDefinirCommeFavori()) + 1)->text(), "gamma");

    // Already a favourite: said with its key, nothing written.
    {
        testsupport::PromptAnswers boxes;
        w._MIDefinirCommeFavori_Action();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages.first(),
                  "alpha|" + app.Str_Attention + ". " + app.Msg_FavDejaEnregistre + "Alt+3");
    }
    EXPECT_EQ(favouriteItems().size(), 3);

    // From the menu: the entry is shown in the whole list.
    ASSERT_TRUE(waitForPage([&] { favouriteItem("l'eau && R&&D")->trigger(); }));
    EXPECT_EQ(shownHeadword(), "l'eau & R&D");
    EXPECT_EQ(app.CurrentID, idOf("l'eau & R&D"));
    EXPECT_TRUE(app.ChoixDefSansClic);
    EXPECT_EQ(w.listModel()->rowCount(), 13);
    // By its key.
    w.activateWindow();
    ASSERT_TRUE(waitForPage([&] { QTest::keyClick(w.windowHandle(), Qt::Key_1, Qt::AltModifier); }));
    EXPECT_EQ(shownHeadword(), "gamma");
    // The viewed history lists them, the shown one first, the others with Ctrl+1, Ctrl+2...
    ASSERT_NE(viewedItem("alpha"), nullptr);
    EXPECT_EQ(viewedItem("l'eau && R&&D")->shortcut(), QKeySequence("Ctrl+1"));
    ASSERT_TRUE(waitForPage([&] { viewedItem("alpha")->trigger(); }));
    EXPECT_EQ(shownHeadword(), "alpha");

    // Closing the dictionary takes the favourites and the history out of the menus.
    w.NoDico();
    EXPECT_TRUE(favouriteItems().isEmpty());
    EXPECT_EQ(viewedItem("alpha"), nullptr);
    EXPECT_TRUE(app.HistoriqueDefs[0][0].isEmpty());
}

TEST_F(FavouritesWindow, DeletedEntriesLeaveTheMenuAndTheirRecallSaysSo) {
    for (const char *mot : {"alpha", "beta", "gamma"}) makeFavourite(QString::fromUtf8(mot));
    ASSERT_TRUE(showEntry("delta"));
    QAction *viewedBeta = viewedItem("beta");
    ASSERT_NE(viewedBeta, nullptr);
    app.DB->execute("DELETE FROM Verbaro WHERE mot = ?", {QStringLiteral("beta")});

    testsupport::PromptAnswers boxes;
    // The history item of a deleted entry: the entry is named; the favourite is blanked on the way.
    viewedBeta->trigger();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.last(), app.Str_Attention + "|beta" + app.Str_NexistePas);
    EXPECT_EQ(favouriteItems(), (QStringList{"alpha Alt+1", "gamma Alt+3"}));
    EXPECT_EQ(shownHeadword(), "delta");

    // A favourite whose entry went meanwhile.
    app.DB->execute("DELETE FROM Verbaro WHERE mot = ?", {QStringLiteral("gamma")});
    favouriteItem("gamma")->trigger();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages.last(), app.Str_Attention + "|" + app.Msg_FavoriIntrouvable);
    EXPECT_EQ(favouriteItems(), (QStringList{"alpha Alt+1"}));

    // The next favourite takes the first free place.
    makeFavourite("epsilon");
    EXPECT_EQ(favouriteItems(), (QStringList{"alpha Alt+1", "epsilon Alt+2"}));
}

TEST_F(FavouritesWindow, TheTenthIsAltZeroAndAFullListAsksWhichToReplace) {
    const QStringList ten = {"alpha", "beta", "gamma", "delta", "epsilon",
                             "zeta",  "eta",  "theta", "iota",  "kappa"};
    for (const QString &mot : ten) makeFavourite(mot);
    EXPECT_EQ(favouriteItems().last(), "kappa Alt+0");
    {
        testsupport::PromptAnswers boxes;
        w._MIDefinirCommeFavori_Action();  // kappa again
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages.first().endsWith("Alt+0")) << qPrintable(boxes.messages.first());
    }
    ASSERT_TRUE(showEntry("lambda"));
    {
        testsupport::PromptAnswers answers({QString()});  // cancelled
        w._MIDefinirCommeFavori_Action();
        EXPECT_EQ(answers.prompts, QStringList{app.Msg_Max10Favs});
    }
    EXPECT_EQ(favouriteItems().at(4), "epsilon Alt+5");
    {
        testsupport::PromptAnswers answers({"0", "11", "05"});
        w._MIDefinirCommeFavori_Action();
        EXPECT_EQ(answers.prompts.size(), 3);
    }
    EXPECT_EQ(favouriteItems().at(4), "lambda Alt+5");
    EXPECT_EQ(favouriteItems().size(), 10);
}

// A table another program filled with 100,000 rows: the opening shows its ten places at most,
// each on its own key, and writes nothing.
TEST_F(FavouritesWindow, ACrowdedTableOpensWithItsTenPlacesAtMost) {
    const QString crowded = testsupport::makeDictionary(
        dir.path(), "foule.dico", {{"alpha", "d", "", "", 0, 1}, {"beta", "d", "", "", 0, 1}});
    testsupport::runAsAuthor(crowded, dico::keyText(app), testsupport::crowdedFavourites(100000, "beta"));
    const QByteArray before = testsupport::fileBytes(crowded);
    {
        testsupport::BoxReader boxes;
        w.OpenThisOne(crowded, QString(), false);
        EXPECT_TRUE(boxes.text.isEmpty()) << qPrintable(boxes.text);
    }
    ASSERT_EQ(app.DicoPathName, crowded);
    EXPECT_EQ(favouriteItems(), QStringList{"beta Alt+0"});
    EXPECT_TRUE(groupEnabled());
    EXPECT_EQ(testsupport::fileBytes(crowded), before);

    // Rows that hold no place give no item, and the command that erases them is at hand.
    const QString placeless =
        testsupport::makeDictionary(dir.path(), "sansplace.dico", {{"alpha", "d", "", "", 0, 1}});
    testsupport::runAsAuthor(
        placeless, dico::keyText(app),
        dico::favouritesTableStatement().toUtf8() +
            "INSERT INTO favoris (position, entree, id_entree) VALUES (0, 'alpha', '2'), "
            "(11, 'alpha', '2');");
    w.OpenThisOne(placeless, QString(), false);
    ASSERT_EQ(app.DicoPathName, placeless);
    EXPECT_TRUE(favouriteItems().isEmpty());
    EXPECT_TRUE(groupEnabled());
}

TEST_F(FavouritesWindow, ErasingFavouritesAsksFirst) {
    for (const char *mot : {"alpha", "beta"}) makeFavourite(QString::fromUtf8(mot));
    {
        testsupport::PromptAnswers answers({"2"});
        w._MIEffacerFavoris_Action();
    }
    EXPECT_EQ(favouriteItems().size(), 2);
    {
        testsupport::PromptAnswers answers({"1"});
        w._MIEffacerFavoris_Action();
        EXPECT_EQ(answers.questions.size(), 1);
    }
    EXPECT_TRUE(favouriteItems().isEmpty());
    EXPECT_FALSE(groupEnabled());
    EXPECT_EQ(app.DB->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'favoris'").toInt(), 0);
    makeFavourite("beta");
    EXPECT_EQ(favouriteItems(), QStringList{"beta Alt+1"});
}

TEST_F(FavouritesWindow, ClearingTheRecentDictionariesEmptiesListMenuAndFile) {
    ASSERT_TRUE(Verbaro::UpdateFavoris(path, path));
    const QString file = dico::recentDictionariesFilePath();
    ASSERT_TRUE(QFile::exists(file));
    auto recentItems = [&] {
        int n = 0;
        for (QAction *a : w.MIHistoriqueDico()->actions())
            if (a != w.FavorisSeparator() && a != w.MIViderHistorique()) ++n;
        return n;
    };
    ASSERT_EQ(recentItems(), 1);
    {
        testsupport::PromptAnswers answers({"3"});  // no
        w._MIViderHistorique_Action();
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_EQ(answers.questions.first(), QString(w.MIViderHistorique()->text() + app.Str_Interrogation +
                                                     "|" + app.Str_Historique + app.Str_Interrogation)
                                                 .remove('&'));
    }
    EXPECT_EQ(app.Favoris.size(), 1);
    EXPECT_TRUE(QFile::exists(file));
    {
        testsupport::PromptAnswers answers({"2"});  // yes
        w._MIViderHistorique_Action();
    }
    EXPECT_TRUE(app.Favoris.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(recentItems(), 0);
    EXPECT_FALSE(w.MIViderHistorique()->isEnabled());
    // Emptying an empty list goes through as well.
    {
        testsupport::PromptAnswers answers({"2"});
        w._MIViderHistorique_Action();
    }
    EXPECT_FALSE(QFile::exists(file));
}

// Deleting entries by prefix takes them out of the viewed history and of the favourites; the
// others keep their places and their keys.
TEST_F(FavouritesWindow, DeletingByPrefixTakesTheDeletedEntriesOutOfTheHistory) {
    app.Dico_Supprimer = true;
    makeFavourite("eta");
    for (const char *mot : {"epsilon", "alpha", "eta", "beta", "gamma"}) ASSERT_TRUE(showEntry(mot));
    auto viewedItems = [&] {
        QStringList out;
        for (QAction *a : w.MnuNavigation()->actions())
            if (a->property("OpenRecentDefMenuItem").toBool())
                out << a->text() + " " + a->shortcut().toString(QKeySequence::PortableText);
        return out;
    };
    ASSERT_EQ(viewedItems(),
              (QStringList{"gamma ", "beta Ctrl+1", "eta Ctrl+2", "alpha Ctrl+3", "epsilon Ctrl+4"}));
    const QString gone[] = {QString::number(idOf("eta")), QString::number(idOf("epsilon"))};

    {
        // The prefix, the question, the second question with the number of entries.
        testsupport::PromptAnswers answers({"e", "1", "1"});
        ASSERT_TRUE(waitForPage([&] { w._MIDeleteMore_Action(); }));
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(idOf("eta"), 0);
    EXPECT_EQ(idOf("epsilon"), 0);
    EXPECT_EQ(viewedItems(), (QStringList{"gamma ", "beta Ctrl+1", "alpha Ctrl+2"}));
    const auto &viewedIds = app.HistoriqueDefs[0];
    for (const QString &id : gone)
        EXPECT_EQ(std::find(viewedIds.begin(), viewedIds.end(), id), viewedIds.end()) << qPrintable(id);
    EXPECT_TRUE(favouriteItems().isEmpty());

    // What is left is recalled as before.
    ASSERT_TRUE(waitForPage([&] { viewedItem("alpha")->trigger(); }));
    EXPECT_EQ(shownHeadword(), "alpha");
}

namespace {

// A dictionary with a headword of the greatest length shown whole.
class LongHeadwordMenus : public testsupport::ViewerWindowTest {
protected:
    void SetUp() override {
        openDictionaryFile(QStringLiteral("long.dico"),
                           {{"alpha", "Première.", "", "", 0, 1}, {longest, "Longue.", "", "", 0, 1}});
        app.ChoixDefSansClic = true;
        app.ShowHistoriqueDefs = true;
        showWindow();
        w.AfficheFavorisDefs();
    }

    // The menu, as it opens, lies within the screen.
    void expectOnScreen(QMenu *menu) {
        const QRect screen = menu->screen()->availableGeometry();
        menu->popup(screen.topLeft());
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        EXPECT_LE(menu->width(), screen.width()) << menu->objectName().toStdString();
        EXPECT_TRUE(screen.contains(menu->geometry())) << menu->objectName().toStdString();
        menu->hide();
    }

    const QString longest = QString(pages::kLargestShownHeadword, QLatin1Char('m'));
};

}  // namespace

TEST_F(LongHeadwordMenus, BothMenusStayOnTheScreenWithTheHeadwordCut) {
    ASSERT_TRUE(showEntry(QStringLiteral("alpha")));
    ASSERT_TRUE(showEntry(longest));  // it joins the viewed entries
    w._MIDefinirCommeFavori_Action();
    QAction *favourite = nullptr, *viewed = nullptr;
    for (QAction *a : w.MnuDefinitions()->actions())
        if (a->property("OpenRecentFavMenuItem").toBool()) favourite = a;
    for (QAction *a : w.MnuNavigation()->actions())
        if (a->property("OpenRecentDefMenuItem").toBool() && a->data().toLongLong() == idOf(longest))
            viewed = a;
    ASSERT_TRUE(favourite && viewed);
    for (QAction *item : {favourite, viewed}) {
        EXPECT_TRUE(item->text().startsWith(QStringLiteral("mmm")));
        EXPECT_TRUE(item->text().endsWith(QChar(0x2026)));
        EXPECT_LE(item->text().size(), 200);
    }
    expectOnScreen(w.MnuDefinitions());
    expectOnScreen(w.MnuNavigation());

    // The cut caption still recalls its entry.
    ASSERT_TRUE(showEntry(QStringLiteral("alpha")));
    ASSERT_TRUE(waitForPage([&] { favourite->trigger(); }));
    EXPECT_EQ(app.CurrentID, idOf(longest));
}
