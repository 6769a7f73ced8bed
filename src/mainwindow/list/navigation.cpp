// Navigation through the entry list (first, previous, next, last), the toolbar buttons that
// hand over to the window's commands, and the logo that opens the About window.
#include "app/verbaro.h"
#include "dialogs/apropos.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "mainwindow/frmmain.h"

namespace {
// 0 when there is no application object, so the refresh button needs no test of its own.
qint64 currentId() { return App() ? App()->CurrentID : 0; }
}  // namespace

void frmmain::FirstDef() {
    selectListRow(0);
    AfficheDef();
}

void frmmain::LastDef() {
    // An empty list asks for row -1 here, and for row 0 in FirstDef, so selectListRow has to cope
    // with a row that does not exist.
    selectListRow(listModel_->rowCount() - 1);
    AfficheDef();
}

void frmmain::PreviousDef() {
    const int row = selectedListRow();
    // On the first row the selection stays where it is, but the entry is still displayed again.
    if (listModel_->rowCount() > 1 && row > 0) selectListRow(row - 1);
    AfficheDef();
}

void frmmain::NextDef() {
    const int row = selectedListRow();
    // In a list of 5, row 3 moves to 4 and row 4 stays, as 4 < 4 fails; there is no wrapping round
    // to the first row.
    if (listModel_->rowCount() > 1 && row < listModel_->rowCount() - 1) selectListRow(row + 1);
    AfficheDef();
}

// ---- Toolbar buttons -------------------------------------------------------------------------

void frmmain::BoutonRefresh_Action(QToolButton *) {
    traceHandler(__func__);
    // The ID is read before the refresh starts, so it is that of the entry current at the click.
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

// The dictionary counts as backed up only when the copy was made.
void frmmain::BoutonSauver_Action(QToolButton *) {
    traceHandler(__func__);
    // With no open dictionary there is nothing to copy, and DicoModified keeps its value.
    if (!App() || !App()->DB) return;
    if (dico::BackupDico(false).ok()) App()->DicoModified = false;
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
    // Taken before ModifieDef runs, so that MotInitial holds the headword as the field showed it
    // at the click, whatever the command then does to the field.
    MotInitial = ChampMot()->text();
    ModifieDef();
}

void frmmain::BoutonSupprimer_Action(QToolButton *) {
    traceHandler(__func__);
    SupprimeDef();
}

// ---- Logo ------------------------------------------------------------------------------------

bool frmmain::CanvasVerbaro_MouseDown(QLabel *, int, int) {
    traceHandler(__func__);
    apropos::Show();
    return false;
}

void frmmain::CanvasVerbaro_MouseEnter(QLabel *canvas) {
    traceHandler(__func__);
    // The cursor is set on the label itself and stays a hand until CanvasVerbaro_MouseExit sets
    // the arrow; the two handlers go together.
    canvas->setCursor(Qt::PointingHandCursor);
}

void frmmain::CanvasVerbaro_MouseExit(QLabel *canvas) {
    traceHandler(__func__);
    canvas->setCursor(Qt::ArrowCursor);
}
