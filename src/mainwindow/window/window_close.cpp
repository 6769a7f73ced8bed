// Closing the main window: the question while an entry is edited or an import runs, the
// windows on the open dictionary let go, then the close of the dictionary and the window
// geometry written to the settings.
#include <QMenu>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/prompts.h"
#include "mainwindow/frmmain.h"

namespace {
constexpr qint64 kYes = 2, kNo = 3;  // Str_Oui is the question's second button, Str_Non its third

// Yes drops the edit or the import under way: Return answers No.
qint64 askQuit(const QString &title) {
    const Verbaro *app = App();
    return askbox::ShowPrompt(title, app->Msg_ConfirmeQuitter, QString(), app->Str_Oui, app->Str_Non,
                              QString(), 1, 180, kNo);
}
}  // namespace

// True refuses the close. A question closed without a button keeps the window open, like No.
// Once the close is agreed to, the windows on the open dictionary let it go as for the other
// commands that close it: the properties window asks first when it holds changes, and No keeps
// everything open.
bool frmmain::Event_CancelClose(bool) {
    traceHandler(__func__);
    if (BoutonEnregistrer()->isVisible()) {
        if (askQuit(Verbaro::TitleCaseFirstWord(LabelInfoAjout()->text())) != kYes) return true;
        if (!releaseDictionaryWindows()) return true;
        abandonEditAtClose();
        return false;
    }
    if (ImportEncours && askQuit(MIImporter()->title()) != kYes) return true;
    return !releaseDictionaryWindows();
}

// The entry being edited is dropped unsaved, with its pending attachments.
void frmmain::abandonEditAtClose() {
    Verbaro *app = App();
    if (QObject *sound = app->SoundDef) {
        QMetaObject::invokeMethod(sound, "stop");
        sound->deleteLater();
        app->SoundDef = nullptr;
    }
    app->pdfBS.reset();
    app->SoundBS.reset();
    app->ImgFileNameProv.clear();
    app->pdfFileNameProv.clear();
    app->SoundFileNameProv.clear();
    SupprimeBasicTempFiles();
    BoutonEnregistrer()->hide();
    editAbandonedAtClose_ = true;
}

void frmmain::Event_Close() {
    traceHandler(__func__);
    // The closing's automatic backup copies and deletes with the window alive: a second request
    // to close (the session ending meanwhile) waits, and nothing is deleted under it.
    const app::LongRun closing(this);
    Verbaro *app = App();
    bool keepGeometry = true;
    // The place and size the user left, taken before closing the dictionary puts the window
    // back to its no-dictionary place.
    const bool savePositions = app->SavePositions;
    if (savePositions) rememberGeometry();
    // Quitting in the middle of an edit ends the edit but leaves the editor's menus, with the
    // close command disabled: the dictionary is open all the same and is closed the same way,
    // with its backup and the removal of the run's decrypted pages.
    if (editAbandonedAtClose_) MIClose()->setEnabled(true);
    if (MIClose()->isEnabled()) {
        keepGeometry = !app->Dico_SaveSize;  // the dictionary keeps its own
        FermeDico();
    }
    if (savePositions && keepGeometry) Verbaro::SauveParametres();
    SupprimeTempFiles();
    SupprimeCkTexte(QStringLiteral("ckVerbaro.txt"));
    app->Session.clear();
}

// PleinEcran for a maximised or full-screen window, whose size and place are then those it
// has when restored.
void frmmain::rememberGeometry() {
    Verbaro *app = App();
    const bool maximised = isMaximized() || isFullScreen();
    app->PleinEcran = maximised;
    const QRect normal = maximised ? normalGeometry() : geometry();
    if (!normal.isValid()) return;  // never shown restored: the values held stay
    const QPoint frameOffset = geometry().topLeft() - pos();
    const int menuHeight = menuBarHeight();
    app->Largeur = normal.width();
    app->Hauteur = normal.height() - menuHeight;
    app->PositionLeft = maximised ? normal.x() - frameOffset.x() : x();
    app->PositionTop = maximised ? normal.y() - frameOffset.y() : y();
}
