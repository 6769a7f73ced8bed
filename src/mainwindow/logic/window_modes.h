#pragma once
// The main window's two dictionary presentations as data: with no dictionary open, and reading
// an open one. Each is a list of control states (name, property, value) and of menu item
// states (name, the two enabling flags), set in list order; the window applies them. Items a
// list does not name keep their state.
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace mainwindow::windowmodes {

enum class Property { Visible, Enabled, ReadOnly };

struct ControlState {
    const char *name;
    Property property;
    bool value;
};

// A menu item's two flags: autoEnable lets the menu's enabling pass enable the item when its
// menu opens; enabled is its own state. Either may be left as it is (nullopt).
struct MenuState {
    const char *name;
    std::optional<bool> autoEnable;
    std::optional<bool> enabled;
};

// The enabled state an item shows once a state is set on it, from the flags it has now: an
// auto-enabled item is enabled by the menu's enabling pass; otherwise its own flag counts.
bool shownEnabled(const MenuState &state, bool autoEnableNow, bool enabledNow);

// ---- No dictionary ------------------------------------------------------------------------
// Controls disabled or hidden first, before the dictionary's state is forgotten.
std::vector<ControlState> noDictionaryFirstControls();
// The menu items: only the commands that need no dictionary stay usable. The editor-mode
// switch is disabled too: it refreshes a list that is not there.
std::vector<MenuState> noDictionaryMenus();
// The controls: toolbar strip with the create, open and preferences buttons and the bottom
// strip; the list, viewer, search options and entry editor hidden.
std::vector<ControlState> noDictionaryControls();

// ---- Reading ------------------------------------------------------------------------------
QString readingTitle(const QString &dicoTitre);
// The folder of the dictionary file, with its trailing separator: the path less the file name.
QString dictionaryFolder(const QString &dicoPathName, const QString &dicoFileName);

// The recent-dictionaries submenu follows showFavoris.
std::vector<MenuState> readingMenus(bool showFavoris);
// The Add button is shown when the dictionary allows adding (otherwise it is left as it is).
std::vector<ControlState> readingControls(bool dicoAjouter);

// ---- Entry editor -------------------------------------------------------------------------
// The menu commands off while an entry is edited: first the automatic enabling of 44 items,
// then 50 items disabled (seven of them keep their automatic enabling). The web page, quit,
// the character table, help, the program's page and About stay usable.
std::vector<MenuState> editorMenus();
// What the editor turns off first: the search field, the viewer and the tag search field
// disabled, the visual-mode notice hidden.
std::vector<ControlState> editorReadingControlsOff();
// The reading panels the editor hides: alphabet bar, entry list, toolbar, bottom bar.
std::vector<ControlState> editorHiddenPanels();

// Where the reading mode puts the alphabet bar, the entry list, its width arrows (in the
// list's coordinates) and the definition viewer, in a window content of the given size.
struct ReadingLayoutInput {
    QSize window;
    bool showABC = false;
    int barWidth = 0;
    int toolbarHeight = 0;
    int bottomBarHeight = 0;
    int listWidth = 0;
    int arrowsWidth = 0;
    int listHeaderHeight = 0;
};
struct ReadingLayout {
    QRect bar;  // height 0 when the bar is off
    bool showBar = false;
    QRect list;
    QRect arrows;
    QRect viewer;
};
inline constexpr int kBarHeight = 34;
inline constexpr int kArrowsWidth = 12;
ReadingLayout readingLayout(const ReadingLayoutInput &in);

}  // namespace mainwindow::windowmodes
