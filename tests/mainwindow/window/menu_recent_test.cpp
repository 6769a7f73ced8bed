// The recently opened dictionaries in their submenu: the submenu follows App()->Favoris as the
// list changes, and choosing an item opens its dictionary or drops a path that leads nowhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include "app/verbaro.h"
#include "app/widgets/prompts/infobox.h"
#include "dictionary/file/recent_dictionaries.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/recent_menu.h"
#include "support/box_reader.h"
#include "support/test_support.h"

namespace {

// A window that only notes the dictionaries it is asked to open.
class OpeningWindow : public frmmain {
public:
    QStringList opened;
    void OpenThisOne(const QString &path, const QString &file, bool addToRecent) override {
        opened << path + QLatin1Char('|') + file + QLatin1Char('|') + (addToRecent ? "true" : "false");
    }
};

class RecentMenu : public ::testing::Test {
protected:
    Verbaro app;
    OpeningWindow w;
    testsupport::TempFolder folder;

    void SetUp() override { QFile::remove(dico::recentDictionariesFilePath()); }

    QString dictionary(const QString &name) {
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    // The submenu's children: recent paths, then the object names of its fixed items.
    QStringList submenu() {
        QStringList children;
        for (QAction *item : w.MIHistoriqueDico()->actions()) {
            auto *recentItem = qobject_cast<OpenRecentMenuItem *>(item);
            children << (recentItem ? recentItem->path() : item->objectName());
        }
        return children;
    }
    OpenRecentMenuItem *first() {
        return qobject_cast<OpenRecentMenuItem *>(w.MIHistoriqueDico()->actions().first());
    }
    bool usable() {
        const bool on = w.MIHistoriqueDico()->menuAction()->isEnabled();
        // The two fixed items are hidden, which the toolkit shows as disabled: their own
        // state is the one the menus' enabling pass reads.
        EXPECT_EQ(w.FavorisSeparator()->property("autoEnable").toBool(), on);
        EXPECT_EQ(w.MIViderHistorique()->property("autoEnable").toBool(), on);
        return on;
    }
    static QByteArray file() {
        QFile f(dico::recentDictionariesFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RecentMenu, UsedDictionariesComeFirstOnceEachAheadOfTheFixedItems) {
    const QString a = dictionary(QStringLiteral("a.dico")), b = dictionary(QStringLiteral("b.dico"));
    EXPECT_FALSE(usable());
    for (const QString &path : {a, b, a}) ASSERT_TRUE(Verbaro::UpdateFavoris(path, path));
    EXPECT_EQ(submenu(), (QStringList{a, b, "FavorisSeparator", "MIViderHistorique"}));
    EXPECT_TRUE(usable());
    EXPECT_EQ(file(), (a + "\r\n" + b + "\r\n\r\n\r\n").toUtf8());

    ASSERT_TRUE(Verbaro::SupprimeUnFavori(a));
    EXPECT_EQ(submenu(), (QStringList{b, "FavorisSeparator", "MIViderHistorique"}));
    EXPECT_TRUE(usable());
    ASSERT_TRUE(Verbaro::SupprimeUnFavori(QStringLiteral("/not/listed.dico")));  // nothing changes
    EXPECT_EQ(submenu().size(), 3);
    ASSERT_TRUE(Verbaro::SupprimeUnFavori(b));
    EXPECT_EQ(submenu(), (QStringList{"FavorisSeparator", "MIViderHistorique"}));
    EXPECT_FALSE(usable());
    EXPECT_EQ(file(), "\r\n\r\n");
}

TEST_F(RecentMenu, TheRunningListHasNoLimitAndShowsPathsAsTheyAre) {
    app.ShowFavoris = false;  // using a dictionary makes the submenu usable all the same
    QStringList used;
    for (int i = 0; i < 15; ++i) {
        used.prepend(dictionary(QStringLiteral("d%1 & co.dico").arg(i)));
        ASSERT_TRUE(Verbaro::UpdateFavoris(used.first(), used.first()));
    }
    EXPECT_EQ(submenu().mid(0, 15), used);
    EXPECT_TRUE(usable());
    // A "&" in a path is shown, not taken as an access key.
    EXPECT_EQ(first()->text(), QString(used.first()).replace(QLatin1Char('&'), QLatin1String("&&")));
}

TEST_F(RecentMenu, ChoosingAnItemOpensItsDictionaryAndAddsItToTheList) {
    const QString a = dictionary(QStringLiteral("a.dico"));
    ASSERT_TRUE(Verbaro::UpdateFavoris(a, a));
    first()->trigger();
    EXPECT_EQ(w.opened, QStringList{a + "|" + a + "|true"});
}

TEST_F(RecentMenu, AnItemWhoseFileIsGoneIsToldAndDropped) {
    const QString gone = dictionary(QStringLiteral("gone.dico"));
    const QString kept = dictionary(QStringLiteral("kept.dico"));
    for (const QString &path : {kept, gone}) ASSERT_TRUE(Verbaro::UpdateFavoris(path, path));
    ASSERT_TRUE(QFile::remove(gone));
    app.Langue = 1;
    Verbaro::TraduisStr(1);
    testsupport::BoxReader boxes;
    EXPECT_TRUE(first()->Event_Action());
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, app.Str_RecemmentOuverts);
    EXPECT_EQ(boxes.text, app.Msg_ChargementDicoImpossible + QLatin1Char('\n') + app.Msg_FichierIntrouvable);
    EXPECT_TRUE(w.opened.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(submenu(), (QStringList{kept, "FavorisSeparator", "MIViderHistorique"}));
    EXPECT_EQ(app.Favoris, QStringList{kept});
    EXPECT_EQ(file(), (kept + "\r\n\r\n\r\n").toUtf8());
}

TEST_F(RecentMenu, AFolderAtThePathIsNoDictionary) {
    ASSERT_TRUE(Verbaro::UpdateFavoris(folder.path(), folder.path()));
    testsupport::BoxReader boxes;
    first()->trigger();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_TRUE(w.opened.isEmpty());
    EXPECT_TRUE(app.Favoris.isEmpty());
}

}  // namespace
