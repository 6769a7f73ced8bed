// The window side of the dictionary commands: opening, the open and restore commands, a new
// dictionary, a backup copy and the close of the dictionary. The commands themselves live in
// dictionary/widgets/dictionary_commands; the window hands them its own methods as hooks.
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "editing/logic/pictures_folder.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/window_geometry.h"
#include "platform/database.h"
#include "platform/heap_steps.h"
#include "platform/widgets/wait_cursor.h"
#include "properties/creerdico.h"

dico::DictionaryWindowHooks frmmain::dictionaryHooks() {
    dico::DictionaryWindowHooks hooks;
    hooks.isEditingEntry = [this] { return BoutonAnnuler()->isVisible(); };
    hooks.isDictionaryShown = [this] { return MIClose()->isEnabled(); };
    hooks.releaseDictionaryWindows = [this] { return releaseDictionaryWindows(); };
    hooks.closeDictionary = [this] { FermeDico(); };
    hooks.noDico = [this] {
        listModel_->clear();
        NoDico();
    };
    hooks.assignLinkColours = [this] { AssigneIdlinkColors(); };
    hooks.applyGeometry = [this] { applyDictionaryGeometry(); };
    hooks.addToRecent = [](const QString &path) {
        QString error;
        if (!Verbaro::UpdateFavoris(path, path, &error))
            dico::showBox(dico::recentListBox(*App(), path, error));
    };
    hooks.saveSettings = [] { Verbaro::SauveParametres(); };
    hooks.showDictionary = [this] {
        const Verbaro *app = App();
        Verbaro::EnModeAdmin(false);
        AssigneLargeurListe(app->Dico_SaveListWidth ? app->Dico_ListWidth : app->ListeWidth);
        Verbaro::TraduisAPropos(app->Dico_Langue);
        InitialiseBarreABC(app->Dico_Langue);
        DeselectionBarreABC();
        {
            // The headword list of a large dictionary takes seconds to read: the window shows
            // how far it is, and repaints meanwhile.
            const app::ShownWork reading(this);
            RemplitFullListe();
        }
        AssigneLabels();
        DicoRead();
        AfficheFavorisDefs();
        showFirstRow();
        // A pictures folder pages may not read is told once, as the dictionary opens.
        const QString refused = editing::refusedPicturesFolder(*app);
        if (!refused.isEmpty())
            infobox::ShowPrompt(app->DicoFileName, app->Msg_DossierImagesLien + QLatin1Char('\n') + refused);
    };
    hooks.showPropertiesRow = [this] {
        const Verbaro *app = App();
        AssigneLargeurListe(app->Dico_SaveListWidth ? app->Dico_ListWidth : app->ListeWidth);
        RemplitFullListe();
        DicoRead();
        showFirstRow();
    };
    hooks.showNewDictionaryWindow = [this] { openPropertiesWindow(); };
    return hooks;
}

// The dictionary properties window, in the mode App()->NouveauDic says; the open one is brought
// to the front.
void frmmain::openPropertiesWindow() {
    if (properties::openCreerdico()) {
        properties::showCreerdico({});
        return;
    }
    StopSon();  // the window works on the dictionary, not on the entry whose sound plays
    properties::Opening opening;
    opening.hooks = dictionaryHooks();
    opening.logo = ImgWell()->pixmap().toImage();
    opening.versionText = LabelVersion()->text();
    opening.versionColour = LabelVersion()->palette().color(QPalette::WindowText);
    properties::creerdico *window = properties::showCreerdico(opening);
    connect(window, &properties::creerdico::submitted, this, [this] {
        InitialiseBarreABC(App()->Dico_Langue);
        AssigneIdlinkColors();
    });
    connect(window, &properties::creerdico::stored, this, [this] { AssigneLabels(); });
    connect(window, &properties::creerdico::cancelled, this, [this] {
        if (ListeMots()->isVisible()) {
            HTMLDef()->setFocus();
            RefreshDico(1);
        } else {
            activateWindow();
        }
    });
    connect(window, &properties::creerdico::reopenRequested, this, [this] { openPropertiesWindow(); });
    connect(this, &QObject::destroyed, window, &QWidget::close);
}

// The first row selected and shown, the focus on the page; then, once they are drawn, the
// entry linker set going.
void frmmain::showFirstRow() {
    selectListRow(0);
    AfficheDef();
    HTMLDef()->setFocus();
    // The links of an empty text: the linker of a large dictionary is then on its way (the copy of
    // its list made now rather than at the first entry opened), that of a small one ready.
    QTimer::singleShot(0, this, [this] {
        if (App()->DB && App()->Dico_Hyperlien) HyperLiens(QString(), 0);
    });
}

// The window as the dictionary that keeps its geometry asks for it, on the parts of the screens
// that windows may take (the primary screen first).
void frmmain::applyDictionaryGeometry() {
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const mainwindow::WindowGeometryPlan plan = mainwindow::planWindowGeometry(*App(), screens, size());
    if (!plan.apply) return;
    if (plan.maximise) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // The corrected place is the one kept, so that the window closes where it stood.
    App()->Dico_Left = plan.left;
    App()->Dico_Top = plan.top;
    const int menuHeight = menuBarHeight();
    int h = plan.height >= 0 ? plan.height + menuHeight : height();
    // The menu bar comes on top of the planned height: the window still ends on its screen.
    if (const QScreen *on = QGuiApplication::screenAt(QPoint(int(plan.left), int(plan.top))))
        h = qMin(h, qMax(on->availableGeometry().bottom() + 1 - int(plan.top), minimumHeight()));
    resize(plan.width >= 0 ? plan.width : width(), h);
    move(int(plan.left), int(plan.top));
}

void frmmain::OpenThisOne(const QString &path, const QString &file, bool addToRecent) {
    dico::OpenThisOne(file.isEmpty() ? path : file, addToRecent, dictionaryHooks());
}

void frmmain::OpenDico(bool restore) { dico::OpenDico(restore, dictionaryHooks()); }

void frmmain::RestaureDico() { OpenDico(true); }

void frmmain::CreateDico() {
    const properties::creerdico *window = properties::openCreerdico();
    if (window && window->creating()) {
        properties::showCreerdico({});  // that window is the new dictionary's
        return;
    }
    dico::CreateDico(dictionaryHooks());
}

// The windows opened for the open dictionary close before a command changes which one is
// open (the properties window asks first when it holds changes). False when the user keeps
// one: the command does nothing.
bool frmmain::releaseDictionaryWindows() {
    properties::creerdico *window = properties::openCreerdico();
    return !window || window->letDictionaryGo();
}

dico::BackupOutcome frmmain::BackupDico(bool silent) { return dico::BackupDico(silent); }

bool frmmain::CopyFileOrFolder(const QString &source, const QString &destination) {
    return dico::CopyFileOrFolder(source, destination);
}

// Closes the open dictionary: its own geometry and list width when it keeps them, the
// automatic backup, then the window without a dictionary. The connection stays until the next
// opening replaces it.
void frmmain::FermeDico() {
    platform::WaitCursor wait;
    Verbaro *app = App();
    if (app->Dico_SaveSize) SaveSizeDico();
    if (app->Dico_SaveListWidth) {
        app->Dico_ListWidth = ListeMots()->width();
        try {
            if (app->DB && app->DB->isOpen()) {
                AssigneProprietesDuDico();
                dico::writePropertiesRecord(*app->DB, app->ProprietesDico);
            }
        } catch (const platform::DatabaseError &) {
            // The list width is a convenience: a failure to keep it is not worth a box.
        }
    }
    BackupleDico();
    keptLinker_.forget();
    agreedHosts_.forget();
    relinkShownPage_ = nullptr;
    pagePreparation_.drop();  // a page still being prepared is of the dictionary closed
    closeFieldsReader();
    listModel_->clear();
    {
        const QSignalBlocker quiet(ChampChercher());  // emptying it is no search
        ChampChercher()->clear();
    }
    NoDico();
    // The closed dictionary's memory (its list, its pages) goes back once the window is idle.
    platform::returnFreedHeapWhenIdle();
}
