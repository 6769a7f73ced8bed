// The menu bar as the window builds it from the menu table: every item under its name and in
// its place, its captions in French and in English, its shortcuts, pictures and initial state,
// and the same items reached from outside the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/menu_table.h"
#include "mainwindow/window/menu_items.h"

namespace {

class MenuBar : public ::testing::Test {
protected:
    Verbaro app;
    frmmain w;

    void speak(qint64 code) {
        app.Langue = code;
        Verbaro::TraduisStr(code);
        w.Traduis();
    }
    QString text(const char *name) { return w.menuItemNamed(QString::fromLatin1(name))->text(); }
};

TEST_F(MenuBar, EveryItemOfTheTableStandsInItsMenuWithItsInitialState) {
    int count = 0;
    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable()) {
        const QString name = QString::fromLatin1(entry.name);
        QAction *item = w.menuItemNamed(name);
        ASSERT_NE(item, nullptr) << entry.name;
        ++count;
        EXPECT_EQ(item->objectName(), name);
        const bool separator = entry.kind == mainwindow::menus::MenuKind::Separator;
        // A separator carries no text (a style could draw it as a "-" item).
        EXPECT_EQ(item->text(), separator ? QString() : QString::fromUtf8(entry.designCaption)) << entry.name;
        EXPECT_EQ(item->isSeparator(), separator) << entry.name;
        EXPECT_EQ(item->isEnabled(), entry.enabled) << entry.name;
        EXPECT_EQ(item->isVisible(), entry.visible) << entry.name;
        EXPECT_EQ(item->shortcuts(), mainwindow::menus::shortcutsOf(entry)) << entry.name;
        EXPECT_EQ(item->icon().isNull(), *entry.picture == '\0') << entry.name;
        // In its parent, in table order.
        const QString parent = QString::fromLatin1(entry.parent);
        const QList<QAction *> siblings =
            parent.isEmpty() ? w.menuBar()->actions() : w.menuNamed(parent)->actions();
        QStringList order;
        for (const mainwindow::menus::MenuEntry *sibling : mainwindow::menus::menuChildren(parent))
            order << QString::fromLatin1(sibling->name);
        EXPECT_EQ(siblings.indexOf(item), order.indexOf(name)) << entry.name;
    }
    EXPECT_EQ(count, 76);
    EXPECT_EQ(w.MnuDicos()->actions().size(), 20);
    EXPECT_EQ(w.MIHistoriqueDico()->actions().size(), 2);
    EXPECT_EQ(w.MnuImportCSV()->parent(), w.MIImporter());
    // The standard commands take the desktop's roles.
    EXPECT_EQ(w.MIQuit()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(w.MITools()->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(w.MIAbout()->menuRole(), QAction::AboutRole);
    EXPECT_EQ(w.MIRecharger()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_NE(w.MIRedacteur()->shortcut(), w.MIRecharger()->shortcut());
    EXPECT_TRUE(w.MIRecuperer()->text().endsWith(QLatin1Char(' ')));
}

TEST_F(MenuBar, CaptionsFollowTheInterfaceLanguage) {
    const struct {
        const char *item;
        const char *french;
        const char *english;
    } samples[] = {
        {"MnuDicos", "Di&cos", "Di&cts"},
        {"MIQuit", "&Quitter", "&Quit"},
        {"MnuDefinitions", "&Définitions", "&Definitions"},
        {"MISauverSous", "Enregistrer ce dico so&us...", "Save this dict &as..."},
        {"MIRedacteur", "Mode &Administrateur", "&Administrator Mode"},
        {"MIDistribuerCeDico", "Distri&buer ce dico", "Distri&buer ce dico"},
        {"MICreerRequete", "Créer u&ne requête", "Créer u&ne requête"},
    };
    for (int pass = 0; pass < 2; ++pass) {  // a second run gives the same texts
        speak(1);
        for (const auto &s : samples) EXPECT_EQ(text(s.item), QString::fromUtf8(s.french)) << s.item;
    }
    speak(2);
    for (const auto &s : samples) EXPECT_EQ(text(s.item), QString::fromUtf8(s.english)) << s.item;
    // Every item with an interface text shows it, "&" marks included; separators keep "-".
    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable()) {
        if (!entry.caption || entry.caption == &Verbaro::Str_ModeRedacteur) continue;
        EXPECT_EQ(text(entry.name), app.*entry.caption + QString::fromLatin1(entry.captionSuffix))
            << entry.name;
    }
    // The editor-mode switch names the mode it leads to.
    app.Redacteur = true;
    w.Traduis();
    EXPECT_EQ(w.MIRedacteur()->text(), app.Str_ModeLecteur);
}

TEST_F(MenuBar, ItemsReachedFromOutsideTheWindowAreTheWindowsOwn) {
    EXPECT_EQ(mainwindow::MainMenuBar(), w.menuBar());
    EXPECT_EQ(mainwindow::MIHistoriqueDico(), w.MIHistoriqueDico()->menuAction());
    EXPECT_EQ(mainwindow::MIViderHistorique(), w.MIViderHistorique());
    EXPECT_EQ(mainwindow::MITools(), w.MITools());
    EXPECT_EQ(mainwindow::menuItem(QStringLiteral("MnuImportCSV")), w.MnuImportCSV());
    EXPECT_EQ(mainwindow::menuItem(QStringLiteral("NoSuchItem")), nullptr);
    mainwindow::setItemEnabled(mainwindow::MINew(), false);
    EXPECT_FALSE(w.MINew()->isEnabled());
    // Enabling an item hidden at construction leaves it hidden.
    mainwindow::setItemEnabled(mainwindow::FavorisSeparator(), true);
    EXPECT_FALSE(w.FavorisSeparator()->isVisible());
}

TEST_F(MenuBar, AShortcutRunsItsCommand) {
    bool closed = false;
    QObject::connect(w.MIClose(), &QAction::triggered, [&] { closed = true; });
    mainwindow::setItemEnabled(w.MIClose(), true);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keySequence(&w, w.MIClose()->shortcut());
    EXPECT_TRUE(closed);
}

TEST_F(MenuBar, ButtonsAndItemsShowTheBuiltInPictures) {
    for (const char *button :
         {"BoutonRefresh", "BoutonNaviguer", "JoueSon", "BoutonRechercherNotes", "BoutonInsererimageDef"}) {
        auto *b = qobject_cast<QAbstractButton *>(w.controlNamed(QString::fromLatin1(button)));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_FALSE(b->icon().isNull()) << button;
    }
    EXPECT_FALSE(w.MIImprimer()->icon().isNull());   // drawn from "1dico1"
    EXPECT_FALSE(w.MIRedacteur()->icon().isNull());  // drawn from "redacteur_20_20"
}

}  // namespace
