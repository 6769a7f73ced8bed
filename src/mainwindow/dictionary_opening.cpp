// The window side of the dictionary commands: opening, the open and restore commands, a new
// dictionary, a backup copy and the close of the dictionary. The commands themselves live in
// dictionary/widgets/dictionary_commands; the window hands them its own methods as hooks.
#include <QGuiApplication>
#include <QSignalBlocker>

#include "app/verbaro.h"
#include "dictionary/backup.h"
#include "dictionary/dico_opening.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "mainwindow/frmmain.h"
#include "platform/widgets/wait_cursor.h"

dico::DictionaryWindowHooks frmmain::dictionaryHooks() {
    dico::DictionaryWindowHooks hooks;
    hooks.isEditingEntry = [this] { return BoutonAnnuler()->isVisible(); };
    hooks.isDictionaryShown = [this] { return MIClose()->isEnabled(); };
    hooks.closeDictionary = [this] { FermeDico(); };
    hooks.noDico = [this] {
        listModel_->clear();
        NoDico();
    };
    hooks.assignLinkColours = [this] { AssigneIdlinkColors(); };
    hooks.applyGeometry = [this](const dico::WindowGeometryPlan &plan) { applyDictionaryGeometry(plan); };
    hooks.addToRecent = [](const QString &path) { Verbaro::UpdateFavoris(path, path); };
    hooks.saveSettings = [] { Verbaro::SauveParametres(); };
    hooks.showDictionary = [this] {
        const Verbaro *app = App();
        Verbaro::EnModeAdmin(false);
        AssigneLargeurListe(app->Dico_SaveListWidth ? app->Dico_ListWidth : app->ListeWidth);
        Verbaro::TraduisAPropos(app->Dico_Langue);
        InitialiseBarreABC(app->Dico_Langue);
        DeselectionBarreABC();
        RemplitFullListe();
        AssigneLabels();
        DicoRead();
        AfficheFavorisDefs();
        showFirstRow();
    };
    hooks.showPropertiesRow = [this] {
        const Verbaro *app = App();
        AssigneLargeurListe(app->Dico_SaveListWidth ? app->Dico_ListWidth : app->ListeWidth);
        RemplitFullListe();
        DicoRead();
        showFirstRow();
    };
    return hooks;
}

// The first row selected and shown, the focus on the page.
void frmmain::showFirstRow() {
    selectListRow(0);
    AfficheDef();
    HTMLDef()->setFocus();
}

// The window as the dictionary that keeps its geometry asks for it.
void frmmain::applyDictionaryGeometry(const dico::WindowGeometryPlan &plan) {
    if (!plan.apply) return;
    if (plan.maximise) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const int menuHeight = menuBarHeight();
    resize(plan.width >= 0 ? plan.width : width(), plan.height >= 0 ? plan.height + menuHeight : height());
    move(int(plan.left), int(plan.top));
}

void frmmain::OpenThisOne(const QString &path, const QString &file, bool addToRecent) {
    dico::OpenThisOne(file.isEmpty() ? path : file, addToRecent, dictionaryHooks());
}

void frmmain::OpenDico(bool restore) { dico::OpenDico(restore, dictionaryHooks()); }

void frmmain::RestaureDico() { OpenDico(true); }

void frmmain::CreateDico() { dico::CreateDico(dictionaryHooks()); }

void frmmain::BackupDico(bool silent) { dico::BackupDico(silent); }

bool frmmain::CopyFileOrFolder(const QString &source, const QString &destination) {
    return dico::CopyFileOrFolder(source, destination);
}

// Closes the open dictionary: its own geometry when it keeps it, the automatic backup, then
// the window without a dictionary.
void frmmain::FermeDico() {
    platform::WaitCursor wait;
    if (App()->Dico_SaveSize) SaveSizeDico();
    BackupleDico();
    listModel_->clear();
    {
        const QSignalBlocker quiet(ChampChercher());  // emptying it is no search
        ChampChercher()->clear();
    }
    NoDico();
}
