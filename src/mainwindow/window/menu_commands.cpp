// The menu command handlers. Most hand over to one window method; the help and web pages, the
// character map, the rights-tested commands, the query commands and the dictionary's properties
// have a behaviour of their own here. The editor-mode switch is in editor_mode_command.cpp.
#include "app/verbaro.h"
#include "dialogs/apropos.h"
#include "app/widgets/prompts/prompts.h"
#include "dialogs/requetes.h"
#include "dictionary/file/open_state.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/outside_programs.h"
#include "mainwindow/window/menu_items.h"
#include "platform/desktop.h"
#include "platform/process.h"

namespace {

qint64 currentId() { return App() ? App()->CurrentID : 0; }

// A box titled with the caption of the command's item.
void itemBox(const QAction *item, const QString &message, qint64 align, qint64 height) {
    infobox::ShowPrompt(mainwindow::itemCaption(item), message, align, 0, height);
}

// Printing the dictionary and the browser copy of an entry need editor mode or the print right.
bool mayPrint() { return App()->Redacteur || App()->Dico_Imprimer; }

// Opens one of the maker's pages in the desktop's browser; a failure is told in a box.
void openMakerPage(const char *page) {
    const Verbaro *app = App();
    QString error;
    if (app->OpenOnDesktop(mainwindow::menus::makerPageUrl(app->Langue, QString::fromLatin1(page)), &error))
        return;
    infobox::ShowPrompt(app->Str_Attention, app->Msg_ErreurBrowser + QStringLiteral("\n\n") +
                                                app->LabelColon(app->Str_Erreur) + error);
}

// What the program does not provide answers that it is not available; true: handled.
bool notProvided(const QAction *item, qint64 align, qint64 height) {
    itemBox(item, App()->Msg_OptionIndisponible, align, height);
    return true;
}

}  // namespace

bool frmmain::_MIQuit_Action() {
    traceHandler(__func__);
    close();
    return true;
}

bool frmmain::_MIAbout_Action() {
    traceHandler(__func__);
    apropos::Show();
    return true;
}

bool frmmain::_MIViderHistoriqueDef_Action() {
    traceHandler(__func__);
    SupprimeHistoriqueDefs();
    return false;
}

bool frmmain::_MIOpen_Action() {
    traceHandler(__func__);
    OpenDico(false);
    return false;
}

bool frmmain::_MISommaire_Action() {
    traceHandler(__func__);
    Verbaro::AfficheAide(mainwindow::itemCaption(MISommaire()), QStringLiteral("index.html"));
    return true;
}

bool frmmain::_MIVerbaroOnline_Action() {
    traceHandler(__func__);
    openMakerPage(mainwindow::menus::kProgramPage);
    return true;
}

bool frmmain::_MIDicosDisposSurLeWeb_Action() {
    traceHandler(__func__);
    openMakerPage(mainwindow::menus::kDictionariesPage);
    return true;
}

bool frmmain::_MINew_Action() {
    traceHandler(__func__);
    CreateDico();
    return true;
}

bool frmmain::_MIInsert_Action() {
    traceHandler(__func__);
    AjouteDef();
    return true;
}

bool frmmain::_MITools_Action() {
    traceHandler(__func__);
    ConfigureVerbaro();
    return true;
}

bool frmmain::_MIClose_Action() {
    traceHandler(__func__);
    if (!releaseDictionaryWindows()) return true;
    FermeDico();
    return true;
}

bool frmmain::_MIDelete_Action() {
    traceHandler(__func__);
    SupprimeDef();
    return true;
}

bool frmmain::_MIEdit_Action() {
    traceHandler(__func__);
    MotInitial = ChampMot()->text();
    ModifieDef();
    return true;
}

bool frmmain::_MIRefresh_Action() {
    traceHandler(__func__);
    RefreshDico(currentId());
    return true;
}

bool frmmain::_MIFirst_Action() {
    traceHandler(__func__);
    FirstDef();
    return true;
}

bool frmmain::_MIPrior_Action() {
    traceHandler(__func__);
    PreviousDef();
    return true;
}

bool frmmain::_MINext_Action() {
    traceHandler(__func__);
    NextDef();
    return true;
}

bool frmmain::_MILast_Action() {
    traceHandler(__func__);
    LastDef();
    return true;
}

bool frmmain::_MIDuplicate_Action() {
    traceHandler(__func__);
    DupliqueDef();
    return true;
}

bool frmmain::_MIImprimerDefinition_Action() {
    traceHandler(__func__);
    PrintThisDef();
    return true;
}

// Printing a whole dictionary is not provided: the command says so to those allowed to print.
bool frmmain::_MIImprimer_Action() {
    traceHandler(__func__);
    if (!mayPrint()) {
        itemBox(MIImprimer(), App()->Msg_FonctionInterdite, 0, 0);
        return false;
    }
    itemBox(MIImprimer(), App()->Msg_OptionIndisponible, 0, 210);
    return true;
}

bool frmmain::_MIBackup_Action() {
    traceHandler(__func__);
    // The dictionary counts as unchanged only once the copy is whole.
    if (dico::BackupDico(false).ok()) App()->DicoModified = false;
    return true;
}

bool frmmain::_MIDistribuerCeDico_Action() {
    return traceHandler(__func__), notProvided(MIDistribuerCeDico(), 0, 210);
}

// The desktop's character map runs beside the program: the window is not held while it is open.
bool frmmain::_MnuTableCaracteres_Action() {
    traceHandler(__func__);
    const Verbaro *app = App();
    const QString program = mainwindow::menus::findCharacterMap();
    if (program.isEmpty()) {
        infobox::ShowPrompt(app->Str_Attention, app->Msg_NoTableCaractere, 1, 0, 210);
    } else if (!platform::startProcess(program, {})) {
        infobox::ShowPrompt(app->Str_Erreur, app->Msg_OperationImpossible + QStringLiteral("\n\n") + program,
                            1, 0, 180);
    }
    return true;
}

// Queries are not provided: the query window says so at its Save, the two other query commands
// at once.
bool frmmain::_MICreerRequete_Action() {
    traceHandler(__func__);
    requetes *window = requetes::Instance(toolWindowOpening(MICreerRequete()));
    window->setWindowTitle(QStringLiteral("Créer une requête"));
    return true;
}
bool frmmain::_MIEnregistrerRequete_Action() {
    return traceHandler(__func__), notProvided(MIEnregistrerRequete(), 1, 180);
}
bool frmmain::_MIOuvrirRequete_Action() {
    return traceHandler(__func__), notProvided(MIOuvrirRequete(), 1, 180);
}

// The dictionary's properties are those of its properties row: the whole list is shown again,
// and its first row, when it is the properties row, opens the properties window.
bool frmmain::_MIModifierProprietes_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    // The properties row cannot be read: its entry is not in the list to be gone to.
    if (dico::settingsUnread(*app)) {
        dico::showBox(dico::optionsWithUnreadSettingsBox(*app));
        return true;
    }
    RefreshDico(listModel_->rowCount() > 0 ? listModel_->idAt(0) : 1);
    selectListRow(0);
    AfficheDef();
    if (LeTag()->text().trimmed() == QLatin1String("2147483647")) {
        app->NouveauDic = false;
        RenameTheseTempFiles(app->CurrentID);
        openPropertiesWindow();
    } else {
        itemBox(MIModifierProprietes(),
                app->Msg_OperationImpossible + QLatin1Char('\n') + app->Msg_AllezSurAPropos, 0, 0);
    }
    return true;
}
bool frmmain::_MIAfficherDansNavigateur_Action() {
    traceHandler(__func__);
    if (!mayPrint()) {
        itemBox(MIAfficherDansNavigateur(), App()->Msg_FonctionInterdite, 0, 0);
        return false;
    }
    AfficheDansNavigateur();
    return true;
}

bool frmmain::_MIRecharger_Action() {
    traceHandler(__func__);
    AfficheDef();
    return true;
}

bool frmmain::_MIDefPDF_Action() {
    traceHandler(__func__);
    writePageCopy(PageCopy::PdfSource);
    HTMLtoPDF(QString(), false, currentId());
    return true;
}
