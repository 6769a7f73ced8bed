// The menu command handlers. Commands that only hand over to a window method do so here; the
// commands with a behaviour of their own are filled in by their subsystems.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

namespace {
// Carries out the window's menu commands. Every handler first passes its own name to traceHandler,
// then calls a window method or does nothing further, and returns true. The handlers keep no state
// of their own; the values they write directly are the window's MotInitial and the application's
// DicoModified. Where an id is handed on, it comes through currentId, which reads it afresh at the
// call and gives 0 while there is no application object, so the handlers need no test of their own
// for it.
qint64 currentId() { return App() ? App()->CurrentID : 0; }
}  // namespace

bool frmmain::_MIQuit_Action() {
    traceHandler(__func__);
    // close() goes through the window's close event, which can refuse it. Its result is dropped,
    // so the true returned below means that the command was handled, not that the window has gone.
    close();
    return true;
}

// The comma operator runs the trace first, drops its result and yields true. __func__ has to be
// written in the handler itself, since inside a shared helper it would give the helper's name.
bool frmmain::_MIAbout_Action() { return traceHandler(__func__), true; }

bool frmmain::_MIViderHistoriqueDef_Action() {
    traceHandler(__func__);
    SupprimeHistoriqueDefs();
    return true;
}

bool frmmain::_MIOpen_Action() {
    traceHandler(__func__);
    OpenDico(false);
    return true;
}

bool frmmain::_MISommaire_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIVerbaroOnline_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIDicosDisposSurLeWeb_Action() { return traceHandler(__func__), true; }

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
    // Read before ModifieDef runs, so that MotInitial holds the field's text from before anything
    // that call may change.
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

bool frmmain::_MIViderDico_Action() { return traceHandler(__func__), true; }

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

bool frmmain::_MIImprimer_Action() { return traceHandler(__func__), true; }

bool frmmain::_MIBackup_Action() {
    traceHandler(__func__);
    BackupDico(false);
    // This handler leaves the flag alone until BackupDico has returned. The flag lives in the
    // application object, hence the same test for its presence as in currentId.
    if (App()) App()->DicoModified = false;
    return true;
}

bool frmmain::_MIDistribuerCeDico_Action() { return traceHandler(__func__), true; }
bool frmmain::_MISupprimerDico_Action() { return traceHandler(__func__), true; }
bool frmmain::_MnuImportCSV_Action() { return traceHandler(__func__), true; }
bool frmmain::_Exportercedico_Action() { return traceHandler(__func__), true; }
bool frmmain::_MISauverSous_Action() { return traceHandler(__func__), true; }
bool frmmain::_MnuTableCaracteres_Action() { return traceHandler(__func__), true; }
bool frmmain::_MICreerRequete_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIEnregistrerRequete_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIModifierProprietes_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIOuvrirRequete_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIRecuperer_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIRedacteur_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIAfficherDansNavigateur_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIDeleteMore_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIViderHistorique_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIEffacerFavoris_Action() { return traceHandler(__func__), true; }
bool frmmain::_MIDefinirCommeFavori_Action() { return traceHandler(__func__), true; }

bool frmmain::_MIRecharger_Action() {
    traceHandler(__func__);
    AfficheDef();
    return true;
}

bool frmmain::_MIOptimisation_Action() { return traceHandler(__func__), true; }

bool frmmain::_MIDefPDF_Action() {
    traceHandler(__func__);
    // Reads the id at the moment of the command, so the entry is the one current at the click, not
    // when the menu was bound.
    HTMLtoPDF(QString(), false, currentId());
    return true;
}

bool frmmain::_ExporterPDF_Action() { return traceHandler(__func__), true; }
