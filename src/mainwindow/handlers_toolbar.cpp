// Handlers of the toolbar's search field and buttons, and of the definition viewer. The
// buttons hand over to the window's methods.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"

namespace {
qint64 currentId() { return App() ? App()->CurrentID : 0; }
}  // namespace

void frmmain::ChampChercher_TextChange(QLineEdit *) { traceHandler(__func__); }
bool frmmain::ChampChercher_KeyDown(QLineEdit *, const KeyStroke &) { return traceHandler(__func__), false; }

void frmmain::ChampChercher_GotFocus(QLineEdit *field) {
    traceHandler(__func__);
    mainwindow::setColours(field, "#000000");
}

void frmmain::BoutonChercher_Action(QToolButton *) {
    traceHandler(__func__);
    ChercheDefs();
}

void frmmain::BoutonRefresh_Action(QToolButton *) {
    traceHandler(__func__);
    RefreshDico(currentId());
}

void frmmain::BoutonNouveau_Action(QToolButton *) {
    traceHandler(__func__);
    CreateDico();
}

void frmmain::BoutonOuvrir_Action(QToolButton *) {
    traceHandler(__func__);
    OpenDico(false);
}

void frmmain::BoutonSauver_Action(QToolButton *) {
    traceHandler(__func__);
    BackupDico(false);
    if (App()) App()->DicoModified = false;
}

void frmmain::BoutonImprimer_Action(QToolButton *) {
    traceHandler(__func__);
    PrintThisDef();
}

void frmmain::BoutonNaviguer_Action(QToolButton *) {
    traceHandler(__func__);
    AfficheDansNavigateur();
}

void frmmain::BoutonConfigurer_Action(QToolButton *) {
    traceHandler(__func__);
    ConfigureVerbaro();
}

void frmmain::BoutonFirst_Action(QToolButton *) {
    traceHandler(__func__);
    FirstDef();
}

void frmmain::BoutonPrevious_Action(QToolButton *) {
    traceHandler(__func__);
    PreviousDef();
}

void frmmain::BoutonNext_Action(QToolButton *) {
    traceHandler(__func__);
    NextDef();
}

void frmmain::BoutonLast_Action(QToolButton *) {
    traceHandler(__func__);
    LastDef();
}

void frmmain::BoutonAjouter_Action(QToolButton *) {
    traceHandler(__func__);
    AjouteDef();
}

void frmmain::BoutonDupliquer_Action(QToolButton *) {
    traceHandler(__func__);
    DupliqueDef();
}

void frmmain::BoutonModifier_Action(QToolButton *) {
    traceHandler(__func__);
    MotInitial = ChampMot()->text();
    ModifieDef();
}

void frmmain::BoutonSupprimer_Action(QToolButton *) {
    traceHandler(__func__);
    SupprimeDef();
}

void frmmain::BoutonFindInDef_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::BoutonRechargerDef_Action(QToolButton *) { traceHandler(__func__); }

// ---- Definition viewer ------------------------------------------------------------------------

void frmmain::HTMLDef_DocumentComplete(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
void frmmain::HTMLDef_StatusChanged(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
bool frmmain::HTMLDef_KeyDown(platform::HTMLViewer *, const KeyStroke &) {
    return traceHandler(__func__), false;
}
void frmmain::HTMLDef_TitleChanged(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
