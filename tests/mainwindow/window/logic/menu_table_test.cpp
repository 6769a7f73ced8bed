/*
 * Holds the fixed menu table to its expected shape: order, names, kinds, states, pictures,
 * captions, shortcuts and handlers. The tests walk menuTable() or look entries up by name, and
 * compare lists of names so that a failure reads plainly. The counts fit together: 76 entries are
 * 22 separators, 2 submenus, 47 command items and the 5 menus of the bar, so adding an entry means
 * changing several of them. Captions are resolved against a Verbaro object, and shortcuts are also
 * compared with those of the items added at run time.
 */
#include "mainwindow/window/logic/menu_table.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "app/verbaro.h"
#include "mainwindow/window/logic/dynamic_menu_items.h"
#include "platform/builtin_picture_table.h"

using namespace mainwindow::menus;

namespace {

// Turns entries into names in the order given, so comparing two lists checks the order as well as
// the content.
QStringList namesOf(const QList<const MenuEntry *> &entries) {
    QStringList names;
    for (const MenuEntry *entry : entries) names.append(QString::fromLatin1(entry->name));
    return names;
}

// The parameter is a plain function pointer, so a lambda passed here must capture nothing. Names
// come back in table order, which the expected lists below must follow.
QStringList namesWhere(bool (*test)(const MenuEntry &)) {
    QStringList names;
    for (const MenuEntry &entry : menuTable()) {
        if (test(entry)) names.append(QString::fromLatin1(entry.name));
    }
    return names;
}

// The name of the interface-text key of that member, from the key list itself; empty when
// the member is no interface text.
QString textKeyName(QString Verbaro::*member) {
    // The key list is included with the macro defined to make a pair of member pointer and name
    // from each key. A key added to that list is thus known here without further change, and the
    // #undef lets the macro be defined differently elsewhere.
    static const std::pair<QString Verbaro::*, const char *> keys[] = {
#define VERBARO_TEXT_KEY(name) {&Verbaro::name, #name},
#include "app/text_keys.def"
#undef VERBARO_TEXT_KEY
    };
    for (const auto &[key, name] : keys) {
        if (key == member) return QString::fromLatin1(name);
    }
    return QString();
}

}  // namespace

TEST(MenuTable, EveryMenuHoldsItsItemsInDisplayOrder) {
    // Each key is a parent's name and each value its children from top to bottom; the empty key
    // stands for the menu bar itself. Submenus appear twice, once as a child and once as a key.
    const QMap<QString, QStringList> expected{
        {"", {"MnuDicos", "MnuDefinitions", "MnuNavigation", "MnuOutils", "MnuAide"}},
        {"MnuDicos",
         {"MINew",
          "MIOPen",
          "MIHistoriqueDico",
          "MISauverSous",
          "UntitledSeparator0",
          "MIViderDico",
          "MISupprimerDico",
          "UntitledSeparator1",
          "MIImporter",
          "Exportercedico",
          "ExporterPDF",
          "MIDistribuerCeDico",
          "UntitledSeparator2",
          "MIImprimer",
          "UntitledSeparator3",
          "MIClose",
          "UntitledSeparator4",
          "MIDicosDisposSurLeWeb",
          "UntitledSeparator5",
          "MIQuit"}},
        {"MIHistoriqueDico", {"FavorisSeparator", "MIViderHistorique"}},
        {"MIImporter", {"MnuImportCSV"}},
        {"MnuDefinitions",
         {"MIInsert", "MIEdit", "MIDuplicate", "MIDelete", "MIDeleteMore", "UntitledSeparator6",
          "MIImprimerDefinition", "MIAfficherDansNavigateur", "MIDefPDF", "UntitledSeparator7", "MIRecherche",
          "MIRefresh", "SeparatorDefinir", "MIDefinirCommeFavori", "SeparatorFavorisDefs",
          "SeparatorEffacerDef", "MIEffacerFavoris"}},
        {"MnuNavigation",
         {"MINext", "MIPrior", "UntitledSeparator8", "MIFirst", "MILast", "UntitledSeparator",
          "HistoriqueSeparator", "MIRecharger", "HistoriqueDefsSeparator", "MIViderHistoriqueDef"}},
        {"MnuOutils",
         {"MITools", "MnuTableCaracteres", "UntitledSeparator9", "MIModifierProprietes", "MIOptimisation",
          "AfficheInvisibles", "AfficheVisibles", "UntitledSeparator14", "MICreerRequete", "MIOuvrirRequete",
          "MIEnregistrerRequete", "UntitledSeparator10", "MIBackup", "MIRecuperer", "SeparatorRedacteur",
          "MIRedacteur"}},
        {"MnuAide",
         {"MISommaire", "UntitledSeparator11", "MIVerbaroOnline", "UntitledSeparator12", "MIAbout"}},
    };
    // Adding up the children catches an entry whose parent is missing from the map: 5 + 20 + 2 + 1
    // + 17 + 10 + 16 + 5 makes 76, which must be the size of the table.
    qsizetype total = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(namesOf(menuChildren(it.key())), it.value()) << it.key().toStdString();
        total += it.value().size();
    }
    // Nothing outside these menus, and every parent comes before its children.
    EXPECT_EQ(qsizetype(menuTable().size()), total);
    // The set starts with the empty name, the parent of the five top menus. An entry is added
    // after its own check, so one that named itself as parent would fail. With this order a single
    // pass over the table meets each parent before its children.
    QSet<QString> seen{QString()};
    for (const MenuEntry &entry : menuTable()) {
        EXPECT_TRUE(seen.contains(QString::fromLatin1(entry.parent))) << entry.name;
        seen.insert(QString::fromLatin1(entry.name));
    }
}

// Uniqueness has to hold without regard to case because findMenuEntry can search that way; two
// names differing in case alone would make such a search ambiguous.
TEST(MenuTable, NamesAreUniqueIgnoringCaseAndFoundAtAnyDepth) {
    QSet<QString> lower;
    for (const MenuEntry &entry : menuTable()) {
        const QString name = QString::fromLatin1(entry.name).toLower();
        EXPECT_FALSE(lower.contains(name)) << entry.name;
        lower.insert(name);
    }
    EXPECT_EQ(lower.size(), 76);

    // Three levels are walked here: MnuImportCSV lies in MIImporter, which lies in MnuDicos. The
    // lookup needs just the name, not the path.
    const MenuEntry *csv = findMenuEntry(u"MnuImportCSV");
    ASSERT_NE(csv, nullptr);
    EXPECT_STREQ(csv->parent, "MIImporter");
    EXPECT_STREQ(findMenuEntry(QString::fromLatin1(csv->parent))->parent, "MnuDicos");
    EXPECT_STREQ(findMenuEntry(u"FavorisSeparator")->parent, "MIHistoriqueDico");

    // The capital P of MIOPen is part of the name. By default the search respects case, so
    // "MIOpen" is found only when case is ignored. An unknown or empty name gives nullptr, not the
    // first entry.
    EXPECT_NE(findMenuEntry(u"MIOPen"), nullptr);
    EXPECT_EQ(findMenuEntry(u"MIOpen"), nullptr);
    EXPECT_EQ(findMenuEntry(u"MIOpen", Qt::CaseInsensitive), findMenuEntry(u"MIOPen"));
    EXPECT_EQ(findMenuEntry(u"MINothing"), nullptr);
    EXPECT_EQ(findMenuEntry(u""), nullptr);
}

TEST(MenuTable, KindsStatesAndPicturesAsBuilt) {
    EXPECT_EQ(namesWhere([](const MenuEntry &e) { return e.kind == MenuKind::Separator; }).size(), 22);
    // The five menus of the bar are not of this kind; just the two menus nested inside another one
    // are.
    EXPECT_EQ(namesWhere([](const MenuEntry &e) { return e.kind == MenuKind::Submenu; }),
              (QStringList{"MIHistoriqueDico", "MIImporter"}));
    // Twelve entries start hidden, listed in table order. Hiding or showing another one by default
    // must be reflected here.
    EXPECT_EQ(
        namesWhere([](const MenuEntry &e) { return !e.visible; }),
        (QStringList{"FavorisSeparator", "MIViderHistorique", "MIDistribuerCeDico", "UntitledSeparator2",
                     "MIImprimer", "MIRecharger", "HistoriqueDefsSeparator", "MIViderHistoriqueDef",
                     "UntitledSeparator14", "MICreerRequete", "MIOuvrirRequete", "MIEnregistrerRequete"}));
    EXPECT_TRUE(namesWhere([](const MenuEntry &e) { return e.checkable; }).isEmpty());

    // Enabled at construction: the menus and the items the tables mark as always enabled.
    const QStringList enabled = namesWhere([](const MenuEntry &e) { return e.enabled; });
    for (const char *name : {"MnuDicos", "ExporterPDF", "MIDeleteMore", "MIRecherche", "MITools", "MIAbout"})
        EXPECT_TRUE(enabled.contains(QLatin1String(name))) << name;
    for (const char *name : {"MINew", "MIOPen", "MIClose", "MIQuit", "MIInsert", "MINext", "MIRedacteur"})
        EXPECT_FALSE(enabled.contains(QLatin1String(name))) << name;

    // 28 items show a picture, drawn from 27 pictures, all of them built in.
    QSet<QString> pictures;
    int withPicture = 0;
    for (const MenuEntry &entry : menuTable()) {
        // An empty string means no picture. The first character is read without a null check, so
        // the table must hold "" and not a null pointer.
        if (*entry.picture == '\0') continue;
        ++withPicture;
        pictures.insert(QString::fromLatin1(entry.picture));
        EXPECT_NE(platform::findBuiltinPicture(QString::fromLatin1(entry.picture)), nullptr) << entry.picture;
    }
    EXPECT_EQ(withPicture, 28);
    // One fewer than the items with a picture, as two of them share the same one.
    EXPECT_EQ(pictures.size(), 27);
    EXPECT_STREQ(findMenuEntry(u"MIImprimer")->picture, "BoutonImprimerTout_20_20");
    EXPECT_STREQ(findMenuEntry(u"MIRedacteur")->picture, "redacteur_20_202");

    // Qt uses these roles on macOS to move the items into the application menu. The count below
    // makes sure that no other entry carries one.
    EXPECT_EQ(findMenuEntry(u"MIQuit")->role, QAction::QuitRole);
    EXPECT_EQ(findMenuEntry(u"MITools")->role, QAction::PreferencesRole);
    EXPECT_EQ(findMenuEntry(u"MIAbout")->role, QAction::AboutRole);
    EXPECT_EQ(namesWhere([](const MenuEntry &e) { return e.role != QAction::NoRole; }).size(), 3);
}

// A caption is a pointer to a text member of Verbaro, so it follows the language; designCaption is
// the fixed text in the table. Separators have no member and the design caption "-", and the items
// with neither a member nor that kind are gathered for the comparison below.
TEST(MenuTable, CaptionsComeFromInterfaceTexts) {
    QStringList designOnly;
    for (const MenuEntry &entry : menuTable()) {
        if (entry.kind == MenuKind::Separator) {
            EXPECT_EQ(entry.caption, nullptr) << entry.name;
            EXPECT_STREQ(entry.designCaption, "-");
        } else if (!entry.caption) {
            designOnly.append(QString::fromLatin1(entry.name));
        } else {
            // The member must be one of the listed interface texts; a pointer to some other string
            // of Verbaro would give an empty name and fail.
            EXPECT_FALSE(textKeyName(entry.caption).isEmpty()) << entry.name;
        }
    }
    // These hidden items keep their design captions in every language.
    EXPECT_EQ(designOnly, (QStringList{"MIDistribuerCeDico", "MIImprimer", "MICreerRequete",
                                       "MIOuvrirRequete", "MIEnregistrerRequete"}));
    EXPECT_EQ(textKeyName(findMenuEntry(u"MIViderHistorique")->caption), "Str_Historique");
    EXPECT_EQ(textKeyName(findMenuEntry(u"MIRefresh")->caption), "Str_AfficherToutes");
    EXPECT_EQ(textKeyName(findMenuEntry(u"MIAbout")->caption), "Str_APropos");

    // The texts are set by hand instead of loading a language, so the results show exactly what
    // captionOf adds: "..." for MISauverSous and nothing for MIQuit.
    Verbaro app;
    app.Str_EnregistrerSous = QStringLiteral("Save this dico &as");
    app.Str_ModeRedacteur = QStringLiteral("&Administrator mode");
    app.Str_ModeLecteur = QStringLiteral("Leave &administrator mode");
    app.Str_Quitter = QStringLiteral("&Quit");
    EXPECT_EQ(captionOf(*findMenuEntry(u"MISauverSous"), app), "Save this dico &as...");
    EXPECT_EQ(captionOf(*findMenuEntry(u"MIQuit"), app), "&Quit");
    EXPECT_EQ(captionOf(*findMenuEntry(u"MIRedacteur"), app), "&Administrator mode");
    // The caption of this item depends on state as well as on texts: the same entry reads one
    // member while Redacteur is false and another once it is true. A caption already placed in a
    // menu must therefore be asked for again after the switch.
    app.Redacteur = true;
    EXPECT_EQ(captionOf(*findMenuEntry(u"MIRedacteur"), app), "Leave &administrator mode");
    EXPECT_EQ(captionOf(*findMenuEntry(u"MICreerRequete"), app), QString::fromUtf8("Créer u&ne requête"));
    EXPECT_EQ(captionOf(*findMenuEntry(u"MIDelete"), app), QString());  // texts not loaded: empty, as given
    EXPECT_STREQ(findMenuEntry(u"MIRecuperer")->designCaption, "&Récupérer une copie ");
}

TEST(MenuTable, ShortcutsParseAreUniqueAndLeaveAccessKeysFree) {
    QMap<QKeySequence, QString> owners;
    int withShortcut = 0;
    for (const MenuEntry &entry : menuTable()) {
        const QString text = QString::fromLatin1(entry.shortcut);
        if (!text.isEmpty()) {
            ++withShortcut;
            // Parsing and writing back must return the same text, so the table has to use Qt's
            // portable spelling with its modifiers in Qt's order. The count of 1 rules out
            // sequences of several strokes, and the later checks rely on it by reading key[0]
            // alone.
            const QKeySequence parsed(text, QKeySequence::PortableText);
            ASSERT_EQ(parsed.count(), 1) << entry.name;
            EXPECT_EQ(parsed.toString(QKeySequence::PortableText), text) << entry.name;
            EXPECT_NE(entry.kind, MenuKind::Separator);
            EXPECT_NE(entry.kind, MenuKind::Submenu);
        }
        // shortcutsOf gives the keys really bound, which may differ from the single text in the
        // table. Each may have one owner: Qt does not trigger an action whose shortcut is
        // ambiguous.
        for (const QKeySequence &key : shortcutsOf(entry)) {
            EXPECT_FALSE(owners.contains(key)) << entry.name << " and " << owners.value(key).toStdString();
            owners.insert(key, QString::fromLatin1(entry.name));
            // Alt with a letter opens the menu of that access key in every language's captions.
            const int code = key[0].key();
            // Only Alt by itself with A to Z is barred. Alt with a digit or with Plus passes,
            // which the favourites and MIDefinirCommeFavori depend on.
            EXPECT_FALSE(key[0].keyboardModifiers() == Qt::AltModifier && code >= Qt::Key_A &&
                         code <= Qt::Key_Z)
                << entry.name;
        }
    }
    // Counts the entries with a shortcut text in the table, not the keys gathered in owners.
    EXPECT_EQ(withShortcut, 23);

    // No menu shortcut takes a key the text fields and the rich-text editor use for editing.
    for (const auto editing :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::SelectAll, QKeySequence::Bold, QKeySequence::Italic, QKeySequence::Underline,
          QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::MoveToStartOfLine,
          QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfDocument,
          QKeySequence::MoveToEndOfDocument}) {
        // keyBindings returns the keys of the platform the test runs on, so a clash that exists on
        // another system shows up there alone.
        for (const QKeySequence &key : QKeySequence::keyBindings(editing))
            EXPECT_FALSE(owners.contains(key))
                << owners.value(key).toStdString() << " " << key.toString().toStdString();
    }
    EXPECT_EQ(shortcutsOf(*findMenuEntry(u"MIDefinirCommeFavori")),
              QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Plus)});
    EXPECT_NE(shortcutsOf(*findMenuEntry(u"MIRedacteur")), shortcutsOf(*findMenuEntry(u"MIRecharger")));
    // An item without a key yields an empty list, not a list holding an empty sequence, which
    // would make such items collide in owners.
    EXPECT_TRUE(shortcutsOf(*findMenuEntry(u"MINew")).isEmpty());

    // The shortcuts of the items added at run time take no key of the table.
    for (int row = 1; row <= 8; ++row) {
        // Filling numbers 0 to row makes the last item the one with Ctrl+row: for row 3, four
        // numbers are set and the last shortcut is Ctrl+3. The headwords stay empty, as the
        // numbers alone decide where the list ends.
        std::array<std::array<QString, 9>, 2> history;
        for (int i = 0; i <= row; ++i) history[0][i] = QString::number(i + 1);
        const QKeySequence key(viewedEntryItems(history).last().shortcut);
        EXPECT_FALSE(owners.contains(key)) << row;
    }
    // Ten positions cover Alt+1 to Alt+9 and then Alt+0.
    for (int position = 1; position <= 10; ++position)
        EXPECT_FALSE(owners.contains(QKeySequence(favouriteShortcut(position)))) << position;
}

// Commands are bound by name: the handler is the item's name followed by "_Action", with case
// ignored in the name part. Renaming an item without its handler fails here.
TEST(MenuTable, HandlersBindEveryCommandItemByName) {
    QStringList bound;
    for (const MenuEntry &entry : menuTable()) {
        const QString handler = QString::fromLatin1(entry.handler);
        // Separators, submenus and the menus of the bar run no command, so both the table and the
        // lookup must give an empty handler for them.
        if (entry.kind != MenuKind::Item) {
            EXPECT_TRUE(handler.isEmpty()) << entry.name;
            EXPECT_TRUE(handlerFor(QString::fromLatin1(entry.name)).isEmpty()) << entry.name;
            continue;
        }
        ASSERT_TRUE(handler.endsWith("_Action")) << entry.name;
        // Seven is the length of "_Action", so "MIQuit_Action" leaves "MIQuit". The assertion
        // before it guarantees that the suffix is there to be cut.
        const QString registered = handler.chopped(7);
        EXPECT_EQ(registered.compare(QLatin1String(entry.name), Qt::CaseInsensitive), 0) << entry.name;
        bound.append(registered);
    }
    EXPECT_EQ(bound.size(), 47);
    // A set of the same size as the list shows that no two items share a handler.
    EXPECT_EQ(QSet<QString>(bound.begin(), bound.end()).size(), 47);
    // The open item is named MIOPen; its command is bound as MIOpen and matched ignoring case.
    EXPECT_TRUE(bound.contains("MIOpen"));
    // The lookup ignores case yet returns the handler in the spelling of the table, not in that of
    // the question.
    EXPECT_EQ(handlerFor(u"MIOPen"), "MIOpen_Action");
    EXPECT_EQ(handlerFor(u"MIOpen"), "MIOpen_Action");
    EXPECT_EQ(handlerFor(u"miquit"), "MIQuit_Action");
    // A known submenu and an unknown name give the same empty result, so a caller cannot tell them
    // apart by it.
    EXPECT_EQ(handlerFor(u"MIHistoriqueDico"), QString());
    EXPECT_EQ(handlerFor(u"Unknown"), QString());
}
