/*
 * Builds the lists of control and menu states that switch the window between having no dictionary,
 * reading and editing an entry, and computes the reading layout. The functions keep no state and
 * touch no widget: they return names with the values to set, and the add helpers append these in
 * call order. A name may occur several times, for different flags or properties. Because unnamed
 * items keep their state, what one mode turns off has to be turned on again by another list or by
 * the caller.
 */
#include "mainwindow/logic/window_modes.h"

#include <initializer_list>

namespace mainwindow::windowmodes {

namespace {

using Names = std::initializer_list<const char *>;

// Only the pointers are stored, so the names must outlive the returned vector; string literals do.
void add(std::vector<ControlState> &out, Names names, Property property, bool value) {
    for (const char *name : names) out.push_back({name, property, value});
}

// A flag passed as nullopt is stored as such and means "leave as it is", which is different from
// false.
void add(std::vector<MenuState> &out, Names names, std::optional<bool> autoEnable,
         std::optional<bool> enabled) {
    for (const char *name : names) out.push_back({name, autoEnable, enabled});
}

// Both flags of every item, all the autoEnable flags first.
void addInTwoPasses(std::vector<MenuState> &out, Names names, bool value) {
    // Each name ends up in the list twice, with one flag set in each entry and the other left
    // alone.
    add(out, names, value, std::nullopt);
    add(out, names, std::nullopt, value);
}

constexpr auto V = Property::Visible;
constexpr auto E = Property::Enabled;

// The array behind a braced initializer_list lives as long as the list object it initialises, here
// the whole program. A Names value returned from a function would point to a dead array.
const Names kRichTextPanes = {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"};
const Names kRichTextChoice = {"TextFieldDefautHTML", "RadioEditDef", "RadioEditRef", "RadioEditNotes",
                               "BarreOutilsHTML"};
// noDictionaryControls does not use this list: it spells the same controls out, mixed with the
// entry fields, and hides GroupBoxTags separately. A control added here has to be added there as
// well.
const Names kEditorLabelsAndButtons = {"LabelInfoAjout",        "LabelMot",           "LabelDef",
                                       "BoutonRechercherDef",   "BoutonRemplacerDef", "BoutonInsererimageDef",
                                       "BoutonInsererligneDef", "LabelRef",           "BoutonRechercherRef",
                                       "BoutonRemplacerRef",    "LabelNotes",         "BoutonRechercherNotes",
                                       "BoutonRemplacerNotes",  "LabelTag",           "GroupBoxTags",
                                       "CheckVisible"};
// Hidden as a whole without a dictionary and shown as a whole when reading.
const Names kSearchOptions = {"LabelTermes",     "LabelParmi",  "RadioCommencantPar", "RadioIdentiques",
                              "RadioContenant",  "RadioParTag", "CheckMots",          "CheckDefinitions",
                              "CheckReferences", "CheckNotes"};

}  // namespace

bool shownEnabled(const MenuState &state, bool autoEnableNow, bool enabledNow) {
    // Automatic enabling wins over the item's own flag. A state of (nullopt, false) on an item
    // whose autoEnable is now true still gives true; only when autoEnable ends up false does
    // enabled decide.
    if (state.autoEnable.value_or(autoEnableNow)) return true;
    return state.enabled.value_or(enabledNow);
}

std::vector<ControlState> noDictionaryFirstControls() {
    std::vector<ControlState> out;
    // ChampChercher and HTMLDef are only disabled here; noDictionaryControls hides them later.
    // Visible and Enabled are separate properties, so readingControls has to enable both controls
    // again.
    add(out, {"ChampChercher", "PushButtonVisuel", "HTMLDef", "TextFieldTag"}, E, false);
    add(out, {"LabelInfoModeVisuel", "PopupBalises"}, V, false);
    return out;
}

std::vector<MenuState> noDictionaryMenus() {
    std::vector<MenuState> out;
    add(out, {"MINew"}, true, true);
    // Setting autoEnable is enough to make an item usable, so the item's own flag can stay as it
    // is. MIQuit below is treated the same way.
    add(out, {"MIOPen"}, true, std::nullopt);
    // Both flags have to be false: with autoEnable off but enabled still true, shownEnabled would
    // return true.
    add(out,
        {"MISauverSous", "MIViderDico", "MISupprimerDico", "MIImporter", "MnuImportCSV", "Exportercedico",
         "ExporterPDF", "MIClose"},
        false, false);
    add(out, {"MIQuit"}, true, std::nullopt);
    addInTwoPasses(out,
                   {"MIInsert", "MIEdit", "MIDuplicate", "MIDelete", "MIDeleteMore", "UntitledSeparator6",
                    "MIImprimerDefinition", "MIAfficherDansNavigateur", "MIDefPDF", "MIDefinirCommeFavori",
                    "UntitledSeparator7", "MIRecherche", "MIRefresh", "SeparatorDefinir",
                    "SeparatorFavorisDefs", "SeparatorEffacerDef", "MIEffacerFavoris"},
                   false);
    // A second call keeps the order by group: both passes over the entry commands are complete
    // before the navigation items start.
    addInTwoPasses(out, {"MINext", "MIPrior", "MIFirst", "MILast", "MIRecharger"}, false);
    add(out, {"MITools"}, true, true);
    add(out,
        {"UntitledSeparator9", "MIModifierProprietes", "MIOptimisation", "AfficheInvisibles",
         "AfficheVisibles", "MIBackup", "MIRecuperer"},
        false, false);
    add(out, {"UntitledSeparator10"}, false, std::nullopt);
    add(out, {"MIRedacteur"}, false, false);
    add(out, {"SeparatorRedacteur"}, std::nullopt, false);
    return out;
}

std::vector<ControlState> noDictionaryControls() {
    std::vector<ControlState> out;
    add(out, kRichTextChoice, V, false);
    add(out, kRichTextPanes, V, false);
    // readingControls enables HTMLDef again but sets neither ListeMots nor HTMLDef visible, so
    // showing them is left to the caller.
    add(out, {"ListeMots", "HTMLDef", "ImgWellFit"}, V, false);
    add(out,
        {"AffichePDF", "OpenPDF", "DeletePDF", "SavePDF", "OpenImage", "DeleteImage", "SaveImage", "JoueSon",
         "ArretSon", "OpenSon", "DeleteSon", "SaveSon"},
        V, false);
    // These are the labels and buttons of kEditorLabelsAndButtons except GroupBoxTags, plus the
    // five entry fields.
    add(out,
        {"LabelInfoAjout",
         "LabelMot",
         "ChampMot",
         "LabelDef",
         "BoutonRechercherDef",
         "BoutonRemplacerDef",
         "BoutonInsererimageDef",
         "BoutonInsererligneDef",
         "MemoDef",
         "LabelRef",
         "BoutonRechercherRef",
         "BoutonRemplacerRef",
         "MemoRef",
         "LabelNotes",
         "BoutonRechercherNotes",
         "BoutonRemplacerNotes",
         "MemoNotes",
         "LabelTag",
         "ChampTag",
         "CheckVisible"},
        V, false);
    // These two are disabled here and hidden near the end of the list, so making them visible
    // again is not enough to make them usable.
    add(out, {"BoutonSaveAndNext", "BoutonDuplicateAgain"}, E, false);
    add(out, {"BarreABC"}, V, false);
    add(out, {"BarreIcones"}, V, true);
    // The strip itself was just made visible, so the buttons that need a dictionary are hidden one
    // by one, while BoutonNouveau, BoutonOuvrir and BoutonConfigurer are shown.
    add(out,
        {"ChampChercher", "BoutonChercher", "BoutonRefresh", "BoutonRechargerDef", "BoutonFindInDef",
         "BoutonImprimer", "BoutonNaviguer", "BoutonFirst", "BoutonPrevious", "BoutonNext", "BoutonLast",
         "BoutonAjouter", "BoutonDupliquer", "BoutonModifier", "BoutonSupprimer"},
        V, false);
    add(out, {"BoutonNouveau", "BoutonOuvrir"}, V, true);
    add(out, {"BoutonSauver"}, V, false);
    add(out, {"BoutonConfigurer"}, V, true);
    add(out, {"BottomBar", "CanvasVerbaro", "LabelVersion"}, V, true);
    add(out, kSearchOptions, V, false);
    add(out, {"GroupBoxTags"}, V, false);
    add(out, {"BoutonEnregistrer", "BoutonAnnuler", "BoutonSaveAndNext", "BoutonDuplicateAgain"}, V, false);
    return out;
}

QString readingTitle(const QString &dicoTitre) { return QStringLiteral("Verbaro 3 - ") + dicoTitre; }

QString dictionaryFolder(const QString &dicoPathName, const QString &dicoFileName) {
    // With "C:/dicos/mots.dic" and "mots.dic" the result is "C:/dicos/". When the file name is
    // empty or does not end the path, the whole path comes back unchanged. The comparison is
    // case-sensitive.
    if (!dicoFileName.isEmpty() && dicoPathName.endsWith(dicoFileName))
        return dicoPathName.left(dicoPathName.size() - dicoFileName.size());
    return dicoPathName;
}

// Items that noDictionaryMenus turned off and that are not named here, such as AfficheVisibles and
// MIEffacerFavoris, stay off until something else sets them.
std::vector<MenuState> readingMenus(bool showFavoris) {
    std::vector<MenuState> out;
    add(out, {"MINew"}, true, std::nullopt);
    add(out, {"MIOPen"}, true, true);
    // Both flags follow showFavoris, because with autoEnable left true the items would count as
    // enabled even when it is false.
    add(out, {"MIHistoriqueDico", "FavorisSeparator", "MIViderHistorique"}, showFavoris, showFavoris);
    add(out, {"MISauverSous", "MIViderDico", "MISupprimerDico", "UntitledSeparator1", "MIImporter"}, true,
        true);
    add(out, {"MnuImportCSV"}, true, std::nullopt);
    // This entry changes only the item's own flag. The autoEnable set just before remains true,
    // and shownEnabled gives it precedence.
    add(out, {"MnuImportCSV"}, std::nullopt, false);
    add(out,
        {"Exportercedico",
         "ExporterPDF",
         "UntitledSeparator3",
         "MIClose",
         "MIInsert",
         "MIEdit",
         "MIDuplicate",
         "MIDelete",
         "MIDeleteMore",
         "UntitledSeparator6",
         "MIImprimerDefinition",
         "MIAfficherDansNavigateur",
         "MIDefPDF",
         "MIDefinirCommeFavori",
         "UntitledSeparator7",
         "SeparatorDefinir",
         "MIRecherche",
         "MIRefresh",
         "MINext",
         "MIPrior",
         "MIFirst",
         "MILast",
         "MIRecharger",
         "MITools",
         "MnuTableCaracteres",
         "UntitledSeparator9",
         "MIModifierProprietes",
         "MIOptimisation",
         "AfficheInvisibles",
         "MIRedacteur",
         "UntitledSeparator10",
         "MIBackup",
         "MIRecuperer"},
        true, true);
    add(out, {"SeparatorRedacteur"}, std::nullopt, true);
    return out;
}

std::vector<ControlState> readingControls(bool dicoAjouter) {
    std::vector<ControlState> out;
    add(out, {"ImgWellFit"}, V, false);
    add(out, {"HTMLDef"}, E, true);
    // PushButtonVisuel stays disabled on entering reading mode, unlike the viewer, which is
    // enabled just before.
    add(out, {"PushButtonVisuel"}, E, false);
    add(out, {"LabelInfoModeVisuel", "PopupBalises"}, V, false);
    add(out, kRichTextChoice, V, false);
    add(out, kRichTextPanes, V, false);
    add(out,
        {"ChampChercher", "BoutonChercher", "BoutonRefresh", "BoutonFirst", "BoutonPrevious", "BoutonNext",
         "BoutonLast"},
        V, true);
    // There is no entry at all when adding is not allowed, so a button hidden by
    // noDictionaryControls stays hidden, but one already visible is not hidden by this list.
    if (dicoAjouter) add(out, {"BoutonAjouter"}, V, true);
    add(out,
        {"BoutonOuvrir", "BoutonSauver", "BoutonConfigurer", "BarreIcones", "BottomBar", "CanvasVerbaro",
         "LabelVersion"},
        V, true);
    add(out, kSearchOptions, V, true);
    add(out, {"BoutonEnregistrer", "BoutonAnnuler"}, V, false);
    add(out, {"BoutonSaveAndNext", "BoutonDuplicateAgain"}, E, false);
    add(out, {"BoutonSaveAndNext", "BoutonDuplicateAgain"}, V, false);
    add(out,
        {"SavePDF", "AffichePDF", "OpenPDF", "DeletePDF", "SaveImage", "OpenImage", "DeleteImage", "SaveSon",
         "JoueSon", "ArretSon", "OpenSon", "DeleteSon"},
        V, false);
    add(out, kEditorLabelsAndButtons, V, false);
    const Names fields = {"ChampMot", "MemoDef", "MemoRef", "MemoNotes", "ChampTag"};
    add(out, fields, V, false);
    // The fields are locked as well as hidden. No list here sets ReadOnly back to false, so
    // showing the fields again does not make them editable.
    add(out, fields, Property::ReadOnly, true);
    // Undoes the disabling done by noDictionaryFirstControls and editorReadingControlsOff.
    add(out, {"ChampChercher", "TextFieldTag"}, E, true);
    return out;
}

std::vector<MenuState> editorMenus() {
    std::vector<MenuState> out;
    // Clearing autoEnable comes first but is not enough: MIEdit, left at (true, true) by
    // readingMenus, would still count as enabled through its own flag until the second list clears
    // that too. SeparatorRedacteur is in this list only, so its own flag is kept.
    add(out,
        {"MINew",
         "MIOPen",
         "MIHistoriqueDico",
         "UntitledSeparator0",
         "MISauverSous",
         "MIViderDico",
         "MISupprimerDico",
         "UntitledSeparator1",
         "MIImporter",
         "Exportercedico",
         "ExporterPDF",
         "UntitledSeparator3",
         "MIClose",
         "MIInsert",
         "MIEdit",
         "MIDuplicate",
         "MIDelete",
         "MIDeleteMore",
         "UntitledSeparator6",
         "MIImprimerDefinition",
         "MIAfficherDansNavigateur",
         "MIDefPDF",
         "UntitledSeparator7",
         "SeparatorDefinir",
         "MIRecherche",
         "MIRefresh",
         "MINext",
         "MIPrior",
         "UntitledSeparator8",
         "MIFirst",
         "MILast",
         "UntitledSeparator",
         "MIRecharger",
         "MITools",
         "UntitledSeparator9",
         "MIModifierProprietes",
         "MIOptimisation",
         "AfficheInvisibles",
         "AfficheVisibles",
         "UntitledSeparator10",
         "MIBackup",
         "MIRecuperer",
         "SeparatorRedacteur",
         "MIRedacteur"},
        false, std::nullopt);
    // The names must be kept in step with the list above. Those found only here, such as
    // MIDefinirCommeFavori and MIViderHistoriqueDef, keep their autoEnable, and shownEnabled goes
    // on returning true for them while it is true.
    add(out,
        {"MINew",
         "MIOPen",
         "MIHistoriqueDico",
         "UntitledSeparator0",
         "MISauverSous",
         "MIViderDico",
         "MISupprimerDico",
         "UntitledSeparator1",
         "MIImporter",
         "Exportercedico",
         "ExporterPDF",
         "UntitledSeparator3",
         "MIClose",
         "MIInsert",
         "MIEdit",
         "MIDuplicate",
         "MIDelete",
         "MIDeleteMore",
         "UntitledSeparator6",
         "MIImprimerDefinition",
         "MIAfficherDansNavigateur",
         "MIDefPDF",
         "MIDefinirCommeFavori",
         "SeparatorDefinir",
         "UntitledSeparator7",
         "MIRecherche",
         "MIRefresh",
         "SeparatorFavorisDefs",
         "SeparatorEffacerDef",
         "MIEffacerFavoris",
         "MINext",
         "MIPrior",
         "UntitledSeparator8",
         "MIFirst",
         "MILast",
         "UntitledSeparator",
         "MIRecharger",
         "HistoriqueSeparator",
         "HistoriqueDefsSeparator",
         "MIViderHistoriqueDef",
         "MITools",
         "UntitledSeparator9",
         "MIRedacteur",
         "MIModifierProprietes",
         "MIOptimisation",
         "AfficheInvisibles",
         "AfficheVisibles",
         "UntitledSeparator10",
         "MIBackup",
         "MIRecuperer"},
        std::nullopt, false);
    return out;
}

std::vector<ControlState> editorReadingControlsOff() {
    std::vector<ControlState> out;
    // readingControls enables these three again, so it has to be applied when the editor is left.
    add(out, {"ChampChercher", "HTMLDef", "TextFieldTag"}, E, false);
    add(out, {"LabelInfoModeVisuel"}, V, false);
    return out;
}

std::vector<ControlState> editorHiddenPanels() {
    std::vector<ControlState> out;
    // Of these four, readingControls shows only BarreIcones and BottomBar again; the bar and the
    // list need the caller, which gets showBar from readingLayout.
    add(out, {"BarreABC", "ListeMots", "BarreIcones", "BottomBar"}, V, false);
    return out;
}

ReadingLayout readingLayout(const ReadingLayoutInput &in) {
    ReadingLayout out;
    out.showBar = in.showABC;
    // A hidden bar takes no height, so the list moves up to y 0 and gains 34 pixels.
    const int barHeight = in.showABC ? kBarHeight : 0;
    out.bar = QRect(0, 0, in.barWidth, barHeight);
    // The two strips only shorten the list and the viewer; neither height shifts a y coordinate.
    const int strips = in.toolbarHeight + in.bottomBarHeight;
    int listWidth = in.listWidth;
    // With arrowsWidth 12, a list width below 14 becomes 13, which just holds arrows 12 pixels
    // wide starting at x 1.
    if (listWidth < in.arrowsWidth + 2) listWidth = in.arrowsWidth + 1;
    out.list = QRect(0, barHeight, listWidth, in.window.height() - (barHeight + strips));
    out.arrows = QRect(1, 0, kArrowsWidth, in.listHeaderHeight);
    // One pixel below the bar, and one pixel shorter than the list.
    out.viewer = QRect(listWidth, barHeight + 1, in.window.width() - listWidth,
                       in.window.height() - (barHeight + strips + 1));
    return out;
}

}  // namespace mainwindow::windowmodes
