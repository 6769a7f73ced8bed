/*
 * Holds the whole menu bar as one constant table and answers questions about it. The small builder
 * functions fill in the fields a kind of row does not use, so each row of kTable states just what
 * is particular to it. Rows are tied together by name: a child carries its parent's name, and the
 * order of the rows is the display order. The lookups hand out pointers into the table, and
 * shortcutsOf and captionOf turn a row into what Qt needs, the caption being read from the Verbaro
 * object at each call.
 */
#include "mainwindow/window/logic/menu_table.h"

#include <array>

#include "app/verbaro.h"

namespace mainwindow::menus {
namespace {

using V = Verbaro;
// Marks a row without a standard key; shortcutsOf tests for this value before it asks Qt for the
// desktop's bindings.
constexpr auto kNoKey = QKeySequence::UnknownKey;

// clang-format off
constexpr MenuEntry top(const char *name, QString V::*caption, const char *design) {
    // The values are positional and must follow the order of MenuEntry's fields. Neighbouring
    // fields often share a type, such as the three flags or the caption suffix and the design
    // caption, so two swapped values would still compile. The empty parent is what makes
    // menuChildren("") return this row.
    return {"", name, MenuKind::Menu, caption, "", design, "", kNoKey, QAction::NoRole, "", true, true, false, ""};
}

// A submenu is both a child and a parent: MIHistoriqueDico sits in MnuDicos, and FavorisSeparator
// names MIHistoriqueDico as its own parent. It starts disabled, unlike a top menu.
constexpr MenuEntry submenu(const char *parent, const char *name, QString V::*caption, const char *design) {
    return {parent, name, MenuKind::Submenu, caption, "", design, "", kNoKey, QAction::NoRole, "", false, true,
            false, ""};
}

// With a null caption, captionOf returns the design caption "-". The enabled flag matters even for
// a line, because frmmain's history code switches separators on and off together with the command
// that clears the history.
constexpr MenuEntry separator(const char *parent, const char *name, bool enabled, bool visible) {
    return {parent, name, MenuKind::Separator, nullptr, "", "-", "", kNoKey, QAction::NoRole, "", enabled, visible,
            false, ""};
}

// The optional part of an item. Rows name just the fields that differ from these defaults, and {}
// gives a visible, disabled command without shortcut or picture. Designated initializers must
// follow the order of declaration, so moving a field here breaks rows that set it together with
// another: .picture has to come before .enabled, and .enabled before .standardKey.
struct ItemSpec {
    const char *shortcut = "";
    const char *picture = "";
    // Commands start disabled unless their row says otherwise: MISupprimerDico does, while MITools
    // sets the flag and can be chosen as soon as the bar is built.
    bool enabled = false;
    bool visible = true;
    // May be set together with shortcut, as in MIOPen with Open and "Ctrl+O"; the shortcut is then
    // the fallback.
    QKeySequence::StandardKey standardKey = kNoKey;
    // On macOS, Qt moves actions with the quit, preferences and about roles into the application
    // menu. NoRole keeps an item where the table puts it, whereas Qt's own default would guess
    // from the caption.
    QAction::MenuRole role = QAction::NoRole;
    // Added to the interface text only. MISauverSous sets "..." here and also writes the dots in
    // its design caption, which never receives the suffix.
    const char *suffix = "";
};

constexpr MenuEntry item(const char *parent, const char *name, QString V::*caption, const char *design,
                         const char *handler, ItemSpec spec) {
    // ItemSpec and MenuEntry order their fields differently, so each value is picked by name and
    // placed by hand. A new option needs a field in ItemSpec and its place in this list.
    return {parent, name, MenuKind::Item, caption, spec.suffix, design, spec.shortcut, spec.standardKey, spec.role,
            spec.picture, spec.enabled, spec.visible, false, handler};
}
// clang-format on

// Shortcuts follow the desktop's habits: the desktop's standard keys for the standard commands
// (open, save as, close, quit, print, find, help contents); the others take Ctrl or Ctrl+Shift
// with a letter. None takes a key the text fields use for editing (Ctrl+B is bold), and none
// takes Alt with a letter: that opens the menu whose caption has that access key, and the
// access keys change with the interface language.
// clang-format off
constexpr std::array kTable{
    top("MnuDicos", &V::Str_Dicos, "Dic&os"),
    item("MnuDicos", "MINew", &V::Str_NouveauDico, "&Créer un dico", "MINew_Action",
         {.picture = "nouveaudico_20_20"}),
    item("MnuDicos", "MIOPen", &V::Str_OuvrirDico, "&Ouvrir un dico", "MIOpen_Action",
         {.shortcut = "Ctrl+O", .picture = "ouvrirdicos_20_20", .standardKey = QKeySequence::Open}),
    submenu("MnuDicos", "MIHistoriqueDico", &V::Str_RecemmentOuverts, "&Dicos récemment ouverts"),
    separator("MIHistoriqueDico", "FavorisSeparator", false, false),
    item("MIHistoriqueDico", "MIViderHistorique", &V::Str_Historique, "&Vider l'historique",
         "MIViderHistorique_Action", {.visible = false}),
    item("MnuDicos", "MISauverSous", &V::Str_EnregistrerSous, "Enregistrer ce dico &sous...", "MISauverSous_Action",
         {.shortcut = "Ctrl+Shift+S", .standardKey = QKeySequence::SaveAs, .suffix = "..."}),
    separator("MnuDicos", "UntitledSeparator0", false, true),
    item("MnuDicos", "MIViderDico", &V::Str_ViderDico, "&Vider ce dico", "MIViderDico_Action", {}),
    item("MnuDicos", "MISupprimerDico", &V::Str_SupprimerDico, "S&upprimer ce dico", "MISupprimerDico_Action", {}),
    separator("MnuDicos", "UntitledSeparator1", false, true),
    submenu("MnuDicos", "MIImporter", &V::Str_ImporterDico, "Importer dans ce dico"),
    item("MIImporter", "MnuImportCSV", &V::Str_DepuisFichier, "Depuis un fichier txt ou csv",
         "MnuImportCSV_Action", {}),
    item("MnuDicos", "Exportercedico", &V::Str_ExporterDico, "&Exporter ce dico", "Exportercedico_Action", {}),
    item("MnuDicos", "ExporterPDF", &V::Str_ExporterPDF, "Exporter au format PDF", "ExporterPDF_Action",
         {.picture = "pdf_20_20", .enabled = true}),
    item("MnuDicos", "MIDistribuerCeDico", nullptr, "Distri&buer ce dico", "MIDistribuerCeDico_Action",
         {.visible = false}),
    separator("MnuDicos", "UntitledSeparator2", false, false),
    item("MnuDicos", "MIImprimer", nullptr, "Im&primer ce dico", "MIImprimer_Action",
         {.picture = "BoutonImprimerTout_20_20", .visible = false}),
    separator("MnuDicos", "UntitledSeparator3", true, true),
    item("MnuDicos", "MIClose", &V::Str_FermerDico, "&Fermer ce dico", "MIClose_Action",
         {.shortcut = "Ctrl+W", .standardKey = QKeySequence::Close}),
    separator("MnuDicos", "UntitledSeparator4", true, true),
    item("MnuDicos", "MIDicosDisposSurLeWeb", &V::Str_Telecharger, "Télécharger des dicos",
         "MIDicosDisposSurLeWeb_Action", {.enabled = true}),
    separator("MnuDicos", "UntitledSeparator5", true, true),
    item("MnuDicos", "MIQuit", &V::Str_Quitter, "&Quitter", "MIQuit_Action",
         {.shortcut = "Ctrl+Q", .picture = "boutonquitter_20_20", .standardKey = QKeySequence::Quit,
          .role = QAction::QuitRole}),

    top("MnuDefinitions", &V::Str_Definitions, "&Définitions"),
    item("MnuDefinitions", "MIInsert", &V::Str_AjouterDef, "&Ajouter une définition", "MIInsert_Action",
         {.shortcut = "Ctrl+N", .picture = "ajouter20_20"}),
    item("MnuDefinitions", "MIEdit", &V::Str_ModifierDef, "&Modifier la définition affichée", "MIEdit_Action",
         {.shortcut = "Ctrl+M", .picture = "modifier20_20"}),
    item("MnuDefinitions", "MIDuplicate", &V::Str_DupliquerDef, "&Dupliquer la définition affichée",
         "MIDuplicate_Action", {.shortcut = "Ctrl+D", .picture = "dupliquer20_20"}),
    item("MnuDefinitions", "MIDelete", &V::Str_SupprimerDef, "&Supprimer la définition affiché&e",
         "MIDelete_Action", {.shortcut = "Ctrl+E", .picture = "supprimer20_20"}),
    item("MnuDefinitions", "MIDeleteMore", &V::Str_SupprimerPlusieurs, "Supprimer une ou plusieurs définitions",
         "MIDeleteMore_Action", {.enabled = true}),
    separator("MnuDefinitions", "UntitledSeparator6", false, true),
    item("MnuDefinitions", "MIImprimerDefinition", &V::Str_ImprimerDef, "&Imprimer cette définition",
         "MIImprimerDefinition_Action",
         {.shortcut = "Ctrl+P", .picture = "BoutonImprimerUne_20_20", .standardKey = QKeySequence::Print}),
    item("MnuDefinitions", "MIAfficherDansNavigateur", &V::Str_AfficherDansNavigateur,
         "Afficher dans mon navigateur", "MIAfficherDansNavigateur_Action",
         {.shortcut = "Ctrl+Shift+B", .picture = "navigateur20_20"}),
    item("MnuDefinitions", "MIDefPDF", &V::Str_DefPDF, "Générer un PDF", "MIDefPDF_Action",
         {.picture = "pdf_20_20", .enabled = true}),
    separator("MnuDefinitions", "UntitledSeparator7", false, true),
    item("MnuDefinitions", "MIRecherche", &V::Str_Rechercher, "Rechercher", "MIRecherche_Action",
         {.shortcut = "Ctrl+F", .picture = "rechercher_20_20", .enabled = true, .standardKey = QKeySequence::Find}),
    item("MnuDefinitions", "MIRefresh", &V::Str_AfficherToutes, "Afficher &toutes les définitions",
         "MIRefresh_Action", {.shortcut = "Ctrl+T", .picture = "refresh_20_20"}),
    separator("MnuDefinitions", "SeparatorDefinir", true, true),
    item("MnuDefinitions", "MIDefinirCommeFavori", &V::Str_DefinirCommeFavori, "Définir comme favori",
         "MIDefinirCommeFavori_Action", {.shortcut = "Alt++", .enabled = true}),
    separator("MnuDefinitions", "SeparatorFavorisDefs", true, true),
    separator("MnuDefinitions", "SeparatorEffacerDef", true, true),
    item("MnuDefinitions", "MIEffacerFavoris", &V::Str_EffacerFavoris, "Effacer les favoris",
         "MIEffacerFavoris_Action", {.enabled = true}),

    top("MnuNavigation", &V::Str_Navigation, "&Navigation"),
    item("MnuNavigation", "MINext", &V::Str_Suivante, "Définition &suivante", "MINext_Action",
         {.shortcut = "Ctrl+Shift+N", .picture = "next20_20"}),
    item("MnuNavigation", "MIPrior", &V::Str_Precedente, "Définition p&récédente", "MIPrior_Action",
         {.shortcut = "Ctrl+Shift+P", .picture = "previous20_20"}),
    separator("MnuNavigation", "UntitledSeparator8", false, true),
    item("MnuNavigation", "MIFirst", &V::Str_Premiere, "Première dé&finition", "MIFirst_Action",
         {.shortcut = "Ctrl+Shift+F", .picture = "first20_20"}),
    item("MnuNavigation", "MILast", &V::Str_Derniere, "&Dernière définition", "MILast_Action",
         {.shortcut = "Ctrl+Shift+L", .picture = "last20_20"}),
    separator("MnuNavigation", "UntitledSeparator", true, true),
    separator("MnuNavigation", "HistoriqueSeparator", true, true),
    item("MnuNavigation", "MIRecharger", &V::Str_Recharger, "Recharger", "MIRecharger_Action",
         {.shortcut = "Ctrl+R", .picture = "recharger", .visible = false}),
    separator("MnuNavigation", "HistoriqueDefsSeparator", false, false),
    item("MnuNavigation", "MIViderHistoriqueDef", &V::Str_ViderHistoDefs, "&Effacer l'historique",
         "MIViderHistoriqueDef_Action", {.visible = false}),

    top("MnuOutils", &V::Str_Outils, "Ou&tils"),
    item("MnuOutils", "MITools", &V::Str_Configurer, "&Configurer Verbaro", "MITools_Action",
         {.shortcut = "Ctrl+Shift+C", .picture = "outils20", .enabled = true, .role = QAction::PreferencesRole}),
    item("MnuOutils", "MnuTableCaracteres", &V::Str_Table, "&Table des caractères", "MnuTableCaracteres_Action",
         {.shortcut = "Ctrl+Shift+X", .picture = "table_20_20", .enabled = true}),
    separator("MnuOutils", "UntitledSeparator9", false, true),
    item("MnuOutils", "MIModifierProprietes", &V::Str_TitreOptions, "Titre et &options de ce dico",
         "MIModifierProprietes_Action", {.shortcut = "Ctrl+Shift+V"}),
    item("MnuOutils", "MIOptimisation", &V::Str_OptimisationDuDico, "Optimisation du dico",
         "MIOptimisation_Action", {.enabled = true}),
    item("MnuOutils", "AfficheInvisibles", &V::Str_QueLesDefsMasquees, "Que les définitions masquées",
         "AfficheInvisibles_Action", {.picture = "masque", .enabled = true}),
    item("MnuOutils", "AfficheVisibles", &V::Str_QueLesDefsVisibles, "Que les définitions visibles",
         "AfficheVisibles_Action", {.picture = "nomasque", .enabled = true}),
    separator("MnuOutils", "UntitledSeparator14", false, false),
    item("MnuOutils", "MICreerRequete", nullptr, "Créer u&ne requête", "MICreerRequete_Action",
         {.visible = false}),
    item("MnuOutils", "MIOuvrirRequete", nullptr, "O&uvrir une requête", "MIOuvrirRequete_Action",
         {.visible = false}),
    item("MnuOutils", "MIEnregistrerRequete", nullptr, "&Enregistrer cette requête...",
         "MIEnregistrerRequete_Action", {.visible = false}),
    separator("MnuOutils", "UntitledSeparator10", true, true),
    item("MnuOutils", "MIBackup", &V::Str_Backup, "Faire une copie de &sauvegarde", "MIBackup_Action",
         {.picture = "boutonenregistrer_20_20"}),
    item("MnuOutils", "MIRecuperer", &V::Str_Recuperer, "&Récupérer une copie ", "MIRecuperer_Action",
         {.picture = "restaurer_20_20", .enabled = true}),
    separator("MnuOutils", "SeparatorRedacteur", true, true),
    item("MnuOutils", "MIRedacteur", &V::Str_ModeRedacteur, "Mode Ré&dacteur", "MIRedacteur_Action",
         {.shortcut = "Ctrl+Shift+R", .picture = "redacteur_20_202"}),

    top("MnuAide", &V::Str_Aide, "&Aide"),
    item("MnuAide", "MISommaire", &V::Str_Sommaire, "&Sommaire", "MISommaire_Action",
         {.shortcut = "F1", .picture = "aide20_20", .enabled = true, .standardKey = QKeySequence::HelpContents}),
    separator("MnuAide", "UntitledSeparator11", true, true),
    item("MnuAide", "MIVerbaroOnline", &V::Str_SiteWeb, "Verbaro sur le &Web", "MIVerbaroOnline_Action",
         {.enabled = true}),
    separator("MnuAide", "UntitledSeparator12", true, true),
    item("MnuAide", "MIAbout", &V::Str_APropos, "&A propos de Verbaro 3", "MIAbout_Action",
         {.picture = "info_20_20", .enabled = true, .role = QAction::AboutRole}),
};
// clang-format on

QLatin1StringView latin(const char *text) { return QLatin1StringView(text); }

}  // namespace

// The table is a constant with static storage, so the span, and pointers to its rows, stay valid
// for the whole run.
std::span<const MenuEntry> menuTable() { return kTable; }

// Returns the first match of a search from the top, so a duplicate name would hide the later row.
// The result points into the table and is not to be deleted. Names are read as Latin-1, which
// suits the plain ASCII names used here.
const MenuEntry *findMenuEntry(QStringView name, Qt::CaseSensitivity cs) {
    for (const MenuEntry &entry : kTable) {
        if (name.compare(latin(entry.name), cs) == 0) return &entry;
    }
    return nullptr;
}

// Gives direct children only. For "MnuDicos" the list holds MIHistoriqueDico but not the rows
// inside it, which take a second call with that name. A name without children gives an empty list.
QList<const MenuEntry *> menuChildren(QStringView parent) {
    QList<const MenuEntry *> children;
    for (const MenuEntry &entry : kTable) {
        // This comparison is exact, letter case included, so a row whose parent is misspelt would
        // appear in no menu's list.
        if (parent == latin(entry.parent)) children.append(&entry);
    }
    return children;
}

// Ignoring case matters for a name spelt differently elsewhere: "MIOpen" finds the row named
// "MIOPen" and returns "MIOpen_Action". Menus, submenus and separators are found too, but their
// handler is the empty string.
QString handlerFor(QStringView itemName) {
    const MenuEntry *entry = findMenuEntry(itemName, Qt::CaseInsensitive);
    return entry ? QString::fromLatin1(entry->handler) : QString();
}

QList<QKeySequence> shortcutsOf(const MenuEntry &entry) {
    if (entry.standardKey != kNoKey) {
        // The bindings depend on the platform: there may be several, and they are returned
        // together, or none. Where Qt has no key for Quit, the list is empty and MIQuit falls
        // through to its own "Ctrl+Q".
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(entry.standardKey);
        if (!bindings.isEmpty()) return bindings;
    }
    // A row without a shortcut holds "" rather than null, so reading the first character is valid
    // and tells whether there is one.
    if (*entry.shortcut == '\0') return {};
    // Portable text is read the same way whatever the interface language. In "Alt++" the first
    // plus joins and the second is the key itself.
    return {QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText)};
}

// The checks run in this order because a null caption must be caught before the member pointer is
// used to read a text from app.
QString captionOf(const MenuEntry &entry, const Verbaro &app) {
    // Design captions contain accented letters, as in "Créer u&ne requête", so they are decoded as
    // UTF-8; the suffix is plain ASCII.
    if (!entry.caption) return QString::fromUtf8(entry.designCaption);
    // The switch is recognised by the text it is bound to, not by its name, so another row given
    // Str_ModeRedacteur would change with the mode as well. This path returns without the suffix.
    if (entry.caption == &V::Str_ModeRedacteur && app.Redacteur) return app.Str_ModeLecteur;
    // The row stores which member to read, not its text, so calling again after a change of
    // language gives the new caption without touching the table.
    return app.*entry.caption + QString::fromLatin1(entry.captionSuffix);
}

}  // namespace mainwindow::menus
