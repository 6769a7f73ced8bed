// The control and menu states of the no-dictionary and reading presentations, and where the
// reading mode lays out the bar, the list and the viewer.
#include "mainwindow/logic/window_modes.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace mainwindow::windowmodes;

namespace {

// The flags an item ends with after a list of states, from the given start.
struct Flags {
    // Both flags start off, which is also what a lookup in the settled items gives for a name that
    // no state mentions.
    bool autoEnable = false;
    bool enabled = false;
};
// Plays the states in list order, since one item may appear several times and a later state builds
// on what the earlier ones left. Items that no state names are absent from the result, which the
// contains checks rely on.
QHash<QString, Flags> settle(const std::vector<MenuState> &states, Flags start = {}) {
    QHash<QString, Flags> items;
    for (const auto &s : states) {
        // The start flags apply only the first time an item is met; afterwards its own stored
        // flags are carried on.
        Flags f = items.value(QString::fromLatin1(s.name), start);
        // shownEnabled needs the AutoEnable flag from before this state, so it runs before that
        // flag is updated on the next line. An unset AutoEnable leaves the stored flag as it was.
        f.enabled = shownEnabled(s, f.autoEnable, f.enabled);
        if (s.autoEnable) f.autoEnable = *s.autoEnable;
        items.insert(QString::fromLatin1(s.name), f);
    }
    return items;
}

// The last value a list gives a control's property; -1 when it does not set it.
int lastValue(const std::vector<ControlState> &states, const char *name, Property p) {
    int v = -1;
    // The loop runs to the end without stopping at the first match, because a later setting of the
    // same property overrides an earlier one.
    for (const auto &s : states)
        if (QString::fromLatin1(s.name) == QLatin1String(name) && s.property == p) v = s.value;
    return v;
}

}  // namespace

// The rows follow one order of choice. The state's AutoEnable counts if set, else the present one,
// and when that is on the item shows enabled. Otherwise the state's Enabled decides if set, and
// failing that the item stays as it is. So Enabled off on an item already auto-enabled still shows
// enabled, while both set to off disables it.
TEST(WindowModes, AnItemShowsEnabledWhenAutoEnabledOrByItsOwnFlag) {
    const struct {
        // An empty optional means that the state does not touch that flag, which is different from
        // setting it to false.
        std::optional<bool> autoEnable, enabled;
        bool autoNow, enabledNow, shown;
    } cases[] = {
        {true, true, false, false, true},           {false, false, true, true, false},
        {true, std::nullopt, false, false, true},  // only AutoEnable set on: the menu enables it
        {std::nullopt, false, true, true, true},   // auto-enabled already: its own flag does not count
        {std::nullopt, true, false, false, true},  // only Enabled set
        {false, std::nullopt, false, true, true},  // AutoEnable off alone keeps the state
        {false, std::nullopt, false, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownEnabled({"X", c.autoEnable, c.enabled}, c.autoNow, c.enabledNow), c.shown);
}

TEST(WindowModes, NoDictionaryLeavesOnlyTheCommandsThatNeedNoDictionary) {
    // Starting with both flags on means that an item named in the list ends disabled only if its
    // states turn it off. Enabled off alone would not do, since AutoEnable would still win.
    const auto items = settle(noDictionaryMenus(), {true, true});
    // These names have to occur in the list, because a name missing from the settled items reads
    // as disabled.
    for (const char *usable : {"MINew", "MIOPen", "MIQuit", "MITools"})
        EXPECT_TRUE(items.value(QString::fromLatin1(usable)).enabled) << usable;
    for (const char *off : {"MIClose", "MISauverSous", "MnuImportCSV", "ExporterPDF", "MIInsert", "MIEdit",
                            "MIDuplicate", "MIEffacerFavoris", "MINext", "MIRecharger",
                            "MIModifierProprietes", "AfficheVisibles", "MIRecuperer", "MIRedacteur"})
        EXPECT_FALSE(items.value(QString::fromLatin1(off)).enabled) << off;
    // The separator of the tools menu only loses its AutoEnable flag.
    EXPECT_FALSE(items.value(QStringLiteral("UntitledSeparator10")).autoEnable);
    EXPECT_TRUE(items.value(QStringLiteral("UntitledSeparator10")).enabled);
}

TEST(WindowModes, NoDictionaryShowsOnlyTheStripsAndTheirDictionaryButtons) {
    const auto controls = noDictionaryControls();
    for (const char *shown : {"BarreIcones", "BoutonNouveau", "BoutonOuvrir", "BoutonConfigurer", "BottomBar",
                              "CanvasVerbaro", "LabelVersion"})
        EXPECT_EQ(lastValue(controls, shown, Property::Visible), 1) << shown;
    for (const char *hidden :
         {"ListeMots", "HTMLDef", "ImgWellFit", "BarreABC", "ChampChercher", "BoutonSauver", "BoutonAjouter",
          "ChampMot", "MemoDef", "ChampTag", "CheckVisible", "LabelParmi", "CheckNotes", "GroupBoxTags",
          "BoutonEnregistrer", "BoutonSaveAndNext", "BoutonDuplicateAgain", "MemoDefHTML", "JoueSon"})
        EXPECT_EQ(lastValue(controls, hidden, Property::Visible), 0) << hidden;
    // Hidden and also disabled: the two properties are set separately, so each is looked up by
    // itself.
    EXPECT_EQ(lastValue(controls, "BoutonSaveAndNext", Property::Enabled), 0);
    // A second list, separate from the one above, carries the Enabled settings checked here.
    const auto first = noDictionaryFirstControls();
    for (const char *off : {"ChampChercher", "PushButtonVisuel", "HTMLDef", "TextFieldTag"})
        EXPECT_EQ(lastValue(first, off, Property::Enabled), 0) << off;
}

TEST(WindowModes, ReadingEnablesTheDictionaryCommandsWhateverTheyWere) {
    // Running from all off and from all on shows that the result comes from the list, not from the
    // state the menus were in.
    for (const Flags start : {Flags{false, false}, Flags{true, true}}) {
        const auto items = settle(readingMenus(true), start);
        for (const char *on : {"MIClose", "MIOPen", "MIInsert", "MIRedacteur", "MIRecuperer", "MIRefresh",
                               "MINext", "MIHistoriqueDico", "MnuTableCaracteres"})
            EXPECT_TRUE(items.value(QString::fromLatin1(on)).enabled) << on;
        // Auto-enabled first, then Enabled off: the menu's enabling pass still enables it.
        EXPECT_TRUE(items.value(QStringLiteral("MnuImportCSV")).autoEnable);
        EXPECT_TRUE(items.value(QStringLiteral("MnuImportCSV")).enabled);
        EXPECT_TRUE(items.value(QStringLiteral("MINew")).enabled);
        EXPECT_TRUE(items.value(QStringLiteral("SeparatorRedacteur")).enabled);
    }
    // The raw states are read here because settling would hide the difference between a flag left
    // unset and one set to the value it already had.
    for (const auto &s : readingMenus(false)) {
        if (QString::fromLatin1(s.name) == QLatin1String("MINew")) {
            EXPECT_FALSE(s.enabled.has_value());
        }
        if (QString::fromLatin1(s.name) == QLatin1String("SeparatorRedacteur")) {
            EXPECT_FALSE(s.autoEnable.has_value());
        }
    }
    // From an all-on start, both flags have to be cleared for these to end disabled; with
    // AutoEnable left on, the items would still show enabled.
    const auto items = settle(readingMenus(false), {true, true});
    for (const char *off : {"MIHistoriqueDico", "FavorisSeparator", "MIViderHistorique"}) {
        EXPECT_FALSE(items.value(QString::fromLatin1(off)).enabled) << off;
        EXPECT_FALSE(items.value(QString::fromLatin1(off)).autoEnable) << off;
    }
    // Not the reading mode's business: quitting, and the visible-entries list.
    EXPECT_FALSE(items.contains(QStringLiteral("MIQuit")));
    EXPECT_FALSE(items.contains(QStringLiteral("AfficheVisibles")));
}

TEST(WindowModes, ReadingShowsTheListAndSearchAndHidesTheEditor) {
    const auto controls = readingControls(false);
    for (const char *shown : {"ChampChercher", "BoutonChercher", "BoutonLast", "BoutonSauver", "BarreIcones",
                              "RadioParTag", "CheckNotes", "LabelVersion"})
        EXPECT_EQ(lastValue(controls, shown, Property::Visible), 1) << shown;
    for (const char *hidden : {"ImgWellFit", "BoutonEnregistrer", "BoutonSaveAndNext", "SavePDF", "DeleteSon",
                               "LabelInfoAjout", "GroupBoxTags", "ChampMot", "MemoNotes", "MemoRefHTML"})
        EXPECT_EQ(lastValue(controls, hidden, Property::Visible), 0) << hidden;
    // The fields are made read-only as well as hidden, so the two settings do not depend on each
    // other.
    for (const char *field : {"ChampMot", "MemoDef", "MemoRef", "MemoNotes", "ChampTag"})
        EXPECT_EQ(lastValue(controls, field, Property::ReadOnly), 1) << field;
    EXPECT_EQ(lastValue(controls, "HTMLDef", Property::Enabled), 1);
    // Disabled here, whereas the viewer on the line before is enabled by the same list.
    EXPECT_EQ(lastValue(controls, "PushButtonVisuel", Property::Enabled), 0);
    // The Add button follows the dictionary's right, and is otherwise left as it is.
    EXPECT_EQ(lastValue(controls, "BoutonAjouter", Property::Visible), -1);
    EXPECT_EQ(lastValue(readingControls(true), "BoutonAjouter", Property::Visible), 1);
    // Buttons that the definition page sets are not touched.
    for (const char *page : {"BoutonModifier", "BoutonDupliquer", "BoutonSupprimer", "BoutonNouveau"})
        EXPECT_EQ(lastValue(controls, page, Property::Visible), -1) << page;
}

// An unnamed dictionary still leaves the dash and its trailing space in the title. The folder is
// the full path with the file name cut off, and it keeps its last slash, so a file name can be put
// straight after it.
TEST(WindowModes, ReadingTitleAndDictionaryFolder) {
    EXPECT_EQ(readingTitle(QString()), QStringLiteral("Verbaro 3 - "));
    EXPECT_EQ(readingTitle(QStringLiteral("Flore")), QStringLiteral("Verbaro 3 - Flore"));
    EXPECT_EQ(dictionaryFolder(QStringLiteral("/home/a/Dicos/flore.dico"), QStringLiteral("flore.dico")),
              QStringLiteral("/home/a/Dicos/"));
}

TEST(WindowModes, ReadingLayoutFollowsTheBarSetting) {
    ReadingLayoutInput in;
    in.window = QSize(800, 600);
    in.barWidth = 726;
    in.toolbarHeight = 35;
    in.bottomBarHeight = 50;
    in.listWidth = 220;
    in.arrowsWidth = 16;
    in.listHeaderHeight = 24;
    in.showABC = true;
    // The bar is one pixel lower than the toolbar, 34 for 35, and the list starts under it. The 85
    // taken from the list is toolbar plus bottom bar, 35 + 50, so its height is 481. The viewer
    // begins one pixel below the list's top and is one pixel shorter, 480, and takes the remaining
    // width, 800 - 220 = 580.
    ReadingLayout on = readingLayout(in);
    EXPECT_TRUE(on.showBar);
    EXPECT_EQ(on.bar, QRect(0, 0, 726, 34));
    EXPECT_EQ(on.list, QRect(0, 34, 220, 600 - 34 - 85));
    EXPECT_EQ(on.arrows, QRect(1, 0, 12, 24));
    EXPECT_EQ(on.viewer, QRect(220, 35, 580, on.list.height() - 1));

    // Without the bar, its 34 pixels go to the list and the viewer: the list grows from 481 to 515
    // and the viewer from 480 to 514, still one pixel below the list's top.
    in.showABC = false;
    ReadingLayout off = readingLayout(in);
    EXPECT_FALSE(off.showBar);
    EXPECT_EQ(off.bar.height(), 0);
    EXPECT_EQ(off.list, QRect(0, 0, 220, 600 - 85));
    EXPECT_EQ(off.viewer.height(), on.viewer.height() + 34);
    EXPECT_EQ(off.viewer.top(), 1);
}

// The least width is that of the arrows plus one pixel, 12 + 1 = 13. A list of 10 or 0 is widened
// to 13, and 13 and 14 are kept.
TEST(WindowModes, TheListIsNeverNarrowerThanItsWidthArrows) {
    ReadingLayoutInput in;
    in.window = QSize(800, 600);
    in.arrowsWidth = 12;
    const struct { int width, expected; } cases[] = {{13, 13}, {14, 14}, {10, 13}, {0, 13}};
    for (const auto &c : cases) {
        in.listWidth = c.width;
        EXPECT_EQ(readingLayout(in).list.width(), c.expected) << c.width;
        // The viewer starts from the corrected width, not the one asked for; otherwise a list
        // widened from 0 to 13 would lie under it.
        EXPECT_EQ(readingLayout(in).viewer.left(), c.expected) << c.width;
    }
}
