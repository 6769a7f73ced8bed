// Each command item of the menu bar runs its own handler, and only that one: a window whose
// handlers record their names is built, and every item is chosen in turn.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/menu_table.h"

namespace {

// The binding table the window must hold: item name as registered, handler.
const struct {
    // Compared with the window's own table row by row and with letter case, so both the spelling
    // and the position of a row matter here. The menu table may spell the same item differently,
    // as with MIOpen and MIOPen.
    const char *item;
    // The method name with its leading underscore, exactly as RECORD writes it into the list of
    // handlers that ran.
    const char *handler;
} kBindings[] = {
    {"MIQuit", "_MIQuit_Action"},
    {"MIAbout", "_MIAbout_Action"},
    {"MIViderHistoriqueDef", "_MIViderHistoriqueDef_Action"},
    {"MIOpen", "_MIOpen_Action"},
    {"MISommaire", "_MISommaire_Action"},
    {"MIVerbaroOnline", "_MIVerbaroOnline_Action"},
    {"MIDicosDisposSurLeWeb", "_MIDicosDisposSurLeWeb_Action"},
    {"MINew", "_MINew_Action"},
    {"MIInsert", "_MIInsert_Action"},
    {"MITools", "_MITools_Action"},
    {"MIClose", "_MIClose_Action"},
    {"MIDelete", "_MIDelete_Action"},
    {"MIEdit", "_MIEdit_Action"},
    {"MIRefresh", "_MIRefresh_Action"},
    {"MIFirst", "_MIFirst_Action"},
    {"MIPrior", "_MIPrior_Action"},
    {"MINext", "_MINext_Action"},
    {"MILast", "_MILast_Action"},
    {"MIViderDico", "_MIViderDico_Action"},
    {"MIDuplicate", "_MIDuplicate_Action"},
    {"MIImprimerDefinition", "_MIImprimerDefinition_Action"},
    {"MIImprimer", "_MIImprimer_Action"},
    {"MIBackup", "_MIBackup_Action"},
    {"MIDistribuerCeDico", "_MIDistribuerCeDico_Action"},
    {"MISupprimerDico", "_MISupprimerDico_Action"},
    {"MnuImportCSV", "_MnuImportCSV_Action"},
    {"Exportercedico", "_Exportercedico_Action"},
    {"MISauverSous", "_MISauverSous_Action"},
    {"MnuTableCaracteres", "_MnuTableCaracteres_Action"},
    {"MICreerRequete", "_MICreerRequete_Action"},
    {"MIEnregistrerRequete", "_MIEnregistrerRequete_Action"},
    {"MIModifierProprietes", "_MIModifierProprietes_Action"},
    {"MIOuvrirRequete", "_MIOuvrirRequete_Action"},
    {"MIRecuperer", "_MIRecuperer_Action"},
    {"MIRedacteur", "_MIRedacteur_Action"},
    {"MIAfficherDansNavigateur", "_MIAfficherDansNavigateur_Action"},
    {"MIDeleteMore", "_MIDeleteMore_Action"},
    {"MIRecherche", "_MIRecherche_Action"},
    {"MIViderHistorique", "_MIViderHistorique_Action"},
    {"MIEffacerFavoris", "_MIEffacerFavoris_Action"},
    {"MIDefinirCommeFavori", "_MIDefinirCommeFavori_Action"},
    {"MIRecharger", "_MIRecharger_Action"},
    {"MIOptimisation", "_MIOptimisation_Action"},
    {"MIDefPDF", "_MIDefPDF_Action"},
    {"ExporterPDF", "_ExporterPDF_Action"},
    {"AfficheInvisibles", "_AfficheInvisibles_Action"},
    {"AfficheVisibles", "_AfficheVisibles_Action"},
};

// A main window whose menu handlers only say that they ran.
class RecordingWindow : public frmmain {
public:
    // Names in the order the handlers ran, repeats kept, so a handler that runs twice for one
    // click leaves two entries. It grows until a test clears it.
    QStringList ran;
// The # operator turns the argument into the recorded text, so the name in the list cannot differ
// from the method overridden. With override, a name that frmmain does not declare as virtual fails
// to compile. The base handler is not called, so choosing quit or delete here only adds a name. A
// handler bound without a RECORD line would run the real command instead.
#define RECORD(handler)                  \
    bool handler() override {            \
        ran << QStringLiteral(#handler); \
        return true;                     \
    }
    RECORD(_MIQuit_Action)
    RECORD(_MIAbout_Action)
    RECORD(_MIViderHistoriqueDef_Action)
    RECORD(_MIOpen_Action)
    RECORD(_MISommaire_Action)
    RECORD(_MIVerbaroOnline_Action)
    RECORD(_MIDicosDisposSurLeWeb_Action)
    RECORD(_MINew_Action)
    RECORD(_MIInsert_Action)
    RECORD(_MITools_Action)
    RECORD(_MIClose_Action)
    RECORD(_MIDelete_Action)
    RECORD(_MIEdit_Action)
    RECORD(_MIRefresh_Action)
    RECORD(_MIFirst_Action)
    RECORD(_MIPrior_Action)
    RECORD(_MINext_Action)
    RECORD(_MILast_Action)
    RECORD(_MIViderDico_Action)
    RECORD(_MIDuplicate_Action)
    RECORD(_MIImprimerDefinition_Action)
    RECORD(_MIImprimer_Action)
    RECORD(_MIBackup_Action)
    RECORD(_MIDistribuerCeDico_Action)
    RECORD(_MISupprimerDico_Action)
    RECORD(_MnuImportCSV_Action)
    RECORD(_Exportercedico_Action)
    RECORD(_MISauverSous_Action)
    RECORD(_MnuTableCaracteres_Action)
    RECORD(_MICreerRequete_Action)
    RECORD(_MIEnregistrerRequete_Action)
    RECORD(_MIModifierProprietes_Action)
    RECORD(_MIOuvrirRequete_Action)
    RECORD(_MIRecuperer_Action)
    RECORD(_MIRedacteur_Action)
    RECORD(_MIAfficherDansNavigateur_Action)
    RECORD(_MIDeleteMore_Action)
    RECORD(_MIRecherche_Action)
    RECORD(_MIViderHistorique_Action)
    RECORD(_MIEffacerFavoris_Action)
    RECORD(_MIDefinirCommeFavori_Action)
    RECORD(_MIRecharger_Action)
    RECORD(_MIOptimisation_Action)
    RECORD(_MIDefPDF_Action)
    RECORD(_ExporterPDF_Action)
    RECORD(_AfficheInvisibles_Action)
    RECORD(_AfficheVisibles_Action)
#undef RECORD
};

TEST(MenuBindings, TheWindowBindsFortySevenNamesOnceEachAsTheMenuTableSays) {
    const auto &bindings = frmmain::menuBindings();
    // Stops the test on a mismatch, because the loop uses one index for both tables and a 48th row
    // in the window would read past the end of kBindings.
    ASSERT_EQ(bindings.size(), std::size(kBindings));
    QSet<QString> names;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_STREQ(bindings[i].item, kBindings[i].item) << "row " << i;
        // Lower case makes two names that differ only in case collapse into one; a single such
        // pair among the 47 rows would leave 46 in the set.
        names.insert(QString::fromLatin1(bindings[i].item).toLower());
        // The menu table names the same handler for the item, matched ignoring letter case.
        EXPECT_EQ(QStringLiteral("_") + mainwindow::menus::handlerFor(QString::fromLatin1(kBindings[i].item)),
                  QString::fromLatin1(kBindings[i].handler));
    }
    EXPECT_EQ(names.size(), 47);
    int withHandler = 0;
    // An item without a command holds an empty string, not a null pointer, so its first character
    // tells the two apart. The loop above has matched 47 different handlers to the table, so an
    // equal count here means that no menu item names a handler the window leaves unbound.
    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable())
        withHandler += *entry.handler ? 1 : 0;
    EXPECT_EQ(withHandler, 47);
}

TEST(MenuBindings, ChoosingEachItemRunsItsOwnHandlerOnly) {
    Verbaro app;
    // Built after app and so destroyed before it: the application object exists for the window's
    // whole life.
    RecordingWindow w;
    for (const auto &binding : kBindings) {
        // The bound name may differ in case from the table's, so the entry is found ignoring case
        // and its own spelling is then used to fetch the action.
        const mainwindow::menus::MenuEntry *entry =
            mainwindow::menus::findMenuEntry(QString::fromLatin1(binding.item), Qt::CaseInsensitive);
        ASSERT_NE(entry, nullptr) << binding.item;
        QAction *item = w.menuItemNamed(QString::fromLatin1(entry->name));
        ASSERT_NE(item, nullptr) << entry->name;
        w.ran.clear();
        item->setEnabled(true);  // a disabled item cannot be chosen
        item->trigger();
        // Comparing with a one-name list catches a missing handler, a wrong one, an extra one and
        // a double run alike. No events are processed in between, so the handler must have run
        // before trigger() returned.
        EXPECT_EQ(w.ran, QStringList{QString::fromLatin1(binding.handler)}) << entry->name;
    }
    // The open item is named with a capital P; it runs the handler bound as "MIOpen".
    w.ran.clear();
    w.MIOPen()->setEnabled(true);
    w.MIOPen()->trigger();
    EXPECT_EQ(w.ran, QStringList{QStringLiteral("_MIOpen_Action")});

    // Menus, submenus and separators run nothing.
    w.ran.clear();
    // The list is cleared once before this loop and checked once after it, so the failure message
    // shows every handler that ran by mistake. With 76 items in the table and 47 handlers, 29
    // items are tried.
    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable()) {
        if (*entry.handler) continue;
        QAction *item = w.menuItemNamed(QString::fromLatin1(entry.name));
        // Without this, a disabled item would stay silent whether or not something was connected
        // to it, and the check would prove nothing.
        item->setEnabled(true);
        item->trigger();
    }
    EXPECT_TRUE(w.ran.isEmpty()) << qPrintable(w.ran.join(QLatin1Char(',')));
}

}  // namespace
