#pragma once
// What the dictionary commands need of the main window, handed over as plain functions so
// that the commands stay apart from the window class. A hook left empty is skipped.
#include <QString>
#include <functional>

namespace dico {

struct DictionaryWindowHooks {
    std::function<bool()> isEditingEntry;     // the entry editor's cancel button is shown
    std::function<bool()> isDictionaryShown;  // the close command is enabled
    // The windows that work on the open dictionary let it go before a command opens, creates,
    // restores or deletes one, once the command's own questions were answered: each closes,
    // asking first when it holds changes. False when the user keeps one open; the command then
    // does nothing.
    std::function<bool()> releaseDictionaryWindows;
    std::function<void()> closeDictionary;             // frmmain::FermeDico
    std::function<void()> noDico;                      // empty the entry list, then frmmain::NoDico
    std::function<void()> assignLinkColours;           // frmmain::AssigneIdlinkColors
    std::function<void()> applyGeometry;               // frmmain::applyDictionaryGeometry
    std::function<void(const QString &)> addToRecent;  // Verbaro::UpdateFavoris
    std::function<void()> saveSettings;                // Verbaro::SauveParametres
    // Fill the window with the dictionary just opened: reading mode (Verbaro::EnModeAdmin
    // with false), list width, properties-row texts in the dictionary's language, alphabet
    // bar, full list, labels, reading state, favourites, first row shown, focus on the page.
    std::function<void()> showDictionary;
    // After a creation or a rewrite of the properties row: list width, full list, reading
    // state, the first row (the properties row) selected and shown, focus on the page.
    std::function<void()> showPropertiesRow;
    std::function<void()> showNewDictionaryWindow;  // creerdico in create mode
};

}  // namespace dico
