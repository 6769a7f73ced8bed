// The no-dictionary and reading presentations on the real window: every state of their tables,
// the title, the dictionary's folder, the alphabet bar setting and what no-dictionary forgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMenuBar>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/window_modes.h"

using namespace mainwindow::windowmodes;

namespace {

// Runs the presentations on a real, shown window and compares it with the same tables that the
// mainwindow::windowmodes functions return. The tests take the menu flags before a change, make
// the change, then check controls and menus against the tables.
class Modes : public ::testing::Test {
protected:
    void SetUp() override {
        // The window gets a fixed size and handles its pending events first, because some tests
        // compare positions and heights that exist only after the layout has run.
        w.resize(900, 700);
        w.show();
        QApplication::processEvents();
    }

    void expectControls(const std::vector<ControlState> &states) {
        for (const auto &s : states) {
            QWidget *c = w.controlNamed(QString::fromLatin1(s.name));
            // An ASSERT in a helper leaves only the helper: the remaining states are skipped, but
            // the calling test goes on.
            ASSERT_NE(c, nullptr) << s.name;
            switch (s.property) {
                case Property::Visible:
                    // isHidden tells whether the control itself was hidden, so a control inside a
                    // hidden parent can still count as visible.
                    EXPECT_EQ(!c->isHidden(), s.value) << s.name << " visible";
                    break;
                case Property::Enabled:
                    EXPECT_EQ(!c->testAttribute(Qt::WA_Disabled), s.value) << s.name << " enabled";
                    break;
                case Property::ReadOnly:
                    // Read by property name, since the controls are handled as plain QWidget
                    // pointers.
                    EXPECT_EQ(c->property("readOnly").toBool(), s.value) << s.name << " read-only";
                    break;
            }
        }
    }

    // The flags of the items a list names, as they are now.
    QHash<QString, std::pair<bool, bool>> menuFlags(const std::vector<MenuState> &states) {
        QHash<QString, std::pair<bool, bool>> flags;
        for (const auto &s : states) {
            QAction *item = w.menuItemNamed(QString::fromLatin1(s.name));
            if (item)
                flags.insert(item->objectName(), {item->property("autoEnable").toBool(), item->isEnabled()});
        }
        return flags;
    }

    // Every item ends as the list, applied in its order to the flags it had before, says. Hidden
    // items show disabled whatever their flag, so only the shown ones are compared.
    void expectMenus(const std::vector<MenuState> &states, QHash<QString, std::pair<bool, bool>> flags) {
        for (const auto &s : states) {
            // Bound by reference, so a name listed twice builds on its first result. A name that
            // menuFlags left out starts here as {false, false} and then fails the ASSERT below for
            // want of an item.
            auto &[autoEnable, enabled] = flags[QString::fromLatin1(s.name)];
            // Worked out from the old autoEnable, so it must come before the next line replaces
            // that flag.
            enabled = shownEnabled(s, autoEnable, enabled);
            // A state without an autoEnable value leaves the flag as it was.
            if (s.autoEnable) autoEnable = *s.autoEnable;
        }
        for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
            QAction *item = w.menuItemNamed(it.key());
            ASSERT_NE(item, nullptr) << qPrintable(it.key());
            // The flag is compared for hidden items too; only the enabled state needs a shown
            // item.
            EXPECT_EQ(item->property("autoEnable").toBool(), it.value().first) << qPrintable(it.key());
            if (item->isVisible()) {
                EXPECT_EQ(item->isEnabled(), it.value().second) << qPrintable(it.key());
            }
        }
    }

    // Declared before the window, so it exists when the window is built and outlives it.
    Verbaro app;
    frmmain w;
};

}  // namespace

// Every value that must be forgotten is first given something other than its empty state, so a
// field NoDico leaves untouched fails the checks at the end.
TEST_F(Modes, NoDictionarySetsEveryStateOfItsTablesAndForgetsTheDictionary) {
    app.DicoPathName = QStringLiteral("/d/x.dico");
    app.CurrentID = 12;
    app.csv = QStringLiteral("a;b");
    app.LastRequete = {QStringLiteral("WHERE tag = ?"), {3}};
    app.NombreEntrees = 40;
    app.Session = QStringLiteral("run");
    app.SaveDefFromVisual = true;
    app.ImgFileName = QStringLiteral("p.jpg");
    app.Dico_Titre = QStringLiteral("Kept");
    app.Redacteur = true;
    w.PathDuDico = QStringLiteral("file:///d/");
    w.menuItemNamed(QStringLiteral("MIRedacteur"))->setEnabled(true);

    for (int pass = 0; pass < 2; ++pass) {  // a second call ends in the same state
        // Taken again on each pass, because the second call starts from the flags that the first
        // one left.
        const auto before = menuFlags(noDictionaryMenus());
        w.NoDico();
        expectMenus(noDictionaryMenus(), before);
        // Both control tables are checked after the call has ended, so a control named in both
        // must be given the same value by each.
        expectControls(noDictionaryFirstControls());
        expectControls(noDictionaryControls());
        EXPECT_FALSE(w.MIClose()->isEnabled());
        EXPECT_FALSE(w.MIRedacteur()->isEnabled());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Verbaro 3"));
    }
    EXPECT_TRUE(app.DicoPathName.isEmpty());
    EXPECT_EQ(app.CurrentID, 0);
    EXPECT_TRUE(app.csv.isEmpty());
    EXPECT_TRUE(app.LastRequete.isEmpty());
    EXPECT_TRUE(app.LastRequete.args.isEmpty());
    EXPECT_EQ(app.NombreEntrees, 0);
    EXPECT_TRUE(app.Session.isEmpty());
    EXPECT_FALSE(app.SaveDefFromVisual);
    EXPECT_TRUE(app.ImgFileName.isEmpty());
    EXPECT_TRUE(w.PathDuDico.isEmpty());
    // Left alone: the editor mode and the dictionary's options.
    EXPECT_TRUE(app.Redacteur);
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Kept"));
}

TEST_F(Modes, ReadingSetsEveryStateOfItsTablesTitleAndFolder) {
    // Starts from the no-dictionary state, so the states checked below come from DicoRead and not
    // from a newly built window.
    w.NoDico();
    app.Dico_Titre = QStringLiteral("Flore");
    app.DicoPathName = QStringLiteral("/home/u/Dicos/flore.dico");
    app.DicoFileName = QStringLiteral("flore.dico");
    app.ShowFavoris = true;
    app.Dico_Ajouter = true;
    app.ShowABC = true;
    // Taken after NoDico and just before DicoRead, so the expected flags build on what
    // no-dictionary left.
    const auto before = menuFlags(readingMenus(true));
    w.DicoRead();
    expectControls(readingControls(true));
    expectMenus(readingMenus(true), before);
    EXPECT_TRUE(w.MIClose()->isEnabled());
    EXPECT_TRUE(w.MnuImportCSV()->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verbaro 3 - Flore"));
    EXPECT_EQ(app.DossierDuDico, QStringLiteral("/home/u/Dicos/"));
    EXPECT_EQ(w.PathDuDico, QStringLiteral("file:///home/u/Dicos/"));
    EXPECT_TRUE(app.UnDicoAEteOuvert);
    EXPECT_FALSE(app.SaveDefFromVisual);
    EXPECT_FALSE(w.BarreABC()->isHidden());
    EXPECT_EQ(w.BarreABC()->height(), kBarHeight);
    // The list starts right under the alphabet bar, and the definition starts where the list's
    // width ends, one pixel less high than the list.
    EXPECT_EQ(w.ListeMots()->y(), kBarHeight);
    EXPECT_EQ(w.HTMLDef()->x(), w.ListeMots()->width());
    EXPECT_EQ(w.HTMLDef()->height(), w.ListeMots()->height() - 1);
    EXPECT_EQ(w.ChampChercher()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFE));
}

TEST_F(Modes, ReadingWithoutTheBarGivesItsHeightToTheListAndKeepsTheAddButton) {
    w.NoDico();
    app.ShowABC = false;
    app.Dico_Ajouter = false;
    w.DicoRead();
    EXPECT_EQ(w.BarreABC()->height(), 0);
    EXPECT_TRUE(w.BarreABC()->isHidden());  // its visibility is left as no-dictionary left it
    EXPECT_EQ(w.ListeMots()->y(), 0);
    // With no alphabet bar, only the icon bar and the bottom bar take height from the list; it
    // gets all the rest of the central widget.
    const int strips = w.BarreIcones()->height() + w.BottomBar()->height();
    EXPECT_EQ(w.ListeMots()->height(), w.centralWidget()->height() - strips);
    EXPECT_TRUE(w.controlNamed(QStringLiteral("BoutonAjouter"))->isHidden());
    // A widget has the focus only in an active window, and the platform may not activate this one,
    // so the focus is required only when it did.
    EXPECT_TRUE(w.HTMLDef()->hasFocus() || !w.isActiveWindow());
}

TEST_F(Modes, EditorModeSwitchShowsInTheWindow) {
    // This fixture loads no language, so the test supplies the texts that the switch shows.
    app.Str_ModeRedacteur = "Mode &Administrateur";
    app.Str_ModeLecteur = "Quitter le mode &Administrateur";
    app.NumeroVersion = "Version 3.0.18";
    // Enabled first, so the test can tell that switching on leaves it alone and that switching off
    // disables it.
    w.AfficheVisibles()->setEnabled(true);

    Verbaro::EnModeAdmin(true);
    EXPECT_TRUE(app.Redacteur);
    // The label drops the access-key mark, "Mode &Administrateur" becoming "Mode Administrateur";
    // the menu item keeps it in its text.
    EXPECT_EQ(w.LabelVersion()->text(), QStringLiteral("Mode Administrateur"));
    EXPECT_EQ(w.LabelVersion()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.MIRedacteur()->text(), QStringLiteral("Quitter le mode &Administrateur"));
    EXPECT_TRUE(w.AfficheVisibles()->isEnabled());  // switching on leaves it alone

    // The second pass switches off a mode that is already off and must end in the same state.
    for (int i = 0; i < 2; ++i) {
        Verbaro::EnModeAdmin(false);
        EXPECT_FALSE(app.Redacteur);
        EXPECT_EQ(w.LabelVersion()->text(), QStringLiteral("Version 3.0.18"));
        EXPECT_EQ(w.LabelVersion()->palette().color(QPalette::WindowText), QColor(46, 105, 133));
        EXPECT_EQ(w.MIRedacteur()->text(), QStringLiteral("Mode &Administrateur"));
        EXPECT_FALSE(w.AfficheVisibles()->isEnabled());
        // The item's own flag goes off as well as its shown state, since the flag is what the
        // menus' enabling pass reads.
        EXPECT_FALSE(w.AfficheVisibles()->property("autoEnable").toBool());
    }
}
