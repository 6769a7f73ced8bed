// The entry editor's save and cancel actions: the save by the save mode, the pending attachment
// files removed once the entry is stored or the editing abandoned.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/entry_commands.h"
#include "platform/widgets/wait_cursor.h"

void frmmain::ActionBoutonEnregistrer() { saveEditedEntry(); }

bool frmmain::saveEditedEntry() {
    platform::WaitCursor wait;
    if (MemoDefHTML()->isVisible() || MemoRefHTML()->isVisible() || MemoNotesHTML()->isVisible())
        NettoieCSS();
    bool stored = false;
    if (saveMode() == mainwindow::entrycommands::kSaveInsert)
        stored = EnregistreDef();
    else if (saveMode() == mainwindow::entrycommands::kSaveUpdate)
        stored = UpdateDef();
    // A refused save keeps the pending files: the user corrects the entry and saves again.
    if (stored) SupprimeBasicTempFiles();
    return stored;
}

void frmmain::ActionBoutonAnnuler() {
    Verbaro &app = *App();
    {
        platform::WaitCursor wait;
        // The sound stops; a new entry's sound is forgotten, a modified entry keeps its own.
        if (QObject *sound = app.SoundDef.data()) {
            QMetaObject::invokeMethod(sound, "stop");
            if (saveMode() == mainwindow::entrycommands::kSaveInsert) app.SoundDef.clear();
        }
        app.pdfBS.reset();
        app.SoundBS.reset();
        app.ImgFileNameProv.clear();
        app.pdfFileNameProv.clear();
        app.SoundFileNameProv.clear();
        SupprimeBasicTempFiles();
        DicoRead();
        ListeMots()->setFocus();
    }
    AfficheDef();
}
